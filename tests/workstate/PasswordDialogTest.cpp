// The password window driven with keys.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QTest>

#include "workstate/PasswordDialog.h"

namespace pm {
namespace {

// The keys are sent to the edit field and still work the window: Ctrl, Alt and Shift+F11 each turn
// the keep box over, so it goes on, off and on again.
TEST(PasswordDialog, KeysOfTheWindow) {
  PasswordDialog w;
  int helps = 0, keyUps = 0;
  w.ShowHelp = [&] { ++helps; };
  w.MainKeyUp = [&](QKeyEvent*) { ++keyUps; };
  w.show();
  EXPECT_EQ(w.edPW->echoMode(), QLineEdit::Password);
  // With input methods off, typed keys arrive as they are and not as a conversion in progress.
  EXPECT_FALSE(w.edPW->testAttribute(Qt::WA_InputMethodEnabled));
  QTest::keyClicks(w.edPW, "abc");
  EXPECT_EQ(w.edPW->text(), QStringLiteral("abc"));
  QTest::keyClick(w.edPW, Qt::Key_Control);
  EXPECT_TRUE(w.cbPW->isChecked());
  QTest::keyClick(w.edPW, Qt::Key_Alt);
  EXPECT_FALSE(w.cbPW->isChecked());
  QTest::keyClick(w.edPW, Qt::Key_F11, Qt::ShiftModifier);
  EXPECT_TRUE(w.cbPW->isChecked());
  QTest::keyClick(w.edPW, Qt::Key_F1);
  EXPECT_EQ(helps, 1);
  // Several keys were released by now; their exact number does not matter here.
  EXPECT_GT(keyUps, 0);
  QTest::keyClick(w.edPW, Qt::Key_Return);
  EXPECT_EQ(w.ModalResult(), PasswordDialog::kModalOk);
  // Keys after the result are swallowed.
  QTest::keyClicks(w.edPW, "x");
  EXPECT_EQ(w.edPW->text(), QStringLiteral("abc"));
}

TEST(PasswordDialog, EscapeCancelsAndF4Confirms) {
  for (auto [key, result] :
       {std::pair{Qt::Key_Escape, PasswordDialog::kModalCancel}, {Qt::Key_F4, PasswordDialog::kModalOk}}) {
    // A new window for each key, since one that has its result swallows later keys.
    PasswordDialog w;
    w.show();
    QTest::keyClick(w.edPW, key);
    EXPECT_EQ(w.ModalResult(), result);
  }
}

TEST(PasswordDialog, HintsOfTheControls) {
  PasswordDialog w;
  EXPECT_TRUE(w.edPW->toolTip().startsWith(QStringLiteral("先生用編集パスワードを入力すると")));
  EXPECT_TRUE(w.cbPW->toolTip().endsWith(QStringLiteral("【ｷｰﾎﾞｰﾄﾞ】<Shift>+<F11>, <Ctrl>, <Alt>")));
  EXPECT_EQ(w.cbPW->text(), QStringLiteral("パスワード保持"));
}

}  // namespace
}  // namespace pm
