// SPDX-License-Identifier: GPL-2.0-or-later
// In a folder other users can write, a name may be a link one of them planted
// to make this program write where they cannot. So a link is followed only when
// this user made it, and every later step works on the folder it leads to,
// opened once, with the last name opened without following links.
#include "platform/files/file_place.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <sys/random.h>
#endif

namespace {

constexpr int kMaxLinks = 40;            // symlinks followed before the path counts as a loop
constexpr std::time_t kStaleSeconds = 300;  // a temporary file this old belongs to no running save
constexpr std::size_t kRandomDigits = 16;

std::string DirectoryOf(const std::string& path) {
  const std::string::size_type slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string BaseOf(const std::string& path) {
  const std::string::size_type slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A folder, relative to at; where the system has it, a descriptor that needs no read right.
int OpenFolder(int at, const std::string& path) {
#ifdef O_PATH
  const int fd = openat(at, path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0 || errno != EINVAL) return fd;
#endif
  return openat(at, path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

// What the link name in dir says, if this user owns it: 0, EACCES when another user does,
// EAGAIN when it is no link any more (it changed under the look).
int ReadOwnLink(int dir, const std::string& name, std::string& text) {
  std::vector<char> buffer(PATH_MAX);
  ssize_t n = -1;
  struct stat st {};
#ifdef O_PATH
  // The link itself, opened: its owner and its text come from the same link.
  const int fd = openat(dir, name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return errno;
  if (fstat(fd, &st) != 0) {
    const int err = errno;
    close(fd);
    return err;
  }
  if (S_ISLNK(st.st_mode) && st.st_uid == geteuid()) n = readlinkat(fd, "", buffer.data(), buffer.size());
  const int err = errno;
  close(fd);
#else
  if (fstatat(dir, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return errno;
  if (S_ISLNK(st.st_mode) && st.st_uid == geteuid()) n = readlinkat(dir, name.c_str(), buffer.data(), buffer.size());
  const int err = errno;
#endif
  if (!S_ISLNK(st.st_mode)) return EAGAIN;
  if (st.st_uid != geteuid()) return EACCES;
  if (n < 0) return err;
  if (n == 0) return ENOENT;
  if (static_cast<std::size_t>(n) >= buffer.size()) return ENAMETOOLONG;
  text.assign(buffer.data(), static_cast<std::size_t>(n));
  return 0;
}

std::uint64_t Mixed(std::uint64_t x) {
  x += 0x9E3779B97F4A7C15ull;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  return x ^ (x >> 31);
}

// Eight bytes nobody can guess; where the system gives none, the clock and the process.
std::uint64_t RandomNumber() {
  std::uint64_t value = 0;
#if defined(__EMSCRIPTEN__)
  if (getentropy(&value, sizeof value) == 0) return value;  // the browser's random source
#elif defined(__linux__)
  for (;;) {
    const ssize_t n = getrandom(&value, sizeof value, 0);
    if (n == static_cast<ssize_t>(sizeof value)) return value;
    if (n < 0 && errno == EINTR) continue;
    break;
  }
#endif
  static std::uint64_t counter = 0;
  timespec now {};
  clock_gettime(CLOCK_REALTIME, &now);
  return Mixed(static_cast<std::uint64_t>(now.tv_nsec) ^ (static_cast<std::uint64_t>(now.tv_sec) << 20) ^
               (static_cast<std::uint64_t>(getpid()) << 40) ^ Mixed(++counter));
}

bool IsHex(const std::string& s) {
  for (const char c : s) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return !s.empty();
}

bool IsDigits(const std::string& s) {
  for (const char c : s) {
    if (c < '0' || c > '9') return false;
  }
  return !s.empty();
}

// The middle of a temporary name this program makes: random digits, or (from earlier
// versions) a process number and a counter.
bool IsTempMiddle(const std::string& middle) {
  if (middle.size() == kRandomDigits && IsHex(middle)) return true;
  const std::string::size_type dash = middle.find('-');
  return dash != std::string::npos && IsDigits(middle.substr(0, dash)) && IsDigits(middle.substr(dash + 1));
}

}  // namespace

int FindPlace(const std::string& name, FilePlace& place) {
  ClosePlace(place);
  std::string path = name;
  int dir = OpenFolder(AT_FDCWD, DirectoryOf(path));
  if (dir < 0) return errno;
  for (int hops = 0;; ++hops) {
    const std::string base = BaseOf(path);
    if (base.empty()) {  // a name that ends in a slash names a folder
      close(dir);
      return EISDIR;
    }
    struct stat st {};
    if (fstatat(dir, base.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
      if (errno != ENOENT) {
        const int err = errno;
        close(dir);
        return err;
      }
    } else if (S_ISLNK(st.st_mode)) {
      std::string link;
      const int err = hops == kMaxLinks ? ELOOP : ReadOwnLink(dir, base, link);
      if (err == EAGAIN) continue;  // it was swapped meanwhile: look at what is there now
      if (err != 0) {
        close(dir);
        return err;
      }
      const int next = OpenFolder(dir, DirectoryOf(link));
      if (next < 0) {
        const int openErr = errno;
        close(dir);
        return openErr;
      }
      close(dir);
      dir = next;
      path = link.front() == '/' ? link : DirectoryOf(path) + "/" + link;
      continue;
    }
    place.dir = dir;
    place.path = path;
    place.name = base;
    return 0;
  }
}

void ClosePlace(FilePlace& place) {
  if (place.dir >= 0) close(place.dir);
  place = FilePlace{};
}

int OpenPlaceFolder(const FilePlace& place) { return openat(place.dir, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC); }

std::string TempNameBeside(const FilePlace& place) {
  static const char kDigits[] = "0123456789abcdef";
  std::uint64_t random = RandomNumber();
  std::string middle(kRandomDigits, '0');
  for (char& c : middle) {
    c = kDigits[random & 0xF];
    random >>= 4;
  }
  return "." + place.name + "." + middle + ".tmp";
}

int CreateTempBeside(const FilePlace& place, std::string& tempName) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string name = TempNameBeside(place);
    const int fd = openat(place.dir, name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0) {
      tempName = name;
      return fd;
    }
    if (errno != EEXIST) return -1;
  }
  errno = EEXIST;
  return -1;
}

void RemoveStaleTemps(const FilePlace& place) {
  const int fd = OpenPlaceFolder(place);
  if (fd < 0) return;
  DIR* d = fdopendir(fd);
  if (d == nullptr) {
    close(fd);
    return;
  }
  const std::string head = "." + place.name + ".";
  const std::string tail = ".tmp";
  const std::time_t now = std::time(nullptr);
  while (const dirent* entry = readdir(d)) {
    const std::string n = entry->d_name;
    if (n.size() <= head.size() + tail.size() || n.compare(0, head.size(), head) != 0 ||
        n.compare(n.size() - tail.size(), tail.size(), tail) != 0 ||
        !IsTempMiddle(n.substr(head.size(), n.size() - head.size() - tail.size()))) {
      continue;
    }
    struct stat st {};
    if (fstatat(dirfd(d), n.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode) ||
        st.st_uid != geteuid()) {
      continue;
    }
    if (now - st.st_mtime > kStaleSeconds) unlinkat(dirfd(d), n.c_str(), 0);
  }
  closedir(d);
}

bool WriteBitsClear(mode_t mode) { return (mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0; }

mode_t NewFileMode() {
#ifdef __EMSCRIPTEN__
  return 0666;  // the browser's file system applies no umask (and its stand-in says 0777)
#else
  // The umask can only be read by setting it; nothing else in the program makes files meanwhile.
  const mode_t mask = umask(022);
  umask(mask);
  return 0666 & ~mask;
#endif
}

void TakeOwnerAndMode(int fd, const struct stat& old) {
  if (fchown(fd, old.st_uid, old.st_gid) != 0 && fchown(fd, static_cast<uid_t>(-1), old.st_gid) != 0) {
    // Neither is ours to give: the file stays the process's own.
  }
  if (fchmod(fd, old.st_mode & 07777) != 0) {
    // The mode of a file the process just made is always its to set; nothing to report.
  }
}
