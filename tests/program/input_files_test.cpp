// SPDX-License-Identifier: GPL-2.0-or-later
// The script and journal files that the options name are read whole before the run
// starts: what cannot be read so (a device, a pipe, a file too large, a journal that
// would unpack to too much) is refused with one line and exit 64, in bounded memory
// and without waiting.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/harness/input_file.h"
#include "platform/harness/journal_format.h"
#include "support/files.h"
#include "support/run_program.h"

namespace {

// Far more than the runs below need, far less than reading /dev/zero would take.
constexpr std::size_t kAddressSpace = std::size_t{1} << 30;
// The most a run may hold at its peak: a file refused before it is read leaves the program at
// its start-up size; one read whole is held with what was made of it (a script line takes
// some twenty times its text, twice that under AddressSanitizer, which keeps freed blocks).
constexpr long kMostKilobytesUnread = 64 * 1024;
constexpr long kMostKilobytesRead = (kAddressSanitizer ? 1024 : 512) * 1024;

std::string FormatLine() {
  JournalSettings settings;
  settings.program = "1.0.0";
  return JournalFormatLine(settings);
}

// A script of exactly the largest size: a comment that fills it up, waits, and a last line
// that cannot be parsed.
constexpr std::string_view kBadLastLine = "mouse fly\n";
constexpr std::size_t kScriptWaits = (kLargestInputFile - kBadLastLine.size() - 2) / 7;
std::string ScriptAtTheLimit() {
  std::string text = "#" + std::string(kLargestInputFile - kBadLastLine.size() - 7 * kScriptWaits - 2, '-') + "\n";
  text.reserve(kLargestInputFile);
  for (std::size_t i = 0; i < kScriptWaits; ++i) text += "wait 1\n";
  return text += kBadLastLine;
}

// A journal of exactly the largest size: one stored block of waits that ends in an entry
// that cannot be.
std::string JournalAtTheLimit() {
  const std::string line = FormatLine();
  std::string raw;
  const std::size_t rawSize = kLargestInputFile - line.size() - kBlockHeaderBytes;
  raw.reserve(rawSize);
  while (raw.size() + 3 <= rawSize) raw += "\x01\x02";  // a wait of a microsecond
  raw.append(rawSize - raw.size(), '\0');
  unsigned char header[kBlockHeaderBytes];
  RawBlockHeader(raw, header);
  return line + std::string(reinterpret_cast<const char*>(header), sizeof header) + raw;
}

// A journal under the largest size whose blocks would unpack to gigabytes.
std::string JournalThatUnpacksToGigabytes() {
  const std::string block = CompressedBlock(std::string(std::size_t{16} << 20, '\0'));
  std::string file = FormatLine();
  while (file.size() + block.size() <= kLargestInputFile) file += block;
  return file;
}

TEST(InputFiles, WhatCannotBeReadWholeIsRefusedWithOneLineInBoundedMemory) {
  // The bytes are made for each case and let go before the run: a child forked from the test
  // starts with the test's own memory, and its peak is to be the program's.
  const struct {
    const char* name;
    const char* option;
    std::string path;      // the file named; empty: in.txt, written with the bytes
    std::string (*bytes)();
    std::size_t extend;    // the size to grow in.txt to without writing the bytes (0: as written)
    bool read;             // whether the program reads it all before refusing it
    std::string message;   // after "prallino: PATH"
  } cases[] = {
      {"a device", "--script", "/dev/zero", nullptr, 0, false, ": cannot read the script: not a regular file"},
      {"a device", "--replay", "/dev/zero", nullptr, 0, false, ": cannot read the journal: not a regular file"},
      {"a pipe without a writer", "--script", "fifo", nullptr, 0, false, ": cannot read the script: not a regular file"},
      {"a pipe without a writer", "--replay", "fifo", nullptr, 0, false, ": cannot read the journal: not a regular file"},
      {"a byte over the limit", "--script", "", [] { return std::string("wait 1\n"); }, kLargestInputFile + 1, false,
       ": cannot read the script: larger than 8 MiB"},
      {"a byte over the limit", "--replay", "", FormatLine, kLargestInputFile + 1, false,
       ": cannot read the journal: larger than 8 MiB"},
      {"at the limit, refused for its last line", "--script", "", ScriptAtTheLimit, 0, true,
       ":" + std::to_string(kScriptWaits + 2) + ": mouse needs move, down, up or click"},
      {"at the limit, refused for its last entry", "--replay", "", JournalAtTheLimit, 0, true,
       ": the journal is damaged (an entry that cannot be)"},
      {"unpacking to gigabytes", "--replay", "", JournalThatUnpacksToGigabytes, 0, true,
       ": the journal unpacks to more than 128 MiB"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + c.option);
    RunFolder folder;
    ASSERT_EQ(mkfifo(folder.File("fifo").c_str(), 0600), 0);
    std::string path = c.path;
    if (path.empty()) {
      path = "in.txt";
      folder.Write(path, c.bytes());
      if (c.extend != 0) {
        std::filesystem::resize_file(folder.path() / path, c.extend);
      } else {
        EXPECT_LE(std::filesystem::file_size(folder.path() / path), kLargestInputFile);
      }
    }
    const ProgramRun run =
        RunPrallino(folder, {"--headless", c.option, path, "--trace", "t.jsonl"}, "", {}, {kAddressSpace, 60});
    EXPECT_EQ(run.exitCode, 64);
    EXPECT_EQ(run.err, "prallino: " + path + c.message + "\n");
    EXPECT_TRUE(run.out.empty());
    EXPECT_LT(run.peakKilobytes, c.read ? kMostKilobytesRead : kMostKilobytesUnread);
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "t.jsonl")) << "nothing started";
    std::cout << "[ peak     ] " << c.name << " " << c.option << ": " << run.peakKilobytes << " KB\n";
  }
}

}  // namespace
