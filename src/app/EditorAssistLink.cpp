/*
 * Creates the editor's two assist dialogs and connects them to the editor, the settings and the
 * working state through callbacks. The editor has to exist first, because each create function
 * looks it up once and its callbacks keep that pointer; without an editor they fall back to
 * defaults or do nothing. The function mark dialog comes before the calculation dialog, whose
 * creation ends by joining both to the editor's command seam. The callbacks also hold the main
 * window by reference, so it must outlive them.
 */
#include "app/EditorAssistLink.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QImage>
#include <QMainWindow>
#include <QMimeData>
#include <QPointer>
#include <QToolButton>

#include "app/EditorLink.h"
#include "app/EditorMarkCommands.h"
#include "app/MainState.h"
#include "app/MainWindowHost.h"
#include "app/QuestionMedia.h"
#include "editor/EditorWindow.h"
#include "editor/assist/FunctionMarkAssistDialog.h"
#include "editor/assist/SpecialCalculationAssistDialog.h"
#include "editor/marks/MarkCommands.h"
#include "editor/marks/SetPhraseSettingsWindow.h"
#include "foundation/random/MTRandom.h"
#include "foundation/sound/MediaPlayer.h"
#include "workstate/WorkState.h"

namespace pm {

namespace {

// QPointer turns null when its dialog is destroyed, so the two getters below never return a
// dangling pointer.
QPointer<FunctionMarkAssistDialog> gFuncAssist;
QPointer<SpecialCalculationAssistDialog> gSpeCalAssist;

// The hint of an editor command: a tool button's, else a menu item's.
std::string CommandHint(EditorWindow* editor, const std::string& name) {
  // A tool button decides the hint as soon as it exists, even when its status tip is empty; the
  // menu item is asked only when there is no button.
  if (!editor) return {};
  const QString n = QString::fromStdString(name);
  if (QToolButton* b = editor->ToolButton(n)) return b->statusTip().toStdString();
  if (QAction* a = editor->Action(n)) return a->statusTip().toStdString();
  return {};
}

// A missing editor or menu item counts as unchecked.
bool Checked(EditorWindow* editor, const char* item) {
  QAction* a = editor ? editor->Action(QString::fromUtf8(item)) : nullptr;
  return a && a->isChecked();
}

void SetChecked(EditorWindow* editor, const char* item, bool on) {
  if (QAction* a = editor ? editor->Action(QString::fromUtf8(item)) : nullptr) a->setChecked(on);
}

QString EditorFontName(EditorWindow* editor) {
  return editor ? editor->EditorFont().family() : QStringLiteral("ＭＳ ゴシック");
}

// The mark commands take the names the editor hands its command seam.
void JoinMarkCommands(EditorWindow& editor, MainWindowHost& form, FunctionMarkAssistDialog& func,
                      SpecialCalculationAssistDialog& special) {
  // Shared because the command seam set at the end holds it: the mark commands live as long as
  // that function or a copy of it does.
  auto marks = std::make_shared<MarkCommands>(editor, func, special);
  marks->halfWidthSymbols = [&form] {
    return QString::fromStdString(form.WorkState().Values.AnswerHalfWidthChars);
  };
  marks->splitSymbols = [&form] {
    return QString::fromStdString(form.WorkState().Values.AnswerSplitSymbols);
  };
  // Pictures and sounds go into the material folder.
  marks->material.materialsFolder = form.State().Paths.MaterialsFolder;
  marks->material.pictureExtensions = form.State().Settings.ImageExtensions;
  marks->material.soundExtensions = form.State().Settings.SoundExtensions;
  marks->material.clipboardPicture = [] {
    const QMimeData* data = QApplication::clipboard()->mimeData();
    return data && data->hasImage() ? qvariant_cast<QImage>(data->imageData()) : QImage();
  };
  marks->material.randomLetter = [] {
    const std::string letter = RandomIdStringInRange(1, 10, 35, true);  // A-Z without O
    // The letter A stands in when the random text comes back empty, since front() on an empty
    // string is undefined.
    return letter.empty() ? 'A' : letter.front();
  };
  // Music that plays is paused meanwhile; a paused one is played again.
  marks->pauseBgm = [&form] {
    form.Media().PauseResumeBgm(MediaMode::Playing);
    return true;
  };
  marks->resumeBgm = [&form] { form.Media().PauseResumeBgm(MediaMode::Stopped); };
  // The deletion by the settings of "機能文字削除の設定"; double clicks
  // and caret keys of the pages.
  marks->deleteFlags = [] { return EditorFuncDeleteFlags(); };
  // The calculation button's right click sets the editor's own flag.
  marks->rightClickFlag = [&editor]() -> bool& { return editor.RightClickCal; };
  marks->WatchPages();
  // The fixed phrases and enclosure marks come from their list files.
  marks->settingsPrefix = form.State().Paths.SettingsPrefix;
  marks->listWindow = new SetPhraseSettingsWindow(&special);
  marks->listWindow->DialogShown = [&form](QWidget* w) { return form.DialogShown(w); };
  marks->LoadFixedPhrases(false);
  marks->LoadEnclosureMarks(false);
  // The earlier seam is copied before it is replaced. A name goes to the mark commands first and
  // reaches the earlier seam only when Run returns false; calling editor.commandSeam inside the
  // new function instead would recurse without end.
  auto previous = editor.commandSeam;
  editor.commandSeam = [marks, previous](const QString& name) {
    if (marks->Run(name)) return;
    if (previous) previous(name);
  };
}

}  // namespace

FunctionMarkAssistDialog* FuncAssistWindow() { return gFuncAssist; }
SpecialCalculationAssistDialog* SpeCalAssistWindow() { return gSpeCalAssist; }

QWidget* CreateFuncAssistWindow(MainWindowHost& form) {
  EditorWindow* editor = FindEditorWindow();
  FuncTableSources sources;
  sources.commandHint = [editor](const std::string& name) { return CommandHint(editor, name); };
  const SettingsValues& s = form.State().Settings;
  // These three values are taken once, at creation; CurrentMarks below reads the two marks afresh
  // at each call.
  sources.maxPictureWidth = s.MaxPictureWidth;
  sources.explanationMark = s.ExplanationMark;
  sources.memoriseMark = s.MemoriseMark;
  auto* dialog = new FunctionMarkAssistDialog(sources);
  // The five switches live in the editor's menu items and the two symbol texts in the working
  // state; WriteOptions puts them back in the same places.
  dialog->ReadOptions = [editor, &form] {
    AssistOptions o;
    o.always = Checked(editor, "tbpAssistAlways");
    o.paraOnly = Checked(editor, "tbpAssistParaOnly");
    o.caretIn = Checked(editor, "tbpCaretIn");
    o.halfWidth = Checked(editor, "tbpKigouHankaku");
    o.split = Checked(editor, "tbpKigouBunkatu");
    o.halfWidthSymbols = form.WorkState().Values.AnswerHalfWidthChars;
    o.splitSymbols = form.WorkState().Values.AnswerSplitSymbols;
    return o;
  };
  dialog->WriteOptions = [editor, &form](const AssistOptions& o) {
    SetChecked(editor, "tbpAssistAlways", o.always);
    SetChecked(editor, "tbpAssistParaOnly", o.paraOnly);
    // The third choice follows from the other two: it is checked only when both are off, so always
    // = true with paraOnly = false unchecks it.
    SetChecked(editor, "tbpAssistNoUse", !o.always && !o.paraOnly);
    SetChecked(editor, "tbpCaretIn", o.caretIn);
    SetChecked(editor, "tbpKigouHankaku", o.halfWidth);
    SetChecked(editor, "tbpKigouBunkatu", o.split);
    form.WorkState().Values.AnswerHalfWidthChars = o.halfWidthSymbols;
    form.WorkState().Values.AnswerSplitSymbols = o.splitSymbols;
  };
  dialog->SampleFontName = [editor] { return EditorFontName(editor); };
  dialog->BodyColour = [&form] {
    const QColor c = form.State().Settings.EditorTextColour;
    return c.isValid() ? c : QColor(Qt::black);
  };
  dialog->CurrentMarks = [&form] {
    return std::make_pair(form.State().Settings.ExplanationMark, form.State().Settings.MemoriseMark);
  };
  dialog->ShowHelp = [editor] {
    if (editor) editor->Host().showHelp("TFormFuncAssist");
  };
  dialog->DialogShown = [&form](QWidget* w) { return form.DialogShown(w); };
  // "表示" runs the editor's material-file command on box A.
  dialog->OpenMaterialFile = [editor] {
    // The seam is looked up at the call, so the command passes through the mark commands once they
    // are joined, although that happens after this dialog is made.
    if (editor) editor->commandSeam(QStringLiteral("bbOpenFN"));
  };
  gFuncAssist = dialog;
  return dialog;
}

QWidget* CreateSpeCalAssistWindow(MainWindowHost& form) {
  EditorWindow* editor = FindEditorWindow();
  auto* dialog = new SpecialCalculationAssistDialog;
  dialog->SampleFontName = [editor] { return EditorFontName(editor); };
  dialog->BodyColour = [&form] {
    const QColor c = form.State().Settings.EditorTextColour;
    // An unset colour is invalid in Qt, so the text falls back to black.
    return c.isValid() ? c : QColor(Qt::black);
  };
  dialog->PageBackground = [&form] {
    const QColor c = form.State().Settings.EditorBackColour;
    return c.isValid() ? c : QColor(Qt::white);
  };
  dialog->ShowHelp = [editor] {
    if (editor) editor->Host().showHelp("TFormSpeCalAssist");
  };
  dialog->DialogShown = [&form](QWidget* w) { return form.DialogShown(w); };
  if (editor) {
    // The brace box is bit 8 of the player's editor options: taken when the
    // editor takes a player's options, kept in the editor's high bits for
    // its leaving step to store.
    auto appliedFor = std::make_shared<std::string>("\x01");
    dialog->BeforeShow = [editor, dialog, appliedFor] {
      const std::string player = editor->Host().currentPlayerCode();
      // Bits are taken over only when the player code differs from the last one applied; showing
      // the dialog again for the same player leaves the box alone. The starting value is not
      // empty, so an empty player code is applied at the first show too.
      if (*appliedFor == player) return;
      *appliedFor = player;
      dialog->cbAddBraces->setChecked(editor->optionHighBits_ & 0x100);
    };
    QObject::connect(dialog->cbAddBraces, &QCheckBox::toggled, dialog, [editor](bool on) {
      // Clears bit 8 and sets it again if the box is on, leaving the other bits alone: 0x300
      // becomes 0x200 when switched off and 0x300 again when switched on.
      editor->optionHighBits_ = (editor->optionHighBits_ & ~0x100) | (on ? 0x100 : 0);
    });
  }
  gSpeCalAssist = dialog;
  // The join needs the editor and both dialogs, and this is the one place that does it, so the
  // function mark dialog must already be made.
  if (editor && gFuncAssist) JoinMarkCommands(*editor, form, *gFuncAssist, *dialog);
  return dialog;
}

}  // namespace pm
