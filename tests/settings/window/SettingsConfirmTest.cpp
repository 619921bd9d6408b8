// The OK of the settings window: its checks in order with their messages,
// what a confirmed OK carries out, and the named settings files. Driven
// through `pelmora-dev settings window` on a program folder with fixture
// pictures, talk files, maps and tools.
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <algorithm>

#include "settings/window/SettingsWindowTestSupport.h"

using namespace pm;
using namespace pm::test;

namespace {

// A box's text as the driver prints it.
std::string Box(std::string text) {
  // Carriage return and line feed are escaped one by one, which keeps a message of several lines
  // on one output line: "a\r\nb" becomes "box=a\x0D\x0Ab". Expected boxes can thus be compared
  // line by line with what the driver printed.
  std::string out;
  for (char c : text) {
    if (c == '\r')
      out += "\\x0D";
    else if (c == '\n')
      out += "\\x0A";
    else
      out += c;
  }
  return "box=" + out;
}

// This question comes after the checks, so its box in an expected list shows that the checks let
// the input through, even where the answer is no and the result is ok=0.
const char* const kConfirm = "環境設定を確定します。いいですか。";

// Writes a title line and then one line for each place. Place 2 gives "10, 6",場所2 when quoted. The
// position itself contains a comma, so without the quotes it falls apart into two fields, which is
// what the unquoted map is for.
std::string MapText(int places, bool quoted) {
  std::string text = "世界一周マップ\r\n";
  for (int i = 1; i <= places; ++i) {
    const std::string pos = std::to_string(i * 5) + ", " + std::to_string(i * 3);
    text += (quoted ? "\"" + pos + "\"" : pos) + ",場所" + std::to_string(i) + "\r\n";
  }
  return text;
}

// The program folder of the OK cases.
void AddMaterials(const SettingsProgramFolder& folder) {
  // The names cover the cases the picture checks tell apart: an extension in capitals, a kind that
  // is refused, and the same file name once in the folder and once below it.
  for (const char* picture :
       {"画像と音声/a.jpg", "画像と音声/B.JPG", "画像と音声/c.png", "画像と音声/sub/a.jpg"})
    folder.Touch(picture);
  folder.Touch("テスト/talk.txt");
  // 62 and 61 places lie on either side of the least number a map needs, so a limit moved by one
  // in either direction fails a test.
  folder.Touch("画像と音声/マップファイル/good.map", MapText(62, true));
  folder.Touch("画像と音声/マップファイル/short.map", MapText(61, true));
  folder.Touch("画像と音声/マップファイル/unquoted.map", MapText(62, false));
  folder.Touch("tools/viewer", "#!/bin/sh\n");
  // setPermissions replaces the whole set, so reading and writing are named along with the execute
  // bit. That bit is what sets the viewer apart from readme.exe, which is expected to be refused
  // in spite of its extension.
  QFile::setPermissions(QString::fromStdString(folder.file("tools/viewer")),
                        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  folder.Touch("tools/readme.exe");
}

// One run of the driver: the steps it reads and the complete output expected from it, boxes
// included. Rows that leave out the last member run without --client.
struct OkCase {
  const char* name;
  std::string steps;
  std::vector<std::string> expected;
  bool client = false;
};

}  // namespace

// Each row gives a text, the least and most number of items, and two switches: items tests every
// other entry as an item number, repeats refuses equal entries. In the rows 0 means accepted, 1
// too few, 2 too many, 3 a repeated entry and 4 an item number outside 1 to 16; a number that
// cannot be read gives "error".
TEST(SettingsConfirm, CommaListTable) {
  struct Case {
    const char* text;
    // Both bounds are inclusive: with 6 and 6 exactly six entries pass. "1,2 0,2,20,3,20" is
    // refused as too many, because the blank inside "2 0" makes it seven.
    int least, most;
    bool items, repeats;
    const char* result;
  };
  const Case cases[] = {
      {"1,20,2,20,3,20", 6, 6, true, false, "0"},
      {"1, 20,2,20,3,20", 6, 6, true, false, "0"},  // a blank after a comma only separates
      {"1,2 0,2,20,3,20", 6, 6, true, false, "2"},  // inside an amount it splits
      {"1,20,2,20", 6, 6, true, false, "1"},
      {"1,20,2,20,17,5", 6, 6, true, false, "4"},
      {"1,20,16,20,0,5", 6, 6, true, false, "4"},
      {"a,20,2,20,3,20", 6, 6, true, false, "error"},
      {"1,x,2,y,3,z", 6, 6, true, false, "0"},  // amounts are not tested
      {"A,B,C,D,E,F", 7, 999, false, true, "1"},
      {"A,B,C,D,E,F,A", 7, 999, false, true, "3"},
      {"a,A,B,C,D,E,F", 7, 999, false, true, "0"},      // letter case counts
      {"\"A B\",C,D,E,F,G", 7, 999, false, true, "1"},  // a quoted item keeps its blank
      {"A B,C,D,E,F,G", 7, 999, false, true, "0"},
      {"A,,B,C,D,E,F", 7, 999, false, true, "1"},  // empty items are dropped
      {"\"A,B\",C,D,E,F,G,H", 7, 999, false, true, "0"},
  };
  // All rows go to a single run of the tool, one tab-separated line each, and the answers come
  // back in the same order. The expected list is built in the same loop to keep the two in step.
  std::string input;
  std::vector<std::string> expected;
  for (const Case& c : cases) {
    input += std::string(c.text) + "\t" + std::to_string(c.least) + "\t" + std::to_string(c.most) + "\t" +
             (c.items ? "1" : "0") + "\t" + (c.repeats ? "1" : "0") + "\n";
    expected.push_back(c.result);
  }
  EXPECT_EQ(RunPelmoraDev({QStringLiteral("settings"), QStringLiteral("commalist")}, input), expected);
}

TEST(SettingsConfirm, MapCheck) {
  SettingsProgramFolder folder;
  AddMaterials(folder);
  auto check = [&](const char* name) {
    return RunPelmoraDev(
        {QStringLiteral("settings"), QStringLiteral("mapcheck"),
         QString::fromStdString(folder.file(std::string("画像と音声/マップファイル/") + name))});
  };
  EXPECT_EQ(check("good.map"), std::vector<std::string>{"1"});
  EXPECT_EQ(check("short.map"), std::vector<std::string>{"0"});
  EXPECT_EQ(check("unquoted.map"), std::vector<std::string>{"0"});
  // This file is not among the materials. A map that does not exist gives the same 0 as an
  // incomplete one, not an error of its own.
  EXPECT_EQ(check("missing.map"), std::vector<std::string>{"0"});
}

// The cases share one folder, which works because each of them ends in ok=0 and so none is
// confirmed. A case that ends in ok=1 would change the standard file under those after it and
// needs a folder of its own, as in the tests below.
TEST(SettingsConfirm, OkCasesInOrder) {
  SettingsProgramFolder folder(FixtureText("standard.txt"));
  AddMaterials(folder);
  SettingsProgramFolder::WriteSettings(folder.iniFolder() + "/named.ini", FixtureText("named.txt"));
  // Tools are entered with their full path, while pictures, talk files and maps are entered
  // relative to their own folders.
  const std::string viewer = folder.file("tools/viewer");
  const std::string notExecutable = folder.file("tools/readme.exe");
  // The common start of the radar messages stops after an opening bracket; each case adds the name
  // of its field and the closing bracket.
  const std::string radarHead = "［休み時間］ページの［レーダー拡張条件：］-［";
  // Several rows fix the order of the checks. With c.png in ed2_20 and none.jpg in ed4 the missing
  // file is reported, so existence is tested for all pictures before the kind of any. The two rows
  // on the season's end turn on 2026/12/14 as today: that day passes and the 13th fails, unless
  // renewal is switched on.
  const std::vector<OkCase> cases = {
      {"missing picture",
       "set ed4 none.jpg\nok\n",
       {Box("［メインキャラ］ページの［２.メインキャラの画像ファイル］で指定したファイルは存在しません。"),
        "ok=0"}},
      {"png refused",
       "set ed4 c.png\nok\n",
       {Box("［メインキャラ］ページの［２.メインキャラの画像ファイル］で指定したファイルは使用できないファイルです。"),
        "ok=0"}},
      {"JPG passes", "set ed4 B.JPG\nanswer no\nok\n", {Box(kConfirm), "ok=0"}},
      {"sub folder written with a reverse solidus",
       "set ed4 sub\\a.jpg\nanswer no\nok\n",
       {Box(kConfirm), "ok=0"}},
      {"existence before kind",
       "set ed2_20 c.png\nset ed4 none.jpg\nok\n",
       {Box("［メインキャラ］ページの［２.メインキャラの画像ファイル］で指定したファイルは存在しません。"),
        "ok=0"}},
      {"first failure wins",
       "set ed2_21 \nset ed2_20 none1.jpg\nset ed4 none2.jpg\nok\n",
       {Box("［メイン画面］ページの［通常終了］で指定したファイルは存在しません。"), "ok=0"}},
      {"a banner with a colour is a text",
       "set ed2_20 よくできました\nset ed2_21 FF0000\nanswer no\nok\n",
       {Box(kConfirm), "ok=0"}},
      {"talk file",
       "set ed1_31 none.txt\nok\n",
       {Box("［メイン画面］ページの［標準ファイル：メイン］で指定したファイルは存在しません。"), "ok=0"}},
      {"tool missing on the server",
       "set ed5_7 /nonexistent/tool\nok\n",
       {Box("［編集モード］ページの［５.テキストファイル表示用ツール］で指定したファイルは存在しません。"),
        "ok=0"}},
      {"tool not a program",
       "set ed5_8 " + notExecutable + "\nok\n",
       {Box("［編集モード］ページの［６.画像ファイル表示用ツール］で指定したファイルは使用できないファイルです。"),
        "ok=0"}},
      {"program tool passes", "set ed5_9 " + viewer + "\nanswer no\nok\n", {Box(kConfirm), "ok=0"}},
      {"folder on the server stops",
       "set ed1_30 nofolder\nok\n",
       {Box("［メイン画面］ページの［参照可能フォルダ］で指定したフォルダは存在しません。"), "ok=0"}},
      {"client: tool not tested, folder only a notice",
       "set ed5_7 /nonexistent/tool\nset ed1_9 /nonexistent/bgm\nanswer no\nok\n",
       {Box("［その他］ページの［標準フォルダ］で指定したフォルダは存在しません。"), Box(kConfirm), "ok=0"},
       true},
      {"map of 61 places",
       "set edMapFile short.map\nok\n",
       {Box("［休み時間］ページの［マップファイル］で\r\n指定したファイルの，旅行地の位置データが不足しています。"),
        "ok=0"}},
      {"map without quoted positions",
       "set edMapFile unquoted.map\nok\n",
       {Box("［休み時間］ページの［マップファイル］で\r\n指定したファイルの，旅行地の位置データが不足しています。"),
        "ok=0"}},
      {"good map", "set edMapFile good.map\nanswer no\nok\n", {Box(kConfirm), "ok=0"}},
      {"no storms: the least becomes 0",
       "set ed4_42 0\nanswer no\nok\nshow ed4_41\n",
       {Box(kConfirm), "ok=0", "ed4_41=0"}},
      {"three axes count, with its doubled bracket",
       "set ed4_51 1,20,2,20\nok\n",
       {Box(radarHead + "３軸］の内容を，\r\n3条件（\"アイテム番号,必要個数\"で1条件×3））にして下さい。"),
        "ok=0"}},
      {"radar item number",
       "set ed4_50 1,20,2,20,17,5\nok\n",
       {Box(radarHead +
            "時短］のアイテム番号を，\r\n1～9（アイテム1～9番に相当）\r\n10（最終アイテムに相当）\r\n"
            "11～16（ストレート5～10に相当）\r\nのいずれかの値にして下さい。"),
        "ok=0"}},
      {"radar item not a number",
       "set ed4_52 x,20,2,20,3,5\nok\n",
       {Box("'x' は有効な整数値ではありません。"), "ok=0"}},
      {"six computer players",
       "set ed4_16 A,B,C,D,E,F\nok\n",
       {Box("［休み時間］ページの［３.自動プレイヤー名］を，\r\n7人以上にして下さい。 (トーナメント戦の都合上)"),
        "ok=0"}},
      {"a computer player twice",
       "set ed4_16 A,B,C,D,E,F,A\nok\n",
       {Box("［休み時間］ページの［３.自動プレイヤー名］を，\r\nすべてちがう名前にして下さい。"), "ok=0"}},
      {"season end today passes",
       "set cbLimitP 0\nset edP_1 2026/12/14\nanswer no\nok\n",
       {Box(kConfirm), "ok=0"}},
      {"season end yesterday fails",
       "set cbLimitP 0\nset edP_1 2026/12/13\nok\n",
       {Box("［休み時間］ページの［シーズン終了日：］が，現在よりも前の日付になっています。"), "ok=0"}},
      {"season end yesterday with renewal",
       "set cbLimitP 1\nset edP_1 2026/12/13\nanswer no\nok\n",
       {Box(kConfirm), "ok=0"}},
      {"the confirmation names a loaded file",
       "chooser named.ini\nanswer no\nok\n",
       {Box(std::string(kConfirm) +
            "\r\n\r\n【環境設定ファイル】 named.ini\r\n\r\n"
            "※確定後，標準の環境設定に戻すときは，［標準の設定に戻す］を実行して下さい。"),
        "ok=0"}},
  };
  for (const OkCase& c : cases) {
    // Adds the case's name to a failure. The comparison does not stop the loop, so one run reports
    // every failing case.
    SCOPED_TRACE(c.name);
    QStringList extra;
    if (c.client) extra << QStringLiteral("--client");
    EXPECT_EQ(RunSettingsWindow(folder, c.steps, extra), c.expected);
  }
}

// The two directions behave differently. Switching on shows a notice when the box is entered, and
// OK then goes straight to the usual confirmation, although two player names would otherwise be
// too few. Switching off asks a question of its own during OK.
TEST(SettingsConfirm, ContestParticipationChanges) {
  SettingsProgramFolder folder(FixtureText("standard.txt"));
  // Names are not tested while taking part; switching on asks nothing more.
  auto on = RunSettingsWindow(folder, "enter cbZenkoku\nset cbZenkoku 1\nset ed4_16 A,B\nanswer no\nok\n");
  // The size is asserted first because the lines below index into the output.
  ASSERT_EQ(on.size(), 3u);
  // rfind with position 0 tests only the start of the string, so the rest of the notice may change
  // without failing here.
  EXPECT_EQ(on[0].rfind("box=全国大会に参加すると，", 0), 0u);
  EXPECT_EQ(on[1], Box(kConfirm));
  EXPECT_EQ(on[2], "ok=0");
  // Switching off asks first; No stops.
  SettingsProgramFolder taking(
      "[その他]\r\n全国大会参加=1\r\n[編集モード]\r\n先生用編集パスワード=\r\n[ぺるもら情報]\r\nコード=261214000000ABCDEFGH\r\n");
  // The file has participation set, so clearing the box is a real change. The answer no belongs to
  // the first question and ends the OK there: the usual confirmation does not appear in the
  // output.
  const auto off = RunSettingsWindow(taking, "set cbZenkoku 0\nanswer no\nok\n");
  EXPECT_EQ(
      off,
      (std::vector<std::string>{
          Box("全国大会に参加しない場合，テストのアップロードや評価などもできなくなります。\r\nいいですか。\r\n\r\n※今後，再び ”参加する” にしたときは，現在の全国大会の記録が再現されます。"),
          "ok=0"}));
}

TEST(SettingsConfirm, ConfirmedOkDeletesTheChosenDataWritesAndApplies) {
  SettingsProgramFolder folder(FixtureText("standard.txt"));
  // Only the first of these four belongs to the box ticked below. The others show that the
  // deletion stays with the current league file and spares its past records and the other data.
  for (const char* f : {"休み時間/リーグ戦.txt", "休み時間/リーグ戦_過去.txt", "休み時間/アイテム.txt",
                        "休み時間/宝探し.txt"})
    folder.Touch(f, "");
  // No answer step is given and the OK still ends in ok=1: the driver takes a question without a
  // scripted answer as yes. Cases that must not confirm therefore need "answer no" before the ok.
  const auto out =
      RunSettingsWindow(folder, "set cbDeleteLg 1\nset ed1_1 15\nset edMail new@school.example\nok\n");
  EXPECT_EQ(out, (std::vector<std::string>{Box(kConfirm), "ok=1"}));
  EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(folder.file("休み時間/リーグ戦.txt"))));
  for (const char* kept : {"休み時間/リーグ戦_過去.txt", "休み時間/アイテム.txt", "休み時間/宝探し.txt"})
    EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(folder.file(kept)))) << kept;
  const auto lines = DecodedLines(folder.standard());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "出題数Ａ=15"), lines.end());
  // A second process reads the folder afresh, which shows that the program itself finds the new
  // values and not only that the text is in the file. Of the three question counts only the first
  // was set here.
  const auto dump = RunPelmoraDev({QStringLiteral("settings"), QStringLiteral("dump"),
                                   QStringLiteral("--data"), QString::fromStdString(folder.path())});
  EXPECT_NE(std::find(dump.begin(), dump.end(), "QuestionCounts=15,20,30"), dump.end());
  EXPECT_NE(std::find(dump.begin(), dump.end(), "MailAddress=new@school.example"), dump.end());
}

