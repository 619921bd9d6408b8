// The material manager's file and folder operations: the two engines over
// the shell layer with numbering of same names, the protected folders, the
// name dialog, the panes after an operation and the command handlers.
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <memory>

#include "foundation/controls/TextInputDialog.h"
#include "foundation/platform/Messages.h"
#include "foundation/platform/ShellFileOperation.h"
#include "foundation/progress/ProgressWindow.h"
#include "foundation/services/FileNameRules.h"
#include "foundation/sound/PicturesAndSounds.h"
#include "foundation/text/QtText.h"
#include "materials/FolderPanes.h"
#include "materials/ManagerHelpers.h"
#include "materials/MaterialManagerWindow.h"
#include "materials/MaterialNames.h"
#include "materials/ResultListDialog.h"
#include "materials/SerialRenameWindow.h"

namespace pm {

// The engine's result when the shell reported success but the result is
// not on the disk.
inline constexpr int kOperationNotDone = 1627;

namespace {

// A link that points to a folder counts as a folder here, because QFileInfo follows links; code
// that must tell the two apart asks isSymLink as well.
bool IsFolder(const std::string& path) { return QFileInfo(Q(path)).isDir(); }

std::string Trimmed(const std::string& s) { return Q(s).trimmed().toStdString(); }

std::string Format1(const char* pattern, const std::string& a) {
  return QString::fromUtf8(pattern).arg(Q(a)).toStdString();
}

// Only the low byte decides, so a folder kind such as 0x1002 gives Copy just as 2 does. Kinds 1
// and 9 both fall through to Move; what sets 9 apart is done by the callers before the shell runs.
ShellFunction FunctionOf(int kind) {
  switch (kind & 0xFF) {
    case 2:
    case 6:
      return ShellFunction::Copy;
    case 3:
      return ShellFunction::Delete;
    case 4:
      return ShellFunction::Rename;
    default:
      return ShellFunction::Move;
  }
}

// The progress window of a long run of the shell layer: shown for 20 items
// or more while the operation runs.
class ShellProgressWindow {
 public:
  ShellProgressWindow(QWidget* owner, int kind, std::size_t count) {
    // Under 20 items, or without a QApplication to show windows, bar_ stays null. The destructor
    // reads that as "no callback was set" and leaves the shell layer alone.
    if (count < 20 || !qobject_cast<QApplication*>(QCoreApplication::instance())) return;
    const int low = kind & 0xFF;
    bar_ = std::make_unique<ProgressWindow>(owner);
    bar_->Title = low == 2 || low == 6 ? QStringLiteral("ファイルを複製しています")
                  : low == 3           ? QStringLiteral("ファイルを削除しています")
                                       : QStringLiteral("ファイルを移動しています");
    bar_->ShowForCodec();
    // The callback holds a plain pointer while bar_ keeps the ownership, so it must not outlive
    // this object.
    ProgressWindow* bar = bar_.get();
    SetShellProgress([bar](int done, int total) {
      bar->SetCodecProgress(done, total);
      // The shell operation runs on this thread, so events are handled between its steps;
      // otherwise the window would not repaint until the end.
      QApplication::processEvents();
      return true;
    });
  }
  // The callback is taken away in the destructor's body, which runs before bar_ is destroyed, so
  // it cannot be called with a dead window.
  ~ShellProgressWindow() {
    if (bar_) SetShellProgress({});
  }
  ShellProgressWindow(const ShellProgressWindow&) = delete;
  ShellProgressWindow& operator=(const ShellProgressWindow&) = delete;

 private:
  std::unique_ptr<ProgressWindow> bar_;
};

}  // namespace

// --- protection of what the junk yard already holds ---------------------------------

bool MaterialManagerWindow::TrashReplacedInJunk(const std::string& source, const std::string& target) {
  // A move into the junk yard would replace what was thrown away before:
  // that goes to the system trash first, so nothing is destroyed for good.
  if (!Exists(target)) return true;
  // Two real folders are merged by the move, so only the entries present on both sides are in
  // danger. With x.jpg in the source and x.jpg and y.jpg in the target, x.jpg of the target goes
  // to the trash and y.jpg stays. A target that is a link is not entered: it goes to the trash as
  // one item.
  if (IsFolder(source) && IsFolder(target) && !QFileInfo(Q(target)).isSymLink()) {
    // The source is listed, not the target, since a name missing in the source replaces nothing.
    // Hidden and system entries are included because they are moved too. The first failure ends
    // the walk.
    for (const QString& name :
         QDir(Q(source)).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System))
      if (!TrashReplacedInJunk(source + "/" + name.toStdString(), target + "/" + name.toStdString()))
        return false;
    return true;
  }
  // What arrives here is a file, a link, or a folder that faces a file; it is thrown away whole.
  // False tells the engines to stop before their move begins.
  if (MoveToSystemTrash(target)) return true;
  ShowFailure(MessageText("「がらくた置き場」にある同名のファイルを，ごみ箱に移動できませんでした。",
                          QDir::toNativeSeparators(Q(target)).toStdString()));
  return false;
}

