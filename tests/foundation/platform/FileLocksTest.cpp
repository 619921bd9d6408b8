// The sharing rules of LockedFile, within one process and between processes.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <cerrno>
#include <chrono>
#include <fstream>
#include <string>
#include <vector>

#include "foundation/platform/FileLocks.h"
#include "support/TestSupport.h"

using namespace pm;

namespace {

struct Mode {
  const char* name;
  FileAccess access;
  FileShare share;
};
// The openers of the data store.
const Mode kRead{"whole read", FileAccess::Read, FileShare::ReadWrite};
const Mode kUpdate{"update", FileAccess::ReadWrite, FileShare::Read};
const Mode kExclusive{"exclusive test", FileAccess::Read, FileShare::None};
const Mode kCreate{"new file", FileAccess::ReadWrite, FileShare::None};

struct Pair {
  Mode first, second;
  bool secondOpens;
};
const std::vector<Pair> kTable = {
    {kRead, kRead, true},         {kRead, kUpdate, true},          {kRead, kExclusive, false},
    {kRead, kCreate, false},      {kUpdate, kRead, true},          {kUpdate, kUpdate, false},
    {kUpdate, kExclusive, false}, {kUpdate, kCreate, false},       {kExclusive, kRead, false},
    {kExclusive, kUpdate, false}, {kExclusive, kExclusive, false}, {kCreate, kRead, false},
    {kCreate, kUpdate, false},    {kCreate, kExclusive, false},
};

std::unique_ptr<LockedFile> OpenAs(const std::string& path, const Mode& m) {
  return LockedFile::Open(path, m.access, m.share, FileDisposition::OpenExisting);
}

// True when the second opener gets the file; any failure but a sharing
// conflict fails the test.
bool SecondOpens(const std::string& path, const Mode& m) {
  try {
    OpenAs(path, m);
    return true;
  } catch (const FileError& e) {
    EXPECT_TRUE(IsSharingViolation(e.code())) << e.what();
    EXPECT_EQ(LastFileErrorCode(), e.code());
    return false;
  }
}

// A child process that opens the file in a mode and keeps it until told.
class Holder {
 public:
  Holder(const std::string& path, const Mode& m) {
    int up[2], down[2];
    EXPECT_EQ(pipe(up), 0);
    EXPECT_EQ(pipe(down), 0);
    pid_ = fork();
    if (pid_ == 0) {
      close(up[0]);
      close(down[1]);
      char ok = 'n';
      try {
        auto f = OpenAs(path, m);
        ok = 'y';
        (void)!write(up[1], &ok, 1);
        char go;
        (void)!read(down[0], &go, 1);
      } catch (...) {
        (void)!write(up[1], &ok, 1);
      }
      _exit(0);
    }
    close(up[1]);
    close(down[0]);
    toChild_ = down[1];
    char ok = 'n';
    EXPECT_EQ(read(up[0], &ok, 1), 1);
    close(up[0]);
    holding_ = ok == 'y';
  }
  ~Holder() {
    close(toChild_);  // the child reads end-of-file and lets go
    int status = 0;
    waitpid(pid_, &status, 0);
  }
  bool holding() const { return holding_; }

 private:
  pid_t pid_ = -1;
  int toChild_ = -1;
  bool holding_ = false;
};

class FileLocksTest : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = dir_.path().toStdString() + "/共有.txt";
    std::ofstream(path_) << "data";
  }
  QTemporaryDir dir_;
  std::string path_;
};

}  // namespace

TEST_F(FileLocksTest, SharingRulesWithinOneProcess) {
  for (const auto& p : kTable) {
    auto first = OpenAs(path_, p.first);
    EXPECT_EQ(SecondOpens(path_, p.second), p.secondOpens) << p.first.name << " then " << p.second.name;
  }
}

TEST_F(FileLocksTest, SharingRulesBetweenProcesses) {
  for (const auto& p : kTable) {
    Holder other(path_, p.first);
    ASSERT_TRUE(other.holding()) << p.first.name;
    EXPECT_EQ(SecondOpens(path_, p.second), p.secondOpens) << p.first.name << " then " << p.second.name;
  }
  // Every holder has gone: the file is free for anybody.
  EXPECT_TRUE(SecondOpens(path_, kExclusive));
}

TEST_F(FileLocksTest, ClosingLetsTheNextOpenerIn) {
  auto first = OpenAs(path_, kUpdate);
  EXPECT_FALSE(SecondOpens(path_, kUpdate));
  first->Close();
  EXPECT_TRUE(SecondOpens(path_, kUpdate));
  first.reset();  // a closed file closes nothing twice
  EXPECT_TRUE(SecondOpens(path_, kUpdate));
}