// An extension typed by the user is replaced, so 学年A.txt is saved as 学年A.ini, and an empty name
// gives ".ini". The names a:b and 00x are refused before the save question, which is why no save
// box comes ahead of their messages. Saving 学年A again reaches the same file and so asks a second
// question about overwriting.
TEST(SettingsConfirm, NamedFilesAreSavedListedAndDeleted) {
  SettingsProgramFolder folder(FixtureText("standard.txt"));
  const auto out = RunSettingsWindow(folder,
                                     "savenamed 学年A.txt\nsavenamed \nlist\nsavenamed a:b\nsavenamed 00x\n"
                                     "savenamed 学年A\ndeletenamed .ini\nlist\n");
  const std::string save =
      Box("現在の環境設定フォーム内容を，環境設定ファイルとして保存します。いいですか。\r\n\r\n"
          "※ここで操作が確定します。キャンセルはできません。");
  EXPECT_EQ(
      out,
      (std::vector<std::string>{
          save, "saved=学年A.ini", save, "saved=.ini", "file=.ini", "file=学年A.ini",
          Box("ファイル名に，文字 : を使うことはできません。\r\n\r\n【ファイル名に使えない文字】 \\ / : * ? \" < > |"),
          Box("\"00\" で始まる名前を指定することはできません。"), save,
          Box("学年A.ini\r\nファイルはすでに存在します。上書き保存しますか。"), "saved=学年A.ini",
          Box("環境設定ファイルを削除します。いいですか。\r\n\r\n※ここで操作が確定します。キャンセルはできません。"),
          "deleted=1", "file=学年A.ini"}));
  // The named file holds the pages.
  const auto lines = DecodedLines(folder.iniFolder() + "/学年A.ini");
  // Listing shows only that the file exists; this line shows that values from the pages were
  // written into it.
  EXPECT_NE(std::find(lines.begin(), lines.end(), "リーグ戦実行ゲーム=5"), lines.end());
}

