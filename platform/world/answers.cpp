// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/world/answers.h"

namespace {

// Holds the current answer journal and the nesting depth of questions, which scope objects change
// when built and undo when destroyed.
struct AnswerState {
  AnswerJournal* journal = nullptr;
  int depth = 0;  // answers being asked for, one inside the other
};

AnswerState Answers;

}  // namespace

// The depth returns to 0 too, so no AskScope may be alive here: its destructor would leave -1.
void SetAnswerJournal(AnswerJournal* journal) { Answers = AnswerState{journal}; }

AnswerJournal* ActiveAnswerJournal() { return Answers.journal; }

AskScope::AskScope() { ++Answers.depth; }
AskScope::~AskScope() { --Answers.depth; }

TopLevelScope::TopLevelScope() : saved_(Answers.depth) { Answers.depth = 0; }
TopLevelScope::~TopLevelScope() { Answers.depth = saved_; }

bool InsideAsk() { return Answers.depth > 0; }

bool ReplayingAnswers() { return Answers.journal != nullptr && Answers.journal->Replaying(); }
