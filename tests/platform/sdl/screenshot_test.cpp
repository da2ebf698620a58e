// SPDX-License-Identifier: GPL-2.0-or-later
// Screenshot names: the first free number, never an existing file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/graphics/graphics_feed.h"
#include "platform/sdl/screenshot_file.h"
#include "support/files.h"
#include "support/screen_fixture.h"

namespace {

// Checks how shots are named, written and reported, with real files in a temporary folder made
// anew for each test. Names count up from prallino-0001.png, and a number is passed over when a
// file or link already stands there. The shots are taken from a headless screen, so a test must
// start one before a save can succeed. A failed save comes back with an empty path and its reason
// in error, and the window title is built from the same result.
class ScreenshotTest : public ::testing::Test {
 protected:
  std::string Path(const char* name) const { return folder_.File(name); }
  TempFolder folder_;
  // Members are initialised in the order they are declared, so this must stay below folder_.
  const std::filesystem::path dir_ = folder_.path();
};

TEST_F(ScreenshotTest, TakesTheFirstFreeNumberAndLeavesExistingFilesAlone) {
  { std::ofstream(Path("prallino-0002.png")) << "mine"; }
  std::string error;
  EXPECT_EQ(ReserveScreenshotName(dir_.string(), error), Path("prallino-0001.png"));
  // Nothing was written in between, so the first call alone has taken 0001; 0002 is the file made
  // above, which leaves 0003.
  EXPECT_EQ(ReserveScreenshotName(dir_.string(), error), Path("prallino-0003.png"));
  EXPECT_EQ(folder_.Read("prallino-0002.png"), "mine");
  EXPECT_EQ(error, "");
}

// A link planted under a shot's name is a name taken: it is neither followed nor replaced.
TEST_F(ScreenshotTest, ALinkUnderTheNameIsSkippedNotFollowed) {
  { std::ofstream(Path("victim")) << "keep"; }
  std::filesystem::create_symlink(Path("victim"), Path("prallino-0001.png"));
  // This link's target does not exist. A test with exists() follows links and would call 0002
  // free, and writing there would create nothing-yet.
  std::filesystem::create_symlink(Path("nothing-yet"), Path("prallino-0002.png"));
  StartHeadlessScreen(Adapter::EGA);
  const Screenshot shot = SaveScreenshot(dir_.string());
  EXPECT_EQ(shot.path, Path("prallino-0003.png")) << shot.error;
  EXPECT_EQ(folder_.Read("victim"), "keep");
  EXPECT_TRUE(std::filesystem::is_symlink(Path("prallino-0001.png")));
  EXPECT_FALSE(std::filesystem::exists(Path("nothing-yet")));
}

TEST_F(ScreenshotTest, AShotThatCannotBeWrittenSaysWhy) {
  // Has to come before the screen is started, so that the missing picture is what fails here and
  // the missing folder below.
  const Screenshot none = SaveScreenshot(dir_.string());
  EXPECT_EQ(none.path, "");
  EXPECT_EQ(none.error, "no picture on the screen");
  StartHeadlessScreen(Adapter::EGA);
  const Screenshot missing = SaveScreenshot((dir_ / "missing").string());
  EXPECT_EQ(missing.path, "");
  EXPECT_EQ(missing.error, "cannot create " + Path("missing/prallino-0001.png") + ": No such file or directory");
  EXPECT_EQ(ScreenshotTitle("PRALLINO", missing), "PRALLINO - screenshot not saved: " + missing.error);
}

TEST_F(ScreenshotTest, SavesTheGraphicsScreenAsPngAndTheTitleNamesTheFile) {
  StartHeadlessScreen(Adapter::EGA);
  const Screenshot shot = SaveScreenshot(dir_.string());
  ASSERT_EQ(shot.path, Path("prallino-0001.png")) << shot.error;
  EXPECT_EQ(shot.error, "");
  std::ifstream png(shot.path, std::ios::binary);
  char signature[8] = {};
  png.read(signature, 8);
  // A PNG file starts with the byte 0x89; the letters come after it.
  EXPECT_EQ(std::string(signature + 1, 3), "PNG");
  EXPECT_EQ(ScreenshotTitle("PRALLINO", shot), "PRALLINO - saved prallino-0001.png");
  // With --xdg the shot goes to the data folder, which the title names too.
  EXPECT_EQ(ScreenshotTitle("PRALLINO", shot, "~/.local/share/prallino"),
            "PRALLINO - saved ~/.local/share/prallino/prallino-0001.png");
}

}  // namespace
