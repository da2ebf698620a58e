// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/files/typed_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/files/typed_file_feed.h"
#include "platform/world/signals.h"
#include "support/as_user.h"
#include "support/services_fixture.h"

namespace {

constexpr std::size_t kTable = 10340;  // the high-score table: one record

std::vector<std::uint8_t> Pattern(std::uint8_t seed) {
  std::vector<std::uint8_t> bytes(kTable);
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(seed + i * 7);
  return bytes;
}
std::string AsText(const std::vector<std::uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

// What a save asks for besides the record.
struct SaveWith {
  bool keepAside = false;
  bool lock = false;
};

// Saves one record as the program does; returns the first non-zero I/O result.
int Save(const std::string& path, const std::vector<std::uint8_t>& record, SaveWith with = {}) {
  TypedFile f;
  Assign(f, path);
  f.keepAside = with.keepAside;
  f.lock = with.lock;
  Rewrite(f, kTable);
  int result = IOResult();
  if (result == 0) {
    WriteRecord(f, record.data());
    Close(f);
    result = IOResult();
  }
  Unlock(f);
  return result;
}

// Loads one record as the program does; returns the first non-zero I/O result.
int Load(const std::string& path, std::vector<std::uint8_t>& record, bool lock = false) {
  record.assign(kTable, 0);
  TypedFile f;
  Assign(f, path);
  f.lock = lock;
  Reset(f, kTable);
  int result = IOResult();
  if (result == 0) {
    ReadRecord(f, record.data());
    Close(f);
    result = IOResult();
  }
  Unlock(f);
  return result;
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

// The names in a folder, sorted.
std::vector<std::string> ReadNames(const std::filesystem::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) names.push_back(entry.path().filename());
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
  void TearDown() override { alarm(0); }

  struct stat Stat(const std::string& name) const {
    struct stat st {};
    EXPECT_EQ(lstat(folder.File(name).c_str(), &st), 0) << name;
    return st;
  }
  void Own(const std::string& name, uid_t uid, gid_t gid, mode_t mode) const {
    ASSERT_EQ(lchown(folder.File(name).c_str(), uid, gid), 0);
    if (mode != 0) {
      ASSERT_EQ(chmod(folder.File(name).c_str(), mode), 0);
    }
  }
  std::vector<std::string> SortedNames() const { return ReadNames(folder.path()); }
};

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
  EXPECT_TRUE(folder.Read("PRALLINO.RES") == AsText(Pattern(1))) << "PRALLINO.RES";
  EXPECT_EQ(Stat("PRALLINO.RES").st_uid, 0u);
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"PRALLINO.RES"});
}

TEST_F(HostileFileTest, AReplacedFileKeepsItsOwnerGroupAndMode) {
  SKIP_UNLESS_NOBODY();
  folder.Write("PRALLINO.RES", AsText(Pattern(1)));
  Own("PRALLINO.RES", NobodyUid(), NobodyGid(), 0604);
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
    std::filesystem::remove_all(path);
    c.make(path);
    std::vector<std::uint8_t> record;
    EXPECT_EQ(Load(path, record), 5);
    EXPECT_EQ(Save(path, Pattern(2)), 5);
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"PRALLINO.RES"});
  }
  // A pipe with a writer that never writes cannot hold the read either.
  std::filesystem::remove_all(path);
  ASSERT_EQ(mkfifo(path.c_str(), 0666), 0);
  const int writer = open(path.c_str(), O_RDWR | O_NONBLOCK);
  ASSERT_GE(writer, 0);
  std::vector<std::uint8_t> record;
  EXPECT_EQ(Load(path, record), 5);
  close(writer);
}

