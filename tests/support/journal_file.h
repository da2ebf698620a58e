// SPDX-License-Identifier: GPL-2.0-or-later
// Journals made by hand for the tests: entries into a file of whole blocks, and a file's
// entries read back.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/harness/journal.h"
#include "platform/harness/journal_format.h"

// The settings of a journal recorded by version 1.0.0 with the options at their defaults.
inline JournalSettings TestJournalSettings() {
  JournalSettings settings;
  settings.program = "1.0.0";
  return settings;
}

// The entries of a block, as they go into the file.
inline std::string EncodedEntries(const std::vector<JournalEntry>& entries, JournalHistory& history) {
  std::string raw;
  for (const JournalEntry& entry : entries) EncodeEntry(entry, history, raw);
  return raw;
}

// A journal file of the entries: one block each of blockEntries (all in one when 0), then the
// end block unless withEnd is false.
inline std::string JournalFile(const JournalSettings& settings, const std::vector<JournalEntry>& entries,
                               bool withEnd = true, std::size_t blockEntries = 0) {
  std::string file = JournalFormatLine(settings);
  JournalHistory history;
  std::uint32_t sequence = 0;
  const std::size_t step = blockEntries == 0 ? entries.size() : blockEntries;
  for (std::size_t from = 0; from < entries.size(); from += step) {
    const std::size_t to = std::min(entries.size(), from + step);
    file += PackedBlock(sequence++, EncodedEntries({entries.begin() + static_cast<std::ptrdiff_t>(from),
                                                     entries.begin() + static_cast<std::ptrdiff_t>(to)},
                                                    history));
  }
  return withEnd ? file + EndBlock(sequence) : file;
}

// A journal file, as LoadJournal would give it to StartReplay.
inline LoadedJournal LoadedJournalOf(std::string file) {
  LoadedJournal journal;
  std::string error;
  EXPECT_TRUE(CheckJournal(file, journal.settings, journal.torn, error)) << error;
  journal.file = std::move(file);
  return journal;
}

// The entries of a journal file, up to where it stops; error says why it stops early (empty: it does not).
inline std::vector<JournalEntry> JournalEntries(const std::string& file, JournalSettings& settings,
                                                std::string* error = nullptr) {
  JournalReader reader;
  std::string openError;
  std::vector<JournalEntry> entries;
  if (!reader.Open(file, settings, openError)) {
    if (error != nullptr) *error = openError;
    ADD_FAILURE_AT(__FILE__, __LINE__) << openError;
    return entries;
  }
  for (JournalEntry entry; reader.Next(entry);) entries.push_back(entry);
  if (error != nullptr) *error = reader.Error();
  else EXPECT_EQ(reader.Error(), "");
  return entries;
}

// A wait that ends at ms.
inline JournalEntry WaitUntil(double ms) {
  JournalEntry wait;
  wait.kind = JournalEntry::Kind::Wait;
  wait.clockMs = ms;
  return wait;
}
