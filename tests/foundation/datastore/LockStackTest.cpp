// The locked-file stack, the caller-held stream, the wait for another
// opener and the read-modify-write in one call.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QTimer>
#include <stdexcept>
#include <vector>

#include "StoreFixture.h"
#include "foundation/datastore/Crypt.h"
#include "foundation/datastore/FileWaitWindow.h"
#include "foundation/platform/FileLocks.h"
#include "foundation/text/Cp932.h"

using namespace pm;
using pm::test::kCode;
using pm::test::ReadBytes;
using pm::test::WriteBytes;

namespace {
// Another opener holding the file for update, as another PC would.
std::unique_ptr<LockedFile> HoldForUpdate(const std::string& path) {
  return LockedFile::Open(path, FileAccess::ReadWrite, FileShare::Read, FileDisposition::OpenExisting);
}
}  // namespace

class LockStackTest : public pm::test::StoreTest {};

TEST_F(LockStackTest, NestedPushesCloseInReverseOrderAndReadTheirTop) {
  const std::string a = Path("a.txt"), b = Path("b.txt");
  WriteBytes(a, "file A");
  WriteBytes(b, "file B");
  ASSERT_TRUE(PushLockedFile(a));
  ASSERT_TRUE(PushLockedFile(b));
  EXPECT_EQ(LockedFileStackCount(), 2);
  EXPECT_EQ(ReadLockedRaw(), "file B");
  ASSERT_TRUE(PopLockedFile(b));
  // B is free again, A is still held.
  EXPECT_NO_THROW(HoldForUpdate(b));
  EXPECT_THROW(HoldForUpdate(a), FileError);
  EXPECT_EQ(ReadLockedRaw(), "file A");
  ASSERT_TRUE(PopLockedFile(a));
  EXPECT_EQ(LockedFileStackCount(), 0);
  EXPECT_NO_THROW(HoldForUpdate(a));
  // Reads and writes with nothing pushed do nothing.
  EXPECT_EQ(ReadLockedRaw(), "");
  EXPECT_FALSE(WriteLockedRaw("x"));
  EXPECT_TRUE(hook_.records().empty());
}

TEST_F(LockStackTest, APushedFileIsCreatedAndAShorterWriteTruncatesIt) {
  const std::string path = Path("records.txt");
  ASSERT_TRUE(PushLockedFile(path));
  EXPECT_EQ(ReadLockedRaw(), "");
  ASSERT_TRUE(WriteLockedRaw("一行目\r\n二行目\r\n"));
  ASSERT_TRUE(WriteLockedRaw("短い"));
  ASSERT_TRUE(PopLockedFile(path));
  EXPECT_EQ(ReadBytes(path), Utf8ToCp932("短い"));
}

TEST_F(LockStackTest, TopIsTestFormWhenThe41stByteIsAComma) {
  struct Case {
    std::string content;
    bool isTest;
  };
  const std::vector<Case> cases = {
      {"", false},
      {std::string(40, 'A'), false},
      {std::string(40, 'A') + ",", true},
      {std::string(40, 'A') + ";rest", false},
      {kCode + ",title\r\nbody", true},
  };
  for (const auto& c : cases) {
    const std::string path = Path("t.txt");
    WriteBytes(path, c.content);
    ASSERT_TRUE(PushLockedFile(path));
    EXPECT_EQ(LockedTopIsTestForm(), c.isTest) << c.content;
    // The read still starts at the beginning of the file.
    EXPECT_EQ(ReadLockedBytes(), c.content);
    ASSERT_TRUE(PopLockedFile(path));
  }
}

TEST_F(LockStackTest, LockedCryptKeepsTheFormTheCallerChooses) {
  const std::string path = Path("test.txt");
  const std::string test = kCode + ",題名\r\n問題\r\n";
  CryptOwnerCode = "ABCDEFGHIJKLMNOPQRST";
  ASSERT_TRUE(PushLockedFile(path));
  ASSERT_TRUE(WriteLockedCrypt(test, CryptForm::Test, 1));
  ASSERT_TRUE(PopLockedFile(path));
  ASSERT_TRUE(PushLockedFile(path));
  EXPECT_TRUE(LockedTopIsTestForm());
  EXPECT_EQ(ReadLockedCrypt(), test);
  EXPECT_TRUE(CryptHeaderValid);
  EXPECT_EQ(CryptCreatorClass, 1);
  ASSERT_TRUE(PopLockedFile(path));
}

