// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/sdl/screenshot_file.h"

#include <cerrno>
#include <cstdio>

#include "platform/graphics/graphics.h"
#include "platform/harness/png.h"

std::string ReserveScreenshotName(const std::string& dir) {
  for (int n = 1; n <= 9999; ++n) {
    char name[32];
    std::snprintf(name, sizeof name, "prallino-%04d.png", n);
    std::string path = dir.empty() || dir == "." ? std::string(name) : dir + "/" + name;
    std::FILE* file = std::fopen(path.c_str(), "wbx");  // fails if the file exists
    if (file != nullptr) {
      std::fclose(file);
      return path;
    }
    if (errno != EEXIST) return {};
  }
  return {};
}

std::string SaveScreenshot(const std::string& dir) {
  if (!GraphicsOpen()) return {};
  const std::string path = ReserveScreenshotName(dir);
  if (path.empty()) return {};
  if (!WritePng(path, ScreenWidth(), ScreenHeight(), ScreenPixels())) {
    std::remove(path.c_str());
    return {};
  }
  return path;
}
