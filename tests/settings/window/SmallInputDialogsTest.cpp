// The settings window's small dialogs driven with keys and clicks.
#include <gtest/gtest.h>

#include <QCalendarWidget>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "foundation/platform/Messages.h"
#include "settings/window/SmallInputDialogs.h"

namespace pm {
namespace {

TEST(CalendarDialog, PastDatesAreRefusedAndKeysMoveByDayAndMonth) {
  MessageTestHook boxes;
  CalendarDialog calendar;
  // The limit for past dates is taken from here, so the test holds on any day.
  calendar.today = [] { return QDate(2026, 12, 14); };
  calendar.SetDate(QDate(2027, 1, 31));
  // open() returns at once, so the test can send keys while the dialog is up; exec() would wait
  // for it to close.
  calendar.open();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&calendar));
  EXPECT_EQ(calendar.edDate->text(), QStringLiteral("2027/01/31"));
  QTest::keyClick(&calendar, Qt::Key_Right);  // the last day of the month: no move
  EXPECT_EQ(calendar.edDate->text(), QStringLiteral("2027/01/31"));
  QTest::keyClick(&calendar, Qt::Key_Up);  // a month later, cut to February's end
  EXPECT_EQ(calendar.edDate->text(), QStringLiteral("2027/02/28"));
  // SetDate() takes a day before today without complaint; the refusal comes only with Return.
  calendar.SetDate(QDate(2026, 12, 1));
  QTest::keyClick(&calendar, Qt::Key_Left);  // the first day: no move
  EXPECT_EQ(calendar.Date(), QDate(2026, 12, 1));
  QTest::keyClick(&calendar, Qt::Key_Return);  // before today
  EXPECT_TRUE(calendar.isVisible());
  ASSERT_EQ(boxes.records().size(), 1u);
  EXPECT_EQ(boxes.records()[0].text, "今日よりも前の日付は指定できません。");
  calendar.SetDate(QDate(2026, 12, 14));  // today is taken
  QTest::keyClick(&calendar, Qt::Key_Return);
  EXPECT_EQ(calendar.result(), CalendarDialog::kModalOk);
}

// The position is one more than the separators before the caret, the total one more than all
// separators. In "a,b,c" with the caret at 2 there is one comma before it and two in all, hence 2
// of 3. An empty text counts as one item, and the full-width comma does not separate.
TEST(CommaListInputDialog, TheCounterCountsHalfWidthSeparatorsBeforeTheCaret) {
  struct Case {
    const char* text;
    int caret;
    const char* counter;
  };
  const Case cases[] = {{"", 0, "1 個目のデータ / 全データ 1 個"},
                        {"a,b,c", 5, "3 個目のデータ / 全データ 3 個"},
                        {"a,b,c", 2, "2 個目のデータ / 全データ 3 個"},
                        {"a，b", 3, "1 個目のデータ / 全データ 1 個"}};
  for (const Case& c : cases)
    EXPECT_EQ(CommaListInputDialog::CounterText(QString::fromUtf8(c.text), c.caret, u','),
              QString::fromUtf8(c.counter))
        << c.text;

  CommaListInputDialog dialog;
  dialog.textEdit->setPlainText(QStringLiteral("おはよう,こんにちは"));
  dialog.open();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  // Moves the caret behind the comma, to the second of the two items, where the phrase is then put
  // in.
  QTest::keyClick(dialog.textEdit, Qt::Key_End, Qt::ControlModifier);
  EXPECT_EQ(dialog.lbCounter->text(), QStringLiteral("2 個目のデータ / 全データ 2 個"));
  dialog.PhraseItem(3)->trigger();                   // {プレイヤー名} at the caret
  // Return closes this dialog, whereas in MultiLineInputDialog it makes a new line.
  QTest::keyClick(dialog.textEdit, Qt::Key_Return);  // OK, no line break
  EXPECT_EQ(dialog.result(), CommaListInputDialog::kModalOk);
  EXPECT_EQ(dialog.textEdit->toPlainText(), QStringLiteral("おはよう,こんにちは{プレイヤー名}"));
}

