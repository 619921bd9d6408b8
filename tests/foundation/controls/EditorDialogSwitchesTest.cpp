/*
 * Runs a table of cases through ApplyEditorDialogSwitches and compares six switches of the dialog
 * afterwards. The inputs are the teacher flag, the allowed flag, the dialog kind and the folder
 * the dialog stands in, set against a real student folder made in a temporary directory. A new
 * dialog is built for each row so that no switch carries over, and its folder is set before the
 * call because the result depends on it.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "foundation/controls/EditorDialogSwitches.h"
#include "foundation/controls/FileDialogs.h"

namespace pm {
namespace {

TEST(EditorDialogSwitches, FollowTheEditModeAndTheStudentFolder) {
  QTemporaryDir dir;
  QDir(dir.path()).mkpath(QStringLiteral("生徒/a"));
  const std::string student = dir.filePath(QStringLiteral("生徒")).toStdString();
  struct Case {
    const char* name;
    bool teacher, allowed;
    const char* start;
    EditorDialogKind kind;
    bool changeBox, create, up, editPath, menu, rename;
  };
  // The third and fourth rows differ only in the allowed flag, which alone takes away creating and
  // renaming; the last row differs from the third only in the kind.
  const Case cases[] = {
      {"teacher, other", true, false, "", EditorDialogKind::Other, true, true, true, false, true, true},
      {"pupil, other, outside", false, true, "", EditorDialogKind::Other, false, false, false, false, false,
       false},
      {"pupil, other, inside", false, true, "生徒/a", EditorDialogKind::Other, false, true, false, false,
       false, true},
      {"pupil, not allowed", false, false, "生徒/a", EditorDialogKind::Other, false, false, false, false,
       false, false},
      {"pupil, picture, inside", false, true, "生徒/a", EditorDialogKind::PictureOrSound, false, false, false,
       false, false, false},
  };
  for (const Case& c : cases) {
    OpenFileDialog dialog;
    dialog.setDirectory(dir.filePath(QString::fromUtf8(c.start)));
    ApplyEditorDialogSwitches(dialog, c.kind, {c.teacher, c.allowed, student});
    EXPECT_EQ(dialog.DirChangeBox, c.changeBox) << c.name;
    EXPECT_EQ(dialog.DirCreateBtn, c.create) << c.name;
    EXPECT_EQ(dialog.DirUpBtn, c.up) << c.name;
    EXPECT_EQ(dialog.DirEditPath, c.editPath) << c.name;
    EXPECT_EQ(dialog.ListMenu, c.menu) << c.name;
    EXPECT_EQ(dialog.ListChangeFN, c.rename) << c.name;
  }
}

}  // namespace
}  // namespace pm
