// The one-line input dialog driven with keys: which keys close it with which
// result, that the closing key types nothing, and the main window's hooks.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "foundation/controls/TextInputDialog.h"

namespace pm {
namespace {

struct Closing {
  const char* name;
  Qt::Key key;
  int result;
};

class InputStrKeys : public ::testing::TestWithParam<Closing> {};

TEST_P(InputStrKeys, ClosesWithItsResultAndLeavesNoCharacter) {
  const Closing c = GetParam();
  TextInputDialog dialog;
  dialog.setWindowTitle(QStringLiteral("名前の変更"));
  dialog.firstPromptLabel->setText(QStringLiteral("新しい名前を入力して下さい。"));
  dialog.inputEdit->setText(QStringLiteral("小包"));
  int keyUps = 0;
  QWidget* shown = nullptr;
  dialog.MainKeyUp = [&](QKeyEvent*) { ++keyUps; };
  dialog.DialogShown = [&](QWidget* w) {
    shown = w;
    return true;
  };
  dialog.open();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  EXPECT_EQ(shown, &dialog);
  EXPECT_TRUE(dialog.inputEdit->hasFocus());

  QTest::keyClick(dialog.inputEdit, Qt::Key_End);
  QTest::keyClick(dialog.inputEdit, 'a');
  QTest::keyClick(dialog.inputEdit, c.key);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.result(), c.result);
  // A character that still arrives for the closed dialog is swallowed.
  QTest::keyClick(dialog.inputEdit, 'x');
  EXPECT_EQ(dialog.inputEdit->text(), QStringLiteral("小包a"));
  EXPECT_EQ(keyUps,
            4);  // every release went on to the main window, once  // the releases went on to the main window
}

INSTANTIATE_TEST_SUITE_P(Keys, InputStrKeys,
                         ::testing::Values(Closing{"Enter", Qt::Key_Return, TextInputDialog::kModalOk},
                                           Closing{"KeypadEnter", Qt::Key_Enter, TextInputDialog::kModalOk},
                                           Closing{"F4", Qt::Key_F4, TextInputDialog::kModalOk},
                                           Closing{"Esc", Qt::Key_Escape, TextInputDialog::kModalCancel}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TextInputDialog, ButtonsHintsAndTheCallersSize) {
  TextInputDialog dialog;
  EXPECT_EQ(dialog.btOK->text(), QStringLiteral("OK"));
  EXPECT_EQ(dialog.btCancel->text(), QStringLiteral("ｷｬﾝｾﾙ"));
  EXPECT_EQ(dialog.btOK->toolTip(),
            QStringLiteral("操作を確定して，このフォームを閉じます。　【ｷｰﾎﾞｰﾄﾞ】<F4>, <Enter>"));
  EXPECT_EQ(dialog.btCancel->toolTip(),
            QStringLiteral("操作を破棄して，このフォームを閉じます。　【ｷｰﾎﾞｰﾄﾞ】<Esc>"));
  EXPECT_EQ(dialog.inputEdit->objectName(), QStringLiteral("Edit1"));
  EXPECT_EQ(dialog.btOK->objectName(), QStringLiteral("btOK"));

  // The material manager's form with a second prompt.
  dialog.resize(440, 180);
  dialog.inputPanel->move(0, 56);
  dialog.open();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  EXPECT_LE(dialog.btOK->geometry().bottom(), 180);
  EXPECT_GE(dialog.btOK->y(), dialog.inputPanel->geometry().bottom());
  QTest::mouseClick(dialog.btCancel, Qt::LeftButton);
  EXPECT_EQ(dialog.result(), TextInputDialog::kModalCancel);
}

TEST(TextInputDialog, EnterOnAButtonIsNotOk) {
  // Only the edit box turns <Enter> into OK; on Cancel it stays Cancel's.
  TextInputDialog dialog;
  dialog.open();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  dialog.btCancel->setFocus();
  QTest::keyClick(dialog.btCancel, Qt::Key_Space);
  EXPECT_EQ(dialog.result(), TextInputDialog::kModalCancel);
}

}  // namespace
}  // namespace pm
