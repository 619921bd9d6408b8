/*
 * Chooses files by drive, folder and name through linked list widgets. Choosing a drive entry
 * roots the folder list at that entry's folder; showing a folder there refills the file list,
 * rewrites the label and then calls OnChange. The links are raw pointers set by the owner and
 * tested before use, so a part may be absent. The folder list keeps its rows and the paths behind
 * them in step, and the drive box relies on the special entry being its last row. Set a root
 * before opening a folder, because both the parent search and the relative label depend on it.
 */
#include "foundation/controls/FolderLists.h"

#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QStorageInfo>
#include <algorithm>
#include <cmath>

#include "foundation/services/FileNameRules.h"
#include "foundation/text/QtText.h"

namespace pm {

namespace {

// Makes a path absolute and resolves dots in the text only: "/music/a/../b/" becomes "/music/b".
// Symbolic links stay as they are.
std::string Clean(const std::string& path) {
  if (path.empty()) return {};
  return QDir::cleanPath(QFileInfo(Q(path)).absoluteFilePath()).toStdString();
}

bool FolderExists(const std::string& path) { return !path.empty() && QFileInfo(Q(path)).isDir(); }

// Returns the path itself when there is no way up, as at "/"; Rebuild uses that equality to end
// its climb.
std::string ParentOf(const std::string& path) {
  QDir d(Q(path));
  if (!d.cdUp()) return path;
  return Clean(d.absolutePath().toStdString());
}
}  // namespace

// Leading and trailing separators count too: "/a/b" gives 3, and so does "/a/".
int CountPathParts(char separator, const std::string& text) {
  const QString t = Q(text).trimmed();
  if (t.isEmpty()) return 0;
  return 1 + static_cast<int>(t.count(QChar(separator)));
}

// Only the factor is rounded, before the multiplication. With mWidth 10, levels 3 and widest 100,
// the factor 2.5 becomes 2 and the extent is 20 + 100 + 25 = 145.
int FolderListExtent(int mWidth, int levels, int widest) {
  // Halves round to even, as the program always rounded.
  return static_cast<int>(mWidth * std::nearbyint(levels * 0.5 + 1.0)) + widest + 25;
}

// --- Selection lists ------------------------------------------------------------

SelectList::SelectList(QWidget* parent) : QListWidget(parent) {
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

// Reaches only the items present now, so rows added later need another call; Update therefore fits
// the extent after adding the names.
void SelectList::SetHorizontalExtent(int extent) {
  extent_ = extent;
  // The rows are as wide as the extent, so the list scrolls that far.
  for (int i = 0; i < count(); ++i) item(i)->setSizeHint(QSize(extent, fontMetrics().height() + 2));
}

void SelectList::FitHorizontalExtent() {
  const QFontMetrics fm(font());
  int widest = 0;
  for (int i = 0; i < count(); ++i) widest = std::max(widest, fm.horizontalAdvance(item(i)->text()));
  SetHorizontalExtent(widest + 20);
}

void SelectList::FocusFirstSelected() {
  for (int i = 0; i < count(); ++i)
    if (item(i)->isSelected()) {
      // NoUpdate moves the caret without touching the selection; a plain setCurrentRow would
      // change it.
      setCurrentRow(i, QItemSelectionModel::NoUpdate);
      return;
    }
}

// Shift clicks and other buttons keep Qt's own handling, so a range can still be selected with
// Shift.
void SelectList::mousePressEvent(QMouseEvent* event) {
  if (MySelectOK && event->button() == Qt::LeftButton && !(event->modifiers() & Qt::ShiftModifier)) {
    const int row = indexAt(event->position().toPoint()).row();
    if (selectionMode() == QAbstractItemView::ExtendedSelection ||
        selectionMode() == QAbstractItemView::MultiSelection) {
      // A plain click toggles the item and keeps the other selections.
      QMouseEvent ctrl(event->type(), event->position(), event->globalPosition(), event->button(),
                       event->buttons(), event->modifiers() | Qt::ControlModifier);
      QListWidget::mousePressEvent(&ctrl);
      return;
    }
    if (selectionMode() == QAbstractItemView::SingleSelection) {
      if (row >= 0 && item(row)->isSelected()) {
        // The row is remembered although it is being deselected, so that HandleSelectKey can
        // select it again. The base handler is skipped because it would select the item once more.
        remembered_ = row;
        clearSelection();
        setCurrentRow(-1, QItemSelectionModel::NoUpdate);
        setFocus();
        return;
      }
      // A press on empty space stores -1 here, so readers must check the range.
      remembered_ = row;
    }
  }
  QListWidget::mousePressEvent(event);
}

KeyListBox::KeyListBox(QWidget* parent) : SelectList(parent) {}

// Qt delivers the second press of a double click here and not to mousePressEvent, so a double
// click toggles an item once.
void KeyListBox::mouseDoubleClickEvent(QMouseEvent* event) { event->accept(); }

FileListBox::FileListBox(QWidget* parent) : SelectList(parent) {}

void FileListBox::SetDirectory(const std::string& folder) {
  directory_ = folder;
  Update();
}

// Forgets the folder as well as the rows, so a later Update lists nothing; the inherited clear()
// drops only the rows.
void FileListBox::Clear() {
  directory_.clear();
  clear();
}

// "mp3, wav" becomes the filters "*.mp3" and "*.wav", which QDir matches without regard to case. A
// missing folder leaves the list empty.
void FileListBox::Update() {
  clear();
  if (!FolderExists(directory_)) return;
  QStringList filters;
  for (const QString& e : Q(Extensions).split(',', Qt::SkipEmptyParts)) filters << "*." + e.trimmed();
  QDir dir(Q(directory_));
  const QStringList names =
      dir.entryList(filters, QDir::Files | QDir::Hidden, QDir::Name | QDir::IgnoreCase | QDir::LocaleAware);
  addItems(names);
  FitHorizontalExtent();
}

// Being current is not enough, since the caret can rest on a deselected item. With several items
// selected, only the current one counts.
std::string FileListBox::FileName() const {
  const QListWidgetItem* it = currentItem();
  if (!it || !it->isSelected() || directory_.empty()) return {};
  return (QDir(Q(directory_)).filePath(it->text())).toStdString();
}

// Multiple selection treats the caret and the selection separately; single selection works with
// the selected row and remembered_. A key can be taken without changing anything, for instance at
// the end of the list.
bool FileListBox::HandleSelectKey(int key, Qt::KeyboardModifiers shift) {
  if (!MySelectOK || !hasFocus()) return false;
  const bool shifted = shift & Qt::ShiftModifier;
  const int n = count();
  const bool multi = selectionMode() == QAbstractItemView::ExtendedSelection ||
                     selectionMode() == QAbstractItemView::MultiSelection;
  const int focus = currentRow();
  if (multi) {
    auto selectedAt = [&](int i) { return i >= 0 && i < n && item(i)->isSelected(); };
    auto setAt = [&](int i, bool on) {
      if (i >= 0 && i < n) item(i)->setSelected(on);
    };
    // Rows without a noted state, for example before the first Shift press, fall back to their
    // present state.
    auto notedAt = [&](int i) {
      return i >= 0 && i < static_cast<int>(noted_.size()) ? bool(noted_[i]) : selectedAt(i);
    };
    switch (key) {
      case Qt::Key_Return:
      case Qt::Key_Enter:
      case Qt::Key_Space:
        if (!shifted) setAt(focus, !selectedAt(focus));
        return true;
      // The press of Shift itself fixes the anchor and a snapshot of the selection. Shifted arrows
      // restore rows from it, so this key must arrive before them.
      case Qt::Key_Shift:
        anchor_ = focus;
        noted_.assign(static_cast<std::size_t>(n), false);
        for (int i = 0; i < n; ++i) noted_[static_cast<std::size_t>(i)] = item(i)->isSelected();
        return true;
      case Qt::Key_Left:
        if (!shifted) setAt(focus, false);
        return true;
      case Qt::Key_Right:
        if (!shifted) setAt(focus, true);
        return true;
      case Qt::Key_Up:
      case Qt::Key_Down: {
        const bool down = key == Qt::Key_Down;
        // Also covers the empty list: the focus is -1 and n - 1 is -1, so Down stops here.
        if (down ? focus >= n - 1 : focus <= 0) return true;
        // On a change of direction, or when leaving the end row, the row being left returns to its
        // noted state.
        if (shifted && (focus == (down ? 0 : n - 1) || lastMoveDown_ != down)) setAt(focus, notedAt(focus));
        const int next = focus + (down ? 1 : -1);
        setCurrentRow(next, QItemSelectionModel::NoUpdate);
        // Rows past the anchor in the direction of travel take the anchor's noted state, others
        // their own. With only row 1 selected as anchor, Shift+Down twice selects rows 2 and 3;
        // Shift+Up then deselects both.
        if (shifted) setAt(next, (down ? next > anchor_ : next < anchor_) ? notedAt(anchor_) : notedAt(next));
        lastMoveDown_ = down;
        return true;
      }
      default:
        return false;
    }
  }
  // Single select.
  const int selected = selectedItems().isEmpty() ? -1 : row(selectedItems().front());
  switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
      // Works as a toggle: with nothing selected the remembered row is selected again, otherwise
      // the selection is dropped.
      if (selected < 0 && remembered_ >= 0 && remembered_ < n)
        setCurrentRow(remembered_);
      else {
        clearSelection();
        setCurrentRow(-1, QItemSelectionModel::NoUpdate);
      }
      return true;
    case Qt::Key_Shift:
      return true;
    case Qt::Key_Left:
      clearSelection();
      setCurrentRow(-1, QItemSelectionModel::NoUpdate);
      return true;
    case Qt::Key_Right:
      if (remembered_ >= 0 && remembered_ < n) setCurrentRow(remembered_);
      return true;
    case Qt::Key_Up:
    case Qt::Key_Down: {
      const bool down = key == Qt::Key_Down;
      if (selected >= 0) {
        const int next = selected + (down ? 1 : -1);
        if (next >= 0 && next < n) {
          setCurrentRow(next);
          remembered_ = next;
        }
      } else {
        // From -1 either arrow lands on row 0. The inner max keeps the upper bound from falling
        // below 0 in an empty list, which clamp does not allow.
        remembered_ = std::clamp(remembered_ + (down ? 1 : -1), 0, std::max(0, n - 1));
        // The caret shows there without a selection.
        setCurrentRow(remembered_, QItemSelectionModel::NoUpdate);
      }
      return true;
    }
    default:
      return false;
  }
}

// --- Folder list ---------------------------------------------------------------

DirectoryListBox::DirectoryListBox(QWidget* parent) : QListWidget(parent) {
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  // The drive of the program file: the root of the file system here.
  root_ = "/";
}

bool DirectoryListBox::IsInRoot(const std::string& path) const {
  if (root_.empty() || path.empty()) return false;
  return IsPathInFolder(root_, path, true);
}

// With the root "/music", "/music/a/b" gives "/music/a", while "/music" itself and "/other/x" both
// give "/music".
std::string DirectoryListBox::ParentInRoot(const std::string& path) const {
  const std::string p = Clean(path);
  if (p != Clean(root_)) {
    const std::string parent = ParentOf(p);
    if (IsInRoot(parent)) return parent;
  }
  return root_;
}

// A missing root is stored, but the rows and the current directory stay; DriveComboBox follows
// with OpenFolder, which empties the list.
void DirectoryListBox::SetRootDirectory(const std::string& root) {
  root_ = root.empty() ? std::string() : Clean(root);
  if (FolderExists(root_)) {
    directory_ = root_;
    Rebuild();
    if (count() > 0) setCurrentRow(0);
  }
}

// A folder outside the root falls back to the root. Only the rows change; the file list and label
// wait for OpenFolder.
void DirectoryListBox::SetDirectory(const std::string& folder) {
  directory_ = IsInRoot(folder) ? Clean(folder) : root_;
  Rebuild();
}

std::string DirectoryListBox::FolderPathAt(int index) const {
  if (index < 0 || index >= static_cast<int>(paths_.size())) return {};
  return paths_[static_cast<std::size_t>(index)];
}

// Clears the selection even when nothing matches, so callers select a row afterwards.
int DirectoryListBox::IndexOfFolder(const std::string& path) {
  clearSelection();
  const QString want = Q(Clean(path));
  for (std::size_t i = 0; i < paths_.size(); ++i)
    if (Q(paths_[i]).compare(want, Qt::CaseInsensitive) == 0) return static_cast<int>(i);
  return -1;
}

// Row i and paths_[i] must describe the same folder, because the row text is indented and mostly
// shortened to a name.
void DirectoryListBox::Rebuild() {
  clear();
  paths_.clear();
  if (!FolderExists(directory_)) return;
  // The path from the file system's root down to the current folder, then
  // its sub-folders; only what lies in the root is kept.
  std::vector<std::string> chain;
  for (std::string p = directory_;; p = ParentOf(p)) {
    chain.push_back(p);
    if (ParentOf(p) == p) break;
  }
  std::reverse(chain.begin(), chain.end());
  int level = 0;
  int current = -1;
  const int rootParts = CountPathParts('/', root_ == "/" ? std::string() : root_);
  int levels = 0;
  const QFontMetrics fm(font());
  int widest = 0;
  // With the root "/music" and the current folder "/music/a", the rows read "/music", then "a"
  // indented by two spaces, then its sub-folders by four.
  auto add = [&](const std::string& path, int depth) {
    const QString name = path == "/" ? QStringLiteral("/") : QFileInfo(Q(path)).fileName();
    const QString text = QString(depth * 2, QChar(' ')) + (depth == 0 ? Q(path) : name);
    addItem(text);
    paths_.push_back(path);
    widest = std::max(widest, fm.horizontalAdvance(text));
    levels = std::max(levels, CountPathParts('/', path) - rootParts);
  };
  for (const std::string& p : chain) {
    if (!IsInRoot(p)) continue;
    add(p, level++);
  }
  // Taken before the sub-folders are added, while the last row is still the current folder.
  current = static_cast<int>(paths_.size()) - 1;
  QDir dir(Q(directory_));
  for (const QString& sub : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase))
    add(Clean(dir.filePath(sub).toStdString()), level);
  if (current >= 0) setCurrentRow(current);
  // With an M width of 10 and levels at 1, the call passes 2: the factor is 2 and the extent is 20
  // + widest + 25.
  const int extent = FolderListExtent(fm.horizontalAdvance(QChar('M')), levels + 1, widest);
  for (int i = 0; i < count(); ++i) item(i)->setSizeHint(QSize(extent, fm.height() + 2));
}