// A sweep's push takes the file as any push does; only nothing is warmed
// for a write before.
TEST_F(LockStackTest, AFilePushedToCheckIsHeldAndReplacedAsAfterAPush) {
  const std::string path = Path("test.txt");
  const std::string corrected = kCode + ",題名\r\n直した問題\r\n";
  CryptOwnerCode = "ABCDEFGHIJKLMNOPQRST";
  ASSERT_TRUE(WriteCryptFile(path, kCode + ",題名\r\n問題\r\n", CryptForm::Test, 1));
  ASSERT_TRUE(PushLockedFileToCheck(path));
  EXPECT_THROW(HoldForUpdate(path), FileError);
  EXPECT_TRUE(LockedTopIsTestForm());
  EXPECT_EQ(ReadLockedCrypt(), kCode + ",題名\r\n問題\r\n");
  ASSERT_TRUE(WriteLockedCrypt(corrected, CryptForm::Test, CryptCreatorClass));
  // The replacement is held in turn until the pop.
  EXPECT_THROW(HoldForUpdate(path), FileError);
  ASSERT_TRUE(PopLockedFile(path));
  EXPECT_NO_THROW(HoldForUpdate(path));
  EXPECT_EQ(ReadCryptFile(path), corrected);
  EXPECT_EQ(CryptCreatorClass, 1);
  EXPECT_EQ(QDir(QFileInfo(QString::fromStdString(path)).path())
                .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
            (QStringList{"test.txt", "ぺるもら環境設定.now"}));
  EXPECT_TRUE(hook_.records().empty());
}

// A sweep's pushes of files listed before it: a file deleted since (by
// another PC) is passed over without a message and not made again.
TEST_F(LockStackTest, ASweepPassesOverAFileDeletedSinceItWasListed) {
  for (const auto push : {&PushLockedFileToCheck, &PushListedLockedFile}) {
    const std::string gone = Path("gone.txt");
    EXPECT_FALSE(push(gone));
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(gone)));
    EXPECT_EQ(LockedFileStackCount(), 0);
    // A listed file that is there is taken as by any push.
    const std::string kept = Path("kept.txt");
    WriteBytes(kept, "content");
    ASSERT_TRUE(push(kept));
    EXPECT_EQ(ReadLockedBytes(), "content");
    ASSERT_TRUE(PopLockedFile(kept));
  }
  EXPECT_TRUE(hook_.records().empty());
}

TEST_F(LockStackTest, WholeFileReadsSeeAFileHeldForUpdateButWritesWaitAndFail) {
  const std::string path = Path("shared.txt");
  WriteBytes(path, "content");
  ASSERT_TRUE(PushLockedFile(path));
  auto other = LockedFile::Open(path, FileAccess::Read, FileShare::ReadWrite, FileDisposition::OpenExisting);
  EXPECT_EQ(other->ReadAll(), "content");
  EXPECT_THROW(HoldForUpdate(path), FileError);
  ASSERT_TRUE(PopLockedFile(path));
}

TEST_F(LockStackTest, AFailedPushLeavesTheStackAsItWasAndNeedsNoPop) {
  const std::string held = Path("held.txt"), free = Path("free.txt");
  WriteBytes(held, "x");
  ASSERT_TRUE(PushLockedFile(free));
  auto other = HoldForUpdate(held);
  EXPECT_FALSE(PushLockedFile(held));
  EXPECT_EQ(LockedFileStackCount(), 1);
  ASSERT_EQ(hook_.records().size(), 1u);
  EXPECT_EQ(
      hook_.records()[0].text, "ファイルにアクセスできません。\r\n\r\n\"held.txt\"\r\nエラーコード=" + [] {
        char b[16];
        std::snprintf(b, sizeof b, "%.8x", SharingViolationCode());
        return std::string(b);
      }() + "\r\n" + SystemErrorText(SharingViolationCode()));
  EXPECT_FALSE(LockedTopIsTestForm());
  EXPECT_EQ(AccessWaitWindow(), nullptr);
  // The top is still the first file.
  EXPECT_TRUE(WriteLockedRaw("mine"));
  ASSERT_TRUE(PopLockedFile(free));
  EXPECT_EQ(ReadBytes(free), "mine");
}