TEST(MultiLineInputDialog, EnterMakesALineAndTheMarkerConverts) {
  MultiLineInputDialog dialog;
  // In the settings text a line break is the two characters backslash and n. FromSettingText()
  // turns them into a real break, ToSettingText() turns it back, so the file keeps one line.
  dialog.textEdit->setPlainText(MultiLineInputDialog::FromSettingText(QStringLiteral("一行目\\n二行目")));
  dialog.open();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  QTest::keyClick(dialog.textEdit, Qt::Key_End, Qt::ControlModifier);
  QTest::keyClick(dialog.textEdit, Qt::Key_Return);
  QTest::keyClicks(dialog.textEdit, QStringLiteral("x"));
  // F4 serves as OK here, since Return is taken for the text.
  QTest::keyClick(dialog.textEdit, Qt::Key_F4);
  EXPECT_EQ(dialog.result(), MultiLineInputDialog::kModalOk);
  EXPECT_EQ(MultiLineInputDialog::ToSettingText(dialog.textEdit->toPlainText()),
            QStringLiteral("一行目\\n二行目\\nx"));
}

TEST(OutsideToolInputDialog, TheOkRulesAndTheEntry) {
  MessageTestHook boxes;
  OutsideToolInputDialog tool;
  // Tag 1 together with editedEntry makes this the dialog for editing. `blank` below leaves both
  // alone and is the one for adding, as the titles show.
  tool.Tag = 1;
  tool.editedEntry = QStringLiteral("お絵かき｜画像編集｜tools/paint");
  tool.open();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&tool));
  EXPECT_EQ(tool.windowTitle(), QStringLiteral("外部ツールの編集"));
  EXPECT_EQ(tool.ComboBox1->currentText(), QStringLiteral("画像編集"));
  EXPECT_EQ(tool.Entry(), QStringLiteral("お絵かき｜画像編集｜tools/paint"));
  tool.Edit1->clear();
  // The question comes up inside the key press, so the answer is queued first.
  boxes.answer(MsgResult::Yes);
  QTest::keyClick(tool.Edit1, Qt::Key_Return);
  EXPECT_EQ(
      boxes.records().back().text,
      "［項目名］を省略したときは，［実行ファイル名］の\r\nファイル名部分と同じになります。いいですか。");
  EXPECT_EQ(tool.result(), OutsideToolInputDialog::kModalOk);
  // The empty name was filled from the last part of the program's path: tools/paint gives paint.
  EXPECT_EQ(tool.Entry(), QStringLiteral("paint｜画像編集｜tools/paint"));

  OutsideToolInputDialog blank;
  blank.open();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&blank));
  EXPECT_EQ(blank.windowTitle(), QStringLiteral("外部ツールの追加"));
  QTest::keyClick(blank.Edit1, Qt::Key_F4);
  EXPECT_TRUE(blank.isVisible());
  // rfind() with position 0 tests only the beginning; the rest of the message is not compared.
  EXPECT_EQ(boxes.records().back().text.rfind("［項目名］と［実行ファイル名］を指定して下さい。", 0), 0u);
  // A name without a program is still refused, while a program without a name needs only a Yes.
  blank.Edit1->setText(QStringLiteral("メモ帳"));
  QTest::keyClick(blank.Edit1, Qt::Key_F4);
  EXPECT_EQ(boxes.records().back().text, "［実行ファイル名］を指定して下さい。");

  // A kind the list does not know stays while no kind is chosen.
  OutsideToolInputDialog odd;
  odd.Tag = 1;
  odd.editedEntry = QStringLiteral("x｜動画編集｜y");
  odd.open();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&odd));
  EXPECT_EQ(odd.ComboBox1->currentIndex(), -1);
  // The entry keeps its own kind although the box has no choice to show for it, so opening an
  // entry does not lose the kind.
  EXPECT_EQ(odd.Entry(), QStringLiteral("x｜動画編集｜y"));
}

}  // namespace
}  // namespace pm
