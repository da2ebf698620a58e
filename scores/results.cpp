// SPDX-License-Identifier: GPL-2.0-or-later
// The high-score file: one block of 10340 bytes, read once per run and written
// after every game; a save that finds it changed by another game reads it again,
// locked, so that games that share the file keep each other's results. File
// errors never end the program; they lead to an error screen in the ScoreWindow.
#include "scores/results.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <utility>
#include <type_traits>

#include "platform/devices/clock.h"
#include "platform/devices/key_codes.h"
#include "platform/devices/keyboard.h"
#include "platform/files/typed_file.h"
#include "platform/graphics/colours.h"
#include "platform/graphics/graphics.h"
#include "records/stop.h"
#include "scores/result_list.h"
#include "screen/choice.h"
#include "screen/geometry.h"
#include "screen/text.h"

// The memory layout is the file layout.
static_assert(sizeof(StoredText) == 256);
static_assert(sizeof(StoredInt32) == 4);
static_assert(sizeof(ResultEntry) == ResultEntrySize);
static_assert(offsetof(ResultEntry, name) == 0);
static_assert(offsetof(ResultEntry, date) == 256);
static_assert(offsetof(ResultEntry, score) == 512);
static_assert(offsetof(ResultEntry, isNew) == 516);
static_assert(sizeof(ResultTableType) == ResultTableSize);
static_assert(ResultEntryCount * ResultEntrySize == ResultTableSize);
static_assert(std::is_trivially_copyable_v<ResultTableType>);
static_assert(std::is_standard_layout_v<ResultEntry>);

ResultTableType ResultTable;
ScoreState Scores;

const std::string_view ResultFileName = "PRALLINO.RES";
const std::string_view ReadErrorMessage = "Fehler beim Lesen von PRALLINO.RES";
const std::string_view SaveErrorMessage = "Fehler beim Speichern von PRALLINO.RES";

std::string StoredText::Text() const {
  return std::string(reinterpret_cast<const char*>(chars.data()), length);
}

void StoredText::Assign(std::string_view s) {
  const std::size_t n = std::min<std::size_t>(s.size(), chars.size());
  std::copy_n(reinterpret_cast<const std::uint8_t*>(s.data()), n, chars.begin());
  length = static_cast<std::uint8_t>(n);
}

std::int32_t StoredInt32::Get() const {
  const std::uint32_t u = static_cast<std::uint32_t>(bytes[0]) |
                          (static_cast<std::uint32_t>(bytes[1]) << 8) |
                          (static_cast<std::uint32_t>(bytes[2]) << 16) |
                          (static_cast<std::uint32_t>(bytes[3]) << 24);
  return static_cast<std::int32_t>(u);
}

void StoredInt32::Set(std::int32_t value) {
  const std::uint32_t u = static_cast<std::uint32_t>(value);
  bytes[0] = static_cast<std::uint8_t>(u & 0xFFu);
  bytes[1] = static_cast<std::uint8_t>((u >> 8) & 0xFFu);
  bytes[2] = static_cast<std::uint8_t>((u >> 16) & 0xFFu);
  bytes[3] = static_cast<std::uint8_t>((u >> 24) & 0xFFu);
}

