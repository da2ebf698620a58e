// SPDX-License-Identifier: GPL-2.0-or-later
// Screenshot names: the first free number, never an existing file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/sdl/screenshot_file.h"
#include "support/files.h"
#include "support/screen_fixture.h"

namespace {

class ScreenshotTest : public ::testing::Test {
 protected:
  std::string Path(const char* name) const { return folder_.File(name); }
  TempFolder folder_;
  const std::filesystem::path dir_ = folder_.path();
};

TEST_F(ScreenshotTest, TakesTheFirstFreeNumberAndLeavesExistingFilesAlone) {
  { std::ofstream(Path("prallino-0002.png")) << "mine"; }
  EXPECT_EQ(ReserveScreenshotName(dir_.string()), Path("prallino-0001.png"));
  EXPECT_EQ(ReserveScreenshotName(dir_.string()), Path("prallino-0003.png"));
  EXPECT_EQ(folder_.Read("prallino-0002.png"), "mine");
}

TEST_F(ScreenshotTest, AFolderThatCannotBeWrittenGivesNoName) {
  EXPECT_EQ(ReserveScreenshotName((dir_ / "missing").string()), "");
}

TEST_F(ScreenshotTest, SavesTheGraphicsScreenAsPng) {
  EXPECT_EQ(SaveScreenshot(dir_.string()), "") << "no graphics screen yet";
  StartHeadlessScreen(Adapter::EGA);
  const std::string path = SaveScreenshot(dir_.string());
  ASSERT_EQ(path, Path("prallino-0001.png"));
  std::ifstream png(path, std::ios::binary);
  char signature[8] = {};
  png.read(signature, 8);
  EXPECT_EQ(std::string(signature + 1, 3), "PNG");
}

}  // namespace
