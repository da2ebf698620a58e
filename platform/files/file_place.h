// SPDX-License-Identifier: GPL-2.0-or-later
// Where a file is read or written: the folder a name leads to through this
// user's own symlinks, held open so that nothing swapped in later redirects the
// file, and the files the program makes beside it there.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <string>

// An open folder and a name in it that was no symlink when it was looked at (or was not there).
struct FilePlace {
  int dir = -1;      // the folder, for the *at calls
  std::string path;  // the file's path as the links gave it (the folder's path, a slash, name)
  std::string name;  // the file's name in the folder
};

// Follows name through symlinks owned by the user who runs the program (root follows root's
// only), at most 40, and opens the folder it ends in. 0, or the errno: EACCES for another
// user's link, ELOOP for too many, ENOENT or ENOTDIR for a missing folder. A missing file is
// no error: it may be made there.
int FindPlace(const std::string& name, FilePlace& place);
// Closes the folder (again is harmless).
void ClosePlace(FilePlace& place);
// The folder of a place opened for reading (to lock, sync or list it); -1 with errno set.
int OpenPlaceFolder(const FilePlace& place);

// A fresh name ".<name>.<16 random hex digits>.tmp" for a file beside the place's file.
std::string TempNameBeside(const FilePlace& place);
// Creates a new empty file under such a name (never an existing one, never through a link),
// mode 0600; its descriptor, or -1 with errno set. A name that exists is tried again anew.
int CreateTempBeside(const FilePlace& place, std::string& tempName);
// Removes the temporary files beside the place's file that a run killed while saving left
// behind: only regular files of this user, older than a few minutes, under a name this
// program makes; never another user's file, never a link.
void RemoveStaleTemps(const FilePlace& place);

// The mode a new file gets: 0666 less the umask.
mode_t NewFileMode();
// No write bit is set for anyone: the file is read-only, as DOS sees it and as a save refuses it.
bool WriteBitsClear(mode_t mode);
// Gives the file at fd the owner, group and mode of old, as far as the process may.
void TakeOwnerAndMode(int fd, const struct stat& old);
