// SPDX-License-Identifier: GPL-2.0-or-later
// The sound log: one flushed line per speaker call.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/harness/sound_log.h"
#include "support/files.h"

namespace {

TEST(SoundLog, WritesEachCallAsOneLineAtOnce) {
  const TempFolder folder;
  const std::filesystem::path path = folder.path() / "sound.log";
  LogToneOn(1.0, 440);  // no log open: nothing happens
  ASSERT_TRUE(OpenSoundLog(path.string()));
  LogToneOn(1234.5, 1000);
  LogToneOff(1240);
  LogToneOn(0.0004, 19);
  // Read while the log is still open: every line is already in the file.
  EXPECT_EQ(ReadFile(path), "1234.500 on 1000\n1240.000 off\n0.000 on 19\n");
  ASSERT_TRUE(OpenSoundLog(path.string()));  // a new log starts empty
  LogToneOff(5);
  CloseSoundLog();
  LogToneOff(6);
  EXPECT_EQ(ReadFile(path), "5.000 off\n");
  std::filesystem::remove(path);
  EXPECT_FALSE(OpenSoundLog((path.parent_path() / "no-such-folder" / "x.log").string()));
  LogToneOff(7);  // after a failed open there is no log
}

}  // namespace