namespace {

std::string TableText(const ResultTableType& table) {
  return std::string(reinterpret_cast<const char*>(&table), sizeof table);
}

// Reads the file again, under the lock the save holds: another run saved since this one last
// read or wrote it, so the table becomes the file's, with this run's unsaved results entered
// into it; a file that can no longer be read is kept aside by the save. The answers pass
// through the journal as the first read's do.
void CatchUp(TypedFile& file) {
  Reset(file, ResultTableSize);
  const int openResult = IOResult();
  ResultTableType onDisk;
  bool read = false;
  if (openResult == 0) {
    ReadRecord(file, &onDisk);
    const int readResult = IOResult();
    Close(file);
    const int closeResult = IOResult();
    read = readResult == 0 && closeResult == 0;
  }
  std::string found = read ? TableText(onDisk) : std::string();
  if (found == Scores.fileTable) return;
  if (read) {
    MergeResults(onDisk);
    Scores.keepUnreadFile = false;  // a table, saved by another run: nothing there to keep
  } else if (openResult != kFileNotFound && openResult != kPathNotFound) {
    Scores.keepUnreadFile = true;
  }
  Scores.fileTable = std::move(found);
}

// Rewrite, locked, of a file that must still be as this run left it; where another run saved
// meanwhile, after catching up with it (a few times at most, for writers that do not lock).
int RewriteUnchanged(TypedFile& file) {
  int result = kFileChanged;
  for (int round = 0; round < 3 && result == kFileChanged; ++round) {
    if (round > 0) CatchUp(file);
    file.expected = Scores.fileTable;
    file.keepAside = Scores.keepUnreadFile;
    Rewrite(file, ResultTableSize);
    result = IOResult();
  }
  return result;
}

}  // namespace

void LoadResults() {
  bool errorShown = false;
  TypedFile file;
  Assign(file, std::string(ResultFileName));
  Reset(file, ResultTableSize);
  if (const int openResult = IOResult(); openResult != 0) {
    // Anything but a missing file or folder is a file that is there and must not be lost.
    Scores.keepUnreadFile = openResult != kFileNotFound && openResult != kPathNotFound;
    ShowFileError(ReadErrorMessage);
    errorShown = true;
  } else {
    // Read into a buffer first, so a failed read leaves no half of a file in the table.
    ResultTableType buffer;
    ReadRecord(file, &buffer);
    const int readResult = IOResult();
    Close(file);
    const int closeResult = IOResult();
    if (readResult != 0 || closeResult != 0) {
      Scores.keepUnreadFile = true;
      ShowFileError(ReadErrorMessage);
      errorShown = true;
    } else {
      ResultTable = buffer;
      Scores.ResultsLoaded = true;
      Scores.fileTable = TableText(buffer);
    }
  }
  if (errorShown) ResetResults();
}

bool WriteResultFile() {
  TypedFile file;
  Assign(file, std::string(ResultFileName));
  file.lock = true;
  file.checkUnchanged = true;
  bool saved = RewriteUnchanged(file) == 0;
  if (saved) {
    WriteRecord(file, &ResultTable);
    const int writeResult = IOResult();
    // Closing puts the new file in place of the old one; after a failed write the old one stays.
    Close(file);
    const int closeResult = IOResult();
    saved = writeResult == 0 && closeResult == 0;
  }
  if (!file.keptName.empty()) Scores.keepUnreadFile = false;  // the unread file is safe beside it
  Unlock(file);
  if (saved) {
    Scores.fileTable = TableText(ResultTable);
    Scores.unsaved.clear();
  }
  return saved;
}

void SaveResults() {
  if (!WriteResultFile()) ShowFileError(SaveErrorMessage);
}

void ResetResults() {
  for (int e = ResultTableType::low(); e <= ResultTableType::high(); ++e) ResultTable[e] = ResultEntry{};
  Scores.ResultsLoaded = true;
}

void WaitForScreenKey() {
  Choice.LastKey = 0;
  for (;;) {
    while (KeyPressed()) Choice.LastKey = ReadKey();
    Idle();
    if (Choice.LastKey != 0) break;
  }
  if (UpCase(Choice.LastKey) == 'Q') EmergencyStop();
}

void ShowFileError(std::string_view message) {
  setfillstyle(SolidFill, Brown);
  settextjustify(LeftText, CenterText);
  outtextxy(FixedGridX(1), FixedGridY(5), message);
  outtextxy(FixedGridX(1), FixedGridY(27), "dr\x81" "cken Sie eine Taste");
  WaitForScreenKey();
  // Both texts go, in the window's own fill colour.
  bar(FixedGridX(1), FixedGridY(1), FixedGridX(44), FixedGridY(29));
  Choice.LastKey = kKeyEscape;
}
