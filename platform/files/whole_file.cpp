// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/files/whole_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <utility>

#include "platform/files/file_place.h"

// Reads a file block by block into memory, and replaces one by filling a temporary file beside it
// and renaming that over the target. ReadWholeFile changes the caller's string only after an
// error-free read. WriteWholeFile renames only after WriteFully and close have succeeded.
bool ReadWholeFile(const std::string& path, std::string& bytes) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return false;
  std::string content;
  char buffer[65536];
  std::size_t got = 0;
  while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) content.append(buffer, got);
  // fread returns 0 at the end and on an error alike; only ferror, asked before fclose, tells them
  // apart.
  const bool failed = std::ferror(file) != 0;
  std::fclose(file);
  if (failed) return false;
  bytes = std::move(content);
  return true;
}

bool WriteFully(int fd, const void* data, std::size_t size) {
  const auto* bytes = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t written = write(fd, bytes, size);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      if (written == 0) errno = EIO;
      return false;
    }
    // write may take less than asked: 4 of 10 bytes leaves 6 to send from offset 4.
    bytes += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

bool WriteWholeFile(const std::string& path, std::string_view bytes) {
  FilePlace place;
  if (FindPlace(path, place) != 0) return false;
  std::string temp;
  const int fd = CreateTempBeside(place, temp);
  if (fd < 0) {
    ClosePlace(place);
    return false;
  }
  // Made for this user alone; the mode any new file gets before anything is in it.
  bool written = fchmod(fd, NewFileMode()) == 0 && WriteFully(fd, bytes.data(), bytes.size());
  // close can still report a failed write, so it comes before the rename.
  if (close(fd) != 0) written = false;
  if (!written || renameat(place.dir, temp.c_str(), place.dir, place.name.c_str()) != 0) {
    unlinkat(place.dir, temp.c_str(), 0);
    written = false;
  }
  ClosePlace(place);
  return written;
}
