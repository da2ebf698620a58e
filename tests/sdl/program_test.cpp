// The built program with its real backend: offscreen video, dummy audio.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "support/run_program.h"

namespace {

// Runs the built program with a script and judges it by its exit code and its output. Entries of
// the form NAME=value set an environment variable, and a leading minus takes one away. The
// statistics switch yields the frame count read from the error output.
const std::vector<std::string> kOffscreen = {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy",
                                             "PRALLINO_BACKEND_STATS=1"};

TEST(SdlProgram, AScriptEndsTheWindowedRunWithThree) {
  RunFolder folder;
  const ProgramRun run = RunPrallino(folder, {}, "wait 100\n", kOffscreen);
  EXPECT_EQ(run.exitCode, 3);
  EXPECT_NE(run.err.find("script ended\n"), std::string::npos) << run.err;
}

TEST(SdlProgram, AStillScreenIsNotPresentedAgainAndAgain) {
  RunFolder folder;
  // A program that presented 60 times a second would reach about 90 frames in these 1500 ms.
  const ProgramRun run = RunPrallino(folder, {}, "wait 1500\n", kOffscreen);
  ASSERT_EQ(run.exitCode, 3);
  std::smatch match;
  ASSERT_TRUE(std::regex_search(run.err, match, std::regex("frames=([0-9]+)"))) << run.err;
  // The title screen, then one change of its clock each second.
  EXPECT_LE(std::stol(match[1]), 6);
  EXPECT_GE(std::stol(match[1]), 2);
}

TEST(SdlProgram, WithoutADisplayTheGraphicsStartFails) {
  // With a display device SDL can open video without a desktop, and the expected failure would not
  // come.
  if (std::filesystem::exists("/dev/dri")) GTEST_SKIP() << "a display device is reachable here";
  RunFolder folder;
  const ProgramRun run =
      RunPrallino(folder, {}, "wait 100\n", {"-SDL_VIDEODRIVER", "-DISPLAY", "-WAYLAND_DISPLAY", "SDL_AUDIODRIVER=dummy"});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.out.find("Grafikfehler"), std::string::npos) << run.out;
}

}  // namespace
