// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/files/bounded_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace {

// Reads fd to its end into bytes, never more than limit + 1 bytes: a file that grows
// after its size was looked at is caught here.
BoundedRead ReadUpTo(int fd, std::size_t limit, std::string& bytes) {
  char buffer[65536];
  for (;;) {
    const std::size_t room = limit + 1 - bytes.size();
    const ssize_t got = read(fd, buffer, room < sizeof buffer ? room : sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return BoundedRead::CannotRead;
    if (got == 0) return BoundedRead::Read;
    bytes.append(buffer, static_cast<std::size_t>(got));
    if (bytes.size() > limit) return BoundedRead::TooLarge;
  }
}

}  // namespace

BoundedRead ReadBoundedFile(const std::string& path, std::size_t limit, std::string& bytes) {
  // O_NONBLOCK: a FIFO without a writer opens at once instead of waiting for one.
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return BoundedRead::CannotRead;
  struct stat st {};
  BoundedRead result = BoundedRead::CannotRead;
  std::string content;
  if (fstat(fd, &st) != 0) {
    result = BoundedRead::CannotRead;
  } else if (!S_ISREG(st.st_mode)) {
    result = BoundedRead::NotAFile;
  } else if (st.st_size < 0 || static_cast<unsigned long long>(st.st_size) > limit) {
    result = BoundedRead::TooLarge;
  } else {
    content.reserve(static_cast<std::size_t>(st.st_size));
    result = ReadUpTo(fd, limit, content);
  }
  close(fd);
  if (result == BoundedRead::Read) bytes = std::move(content);
  return result;
}
