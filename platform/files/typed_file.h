// SPDX-License-Identifier: GPL-2.0-or-later
// Typed files with fixed-size records. A failure never stops the program: it
// leaves an I/O result that the caller reads (and so clears) with IOResult.
// While a result waits unread, every operation but Close does nothing.
#pragma once

#include <cstddef>
#include <string>

#include "platform/files/file_place.h"

// The I/O results. Access denied is also a file without write permission (as DOS
// treats read-only files), anything that is not a regular file and a symlink of
// another user; a short read is a disk read error; a lock violation is a lock that
// another run held for longer than the wait; a changed file is the program's own code for a
// file that is not what Rewrite was told to expect.
inline constexpr int kFileNotFound = 2;
inline constexpr int kPathNotFound = 3;
inline constexpr int kTooManyOpenFiles = 4;
inline constexpr int kAccessDenied = 5;
inline constexpr int kLockViolation = 33;
inline constexpr int kFileChanged = 99;
inline constexpr int kDiskReadError = 100;
inline constexpr int kDiskWriteError = 101;
inline constexpr int kFileNotOpen = 103;

struct TypedFile {
  std::string name;
  std::size_t recordSize = 0;
  int fd = -1;
  bool writing = false;   // opened by Rewrite
  bool failed = false;    // a write failed: Close keeps the old file
  FilePlace place;        // while writing: the folder and name of the file Rewrite replaces
  std::string target;     // its path: name, or where this user's symlinks lead
  std::string tempName;   // the new file, in the same folder; it replaces the old one on close
  int oldFd = -1;         // the file being replaced, open for writing while Rewrite's file is open
  bool inPlace = false;   // the new data goes into the old file at Close (no new file could be made or put in place)
  std::string written;    // what was written since Rewrite, for writing it in place
  // Set before Rewrite: before the old file is replaced, it is kept beside the target as
  // <target>.bak (an older one of that name goes); keptName then says where. An old file
  // longer than what replaces it is kept so too. Without a place for it the old file is
  // not replaced and Close reports a write error.
  bool keepAside = false;
  std::string keptName;
  // Set before Reset or Rewrite: the operation first locks the file's folder against other
  // runs that lock it, waiting a few seconds at most (else the result is kLockViolation);
  // the lock then stays until Unlock, whatever is opened or closed meanwhile.
  bool lock = false;
  int lockFd = -1;
  // Set before Rewrite: where the file's first record is not `expected` (empty: where no whole
  // record can be read there), Rewrite opens nothing and leaves kFileChanged, the lock held:
  // another run saved meanwhile, and the caller reads the file again before it rewrites it.
  bool checkUnchanged = false;
  std::string expected;
};

void Assign(TypedFile& f, const std::string& name);
// Open an existing regular file for reading and writing (never waits on a pipe or device).
// Symlinks are followed only where this user owns them; another's is access denied.
void Reset(TypedFile& f, std::size_t recordSize);
// Create or replace, through this user's symlinks: the old file stays untouched until Close
// puts the new one in its place, with the old one's owner, group and mode where the process
// may set them. Where no new file can be made beside it (no right, no room), or the folder
// does not let it take the old one's name, the old file is written in place at Close, unless
// it has other names (hard links). Stale temporary files of this user are removed first.
void Rewrite(TypedFile& f, std::size_t recordSize);
void ReadRecord(TypedFile& f, void* record);
void WriteRecord(TypedFile& f, const void* record);
// Always releases the file. After Rewrite it replaces the old file in one step, but only
// when every write succeeded and no result waits; otherwise the new data is discarded.
// A file written in place is cut to what was written and synced.
void Close(TypedFile& f);
// Gives up the lock that Reset or Rewrite took (nothing to do without one).
void Unlock(TypedFile& f);
int IOResult();  // 0 = success; reading clears it