TEST_F(HostileFileTest, ASaveBeyondTheFileSizeLimitIsAWriteErrorAndKeepsTheOldFile) {
  folder.Write("PRALLINO.RES", AsText(Pattern(1)));
  const std::string path = folder.File("PRALLINO.RES");
  const int result = InChild([&] {
    InstallSignalHandlers();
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
  folder.Write("PRALLINO.RES", std::string(100, 'o'));  // short: written over, the rest cut
  Own("PRALLINO.RES", NobodyUid(), NobodyGid(), 0644);
  const std::string path = folder.File("PRALLINO.RES");
  EXPECT_EQ(AsNobody([&] { return Save(path, Pattern(2)); }), 0);
  EXPECT_TRUE(folder.Read("PRALLINO.RES") == AsText(Pattern(2))) << "PRALLINO.RES";
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"PRALLINO.RES"});
  // A write that fails in place is the save error, not a success.
  EXPECT_EQ(AsNobody([&] {
              SimulateDiskFullAfter(100);
              return Save(path, Pattern(3));
            }),
            101);
  // Without a file to write in place, the folder's refusal stands.
  EXPECT_EQ(AsNobody([&] { return Save(folder.File("NEW.RES"), Pattern(3)); }), 5);

  // A longer file would lose its end, and there is no place to keep it aside: it stays.
  folder.Write("PRALLINO.RES", std::string(20000, 'o'));
  EXPECT_EQ(AsNobody([&] { return Save(path, Pattern(4)); }), 101);
  EXPECT_EQ(folder.Read("PRALLINO.RES"), std::string(20000, 'o'));
  // A file with a second name would change under that name too: it is refused.
  folder.Write("PRALLINO.RES", AsText(Pattern(1)));
  ASSERT_EQ(link(path.c_str(), folder.File("other-name").c_str()), 0);
  EXPECT_EQ(AsNobody([&] { return Save(path, Pattern(4)); }), 5);
  EXPECT_TRUE(folder.Read("other-name") == AsText(Pattern(1))) << "other-name";
  EXPECT_EQ(SortedNames(), (std::vector<std::string>{"PRALLINO.RES", "other-name"}));
}

// A small file system of its own, mounted for the test and unmounted whatever happens.
class SmallDisk {
 public:
  explicit SmallDisk(const std::string& at) : at_(at) {
    mkdir(at_.c_str(), 0755);
    mounted_ = mount("tmpfs", at_.c_str(), "tmpfs", 0, "size=64k") == 0;
  }
  ~SmallDisk() {
    if (mounted_) umount2(at_.c_str(), MNT_DETACH);
  }
  bool mounted() const { return mounted_; }

 private:
  std::string at_;
  bool mounted_ = false;
};

TEST_F(HostileFileTest, WithNoRoomForASecondCopyTheOldFileIsWrittenInPlace) {
  SmallDisk disk(folder.File("disk"));
  if (!disk.mounted()) GTEST_SKIP() << "cannot mount a small file system here";
  folder.Write("disk/PRALLINO.RES", AsText(Pattern(1)));
  {  // fill every byte that is left
    std::ofstream fill(folder.File("disk/fill"), std::ios::binary);
    const std::string block(4096, 'f');
    while (fill.write(block.data(), block.size())) {
    }
  }
  EXPECT_EQ(Save(folder.File("disk/PRALLINO.RES"), Pattern(2)), 0);
  EXPECT_TRUE(folder.Read("disk/PRALLINO.RES") == AsText(Pattern(2))) << "disk/PRALLINO.RES";
  auto names = ReadNames(folder.File("disk"));
  EXPECT_EQ(names, (std::vector<std::string>{"PRALLINO.RES", "fill"}));
}

TEST_F(HostileFileTest, ASymlinkStaysASymlinkAndItsTargetGetsTheResults) {
  ASSERT_EQ(mkdir(folder.File("data").c_str(), 0755), 0);
  folder.Write("data/real.res", AsText(Pattern(1)));
  ASSERT_EQ(symlink("data/real.res", folder.File("PRALLINO.RES").c_str()), 0);
  ASSERT_EQ(symlink("PRALLINO.RES", folder.File("CHAIN.RES").c_str()), 0);
  ASSERT_EQ(symlink(folder.File("data/new.res").c_str(), folder.File("DANGLING.RES").c_str()), 0);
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
    EXPECT_TRUE(S_ISLNK(Stat(link).st_mode)) << link;
  }
  EXPECT_EQ(ReadNames(folder.File("data")), (std::vector<std::string>{"new.res", "real.res"}));
  EXPECT_EQ(SortedNames(),
            (std::vector<std::string>{"CHAIN.RES", "DANGLING.RES", "LOOP1.RES", "LOOP2.RES", "PRALLINO.RES", "data"}));
}