// --- engines ------------------------------------------------------------------------------

void MaterialManagerWindow::DisarmUndo() {
  // Kind 0 makes btUndoClick return at once. The recorded paths stay as they are, so they mean
  // nothing while the kind is 0.
  UndoKind = 0;
  btUndo->setEnabled(false);
}

// Sources and targets are paired by index. Both are taken by reference because numbering works on
// the caller's own lists: the commands pass UndoSources and UndoTargets, so the undo later finds
// the names really used. The result is 0 on success, else the shell's code or kOperationNotDone.
int MaterialManagerWindow::DoFileOperation(std::vector<std::string>& sources,
                                           std::vector<std::string>& targets, int kind, unsigned flags,
                                           bool noUndo, bool numbering, bool correction,
                                           std::vector<std::string>* renamed) {
  // An empty list, or targets that do not pair up, gives 0 with no work done and the undo state
  // untouched.
  if (sources.empty()) return 0;
  if (kind != 3 && (targets.empty() || targets.size() != sources.size())) return 0;
  // Names written in tests need a change only when a material leaves its old path. After a copy
  // the old path still holds, so the request is dropped for such kinds.
  if (kind != 1 && kind != 4 && kind != 6) correction = false;
  if (numbering && (kind == 1 || kind == 2 || kind == 4 || kind == 6)) {
    std::vector<std::string> fresh;
    // Kind 6 sets the third argument whatever the check box says. The names that got a number come
    // back in fresh and are made relative to the program folder for the caller's report.
    NumberSameNames(&sources, targets, kind == 6 || cbSameCode->isChecked(), &fresh);
    if (renamed)
      for (const std::string& t : fresh) renamed->push_back(ProgramRelativePath(host_.paths, t));
  }
  // The test on the target tells the two directions of kind 9 apart: throwing away goes into the
  // junk folder and needs the protection, while an undo moves out of it and skips this. It runs
  // for all items before the shell is called, so a failure here leaves the sources where they
  // were.
  if (kind == 9)
    for (std::size_t i = 0; i < sources.size(); ++i)
      if (IsPathInFolder(host_.paths.JunkFolder, targets[i], true) &&
          !TrashReplacedInJunk(sources[i], targets[i])) {
        DisarmUndo();
        return kOperationNotDone;
      }
  const std::vector<std::string> noTargets;
  // Lives until the function returns, so each return below also removes the progress callback.
  const ShellProgressWindow progress(this, kind, sources.size());
  // A delete gets an empty target list even when the caller has targets. The undo of a copy does:
  // it deletes UndoTargets and passes UndoSources, the originals, as the second list.
  // FOF_MULTIDESTFILES gives each source its own target path instead of one common folder.
  const int result = ShellFileOperation(FunctionOf(kind), sources, kind == 3 ? noTargets : targets,
                                        flags | FOF_MULTIDESTFILES);
  if (result != 0) {
    DisarmUndo();
    return result;
  }
  // The first item stands for the whole list: after a delete its source must be gone, otherwise
  // its target must exist.
  const bool onDisk = kind == 3 ? !Exists(sources.front()) : Exists(targets.front());
  if (!onDisk) {
    DisarmUndo();
    return kOperationNotDone;
  }
  // This is also set when the undo itself calls, with the reverse kind; btUndoClick puts it back
  // to 0 at its end.
  UndoKind = kind;
  UndoPage = pageTabs->currentWidget();
  btUndo->setEnabled(true);
  // An undo passes noUndo, and CorrectedTests must then survive: btUndoClick still needs the list
  // after this call to change the names back. In a new operation it is cleared before the
  // correction, which fills it again.
  if (!noUndo) {
    CorrectedTests.clear();
    if (correction) CorrectMaterialNames(sources, targets, false, kind);
  }
  // The tags go to 0 after the operation. The commands call SaveViewState before they come here,
  // so the undo can put back the old tag of the page it was started from.
  for (QWidget* page : {testCheckPage, unmatchedPage, resultFilesPage, duplicateCodesPage})
    SetPageTag(page, 0);
  return 0;
}

