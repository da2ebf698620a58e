// SPDX-License-Identifier: GPL-2.0-or-later
// Each typed-file operation is one answer of the outside world: the I/O result
// it leaves waiting, and a successful read's bytes. A replay reads nothing from
// the disk; it writes what the recorded run wrote, into the file of that name
// here, and only where the recorded run succeeded.
#include <cstdio>
#include <cstring>

#include "platform/files/typed_file.h"
#include "platform/files/typed_file_disk.h"
#include "platform/world/answers.h"

namespace {

// The replay could not write a file the recorded run wrote: said once, then it goes on as recorded.
void WarnReplayWrite(const TypedFile& f) {
  std::fprintf(stderr, "prallino: replay: cannot write %s here; the replay goes on as recorded\n", f.name.c_str());
}

// Runs a writing operation on the disk in a replay, where the recorded run's result was 0.
template <typename Op>
void ReplayWrite(TypedFile& f, int recorded, Op op) {
  if (recorded != 0 || PendingFileResult() != 0) {
    if (f.fd >= 0) f.failed = true;  // the recorded run's new file never took the old one's place
    return;
  }
  op();
  if (PendingFileResult() != 0) {
    if (!f.failed) WarnReplayWrite(f);
    f.failed = true;
  }
}

}  // namespace

void Reset(TypedFile& f, std::size_t recordSize) {
  const Answer a = Answered(Question::FileReset, [&] {
    ResetOnDisk(f, recordSize);
    return Answer{PendingFileResult()};
  });
  if (ReplayingAnswers()) {
    f.recordSize = recordSize;  // the file stays closed: its reads come from the journal
    SetPendingFileResult(static_cast<int>(a.n[0]));
  }
}

void Rewrite(TypedFile& f, std::size_t recordSize) {
  const Answer a = Answered(Question::FileRewrite, [&] {
    RewriteOnDisk(f, recordSize);
    return Answer{PendingFileResult()};
  });
  if (ReplayingAnswers()) {
    f.recordSize = recordSize;
    ReplayWrite(f, static_cast<int>(a.n[0]), [&] {
      // The recorded run compared its file; the one of that name here is another.
      const bool check = f.checkUnchanged;
      f.checkUnchanged = false;
      RewriteOnDisk(f, recordSize);
      f.checkUnchanged = check;
    });
    SetPendingFileResult(static_cast<int>(a.n[0]));
  }
}

void ReadRecord(TypedFile& f, void* record) {
  const int before = PendingFileResult();
  const Answer a = Answered(Question::FileRead, [&] {
    ReadRecordOnDisk(f, record);
    Answer read{PendingFileResult()};
    if (before == 0 && read.n[0] == 0) read.bytes.assign(static_cast<const char*>(record), f.recordSize);
    return read;
  });
  if (ReplayingAnswers()) {
    if (a.bytes.size() == f.recordSize) std::memcpy(record, a.bytes.data(), a.bytes.size());
    SetPendingFileResult(static_cast<int>(a.n[0]));
  }
}

void WriteRecord(TypedFile& f, const void* record) {
  const Answer a = Answered(Question::FileWrite, [&] {
    WriteRecordOnDisk(f, record);
    return Answer{PendingFileResult()};
  });
  if (ReplayingAnswers()) {
    if (f.fd >= 0) ReplayWrite(f, static_cast<int>(a.n[0]), [&] { WriteRecordOnDisk(f, record); });
    SetPendingFileResult(static_cast<int>(a.n[0]));
  }
}

void Close(TypedFile& f) {
  const Answer a = Answered(Question::FileClose, [&] {
    CloseOnDisk(f);
    return Answer{PendingFileResult()};
  });
  if (ReplayingAnswers()) {
    if (f.fd >= 0) {
      if (a.n[0] != 0) f.failed = true;
      const int before = PendingFileResult();
      const bool failed = f.failed;
      CloseOnDisk(f);
      if (!failed && PendingFileResult() != before) WarnReplayWrite(f);
    }
    SetPendingFileResult(static_cast<int>(a.n[0]));
  }
}
