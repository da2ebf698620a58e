// Screenshot names: the first free number, never an existing file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/sdl/screenshot_file.h"
#include "support/screen_fixture.h"

namespace {

class ScreenshotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/prallino-shots-XXXXXX";
    const char* made = mkdtemp(pattern);
    ASSERT_NE(made, nullptr);
    dir_ = made;
  }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  std::string Path(const char* name) const { return (dir_ / name).string(); }
  std::filesystem::path dir_;
};

TEST_F(ScreenshotTest, TakesTheFirstFreeNumberAndLeavesExistingFilesAlone) {
  { std::ofstream(Path("prallino-0002.png")) << "mine"; }
  EXPECT_EQ(ReserveScreenshotName(dir_.string()), Path("prallino-0001.png"));
  EXPECT_EQ(ReserveScreenshotName(dir_.string()), Path("prallino-0003.png"));
  std::ifstream kept(Path("prallino-0002.png"));
  std::stringstream content;
  content << kept.rdbuf();
  EXPECT_EQ(content.str(), "mine");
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