// Moves, copies, renames or deletes one folder. The two folder paths are kept for the undo, and
// the files in it are listed in UndoSources and UndoTargets for the correction of names. A
// numbered target is reported through renamedTarget, which stays untouched when no number was
// needed.
int MaterialManagerWindow::DoFolderOperation(const std::string& sourceIn, std::string target, int kind,
                                             unsigned flags, bool noUndo, bool numbering, bool correction,
                                             std::string* renamedTarget) {
  if (kind != 1 && kind != 4) correction = false;
  // A copy is made before any member is written, because the undo passes UndoFolderTo itself as
  // sourceIn. With the end slash gone, adding "/" further down gives exactly one.
  const std::string source = NoSlash(Trimmed(sourceIn));
  target = NoSlash(Trimmed(target));
  // Kind 9 is left out even when the caller asks for numbering: in the junk yard the older item
  // makes way instead.
  if (numbering && (kind == 1 || kind == 2 || kind == 4)) {
    std::string numbered = target;
    if (NumberFolderName(numbered)) {
      target = numbered;
      if (renamedTarget) *renamedTarget = target;
    } else if (IsFolder(target)) {
      // Every number is taken: nothing is merged into the folder there.
      ShowFailure(MessageText("同名のフォルダが多すぎるので，処理できません。",
                              QDir::toNativeSeparators(Q(target)).toStdString()));
      DisarmUndo();
      return kOperationNotDone;
    }
  }
  if (!noUndo) {
    // The files must be listed before the shell runs, since after a move or a delete they are no
    // longer under the source. With the default settings the filter is "jpg,bmp,mp3,wav,txt".
    UndoSources.clear();
    ListFilesRecursive(source, host_.pictureExtensions + "," + host_.soundExtensions + ",txt", UndoSources,
                       true);
  }
  // The target is not compared with the junk folder here, so an undo of kind 9 also sends
  // same-named items at the original place to the trash before the folder moves back.
  if (kind == 9 && !TrashReplacedInJunk(source, target)) {
    DisarmUndo();
    return kOperationNotDone;
  }
  std::vector<std::string> sources{source};
  std::vector<std::string> targets;
  if (kind != 3) targets.push_back(target);
  int result = ShellFileOperation(FunctionOf(kind), sources, targets, flags);
  // A result of 0 from the shell is not enough: after a delete the source must be gone, otherwise
  // the target must be a folder. If not, the 0 is turned into kOperationNotDone.
  const bool done = result == 0 && (kind == 3 ? !Exists(source) : IsFolder(target));
  if (result == 0 && !done) result = kOperationNotDone;
  if (!done) {
    DisarmUndo();
    return result;
  }
  // Adding 0x1000 marks a folder operation, so kind 9 is stored as 0x1009. btUndoClick takes the
  // two parts apart again.
  UndoKind = kind + 0x1000;
  UndoFolderFrom = source;
  UndoFolderTo = target;
  if (!noUndo) {
    btUndo->setEnabled(true);
    UndoPage = pageTabs->currentWidget();
    CorrectedTests.clear();
    UndoTargets.clear();
    // No correction runs for these kinds, so the targets are only a list of equal length; the undo
    // of a folder works from UndoFolderFrom and UndoFolderTo.
    if (kind == 2 || kind == 3 || kind == 9) {
      UndoTargets = UndoSources;
    } else if (kind == 1 || kind == 4) {
      // The slash at the end keeps the source "m/dog" from matching a path that starts with
      // "m/dogs".
      const QString from = Q(source + "/"), to = Q(target + "/");
      for (const std::string& s : UndoSources) {
        QString t = Q(s);
        // Only the first match is replaced, ignoring case. With "m/dog" renamed to "m/cat",
        // "m/dog/dog/1.jpg" becomes "m/cat/dog/1.jpg".
        const qsizetype at = t.indexOf(from, 0, Qt::CaseInsensitive);
        if (at >= 0) t.replace(at, from.size(), to);
        UndoTargets.push_back(t.toStdString());
      }
    }
    if (correction) CorrectMaterialNames(UndoSources, UndoTargets, false, kind);
  }
  for (QWidget* page : {testCheckPage, unmatchedPage, resultFilesPage, duplicateCodesPage})
    SetPageTag(page, 0);
  return result;
}

// --- small routines ---------------------------------------------------------------------------

bool MaterialManagerWindow::CheckProtectedFolder(const std::string& folder, const std::string& verb) {
  // True means the caller may go on. A protected folder is named in a notice together with the
  // refused verb, and the caller has only to return.
  if (!IsProtectedFolder(host_.paths, folder)) return true;
  Notice("「" + ScreenPath(ProgramRelativePath(host_.paths, NoSlash(folder))) + "」フォルダは" + verb +
         "できません。");
  return false;
}