// The push queues for the file while events run; the wait window shows only
// once the wait has lasted the delay.
TEST_F(LockStackTest, APushQueuesWithEventsRunningAndShowsTheWaitWindowAfterTheDelay) {
  const std::string path = Path("busy.txt");
  WriteBytes(path, "theirs\r\n");
  DataStore().LockWaitMilliseconds = 60000;
  for (const int delay : {0, 60000}) {
    SCOPED_TRACE(delay);
    DataStore().AccessWaitDelayMilliseconds = delay;
    auto other = HoldForUpdate(path);
    int ticks = 0;
    bool waitWindowShown = false;
    // The other PC lets go after a few rounds of events.
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
      waitWindowShown = waitWindowShown || (AccessWaitWindow() != nullptr && AccessWaitWindow()->isVisible());
      if (++ticks == 3) other.reset();
    });
    timer.start(1);
    ASSERT_TRUE(PushLockedFile(path));
    EXPECT_GE(ticks, 3);
    EXPECT_EQ(waitWindowShown, delay == 0);
    EXPECT_EQ(AccessWaitWindow(), nullptr);
    EXPECT_EQ(ReadLockedRaw(), "theirs\r\n");
    ASSERT_TRUE(PopLockedFile(path));
  }
  EXPECT_TRUE(hook_.records().empty());
}

TEST_F(LockStackTest, AWaitThatOutlastsItsDeadlineGivesUpWithTheAccessBox) {
  const std::string path = Path("busy.txt");
  WriteBytes(path, "theirs\r\n");
  DataStore().LockWaitMilliseconds = 200;
  auto other = HoldForUpdate(path);
  EXPECT_FALSE(PushLockedFile(path));
  EXPECT_FALSE(WriteRawFile(path, "mine"));
  ASSERT_EQ(hook_.records().size(), 2u);
  EXPECT_EQ(hook_.records()[0].text.rfind("ファイルにアクセスできません。\r\n\r\n\"busy.txt\"\r\n", 0), 0u);
  EXPECT_EQ(LockedFileStackCount(), 0);
  EXPECT_EQ(AccessWaitWindow(), nullptr);
  other.reset();
  EXPECT_EQ(ReadBytes(path), "theirs\r\n");
}

// A rewrite puts a whole new file under the name: a reader that has the old
// one open reads it whole, the writer still holds the name against other
// updaters, and nothing is left beside the file.
TEST_F(LockStackTest, ARewriteReplacesTheFileWholeAndKeepsItHeld) {
  const std::string path = Path("records.txt");
  WriteBytes(path, "old line 1\r\nold line 2\r\n");
  ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
  auto reader = LockedFile::Open(path, FileAccess::Read, FileShare::ReadWrite, FileDisposition::OpenExisting);
  ASSERT_TRUE(PushLockedFile(path));
  ASSERT_TRUE(WriteLockedRaw("new\r\n"));
  EXPECT_EQ(reader->ReadAll(), "old line 1\r\nold line 2\r\n");
  EXPECT_EQ(ReadBytes(path), "new\r\n");
  EXPECT_THROW(HoldForUpdate(path), FileError);
  ASSERT_TRUE(WriteLockedRaw("newer\r\n"));
  EXPECT_EQ(ReadLockedRaw(), "newer\r\n");
  ASSERT_TRUE(PopLockedFile(path));
  EXPECT_NO_THROW(HoldForUpdate(path));
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(Path(".records.txt.pmtmp"))));
  EXPECT_TRUE(hook_.records().empty());
}

