// Damaged data files: every kind of the program's line files keeps its good
// lines through the store's reads and its own readers, leaves out the
// damaged ones (cut within a line, garbage, NULs, a wrong number of fields),
// is reported once a run naming the file, and is written over only by a
// change the user asked for, with its good lines.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <functional>
#include <string>
#include <vector>

#include "app/MainWindow.h"
#include "foundation/datastore/Crypt.h"
#include "foundation/datastore/DataFileStore.h"
#include "foundation/platform/Messages.h"
#include "foundation/text/Cp932.h"
#include "foundation/text/Fields.h"
#include "players/User.h"
#include "players/UserRegistry.h"
#include "rewards/MainRewards.h"
#include "rewards/RestPoints.h"
#include "rewards/TextLines.h"
#include "settings/SettingsFile.h"
#include "support/MainWindowEnvironment.h"
#include "support/TestSupport.h"
#include "trip/MapPage.h"
#include "trip/hunt/TreasureHunt.h"

namespace pm {
namespace {

const char* const kDamagedText = "ファイルの一部が壊れているため，読み込めない行がありました。";

// A program folder with its settings file (the data marker).
struct DamagedFolder {
  DamagedFolder() {
    QDir root(dir.path());
    for (const char* sub : {"テスト", "画像と音声", "設定/環境設定", "休み時間", "テスト成績"})
      root.mkpath(QString::fromUtf8(sub));
    test::WriteInstalledSettings(Path());
  }
  std::string Path() const { return dir.path().toStdString(); }
  std::string File(const std::string& relative) const { return Path() + "/" + relative; }
  QTemporaryDir dir;
};

// One kind of line file: where it is, whether it is scrambled, and how many
// fields a line has (0: lines of free text).
struct DamagedKind {
  const char* relative;
  bool scrambled;
  int fields;
  int nameAt;
};

const DamagedKind kDamagedKinds[] = {
    {"設定/登録ユーザー.txt", true, 22, 3},       {"休み時間/アイテム.txt", true, 24, 23},
    {"休み時間/アイテム_積算.txt", true, 24, 23}, {"休み時間/宝探し.txt", true, 162, 28},
    {"休み時間/宝探し_過去.txt", true, 30, 28},   {"休み時間/リーグ戦.txt", true, 10, 9},
    {"休み時間/リーグ戦_過去.txt", true, 17, 9},  {"休み時間/トーナメント_過去.txt", true, 0, 0},
    {"休み時間/ニュース.txt", false, 0, 0},       {"テスト成績/01 サンプル_25.txt", false, 0, 0},
    {"設定/ぺるもら操作保存.txt", true, 0, 0},
};

std::string DamagedGoodLine(const DamagedKind& k, int i) {
  const std::string name = "なまえ" + std::to_string(i);
  // A record: its time first, nine fields.
  if (std::string_view(k.relative).rfind("テスト成績/", 0) == 0)
    return "00:4" + std::to_string(i) + ".0,9997,9997,0003,26/12/01,09:00:00,07,01,小１-1組 " + name;
  if (k.fields == 0) return name + "さんが，9番アイテムを獲得," + std::to_string(i);
  std::string line;
  for (int f = 0; f < k.fields; ++f)
    line += (f ? "," : "") + (f == k.nameAt ? name : std::string("0000000001"));
  return line;
}

std::string DamagedStored(const DamagedKind& k, const std::string& plainCp932) {
  return k.scrambled ? EncodeCryptV1(plainCp932) : plainCp932;
}

std::string DamagedRead(const DamagedKind& k, const std::string& path) {
  return k.scrambled ? ReadCryptFile(path) : ReadRawFile(path);
}

struct DamageCase {
  const char* name;
  bool needsFields;
  // The stored bytes of the file and the lines that must be read.
  std::function<std::string(const DamagedKind&, std::vector<std::string>&)> make;
};

std::string DamagedCrlf(const std::vector<std::string>& lines) {
  return Utf8ToCp932(JoinRestTimeLines(lines));
}

const DamageCase kDamageCases[] = {
    {"cut within a line", false,
     [](const DamagedKind& k, std::vector<std::string>& good) {
       good = {DamagedGoodLine(k, 0), DamagedGoodLine(k, 1)};
       const std::string whole =
           DamagedCrlf({DamagedGoodLine(k, 0), DamagedGoodLine(k, 1), DamagedGoodLine(k, 2)});
       const std::size_t cut = DamagedCrlf(good).size() + Utf8ToCp932(DamagedGoodLine(k, 2)).size() / 2;
       // The stored bytes are cut: the scrambled form is scrambled byte by byte.
       return DamagedStored(k, whole).substr(0, (k.scrambled ? kCryptBlockLength : 0) + cut);
     }},
    {"a garbage line", false,
     [](const DamagedKind& k, std::vector<std::string>& good) {
       good = {DamagedGoodLine(k, 0), DamagedGoodLine(k, 1), DamagedGoodLine(k, 2)};
       std::string garbage;
       for (int i = 0; i < 40; ++i) garbage.push_back(static_cast<char>(0x80 + (i * 37) % 0x7f));
       garbage += "\xFD\xFE\xFF";
       return DamagedStored(k, Utf8ToCp932(DamagedGoodLine(k, 0)) + "\r\n" + garbage + "\r\n" +
                                   DamagedCrlf({DamagedGoodLine(k, 1), DamagedGoodLine(k, 2)}));
     }},
    {"NULs within a line", false,
     [](const DamagedKind& k, std::vector<std::string>& good) {
       good = {DamagedGoodLine(k, 0), DamagedGoodLine(k, 2)};
       std::string middle = Utf8ToCp932(DamagedGoodLine(k, 1));
       for (std::size_t i = 2; i < 10; ++i) middle[i] = '\0';
       return DamagedStored(
           k, DamagedCrlf({DamagedGoodLine(k, 0)}) + middle + "\r\n" + DamagedCrlf({DamagedGoodLine(k, 2)}));
     }},
    {"a line with fields missing", true,
     [](const DamagedKind& k, std::vector<std::string>& good) {
       good = {DamagedGoodLine(k, 0), DamagedGoodLine(k, 2)};
       std::string shortLine = DamagedGoodLine(k, 1);
       shortLine = shortLine.substr(0, shortLine.rfind(','));
       shortLine = shortLine.substr(0, shortLine.rfind(','));
       return DamagedStored(k, DamagedCrlf({DamagedGoodLine(k, 0), shortLine, DamagedGoodLine(k, 2)}));
     }},
};

int DamagedBoxCount(const MessageTestHook& boxes) {
  int n = 0;
  for (const std::string& t : boxes.texts())
    if (t.find(kDamagedText) != std::string::npos) ++n;
  return n;
}

TEST(DamagedFiles, EveryKindKeepsItsGoodLinesAndIsReportedOnceNamingTheFile) {
  for (const DamagedKind& kind : kDamagedKinds) {
    for (const DamageCase& damage : kDamageCases) {
      if (damage.needsFields && kind.fields == 0) continue;
      SCOPED_TRACE(std::string(kind.relative) + ": " + damage.name);
      MessageTestHook boxes;
      DamagedFolder folder;
      const std::string path = folder.File(kind.relative);
      std::vector<std::string> good;
      const std::string stored = damage.make(kind, good);
      test::WriteBytes(path, stored);

      // Read again and again (the items page reads at every step): the good
      // lines each time, one box.
      for (int i = 0; i < 3; ++i) EXPECT_EQ(SplitRestTimeLines(DamagedRead(kind, path)), good);
      ASSERT_EQ(boxes.records().size(), 1u);
      EXPECT_EQ(boxes.records()[0].text, "\"" + std::string(kind.relative) + "\"" + kDamagedText);
      EXPECT_EQ(boxes.records()[0].beep, Beep::Error);

      // An automatic write does not go over it, and says nothing more.
      auto addLine = [&](std::string& text) {
        text += DamagedGoodLine(kind, 9) + "\r\n";
        return true;
      };
      const AutoWrite automatic =
          kind.scrambled ? UpdateLockedCryptOrKeep(path, addLine) : UpdateLockedRawOrKeep(path, addLine);
      EXPECT_EQ(automatic, AutoWrite::Failed);
      EXPECT_EQ(test::ReadBytes(path), stored);
      EXPECT_EQ(boxes.records().size(), 1u);

      // A change the user asked for writes the good lines with it.
      {
        const UserAskedWrite asked;
        EXPECT_TRUE(kind.scrambled ? UpdateLockedCrypt(path, addLine) : UpdateLockedRaw(path, addLine));
      }
      good.push_back(DamagedGoodLine(kind, 9));
      EXPECT_EQ(SplitRestTimeLines(DamagedRead(kind, path)), good);
      EXPECT_EQ(boxes.records().size(), 1u);
    }
  }
}

TEST(DamagedFiles, AScrambledFileCutWithinItsBlockIsReportedAndNeverWrittenOver) {
  MessageTestHook boxes;
  DamagedFolder folder;
  const std::string path = folder.File("休み時間/アイテム.txt");
  const std::string stored =
      EncodeCryptV1(DamagedCrlf({DamagedGoodLine(kDamagedKinds[1], 0)})).substr(0, 120);
  test::WriteBytes(path, stored);
  EXPECT_EQ(ReadCryptFile(path), "");
  EXPECT_EQ(boxes.texts(), std::vector<std::string>{"\"休み時間/アイテム.txt\"" + std::string(kDamagedText)});
  EXPECT_EQ(UpdateLockedCryptOrKeep(path,
                                    [](std::string& t) {
                                      t += "x\r\n";
                                      return true;
                                    }),
            AutoWrite::Failed);
  EXPECT_EQ(test::ReadBytes(path), stored);
  // A file that is simply empty, or whole, is no damage.
  test::WriteBytes(path, "");
  EXPECT_EQ(ReadCryptFile(path), "");
  test::WriteBytes(folder.File("休み時間/アイテム_積算.txt"),
                   EncodeCryptV1(DamagedCrlf({DamagedGoodLine(kDamagedKinds[2], 0)})));
  EXPECT_EQ(SplitRestTimeLines(ReadCryptFile(folder.File("休み時間/アイテム_積算.txt"))),
            std::vector<std::string>{DamagedGoodLine(kDamagedKinds[2], 0)});
  EXPECT_EQ(boxes.records().size(), 1u);
}

// A user file cut within its last line: the players whose lines are whole
// are found with their right passwords; the one cut short is not there.
TEST(DamagedFiles, AUserFileCutWithinALineKeepsEveryWholePlayer) {
  MessageTestHook boxes;
  DamagedFolder folder;
  std::vector<std::string> lines;
  for (int i = 0; i < 3; ++i) {
    User u;
    u.Year = 3;
    u.ClassNumber = 1;
    u.ReadingRow = 1;
    u.Name = "せいと" + std::to_string(i);
    u.PlayerCode = "CODE" + std::to_string(i) + "AAAAAAAAAAAAAAA";
    u.PassWord = "pw" + std::to_string(i);
    u.Prefecture = 13;
    u.Birth = "2015/04/0" + std::to_string(i + 1);
    lines.push_back(UserToLine(u));
  }
  const std::string whole = EncodeCryptV1(DamagedCrlf(lines));
  const std::string path = folder.File("設定/登録ユーザー.txt");
  test::WriteBytes(path, whole.substr(0, whole.size() - 20));
  UserRegistry users(folder.Path() + "/設定");
  EXPECT_EQ(users.AllLines().size(), 2u);
  for (int i = 0; i < 2; ++i) {
    User u;
    u.PlayerCode = "CODE" + std::to_string(i) + "AAAAAAAAAAAAAAA";
    EXPECT_EQ(users.FindUser(u), i);
    EXPECT_EQ(u.PassWord, "pw" + std::to_string(i));
    EXPECT_EQ(u.Name, "せいと" + std::to_string(i));
  }
  User cut;
  cut.PlayerCode = "CODE2AAAAAAAAAAAAAAA";
  EXPECT_EQ(users.FindUser(cut), -1);
  EXPECT_EQ(boxes.texts(), std::vector<std::string>{"\"設定/登録ユーザー.txt\"" + std::string(kDamagedText)});
}

// The main window with an item file holding two good lines, a garbage line
// and a line cut short: however often the items page and the title read it,
// one box names the file, the computer players' good lines are read, and the
// file is never written over by the program's own writes.
TEST(DamagedFiles, TheMainWindowReportsADamagedItemFileOnceAndKeepsItsGoodLines) {
  MessageTestHook boxes;
  boxes.answerQuestionsOnly(true);
  DamagedFolder folder;
  DataStore().MarkerCheckOff = true;
  WriteSettingsFile(folder.File("設定/環境設定/ぺるもら環境設定.now"),
                    test::WholeSettings("[アイテム]\r\n自動プレイヤー名=ゼウス,アポロン\r\n[編集モード]\r\n"
                                        "先生用編集パスワード=\r\n[ぺるもら情報]\r\n"
                                        "コード=251201123000ABCDEFGH\r\nバージョン=200\r\n"));
  DataStore().MarkerCheckOff = false;
  auto comLine = [](const std::string& name, int points) {
    std::string line;
    for (int k = 0; k < 16; ++k) line += "0000000000,";
    char p[16];
    std::snprintf(p, sizeof p, "%.10d", points);
    return line + p + ",0,10,********************,**,**,****-****," + name;
  };
  const std::string path = folder.File("休み時間/アイテム.txt");
  const std::string cut = comLine("ヘルメス", 500);
  const std::string stored =
      EncodeCryptV1(Utf8ToCp932(comLine("ゼウス", 40000) + "\r\n\x01\x02garbage,,\r\n" +
                                comLine("アポロン", 300) + "\r\n" + cut.substr(0, cut.size() / 2)));
  test::WriteBytes(path, stored);

  StartOptions o;
  o.programFolder = folder.Path();
  o.server = true;
  o.environment = test::FixedTestEnvironment();
  o.fetchSiteFile = [](const std::string&, const std::string&) { return false; };
  MainWindow form(o);
  ASSERT_TRUE(form.State().StartupFlag);
  auto* rewards = dynamic_cast<MainRewards*>(form.Services().runRewards.get());
  auto hunt = std::dynamic_pointer_cast<TreasureHunt>(form.Services().treasure);
  ASSERT_TRUE(rewards && rewards->Animation() && hunt && hunt->MapPage());
  for (int i = 0; i < 5; ++i) {
    rewards->Animation()->Tick = 0;
    rewards->Animation()->tmAnimeTimer();
    hunt->MapPage()->Timer().MapTick = 0;
    hunt->MapPage()->Tick(RestPage::Items);
  }
  EXPECT_EQ(DamagedBoxCount(boxes), 1);
  EXPECT_TRUE(boxes.saw("\"休み時間/アイテム.txt\"" + std::string(kDamagedText)));
  RestTimeState s;
  s.restTimeFolder = folder.Path() + "/休み時間/";
  EXPECT_EQ(GetRestPoints(s, "ゼウス"), 40000);
  EXPECT_EQ(GetRestPoints(s, "アポロン"), 300);
  EXPECT_EQ(GetRestPoints(s, "ヘルメス"), -1);
  EXPECT_EQ(test::ReadBytes(path), stored);
  EXPECT_EQ(DamagedBoxCount(boxes), 1);
}

}  // namespace
}  // namespace pm