// name is both the proposal and the result, and stays unchanged when the answer is false. With
// nameFlag only its last part is edited and checked: "m/dog" offers "dog", and typing "cat" gives
// "m/cat". Without it the text is returned as typed, even when empty.
bool MaterialManagerWindow::InputNewName(const std::string& caption, const std::string& prompt,
                                         std::string& name, bool nameFlag, const std::string& prompt2,
                                         bool masked) {
  auto guide = [this](int bits, int step) {
    if (host_.welcomeGuideStep) host_.welcomeGuideStep(bits, step);
  };
  const std::string folder = nameFlag ? FolderPart(name) : std::string();
  std::string text = nameFlag ? FileNamePart(name) : name;
  // Bits 0x40000 get step 5 here, then 0 when a name is accepted or 2 on cancel; a name that is
  // turned down sends neither. Bits 0x20000 get 8 here and 7 at the end on each path.
  guide(0x40000, 5);
  guide(0x20000, 8);
  bool ok = false;
  // The hook replaces only the dialog; its text goes through the same checks below.
  if (InputHook) {
    ok = InputHook(text);
  } else {
    TextInputDialog dialog(this);
    dialog.setWindowTitle(Q(caption));
    dialog.firstPromptLabel->setText(Q(prompt));
    dialog.secondPromptLabel->setText(Q(prompt2));
    dialog.secondPromptLabel->setVisible(!prompt2.empty());
    // A second prompt line adds 21 pixels to the height (159 to 180), and the input panel moves
    // down by the same 21 (35 to 56).
    dialog.resize(440, prompt2.empty() ? 159 : 180);
    dialog.inputPanel->move(0, prompt2.empty() ? 35 : 56);
    dialog.inputEdit->setText(Q(text));
    if (masked) dialog.inputEdit->setEchoMode(QLineEdit::Password);
    dialog.inputEdit->selectAll();
    if (host_.dialogShown) dialog.DialogShown = host_.dialogShown;
    if (host_.mainKeyUp) dialog.MainKeyUp = host_.mainKeyUp;
    ok = dialog.exec() == TextInputDialog::kModalOk;
    text = dialog.inputEdit->text().toStdString();
  }
  bool accepted = false;
  if (ok) {
    if (nameFlag) {
      text = Trimmed(text);
      // Blanks alone are trimmed to nothing and turned down without a notice from here.
      if (text.empty()) {
        accepted = false;
      } else if (!CheckFileNameChars(text, false)) {
        accepted = false;
      } else if (!CheckNoDoubleZeroFolder(text)) {
        Notice("\"00\" で始まる名前を指定することはできません。");
        accepted = false;
      } else {
        name = folder.empty() ? text : folder + "/" + text;
        accepted = true;
      }
    } else {
      name = text;
      accepted = true;
    }
    if (accepted) guide(0x40000, 0);
  } else {
    guide(0x40000, 2);
  }
  guide(0x20000, 7);
  return accepted;
}

// Brings both panes up to date after an operation. The low byte of kind picks the pane that shows
// the result, and 0x1000 says that path is a folder rather than a file.
void MaterialManagerWindow::ShowInFolderPanes(int kind, const std::string& path) {
  const int active = ActivePane();
  const int low = kind & 0xFF;
  // Panes are numbered 1 and 2, so 3 minus one gives the other. Kinds 6 and 7 show their result
  // opposite the active pane, moves and copies in pane 2, the rest in the active pane: 0x1001
  // gives 2, 0x1009 the active one.
  const int result = (low == 6 || low == 7) ? 3 - active : (low == 1 || low == 2) ? 2 : active;
  const int other = 3 - result;
  const bool folderKind = (kind & 0x1000) != 0;
  struct Target {
    std::string folder;
    std::string file;
  };
  // Indexed by pane number, so entry 0 is unused. Both entries are filled before the loop, because
  // it changes the lists they are read from.
  Target t[3];
  t[other] = {Current(other), folderKind ? std::string() : [&] {
                const std::string f = FileListOf(other)->ItemText(FileListOf(other)->FocusedRow());
                return f.empty() ? f : Current(other) + "/" + f;
              }()};
  t[result] = folderKind ? Target{NoSlash(path), {}} : Target{FolderPart(path), path};
  // The result's pane comes last, so that the focus and the active side end there.
  for (int pane : {other, result}) {
    Target& x = t[pane];
    // A folder that was moved or deleted is replaced by its parent. If that is gone too, the pane
    // keeps its current folder.
    if (!IsFolder(x.folder)) {
      const std::string up = FolderPart(x.folder);
      x.folder = IsFolder(up) ? up : Current(pane);
    }
    if (!x.file.empty() && !Exists(x.file)) x.file.clear();
    PaneFolderList* list = FolderListOf(pane);
    // The root is set anew because the undo of a delete may have pointed pane B at the system
    // trash.
    list->SetRootDirectory(host_.paths.ProgramFolder);
    list->SetDirectory(x.folder);
    list->setCurrentRow(list->IndexOfFolder(x.folder));
    list->OpenFolder(x.folder);
    list->setFocus();
    // Sides 0 and 2 are the folder lists of panes 1 and 2; sides 1 and 3 are their file lists.
    ActivateSide(pane == 1 ? 0 : 2);
    if (!x.file.empty()) {
      PaneFileList* files = FileListOf(pane);
      files->Refresh();
      files->clearSelection();
      const int row = files->IndexOfText(FileNamePart(x.file));
      if (row >= 0) {
        files->SetSelected(row, true);
        files->SetFocusedRow(row);
        files->scrollToItem(files->item(row));
      }
      files->setFocus();
      ActivateSide(pane == 1 ? 1 : 3);
    }
  }
}

