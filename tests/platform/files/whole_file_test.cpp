// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/files/whole_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/as_user.h"
#include "support/files.h"

namespace {

// Links planted where the temporary file might go are neither followed nor
// removed; the bytes reach the file named, and nothing of ours is left beside it.
TEST(WholeFile, WritingFollowsNoPlantedLinkAndLeavesNothingBehind) {
  TempFolder folder;
  folder.Write("victim", "keep");
  const std::string target = folder.File("shot.png");
  const std::vector<std::string> planted = {target + ".tmp", target + "." + std::to_string(getpid()) + "-0.tmp"};
  for (const std::string& link : planted) std::filesystem::create_symlink(folder.File("victim"), link);

  ASSERT_TRUE(WriteWholeFile(target, "new bytes"));
  EXPECT_EQ(folder.Read("shot.png"), "new bytes");
  EXPECT_EQ(folder.Read("victim"), "keep");
  for (const std::string& link : planted) EXPECT_TRUE(std::filesystem::is_symlink(link)) << link;
  EXPECT_EQ(folder.Names().size(), 4u);

  std::string read;
  ASSERT_TRUE(ReadWholeFile(target, read));
  EXPECT_EQ(read, "new bytes");
  // A folder that does not exist: false, and nothing made.
  EXPECT_FALSE(WriteWholeFile(folder.File("missing/shot.png"), "x"));
  EXPECT_FALSE(ReadWholeFile(folder.File("missing/shot.png"), read));
  EXPECT_EQ(folder.Names().size(), 4u);
}

// A link at the name itself is followed only when this user made it: another user's link
// makes the write fail, and it and its target stay as they were.
TEST(WholeFile, OnlyThisUsersOwnLinkAtTheNameIsFollowed) {
  TempFolder folder;
  folder.Write("mine", "old");
  const std::string own = folder.File("own.png");
  std::filesystem::create_symlink(folder.File("mine"), own);
  ASSERT_TRUE(WriteWholeFile(own, "new bytes"));
  EXPECT_EQ(folder.Read("mine"), "new bytes");
  EXPECT_TRUE(std::filesystem::is_symlink(own));
  struct stat st {};
  ASSERT_EQ(stat(folder.File("mine").c_str(), &st), 0);
  const mode_t mask = umask(0);
  umask(mask);
  EXPECT_EQ(st.st_mode & 0777, 0666u & ~mask);

  if (!CanBecomeNobody()) GTEST_SKIP() << "needs root to plant a link as nobody";
  ASSERT_EQ(chmod(folder.path().c_str(), 01777), 0);
  folder.Write("victim", "keep");
  const std::string theirs = folder.File("theirs.png");
  const std::string victim = folder.File("victim");
  ASSERT_EQ(AsNobody([&] { return symlink(victim.c_str(), theirs.c_str()) == 0 ? 0 : 1; }), 0);
  EXPECT_FALSE(WriteWholeFile(theirs, "new bytes"));
  EXPECT_EQ(folder.Read("victim"), "keep");
  EXPECT_EQ(std::filesystem::read_symlink(theirs).string(), victim);
  EXPECT_EQ(folder.Names().size(), 4u);
}

}  // namespace