// On success the rows stay untouched; GoTo rebuilds them first. On failure the directory and root
// are kept, and OnChange is not called.
void DirectoryListBox::OpenFolder(const std::string& path, bool updateFileList) {
  if (!FolderExists(path)) {
    if (updateFileList && MyFileList) MyFileList->Clear();
    clear();
    paths_.clear();
    if (MyDirLabel) MyDirLabel->setText(QString::fromUtf8(kNotReadyText));
    CurrentFolder.clear();
    return;
  }
  if (updateFileList && MyFileList) MyFileList->SetDirectory(path);
  if (MyDirLabel) {
    QString text = Q(path);
    // The roots are compared as exact text, and root_ is stored cleaned, so RelativeLabelRoot must
    // have the same form.
    if (!RelativeLabelRoot.empty() && RelativeLabelRoot == root_ && !ProgramFolder.empty())
      text = QDir(Q(ProgramFolder)).relativeFilePath(text);
    MyDirLabel->setText(
        MyDirLabel->fontMetrics().elidedText(text, Qt::ElideMiddle, std::max(40, MyDirLabel->width())));
  }
  CurrentFolder = path;
  if (OnChange) OnChange();
}

// Does not check the root itself; callers do. OpenFolder comes last so that OnChange finds the
// rows already rebuilt.
void DirectoryListBox::GoTo(const std::string& folder) {
  directory_ = folder;
  Rebuild();
  const int i = IndexOfFolder(folder);
  if (i >= 0) setCurrentRow(i);
  OpenFolder(folder, true);
}