void MaterialManagerWindow::ReportNumbering(const std::string& caption,
                                            const std::vector<std::string>& renamed) {
  // The commands call this after each success, so an empty list has to pass without a message.
  if (renamed.empty()) return;
  const std::string text =
      "同名ファイルが存在したので，" + std::to_string(renamed.size()) +
      "個のファイルをナンバリングしました。\r\n\r\nナンバリングしたファイルを表示しますか。";
  if (ShowMessage(MsgKind::Information, text, MsgButtons::YesNo, Beep::Information) != MsgResult::Yes) return;
  std::vector<std::string> lines;
  for (const std::string& r : renamed) lines.push_back(ScreenPath(r));
  if (ShowResultHook) {
    ShowResultHook(caption, "ナンバリングしたファイル", lines);
    return;
  }
  ResultListDialog res(this);
  res.ShowLines(caption, "ナンバリングしたファイル", lines);
  res.exec();
}

// --- file commands ---------------------------------------------------------------------------

void MaterialManagerWindow::btFileDeleteClick() {
  PaneList* list = nullptr;
  std::string base;
  if (!GetActiveFileList(list, base)) {
    Notice(pageTabs->currentWidget() == testCheckPage && rbTest->isChecked() ? "テストを選択して下さい。"
                                                                             : "ファイルを選択して下さい。");
    return;
  }
  // A file that lies directly in the junk folder is really deleted (3); elsewhere it is moved
  // there (9). Only the folder itself counts: a file in a subfolder of the junk yard is moved up
  // to its top.
  const std::string junk = NoSlash(host_.paths.JunkFolder);
  int kind = 9;
  if (auto* files = dynamic_cast<PaneFileList*>(list); files && (files == fileListA || files == fileListB))
    kind = SameNameText(files->Directory(), junk) ? 3 : 9;
  if (!CheckFileSelection(list, false, false, false)) return;
  std::vector<std::string> files;
  if (IsPairList(list)) {
    // A pair line names two files: the teacher says which one is meant.
    std::string chosen;
    if (!ChoosePairFile(list, chosen)) return;
    files.push_back(chosen);
  } else {
    for (int row : list->SelectedRows())
      files.push_back(base + FileSystemPath(list == checkMaterialList ? WithoutMark(list->ItemText(row))
                                                                      : list->ItemText(row)));
  }
  std::string question = "選択しているファイルを削除します。いいですか。\r\n\r\n";
  question += kind == 3 ? "※Windows通常の削除（ごみ箱に移動）になります。"
                        : "（「がらくた置き場」フォルダにファイルを移動します。）";
  if (!AskYesNo(question)) return;
  // The engine takes these members by reference, so they must hold this operation's paths before
  // the call. For a real delete the targets stay empty.
  UndoSources = files;
  UndoTargets.clear();
  if (kind == 9)
    for (const std::string& f : files) UndoTargets.push_back(junk + "/" + FileNamePart(f));
  // The lists and the page tag have to be saved while they still show the state before the
  // operation.
  SaveViewState();
  if (DoFileOperation(UndoSources, UndoTargets, kind, 0x50, false, false, false, nullptr) != 0) return;
  if (pageTabs->currentWidget() == operationsPage) {
    RefreshFileLists();
  } else {
    const QSignalBlocker block(list);
    // A single file is taken from the focused row, several from the selection. Going backwards
    // keeps the remaining row numbers right: of rows 2 and 5, row 5 goes first. takeItem hands the
    // item over, so it is deleted here.
    std::vector<int> rows = files.size() == 1 ? std::vector<int>{list->FocusedRow()} : list->SelectedRows();
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) delete list->takeItem(*it);
    list->FitHorizontalExtent();
  }
}

