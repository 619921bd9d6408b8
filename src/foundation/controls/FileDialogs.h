#pragma once
// The program's own file dialogs. Pupils use the program too, so an open or
// save dialog must not become a file manager: `OpenFileDialog`,
// `SaveFileDialog` and `OpenPictureDialog` are the toolkit's own
// (non-native) file dialog with nine switches, all true at creation, that
// take parts of it away while it is shown. The holder sets them, usually in
// OnShow; they are applied after it, and everything is undone at close.
//
//   DirChangeBox  false: the look-in box is disabled
//   DirCreateBtn  false: the new-folder button stays disabled
//   DirUpBtn      false: "up" is enabled only below the start folder, the
//                 side bar is hidden, and a path outside the start folder is
//                 refused at OK (the dialog stays open)
//   DirPrevBtn    false: the back button stays disabled
//   DirEditBox    false: nothing can be typed in the file-name box, no menu
//   DirEditPath   false: the file-name box is cleaned of path characters
//                 (CleanFileNameText) and Enter there does nothing
//   ListMenu      false: the list's menu is a notice; Backspace, Delete and
//                 Ctrl+A/C/V/X/Z do nothing in the list
//   ListChangeFN  false: no renaming in the list
//   KeepSize      true: the dialog keeps its size and stands on the main
//                 window's screen, centred across and a third down
//
// Execute() runs the dialog modally; FileDialogTestHook answers it with a
// scripted result instead (tests, pelmora-dev), as MessageTestHook answers
// boxes.
#include <QFileDialog>
#include <QPointer>
#include <deque>
#include <functional>
#include <string>
#include <vector>

class QLabel;
class QLineEdit;
class QAbstractItemView;
class QToolButton;
class QComboBox;

namespace pm {

// The notice shown instead of the list's menu.
extern const char* const kListMenuNotice;
// The notice when a file outside the start folder is chosen.
extern const char* const kOutsideFolderNotice;

// One filter entry of a "desc|pattern|desc|pattern" text: Qt's name filter.
QStringList NameFiltersFromFilterText(const std::string& filter);

class FileDialog : public QFileDialog {
 public:
  // The nine switches (true: the part is there).
  bool DirChangeBox = true;
  bool DirCreateBtn = true;
  bool DirUpBtn = true;
  bool DirPrevBtn = true;
  bool DirEditBox = true;
  bool DirEditPath = true;
  bool ListMenu = true;
  bool ListChangeFN = true;
  bool KeepSize = true;

  // The component's fields, read by Execute.
  std::string Title;
  std::string InitialDir;
  std::string FileName;    // in: the name proposed; out: the chosen path
  std::string Filter;      // "desc|pattern|desc|pattern", patterns split by ";"
  int FilterIndex = 1;     // 1-based
  std::string DefaultExt;  // without the dot
  // Several files may be chosen (open dialogs): Files then holds every
  // chosen path, FileName the first.
  bool AllowMultiSelect = false;
  std::vector<std::string> Files;  // out: the chosen paths

  // Called when the dialog shows, before the switches take effect.
  std::function<void(FileDialog&)> OnShow;
  std::function<void(FileDialog&)> OnClose;
  // The selection of the list changed (FileName holds the box's name).
  std::function<void(FileDialog&)> OnSelectionChange;
  // The file type changed (FilterIndex holds the new one).
  std::function<void(FileDialog&)> OnTypeChange;

  // Runs the dialog modally; true and FileName set when a file was chosen.
  bool Execute();
  // What Execute does before the dialog runs; tests and pelmora-dev call it
  // and then show the dialog themselves.
  void PrepareExecute();

  // The class name the test hook and pelmora-dev report.
  virtual const char* ClassName() const = 0;

