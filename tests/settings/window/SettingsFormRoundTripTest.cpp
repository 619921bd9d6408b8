// Round trips of settings files through the settings window, driven by
// `pelmora-dev settings window` and read back with `pelmora-dev crypt decode`.
#include <gtest/gtest.h>

#include <algorithm>

#include "settings/window/SettingsWindowTestSupport.h"

using namespace pm;
using namespace pm::test;

namespace {

bool Has(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// The lines of one section (without its header).
std::vector<std::string> Section(const std::vector<std::string>& lines, const std::string& name) {
  std::vector<std::string> out;
  bool in = false;
  for (const auto& l : lines) {
    if (!l.empty() && l.front() == '[') {
      in = l == "[" + name + "]";
      continue;
    }
    if (in) out.push_back(l);
  }
  return out;
}

std::vector<std::string> Headers(const std::vector<std::string>& lines) {
  std::vector<std::string> out;
  for (const auto& l : lines)
    if (!l.empty() && l.front() == '[') out.push_back(l);
  return out;
}

}  // namespace

TEST(SettingsFormRoundTrip, ValuesShownAndWrittenBack) {
  SettingsProgramFolder folder(FixtureText("standard.txt"));
  SettingsProgramFolder::WriteSettings(folder.iniFolder() + "/named.ini", FixtureText("named.txt"));
  const std::string d = folder.iniFolder() + "/";
  const auto out =
      RunSettingsWindow(folder,
                        "show edZenCode\nshow edMail\nshow clbSelGame\nshow edSelGame\nshow rb1_2\n"
                        "show ed1_18\nshow ed1_8\nshow ed2_21\nshow ed2_23\nshow ed4_17\nshow ed5_12\n"
                        "set memo3_2 =x\\x0Aabc\\x0AA=B\n"
                        "set lbox6_5 メモ｜テキスト編集｜/a\\x0A｜画像編集｜/b\\x0A絵｜画像編集｜/c\n"
                        "save " +
                            folder.standard() +
                            "\n"
                            "load " +
                            d +
                            "named.ini\nshow edMail\nshow edZenCode\nshow ed1_1\n"
                            "save " +
                            d +
                            "out2.ini\n"
                            "set edZenCode ABCDEFGHI\nshow edZenCode\nsave " +
                            d +
                            "out3.ini\n"
                            "set edZenCode ABCD-EFGH-I\nsave " +
                            d +
                            "out4.ini\n"
                            "set clbSelGame 511\nshow edSelGame\nsave " +
                            d +
                            "out5.ini\n"
                            "set clbSelGame 0\nshow edSelGame\nset clbSelGame 7\nshow edSelGame\n");
  const std::vector<std::string> expected = {
      "edZenCode=ABCD-EFGH-IJKL", "edMail=teacher@school.example", "clbSelGame=5", "edSelGame=2種目",
      "rb1_2=1", "ed1_18=FF8000", "ed1_8=FFFFFF", "ed2_21=00ff00", "ed2_23=", "ed4_17=100", "ed5_12=15",
      "save=1", "load=1",
      // A named file leaves mail and code as they were.
      "edMail=teacher@school.example", "edZenCode=ABCD-EFGH-IJKL", "ed1_1=7", "save=1", "edZenCode=ABCDEFGHI",
      "save=1", "save=1", "edSelGame=全種目", "save=1", "edSelGame=なし", "edSelGame=3種目"};
  EXPECT_EQ(out, expected);

  // Saved over the standard file: the window's keys rewritten in place.
  const auto f1 = DecodedLines(folder.standard());
  const auto other = Section(f1, "その他");
  // Keys the window does not know stay where they were.
  auto code = std::find(other.begin(), other.end(), "参加コード=ABCDEFGHIJKL");
  ASSERT_NE(code, other.end());
  EXPECT_EQ(*(code + 1), "メールアドレス=teacher@school.example");
  EXPECT_EQ(*(code + 2), "UnknownKey=keep me");
  EXPECT_TRUE(Has(Section(f1, "アイテム"), "リーグ戦実行ゲーム=5"));
  EXPECT_EQ(Section(f1, "zアイテム"),
            (std::vector<std::string>{"リーグ戦自動更新=14,0", "リーグ戦期限=2027/01/10"}));
  const auto info = Section(f1, "ぺるもら情報");
  ASSERT_GE(info.size(), 2u);
  EXPECT_EQ(info[0], "コード=261214000000ABCDEFGH");
  EXPECT_EQ(info[1], "バージョン=200");
  const auto question = Section(f1, "問題表示");
  EXPECT_TRUE(Has(question, "画像文字のベースライン=2"));
  EXPECT_TRUE(Has(question, "解説文の色=FF8000"));
  EXPECT_TRUE(Has(question, "背景色=FFFFFF"));
  const auto main = Section(f1, "メイン画面");
  EXPECT_TRUE(Has(main, "テスト終了通常文字色=00ff00"));
  EXPECT_TRUE(Has(main, "テスト終了更新文字色="));
  EXPECT_TRUE(Has(Section(f1, "アイテム"), "ニュース表示数=100"));
  EXPECT_TRUE(Has(Section(f1, "編集モード"), "アンドゥ回数=15"));
  EXPECT_EQ(Section(f1, "テスト省略語句"), (std::vector<std::string>{"abc=abc", "A=B"}));
  EXPECT_EQ(Section(f1, "外部ツール"),
            (std::vector<std::string>{"ツール1=メモ｜テキスト編集｜/a", "ツール3=絵｜画像編集｜/c"}));
  // Erased and written anew, the two free sections end the file.
  const auto headers = Headers(f1);
  ASSERT_GE(headers.size(), 2u);
  EXPECT_EQ(headers[headers.size() - 2], "[テスト省略語句]");
  EXPECT_EQ(headers.back(), "[外部ツール]");

  const auto f2 = Section(DecodedLines(d + "out2.ini"), "その他");
  EXPECT_TRUE(Has(f2, "参加コード=ABCDEFGHIJKL"));
  EXPECT_TRUE(Has(f2, "メールアドレス=teacher@school.example"));
  // A code typed without separators, or of a length not a multiple of 4,
  // keeps every character.
  EXPECT_TRUE(Has(Section(DecodedLines(d + "out3.ini"), "その他"), "参加コード=ABCDEFGHI"));
  EXPECT_TRUE(Has(Section(DecodedLines(d + "out4.ini"), "その他"), "参加コード=ABCDEFGHI"));
  EXPECT_TRUE(Has(Section(DecodedLines(d + "out5.ini"), "アイテム"), "リーグ戦実行ゲーム=511"));
}

TEST(SettingsFormRoundTrip, EmptyFileInTheWindowsOrderAndAnEmptiedNumberWritesNothing) {
  SettingsProgramFolder folder(FixtureText("standard.txt"));
  const std::string d = folder.iniFolder() + "/";
  SettingsProgramFolder::WriteSettings(d + "empty.ini", "");
  SettingsProgramFolder::WriteSettings(d + "named.ini", FixtureText("named.txt"));
  const std::string before = ReadBytes(d + "named.ini");
  const auto out =
      RunSettingsWindow(folder, "load " + d + "empty.ini\nset lbox6_5 メモ｜テキスト編集｜/a\nsave " + d +
                                    "new.ini\nset ed1_1 \nshow ed1_1\n"
                                    "save " +
                                    d + "named.ini\n");
  ASSERT_EQ(out.size(), 5u);
  EXPECT_EQ(out[0], "load=1");
  EXPECT_EQ(out[1], "save=1");
  EXPECT_EQ(out[2], "ed1_1=");
  EXPECT_EQ(out[3], "box='' は有効な整数値ではありません。");
  EXPECT_EQ(out[4], "save=0");
  EXPECT_EQ(ReadBytes(d + "named.ini"), before);

  const auto lines = DecodedLines(d + "new.ini");
  EXPECT_EQ(Headers(lines),
            (std::vector<std::string>{"[その他]", "[アイテム]", "[編集モード]", "[問題表示]", "[メイン画面]",
                                      "[キャラクター]", "[キャラクターせりふ]", "[テスト判定]",
                                      "[テスト省略語句]", "[外部ツール]"}));
  // The window's own defaults where it has them, the file's elsewhere.
  EXPECT_TRUE(Has(lines, "ニュース表示数=300"));
  EXPECT_TRUE(Has(lines, "数式フォントサイズ=55"));
  EXPECT_TRUE(Has(lines, "宝探し表示数=300"));
  EXPECT_TRUE(Has(lines, "リーグ戦期限=2026/12/14"));
  EXPECT_TRUE(Has(lines, "リーグ戦実行ゲーム=511"));
  EXPECT_TRUE(Has(lines, "背景色=FCFCE3"));
  // The default abbreviations are written when the file has none.
  EXPECT_EQ(Section(lines, "テスト省略語句").size(), 16u);
  EXPECT_EQ(Section(lines, "外部ツール"), std::vector<std::string>{"ツール1=メモ｜テキスト編集｜/a"});
  // Written from an empty start, the file holds every key each settings file
  // holds, and ends its last line: it is no file cut short.
  const IniText saved = SettingsProgramFolder::ReadSettings(d + "new.ini");
  EXPECT_TRUE(HasEveryWrittenKey(saved));
  EXPECT_TRUE(IsWholeSettingsText(saved.ToBytes()));
}
