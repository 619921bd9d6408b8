// materials --data DIR [--teacher] [--editor FILE [--unsaved]] [--player NAME]
// materials number --data DIR [--same-code]
// materials correct-text --data DIR
// materials count FILE [--kind 0|1|2] [--data DIR] [--version V]
//
// The first form is a session on the material manager "素材ファイルの整理",
// shown offscreen on the program folder DIR and driven by one step per input
// line (see kSteps). Every message box prints "box=" and its text, every
// modal window "dialog=CLASS"; questions without a scripted answer get No.
// number: stdin TSV "target<TAB>source" relative to DIR → each target after
// the numbering of same names, then "renamed=N". correct-text: stdin TSV
// "old<TAB>new<TAB>FLAGS<TAB>text" (paths relative to DIR with "\", FLAGS
// two digits: old and new names in the parcel folder) → the corrected text.
// count: the materials FILE names (a test, work-in-progress test or scratch
// page by --kind; V the editor's test version) → "counts=" question count,
// answerable, status, furigana OK, NG, pictures OK, NG, sounds OK, NG, then
// "names0=" to "names2=".
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QWheelEvent>
#include <deque>
#include <iostream>
#include <memory>

#include "Command.h"
#include "foundation/controls/FileDialogs.h"
#include "foundation/datastore/DataFileStore.h"
#include "foundation/platform/Messages.h"
#include "foundation/text/QtText.h"
#include "materials/FolderPanes.h"
#include "materials/MaterialFlagsStore.h"
#include "materials/MaterialManagerWindow.h"
#include "materials/MaterialNames.h"
#include "materials/SerialRenameWindow.h"
#include "materials/TestFileChoiceDialog.h"
#include "materials/TestMaterialCount.h"
#include "materials/TestMaterialFixDialog.h"
#include "parcels/ParcelCommands.h"
#include "settings/DataPaths.h"
#include "testrun/RecordFile.h"

namespace {

using pm::Q;

// Only the error for an unknown step shows this text. What is accepted is decided by RunStep and
// QueueAnswer, so a step changed there has to be changed here by hand.
constexpr const char* kSteps =
    "page NAME | pane A|B FOLDER | kind 0|1|2 | remove FILE | enter LIST | select LIST ITEM | clear LIST | "
    "check NAME 0|1 | click NAME "
    "| "
    "key KEY | wheel LIST N | answer yes|no|ok|cancel | input TEXT | renban ED1 ED2 ED3 | renban cancel | "
    "print LIST | print enabled|checked|text|color NAME | print folder A|B | print top LIST | print flags | "
    "print undo | print info | print opened | print editor | checkselection ONE FOCUS EDITOR | statusbits "
    "FILE BITS | opendialog FILE[|FILE...] | opendialog cancel | correctdlg N MATERIAL | correctdlg print | "
    "correctdlg ok | correctdlg no | correctdlg cancel | open | "
    "close";

// Only the first blank divides, so the rest may contain blanks. "check NAME 1" gives "check" and
// "NAME 1", and the step then splits that rest again. A line without a blank gives an empty second
// part.
std::pair<std::string, std::string> Split(const std::string& line) {
  const auto blank = line.find(' ');
  if (blank == std::string::npos) return {line, {}};
  return {line.substr(0, blank), line.substr(blank + 1)};
}

// An empty path stays empty, so that "no path" can be told from DIR itself, which prints as ".".
std::string Relative(const std::string& dir, const std::string& path) {
  if (path.empty()) return {};
  const QString rel = QDir(Q(dir)).relativeFilePath(Q(path));
  return rel.isEmpty() ? "." : rel.toStdString();
}

int KeyOf(const std::string& name) {
  static const std::map<std::string, int> keys = {{"Esc", Qt::Key_Escape},   {"Escape", Qt::Key_Escape},
                                                  {"Enter", Qt::Key_Return}, {"Return", Qt::Key_Return},
                                                  {"Space", Qt::Key_Space},  {"Tab", Qt::Key_Tab},
                                                  {"Up", Qt::Key_Up},        {"Down", Qt::Key_Down},
                                                  {"F4", Qt::Key_F4},        {"F9", Qt::Key_F9}};
  if (auto it = keys.find(name); it != keys.end()) return it->second;
  // Qt numbers its function keys in a row, so "F5" gives Key_F1 + 5 - 1, which is Key_F5. Names
  // are matched with their case.
  if (name.size() >= 2 && name[0] == 'F') return Qt::Key_F1 + std::stoi(name.substr(1)) - 1;
  throw pmdev::UsageError("unknown key " + name);
}

// Message boxes of a session: questions without a scripted answer get No.
struct SessionBoxes : pm::MessageTestHook {
  SessionBoxes() {
    answerQuestionsOnly(true);
    answerUnansweredWith(pm::MsgResult::No);
  }
};

// The edited test of --editor as the editor holds it: the body is the page's
// text, line 1 the property text and the counts. Without --editor the page
// is empty and lives in memory only.
std::shared_ptr<pm::MaterialEditorLink> EditedTest(pmdev::Args& args, const std::string& dir) {
  auto editor = std::make_shared<pm::MaterialEditorLink>();
  if (args.has("editor")) {
    // A relative name is taken from DIR, while an absolute one passes through absoluteFilePath
    // unchanged.
    editor->testFile = QDir(Q(dir)).absoluteFilePath(Q(pm::FileSystemPath(args.get("editor")))).toStdString();
    editor->testModified = args.has("unsaved");
  }
  if (args.has("version")) editor->testVersion = pmdev::IntArgument(args.get("version"), "version");
  // The name stays set even when the file does not exist; only the page, property and counts texts
  // remain empty then.
  if (!editor->testFile.empty() && QFileInfo::exists(Q(editor->testFile))) {
    const std::string text = pm::ReadCryptFile(editor->testFile);
    const std::size_t end = text.find('\n');
    editor->pageText = end == std::string::npos ? std::string() : text.substr(end + 1);
    std::string line1 = text.substr(0, std::min(end, text.find("\r\n")));
    const std::size_t colon = line1.find(':');
    editor->propertyText = line1.substr(0, colon);
    editor->countsText = colon == std::string::npos ? std::string() : line1.substr(colon + 1);
  }
  return editor;
}

// A session on the material manager window: the window on its host and the
// edited test, the answers queued for its dialogs, and the steps of stdin.
class MaterialSession {
 public:
  // Members are built in the order of their declaration, not of this list: boxes_, paths_, flags_
  // and editor_ exist before form_, which uses them through MakeHost. The answer queues come after
  // form_, so the hooks that read them are installed in the body, when everything is built.
  MaterialSession(pmdev::Args& args, std::string dir)
      : args_(args),
        dir_(std::move(dir)),
        player_(args.get("player")),
        paths_(pm::DataPaths::ForProgramFolder(dir_)),
        flags_(player_.empty() ? pm::kDefaultMaterialManagerFlags
                               : pm::LoadMaterialManagerFlags(paths_, player_)),
        editor_(EditedTest(args, dir_)),
        form_(MakeHost(), editor_) {
    // The size is fixed because what "print top" reports after a "wheel" step depends on how many
    // rows fit.
    form_.resize(932, 672);
    AnswerParcelNames();
    AnswerOwnDialogs();
    AnswerChoiceDialogs();
  }

