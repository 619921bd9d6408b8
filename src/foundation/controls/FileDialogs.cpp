/*
 * Runs the toolkit's file dialog with parts of it locked, by looking up its child widgets and
 * putting event filters, signal connections and delegates on them. Execute takes a scripted answer
 * when a test hook is active; otherwise it calls PrepareExecute and runs the dialog modally. The
 * first show event calls OnShow, fixes the start folder and applies the switches, and done takes
 * the filters and connections off before the dialog closes. shown_ marks the time between the two:
 * the event filter, the folder handler and the folder check in accept do their work only while it
 * is set.
 */
#include "foundation/controls/FileDialogs.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QScreen>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QToolButton>

#include "foundation/platform/Messages.h"
#include "foundation/services/FileNameRules.h"

namespace pm {

const char* const kListMenuNotice =
    "右クリックメニューは表示できません。\r\n\r\nファイルの操作（移動，コピー，削除，名前の変更など）は，\r\n"
    "編集モードの［素材ファイルの整理］で行って下さい。";
const char* const kOutsideFolderNotice = "このフォルダの外にあるファイルは選べません。";

namespace {

// Returns a reference to the static pointer, so the hook's constructor and destructor can assign
// through it.
FileDialogTestHook*& ActiveHook() {
  static FileDialogTestHook* hook = nullptr;
  return hook;
}

// A delegate that makes no editor: the list's names cannot be changed in place.
class NoRenameDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  QWidget* createEditor(QWidget*, const QStyleOptionViewItem&, const QModelIndex&) const override {
    return nullptr;
  }
};

}  // namespace

// Parts are taken in pairs, and a last part without a partner is ignored.
// "Text|*.txt;*.doc|All|*.*" gives "Text (*.txt *.doc)" and "All (*)".
QStringList NameFiltersFromFilterText(const std::string& filter) {
  QStringList result;
  const QStringList parts = QString::fromStdString(filter).split(QLatin1Char('|'));
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    QStringList patterns;
    for (QString p : parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
      p = p.trimmed();
      patterns << (p == QStringLiteral("*.*") ? QStringLiteral("*") : p);  // every file, as on the toolkit
    }
    result << parts[i] + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QStringLiteral(")");
  }
  return result;
}

// ---------------------------------------------------------------------------

