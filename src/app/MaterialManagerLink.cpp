/*
 * Builds the windows that deal with a test's material files and ties them to the main window and
 * the test editor. Each is made by a function taking the main window, which wraps what a window
 * needs in callbacks, so the form must outlive the windows. The manager reaches the editor through
 * a link object holding a plain editor pointer, and the editor reaches the manager through its
 * command seam. The manager and the material check both show files through a command set built on
 * the first file opened.
 */
#include "app/MaterialManagerLink.h"

#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QTabWidget>

#include "app/EditorLink.h"
#include "app/MainState.h"
#include "app/MainWindowHost.h"
#include "app/MediaViewersLink.h"
#include "app/StartupWindows.h"
#include "editor/EditorWindow.h"
#include "editor/ReferencePageWindow.h"
#include "editor/TestPropertiesDialog.h"
#include "editor/textview/MaterialFileCommands.h"
#include "foundation/services/HelpContext.h"
#include "foundation/services/WebPages.h"
#include "foundation/testtext/TestTextEdit.h"
#include "materials/MaterialInfoWindow.h"
#include "materials/MaterialManagerWindow.h"
#include "materials/ResultListDialog.h"
#include "materials/SerialRenameWindow.h"
#include "materials/TestFileChoiceDialog.h"
#include "materials/TestMaterialFixDialog.h"
#include "neighbours/Neighbours.h"
#include "parcels/ParcelCommands.h"
#include "workstate/ProgressMessage.h"
#include "workstate/WorkState.h"

namespace pm {

namespace {

// The material manager's view of the real test editor: the test being
// edited, its pages and whether they hold unsaved changes.
class EditorMaterialLink : public MaterialEditorLink {
 public:
  // The editor may be null. Every method checks for that and then answers with an empty value or
  // does nothing, so the manager also works without an editor.
  explicit EditorMaterialLink(EditorWindow* editor) : editor_(editor) {}
  std::string TestFilePath() override;
  bool TestPageModified() override;
  std::vector<ReferencePage> ReferencePages() override;
  std::string PropertyText() override;
  std::string CountsText() override;
  std::string TestPageText() override;
  void SetTestPageText(const std::string& text) override;
  int TestVersion() override;
  void AppendToTestPage(const std::string& text) override;
  void OpenFileInEditor(const std::string& path, int way) override;

