// SPDX-License-Identifier: GPL-2.0-or-later
// The journal reader under arbitrary bytes: the input is read as a journal file, block by
// block and entry by entry, as a replay reads it. Any crash or sanitizer report ends the
// run, and so does a journal read as good whose entries, written again, read back other
// than they were, or one the whole-file check and the reader see differently.
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/harness/journal_format.h"
#include "platform/runtime/halt.h"

namespace {

void Check(bool good, const char* what) {
  if (good) return;
  std::fprintf(stderr, "journal_reader_fuzz: %s\n", what);
  std::abort();
}

bool Same(const JournalEntry& a, const JournalEntry& b) {
  return a.kind == b.kind && std::bit_cast<std::uint64_t>(a.clockMs) == std::bit_cast<std::uint64_t>(b.clockMs) &&
         a.digest == b.digest && a.question == b.question && a.answer.n == b.answer.n &&
         a.answer.bytes == b.answer.bytes;
}

// The entries of a journal, as far as the reader goes; error says why it stopped (empty: at an end).
std::vector<JournalEntry> Read(std::string_view file, JournalSettings& settings, std::string& error, bool& torn) {
  std::vector<JournalEntry> entries;
  JournalReader reader;
  if (!reader.Open(file, settings, error)) return entries;
  for (JournalEntry entry; reader.Next(entry);) entries.push_back(entry);
  error = reader.Error();
  torn = reader.Torn();
  return entries;
}

void ReadBack(std::string_view file) {
  JournalSettings settings;
  std::string error;
  bool torn = false;
  const std::vector<JournalEntry> entries = Read(file, settings, error, torn);

  JournalSettings checked;
  std::string checkError;
  bool checkedTorn = false;
  const bool good = CheckJournal(file, checked, checkedTorn, checkError);
  Check(good == error.empty() && checkError == error, "the check and the reader disagree");
  if (!good) return;
  Check(checked == settings && checkedTorn == torn, "the check and the reader see other settings");

  // Written again, in blocks of up to 64 entries, with its end: the same entries, whole.
  std::string again = JournalFormatLine(settings);
  JournalHistory history;
  std::uint32_t sequence = 0;
  for (std::size_t from = 0; from < entries.size(); from += 64) {
    std::string raw;
    for (std::size_t i = from; i < entries.size() && i < from + 64; ++i) EncodeEntry(entries[i], history, raw);
    again += PackedBlock(sequence++, raw);
  }
  again += EndBlock(sequence);
  JournalSettings settingsAgain;
  bool tornAgain = true;
  const std::vector<JournalEntry> entriesAgain = Read(again, settingsAgain, error, tornAgain);
  Check(error.empty() && !tornAgain, "a journal written again is not whole");
  Check(settingsAgain == settings, "the settings read back otherwise");
  Check(entriesAgain.size() == entries.size(), "a journal written again holds other entries");
  for (std::size_t i = 0; i < entries.size(); ++i) Check(Same(entries[i], entriesAgain[i]), "an entry read back otherwise");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    ReadBack(std::string_view(reinterpret_cast<const char*>(data), size));
  } catch (const ProgramHalt& halt) {
    std::fprintf(stderr, "journal_reader_fuzz: halted with exit code %d\n", halt.code);
    std::abort();
  }
  return 0;
}
