// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/services/typed_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "as_user.h"
#include "platform/services/signals.h"
#include "services_fixture.h"

namespace {

constexpr std::size_t kTable = 10340;  // the high-score table: one record

// Each byte is the seed plus seven times its index, modulo 256: seed 3 gives 3, 10, 17. Two
// different seeds differ at every position, so a half-written mix of old and new equals neither.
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
  // IOResult clears what it returns, so a failed Rewrite is reported here. A failure in
  // WriteRecord is not read until after Close; it waits and comes out as the final result.
  if (int r = IOResult(); r != 0) return r;
  WriteRecord(f, record.data());
  Close(f);
  return IOResult();
}

// Loads one record as the program does; returns the first non-zero I/O result.
int Load(const std::string& path, std::vector<std::uint8_t>& record) {
  // ReadRecord fills a whole record through a bare pointer, so the buffer must have its full size
  // beforehand.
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
  // GoogleTest builds a new fixture for each test, so every test starts with a folder object of
  // its own.
  TempFolder folder;
};

TEST_F(TypedFileTest, SaveThenLoadGivesTheSameBytesAndTwoSavesAreIdentical) {
  const auto table = Pattern(3);
  ASSERT_EQ(Save(folder.File("PRALLINO.RES"), table), 0);
  const std::string first = folder.Read("PRALLINO.RES");
  EXPECT_EQ(first, AsText(table));
  // The first save created the file; this one replaces an existing file, and must leave the same
  // bytes.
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
  // A record counts only when complete: one byte short gives the same 100 as an empty file, while
  // five bytes too many do no harm because a single record is read.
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
  // A missing folder is told apart from a missing file: 3 here, 2 in the table above.
  EXPECT_EQ(Load(folder.File("no-such-dir/R.RES"), record), 3);
  EXPECT_EQ(Save(folder.File("no-such-dir/R.RES"), Pattern(0)), 3);
}

TEST_F(TypedFileTest, ReadOnlyFileIsRefusedForLoadAndSaveAndStaysAsItWas) {
  folder.Write("PRALLINO.RES", AsText(Pattern(1)));
  ASSERT_EQ(chmod(folder.File("PRALLINO.RES").c_str(), 0444), 0);
  std::vector<std::uint8_t> record;
  // Loading is refused too, although the file may be read: the expected 5 means that Reset also
  // asks for the right to write. The test does not skip for root, whom the kernel would not stop
  // by the mode alone.
  EXPECT_EQ(Load(folder.File("PRALLINO.RES"), record), 5);
  EXPECT_EQ(Save(folder.File("PRALLINO.RES"), Pattern(2)), 5);
  EXPECT_EQ(folder.Read("PRALLINO.RES"), AsText(Pattern(1)));
  EXPECT_EQ(folder.Names().size(), 1u);
}

TEST_F(TypedFileTest, FailedWriteKeepsTheOldFileAndReportsTheFailure) {
  folder.Write("PRALLINO.RES", AsText(Pattern(1)));
  // The budgets stop the write before the first byte, in the middle, and one byte before the end;
  // each round sets its budget anew.
  for (long allowed : {0L, 517L, static_cast<long>(kTable) - 1}) {
    SimulateDiskFullAfter(allowed);
    TypedFile f;
    Assign(f, folder.File("PRALLINO.RES"));
    Rewrite(f, kTable);
    // Rewrite itself still succeeds with no room at all; the failure may show only from
    // WriteRecord on.
    ASSERT_EQ(IOResult(), 0);
    const auto table = Pattern(9);
    WriteRecord(f, table.data());
    Close(f);
    EXPECT_EQ(IOResult(), 101) << allowed;
    // A failed save must still give up its descriptor.
    EXPECT_EQ(f.fd, -1);
    EXPECT_EQ(folder.Read("PRALLINO.RES"), AsText(Pattern(1))) << allowed;
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"PRALLINO.RES"}) << "temporary file left";
  }
  // A negative budget lifts the limit, without which the save below would fail as well.
  SimulateDiskFullAfter(-1);
  EXPECT_EQ(Save(folder.File("PRALLINO.RES"), Pattern(9)), 0);
  EXPECT_EQ(folder.Read("PRALLINO.RES"), AsText(Pattern(9)));
}

