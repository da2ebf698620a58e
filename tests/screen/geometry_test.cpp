// SPDX-License-Identifier: GPL-2.0-or-later
// Graphics start-up and the grid conversions.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/graphics/graphics_feed.h"
#include "platform/options.h"
#include "platform/reset.h"
#include "platform/runtime/text_output_feed.h"
#include "screen/geometry.h"
#include "screen/mouse.h"
#include "shell/builtin_graphics.h"
#include "shell/game_state.h"
#include "support/graphics_state.h"
#include "support/halt_code.h"
#include "support/null_backend.h"
#include "support/screen_fixture.h"

namespace {

struct AdapterCase {
  Adapter adapter;
  int maxY;
  // The order must match the rows array in the test, where 45 comes last, after 60.
  int gridY[9];  // rows 0, 1, 2, 6, 10, 30, 40, 60, and 45
};

TEST(Geometry, StartUpSetsBoundsScalesAndTextState) {
  StartHeadlessScreen(Adapter::EGA);
  EXPECT_EQ(Geometry.GraphErrorCode, 0);
  EXPECT_EQ(Geometry.ScreenMinX, 0);
  EXPECT_EQ(Geometry.ScreenMinY, 0);
  EXPECT_EQ(Geometry.ScreenMaxX, 639);
  EXPECT_EQ(Geometry.ScreenMaxY, 349);
  EXPECT_EQ(Geometry.GridLeft, 0);
  EXPECT_EQ(Geometry.GridTop, 0);
  EXPECT_EQ(Geometry.GridRight, 80);
  EXPECT_EQ(Geometry.GridBottom, 60);
  // The scale divides the highest coordinate, not the pixel count, so column 80 lands on x 639,
  // still on the screen.
  EXPECT_DOUBLE_EQ(Geometry.ScaleX, 639.0 / 80.0);
  EXPECT_DOUBLE_EQ(Geometry.ScaleY, 349.0 / 60.0);
  EXPECT_EQ(CurrentText(), (TextSettingsType{DefaultFont, HorizDir, 1, LeftText, TopText}));
  EXPECT_FALSE(Mouse.MouseDriverInUse);
}

// GridY scales and rounds: row 30 on EGA is 30 * 349 / 60 = 174.5, giving 175, and row 40 on VGA
// is 319.33, giving 319.
TEST(Geometry, WorkedValuesOnEveryAdapter) {
  const AdapterCase cases[] = {
      {Adapter::EGA, 349, {0, 6, 12, 35, 58, 175, 233, 349, 262}},
      {Adapter::VGA, 479, {0, 8, 16, 48, 80, 240, 319, 479, 359}},
      {Adapter::CGA, 199, {0, 3, 7, 20, 33, 100, 133, 199, 149}},
  };
  const int rows[9] = {0, 1, 2, 6, 10, 30, 40, 60, 45};
  for (const AdapterCase& c : cases) {
    SCOPED_TRACE(c.maxY);
    StartHeadlessScreen(c.adapter);
    // Stops here if the adapter gave another height, since every expected row below depends on it.
    ASSERT_EQ(Geometry.ScreenMaxY, c.maxY);
    for (int i = 0; i < 9; ++i) EXPECT_EQ(GridY(static_cast<std::uint16_t>(rows[i])), c.gridY[i]) << rows[i];
    // The width is 640 on every adapter.
    const int columns[] = {0, 1, 2, 6, 10, 30, 40, 60, 80};
    const int gridX[] = {0, 8, 16, 48, 80, 240, 320, 479, 639};
    for (int i = 0; i < 9; ++i) EXPECT_EQ(GridX(static_cast<std::uint16_t>(columns[i])), gridX[i]);
    // The fixed conversion does not depend on the adapter.
    const int fixedY[] = {0, 5, 11, 35, 58, 175, 233, 350, 262};
    // The fixed conversion truncates: row 1 is 350 / 60 = 5.83, giving 5 where GridY on EGA gives
    // 6. Row 60 gives 350, one past the last EGA line.
    for (int i = 0; i < 9; ++i) EXPECT_EQ(FixedGridY(static_cast<std::uint16_t>(rows[i])), fixedY[i]);
    const int fixedX[] = {0, 8, 16, 48, 80, 240, 320, 480, 640};
    for (int i = 0; i < 9; ++i) EXPECT_EQ(FixedGridX(static_cast<std::uint16_t>(columns[i])), fixedX[i]);
  }
}

// The product is unsigned: column 80 needs 80 * 640 = 51200, too much for a signed 16-bit value.
// It first wraps at column 103 and row 188, both beyond the 80 by 60 grid.
TEST(Geometry, FixedConversionFormsItsProductInSixteenBits) {
  StartHeadlessScreen(Adapter::EGA);
  // 103 * 640 = 65920 carries over to 384: 384 / 80 = 4.8, truncated.
  EXPECT_EQ(FixedGridX(103), 4);
  // 188 * 350 = 65800 -> 264: 264 / 60 = 4.4.
  EXPECT_EQ(FixedGridY(188), 4);
  // Every grid row is floor(35 * row / 6).
  for (int row = 0; row <= 60; ++row) EXPECT_EQ(FixedGridY(static_cast<std::uint16_t>(row)), 35 * row / 6);
}

// 319.5 and 174.5 are column 40 and row 30 on EGA. Rounding halves to even would turn 174.5 into
// 174, and adding a half and taking the floor would turn -2.5 into -2.
TEST(Geometry, RoundingIsHalfAwayFromZero) {
  EXPECT_EQ(RoundHalfAway(319.5), 320);
  EXPECT_EQ(RoundHalfAway(174.5), 175);
  EXPECT_EQ(RoundHalfAway(-2.5), -3);
  EXPECT_EQ(RoundHalfAway(-2.4), -2);
  EXPECT_EQ(RoundHalfAway(2.49999), 2);
}

// A machine whose display cannot be opened.
class NoDisplayBackend final : public NullBackend {
 public:
  // The error code returned here is what makes InitGraphics fail.
  int OpenDisplay(int, int) override { return grNotDetected; }
};

TEST(Geometry, FailedStartUpWritesTwoLinesAndHaltsWithOne) {
  PlatformOptions options;
  options.headless = true;
  options.adapter = Adapter::EGA;
  ResetPlatform(options, std::make_unique<NoDisplayBackend>());
  // The bounds must be back at zero before the start-up; values left by an earlier test would
  // spoil the last two checks.
  ResetGameState();
  RegisterBuiltInGraphics();
  std::string text;
  // The sink holds a reference to the local string, so it has to be removed before the test
  // returns.
  SetTextSink([&text](std::string_view s) { text += s; });
  // HaltCode hands back the exit code, so the test goes on after the halt.
  const int code = HaltCode(InitGraphics);
  ResetTextOutput();
  EXPECT_EQ(code, 1);
  EXPECT_NE(Geometry.GraphErrorCode, 0);
  EXPECT_EQ(text, "Grafikfehler: " + grapherrormsg(Geometry.GraphErrorCode) + "\nProgramm abgebrochen ....\n");
  // Nothing after the failure ran.
  EXPECT_EQ(Geometry.ScreenMaxX, 0);
  EXPECT_DOUBLE_EQ(Geometry.ScaleX, 0.0);
}

}  // namespace
