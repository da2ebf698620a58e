// SPDX-License-Identifier: GPL-2.0-or-later
// Typed files over POSIX descriptors, with DOS-style I/O results. A save never
// truncates the old file: the new data goes to a temporary file beside it,
// which replaces the old one in one rename when it is complete and on disk.
// Only where no file can be made beside it is the old file written in place.
#include "platform/services/typed_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/services/typed_file_disk.h"
#include "platform/services/whole_file.h"

namespace {

constexpr int kMaxLinks = 40;      // symlinks followed before the path counts as a loop
constexpr int kMaxBackups = 1000;  // numbered names tried for a file kept aside

struct FileServiceState {
  int result = 0;             // the I/O result waiting to be read
  long diskFullAfter = -1;    // bytes still writable before the simulated full disk; -1 off
  unsigned long tempCounter = 0;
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

std::string DirectoryOf(const std::string& path) {
  std::string::size_type slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string BaseOf(const std::string& path) {
  std::string::size_type slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A missing file whose directory is missing too is "path not found".
int MissingFileError(const std::string& path) {
  struct stat st {};
  if (stat(DirectoryOf(path).c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return kPathNotFound;
  return kFileNotFound;
}

// A file nobody may write to is a read-only file, refused whatever the process could do.
bool WriteBitsClear(mode_t mode) { return (mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0; }

// Where name leads after following its symlinks (the last one may point at nothing yet).
// False with errno set when a link cannot be read or the chain is too long.
bool FollowLinks(const std::string& name, std::string& target) {
  std::string path = name;
  for (int hops = 0;; ++hops) {
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) break;
    if (hops == kMaxLinks) {
      errno = ELOOP;
      return false;
    }
    std::vector<char> buffer(PATH_MAX);
    ssize_t n = readlink(path.c_str(), buffer.data(), buffer.size());
    if (n < 0) return false;
    if (n == 0 || static_cast<std::size_t>(n) >= buffer.size()) {
      errno = n == 0 ? ENOENT : ENAMETOOLONG;
      return false;
    }
    std::string link(buffer.data(), static_cast<std::size_t>(n));
    path = link.front() == '/' ? link : DirectoryOf(path) + "/" + link;
  }
  target = path;
  return true;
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

// Gives a new file the old one's owner, group and mode, as far as the process may.
void TakeOwnerAndMode(int fd, const struct stat& old) {
  if (fchown(fd, old.st_uid, old.st_gid) != 0 && fchown(fd, static_cast<uid_t>(-1), old.st_gid) != 0) {
    // Neither is ours to give: the file stays the process's own.
  }
  if (fchmod(fd, old.st_mode & 07777) != 0) {
    // The mode of a file the process just made is always its to set; nothing to report.
  }
}

bool IsDigits(const std::string& s) {
  if (s.empty()) return false;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// Removes ".<base>.<pid>-<n>.tmp" beside the target where process pid no longer exists:
// what a run killed between making its temporary file and the rename left behind.
void RemoveStaleTemps(const std::string& target) {
  const std::string dir = DirectoryOf(target);
  const std::string head = "." + BaseOf(target) + ".";
  const std::string tail = ".tmp";
  DIR* d = opendir(dir.c_str());
  if (d == nullptr) return;
  while (const dirent* entry = readdir(d)) {
    const std::string n = entry->d_name;
    if (n.size() <= head.size() + tail.size() || n.compare(0, head.size(), head) != 0 ||
        n.compare(n.size() - tail.size(), tail.size(), tail) != 0) {
      continue;
    }
    const std::string middle = n.substr(head.size(), n.size() - head.size() - tail.size());
    const std::string::size_type dash = middle.find('-');
    if (dash == std::string::npos || !IsDigits(middle.substr(0, dash)) || !IsDigits(middle.substr(dash + 1))) continue;
    const long pid = std::strtol(middle.substr(0, dash).c_str(), nullptr, 10);
    if (pid <= 0 || pid > 0x3FFFFFFF || pid == getpid()) continue;
    if (kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) unlinkat(dirfd(d), n.c_str(), 0);
  }
  closedir(d);
}

std::string BackupName(const std::string& target, int n) {
  return n == 0 ? target + ".bak" : target + ".bak." + std::to_string(n);
}

// Copies the target's bytes into a new file name; 0, or the errno of the failure.
int CopyFile(const std::string& from, const std::string& to) {
  int in = open(from.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
  if (in < 0) return errno;
  struct stat st {};
  if (fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(in);
    return EIO;
  }
  int out = open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (out < 0) {
    int err = errno;
    close(in);
    return err;
  }
  int err = 0;
  std::uint8_t buffer[16384];
  for (;;) {
    ssize_t n = read(in, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      err = errno;
      break;
    }
    if (n == 0) break;
    if (!WriteFully(out, buffer, static_cast<std::size_t>(n))) {
      err = errno;
      break;
    }
  }
  if (err == 0) TakeOwnerAndMode(out, st);
  if (err == 0 && fsync(out) != 0) err = errno;
  if (close(out) != 0 && err == 0) err = errno;
  close(in);
  if (err != 0) unlink(to.c_str());
  return err;
}

// Keeps the old file beside the target under the first free backup name: a second name
// for the same file when sharing is enough, else a copy. False when neither can be made.
bool KeepAside(TypedFile& f, bool mayShare) {
  for (int n = 0; n < kMaxBackups;) {
    const std::string backup = BackupName(f.target, n);
    if (mayShare) {
      if (linkat(AT_FDCWD, f.target.c_str(), AT_FDCWD, backup.c_str(), 0) == 0) {
        f.keptName = backup;
        return true;
      }
      if (errno == EEXIST) {
        ++n;
        continue;
      }
      mayShare = false;  // no second name here (file system, link protection): copy instead
    }
    int err = CopyFile(f.target, backup);
    if (err == 0) {
      f.keptName = backup;
      return true;
    }
    if (err != EEXIST) return false;
    ++n;
  }
  return false;
}

void DiscardTemp(TypedFile& f) {
  if (!f.tempName.empty()) unlink(f.tempName.c_str());
  f.tempName.clear();
}

void CloseOld(TypedFile& f) {
  if (f.oldFd >= 0 && f.oldFd != f.fd) close(f.oldFd);
  f.oldFd = -1;
}

// Turns a Rewrite into writing the old file in place: its copy kept aside first when asked,
// the temporary file (if any) given up. False when the copy could not be made.
bool GoInPlace(TypedFile& f) {
  if (f.keepAside && !KeepAside(f, false)) return false;
  if (f.fd >= 0 && f.fd != f.oldFd) close(f.fd);
  DiscardTemp(f);
  f.fd = f.oldFd;
  f.inPlace = true;
  return true;
}

void SyncDirectoryOf(const std::string& path) {
  int dir = open(DirectoryOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    fsync(dir);  // the rename itself on disk; a directory that cannot be synced is no error
    close(dir);
  }
}

// Puts the complete temporary file in the target's place; the result code.
int Commit(TypedFile& f) {
  if (f.keepAside && f.oldFd >= 0 && !KeepAside(f, true)) return kDiskWriteError;
  if (rename(f.tempName.c_str(), f.target.c_str()) != 0) {
    const int code = errno == EACCES || errno == EPERM ? kAccessDenied : kDiskWriteError;
    if (!f.keptName.empty()) {  // the old file is still in its place: no second name needed
      unlink(f.keptName.c_str());
      f.keptName.clear();
    }
    return code;
  }
  f.tempName.clear();
  SyncDirectoryOf(f.target);
  return 0;
}

// Releases the descriptor; a new file is kept only if commit is true and all went well.
// Returns the result of the release (0 when it succeeded).
int Release(TypedFile& f, bool commit) {
  int code = 0;
  if (f.writing) {
    const bool good = commit && !f.failed;
    if (f.inPlace) {
      if (good) {
        const off_t end = lseek(f.fd, 0, SEEK_CUR);
        if (end < 0 || ftruncate(f.fd, end) != 0 || fsync(f.fd) != 0) code = kDiskWriteError;
      }
      if (close(f.fd) != 0 && code == 0) code = kDiskWriteError;
      f.oldFd = -1;
    } else {
      if (good && fsync(f.fd) != 0) code = kDiskWriteError;
      if (close(f.fd) != 0 && code == 0) code = kDiskWriteError;
      if (good && code == 0) code = Commit(f);
      DiscardTemp(f);
      CloseOld(f);
    }
    if (f.failed && code == 0) code = kDiskWriteError;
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

// Makes the hidden temporary file beside the target; -1 with errno set when it cannot.
int MakeTemp(TypedFile& f) {
  const std::string dir = DirectoryOf(f.target);
  const std::string prefix = f.target.find('/') == std::string::npos ? std::string() : dir + "/";
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string temp = prefix + "." + BaseOf(f.target) + "." + std::to_string(getpid()) + "-" +
                       std::to_string(++Files.tempCounter) + ".tmp";
    int fd = open(temp.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
      f.tempName = temp;
      return fd;
    }
    if (errno != EEXIST) return -1;
  }
  errno = EEXIST;
  return -1;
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
  struct stat st {};
  if (stat(f.name.c_str(), &st) != 0) {
    SetResult(errno == ENOENT ? MissingFileError(f.name) : OpenError(errno));
    return;
  }
  // Only a regular file is read: a pipe, a device or a folder is refused before it is opened.
  if (!S_ISREG(st.st_mode) || WriteBitsClear(st.st_mode)) {
    SetResult(kAccessDenied);
    return;
  }
  int fd = open(f.name.c_str(), O_RDWR | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    SetResult(OpenError(errno));
    return;
  }
  // What was opened is checked again: the name may have been replaced meanwhile.
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    SetResult(kAccessDenied);
    return;
  }
  f.fd = fd;
  f.writing = false;
  f.failed = false;
}

void RewriteOnDisk(TypedFile& f, std::size_t recordSize) {
  if (Files.result != 0) return;
  CloseIfOpen(f);
  if (Files.result != 0) return;
  f.recordSize = recordSize;
  f.keptName.clear();
  if (f.name.empty()) {
    SetResult(kPathNotFound);
    return;
  }
  if (!FollowLinks(f.name, f.target)) {
    SetResult(OpenError(errno));
    return;
  }
  struct stat old {};
  if (lstat(f.target.c_str(), &old) == 0) {
    if (!S_ISREG(old.st_mode) || WriteBitsClear(old.st_mode)) {
      SetResult(kAccessDenied);
      return;
    }
    // The system's own answer whether this process may write the file: an open for writing.
    f.oldFd = open(f.target.c_str(), O_WRONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
    if (f.oldFd < 0) {
      SetResult(OpenError(errno));
      return;
    }
    if (fstat(f.oldFd, &old) != 0 || !S_ISREG(old.st_mode)) {
      CloseOld(f);
      SetResult(kAccessDenied);
      return;
    }
  } else if (errno == ENOENT) {
    if (MissingFileError(f.target) == kPathNotFound) {
      SetResult(kPathNotFound);
      return;
    }
  } else {
    SetResult(OpenError(errno));
    return;
  }
  RemoveStaleTemps(f.target);
  f.writing = true;
  f.failed = false;
  f.inPlace = false;
  int fd = MakeTemp(f);
  if (fd < 0) {
    const int err = errno;
    f.fd = -1;
    if (f.oldFd >= 0 && NoRoomOrRightToCreate(err) && GoInPlace(f)) return;
    CloseOld(f);
    f.writing = false;
    SetResult(err == ENOENT || err == ENOTDIR ? kPathNotFound : OpenError(err));
    return;
  }
  if (f.oldFd >= 0) TakeOwnerAndMode(fd, old);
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
  const off_t before = f.writing ? lseek(f.fd, 0, SEEK_CUR) : -1;
  if (WriteAll(f.fd, bytes, f.recordSize)) return;
  // No room for a second copy: the old file takes the data in place, if nothing went to the
  // temporary file before this record.
  const int err = errno;
  if (f.writing && !f.inPlace && f.oldFd >= 0 && before == 0 && (err == ENOSPC || err == EDQUOT) && GoInPlace(f) &&
      WriteAll(f.fd, bytes, f.recordSize)) {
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

int IOResult() {
  int code = Files.result;
  Files.result = 0;
  return code;
}

void SimulateDiskFullAfter(long bytes) { Files.diskFullAfter = bytes < 0 ? -1 : bytes; }

void ResetTypedFiles() { Files = FileServiceState{}; }

int PendingFileResult() { return Files.result; }

void SetPendingFileResult(int code) { Files.result = code; }