void MaterialManagerWindow::btFileRenameClick() {
  PaneList* list = nullptr;
  std::string base;
  if (!GetActiveFileList(list, base)) {
    Notice(pageTabs->currentWidget() == testCheckPage && rbTest->isChecked() ? "テストを選択して下さい。"
                                                                             : "ファイルを選択して下さい。");
    return;
  }
  if (!CheckFileSelection(list, false, true, false)) return;
  const bool correction = ConfirmAutoCorrection(4);
  std::vector<std::string> olds, news;
  const std::vector<int> selected = list->SelectedRows();
  // One name is asked for in the small dialog, as it is for a pair line or a material of the test
  // check page; several selected files go to the serial rename.
  if (list == checkMaterialList || IsPairList(list) || selected.size() < 2) {
    std::string oldPath;
    if (IsPairList(list)) {
      if (!ChoosePairFile(list, oldPath)) return;
    } else {
      oldPath =
          base + FileSystemPath(list == checkMaterialList ? WithoutMark(list->ItemText(list->FocusedRow()))
                                                          : list->ItemText(list->FocusedRow()));
    }
    // The extension is split off at the last dot and added again afterwards: "a.b.jpg" offers
    // "a.b" and keeps ".jpg". Without a suffix the whole file name is offered, since
    // completeBaseName would drop a dot at its end.
    const QFileInfo info(Q(FileNamePart(oldPath)));
    const std::string ext = info.suffix().isEmpty() ? std::string() : "." + info.suffix().toStdString();
    std::string name = info.completeBaseName().toStdString();
    if (info.suffix().isEmpty()) name = info.fileName().toStdString();
    if (!InputNewName("ファイル名の変更", "新しいファイル名を入力して下さい。", name, true,
                      "※拡張子 \"" + ext + "\" は不要です。"))
      return;
    olds.push_back(oldPath);
    news.push_back(FolderPart(oldPath) + "/" + name + ext);
  } else {
    std::vector<std::string> names, newNames;
    for (int row : selected) names.push_back(list->ItemText(row));
    bool ok = false;
    if (SerialRenameHook) {
      ok = SerialRenameHook(base, names, newNames);
    } else {
      SerialRenameWindow serialRename(this);
      serialRename.LoadRenameItems(base, names);
      ok = serialRename.exec() == QDialog::Accepted;
      if (ok) {
        // Both lists are read back from the window, because they are paired by index below.
        names = serialRename.OldNames();
        newNames = serialRename.NewNames();
      }
    }
    if (!ok || newNames.size() != names.size()) return;
    for (std::size_t i = 0; i < names.size(); ++i) {
      olds.push_back(base + FileSystemPath(names[i]));
      news.push_back(base + FileSystemPath(newNames[i]));
    }
  }
  UndoSources.clear();
  UndoTargets.clear();
  // Pairs whose name does not change are left out, so that they are not numbered against
  // themselves.
  for (std::size_t i = 0; i < olds.size(); ++i)
    if (!SameNameText(olds[i], news[i])) UndoSources.push_back(olds[i]), UndoTargets.push_back(news[i]);
  if (UndoSources.empty()) return;
  SaveViewState();
  std::vector<std::string> renamed;
  if (DoFileOperation(UndoSources, UndoTargets, 4, 0x40, false, true, correction, &renamed) != 0) return;
  if (pageTabs->currentWidget() == operationsPage) {
    auto* files = dynamic_cast<PaneFileList*>(list);
    if (files) {
      files->Refresh();
      const QSignalBlocker block(files);
      files->clearSelection();
      // UndoTargets holds the names after numbering, so the rows are found even where a file got
      // another name than the one typed.
      for (const std::string& t : UndoTargets)
        if (SameNameText(FolderPart(t), files->Directory()))
          if (int row = files->IndexOfText(FileNamePart(t)); row >= 0) files->SetSelected(row, true);
      PaneFileList* other = files == fileListA ? fileListB : fileListA;
      if (other->Directory() == files->Directory()) other->Refresh();
    }
  } else {
    // Names relative to the tests or the records folder, or bare names.
    auto relative = [this](const std::string& path) {
      // A path under the tests folder loses that part, so "A/1.txt" in it is compared with the
      // line as "A/1.txt"; a path outside both folders is reduced to its file name.
      for (const std::string& folder : {host_.paths.TestsFolder, host_.paths.RecordsFolder}) {
        const std::string f = NoSlash(folder) + "/";
        if (path.size() > f.size() && SameNameText(path.substr(0, f.size()), f))
          return ShownPath(path.substr(f.size()));
      }
      return FileNamePart(path);
    };
    // A renamed test or result file may stand in every list of the test-code
    // and result pages; other lists hold their own names only.
    std::vector<PaneList*> lists{list};
    if (list == otherNameTwinsList || list == sameNameTwinsList || list == noResultTestsList ||
        list == ownerlessResultsList)
      lists = {otherNameTwinsList, sameNameTwinsList, noResultTestsList, ownerlessResultsList};
    for (PaneList* l : lists)
      for (int i = 0; i < l->count(); ++i) {
        // A pair line holds two names joined by " === ", and each is compared alone: after
        // renaming a.txt to c.txt, "a.txt === b.txt" becomes "c.txt === b.txt". A line with one
        // name gives a single part.
        QStringList parts = l->item(i)->text().split(QStringLiteral(" === "));
        for (QString& part : parts)
          for (std::size_t k = 0; k < UndoSources.size(); ++k) {
            // The relative name is tried in each list. The bare name counts only in the list the
            // command was started from, and not in a pair list, where it could belong to a file in
            // another folder.
            if (part.compare(Q(relative(UndoSources[k])), Qt::CaseInsensitive) == 0)
              part = Q(relative(UndoTargets[k]));
            else if (l == list && !IsPairList(l) &&
                     part.compare(Q(FileNamePart(UndoSources[k])), Qt::CaseInsensitive) == 0)
              part = Q(FileNamePart(UndoTargets[k]));
          }
        l->item(i)->setText(parts.join(QStringLiteral(" === ")));
      }
  }
  if (pageTabs->currentWidget() == operationsPage) ActivateSide(list == fileListA ? 1 : 3);
  ReportNumbering("ファイル名を変更", renamed);
}