  // The window is opened before the first step, and boxes raised by that are printed first. Steps
  // run strictly in input order, so an answer has to stand before the step that raises its
  // question.
  int Run() {
    Open();
    PrintBoxes();
    for (const std::string& line : pmdev::ReadInputLines(args_)) {
      if (line.empty()) continue;
      const auto [step, rest] = Split(line);
      // Events still posted from the step before are handled first, so this step meets the window
      // in its settled state.
      QApplication::processEvents();
      RunStep(step, rest);
    }
    PrintBoxes();
    pm::CorrectTestHook() = {};
    // The flag byte reaches the player's data only here, after the last step. Without --player the
    // session starts from the default flags and saves nothing.
    if (!player_.empty()) pm::SaveMaterialManagerFlags(paths_, player_, flags_);
    return 0;
  }

 private:
  // printedBoxes_ remembers how far the records have been printed, so this may be called from
  // anywhere and a box still appears once, in the order of its raising.
  void PrintBoxes() {
    for (; printedBoxes_ < boxes_.records().size(); ++printedBoxes_)
      pmdev::WriteOutputLine(args_, "box=" + boxes_.records()[printedBoxes_].text);
  }

  // Boxes still waiting are printed before the line, which keeps the output in the order in which
  // things happened. Lines of a session should go through here and not straight to
  // WriteOutputLine.
  void Out(const std::string& line) {
    PrintBoxes();
    pmdev::WriteOutputLine(args_, line);
  }

  // Works like PrintBoxes with its own counter, but a file dialog is printed only after the click
  // that opened it has returned.
  void PrintDialogs() {
    for (; printedDialogs_ < fileDialogs_.records().size(); ++printedDialogs_) {
      const auto& r = fileDialogs_.records()[printedDialogs_];
      Out("dialog=" + r.className + "|" + Relative(dir_, r.initialDir));
    }
  }

  // The window's host: the flag byte kept here, and what would open outside
  // the program printed as "open=", a viewer as "viewer=KIND file|caption".
  pm::MaterialManagerHost MakeHost() {
    pm::MaterialManagerHost host;
    host.paths = paths_;
    // The window reads and stores its flags through these two functions, so a stored byte is seen
    // by the next load and by "print flags" without touching a file.
    host.loadFlags = [this] { return flags_; };
    host.storeFlags = [this](std::uint8_t f) { flags_ = f; };
    host.openFolder = [this](const std::string& folder) {
      Out("open=" + Relative(dir_, folder));
      // True reports success to the window although nothing was opened.
      return true;
    };
    host.openWebPage = [this](const std::string& address, const std::string& title) {
      Out("open=" + address + "|" + title);
    };
    host.homePage = "http://127.0.0.1/";
    host.viewerContext = [this] {
      pm::ViewerToolContext context;
      // The returned function holds kind as a bare pointer. That is sound because the three
      // callers pass string literals, which outlive the context.
      auto viewer = [this](const char* kind) {
        return [this, kind](const pm::BuiltinViewerRequest& r) {
          Out(std::string("viewer=") + kind + " " + Relative(dir_, r.file) + "|" + r.caption);
        };
      };
      context.showTextViewer = viewer("text");
      context.showPictureViewer = viewer("picture");
      context.showSoundPlayer = viewer("sound");
      return context;
    };
    return host;
  }

