// edit --data DIR [--teacher] [--player NAME] [--version N] [--history N]: the main
// window's state of DIR and the test editor made as the program makes them
// (offscreen), driven by a script on standard input, one step a line:
//   settext TEXT          the test page's text as a load sets it (\r\n escapes)
//   openpage PATH         PATH as a new reference page
//   page N                tab N becomes active (0 = the test page)
//   float N | dock N [X Y]  reference page N floats / docks with the pointer
//                         at X,Y of the page control (default: the tab row)
//   type TEXT | key KEYS  typed into the focused control
//   select START LEN      the active page's selection
//   caret LINE COL        the caret at a line and column (1-based)
//   click NAME | click N:NAME  a menu item or tool button of the editor, or an
//                         item of reference page N's own window
//   pointer NAME          the mouse pointer over a tool-bar control
//   clip text T | clip files P... | clip image
//   answer Yes|No|Cancel|OK|Ignore   the next box's answer
//   choose PATH | choose cancel   the answer of the next file dialog (a
//                         refused answer takes the next one; none left cancels)
//   open PATH             the open command, its dialog answering PATH
//   leave                 closes the editor: "left=1|0", and once left "main="
//                         (the property line handed over), "errors=", "question="
//   find TEXT [case]      the find dialog's text (match case with "case"), then "next"
//   replace FIND REPL | replaceall FIND REPL   the replace dialog's buttons
//   jump TEXT             typed into the jump box, then Enter
//   openmenu NAME         a menu's opening (its filling and enabling)
//   menu NAME N           clicks item N of a menu or pop-up (0-based, separators counted)
//   savehistory           the main window's writing of the recent-file lists at
//                         closing; prints "list=FILE|LINE|LINE…" for each list file
//   manager change TEXT | manager delete | manager none   what the material
//                         manager does to the edited test's file when F9 shows it
//   print text|selection|caret|caption|tabs|status|readonly|undo|numbering|bookmarks
//         |path|property|counts|target|menu NAME
//         (menu: "menu=" the items as caption TAB hint joined by "|", a separator "-")
// Every file dialog that opens prints "dialog=TITLE|FOLDER|NAME".
// Every box prints "box=TEXT"; a modal window the script does not handle is
// cancelled and printed as "modal=pm::FORM" (the window's form name).
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QCursor>
#include <QDateTime>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <iostream>
#include <sstream>

#include "Command.h"
#include "WindowNames.h"
#include "app/EditorAssistLink.h"
#include "app/EditorLink.h"
#include "app/EditorMarkCommands.h"
#include "app/MainWindow.h"
#include "editor/EditorSearchDialogs.h"
#include "editor/EditorWindow.h"
#include "editor/ReferencePageWindow.h"
#include "foundation/controls/FileDialogs.h"
#include "foundation/datastore/DataFileStore.h"
#include "foundation/platform/Messages.h"
#include "markup/TestFile.h"
#include "workstate/HistoryFiles.h"
#include "workstate/WorkState.h"

