// The pickers behind 参照, the outside-tool list and the help lines, driven
// through `pelmora-dev settings window` with scripted dialog answers.
#include <gtest/gtest.h>

#include "settings/window/SettingsWindowTestSupport.h"

using namespace pm;
using namespace pm::test;

namespace {

// Writes a title line and then a quoted position and a name for each place, so place 2 reads "10,
// 6",場所2. The quotes keep the comma inside the position from splitting it.
std::string MapText(int places) {
  std::string text = "世界一周マップ\r\n";
  for (int i = 1; i <= places; ++i)
    text +=
        "\"" + std::to_string(i * 5) + ", " + std::to_string(i * 3) + "\",場所" + std::to_string(i) + "\r\n";
  return text;
}

// Runs one window session in teacher mode on the given folder, with the steps as input. The fixed
// date matters to the date picker, which refuses days before today; with the real date the
// expected lines would change from day to day.
std::vector<std::string> Session(const SettingsProgramFolder& folder, const std::string& steps) {
  return RunPelmoraDev({QStringLiteral("settings"), QStringLiteral("window"), QStringLiteral("--data"),
                        QString::fromStdString(folder.path()), QStringLiteral("--teacher"),
                        QStringLiteral("--today"), QStringLiteral("2026/12/14")},
                       steps);
}

// Files below the picture and test folders are written relative to them with a reverse solidus,
// while a tool keeps its full path. A refused choice prints a box and then the unchanged value, so
// the short map gives two lines, the second with an empty name. The line break entered for ed4_40
// is shown as a backslash and an n.
TEST(SettingsPickers, EachKindWritesItsName) {
  SettingsProgramFolder folder;
  folder.Touch("画像と音声/sub/a.jpg");
  folder.Touch("テスト/sub/t.txt");
  folder.Touch("画像と音声/マップファイル/good.map", MapText(62));
  folder.Touch("画像と音声/マップファイル/short.map", MapText(61));
  const std::string dir = folder.path();
  const std::string steps = "pick ed2_20 " + dir +
                            "/画像と音声/sub/a.jpg\n"
                            "pick ed1_31 " +
                            dir +
                            "/テスト/sub/t.txt\n"
                            "pick ed5_7 " +
                            dir +
                            "/tools/viewer\n"
                            "pick ed5_14 " +
                            dir +
                            "/テスト/sub\n"
                            "pick edMapFile " +
                            dir +
                            "/画像と音声/マップファイル/short.map\n"
                            "pick edMapFile " +
                            dir +
                            "/画像と音声/マップファイル/good.map\n"
                            "pick ed4_40 一行目\\x0A二行目\n"
                            "pick ed1_6 12AB34\n"
                            "pick ed1_6 cancel\n"
                            "pick edP_1 2026/12/13\n"
                            "pick edP_1 2027/03/31\n"
                            "pick edP_1 cancel\n";
  // The twelve picks print fourteen lines, since two of them add a box. This list holds the first
  // eleven and ends at the box for the refused date; the value after that box is the one the form
  // started with and is tested separately.
  const std::vector<std::string> expected = {
      "ed2_20=sub\\a.jpg",
      "ed1_31=sub\\t.txt",
      "ed5_7=" + dir + "/tools/viewer",
      "ed5_14=sub",
      "box=選択したマップファイルは，座標データが不完全なため指定できません。",
      "edMapFile=",
      "edMapFile=good.map",
      "ed4_40=一行目\\n二行目",
      "ed1_6=12AB34",
      "ed1_6=12AB34",
      "box=今日よりも前の日付は指定できません。",
  };
  std::vector<std::string> out = Session(folder, steps);
  // Three more lines are read by index after the list, so the size must be certain before the
  // loop.
  ASSERT_GE(out.size(), expected.size() + 3);
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(out[i], expected[i]) << i;
  const std::string unchanged = out[expected.size()];  // the refused date left the input as it was
  EXPECT_EQ(unchanged.rfind("edP_1=", 0), 0u);
  // Together with the prefix test above this shows that the line is the date field and that the
  // refused day was not taken, without fixing the date the form began with.
  EXPECT_NE(unchanged, "edP_1=2026/12/13");
  EXPECT_EQ(out[expected.size() + 1], "edP_1=2027/03/31");
  EXPECT_EQ(out[expected.size() + 2], "edP_1=2027/03/31");  // Cancel changes nothing
}

// Setting a value prints nothing, so the output begins with the box of the first pick. That pick
// gives a box and the old name, the second a box and the new name; the last pick is read from the
// end of the output, whatever is printed before its line.
TEST(SettingsPickers, FontsAreCheckedAgainstTheReferenceFont) {
  SettingsProgramFolder folder;
  // A proportional main font: the pitch lines, and No shows the dialog
  // again (here cancelled, so the old name stays).
  const std::vector<std::string> out =
      Session(folder,
              "set ed1_3 ＭＳ ゴシック\nanswer no\npick ed1_3 ＭＳ Ｐゴシック 18\n"
              "answer yes\npick ed1_3 ＭＳ Ｐゴシック 30\npick ed1_4 ＭＳ ゴシック 12\n");
  ASSERT_GE(out.size(), 4u);
  // Only two sentences of the message are looked for, so its other wording is left open. The whole
  // output line is printed on failure.
  EXPECT_NE(out[0].find("文字列の表示で，文字と文字の間隔が不自然になる。"), std::string::npos) << out[0];
  EXPECT_NE(out[0].find("記録表などで，各項目の位置が不ぞろいになる。"), std::string::npos);
  EXPECT_EQ(out[1], "ed1_3=ＭＳ ゴシック");
  EXPECT_EQ(out[2].rfind("box=選択したフォントでは", 0), 0u);
  EXPECT_EQ(out[3], "ed1_3=ＭＳ Ｐゴシック");
  // The stopwatch font: only the name is taken (its size stays 72).
  EXPECT_EQ(out.back(), "ed1_4=ＭＳ ゴシック");
}

// Positions count from 0, and -1 stands for no entry. Dragging 0 onto 2 turns memo, paint, sound
// into paint, sound, memo. The next four steps must leave that order alone: a drop below the list,
// up at the top, down at the bottom and an edit without a selection.
TEST(SettingsPickers, TheToolListByButtonsAndDragging) {
  SettingsProgramFolder folder;
  const std::vector<std::string> out = Session(folder,
                                               "tool add メモ テキスト編集 /usr/bin/memo\n"
                                               "tool add 絵 画像編集 /usr/bin/paint\n"
                                               "tool add 音 音声編集 /usr/bin/sound\n"
                                               "tool drag 0 2\n"
                                               "tool drag 2 -1\n"
                                               "tool up 0\n"
                                               "tool down 2\n"
                                               "tool edit -1 x テキスト編集 y\n"
                                               "tool edit 1 おと 音声編集 /usr/bin/sound2\n"
                                               "tool delete -1\n"
                                               "tool delete 0\n");
  // Finds the list printed by a step, counted from 0 over all eleven steps, including those that
  // change nothing.
  auto listAfter = [&](int step) {
    // Each step prints "lbox6_5=N" and N lines (after any boxes).
    std::size_t at = 0;
    // The counter starts at -1 so that the first header is step 0. It is raised only when the line
    // is a header, because the && skips it otherwise; boxes between the lists therefore do not
    // shift the count.
    for (int seen = -1; at < out.size(); ++at) {
      if (out[at].rfind("lbox6_5=", 0) == 0 && ++seen == step) break;
    }
    std::vector<std::string> lines;
    // 8 is the length of "lbox6_5=", which leaves the number of entries. If the step was not
    // found, at() throws and the test fails instead of reading past the end.
    const int n = std::stoi(out.at(at).substr(8));
    for (int i = 1; i <= n; ++i) lines.push_back(out.at(at + i));
    return lines;
  };
  const std::string memo = "メモ｜テキスト編集｜/usr/bin/memo", paint = "絵｜画像編集｜/usr/bin/paint",
                    sound = "音｜音声編集｜/usr/bin/sound";
  EXPECT_EQ(listAfter(2), (std::vector<std::string>{memo, paint, sound}));
  EXPECT_EQ(listAfter(3),
            (std::vector<std::string>{paint, sound, memo}));  // the first dragged onto the third
  EXPECT_EQ(listAfter(4),
            (std::vector<std::string>{paint, sound, memo}));  // the last below the entries stays last
  EXPECT_EQ(listAfter(5), (std::vector<std::string>{paint, sound, memo}));  // up at the first
  EXPECT_EQ(listAfter(6), (std::vector<std::string>{paint, sound, memo}));  // down at the last
  // Step 7 is the edit without a selection, so the change made by the valid edit shows at step 8.
  // It replaces the name and the path of the second entry and keeps its place.
  EXPECT_EQ(listAfter(8), (std::vector<std::string>{paint, "おと｜音声編集｜/usr/bin/sound2", memo}));
  EXPECT_EQ(listAfter(10), (std::vector<std::string>{"おと｜音声編集｜/usr/bin/sound2", memo}));
  // The exact count also shows that the moves at the ends of the list and the drop below it pass
  // without a message.
  const auto boxes = std::count(out.begin(), out.end(), std::string("box=項目を選択して下さい。"));
  EXPECT_EQ(boxes, 2);  // edit and delete without a selection
  EXPECT_NE(std::find(out.begin(), out.end(), std::string("box=削除します。いいですか。")), out.end());
}

// The counter takes a text and a cursor position and gives the item at the cursor and the number
// of items. For "a,b,c" position 2 lies after the first comma, so it is item 2 of 3, and position
// 5 is the end of the text, item 3. An empty text counts as one item.
TEST(SettingsPickers, HelpLinesAndTheCounter) {
  SettingsProgramFolder folder;
  const std::vector<std::string> out = Session(
      folder,
      "hint ed1_31\nhint edZenCode\nhint cb5_8\nhint ed4_40\ncounter  0\ncounter a,b,c 5\ncounter a,b,c 2\n");
  const std::vector<std::string> expected = {
      "hint=おしゃべり設定フォームの［メインキャラ］-［ファイル］の標準ファイルです。「テスト」フォルダ内のフォルダを指定して下さい。空白のときは”99 ヘルプ/02 おしゃべり/メインキャラ_01.txt”になります。",
      "hint=全国大会に参加するための参加コードを入力します。 ※参加コード … 全国大会（ぺるもらウェブサイト）にアクセスするための認証コード。［全国大会の参加コードを取得］で取得できます。",
      "hint=６.画像ファイル表示用ツールを有効にします。",
      "hint=特別イベントがあれば，その説明文を入力して下さい。【例】”特別イベント\\n１番アイテム1000個で\\nノート1冊”（※”\\n”で改行） 表示するときは左のチェック枠を選択して下さい。",
      "counter=1 個目のデータ / 全データ 1 個",
      "counter=3 個目のデータ / 全データ 3 個",
      "counter=2 個目のデータ / 全データ 3 個",
  };
  // Whole lines are compared, full-width marks and blanks included, so a change to one of these
  // help texts must be made here as well.
  EXPECT_EQ(out, expected);
}

}  // namespace
