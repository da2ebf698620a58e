// SPDX-License-Identifier: GPL-2.0-or-later
// The high-score file's round trip under arbitrary bytes: the input is loaded as
// PRALLINO.RES (any size, any content), a result is entered, the table is saved,
// the list is drawn headless, and the saved file is loaded again. Any crash, any
// sanitizer report, a save that fails, a file not of 10340 bytes or one that does
// not load back as it was saved ends the run.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "platform/devices/keyboard.h"
#include "platform/devices/keyboard_feed.h"
#include "platform/graphics/graphics_feed.h"
#include "platform/runtime/halt.h"
#include "records/records.h"
#include "scores/result_list.h"
#include "scores/results.h"
#include "screen/windows.h"
#include "support/screen_fixture.h"

namespace {

void Check(bool good, const char* what) {
  if (good) return;
  std::fprintf(stderr, "results_fuzz: %s\n", what);
  std::abort();
}

std::vector<std::uint8_t> FileBytes(const char* name) {
  std::ifstream in(name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::uint8_t> TableBytes() {
  const auto* p = reinterpret_cast<const std::uint8_t*>(&ResultTable);
  return {p, p + ResultTableSize};
}

// Runs one step of the game that may show an error screen or the list: a blank waits
// for it. Gives false if the step left the blank unread (no screen wanted a key).
bool WithKey(void (*step)()) {
  PushKey(' ');
  step();
  const bool unread = KeyPressed();
  while (KeyPressed()) ReadKey();
  return !unread;
}

void RoundTrip(const std::uint8_t* data, std::size_t size) {
  for (const auto& entry : std::filesystem::directory_iterator(".")) std::filesystem::remove_all(entry.path());
  {
    std::ofstream out("PRALLINO.RES", std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  StartHeadlessScreen(Adapter::EGA);
  MakeDateText();
  ScoreWindow(true);
  const bool readError = WithKey(LoadResults);
  Check(readError == (size < ResultTableSize), "read error exactly for a file shorter than the table");
  Check(Scores.ResultsLoaded, "table neither loaded nor reset");
  const std::vector<std::uint8_t> input(data, data + size);

  // A result from the input's first bytes: any score, the name typed in the game.
  std::int32_t score = 0;
  std::memcpy(&score, data, size < sizeof score ? size : sizeof score);
  Game.PlayerName1 = "FUZZ     ";
  Game.Score = score;
  Game.SecondScore = score == std::numeric_limits<std::int32_t>::min() ? 0 : score - 1;
  EnterResult();
  Check(!WithKey(SaveResults), "save error");
  const std::vector<std::uint8_t> saved = FileBytes("PRALLINO.RES");
  Check(saved.size() == ResultTableSize, "saved file is not 10340 bytes");
  Check(saved == TableBytes(), "saved file is not the table");
  Check(!readError || FileBytes("PRALLINO.RES.bak") == input, "the unread file was not kept aside");
  Check(WithKey(ShowResultList), "the list did not wait for a key");
  ScoreWindow(false);

  // Loading it back shows nothing, so it needs no window.
  ResultTable = {};
  Scores = {};
  Check(!WithKey(LoadResults), "saved file does not load");
  Check(TableBytes() == saved, "saved file loads differently");
}

}  // namespace

// A folder of its own for PRALLINO.RES, in memory where there is one (saves sync the
// file), removed when the run ends.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  static char pattern[] = "/dev/shm/prallino-fuzz-XXXXXX";
  static char fallback[] = "/tmp/prallino-fuzz-XXXXXX";
  static const char* dir = mkdtemp(pattern);
  if (dir == nullptr) dir = mkdtemp(fallback);
  Check(dir != nullptr && chdir(dir) == 0, "no folder to work in");
  std::atexit([] {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    RoundTrip(data, size);
  } catch (const ProgramHalt& halt) {
    // Halt unwinds to here, as it does to main: no screen of this round trip may end the program.
    std::fprintf(stderr, "results_fuzz: halted with exit code %d\n", halt.code);
    std::abort();
  }
  return 0;
}
