/*
 * Fills and keeps in step the lists that browse folders and files, plus the drive choice above
 * them. A folder list turns its root and browsed directory into rows with a parallel list of
 * paths, and opening a row passes the folder on to the linked file list and label. The browsed
 * directory and the opened folder are separate state: setting the root or directory rebuilds the
 * rows, but the files change only when a folder is opened. Code that refills a list blocks its
 * signals and, in the plain and file lists, reports the change once at the end.
 */
#include "materials/FolderPanes.h"

#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QScrollBar>
#include <algorithm>

#include "foundation/services/FileNameRules.h"
#include "foundation/text/QtText.h"
#include "materials/ManagerHelpers.h"
#include "materials/MaterialNames.h"

namespace pm {

namespace {

// The slash added to the folder keeps siblings apart: "/pm/Tests2/x" does not start with
// "/pm/Tests/", so it is outside "/pm/Tests". The folder itself counts as within.
bool Within(const std::string& folder, const std::string& path) {
  const QString f = Q(NoSlash(folder) + "/");
  return SameNameText(NoSlash(folder), NoSlash(path)) || Q(path).startsWith(f, Qt::CaseInsensitive);
}

}  // namespace

// --- PaneList ---------------------------------------------------------------

PaneList::PaneList(QWidget* parent) : QListWidget(parent) {
  setSelectionMode(QAbstractItemView::SingleSelection);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setUniformItemSizes(true);
  // Long names scroll sideways rather than being cut with an ellipsis.
  setTextElideMode(Qt::ElideNone);
  setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
  // This relay is silent while a QSignalBlocker holds the list, so methods that block signals have
  // to call OnChange themselves.
  connect(this, &QListWidget::itemSelectionChanged, this, [this] {
    if (OnChange) OnChange();
  });
}

void PaneList::SetMultiSelect(bool on) {
  multiSelect_ = on;
  // The selection mode depends on both flags, so it is worked out again in one place.
  SetMySelectOK(mySelectOK_);
}

// In MultiSelection a plain click toggles a row, while ExtendedSelection needs Ctrl or Shift to
// keep several. The flag is stored even for a single-select list and takes effect if that list
// later becomes multi-select.
void PaneList::SetMySelectOK(bool on) {
  mySelectOK_ = on;
  if (!multiSelect_)
    setSelectionMode(QAbstractItemView::SingleSelection);
  else
    setSelectionMode(on ? QAbstractItemView::MultiSelection : QAbstractItemView::ExtendedSelection);
}

std::vector<std::string> PaneList::Items() const {
  std::vector<std::string> out;
  for (int i = 0; i < count(); ++i) out.push_back(item(i)->text().toStdString());
  return out;
}

std::string PaneList::ItemText(int row) const {
  return row >= 0 && row < count() ? item(row)->text().toStdString() : std::string();
}

std::vector<int> PaneList::SelectedRows() const {
  std::vector<int> rows;
  for (int i = 0; i < count(); ++i)
    if (item(i)->isSelected()) rows.push_back(i);
  return rows;
}

bool PaneList::IsSelected(int row) const { return row >= 0 && row < count() && item(row)->isSelected(); }

void PaneList::SetSelected(int row, bool on) {
  if (row >= 0 && row < count()) item(row)->setSelected(on);
}

void PaneList::SetFocusedRow(int row) {
  if (row < 0 || row >= count()) return;
  // NoUpdate moves only the current index; setCurrentRow would change the selection as well.
  selectionModel()->setCurrentIndex(model()->index(row, 0), QItemSelectionModel::NoUpdate);
}

void PaneList::SetItems(const std::vector<std::string>& items) {
  // Listeners must not see a half-filled list, so signals stay blocked during the refill and
  // OnChange runs once afterwards.
  const QSignalBlocker block(this);
  clear();
  for (const std::string& s : items) addItem(Q(s));
  FitHorizontalExtent();
  if (OnChange) OnChange();
}

int PaneList::IndexOfText(const std::string& text) const {
  for (int i = 0; i < count(); ++i)
    if (SameNameText(item(i)->text().toStdString(), text)) return i;
  return -1;
}

void PaneList::FitHorizontalExtent() {
  // The view's own scroll range follows the widest row; the 20 pixels of
  // room come from the item margins of the list.
  setSpacing(0);
  QFontMetrics metrics(font());
  int widest = 0;
  for (int i = 0; i < count(); ++i) widest = std::max(widest, metrics.horizontalAdvance(item(i)->text()));
  // A widest row of 300 pixels in a viewport of 250 gives a maximum of 70; a list with room to
  // spare gets 0.
  horizontalScrollBar()->setRange(0, std::max(0, widest + 20 - viewport()->width()));
}

// Returns false for a key it did not use, including when no row is focused, so that the caller can
// pass the key on.
bool PaneList::HandleSelectKey(int key) {
  if (!hasFocus() || !mySelectOK_) return false;
  if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
    const int row = currentRow();
    if (row < 0) return false;
    SetSelected(row, !IsSelected(row));
    return true;
  }
  return false;
}