FileDialog::FileDialog(QWidget* parent, QFileDialog::AcceptMode mode) : QFileDialog(parent) {
  // The lookups by object name need the toolkit's own widgets; a native dialog would not have
  // them, and the switches would have nothing to act on.
  setOption(QFileDialog::DontUseNativeDialog, true);
  setOption(QFileDialog::HideNameFilterDetails, true);
  setAcceptMode(mode);
  setFileMode(mode == QFileDialog::AcceptSave ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  // The folder box's label as the system's own file dialogs say it (the
  // toolkit's translation calls it an address); the other words come from the
  // toolkit's Japanese translation. The label has no buddy, so it shows an
  // ampersand as it is.
  setLabelText(QFileDialog::LookIn, mode == QFileDialog::AcceptSave ? QStringLiteral("保存する場所(I):")
                                                                    : QStringLiteral("ファイルの場所(I):"));
  connect(this, &QFileDialog::currentChanged, this, [this](const QString& path) {
    FileName = path.toStdString();
    if (OnSelectionChange) OnSelectionChange(*this);
  });
  connect(this, &QFileDialog::filterSelected, this, [this](const QString& filter) {
    FilterIndex = static_cast<int>(nameFilters().indexOf(filter)) + 1;
    if (OnTypeChange) OnTypeChange(*this);
  });
}

// This lookup and the ones below use object names the toolkit gives its widgets. findChild returns
// null when there is no such child, so callers test the result before using it.
QComboBox* FileDialog::LookInBox() const { return findChild<QComboBox*>(QStringLiteral("lookInCombo")); }
QLineEdit* FileDialog::FileNameBox() const { return findChild<QLineEdit*>(QStringLiteral("fileNameEdit")); }
QAbstractItemView* FileDialog::ListView() const {
  return findChild<QAbstractItemView*>(QStringLiteral("listView"));
}
QAbstractItemView* FileDialog::DetailView() const {
  return findChild<QAbstractItemView*>(QStringLiteral("treeView"));
}
QToolButton* FileDialog::BackButton() const { return findChild<QToolButton*>(QStringLiteral("backButton")); }
QToolButton* FileDialog::UpButton() const {
  return findChild<QToolButton*>(QStringLiteral("toParentButton"));
}
QToolButton* FileDialog::NewFolderButton() const {
  return findChild<QToolButton*>(QStringLiteral("newFolderButton"));
}
QWidget* FileDialog::SideBar() const { return findChild<QWidget*>(QStringLiteral("sidebar")); }

QString FileDialog::FileNameText() const {
  const QLineEdit* box = FileNameBox();
  return box ? box->text() : QString();
}

void FileDialog::PrepareExecute() {
  setWindowTitle(QString::fromStdString(Title));
  const QStringList filters = NameFiltersFromFilterText(Filter);
  if (!filters.isEmpty()) {
    setNameFilters(filters);
    // FilterIndex is 1-based, so 1 picks filters[0]; a value outside the list selects nothing
    // here.
    if (FilterIndex >= 1 && FilterIndex <= filters.size()) selectNameFilter(filters[FilterIndex - 1]);
  }
  setDefaultSuffix(QString::fromStdString(DefaultExt));
  if (acceptMode() == QFileDialog::AcceptOpen)
    setFileMode(AllowMultiSelect ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
  Files.clear();
  QString start = QString::fromStdString(InitialDir);
  const QFileInfo proposed(QString::fromStdString(FileName));
  // InitialDir wins, then the folder of the proposed file, then the current directory. With no
  // InitialDir and FileName "/data/a.txt" the dialog starts in /data and proposes a.txt.
  if (start.isEmpty() && !FileName.empty()) start = proposed.absolutePath();
  if (start.isEmpty()) start = QDir::currentPath();
  setDirectory(start);
  if (!FileName.empty()) selectFile(proposed.fileName());
}

bool FileDialog::Execute() {
  Files.clear();
  // A scripted answer returns before PrepareExecute and exec, so no dialog is shown and neither
  // OnShow nor OnClose is called. On cancel FileName keeps its value, while Files stays empty.
  if (auto* hook = FileDialogTestHook::active()) {
    const DialogAnswer answer = hook->take({ClassName(), Title, InitialDir, FileName});
    if (answer.accepted) {
      FileName = answer.path;
      Files = answer.files;
      // A dialog that takes one file gets the first of several answered.
      if (!AllowMultiSelect && Files.size() > 1) Files.resize(1);
    }
    return answer.accepted;
  }
  PrepareExecute();
  return exec() == QDialog::Accepted;
}

void FileDialog::showEvent(QShowEvent* event) {
  QFileDialog::showEvent(event);
  // A dialog can get further show events while it is open; the setup must run once until done
  // clears the flag, or filters and connections would be added again.
  if (shown_) return;
  shown_ = true;
  // OnShow runs before the start folder is read, so a folder the holder sets there becomes the
  // start folder, and the switches set there are the ones applied.
  if (OnShow) OnShow(*this);
  startFolder_ = QDir(directory().absolutePath()).canonicalPath();
  // canonicalPath resolves symbolic links but is empty for a folder that does not exist; the plain
  // absolute path then stands in.
  if (startFolder_.isEmpty()) startFolder_ = directory().absolutePath();
  keptName_.clear();
  ApplySwitches();
  placed_ = false;
  sizeAtShow_ = size();
  if (KeepSize) PlaceOnMainScreen();
  AfterShow();
}

void FileDialog::PlaceOnMainScreen() {
  if (placed_) return;
  placed_ = true;
  // The main window's screen, or the first one.
  QScreen* screen = nullptr;
  // The loop does not stop at the first match: with several visible main windows the last one in
  // the list decides.
  for (QWidget* w : QApplication::topLevelWidgets())
    if (qobject_cast<QMainWindow*>(w) && w->isVisible()) screen = w->screen();
  if (!screen && parentWidget()) screen = parentWidget()->window()->screen();
  if (!screen) screen = QGuiApplication::primaryScreen();
  if (!screen) return;
  resize(sizeAtShow_);
  const QRect area = screen->geometry();
  const QSize outer = frameGeometry().size();
  // The frame is measured after the resize, so the title bar counts. An 800 x 600 frame on a 1920
  // x 1080 screen goes 560 from the left and 160 from the top.
  move(area.left() + (area.width() - outer.width()) / 2, area.top() + (area.height() - outer.height()) / 3);
}

void FileDialog::ApplySwitches() {
  auto watch = [this](QObject* o) {
    if (!o) return;
    o->installEventFilter(this);
    // Remembered so that done can remove the filter; the list holds QPointers, which turn null if
    // a widget is deleted first.
    watched_.emplace_back(o);
  };
  for (QAbstractItemView* view : {ListView(), DetailView()}) {
    if (!view) continue;
    watch(view);
    // The viewport is a widget of its own and receives the mouse and menu events, while keys go to
    // the view, so both need the filter.
    watch(view->viewport());
    if (!ListChangeFN) {
      auto* delegate = new NoRenameDelegate(view);
      // done recognises the delegate by this name and removes it; the two strings must stay the
      // same.
      delegate->setObjectName(QStringLiteral("pmNoRename"));
      view->setItemDelegate(delegate);
    }
  }
  if (QLineEdit* box = FileNameBox()) {
    watch(box);
    if (!DirEditBox) box->setReadOnly(true);
    if (!DirEditBox || !DirEditPath) box->setContextMenuPolicy(Qt::NoContextMenu);
    if (!DirEditPath) {
      connections_.push_back(connect(box, &QLineEdit::textChanged, this, [this, box] {
        // Cleaning may change the text and so raise textChanged again from inside this handler;
        // the flag stops that inner call.
        if (cleaning_) return;
        cleaning_ = true;
        CleanFileNameEdit(*box);
        cleaning_ = false;
      }));
      // Text already in the box at show time raises no change signal, so it is cleaned here once.
      CleanFileNameEdit(*box);
    }
    // textEdited comes only from the user's typing, not from setText, so keptName_ holds the last
    // typed name even after the program changes the box.
    connections_.push_back(
        connect(box, &QLineEdit::textEdited, this, [this](const QString& t) { keptName_ = t; }));
  }
  if (!DirUpBtn) {
    // The side bar's entries lead straight to other folders and would bypass the disabled up
    // button.
    if (QWidget* side = SideBar()) side->hide();
  }
  // Every way to another folder (buttons, keys, a typed folder, the look-in
  // box) ends in the model's new root.
  if (auto* model = findChild<QFileSystemModel*>())
    connections_.push_back(connect(model, &QFileSystemModel::rootPathChanged, this,
                                   [this](const QString& folder) { FolderEntered(folder); }));
  // The toolkit enables these by itself as the user moves about; the filter sees that and turns
  // them off again.
  for (QWidget* w : std::initializer_list<QWidget*>{LookInBox(), BackButton(), UpButton(), NewFolderButton()})
    watch(w);
  ApplyButtons();
}

// Only ever disables: a button whose switch is true keeps the state the toolkit gave it.
void FileDialog::ApplyButtons() {
  if (QComboBox* look = LookInBox(); look && !DirChangeBox) look->setEnabled(false);
  if (QToolButton* b = BackButton(); b && !DirPrevBtn) b->setEnabled(false);
  if (QToolButton* b = NewFolderButton(); b && !DirCreateBtn) b->setEnabled(false);
  if (QToolButton* b = UpButton(); b && !DirUpBtn) {
    const QString here = directory().absolutePath();
    // With the start folder /a/b, the up button is left alone in /a/b/c and disabled in /a/b.
    const bool deeper = IsPathInFolder(startFolder_.toStdString(), here.toStdString(), false);
    if (!deeper) b->setEnabled(false);
  }
}

void FileDialog::FolderEntered(const QString& folder) {
  if (!shown_) return;
  if (!DirUpBtn && !IsPathInFolder(startFolder_.toStdString(), folder.toStdString(), true)) {
    // Another way out than the buttons (a typed folder, a key): back inside.
    QTimer::singleShot(0, this, [this] { setDirectory(startFolder_); });
    return;
  }
  if (QLineEdit* box = FileNameBox()) {
    if (KeepsNameAcrossFolders()) {
      // The toolkit can alter the box on a folder change; the name last typed is put back. If
      // nothing was typed, the box is left as it is.
      if (!keptName_.isEmpty() && box->text() != keptName_) box->setText(keptName_);
    } else {
      box->clear();
    }
  }
  // The toolkit may set its button states after this handler, so the buttons are set now and once
  // more when control is back in the event loop.
  QTimer::singleShot(0, this, [this] { ApplyButtons(); });
  ApplyButtons();
}

// cleanPath resolves ".." before the comparison: with the start folder /start, "/start/../x.txt"
// becomes "/x.txt" and counts as outside.
bool FileDialog::OutsideStart(const QString& path) const {
  return !IsPathInFolder(startFolder_.toStdString(), QDir::cleanPath(path).toStdString(), false);
}

void FileDialog::accept() {
  if (shown_ && !DirUpBtn) {
    QStringList chosen = selectedFiles();
    // A typed name is read as the box holds it, relative to the folder shown.
    const QString typed = FileNameText();
    // The typed name is checked in addition to the selection, and one path outside is enough to
    // refuse them all.
    if (!typed.isEmpty())
      chosen << (QDir::isAbsolutePath(typed) ? typed : directory().absoluteFilePath(typed));
    for (const QString& path : chosen) {
      if (OutsideStart(path)) {
        ShowMessage(MsgKind::Warning, kOutsideFolderNotice, MsgButtons::Ok, Beep::Information);
        return;
      }
    }
  }
  QFileDialog::accept();
  // The base accept can return with the dialog still open, for instance after entering a folder,
  // so the results are taken only once it has closed. It calls done on the way, so OnClose runs
  // before Files is filled.
  if (result() == QDialog::Accepted || !isVisible()) {
    const QStringList files = selectedFiles();
    if (!files.isEmpty()) FileName = files.first().toStdString();
    Files.clear();
    for (const QString& f : files) Files.push_back(f.toStdString());
  }
}

void FileDialog::done(int result) {
  if (shown_) {
    // Cleared first: the events and signals raised by the undoing below are then ignored, and a
    // second call of done goes straight to the base class.
    shown_ = false;
    BeforeClose();
    for (auto& c : connections_) disconnect(c);
    connections_.clear();
    for (auto& o : watched_)
      if (o) o->removeEventFilter(this);
    watched_.clear();
    for (QAbstractItemView* view : {ListView(), DetailView()}) {
      if (!view) continue;
      if (auto* d = view->itemDelegate(); d && d->objectName() == QStringLiteral("pmNoRename")) {
        view->setItemDelegate(nullptr);
        d->deleteLater();
      }
    }
    if (QLineEdit* box = FileNameBox()) {
      box->setReadOnly(false);
      box->setContextMenuPolicy(Qt::DefaultContextMenu);
    }
    if (QComboBox* look = LookInBox()) look->setEnabled(true);
    if (QWidget* side = SideBar()) side->show();
    if (OnClose) OnClose(*this);
  }
  QFileDialog::done(result);
}

bool FileDialog::BlockedListKey(const QKeyEvent* key) const {
  const int k = key->key();
  if (k == Qt::Key_Backspace || k == Qt::Key_Delete) return true;
  // The modifiers are tested as bits, so Ctrl+Shift+A is blocked like Ctrl+A. Backspace and Delete
  // are blocked with or without modifiers.
  if (key->modifiers() & Qt::ControlModifier)
    return k == Qt::Key_A || k == Qt::Key_C || k == Qt::Key_V || k == Qt::Key_X || k == Qt::Key_Z;
  return false;
}

bool FileDialog::eventFilter(QObject* watched, QEvent* event) {
  if (!shown_) return QFileDialog::eventFilter(watched, event);
  const QEvent::Type type = event->type();
  QLineEdit* box = FileNameBox();
  const bool isView = watched == ListView() || watched == DetailView();
  const bool isViewport = (ListView() && watched == ListView()->viewport()) ||
                          (DetailView() && watched == DetailView()->viewport());

  if (type == QEvent::EnabledChange) {
    auto* w = static_cast<QWidget*>(watched);
    if (w->isEnabled()) {
      const bool keepOff =
          (w == LookInBox() && !DirChangeBox) || (w == BackButton() && !DirPrevBtn) ||
          (w == NewFolderButton() && !DirCreateBtn) ||
          (w == UpButton() && !DirUpBtn &&
           !IsPathInFolder(startFolder_.toStdString(), directory().absolutePath().toStdString(), false));
      // Disabling is queued so that the state does not change inside its own change event. With w
      // as the context, the call is dropped if the widget is gone by then.
      if (keepOff) QTimer::singleShot(0, w, [w] { w->setEnabled(false); });
    }
    return false;
  }
  if (type == QEvent::ContextMenu && (isViewport || isView) && !ListMenu) {
    ShowMessage(MsgKind::Warning, kListMenuNotice, MsgButtons::Ok, Beep::Information);
    return true;
  }
  // A shortcut key comes first as ShortcutOverride. Accepting that keeps the shortcut from firing,
  // and the KeyPress that follows is swallowed by the same tests.
  if (type == QEvent::KeyPress || type == QEvent::ShortcutOverride) {
    auto* key = static_cast<QKeyEvent*>(event);
    if ((isView || isViewport) && !ListMenu && BlockedListKey(key)) {
      event->accept();
      return true;
    }
    if (watched == box) {
      // A read-only box loses these keys only if ListMenu or DirEditPath is off as well; with
      // DirEditBox alone off, Ctrl+C still copies from it.
      const bool hooked = !ListMenu || !DirEditPath;
      if (!DirEditBox && hooked && BlockedListKey(key)) {
        event->accept();
        return true;
      }
      // The box cannot be read while it has the focus: Enter there does nothing.
      if (!DirEditPath && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
        event->accept();
        return true;
      }
    }
  }
  return QFileDialog::eventFilter(watched, event);
}

// The limit counts UTF-16 units before the conversion to UTF-8, so 255 kana give 765 bytes.
std::string SaveFileDialog::GetFileNameText() const { return FileNameText().left(255).toStdString(); }

// ---------------------------------------------------------------------------

OpenPictureDialog::OpenPictureDialog(QWidget* parent) : FileDialog(parent, QFileDialog::AcceptOpen) {
  preview_ = new QLabel(this);
  preview_->setObjectName(QStringLiteral("picturePreview"));
  preview_->setFixedSize(170, 170);
  preview_->setAlignment(Qt::AlignCenter);
  preview_->setFrameShape(QFrame::StyledPanel);
  preview_->setText(QStringLiteral("(なし)"));
  // The preview takes a new column to the right of the existing ones and spans all rows.
  if (auto* grid = qobject_cast<QGridLayout*>(layout()))
    grid->addWidget(preview_, 0, grid->columnCount(), grid->rowCount(), 1, Qt::AlignTop);
  connect(this, &QFileDialog::currentChanged, this, [this](const QString& path) { ShowPreview(path); });
}

void OpenPictureDialog::ShowPreview(const QString& path) {
  const QImage image(path);
  // A folder, an unreadable file or one that is no picture loads as a null image and shows the
  // placeholder text.
  if (image.isNull()) {
    preview_->setPixmap(QPixmap());
    preview_->setText(QStringLiteral("(なし)"));
    return;
  }
  const QSize room = preview_->size() - QSize(6, 6);
  // The room is 164 x 164. An 800 x 400 picture is scaled to 164 x 82, while one of 100 x 50 keeps
  // its size.
  const QImage shown = image.width() > room.width() || image.height() > room.height()
                           ? image.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                           : image;
  preview_->setPixmap(QPixmap::fromImage(shown));
  preview_->setToolTip(QStringLiteral("%1 x %2").arg(image.width()).arg(image.height()));
}

// ---------------------------------------------------------------------------

FileDialogTestHook::FileDialogTestHook() : previous_(ActiveHook()) { ActiveHook() = this; }
// Puts back the hook that was active before, so nested hooks must be destroyed in the reverse
// order of their creation.
FileDialogTestHook::~FileDialogTestHook() { ActiveHook() = previous_; }
FileDialogTestHook* FileDialogTestHook::active() { return ActiveHook(); }

DialogAnswer FileDialogTestHook::take(DialogRecord record) {
  records_.push_back(std::move(record));
  // The call is recorded even without an answer; a default DialogAnswer is not accepted, which
  // means cancel.
  if (answers_.empty()) return {};
  DialogAnswer a = answers_.front();
  answers_.pop_front();
  return a;
}

}  // namespace pm
