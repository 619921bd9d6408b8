// Message boxes break their Japanese lines at phrases, never inside a word.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <memory>

#include "foundation/platform/BoxText.h"
#include "foundation/platform/Messages.h"

using namespace pm;

namespace {

TEST(BoxText, PhraseBoundaries) {
  struct Case {
    const char* text;
    int pos;  // in UTF-16 units
    bool mayBreak;
  };
  const Case cases[] = {
      {"いいですか", 1, false},            // inside a word of kana
      {"テストが", 3, false},              // never before a particle
      {"選択したテスト", 4, true},         // a phrase of katakana after kana
      {"開くことができません", 1, false},  // kanji and its ending
      {"のプレイヤー", 1, true},           //
      {"ですか。次に", 4, true},           // after the full stop
      {"テストは，特定", 4, false},        // never before the comma
      {"テストは，特定", 5, true},         // after it
      {"コーヒー", 2, false},              // katakana word
      {"データー", 3, false},              // never before the long-vowel mark
      {"ちょっと", 2, false},              // never before a small kana
      {"は「ぺるもら」", 1, true},         // before an opening bracket
      {"「ぺるもら」", 1, false},          // never after it
      {"ぺるもら」です", 4, false},        // never before a closing one
      {"ファイルA", 4, true},              // katakana then Latin
      {"CPU使用率", 3, true},              //
      {"100点", 2, false},                 // inside a number
      {"ab cd", 3, true},                  // after a blank
      {"ab cd", 2, false},                 // never before it
  };
  for (const Case& c : cases)
    EXPECT_EQ(IsPhraseBreakBefore(QString::fromUtf8(c.text), c.pos), c.mayBreak) << c.text << " at " << c.pos;
}

// The long lines of real messages: shown in a box of the program, every line
// the box shows ends at a phrase boundary or where the message itself breaks
// its line, and the toolkit wraps none of them further.
TEST(BoxText, TheBoxesLinesEndAtPhrasesOnly) {
  const char* texts[] = {
      "先生用編集モードを解除して生徒用編集モードでテストを作成しますが，編集中のテストは保存されていませんので注意して下さい。本当にいいですか。",
      "選択したテストは，特定のプレイヤーしか開くことができません。テストプロパティの設定で対象プレイヤーを確認して下さい。",
      "全国大会に送信できる記録はありません。\r\n\r\nテスト部門の記録は，全国大会のテストフォルダにあるテストが送信の対象になります。",
      "\"ぺるもらヘルプ\"フォルダがプログラムフォルダの中に見つからないので，ヘルプを表示することができません。",
  };
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    std::unique_ptr<QMessageBox> box(
        MakeMessageBox(MsgKind::Warning, "警告", text, MsgButtons::YesNo, nullptr));
    box->show();
    QApplication::processEvents();
    auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    ASSERT_NE(label, nullptr);
    const QString shown = label->text();
    QString original = QString::fromUtf8(text);
    original.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // The shown text is the message with line breaks put in.
    QString joined = shown;
    joined.remove(QLatin1Char('\n'));
    QString plain = original;
    plain.remove(QLatin1Char('\n'));
    EXPECT_EQ(joined.remove(QLatin1Char(' ')), plain.remove(QLatin1Char(' ')));
    EXPECT_GT(shown.count(QLatin1Char('\n')), original.count(QLatin1Char('\n')));
    // Each break put in lies at a phrase boundary.
    int at = 0;
    for (const QString& line : shown.split(QLatin1Char('\n'))) {
      const int end = at + static_cast<int>(line.size());
      if (end < original.size() && original.at(end) == QLatin1Char('\n')) {
        at = end + 1;  // the message's own line break
      } else {
        if (end < original.size())
          EXPECT_TRUE(IsPhraseBreakBefore(original, end))
              << "broken before " << original.mid(end, 3).toStdString();
        at = end;
        while (at < original.size() && original.at(at) == QLatin1Char(' ')) ++at;
      }
      // And the label has room for it: the toolkit breaks it no further.
      EXPECT_LE(label->fontMetrics().horizontalAdvance(line), label->contentsRect().width())
          << line.toStdString();
    }
    // The box stays on the screen.
    EXPECT_LE(box->width(), box->screen()->availableGeometry().width());
  }
}

}  // namespace
