// filedialog CLASS --start DIR [--off SWITCH,...] [--filter TEXT] [--root DIR] [--initial DIR]
//
// Opens one of the program's own dialogs offscreen and runs the steps of
// standard input, one a line, printing what a person would see:
//   type TEXT      → name=  (the box after any cleaning)
//   name           → name=
//   open NAME      → folder=  (".." presses up)
//   buttons        → up= back= new= lookin=
//   menu FILE      → box=TEXT or menu=1
//   key KEY FILE   → exists=0|1   (KEY: Delete, Backspace, CtrlX ...)
//   load NAME      → file= then time= and button=, or sound=none (OpenSoundDialog)
//   play           → button=  (OpenSoundDialog)
//   ext N          → ext=
//   accept         → result=PATH or refused
// For TplBrowseFolderEx: select PATH → selected=, accept → folder=.
//
// The shots of the five dialog classes are registered here too.
#include <QAbstractItemView>
#include <QAbstractProxyModel>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QFileSystemModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <iostream>
#include <memory>
#include <sstream>

#include "Command.h"
#include "foundation/controls/FileDialogs.h"
#include "foundation/controls/FolderBrowser.h"
#include "foundation/controls/SoundOpenDialog.h"
#include "foundation/platform/Messages.h"
#include "foundation/sound/MediaPlayer.h"