TEST_F(TypedFileTest, OldFileStaysWholeUntilTheNewOneIsClosed) {
  folder.Write("PRALLINO.RES", AsText(Pattern(1)));
  // The mode differs from what a new file commonly gets, so the check at the end shows that it was
  // carried over from the old file.
  ASSERT_EQ(chmod(folder.File("PRALLINO.RES").c_str(), 0640), 0);
  TypedFile f;
  Assign(f, folder.File("PRALLINO.RES"));
  Rewrite(f, kTable);
  const auto table = Pattern(4);
  WriteRecord(f, table.data());
  ASSERT_EQ(IOResult(), 0);
  // A run that stopped here would leave the old results in place.
  EXPECT_EQ(folder.Read("PRALLINO.RES"), AsText(Pattern(1)));
  // Close is the step that makes the new record appear under the real name.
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
  // The first read returns the waiting 2 and clears it, so the second returns 0. Reset on the good
  // file was skipped and left no result of its own.
  EXPECT_EQ(IOResult(), 2);
  EXPECT_EQ(IOResult(), 0);

  // The good file was never opened, so each operation gives 103. The result is read after every
  // call, since a waiting one would make the next call do nothing.
  std::vector<std::uint8_t> record(kTable);
  ReadRecord(good, record.data());
  EXPECT_EQ(IOResult(), 103);
  Close(good);
  EXPECT_EQ(IOResult(), 103);
  WriteRecord(good, record.data());
  EXPECT_EQ(IOResult(), 103);
}

// The names in a folder, sorted.
std::vector<std::string> ReadNames(const std::filesystem::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) names.push_back(entry.path().filename());
  // A directory is listed in no fixed order, so the names are sorted before they are compared.
  std::sort(names.begin(), names.end());
  return names;
}

// The cases below meet the places a high-score file may be in: other users' files,
// pipes and devices, size limits, folders without room or right, symlinks, leftovers.
class HostileFileTest : public TypedFileTest {
 protected:
  void SetUp() override {
    TypedFileTest::SetUp();
    alarm(60);  // an operation that blocks would otherwise hang the test for ever
  }
  // A pending alarm would outlive the test and end the whole process during a later one.
  void TearDown() override { alarm(0); }

  struct stat Stat(const std::string& name) const {
    struct stat st {};
    // lstat looks at a link itself rather than its target, which the symlink test relies on.
    EXPECT_EQ(lstat(folder.File(name).c_str(), &st), 0) << name;
    return st;
  }
  // The owner is set before the mode because a change of owner may clear special mode bits. Mode 0
  // leaves the mode alone. A failed ASSERT here returns from this helper only, not from the test
  // that called it.
  void Own(const std::string& name, uid_t uid, gid_t gid, mode_t mode) const {
    ASSERT_EQ(lchown(folder.File(name).c_str(), uid, gid), 0);
    if (mode != 0) {
      ASSERT_EQ(chmod(folder.File(name).c_str(), mode), 0);
    }
  }
  std::vector<std::string> SortedNames() const { return ReadNames(folder.path()); }
};

// This has to be a macro: GTEST_SKIP returns from the function it stands in, so inside a helper
// function the test itself would run on.
#define SKIP_UNLESS_NOBODY() \
  if (!CanBecomeNobody()) GTEST_SKIP() << "needs root to run as nobody"

TEST_F(HostileFileTest, AFileThisProcessMayNotWriteIsRefusedNotReplaced) {
  SKIP_UNLESS_NOBODY();
  ASSERT_EQ(chmod(folder.path().c_str(), 0777), 0);  // the folder is everyone's, the file root's
  folder.Write("PRALLINO.RES", AsText(Pattern(1)));
  Own("PRALLINO.RES", 0, 0, 0644);
  const std::string path = folder.File("PRALLINO.RES");
  EXPECT_EQ(AsNobody([&] {
              std::vector<std::uint8_t> record;
              return Load(path, record);
            }),
            5);
  EXPECT_EQ(AsNobody([&] { return Save(path, Pattern(2)); }), 5);
  // Comparing inside EXPECT_TRUE keeps a failure from printing two tables of 10340 bytes.
  EXPECT_TRUE(folder.Read("PRALLINO.RES") == AsText(Pattern(1))) << "PRALLINO.RES";
  // In an open folder nobody could put a new file under this name, but it would then belong to
  // nobody. Owner 0 shows that root's file was not swapped.
  EXPECT_EQ(Stat("PRALLINO.RES").st_uid, 0u);
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"PRALLINO.RES"});
}

