// SPDX-License-Identifier: GPL-2.0-or-later
// The data folder: where it is, how it is made and entered, and the options' paths around it.
#include "platform/data_folder.h"

#include <gtest/gtest.h>
#include <limits.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "platform/option_table.h"
#include "support/files.h"

namespace {

// An absolute first path wins and gets only the program's folder added; otherwise an absolute home
// gets .local/share in between. Empty and relative values count as unset, and with neither path
// usable the result is empty.
TEST(DataFolder, XdgDataHomeWhenAbsoluteOtherwiseHome) {
  const struct {
    const char* xdg;
    const char* home;
    std::string folder;
  } cases[] = {
      {"/data", "/home/p", "/data/prallino"},
      {nullptr, "/home/p", "/home/p/.local/share/prallino"},
      {"", "/home/p", "/home/p/.local/share/prallino"},
      {"data", "/home/p", "/home/p/.local/share/prallino"},  // relative: as if unset
      {nullptr, nullptr, ""},
      {"rel", "", ""},
      {nullptr, "home/p", ""},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_EQ(DataFolder(c.xdg, c.home, error), c.folder) << (c.xdg ? c.xdg : "unset") << " " << (c.home ? c.home : "unset");
    // Either a folder or an error comes back, not both and not neither. The string is new for each
    // case, so an earlier message cannot satisfy the check.
    EXPECT_EQ(error.empty(), !c.folder.empty()) << error;
  }
}

TEST(DataFolder, MissingFoldersAreMadeForTheOwnerAloneAndEntered) {
  // The argument true makes the temporary folder the current one, which the relative names and the
  // current_path checks in these tests depend on.
  const TempFolder start(true);
  const std::string target = start.File("a/b/prallino");
  std::filesystem::create_directory(start.path() / "a");
  // Set explicitly, because the umask may take bits away from a newly created folder.
  std::filesystem::permissions(start.path() / "a", std::filesystem::perms(0755));
  std::string error;
  ASSERT_TRUE(EnterFolder(target, error)) << error;
  EXPECT_EQ(std::filesystem::current_path(), target);
  struct stat made {};
  ASSERT_EQ(stat(target.c_str(), &made), 0);
  // The mask drops the file type bits and keeps the nine permission bits. The folder in between,
  // a/b, is checked the same way below.
  EXPECT_EQ(made.st_mode & 0777, 0700u);
  ASSERT_EQ(stat(start.File("a/b").c_str(), &made), 0);
  EXPECT_EQ(made.st_mode & 0777, 0700u);
  ASSERT_EQ(stat(start.File("a").c_str(), &made), 0);
  EXPECT_EQ(made.st_mode & 0777, 0755u) << "a folder that was there is left as it was";

  EXPECT_TRUE(EnterFolder(target, error)) << "an existing folder: " << error;
}

// The first path has a regular file in the middle, the second has one as its last part. Both must
// fail with the same system reason.
TEST(DataFolder, AFolderThatCannotBeMadeOrEnteredIsNamedWithTheReason) {
  const TempFolder start(true);
  start.Write("file", "x");
  const struct {
    std::string path;
    std::string reason;
  } cases[] = {
      {start.File("file/prallino"), "Not a directory"},
      {start.File("file"), "Not a directory"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(EnterFolder(c.path, error)) << c.path;
    EXPECT_EQ(error, "option --xdg: cannot use the folder " + c.path + ": " + c.reason);
    // A failed attempt must not leave the process in another folder.
    EXPECT_EQ(std::filesystem::current_path(), start.path());
  }
}

// A path that fails part of the way down takes away the folders made for it, and only those.
TEST(DataFolder, AFolderThatCannotBeMadeLeavesNoneOfTheFoldersMadeForIt) {
  const TempFolder start(true);
  start.Write("file", "x");
  std::filesystem::create_directory(start.path() / "kept");
  // Each round adds 101 characters, so the whole path outgrows PATH_MAX while every single name
  // stays short. The first folders can therefore still be made before the path fails.
  std::string deep = start.File("kept/new");
  while (deep.size() <= PATH_MAX) deep += "/" + std::string(100, 'd');
  const struct {
    std::string path;
    std::string reason;
  } cases[] = {
      {deep + "/prallino", "File name too long"},
      {start.File("kept/new/../../file/prallino"), "Not a directory"},
  };
  // In the second case, ".." can be followed only once kept/new exists, so that folder is made
  // first and the path then fails at the regular file.
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(EnterFolder(c.path, error));
    EXPECT_EQ(error, "option --xdg: cannot use the folder " + c.path + ": " + c.reason);
    EXPECT_EQ(std::filesystem::current_path(), start.path());
    EXPECT_TRUE(std::filesystem::is_directory(start.path() / "kept")) << "a folder that was there stays";
    // Checking the topmost new folder is enough, since the others made for the path lie below it.
    EXPECT_FALSE(std::filesystem::exists(start.path() / "kept/new")) << c.reason;
    EXPECT_EQ(start.Read("file"), "x");
  }
}

// Relative paths get the folder current at the time of the call put in front, so anchoring has to
// come before the program enters its data folder. Absolute paths stay as given.
TEST(DataFolder, RelativeOptionPathsKeepNamingWhatTheyNamedAtTheStart) {
  const TempFolder start(true);
  PlatformOptions options;
  options.script = "s.txt";
  options.trace = "/abs/t.jsonl";
  options.soundLog = "logs/s.log";
  options.shots = "shots";
  options.record = "run.jnl";
  options.replay = "old/run.jnl";
  AnchorOptionPaths(options);
  EXPECT_EQ(options.script, start.File("s.txt"));
  EXPECT_EQ(options.trace, "/abs/t.jsonl");
  EXPECT_EQ(options.soundLog, start.File("logs/s.log"));
  EXPECT_EQ(options.shots, start.File("shots"));
  EXPECT_EQ(options.record, start.File("run.jnl"));
  EXPECT_EQ(options.replay, start.File("old/run.jnl"));

  PlatformOptions defaults;
  AnchorOptionPaths(defaults);
  EXPECT_EQ(defaults.shots, ".") << "shots go to the data folder by default";
  EXPECT_TRUE(defaults.trace.empty());
}

// Every option of the table that names a file or folder is anchored, whatever its kind.
TEST(DataFolder, EveryFileAndFolderOptionOfTheTableIsAnchored) {
  const TempFolder start(true);
  for (const OptionSpec& option : OptionTable()) {
    if (option.kind != OptionKind::File && option.kind != OptionKind::Folder) continue;
    // Stops the test here, because using a null member pointer below would be undefined.
    ASSERT_NE(option.path, nullptr) << option.name;
    // New options for each round, so only the path under test is set.
    PlatformOptions options;
    // option.path points to a member of PlatformOptions, so this sets whichever string the table
    // entry names.
    options.*option.path = "rel/name";
    AnchorOptionPaths(options);
    EXPECT_EQ(options.*option.path, start.File("rel/name")) << option.name;
  }
}

// Home is matched by whole path parts: "/home/adam" begins with "/home/ada", but the next
// character is not a slash. A slash at the end of home makes no difference, and a home of "/" or
// none leaves the folder as it is.
TEST(DataFolder, IsShownWithHomeAsTilde) {
  const struct {
    const char* folder;
    const char* home;
    const char* shown;
  } cases[] = {
      {"/home/ada/.local/share/prallino", "/home/ada", "~/.local/share/prallino"},
      {"/home/ada/.local/share/prallino", "/home/ada/", "~/.local/share/prallino"},
      {"/home/ada", "/home/ada", "~"},
      {"/home/adam/prallino", "/home/ada", "/home/adam/prallino"},  // another folder that starts alike
      {"/srv/data/prallino", "/home/ada", "/srv/data/prallino"},
      {"/srv/data/prallino", nullptr, "/srv/data/prallino"},
      {"/srv/data/prallino", "/", "/srv/data/prallino"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ShownFolder(c.folder, c.home), c.shown) << c.folder << " " << (c.home ? c.home : "unset");
  }
}

}  // namespace