// What a link leads to, or "" for no link.
std::string LinkText(const std::string& path) {
  std::error_code ec;
  const auto text = std::filesystem::read_symlink(path, ec);
  return ec ? std::string() : text.string();
}

// Links another user planted are never followed, whatever the kernel's own rule for sticky
// folders says: the load and the save fail, and the link and its target stay as they were.
// Root follows root's links only, and an ordinary user their own.
TEST_F(HostileFileTest, ALinkOfAnotherUserIsNeitherFollowedNorReplaced) {
  SKIP_UNLESS_NOBODY();
  struct Case {
    const char* what;
    mode_t folderMode;
    bool folderNobodys;
    bool ownLinkFirst;  // this user's own link leads to the other user's
    bool dangling;      // the link points at a file that is not there yet
    bool nobodyRuns;    // nobody runs the game, and the link is root's
  };
  const Case cases[] = {
      {"in a sticky folder everyone may write", 01777, false, false, false, false},
      {"in a folder of the other user", 0755, true, false, false, false},
      {"behind this user's own link", 01777, false, true, false, false},
      {"pointing at a file not there yet", 01777, false, false, true, false},
      {"root's link, the game run by nobody", 01777, false, false, false, true},
  };
  ASSERT_EQ(chmod(folder.path().c_str(), 0755), 0);
  TempFolder outside;
  ASSERT_EQ(chmod(outside.path().c_str(), 0777), 0);
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string dir = "shared" + std::to_string(++n);
    ASSERT_EQ(mkdir(folder.File(dir).c_str(), 0755), 0);
    ASSERT_EQ(chmod(folder.File(dir).c_str(), c.folderMode), 0);
    if (c.folderNobodys) Own(dir, NobodyUid(), NobodyGid(), 0);
    const std::string victim = outside.File("victim" + std::to_string(n));
    outside.Write("victim" + std::to_string(n), "keep");
    if (c.nobodyRuns) {
      ASSERT_EQ(chown(victim.c_str(), NobodyUid(), NobodyGid()), 0);
      ASSERT_EQ(chmod(victim.c_str(), 0666), 0);
    }
    const std::string pointsAt = c.dangling ? outside.File("made" + std::to_string(n)) : victim;
    const std::string path = folder.File(dir + "/PRALLINO.RES");
    const std::string theirs = c.ownLinkFirst ? folder.File(dir + "/theirs") : path;
    const auto plant = [&] { return symlink(pointsAt.c_str(), theirs.c_str()) == 0 ? 0 : 1; };
    ASSERT_EQ(c.nobodyRuns ? plant() : AsNobody(plant), 0);
    if (c.ownLinkFirst) {
      ASSERT_EQ(symlink("theirs", path.c_str()), 0);
    }
    const auto load = [&] {
      std::vector<std::uint8_t> record;
      return Load(path, record);
    };
    const auto save = [&] { return Save(path, Pattern(2)); };
    EXPECT_EQ(c.nobodyRuns ? AsNobody(load) : load(), 5);
    EXPECT_EQ(c.nobodyRuns ? AsNobody(save) : save(), 5);
    EXPECT_EQ(ReadFile(victim), "keep");
    EXPECT_EQ(LinkText(theirs), pointsAt);
    std::vector<std::string> names = {"PRALLINO.RES"};
    if (c.ownLinkFirst) names.push_back("theirs");
    EXPECT_EQ(ReadNames(folder.File(dir)), names);
  }
  auto victims = ReadNames(outside.path());
  EXPECT_EQ(victims, (std::vector<std::string>{"victim1", "victim2", "victim3", "victim4", "victim5"}));
  // The other user's own link, for that user, is followed as root's own is for root.
  ASSERT_EQ(chmod(folder.File("shared1").c_str(), 01777), 0);
  outside.Write("nobodys", "theirs");
  ASSERT_EQ(chown(outside.File("nobodys").c_str(), NobodyUid(), NobodyGid()), 0);
  const std::string path = folder.File("shared1/OWN.RES");
  const std::string target = outside.File("nobodys");
  EXPECT_EQ(AsNobody([&] { return symlink(target.c_str(), path.c_str()) == 0 ? Save(path, Pattern(3)) : 126; }), 0);
  EXPECT_TRUE(ReadFile(target) == AsText(Pattern(3)));
  EXPECT_EQ(LinkText(path), target);
}

