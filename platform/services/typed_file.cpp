// SPDX-License-Identifier: GPL-2.0-or-later
// Typed files over POSIX descriptors, with DOS-style I/O results. A save never
// truncates the old file: the new data goes to a temporary file beside it,
// which replaces the old one in one rename when it is complete and on disk.
#include "platform/services/typed_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <string>

#include "platform/services/typed_file_disk.h"

namespace {

constexpr int kFileNotFound = 2;
constexpr int kPathNotFound = 3;
constexpr int kTooManyOpenFiles = 4;
constexpr int kAccessDenied = 5;
constexpr int kDiskReadError = 100;
constexpr int kDiskWriteError = 101;
constexpr int kFileNotOpen = 103;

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

// A missing file whose directory is missing too is "path not found".
int MissingFileError(const std::string& path) {
  struct stat st {};
  if (stat(DirectoryOf(path).c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return kPathNotFound;
  return kFileNotFound;
}

bool WriteBitsClear(mode_t mode) { return (mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0; }

// Writes all of data, or fails; the simulated full disk lets only its remaining bytes through.
bool WriteAll(int fd, const std::uint8_t* data, std::size_t size) {
  std::size_t allowed = size;
  bool full = false;
  if (Files.diskFullAfter >= 0 && static_cast<unsigned long>(Files.diskFullAfter) < size) {
    allowed = static_cast<std::size_t>(Files.diskFullAfter);
    full = true;
  }
  std::size_t done = 0;
  while (done < allowed) {
    ssize_t n = write(fd, data + done, allowed - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  if (Files.diskFullAfter >= 0) Files.diskFullAfter -= static_cast<long>(done);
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

void DiscardTemp(TypedFile& f) {
  if (!f.tempName.empty()) unlink(f.tempName.c_str());
  f.tempName.clear();
}

// Releases the descriptor; a new file is kept only if commit is true and all went well.
// Returns the result of the release (0 when it succeeded).
int Release(TypedFile& f, bool commit) {
  int code = 0;
  if (f.writing) {
    if (commit && !f.failed) {
      if (fsync(f.fd) != 0) code = kDiskWriteError;
    }
    if (close(f.fd) != 0 && code == 0) code = kDiskWriteError;
    if (commit && !f.failed && code == 0) {
      if (rename(f.tempName.c_str(), f.name.c_str()) != 0) {
        code = errno == EACCES || errno == EPERM ? kAccessDenied : kDiskWriteError;
      } else {
        f.tempName.clear();
        int dir = open(DirectoryOf(f.name).c_str(), O_RDONLY | O_DIRECTORY);
        if (dir >= 0) {
          fsync(dir);  // the rename itself on disk; a directory that cannot be synced is no error
          close(dir);
        }
      }
    }
    if (f.failed && code == 0) code = kDiskWriteError;
    DiscardTemp(f);
  } else {
    if (close(f.fd) != 0) code = kDiskWriteError;
  }
  f.fd = -1;
  f.writing = false;
  f.failed = false;
  return code;
}

// Opening an open file closes it first, as Close would.
void CloseIfOpen(TypedFile& f) {
  if (f.fd >= 0) SetResult(Release(f, true));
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
  // A file nobody may write to is a read-only file: opening it for writing is refused,
  // whatever the process itself could do.
  if (S_ISDIR(st.st_mode) || WriteBitsClear(st.st_mode)) {
    SetResult(kAccessDenied);
    return;
  }
  int fd = open(f.name.c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) {
    SetResult(OpenError(errno));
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
  if (f.name.empty()) {
    SetResult(kPathNotFound);
    return;
  }
  mode_t keepMode = 0;
  bool exists = false;
  struct stat st {};
  if (stat(f.name.c_str(), &st) == 0) {
    if (!S_ISREG(st.st_mode) || WriteBitsClear(st.st_mode)) {
      SetResult(kAccessDenied);
      return;
    }
    exists = true;
    keepMode = st.st_mode & 07777;
  } else if (errno == ENOENT) {
    if (MissingFileError(f.name) == kPathNotFound) {
      SetResult(kPathNotFound);
      return;
    }
  } else {
    SetResult(OpenError(errno));
    return;
  }
  // A hidden file beside the target, in the same directory so the rename stays on one disk.
  std::string::size_type slash = f.name.rfind('/');
  std::string prefix = slash == std::string::npos ? std::string() : f.name.substr(0, slash + 1);
  std::string base = slash == std::string::npos ? f.name : f.name.substr(slash + 1);
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string temp = prefix + "." + base + "." + std::to_string(getpid()) + "-" +
                       std::to_string(++Files.tempCounter) + ".tmp";
    int fd = open(temp.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      SetResult(errno == ENOENT || errno == ENOTDIR ? kPathNotFound : OpenError(errno));
      return;
    }
    if (exists) fchmod(fd, keepMode);  // the new file keeps the old one's permissions
    f.fd = fd;
    f.tempName = temp;
    f.writing = true;
    f.failed = false;
    return;
  }
  SetResult(kAccessDenied);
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
  if (!WriteAll(f.fd, static_cast<const std::uint8_t*>(record), f.recordSize)) {
    f.failed = true;
    SetResult(kDiskWriteError);
  }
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