  // Answers of the parcel name dialog: name, password ("-" none), convert.
  void AnswerParcelNames() {
    pm::ParcelCommands* parcels = pm::AttachParcelCommands(form_);
    // Returning false stands for Cancel. It happens when no answer is queued and when the queued
    // one is empty, which is how "clzname cancel" is stored; that entry is used up, so the next
    // dialog gets the next answer.
    parcels->ClzNameHook = [this](std::string& name, std::string& password, bool& convert) {
      Out("dialog=TFormInputClzName");
      if (parcelNames_.empty() || parcelNames_.front().empty()) {
        if (!parcelNames_.empty()) parcelNames_.pop_front();
        return false;
      }
      // The answer is copied because pop_front destroys the element. Its three parts are certain,
      // since QueueAnswer accepts no other count.
      const std::vector<std::string> answer = parcelNames_.front();
      parcelNames_.pop_front();
      name = answer[0];
      password = answer[1] == "-" ? std::string() : answer[1];
      convert = answer[2] == "1";
      return true;
    };
  }

  // The window's own dialogs: the name input, the result list, the serial
  // renaming and the trash.
  void AnswerOwnDialogs() {
    form_.InputHook = [this](std::string& text) {
      Out("dialog=TFormInputStr");
      // Without a queued input the dialog counts as cancelled and the text is left as it came.
      if (inputs_.empty()) return false;
      text = inputs_.front();
      inputs_.pop_front();
      return true;
    };
    form_.ShowResultHook = [this](const std::string& caption, const std::string& label,
                                  const std::vector<std::string>& lines) {
      Out("dialog=TFormShowRes");
      Out("res=" + caption + "|" + label);
      for (const std::string& l : lines) Out("resline=" + l);
    };
    form_.SerialRenameHook = [this](const std::string& base, const std::vector<std::string>& names,
                                    std::vector<std::string>& newNames) {
      return SerialRename(base, names, newNames);
    };
    form_.OpenTrashHook = [this](const std::string& trash) {
      Out("trash=" + trash);
      return true;
    };
  }

  // The real renaming window does the work without being shown: it gets the queued patterns, makes
  // its names and is then confirmed. False, for Cancel or a refused OK, leaves newNames untouched.
  bool SerialRename(const std::string& base, const std::vector<std::string>& names,
                    std::vector<std::string>& newNames) {
    Out("dialog=TFormRenbanRename");
    if (serialRenames_.empty() || serialRenames_.front().empty()) {
      if (!serialRenames_.empty()) serialRenames_.pop_front();
      return false;
    }
    const std::vector<std::string> patterns = serialRenames_.front();
    serialRenames_.pop_front();
    pm::SerialRenameWindow serialRename(&form_);
    serialRename.SetProgramFolder(dir_);
    serialRename.LoadRenameItems(base, names);
    serialRename.SetPatterns(patterns[0], patterns[1], patterns[2]);
    // The new names are made by this click, so it has to come after the patterns and before the
    // names are printed and OK is pressed.
    serialRename.btRenameClick();
    for (const std::string& n : serialRename.NewNames()) Out("renban=" + n);
    bool ok = false;
    {
      // OK's own question is answered OK; its boxes are printed here.
      pm::MessageTestHook inner;
      // The OK is given to a hook of its own, so the answers queued in boxes_ by "answer" steps
      // are not used up here.
      inner.answerQuestionsOnly(true);
      inner.answer(pm::MsgResult::Ok);
      ok = serialRename.btOKClick();
      for (const auto& record : inner.records()) Out("box=" + record.text);
    }
    if (!ok) return false;
    newNames = serialRename.NewNames();
    return true;
  }

  // The test choice dialog (answers 0, 1 or -1 for Cancel) and "テスト素材の
  // 記述を修正" (the correctdlg steps given before the click act on it in
  // their order; OK's question is answered Yes).
  void AnswerChoiceDialogs() {
    pm::ChooseTestHook() = [this](pm::TestFileChoiceDialog& dialog) { return ChooseTest(dialog); };
    pm::CorrectTestHook() = [this](pm::TestMaterialFixDialog& d) { return CorrectTest(d); };
  }

  int ChooseTest(pm::TestFileChoiceDialog& dialog) {
    Out("dialog=TFormChooseTest");
    Out("choose0=" + dialog.firstDatesLabel->text().toStdString());
    Out("choose1=" + dialog.secondDatesLabel->text().toStdString());
    // An empty queue counts as -1, that is Cancel; front() and pop_front() are not allowed on an
    // empty deque, hence both tests.
    const int choice = choices_.empty() ? -1 : choices_.front();
    if (!choices_.empty()) choices_.pop_front();
    if (choice < 0) return static_cast<int>(QDialog::Rejected);
    (choice == 1 ? dialog.secondTestRadio : dialog.firstTestRadio)->setChecked(true);
    dialog.btOKClick();
    return static_cast<int>(QDialog::Accepted);
  }