// What was looked at is what is opened: a file swapped for a link between the look and the
// open is refused, and one swapped after the open is replaced by name, never followed.
std::string SwapPath, SwapVictim;
void SwapForALink() {
  std::filesystem::remove(SwapPath);
  std::filesystem::create_symlink(SwapVictim, SwapPath);
}

TEST_F(HostileFileTest, AFileSwappedForALinkAfterTheCheckIsNotFollowed) {
  SwapPath = folder.File("PRALLINO.RES");
  SwapVictim = folder.File("victim");
  folder.Write("victim", "keep");
  for (const bool saving : {false, true}) {
    SCOPED_TRACE(saving ? "save" : "load");
    std::filesystem::remove(SwapPath);
    folder.Write("PRALLINO.RES", AsText(Pattern(1)));
    SetBetweenCheckAndOpen(SwapForALink);
    std::vector<std::uint8_t> record;
    EXPECT_NE(saving ? Save(SwapPath, Pattern(2)) : Load(SwapPath, record), 0);
    SetBetweenCheckAndOpen(nullptr);
    EXPECT_EQ(folder.Read("victim"), "keep");
    EXPECT_EQ(LinkText(SwapPath), SwapVictim);
  }
  // Swapped while the new file is written: the rename replaces the link itself.
  std::filesystem::remove(SwapPath);
  folder.Write("PRALLINO.RES", AsText(Pattern(1)));
  TypedFile f;
  Assign(f, SwapPath);
  Rewrite(f, kTable);
  const auto table = Pattern(2);
  WriteRecord(f, table.data());
  SwapForALink();
  Close(f);
  EXPECT_EQ(IOResult(), 0);
  EXPECT_EQ(folder.Read("victim"), "keep");
  EXPECT_EQ(LinkText(SwapPath), "");
  EXPECT_TRUE(folder.Read("PRALLINO.RES") == AsText(table));
}

// In a sticky folder another user's file cannot be renamed over; where this user may write
// it, it is written in place. A damaged one is kept aside as one .bak, save after save; one
// this user cannot read is never replaced, and nothing piles up beside it.
TEST_F(HostileFileTest, InAStickyFolderAnotherUsersFileIsWrittenInPlace) {
  SKIP_UNLESS_NOBODY();
  ASSERT_EQ(chmod(folder.path().c_str(), 01777), 0);
  folder.Write("PRALLINO.RES", AsText(Pattern(1)));
  ASSERT_EQ(chmod(folder.File("PRALLINO.RES").c_str(), 0666), 0);
  const std::string path = folder.File("PRALLINO.RES");
  EXPECT_EQ(AsNobody([&] { return Save(path, Pattern(2)); }), 0);
  EXPECT_TRUE(folder.Read("PRALLINO.RES") == AsText(Pattern(2)));
  EXPECT_EQ(Stat("PRALLINO.RES").st_uid, 0u);
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"PRALLINO.RES"});

  for (int save = 0; save < 3; ++save) {
    folder.Write("PRALLINO.RES", "damaged " + std::to_string(save));
    EXPECT_EQ(AsNobody([&] { return Save(path, Pattern(3), {.keepAside = true}); }), 0);
    EXPECT_TRUE(folder.Read("PRALLINO.RES") == AsText(Pattern(3)));
    EXPECT_EQ(folder.Read("PRALLINO.RES.bak"), "damaged " + std::to_string(save));
    EXPECT_EQ(SortedNames(), (std::vector<std::string>{"PRALLINO.RES", "PRALLINO.RES.bak"}));
  }

  std::filesystem::remove(folder.File("PRALLINO.RES.bak"));
  folder.Write("PRALLINO.RES", "unreadable");
  ASSERT_EQ(chmod(path.c_str(), 0602), 0);
  for (int save = 0; save < 3; ++save) {
    EXPECT_EQ(AsNobody([&] { return Save(path, Pattern(4), {.keepAside = true}); }), 101);
  }
  EXPECT_EQ(folder.Read("PRALLINO.RES"), "unreadable");
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"PRALLINO.RES"});
}

