#pragma once
// The folder, file and drive lists of the material manager's panes.
//
// TODO(pelmora): the program's own list controls (DriveComboBox,
// DirectoryListBox, FileListBox, KeyListBox) take the place of these
// when they exist; the window uses only what is declared here.
//
// A folder list shows its root (row 0), the folders from the root down to
// its directory, and the directory's sub-folders, each indented by its level.
// Opening a folder points the linked file list at it and shows the path in
// the linked label; that folder is the list's current folder. Paths are
// UTF-8 with "/".
#include <QComboBox>
#include <QListWidget>
#include <functional>
#include <string>
#include <vector>

class QLabel;

namespace pm {

class PaneFileList;

// A list whose rows may be selected by a click alone (MySelectOK), with a
// focused row (the current item) apart from the selection.
class PaneList : public QListWidget {
 public:
  explicit PaneList(QWidget* parent = nullptr);
  // Multi-select lists keep several rows selected.
  void SetMultiSelect(bool on);
  bool MultiSelect() const { return multiSelect_; }
  void SetMySelectOK(bool on);
  bool MySelectOK() const { return mySelectOK_; }
  // The rows as texts; the selected rows; the focused row (-1 none).
  std::vector<std::string> Items() const;
  std::string ItemText(int row) const;
  std::vector<int> SelectedRows() const;
  int SelectedCount() const { return static_cast<int>(SelectedRows().size()); }
  bool IsSelected(int row) const;
  void SetSelected(int row, bool on);
  int FocusedRow() const { return currentRow(); }
  // Moves the focus without changing the selection.
  void SetFocusedRow(int row);
  void SetItems(const std::vector<std::string>& items);
  int IndexOfText(const std::string& text) const;  // ignoring case
  // The horizontal extent: the widest row + 20 pixels.
  void FitHorizontalExtent();
  // Keyboard selection while the list has the focus and MySelectOK is set
  // (Enter and Space toggle the focused row); true when the key was used.
  bool HandleSelectKey(int key);
  // Called whenever the rows or the selection change.
  std::function<void()> OnChange;

 private:
  bool multiSelect_ = false;
  bool mySelectOK_ = false;
};

class PaneFileList : public PaneList {
 public:
  explicit PaneFileList(QWidget* parent = nullptr);
  // "*.txt;*.bmp;..." or "*.*".
  void SetMask(const std::string& mask);
  std::string Mask() const { return mask_; }
  void SetDirectory(const std::string& folder);  // refreshes
  std::string Directory() const { return directory_; }
  // Reads the folder again; the selection follows the names.
  void Refresh();
  void Clear();

 private:
  std::string mask_ = "*.*";
  std::string directory_;
};

class PaneFolderList : public PaneList {
 public:
  explicit PaneFolderList(QWidget* parent = nullptr);
  PaneFileList* MyFileList = nullptr;
  QLabel* MyDirLabel = nullptr;
  // A folder opens with a single click when set, else with a double click.
  bool ClickOpens = true;

  void SetRootDirectory(const std::string& folder);
  std::string RootDirectory() const { return root_; }
  // The browsed folder: the list shows the way down to it and its folders.
  void SetDirectory(const std::string& folder);
  std::string Directory() const { return directory_; }
  std::string CurrentFolder() const { return current_; }
  void Rebuild();
  std::string FolderPathAt(int row) const;
  int IndexOfFolder(const std::string& folder) const;
  // Opens the folder (file list and label); a missing folder empties both
  // and shows "準備ができていません。".
  void OpenFolder(const std::string& folder);
  // Called after a folder was opened by a click.
  std::function<void()> OnFolderOpened;

 private:
  void Activate(int row);
  std::string root_;
  std::string directory_;
  std::string current_;
  std::vector<std::string> paths_;
};

// The drive choice: the file system's root and the extra last entry for the
// program folder ("ぺるもらフォルダ").
class PaneDriveCombo : public QComboBox {
 public:
  explicit PaneDriveCombo(QWidget* parent = nullptr);
  void SetSpecialEntry(const std::string& caption, const std::string& folder);
  // The index of the entry for a path: the extra entry when the path lies in
  // its folder, else the root's; -1 when none.
  int DriveComboIndexOf(const std::string& path) const;
  std::string FolderAt(int index) const;
  void RefreshDrives();

 private:
  std::string specialCaption_;
  std::string specialFolder_;
};

}  // namespace pm