void DirectoryListBox::OpenItem(int index) {
  // Held as a copy, since GoTo clears paths_ while the path is still in use.
  const std::string path = FolderPathAt(index);
  if (path.empty()) return;
  if (Q(path).compare(Q(directory_), Qt::CaseInsensitive) != 0 && IsInRoot(path))
    GoTo(path);
  else
    GoTo(ParentInRoot(path));  // the current folder clicked again: up, never above the root
}

void DirectoryListBox::mouseDoubleClickEvent(QMouseEvent* event) {
  QListWidget::mouseDoubleClickEvent(event);
  // The double click opens the folder (the release that follows does not).
  const int row = indexAt(event->position().toPoint()).row();
  if (ClickMode == cmDblClick && event->button() == Qt::LeftButton && row >= 0) {
    doubleClicked_ = true;
    OpenItem(row);
  }
}

// Qt sends press, release, double click, release. The flag is cleared at each left release, so it
// cannot suppress a later click.
void DirectoryListBox::mouseReleaseEvent(QMouseEvent* event) {
  QListWidget::mouseReleaseEvent(event);
  if (event->button() != Qt::LeftButton) return;
  const bool opened = doubleClicked_;
  doubleClicked_ = false;
  const int row = indexAt(event->position().toPoint()).row();
  if (ClickMode == cmClick && !opened && row >= 0) OpenItem(row);
}

