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

std::pair<std::string, std::string> Split(const std::string& line) {
  const auto blank = line.find(' ');
  if (blank == std::string::npos) return {line, {}};
  return {line.substr(0, blank), line.substr(blank + 1)};
}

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
  if (name.size() >= 2 && name[0] == 'F') return Qt::Key_F1 + std::stoi(name.substr(1)) - 1;
  throw pmdev::UsageError("unknown key " + name);
}

int RunSession(pmdev::Args& args) {
  if (!args.has("data")) throw pmdev::UsageError("materials needs --data DIR");
  const std::string dir = QDir(Q(args.get("data"))).absolutePath().toStdString();
  pmdev::UseProgramFolderMarker(dir);
  pm::MessageTestHook hook;
  hook.answerQuestionsOnly(true);
  hook.answerUnansweredWith(pm::MsgResult::No);
  std::size_t printed = 0;
  auto printBoxes = [&] {
    for (; printed < hook.records().size(); ++printed)
      pmdev::WriteOutputLine(args, "box=" + hook.records()[printed].text);
  };
  auto out = [&](const std::string& line) {
    printBoxes();
    pmdev::WriteOutputLine(args, line);
  };

  pm::MaterialManagerHost host;
  host.paths = pm::DataPaths::ForProgramFolder(dir);
  const std::string player = args.get("player");
  std::uint8_t flags =
      player.empty() ? pm::kDefaultMaterialManagerFlags : pm::LoadMaterialManagerFlags(host.paths, player);
  host.loadFlags = [&flags] { return flags; };
  host.storeFlags = [&flags](std::uint8_t f) { flags = f; };
  auto editor = std::make_shared<pm::MaterialEditorLink>();
  if (args.has("editor")) {
    editor->testFile = QDir(Q(dir)).absoluteFilePath(Q(pm::FileSystemPath(args.get("editor")))).toStdString();
    editor->testModified = args.has("unsaved");
  }
  if (args.has("version")) editor->testVersion = pmdev::IntArgument(args.get("version"), "version");
  // The edited test's body is the page's text; without --editor the page is
  // empty and lives in memory only.
  if (!editor->testFile.empty() && QFileInfo::exists(Q(editor->testFile))) {
    const std::string text = pm::ReadCryptFile(editor->testFile);
    const std::size_t end = text.find('\n');
    editor->pageText = end == std::string::npos ? std::string() : text.substr(end + 1);
    // Line 1 as the editor keeps it: the property text and the counts.
    std::string line1 = text.substr(0, std::min(end, text.find("\r\n")));
    const std::size_t colon = line1.find(':');
    editor->propertyText = line1.substr(0, colon);
    editor->countsText = colon == std::string::npos ? std::string() : line1.substr(colon + 1);
  }
  // What would open outside the program prints as "open=", a viewer as
  // "viewer=KIND file|caption".
  host.openFolder = [&](const std::string& folder) {
    out("open=" + Relative(dir, folder));
    return true;
  };
  host.openWebPage = [&](const std::string& address, const std::string& title) {
    out("open=" + address + "|" + title);
  };
  host.homePage = "http://127.0.0.1/";
  host.viewerContext = [&] {
    pm::ViewerToolContext context;
    auto viewer = [&](const char* kind) {
      return [&, kind](const pm::BuiltinViewerRequest& r) {
        out(std::string("viewer=") + kind + " " + Relative(dir, r.file) + "|" + r.caption);
      };
    };
    context.showTextViewer = viewer("text");
    context.showPictureViewer = viewer("picture");
    context.showSoundPlayer = viewer("sound");
    return context;
  };
  pm::MaterialManagerWindow form(host, editor);
  form.resize(932, 672);
  pm::ParcelCommands* parcels = pm::AttachParcelCommands(form);
  // Answers of the parcel name dialog: name, password ("-" none), convert.
  std::deque<std::vector<std::string>> clznames;
  parcels->ClzNameHook = [&](std::string& name, std::string& password, bool& convert) {
    out("dialog=TFormInputClzName");
    if (clznames.empty() || clznames.front().empty()) {
      if (!clznames.empty()) clznames.pop_front();
      return false;
    }
    const std::vector<std::string> answer = clznames.front();
    clznames.pop_front();
    name = answer[0];
    password = answer[1] == "-" ? std::string() : answer[1];
    convert = answer[2] == "1";
    return true;
  };

  std::deque<std::string> inputs;
  std::deque<std::vector<std::string>> renbans;
  form.InputHook = [&](std::string& text) {
    out("dialog=TFormInputStr");
    if (inputs.empty()) return false;
    text = inputs.front();
    inputs.pop_front();
    return true;
  };
  form.ShowResultHook = [&](const std::string& caption, const std::string& label,
                            const std::vector<std::string>& lines) {
    out("dialog=TFormShowRes");
    out("res=" + caption + "|" + label);
    for (const std::string& l : lines) out("resline=" + l);
  };
  form.RenbanHook = [&](const std::string& base, const std::vector<std::string>& names,
                        std::vector<std::string>& newNames) {
    out("dialog=TFormRenbanRename");
    if (renbans.empty() || renbans.front().empty()) {
      if (!renbans.empty()) renbans.pop_front();
      return false;
    }
    const std::vector<std::string> patterns = renbans.front();
    renbans.pop_front();
    pm::SerialRenameWindow renban(&form);
    renban.SetProgramFolder(dir);
    renban.LoadRenameItems(base, names);
    renban.SetPatterns(patterns[0], patterns[1], patterns[2]);
    renban.btRenameClick();
    for (const std::string& n : renban.NewNames()) out("renban=" + n);
    bool ok = false;
    {
      // OK's own question is answered OK; its boxes are printed here.
      pm::MessageTestHook inner;
      inner.answerQuestionsOnly(true);
      inner.answer(pm::MsgResult::Ok);
      ok = renban.btOKClick();
      for (const auto& record : inner.records()) out("box=" + record.text);
    }
    if (!ok) return false;
    newNames = renban.NewNames();
    return true;
  };
  // Answers of the test choice dialog: 0, 1 or -1 for Cancel.
  std::deque<int> choices;
  pm::ChooseTestHook() = [&](pm::TestFileChoiceDialog& dialog) {
    out("dialog=TFormChooseTest");
    out("choose0=" + dialog.lb0->text().toStdString());
    out("choose1=" + dialog.lb1->text().toStdString());
    const int choice = choices.empty() ? -1 : choices.front();
    if (!choices.empty()) choices.pop_front();
    if (choice < 0) return static_cast<int>(QDialog::Rejected);
    (choice == 1 ? dialog.rb1 : dialog.rb0)->setChecked(true);
    dialog.btOKClick();
    return static_cast<int>(QDialog::Accepted);
  };
  // The open dialog ("追加") answered with files relative to DIR.
  pm::FileDialogTestHook fileDialogs;
  std::size_t dialogsPrinted = 0;
  auto printDialogs = [&] {
    for (; dialogsPrinted < fileDialogs.records().size(); ++dialogsPrinted) {
      const auto& r = fileDialogs.records()[dialogsPrinted];
      out("dialog=" + r.className + "|" + Relative(dir, r.initialDir));
    }
  };
  // "テスト素材の記述を修正": the correctdlg steps given before the click
  // act on the dialog in their order; OK's question is answered Yes.
  std::deque<std::string> correctSteps;
  pm::CorrectTestHook() = [&](pm::TestMaterialFixDialog& d) {
    out("dialog=TFormCorrectTest");
    out("edTest=" + d.edTest->text().toStdString());
    while (!correctSteps.empty() && d.ModalResult() < 0) {
      const std::string step = correctSteps.front();
      correctSteps.pop_front();
      if (step == "print") {
        for (int i = 0; i < d.lbox2->count(); ++i)
          out("lbox2=" + std::string(d.lbox2->FocusedRow() == i ? ">" : "") + d.lbox2->ItemText(i));
        out("edSearch=" + d.edSearch->text().toStdString());
      } else if (step == "ok" || step == "no") {
        pm::MessageTestHook inner;
        inner.answerQuestionsOnly(true);
        inner.answer(step == "ok" ? pm::MsgResult::Yes : pm::MsgResult::No);
        d.btOKClick();
        for (const auto& record : inner.records()) out("box=" + record.text);
      } else if (step == "cancel") {
        d.btCancelClick();
      } else {
        const auto [row, material] = Split(step);
        d.lbox2->setCurrentRow(pmdev::IntArgument(row, "line"));
        d.edSearch->setText(Q(material));
        d.btSearchClick();
        const int found = d.lbox1->IndexOfText(material);
        if (found < 0) {
          out("correctdlg=not found " + material);
          continue;
        }
        d.lbox1->setCurrentRow(found);
        d.btApplyClick();
      }
    }
    return d.ModalResult() < 0 ? static_cast<int>(QDialog::Rejected) : d.ModalResult();
  };
  form.OpenTrashHook = [&](const std::string& trash) {
    out("trash=" + trash);
    return true;
  };
  auto open = [&] {
    form.FormShow();
    form.show();
    form.activateWindow();
    QApplication::processEvents();
  };
  open();
  printBoxes();

  auto control = [&](const std::string& name) -> QWidget* {
    QWidget* w = form.ControlByName(name);
    if (!w) throw pmdev::UsageError("no control " + name);
    return w;
  };
  auto list = [&](const std::string& name) -> pm::PaneList* {
    auto* l = dynamic_cast<pm::PaneList*>(control(name));
    if (!l) throw pmdev::UsageError(name + " is no list");
    return l;
  };

  for (const std::string& line : pmdev::ReadInputLines(args)) {
    if (line.empty()) continue;
    const auto [step, rest] = Split(line);
    QApplication::processEvents();
    if (step == "page") {
      form.SetPage(control(rest));
    } else if (step == "pane") {
      const auto [pane, folder] = Split(rest);
      const std::string path =
          folder == "." ? dir : QDir(Q(dir)).absoluteFilePath(Q(pm::FileSystemPath(folder))).toStdString();
      form.ShowFolderInPane(pane == "B" ? form.mdlb2 : form.mdlb1, QDir::cleanPath(Q(path)).toStdString(),
                            {});
    } else if (step == "enter") {
      QWidget* w = control(rest);
      w->setFocus();
      form.EnterControl(w);
    } else if (step == "select") {
      const auto [name, item] = Split(rest);
      pm::PaneList* l = list(name);
      if (auto* folders = dynamic_cast<pm::PaneFolderList*>(l)) {
        std::string target = folders->CurrentFolder() + "/" + item;
        int row = folders->IndexOfFolder(target);
        if (row < 0) row = folders->IndexOfFolder(folders->Directory() + "/" + item);
        if (row < 0) throw pmdev::UsageError("no folder " + item);
        folders->setCurrentRow(row);
        emit folders->itemActivated(folders->item(row));
      } else {
        const int row = l->IndexOfText(item);
        if (row < 0) throw pmdev::UsageError("no item " + item);
        l->SetSelected(row, true);
        l->SetFocusedRow(row);
      }
    } else if (step == "clear") {
      list(rest)->clearSelection();
    } else if (step == "remove") {
      QFile::remove(QDir(Q(dir)).absoluteFilePath(Q(rest)));
    } else if (step == "kind") {
      form.cobShowInfo->setCurrentIndex(pmdev::IntArgument(rest, "kind"));
      form.cobShowInfoChange();
    } else if (step == "check") {
      const auto [name, value] = Split(rest);
      auto* box = qobject_cast<QCheckBox*>(control(name));
      if (!box) throw pmdev::UsageError(name + " is no check box");
      if (box->isChecked() != (value == "1")) box->click();
    } else if (step == "click") {
      auto* button = qobject_cast<QAbstractButton*>(control(rest));
      if (!button) throw pmdev::UsageError(rest + " is no button");
      button->click();
      printBoxes();
      printDialogs();
    } else if (step == "key") {
      QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : &form;
      if (target->window() != &form) target = &form;
      QKeyEvent press(QEvent::KeyPress, KeyOf(rest), Qt::NoModifier);
      QApplication::sendEvent(target, &press);
      QKeyEvent release(QEvent::KeyRelease, KeyOf(rest), Qt::NoModifier);
      QApplication::sendEvent(target, &release);
      printBoxes();
    } else if (step == "wheel") {
      const auto [name, count] = Split(rest);
      QWidget* w = control(name);
      if (auto* l = dynamic_cast<pm::PaneList*>(w)) w = l->viewport();
      const int n = pmdev::IntArgument(count, "notches");
      const QPointF local(w->width() / 2.0, w->height() / 2.0);
      for (int i = 0; i < std::abs(n); ++i) {
        QWheelEvent wheel(local, w->mapToGlobal(local), QPoint(), QPoint(0, n > 0 ? 120 : -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(w, &wheel);
      }
    } else if (step == "answer") {
      hook.answer(rest == "yes"  ? pm::MsgResult::Yes
                  : rest == "no" ? pm::MsgResult::No
                  : rest == "ok" ? pm::MsgResult::Ok
                                 : pm::MsgResult::Cancel);
    } else if (step == "clzname") {
      const QStringList parts = Q(rest).split(u' ');
      if (rest == "cancel")
        clznames.push_back({});
      else if (parts.size() == 3)
        clznames.push_back({parts[0].toStdString(), parts[1].toStdString(), parts[2].toStdString()});
      else
        throw pmdev::UsageError("clzname NAME PASSWORD 0|1 | clzname cancel");
    } else if (step == "choose") {
      choices.push_back(rest == "0" ? 0 : rest == "1" ? 1 : -1);
    } else if (step == "input") {
      inputs.push_back(rest);
    } else if (step == "opendialog") {
      if (rest == "cancel") {
        fileDialogs.cancel();
      } else {
        std::vector<std::string> files;
        for (const QString& f : Q(rest).split(u'|'))
          files.push_back(
              QDir(Q(dir)).absoluteFilePath(Q(pm::FileSystemPath(f.toStdString()))).toStdString());
        fileDialogs.answerFiles(files);
      }
    } else if (step == "correctdlg") {
      correctSteps.push_back(rest);
    } else if (step == "renban") {
      if (rest == "cancel") {
        renbans.push_back({});
      } else {
        QStringList parts = Q(rest).split(u' ');
        if (parts.size() != 3) throw pmdev::UsageError("renban ED1 ED2 ED3");
        std::vector<std::string> patterns;
        for (const QString& p : parts) patterns.push_back(p == "-" ? std::string() : p.toStdString());
        renbans.push_back(patterns);
      }
    } else if (step == "print") {
      const auto [what, name] = Split(rest);
      if (what == "enabled") {
        out("enabled=" + std::string(control(name)->isEnabled() ? "1" : "0"));
      } else if (what == "checked") {
        auto* b = qobject_cast<QAbstractButton*>(control(name));
        out("checked=" + std::string(b && b->isChecked() ? "1" : "0"));
      } else if (what == "text") {
        QWidget* w = control(name);
        QString text;
        if (auto* b = qobject_cast<QAbstractButton*>(w))
          text = b->text();
        else if (auto* l = qobject_cast<QLabel*>(w))
          text = l->text();
        else if (auto* c = qobject_cast<QComboBox*>(w))
          text = c->currentText();
        out("text=" + text.toStdString());
      } else if (what == "color") {
        QWidget* w = control(name);
        const bool list = dynamic_cast<pm::PaneList*>(w) || qobject_cast<QComboBox*>(w);
        const QColor c = list ? w->palette().color(QPalette::Base)
                              : (w->autoFillBackground() ? w->palette().color(QPalette::Window) : QColor());
        out("color=" + (c.isValid() ? c.name().toStdString() : std::string("window")));
      } else if (what == "folder") {
        out(std::string("folder") + name + "=" +
            Relative(dir, name == "B" ? form.mdlb2->CurrentFolder() : form.mdlb1->CurrentFolder()));
      } else if (what == "top") {
        out("top=" + std::to_string(list(name)->verticalScrollBar()->value()));
      } else if (what == "flags") {
        char hex[4];
        std::snprintf(hex, sizeof hex, "%02X", flags);
        out(std::string("flags=") + hex);
      } else if (what == "info") {
        for (QLabel* l : {form.lbFN2, form.lbCreate, form.lbLastWrite, form.lbMon, form.lbFuri, form.lbPic,
                          form.lbSnd, form.lbCode})
          out(l->objectName().toStdString() + "=" + (l->isVisibleTo(&form) ? l->text().toStdString() : "-"));
        std::string buttons;
        for (QPushButton* b : {form.btFuri, form.btPic, form.btSnd, form.btCode})
          if (b->isVisibleTo(&form)) buttons += (buttons.empty() ? "" : ",") + b->objectName().toStdString();
        out("buttons=" + buttons);
        const QColor c = form.pn1_4->palette().color(QPalette::Window);
        out(std::string("color=") + (c == QColor(255, 160, 160) ? "A0A0FF" : "clBtnFace"));
        out("infofolder=" + form.MaterialListFolder);
      } else if (what == "focus") {
        QWidget* f = QApplication::focusWidget();
        out("focus=" + (f ? f->objectName().toStdString() : std::string("-")));
      } else if (what == "editor") {
        out("editor=" + pmdev::EscapeControls(editor->pageText));
      } else if (what == "opened") {
        for (const auto& o : editor->opened)
          out("opened=" + Relative(dir, o.path) + "|" + std::to_string(o.way));
      } else if (what == "undo") {
        char kind[16];
        std::snprintf(kind, sizeof kind, "0x%X", form.UndoKind);
        out(std::string("undo=") + kind);
        out("page=" + (form.UndoPage ? form.UndoPage->objectName().toStdString() : std::string()));
        out("corrected=" + std::to_string(form.CorrectedTests.size()));
        auto joined = [&](const std::vector<std::string>& paths) {
          std::string text;
          for (const std::string& path : paths) text += (text.empty() ? "" : "|") + Relative(dir, path);
          return text;
        };
        out("undosources=" + joined(form.UndoSources));
        out("undotargets=" + joined(form.UndoTargets));
      } else {
        pm::PaneList* l = list(what);
        std::string text;
        for (int i = 0; i < l->count(); ++i) {
          if (i) text += "|";
          if (l->IsSelected(i)) text += "*";
          if (l->FocusedRow() == i) text += ">";
          text += l->ItemText(i);
        }
        out(what + "=" + text);
      }
    } else if (step == "checkselection") {
      const QStringList f = Q(rest).split(u' ');
      if (f.size() != 3) throw pmdev::UsageError("checkselection ONE FOCUS EDITOR");
      pm::PaneList* active = nullptr;
      std::string base;
      bool ok = form.GetActiveFileList(active, base);
      if (ok) ok = form.CheckFileSelection(active, f[0] == "1", f[1] == "1", f[2] == "1");
      out(std::string("selection=") + (ok ? "1" : "0"));
    } else if (step == "statusbits") {
      const auto [file, bits] = Split(rest);
      pm::MaterialManagerWindow::SetTestStatusBits(
          QDir(Q(dir)).absoluteFilePath(Q(pm::FileSystemPath(file))).toStdString(),
          static_cast<std::uint32_t>(std::stoul(bits, nullptr, 0)));
      printBoxes();
    } else if (step == "open") {
      open();
      printBoxes();
    } else if (step == "close") {
      form.btCloseClick();
      printBoxes();
    } else {
      throw pmdev::UsageError("unknown step " + step + "; steps: " + kSteps);
    }
  }
  printBoxes();
  pm::CorrectTestHook() = {};
  if (!player.empty()) pm::SaveMaterialManagerFlags(host.paths, player, flags);
  return 0;
}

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
    sources.push_back(dir + "/" + pm::FileSystemPath(f.size() > 1 ? f[1] : f[0]));
  }
  const int renamed = pm::NumberSameNames(&sources, targets, args.has("same-code"), nullptr);
  for (const std::string& t : targets) pmdev::WriteOutputLine(args, pm::ShownPath(Relative(dir, t)));
  pmdev::WriteOutputLine(args, "renamed=" + std::to_string(renamed));
  return 0;
}

