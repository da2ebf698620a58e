// SPDX-License-Identifier: GPL-2.0-or-later
// Typed files over POSIX descriptors, with DOS-style I/O results. A save never
// truncates the old file: the new data goes to a temporary file beside it,
// which replaces the old one in one rename when it is complete and on disk.
// Only where no file can be made or renamed there is the old file written in place.
// Names lead through this user's own symlinks only (file_place.h), and every
// step after that works in the folder they lead to.
#include "platform/files/typed_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <ctime>
#include <string>

#include "platform/files/file_place.h"
#include "platform/files/typed_file_disk.h"
#include "platform/files/typed_file_feed.h"
#include "platform/files/whole_file.h"

namespace {

constexpr long kLockWaitMs = 5000;  // a save holds the lock for milliseconds; this is a run that hangs
constexpr long kLockPollMs = 10;

struct FileServiceState {
  int result = 0;             // the I/O result waiting to be read
  long diskFullAfter = -1;    // bytes still writable before the simulated full disk; -1 off
  long lockWaitMs = kLockWaitMs;
  void (*betweenCheckAndOpen)() = nullptr;
};

FileServiceState Files;

void SetResult(int code) {
  if (Files.result == 0) Files.result = code;
}

int OpenError(int err) {
  switch (err) {
    case ENOENT: return kFileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP: return kPathNotFound;
    case EMFILE:
    case ENFILE: return kTooManyOpenFiles;
    default: return kAccessDenied;
  }
}

// The errors of finding the place: there a missing name is a missing folder.
int PlaceError(int err) { return err == ENOENT ? kPathNotFound : OpenError(err); }

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

void BetweenCheckAndOpen() {
  if (Files.betweenCheckAndOpen != nullptr) Files.betweenCheckAndOpen();
}

// Writes all of data, or fails with errno set; the simulated full disk lets only its
// remaining bytes through and then fails like a disk that cannot be written (EIO).
bool WriteAll(int fd, const std::uint8_t* data, std::size_t size) {
  std::size_t allowed = size;
  bool full = false;
  if (Files.diskFullAfter >= 0 && static_cast<unsigned long>(Files.diskFullAfter) < size) {
    allowed = static_cast<std::size_t>(Files.diskFullAfter);
    full = true;
  }
  if (!WriteFully(fd, data, allowed)) return false;
  if (Files.diskFullAfter >= 0) Files.diskFullAfter -= static_cast<long>(allowed);
  if (full) errno = EIO;
  return !full;
}

// Reads size bytes; false on an error or when the file ends first.
bool ReadAll(int fd, std::uint8_t* data, std::size_t size) {
  std::size_t done = 0;
  while (done < size) {
    ssize_t n = read(fd, data + done, size - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// The errors of a file that cannot be made here, where writing the old file in place still can.
bool NoRoomOrRightToCreate(int err) {
  return err == EACCES || err == EPERM || err == EROFS || err == ENOSPC || err == EDQUOT;
}

long MillisecondsSince(const timespec& start) {
  timespec now {};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<long>((now.tv_sec - start.tv_sec) * 1000 + (now.tv_nsec - start.tv_nsec) / 1000000);
}

// Locks the place's folder for f, polling for at most the lock wait of real time (never the
// program's clock, which a headless run keeps itself). A folder that cannot be locked at all
// (no read right, a file system without locks) is written unlocked, as it always was.
bool TakeLock(TypedFile& f, const FilePlace& place) {
  if (f.lockFd >= 0) return true;
  const int fd = OpenPlaceFolder(place);
  if (fd < 0) return true;
  timespec start {};
  clock_gettime(CLOCK_MONOTONIC, &start);
  for (;;) {
    if (flock(fd, LOCK_EX | LOCK_NB) == 0) break;
    if (errno == EINTR) continue;
    if (errno != EWOULDBLOCK) break;
    if (MillisecondsSince(start) >= Files.lockWaitMs) {
      close(fd);
      return false;
    }
    const timespec pause{0, kLockPollMs * 1000000};
    nanosleep(&pause, nullptr);
  }
  f.lockFd = fd;
  return true;
}

// Copies what is open at in to the new file out; 0, or the errno of the failure.
int CopyBytes(int in, int out) {
  std::uint8_t buffer[16384];
  for (;;) {
    const ssize_t n = read(in, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) return 0;
    if (!WriteFully(out, buffer, static_cast<std::size_t>(n))) return errno;
  }
}

// A copy of the old file under a temporary name beside it, with its owner, group and mode;
// false when the old file cannot be read or the copy made.
bool CopyOld(TypedFile& f, const struct stat& old, std::string& temp) {
  const int in = openat(f.place.dir, f.place.name.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
  if (in < 0) return false;
  struct stat st {};
  if (fstat(in, &st) != 0 || !S_ISREG(st.st_mode) || !SameFile(st, old)) {
    close(in);
    return false;
  }
  const int out = CreateTempBeside(f.place, temp);
  if (out < 0) {
    close(in);
    return false;
  }
  TakeOwnerAndMode(out, st);
  bool good = CopyBytes(in, out) == 0 && fsync(out) == 0;
  if (close(out) != 0) good = false;
  close(in);
  if (!good) unlinkat(f.place.dir, temp.c_str(), 0);
  return good;
}

// A second name for the old file under a temporary name beside it; false if the name that
// was linked is not the old file any more.
bool LinkOld(TypedFile& f, const struct stat& old, std::string& temp) {
  bool linked = false;
  for (int attempt = 0; attempt < 100 && !linked; ++attempt) {
    temp = TempNameBeside(f.place);
    linked = linkat(f.place.dir, f.place.name.c_str(), f.place.dir, temp.c_str(), 0) == 0;
    if (!linked && errno != EEXIST) return false;
  }
  if (!linked) return false;
  struct stat st {};
  if (fstatat(f.place.dir, temp.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && SameFile(st, old)) return true;
  unlinkat(f.place.dir, temp.c_str(), 0);
  return false;
}

// Keeps the old file beside the target as <target>.bak, in place of an older one: a second
// name for the same file where that is enough and it is this user's to remove again (the
// folder may be sticky), else a copy. False when neither can be made.
bool KeepAside(TypedFile& f, bool mayShare) {
  struct stat old {};
  if (fstat(f.oldFd, &old) != 0) return false;
  const bool ours = old.st_uid == geteuid() || geteuid() == 0;
  std::string temp;
  const bool linked = mayShare && ours && LinkOld(f, old, temp);
  if (!linked && !CopyOld(f, old, temp)) return false;
  const std::string backup = f.place.name + ".bak";
  if (renameat(f.place.dir, temp.c_str(), f.place.dir, backup.c_str()) != 0) {
    unlinkat(f.place.dir, temp.c_str(), 0);
    return false;
  }
  // A .bak that already was a name of the same file leaves the rename nothing to do.
  struct stat st {};
  if (linked && fstatat(f.place.dir, temp.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && SameFile(st, old)) {
    unlinkat(f.place.dir, temp.c_str(), 0);
  }
  f.keptName = f.target + ".bak";
  return true;
}

// Whether the old file must be kept aside before size bytes replace it: when asked, or when
// it holds more than that.
bool MustKeep(const TypedFile& f, std::size_t size) {
  if (f.keepAside) return true;
  struct stat st {};
  return fstat(f.oldFd, &st) == 0 && st.st_size > static_cast<off_t>(size);
}

void DiscardTemp(TypedFile& f) {
  if (!f.tempName.empty()) unlinkat(f.place.dir, f.tempName.c_str(), 0);
  f.tempName.clear();
}

void CloseOld(TypedFile& f) {
  if (f.oldFd >= 0 && f.oldFd != f.fd) close(f.oldFd);
  f.oldFd = -1;
}

// Turns a Rewrite into writing the old file in place at Close; the temporary file is given up.
void GoInPlace(TypedFile& f) {
  if (f.fd >= 0 && f.fd != f.oldFd) close(f.fd);
  DiscardTemp(f);
  f.fd = f.oldFd;
  f.inPlace = true;
}

// Writes what was written into the old file itself, kept aside first where it must be;
// the result code. A file with other names is refused: writing it would change them too.
int WriteInPlace(TypedFile& f) {
  struct stat st {};
  if (fstat(f.oldFd, &st) != 0) return kDiskWriteError;
  if (st.st_nlink > 1) return kAccessDenied;
  if (f.keptName.empty() && MustKeep(f, f.written.size()) && !KeepAside(f, false)) return kDiskWriteError;
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(f.written.data());
  if (lseek(f.oldFd, 0, SEEK_SET) != 0 || !WriteAll(f.oldFd, bytes, f.written.size()) ||
      ftruncate(f.oldFd, static_cast<off_t>(f.written.size())) != 0 || fsync(f.oldFd) != 0) {
    return kDiskWriteError;
  }
  return 0;
}

void SyncFolder(const FilePlace& place) {
  const int dir = OpenPlaceFolder(place);
  if (dir >= 0) {
    fsync(dir);  // the rename itself on disk; a folder that cannot be synced is no error
    close(dir);
  }
}

// Puts the complete temporary file in the target's place; the result code. Where the folder
// refuses the rename (a sticky folder, the old file another user's), the old file is written
// in place instead.
int Commit(TypedFile& f) {
  if (f.oldFd >= 0 && MustKeep(f, f.written.size()) && !KeepAside(f, true)) return kDiskWriteError;
  if (renameat(f.place.dir, f.tempName.c_str(), f.place.dir, f.place.name.c_str()) == 0) {
    f.tempName.clear();
    SyncFolder(f.place);
    return 0;
  }
  const int err = errno;
  DiscardTemp(f);
  if ((err == EACCES || err == EPERM) && f.oldFd >= 0) {
    if (!f.keptName.empty()) {  // a second name of the file that is about to change: a copy instead
      unlinkat(f.place.dir, (f.place.name + ".bak").c_str(), 0);
      f.keptName.clear();
    }
    return WriteInPlace(f);
  }
  if (!f.keptName.empty()) {  // the old file is still in its place: no second name needed
    unlinkat(f.place.dir, (f.place.name + ".bak").c_str(), 0);
    f.keptName.clear();
  }
  return err == EACCES || err == EPERM ? kAccessDenied : kDiskWriteError;
}

// Releases the descriptor; a new file is kept only if commit is true and all went well.
// Returns the result of the release (0 when it succeeded).
int Release(TypedFile& f, bool commit) {
  int code = 0;
  if (f.writing) {
    const bool good = commit && !f.failed;
    if (f.inPlace) {
      if (good) code = WriteInPlace(f);
      if (close(f.fd) != 0 && code == 0) code = kDiskWriteError;
      f.oldFd = -1;
    } else {
      if (good && fsync(f.fd) != 0) code = kDiskWriteError;
      if (close(f.fd) != 0 && code == 0) code = kDiskWriteError;
      f.fd = -1;
      if (good && code == 0) code = Commit(f);
      DiscardTemp(f);
      CloseOld(f);
    }
    if (f.failed && code == 0) code = kDiskWriteError;
    ClosePlace(f.place);
    f.written.clear();
  } else {
    if (close(f.fd) != 0) code = kDiskWriteError;
  }
  f.fd = -1;
  f.writing = false;
  f.failed = false;
  f.inPlace = false;
  return code;
}

// Opening an open file closes it first, as Close would.
void CloseIfOpen(TypedFile& f) {
  if (f.fd >= 0) SetResult(Release(f, true));
}

// The place of f's name, locked when f asks for it; false with the result set when not found.
bool Place(TypedFile& f, FilePlace& place) {
  if (f.name.empty()) {
    SetResult(kPathNotFound);
    return false;
  }
  if (const int err = FindPlace(f.name, place); err != 0) {
    SetResult(PlaceError(err));
    return false;
  }
  if (f.lock && !TakeLock(f, place)) {
    ClosePlace(place);
    SetResult(kLockViolation);
    return false;
  }
  return true;
}

// The first record of the file at place as it is now; empty when no whole record can be read
// there (missing, short, not a regular file, not readable for this user).
std::string FirstRecord(const FilePlace& place, std::size_t recordSize) {
  struct stat st {};
  if (fstatat(place.dir, place.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)) return {};
  const int fd = openat(place.dir, place.name.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return {};
  std::string record(recordSize, '\0');
  const bool read = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
                    ReadAll(fd, reinterpret_cast<std::uint8_t*>(record.data()), recordSize);
  close(fd);
  return read ? record : std::string();
}

}  // namespace

void Assign(TypedFile& f, const std::string& name) {
  f.name = name;
  f.recordSize = 0;
}

void ResetOnDisk(TypedFile& f, std::size_t recordSize) {
  if (Files.result != 0) return;
  CloseIfOpen(f);
  if (Files.result != 0) return;
  f.recordSize = recordSize;
  FilePlace place;
  if (!Place(f, place)) return;
  struct stat st {};
  // Only a regular file is read: a pipe, a device or a folder is refused before it is opened.
  if (fstatat(place.dir, place.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
    SetResult(OpenError(errno));
  } else if (!S_ISREG(st.st_mode) || WriteBitsClear(st.st_mode)) {
    SetResult(kAccessDenied);
  } else {
    BetweenCheckAndOpen();
    const int fd = openat(place.dir, place.name.c_str(), O_RDWR | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
      SetResult(OpenError(errno));
    } else if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {  // what was opened, checked again
      close(fd);
      SetResult(kAccessDenied);
    } else {
      f.fd = fd;
      f.writing = false;
      f.failed = false;
    }
  }
  ClosePlace(place);
}

void RewriteOnDisk(TypedFile& f, std::size_t recordSize) {
  if (Files.result != 0) return;
  CloseIfOpen(f);
  if (Files.result != 0) return;
  f.recordSize = recordSize;
  f.keptName.clear();
  FilePlace place;
  if (!Place(f, place)) return;
  if (f.checkUnchanged && FirstRecord(place, recordSize) != f.expected) {
    ClosePlace(place);
    SetResult(kFileChanged);
    return;
  }
  struct stat old {};
  bool exists = false;
  if (fstatat(place.dir, place.name.c_str(), &old, AT_SYMLINK_NOFOLLOW) == 0) {
    exists = true;
    if (!S_ISREG(old.st_mode) || WriteBitsClear(old.st_mode)) {
      ClosePlace(place);
      SetResult(kAccessDenied);
      return;
    }
    BetweenCheckAndOpen();
    // The system's own answer whether this process may write the file: an open for writing.
    f.oldFd = openat(place.dir, place.name.c_str(), O_WRONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
    if (f.oldFd < 0) {
      ClosePlace(place);
      SetResult(OpenError(errno));
      return;
    }
    if (fstat(f.oldFd, &old) != 0 || !S_ISREG(old.st_mode)) {
      CloseOld(f);
      ClosePlace(place);
      SetResult(kAccessDenied);
      return;
    }
  } else if (errno != ENOENT) {
    ClosePlace(place);
    SetResult(OpenError(errno));
    return;
  }
  RemoveStaleTemps(place);
  f.place = place;
  f.target = place.path;
  f.writing = true;
  f.failed = false;
  f.inPlace = false;
  f.written.clear();
  const int fd = CreateTempBeside(f.place, f.tempName);
  if (fd < 0) {
    const int err = errno;
    f.fd = -1;
    if (f.oldFd >= 0 && NoRoomOrRightToCreate(err)) {
      GoInPlace(f);
      return;
    }
    CloseOld(f);
    ClosePlace(f.place);
    f.writing = false;
    SetResult(err == ENOENT || err == ENOTDIR ? kPathNotFound : OpenError(err));
    return;
  }
  // The new file is the old one's, or a new file's, before anything is in it.
  if (exists) {
    TakeOwnerAndMode(fd, old);
  } else if (fchmod(fd, NewFileMode()) != 0) {
    // A file the process just made is always its own to set; nothing to report.
  }
  f.fd = fd;
}

void ReadRecordOnDisk(TypedFile& f, void* record) {
  if (Files.result != 0) return;
  if (f.fd < 0) {
    SetResult(kFileNotOpen);
    return;
  }
  if (!ReadAll(f.fd, static_cast<std::uint8_t*>(record), f.recordSize)) SetResult(kDiskReadError);
}

void WriteRecordOnDisk(TypedFile& f, const void* record) {
  if (Files.result != 0) return;
  if (f.fd < 0) {
    SetResult(kFileNotOpen);
    return;
  }
  const auto* bytes = static_cast<const std::uint8_t*>(record);
  if (f.writing) {
    f.written.append(reinterpret_cast<const char*>(bytes), f.recordSize);
    if (f.inPlace) return;  // it goes into the old file at Close
  }
  if (WriteAll(f.fd, bytes, f.recordSize)) return;
  // No room for a second copy: the old file takes the data in place.
  const int err = errno;
  if (f.writing && !f.inPlace && f.oldFd >= 0 && (err == ENOSPC || err == EDQUOT)) {
    GoInPlace(f);
    return;
  }
  f.failed = true;
  SetResult(kDiskWriteError);
}

void CloseOnDisk(TypedFile& f) {
  if (f.fd < 0) {
    SetResult(kFileNotOpen);
    return;
  }
  // With a result waiting, the operations before may have been skipped: the new data
  // is not trusted, and the file is only released.
  bool commit = Files.result == 0;
  SetResult(Release(f, commit));
}

void Unlock(TypedFile& f) {
  if (f.lockFd >= 0) close(f.lockFd);  // closing the folder gives up its lock
  f.lockFd = -1;
}

int IOResult() {
  int code = Files.result;
  Files.result = 0;
  return code;
}

void SimulateDiskFullAfter(long bytes) { Files.diskFullAfter = bytes < 0 ? -1 : bytes; }

void SetLockWait(long milliseconds) { Files.lockWaitMs = milliseconds; }

void SetBetweenCheckAndOpen(void (*hook)()) { Files.betweenCheckAndOpen = hook; }

void ResetTypedFiles() { Files = FileServiceState{}; }

int PendingFileResult() { return Files.result; }

void SetPendingFileResult(int code) { Files.result = code; }