// The lock of a save: while another holds it, the save waits at most the lock wait, then
// gives the lock violation and changes nothing; a holder that lets go in time lets it through.
TEST_F(HostileFileTest, ALockedSaveWaitsForTheFolderAndGivesUpAfterTheWait) {
  const std::string path = folder.File("PRALLINO.RES");
  folder.Write("PRALLINO.RES", AsText(Pattern(1)));
  const int held = open(folder.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(held, 0);
  ASSERT_EQ(flock(held, LOCK_EX), 0);
  SetLockWait(200);
  std::vector<std::uint8_t> record;
  EXPECT_EQ(Load(path, record, true), 33);
  EXPECT_EQ(Save(path, Pattern(2), {.lock = true}), 33);
  EXPECT_TRUE(folder.Read("PRALLINO.RES") == AsText(Pattern(1)));
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"PRALLINO.RES"});
  EXPECT_EQ(Save(path, Pattern(2)), 0) << "a save that does not ask for the lock does not wait";

  SetLockWait(30000);
  std::thread holder([held] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    close(held);
  });
  EXPECT_EQ(Save(path, Pattern(3), {.lock = true}), 0);
  holder.join();
  EXPECT_TRUE(folder.Read("PRALLINO.RES") == AsText(Pattern(3)));

  // Taken by Reset, the lock lasts through Close and Rewrite until Unlock.
  TypedFile f;
  Assign(f, path);
  f.lock = true;
  Reset(f, kTable);
  ASSERT_EQ(IOResult(), 0);
  Close(f);
  const int other = open(folder.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  EXPECT_NE(flock(other, LOCK_EX | LOCK_NB), 0);
  Rewrite(f, kTable);
  WriteRecord(f, record.data());
  Close(f);
  EXPECT_EQ(IOResult(), 0);
  EXPECT_NE(flock(other, LOCK_EX | LOCK_NB), 0);
  Unlock(f);
  EXPECT_EQ(flock(other, LOCK_EX | LOCK_NB), 0);
  close(other);
}

// A Rewrite told what to expect refuses a file that is otherwise, with the lock kept for the
// read that follows, and goes through once it is told what is there now.
TEST_F(HostileFileTest, ARewriteThatExpectsOtherBytesOpensNothing) {
  const std::string path = folder.File("PRALLINO.RES");
  folder.Write("PRALLINO.RES", AsText(Pattern(1)));
  TypedFile f;
  Assign(f, path);
  f.lock = true;
  f.checkUnchanged = true;
  f.expected = AsText(Pattern(9));
  Rewrite(f, kTable);
  EXPECT_EQ(IOResult(), kFileChanged);
  EXPECT_EQ(f.fd, -1);
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"PRALLINO.RES"});
  const int other = open(folder.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  EXPECT_NE(flock(other, LOCK_EX | LOCK_NB), 0) << "the lock went with the refusal";
  f.expected = AsText(Pattern(1));
  Rewrite(f, kTable);
  ASSERT_EQ(IOResult(), 0);
  const auto table = Pattern(2);
  WriteRecord(f, table.data());
  Close(f);
  EXPECT_EQ(IOResult(), 0);
  Unlock(f);
  EXPECT_EQ(flock(other, LOCK_EX | LOCK_NB), 0);
  close(other);
  // No whole record there is expected as nothing.
  folder.Write("PRALLINO.RES", "short");
  f.expected.clear();
  Rewrite(f, kTable);
  EXPECT_EQ(IOResult(), 0);
  WriteRecord(f, table.data());
  Close(f);
  EXPECT_EQ(IOResult(), 0);
  Unlock(f);
  EXPECT_TRUE(folder.Read("PRALLINO.RES") == AsText(table));
}

