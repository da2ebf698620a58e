// SPDX-License-Identifier: GPL-2.0-or-later
// The typed-file operations as they act on the disk, beneath the journal's
// answers (typed_file_answers.cpp); the I/O result waiting to be read.
#pragma once

#include <cstddef>

#include "platform/files/typed_file.h"

void ResetOnDisk(TypedFile& f, std::size_t recordSize);
void RewriteOnDisk(TypedFile& f, std::size_t recordSize);
void ReadRecordOnDisk(TypedFile& f, void* record);
void WriteRecordOnDisk(TypedFile& f, const void* record);
void CloseOnDisk(TypedFile& f);
int PendingFileResult();
void SetPendingFileResult(int code);