 private:
  EditorWindow* editor_;
};

std::string EditorMaterialLink::TestFilePath() { return editor_ ? editor_->EditedTestPath : std::string(); }

// A page counts as changed as long as its undo history has a step to take back; the text is not
// compared with the file.
bool EditorMaterialLink::TestPageModified() { return editor_ && editor_->TestRichEdit()->CanUndo(); }

std::vector<MaterialEditorLink::ReferencePage> EditorMaterialLink::ReferencePages() {
  std::vector<ReferencePage> pages;
  if (!editor_) return pages;
  // The second value tells whether the page has a file at all, the third whether it can undo, by
  // the same measure as for the test page.
  for (ReferencePageWindow* page : editor_->RefPageForms())
    pages.push_back({page->RefFileName, !page->RefFileName.empty(), page->RichEdit()->CanUndo()});
  return pages;
}

std::string EditorMaterialLink::PropertyText() { return editor_ ? editor_->PropertyLine : std::string(); }

std::string EditorMaterialLink::CountsText() { return editor_ ? editor_->QuestionCountsText : std::string(); }

std::string EditorMaterialLink::TestPageText() {
  return editor_ ? editor_->TestRichEdit()->Text().toStdString() : std::string();
}

void EditorMaterialLink::SetTestPageText(const std::string& text) {
  if (editor_) editor_->TestRichEdit()->SetText(QString::fromStdString(text));
}

// Without an editor the version is taken as 2.
int EditorMaterialLink::TestVersion() { return editor_ ? editor_->TestRichEdit()->TestVersion : 2; }

// Puts the text on a line of its own at the end. Trailing characters up to 0x20 (blanks, tabs,
// line breaks) are replaced by one line break: in "abc\r\n\r\n" keep falls from 7 to 3, the last 4
// characters go and "abc\r\n" is left before the new text. An empty page gets the text without a
// leading break.
void EditorMaterialLink::AppendToTestPage(const std::string& text) {
  if (!editor_) return;
  TestTextEdit* page = editor_->TestRichEdit();
  // Read before the selection moves, because the recolouring below starts at the line of this old
  // caret position.
  const int caret = page->SelStart();
  // One snapshot of the editor's own undo before the change.
  page->PushUndo(UndoChangeKind::Paste);
  const QString old = page->Text();
  if (!old.isEmpty()) {
    int keep = static_cast<int>(old.size());
    while (keep > 0 && old[keep - 1].unicode() <= 0x20) --keep;
    page->SetSel(keep, static_cast<int>(old.size()) - keep);
    page->ReplaceSel(QStringLiteral("\r\n"));
  }
  page->SetSel(page->TextLength());
  page->ReplaceSel(QString::fromStdString(text));
  if (page->ShowStrColor)
    page->RecolorRange(page->LineStartFrom(caret), page->LineEndFrom(page->SelStart(), false));
}

// Way 2 opens the file as a reference page; any other value opens it as the test being edited.
void EditorMaterialLink::OpenFileInEditor(const std::string& path, int way) {
  if (!editor_) return;
  if (way == 2)
    editor_->OpenRefPage(path);
  else
    editor_->OpenTestIntoEditor(path);
}

// Files of the material windows are shown in the editor's own viewers (the
// text viewer, picture viewers and sound players of a command set made for
// them on first use), with the editor's settings and outside tools.
std::function<bool(const std::string&, const std::string&, bool, const std::string&)> MaterialViewers(
    MainWindowHost& form) {
  // A std::function must be copyable and a unique_ptr is not, so the shared holder lets all copies
  // of the callback use one command set. Each call of MaterialViewers makes a holder of its own.
  auto commands = std::make_shared<std::unique_ptr<MaterialFileCommands>>();
  return [&form, commands](const std::string& displayName, const std::string& file, bool toolsAllowed,
                           const std::string& caption) {
    EditorWindow* editor = FindEditorWindow();
    // False tells the caller that nothing was shown.
    if (!editor) return false;
    if (!*commands) {
      MaterialFileHost host;
      host.viewers = MakeViewerHost(form);
      host.text.programFolder = form.State().Paths.ProgramFolder;
      // Taken from the viewers' host, so that must be filled first.
      host.text.outsideTools = host.viewers.outsideTools;
      *commands = std::make_unique<MaterialFileCommands>(*editor, host);
    }
    return (*commands)->OpenWithViewerTool(displayName, file, toolsAllowed, caption);
  };
}

}  // namespace

QWidget* CreateMaterialInfoWindow(MainWindowHost& form) {
  auto* dialog = new MaterialInfoWindow(form.State().Paths);
  dialog->OpenViewer = MaterialViewers(form);
  dialog->showHelp = [&form] {
    ShowHelpContext(form.State().Paths.ProgramFolder, HelpContextId({.activeWindow = "TFormShowSozaiInfo"}),
                    form.State().ServerFlag);
  };
  return dialog;
}

void ShowEditorMaterialInfo(MainWindowHost& form) {
  EditorWindow* editor = FindEditorWindow();
  if (!editor) return;
  MaterialInfoWindow* dialog = nullptr;
  // A window that already exists is used again before the start-up windows are asked for one.
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* d = dynamic_cast<MaterialInfoWindow*>(w)) dialog = d;
  // The cast is unchecked: the window registered under this order must be a MaterialInfoWindow.
  if (!dialog) dialog = static_cast<MaterialInfoWindow*>(StartupWindow(kMaterialInfoOrder));
  if (!dialog) {
    // Without the start's windows (a window made alone, as tests do): one
    // of its own, kept until the program ends.
    dialog = static_cast<MaterialInfoWindow*>(CreateMaterialInfoWindow(form));
  }
  // The check gets the text as it stands in the editor, with changes not yet saved, and the
  // furigana name straight from the property dialog's box.
  MaterialCheckSource source;
  source.pageText = editor->TestRichEdit()->Text().toStdString();
  source.testVersion = editor->TestRichEdit()->TestVersion;
  source.furiganaName = editor->ParaForm()->edFuriganaFile->text().toStdString();
  source.testFile = editor->EditedTestPath;
  // The source must be handed over first, since exec() returns only when the dialog is closed.
  dialog->FormShow(source);
  dialog->exec();
}