  // A negative ModalResult means the dialog is still open. The loop ends when a step closes it or
  // the queue runs dry; steps left over wait for the next such dialog, and a dialog never closed
  // counts as rejected.
  int CorrectTest(pm::TestMaterialFixDialog& d) {
    Out("dialog=TFormCorrectTest");
    Out("edTest=" + d.edTest->text().toStdString());
    while (!correctSteps_.empty() && d.ModalResult() < 0) {
      const std::string step = correctSteps_.front();
      correctSteps_.pop_front();
      if (step == "print") {
        for (int i = 0; i < d.missingNamesList->count(); ++i)
          Out("lbox2=" + std::string(d.missingNamesList->FocusedRow() == i ? ">" : "") +
              d.missingNamesList->ItemText(i));
        Out("edSearch=" + d.edSearch->text().toStdString());
      } else if (step == "ok" || step == "no") {
        // As in SerialRename, the answer goes to a hook local to this step, and its boxes are
        // printed from its own records.
        pm::MessageTestHook inner;
        inner.answerQuestionsOnly(true);
        inner.answer(step == "ok" ? pm::MsgResult::Yes : pm::MsgResult::No);
        d.btOKClick();
        for (const auto& record : inner.records()) Out("box=" + record.text);
      } else if (step == "cancel") {
        d.btCancelClick();
      } else {
        // The step "2 a b.jpg" picks row 2, counted from 0, and the material "a b.jpg", since only
        // the first blank divides.
        const auto [row, material] = Split(step);
        d.missingNamesList->setCurrentRow(pmdev::IntArgument(row, "line"));
        d.edSearch->setText(Q(material));
        // The search has to run before the candidates are looked through for the material.
        d.btSearchClick();
        const int found = d.candidatesList->IndexOfText(material);
        if (found < 0) {
          Out("correctdlg=not found " + material);
          // Nothing is applied for a material that isn't among the candidates; the dialog stays
          // open and the next step goes on.
          continue;
        }
        d.candidatesList->setCurrentRow(found);
        d.btApplyClick();
      }
    }
    return d.ModalResult() < 0 ? static_cast<int>(QDialog::Rejected) : d.ModalResult();
  }

  // Used for the start and for the "open" step, which can show the window again after "close".
  // Handling the events here lets showing and activation take effect before a step relies on the
  // focus.
  void Open() {
    form_.FormShow();
    form_.show();
    form_.activateWindow();
    QApplication::processEvents();
  }

  // A wrong name in a step ends the session with a usage error, so callers may use the result
  // without a null test.
  QWidget* Control(const std::string& name) {
    QWidget* w = form_.ControlByName(name);
    if (!w) throw pmdev::UsageError("no control " + name);
    return w;
  }

  // The cast rejects controls that exist but are not lists, so this never returns null either.
  pm::PaneList* List(const std::string& name) {
    auto* l = dynamic_cast<pm::PaneList*>(Control(name));
    if (!l) throw pmdev::UsageError(name + " is no list");
    return l;
  }

  std::string Absolute(const std::string& relative) const {
    return QDir(Q(dir_)).absoluteFilePath(Q(pm::FileSystemPath(relative))).toStdString();
  }

  void RunStep(const std::string& step, const std::string& rest) {
    if (step == "page") {
      form_.SetPage(Control(rest));
    } else if (step == "pane") {
      const auto [pane, folder] = Split(rest);
      // "." stands for DIR itself. In the next call only "B" selects the second pane; another name
      // means the first.
      const std::string path = folder == "." ? dir_ : Absolute(folder);
      form_.ShowFolderInPane(pane == "B" ? form_.folderListB : form_.folderListA,
                             QDir::cleanPath(Q(path)).toStdString(), {});
    } else if (step == "enter") {
      QWidget* w = Control(rest);
      w->setFocus();
      // The handler is called directly, so entering does not depend on a focus event arriving.
      form_.EnterControl(w);
    } else if (step == "select") {
      SelectItem(rest);
    } else if (step == "clear") {
      List(rest)->clearSelection();
    } else if (step == "remove") {
      // The file goes from the disk without the window being told, which lets a script show how it
      // copes with a vanished file. A failed removal is not reported.
      QFile::remove(QDir(Q(dir_)).absoluteFilePath(Q(rest)));
    } else if (step == "kind") {
      form_.cobShowInfo->setCurrentIndex(pmdev::IntArgument(rest, "kind"));
      // Called by hand so that the handler runs even when the index was already the wanted one.
      form_.cobShowInfoChange();
    } else if (step == "check") {
      const auto [name, value] = Split(rest);
      auto* box = qobject_cast<QCheckBox*>(Control(name));
      if (!box) throw pmdev::UsageError(name + " is no check box");
      // A click toggles, so it is sent only when the state differs. It is used in place of
      // setChecked because it also emits clicked, as a user's click does.
      if (box->isChecked() != (value == "1")) box->click();
    } else if (step == "click") {
      auto* button = qobject_cast<QAbstractButton*>(Control(rest));
      if (!button) throw pmdev::UsageError(rest + " is no button");
      // Qt ignores click() on a disabled button, so such a step changes nothing. Dialogs opened by
      // the click run inside this call, and their answers must be queued already.
      button->click();
      PrintBoxes();
      PrintDialogs();
    } else if (step == "key") {
      SendKey(rest);
      PrintBoxes();
    } else if (step == "wheel") {
      TurnWheel(rest);
    } else if (step == "print") {
      const auto [what, name] = Split(rest);
      Print(what, name);
    } else if (step == "checkselection") {
      CheckSelection(rest);
    } else if (step == "statusbits") {
      const auto [file, bits] = Split(rest);
      // Base 0 lets the bits be written as "16", "0x10" or "020", all of them the same value.
      pm::MaterialManagerWindow::SetTestStatusBits(Absolute(file),
                                                   static_cast<std::uint32_t>(std::stoul(bits, nullptr, 0)));
      PrintBoxes();
    } else if (step == "open") {
      Open();
      PrintBoxes();
    } else if (step == "close") {
      form_.btCloseClick();
      PrintBoxes();
    } else if (!QueueAnswer(step, rest)) {
      // Reached when neither this chain nor QueueAnswer knows the step.
      throw pmdev::UsageError("unknown step " + step + "; steps: " + kSteps);
    }
  }