// Loading with "now" puts the values of the named file into the form as the coming standard: the
// caption still says standard, but unconfirmed, and ed1_1 is already 7. The standard file takes
// them over at the OK, and the box warns that its old contents cannot be brought back.
TEST(SettingsConfirm, ANamedFileBecomesTheStandardAndStaysAsItWas) {
  SettingsProgramFolder folder(FixtureText("standard.txt"));
  const std::string named = folder.iniFolder() + "/named.ini";
  SettingsProgramFolder::WriteSettings(named, FixtureText("named.txt"));
  const std::string before = ReadBytes(named);
  const auto out = RunSettingsWindow(folder, "chooser named.ini now\ncaption\nshow ed1_1\nok\ncurrent\n");
  EXPECT_EQ(out, (std::vector<std::string>{
                     "caption=環境設定（未確定） ～ 標準", "ed1_1=7",
                     Box(std::string(kConfirm) + "\r\n\r\n【環境設定ファイル】 named.ini\r\n\r\n"
                                                 "※標準環境設定が変更されようとしています。\r\n"
                                                 "確定すると，元の標準環境設定に戻すことはできません。"),
                     "ok=1", "current=ぺるもら環境設定.now"}));
  // Compared byte by byte with the copy taken before the run: the named file is only the source,
  // and the OK must write to the standard file alone.
  EXPECT_EQ(ReadBytes(named), before);
  const auto lines = DecodedLines(folder.standard());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "出題数Ａ=7"), lines.end());
}

