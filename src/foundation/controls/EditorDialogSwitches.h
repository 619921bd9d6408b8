#pragma once
// The switches the editor's shared show handler gives its open and save
// dialogs (and the settings window's, which use the same handler): what a
// pupil may do in them depends on the edit mode.
//
//   picture and sound dialogs   DirChangeBox T, DirCreateBtn T, DirUpBtn T,
//                               DirEditPath off, ListMenu T, ListChangeFN T
//   the other dialogs           T, C, T, off, T, C
//
// T: on in teacher edit mode. C: on in teacher edit mode, and in student
// edit mode when folder creation is allowed and the dialog starts inside
// the student save folder.
#include <string>

namespace pm {

class FileDialog;

struct EditorDialogMode {
  bool teacherEditMode = false;
  bool folderCreateAllowed = false;  // "フォルダ作成ボタン使用可能"
  std::string studentFolder;         // the student save folder in effect
};

enum class EditorDialogKind { PictureOrSound, Other };

// MyOpenDialog1Show: the switches for the dialog about to show.
void ApplyEditorDialogSwitches(FileDialog& dialog, EditorDialogKind kind, const EditorDialogMode& mode);

}  // namespace pm