  // The steps that answer a box or dialog still to come; false for another
  // step.
  bool QueueAnswer(const std::string& step, const std::string& rest) {
    if (step == "answer") {
      // Anything other than yes, no or ok is queued as Cancel.
      boxes_.answer(rest == "yes"  ? pm::MsgResult::Yes
                    : rest == "no" ? pm::MsgResult::No
                    : rest == "ok" ? pm::MsgResult::Ok
                                   : pm::MsgResult::Cancel);
    } else if (step == "clzname") {
      // Blanks separate the three parts, so a name or password can't contain one. "clzname a.clz -
      // 1" means the name a.clz, no password and conversion on.
      const QStringList parts = Q(rest).split(u' ');
      if (rest == "cancel")
        parcelNames_.push_back({});
      else if (parts.size() == 3)
        parcelNames_.push_back({parts[0].toStdString(), parts[1].toStdString(), parts[2].toStdString()});
      else
        throw pmdev::UsageError("clzname NAME PASSWORD 0|1 | clzname cancel");
    } else if (step == "choose") {
      // Anything but 0 or 1 becomes -1, which ChooseTest takes as Cancel.
      choices_.push_back(rest == "0" ? 0 : rest == "1" ? 1 : -1);
    } else if (step == "input") {
      inputs_.push_back(rest);
    } else if (step == "opendialog") {
      if (rest == "cancel") {
        fileDialogs_.cancel();
      } else {
        std::vector<std::string> files;
        // Files are divided at "|" because their names may contain blanks.
        for (const QString& f : Q(rest).split(u'|')) files.push_back(Absolute(f.toStdString()));
        fileDialogs_.answerFiles(files);
      }
    } else if (step == "correctdlg") {
      // The step is stored unread; CorrectTest interprets it when the dialog comes up, so a
      // mistake in it shows only then.
      correctSteps_.push_back(rest);
    } else if (step == "renban") {
      if (rest == "cancel") {
        // An empty list is the mark for Cancel that SerialRename looks for.
        serialRenames_.push_back({});
      } else {
        QStringList parts = Q(rest).split(u' ');
        if (parts.size() != 3) throw pmdev::UsageError("renban ED1 ED2 ED3");
        std::vector<std::string> patterns;
        // "-" stands for an empty pattern: "renban a - 1" gives "a", "" and "1".
        for (const QString& p : parts) patterns.push_back(p == "-" ? std::string() : p.toStdString());
        serialRenames_.push_back(patterns);
      }
    } else {
      return false;
    }
    return true;
  }

  // A folder of a folder list is opened as a click does; an item of another
  // list is selected and focused.
  void SelectItem(const std::string& rest) {
    const auto [name, item] = Split(rest);
    pm::PaneList* l = List(name);
    if (auto* folders = dynamic_cast<pm::PaneFolderList*>(l)) {
      // The folder is looked for below the current folder first and, failing that, below the one
      // the list shows, so the name alone is enough in both cases.
      std::string target = folders->CurrentFolder() + "/" + item;
      int row = folders->IndexOfFolder(target);
      if (row < 0) row = folders->IndexOfFolder(folders->Directory() + "/" + item);
      if (row < 0) throw pmdev::UsageError("no folder " + item);
      folders->setCurrentRow(row);
      // setCurrentRow does not emit itemActivated, so the signal is raised here to open the
      // folder.
      emit folders->itemActivated(folders->item(row));
    } else {
      const int row = l->IndexOfText(item);
      if (row < 0) throw pmdev::UsageError("no item " + item);
      // Selection and focus are set separately because they are separate states of the list, which
      // PrintList marks with "*" and ">".
      l->SetSelected(row, true);
      l->SetFocusedRow(row);
    }
  }

  void SendKey(const std::string& name) {
    // The key goes to the control with the focus, as from a keyboard. If none has it, or it lies
    // in another window, the form itself gets the key.
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : &form_;
    if (target->window() != &form_) target = &form_;
    QKeyEvent press(QEvent::KeyPress, KeyOf(name), Qt::NoModifier);
    // sendEvent returns after the event is handled, so the effect of the press is complete before
    // the release is sent.
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, KeyOf(name), Qt::NoModifier);
    QApplication::sendEvent(target, &release);
  }