  // The parts of the dialog (found by object name).
  QComboBox* LookInBox() const;
  QLineEdit* FileNameBox() const;
  QAbstractItemView* ListView() const;
  QAbstractItemView* DetailView() const;
  QToolButton* BackButton() const;
  QToolButton* UpButton() const;
  QToolButton* NewFolderButton() const;
  QWidget* SideBar() const;
  // The folder the dialog started in.
  const QString& StartFolder() const { return startFolder_; }
  // The file-name box's text, also while it has the focus.
  QString FileNameText() const;
  // The text of the box when it was last shown, for an open dialog emptied
  // at each folder change.
  void accept() override;

 protected:
  FileDialog(QWidget* parent, QFileDialog::AcceptMode mode);
  void showEvent(QShowEvent* event) override;
  void done(int result) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  // A folder change: the open dialogs empty the name, the save dialog keeps it.
  virtual bool KeepsNameAcrossFolders() const { return false; }
  virtual void AfterShow() {}
  virtual void BeforeClose() {}

 private:
  void ApplySwitches();
  void ApplyButtons();
  void FolderEntered(const QString& folder);
  void PlaceOnMainScreen();
  bool BlockedListKey(const QKeyEvent* key) const;
  bool OutsideStart(const QString& path) const;

  QString startFolder_;
  QString keptName_;
  QSize sizeAtShow_;
  bool placed_ = false;
  bool cleaning_ = false;
  bool shown_ = false;
  std::vector<QPointer<QObject>> watched_;
  std::vector<QMetaObject::Connection> connections_;
};

class OpenFileDialog : public FileDialog {
 public:
  explicit OpenFileDialog(QWidget* parent = nullptr) : FileDialog(parent, QFileDialog::AcceptOpen) {}
  const char* ClassName() const override { return "TMyOpenDialog"; }
};

class SaveFileDialog : public FileDialog {
 public:
  explicit SaveFileDialog(QWidget* parent = nullptr) : FileDialog(parent, QFileDialog::AcceptSave) {}
  const char* ClassName() const override { return "TMySaveDialog"; }
  // The current text of the file-name box (at most 255 characters).
  std::string GetFileNameText() const;

 protected:
  bool KeepsNameAcrossFolders() const override { return true; }
};

class OpenPictureDialog : public FileDialog {
 public:
  explicit OpenPictureDialog(QWidget* parent = nullptr);
  const char* ClassName() const override { return "TMyOpenPictureDialog"; }
  QLabel* Preview() const { return preview_; }

 private:
  void ShowPreview(const QString& path);
  QLabel* preview_ = nullptr;
};

// A scripted answer of Execute: a path (or folder), or cancel.
struct DialogAnswer {
  bool accepted = false;
  std::string path;
  std::vector<std::string> files;  // several chosen files (path is the first)
};
struct DialogRecord {
  std::string className;
  std::string title;
  std::string initialDir;
  std::string fileName;  // the file name the dialog proposed
};

// While an instance lives, Execute of every own dialog (the file dialogs,
// the folder browser and the sound dialog) shows nothing: it is recorded and
// answered from the scripted answers, first in first out; without one it is
// cancelled.
class FileDialogTestHook {
 public:
  FileDialogTestHook();
  ~FileDialogTestHook();
  FileDialogTestHook(const FileDialogTestHook&) = delete;
  FileDialogTestHook& operator=(const FileDialogTestHook&) = delete;

  void answer(const std::string& path) { answers_.push_back({true, path, {path}}); }
  // Several files chosen at once in a dialog that allows it.
  void answerFiles(const std::vector<std::string>& paths) {
    answers_.push_back({true, paths.empty() ? std::string() : paths.front(), paths});
  }
  void cancel() { answers_.push_back({false, {}, {}}); }
  const std::vector<DialogRecord>& records() const { return records_; }

  static FileDialogTestHook* active();
  DialogAnswer take(DialogRecord record);

 private:
  std::deque<DialogAnswer> answers_;
  std::vector<DialogRecord> records_;
  FileDialogTestHook* previous_ = nullptr;
};

}  // namespace pm