void DirectoryListBox::keyPressEvent(QKeyEvent* event) {
  const std::string selected = FolderPathAt(currentRow());
  if (event->key() == Qt::Key_Left) {
    // Left starts from the selected row. On a sub-folder the parent is the current folder, so the
    // first press only moves back to its row and the next one goes up.
    const std::string up = ParentInRoot(selected.empty() ? directory_ : selected);
    if (up != directory_ && IsInRoot(up))
      GoTo(up);
    else
      setCurrentRow(std::max(0, IndexOfFolder(directory_)));
    event->accept();
    return;
  }
  if (event->key() == Qt::Key_Right) {
    if (IsInRoot(selected)) GoTo(selected);
    event->accept();
    return;
  }
  QListWidget::keyPressEvent(event);
}

// The arrows show the row's files without rebuilding the list, so CurrentFolder can differ from
// directory_.
void DirectoryListBox::keyReleaseEvent(QKeyEvent* event) {
  QListWidget::keyReleaseEvent(event);
  if (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down) {
    const std::string selected = FolderPathAt(currentRow());
    if (!selected.empty()) OpenFolder(selected, true);
  }
}

// --- Drive box -------------------------------------------------------------------

DriveComboBox::DriveComboBox(QWidget* parent) : QComboBox(parent) {
  // Called without a check for an empty function, so a replacement must be callable.
  DriveReady = [](const std::string& drive) {
    const QStorageInfo info(Q(drive));
    return info.isValid() && info.isReady() && QFileInfo(Q(drive)).isDir();
  };
  // activated comes from the user's choice and not from setCurrentIndex, so ChooseEntry does not
  // trigger itself.
  connect(this, &QComboBox::activated, this, [this](int index) { ChooseEntry(index); });
}

