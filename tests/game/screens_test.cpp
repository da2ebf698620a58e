// SPDX-License-Identifier: GPL-2.0-or-later
// The title screen and the static game screen, at the pixels they must cover.
#include <gtest/gtest.h>

#include "game/playfield.h"
#include "game/title.h"
#include "game_fixture.h"
#include "platform/graphics/graphics_feed.h"
#include "records/flags.h"
#include "support/graphics_state.h"

namespace {

struct TitleCase {
  Adapter adapter;
  int boxTop, boxBottom;        // the box spans x 80..559
  int footerTop, footerBottom;  // the footer bar spans x 8..631
};

TEST(TitleScreen, BoxFrameAndFooterOnEveryAdapter) {
  const TitleCase cases[] = {
      {Adapter::EGA, 64, 297, 332, 343},
      {Adapter::VGA, 88, 407, 455, 471},
      {Adapter::CGA, 36, 169, 189, 196},
  };
  for (const TitleCase& c : cases) {
    SCOPED_TRACE(c.boxTop);
    StartHeadlessScreen(c.adapter);
    Shell.VersionLabel = "Vers.: 5.3.1991 VHM";
    DrawTitleScreen();
    // The box's corners and what lies just outside.
    EXPECT_EQ(Pixel(80, c.boxTop), 1);
    EXPECT_EQ(Pixel(559, c.boxBottom), 1);
    EXPECT_EQ(Pixel(79, c.boxTop), 0);
    EXPECT_EQ(Pixel(80, c.boxTop - 1), 0);
    EXPECT_EQ(Pixel(560, c.boxBottom), 0);
    EXPECT_EQ(Pixel(559, c.boxBottom + 1), 0);
    // The double frame, one and three pixels inside.
    EXPECT_EQ(Pixel(81, c.boxTop + 1), 14);
    EXPECT_EQ(Pixel(82, c.boxTop + 2), 1);
    EXPECT_EQ(Pixel(83, c.boxTop + 3), 14);
    EXPECT_EQ(Pixel(84, c.boxTop + 4), 1);
    EXPECT_EQ(Pixel(558, c.boxBottom - 1), 14);
    EXPECT_EQ(Pixel(556, c.boxBottom - 3), 14);
    // The footer bar, with yellow text from x 24 on.
    EXPECT_EQ(Pixel(8, c.footerTop), 1);
    EXPECT_EQ(Pixel(631, c.footerBottom), 1);
    EXPECT_EQ(Pixel(7, c.footerTop), 0);
    EXPECT_EQ(Pixel(632, c.footerBottom), 0);
    EXPECT_EQ(CountColour(8, c.footerTop, 23, c.footerBottom, 14), 0);
    EXPECT_GT(CountColour(24, c.footerTop, 40, c.footerBottom, 14), 0);
    // The title between the frames.
    EXPECT_GT(CountColour(85, c.boxTop + 5, 554, c.boxBottom - 5, 14), 0);
  }
}

TEST(TitleScreen, LeavesYellowBlueAndLeftCentredDefaultText) {
  StartHeadlessScreen(Adapter::EGA);
  DrawTitleScreen();
  EXPECT_EQ(getcolor(), 14);
  EXPECT_EQ(CurrentFill(), (FillSettingsType{SolidFill, 1}));
  EXPECT_EQ(CurrentLine(), (LineSettingsType{SolidLn, 0, NormWidth}));
  EXPECT_EQ(CurrentText(), (TextSettingsType{DefaultFont, HorizDir, 1, LeftText, CenterText}));
}

TEST(TitleScreen, VersionLabelIsCentredWhateverItsLength) {
  StartHeadlessScreen(Adapter::EGA);
  Shell.VersionLabel = "Vers.: 25.12.1991 ABCDEFG";  // 25 characters
  DrawTitleScreen();
  // 25 characters of 8 pixels centred at x 320: from 220 to 419, on row 268.
  const int top = 264, bottom = 272;
  EXPECT_GT(CountColour(220, top, 230, bottom, 14), 0);
  EXPECT_GT(CountColour(410, top, 419, bottom, 14), 0);
  EXPECT_EQ(CountColour(200, top, 219, bottom, 14), 0);
  EXPECT_EQ(CountColour(420, top, 440, bottom, 14), 0);
}

class PlayfieldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    StartHeadlessScreen(Adapter::EGA);
    settextjustify(LeftText, CenterText);  // as the ball-speed menu leaves it
  }
};

