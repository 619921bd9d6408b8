/*
 * Checks how settings text becomes program values and how the settings file on disk is read and
 * changed. The value tests parse short texts and read them against one fixed context, so paths,
 * date, fonts and existing files do not depend on the machine. The file tests work on real files
 * in temporary folders, run changes through the locked update, then compare stored bytes and the
 * text read back. They share the global DataStore(), whose marker has to be set up, or its check
 * switched off, before the first file access.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <filesystem>

#include "IniTestSupport.h"
#include "foundation/datastore/DataFileStore.h"
#include "foundation/platform/Messages.h"
#include "foundation/text/Cp932.h"
#include "settings/SettingsFile.h"
#include "settings/SettingsValues.h"
#include "support/TestSupport.h"

namespace pm {
namespace {

using test::Parse;

// The tests folder comes without a closing slash and the pictures folder with one. The expected
// paths have a single slash in both cases, so the reader adds one only to the former.
SettingsReadContext Context() {
  SettingsReadContext c;
  c.TestsFolder = "/pf/テスト";
  c.PicturesSoundsFolder = "/pf/画像と音声/";
  // Also the expected season end whenever the file gives no date.
  c.Today = QDate(2026, 12, 14);
  // The default fonts are not installed by this rule, yet an empty file still yields their names.
  c.IsFontInstalled = [](const std::string& name) { return name == "Noto Sans CJK JP"; };
  c.FileExists = [](const std::string& path) { return path == "/usr/bin/tool"; };
  return c;
}

TEST(SettingsValues, EmptyFileGivesDefaults) {
  SettingsValues v = ReadSettingsValues(IniText(), Context());
  EXPECT_EQ(v.BgmPlayMode, 4);
  EXPECT_EQ(v.BgmStandardFolder, "/pf/画像と音声/BGM");
  EXPECT_EQ(v.ServiceScheme, "http:");
  EXPECT_EQ(v.ServiceHost, "www.pelmora.example");
  EXPECT_EQ(v.ContestPageUrl, "http://www.pelmora.example/room3/index.php");
  EXPECT_FALSE(v.ContestAnyDivision);
  EXPECT_EQ(v.LeagueSeasonEnd, "2026/12/14");
  EXPECT_EQ(v.LeagueSeasonDays, 7);
  EXPECT_EQ(v.ComputerPlayerNames.size(), 9u);
  EXPECT_EQ(v.TripStoryPhrases.size(), 9u);
  EXPECT_EQ(v.TripStoryPhrases[8], (std::pair<std::string, std::string>{"栄養マンテン", "給食サイコー"}));
  EXPECT_EQ(v.Radars[1].Name, "３軸測定");
  EXPECT_EQ(v.Radars[0].ItemKind, (std::array<int, 3>{0, 1, 4}));
  EXPECT_EQ(v.Radars[0].Amount, (std::array<int, 3>{20, 20, 5}));
  EXPECT_EQ(v.EditorFontName, "ＭＳ ゴシック");
  EXPECT_EQ(v.TimeFontName, "ＭＳ Ｐゴシック");
  EXPECT_EQ(v.EditorBackColour, QColor(0xFC, 0xFC, 0xE3));
  EXPECT_EQ(v.AnswerBoxColour, QColor(0xFF, 0xFF, 0x80));
  EXPECT_EQ(v.StudentSaveFolder, "/pf/テスト/80 生徒作成テスト");
  EXPECT_EQ(v.ChatterStandardMain, "/pf/テスト/99 ヘルプ/02 おしゃべり/メインキャラ_01.txt");
  EXPECT_EQ(v.FuriganaMode, 0);
  // 99999999 stands for no limit: DerivedValues gets 30 here only because its text also switches
  // the place limit on.
  EXPECT_EQ(v.PlaceLimitTests, 99999999);
  EXPECT_EQ(v.CorrectSound, (std::array<bool, 4>{true, true, true, false}));
  EXPECT_EQ(v.IgnoredChars, kDefaultIgnoredChars);
  // QString counts UTF-16 units; size() on the std::string would count UTF-8 bytes and give a
  // larger number.
  EXPECT_EQ(QString::fromStdString(v.IgnoredChars).size(), 41);
  EXPECT_EQ(v.Abbreviations.size(), 16u);
  EXPECT_FALSE(v.SpecialEventVisible);
  EXPECT_EQ(v.ItemMemoHeight, 365);
}

// Defaults apply key by key: setting 一覧認証値 leaves the upload value at its default. The access
// values are compared with a fresh WebServiceConfig, so changing a default there does not break
// this test.
TEST(SettingsValues, WebServiceValuesComeFromTheFileWithTheProgramDefaults) {
  SettingsValues d = ReadSettingsValues(IniText(), Context());
  EXPECT_EQ(d.WebService.listAccessValue, WebServiceConfig().listAccessValue);
  EXPECT_EQ(d.WebService.homePage, "http://www.pelmora.example/");
  SettingsValues v = ReadSettingsValues(
      Parse("[その他]\r\nホームページ=http://127.0.0.1:8080/\r\n[ウェブサービス]\r\n一覧認証値=abc\r\n"),
      Context());
  EXPECT_EQ(v.WebService.homePage, "http://127.0.0.1:8080/");
  EXPECT_EQ(v.WebService.listAccessValue, "abc");
  EXPECT_EQ(v.WebService.uploadAccessValue, WebServiceConfig().uploadAccessValue);
  // A service on this machine needs no internet connection.
  EXPECT_TRUE(IsServiceOnline(v.WebService.homePage));
  EXPECT_EQ(ServiceEndpointFromHomePage(v.WebService.homePage).port, 8080);
}

// Both sections hold the same keys with different values, so each result tells which section it
// was read from. While taking part, the duel points come from "zアイテム" (7, not 1), but season end
// and map file still come from "アイテム".
TEST(SettingsValues, ContestSectionTakesMarkedKeysOnly) {
  const std::string text =
      "[その他]\r\n全国大会参加=1\r\n全国大会実行宝探し=0\r\n"
      "[アイテム]\r\n宝探し条件=1,2\r\nリーグ戦期限=2027/01/01\r\nマップファイル=m.map\r\nゲーム対決に必要なポイント=1,2,3\r\n"
      "[zアイテム]\r\nリーグ戦期限=2030/01/01\r\nマップファイル=z.map\r\nゲーム対決に必要なポイント=7,8,9\r\n";
  SettingsValues on = ReadSettingsValues(Parse(text), Context());
  EXPECT_EQ(on.TravelPoints, 5000);  // default: "zアイテム" lacks it
  EXPECT_EQ(on.DuelsPerDay, 7);
  EXPECT_EQ(on.LeagueSeasonEnd, "2027/01/01");
  EXPECT_EQ(on.MapFile, "m.map");
  // No key names this division, so it follows taking part: true here, false in the second read.
  // Treasure hunting is off only because its own key says 0.
  EXPECT_TRUE(on.ContestTests);
  EXPECT_FALSE(on.ContestTreasure);
  EXPECT_TRUE(on.ContestAnyDivision);
  // Replaces the head of the text and keeps everything from "[アイテム]" on. "zアイテム" is still present
  // but no longer consulted, so both numbers drop to the 1 that starts their lists in "アイテム".
  SettingsValues off = ReadSettingsValues(
      Parse("[その他]\r\n全国大会参加=0\r\n" + text.substr(text.find("[アイテム]"))), Context());
  EXPECT_EQ(off.TravelPoints, 1);
  EXPECT_EQ(off.DuelsPerDay, 1);
  EXPECT_FALSE(off.ContestTests);
}

TEST(SettingsValues, DerivedValues) {
  const std::string text =
      "[その他]\r\nBGM再生方法=0\r\nBGM標準フォルダ=/music\r\nホームページ=https://host.example:8080/top/x.html\r\n"
      "[アイテム]\r\nリーグ戦自動更新=14,0\r\n宝探しボーナス条件=-5,3\r\nリーグ戦期限=\r\nリーグ戦特別賞=5,0.75,x\r\n"
      "アイテム特別イベント表示=1\r\nアイテム特別イベント=一行目\\n二行目￥ｎ三\r\nアイテム画像=item.png\r\n"
      "[編集モード]\r\nフォント名=Noto Sans CJK JP\r\n画像表示=/usr/bin/tool\r\nテキスト編集=/usr/bin/tool\r\n"
      "テキスト編集有効=0\r\n音声再生=/no/such\r\n生徒用保存フォルダ= 生徒 \r\n"
      "[問題表示]\r\nふりがな表示=0\r\n下ふりがな表示=1\r\n"
      "[テスト判定]\r\n制限順位=30\r\n順位表示制限=1\r\n正解音を再生する=8\r\n"
      "[テスト省略語句]\r\n";
  SettingsValues v = ReadSettingsValues(Parse(text), Context());
  EXPECT_FALSE(v.BgmControlsEnabled);
  EXPECT_EQ(v.BgmStandardFolder, "/music");
  // The address is split in two: the scheme keeps its colon, the host keeps its port, and the path
  // /top/x.html is dropped.
  EXPECT_EQ(v.ServiceScheme, "https:");
  EXPECT_EQ(v.ServiceHost, "host.example:8080");
  // From "14,0": the leading 14 does not get through when the second number is 0.
  EXPECT_EQ(v.LeagueSeasonDays, 0);
  EXPECT_EQ(v.DigBonusPoints, 0);
  // A key with an empty value counts like a missing one and gives the context's date.
  EXPECT_EQ(v.LeagueSeasonEnd, "2026/12/14");
  EXPECT_FLOAT_EQ(v.SpecialPrizeMinWinRate, 0.75f);
  // The third part of "5,0.75,x" is no number and reads as 0, without spoiling the rate before it.
  EXPECT_EQ(v.SpecialPrizePoints, 0);
  EXPECT_TRUE(v.SpecialEventVisible);
  // Both spellings of a line break, backslash with n and the full-width ￥ｎ, become CR LF.
  EXPECT_EQ(v.SpecialEventText, "一行目\r\n二行目\r\n三");
  EXPECT_EQ(v.ItemMemoHeight, 316);
  EXPECT_EQ(v.ItemPicture, "/pf/画像と音声/item.png");
  EXPECT_EQ(v.EditorFontName, "Noto Sans CJK JP");
  EXPECT_EQ(v.PictureTool, "/usr/bin/tool");
  EXPECT_EQ(v.TextTool, "");   // switched off
  EXPECT_EQ(v.SoundTool, "");  // missing file
  // The blanks around the name are trimmed before it is joined to the tests folder.
  EXPECT_EQ(v.StudentSaveFolder, "/pf/テスト/生徒");
  EXPECT_EQ(v.FuriganaMode, 2);
  EXPECT_EQ(v.PlaceLimitTests, 30);
  EXPECT_EQ(v.PlaceLimitRestTime, 99999999);
  // The stored 8 is a bit pattern, lowest bit first: 8 is binary 1000, so only the fourth entry is
  // true.
  EXPECT_EQ(v.CorrectSound, (std::array<bool, 4>{false, false, false, true}));
  EXPECT_TRUE(v.Abbreviations.empty());  // present but empty: no default lines
}

// The value is one full-width space, which counts as blank, so the display switch alone does not
// show the event.
TEST(SettingsValues, SpecialEventOfBlanksOnlyStaysHidden) {
  SettingsValues v = ReadSettingsValues(
      Parse("[アイテム]\r\nアイテム特別イベント表示=1\r\nアイテム特別イベント=　\r\n"), Context());
  EXPECT_FALSE(v.SpecialEventVisible);
}

// The code has 21 characters and is cut to 20, losing the final Z. A version that is no number
// reads as 0.
TEST(SettingsValues, InstallInfo) {
  InstallInfo info = ReadInstallInfo(Parse(
      "[ぺるもら情報]\r\nコード=2512011230ABCDEFGHXYZ\r\nバージョン=abc\r\nＰＣ=pc1\r\nＭＡＣ=0011\r\n"));
  EXPECT_EQ(info.Code, "2512011230ABCDEFGHXY");
  EXPECT_EQ(info.DataVersion, 0);
  EXPECT_EQ(info.ServerName, "pc1");
}

TEST(SettingsFile, UpdateUnderLockKeepsOtherLinesAndWritesNoPlainCopy) {
  MessageTestHook boxes;
  QTemporaryDir dir;
  const std::string path = dir.filePath("ぺるもら環境設定.now").toStdString();
  test::WriteBytes(dir.filePath("marker").toStdString(), "");
  // The marker must already exist when the path is set, as this test does not switch the marker
  // check off. An empty file is enough.
  DataStore().DataMarkerPath = dir.filePath("marker").toStdString();
  // The password line is needed: an update declines a non-empty text without that key.
  const std::string plain =
      "[その他]\r\n参加コード=SECRETCODE\r\n[編集モード]\r\n先生用編集パスワード=7305\r\n";
  ASSERT_TRUE(WriteSettingsFile(path, IniText::FromBytes(Utf8ToCp932(plain))));
  EXPECT_EQ(test::ReadBytes(path).find("7305"), std::string::npos);  // scrambled on disk

  // A temporary folder of this test's own (other tests running beside it
  // make files in the shared one).
  QTemporaryDir temp;
  const QByteArray oldTemp = qgetenv("TMPDIR");
  qputenv("TMPDIR", temp.path().toLocal8Bit());
  // If the redirection had not taken hold, the empty folder checked below would prove nothing.
  ASSERT_EQ(QDir::tempPath(), temp.path());
  ASSERT_TRUE(UpdateSettingsFile(path, [](IniText& ini) {
    ini.WriteString("アイテム", "リーグ戦期限", "2027/01/01");
    return true;
  }));
  // Hidden entries are listed too, so a leftover file with a leading dot would also be found.
  EXPECT_TRUE(QDir(temp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
  // A null value means the variable was not set before; putting it back as an empty string would
  // not be the same state.
  if (oldTemp.isNull())
    qunsetenv("TMPDIR");
  else
    qputenv("TMPDIR", oldTemp);
  auto read = ReadSettingsFile(path);
  ASSERT_TRUE(read);
  // Comparing the whole text shows that the old lines kept their order and that the new section
  // went to the end.
  EXPECT_EQ(Cp932ToUtf8(read->ToBytes()), plain + "[アイテム]\r\nリーグ戦期限=2027/01/01\r\n");
  // The update must have released its lock, or later file work would start with an entry still on
  // the stack.
  EXPECT_EQ(LockedFileStackCount(), 0);
  EXPECT_FALSE(ReadSettingsFile(dir.filePath("missing.now").toStdString()));
  EXPECT_TRUE(boxes.texts().empty());
}

// A file that holds no settings text (garbage, never scrambled) is never
// written over: the update declines without asking the change. A file with
// an empty settings text (as the settings window makes a named file) takes
// the change.
TEST(SettingsFile, NothingIsWrittenOverAFileThatHoldsNoSettingsText) {
  MessageTestHook boxes;
  DataStore().MarkerCheckOff = true;
  QTemporaryDir dir;
  const std::string path = dir.filePath("ぺるもら環境設定.now").toStdString();
  std::string garbage;
  // Fixed bytes instead of random ones, so a failure can be repeated: the sequence starts 13, 151
  // and stays within 0 to 250.
  for (int i = 0; i < 2000; ++i) garbage.push_back(static_cast<char>((i * 7919 + 13) % 251));
  // The second content is readable settings text, but stored unscrambled, and is refused just like
  // the garbage.
  for (const std::string& stored : {garbage, Utf8ToCp932("[その他]\r\n広告表示=1\r\n")}) {
    test::WriteBytes(path, stored);
    bool asked = false;
    EXPECT_FALSE(UpdateSettingsFile(path, [&](IniText& ini) {
      asked = true;
      ini.WriteString("その他", "広告表示", "0");
      return true;
    }));
    EXPECT_FALSE(asked);
    EXPECT_EQ(test::ReadBytes(path), stored);
    IniText ini;
    EXPECT_EQ(ReadSettingsFileChecked(path, ini), SettingsFileProblem::Damaged);
  }
  // An empty text is the one case where the password key may be missing before a change.
  ASSERT_TRUE(WriteSettingsFile(path, IniText()));
  EXPECT_TRUE(UpdateSettingsFile(path, [](IniText& ini) {
    ini.WriteString("その他", "広告表示", "0");
    return true;
  }));
  // Without the teacher's password the file is no settings file to read
  // or to write over.
  IniText ini;
  EXPECT_EQ(ReadSettingsFileChecked(path, ini), SettingsFileProblem::Damaged);
  // Refused although this very change would add the password: what counts is the text already
  // stored, not the result of the change.
  EXPECT_FALSE(UpdateSettingsFile(path, [](IniText& ini) {
    ini.WriteString("編集モード", "先生用編集パスワード", "");
    return true;
  }));
  // Starts again from an empty text, this time adding the password in the same update. Its value
  // is empty, which is enough, since only the key has to be there.
  ASSERT_TRUE(WriteSettingsFile(path, IniText()));
  EXPECT_TRUE(UpdateSettingsFile(path, [](IniText& ini) {
    ini.WriteString("その他", "広告表示", "0");
    ini.WriteString("編集モード", "先生用編集パスワード", "");
    return true;
  }));
  // This read is less strict than ReadSettingsFileChecked, which still calls the same file damaged
  // below.
  const std::optional<IniText> written = ReadSettingsFile(path);
  ASSERT_TRUE(written);
  EXPECT_EQ(Cp932ToUtf8(written->ToBytes()),
            "[その他]\r\n広告表示=0\r\n[編集モード]\r\n先生用編集パスワード=\r\n");
  // A start still wants every key a settings file holds.
  EXPECT_EQ(ReadSettingsFileChecked(path, ini), SettingsFileProblem::Damaged);
  EXPECT_TRUE(boxes.texts().empty());
  // The switch is global and would otherwise stay off for later tests in the same process.
  DataStore().MarkerCheckOff = false;
}

}  // namespace
}  // namespace pm
