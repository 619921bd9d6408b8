// The editor on the main window: the property dialog's "参照" of the player
// opens the player window as a plain chooser and takes the picked name.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>

#include "app/EditorLink.h"
#include "app/RunWindowSupport.h"
#include "app/WorkStateLink.h"
#include "editor/TFormEditor.h"
#include "editor/TFormEditorPara.h"
#include "players/TForm4.h"

namespace pm {
namespace {

TEST(EditorLink, ThePropertyDialogsPlayerButtonTakesTheNameOfThePlayerPicked) {
  runtest::RunWindow w;
  CreateEditorWindow(*w.form);
  ASSERT_NE(EditorWindow(), nullptr);
  TFormEditorPara& para = *EditorWindow()->ParaForm();
  para.ed5_2->setText(QStringLiteral("たろう"));

  bool chooser = false;
  PlayerChooserShowHook() = [&chooser](TForm4& window) {
    chooser = !window.bbTouroku->isEnabled();
    window.PickedUser.Name = "はなこ";
    return int(TForm4::Chosen);
  };
  para.bt5_2->click();
  EXPECT_TRUE(chooser);
  EXPECT_EQ(para.ed5_2->text(), QStringLiteral("はなこ"));

  // Cancel leaves the name as it was.
  PlayerChooserShowHook() = [](TForm4&) { return int(TForm4::Cancelled); };
  para.bt5_2->click();
  PlayerChooserShowHook() = nullptr;
  EXPECT_EQ(para.ed5_2->text(), QStringLiteral("はなこ"));
}

}  // namespace
}  // namespace pm
