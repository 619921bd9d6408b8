// The editor on the main window: the property dialog's "参照" of the player
// opens the player window as a plain chooser and takes the picked name.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>

#include "app/EditorLink.h"
#include "app/RunWindowSupport.h"
#include "app/WorkStateLink.h"
#include "editor/EditorWindow.h"
#include "editor/TestPropertiesDialog.h"
#include "players/PlayerWindow.h"

namespace pm {
namespace {

TEST(EditorLink, ThePropertyDialogsPlayerButtonTakesTheNameOfThePlayerPicked) {
  runtest::RunWindow w;
  CreateEditorWindow(*w.form);
  ASSERT_NE(FindEditorWindow(), nullptr);
  TestPropertiesDialog& para = *FindEditorWindow()->ParaForm();
  para.ed5_2->setText(QStringLiteral("たろう"));

  bool chooser = false;
  PlayerChooserShowHook() = [&chooser](PlayerWindow& window) {
    chooser = !window.bbTouroku->isEnabled();
    window.PickedUser.Name = "はなこ";
    return int(PlayerWindow::Chosen);
  };
  para.bt5_2->click();
  EXPECT_TRUE(chooser);
  EXPECT_EQ(para.ed5_2->text(), QStringLiteral("はなこ"));

  // Cancel leaves the name as it was.
  PlayerChooserShowHook() = [](PlayerWindow&) { return int(PlayerWindow::Cancelled); };
  para.bt5_2->click();
  PlayerChooserShowHook() = nullptr;
  EXPECT_EQ(para.ed5_2->text(), QStringLiteral("はなこ"));
}

}  // namespace
}  // namespace pm