void MaterialManagerWindow::btFileMoveClick(bool copy) {
  const std::string verb = copy ? "複製" : "移動";
  const int kind = copy ? 2 : 1;
  if (fileListA->SelectedRows().empty()) {
    Notice("［フォルダＡにあるファイル］を選択して下さい。");
    return;
  }
  if (Current(2).empty()) {
    Notice("［フォルダＢ］を選択して下さい。");
    return;
  }
  if (!AskYesNo("［フォルダＡ］で選択しているファイルを，［フォルダＢ］に" + verb + "します。いいですか。"))
    return;
  // Only a move within one folder is turned away; a copy goes on, and the engine's numbering deals
  // with the equal names.
  if (!copy && SameNameText(fileListA->Directory(), Current(2))) {
    Notice("同じフォルダ内での" + verb + "になるので，" + verb + "できません。");
    return;
  }
  // For a copy the answer is false, since the originals keep their paths.
  const bool correction = ConfirmAutoCorrection(kind);
  UndoSources.clear();
  UndoTargets.clear();
  for (int row : fileListA->SelectedRows()) {
    UndoSources.push_back(fileListA->Directory() + "/" + fileListA->ItemText(row));
    UndoTargets.push_back(Current(2) + "/" + fileListA->ItemText(row));
  }
  SaveViewState();
  std::vector<std::string> renamed;
  if (DoFileOperation(UndoSources, UndoTargets, kind, 0x40, false, true, correction, &renamed) != 0) return;
  fileListA->Refresh();
  fileListB->Refresh();
  {
    const QSignalBlocker block(fileListB);
    fileListB->clearSelection();
    // Selection goes by the final names in UndoTargets, so numbered files are marked too.
    for (const std::string& t : UndoTargets)
      if (int row = fileListB->IndexOfText(FileNamePart(t)); row >= 0) fileListB->SetSelected(row, true);
  }
  ActivateSide(3);
  ReportNumbering("ファイルの" + verb, renamed);
}

// --- folder commands -----------------------------------------------------------------------------

void MaterialManagerWindow::btFolderCreateClick() {
  const int pane = folderRadioA->isChecked() ? 1 : folderRadioB->isChecked() ? 2 : 0;
  if (pane == 0) {
    Notice("フォルダを選択して下さい。");
    return;
  }
  PlayBeep(Beep::Warning);
  std::string name;
  if (!InputNewName("フォルダの作成", "フォルダ名を入力して下さい。", name, true)) return;
  SaveViewState();
  const std::string folder = Current(pane) + "/" + name;
  if (Exists(folder)) {
    Notice("すでに存在するフォルダです。");
    return;
  }
  // The outcome is judged by looking at the disk below, not by mkpath's return value.
  QDir().mkpath(Q(folder));
  if (IsFolder(folder)) {
    // Folder flag plus kind 5: the undo turns this into a delete of UndoFolderTo, which is why
    // both paths name the new folder.
    UndoKind = 0x1005;
    btUndo->setEnabled(true);
    UndoPage = pageTabs->currentWidget();
    UndoFolderFrom = UndoFolderTo = folder;
    CorrectedTests.clear();
    ShowFolderInPane(FolderListOf(pane), folder, {});
    FolderListOf(3 - pane)->Rebuild();
  } else {
    DisarmUndo();
    Notice("作成できませんでした。");
  }
}