// Only this user's own temporary files, of a save long gone, are removed: by name, owner,
// age and kind; never another user's, never a link or what it points to.
TEST_F(HostileFileTest, StaleTemporaryFilesOfThisUserAloneAreRemovedAtTheNextSave) {
  struct Case {
    std::string name;
    bool nobodys;  // owned by nobody
    bool fresh;    // written just now
    bool link;     // a symlink to the victim
    bool removed;
  };
  const std::vector<Case> cases = {
      {".PRALLINO.RES.0123456789abcdef.tmp", false, false, false, true},
      {".PRALLINO.RES.4711-3.tmp", false, false, false, true},  // the names of earlier versions
      {".PRALLINO.RES.fedcba9876543210.tmp", false, true, false, false},  // a save going on now
      {".PRALLINO.RES.00112233445566ff.tmp", true, false, false, false},
      {".PRALLINO.RES.aaaaaaaaaaaaaaaa.tmp", false, false, true, false},
      {".PRALLINO.RES.0123456789abcdeg.tmp", false, false, false, false},
      {".PRALLINO.RES.4711.tmp", false, false, false, false},
      {".OTHER.RES.0123456789abcdef.tmp", false, false, false, false},
  };
  folder.Write("victim", "keep");
  std::vector<std::string> expected = {"PRALLINO.RES", "victim"};
  for (const Case& c : cases) {
    if (c.nobodys && !CanBecomeNobody()) continue;
    if (c.link) {
      ASSERT_EQ(symlink(folder.File("victim").c_str(), folder.File(c.name).c_str()), 0);
    } else {
      folder.Write(c.name, "half");
    }
    if (c.nobodys) Own(c.name, NobodyUid(), NobodyGid(), 0);
    if (!c.fresh) {
      const timespec old[2] = {{time(nullptr) - 3600, 0}, {time(nullptr) - 3600, 0}};
      ASSERT_EQ(utimensat(AT_FDCWD, folder.File(c.name).c_str(), old, AT_SYMLINK_NOFOLLOW), 0);
    }
    if (!c.removed) expected.push_back(c.name);
  }
  ASSERT_EQ(Save(folder.File("PRALLINO.RES"), Pattern(1)), 0);
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(SortedNames(), expected);
  EXPECT_EQ(folder.Read("victim"), "keep");
}

