/*
 * Shows a modal folder tree limited to one root and returns the folder chosen in it. Begin builds
 * a new dialog, selects the initial folder and places the window; Execute then runs it, unless a
 * test hook answers. The tree works on a filter over the file system model, so indexes are mapped
 * between the two whenever a path is set or read. OK and Cancel both end in Finish, but OK passes
 * through Confirm, which can refuse.
 */
#include "foundation/controls/FolderBrowser.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileSystemModel>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSortFilterProxyModel>
#include <QTreeView>
#include <QVBoxLayout>

#include "foundation/controls/FileDialogs.h"
#include "foundation/services/FileNameRules.h"

namespace pm {
namespace {

bool IsSameOrBelow(const QString& path, const QString& folder) {
  if (path == folder) return true;
  // The slash keeps /data/ab from counting as below /data/a. A root of "/" already ends in one and
  // must not get a second.
  return path.startsWith(folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/'));
}

// The folders of the file system that the tree may show: the root, what
// lies below it, and the folders above it (never shown: the tree starts
// below them). Folders beside the root or beside one above it are left out,
// also when the file system model reads them later.
class RootOnlyFilter : public QSortFilterProxyModel {
 public:
  RootOnlyFilter(QString root, QObject* parent) : QSortFilterProxyModel(parent), root_(std::move(root)) {}

 protected:
  bool filterAcceptsRow(int row, const QModelIndex& parent) const override {
    const auto* fs = static_cast<const QFileSystemModel*>(sourceModel());
    const QString path = fs->filePath(fs->index(row, 0, parent));
    // The second test lets the folders above the root through, because a rejected row hides
    // everything under it. For the root /a/b, the rows /a, /a/b and /a/b/c pass and /a/x does not.
    return IsSameOrBelow(path, root_) || IsSameOrBelow(root_, path);
  }

 private:
  QString root_;
};

}  // namespace

unsigned BrowseFlagValue(TplBrowseOp op) {
  // Indexed by the enumerator's position, so the order here must follow the enum, and the values
  // do not simply ascend.
  static const unsigned values[] = {0x1,  0x2,   0x8,   0x4,   0x10,   0x20,   0x40,   0x50,
                                    0x80, 0x100, 0x200, 0x400, 0x1000, 0x2000, 0x4000, 0x8000};
  return values[static_cast<unsigned>(op)];
}

unsigned TplBrowseOps::Flags() const {
  unsigned flags = 0;
  for (unsigned i = 0; i < 16; ++i)
    if (contains(static_cast<TplBrowseOp>(i))) flags |= BrowseFlagValue(static_cast<TplBrowseOp>(i));
  return flags;
}

TplBrowseFolderEx::TplBrowseFolderEx(QObject* owner) : QObject(owner) {}

TplBrowseFolderEx::~TplBrowseFolderEx() { delete dialog_; }

QString TplBrowseFolderEx::RootFolder() const {
  if (!RootPath.empty()) {
    const QString canonical = QDir(QString::fromStdString(RootPath)).canonicalPath();
    // canonicalPath is empty when the folder does not exist; the cleaned path is used then.
    return canonical.isEmpty() ? QDir::cleanPath(QString::fromStdString(RootPath)) : canonical;
  }
  // The desktop, the top of every special folder, is the file system's root.
  return QDir::rootPath();
}

void TplBrowseFolderEx::Build() {
  // The label, model, filter and tree are children of the dialog and go with it; the pointers to
  // them are set anew below.
  delete dialog_;
  dialog_ = new QDialog(QApplication::activeWindow());
  dialog_->setObjectName(QStringLiteral("plBrowseFolderEx"));
  dialog_->setWindowTitle(QStringLiteral("フォルダの参照"));
  dialog_->setWindowFlag(Qt::WindowStaysOnTopHint, true);
  auto* layout = new QVBoxLayout(dialog_);
  title_ = new QLabel(QString::fromStdString(Title), dialog_);
  title_->setObjectName(QStringLiteral("title"));
  title_->setWordWrap(true);
  layout->addWidget(title_);
  model_ = new QFileSystemModel(dialog_);
  model_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
  model_->setReadOnly(true);
  const QString root = RootFolder();
  model_->setRootPath(root);
  filter_ = new RootOnlyFilter(root, dialog_);
  filter_->setSourceModel(model_);
  tree_ = new QTreeView(dialog_);
  tree_->setObjectName(QStringLiteral("folderTree"));
  tree_->setModel(filter_);
  // Column 0 holds the name; the model's other columns are hidden.
  for (int c = 1; c < model_->columnCount(); ++c) tree_->hideColumn(c);
  tree_->header()->hide();
  // The tree's top is the root's own entry, so the root can be chosen too
  // and nothing above or beside it is shown.
  tree_->setRootIndex(filter_->mapFromSource(model_->index(root).parent()));
  tree_->expand(filter_->mapFromSource(model_->index(root)));
  layout->addWidget(tree_, 1);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog_);
  buttons->setObjectName(QStringLiteral("buttons"));
  layout->addWidget(buttons);
  // OK is not tied to the dialog's accept, so Confirm can return false and leave the dialog open.
  QObject::connect(buttons, &QDialogButtonBox::accepted, dialog_, [this] { Confirm(); });
  QObject::connect(buttons, &QDialogButtonBox::rejected, dialog_, [this] { Cancel(); });
  QObject::connect(tree_->selectionModel(), &QItemSelectionModel::currentChanged, dialog_,
                   [this] { NoteSelection(); });
  dialog_->resize(360, 420);
}

QDialog* TplBrowseFolderEx::Begin() {
  Build();
  result_ = false;
  // An empty or one-character path, such as "/", selects nothing.
  if (QString::fromStdString(InitialFolder).size() > 1) SelectFolder(InitialFolder);
  // Placed without resizing: where it was last confirmed, else centred.
  dialog_->show();
  // Only two negative values mean no remembered place. Left -200 with top 50, as on a screen to
  // the left, is used as it stands. The frame size used for centring is read after the dialog is
  // shown.
  if (LastLeft < 0 && LastTop < 0) {
    QScreen* screen = QGuiApplication::primaryScreen();
    const QSize outer = dialog_->frameGeometry().size();
    if (screen)
      dialog_->move(screen->geometry().left() + (screen->geometry().width() - outer.width()) / 2,
                    screen->geometry().top() + (screen->geometry().height() - outer.height()) / 2);
  } else {
    dialog_->move(LastLeft, LastTop);
  }
  NoteSelection();
  return dialog_;
}

bool TplBrowseFolderEx::SelectFolder(const std::string& path) {
  if (!dialog_) return false;
  const QString wanted = QDir(QString::fromStdString(path)).canonicalPath();
  // A missing folder has no canonical path and is refused, as is one outside the root; the
  // selection then stays as it was.
  if (wanted.isEmpty() || !IsPathInFolder(RootFolder().toStdString(), wanted.toStdString(), true))
    return false;
  const QModelIndex index = filter_->mapFromSource(model_->index(wanted));
  if (!index.isValid()) return false;
  tree_->setCurrentIndex(index);
  tree_->scrollTo(index);
  return true;
}

std::string TplBrowseFolderEx::SelectedFolder() const {
  if (!dialog_ || !tree_->currentIndex().isValid()) return {};
  // The tree's index belongs to the filter and must be mapped back before the model can give its
  // path.
  return model_->filePath(filter_->mapToSource(tree_->currentIndex())).toStdString();
}

void TplBrowseFolderEx::NoteSelection() {
  if (!dialog_) return;
  notedLeft_ = dialog_->frameGeometry().left();
  notedTop_ = dialog_->frameGeometry().top();
}

bool TplBrowseFolderEx::Confirm() {
  const std::string chosen = SelectedFolder();
  // Only a folder of the file system inside the tree can be confirmed.
  if (chosen.empty() || !IsPathInFolder(RootFolder().toStdString(), chosen, true)) return false;
  // Noted again because the window may have been moved since the last selection change.
  NoteSelection();
  Folder = chosen;
  LastLeft = notedLeft_;
  LastTop = notedTop_;
  LastWidth = dialog_->frameGeometry().width();
  LastHeight = dialog_->frameGeometry().height();
  Finish(true);
  return true;
}

void TplBrowseFolderEx::Cancel() { Finish(false); }

void TplBrowseFolderEx::Finish(bool confirmed) {
  // Begin sets result_ to false, so a dialog closed by Esc or its close button, without Confirm,
  // counts as cancelled.
  result_ = confirmed;
  if (dialog_) dialog_->done(confirmed ? QDialog::Accepted : QDialog::Rejected);
}

bool TplBrowseFolderEx::Execute() {
  if (auto* hook = FileDialogTestHook::active()) {
    const DialogAnswer answer = hook->take({"TplBrowseFolderEx", Title, InitialFolder});
    // On cancel Folder keeps its earlier value.
    if (answer.accepted) Folder = answer.path;
    return answer.accepted;
  }
  Begin();
  dialog_->exec();
  return result_;
}

}  // namespace pm
