// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/data_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/option_table.h"

namespace {

// Chooses the data folder from the environment, creates it and makes it the current directory, and
// shortens folder names for display. EnterDataFolder runs the steps in order: choose the folder,
// anchor the relative option paths, then change directory. A failed entry removes the folders it
// had just made and reports one line of error.
bool Absolute(const char* path) { return path != nullptr && path[0] == '/'; }

// mkdir -p: each missing folder on the way is made, readable only by its owner, and
// its name kept in made, oldest first.
bool MakeFolders(const std::string& path, std::vector<std::string>& made, int& error) {
  // Starts at 1 to skip the root slash: "/a/b" gives "/a", then the whole "/a/b".
  for (std::size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
    const std::string part = path.substr(0, slash);
    // A doubled or trailing slash yields a part ending in "/", already handled without it.
    if (!part.empty() && part.back() != '/') {
      if (mkdir(part.c_str(), 0700) == 0) {
        // Folders that existed before are not recorded, so RemoveFolders leaves them alone.
        made.push_back(part);
      } else if (errno != EEXIST) {
        error = errno;
        return false;
      }
    }
    if (slash == std::string::npos) return true;
  }
}

// Takes away the folders this run made, newest first. rmdir removes only an empty
// folder: one that something was put into meanwhile stays, and so do those above it.
void RemoveFolders(const std::vector<std::string>& made) {
  // A parent is empty only once its child is gone, hence the reverse order.
  for (auto folder = made.rbegin(); folder != made.rend(); ++folder) {
    if (rmdir(folder->c_str()) != 0) return;
  }
}

void Anchor(std::string& path) {
  if (path.empty() || path[0] == '/') return;
  // Resolved against the current directory, so this must run before chdir; on an error the path
  // stays as it was.
  std::error_code ec;
  const std::filesystem::path absolute = std::filesystem::absolute(path, ec);
  if (!ec) path = absolute.string();
}

}  // namespace

std::string DataFolder(const char* xdgDataHome, const char* home, std::string& error) {
  if (Absolute(xdgDataHome)) return std::string(xdgDataHome) + "/prallino";
  if (Absolute(home)) return std::string(home) + "/.local/share/prallino";
  error = "option --xdg: neither XDG_DATA_HOME nor HOME names an absolute folder";
  return {};
}

bool EnterFolder(const std::string& path, std::string& error) {
  int failure = 0;
  std::vector<std::string> made;
  if (MakeFolders(path, made, failure) && chdir(path.c_str()) == 0) return true;
  // Still 0 means that chdir failed, not MakeFolders. errno is read here because the rmdir calls
  // below may overwrite it.
  if (failure == 0) failure = errno;
  RemoveFolders(made);
  error = "option --xdg: cannot use the folder " + path + ": " + std::strerror(failure);
  return false;
}

void AnchorOptionPaths(PlatformOptions& options) {
  const PlatformOptions defaults;
  for (const OptionSpec& option : OptionTable()) {
    // Options without a path have a null member pointer. A default value typed out by the player
    // also counts as default and stays relative.
    if (option.path != nullptr && options.*option.path != defaults.*option.path) Anchor(options.*option.path);
  }
}

bool EnterDataFolder(PlatformOptions& options, std::string& error) {
  const std::string folder = DataFolder(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"), error);
  if (folder.empty()) return false;
  AnchorOptionPaths(options);
  return EnterFolder(folder, error);
}

std::string ShownFolder(const std::string& folder, const char* home) {
  if (!Absolute(home)) return folder;
  std::string prefix = home;
  while (prefix.size() > 1 && prefix.back() == '/') prefix.pop_back();
  // With HOME "/home/player/", "/home/player/x" becomes "~/x"; "/home/player2" also passes this
  // prefix test, but the check for a following "/" leaves it unchanged.
  if (prefix == "/" || folder.compare(0, prefix.size(), prefix) != 0) return folder;
  if (folder.size() == prefix.size()) return "~";
  if (folder[prefix.size()] != '/') return folder;
  return "~" + folder.substr(prefix.size());
}