  void TurnWheel(const std::string& rest) {
    const auto [name, count] = Split(rest);
    QWidget* w = Control(name);
    // Qt's scrolling views take wheel events on their viewport, so for a list that is the target.
    if (auto* l = dynamic_cast<pm::PaneList*>(w)) w = l->viewport();
    const int n = pmdev::IntArgument(count, "notches");
    const QPointF local(w->width() / 2.0, w->height() / 2.0);
    // One event is sent per notch, and 120 is Qt's measure for one. A count of -3 sends three
    // events of -120, which scroll down, and 0 sends none.
    for (int i = 0; i < std::abs(n); ++i) {
      QWheelEvent wheel(local, w->mapToGlobal(local), QPoint(), QPoint(0, n > 0 ? 120 : -120), Qt::NoButton,
                        Qt::NoModifier, Qt::NoScrollPhase, false);
      QApplication::sendEvent(w, &wheel);
    }
  }

  void CheckSelection(const std::string& rest) {
    const QStringList f = Q(rest).split(u' ');
    if (f.size() != 3) throw pmdev::UsageError("checkselection ONE FOCUS EDITOR");
    pm::PaneList* active = nullptr;
    std::string base;
    bool ok = form_.GetActiveFileList(active, base);
    // The selection is checked only when an active list was found; otherwise active is still null
    // and the result is 0.
    if (ok) ok = form_.CheckFileSelection(active, f[0] == "1", f[1] == "1", f[2] == "1");
    Out(std::string("selection=") + (ok ? "1" : "0"));
  }

  void Print(const std::string& what, const std::string& name) {
    if (what == "enabled") {
      Out("enabled=" + std::string(Control(name)->isEnabled() ? "1" : "0"));
    } else if (what == "checked") {
      auto* b = qobject_cast<QAbstractButton*>(Control(name));
      // A control that is no button prints 0 instead of ending the session.
      Out("checked=" + std::string(b && b->isChecked() ? "1" : "0"));
    } else if (what == "text") {
      QWidget* w = Control(name);
      QString text;
      // The types are tried in turn; a control that is none of the three prints an empty text.
      if (auto* b = qobject_cast<QAbstractButton*>(w))
        text = b->text();
      else if (auto* l = qobject_cast<QLabel*>(w))
        text = l->text();
      else if (auto* c = qobject_cast<QComboBox*>(w))
        text = c->currentText();
      Out("text=" + text.toStdString());
    } else if (what == "color") {
      QWidget* w = Control(name);
      // Lists and combo boxes paint their background with the Base colour, other controls with
      // Window. Those only show it when they fill their own background; if not, the colour stays
      // invalid and "window" is printed.
      const bool list = dynamic_cast<pm::PaneList*>(w) || qobject_cast<QComboBox*>(w);
      const QColor c = list ? w->palette().color(QPalette::Base)
                            : (w->autoFillBackground() ? w->palette().color(QPalette::Window) : QColor());
      Out("color=" + (c.isValid() ? c.name().toStdString() : std::string("window")));
    } else if (what == "folder") {
      Out(std::string("folder") + name + "=" +
          Relative(dir_,
                   name == "B" ? form_.folderListB->CurrentFolder() : form_.folderListA->CurrentFolder()));
    } else if (what == "top") {
      Out("top=" + std::to_string(List(name)->verticalScrollBar()->value()));
    } else if (what == "flags") {
      // The flags are one byte, so two hex digits and the closing zero fit.
      char hex[4];
      std::snprintf(hex, sizeof hex, "%02X", flags_);
      Out(std::string("flags=") + hex);
    } else if (what == "info") {
      PrintTestInfo();
    } else if (what == "focus") {
      QWidget* f = QApplication::focusWidget();
      Out("focus=" + (f ? f->objectName().toStdString() : std::string("-")));
    } else if (what == "editor") {
      // Escaping keeps a page of several lines on one line of output.
      Out("editor=" + pmdev::EscapeControls(editor_->pageText));
    } else if (what == "opened") {
      for (const auto& o : editor_->opened)
        Out("opened=" + Relative(dir_, o.path) + "|" + std::to_string(o.way));
    } else if (what == "undo") {
      PrintUndo();
    } else {
      // What is none of the words above is taken for a list's name, so "print NAME" prints its
      // items; an unknown name ends in Control's usage error.
      PrintList(what);
    }
  }

  // The information area of the test check page.
  void PrintTestInfo() {
    // isVisibleTo asks whether a label would show if the form did, so the result does not depend
    // on the form being open. A hidden label prints "-", which sets it apart from an empty one.
    for (QLabel* l : {form_.testNameLabel, form_.createdLabel, form_.writtenLabel, form_.questionCountLabel,
                      form_.furiganaLabel, form_.picturesLabel, form_.soundsLabel, form_.twinsLabel})
      Out(l->objectName().toStdString() + "=" + (l->isVisibleTo(&form_) ? l->text().toStdString() : "-"));
    std::string buttons;
    for (QPushButton* b : {form_.furiganaButton, form_.picturesButton, form_.soundsButton, form_.twinsButton})
      if (b->isVisibleTo(&form_)) buttons += (buttons.empty() ? "" : ",") + b->objectName().toStdString();
    Out("buttons=" + buttons);
    const QColor c = form_.testInfoPanel->palette().color(QPalette::Window);
    // The colour is written with blue first, so red 255, green 160 and blue 160 read A0A0FF. Any
    // other colour prints as clBtnFace.
    Out(std::string("color=") + (c == QColor(255, 160, 160) ? "A0A0FF" : "clBtnFace"));
    Out("infofolder=" + form_.MaterialListFolder);
  }