int RunCorrectText(pmdev::Args& args) {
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
    pm::CorrectMaterialText(text, pairs, paths, f[2].size() > 0 && f[2][0] == '1',
                            f[2].size() > 1 && f[2][1] == '1');
    pmdev::WriteOutputLine(args, text);
  }
  return 0;
}

int RunCount(pmdev::Args& args) {
  if (args.positional().size() < 2) throw pmdev::UsageError("materials count FILE [--kind 0|1|2]");
  const std::string file = args.positional()[1];
  const std::string dir = QDir(Q(args.has("data") ? args.get("data") : QDir::currentPath().toStdString()))
                              .absolutePath()
                              .toStdString();
  if (args.has("data"))
    pmdev::UseProgramFolderMarker(dir);
  else
    pm::DataStore().MarkerCheckOff = true;
  const int kind = args.has("kind") ? pmdev::IntArgument(args.get("kind"), "kind") : 0;
  const int version = args.has("version") ? pmdev::IntArgument(args.get("version"), "version") : 2;
  if (kind < 0 || kind > 2) throw pmdev::UsageError("--kind 0|1|2");
  const std::string text = kind == 2 ? pm::ReadTextFile(file) : pm::ReadCryptFile(file);
  std::vector<std::string> lines = pm::SplitRecordLines(text);
  pm::MaterialNameTexts names;
  pm::TestMaterialCounts c;
  pm::CountTestMaterials(lines, static_cast<pm::CheckedFileKind>(kind), names, c,
                         pm::DataPaths::ForProgramFolder(dir), version);
  std::string counts;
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

int RunMaterials(pmdev::Args& args) {
  const std::string sub = args.positional().empty() ? std::string() : args.positional()[0];
  if (sub == "count") return RunCount(args);
  if (sub == "number") return RunNumber(args);
  if (sub == "correct-text") return RunCorrectText(args);
  if (!sub.empty()) throw pmdev::UsageError("unknown materials command " + sub);
  return RunSession(args);
}

}  // namespace

PELMORA_DEV_COMMAND(
    "materials",
    "materials --data DIR [--teacher] [--editor FILE [--unsaved]] [--player NAME] | "
    "materials number --data DIR [--same-code] | materials correct-text --data DIR [--ts2] | "
    "materials count FILE [--kind 0|1|2] [--data DIR] [--version V]",
    "drives the material manager window by steps on stdin; numbering of same names; name correction",
    pmdev::AppKind::Gui, {"teacher", "unsaved", "same-code", "ts2"}, RunMaterials);