TEST_F(HostileFileTest, AReplacedFileKeepsItsOwnerGroupAndMode) {
  SKIP_UNLESS_NOBODY();
  folder.Write("PRALLINO.RES", AsText(Pattern(1)));
  Own("PRALLINO.RES", NobodyUid(), NobodyGid(), 0604);
  // A file newly made by root would belong to root, so the owner and group below can only match if
  // the save hands them over.
  ASSERT_EQ(Save(folder.File("PRALLINO.RES"), Pattern(2)), 0);  // saved by root
  const struct stat st = Stat("PRALLINO.RES");
  EXPECT_EQ(st.st_uid, NobodyUid());
  EXPECT_EQ(st.st_gid, NobodyGid());
  EXPECT_EQ(st.st_mode & 07777, 0604u);
  EXPECT_TRUE(folder.Read("PRALLINO.RES") == AsText(Pattern(2))) << "PRALLINO.RES";
}

TEST_F(HostileFileTest, OnlyRegularFilesAreReadOrReplacedAndNothingWaits) {
  struct Case {
    const char* what;
    std::function<void(const std::string&)> make;
  };
  const Case cases[] = {
      {"a pipe", [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0666), 0); }},
      {"a link to an endless device", [](const std::string& p) { ASSERT_EQ(symlink("/dev/zero", p.c_str()), 0); }},
      {"a link to an empty device", [](const std::string& p) { ASSERT_EQ(symlink("/dev/null", p.c_str()), 0); }},
      {"a folder", [](const std::string& p) { ASSERT_EQ(mkdir(p.c_str(), 0777), 0); }},
  };
  const std::string path = folder.File("PRALLINO.RES");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // remove_all deletes a link itself and does not follow it, so the devices behind the links are
    // not touched.
    std::filesystem::remove_all(path);
    c.make(path);
    std::vector<std::uint8_t> record;
    // Without a check of the file type each case would go wrong in its own way: opening a pipe for
    // reading waits for a writer, /dev/zero delivers a full record of zeros, and /dev/null accepts
    // any save and keeps nothing.
    EXPECT_EQ(Load(path, record), 5);
    EXPECT_EQ(Save(path, Pattern(2)), 5);
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"PRALLINO.RES"});
  }
  // A pipe with a writer that never writes cannot hold the read either.
  std::filesystem::remove_all(path);
  ASSERT_EQ(mkfifo(path.c_str(), 0666), 0);
  // Opening a pipe for both directions does not wait on Linux. While this descriptor is open the
  // pipe has a writer, so a blocking read would wait instead of seeing the end of the file.
  const int writer = open(path.c_str(), O_RDWR | O_NONBLOCK);
  ASSERT_GE(writer, 0);
  std::vector<std::uint8_t> record;
  EXPECT_EQ(Load(path, record), 5);
  close(writer);
}

TEST_F(HostileFileTest, ASaveBeyondTheFileSizeLimitIsAWriteErrorAndKeepsTheOldFile) {
  folder.Write("PRALLINO.RES", AsText(Pattern(1)));
  const std::string path = folder.File("PRALLINO.RES");
  // The limit is set in a child because it would otherwise bind every later test; an ordinary
  // process cannot raise a lowered hard limit again.
  const int result = InChild([&] {
    InstallSignalHandlers();
    // With 4096 bytes allowed and 10340 to write, the limit is met in the middle of the record.
    // The handlers are installed first, since SIGXFSZ ends a process by default.
    const rlimit limit{4096, 4096};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return 126;
    return Save(path, Pattern(2));
  });
  EXPECT_EQ(result, 101) << "128 + 25 is the program ended by SIGXFSZ";
  EXPECT_TRUE(folder.Read("PRALLINO.RES") == AsText(Pattern(1))) << "PRALLINO.RES";
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"PRALLINO.RES"}) << "temporary file left";
}

