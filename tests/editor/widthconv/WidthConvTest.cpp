// The width conversion on a rich edit (selection, all copies, the whole text
// after its question) and the settings dialog driven with clicks and keys.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "editor/widthconv/WidthConvCommand.h"
#include "editor/widthconv/WidthConversionDialog.h"
#include "foundation/platform/Messages.h"
#include "foundation/testtext/TestTextEdit.h"

namespace pm {
namespace {

// Runs RunWidthConversion on a TestTextEdit and drives a WidthConversionDialog with simulated
// clicks and keys. SetUp wires the page's callbacks to counters in the fixture, so a test fills
// the edit, sets a selection, calls the conversion and then reads the text, the caret and the
// counters. Message boxes go through the test hook, which gives the answer set beforehand and
// records the text shown. The dialog tests do without the fixture and check what the dialog's
// public fields hold once it has closed.
struct ConvFixture : ::testing::Test {
  TestTextEdit edit;
  int undoSteps = 0, gutters = 0, checks = 0;
  bool editable = true;
  WidthConvPage page;
  MessageTestHook boxes;

  void SetUp() override {
    page.edit = &edit;
    // The lambdas capture the fixture itself, so a test can flip editable after SetUp and the next
    // conversion sees the new value.
    page.canEdit = [this] { return editable; };
    page.saveUndoStep = [this] { ++undoSteps; };
    page.refreshGutter = [this] { ++gutters; };
    page.withCheckingMessage = [this](const std::function<void()>& work) {
      ++checks;
      work();
    };
  }
};

TEST_F(ConvFixture, AllCopiesOfASelectionConvertOutsideTheKeptParts) {
  edit.SetText(QStringLiteral("ab {PIC,ab.jpg}\r\nab [ab] ab"));
  // Offsets count \r and \n separately: the first line has 15 characters, so the second starts at
  // 15 + 2 = 17.
  edit.SetSel(17, 2);  // the "ab" that starts the second line
  ASSERT_EQ(edit.SelText(), QStringLiteral("ab"));
  ASSERT_TRUE(
      RunWidthConversion(page, WidthDirection::ToFull, widthbits::kDefault | widthbits::kAllCopies, ""));
  // The copies inside {PIC,ab.jpg} and [ab] stay as they are, so the picture's file name survives.
  // The three copies outside are widened in a single undo step.
  EXPECT_EQ(edit.Text(), QStringLiteral("ａｂ {PIC,ab.jpg}\r\nａｂ [ab] ａｂ"));
  EXPECT_EQ(edit.SelStart(), 17);
  EXPECT_EQ(edit.SelText(), QStringLiteral("ａｂ"));
  EXPECT_EQ(undoSteps, 1);
  EXPECT_EQ(gutters, 1);
  EXPECT_TRUE(boxes.records().empty());
}

TEST_F(ConvFixture, WithoutAllCopiesOnlyTheSelectionConverts) {
  edit.SetText(QStringLiteral("ab ab ab"));
  edit.SetSel(3, 2);
  ASSERT_TRUE(RunWidthConversion(page, WidthDirection::ToFull, widthbits::kDefault, ""));
  EXPECT_EQ(edit.Text(), QStringLiteral("ab ａｂ ab"));
  EXPECT_EQ(edit.SelText(), QStringLiteral("ａｂ"));
}

TEST_F(ConvFixture, TheWholeTextAfterItsQuestion) {
  edit.SetText(QStringLiteral("ＡＢＣ\r\n１２[ＸＹ]ｶﾞ"));
  // Three letters, two line-end characters and two digits give 7; each of them keeps its length in
  // the conversion, so the caret is expected at 7 again below.
  edit.SetSel(7);  // after "１２" of the second line
  boxes.answer(MsgResult::No);
  EXPECT_FALSE(RunWidthConversion(page, WidthDirection::ToHalf, widthbits::kDefault, ""));
  EXPECT_EQ(edit.Text(), QStringLiteral("ＡＢＣ\r\n１２[ＸＹ]ｶﾞ"));
  EXPECT_EQ(undoSteps, 0);
  ASSERT_EQ(boxes.records().size(), 1u);
  EXPECT_EQ(boxes.records()[0].text,
            "範囲選択されていないので，本文中のすべての全角文字を変換します。\r\nいいですか。");

  boxes.answer(MsgResult::Yes);
  ASSERT_TRUE(RunWidthConversion(page, WidthDirection::ToHalf, widthbits::kDefault, ""));
  // Half-width ｶﾞ stays, since this direction touches full-width characters, and the bracketed ＸＹ
  // is a kept part.
  EXPECT_EQ(edit.Text(), QStringLiteral("ABC\r\n12[ＸＹ]ｶﾞ"));
  EXPECT_EQ(edit.SelStart(), 7);
  EXPECT_EQ(undoSteps, 1);

  // Half to full: ｶﾞ becomes one character, so a caret after it moves back.
  edit.SetSel(edit.TextLength());
  ASSERT_TRUE(RunWidthConversion(page, WidthDirection::ToFull, widthbits::kDefault, ""));
  EXPECT_EQ(edit.Text(), QStringLiteral("ＡＢＣ\r\n１２[ＸＹ]ガ"));
  // The text shrinks from 13 characters to 12, so a caret left at the old offset would lie beyond
  // the end.
  EXPECT_EQ(edit.SelStart(), edit.TextLength());
  EXPECT_EQ(boxes.records().back().text,
            "範囲選択されていないので，本文中のすべての半角文字を変換します。\r\nいいですか。");
}

TEST_F(ConvFixture, RefusedPagesAndJumpsChangeNothing) {
  edit.SetText(QStringLiteral("ab"));
  edit.SetSel(0, 2);
  editable = false;
  EXPECT_FALSE(RunWidthConversion(page, WidthDirection::ToFull, widthbits::kDefault, ""));
  // Made editable again so that the second refusal can come from jumpedByNumber alone.
  editable = true;
  page.jumpedByNumber = true;
  EXPECT_FALSE(RunWidthConversion(page, WidthDirection::ToFull, widthbits::kDefault, ""));
  EXPECT_EQ(edit.Text(), QStringLiteral("ab"));
  EXPECT_EQ(undoSteps, 0);
}

TEST(WidthConversionDialog, ShowsStoresAndRunsFromItsButtons) {
  struct Case {
    const char* button;
    int result;
    WidthConversionDialog::Run run;
  };
  // btOK and btZenToHan close with the same result, so a caller has to read Conversion() to tell
  // them apart.
  const Case cases[] = {{"btOK", WidthConversionDialog::kModalOk, WidthConversionDialog::Run::None},
                        {"btZenToHan", WidthConversionDialog::kModalOk, WidthConversionDialog::Run::ToHalf},
                        {"btHanToZen", WidthConversionDialog::kModalYes, WidthConversionDialog::Run::ToFull}};
  for (const Case& c : cases) {
    WidthConversionDialog dialog;
    dialog.WidthConvBits = 0x81;  // alphabet and the kept characters
    dialog.NoConvertChars = "・";
    dialog.open();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_TRUE(dialog.cbAlpha->isChecked());
    EXPECT_FALSE(dialog.cbDigits->isChecked());
    EXPECT_TRUE(dialog.cbNoChange->isChecked());
    EXPECT_EQ(dialog.memoNoChange->toPlainText(), QStringLiteral("・"));
    QTest::mouseClick(dialog.cbInCalcBrackets, Qt::LeftButton);
    QTest::mouseClick(dialog.btNoChange, Qt::LeftButton);
    QTest::mouseClick(dialog.findChild<QPushButton*>(QString::fromLatin1(c.button)), Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible()) << c.button;
    EXPECT_EQ(dialog.result(), c.result) << c.button;
    EXPECT_EQ(dialog.Conversion(), c.run) << c.button;
    // The click on cbInCalcBrackets has added its bit to 0x81, and btNoChange has put the default
    // characters in place of ・.
    EXPECT_EQ(dialog.WidthConvBits, 0x81 | widthbits::kInCalc) << c.button;
    EXPECT_EQ(dialog.NoConvertChars, kDefaultNoConvertChars) << c.button;
  }
}

TEST(WidthConversionDialog, KeysCancelOrConfirmAndCancelKeepsTheValues) {
  WidthConversionDialog dialog;
  dialog.WidthConvBits = 15;
  int keyUps = 0;
  dialog.MainKeyUp = [&](QKeyEvent*) { ++keyUps; };
  dialog.open();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  QTest::mouseClick(dialog.cbAlpha, Qt::LeftButton);
  QTest::keyClick(&dialog, Qt::Key_Escape);
  EXPECT_EQ(dialog.result(), WidthConversionDialog::kModalCancel);
  EXPECT_EQ(dialog.WidthConvBits, 15);

  WidthConversionDialog second;
  second.WidthConvBits = 15;
  second.open();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&second));
  second.memoNoChange->setFocus();
  second.memoNoChange->setPlainText(QStringLiteral("・"));
  QTest::keyClick(second.memoNoChange, Qt::Key_Return);
  EXPECT_EQ(second.result(), WidthConversionDialog::kModalOk);
  EXPECT_EQ(second.NoConvertChars, "・");  // Enter confirmed instead of starting a new line
  // A key after the result is swallowed.
  QTest::keyClicks(second.memoNoChange, QStringLiteral("x"));
  EXPECT_EQ(second.memoNoChange->toPlainText(), QStringLiteral("・"));
  // MainKeyUp was set on the first dialog and not on the second, so the count comes from the
  // Escape.
  EXPECT_GT(keyUps, 0);
}

}  // namespace
}  // namespace pm
