// SPDX-License-Identifier: GPL-2.0-or-later
// Typed files with fixed-size records. A failure never stops the program: it
// leaves an I/O result that the caller reads (and so clears) with IOResult.
// While a result waits unread, every operation but Close does nothing.
//
// Results: 2 file not found, 3 path not found, 4 too many open files, 5 access
// denied (also a file without write permission, as DOS treats read-only files),
// 100 disk read error (short read), 101 disk write error, 103 file not open.
#pragma once

#include <cstddef>
#include <string>

struct TypedFile {
  std::string name;
  std::size_t recordSize = 0;
  int fd = -1;
  bool writing = false;  // opened by Rewrite: the data goes to tempName
  bool failed = false;   // a write failed: Close keeps the old file
  std::string tempName;  // a new file is written beside the old one and replaces it on close
};

void Assign(TypedFile& f, const std::string& name);
void Reset(TypedFile& f, std::size_t recordSize);    // open an existing file for reading and writing
// Create or replace: the old file stays untouched until Close puts the new one in its place.
void Rewrite(TypedFile& f, std::size_t recordSize);
void ReadRecord(TypedFile& f, void* record);
void WriteRecord(TypedFile& f, const void* record);
// Always releases the file. After Rewrite it replaces the old file in one step, but only
// when every write succeeded and no result waits; otherwise the new data is discarded.
void Close(TypedFile& f);
int IOResult();  // 0 = success; reading clears it

// Test hook: after n more bytes, writes fail as on a full disk (-1 = off).
void SimulateDiskFullAfter(long bytes);
// No result waiting, no simulated full disk (part of ResetDosSettings).
void ResetTypedFiles();
