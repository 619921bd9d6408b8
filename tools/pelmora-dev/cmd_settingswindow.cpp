// settings window --data DIR [--today YYYY/MM/DD] [--client] [--teacher]
// settings commalist | settings mapcheck FILE | settings initial [FILE]
//
// window: the main window's state as the start-up leaves it on DIR, and the
// settings window shown offscreen, driven by one step per input line (see
// Usage below). Every message box prints "box=" and its text; the answers of
// questions are given with "answer". commalist: the comma-list check of
// TSV lines (text, least, most, item test 0/1, repeat test 0/1). mapcheck:
// the map data check of a file. initial: the initial settings file made
// from the table of setting descriptions.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>

#include "Command.h"
#include "SettingsVerbs.h"
#include "app/MainWindow.h"
#include "app/SettingsWindowLink.h"
#include "foundation/controls/FileDialogs.h"
#include "foundation/datastore/DataFileStore.h"
#include "foundation/platform/Messages.h"
#include "foundation/text/QtText.h"
#include "settings/SettingDescriptions.h"
#include "settings/window/SettingsConfirm.h"
#include "settings/window/SettingsFileChoiceDialog.h"
#include "settings/window/SettingsWindow.h"
#include "settings/window/SmallInputDialogs.h"

namespace pmdev {

namespace {
// Supplies further verbs for the settings command and plays a script of steps against the real
// settings window. The registrar objects at the end tie each name to its function; the table is a
// static inside a function, so it exists as soon as the first registration during program start
// asks for it. RunWindow builds the main window, the host made from it and then the form, and
// handles one input line at a time. One message hook lives through the whole run, and its records
// are printed before the result of the step that caused them.
std::map<std::string, SettingsVerb>& Verbs() {
  static std::map<std::string, SettingsVerb> verbs;
  return verbs;
}
}  // namespace

// Assigning through the index means that a second registration of the same name replaces the first
// without notice.
void RegisterSettingsVerb(const std::string& verb, SettingsVerb run) { Verbs()[verb] = std::move(run); }
// Uses find, because the index operator would add an empty entry for an unknown name. The pointer
// stays good while further verbs are added, since map entries do not move.
const SettingsVerb* FindSettingsVerb(const std::string& verb) {
  auto it = Verbs().find(verb);
  return it == Verbs().end() ? nullptr : &it->second;
}

}  // namespace pmdev