// An updater that queued on the file while another replaced it takes the
// new file, not the old one it was waiting on.
TEST_F(LockStackTest, AWaiterOnAReplacedFileUpdatesTheNewOne) {
  const std::string path = Path("queue.txt");
  WriteBytes(path, "a\r\n");
  DataStore().LockWaitMilliseconds = 60000;
  auto first = HoldForUpdate(path);
  QTimer::singleShot(5, [&] {
    first->Rewrite("a\r\nb\r\n");
    first.reset();
  });
  ASSERT_TRUE(UpdateLockedRaw(path, [](std::string& t) {
    t += "c\r\n";
    return true;
  }));
  EXPECT_EQ(ReadBytes(path), "a\r\nb\r\nc\r\n");
}

// Automatic writes meeting a held file are kept, without a box, and made
// later in their order, each once; a later automatic write waits behind them.
TEST_F(LockStackTest, KeptAutomaticWritesAreMadeLaterInOrderAndOnce) {
  const std::string path = Path("news.txt"), other = Path("points.txt");
  ASSERT_TRUE(WriteCryptFile(path, "0\r\n"));
  ASSERT_TRUE(WriteCryptFile(other, ""));
  DataStore().KeptWriteRetryMilliseconds = 0;  // no timer here
  auto append = [](std::string line) {
    return [line](std::string& text) {
      text += line;
      return true;
    };
  };
  auto holder = HoldForUpdate(path);
  EXPECT_EQ(UpdateLockedCryptOrKeep(path, append("1\r\n")), AutoWrite::Kept);
  EXPECT_EQ(UpdateLockedCryptOrKeep(path, append("2\r\n")), AutoWrite::Kept);
  // Another file's write goes behind them too.
  EXPECT_EQ(UpdateLockedCryptOrKeep(other, append("x\r\n")), AutoWrite::Kept);
  EXPECT_EQ(KeptChangePaths(), (std::vector<std::string>{path, other}));
  EXPECT_FALSE(WriteKeptChanges());
  EXPECT_TRUE(hook_.records().empty());
  EXPECT_EQ(LockedFileStackCount(), 0);

  holder.reset();
  EXPECT_EQ(UpdateLockedCryptOrKeep(path, append("3\r\n")), AutoWrite::Written);
  EXPECT_TRUE(KeptChangePaths().empty());
  EXPECT_TRUE(WriteKeptChanges());
  EXPECT_EQ(ReadCryptFile(path), "0\r\n1\r\n2\r\n3\r\n");
  EXPECT_EQ(ReadCryptFile(other), "x\r\n");

  // A failure other than a held file is reported and not kept.
  EXPECT_EQ(UpdateLockedRawOrKeep(Path("no such folder/f.txt"), append("y\r\n")), AutoWrite::Failed);
  EXPECT_EQ(hook_.records().size(), 1u);
  EXPECT_TRUE(KeptChangePaths().empty());
}

TEST_F(LockStackTest, KeptWritesAreTriedAgainFromATimerWhileEventsRun) {
  const std::string path = Path("state.txt");
  WriteBytes(path, "");
  DataStore().KeptWriteRetryMilliseconds = 20;
  auto holder = HoldForUpdate(path);
  EXPECT_EQ(UpdateLockedBytesOrKeep(path,
                                    [](std::string& text) {
                                      text += "saved\r\n";
                                      return true;
                                    }),
            AutoWrite::Kept);
  holder.reset();
  // Events run until the timer has written the change.
  const QDeadlineTimer deadline(30000);
  while (!KeptChangePaths().empty() && !deadline.hasExpired())
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
  EXPECT_TRUE(KeptChangePaths().empty());
  EXPECT_EQ(ReadBytes(path), "saved\r\n");
  EXPECT_TRUE(hook_.records().empty());
}

TEST_F(LockStackTest, PopWithNothingPushedReportsAPossibleFailure) {
  EXPECT_FALSE(PopLockedFile(Path("none.txt")));
  ASSERT_EQ(hook_.records().size(), 1u);
  EXPECT_EQ(hook_.records()[0].text.rfind(
                "ファイルにアクセスできなかった可能性があります。\r\n\r\n\"none.txt\"\r\n", 0),
            0u);
}

