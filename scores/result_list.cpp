// SPDX-License-Identifier: GPL-2.0-or-later
// Entering a result into the high-score table and drawing the list of the ten
// best. Entries 11 to 20 are the list (entry 11 is rank 1); entries 1 to 10 are
// the second player's list, kept sorted but never shown.
#include "scores/result_list.h"

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/devices/clock.h"
#include "platform/graphics/colours.h"
#include "platform/graphics/graphics.h"
#include "records/records.h"
#include "scores/results.h"
#include "screen/choice.h"
#include "screen/geometry.h"
#include "screen/text.h"

namespace {

// Bubble sort of entries first..last by descending score. Only a strictly smaller
// score above a larger one exchanges, so equal scores keep their order.
void SortEntries(int first, int last) {
  const int passes = last - first;
  for (int pass = 1; pass <= passes; ++pass) {
    for (int i = first; i <= last - 1; ++i) {
      if (ResultTable[i].score.Get() < ResultTable[i + 1].score.Get()) {
        const ResultEntry swap = ResultTable[i];  // whole entries, all 517 bytes
        ResultTable[i] = ResultTable[i + 1];
        ResultTable[i + 1] = swap;
      }
    }
  }
}

// Clears every highlight, enters the result into entry 20 if it qualifies, marked new,
// and sorts both lists.
void EnterEntry(const std::string& name, const std::string& date, std::int32_t score) {
  for (int e = 1; e <= ResultEntryCount; ++e) ResultTable[e].isNew = 0;
  ResultEntry& last = ResultTable[20];
  if (last.score.Get() <= score) {
    last.name.Assign(name);
    last.date.Assign(date);
    last.score.Set(score);
    last.isNew = 1;
  }
  SortEntries(1, 10);
  SortEntries(11, 20);
}

}  // namespace

void MakeDateText() {
  const CalendarDate today = GetDate();
  Scores.DateText = RightAligned(today.day, 2) + "." + RightAligned(today.month, 2) + "." +
             RightAligned(today.year, 4);
}

void EnterResult() {
  MakeDateText();
  // With equal scores the second player's result is the candidate.
  const bool first = Game.Score > Game.SecondScore;
  const std::string& name = first ? Game.PlayerName1 : Game.PlayerName2;
  const std::int32_t score = first ? Game.Score : Game.SecondScore;
  EnterEntry(name, Scores.DateText, score);
  Scores.unsaved.push_back(NewResult{name, Scores.DateText, score});
  Scores.GameResultPending = false;
}

void MergeResults(const ResultTableType& onDisk) {
  ResultTable = onDisk;
  for (const NewResult& result : Scores.unsaved) EnterEntry(result.name, result.date, result.score);
}

void EnterPendingResult() {
  if (Scores.GameResultPending) EnterResult();
}

void ShowResultList() {
  setcolor(Yellow);
  settextjustify(LeftText, CenterText);
  line(FixedGridX(0) + 2, FixedGridY(4), FixedGridX(45) - 2, FixedGridY(4));
  line(FixedGridX(0) + 2, FixedGridY(26), FixedGridX(45) - 2, FixedGridY(26));
  outtextxy(FixedGridX(7), FixedGridY(2), "PRALLINO - High-Score Liste");
  outtextxy(FixedGridX(2), FixedGridY(28), "weiter mit Tastendruck ....");

  for (int rank = 1; rank <= 10; ++rank) {
    const ResultEntry& entry = ResultTable[rank + 10];
    const int y = FixedGridY(static_cast<std::uint16_t>(2 * rank + 4));
    setcolor(entry.isNew == 1 ? Yellow : LightCyan);
    outtextxy(FixedGridX(2), y, RightAligned(rank, 2));
    outtextxy(FixedGridX(5), y, entry.name.Text());
    outtextxy(FixedGridX(18), y, entry.date.Text());
    outtextxy(FixedGridX(32), y, RightAligned(entry.score.Get(), 10));
  }

  WaitForScreenKey();
  Choice.LastKey = 0;
}