// The new file is made for this user alone and gets the old file's owner, group and mode
// before anything is written into it, under a name nobody can foresee.
TEST_F(HostileFileTest, TheTemporaryFileHasItsFinalModeAndOwnerBeforeTheTableIsInIt) {
  const bool other = CanBecomeNobody();
  folder.Write("PRALLINO.RES", AsText(Pattern(1)));
  if (other) Own("PRALLINO.RES", NobodyUid(), NobodyGid(), 0);
  ASSERT_EQ(chmod(folder.File("PRALLINO.RES").c_str(), 0640), 0);
  std::vector<std::string> temps;
  for (int save = 0; save < 2; ++save) {
    TypedFile f;
    Assign(f, folder.File("PRALLINO.RES"));
    Rewrite(f, kTable);
    ASSERT_EQ(IOResult(), 0);
    ASSERT_EQ(f.tempName.size(), std::string(".PRALLINO.RES.0123456789abcdef.tmp").size()) << f.tempName;
    EXPECT_EQ(f.tempName.substr(0, 14), ".PRALLINO.RES.");
    temps.push_back(f.tempName);
    const struct stat st = Stat(f.tempName);
    EXPECT_EQ(st.st_size, 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(st.st_uid, other ? NobodyUid() : getuid());
    const auto table = Pattern(2);
    WriteRecord(f, table.data());
    Close(f);
    EXPECT_EQ(IOResult(), 0);
  }
  EXPECT_NE(temps[0], temps[1]);
  // A new file gets the mode of any new file, through its descriptor as well.
  const mode_t saved = umask(027);
  TypedFile f;
  Assign(f, folder.File("NEW.RES"));
  Rewrite(f, kTable);
  umask(saved);
  ASSERT_EQ(IOResult(), 0);
  EXPECT_EQ(Stat(f.tempName).st_mode & 07777, 0640u);
  Close(f);
  EXPECT_EQ(IOResult(), 0);
  EXPECT_EQ(SortedNames(), (std::vector<std::string>{"NEW.RES", "PRALLINO.RES"}));
}

TEST_F(HostileFileTest, KeepAsideKeepsTheOldFileAsBakInPlaceOfAnOlderOne) {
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
  EXPECT_EQ(f.keptName, folder.File("data/real.res.bak"));
  EXPECT_EQ(folder.Read("data/real.res.bak"), "short");
  EXPECT_TRUE(folder.Read("data/real.res") == AsText(table)) << "data/real.res";
  EXPECT_EQ(ReadNames(folder.File("data")), (std::vector<std::string>{"real.res", "real.res.bak"}));
  // A .bak that is another name of the file already: kept so, and nothing beside it.
  folder.Write("data/real.res", "short");
  std::filesystem::remove(folder.File("data/real.res.bak"));
  ASSERT_EQ(link(folder.File("data/real.res").c_str(), folder.File("data/real.res.bak").c_str()), 0);
  EXPECT_EQ(Save(folder.File("PRALLINO.RES"), table, {.keepAside = true}), 0);
  EXPECT_EQ(folder.Read("data/real.res.bak"), "short");
  EXPECT_EQ(ReadNames(folder.File("data")), (std::vector<std::string>{"real.res", "real.res.bak"}));
  // Where it cannot be kept (in place, in a folder nobody may create in), it is not replaced.
  if (!CanBecomeNobody()) return;
  folder.Write("data/real.res", "short again");
  ASSERT_EQ(chmod(folder.path().c_str(), 0755), 0);
  ASSERT_EQ(chmod(folder.File("data").c_str(), 0755), 0);
  Own("data/real.res", NobodyUid(), NobodyGid(), 0644);
  const std::string path = folder.File("data/real.res");
  EXPECT_EQ(AsNobody([&] {
              TypedFile g;
              Assign(g, path);
              g.keepAside = true;
              Rewrite(g, kTable);
              WriteRecord(g, table.data());
              Close(g);
              return IOResult();
            }),
            101);
  EXPECT_EQ(folder.Read("data/real.res"), "short again");
  EXPECT_EQ(folder.Read("data/real.res.bak"), "short");
}

// A file longer than what replaces it would lose its end: it is kept aside first, once.
TEST_F(HostileFileTest, ALongerFileIsKeptAsideBeforeItIsReplaced) {
  folder.Write("PRALLINO.RES", std::string(20000, 'l'));
  ASSERT_EQ(Save(folder.File("PRALLINO.RES"), Pattern(1)), 0);
  EXPECT_TRUE(folder.Read("PRALLINO.RES") == AsText(Pattern(1))) << "PRALLINO.RES";
  EXPECT_EQ(folder.Read("PRALLINO.RES.bak"), std::string(20000, 'l'));
  ASSERT_EQ(Save(folder.File("PRALLINO.RES"), Pattern(2)), 0);  // of the table's size: nothing kept
  EXPECT_EQ(folder.Read("PRALLINO.RES.bak"), std::string(20000, 'l'));
  EXPECT_EQ(SortedNames(), (std::vector<std::string>{"PRALLINO.RES", "PRALLINO.RES.bak"}));
}

}  // namespace}  // namespace