// --- PaneFileList -------------------------------------------------------------

PaneFileList::PaneFileList(QWidget* parent) : PaneList(parent) { SetMultiSelect(true); }

void PaneFileList::SetMask(const std::string& mask) {
  mask_ = mask;
  Refresh();
}

void PaneFileList::SetDirectory(const std::string& folder) {
  directory_ = NoSlash(folder);
  Refresh();
}

void PaneFileList::Clear() {
  directory_.clear();
  SetItems({});
}

void PaneFileList::Refresh() {
  // Rows are remembered by name because their numbers may change when the folder is read again.
  std::vector<std::string> selected;
  for (int row : SelectedRows()) selected.push_back(ItemText(row));
  const std::string focused = ItemText(FocusedRow());
  std::vector<std::string> names;
  // An empty QDir path would mean the working directory, so without a directory the list simply
  // stays empty.
  if (!directory_.empty()) {
    QDir dir(Q(directory_));
    QStringList filters;
    // Qt takes "*.*" literally and would leave out names without a dot, hence the change to "*".
    for (const QString& f : Q(mask_).split(u';', Qt::SkipEmptyParts))
      filters << (f == "*.*" ? QStringLiteral("*") : f);
    dir.setNameFilters(filters);
    dir.setFilter(QDir::Files | QDir::System | QDir::Hidden);
    dir.setSorting(QDir::Name | QDir::IgnoreCase);
    for (const QString& n : dir.entryList()) names.push_back(n.toStdString());
  }
  const QSignalBlocker block(this);
  clear();
  for (const std::string& s : names) addItem(Q(s));
  // Names that have disappeared are dropped. The focus is restored after the selection and does
  // not disturb it.
  for (const std::string& s : selected)
    if (int i = IndexOfText(s); i >= 0) SetSelected(i, true);
  if (int i = IndexOfText(focused); i >= 0) SetFocusedRow(i);
  FitHorizontalExtent();
  if (OnChange) OnChange();
}

// --- PaneFolderList -----------------------------------------------------------

PaneFolderList::PaneFolderList(QWidget* parent) : PaneList(parent) {
  // ClickOpens is looked up at each click, so the setting can change while the list is in use;
  // exactly one of the two mouse handlers acts on it.
  connect(this, &QListWidget::itemClicked, this, [this](QListWidgetItem* it) {
    if (ClickOpens) Activate(row(it));
  });
  connect(this, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* it) {
    if (!ClickOpens) Activate(row(it));
  });
  connect(this, &QListWidget::itemActivated, this, [this](QListWidgetItem* it) { Activate(row(it)); });
}

// The path is copied out first because SetDirectory rebuilds the rows. The opened folder usually
// sits at another row afterwards and is looked up again. OnFolderOpened comes last, when the
// current folder and the file list are already set.
void PaneFolderList::Activate(int row) {
  const std::string folder = FolderPathAt(row);
  if (folder.empty()) return;
  SetDirectory(folder);
  OpenFolder(folder);
  if (int i = IndexOfFolder(folder); i >= 0) setCurrentRow(i);
  if (OnFolderOpened) OnFolderOpened();
}

// Highlights the root without opening it; the current folder and file list stay as they were until
// OpenFolder is called.
void PaneFolderList::SetRootDirectory(const std::string& folder) {
  root_ = NoSlash(folder);
  directory_ = root_;
  Rebuild();
  setCurrentRow(0);
}

void PaneFolderList::SetDirectory(const std::string& folder) {
  const std::string f = NoSlash(folder);
  // A folder outside the root or no longer on disk falls back to the root, so set the root first
  // when moving elsewhere.
  directory_ = Within(root_, f) && QFileInfo(Q(f)).isDir() ? f : root_;
  Rebuild();
}