std::vector<std::string> DriveComboBox::MountedDrives() {
  std::vector<std::string> out;
  for (const QStorageInfo& v : QStorageInfo::mountedVolumes()) {
    if (!v.isValid()) continue;
    const QByteArray type = v.fileSystemType();
    // Pseudo file systems are not drives a user keeps music on.
    if (type == "proc" || type == "sysfs" || type == "devpts" || type == "cgroup" || type == "cgroup2" ||
        type == "mqueue" || type == "tmpfs" || type == "overlay" || type == "devtmpfs")
      if (v.rootPath() != "/") continue;
    out.push_back(v.rootPath().toStdString());
  }
  // unique removes only neighbouring duplicates, so the sort must come first.
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  if (out.empty()) out.push_back("/");
  return out;
}

// Drives come first and the special entry last; EntryFolder and ChooseEntry find entries by that
// order.
void DriveComboBox::SetDrives(const std::vector<std::string>& drives) {
  drives_ = drives;
  const QSignalBlocker block(this);
  clear();
  for (const auto& d : drives_) addItem(Q(d));
  if (!MySpecialCap.empty()) addItem(Q(MySpecialCap));
}

void DriveComboBox::SetSpecialEntry(const std::string& caption, const std::string& folder) {
  if (!caption.empty()) {
    MySpecialCap = caption;
    // More rows than drives means the special entry is already there, so it is renamed and not
    // added twice.
    if (count() > static_cast<int>(drives_.size()))
      setItemText(count() - 1, Q(caption));
    else
      addItem(Q(caption));
  }
  if (!folder.empty()) SpecialFolder = folder;
}

