// SPDX-License-Identifier: GPL-2.0-or-later
#include "help/help.h"

namespace {

// Holds the German help text as one table of 56 strings and publishes it as HelpText, which the
// help viewer indexes from 1. Order and count matter: the viewer finds a line by arithmetic alone,
// so a line added to or dropped from one page shifts the pages after it. Umlauts are single bytes
// written as hex escapes; a hex digit straight after one would be read as part of it, so such a
// string has to be split there.
constexpr std::string_view kTitle = "Spielgedanke, Tastaturbelegung, Punktewertung:";

// Titles of pages 1 to 4, then 13 lines for each page.
constexpr std::string_view kHelpLines[56] = {
    kTitle,
    kTitle,
    kTitle,
    kTitle,
    // Page 1: controls.
    "Maus-Tasten:",
    "Linke Maustaste     = Wahl best\x84tigen",
    "Rechte Maustaste    = Spielende",
    "",
    "Tastatur:",
    "Cursortasten        = schnelle Bewegung des Schl\x84gers",
    "Ctrl+Cursortasten   = langsame Bewegung des Schl\x84gers",
    "ESC                 = Pause Ein/Aus",
    "Q                   = NOT-AUS !!!!",
    "M                   = Maus  Ein/Aus",
    "RET                 = Ball Start",
    "S                   = Sound Ein/Aus",
    "Space               = Spielende ?",
    // Page 2: the aim of the game.
    "Das Spiel wird von einem Spieler gespielt.",
    "",
    "Es gilt so viele Punkte wie m\x94glich innerhalb einer ",
    "vorgegebenen Zeit zu sammeln.",
    "",
    "Punkte gibt es f\x81r:",
    " - Ber\x81hrung des Balls mit der Spielfeldbegrenzung,",
    " - Ber\x81hrung des Balls mit einem Stern.",
    "",
    "Punktabzug  gibt es, wenn ein Stern den Boden ber\x81hrt.",
    "",
    "Ber\x81hrt der Ball die untere Spielfeldbegrenzung, ist er",
    "verloren. ",
    // Page 3: the end of a game and the scoring.
    "Das Spiel ist beendet, wenn:",
    "  - die Restzeit abgelaufen ist,",
    "  - die Restb\x84lle aufgebraucht sind,",
    "  - oder von Hand das Spiel abgebrochen wird.",
    "",
    "Punktewertung:",
    "",
    " 2  Punkte f\x81r Ballber\x81hrung mit der oberen Begrenzung",
    " 4  Punkte f\x81r Ballber\x81hrung mit der seitlichen Begrenzung",
    " variable Punktezahl f\x81r Ballber\x81hrung mit einem Stern.",
    " Diese Punkte sind abh\x84ngig von der Position des Sterns",
    " zum Zeitpunkt des Treffers und dem Ballspeed. ",
    " Mehr Speed oder tiefere Vertikalposition = mehr Punkte !!",
    // Page 4: the makers.
    "Viel Spa\xE1 w\x81nschen:",
    "",
    "(C) 1991 V.H.M. Vornhalm",
    "",
    "   V.H.M. Software Vornhalm",
    "   Postfach 1234",
    "   4000 D\x81sseldorf",
    "",
    "Alle Rechte bei V.H.M. Software Vornhalm",
    "",
    "",
    "",
    "",
};

// Copies only views: the characters are string literals, which last for the whole run.
CheckedArray<std::string_view, 1, 56> MakeHelpText() {
  CheckedArray<std::string_view, 1, 56> text;
  for (int i = 1; i <= 56; ++i) text[i] = kHelpLines[i - 1];
  return text;
}

}  // namespace

// The extern declaration in help.h gives this const external linkage; without that include it
// would be private to this file.
const CheckedArray<std::string_view, 1, 56> HelpText = MakeHelpText();
