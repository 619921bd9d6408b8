// A player's lines across the data files: flags, the prune, the last day of
// a month, deleting and renaming.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QTemporaryDir>

#include "foundation/datastore/DataFileStore.h"
#include "foundation/platform/Messages.h"
#include "foundation/text/Cp932.h"
#include "foundation/text/Fields.h"
#include "rewards/RestPoints.h"
#include "support/TestSupport.h"
#include "workstate/PlayerFiles.h"

namespace pm {
namespace {

TEST(PlayerFlags, Table) {
  EXPECT_EQ(ComposeFlagHex("11", 0x10), "11");
  EXPECT_EQ(ComposeFlagHex("11", 0), "01");
  EXPECT_EQ(ComposeFlagHex("10", 0x10), "10");
  EXPECT_EQ(ComposeFlagHex("FF", 0x10), "11");
  EXPECT_EQ(MakeFlagHex(1), "11");
  EXPECT_EQ(MakeFlagHex(0), "10");
  EXPECT_EQ(FlagPlayerBit("11"), 1);
  EXPECT_EQ(FlagContestMark("11"), 0x10);
  EXPECT_EQ(FlagContestMark("01"), 0);
  EXPECT_TRUE(FlagBitEquals("10", 0));
  EXPECT_TRUE(FlagBitEquals("ff", 3));
  EXPECT_EQ(CurrentContestMark(0), 0x10);
  EXPECT_EQ(CurrentContestMark(2), 0);
  EXPECT_THROW(FlagValue("zz"), std::invalid_argument);
  EXPECT_THROW(FlagValue(""), std::invalid_argument);
}

TEST(PlayerFiles, LastDayOfMonthWhateverTheLocale) {
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  EXPECT_EQ(LastDayOfMonth("2024/2"), QDate(2024, 2, 29));
  EXPECT_EQ(LastDayOfMonth("2023/02/10"), QDate(2023, 2, 28));
  EXPECT_EQ(LastDayOfMonth("2024/4/1"), QDate(2024, 4, 30));
  EXPECT_EQ(LastDayOfMonth("2024/12"), QDate(2024, 12, 31));
  EXPECT_FALSE(LastDayOfMonth("2024/13").isValid());
  EXPECT_FALSE(LastDayOfMonth("abc").isValid());
  QLocale::setDefault(QLocale::c());
}

// An item-file line: 18 fields, the flag (18), four fields, the name (23).
std::string ItemLine(const std::string& name, const std::string& flag) {
  std::vector<std::string> f(24, "0");
  f[18] = flag;
  f[23] = name;
  return MakeCommaText(f);
}

class Files : public ::testing::Test {
 protected:
  void SetUp() override {
    DataStore().MarkerCheckOff = true;
    QDir root(dir.path());
    for (const char* f : {"休み時間", "設定", "テスト成績/sub"}) root.mkpath(f);
    paths.restTimeFolder = (dir.path() + "/休み時間/").toStdString();
    paths.settingsPrefix = (dir.path() + "/設定/ぺるもら").toStdString();
    paths.recordsFolder = (dir.path() + "/テスト成績").toStdString();
  }
  void TearDown() override { DataStore().MarkerCheckOff = false; }
  std::string Items() const { return paths.restTimeFolder + "アイテム.txt"; }
  std::vector<std::string> Names(const std::string& path, int field) {
    std::vector<std::string> out;
    for (const auto& l : SplitFields('\n', ReadCryptFile(path))) {
      const auto f = SplitCommaText(l);
      if (static_cast<int>(f.size()) > field) out.push_back(f[static_cast<std::size_t>(field)]);
    }
    return out;
  }
  QTemporaryDir dir;
  PlayerFilePaths paths;
  MessageTestHook boxes;
};

TEST_F(Files, PruneKeepsConfiguredAndRegisteredAndDamaged) {
  WriteCryptFile(Items(), ItemLine("ロボA", "10") + "\r\n" + ItemLine("ロボB", "10") + "\r\n" +
                              ItemLine("ロボB", "11") + "\r\n" + ItemLine("ロボC", "xx") + "\r\n");
  EXPECT_EQ(PruneComputerPlayerLines(Items(), 23, 18, {"ロボA"}), 1);
  EXPECT_EQ(Names(Items(), 23), (std::vector<std::string>{"ロボA", "ロボB", "ロボC"}));
  // Nothing to remove: the file is not written again.
  const QDateTime before = QFileInfo(QString::fromStdString(Items())).lastModified();
  const std::string bytes = test::ReadBytes(Items());
  EXPECT_EQ(PruneComputerPlayerLines(Items(), 23, 18, {"ロボA"}), 0);
  EXPECT_EQ(test::ReadBytes(Items()), bytes);  // scrambling draws anew: equal bytes mean no write
  EXPECT_EQ(QFileInfo(QString::fromStdString(Items())).lastModified(), before);
  EXPECT_EQ(PruneComputerPlayerLines(paths.restTimeFolder + "missing.txt", 23, 18, {}), 0);
  EXPECT_EQ(LockedFileStackCount(), 0);
}

// Every start prunes the rest-time files that the other PCs of the school
// keep writing: with nothing to remove, a start neither waits for a PC that
// holds a file for its update nor writes anything.
TEST_F(Files, PruneWithNothingToRemoveLeavesAFileOthersHoldAlone) {
  WriteCryptFile(Items(), ItemLine("ロボA", "10") + "\r\n" + ItemLine("ロボB", "11") + "\r\n");
  DataStore().LockWaitMilliseconds = 0;
  ASSERT_TRUE(PushLockedFile(Items()));  // another PC's update
  EXPECT_EQ(PruneComputerPlayerLines(Items(), 23, 18, {"ロボA"}), 0);
  EXPECT_TRUE(boxes.records().empty()) << boxes.texts().front();
  PopLockedFile(Items());
  DataStore().LockWaitMilliseconds = 60000;
  // A line to remove still waits for the file and goes.
  EXPECT_EQ(PruneComputerPlayerLines(Items(), 23, 18, {}), 1);
  EXPECT_EQ(Names(Items(), 23), (std::vector<std::string>{"ロボB"}));
}

TEST_F(Files, DeleteKeepsTheComputerPlayerOfTheSameName) {
  WriteCryptFile(Items(), ItemLine("たろう", "10") + "\r\n" + ItemLine("たろう", "11") + "\r\n");
  WriteCryptFile(paths.settingsPrefix + "操作保存.txt", "たろう,ver2,50\r\nはなこ,ver2,40\r\n");
  WriteCryptFile(paths.settingsPrefix + "操作保存2.txt", "たろう,ver2,2026/12/14,1,,\r\n");
  DeletePlayerFromFiles(paths, "たろう");
  const auto items = SplitFields('\n', ReadCryptFile(Items()));
  ASSERT_EQ(Names(Items(), 23).size(), 1u);
  EXPECT_EQ(SplitCommaText(ReadCryptFile(Items()))[18], "10");
  EXPECT_EQ(Names(paths.settingsPrefix + "操作保存.txt", 0), std::vector<std::string>{"はなこ"});
  EXPECT_TRUE(Names(paths.settingsPrefix + "操作保存2.txt", 0).empty());
}

TEST_F(Files, RenameChangesExactlyTheNameFields) {
  WriteCryptFile(Items(), ItemLine("A", "11") + "\r\n" + ItemLine("A", "10") + "\r\n");
  WriteCryptFile(paths.settingsPrefix + "操作保存.txt", "A,ver2,50\r\nAA,ver2,40\r\n");
  const std::string rec = paths.recordsFolder + "/key_1.txt";
  const std::string other = paths.recordsFolder + "/key_2.txt";
  const std::string deeper = paths.recordsFolder + "/sub/key_3.txt";
  WriteRawFile(rec,
               "01:00.0,1,1,0001,26/12/14,10:00:00,01,01,小1-1組 A\r\n"
               "01:00.0,1,1,0001,26/12/14,10:00:00,01,01,小1-1組 AA\r\n"
               "A は途中 A でもそのまま\r\n");
  WriteRawFile(other, "01:00.0,1,1,0001,26/12/14,10:00:00,01,01,小1-1組 B\r\n");
  WriteRawFile(deeper, "x 小1 A\r\n");
  const auto untouched = QFileInfo(QString::fromStdString(other)).lastModified();
  RenamePlayerInFiles(paths, "A", "B");
  EXPECT_EQ(Names(Items(), 23), (std::vector<std::string>{"B", "A"}));  // the computer player's line stays
  EXPECT_EQ(Names(paths.settingsPrefix + "操作保存.txt", 0), (std::vector<std::string>{"B", "AA"}));
  // The file as it is (its last line is no record, which a read leaves out).
  EXPECT_EQ(Cp932ToUtf8(test::ReadBytes(rec)),
            "01:00.0,1,1,0001,26/12/14,10:00:00,01,01,小1-1組 B\r\n"
            "01:00.0,1,1,0001,26/12/14,10:00:00,01,01,小1-1組 AA\r\n"
            "A は途中 A でもそのまま\r\n");
  EXPECT_EQ(QFileInfo(QString::fromStdString(other)).lastModified(), untouched);
  EXPECT_EQ(ReadRawFile(deeper), "x 小1 A\r\n");  // sub-folders are not record files
}

}  // namespace
}  // namespace pm
