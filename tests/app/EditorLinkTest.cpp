// The editor on the main window: the property dialog's "参照" of the player
// opens the player window as a plain chooser and takes the picked name; a
// test written in the editor is shown in the main mode when the editor is
// left.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <memory>

#include "app/EditorLink.h"
#include "app/RunWindowSupport.h"
#include "app/WorkStateLink.h"
#include "editor/EditorWindow.h"
#include "editor/TestPropertiesDialog.h"
#include "foundation/testtext/TestTextEdit.h"
#include "players/PlayerWindow.h"
#include "workstate/PasswordDialog.h"

namespace pm {
namespace {

TEST(EditorLink, ThePropertyDialogsPlayerButtonTakesTheNameOfThePlayerPicked) {
  runtest::RunWindow w;
  CreateEditorWindow(*w.form);
  // The editor goes with the test (it is a window of its own).
  const std::unique_ptr<EditorWindow> owned(FindEditorWindow());
  ASSERT_NE(FindEditorWindow(), nullptr);
  TestPropertiesDialog& para = *FindEditorWindow()->ParaForm();
  para.edTargetPlayer->setText(QStringLiteral("たろう"));

  bool chooser = false;
  PlayerChooserShowHook() = [&chooser](PlayerWindow& window) {
    chooser = !window.registerButton->isEnabled();
    window.PickedUser.Name = "はなこ";
    return int(PlayerWindow::Chosen);
  };
  para.btTargetPlayer->click();
  EXPECT_TRUE(chooser);
  EXPECT_EQ(para.edTargetPlayer->text(), QStringLiteral("はなこ"));

  // Cancel leaves the name as it was.
  PlayerChooserShowHook() = [](PlayerWindow&) { return int(PlayerWindow::Cancelled); };
  para.btTargetPlayer->click();
  PlayerChooserShowHook() = nullptr;
  EXPECT_EQ(para.edTargetPlayer->text(), QStringLiteral("はなこ"));
}

// A new test written in the editor and left with F4 (not saved): the main
// window takes it in the mode the check button sets up for what the editor
// handed over (check mode at its first question), not waiting for a test
// to be chosen: the clock strip's prompt is gone and Enter answers.
TEST(EditorLink, ANewTestLeftWithF4IsShownInTheMainModeAndTakesAnswers) {
  runtest::RunWindow w;
  w.form->TestChoice().CloseTest({}, true);
  ASSERT_FALSE(w.Screen().imTime->isHidden());  // the prompt asks for a test
  CreateEditorWindow(*w.form);
  EditorWindow* editor = FindEditorWindow();
  const std::unique_ptr<EditorWindow> owned(editor);
  ASSERT_NE(editor, nullptr);
  PasswordDialog::TestHook() = [](const std::string&, const std::string&, std::string& typed, bool&) {
    typed.clear();  // the teacher password of the folder is empty
    return true;
  };
  bool left = false;
  QTimer::singleShot(0, editor, [editor, &left] {
    editor->SetTestText(QStringLiteral("1+1=[2]\r\n2+3=[5]\r\n3+4=[7]\r\n4+4=[8]\r\n5+1=[6]\r\n6+3=[9]"), 2);
    editor->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(editor));
    QTest::keyClick(editor->TestRichEdit(), Qt::Key_F4);
    left = !editor->isVisible();
    if (!left) editor->close();  // the test goes on to report it
  });
  btEditorClick(*w.form);
  PasswordDialog::TestHook() = nullptr;
  ASSERT_TRUE(left);

  EXPECT_EQ(w.Screen().questionCountEdit->text(), QStringLiteral("6"));
  EXPECT_TRUE(w.form->Mode().checkMode);
  EXPECT_TRUE(w.Screen().imTime->isHidden());
  ASSERT_EQ(w.form->Run().RunList.size(), 6u);
  EXPECT_EQ(w.form->Run().RunIndex, 0);
  // The main window is in front again, as the desktop puts it back.
  w.form->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(w.form.get()));
  w.Type("2");
  w.Enter();
  EXPECT_EQ(w.form->Run().RunIndex, 1);  // right: the next question
  EXPECT_TRUE(w.Box()->toPlainText().isEmpty());
}

}  // namespace
}  // namespace pm