namespace {

using pm::Q;

// Cuts at the first blank only, so the remainder keeps its own blanks: "set NAME two words" gives
// "set" and "NAME two words", and a second Split gives "NAME" and "two words". Without a blank the
// second part is empty.
std::pair<std::string, std::string> Split(const std::string& line) {
  const auto blank = line.find(' ');
  if (blank == std::string::npos) return {line, {}};
  return {line.substr(0, blank), line.substr(blank + 1)};
}

// The page of a control (or nothing when it is not on a page).
QWidget* PageOf(pm::SettingsWindow& form, QWidget* control) {
  // A widget does not count as its own ancestor, so the form itself, or a page widget, yields
  // nothing here.
  for (int i = 0; i < form.PageControl1->count(); ++i)
    if (form.PageControl1->widget(i)->isAncestorOf(control)) return form.PageControl1->widget(i);
  return nullptr;
}

// Returns 0 once the script has run through; a step that fails is told by its output line, not by
// the exit code. A usage error in the middle ends the run, with the earlier results already
// written.
int RunWindow(pmdev::Args& args) {
  if (!args.has("data")) throw pmdev::UsageError("settings window needs --data DIR");
  // A relative --data is resolved once, so the marker call and the main window get the same
  // absolute folder.
  const std::string dir = QDir(Q(args.get("data"))).absolutePath().toStdString();
  pmdev::UseProgramFolderMarker(dir);
  std::optional<QDate> today;
  if (args.has("today")) {
    today = QDate::fromString(Q(args.get("today")), QStringLiteral("yyyy/MM/dd"));
    // fromString gives an invalid date for text that does not fit, and also for a day that does
    // not exist, such as 2023/02/30.
    if (!today->isValid()) throw pmdev::UsageError("--today wants YYYY/MM/DD");
  }
  // Must exist before the main window is built, so that boxes shown during the start-up are
  // recorded too.
  pm::MessageTestHook hook;
  hook.answerQuestionsOnly(true);
  // Number of records already written. If it is 2 and a step adds two boxes, records 2 and 3 are
  // printed and it becomes 4, so no box appears twice.
  std::size_t printed = 0;
  auto printBoxes = [&] {
    for (; printed < hook.records().size(); ++printed)
      pmdev::WriteOutputLine(args, "box=" + hook.records()[printed].text);
  };
  // A step's result follows the boxes the step showed.
  auto result = [&](const std::string& line) {
    printBoxes();
    pmdev::WriteOutputLine(args, line);
  };

  pm::StartOptions options;
  options.programFolder = dir;
  options.server = !args.has("client");
  pm::LoadSettingsEnvironment env = pm::LoadSettingsEnvironment::System();
  if (today) {
    const QDate day = *today;
    // The date is fixed but the time of day still runs. The lambda holds its own copy of the day.
    env.now = [day] { return QDateTime(day, QTime::currentTime()); };
  }
  // Comes after the clock was replaced, because this assignment copies env.
  options.environment = env;
  pm::MainWindow main(std::move(options));
  main.State().TeacherEditMode = args.has("teacher");
  pm::SettingsWindowHost host = pm::MakeSettingsWindowHost(main);
  if (today) {
    const QDate day = *today;
    // The host has a day function of its own, apart from the clock in the environment. Both get
    // the same day, or the start-up and the settings window would disagree on the date.
    host.today = [day] { return day; };
  }
  pm::SettingsWindow form(host);
  pm::SettingsFileChoiceDialog chooser(host.standardSettingsFile);
  form.SetSelectIni(&chooser);
  // Boxes of the start-up come out here, ahead of those of the first step.
  printBoxes();

  // Used for the first showing and again after ok or cancel has closed the window, so that later
  // steps find it open. PrepareShowing runs before each show.
  auto showWindow = [&] {
    form.PrepareShowing();
    form.show();
    QApplication::processEvents();
  };
  showWindow();

  for (const std::string& line : pmdev::ReadInputLines(args)) {
    if (line.empty()) continue;
    const auto [step, rest] = Split(line);
    QWidget* control = nullptr;
    if (step == "load") {
      result(std::string("load=") + (form.LoadSettingsForm(rest) ? "1" : "0"));
    } else if (step == "save") {
      result(std::string("save=") + (form.SaveSettingsForm(rest) ? "1" : "0"));
    } else if (step == "set") {
      const auto [name, value] = Split(rest);
      if (!form.Control(name)) throw pmdev::UsageError("no control " + name);
      // Gives no result line; a "show" step reads the value back.
      form.SetControlValue(name, value);
    } else if (step == "show") {
      if (!form.Control(rest)) throw pmdev::UsageError("no control " + rest);
      result(rest + "=" + form.ControlValue(rest));
    } else if (step == "enabled") {
      if (!(control = form.Control(rest))) throw pmdev::UsageError("no control " + rest);
      result(std::string("enabled=") + (control->isEnabled() ? "1" : "0"));
    } else if (step == "enter") {
      if (!(control = form.Control(rest))) throw pmdev::UsageError("no control " + rest);
      // The page is brought to the front first, because a control on a hidden tab page is not
      // visible and cannot take the focus.
      if (QWidget* page = PageOf(form, control)) form.SetPage(page);
      form.EnterInput(control);
    } else if (step == "grey") {
      result(std::string("grey=") + (form.IsCaptionGrey(rest) ? "1" : "0"));
    } else if (step == "caption") {
      result("caption=" + form.windowTitle().toStdString());
    } else if (step == "current") {
      // Just the file name is printed, which keeps the output independent of the folder the test
      // runs in.
      result("current=" + QFileInfo(Q(main.State().CurrentSettingsFile)).fileName().toStdString());
    } else if (step == "grab") {
      const auto [first, second] = Split(rest);
      // "grab out.png" takes the whole window and "grab NAME out.png" one control. A blank in the
      // file name would therefore make its first word a control name.
      QWidget* target = second.empty() ? &form : form.Control(first);
      if (!target) throw pmdev::UsageError("no control " + first);
      if (QWidget* page = PageOf(form, target)) form.SetPage(page);
      QApplication::processEvents();
      if (!target->grab().save(Q(second.empty() ? first : second), "PNG"))
        std::cerr << "cannot write the picture\n";
    } else if (step == "cancel") {
      form.btCancelClick();
      const bool closed = !form.isVisible();
      printBoxes();
      result(std::string("cancel=") + (closed ? "1" : "0"));
      if (closed) showWindow();
    } else if (step == "ok") {
      // Clears the 1 left by an earlier accepted ok, so that a 1 found below comes from this
      // click.
      form.setResult(0);
      form.btOKClick();
      const bool done = !form.isVisible() && form.result() == 1;
      printBoxes();
      result(std::string("ok=") + (done ? "1" : "0"));
      if (done) showWindow();
    } else if (step == "answer") {
      // Has to stand before the step that asks, since that step runs to its end before the next
      // line is handled. Any word other than "yes" or "no" means cancel.
      hook.answer(rest == "yes"  ? pm::MsgResult::Yes
                  : rest == "no" ? pm::MsgResult::No
                                 : pm::MsgResult::Cancel);
    } else if (step == "chooser") {
      const auto [name, now] = Split(rest);
      pm::SettingsFileChoiceDialog* c = form.PrepareChooser();
      // Shown with show, which returns at once, so the following lines can operate the dialog like
      // a user.
      c->show();
      // "-" stands for an empty name, which Split could not deliver together with a second word.
      c->Select(name == "-" ? std::string() : name);
      c->cbChangeToNow->setChecked(now == "now");
      c->btOK->click();
      if (c->result() == 1) form.LoadChosenFile();
    } else if (step == "savenamed") {
      pm::SettingsFileChoiceDialog* c = form.PrepareChooser();
      c->show();
      c->edFN->setText(Q(rest));
      const std::string before = c->SelectedFile();
      c->bbSave->click();
      const std::string after = c->SelectedFile();
      c->btCancel->click();
      printBoxes();
      if (!after.empty() && (after != before || hook.saw("上書き保存しますか")))
        result("saved=" + QFileInfo(Q(after)).fileName().toStdString());
    } else if (step == "deletenamed") {
      pm::SettingsFileChoiceDialog* c = form.PrepareChooser();
      c->show();
      c->Select(rest);
      // The path is taken before the click, because the selection may have changed afterwards. An
      // unselected name leaves it empty and reports 0.
      const std::string file = c->SelectedFile();
      c->bbDelete->click();
      const bool deleted = !file.empty() && !QFileInfo::exists(Q(file));
      c->btCancel->click();
      printBoxes();
      result(std::string("deleted=") + (deleted ? "1" : "0"));
    } else if (step == "pick") {
      // pick CONTROL RESULT|cancel: the picker of the control answered.
      const auto [name, answer] = Split(rest);
      control = form.Control(name);
      if (!control) throw pmdev::UsageError("settings window: no control " + name);
      // btSansyouClick takes no argument; entering the control first is what tells the form which
      // one the picker is for.
      form.EnterInput(control);
      pm::FileDialogTestHook dialogs;
      if (answer == "cancel")
        dialogs.cancel();
      else
        dialogs.answer(answer);
      form.btSansyouClick();
      result(name + "=" + form.ControlValue(name));
    } else if (step == "tool") {
      // tool add|edit|delete|up|down|drag ...: the outside-tool list.
      std::istringstream in(rest);
      std::string verb;
      in >> verb;
      // Row -1 stands for no selection. It is also what remains when a step names no row, so "tool
      // delete" tries the button with nothing selected.
      auto select = [&](int row) {
        form.lbox6_5->setCurrentRow(row);
        if (row < 0) form.lbox6_5->clearSelection();
      };
      pm::FileDialogTestHook dialogs;
      if (verb == "add" || verb == "edit") {
        int row = -1;
        if (verb == "edit") in >> row;
        std::string name, kind, path;
        in >> name >> kind >> path;
        // The dialog hook takes one text, so the three fields travel as "name|kind|path".
        dialogs.answer(name + "|" + kind + "|" + path);
        if (verb == "add") {
          form.bt6_AddClick();
        } else {
          select(row);
          form.bt6_EditClick();
        }
      } else if (verb == "delete" || verb == "up" || verb == "down") {
        int row = -1;
        in >> row;
        select(row);
        if (verb == "delete") form.bt6_DelClick();
        if (verb == "up") form.bb6_UpClick();
        if (verb == "down") form.bb6_DownClick();
      } else if (verb == "drag") {
        int from = -1, to = -1;
        in >> from >> to;
        form.DropToolEntry(from, to);
      } else {
        throw pmdev::UsageError("settings window: tool add|edit|delete|up|down|drag");
      }
      result("lbox6_5=" + std::to_string(form.lbox6_5->count()));
      for (int i = 0; i < form.lbox6_5->count(); ++i) result(form.lbox6_5->item(i)->text().toStdString());
    } else if (step == "hint") {
      // A control, or an item of the window's menus (pm0 ... pm5).
      control = form.Control(rest);
      QAction* item = control ? nullptr : form.findChild<QAction*>(Q(rest));
      if (!control && !item) throw pmdev::UsageError("settings window: no control or menu item " + rest);
      result("hint=" + (control ? control->toolTip() : item->toolTip()).toStdString());
    } else if (step == "counter") {
      // counter TEXT CARET
      const auto blank = rest.rfind(' ');
      const std::string text = blank == std::string::npos ? std::string() : rest.substr(0, blank);
      const int caret = pmdev::IntArgument(rest.substr(blank == std::string::npos ? 0 : blank + 1), "CARET");
      result("counter=" + pm::CommaListInputDialog::CounterText(Q(text), caret, u',').toStdString());
    } else if (step == "standard") {
      form.bbLoadNowIniClick();
    } else if (step == "list") {
      chooser.Refresh();
      for (int i = 0; i < chooser.flb1->count(); ++i)
        result("file=" + chooser.flb1->item(i)->text().toStdString());
    } else {
      // The names repeat the branches above and must be kept in step with them by hand.
      throw pmdev::UnknownWord(
          "step", step,
          {"load",    "save", "set",    "show",    "enabled",  "enter",   "grey",      "caption",
           "current", "grab", "cancel", "ok",      "answer",   "chooser", "savenamed", "deletenamed",
           "pick",    "tool", "hint",   "counter", "standard", "list"});
    }
    // Catches the boxes of steps that print no result, such as set, enter and standard.
    printBoxes();
  }
  return 0;
}

int RunCommaList(pmdev::Args& args) {
  for (const std::string& line : pmdev::ReadInputLines(args)) {
    std::vector<std::string> f;
    std::stringstream in(line);
    std::string field;
    while (std::getline(in, field, '\t')) f.push_back(field);
    while (f.size() < 5) f.emplace_back("0");
    // Missing fields were filled with "0", so a line holding just the text is checked with least
    // 0, most 0 and both tests off. Anything but an exact "1" leaves a test off.
    const pm::CommaListResult r = pm::CheckCommaList(
        f[0], pmdev::IntArgument(f[1], "least"), pmdev::IntArgument(f[2], "most"), f[3] == "1", f[4] == "1");
    pmdev::WriteOutputLine(args, r.notANumber ? "error" : std::to_string(r.result));
  }
  return 0;
}

int RunMapCheck(pmdev::Args& args) {
  // The verdict is the printed 1 or 0; the exit code is 0 for a bad map too.
  pmdev::WriteOutputLine(args, pm::CheckMapFileData(args.at(1)) ? "1" : "0");
  return 0;
}

// The initial settings file as the table of setting descriptions makes it
// (plain UTF-8 text, as resources/initial-settings/ keeps it), to FILE or
// standard output.
int RunInitialFile(pmdev::Args& args) {
  const std::string text = pm::InitialSettingsText();
  // The verb counts as a positional argument, so fewer than two means that no FILE was given.
  if (args.positional().size() < 2) {
    std::cout << text;
    return 0;
  }
  // Binary mode keeps the line ends as the text has them on every platform.
  std::ofstream out(std::filesystem::u8path(args.at(1)), std::ios::binary);
  out << text;
  // The flush pushes the text out now, so that a failed write, as well as a failed open, shows in
  // the stream state before the function reports success.
  if (!out.flush()) throw pmdev::UsageError("cannot write " + args.at(1));
  return 0;
}

pmdev::SettingsVerbRegistrar windowVerb("window", RunWindow);
pmdev::SettingsVerbRegistrar commaListVerb("commalist", RunCommaList);
pmdev::SettingsVerbRegistrar mapCheckVerb("mapcheck", RunMapCheck);
pmdev::SettingsVerbRegistrar initialFileVerb("initial", RunInitialFile);

}  // namespace
