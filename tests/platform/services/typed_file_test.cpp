// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/services/typed_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <string>
#include <vector>

#include "services_fixture.h"

namespace {

constexpr std::size_t kTable = 10340;  // the high-score table: one record

std::vector<std::uint8_t> Pattern(std::uint8_t seed) {
  std::vector<std::uint8_t> bytes(kTable);
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(seed + i * 7);
  return bytes;
}
std::string AsText(const std::vector<std::uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

// Saves one record as the program does; returns the first non-zero I/O result.
int Save(const std::string& path, const std::vector<std::uint8_t>& record) {
  TypedFile f;
  Assign(f, path);
  Rewrite(f, kTable);
  if (int r = IOResult(); r != 0) return r;
  WriteRecord(f, record.data());
  Close(f);
  return IOResult();
}

// Loads one record as the program does; returns the first non-zero I/O result.
int Load(const std::string& path, std::vector<std::uint8_t>& record) {
  record.assign(kTable, 0);
  TypedFile f;
  Assign(f, path);
  Reset(f, kTable);
  if (int r = IOResult(); r != 0) return r;
  ReadRecord(f, record.data());
  Close(f);
  return IOResult();
}

class TypedFileTest : public ::testing::Test {
 protected:
  void SetUp() override { StartServices(); }
  TempFolder folder;
};

TEST_F(TypedFileTest, SaveThenLoadGivesTheSameBytesAndTwoSavesAreIdentical) {
  const auto table = Pattern(3);
  ASSERT_EQ(Save(folder.File("PRALLINO.RES"), table), 0);
  const std::string first = folder.Read("PRALLINO.RES");
  EXPECT_EQ(first, AsText(table));
  ASSERT_EQ(Save(folder.File("PRALLINO.RES"), table), 0);
  EXPECT_EQ(folder.Read("PRALLINO.RES"), first);
  std::vector<std::uint8_t> back;
  ASSERT_EQ(Load(folder.File("PRALLINO.RES"), back), 0);
  EXPECT_EQ(back, table);
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"PRALLINO.RES"});
}

TEST_F(TypedFileTest, LoadResults) {
  struct Case {
    const char* what;
    std::string content;  // empty name below: no file at all
    bool create;
    int result;
  };
  const Case cases[] = {
      {"missing file", "", false, 2},
      {"empty file", "", true, 100},
      {"one byte short", std::string(kTable - 1, 'x'), true, 100},
      {"exact size", std::string(kTable, 'x'), true, 0},
      {"longer file: the rest is ignored", std::string(kTable + 5, 'x'), true, 0},
  };
  for (const Case& c : cases) {
    std::error_code ec;
    std::filesystem::remove(folder.File("R.RES"), ec);
    if (c.create) folder.Write("R.RES", c.content);
    std::vector<std::uint8_t> record;
    EXPECT_EQ(Load(folder.File("R.RES"), record), c.result) << c.what;
  }
  std::vector<std::uint8_t> record;
  EXPECT_EQ(Load(folder.File("no-such-dir/R.RES"), record), 3);
  EXPECT_EQ(Save(folder.File("no-such-dir/R.RES"), Pattern(0)), 3);
}

TEST_F(TypedFileTest, ReadOnlyFileIsRefusedForLoadAndSaveAndStaysAsItWas) {
  folder.Write("PRALLINO.RES", AsText(Pattern(1)));
  ASSERT_EQ(chmod(folder.File("PRALLINO.RES").c_str(), 0444), 0);
  std::vector<std::uint8_t> record;
  EXPECT_EQ(Load(folder.File("PRALLINO.RES"), record), 5);
  EXPECT_EQ(Save(folder.File("PRALLINO.RES"), Pattern(2)), 5);
  EXPECT_EQ(folder.Read("PRALLINO.RES"), AsText(Pattern(1)));
  EXPECT_EQ(folder.Names().size(), 1u);
}

TEST_F(TypedFileTest, FailedWriteKeepsTheOldFileAndReportsTheFailure) {
  folder.Write("PRALLINO.RES", AsText(Pattern(1)));
  for (long allowed : {0L, 517L, static_cast<long>(kTable) - 1}) {
    SimulateDiskFullAfter(allowed);
    TypedFile f;
    Assign(f, folder.File("PRALLINO.RES"));
    Rewrite(f, kTable);
    ASSERT_EQ(IOResult(), 0);
    const auto table = Pattern(9);
    WriteRecord(f, table.data());
    Close(f);
    EXPECT_EQ(IOResult(), 101) << allowed;
    EXPECT_EQ(f.fd, -1);
    EXPECT_EQ(folder.Read("PRALLINO.RES"), AsText(Pattern(1))) << allowed;
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"PRALLINO.RES"}) << "temporary file left";
  }
  SimulateDiskFullAfter(-1);
  EXPECT_EQ(Save(folder.File("PRALLINO.RES"), Pattern(9)), 0);
  EXPECT_EQ(folder.Read("PRALLINO.RES"), AsText(Pattern(9)));
}

TEST_F(TypedFileTest, OldFileStaysWholeUntilTheNewOneIsClosed) {
  folder.Write("PRALLINO.RES", AsText(Pattern(1)));
  ASSERT_EQ(chmod(folder.File("PRALLINO.RES").c_str(), 0640), 0);
  TypedFile f;
  Assign(f, folder.File("PRALLINO.RES"));
  Rewrite(f, kTable);
  const auto table = Pattern(4);
  WriteRecord(f, table.data());
  ASSERT_EQ(IOResult(), 0);
  // A run that stopped here would leave the old results in place.
  EXPECT_EQ(folder.Read("PRALLINO.RES"), AsText(Pattern(1)));
  Close(f);
  EXPECT_EQ(IOResult(), 0);
  EXPECT_EQ(folder.Read("PRALLINO.RES"), AsText(table));
  struct stat st {};
  ASSERT_EQ(stat(folder.File("PRALLINO.RES").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST_F(TypedFileTest, AWaitingResultStopsLaterOperationsUntilItIsRead) {
  folder.Write("GOOD.RES", AsText(Pattern(1)));
  TypedFile missing;
  Assign(missing, folder.File("MISSING.RES"));
  Reset(missing, kTable);  // 2, not read yet
  TypedFile good;
  Assign(good, folder.File("GOOD.RES"));
  Reset(good, kTable);
  EXPECT_EQ(good.fd, -1) << "opened although a result was waiting";
  EXPECT_EQ(IOResult(), 2);
  EXPECT_EQ(IOResult(), 0);

  std::vector<std::uint8_t> record(kTable);
  ReadRecord(good, record.data());
  EXPECT_EQ(IOResult(), 103);
  Close(good);
  EXPECT_EQ(IOResult(), 103);
  WriteRecord(good, record.data());
  EXPECT_EQ(IOResult(), 103);
}

}  // namespace
