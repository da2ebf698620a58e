// SPDX-License-Identifier: GPL-2.0-or-later
// Typed files with fixed-size records. A failure never stops the program: it
// leaves an I/O result that the caller reads (and so clears) with IOResult.
// While a result waits unread, every operation but Close does nothing.
#pragma once

#include <cstddef>
#include <string>

// The I/O results. Access denied is also a file without write permission (as DOS
// treats read-only files) and anything that is not a regular file; a short read is
// a disk read error.
inline constexpr int kFileNotFound = 2;
inline constexpr int kPathNotFound = 3;
inline constexpr int kTooManyOpenFiles = 4;
inline constexpr int kAccessDenied = 5;
inline constexpr int kDiskReadError = 100;
inline constexpr int kDiskWriteError = 101;
inline constexpr int kFileNotOpen = 103;

struct TypedFile {
  std::string name;
  std::size_t recordSize = 0;
  int fd = -1;
  bool writing = false;   // opened by Rewrite
  bool failed = false;    // a write failed: Close keeps the old file
  std::string tempName;   // a new file is written beside the old one and replaces it on close
  std::string target;     // the file Rewrite replaces: name, or where its symlinks lead
  int oldFd = -1;         // the file being replaced, open for writing while Rewrite's file is open
  bool inPlace = false;   // no new file could be made beside it: the data goes into the old file
  // Set before Rewrite: before the old file is replaced, it is kept beside the target as
  // <target>.bak (or .bak.1, .bak.2 …); keptName then says where. Without a place for it
  // the old file is not replaced and Close reports a write error.
  bool keepAside = false;
  std::string keptName;
};

void Assign(TypedFile& f, const std::string& name);
// Open an existing regular file for reading and writing (never waits on a pipe or device).
void Reset(TypedFile& f, std::size_t recordSize);
// Create or replace, through symlinks: the old file stays untouched until Close puts the new
// one in its place, with the old one's owner, group and mode where the process may set them.
// Where no new file can be made beside it (no right, no room), the old file is written in place.
// Stale temporary files of processes that are gone are removed first.
void Rewrite(TypedFile& f, std::size_t recordSize);
void ReadRecord(TypedFile& f, void* record);
void WriteRecord(TypedFile& f, const void* record);
// Always releases the file. After Rewrite it replaces the old file in one step, but only
// when every write succeeded and no result waits; otherwise the new data is discarded.
// A file written in place is cut to what was written and synced.
void Close(TypedFile& f);
int IOResult();  // 0 = success; reading clears it

// Test hook: after n more bytes, writes fail as on a full disk (-1 = off).
void SimulateDiskFullAfter(long bytes);
// No result waiting, no simulated full disk (part of ResetDosSettings).
void ResetTypedFiles();