void MaterialManagerWindow::btFolderDeleteClick() {
  const int pane = folderRadioA->isChecked() ? 1 : folderRadioB->isChecked() ? 2 : 0;
  if (pane == 0) {
    Notice("フォルダを選択して下さい。");
    return;
  }
  const std::string folder = Current(pane);
  // Outside the junk yard, deleting means moving there, which the move handler does when it is
  // given this button. What goes on below is a real delete.
  if (!IsPathInFolder(host_.paths.JunkFolder, folder + "/", true)) {
    btFolderMoveClick(btFolderDelete);
    return;
  }
  if (SameNameText(folder, FolderListOf(pane)->RootDirectory())) {
    Notice("ぺるもらフォルダ（最上段に表示されているフォルダ）は，\r\n削除できません。");
    return;
  }
  if (!CheckProtectedFolder(folder, "削除")) return;
  if (!IsFolder(folder)) return;
  if (!AskYesNo("フォルダを削除します。いいですか。\r\n\r\n※Windows通常の削除です。")) return;
  SaveViewState();
  if (DoFolderOperation(folder, {}, 3, 0x50, false, false, false, nullptr) == 0)
    ShowInFolderPanes(0x1003, FolderPart(folder));
}

void MaterialManagerWindow::btFolderRenameClick() {
  const int pane = folderRadioA->isChecked() ? 1 : folderRadioB->isChecked() ? 2 : 0;
  if (pane == 0) {
    Notice("フォルダを選択して下さい。");
    return;
  }
  const std::string folder = Current(pane);
  if (SameNameText(folder, FolderListOf(pane)->RootDirectory())) {
    Notice("ぺるもらフォルダ（最上段に表示されているフォルダ）は，\r\n変更できません。");
    return;
  }
  if (!CheckProtectedFolder(folder, "変更")) return;
  if (!IsFolder(folder)) return;
  const bool correction = ConfirmAutoCorrection(4);
  PlayBeep(Beep::Warning);
  std::string name = FileNamePart(folder);
  if (!InputNewName("フォルダ名の変更", "新しいフォルダ名を入力して下さい。", name, true)) return;
  const std::string target = FolderPart(folder) + "/" + name;
  // A change of letter case alone passes SameNameText but not ==, so it still goes on; only an
  // identical name ends here.
  if (SameNameText(target, folder) && target == folder) return;
  SaveViewState();
  std::string renamed;
  // Numbering is off when the two names differ only in case: on a file system that ignores case
  // the target "dog" is the source "Dog" itself and would count as taken.
  if (DoFolderOperation(folder, target, 4, 0, false, !SameNameText(target, folder), correction, &renamed) !=
      0)
    return;
  ShowFolderInPane(FolderListOf(pane), renamed.empty() ? target : renamed, {});
  FolderListOf(3 - pane)->Rebuild();
}

// Serves three buttons, told apart by sender. Move and copy go from pane A to the folder of pane
// B; delete goes from the active pane to the junk folder.
void MaterialManagerWindow::btFolderMoveClick(QPushButton* sender) {
  if (!folderRadioA->isChecked() && !folderRadioB->isChecked()) {
    Notice("フォルダを選択して下さい。");
    return;
  }
  std::string verb = "移動";
  int kind = 1, sourcePane = 1;
  if (sender == btFolderCopy) verb = "複製", kind = 2;
  if (sender == btFolderDelete) verb = "削除", kind = 9, sourcePane = ActivePane();
  const std::string source = Current(sourcePane);
  if (SameNameText(source, FolderListOf(sourcePane)->RootDirectory())) {
    Notice("ぺるもらフォルダ（最上段に表示されているフォルダ）は\r\n" + verb + "できません。");
    return;
  }
  if (!CheckProtectedFolder(source, verb)) return;
  const std::string junk = NoSlash(host_.paths.JunkFolder);
  if (kind == 9 ? !(IsFolder(source) && IsFolder(junk)) : !(IsFolder(source) && IsFolder(Current(2)))) return;
  if (!AskYesNo("フォルダを" + verb + "します。いいですか。")) return;
  const bool correction = ConfirmAutoCorrection(kind);
  // The folder keeps its last name at the new place: "m/dog" thrown away becomes "dog" in the junk
  // folder.
  const std::string target = (kind == 9 ? junk : Current(2)) + "/" + FileNamePart(source);
  SaveViewState();
  std::string renamed;
  // Numbering is asked for in each case, but the engine ignores it for kind 9, so renamed can be
  // filled only by a move or a copy.
  if (DoFolderOperation(source, target, kind, 0x10, false, true, correction, &renamed) != 0) return;
  if (kind == 9) {
    // The folder is gone from here, so its parent is shown.
    ShowInFolderPanes(0x1009, FolderPart(source));
  } else {
    ShowInFolderPanes(kind + 0x1000, renamed.empty() ? target : renamed);
    if (!renamed.empty())
      ShowMessage(MsgKind::Information, "同名フォルダが存在したので，ナンバリングしました。", MsgButtons::Ok,
                  Beep::Information);
  }
}

}  // namespace pm
