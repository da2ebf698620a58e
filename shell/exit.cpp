// SPDX-License-Identifier: GPL-2.0-or-later
#include "shell/exit.h"

#include <string_view>

#include "platform/devices/clock.h"
#include "platform/devices/speaker.h"
#include "platform/graphics/colours.h"
#include "platform/graphics/graphics.h"
#include "platform/runtime/exit_codes.h"
#include "platform/runtime/heap.h"
#include "platform/runtime/text_output.h"
#include "platform/world/input.h"
#include "records/flags.h"
#include "shell/emergency_save.h"

namespace {

// Handles the ends of the program other than the normal one. InstallExitHandlers hooks in the
// heap-error handler and ExitProcedure and keeps the previous exit procedure. OutOfMemoryHandler
// sounds a sweep and halts, and ExitProcedure then picks its screen by the exit code: an emergency
// stop saves the results, other codes give a tone and an error text.
void WriteLines(std::initializer_list<std::string_view> lines) {
  for (std::string_view line : lines) WriteLn(line);
}

void ShowOutOfMemoryScreen() {
  WriteLines({
      "",
      "Fehler beim \x99"
      "ffnen eines Fensters !!!",
      "",
      "Sie haben entweder:",
      "",
      "   -  nicht gen\x81gend Speicher in Ihrem Rechner,",
      "   -  zu viele residente Programme im Hintergrund laufen,",
      "   -  oder der Heap wurde zu stark fragmentiert.",
      "",
      "Kaufen Sie sich mehr Arbeitsspeicher.",
      "",
      "Programm abgebrochen ....",
  });
}

void ShowFatalDataScreen() {
  WriteLines({
      "",
      "Dieses Programm hat nicht plausible Daten gefunden !",
      "Falls  ein  Drucker  an  diesem   Rechner  installiert  ist, ",
      "machen Sie einen Ausdruck von diesem Bildschirm durch dr\x81"
      "cken von",
      "(Schift-PrtSc) , anderenfalls  notieren  Sie  bitte  Datum/Uhrzeit , Art des",
      "Fehlers , PC Nummer  und informieren Sie den Autor.",
      "Danach k\x94nnen Sie das Programm neu starten durch Eingabe von PRALLINO <CR>.",
      "",
  });
}

}  // namespace

void ExitProcedure() {
  // Unhooked first, so that another halt in here does not lead back to this procedure.
  System.ExitProc = Shell.SavedExitProcedure;
  // A window closed while the screens below are shown must not start a second stop.
  SetQuitHandler(nullptr);
  // A stop can come before graphics has started, with the screen still in text mode.
  if (GraphicsOpen()) restorecrtmode();
  TextColor(Yellow);
  TextBackground(Black);

  if (System.ExitCode == kExitEmergencyStop) {
    // The game in progress goes into the table, and the table into the file,
    // but only a table that holds the stored results of this run.
    if (!SaveResultsAtEmergencyStop()) WriteLn("Fehler beim Speichern von PRALLINO.RES");
    WriteLn("User NOT-AUS");
    return;
  }

  ToneOn(1000);
  if (System.ExitCode == kExitOutOfMemory) {
    ShowOutOfMemoryScreen();
  } else {
    // Every code but the two tested above ends here.
    ShowFatalDataScreen();
  }
  Delay(2000);
  ToneOff();
}

int OutOfMemoryHandler(std::size_t /*size*/) {
  Shell.OutOfMemoryFlag = true;
  // From 800 to 2000 Hz in 1201 steps of a millisecond each, about 1.2 seconds.
  for (int hz = 800; hz <= 2000; ++hz) {
    ToneOn(hz);
    Delay(1);
  }
  ToneOff();
  Halt(kExitOutOfMemory);
}

void InstallExitHandlers() {
  SetHeapError(OutOfMemoryHandler);
  // Must run only once: a second call would save ExitProcedure as its own predecessor, and putting
  // that back would no longer unhook it.
  Shell.SavedExitProcedure = System.ExitProc;
  System.ExitProc = ExitProcedure;
}
