// SPDX-License-Identifier: GPL-2.0-or-later
// Many games in one headless run of the whole program: from the tenth game on, the
// heap in use at the end of a game must not grow, whatever the games did. Prints
// the games, the passes of the game loop and the memory figures.
#include <gtest/gtest.h>
#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "platform/harness/script.h"
#include "platform/runtime/halt.h"
#include "scripted_run.h"
#include "shell/main_loop.h"
#include "shell/trace.h"
#include "support/files.h"
#include "support/json.h"

#if defined(__SANITIZE_ADDRESS__)
#define SOAK_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SOAK_UNDER_ASAN 1
#endif
#endif

#ifdef SOAK_UNDER_ASAN
// The sanitizer runtime's own count (its header does not come with every compiler).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace {

#ifdef SOAK_UNDER_ASAN
constexpr int kGames = 40;  // ten times slower under the sanitizers: fewer games, the same check
std::size_t HeapInUse() { return __sanitizer_get_current_allocated_bytes(); }
#else
constexpr int kGames = 500;
std::size_t HeapInUse() {
  const struct mallinfo2 m = mallinfo2();
  return m.uordblks + m.hblkhd;
}
#endif
constexpr int kSettledGame = 10;

long ResidentKiB() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// Title, a mouse, no sound, a name, the read error of a first run, the list, full speed;
// then games of balls started by the mouse and the paddle moved by it, each ended by a
// key, with a new game after it. The dump at each game's list samples the memory.
std::string SoakScript(int games) {
  std::string s = "wait 200\nkey SPACE\nwait 50\nkey j\nwait 50\nkey RET\nwait 50\ntype Soak\nkey RET\nwait 50\n"
                  "key SPACE\nwait 50\nkey SPACE\nwait 50\nkey RET\nwait 50\n";
  for (int g = 0; g < games; ++g) {
    for (int ball = 0; ball < 6; ++ball) {
      s += "mouse click left\nwait 1500\nmouse move " + std::to_string((g + ball) % 2 ? 40 : -40) + " " +
           std::to_string(ball % 3 - 1) + "0\nwait 1500\n";
    }
    s += "mouse click left\nwait 100\nkey x\nwait 50\nkey n\nwait 50\nkey j\nwait 50\n";
    s += "dump game-" + std::to_string(g) + ".json\nkey SPACE\nwait 50\nkey RET\nwait 50\n";
  }
  // The last game ends with the way back to DOS.
  s += "mouse click left\nwait 100\nkey x\nwait 50\nkey j\nwait 50\nkey SPACE\n";
  return s;
}

struct Sample {
  std::size_t heap;
  long residentKiB;
  long pass;
};

TEST(Soak, ManyGamesInOneRunKeepTheHeapFlat) {
  TempFolder folder(true);
  StartScriptedRun(SoakScript(kGames), folder.path().string());
  std::vector<Sample> samples;
  samples.reserve(kGames);  // so the samples themselves take nothing while the games run
  SetDumpWriter([&samples] {
    const std::size_t heap = HeapInUse();  // before the dump's own text is made
    const long resident = ResidentKiB();
    std::string json = GameRecordsJson();
    samples.push_back({heap, resident, std::stol(JsonValue(JsonMembers(json), "pass"))});
    return json;
  });
  int code = -1;
  try {
    RunProgram();
  } catch (const ProgramHalt& halt) {
    code = halt.code;
  } catch (const ScriptEnded&) {
    code = 3;
  }
  SetDumpWriter(GameRecordsJson);
  StopScript();
  EXPECT_EQ(code, 0) << "the script lost its way through the games";
  ASSERT_EQ(samples.size(), static_cast<std::size_t>(kGames));

  // The highest heap at a game's end, over games first to last (1-based, inclusive).
  const auto peakHeap = [&samples](int first, int last) {
    std::size_t peak = 0;
    for (int g = first; g <= last; ++g) peak = std::max(peak, samples[static_cast<std::size_t>(g - 1)].heap);
    return peak;
  };
  const std::size_t settled = peakHeap(kSettledGame, 2 * kSettledGame);
  const std::size_t later = peakHeap(kGames / 2, kGames);
  const Sample& last = samples.back();
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::printf("soak: %d games, %ld passes; heap in use at a game's end: games %d-%d at most %zu bytes, "
              "games %d-%d at most %zu bytes; resident %ld KiB after game %d, %ld KiB after game %d, "
              "peak %ld KiB\n",
              kGames, last.pass, kSettledGame, 2 * kSettledGame, settled, kGames / 2, kGames, later,
              samples[kSettledGame - 1].residentKiB, kSettledGame, last.residentKiB, kGames,
              static_cast<long>(usage.ru_maxrss));
  EXPECT_GT(last.pass, 1000L * kGames) << "the games were not played";
  // The same state at the end of every game: the same heap, give or take the odd
  // allocation that varies with what the game did.
  EXPECT_LE(later, settled + 4096) << "the heap grows from game to game";
}

}  // namespace