void PaneFolderList::Rebuild() {
  // The directory may have been deleted since it was set.
  if (!QFileInfo(Q(directory_)).isDir()) directory_ = root_;
  paths_.clear();
  std::vector<int> levels;
  // The way down from the root to the directory.
  std::vector<std::string> way;
  // Climbs from the directory to the root and is then reversed. With root "/pm" and directory
  // "/pm/Tests/A" the way is "/pm", "/pm/Tests", "/pm/Tests/A" at levels 0, 1 and 2, and the
  // sub-folders get level 3.
  for (std::string p = directory_; !p.empty(); p = FolderPart(p)) {
    way.push_back(p);
    if (SameNameText(p, root_) || p == "/") break;
  }
  std::reverse(way.begin(), way.end());
  for (std::size_t i = 0; i < way.size(); ++i) {
    paths_.push_back(way[i]);
    levels.push_back(static_cast<int>(i));
  }
  QDir dir(Q(directory_));
  for (const QString& n : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase)) {
    paths_.push_back(NoSlash(directory_) + "/" + n.toStdString());
    levels.push_back(static_cast<int>(way.size()));
  }
  const QSignalBlocker block(this);
  clear();
  // Row i must stand for paths_[i], since FolderPathAt and IndexOfFolder translate between them by
  // position alone.
  for (std::size_t i = 0; i < paths_.size(); ++i) {
    const bool open = i < way.size();
    QString caption = i == 0 ? Q(ScreenPath(root_)) : Q(FileNamePart(paths_[i]));
    auto* it = new QListWidgetItem(QString(levels[i] * 2, u' ') + (open ? u8"▼ " : u8"▶ ") + caption);
    addItem(it);
  }
  if (int i = IndexOfFolder(current_); i >= 0) setCurrentRow(i);
  FitHorizontalExtent();
}

std::string PaneFolderList::FolderPathAt(int row) const {
  return row >= 0 && row < static_cast<int>(paths_.size()) ? paths_[row] : std::string();
}

int PaneFolderList::IndexOfFolder(const std::string& folder) const {
  for (std::size_t i = 0; i < paths_.size(); ++i)
    if (SameNameText(paths_[i], NoSlash(folder))) return static_cast<int>(i);
  return -1;
}

void PaneFolderList::OpenFolder(const std::string& folder) {
  const std::string f = NoSlash(folder);
  if (!QFileInfo(Q(f)).isDir()) {
    if (MyFileList) MyFileList->Clear();
    if (MyDirLabel) MyDirLabel->setText(QStringLiteral("準備ができていません。"));
    // The rows go but root_ and directory_ stay, so a later Rebuild can fill the list again.
    const QSignalBlocker block(this);
    clear();
    paths_.clear();
    current_.clear();
    return;
  }
  current_ = f;
  if (MyFileList) MyFileList->SetDirectory(f);
  if (MyDirLabel) {
    // The label starts at the root's own name: with root "/home/pm", the folder "/home/pm/Tests/A"
    // becomes "pm/Tests/A". The + 1 skips the slash after the root. A folder outside the root
    // keeps its full path.
    std::string shown = SameNameText(f, root_) ? FileNamePart(root_) : f;
    if (Within(root_, f) && !SameNameText(f, root_))
      shown = FileNamePart(root_) + "/" + f.substr(root_.size() + 1);
    QFontMetrics metrics(MyDirLabel->font());
    // The text is shortened to the label's present width, but never to less than 40 pixels; the
    // tooltip keeps the whole path.
    MyDirLabel->setText(
        metrics.elidedText(Q(ScreenPath(shown)), Qt::ElideMiddle, std::max(40, MyDirLabel->width())));
    MyDirLabel->setToolTip(Q(ScreenPath(f)));
  }
}

// --- PaneDriveCombo -----------------------------------------------------------

PaneDriveCombo::PaneDriveCombo(QWidget* parent) : QComboBox(parent) { RefreshDrives(); }

void PaneDriveCombo::SetSpecialEntry(const std::string& caption, const std::string& folder) {
  specialCaption_ = caption;
  specialFolder_ = NoSlash(folder);
  RefreshDrives();
}

void PaneDriveCombo::RefreshDrives() {
  const int index = currentIndex();
  const QSignalBlocker block(this);
  clear();
  addItem(QStringLiteral("/"));
  if (!specialCaption_.empty()) addItem(Q(specialCaption_));
  // The choice survives the refill by index. In a new, empty box the index is -1, which the clamp
  // turns into 0.
  setCurrentIndex(std::clamp(index, 0, count() - 1));
}

int PaneDriveCombo::DriveComboIndexOf(const std::string& path) const {
  // The special folder is tested before the root because its absolute paths start with "/" too. A
  // relative or empty path matches neither and gives -1.
  if (!specialFolder_.empty() && Within(specialFolder_, path)) return count() - 1;
  return path.empty() || path[0] != '/' ? -1 : 0;
}

std::string PaneDriveCombo::FolderAt(int index) const {
  // The special entry exists only when it has a caption, and is then the last one; without it only
  // index 0 has a folder.
  if (!specialCaption_.empty() && index == count() - 1) return specialFolder_;
  return index == 0 ? std::string("/") : std::string();
}

}  // namespace pm