// The special folder is tried first because a drive may hold it too. With drives "/" and
// "/media/usb", "/media/usb/bgm" lies in both and the longer one wins; -1 means none.
int DriveComboBox::DriveComboIndexOf(const std::string& path) const {
  if (!MySpecialCap.empty() && !SpecialFolder.empty() && IsPathInFolder(SpecialFolder, path + "/", true))
    return count() - 1;
  // The drive holding the path: the longest mount point above it.
  int best = -1;
  std::size_t bestLength = 0;
  for (std::size_t i = 0; i < drives_.size(); ++i)
    if (IsPathInFolder(drives_[i], path, true) && (best < 0 || drives_[i].size() > bestLength)) {
      best = static_cast<int>(i);
      bestLength = drives_[i].size();
    }
  return best;
}

std::string DriveComboBox::EntryFolder(int index) const {
  if (index >= 0 && index < static_cast<int>(drives_.size())) return drives_[static_cast<std::size_t>(index)];
  if (!MySpecialCap.empty() && index == count() - 1) return SpecialFolder;
  return {};
}

void DriveComboBox::ChooseEntry(int index) {
  const bool special = !MySpecialCap.empty() && index == count() - 1;
  if (!special && !DriveReady(EntryFolder(index))) {
    // A drive that is not ready: the list says so and the entry goes back.
    if (DirList) {
      DirList->SetRootDirectory({});
      DirList->OpenFolder({}, true);
    }
    // The previous entry stays chosen; the list says the drive is not ready.
    const QSignalBlocker block(this);
    // previous_ is the last entry shown successfully, or -1, which leaves no entry chosen.
    setCurrentIndex(previous_);
    return;
  }
  setCurrentIndex(index);
  Change();
}

// OpenFolder calls OnChange, which may lead back here; handling_ stops that second pass. A special
// entry whose folder is missing stays chosen, but previous_ keeps its old value.
void DriveComboBox::Change() {
  if (!DirList || handling_) return;
  handling_ = true;
  const int index = currentIndex();
  const std::string folder = EntryFolder(index);
  const bool special = !MySpecialCap.empty() && index == count() - 1;
  if (special ? FolderExists(folder) : DriveReady(folder)) {
    DirList->SetRootDirectory(folder);
    DirList->OpenFolder(folder, true);
    previous_ = index;
  } else {
    DirList->SetRootDirectory({});
    DirList->OpenFolder({}, true);
  }
  handling_ = false;
}

void DriveComboBox::showPopup() {
  if (MyCheckChangePW && ConfirmPassword && !ConfirmPassword()) return;
  QComboBox::showPopup();
}

void DriveComboBox::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && MyCheckChangePW && ConfirmPassword && !ConfirmPassword()) {
    event->accept();
    return;
  }
  QComboBox::mousePressEvent(event);
}

// The confirmation guards every key, since keys can change the entry without opening the list.
void DriveComboBox::keyPressEvent(QKeyEvent* event) {
  if (MyCheckChangePW && ConfirmPassword && !ConfirmPassword()) {
    event->accept();
    return;
  }
  if (event->key() == Qt::Key_Left) {
    hidePopup();
    return;
  }
  if (event->key() == Qt::Key_Right) {
    // Calls the base directly because the confirmation has already passed; the override would ask
    // again.
    QComboBox::showPopup();
    return;
  }
  QComboBox::keyPressEvent(event);
}

}  // namespace pm
