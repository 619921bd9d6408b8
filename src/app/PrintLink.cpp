#include "app/PrintLink.h"

#include <QApplication>
#include <QFileInfo>
#include <QMainWindow>
#include <QPushButton>

#include "app/MainScreen.h"
#include "app/MainState.h"
#include "app/MainWindowHost.h"
#include "app/MediaViewersLink.h"
#include "app/RunCourse.h"
#include "app/TestChoice.h"
#include "app/WorkStateLink.h"
#include "foundation/controls/FileDialogs.h"
#include "foundation/platform/Messages.h"
#include "foundation/services/HelpContext.h"
#include "markup/LoadedTest.h"
#include "markup/TestLoader.h"
#include "testrun/RunState.h"
#include "testrun/worksheet/print/PrintSettingsFile.h"
#include "testrun/worksheet/print/WorksheetPrintWindow.h"
#include "workstate/WorkState.h"

namespace pm {

namespace {

WorksheetPrintWindow* FindPrintWindow() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* print = qobject_cast<WorksheetPrintWindow*>(w)) return print;
  return nullptr;
}

}  // namespace

bool IsPrintServer(const MainState& state) { return state.Settings.PrintOnClient || state.ServerFlag; }

QWidget* CreatePrintWindow(MainWindowHost& form) {
  auto* print = new WorksheetPrintWindow;
  MainState& s = form.State();
  print->settingsFile = PrintSettingsFilePath(s.Paths.SettingsPrefix);
  print->mayPrint = IsPrintServer(s);
  print->currentPlayerName = [&form] {
    const std::string name = form.State().CurrentUser.Name;
    return name.empty() ? std::string("プレイヤー選択") : name;
  };
  print->pdfFileName = [print] {
    SaveFileDialog dialog(print);
    dialog.Title = "PDFファイルに印刷";
    dialog.Filter = "PDFファイル (*.pdf)|*.pdf";
    dialog.DefaultExt = "pdf";
    return dialog.Execute() ? dialog.FileName : std::string();
  };
  print->ShowHelp = [&form] {
    ShowHelpContext(form.State().Paths.ProgramFolder, HelpContextId({.activeWindow = "TFormPrint"}),
                    form.State().ServerFlag);
  };
  // The worksheets are made from the open test (or the editor's text) with
  // the question display's state, which is shown again afterwards.
  auto* context = new WorksheetContext;
  QObject::connect(print, &QObject::destroyed, [context] { delete context; });
  context->converted.test = &form.Test();
  context->converted.settings = LoadSettingsOf(s);
  context->converted.textFontSize = s.Settings.TextFontSize;
  context->fallbackTempFolder = s.Paths.PicturesSoundsFolder;
  context->showProgress = [&form, print](const std::string& text) {
    form.WorkState().Progress.Show(print, text);
  };
  context->updateProgress = [&form](const std::string& text) { form.WorkState().Progress.Update(text); };
  context->closeProgress = [&form] { form.WorkState().Progress.Close(); };
  print->context = context;
  // The test's opening sets the range (the test choice's print range).
  form.TestChoice().setPrintRange = [print](int count) { print->SetQuestionCount(count); };
  QObject::connect(form.Screen()->bbPrint, &QPushButton::clicked, print, [&form] { bbPrintClick(form); });
  // The preview's "拡大" shows a page in the main window's picture viewer.
  print->previewShown = [&form](PrintPreviewWindow& preview) { ShowPreviewWithViewer(form, preview); };
  // At creation, the blank player's settings.
  print->LoadPrintSettings("プレイヤー選択");
  return print;
}

void LoadPrintSettingsOf(MainWindowHost& form, const std::string& playerName) {
  if (WorksheetPrintWindow* print = FindPrintWindow()) {
    print->mayPrint = IsPrintServer(form.State());
    print->LoadPrintSettings(playerName);
  }
}

void bbPrintClick(MainWindowHost& form) {
  WorksheetPrintWindow* print = FindPrintWindow();
  if (!print) return;
  MainState& s = form.State();
  form.StopQuestionSound();
  // Only the server prints.
  print->mayPrint = IsPrintServer(s);
  if (!print->mayPrint) {
    ShowNotice("サーバーではないので，プリント印刷はできません。");
    return;
  }
  // There must be a text to print: the open test or the editor's.
  const bool editorHasText = print->source.editorText && print->source.editorText().has_value();
  if (form.Test().testPath.empty() && !editorHasText) {
    ShowNotice("印刷する本文がありません。\r\n\r\nテストを選択するか，編集モードで本文を入力して下さい。");
    return;
  }
  // Printing is the teacher's: the edit password is asked for.
  if (!s.TeacherEditMode) {
    ToggleTeacherEditMode(form, 1);
    if (!s.TeacherEditMode) return;
  }
  // The print window for the open test, named in its caption.
  print->source.testPath = form.Test().testPath;
  print->setWindowTitle(QStringLiteral("プリント印刷 ～ ") +
                        QFileInfo(QString::fromStdString(form.Test().testPath)).completeBaseName());
  print->exec();
  // The answer box leaves its focused state, and a running question is
  // shown again (the pages used the question display's state).
  RunCourse& course = form.Course();
  course.memoAnsExit(nullptr);
  if (course.AnswerBoxState.Mode == 1) course.ShowPosition(form.Run().RunIndex, true);
}

}  // namespace pm