namespace {

// A script's text: \r, \n and \t as well as the \xNN escapes.
QString Arg(const std::string& utf8) {
  QString text = QString::fromStdString(utf8);
  text.replace(QStringLiteral("\\r"), QStringLiteral("\r"));
  text.replace(QStringLiteral("\\n"), QStringLiteral("\n"));
  text.replace(QStringLiteral("\\t"), QStringLiteral("\t"));
  return QString::fromStdString(pmdev::UnescapeControls(text.toStdString()));
}
std::string Out(const QString& text) { return pmdev::EscapeControls(text.toStdString()); }

std::string Rest(const std::string& line, const std::string& verb) {
  return line.size() > verb.size() + 1 ? line.substr(verb.size() + 1) : std::string();
}

QWidget* FocusTarget(pm::EditorWindow& editor) {
  QWidget* w = QApplication::focusWidget();
  return w ? w : editor.ActiveRichEdit();
}

void SendKey(QWidget* target, int key, Qt::KeyboardModifiers mods, const QString& text) {
  QKeyEvent over(QEvent::ShortcutOverride, key, mods, text);
  QApplication::sendEvent(target, &over);
  QKeyEvent press(QEvent::KeyPress, key, mods, text);
  QApplication::sendEvent(target, &press);
  QKeyEvent release(QEvent::KeyRelease, key, mods, text);
  QApplication::sendEvent(target, &release);
}

int KeyOfChar(QChar c) {
  const char16_t u = c.unicode();
  if (u >= 'a' && u <= 'z') return Qt::Key_A + (u - 'a');
  if (u >= 'A' && u <= 'Z') return Qt::Key_A + (u - 'A');
  if (u >= 0x20 && u < 0x7F) return u;
  return Qt::Key_unknown;
}

void TypeText(pm::EditorWindow& editor, const QString& text) {
  for (int i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    if (c == QLatin1Char('\n') && i > 0 && text[i - 1] == QLatin1Char('\r')) continue;
    if (c == QLatin1Char('\r') || c == QLatin1Char('\n'))
      SendKey(FocusTarget(editor), Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    else if (c == QLatin1Char('\t'))
      SendKey(FocusTarget(editor), Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"));
    else
      SendKey(FocusTarget(editor), KeyOfChar(c), c.isUpper() ? Qt::ShiftModifier : Qt::NoModifier,
              QString(c));
  }
}

void PressKeys(pm::EditorWindow& editor, const std::string& keys) {
  const QKeySequence sequence = QKeySequence::fromString(QString::fromStdString(keys));
  if (sequence.isEmpty()) throw pmdev::UsageError("unknown key: " + keys);
  for (int i = 0; i < sequence.count(); ++i) {
    const QKeyCombination combination = sequence[i];
    int key = combination.key();
    Qt::KeyboardModifiers mods = combination.keyboardModifiers();
    QString text;
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
      text = QStringLiteral("\r");
    else if (key == Qt::Key_Tab)
      text = QStringLiteral("\t");
    else if (!(mods & (Qt::ControlModifier | Qt::AltModifier)) && key >= 0x20 && key < 0x7F)
      text = (mods & Qt::ShiftModifier) ? QString(QChar(key)) : QString(QChar(key)).toLower();
    SendKey(FocusTarget(editor), key, mods, text);
  }
}

// A keypad key: "Num+0" ... in the key words.
bool PressKeypad(pm::EditorWindow& editor, const std::string& keys) {
  const std::string tag = "Num+";
  const std::size_t at = keys.find(tag);
  if (at == std::string::npos) return false;
  Qt::KeyboardModifiers mods = Qt::KeypadModifier;
  if (keys.find("Alt+") != std::string::npos) mods |= Qt::AltModifier;
  if (keys.find("Shift+") != std::string::npos) mods |= Qt::ShiftModifier;
  const std::string name = keys.substr(at + tag.size());
  const int key = QKeySequence::fromString(QString::fromStdString(name))[0].key();
  SendKey(FocusTarget(editor), key, mods, {});
  return true;
}

pm::MsgResult Answer(const std::string& word) {
  if (word == "Yes") return pm::MsgResult::Yes;
  if (word == "No") return pm::MsgResult::No;
  if (word == "OK" || word == "Ok") return pm::MsgResult::Ok;
  if (word == "Cancel") return pm::MsgResult::Cancel;
  if (word == "Ignore") return pm::MsgResult::Ignore;
  throw pmdev::UsageError("answer Yes|No|Cancel|OK|Ignore");
}

pm::ReferencePageWindow* RefPageArg(pm::EditorWindow& editor, const std::vector<std::string>& w) {
  if (w.size() < 2) throw pmdev::UsageError(w[0] + " N");
  pm::ReferencePageWindow* page = editor.RefPage(pmdev::IntArgument(w[1], "page number"));
  if (!page) throw pmdev::UsageError("no reference page " + w[1]);
  return page;
}

// Runs the enabling of the menus that hold the item (as opening them does).
void PrepareItem(QAction* action) {
  for (QObject* o : action->associatedObjects())
    if (auto* menu = qobject_cast<QMenu*>(o)) emit menu->aboutToShow();
}

void Click(pm::EditorWindow& editor, const std::string& target) {
  const std::size_t colon = target.find(':');
  if (colon != std::string::npos) {
    pm::ReferencePageWindow* page =
        editor.RefPage(pmdev::IntArgument(target.substr(0, colon), "page number"));
    if (!page) throw pmdev::UsageError("no reference page " + target.substr(0, colon));
    QAction* a = page->Action(QString::fromStdString(target.substr(colon + 1)));
    if (!a) throw pmdev::UsageError("no item " + target);
    PrepareItem(a);
    if (a->isEnabled()) a->trigger();
    return;
  }
  const QString name = QString::fromStdString(target);
  if (QToolButton* b = editor.ToolButton(name)) {
    if (b->isEnabled()) {
      emit b->pressed();
      b->click();
    }
    return;
  }
  QAction* a = editor.Action(name);
  if (!a) throw pmdev::UsageError("no item or button " + target);
  PrepareItem(a);
  if (a->isEnabled()) a->trigger();
}

// A menu bar menu or pop-up by name, or the submenu of an item.
QMenu* MenuArg(pm::EditorWindow& editor, const std::string& name) {
  const QString n = QString::fromStdString(name);
  if (QMenu* m = editor.Menu(n)) return m;
  if (QAction* a = editor.Action(n); a && a->menu()) return a->menu();
  throw pmdev::UsageError("no menu " + name);
}

std::string MenuText(QMenu* menu) {
  QStringList items;
  for (QAction* a : menu->actions()) {
    if (a->isSeparator())
      items << QStringLiteral("-");
    else
      items << a->text() + QLatin1Char('\t') + a->statusTip();
  }
  return Out(items.join(QLatin1Char('|')));
}

std::string Caret(pm::TestTextEdit* e) {
  const QString text = e->Text();
  const int caret = e->SelStart();
  const int lineStart = e->LineStartFrom(caret);
  const int line = static_cast<int>(text.left(lineStart).count(QStringLiteral("\r\n"))) + 1;
  return "caret=" + std::to_string(line) + "," + std::to_string(caret - lineStart + 1);
}

void SetCaret(pm::TestTextEdit* e, int line, int column) {
  const QString text = e->Text();
  int pos = 0;
  for (int l = 1; l < line; ++l) {
    const int next = static_cast<int>(text.indexOf(QStringLiteral("\r\n"), pos));
    if (next < 0) break;
    pos = next + 2;
  }
  e->SetSel(std::min(pos + column - 1, static_cast<int>(text.size())));
}

// What the hand-over gave the main window at the last leaving.
struct HandOver {
  std::string text;
  std::vector<int> errors;
  int question = -1;
};

// The editor under a script and what the script answers and reads.
struct EditScript {
  pm::MainWindow& form;
  pm::EditorWindow& editor;
  pm::MessageTestHook& boxes;
  pm::FileDialogTestHook& dialogs;
  HandOver& handed;
};

// The main window's state from the command's options.
void ApplyStateOptions(pm::MainWindow& form, pmdev::Args& args) {
  form.State().TeacherEditMode = args.has("teacher");
  if (args.has("history")) form.State().Settings.HistoryCount = static_cast<int>(args.getInt("history", 12));
  if (args.has("player")) form.State().CurrentUser.Name = args.get("player");
}

// A modal window the script does not answer is cancelled.
void CancelUnansweredModals(QTimer& watch, pm::EditorWindow& editor) {
  QObject::connect(&watch, &QTimer::timeout, [&editor] {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || modal == &editor) return;
    std::cout << "modal=" << pmdev::QualifiedFormNameOf(modal) << '\n';
    if (auto* dialog = qobject_cast<QDialog*>(modal))
      dialog->reject();
    else
      modal->close();
  });
  watch.start(0);
}

// The hand-over is caught instead of reaching the main window, and every web
// page the editor would open is printed.
void CatchHandOver(pm::EditorWindow& editor, HandOver& handed) {
  editor.Host().openTest = [&handed](const std::string& text, const std::vector<int>& errors) {
    handed.text = text;
    handed.errors = errors;
    return true;
  };
  editor.Host().handOverCaretQuestion = [&handed](int question) {
    handed.question = question;
    return question;
  };
  editor.Host().openWebPage = [](const std::string& address, const std::string&) {
    std::cout << "url=" << address << '\n';
  };
}

// The file dialogs and boxes that opened since the last step, printed once.
class DialogPrinter {
 public:
  DialogPrinter(const pm::MessageTestHook& boxes, const pm::FileDialogTestHook& dialogs)
      : boxes_(boxes), dialogs_(dialogs) {}
  void PrintNew() {
    const auto& opened = dialogs_.records();
    for (; printedDialogs_ < opened.size(); ++printedDialogs_)
      std::cout << "dialog=" << opened[printedDialogs_].title << "|" << opened[printedDialogs_].initialDir
                << "|" << opened[printedDialogs_].fileName << '\n';
    const auto& records = boxes_.records();
    for (; printedBoxes_ < records.size(); ++printedBoxes_)
      std::cout << "box=" << pmdev::EscapeControls(records[printedBoxes_].text) << '\n';
  }

 private:
  const pm::MessageTestHook& boxes_;
  const pm::FileDialogTestHook& dialogs_;
  std::size_t printedBoxes_ = 0, printedDialogs_ = 0;
};

using StepWords = std::vector<std::string>;

// settext, openpage, page, float, dock; false for another verb.
bool PageStep(EditScript& s, const std::string& line, const StepWords& w) {
  const std::string& verb = w[0];
  pm::EditorWindow& editor = s.editor;
  if (verb == "settext") {
    editor.SetTestText(Arg(Rest(line, verb)), editor.TestRichEdit()->TestVersion);
  } else if (verb == "openpage") {
    editor.OpenRefPage(pmdev::UnescapeControls(Rest(line, verb)));
  } else if (verb == "page") {
    if (w.size() < 2) throw pmdev::UsageError("page N");
    editor.pcEdit()->setCurrentIndex(pmdev::IntArgument(w[1], "tab"));
    editor.pcEditChange();
  } else if (verb == "float") {
    pm::ReferencePageWindow* page = RefPageArg(editor, w);
    editor.FloatPage(page, editor.mapToGlobal(QPoint(200, 200)));
  } else if (verb == "dock") {
    pm::ReferencePageWindow* page = RefPageArg(editor, w);
    QPoint at = editor.pcEdit()->tabBar()->geometry().center();
    if (w.size() >= 4) at = QPoint(pmdev::IntArgument(w[2], "x"), pmdev::IntArgument(w[3], "y"));
    std::cout << "docked=" << editor.DockPage(page, at) << '\n';
  } else {
    return false;
  }
  return true;
}

// The clipboard's content for "clip".
void SetClipboard(const std::string& line, const StepWords& w) {
  auto* data = new QMimeData;
  const std::string kind = w.size() > 1 ? w[1] : "";
  if (kind == "text") {
    data->setText(Arg(Rest(line, "clip text")));
  } else if (kind == "files") {
    QList<QUrl> urls;
    for (std::size_t i = 2; i < w.size(); ++i) urls << QUrl::fromLocalFile(Arg(w[i]));
    data->setUrls(urls);
  } else if (kind == "image") {
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(Qt::yellow);
    data->setImageData(image);
  } else {
    delete data;
    throw pmdev::UsageError("clip text T | clip files P... | clip image");
  }
  QApplication::clipboard()->setMimeData(data);
}

// type, key, select, caret, click, pointer, clip: what the user does with
// the keyboard, the mouse and the clipboard; false for another verb.
bool InputStep(EditScript& s, const std::string& line, const StepWords& w, pm::TestTextEdit* edit) {
  const std::string& verb = w[0];
  pm::EditorWindow& editor = s.editor;
  if (verb == "type") {
    TypeText(editor, Arg(Rest(line, verb)));
  } else if (verb == "key") {
    if (w.size() < 2) throw pmdev::UsageError("key KEYS");
    if (!PressKeypad(editor, w[1])) PressKeys(editor, w[1]);
  } else if (verb == "select") {
    if (w.size() < 3) throw pmdev::UsageError("select START LEN");
    edit->SetSel(pmdev::IntArgument(w[1], "start"), pmdev::IntArgument(w[2], "length"));
    edit->setFocus();
  } else if (verb == "caret") {
    if (w.size() < 3) throw pmdev::UsageError("caret LINE COL");
    SetCaret(edit, pmdev::IntArgument(w[1], "line"), pmdev::IntArgument(w[2], "column"));
    edit->setFocus();
    editor.UpdateStatusBar();
  } else if (verb == "click") {
    if (w.size() < 2) throw pmdev::UsageError("click NAME");
    Click(editor, w[1]);
  } else if (verb == "pointer") {
    if (w.size() < 2) throw pmdev::UsageError("pointer NAME");
    QWidget* control = editor.ToolButton(QString::fromStdString(w[1]));
    if (!control) control = editor.findChild<QWidget*>(QString::fromStdString(w[1]));
    if (!control) throw pmdev::UsageError("no control " + w[1]);
    QCursor::setPos(control->mapToGlobal(control->rect().center()));
  } else if (verb == "clip") {
    SetClipboard(line, w);
  } else {
    return false;
  }
  return true;
}

// find, replace, replaceall, jump and "print jumplist"; false for another
// verb.
bool SearchStep(EditScript& s, const std::string& line, const StepWords& w) {
  const std::string& verb = w[0];
  pm::EditorWindow& editor = s.editor;
  if (verb == "find" || verb == "replace" || verb == "replaceall") {
    if (w.size() < (verb == "find" ? 2u : 3u)) throw pmdev::UsageError(verb + " FIND [REPL]");
    pm::FindDialog* dialog = editor.FindDialogOf(editor.ActivePage(), verb != "find");
    dialog->findText->setText(Arg(w[1]));
    if (verb == "find") {
      dialog->matchCase->setChecked(w.size() > 2 && w[2] == "case");
      dialog->findNext->click();
    } else {
      dialog->replaceText->setText(Arg(w[2]));
      (verb == "replace" ? dialog->replaceOne : dialog->replaceAll)->click();
    }
  } else if (verb == "jump") {
    editor.cobJumpNum()->setCurrentText(Arg(Rest(line, verb)));
    emit editor.cobJumpNum()->lineEdit()->returnPressed();
  } else if (verb == "print" && w.size() > 1 && w[1] == "jumplist") {
    QStringList items;
    for (int i = 0; i < editor.cobJumpNum()->count(); ++i) items << editor.cobJumpNum()->itemText(i);
    std::cout << "jumplist=" << items.join(QLatin1Char('|')).toStdString() << '\n';
  } else {
    return false;
  }
  return true;
}

// "leave": closes the editor and prints what the hand-over gave.
void Leave(EditScript& s) {
  s.handed.text.clear();
  const bool left = s.editor.LeaveEditor();
  std::cout << "left=" << left << '\n';
  if (left && !s.handed.text.empty()) {
    std::cout << "main=" << s.handed.text.substr(0, s.handed.text.find("\r\n")) << '\n';
    std::string errors;
    for (std::size_t i = 0; i < s.handed.errors.size(); ++i)
      errors += (i ? "," : "") + std::to_string(s.handed.errors[i]);
    std::cout << "errors=" << errors << '\n' << "question=" << s.handed.question << '\n';
  }
}

// "savehistory": the main window writes the recent-file lists as at closing;
// each list file is printed.
void SaveHistory(EditScript& s) {
  pm::MainWindow& form = s.form;
  if (form.WorkState().recentFileMenus)
    pm::SaveHistoryFiles(form.State().Paths.SettingsPrefix, form.WorkState().recentFileMenus());
  for (const char* list : {"ファイル履歴.txt", "作りかけ履歴.txt", "ちょい置き履歴.txt"}) {
    const std::string file = form.State().Paths.SettingsPrefix + list;
    if (!QFileInfo::exists(QString::fromStdString(file))) continue;
    QString text = QString::fromStdString(pm::ReadRawFile(file));
    text.replace(QStringLiteral("\r\n"), QStringLiteral("|"));
    std::cout << "list=" << list << "|" << text.toStdString() << '\n';
  }
}

// "manager": what the material manager does to the edited test's file when
// F9 shows it.
void SetManagerAction(EditScript& s, const std::string& line, const StepWords& w) {
  if (w.size() < 2) throw pmdev::UsageError("manager change TEXT|delete|none");
  pm::EditorWindow& editor = s.editor;
  const std::string what = w[1];
  const std::string body = Arg(Rest(line, "manager change")).toStdString();
  editor.commandSeam = [&editor, what, body](const QString& name) {
    if (name != QStringLiteral("mmFolderSeiri") || editor.EditedTestPath.empty()) return;
    const std::string path = editor.EditedTestPath;
    if (what == "delete") {
      QFile::remove(QString::fromStdString(path));
    } else if (what == "change") {
      pm::TestFileRead read = pm::LoadTestFile(path);
      const std::string line1 = read.text.substr(0, read.text.find("\r\n"));
      // A later time, as a change by the manager leaves it.
      pm::WriteTestFile(path, line1 + "\r\n" + body, read.ownerCode);
      QFile f(QString::fromStdString(path));
      if (f.open(QIODevice::ReadWrite))
        f.setFileTime(QDateTime::currentDateTime().addSecs(5), QFileDevice::FileModificationTime);
    }
    std::cout << "manager=" << what << '\n';
  };
}

// choose, open, leave, openmenu, menu, savehistory, manager, answer: the
// files, the menus and the answers of boxes; false for another verb.
bool FileAndMenuStep(EditScript& s, const std::string& line, const StepWords& w) {
  const std::string& verb = w[0];
  pm::EditorWindow& editor = s.editor;
  if (verb == "choose") {
    if (w.size() < 2) throw pmdev::UsageError("choose PATH|cancel");
    if (w[1] == "cancel")
      s.dialogs.cancel();
    else
      s.dialogs.answer(pmdev::UnescapeControls(Rest(line, verb)));
  } else if (verb == "open") {
    s.dialogs.answer(pmdev::UnescapeControls(Rest(line, verb)));
    editor.RunCommand(QStringLiteral("mmOpen"));
  } else if (verb == "leave") {
    Leave(s);
  } else if (verb == "openmenu") {
    if (w.size() < 2) throw pmdev::UsageError("openmenu NAME");
    emit MenuArg(editor, w[1])->aboutToShow();
  } else if (verb == "menu") {
    if (w.size() < 3) throw pmdev::UsageError("menu NAME N");
    const QList<QAction*> items = MenuArg(editor, w[1])->actions();
    const int n = pmdev::IntArgument(w[2], "item");
    if (n < 0 || n >= items.size()) throw pmdev::UsageError("no item " + w[2] + " in " + w[1]);
    if (items[n]->isEnabled()) items[n]->trigger();
  } else if (verb == "savehistory") {
    SaveHistory(s);
  } else if (verb == "manager") {
    SetManagerAction(s, line, w);
  } else if (verb == "answer") {
    if (w.size() < 2) throw pmdev::UsageError("answer Yes|No|Cancel|OK|Ignore");
    s.boxes.answer(Answer(w[1]));
  } else {
    return false;
  }
  return true;
}

// "bookmarks=": position and line of the four bookmarks, -1 for unset.
std::string BookmarksText(pm::TestTextEdit* edit) {
  std::string out;
  const auto& bookmarks = edit->Bookmarks();
  for (std::size_t n = 0; n < 4; ++n) {
    if (n) out += ',';
    const int pos = n < bookmarks.size() ? bookmarks[n].position : -1;
    const int ln = n < bookmarks.size() ? bookmarks[n].line : -1;
    out += std::to_string(pos) + ":" + std::to_string(ln);
  }
  return out;
}

// "numbering=": the gutter as the page shows it, then the text control's
// own numbering switch and its line labels.
std::string NumberingText(pm::EditorWindow& editor, pm::TestTextEdit* edit) {
  edit->DrawNumbering();
  std::string labels;
  const std::vector<QString> lineLabels = edit->DisplayLineLabels();
  for (std::size_t i = 0; i < lineLabels.size(); ++i) labels += (i ? "|" : "") + lineLabels[i].toStdString();
  return std::string(editor.ActivePage()->GutterVisible() ? "shown" : "hidden") +
         " control=" + (edit->Numbering() ? "1" : "0") +
         " marked=" + std::to_string(editor.ActivePage()->MarkedGutterQuestion) + " labels=" + labels;
}

// "print WHAT": the state of the editor and its active page.
void PrintStep(EditScript& s, const StepWords& w, pm::TestTextEdit* edit) {
  pm::EditorWindow& editor = s.editor;
  const std::string what = w.size() > 1 ? w[1] : "";
  editor.UpdateStatusBar();
  if (what == "text") {
    std::cout << "text=" << Out(edit->Text()) << '\n';
  } else if (what == "selection") {
    std::cout << "selection=" << edit->SelStart() << "," << edit->SelLength() << '\n';
  } else if (what == "caret") {
    std::cout << Caret(edit) << '\n';
  } else if (what == "caption") {
    std::cout << "caption=" << editor.windowTitle().toStdString() << '\n';
  } else if (what == "tabs") {
    QStringList tabs;
    for (int i = 0; i < editor.pcEdit()->count(); ++i) tabs << editor.pcEdit()->tabText(i);
    std::cout << "tabs=" << tabs.join(QLatin1Char('|')).toStdString()
              << " active=" << editor.pcEdit()->currentIndex() << '\n';
  } else if (what == "status") {
    std::cout << "status=" << editor.PageStatus(editor.ActivePage()).toStdString() << '\n';
  } else if (what == "readonly") {
    std::cout << "readonly=" << edit->isReadOnly() << '\n';
  } else if (what == "undo") {
    std::cout << "canundo=" << edit->CanUndo() << " canredo=" << edit->CanRedo() << '\n';
  } else if (what == "numbering") {
    std::cout << "numbering=" << NumberingText(editor, edit) << '\n';
  } else if (what == "path") {
    std::cout << "path=" << editor.EditedTestPath << '\n';
  } else if (what == "property") {
    std::cout << "property=" << editor.PropertyLine << '\n';
  } else if (what == "menu") {
    if (w.size() < 3) throw pmdev::UsageError("print menu NAME");
    std::cout << "menu=" << MenuText(MenuArg(editor, w[2])) << '\n';
  } else if (what == "target") {
    std::cout << "target=" << editor.SaveTarget << '\n';
  } else if (what == "counts") {
    std::cout << "counts=" << editor.QuestionCountsText << '\n';
  } else if (what == "bookmarks") {
    std::cout << "bookmarks=" << BookmarksText(edit) << '\n';
  } else {
    throw pmdev::UsageError(
        "print "
        "text|selection|caret|caption|tabs|status|readonly|undo|numbering|bookmarks|path|property|"
        "counts");
  }
}

// The script on standard input, one step a line; the boxes and dialogs a
// step opened are printed after it.
void RunScript(EditScript& s, DialogPrinter& printer) {
  std::string line;
  while (std::getline(std::cin, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const StepWords w = pmdev::Words(line);
    if (w.empty() || w[0][0] == '#') continue;
    const std::string& verb = w[0];
    pm::TestTextEdit* edit = s.editor.ActiveRichEdit();
    const bool taken = PageStep(s, line, w) || InputStep(s, line, w, edit) || SearchStep(s, line, w) ||
                       FileAndMenuStep(s, line, w);
    if (!taken && verb == "print") {
      PrintStep(s, w, edit);
    } else if (!taken) {
      throw pmdev::UnknownWord(
          "step", verb, {"settext", "openpage",    "page",    "float",   "dock",       "type",   "key",
                         "select",  "caret",       "click",   "pointer", "clip",       "answer", "choose",
                         "open",    "leave",       "find",    "replace", "replaceall", "jump",   "openmenu",
                         "menu",    "savehistory", "manager", "print"});
    }
    QApplication::processEvents();
    printer.PrintNew();
  }
}

int RunEdit(pmdev::Args& args) {
  const std::string folder = args.get("data");
  if (folder.empty()) throw pmdev::UsageError("edit --data DIR");
  pmdev::UseProgramFolderMarker(folder);
  pm::MessageTestHook boxes;
  pm::FileDialogTestHook dialogs;
  pm::StartOptions options;
  options.programFolder = folder;
  options.server = true;
  pm::MainWindow form(options);
  ApplyStateOptions(form, args);
  std::unique_ptr<QWidget> window(pm::CreateEditorWindow(form));
  auto& editor = static_cast<pm::EditorWindow&>(*window);
  // The windows the program makes after the editor at start-up join it as
  // they do there: the function deletion and its settings (Alt+Delete, the
  // width conversions Ctrl+H and Shift+Ctrl+H, the argument check at
  // leaving), the function assist and the special-call assist (Alt+A and the
  // other mark commands).
  std::unique_ptr<QWidget> funcDelete(pm::CreateFuncDeleteWindow(form));
  std::unique_ptr<QWidget> funcAssist(pm::CreateFuncAssistWindow(form));
  std::unique_ptr<QWidget> speCalAssist(pm::CreateSpeCalAssistWindow(form));
  const int version = static_cast<int>(args.getInt("version", 2));
  editor.TestRichEdit()->TestVersion = version;
  editor.show();
  editor.activateWindow();
  QApplication::processEvents();

  QTimer watch;
  CancelUnansweredModals(watch, editor);
  HandOver handed;
  CatchHandOver(editor, handed);
  EditScript script{form, editor, boxes, dialogs, handed};
  DialogPrinter printer(boxes, dialogs);
  RunScript(script, printer);
  watch.stop();
  editor.leaveHandler = nullptr;
  return 0;
}

}  // namespace

PELMORA_DEV_COMMAND(
    "edit", "edit --data DIR [--teacher] [--player NAME] [--version N] [--history N]",
    "the test editor on a program folder, driven by a script on stdin (settext, openpage, page, "
    "float, dock, type, key, select, caret, click, pointer, clip, choose, open, leave, answer, openmenu, "
    "menu, savehistory, manager, print)",
    pmdev::AppKind::Gui, {"teacher"}, RunEdit);