  // Prints what the window holds for its undo: the kind in hex, the page, the number of corrected
  // tests and both path lists. The paths are relative to DIR, joined by "|".
  void PrintUndo() {
    char kind[16];
    std::snprintf(kind, sizeof kind, "0x%X", form_.UndoKind);
    Out(std::string("undo=") + kind);
    Out("page=" + (form_.UndoPage ? form_.UndoPage->objectName().toStdString() : std::string()));
    Out("corrected=" + std::to_string(form_.CorrectedTests.size()));
    auto joined = [&](const std::vector<std::string>& paths) {
      std::string text;
      for (const std::string& path : paths) text += (text.empty() ? "" : "|") + Relative(dir_, path);
      return text;
    };
    Out("undosources=" + joined(form_.UndoSources));
    Out("undotargets=" + joined(form_.UndoTargets));
  }

  // A list's items: "*" selected, ">" focused.
  void PrintList(const std::string& name) {
    // Items are joined by "|" with their marks in front: three items of which the last two are
    // selected and the last is focused give "a|*b|*>c".
    pm::PaneList* l = List(name);
    std::string text;
    for (int i = 0; i < l->count(); ++i) {
      if (i) text += "|";
      if (l->IsSelected(i)) text += "*";
      if (l->FocusedRow() == i) text += ">";
      text += l->ItemText(i);
    }
    Out(name + "=" + text);
  }

  pmdev::Args& args_;
  const std::string dir_;
  // Declared before form_ so that it also covers boxes raised while the window is built, and
  // outlives the window on the way out.
  SessionBoxes boxes_;
  std::size_t printedBoxes_ = 0;
  const std::string player_;
  const pm::DataPaths paths_;
  // Read and written by the window through the host functions, printed by "print flags" and saved
  // at the end of Run.
  std::uint8_t flags_;
  std::shared_ptr<pm::MaterialEditorLink> editor_;
  // Keep this below the members that its host and constructor use; moving it up would hand it
  // members not yet built.
  pm::MaterialManagerWindow form_;
  // The queues from here on are filled by QueueAnswer and emptied from the front by the hooks, one
  // entry for each dialog. In this one and in serialRenames_ an empty entry means Cancel.
  std::deque<std::vector<std::string>> parcelNames_;
  std::deque<std::string> inputs_;
  std::deque<std::vector<std::string>> serialRenames_;
  std::deque<int> choices_;
  // The open dialog ("追加") answered with files relative to DIR.
  pm::FileDialogTestHook fileDialogs_;
  std::size_t printedDialogs_ = 0;
  // Unlike the other queues, one dialog may take several entries from this one.
  std::deque<std::string> correctSteps_;
};

int RunSession(pmdev::Args& args) {
  if (!args.has("data")) throw pmdev::UsageError("materials needs --data DIR");
  const std::string dir = QDir(Q(args.get("data"))).absolutePath().toStdString();
  // Set before the session is built, since its constructor already reads the player's flags and
  // the edited test.
  pmdev::UseProgramFolderMarker(dir);
  MaterialSession session(args, dir);
  return session.Run();
}

// Empty fields are kept, so "a\t\tb" gives three, and even an empty line gives one. Callers may
// therefore read f[0] without a test.
std::vector<std::string> Tabs(const std::string& line) {
  std::vector<std::string> fields;
  for (const QString& f : Q(line).split(u'\t')) fields.push_back(f.toStdString());
  return fields;
}

int RunNumber(pmdev::Args& args) {
  if (!args.has("data")) throw pmdev::UsageError("materials number needs --data DIR");
  const std::string dir = QDir(Q(args.get("data"))).absolutePath().toStdString();
  pmdev::UseProgramFolderMarker(dir);
  std::vector<std::string> sources, targets;
  for (const std::string& line : pmdev::ReadInputLines(args)) {
    if (line.empty()) continue;
    const std::vector<std::string> f = Tabs(line);
    targets.push_back(dir + "/" + pm::FileSystemPath(f[0]));
    // A line with one field uses the same file as source and target.
    sources.push_back(dir + "/" + pm::FileSystemPath(f.size() > 1 ? f[1] : f[0]));
  }
  // The targets are numbered in place, so the loop below prints the new names in input order.
  const int renamed = pm::NumberSameNames(&sources, targets, args.has("same-code"), nullptr);
  for (const std::string& t : targets) pmdev::WriteOutputLine(args, pm::ShownPath(Relative(dir, t)));
  pmdev::WriteOutputLine(args, "renamed=" + std::to_string(renamed));
  return 0;
}

