// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/sdl/screenshot_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/graphics/graphics.h"
#include "platform/graphics/graphics_feed.h"
#include "platform/harness/png.h"

// Saves the graphics screen as a numbered PNG and words the outcome for the window title. A name
// is claimed first by creating an empty file, then the picture is written to that path. The
// outcome travels in a Screenshot, whose empty path means failure and whose error says why.
std::string ReserveScreenshotName(const std::string& dir, std::string& error) {
  for (int n = 1; n <= 9999; ++n) {
    char name[32];
    std::snprintf(name, sizeof name, "prallino-%04d.png", n);
    std::string path = dir.empty() || dir == "." ? std::string(name) : dir + "/" + name;
    // Made new, never an existing file and never through a link planted under the name.
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0) {
      close(fd);
      return path;
    }
    // Only a taken name moves on to the next number; another error, such as a missing folder, ends
    // the search at once.
    if (errno != EEXIST) {
      error = "cannot create " + path + ": " + std::strerror(errno);
      return {};
    }
  }
  error = "prallino-0001.png to prallino-9999.png are all taken";
  return {};
}

Screenshot SaveScreenshot(const std::string& dir) {
  Screenshot shot;
  if (!GraphicsOpen()) {
    shot.error = "no picture on the screen";
    return shot;
  }
  const std::string path = ReserveScreenshotName(dir, shot.error);
  if (path.empty()) return shot;
  // Cleared so that a failure which sets no errno is not reported with a stale reason.
  errno = 0;
  if (!WritePng(path, ScreenWidth(), ScreenHeight(), ScreenPixels())) {
    shot.error = "cannot write " + path + (errno != 0 ? std::string(": ") + std::strerror(errno) : std::string());
    // The name reserved goes again, but only while it is still this user's own file.
    struct stat st {};
    // Unlike stat, lstat does not follow a link, so a link under this name fails the regular file
    // test and stays.
    if (lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == geteuid()) unlink(path.c_str());
    return shot;
  }
  shot.path = path;
  return shot;
}

std::string ScreenshotTitle(const std::string& title, const Screenshot& shot, const std::string& shownFolder) {
  if (shot.path.empty()) return title + " - screenshot not saved: " + shot.error;
  // With path "shots/prallino-0007.png" and shownFolder "data" the title ends in "saved
  // data/prallino-0007.png".
  const std::size_t slash = shot.path.rfind('/');
  const std::string name = slash == std::string::npos ? shot.path : shot.path.substr(slash + 1);
  return title + " - saved " + (shownFolder.empty() ? name : shownFolder + "/" + name);
}