TEST_F(LockStackTest, CallerStreamOpenWriteAndClose) {
  const std::string path = Path("record.txt");
  LockedStream stream;
  ASSERT_TRUE(OpenLockedFile(path, stream));  // created
  ASSERT_TRUE(stream);
  EXPECT_EQ(ReadStreamText(*stream), "");
  WriteStreamText(*stream, "１位,01:02\r\n");
  EXPECT_THROW(HoldForUpdate(path), FileError);
  ASSERT_TRUE(CloseLockedFile(path, stream));
  EXPECT_FALSE(stream);
  EXPECT_EQ(ReadBytes(path), Utf8ToCp932("１位,01:02\r\n"));
  EXPECT_TRUE(hook_.records().empty());
}

TEST_F(LockStackTest, ClosingTheEmptySlotOfAFailedOpenShowsNoSecondBox) {
  const std::string path = Path("held.txt");
  WriteBytes(path, "x");
  auto other = HoldForUpdate(path);
  LockedStream stream;
  EXPECT_FALSE(OpenLockedFile(path, stream));
  EXPECT_FALSE(stream);
  EXPECT_TRUE(CloseLockedFile(path, stream));
  EXPECT_EQ(hook_.records().size(), 1u);
}

TEST_F(LockStackTest, UpdateInOneCallAppendsKeepsTheFormAndPopsOnEveryPath) {
  const std::string data = Path("table.txt");
  auto append = [](const std::string& line) {
    return [line](std::string& text) {
      text += line;
      return true;
    };
  };
  ASSERT_TRUE(UpdateLockedCrypt(data, append("一\r\n")));
  ASSERT_TRUE(UpdateLockedCrypt(data, append("二\r\n")));
  EXPECT_EQ(ReadCryptFile(data), "一\r\n二\r\n");
  EXPECT_EQ(LockedFileStackCount(), 0);

  // A test keeps its form, class and owner.
  const std::string test = Path("test.txt");
  CryptOwnerCode = "OWNEROWNEROWNEROWNER";
  ASSERT_TRUE(WriteCryptFile(test, kCode + ",題名\r\n問1\r\n", CryptForm::Test, 2));
  CryptOwnerCode = "somebody else";
  ASSERT_TRUE(UpdateLockedCrypt(test, append("問2\r\n")));
  EXPECT_EQ(ReadCryptFile(test), kCode + ",題名\r\n問1\r\n問2\r\n");
  EXPECT_TRUE(CryptHeaderValid);
  EXPECT_EQ(CryptCreatorClass, 2);
  EXPECT_EQ(CryptOwnerCode, "OWNEROWNEROWNEROWNER");

  // A declined change leaves the file alone.
  const std::string before = ReadBytes(data);
  EXPECT_FALSE(UpdateLockedCrypt(data, [](std::string& t) {
    t = "lost";
    return false;
  }));
  EXPECT_EQ(ReadBytes(data), before);

  // A change that throws is passed on after the pop.
  EXPECT_THROW(UpdateLockedRaw(Path("raw.txt"), [](std::string&) -> bool { throw std::runtime_error("x"); }),
               std::runtime_error);
  EXPECT_EQ(LockedFileStackCount(), 0);

  ASSERT_TRUE(UpdateLockedRaw(Path("raw.txt"), append("記録\r\n")));
  EXPECT_EQ(ReadBytes(Path("raw.txt")), Utf8ToCp932("記録\r\n"));
  EXPECT_TRUE(hook_.records().empty());
}

TEST_F(LockStackTest, UpdateOfAFileHeldElsewhereFailsWithOneBoxAndChangesNothing) {
  const std::string path = Path("held.txt");
  ASSERT_TRUE(WriteCryptFile(path, "keep\r\n"));
  auto other = HoldForUpdate(path);
  bool called = false;
  EXPECT_FALSE(UpdateLockedCrypt(path, [&](std::string&) { return called = true; }));
  EXPECT_FALSE(called);
  EXPECT_EQ(hook_.records().size(), 1u);
  EXPECT_EQ(LockedFileStackCount(), 0);
  other.reset();
  EXPECT_EQ(ReadCryptFile(path), "keep\r\n");
}
