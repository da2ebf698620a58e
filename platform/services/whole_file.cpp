// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/services/whole_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <utility>

// Reads a file into memory, and replaces one by way of a temporary file and a rename.
// ReadWholeFile gathers blocks in a local string and moves it to the caller only after the error
// check, so a failed read leaves bytes as they were. WriteWholeFile chains CreateTemp, WriteFully
// and the rename.
bool ReadWholeFile(const std::string& path, std::string& bytes) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return false;
  std::string content;
  char buffer[65536];
  std::size_t got = 0;
  while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) content.append(buffer, got);
  const bool failed = std::ferror(file) != 0;
  std::fclose(file);
  if (failed) return false;
  bytes = std::move(content);
  return true;
}

namespace {

// A new file beside path that nobody else made: O_EXCL neither opens an existing
// file nor follows a link planted under the name. The name is in temp.
int CreateTemp(const std::string& path, std::string& temp) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    temp = path + "." + std::to_string(getpid()) + "-" + std::to_string(attempt) + ".tmp";
    const int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    // Only a name already taken is worth another number; other errors go back at once as -1.
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

}  // namespace

// One write may take only part of the data, so the loop goes on from where it stopped; an
// interrupted call is repeated.
bool WriteFully(int fd, const void* data, std::size_t size) {
  const auto* bytes = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t written = write(fd, bytes, size);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      if (written == 0) errno = EIO;
      return false;
    }
    bytes += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

bool WriteWholeFile(const std::string& path, std::string_view bytes) {
  std::string temp;
  const int fd = CreateTemp(path, temp);
  if (fd < 0) return false;
  const bool written = WriteFully(fd, bytes.data(), bytes.size());
  // close stands first so that it runs even after a failed write, and the rename is reached only
  // when both succeeded.
  if (close(fd) != 0 || !written || std::rename(temp.c_str(), path.c_str()) != 0) {
    std::remove(temp.c_str());
    return false;
  }
  return true;
}
