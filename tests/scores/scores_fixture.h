// SPDX-License-Identifier: GPL-2.0-or-later
// Common start for the high-score tests: an EGA screen, every record at its
// start-up state, the current directory a fresh temporary folder, and helpers
// for files, table bytes, keys, halts and pixels of the score window.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "game/name_entry.h"
#include "platform/devices/key_codes.h"
#include "platform/devices/keyboard.h"
#include "platform/files/typed_file.h"
#include "platform/files/typed_file_feed.h"
#include "platform/graphics/colours.h"
#include "platform/graphics/graphics.h"
#include "platform/graphics/graphics_feed.h"
#include "platform/harness/script.h"
#include "platform/runtime/halt.h"
#include "records/flags.h"
#include "records/records.h"
#include "records/stop.h"
#include "scores/result_list.h"
#include "scores/results.h"
#include "screen/choice.h"
#include "screen/mouse.h"
#include "screen/question.h"
#include "screen/windows.h"
#include "shell/exit.h"
#include "support/files.h"
#include "support/halt_code.h"
#include "support/pixels.h"
#include "support/screen_fixture.h"
#include "support/typing.h"
#include "support/waits_for_input.h"

namespace scores {

using Bytes = std::vector<std::uint8_t>;

// The drawing area of the open score window starts here on the screen.
constexpr int kAreaLeft = 122, kAreaTop = 165;

// The bytes of a file; nothing for a missing file or a folder.
inline Bytes ReadBytes(const std::string& path) {
  if (!std::filesystem::is_regular_file(path)) return {};
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::string& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline Bytes RandomBytes(std::size_t n, unsigned seed) {
  std::mt19937 gen(seed);
  Bytes b(n);
  for (auto& v : b) v = static_cast<std::uint8_t>(gen() & 0xFFu);
  return b;
}

inline Bytes TableBytes() {
  const auto* p = reinterpret_cast<const std::uint8_t*>(&ResultTable);
  return Bytes(p, p + ResultTableSize);
}

inline void SetTableBytes(const Bytes& b) {
  ASSERT_GE(b.size(), ResultTableSize);
  std::memcpy(&ResultTable, b.data(), ResultTableSize);
}

inline Bytes EmptyTableBytes() { return Bytes(ResultTableSize, 0); }

// Pixels of a colour in a rectangle given in the score window's drawing-area coordinates.
inline int AreaCountColour(int x1, int y1, int x2, int y2, int colour) {
  return ::CountColour(kAreaLeft + x1, kAreaTop + y1, kAreaLeft + x2, kAreaTop + y2, colour);
}

inline std::uint8_t AreaPixel(int x, int y) { return Pixel(kAreaLeft + x, kAreaTop + y); }

// Fills the shown list (entries 11 to 20) with names and scores.
inline void FillList(const std::vector<std::pair<std::string, std::int32_t>>& entries) {
  int e = 11;
  for (const auto& [name, score] : entries) {
    ResultTable[e].name.Assign(name);
    ResultTable[e].date.Assign(" 1. 1.1990");
    ResultTable[e].score.Set(score);
    ++e;
  }
}

class ScoresTest : public ::testing::Test {
 protected:
  void SetUp() override {
    alarm(120);  // a screen waiting for a key the test forgot would hang for ever
    StartHeadlessScreen(Adapter::EGA);  // the clock says 5 March 1991
    SimulateDiskFullAfter(-1);
    settextjustify(LeftText, CenterText);

  }

  void TearDown() override {
    StopScript();
    SimulateDiskFullAfter(-1);
    alarm(0);
  }

  // The names in the temporary folder.
  std::vector<std::string> FolderNames() const { return folder_.Names(); }

  // The current directory while the test runs.
  TempFolder folder_{true};
  const std::string dir_ = folder_.path().string();
};

}  // namespace scores
