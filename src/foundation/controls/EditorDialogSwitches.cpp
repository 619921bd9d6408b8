/*
 * Sets a file dialog's switches from the edit mode and, outside teacher mode, from where the
 * dialog's folder lies.
 */
#include "foundation/controls/EditorDialogSwitches.h"

#include "foundation/controls/FileDialogs.h"
#include "foundation/services/FileNameRules.h"

namespace pm {

void ApplyEditorDialogSwitches(FileDialog& dialog, EditorDialogKind kind, const EditorDialogMode& mode) {
  const bool t = mode.teacherEditMode;
  // The folder is read from the dialog, so its directory must be set before this call.
  const bool c =
      t || (mode.folderCreateAllowed && !mode.studentFolder.empty() &&
            IsPathInFolder(mode.studentFolder, dialog.directory().absolutePath().toStdString(), true));
  const bool media = kind == EditorDialogKind::PictureOrSound;
  dialog.DirChangeBox = t;
  dialog.DirCreateBtn = media ? t : c;
  dialog.DirUpBtn = t;
  dialog.DirEditPath = false;
  dialog.ListMenu = t;
  dialog.ListChangeFN = media ? t : c;
}

}  // namespace pm
