#include "app/EditorLink.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QMainWindow>
#include <QPointer>

#include "app/MainScreen.h"
#include "app/MainState.h"
#include "app/MainWindowHost.h"
#include "app/MaterialManagerLink.h"
#include "app/StartupWindows.h"
#include "app/TestChoice.h"
#include "app/WorkStateLink.h"
#include "editor/EditorWindow.h"
#include "foundation/services/TestTextFindings.h"
#include "foundation/services/WebPages.h"
#include "foundation/testtext/TestTextEdit.h"
#include "markup/LoadedTest.h"
#include "neighbours/Neighbours.h"
#include "players/ClassNames.h"
#include "settings/SettingsFile.h"
#include "testselect/RunModes.h"
#include "workstate/HistoryFiles.h"
#include "workstate/WorkState.h"

namespace pm {

namespace {
QPointer<EditorWindow> gEditor;
}  // namespace

EditorHost MakeEditorHost(MainWindowHost& form) {
  EditorHost host;
  host.paths = form.State().Paths;
  host.settings = [&form] { return form.State().Settings; };
  host.teacherEditMode = [&form] { return form.State().TeacherEditMode; };
  host.mainWindowGeometry = [&form] { return form.Window().geometry(); };
  host.minimizeApplication = [&form] { form.Window().showMinimized(); };
  // TODO(pelmora): the editor's faulty questions reach the loader when
  // OpenTest takes them (LoadTestSource::editorErrors).
  host.openTest = [&form](const std::string& text, const std::vector<int>&) {
    return form.TestChoice().OpenTest(text, false);
  };
  // TODO(pelmora): the player's operation state is saved here when the
  // working state offers SaveOperationState.
  host.leaveTeacherEditMode = [&form] {
    form.State().TeacherEditMode = false;
    if (form.Screen()) form.Screen()->cbPassword->setChecked(false);
  };
  host.currentPlayerCode = [&form] { return form.State().CurrentUser.PlayerCode; };
  host.currentPlayerName = [&form] { return form.State().CurrentUser.Name; };
  // The property dialog's school years: the main window's list without
  // its first item ("全学年").
  host.schoolYears = [&form] {
    std::vector<std::string> years;
    if (form.Screen())
      for (int i = 1; i < form.Screen()->recordGradeCombo->count(); ++i)
        years.push_back(form.Screen()->recordGradeCombo->itemText(i).toStdString());
    if (years.empty())
      for (std::size_t i = 1; i < YearNames.size(); ++i) years.push_back(YearNames[i]);
    return years;
  };
  // The property dialog's "参照" of the player: the player window as a
  // plain chooser.
  host.choosePlayer = [&form] { return ChoosePlayerName(form); };
  host.setTestPath = [&form](const std::string& path) { form.Test().testPath = path; };
  host.setModes = [&form](bool check, bool practice) {
    form.State().CheckMode = check;
    form.State().PracticeMode = practice;
    form.Mode().checkMode = check;
    form.Mode().practiceMode = practice;
  };
  host.closeTest = [&form] { form.TestChoice().CloseTest({}, true); };
  host.checkOpenTestExists = [&form] { form.CheckOpenTestExists(); };
  host.showSettingsWindow = [&form] {
    auto& show = form.Services().editor->showSettingsWindow;
    return show ? show() : 2;
  };
  host.openWebPage = [&form](const std::string& address, const std::string& title) {
    WebPageRequest request;
    request.address = address;
    request.title = title;
    form.OpenWebPage(request);
  };
  // The player's editor values of the operation state, the edit button's
  // picture and the teacher-mode toggle of the working state.
  host.highlightBits = [&form] { return form.WorkState().Values.EditorHighlightBits; };
  host.setHighlightBits = [&form](int bits) { form.WorkState().Values.EditorHighlightBits = bits; };
  host.editorOptionBits = [&form] { return form.WorkState().Values.EditorInputBits; };
  host.setEditorOptionBits = [&form](int bits) { form.WorkState().Values.EditorInputBits = bits; };
  host.setEditorButtonGlyph = [&form](bool teacher) { SetEditorButtonGlyph(form, teacher ? 1 : 0); };
  host.toggleTeacherEditMode = [&form] { ToggleTeacherEditMode(form, 1); };
  // "テスト素材確認" of the property dialog: the material check of the live text.
  host.showMaterialInfo = [&form] { ShowEditorMaterialInfo(form); };
  return host;
}

QWidget* CreateEditorWindow(MainWindowHost& form) {
  auto* editor = new EditorWindow(MakeEditorHost(form));
  gEditor = editor;
  EditorServices& services = *form.Services().editor;
  services.openEditor = [editor, &form](bool) {
    editor->ShowModalEditor();
    // The main mode for what the editor handed over, as the check button
    // sets it up: a test written in the editor is shown (or waits for
    // Enter) as one chosen with the test-choice button.
    TestChooser& choice = form.TestChoice();
    if (choice.modeButtonClick)
      choice.modeButtonClick(static_cast<int>(RunModes::Sender::Editor));
    else if (!form.Test().testPath.empty() || !form.Test().questionTable.empty())
      choice.ApplyCurrentMode();
  };
  services.editedFilePath = [editor] { return editor->EditedTestPath; };
  services.isActiveWindow = [editor] { return editor->isVisible() && editor->isActiveWindow(); };
  services.clearEditedTest = [editor] { editor->ClearEditedTest(false); };
  form.WorkState().loadTestIntoEditor = [editor](const std::string& path) {
    editor->OpenTestIntoEditor(path);
  };
  // The main window's callers (a test, player or mode change, the close)
  // ask the editor's own save question.
  TestChooser& choice = form.TestChoice();
  choice.confirmSaveIfModified = [editor](const std::string& question, bool) {
    return editor->ConfirmSaveIfModified(true, question, false);
  };
  choice.editorTextModified = [editor] { return editor->TestRichEdit()->SavedCheck(1); };
  choice.editorHasFileName = [editor] { return !editor->EditedTestPath.empty(); };
  // The mode buttons work on the editor's questions when its test has no
  // file yet.
  if (auto* modes = form.Window().findChild<RunModes*>())
    modes->editorHasQuestionLines = [editor] {
      return CountQuestionLines(editor->TestRichEdit()->Text().toStdString()) > 0;
    };
  // The recent-file pop-ups the main window writes back at closing, and the
  // outside tools of the settings file in effect.
  form.WorkState().recentFileMenus = [editor] {
    const auto hints = editor->HistoryMenuHints();
    RecentFileMenus menus;
    menus.reopen = hints[0];
    menus.reopenWip = hints[1];
    menus.reopenRefer = hints[2];
    return menus;
  };
  editor->outsideTools = [&form] {
    std::vector<std::string> tools;
    const std::string& file = form.State().CurrentSettingsFile.empty()
                                  ? form.State().Paths.StandardSettingsFile
                                  : form.State().CurrentSettingsFile;
    if (const auto ini = ReadSettingsFile(file))
      for (const auto& [key, value] : ini->KeyLines(section::kTools)) tools.push_back(value);
    return tools;
  };
  editor->BuildToolsMenu();
  return editor;
}

void JoinEditorWindow(MainWindowHost& form) {
  // Until the editor is made these make it and hand on to its own (which
  // replace them); what else the main window asks of it has the answers of
  // an editor that holds nothing.
  // (The making replaces the function running: nothing of it is used after.)
  form.Services().editor->openEditor = [&form](bool teacherEditMode) {
    EditorServices* services = form.Services().editor.get();
    if (StartupWindow(kEditorOrder) && services->openEditor) services->openEditor(teacherEditMode);
  };
  form.WorkState().loadTestIntoEditor = [&form](const std::string& path) {
    WorkingState* work = &form.WorkState();
    const std::string file = path;
    if (StartupWindow(kEditorOrder) && work->loadTestIntoEditor) work->loadTestIntoEditor(file);
  };
}

EditorWindow* FindEditorWindow() { return gEditor; }

}  // namespace pm