QWidget* CreateMaterialManagerWindow(MainWindowHost& form) {
  MaterialManagerHost host;
  host.paths = form.State().Paths;
  // The flags are read from and written to the working state at each call, at most eight bits of
  // them.
  host.loadFlags = [&form] { return static_cast<std::uint8_t>(form.WorkState().Values.MaterialManagerBits); };
  host.storeFlags = [&form](std::uint8_t flags) { form.WorkState().Values.MaterialManagerBits = flags; };
  host.welcomeGuideStep = [&form](int bits, int step) {
    form.Services().guide->WelcomeGuideStep(bits, step);
  };
  host.mainWindow = &form.Window();
  host.openWithViewer = MaterialViewers(form);
  host.homePage = form.State().Settings.HomePage;
  host.openWebPage = [&form](const std::string& address, const std::string& title) {
    WebPageRequest request;
    request.address = address;
    request.title = title;
    form.OpenWebPage(request);
  };
  host.showHelp = [&form](int id) {
    ShowHelpContext(form.State().Paths.ProgramFolder, id, form.State().ServerFlag);
  };
  // Looked up once, here: the link keeps this result, so an editor made later would not be joined
  // to this manager.
  EditorWindow* editor = FindEditorWindow();
  auto* window = new MaterialManagerWindow(host, std::make_shared<EditorMaterialLink>(editor));
  AttachParcelCommands(*window);
  // The progress message of the scans and corrections over the page shown,
  // or over a dialog the manager opened on top of it.
  auto progress = std::make_shared<ProgressMessage>();
  window->ProgressHook = [window, progress](const std::string& text) {
    if (text.empty()) {
      progress->Close();
    } else if (!progress->Window()) {
      // While the manager runs by exec() it can itself be the active modal widget, so it is told
      // apart from a dialog on top of it. The place is chosen when the message opens and kept
      // until an empty text closes it.
      QWidget* modal = QApplication::activeModalWidget();
      progress->Show(modal && modal != window ? modal : window->pageTabs->currentWidget(), text);
    } else {
      // Only the part after the last blank is renewed: "Scan 12/40" gives "12/40". Without a
      // blank, rfind returns npos, which plus 1 wraps to 0, and the whole text is passed.
      progress->Update(text.substr(text.rfind(' ') + 1));
    }
  };
  if (editor) {
    // The editor's command F9 opens the manager; its other unbuilt
    // commands go on to the seam as before.
    auto previous = editor->commandSeam;
    // The earlier handler is kept and called for all other names, so commands joined before this
    // one still work. The manager is held by plain pointer and must live as long as the editor can
    // send commands.
    editor->commandSeam = [window, previous](const QString& name) {
      if (name == QStringLiteral("mmFolderSeiri")) {
        window->FormShow();
        window->exec();
      } else if (previous) {
        previous(name);
      }
    };
  }
  return window;
}

// This window and the next two take nothing from the main window; the unnamed parameter keeps
// their signature like that of the other create functions.
QWidget* CreateSerialRenameWindow(MainWindowHost&) { return new SerialRenameWindow; }

QWidget* CreateShowResWindow(MainWindowHost&) { return new ResultListDialog; }

QWidget* CreateChooseTestWindow(MainWindowHost&) { return new TestFileChoiceDialog; }

QWidget* CreateCorrectTestWindow(MainWindowHost& form) {
  return new TestMaterialFixDialog(form.State().Paths);
}

}  // namespace pm