// An open given a wait queues for every conflicting pair of the table: it
// gets the file as soon as the holder lets go (here from the tick), and
// gives up with a sharing violation at the deadline.
TEST_F(FileLocksTest, AWaitingOpenQueuesUntilTheHolderLetsGoOrTheDeadline) {
  for (const auto& p : kTable) {
    if (p.secondOpens) continue;
    SCOPED_TRACE(std::string(p.first.name) + " then " + p.second.name);
    auto first = OpenAs(path_, p.first);
    int ticks = 0;
    LockWait wait;
    wait.deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    wait.tick = [&] {
      if (++ticks == 2) first.reset();
    };
    EXPECT_NO_THROW(
        LockedFile::Open(path_, p.second.access, p.second.share, FileDisposition::OpenExisting, &wait));
    EXPECT_GE(ticks, 2);

    first = OpenAs(path_, p.first);
    wait.deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(120);
    wait.tick = nullptr;
    try {
      LockedFile::Open(path_, p.second.access, p.second.share, FileDisposition::OpenExisting, &wait);
      ADD_FAILURE() << "opened past the holder";
    } catch (const FileError& e) {
      EXPECT_TRUE(IsSharingViolation(e.code())) << e.what();
    }
  }
}

// A whole read goes to the end the file has when it is read, not the one it
// had when it was opened: a file that grew or shrank meanwhile (a writer
// outside the store), or has exactly the size of the first read's room.
TEST_F(FileLocksTest, AWholeReadGoesToTheFilesEndAsItIsRead) {
  const std::string grown(200000, 'g');
  struct Case {
    const char* name;
    std::string atOpen, atRead;
  };
  const Case cases[] = {{"unchanged", "data", "data"},
                        {"grown past a read's room", "data", "data" + grown},
                        {"grown by one byte", "data", "data!"},
                        {"shrunk", "data" + grown, "da"},
                        {"emptied", "data", ""},
                        {"empty at its open", "", "filled later"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::ofstream(path_, std::ios::binary | std::ios::trunc) << c.atOpen;
    auto f = OpenAs(path_, kRead);
    std::ofstream(path_, std::ios::binary | std::ios::trunc) << c.atRead;
    EXPECT_EQ(f->ReadAll(), c.atRead);
  }
}

// A read into a kept room: the room is filled from its start, what stands
// after the file's bytes is not part of the read, and a room too small grows.
TEST_F(FileLocksTest, AWholeReadIntoAKeptRoomGivesTheFileAlone) {
  std::string room(1000, 'x');
  std::ofstream(path_, std::ios::binary | std::ios::trunc) << "short";
  std::size_t size = OpenAs(path_, kRead)->ReadAllInto(room);
  EXPECT_EQ(room.substr(0, size), "short");
  EXPECT_EQ(room.size(), 1000u);  // kept, not filled again
  const std::string longer(5000, 'L');
  std::ofstream(path_, std::ios::binary | std::ios::trunc) << longer;
  size = OpenAs(path_, kRead)->ReadAllInto(room);
  EXPECT_EQ(room.substr(0, size), longer);
  std::ofstream(path_, std::ios::binary | std::ios::trunc) << "";
  EXPECT_EQ(OpenAs(path_, kRead)->ReadAllInto(room), 0u);
}

TEST_F(FileLocksTest, DispositionsAndRewrite) {
  const std::string fresh = dir_.path().toStdString() + "/new.txt";
  try {
    LockedFile::Open(fresh, FileAccess::Read, FileShare::ReadWrite, FileDisposition::OpenExisting);
    ADD_FAILURE() << "a missing file opened";
  } catch (const FileError& e) {
    EXPECT_EQ(e.code(), ENOENT);
    EXPECT_EQ(LastFileErrorCode(), ENOENT);
  }
  {
    auto f = LockedFile::Open(fresh, FileAccess::ReadWrite, FileShare::None, FileDisposition::CreateNew);
    EXPECT_EQ(f->Size(), 0);
    f->Rewrite("longer text");
    f->Rewrite("short");
    EXPECT_EQ(f->ReadAll(), "short");
    EXPECT_EQ(f->Read(1, 3), "hor");
    EXPECT_EQ(f->Read(4, 100), "t");
  }
  try {
    LockedFile::Open(fresh, FileAccess::ReadWrite, FileShare::None, FileDisposition::CreateNew);
    ADD_FAILURE() << "an existing file was created again";
  } catch (const FileError& e) {
    EXPECT_EQ(e.code(), EEXIST);
  }
  // Opening an existing file "always" keeps its content.
  auto f = LockedFile::Open(fresh, FileAccess::ReadWrite, FileShare::Read, FileDisposition::OpenAlways);
  EXPECT_EQ(f->ReadAll(), "short");
  // A reader cannot write.
  auto r = OpenAs(fresh, kRead);
  EXPECT_THROW(r->Rewrite("x"), FileError);
  EXPECT_THROW(LockedFile::Open(dir_.path().toStdString(), FileAccess::Read, FileShare::ReadWrite,
                                FileDisposition::OpenExisting),
               FileError);
}

TEST_F(FileLocksTest, NoSharingAlsoMeansNoOtherProgramHasTheFileOpen) {
  {
    // A program that knows nothing of the locks, reading the file.
    std::ifstream viewer(path_);
    ASSERT_TRUE(viewer.is_open());
    EXPECT_FALSE(SecondOpens(path_, kExclusive));
    EXPECT_TRUE(SecondOpens(path_, kRead));
    EXPECT_TRUE(SecondOpens(path_, kUpdate));
  }
  EXPECT_TRUE(SecondOpens(path_, kExclusive));
}

// A full disk refuses the rewrite and leaves the file as it was, whether the
// folder has no inode left for the replacement or no block for its text; a
// rewrite that shortens the file is refused as well (the replacement still
// needs its own room). Once room is made the same rewrite goes through.
TEST_F(FileLocksTest, AFullDiskRefusesTheRewriteAndLeavesTheFileAsItWas) {
  const std::string at = dir_.path().toStdString() + "/disk";
  test::SmallDisk disk(at, 256, 64);
  if (!disk.mounted()) GTEST_SKIP() << disk.whyNot();
  const std::string path = at + "/共有.txt";
  const std::string old = "1,old line\r\n2,another\r\n";
  test::WriteBytes(path, old);
  struct Case {
    const char* name;
    void (test::SmallDisk::*useUp)();
    std::string text;
  };
  const Case cases[] = {
      {"no inode, longer", &test::SmallDisk::UseUpInodes, old + "3,added\r\n"},
      {"no inode, shorter", &test::SmallDisk::UseUpInodes, "1,old line\r\n"},
      {"no space, longer", &test::SmallDisk::UseUpSpace, old + std::string(20000, 'x')},
      {"no space, shorter", &test::SmallDisk::UseUpSpace, "1,old line\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    (disk.*c.useUp)();
    {
      auto f = OpenAs(path, kUpdate);
      try {
        f->Rewrite(c.text);
        ADD_FAILURE() << "written on a full disk";
      } catch (const FileError& e) {
        EXPECT_EQ(e.code(), ENOSPC) << e.what();
      }
      EXPECT_EQ(f->ReadAll(), old);
    }
    EXPECT_EQ(test::ReadBytes(path), old);
    EXPECT_FALSE(std::ifstream(ReplacementSibling(path)).is_open());
    disk.Free();
  }
  auto f = OpenAs(path, kUpdate);
  f->Rewrite(old + "3,added\r\n");
  f->Close();
  EXPECT_EQ(test::ReadBytes(path), old + "3,added\r\n");
}

// A symbolic link is written in place (it stays a link), but only once the
// room for the new text is reserved: on a full disk a rewrite that needs
// more room is refused before a byte changes.
TEST_F(FileLocksTest, ALinkIsRewrittenInPlaceOnlyWithItsRoomReserved) {
  const std::string at = dir_.path().toStdString() + "/disk";
  test::SmallDisk disk(at, 256, 64);
  if (!disk.mounted()) GTEST_SKIP() << disk.whyNot();
  const std::string target = at + "/本体.txt";
  const std::string link = at + "/リンク.txt";
  const std::string old = "1,old line\r\n";
  test::WriteBytes(target, old);
  ASSERT_EQ(::symlink(target.c_str(), link.c_str()), 0);
  disk.UseUpSpace();
  {
    auto f = OpenAs(link, kUpdate);
    EXPECT_THROW(f->Rewrite(old + std::string(20000, 'x')), FileError);
  }
  EXPECT_EQ(test::ReadBytes(target), old);
  disk.Free();
  {
    auto f = OpenAs(link, kUpdate);
    f->Rewrite("2,new\r\n");
  }
  struct stat st;
  ASSERT_EQ(::lstat(link.c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  EXPECT_EQ(test::ReadBytes(target), "2,new\r\n");
}
