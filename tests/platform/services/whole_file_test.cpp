// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/services/whole_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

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

}  // namespace
