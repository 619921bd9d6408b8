// Each player's print settings: reading tolerant lines, and saving players
// into the shared scrambled file line by line.
#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <memory>

#include "foundation/datastore/DataFileStore.h"
#include "foundation/text/Fields.h"
#include "markup/TestFile.h"
#include "testrun/worksheet/print/PrintSettingsFile.h"

namespace pm {
namespace {

// A stored line and the form it takes after being read and written once more, so defaults and
// limits show up as changed items.
struct LineCase {
  const char* name;
  const char* line;
  const char* expected;  // the line as it would be saved again
};

class PrintSettingsLines : public ::testing::TestWithParam<LineCase> {};

TEST_P(PrintSettingsLines, ReadWithDefaultsAndRanges) {
  const LineCase c = GetParam();
  const std::vector<std::string> items = SplitCommaText(c.line);
  // The name is the first item and is passed separately, since the settings hold only the values
  // behind it. An empty split would have no first item, hence the check.
  EXPECT_EQ(PrintSettingsLine(items.empty() ? "" : items[0], PrintSettingsFromItems(items)), c.expected);
}

// Missing, empty or non-numeric items take their default: "1a" becomes 0, not 1, so an item must
// be a number as a whole. A flag that is any number but 0 counts as 1, even -1. Numbers out of
// range move to the nearest limit: 1000 copies become 999, -3 becomes 0, and 2 in the fifth place
// after the name becomes 5.
INSTANTIATE_TEST_SUITE_P(
    Table, PrintSettingsLines,
    ::testing::Values(LineCase{"Complete", "たろう,2,1,0,1,14,120,3,1,0,500,250,80,0,PDFファイル",
                               "たろう,2,1,0,1,14,120,3,1,0,500,250,80,0,PDFファイル"},
                      LineCase{"ShortLineOfAnOlderLayout", "はなこ,3,2",
                               "はなこ,3,2,1,0,12,100,0,0,1,400,300,70,1,"},
                      LineCase{"ItemsThatAreNoNumbers", "じろう,x,1a,,yes,big,100,0,0,1,400,300,70,1,",
                               "じろう,0,0,1,0,12,100,0,0,1,400,300,70,1,"},
                      LineCase{"FlagsOtherThanZeroAndOne", "さぶろう,0,0,2,-1,12,100,0,5,0,400,300,70,9,",
                               "さぶろう,0,0,1,1,12,100,0,1,0,400,300,70,1,"},
                      LineCase{"ValuesBeyondTheRanges", "しろう,1000,-3,1,0,2,900,11,0,1,10000,-1,5,1,",
                               "しろう,999,0,1,0,5,500,10,0,1,9999,0,10,1,"}),
    [](const auto& info) { return std::string(info.param.name); });

class PrintSettingsSaves : public ::testing::Test {
 protected:
  // The temporary folder lacks the settings file that marks a program folder, so the store's check
  // for it is switched off in this process.
  PrintSettingsSaves() { DataStore().MarkerCheckOff = true; }
  std::string Path() const { return PrintSettingsFilePath(dir.filePath("ぺるもら").toStdString()); }
  QTemporaryDir dir;
};

// No file has been written yet, so this also covers loading from a missing file.
TEST_F(PrintSettingsSaves, APlayerWithoutALineGetsTheDefaults) {
  const PrintSettings s = LoadPrintSettings(Path(), "プレイヤー選択", true);
  EXPECT_TRUE(s.underline);
  EXPECT_TRUE(s.numbering);
  EXPECT_EQ(s.testCopies, 0);
  EXPECT_EQ(s.answerCopies, 0);
  EXPECT_EQ(s.printer, "");
}

TEST_F(PrintSettingsSaves, SavesComeBackItemForItemOneLinePerPlayer) {
  PrintSettings a;
  a.testCopies = 3;
  a.fontSize = 20;
  a.printer = "教室のプリンタ";
  PrintSettings b;
  b.answerCopies = 2;
  b.underline = false;
  b.resizeByLimits = false;
  b.percent = 150;
  ASSERT_TRUE(SavePrintSettings(Path(), "たろう", a, true));
  ASSERT_TRUE(SavePrintSettings(Path(), "はなこ", b, true));
  a.testCopies = 5;  // a second save of the same player replaces the line
  ASSERT_TRUE(SavePrintSettings(Path(), "たろう", a, true));

  // Comparing the settings as saved lines checks all stored items at once.
  EXPECT_EQ(PrintSettingsLine("たろう", LoadPrintSettings(Path(), "たろう", true)),
            PrintSettingsLine("たろう", a));
  EXPECT_EQ(PrintSettingsLine("はなこ", LoadPrintSettings(Path(), "はなこ", true)),
            PrintSettingsLine("はなこ", b));
  // The raw lines show that the second save replaced the player's line where it stood, ahead of
  // the other player's, instead of adding a third. A line has 15 items: the name and 14 values.
  const std::vector<std::string> lines = SplitTextLines(ReadCryptFile(Path()));
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(SplitCommaText(lines[0]).size(), 15u);
  EXPECT_EQ(lines[0], PrintSettingsLine("たろう", a));
  EXPECT_EQ(lines[1], PrintSettingsLine("はなこ", b));
}

// With two lines of one name, loading reads the first and saving replaces only the first; the
// second stays as it was.
TEST_F(PrintSettingsSaves, TheFirstLineOfANameHolds) {
  ASSERT_TRUE(WriteCryptFile(Path(), "たろう,1\r\nたろう,2\r\n"));
  EXPECT_EQ(LoadPrintSettings(Path(), "たろう", true).testCopies, 1);
  PrintSettings s;
  s.testCopies = 7;
  ASSERT_TRUE(SavePrintSettings(Path(), "たろう", s, true));
  EXPECT_EQ(SplitTextLines(ReadCryptFile(Path())),
            (std::vector<std::string>{PrintSettingsLine("たろう", s), "たろう,2"}));
}

// The last argument tells whether this PC may print. Without it a save reports false, and a load
// gives the defaults even though the file holds 4 copies for the player.
TEST_F(PrintSettingsSaves, NothingIsReadOrWrittenWhereThePcMayNotPrint) {
  PrintSettings a;
  a.testCopies = 4;
  EXPECT_FALSE(SavePrintSettings(Path(), "たろう", a, false));
  ASSERT_TRUE(SavePrintSettings(Path(), "たろう", a, true));
  EXPECT_EQ(LoadPrintSettings(Path(), "たろう", false).testCopies, 0);
  EXPECT_EQ(LoadPrintSettings(Path(), "たろう", true).testCopies, 4);
}

// A save reads the whole shared file, changes one line and writes it back, so overlapping saves
// would lose lines unless they take turns.
TEST_F(PrintSettingsSaves, TwelveProcessesSavingAtOnceKeepEveryLine) {
  // A program folder of its own: the store's marker is its settings file.
  const QString folder = dir.filePath("program");
  QDir().mkpath(folder + "/設定/環境設定");
  // The switch set in the fixture does not reach other processes, so the folder needs a real
  // marker file.
  ASSERT_TRUE(WriteCryptFile((folder + "/設定/環境設定/ぺるもら環境設定.now").toStdString(), "[その他]\r\n"));
  const QString tool = QStringLiteral(PELMORA_BINARY_DIR "/tools/pelmora-dev/pelmora-dev");
  std::vector<std::unique_ptr<QProcess>> processes;
  for (int i = 1; i <= 12; ++i) {
    auto p = std::make_unique<QProcess>();
    // Item 1 is the number of test copies, so player p3 saves 3 and each line can be traced to its
    // process.
    p->start(tool, {"printset", "save", "--data", folder, QString("p%1").arg(i), QString("1=%1").arg(i)});
    processes.push_back(std::move(p));
  }
  // Waiting starts only after all twelve have been started; waiting in the first loop would run
  // them one after another.
  for (auto& p : processes) {
    ASSERT_TRUE(p->waitForFinished(60000));
    EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
  }
  const std::string path = (folder + "/設定/ぺるもらプリント印刷設定.txt").toStdString();
  const std::vector<std::string> lines = SplitTextLines(ReadCryptFile(path));
  // The count rules out lost and doubled lines, and the loop below checks that each player kept
  // their own value.
  EXPECT_EQ(lines.size(), 12u);
  for (int i = 1; i <= 12; ++i)
    EXPECT_EQ(LoadPrintSettings(path, "p" + std::to_string(i), true).testCopies, i) << i;
}

}  // namespace
}  // namespace pm
