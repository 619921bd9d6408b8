// The locked-file stack, the caller-held stream, the wait for another
// opener and the read-modify-write in one call.
#include <gtest/gtest.h>

#include <QTimer>
#include <stdexcept>
#include <vector>

#include "StoreFixture.h"
#include "foundation/datastore/Crypt.h"
#include "foundation/datastore/TFormMes.h"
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
  EXPECT_EQ(hook_.records()[0].text, "ファイルにアクセスできません。\r\n\r\n\"held.txt\"\r\nエラーコード=" +
                                         [] {
                                           char b[16];
                                           std::snprintf(b, sizeof b, "%.8x", SharingViolationCode());
                                           return std::string(b);
                                         }() +
                                         "\r\n" + SystemErrorText(SharingViolationCode()));
  EXPECT_FALSE(LockedTopIsTestForm());
  EXPECT_EQ(AccessWaitWindow(), nullptr);
  // The top is still the first file.
  EXPECT_TRUE(WriteLockedRaw("mine"));
  ASSERT_TRUE(PopLockedFile(free));
  EXPECT_EQ(ReadBytes(free), "mine");
}

TEST_F(LockStackTest, APushWaitsWithTheWaitWindowUntilTheOtherPcLetsGo) {
  const std::string path = Path("busy.txt");
  WriteBytes(path, "theirs\r\n");
  DataStore().LockRetryMilliseconds = 60000;
  auto other = HoldForUpdate(path);
  bool waitWindowShown = false;
  // The other PC lets go as soon as the store lets events run while it waits.
  QTimer::singleShot(0, [&] {
    waitWindowShown = AccessWaitWindow() != nullptr && AccessWaitWindow()->isVisible();
    other.reset();
  });
  ASSERT_TRUE(PushLockedFile(path));
  EXPECT_TRUE(waitWindowShown);
  EXPECT_EQ(AccessWaitWindow(), nullptr);
  EXPECT_EQ(ReadLockedRaw(), "theirs\r\n");
  ASSERT_TRUE(PopLockedFile(path));
  EXPECT_TRUE(hook_.records().empty());
}

TEST_F(LockStackTest, PopWithNothingPushedReportsAPossibleFailure) {
  EXPECT_FALSE(PopLockedFile(Path("none.txt")));
  ASSERT_EQ(hook_.records().size(), 1u);
  EXPECT_EQ(hook_.records()[0].text.rfind("ファイルにアクセスできなかった可能性があります。\r\n\r\n\"none.txt\"\r\n", 0), 0u);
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
