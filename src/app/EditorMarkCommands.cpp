/*
 * Handles four named editor commands: two width conversions, the conversion settings and the
 * deletion settings. CreateFuncDeleteWindow makes the dialog, then JoinEditor puts a handler in
 * the editor's commandSeam, which passes unknown names to the handler it found there. The
 * conversion options live in the work state's Values; ConversionSettings writes them and
 * RunConversion reads them afresh on every run.
 */
#include "app/EditorMarkCommands.h"

#include <QCoreApplication>
#include <QMainWindow>

#include "app/EditorLink.h"
#include "app/MainState.h"
#include "app/MainWindowHost.h"
#include "editor/EditorWindow.h"
#include "editor/funcdelete/FunctionMarkDeletionDialog.h"
#include "editor/widthconv/WidthConvCommand.h"
#include "editor/widthconv/WidthConversionDialog.h"
#include "foundation/testtext/TestTextEdit.h"
#include "markup/FunctionArgumentCheck.h"
#include "workstate/WorkState.h"

namespace pm {

namespace {

// Does nothing without an active page. The callbacks keep that page as a raw pointer, so they are
// valid only while it exists.
void RunConversion(EditorWindow& editor, ShellHost& form, WidthDirection direction) {
  EditPage* page = editor.ActivePage();
  if (!page) return;
  WidthConvPage target;
  target.edit = page->Edit();
  target.canEdit = [&editor] { return editor.CanEditTest(0); };
  target.jumpedByNumber = page->JumpedByNumber;
  target.saveUndoStep = [&editor] { editor.SaveUndoStep(); };
  // The work runs between Show and Close, so the message stays up for as long as the check takes.
  target.withCheckingMessage = [&form, &editor](const std::function<void()>& work) {
    form.WorkState().Progress.Show(&editor, "機能文字を確認しています");
    work();
    form.WorkState().Progress.Close();
  };
  target.refreshGutter = [page] { page->RefreshGutter(); };
  const OperationStateValues& v = form.WorkState().Values;
  // The cast keeps the low eight bits only: a stored 259 would arrive as 3.
  RunWidthConversion(target, direction, static_cast<std::uint8_t>(v.WidthConvertBits), v.WidthKeepChars);
}

void ConversionSettings(EditorWindow& editor, ShellHost& form) {
  WidthConversionDialog dialog(&editor);
  OperationStateValues& v = form.WorkState().Values;
  dialog.WidthConvBits = static_cast<std::uint8_t>(v.WidthConvertBits);
  dialog.NoConvertChars = v.WidthKeepChars;
  dialog.exec();
  // A result of 0 counts as a cancel. Leaving here, before the values are copied back, keeps the
  // stored options as they were.
  if (dialog.ModalResult() == WidthConversionDialog::kModalCancel || dialog.ModalResult() == 0) return;
  v.WidthConvertBits = dialog.WidthConvBits;
  v.WidthKeepChars = dialog.NoConvertChars;
  // The options must be stored by now, because RunConversion takes them from Values and not from
  // the dialog.
  if (dialog.Conversion() == WidthConversionDialog::Run::ToHalf)
    RunConversion(editor, form, WidthDirection::ToHalf);
  if (dialog.Conversion() == WidthConversionDialog::Run::ToFull)
    RunConversion(editor, form, WidthDirection::ToFull);
}

void JoinEditor(EditorWindow& editor, ShellHost& form, FunctionMarkDeletionDialog& deleteSettings) {
  // The leaving step's argument check: はい puts the caret at the faulty
  // argument (the editor selects to the line end); faults let pass stay
  // faulty questions.
  editor.checkFunctionArguments = [&editor](const std::string& text, int& faultQuestion) {
    const ArgumentCheckResult r = CheckFunctionArguments(text, true);
    // faultQuestion is written only when a fault was found; otherwise the caller's value stays.
    // This comes before the error test, so it is also set when the result is false.
    if (!r.faultQuestions.empty()) faultQuestion = r.faultQuestions.front();
    if (!r.error) return false;
    editor.TestRichEdit()->SetSel(r.position);
    return true;
  };
  // Copied before the seam is overwritten and captured by value; a reference would make the new
  // handler call itself.
  auto previous = editor.commandSeam;
  editor.commandSeam = [&editor, &form, &deleteSettings, previous](const QString& name) {
    if (name == QLatin1String("mmRepZenToHan")) {
      RunConversion(editor, form, WidthDirection::ToHalf);
    } else if (name == QLatin1String("mmRepHanToZen")) {
      RunConversion(editor, form, WidthDirection::ToFull);
    } else if (name == QLatin1String("mmRepHanZenSettei")) {
      // Teacher edit mode only (the item is hidden otherwise).
      if (form.State().TeacherEditMode) ConversionSettings(editor, form);
    } else if (name == QLatin1String("mmSetFuncDelete")) {
      deleteSettings.Edit();
    } else if (previous) {
      previous(name);
    }
  };
}

}  // namespace

// Built from the factory flags at the first call. Every caller gets the same object, so a change
// through one reference is seen by the others.
FunctionMarkEraseFlags& EditorFuncDeleteFlags() {
  static FunctionMarkEraseFlags flags = FactoryDeleteFlags();
  return flags;
}

QWidget* CreateFuncDeleteWindow(ShellHost& form) {
  auto* dialog = new FunctionMarkDeletionDialog;
  // The prefix is joined to the name as it stands, so it must bring its own separator: "data/"
  // gives "data/機能文字削除設定.txt".
  dialog->Start(form.State().Paths.SettingsPrefix + "機能文字削除設定.txt", EditorFuncDeleteFlags());
  // The file is written when the program ends.
  QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, dialog,
                   [dialog] { dialog->End(); });
  // The handler refers to this dialog, so the dialog must live as long as the editor can send
  // commands. With no editor yet, the dialog is still returned, but no command is joined.
  if (EditorWindow* editor = FindEditorWindow()) JoinEditor(*editor, form, *dialog);
  return dialog;
}

}  // namespace pm
