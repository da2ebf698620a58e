// SPDX-License-Identifier: GPL-2.0-or-later
// The script and journal files that the options name are read whole before the run
// starts: what cannot be read so (a device, a pipe, a file too large, a journal that
// would unpack to too much) is refused with one line and exit 64, in bounded memory
// (a journal in less than 64 MiB) and without waiting.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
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
// A journal is read a block at a time: any refused one is held in far less.
constexpr long kMostKilobytesJournal = 64 * 1024;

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

// A journal of exactly the largest size: stored blocks of waits, the last of which ends in an
// entry that cannot be.
std::string JournalAtTheLimit() {
  std::string file = FormatLine();
  file.reserve(kLargestInputFile);
  for (std::uint32_t sequence = 0; file.size() < kLargestInputFile; ++sequence) {
    const std::size_t room = kLargestInputFile - file.size() - kBlockHeaderBytes;
    const bool last = room <= kLargestJournalBlock;
    std::string raw;
    const std::size_t rawSize = last ? room : kLargestJournalBlock;
    raw.reserve(rawSize);
    while (raw.size() + 3 <= rawSize) raw += "\x01\x00";  // a wait that ends where the clock is
    raw.append(rawSize - raw.size(), last ? '\0' : '\x03');
    unsigned char header[kBlockHeaderBytes];
    RawBlockHeader(sequence, raw, header);
    file += std::string(reinterpret_cast<const char*>(header), sizeof header) + raw;
  }
  return file;
}

// Journals under the largest size whose blocks would unpack to gigabytes: of quit requests
// (an entry a byte), and of file searches (a hundred bytes an entry).
std::string JournalThatUnpacksTo(const std::string& entries) {
  std::string raw;
  while (raw.size() + entries.size() <= kLargestJournalBlock) raw += entries;
  std::string file = FormatLine();
  for (std::uint32_t sequence = 0;; ++sequence) {
    const std::string block = PackedBlock(sequence, raw);
    if (file.size() + block.size() > kLargestInputFile) return file;
    file += block;
  }
}
std::string ManyEntries() { return JournalThatUnpacksTo("\x03"); }
std::string ManyEntryBytes() {
  return JournalThatUnpacksTo(std::string("\x16\x00\x00\x00\x00\x64", 6) + std::string(100, 'n'));
}

// Writes the bytes into the folder's file from a child process, so that the test never holds
// them (freed memory stays resident under AddressSanitizer, and a forked run would count it).
void WriteInAChild(const RunFolder& folder, const std::string& name, std::string (*bytes)()) {
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    folder.Write(name, bytes());
    _exit(0);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST(InputFiles, WhatCannotBeReadWholeIsRefusedWithOneLineInBoundedMemory) {
  // The bytes are made for each case in a child of their own: a child forked from the test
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
      {"unpacking to gigabytes of entries", "--replay", "", ManyEntries, 0, true,
       ": the journal holds more than 64 Mi entries"},
      {"unpacking to gigabytes", "--replay", "", ManyEntryBytes, 0, true, ": the journal unpacks to more than 128 MiB"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + c.option);
    RunFolder folder;
    ASSERT_EQ(mkfifo(folder.File("fifo").c_str(), 0600), 0);
    std::string path = c.path;
    if (path.empty()) {
      path = "in.txt";
      WriteInAChild(folder, path, c.bytes);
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
    EXPECT_LT(run.peakKilobytes, std::string(c.option) == "--replay" ? kMostKilobytesJournal
                                 : c.read                            ? kMostKilobytesRead
                                                                     : kMostKilobytesUnread);
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "t.jsonl")) << "nothing started";
    std::cout << "[ peak     ] " << c.name << " " << c.option << ": " << run.peakKilobytes << " KB\n";
  }
}

}  // namespace