TEST_F(HostileFileTest, WhereNothingCanBeCreatedTheOldFileIsWrittenInPlace) {
  SKIP_UNLESS_NOBODY();
  ASSERT_EQ(chmod(folder.path().c_str(), 0755), 0);  // root's folder: nobody cannot create in it
  folder.Write("PRALLINO.RES", std::string(20000, 'o'));  // longer: cut to the table
  Own("PRALLINO.RES", NobodyUid(), NobodyGid(), 0644);
  const std::string path = folder.File("PRALLINO.RES");
  // Nobody owns the file but not the folder, so writing into the file is the only way left. The
  // 20000 old bytes must be cut to 10340, or the tail would remain.
  EXPECT_EQ(AsNobody([&] { return Save(path, Pattern(2)); }), 0);
  EXPECT_TRUE(folder.Read("PRALLINO.RES") == AsText(Pattern(2))) << "PRALLINO.RES";
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"PRALLINO.RES"});
  // A write that fails in place is the save error, not a success.
  EXPECT_EQ(AsNobody([&] {
              SimulateDiskFullAfter(100);
              // Only the result is checked: a write in place has no untouched old copy to fall
              // back on.
              return Save(path, Pattern(3));
            }),
            101);
  // Without a file to write in place, the folder's refusal stands.
  EXPECT_EQ(AsNobody([&] { return Save(folder.File("NEW.RES"), Pattern(3)); }), 5);
}

// A small file system of its own, mounted for the test and unmounted whatever happens.
class SmallDisk {
 public:
  explicit SmallDisk(const std::string& at) : at_(at) {
    mkdir(at_.c_str(), 0755);
    // Mounting needs privileges; a refusal is remembered so that the test can skip and the
    // destructor unmounts nothing. In 64 KiB the table fits, and the rest is quickly filled.
    mounted_ = mount("tmpfs", at_.c_str(), "tmpfs", 0, "size=64k") == 0;
  }
  ~SmallDisk() {
    // MNT_DETACH takes the mount out of the tree at once, even if something still holds a file on
    // it.
    if (mounted_) umount2(at_.c_str(), MNT_DETACH);
  }
  bool mounted() const { return mounted_; }

 private:
  std::string at_;
  bool mounted_ = false;
};

TEST_F(HostileFileTest, WithNoRoomForASecondCopyTheOldFileIsWrittenInPlace) {
  // As a local, the disk is unmounted when the test body ends, before the fixture's folder member
  // is destroyed.
  SmallDisk disk(folder.File("disk"));
  if (!disk.mounted()) GTEST_SKIP() << "cannot mount a small file system here";
  folder.Write("disk/PRALLINO.RES", AsText(Pattern(1)));
  {  // fill every byte that is left
    std::ofstream fill(folder.File("disk/fill"), std::ios::binary);
    const std::string block(4096, 'f');
    // The loop runs until a write fails. The end of the block then closes the stream, so no
    // buffered bytes are left to go out during the save.
    while (fill.write(block.data(), block.size())) {
    }
  }
  // The old file already owns the space it needs, so a record of the same size fits in place.
  EXPECT_EQ(Save(folder.File("disk/PRALLINO.RES"), Pattern(2)), 0);
  EXPECT_TRUE(folder.Read("disk/PRALLINO.RES") == AsText(Pattern(2))) << "disk/PRALLINO.RES";
  auto names = ReadNames(folder.File("disk"));
  EXPECT_EQ(names, (std::vector<std::string>{"PRALLINO.RES", "fill"}));
}

TEST_F(HostileFileTest, ASymlinkStaysASymlinkAndItsTargetGetsTheResults) {
  ASSERT_EQ(mkdir(folder.File("data").c_str(), 0755), 0);
  folder.Write("data/real.res", AsText(Pattern(1)));
  // A relative target is resolved from the folder that holds the link, not from the current
  // directory.
  ASSERT_EQ(symlink("data/real.res", folder.File("PRALLINO.RES").c_str()), 0);
  ASSERT_EQ(symlink("PRALLINO.RES", folder.File("CHAIN.RES").c_str()), 0);
  ASSERT_EQ(symlink(folder.File("data/new.res").c_str(), folder.File("DANGLING.RES").c_str()), 0);
  // These two links point at each other and never reach a file; saving through them gives 3, as a
  // missing folder does.
  ASSERT_EQ(symlink("LOOP2.RES", folder.File("LOOP1.RES").c_str()), 0);
  ASSERT_EQ(symlink("LOOP1.RES", folder.File("LOOP2.RES").c_str()), 0);

  std::vector<std::uint8_t> record;
  ASSERT_EQ(Load(folder.File("PRALLINO.RES"), record), 0);
  EXPECT_EQ(Save(folder.File("PRALLINO.RES"), Pattern(2)), 0);
  EXPECT_TRUE(folder.Read("data/real.res") == AsText(Pattern(2))) << "data/real.res";
  EXPECT_EQ(Save(folder.File("CHAIN.RES"), Pattern(3)), 0);
  EXPECT_TRUE(folder.Read("data/real.res") == AsText(Pattern(3))) << "data/real.res";
  EXPECT_EQ(Save(folder.File("DANGLING.RES"), Pattern(4)), 0);  // the missing target is made
  EXPECT_TRUE(folder.Read("data/new.res") == AsText(Pattern(4))) << "data/new.res";
  EXPECT_EQ(Save(folder.File("LOOP1.RES"), Pattern(5)), 3);
  for (const char* link : {"PRALLINO.RES", "CHAIN.RES", "DANGLING.RES", "LOOP1.RES"}) {
    // Renaming a new file onto the link's own name would have turned it into a regular file.
    EXPECT_TRUE(S_ISLNK(Stat(link).st_mode)) << link;
  }
  // The target's folder is checked as well, because a temporary file could have been left there.
  EXPECT_EQ(ReadNames(folder.File("data")), (std::vector<std::string>{"new.res", "real.res"}));
  EXPECT_EQ(SortedNames(),
            (std::vector<std::string>{"CHAIN.RES", "DANGLING.RES", "LOOP1.RES", "LOOP2.RES", "PRALLINO.RES", "data"}));
}

