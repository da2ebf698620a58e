// SPDX-License-Identifier: GPL-2.0-or-later
// The program's own start and end as a scripted run sees them.
#include <gtest/gtest.h>
#include <limits.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/files.h"
#include "support/run_program.h"

namespace {

// Runs the program, asking for a sound log too, and expects it refused before anything
// starts: exit code 64, the reason alone on stderr, nothing on stdout, no sound log.
void ExpectRefusedBeforeStart(const RunFolder& folder, std::vector<std::string> args, const std::string& script,
                              const std::string& reason, const std::vector<std::string>& env = {}) {
  args.insert(args.end(), {"--sound-log", "s.log"});
  const ProgramRun run = RunPrallino(folder, args, script, env);
  EXPECT_EQ(run.exitCode, 64);
  EXPECT_EQ(run.err, reason);
  EXPECT_EQ(run.out, "");
  EXPECT_FALSE(std::filesystem::exists(folder.path() / "s.log")) << "nothing may start";
}

TEST(Program, ABadOptionEndsBeforeAnythingStarts) {
  RunFolder folder;
  ExpectRefusedBeforeStart(folder, {"--headless", "--adapter=herc"}, "",
                           "prallino: option --adapter: \"herc\" is not ega, vga or cga\n");
}

TEST(Program, ABadScriptLineNamesTheFileAndLine) {
  RunFolder folder;
  ExpectRefusedBeforeStart(folder, {"--headless"}, "wait 10\n\nmouse fly\n",
                           "prallino: script.txt:3: mouse needs move, down, up or click\n");
}

TEST(Program, AMissingScriptIsNamed) {
  RunFolder folder;
  ExpectRefusedBeforeStart(folder, {"--headless", "--script", "none.txt"}, "",
                           "prallino: none.txt: cannot read the script\n");
}

// A folder opens like a file but cannot be read: it must not pass for an empty script.
TEST(Program, AScriptThatCannotBeReadIsNamedAndNothingStarts) {
  RunFolder folder;
  std::filesystem::create_directory(folder.path() / "scripts");
  ExpectRefusedBeforeStart(folder, {"--headless", "--script", "scripts"}, "",
                           "prallino: scripts: cannot read the script: not a regular file\n");
}

// The start of a game, a shot and Q: the emergency stop saves the result.
const char kGameAndStop[] =
    "wait 200\nkey SPACE\nwait 50\nkey RET\nwait 50\nkey RET\nwait 50\ntype Hans\nkey RET\nwait 50\n"
    "key SPACE\nwait 50\nkey SPACE\nwait 50\nkey RET\nwait 100\nshot field.png\nkey Q\n";

TEST(Program, WithXdgTheFilesGoIntoTheDataFolderAndTheOptionsNameFilesOfTheStart) {
  const RunFolder folder;
  const struct {
    std::vector<std::string> env;
    std::filesystem::path data;
  } cases[] = {
      {{"XDG_DATA_HOME=" + folder.File("data")}, folder.path() / "data/prallino"},
      {{"XDG_DATA_HOME=", "HOME=" + folder.File("home")}, folder.path() / "home/.local/share/prallino"},
  };
  for (const auto& c : cases) {
    const ProgramRun run = RunPrallino(folder, {"--headless", "--xdg", "--trace", "t.jsonl"}, kGameAndStop, c.env);
    EXPECT_EQ(run.exitCode, 2) << run.err;
    EXPECT_EQ(ReadFile(c.data / "PRALLINO.RES").size(), 10340u) << c.data;
    EXPECT_TRUE(std::filesystem::exists(c.data / "field.png")) << c.data;
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "PRALLINO.RES"));
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "field.png"));
    EXPECT_FALSE(folder.Read("t.jsonl").empty()) << "the trace stays where it was named";
    std::filesystem::remove(folder.path() / "t.jsonl");
  }
  // Without the option, the current directory as always.
  const ProgramRun plain = RunPrallino(folder, {"--headless"}, kGameAndStop);
  EXPECT_EQ(plain.exitCode, 2) << plain.err;
  EXPECT_EQ(folder.Read("PRALLINO.RES").size(), 10340u);
}

TEST(Program, WithXdgAFolderThatCannotBeUsedEndsBeforeAnythingStarts) {
  RunFolder folder;
  folder.Write("file", "");
  ExpectRefusedBeforeStart(folder, {"--headless", "--xdg"}, "wait 10\n",
                           "prallino: option --xdg: cannot use the folder " + folder.File("file") +
                               "/prallino: Not a directory\n",
                           {"XDG_DATA_HOME=" + folder.File("file")});
  ExpectRefusedBeforeStart(folder, {"--headless", "--xdg"}, "wait 10\n",
                           "prallino: option --xdg: neither XDG_DATA_HOME nor HOME names an absolute folder\n",
                           {"-XDG_DATA_HOME", "-HOME"});
  // Longer than a path may be: the folders made on the way down are taken away again.
  std::string deep = folder.File("data");
  while (deep.size() <= PATH_MAX) deep += "/" + std::string(100, 'd');
  ExpectRefusedBeforeStart(folder, {"--headless", "--xdg"}, "wait 10\n",
                           "prallino: option --xdg: cannot use the folder " + deep +
                               "/prallino: File name too long\n",
                           {"XDG_DATA_HOME=" + deep});
  EXPECT_FALSE(std::filesystem::exists(folder.path() / "data"));
}

TEST(Program, OutsideTextInAMessageStaysOnOneLine) {
  RunFolder folder;
  ExpectRefusedBeforeStart(folder, {"--headless", "--script", "no\nne\x1B[2J.txt"}, "",
                           "prallino: no\\nne\\x1B[2J.txt: cannot read the script\n");
}

TEST(Program, HelpAndVersionPrintAndEnd) {
  RunFolder folder;
  const ProgramRun version = RunPrallino(folder, {"--version"}, "");
  EXPECT_EQ(version.exitCode, 0);
  EXPECT_EQ(version.out, std::string("PRALLINO ") + PRALLINO_VERSION + "\n");
  const ProgramRun help = RunPrallino(folder, {"--help"}, "");
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_NE(help.out.find("--ticks-per-second"), std::string::npos);
}

TEST(Program, AScriptThatRunsOutEndsWithThree) {
  RunFolder folder;
  const ProgramRun run = RunPrallino(folder, {"--headless", "--clock", "1991-03-05 09:05:07.00"}, "wait 500\n");
  EXPECT_EQ(run.exitCode, 3);
  EXPECT_EQ(run.err, "script ended\n");
  EXPECT_FALSE(std::filesystem::exists(folder.path() / "PRALLINO.RES")) << "nothing is saved";
}

// In a game with the mouse, the program holds a pressed button until its release;
// the script ends with the button down and a key that the program never reads.
TEST(Program, AScriptEndingOnAHeldButtonWithAKeyUnreadEndsWithThree) {
  RunFolder folder;
  const ProgramRun run = RunPrallino(folder, {"--headless", "--clock", "1991-03-05 09:05:07.00"},
                                     "wait 200\nkey SPACE\nwait 50\nkey j\nwait 50\nkey RET\nwait 50\n"
                                     "type Maus\nkey RET\nwait 50\nkey SPACE\nwait 50\nkey SPACE\nwait 50\n"
                                     "mouse click left\nwait 50\nmouse down left\nwait 50\nkey a\n");
  EXPECT_EQ(run.exitCode, 3);
  EXPECT_EQ(run.err, "script ended\n");
}

}  // namespace