namespace {

using namespace pm;

// Drives file and folder dialogs from steps on standard input and prints the state each step
// leaves behind. RunFileDialog builds a dialog from its class name, shows it without blocking and
// reads steps until one is accepted or the input ends; the folder browser has a loop of its own in
// RunBrowser. Typing, keys and menus go through Qt events sent to the widgets, and Settle then
// runs the event loop so that queued work is done before the state is printed. The window
// registrations at the end use the same set-up order, set the properties, prepare, show, settle,
// but hand the open dialog to their caller.
std::unique_ptr<FileDialog> MakeFileDialog(const std::string& name) {
  if (name == "TMyOpenDialog") return std::make_unique<OpenFileDialog>();
  if (name == "TMySaveDialog") return std::make_unique<SaveFileDialog>();
  if (name == "TMyOpenPictureDialog") return std::make_unique<OpenPictureDialog>();
  if (name == "TOpenSoundDialog") return std::make_unique<OpenSoundDialog>();
  if (name == "TOpenExtChangeDialog") return std::make_unique<OpenExtChangeDialog>();
  if (name == "TEnhOpenDialog") return std::make_unique<EnhancedOpenDialog>();
  return nullptr;
}

// Clears the named switches and leaves the others alone: "ListMenu,KeepSize" turns off those two.
// Empty items are skipped, so an empty list or a doubled comma changes nothing, while an unknown
// name throws after the names before it have already been applied.
void SwitchOff(FileDialog& d, const std::string& list) {
  std::stringstream in(list);
  std::string s;
  while (std::getline(in, s, ',')) {
    if (s == "DirChangeBox")
      d.DirChangeBox = false;
    else if (s == "DirCreateBtn")
      d.DirCreateBtn = false;
    else if (s == "DirUpBtn")
      d.DirUpBtn = false;
    else if (s == "DirPrevBtn")
      d.DirPrevBtn = false;
    else if (s == "DirEditBox")
      d.DirEditBox = false;
    else if (s == "DirEditPath")
      d.DirEditPath = false;
    else if (s == "ListMenu")
      d.ListMenu = false;
    else if (s == "ListChangeFN")
      d.ListChangeFN = false;
    else if (s == "KeepSize")
      d.KeepSize = false;
    else if (!s.empty())
      throw pmdev::UsageError("unknown switch " + s);
  }
}

// Handling one event can queue another, so a single pass might leave work behind. Five passes take
// in such chains but do not wait for timers that fall due later.
void Settle() {
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
}

// Makes the list's item of a file current, as a click would.
bool SelectInList(FileDialog& d, const QString& name) {
  auto* model = d.findChild<QFileSystemModel*>();
  const QString path = d.directory().absoluteFilePath(name);
  // The file system model reads folders on a background thread, so a file may have no valid index
  // at first. The count limits the wait to 200 passes, and a pass can end before its 10 ms when
  // nothing is pending.
  for (int i = 0; i < 200 && !model->index(path).isValid(); ++i) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  if (!model->index(path).isValid()) return false;
  d.selectFile(name);
  QAbstractItemView* view = d.ListView();
  QModelIndex index = model->index(path);
  // An index belongs to one model. When the view shows a proxy, the source index has to be
  // translated before the view can make it current.
  if (auto* proxy = qobject_cast<QAbstractProxyModel*>(view->model())) index = proxy->mapFromSource(index);
  view->setFocus();
  view->setCurrentIndex(index);
  return true;
}

// A fresh typing: the box is emptied first, then each character is a key.
void TypeInto(QLineEdit* w, const QString& text) {
  w->setText(QString());
  w->setFocus();
  for (const QChar c : text) {
    // The key code is 0 and the character travels as the event's text, which is what a line edit
    // inserts. That way Japanese characters, which have no key code to look up, can be typed like
    // the rest.
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
    QApplication::sendEvent(w, &release);
  }
  Settle();
}

// Sends one named key to a widget and settles. The names are Delete, Backspace, or Ctrl followed
// directly by one upper-case letter; another name throws before an event is sent.
void SendKey(QWidget* w, const std::string& name) {
  int key = 0;
  Qt::KeyboardModifiers mods = Qt::NoModifier;
  if (name == "Delete")
    key = Qt::Key_Delete;
  else if (name == "Backspace")
    key = Qt::Key_Backspace;
  else if (name.rfind("Ctrl", 0) == 0 && name.size() == 5) {
    // Qt numbers the letter keys in a row from Key_A, so "CtrlX" gives Key_A + 23, which is Key_X.
    // The letter has to be upper case for this sum to land on a letter key.
    key = Qt::Key_A + (name[4] - 'A');
    mods = Qt::ControlModifier;
  } else {
    throw pmdev::UsageError("unknown key " + name);
  }
  QKeyEvent shortcut(QEvent::ShortcutOverride, key, mods);
  QApplication::sendEvent(w, &shortcut);
  if (!shortcut.isAccepted()) {
    QKeyEvent press(QEvent::KeyPress, key, mods);
    QApplication::sendEvent(w, &press);
  }
  Settle();
}

// Answers any box or menu a step opens, so that no step waits.
void CloseWhatOpens(bool* menuSeen) {
  // A menu that runs its own event loop would hold up the step, but a zero timer fires inside that
  // loop too. So this must be called before the event that opens the menu. The flag is written
  // only when the timer fires, and the pointer has to stay valid until then; the callers settle
  // before it goes out of scope.
  QTimer::singleShot(0, [menuSeen] {
    if (QWidget* popup = QApplication::activePopupWidget()) {
      if (menuSeen) *menuSeen = true;
      popup->close();
    }
  });
}

// Step loop for the folder browser, which is not a FileDialog and so shares none of the steps of
// RunFileDialog. Both accept and cancel end the run; if the input stops first, the run ends with
// status 0 and prints nothing more.
int RunBrowser(pmdev::Args& args) {
  TplBrowseFolderEx browse;
  browse.Title = "フォルダを選択して下さい。";
  // --root wins over --start: with "--start /a --root /b" the root is /b, and with --start alone
  // it is /a.
  browse.RootPath = args.get("root", args.get("start"));
  browse.InitialFolder = args.get("initial");
  browse.Begin();
  Settle();
  std::string line;
  while (std::getline(std::cin, line)) {
    if (line.rfind("select ", 0) == 0) {
      // "select " is seven characters long, and the rest of the line is the path, so a folder name
      // may contain spaces.
      browse.SelectFolder(line.substr(7));
      std::cout << "selected=" << browse.SelectedFolder() << std::endl;
    } else if (line == "selected") {
      std::cout << "selected=" << browse.SelectedFolder() << std::endl;
    } else if (line == "accept") {
      // Folder is read only after Confirm has returned true. A refused confirm prints an empty
      // folder= and still ends the run, unlike accept in the file dialogs, which lets the script
      // go on.
      std::cout << "folder=" << (browse.Confirm() ? browse.Folder : std::string()) << std::endl;
      return 0;
    } else if (line == "cancel") {
      browse.Cancel();
      std::cout << "cancelled" << std::endl;
      return 0;
    } else if (!line.empty()) {
      throw pmdev::UnknownWord("step", line, {"select FOLDER", "selected", "accept", "cancel"});
    }
  }
  return 0;
}

// Runs one dialog through the scripted steps. The test hooks are in place before the dialog is
// prepared, so a box raised while it opens is recorded as well.
int RunFileDialog(pmdev::Args& args) {
  const std::string cls = args.at(0);
  if (cls == "TplBrowseFolderEx") return RunBrowser(args);
  auto d = MakeFileDialog(cls);
  if (!d) throw pmdev::UsageError("unknown dialog class " + cls);
  MessageTestHook boxes;        // boxes are recorded, never waited for
  MediaPlayerTestHook players;  // the sound dialog's player on a clock of our own
  const std::string off = args.get("off");
  // The switches are not cleared here but when the dialog calls OnShow, so an unknown name in
  // --off throws from inside that call and not while the options are read.
  d->OnShow = [off](FileDialog& me) { SwitchOff(me, off); };
  d->InitialDir = QDir(QString::fromStdString(args.get("start", "."))).absolutePath().toStdString();
  d->Filter = args.get("filter", "全種類 (*.*)|*.*");
  // The start folder, the filter and OnShow are set before this call, and show comes after it.
  // Since show returns at once, the loop below can work on the open dialog.
  d->PrepareExecute();
  d->show();
  Settle();
  // Null for a dialog of another kind. The load and play steps test it, so with such a dialog they
  // end in the unknown-step error.
  auto* sound = dynamic_cast<OpenSoundDialog*>(d.get());
  std::string line;
  while (std::getline(std::cin, line)) {
    // Only the first space separates: "type a b" gives the step "type" and the rest "a b". Without
    // a space the whole line is the step and the rest is empty.
    const auto space = line.find(' ');
    const std::string step = line.substr(0, space);
    const std::string rest = space == std::string::npos ? std::string() : line.substr(space + 1);
    if (step == "type") {
      TypeInto(d->FileNameBox(), QString::fromStdString(rest));
      std::cout << "name=" << d->FileNameText().toStdString() << std::endl;
    } else if (step == "name") {
      std::cout << "name=" << d->FileNameText().toStdString() << std::endl;
    } else if (step == "open") {
      if (rest == "..") {
        if (d->UpButton()->isEnabled()) d->UpButton()->click();
      } else {
        // An absolute name passes through absoluteFilePath unchanged, so the step takes a full
        // path as well as a name in the current folder. If the target is not a folder, the dialog
        // stays where it is and the old folder is printed.
        const QString target = d->directory().absoluteFilePath(QString::fromStdString(rest));
        if (QFileInfo(target).isDir()) d->setDirectory(target);
      }
      Settle();
      std::cout << "folder=" << d->directory().absolutePath().toStdString() << std::endl;
    } else if (step == "buttons") {
      std::cout << "up=" << d->UpButton()->isEnabled() << " back=" << d->BackButton()->isEnabled()
                << " new=" << d->NewFolderButton()->isEnabled() << " lookin=" << d->LookInBox()->isEnabled()
                << std::endl;
    } else if (step == "menu") {
      SelectInList(*d, QString::fromStdString(rest));
      // Drops the boxes of earlier steps, so that the first text found below was raised by this
      // menu request.
      boxes.clear();
      bool menu = false;
      CloseWhatOpens(&menu);
      QWidget* viewport = d->ListView()->viewport();
      const QRect item = d->ListView()->visualRect(d->ListView()->currentIndex());
      // The event carries the middle of the current item twice, in viewport and in screen
      // coordinates. It goes to the viewport because visualRect is measured there.
      QContextMenuEvent event(QContextMenuEvent::Mouse, item.center(), viewport->mapToGlobal(item.center()));
      QApplication::sendEvent(viewport, &event);
      Settle();
      if (!boxes.texts().empty())
        std::cout << "box=" << pmdev::EscapeControls(boxes.texts().front()) << std::endl;
      else
        std::cout << "menu=" << (menu ? 1 : 0) << std::endl;
    } else if (step == "key") {
      const auto sp = rest.find(' ');
      const std::string key = rest.substr(0, sp), file = sp == std::string::npos ? "" : rest.substr(sp + 1);
      // Worked out before the key is sent. If the key makes the dialog change folder, exists=
      // still asks about the file the step named.
      const QString path = d->directory().absoluteFilePath(QString::fromStdString(file));
      SelectInList(*d, QString::fromStdString(file));
      CloseWhatOpens(nullptr);
      SendKey(d->ListView(), key);
      std::cout << "exists=" << QFileInfo::exists(path) << std::endl;
    } else if (step == "load" && sound) {
      sound->FileName = d->directory().absoluteFilePath(QString::fromStdString(rest)).toStdString();
      sound->SelectionChanged();
      // The file this step took: a name that loads nothing leaves the last one.
      const bool taken = sound->LoadedFile() == OpenSoundDialog::NormalizeSoundName(sound->FileName);
      std::cout << "file=" << (taken ? sound->LoadedFile() : std::string()) << std::endl;
      if (!taken)
        std::cout << "sound=none" << std::endl;
      else
        std::cout << "time=" << sound->TimeLabel()->text().toStdString()
                  << " button=" << sound->PlayButton()->text().toStdString() << std::endl;
    } else if (step == "play" && sound) {
      sound->PlayButton()->click();
      std::cout << "button=" << sound->PlayButton()->text().toStdString() << std::endl;
    } else if (step == "ext") {
      // atoi turns text that does not start with a number into 0.
      std::cout << "ext=" << FilterEntryExtension(d->Filter, std::atoi(rest.c_str())) << std::endl;
    } else if (step == "accept") {
      d->accept();
      Settle();
      // A dialog still visible after accept has refused the name. The loop then goes on, so a
      // later step can type another name and accept again; only a closed dialog ends the run.
      if (d->isVisible())
        std::cout << "refused" << std::endl;
      else
        std::cout << "result=" << d->FileName << std::endl;
      if (!d->isVisible()) return 0;
    } else if (!line.empty()) {
      throw pmdev::UnknownWord(
          "step", step, {"type", "name", "open", "buttons", "menu", "key", "load", "play", "ext", "accept"});
    }
  }
  // The input ended without an accepted name, so the dialog is dismissed before the hooks and the
  // dialog itself are destroyed.
  d->reject();
  return 0;
}

// --- Shots: each dialog on the folder given with --data (else the current one).

QWidget* ShotDialog(std::unique_ptr<FileDialog> d, const std::string& dataDir, const std::string& filter) {
  d->InitialDir = QDir(QString::fromStdString(dataDir.empty() ? "." : dataDir)).absolutePath().toStdString();
  d->Filter = filter;
  d->ListMenu = false;
  d->DirEditPath = false;
  d->DirUpBtn = false;
  d->PrepareExecute();
  d->show();
  Settle();
  // Ownership passes to the caller as a raw pointer, with the dialog still shown.
  return d.release();
}

}  // namespace

