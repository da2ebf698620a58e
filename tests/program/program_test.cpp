// The program's own start and end as a scripted run sees them.
#include <gtest/gtest.h>

#include "support/run_program.h"

namespace {

TEST(Program, ABadOptionEndsBeforeAnythingStarts) {
  RunFolder folder;
  const ProgramRun run = RunPrallino(folder, {"--headless", "--adapter=herc"}, "");
  EXPECT_EQ(run.exitCode, 64);
  EXPECT_EQ(run.err, "prallino: option --adapter: \"herc\" is not ega, vga or cga\n");
  EXPECT_EQ(run.out, "");
}

TEST(Program, ABadScriptLineNamesTheFileAndLine) {
  RunFolder folder;
  const ProgramRun run = RunPrallino(folder, {"--headless", "--sound-log", "s.log"}, "wait 10\n\nmouse fly\n");
  EXPECT_EQ(run.exitCode, 64);
  EXPECT_EQ(run.err, "prallino: script.txt:3: mouse needs move, down, up or click\n");
  EXPECT_FALSE(std::filesystem::exists(folder.path() / "s.log")) << "nothing may start";
}

TEST(Program, AMissingScriptIsNamed) {
  RunFolder folder;
  const ProgramRun run = RunPrallino(folder, {"--headless", "--script", "none.txt"}, "");
  EXPECT_EQ(run.exitCode, 64);
  EXPECT_EQ(run.err, "prallino: none.txt: cannot read the script\n");
}

// A folder opens like a file but cannot be read: it must not pass for an empty script.
TEST(Program, AScriptThatCannotBeReadIsNamedAndNothingStarts) {
  RunFolder folder;
  std::filesystem::create_directory(folder.path() / "scripts");
  const ProgramRun run = RunPrallino(folder, {"--headless", "--script", "scripts", "--sound-log", "s.log"}, "");
  EXPECT_EQ(run.exitCode, 64);
  EXPECT_EQ(run.err, "prallino: scripts: cannot read the script\n");
  EXPECT_EQ(run.out, "");
  EXPECT_FALSE(std::filesystem::exists(folder.path() / "s.log"));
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

}  // namespace