TEST_F(PlayfieldTest, FramesAndSurfaceAtTheirPixels) {
  // Something on screen and a small viewport before: both are reset.
  setfillstyle(SolidFill, 4);
  bar(0, 0, 639, 349);
  setviewport(100, 100, 200, 200, true);
  DrawPlayfieldAndPanel();
  // Playfield surface (232, 58)-(630, 346).
  EXPECT_EQ(CountColour(232, 58, 630, 346, 8), 399 * 289);
  // The outer rectangle of the playfield frame (229, 55)-(633, 349), black between the two.
  EXPECT_EQ(Pixel(229, 55), 8);
  EXPECT_EQ(Pixel(633, 55), 8);
  EXPECT_EQ(Pixel(229, 349), 8);
  EXPECT_EQ(Pixel(230, 56), 0);
  EXPECT_EQ(Pixel(631, 347), 0);
  // The outer frame (0, 0)-(633, 349) round panel and playfield; beyond it black.
  EXPECT_EQ(Pixel(0, 0), 8);
  EXPECT_EQ(Pixel(0, 349), 8);
  EXPECT_EQ(Pixel(100, 0), 8);
  EXPECT_EQ(Pixel(634, 0), 0);
  EXPECT_EQ(Pixel(639, 349), 0);
  EXPECT_EQ(Pixel(1, 1), 0);
  EXPECT_EQ(CountColour(0, 0, 639, 349, 4), 0);
  EXPECT_EQ(CurrentViewport(), (ViewPortType{0, 0, 639, 349, true}));
}

TEST_F(PlayfieldTest, LogoAtItsAnchor) {
  DrawPlayfieldAndPanel();
  const int ax = 72, ay = 180;
  EXPECT_EQ(Pixel(ax + 27, ay + 5), 8);    // the dark grey quadrilateral's top corner
  EXPECT_EQ(Pixel(ax + 4, ay + 24), 3);    // the cyan one's left tip
  EXPECT_EQ(Pixel(ax + 14, ay + 30), 11);  // the light cyan square
  EXPECT_EQ(Pixel(ax + 40, ay + 30), 0);   // the black dot
  EXPECT_EQ(Pixel(ax + 60, ay + 30), 0);   // the black bar
  EXPECT_GT(CountColour(ax + 20, ay + 12, ax + 66, ay + 22, 12), 0);  // "V.H.M."
  EXPECT_GT(CountColour(ax + 10, ay + 38, ax + 74, ay + 50, 12), 0);  // "VORNHALM"
}

TEST_F(PlayfieldTest, LogoKeepsItsPixelSizeOnASmallScreen) {
  StartHeadlessScreen(Adapter::CGA);
  settextjustify(LeftText, CenterText);
  DrawPlayfieldAndPanel();
  const int ax = 72, ay = 103;
  EXPECT_EQ(Pixel(ax + 14, ay + 30), 11);
  EXPECT_EQ(Pixel(ax + 4, ay + 24), 3);
  EXPECT_EQ(Pixel(ax + 36, ay + 55), 3);  // the cyan bottom tip, below the legend's first row
}

TEST_F(PlayfieldTest, LabelsInWhiteAndNoValuesYet) {
  DrawPlayfieldAndPanel();
  const int x = GridX(2);
  for (int row : {4, 12, 20, 26, 28, 42, 58}) {
    SCOPED_TRACE(row);
    EXPECT_GT(CountColour(x, GridY(row) - 5, x + 60, GridY(row) + 5, 15), 0);
  }
  // The credit line begins with five blanks.
  EXPECT_EQ(CountColour(x, GridY(28) - 5, x + 39, GridY(28) + 5, 15), 0);
  // Score and time fields are still empty.
  EXPECT_EQ(CountColour(GridX(14), GridY(11), GridX(22), GridY(22), 14), 0);
}

TEST_F(PlayfieldTest, ClearsThePaddleAndCentresTheCurrentPosition) {
  Paddle.shown = true;
  DrawPlayfieldAndPanel();
  EXPECT_FALSE(Paddle.shown);
  EXPECT_EQ(getx(), 319);
  EXPECT_EQ(gety(), 174);
  // Left as the logo's last step set it.
  EXPECT_EQ(getcolor(), 12);
  EXPECT_EQ(CurrentFill(), (FillSettingsType{SolidFill, 0}));
  EXPECT_EQ(CurrentText(), (TextSettingsType{SmallFont, HorizDir, 2, CenterText, CenterText}));
}

}  // namespace