TEST_F(HostileFileTest, TemporaryFilesOfProcessesThatAreGoneAreRemovedAtTheNextSave) {
  const int gone = [] {
    const pid_t pid = fork();
    if (pid == 0) _exit(0);
    // The child must be reaped: until then a finished process still counts as existing, and its
    // number would not look gone.
    waitpid(pid, nullptr, 0);
    return static_cast<int>(pid);
  }();
  // Only the first name has all that removal asks for: this file's name, a process that is gone,
  // and a number after the dash. The others each miss one point: a living parent, no dash and
  // number, another file's name.
  const std::string dead = ".PRALLINO.RES." + std::to_string(gone) + "-7.tmp";
  const std::string alive = ".PRALLINO.RES." + std::to_string(getppid()) + "-1.tmp";
  const std::string notOurs = ".PRALLINO.RES." + std::to_string(gone) + ".tmp";
  const std::string otherFile = ".OTHER.RES." + std::to_string(gone) + "-1.tmp";
  for (const std::string& name : {dead, alive, notOurs, otherFile}) folder.Write(name, "half");
  ASSERT_EQ(Save(folder.File("PRALLINO.RES"), Pattern(1)), 0);
  auto expected = std::vector<std::string>{"PRALLINO.RES", alive, notOurs, otherFile};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(SortedNames(), expected);
}

TEST_F(HostileFileTest, KeepAsideKeepsTheOldFileUnderTheFirstFreeNumber) {
  ASSERT_EQ(mkdir(folder.File("data").c_str(), 0755), 0);
  folder.Write("data/real.res", "short");
  folder.Write("data/real.res.bak", "older");
  ASSERT_EQ(symlink("data/real.res", folder.File("PRALLINO.RES").c_str()), 0);
  TypedFile f;
  Assign(f, folder.File("PRALLINO.RES"));
  f.keepAside = true;
  Rewrite(f, kTable);
  const auto table = Pattern(2);
  WriteRecord(f, table.data());
  Close(f);
  EXPECT_EQ(IOResult(), 0);
  // The kept file lies beside the link's target, not beside the link. Since .bak is taken, the
  // number 1 is the first free one.
  EXPECT_EQ(f.keptName, folder.File("data/real.res.bak.1"));
  EXPECT_EQ(folder.Read("data/real.res.bak"), "older");
  EXPECT_EQ(folder.Read("data/real.res.bak.1"), "short");
  EXPECT_TRUE(folder.Read("data/real.res") == AsText(table)) << "data/real.res";
  // Where it cannot be kept (in place, in a folder nobody may create in), it is not replaced.
  if (!CanBecomeNobody()) return;
  ASSERT_EQ(chmod(folder.File("data").c_str(), 0755), 0);
  Own("data/real.res", NobodyUid(), NobodyGid(), 0644);
  const std::string path = folder.File("PRALLINO.RES");
  // Nobody could overwrite this file in place but cannot create the kept copy in root's folder.
  // Rewrite alone must already report the 5, before any record is written.
  EXPECT_EQ(AsNobody([&] {
              TypedFile g;
              Assign(g, path);
              g.keepAside = true;
              Rewrite(g, kTable);
              return IOResult();
            }),
            5);
  EXPECT_TRUE(folder.Read("data/real.res") == AsText(table)) << "data/real.res";
}

}  // namespace