PELMORA_DEV_COMMAND(
    "filedialog",
    "filedialog CLASS --start DIR [--off SWITCH,...] [--filter TEXT] [--root DIR] [--initial DIR]",
    "opens one of the program's own dialogs offscreen and runs the steps of standard input",
    pmdev::AppKind::Gui, {}, RunFileDialog);

PELMORA_DEV_WINDOW("TMyOpenDialog", [](const std::string& dataDir) -> QWidget* {
  return ShotDialog(std::make_unique<OpenFileDialog>(), dataDir, "テキスト (*.txt)|*.txt|全種類 (*.*)|*.*");
});
PELMORA_DEV_WINDOW("TMySaveDialog", [](const std::string& dataDir) -> QWidget* {
  auto d = std::make_unique<SaveFileDialog>();
  // Set before ShotDialog, so that the name is already there when the dialog is prepared.
  d->FileName = "新しいテスト.txt";
  return ShotDialog(std::move(d), dataDir, "テキスト (*.txt)|*.txt");
});
PELMORA_DEV_WINDOW("TMyOpenPictureDialog", [](const std::string& dataDir) -> QWidget* {
  return ShotDialog(std::make_unique<OpenPictureDialog>(), dataDir,
                    "画像 (*.bmp;*.jpg)|*.bmp;*.jpg|全種類 (*.*)|*.*");
});
PELMORA_DEV_WINDOW("TOpenSoundDialog", [](const std::string& dataDir) -> QWidget* {
  return ShotDialog(std::make_unique<OpenSoundDialog>(), dataDir,
                    "音声ファイル (*.wav)|*.wav|MP3 (*.mp3;*.MP3)|*.mp3;*.MP3|全種類 (*.*)|*.*");
});
PELMORA_DEV_WINDOW("TplBrowseFolderEx", [](const std::string& dataDir) -> QWidget* {
  auto* browse = new TplBrowseFolderEx();
  browse->Title = "フォルダを選択して下さい。";
  browse->RootPath =
      QDir(QString::fromStdString(dataDir.empty() ? "." : dataDir)).absolutePath().toStdString();
  QDialog* dialog = browse->Begin();
  // The component lives as long as the tool: the shot's window is its dialog.
  Settle();
  return dialog;
});
