// Reference pages and files: opening a file as a reference page and saving
// the active page's text as a plain reference file.
#include <QFileInfo>

#include "editor/EditorWindow.h"
#include "editor/ReferencePageWindow.h"
#include "foundation/controls/FileDialogs.h"
#include "foundation/datastore/DataFileStore.h"
#include "foundation/platform/Messages.h"
#include "foundation/services/FileNameRules.h"

namespace pm {

namespace {

// Opens text files as reference pages and saves a page's text as a plain file, keeping such saves
// out of the tests and work-in-progress folders. InTestFolders decides this for both the proposed
// and the chosen name. The two dialogs are kept by the window, so each command sets their fields
// again before running them. A file enters the history only after it was opened or written, and
// only while HistoryCount is above zero.
bool InTestFolders(const EditorHost& host, const std::string& path) {
  return IsPathInFolder(host.paths.TestsFolder, path, false) ||
         IsPathInFolder(host.paths.WorkInProgressFolder, path, false);
}

}  // namespace

void EditorWindow::tbtReferClick() {
  RestrictDialogFolders();
  OpenFileDialog& dialog = *refOpenDialog_;
  dialog.Title = "ちょい置きとして開く";
  dialog.InitialDir = host_.paths.ScratchFolder;
  dialog.Filter = "ふつうのテキストファイル，テストファイル (*.txt)|*.txt";
  dialog.FilterIndex = 1;
  dialog.DefaultExt = "txt";
  ApplyDialogSwitches(dialog, true);
  if (!dialog.Execute()) return;
  if (OpenRefPage(dialog.FileName) && host_.settings().HistoryCount > 0) AddReferHistory(dialog.FileName);
}

// A null page means the test page. Its file name is kept in TestPageRefName, so EditedTestPath
// still names the test being edited.
void EditorWindow::tbtReferSaveClick(ReferencePageWindow* page) {
  TestTextEdit* e = page ? page->RichEdit() : TestRichEdit();
  if (!e->SavedCheck(1)) return;
  std::string proposed = page ? page->RefFileName : TestPageRefName;
  const std::string title = page ? RefPageCaption(page->Number()).toStdString() + "を保存する"
                                 : std::string(" 編集中のテスト ") + "をちょい置きとして保存する";
  // A proposal inside the test folders keeps only its file name: "b.txt" from a tests subfolder is
  // offered as "b.txt" in the scratch folder.
  if (!proposed.empty() && InTestFolders(host_, proposed))
    proposed = host_.paths.ScratchFolder + "/" +
               QFileInfo(QString::fromStdString(proposed)).fileName().toStdString();
  SaveFileDialog& dialog = *refSaveDialog_;
  dialog.Title = title;
  dialog.InitialDir = host_.paths.ScratchFolder;
  dialog.Filter = "ふつうのテキストファイル (*.txt)|*.txt";
  dialog.DefaultExt = "txt";
  dialog.FileName = proposed;
  ApplyDialogSwitches(dialog, true);
  std::string chosen;
  // Runs until a name passes both checks or the user cancels; each "continue" shows the dialog
  // again.
  for (;;) {
    if (!dialog.Execute()) {
      // Cancelling, like a failed write further down, withdraws the closing flag, as the text has
      // not been saved.
      ClosingRefPage = false;
      return;
    }
    chosen = dialog.FileName;
    // Added before the checks so that they see the name really written: "memo" becomes "memo.txt"
    // and is tested for existence as such.
    if (QFileInfo(QString::fromStdString(chosen)).suffix().isEmpty()) chosen += ".txt";
    if (InTestFolders(host_, chosen)) {
      ShowMessage(MsgKind::Warning,
                  "ちょい置きを，「テスト」や「作りかけテスト」フォルダに\r\n保存することはできません。",
                  MsgButtons::Ok, Beep::Information);
      continue;
    }
    if (QFileInfo::exists(QString::fromStdString(chosen))) {
      PlayBeep(Beep::Warning);
      if (ShowMessage(MsgKind::Confirmation,
                      QFileInfo(QString::fromStdString(chosen)).fileName().toStdString() +
                          "\r\nファイルはすでに存在します。上書き保存しますか。",
                      MsgButtons::YesNo) != MsgResult::Yes)
        continue;
    }
    break;
  }
  // The loop already turns such names away; this repeats the rule directly before the write,
  // should the loop change.
  if (InTestFolders(host_, chosen)) {
    ShowMessage(MsgKind::Warning, "保存できませんでした。", MsgButtons::Ok, Beep::Information);
    return;
  }
  if (!WriteRawFile(chosen, e->Text().toStdString())) {
    ClosingRefPage = false;
    return;
  }
  if (page)
    page->RefFileName = chosen;
  else
    TestPageRefName = chosen;
  // Reached only after a successful write, so a failed save leaves the undo steps and the saved
  // state as they were.
  e->ResetUndo();
  e->SavedCheck(0);
  e->Undo().NotePreviousText();
  RedrawTabs();
  UpdateEditorCaption(page ? page->RefFileName : EditedTestPath);
  if (host_.settings().HistoryCount > 0) AddReferHistory(chosen);
}

}  // namespace pm
