#pragma once
// Linked lists of the BGM folder chooser and the material manager: a drive
// box (`DriveComboBox`) with an extra last entry standing for one folder
// and an optional teacher-password guard, a folder list
// (`DirectoryListBox`) that never leaves its root folder, a file list
// (`FileListBox`) and a plain list (`KeyListBox`), both sized
// horizontally to their longest name and with a click that toggles an item.
//
// Paths are "/" paths. The drives are the machine's mounted volumes (their
// mount points).
#include <QComboBox>
#include <QListWidget>
#include <functional>
#include <string>
#include <vector>

class QLabel;

namespace pm {

// Toggle-click selection and the horizontal extent shared by both lists.
class SelectList : public QListWidget {
 public:
  explicit SelectList(QWidget* parent = nullptr);
  // With extended selection a click toggles the item under the mouse (as
  // with Ctrl); a single-select list deselects the selected item when it is
  // clicked again.
  bool MySelectOK = false;
  // The widest item's text width + 20 pixels.
  void FitHorizontalExtent();
  int HorizontalExtent() const { return extent_; }
  // The current item becomes the first selected item.
  void FocusFirstSelected();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void SetHorizontalExtent(int extent);
  int remembered_ = -1;  // single select: the item pressed last

 private:
  int extent_ = 0;
};

class KeyListBox : public SelectList {
 public:
  explicit KeyListBox(QWidget* parent = nullptr);

 protected:
  // A double click raises nothing.
  void mouseDoubleClickEvent(QMouseEvent* event) override;
};

class FileListBox : public SelectList {
 public:
  explicit FileListBox(QWidget* parent = nullptr);

  // The folder shown and the extensions listed ("mp3,wav"; empty: all).
  void SetDirectory(const std::string& folder);
  const std::string& Directory() const { return directory_; }
  std::string Extensions;
  // Reads the folder's file names again (sorted by name).
  void Update();
  void Clear();
  // The full path of the current item; empty when nothing is selected.
  std::string FileName() const;
  // Keyboard selection while the list has the focus: Enter, Shift, Space and
  // the arrows; true when the key was taken (the caller swallows it).
  bool HandleSelectKey(int key, Qt::KeyboardModifiers shift);

 private:
  std::string directory_;
  int anchor_ = -1;
  std::vector<bool> noted_;
  bool lastMoveDown_ = false;
};

class DirectoryListBox : public QListWidget {
 public:
  enum ListClickMode { cmDblClick, cmClick };
  explicit DirectoryListBox(QWidget* parent = nullptr);

  ListClickMode ClickMode = cmDblClick;
  FileListBox* MyFileList = nullptr;
  QLabel* MyDirLabel = nullptr;
  std::string CurrentFolder;      // the folder last shown
  std::string RelativeLabelRoot;  // the label shows paths relative to this root
  std::string ProgramFolder;      // ... to this folder

  // The root the list never leaves; stored, and when it exists it becomes
  // the current directory with item 0 selected.
  void SetRootDirectory(const std::string& root);
  const std::string& RootDirectory() const { return root_; }
  // The folder whose path down from the root the list shows.
  void SetDirectory(const std::string& folder);
  const std::string& Directory() const { return directory_; }
  // Shows a folder: an empty or missing path empties both lists and the
  // label reads "準備ができていません。".
  void OpenFolder(const std::string& path, bool updateFileList);
  std::string FolderPathAt(int index) const;
  int IndexOfFolder(const std::string& path);
  // Whole components of canonical paths: the root itself and what lies below.
  bool IsInRoot(const std::string& path) const;
  std::string ParentInRoot(const std::string& path) const;
  // Rebuilds the items for the current directory.
  void Rebuild();
  // Called when a folder was shown (by a click, a key or the drive box).
  std::function<void()> OnChange;

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;

 private:
  void OpenItem(int index);
  void GoTo(const std::string& folder);
  std::string root_;
  std::string directory_;
  std::vector<std::string> paths_;
  bool doubleClicked_ = false;
};

class DriveComboBox : public QComboBox {
 public:
  explicit DriveComboBox(QWidget* parent = nullptr);

  std::string MySpecialCap;
  bool MyChangeOK = false;
  bool MyCheckChangePW = false;
  std::string SpecialFolder;
  DirectoryListBox* DirList = nullptr;
  // The teacher-password confirmation (true: the list may open).
  std::function<bool()> ConfirmPassword;
  // Whether a drive can be read (tests replace it).
  std::function<bool(const std::string& drive)> DriveReady;

  // The drives (mount points); tests may set their own.
  void SetDrives(const std::vector<std::string>& drives);
  static std::vector<std::string> MountedDrives();
  void SetSpecialEntry(const std::string& caption, const std::string& folder);
  int DriveComboIndexOf(const std::string& path) const;
  // Chooses an entry as a click does: a drive that is not ready keeps the
  // previous entry.
  void ChooseEntry(int index);
  // The change handling: the folder list is rooted at the entry's folder.
  void Change();
  std::string EntryFolder(int index) const;

  void showPopup() override;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  std::vector<std::string> drives_;
  int previous_ = -1;
  bool handling_ = false;
};

// 0 for a text that is empty after trimming, else 1 + the separators.
int CountPathParts(char separator, const std::string& text);
// The folder list's horizontal extent: w × (levels × 0.5 + 1), rounded to
// the nearest (halves to even), + widest + 25.
int FolderListExtent(int mWidth, int levels, int widest);

inline constexpr const char* kNotReadyText = "準備ができていません。";

}  // namespace pm