int RunCorrectText(pmdev::Args& args) {
  // Without --data the current folder serves as program folder.
  const std::string dir = QDir(Q(args.has("data") ? args.get("data") : QDir::currentPath().toStdString()))
                              .absolutePath()
                              .toStdString();
  const pm::DataPaths paths = pm::DataPaths::ForProgramFolder(dir);
  if (args.has("ts2")) {
    // material below テスト素材 <TAB> test text → the text after the
    // unmatched-materials page's correction of that one material.
    for (const std::string& line : pmdev::ReadInputLines(args)) {
      if (line.empty()) continue;
      const std::vector<std::string> f = Tabs(line);
      // Both fields are needed, so the check stands before f[1] is read.
      if (f.size() < 2) throw pmdev::UsageError("correct-text --ts2 wants material<TAB>text");
      std::string text = pmdev::UnescapeControls(f[1]);
      pm::CorrectUnmatchedMaterialText(text, paths.MaterialsFolder + "/" + pm::FileSystemPath(f[0]), paths);
      pmdev::WriteOutputLine(args, pmdev::EscapeControls(text));
    }
    return 0;
  }
  for (const std::string& line : pmdev::ReadInputLines(args)) {
    if (line.empty()) continue;
    const std::vector<std::string> f = Tabs(line);
    if (f.size() < 4) throw pmdev::UsageError("correct-text wants old<TAB>new<TAB>FLAGS<TAB>text");
    std::string text = pmdev::UnescapeControls(f[3]);
    const std::vector<pm::MaterialRename> pairs{
        {dir + "/" + pm::FileSystemPath(f[0]), dir + "/" + pm::FileSystemPath(f[1])}};
    // In FLAGS "10" says that the old name is in the parcel folder and the new one is not. A
    // missing digit counts as 0, so "1" means the same.
    pm::CorrectMaterialText(text, pairs, paths, f[2].size() > 0 && f[2][0] == '1',
                            f[2].size() > 1 && f[2][1] == '1');
    pmdev::WriteOutputLine(args, text);
  }
  return 0;
}

int RunCount(pmdev::Args& args) {
  // The word "count" is itself the first positional argument, so FILE is the second.
  if (args.positional().size() < 2) throw pmdev::UsageError("materials count FILE [--kind 0|1|2]");
  const std::string file = args.positional()[1];
  const std::string dir = QDir(Q(args.has("data") ? args.get("data") : QDir::currentPath().toStdString()))
                              .absolutePath()
                              .toStdString();
  // With --data the marker of that folder is used; a file counted on its own has no such folder,
  // so the marker check is turned off.
  if (args.has("data"))
    pmdev::UseProgramFolderMarker(dir);
  else
    pm::DataStore().MarkerCheckOff = true;
  const int kind = args.has("kind") ? pmdev::IntArgument(args.get("kind"), "kind") : 0;
  const int version = args.has("version") ? pmdev::IntArgument(args.get("version"), "version") : 2;
  // The range must be checked before kind is cast to the enumeration below.
  if (kind < 0 || kind > 2) throw pmdev::UsageError("--kind 0|1|2");
  // Kind 2 is read as plain text, the other two through ReadCryptFile.
  const std::string text = kind == 2 ? pm::ReadTextFile(file) : pm::ReadCryptFile(file);
  std::vector<std::string> lines = pm::SplitRecordLines(text);
  pm::MaterialNameTexts names;
  pm::TestMaterialCounts c;
  pm::CountTestMaterials(lines, static_cast<pm::CheckedFileKind>(kind), names, c,
                         pm::DataPaths::ForProgramFolder(dir), version);
  std::string counts;
  // The casts give the values one common type, which a braced list in a range loop requires. Their
  // order is the output format, so a new count belongs at the end.
  for (long long v : {static_cast<long long>(c.questions), static_cast<long long>(c.answerable),
                      static_cast<long long>(c.status), static_cast<long long>(c.furiganaOK),
                      static_cast<long long>(c.furiganaNG), static_cast<long long>(c.picturesOK),
                      static_cast<long long>(c.picturesNG), static_cast<long long>(c.soundsOK),
                      static_cast<long long>(c.soundsNG)})
    counts += (counts.empty() ? "" : ",") + std::to_string(v);
  pmdev::WriteOutputLine(args, "counts=" + counts);
  for (int i = 0; i < 3; ++i)
    pmdev::WriteOutputLine(args, "names" + std::to_string(i) + "=" + names[static_cast<std::size_t>(i)]);
  return 0;
}

// The first positional argument chooses the command, and without one a window session starts. An
// unknown word is refused, so a typing mistake does not open a session.
int RunMaterials(pmdev::Args& args) {
  const std::string sub = args.positional().empty() ? std::string() : args.positional()[0];
  if (sub == "count") return RunCount(args);
  if (sub == "number") return RunNumber(args);
  if (sub == "correct-text") return RunCorrectText(args);
  if (!sub.empty()) throw pmdev::UsageError("unknown materials command " + sub);
  return RunSession(args);
}

}  // namespace

// Gui is needed because a session builds real widgets, which Qt allows only with a QApplication.
// The names in braces are the options that the usage line shows without a value.
PELMORA_DEV_COMMAND(
    "materials",
    "materials --data DIR [--teacher] [--editor FILE [--unsaved]] [--player NAME] | "
    "materials number --data DIR [--same-code] | materials correct-text --data DIR [--ts2] | "
    "materials count FILE [--kind 0|1|2] [--data DIR] [--version V]",
    "drives the material manager window by steps on stdin; numbering of same names; name correction",
    pmdev::AppKind::Gui, {"teacher", "unsaved", "same-code", "ts2"}, RunMaterials);