// Both ways back from a named file are run in one session. Cancel restores the standard values, 10
// in place of 7, and the caption loses its unconfirmed mark. The "standard" step asks first and
// restores the same values, but the caption stays unconfirmed because that change still waits for
// an OK.
TEST(SettingsConfirm, CancelAfterAChooserLoadAndBackToTheStandard) {
  SettingsProgramFolder folder(FixtureText("standard.txt"));
  SettingsProgramFolder::WriteSettings(folder.iniFolder() + "/named.ini", FixtureText("named.txt"));
  const auto out =
      RunSettingsWindow(folder,
                        "chooser named.ini\ncaption\ncurrent\nshow ed1_1\ncancel\ncaption\ncurrent\n"
                        "show ed1_1\nchooser named.ini\nstandard\ncaption\ncurrent\nshow ed1_1\n");
  EXPECT_EQ(
      out,
      (std::vector<std::string>{
          "caption=環境設定（未確定） ～ \"named.ini\"", "current=named.ini", "ed1_1=7", "cancel=1",
          "caption=環境設定 ～ 標準", "current=ぺるもら環境設定.now", "ed1_1=10",
          Box("標準の環境設定に戻します。いいですか。\r\n\r\n※環境設定フォームを［OK］で閉じると確定します。"),
          "caption=環境設定（未確定） ～ 標準", "current=ぺるもら環境設定.now", "ed1_1=10"}));
}
