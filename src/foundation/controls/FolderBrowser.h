#pragma once
// `TplBrowseFolderEx`: choosing a folder in a tree rooted at a folder, opened
// on a given folder and placed where it was last confirmed (centred the
// first time). The settings window uses it for its folder settings.
#include <QObject>
#include <QPointer>
#include <QString>
#include <initializer_list>
#include <string>

class QDialog;
class QTreeView;
class QFileSystemModel;
class QSortFilterProxyModel;
class QLabel;

namespace pm {

// The browse options, in their order; each stands for the flag of the same
// name (BrowseFlagValue). Flags that mean nothing here are kept and ignored.
enum class TplBrowseOp {
  bifReturnOnlyFSDirs,
  bifDontGoBelowDomain,
  bifReturnFSAncestors,
  bifStatusText,
  bifEditBox,
  bifValidate,
  bifNewDialogStyle,
  bifUseNewUI,
  bifBrowseIncludeURLs,
  bifUAHint,
  bifNonNewFolderButton,
  bifNoTranslatetarGets,
  bifBrowseForComputer,
  bifBrowseForPrinter,
  bifBrowseIncludeFiles,
  bifShareable,
};

// A set of TplBrowseOp.
class TplBrowseOps {
 public:
  TplBrowseOps() = default;
  TplBrowseOps(std::initializer_list<TplBrowseOp> ops) {
    for (TplBrowseOp op : ops) include(op);
  }
  void include(TplBrowseOp op) { bits_ |= 1u << static_cast<unsigned>(op); }
  void exclude(TplBrowseOp op) { bits_ &= ~(1u << static_cast<unsigned>(op)); }
  bool contains(TplBrowseOp op) const { return (bits_ >> static_cast<unsigned>(op)) & 1u; }
  bool operator==(const TplBrowseOps&) const = default;
  // The OR of the flags of the members.
  unsigned Flags() const;

 private:
  unsigned bits_ = 0;
};

// The flag value of one option (bifReturnOnlyFSDirs 0x1 ... bifShareable 0x8000).
unsigned BrowseFlagValue(TplBrowseOp op);

class TplBrowseFolderEx : public QObject {
 public:
  explicit TplBrowseFolderEx(QObject* owner = nullptr);
  ~TplBrowseFolderEx() override;

  std::string Title;
  TplBrowseOps Options{TplBrowseOp::bifReturnOnlyFSDirs};
  std::string RootPath;             // empty: RootSpecialFolder
  int RootSpecialFolder = 0;        // 0, the desktop, is the file system's root here
  std::string InitialFolder;        // selected at opening when longer than one character
  std::string Folder;               // the folder of the last confirmed Execute
  int LastLeft = -1, LastTop = -1;  // both negative: centred
  int LastWidth = 0, LastHeight = 0;

  // Shows the dialog modally; true and Folder set when a folder was confirmed.
  bool Execute();

  // Execute in steps, for tests and pelmora-dev: Begin shows the dialog
  // without waiting, SelectFolder selects like a click (false for a folder
  // outside the tree), Confirm and Cancel end it as the buttons do.
  QDialog* Begin();
  bool SelectFolder(const std::string& path);
  std::string SelectedFolder() const;
  bool Confirm();
  void Cancel();
  QDialog* Dialog() const { return dialog_; }
  // The root of the tree as a path.
  QString RootFolder() const;

 private:
  void Build();
  void NoteSelection();
  void Finish(bool confirmed);

  QPointer<QDialog> dialog_;
  QTreeView* tree_ = nullptr;
  QFileSystemModel* model_ = nullptr;
  QSortFilterProxyModel* filter_ = nullptr;
  QLabel* title_ = nullptr;
  int notedLeft_ = -1, notedTop_ = -1;
  bool result_ = false;
};

}  // namespace pm
