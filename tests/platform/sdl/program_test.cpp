// SPDX-License-Identifier: GPL-2.0-or-later
// The built program with its real backend: offscreen video, dummy audio.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "support/bytes.h"
#include "support/files.h"
#include "support/run_program.h"

namespace {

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
  const ProgramRun run = RunPrallino(folder, {}, "wait 1500\n", kOffscreen);
  ASSERT_EQ(run.exitCode, 3);
  std::smatch match;
  ASSERT_TRUE(std::regex_search(run.err, match, std::regex("frames=([0-9]+)"))) << run.err;
  // The title screen, then one change of its clock each second.
  EXPECT_LE(std::stol(match[1]), 6);
  EXPECT_GE(std::stol(match[1]), 2);
}

TEST(SdlProgram, TheExitToneSoundsToTheEndBeforeTheAudioCloses) {
  // Ctrl-Break ends the run with the fatal-data screen: a tone, two seconds, silence.
  // SDL's disk audio driver keeps what the speaker played (16-bit mono, 44.1 kHz). The audio
  // device pauses while the speaker is silent: the tone starts it again, faded in, soon after
  // the start and after a longer silence.
  // The disk driver takes its samples at its own pace, which falls behind the clock when the
  // machine is busy: the tone's length is read on the device's clock, by the pace the program
  // saw in its callbacks (the backend's figures), not as samples at 44.1 kHz. A device held up
  // just as the tone ends loses that moment from it (a change is never put far ahead of the
  // device), so the bound below leaves 150 ms for that.
  for (const char* wait : {"300", "1600"}) {
    SCOPED_TRACE(wait);
    RunFolder folder;
    const std::string audio = (folder.path() / "speaker.raw").string();
    const ProgramRun run =
        RunPrallino(folder, {}, std::string("wait ") + wait + "\nkey CTRL-BREAK\nwait 5000\n",
                    {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + audio,
                     "PRALLINO_BACKEND_STATS=1"});
    ASSERT_EQ(run.exitCode, 255);
    std::smatch pace;
    ASSERT_TRUE(std::regex_search(run.err, pace, std::regex("audio_samples_per_second=([0-9.]+)"))) << run.err;
    const double samplesPerSecond = std::stod(pace[1]);
    ASSERT_GT(samplesPerSecond, 0.0) << run.err;
    const std::string bytes = ReadFile(audio);
    std::vector<std::int16_t> samples(bytes.size() / 2);
    for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<std::int16_t>(LittleEndian16(bytes, 2 * i));
    std::size_t first = 0;
    while (first < samples.size() && samples[first] == 0) ++first;
    std::size_t last = samples.size();
    while (last > first && samples[last - 1] == 0) --last;
    ASSERT_LT(first, last) << "the tone was heard";
    const double toneSamples = static_cast<double>(last - first);
    const double ms = toneSamples * 1000.0 / samplesPerSecond;
    EXPECT_GT(ms, 1850.0) << "at " << samplesPerSecond << " samples a second";
    EXPECT_LT(ms, 2600.0) << "at " << samplesPerSecond << " samples a second";
    int crossings = 0;
    for (std::size_t i = first + 1; i < last; ++i) crossings += (samples[i - 1] > 0) != (samples[i] > 0) ? 1 : 0;
    EXPECT_NEAR(crossings / 2.0 / (toneSamples / 44100.0), 1000.0, 60.0) << "1000 Hz";
    EXPECT_LT(samples.size() - last, 44100u) << "closed soon after";
    EXPECT_LT(std::abs(samples[first]), 2000) << "faded in, no click";
    EXPECT_LT(std::abs(samples[last - 1]), 2000) << "faded out, not cut off";
  }
}

TEST(SdlProgram, WithoutADisplayTheGraphicsStartFails) {
  if (std::filesystem::exists("/dev/dri")) GTEST_SKIP() << "a display device is reachable here";
  RunFolder folder;
  const ProgramRun run =
      RunPrallino(folder, {}, "wait 100\n", {"-SDL_VIDEODRIVER", "-DISPLAY", "-WAYLAND_DISPLAY", "SDL_AUDIODRIVER=dummy"});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.out.find("Grafikfehler"), std::string::npos) << run.out;
  // After the text screens, one line with SDL's reason and what to do.
  EXPECT_TRUE(std::regex_match(run.err, std::regex("prallino: no display \\([^\n]+\\): set DISPLAY or WAYLAND_DISPLAY "
                                                   "to a running display, or run with --headless\n")))
      << run.err;
}

TEST(SdlProgram, ASoundDeviceThatCannotBeOpenedIsToldOnceAndTheGameRunsSilent) {
  RunFolder folder;
  const ProgramRun run =
      RunPrallino(folder, {}, "wait 300\nkey Q\n", {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=no-such-driver"});
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_NE(run.out.find("User NOT-AUS"), std::string::npos) << run.out;
  EXPECT_EQ(run.err, "prallino: no sound device (Audio target 'no-such-driver' not available): the game runs silent\n");
}

// The flow's own ends in a window: Q on the title, and no display to open at all.
TEST(FlowWindow, OffscreenRunEndsOnQWithTheEmergencyStop) {
  RunFolder folder;
  const ProgramRun run = RunPrallino(folder, {"--adapter", "ega"}, "wait 200\nkey Q\n",
                                     {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy"});
  EXPECT_EQ(run.exitCode, 2) << run.err;
  EXPECT_NE(run.out.find("User NOT-AUS"), std::string::npos) << run.out;
}

TEST(FlowWindow, WithoutADisplayTheGraphicsStartUpFails) {
  if (std::filesystem::exists("/dev/dri")) GTEST_SKIP() << "a display device is reachable here";
  RunFolder folder;
  const ProgramRun run = RunPrallino(folder, {}, "wait 200\nkey Q\n",
                                     {"-DISPLAY", "-WAYLAND_DISPLAY", "-SDL_VIDEODRIVER", "SDL_AUDIODRIVER=dummy"});
  EXPECT_EQ(run.exitCode, 1) << run.err;
  EXPECT_EQ(run.out.rfind("Grafikfehler: ", 0), 0u) << run.out;
  EXPECT_NE(run.out.find("\nProgramm abgebrochen ....\n"), std::string::npos);
}

}  // namespace
