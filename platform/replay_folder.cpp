// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/replay_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/data_folder.h"
#include "platform/files/whole_file.h"

namespace {

namespace fs = std::filesystem;

// Copies the regular file name of the folder from into the folder to, as a new file there.
bool CopyNew(const fs::path& from, const fs::path& to) {
  // O_NOFOLLOW refuses a symbolic link, and O_NONBLOCK keeps the open from waiting should the name
  // have become a FIFO since KeepFiles looked at its type.
  const int in = open(from.c_str(), O_RDONLY | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (in < 0) return false;
  // With O_EXCL an existing file makes the open fail: it is not truncated, and since out is then
  // negative, the unlink below leaves it alone.
  const int out = open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  bool copied = out >= 0;
  char buffer[65536];
  while (copied) {
    const ssize_t got = read(in, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      // Zero bytes mean the end of the file, a complete copy; a negative count is a read error and
      // makes the copy fail.
      copied = got == 0;
      break;
    }
    copied = WriteFully(out, buffer, static_cast<std::size_t>(got));
  }
  // A write error may show up only at close, so its result decides too.
  if (out >= 0 && close(out) != 0) copied = false;
  close(in);
  if (!copied && out >= 0) unlink(to.c_str());
  return copied;
}

void KeepFiles(const fs::path& from, const std::string& keepIn) {
  std::error_code ec;
  fs::create_directories(keepIn, ec);
  for (const fs::directory_entry& entry : fs::directory_iterator(from, ec)) {
    std::error_code typeError;
    // is_regular_file follows links, so a link to a file needs the second test to be left out.
    if (!entry.is_regular_file(typeError) || entry.is_symlink(typeError)) continue;
    const fs::path name = entry.path().filename();
    if (!CopyNew(entry.path(), fs::path(keepIn) / name)) {
      std::fprintf(stderr, "prallino: --replay-output: cannot keep %s in %s\n", name.c_str(), keepIn.c_str());
    }
  }
}

}  // namespace

bool MayKeepReplayFilesIn(const std::string& dir, std::string& error) {
  std::error_code ec;
  const fs::file_status status = fs::status(dir, ec);
  if (status.type() == fs::file_type::not_found) return true;
  // A path whose status cannot be read is neither not_found nor a directory, so it is refused like
  // a plain file.
  if (fs::is_directory(status) && fs::is_empty(dir, ec) && !ec) return true;
  error = "option --replay-output: " + dir + " is not a new or empty folder";
  return false;
}

bool EnterReplayFolder(PlatformOptions& options, ReplayFolder& folder, std::string& error) {
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern = std::string(tmp != nullptr && tmp[0] == '/' ? tmp : "/tmp") + "/prallino-replay-XXXXXX";
  folder.previous = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  std::error_code ec;
  folder.startedIn = fs::current_path(ec).string();
  // mkdtemp fills in the X's of pattern in place, so pattern holds the real name only after it
  // succeeds.
  if (folder.previous >= 0 && !ec && mkdtemp(pattern.data()) != nullptr) {
    folder.path = pattern;
    // This must come before chdir, after which a relative path would point into the new folder.
    AnchorOptionPaths(options);
    if (chdir(folder.path.c_str()) == 0) return true;
  }
  error = std::string("option --replay: cannot make a folder for the replay: ") + std::strerror(errno);
  // Undoes whatever steps succeeded; the message is built first, while errno still tells of the
  // failure.
  LeaveReplayFolder(folder, "");
  return false;
}

void LeaveReplayFolder(ReplayFolder& folder, const std::string& keepIn) {
  // Copying comes before the removal below.
  if (!folder.path.empty() && !keepIn.empty()) KeepFiles(folder.path, keepIn);
  if (folder.previous >= 0) {
    if (fchdir(folder.previous) != 0) (void)chdir("/");
    close(folder.previous);
  }
  if (!folder.path.empty()) {
    std::error_code ec;
    fs::remove_all(folder.path, ec);
  }
  // With the fields back at their defaults, a second call finds nothing to do.
  folder = ReplayFolder{};
}
