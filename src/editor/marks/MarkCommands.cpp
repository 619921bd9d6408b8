/*
 * Carries out mark commands by name. Run first serves the names that have a flow of their own and
 * looks the rest up in a table of mark texts. The text of a new mark passes through one of the two
 * assist methods, which give back the default text, the dialog's result, or an empty string that
 * ends the command. The page is then changed in a fixed order: SaveUndoStep, ReplaceSel,
 * AfterChange. CanEditTest has to be asked before that, because the inserting methods do not ask
 * it themselves.
 */
#include "editor/marks/MarkCommands.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QToolButton>

#include "editor/EditPage.h"
#include "editor/EditorText.h"
#include "editor/EditorWindow.h"
#include "editor/assist/FunctionMarkAssistDialog.h"
#include "editor/assist/SpecialCalculationAssistDialog.h"
#include "editor/marks/EncloseSelection.h"
#include "editor/marks/FuriganaCommands.h"
#include "editor/marks/FuriganaInputDialog.h"
#include "foundation/controls/FileDialogs.h"
#include "foundation/controls/SoundOpenDialog.h"
#include "foundation/platform/Messages.h"
#include "foundation/testtext/TestTextEdit.h"
#include "markup/calc/CalcBrackets.h"
#include "markup/calc/CalcRandom.h"

namespace pm {

namespace {

// The commands that insert or enclose one mark. The picture, sound and
// picture-character flows need the material import and are not here.
const MarkCommand kCommands[] = {
    {"pmRND", 0, "{RND,}", nullptr},
    {"pmCAL", 1, "{CAL}", nullptr},
    {"pmJunfudou", 4, "{順不同}", nullptr},
    {"pmJisuu", 5, "{ヒント}", nullptr},
    {"pmNarabe", 6, "{並べ替え}", nullptr},
    {"tbpBirth", 7, "{誕生日,}", nullptr},
    {"pmRET", 9, "{RET}", nullptr},
    {"pmBekkai", 10, ";", nullptr},
    {"pmHittou", 11, "{必答}", nullptr},
    {"pmTyping", 12, "{タイピング}", nullptr},
    {"tbpKaisetu", 13, "{解説}", nullptr},
    {"tbpAnki", 14, "{暗記}", nullptr},
    {"pmKaitou", 15, "[", "]"},
    {"pmSitatuki", 16, "_{", "}"},
    {"pmUetuki", 17, "^{", "}"},
    {"tbpKakomiKinou", 18, "{", "}"},
    {"tbpKakomiKeisan", 19, "(", ")"},
    {"tbpKakomiBig", 20, "{B}", "{/B}"},
    {"tbpMojiretu", 21, "{文字列,}", nullptr},
    {"tbpGenzai", 22, "{現在,}", nullptr},
    {"tbpNenrei", 23, "{年齢,}", nullptr},
    {"tbpKakomiWeb", 26, "{WEB}", "{/WEB}"},
};

// The variants of the two buttons with a menu, with the caption each gives
// its button.
struct Variant {
  const char* item;
  const char* caption;
};
// Table order matters to neither caption nor command here; the names must match rows of kCommands,
// since Run sets these captions only after it has found the row.
const Variant kEnclosureVariants[] = {
    {"tbpKakomiKinou", "{ }"}, {"tbpKakomiKeisan", "( )"}, {"tbpKakomiBig", "{B}"}, {"tbpKakomiWeb", "{W"}};
// tbpMojiPic has no row in kCommands: Run serves it in a branch of its own, which sets caption and
// check mark itself.
const Variant kSpecialCharVariants[] = {{"tbpKaisetu", "解説\nﾏｰｸ"},  {"tbpAnki", "暗記\nﾏｰｸ"},
                                        {"tbpMojiPic", "画像\n文字"}, {"tbpMojiretu", "文字\n列"},
                                        {"tbpGenzai", "現在"},        {"tbpNenrei", "年齢"},
                                        {"tbpBirth", "誕生\n日"}};

// For an enclosure both halves are joined, so tbpKakomiBig gives "{B}{/B}"; an insertion gives its
// text alone. The result serves as the assist's default text.
QString BareText(const MarkCommand& c) {
  return c.right ? QString::fromUtf8(c.text) + QString::fromUtf8(c.right) : QString::fromUtf8(c.text);
}

}  // namespace

// A linear search with an exact, case-sensitive match. The pointer leads into the static table, so
// it stays valid and must not be deleted.
const MarkCommand* FindMarkCommand(const QString& item) {
  for (const MarkCommand& c : kCommands)
    if (item == QLatin1String(c.item)) return &c;
  return nullptr;
}

// The hooks set here capture the editor by reference, and both assist dialogs are kept as
// references, so all three must outlive this object.
MarkCommands::MarkCommands(EditorWindow& editor, FunctionMarkAssistDialog& funcAssist,
                           SpecialCalculationAssistDialog& specialAssist)
    : editor_(editor),
      pictureOpen_(&editor,
                   [](OpenPictureDialog& d) { d.Filter = "画像ファイル (*.jpg;*.bmp)|*.jpg;*.bmp"; }),
      soundOpen_(&editor, [](OpenSoundDialog& d) { d.Filter = "音声ファイル (*.mp3;*.wav)|*.mp3;*.wav"; }),
      pictureSave_(&editor,
                   [](SaveFileDialog& d) {
                     d.Filter = "JPEG (*.jpg)|*.jpg|ビットマップ (*.bmp)|*.bmp";
                     d.DefaultExt = "jpg";
                   }),
      soundSave_(&editor,
                 [](SaveFileDialog& d) {
                   d.Filter = "音声ファイル (*.mp3;*.wav)|*.mp3;*.wav";
                   d.DefaultExt = "mp3";
                 }),
      func_(funcAssist),
      special_(specialAssist) {
  shiftHeld = [] { return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier); };
  furiganaFilePath = [&editor] { return editor.FuriganaFile; };
  // showFileInViewer is tested at each call, not once here, so the editor may receive its viewer
  // after this object is built.
  openWithViewerTool = [&editor](const std::string& path, const QString& caption) {
    if (editor.showFileInViewer)
      editor.showFileInViewer(path, false, caption.toStdString());
    else
      ShowTextFileStandIn(editor, path, caption);
  };
  // material keeps pointers to members of this object, so they are good only as long as the object
  // lives and stays in place.
  material.pictureSaveDialog = &pictureSave_;
  material.soundSaveDialog = &soundSave_;
  halfWidthSymbols = [] { return QStringLiteral("，、；"); };
  splitSymbols = [] { return QStringLiteral(" ,.!?\":"); };
}

MarkCommands::~MarkCommands() = default;

std::string MarkCommands::RelativeMaterialPath(const std::string& path, const char* kind) const {
  return MarkRelativePath(material.materialsFolder + "/" + kind, path);
}

// The shared last step of the picture and sound commands. The undo step is taken before ReplaceSel
// so that it holds the text without the mark.
void MarkCommands::InsertMaterialMark(const QString& text) {
  EditPage* page = editor_.ActivePage();
  editor_.SaveUndoStep();
  TestTextEdit* e = page->Edit();
  // Five-line tests (version 0) take no marks.
  if (e->TestVersion >= 1 && e->TestVersion <= 9) e->ReplaceSel(text);
  AfterChange(page);
}

namespace {
// The comma separates the arguments of a mark, so a file name holding one must be quoted to remain
// one argument: a,b.jpg gives {PIC,"a,b.jpg"}, while a.jpg gives {PIC,a.jpg}.
QString QuoteIfComma(const QString& text) {
  return text.contains(QLatin1Char(',')) ? QLatin1Char('"') + text + QLatin1Char('"') : text;
}
}  // namespace

// Runs from the file dialog through the import and the assist to the insertion. A refusal, a
// cancelled dialog or an empty import path returns before the page is touched.
void MarkCommands::tbtPICClick(bool pictureCharacter) {
  if (!editor_.CanEditTest(0)) return;
  editor_.RestrictDialogFolders();
  pictureOpen_->Title = "画像ファイルを開く";
  // The default folder is set only while none is there, so a folder the dialog already holds is
  // kept.
  if (pictureOpen_->InitialDir.empty()) pictureOpen_->InitialDir = material.materialsFolder + "/画像";
  if (!pictureOpen_->Execute()) return;
  const std::string chosen =
      RestoreExtensionDot(pictureOpen_->FileName, material.pictureExtensions, material.soundExtensions);
  const std::string path = ImportMaterialFile(chosen, material);
  if (path.empty()) return;
  const QString rel = QString::fromStdString(RelativeMaterialPath(path, "画像"));
  const QString text = pictureCharacter ? QLatin1Char('{') + QuoteIfComma(rel) + QLatin1Char('}')
                                        : QStringLiteral("{PIC,") + QuoteIfComma(rel) + QLatin1Char('}');
  // rel goes in unquoted as the argument because RunFunctionAssist quotes it for its box; passing
  // the quoted form would quote a name with a comma twice.
  const QString result = RunFunctionAssist(pictureCharacter ? 8 : 2, text, rel);
  if (result.isEmpty()) return;
  InsertMaterialMark(result);
}

void MarkCommands::tbtSNDClick() {
  if (!editor_.CanEditTest(0)) return;
  // The music stays paused while the dialog and the assist are open and
  // comes back however the command ends.
  const bool paused = pauseBgm();
  // The destructor resumes the music on every return below, after the insertion too, but only when
  // pauseBgm reported that it paused something. The edit test comes earlier, so a refused command
  // never interrupts the music.
  struct Resume {
    std::function<void()> resume;
    bool on;
    ~Resume() {
      if (on) resume();
    }
  } resume{resumeBgm, paused};
  editor_.RestrictDialogFolders();
  soundOpen_->Title = "音声ファイルを開く";
  if (soundOpen_->InitialDir.empty()) soundOpen_->InitialDir = material.materialsFolder + "/音声";
  if (!soundOpen_->Execute()) return;
  const std::string chosen =
      RestoreExtensionDot(soundOpen_->FileName, material.pictureExtensions, material.soundExtensions);
  const std::string path = ImportMaterialFile(chosen, material);
  if (path.empty()) return;
  const QString rel = QString::fromStdString(RelativeMaterialPath(path, "音声"));
  const QString result =
      RunFunctionAssist(3, QStringLiteral("{SND,") + QuoteIfComma(rel) + QLatin1Char('}'), rel);
  if (result.isEmpty()) return;
  InsertMaterialMark(result);
}

void MarkCommands::PasteClipboardPicture() {
  if (!editor_.CanEditTest(0)) return;
  // The empty file name makes the import take the clipboard picture. No assist follows: the mark
  // goes in as built here.
  const std::string path = ImportMaterialFile(std::string(), material);
  if (path.empty()) return;
  const QString rel = QString::fromStdString(RelativeMaterialPath(path, "画像"));
  InsertMaterialMark(QStringLiteral("{PIC,") + QuoteIfComma(rel) + QLatin1Char('}'));
}

// An action the editor does not have counts as unchecked, so a missing option is simply off.
bool MarkCommands::Checked(const char* item) const {
  QAction* a = editor_.Action(QString::fromUtf8(item));
  return a && a->isChecked();
}

// With tbpAssistAlways the dialog opens for every kind, with tbpAssistParaOnly only for kinds that
// have arguments; otherwise the default text comes back and the dialog is not touched. Callers
// must treat an empty result as cancelled.
QString MarkCommands::RunFunctionAssist(int kind, const QString& defaultText, const QString& argument) {
  const bool show =
      Checked("tbpAssistAlways") || (Checked("tbpAssistParaOnly") && FuncKindHasArguments(kind));
  if (!show) return defaultText;
  func_.AssistKind = kind;
  func_.EditExisting = false;
  // The test is for null, not empty: a caller that leaves the argument out keeps the box as it is,
  // while an empty but non-null string would clear it.
  if (!argument.isNull()) {
    // An argument holding a comma goes in quoted.
    func_.edArgumentA->setText(
        argument.contains(QLatin1Char(',')) ? QLatin1Char('"') + argument + QLatin1Char('"') : argument);
  }
  if (func_.Execute() != KeyPreviewDialog::kModalOk) return {};
  return QString::fromStdString(func_.AssistResult);
}

// Either assist option opens this dialog; unlike RunFunctionAssist, there is no test of whether
// the kind has arguments.
QString MarkCommands::RunSpecialCalcAssist(const QString& defaultText) {
  if (!Checked("tbpAssistAlways") && !Checked("tbpAssistParaOnly")) return defaultText;
  special_.EditExisting = false;
  if (special_.Execute() != KeyPreviewDialog::kModalOk) return {};
  return QString::fromStdString(special_.AssistResult);
}

// Must follow the text change and any SetSel, because the range to recolour is taken from the
// caret's present line. The focus goes back to the text so that typing can go on after a button or
// dialog.
void MarkCommands::AfterChange(EditPage* page) {
  TestTextEdit* e = page->Edit();
  if (e->ShowStrColor) e->RecolorRange(e->CaretLineStart(false), e->CaretLineEnd(true));
  page->RefreshGutter();
  e->setFocus();
}

void MarkCommands::InsertText(EditPage* page, const QString& text) {
  editor_.SaveUndoStep();
  TestTextEdit* e = page->Edit();
  e->ReplaceSel(text);
  AfterChange(page);
}

// Expects the caller to have asked CanEditTest, as Run does.
void MarkCommands::EnclosePage(const QString& left, const QString& right, bool shift) {
  EditPage* page = editor_.ActivePage();
  TestTextEdit* e = page->Edit();
  EncloseOptions o;
  o.shift = shift;
  o.caretIn = Checked("tbpCaretIn");
  o.halfWidth = Checked("tbpKigouHankaku");
  o.split = Checked("tbpKigouBunkatu");
  o.halfWidthSymbols = halfWidthSymbols();
  o.splitSymbols = splitSymbols();
  // Read before ReplaceSel moves the selection. EncloseSelection counts from the start of its own
  // result, so with start 10, selStart 1 and selLength 3 the new selection is SetSel(11, 3).
  const int start = e->SelStart();
  const EncloseResult r = EncloseSelection(e->SelText(), left, right, o);
  editor_.SaveUndoStep();
  e->ReplaceSel(r.text);
  e->SetSel(start + r.selStart, r.selLength);
  AfterChange(page);
}

void MarkCommands::tbtCALClick() {
  // A reference, not a copy: clearing it below clears the flag at its owner, be that the editor's
  // button or RightClickCal.
  bool& rightClick = rightClickFlag ? rightClickFlag() : RightClickCal;
  // Kept in a variable of its own because the flag is cleared before the caret step at the end
  // needs the answer.
  const bool special = rightClick || (shiftHeld && shiftHeld());
  if (!editor_.CanEditTest(0)) {
    rightClick = false;
    return;
  }
  QString text;
  if (special)
    text = RunSpecialCalcAssist(QString::fromStdString(special_.LastSpecialCall));
  else
    text = RunFunctionAssist(1, QStringLiteral("{CAL}"));
  // Cleared before the test for a cancelled assist, so that the next plain click is not taken for
  // a special one.
  rightClick = false;
  if (text.isEmpty()) return;
  EditPage* page = editor_.ActivePage();
  InsertText(page, text);
  // The caret between the parentheses of a call written with them.
  if (special && Checked("tbpCaretIn") && IsSpecialFunction(special_.SpecialCalcKind) &&
      text.endsWith(QStringLiteral("()"))) {
    TestTextEdit* e = page->Edit();
    // One step back from the end of the inserted text: after "()" ending at 20 the caret stands at
    // 19.
    e->SetSel(e->SelStart() - 1);
  }
}

void MarkCommands::pmCalcPasteClick() {
  QString formula = QApplication::clipboard()->text();
  if (formula.isEmpty()) {
    PlayBeep(Beep::Information);
    ShowMessage(MsgKind::Warning, "数式をコピーした後に実行して下さい。");
    return;
  }
  // The paste changes the text like every other command: a read-only page
  // is left alone, and the paste can be undone.
  if (!editor_.CanEditTest(0)) return;
  // "1+2" becomes "1+2={CAL}". "1+2=" first becomes "1+2=={CAL}", and the loop below brings it
  // back to one equals sign. The loop repeats because one pass over a longer run, such as four
  // signs, still leaves two; each pass shortens the text, so it ends.
  if (!formula.contains(QStringLiteral("{CAL"))) formula += QStringLiteral("={CAL}");
  while (formula.contains(QStringLiteral("=="))) formula.replace(QStringLiteral("=="), QStringLiteral("="));
  std::string text = formula.toStdString();
  // Works on the string in place, so what is inserted is the expanded text and not the formula as
  // copied.
  ExpandCalcBrackets(text, SharedCalcRandom());
  InsertText(editor_.ActivePage(), QString::fromStdString(text));
}

// The result says whether the name is known, not whether text changed: a cancelled or refused
// command still returns true. The order of the tests counts, since pmCAL also has a table row and
// must be caught before the lookup to reach its special calculations.
bool MarkCommands::Run(const QString& name) {
  // The buttons with a menu of variants run the checked one.
  if (name == QLatin1String("pmKakomi")) {
    tbtEnclosureClick();
    return true;
  }
  if (name == QLatin1String("pmTeikei")) {
    tbtFixedPhraseClick();
    return true;
  }
  if (name == QLatin1String("tbpTeikeiSettei")) {
    LoadFixedPhrases(true);
    return true;
  }
  if (name == QLatin1String("tbpKakomiSettei")) {
    tbpEnclosureSettingsClick();
    return true;
  }
  if (name == QLatin1String("pmSpeMoji")) {
    // The first checked variant in table order runs through Run again. No variant is named
    // pmSpeMoji, so this goes one level deep.
    for (const Variant& v : kSpecialCharVariants)
      if (Checked(v.item)) return Run(QString::fromUtf8(v.item));
    return true;
  }
  if (name == QLatin1String("pmPIC")) {
    tbtPICClick(false);
    return true;
  }
  if (name == QLatin1String("tbpMojiPic")) {
    if (QToolButton* b = editor_.ToolButton(QStringLiteral("tbtSpeMoji")))
      b->setText(QStringLiteral("画像\n文字"));
    if (QAction* a = editor_.Action(name)) a->setChecked(true);
    tbtPICClick(true);
    return true;
  }
  if (name == QLatin1String("pmSND")) {
    tbtSNDClick();
    return true;
  }
  if (name == QLatin1String("ImportMaterialFile")) {
    PasteClipboardPicture();
    return true;
  }
  if (name == QLatin1String("tbpReAssist")) {
    tbpReAssistClick();
    return true;
  }
  if (name == QLatin1String("pmDelFunc") || name == QLatin1String("mmFuncDelete")) {
    pmDelFuncClick();
    return true;
  }
  if (RunFurigana(name)) return true;
  if (name == QLatin1String("pmCAL")) {
    tbtCALClick();
    return true;
  }
  if (name == QLatin1String("pmCalcPaste")) {
    pmCalcPasteClick();
    return true;
  }
  const MarkCommand* c = FindMarkCommand(name);
  if (!c) return false;
  // A variant chosen from its menu becomes the button's caption.
  for (const Variant& v : kEnclosureVariants)
    if (name == QLatin1String(v.item))
      if (QToolButton* b = editor_.ToolButton(QStringLiteral("tbtKakomi")))
        b->setText(QString::fromUtf8(v.caption));
  for (const Variant& v : kSpecialCharVariants)
    if (name == QLatin1String(v.item))
      if (QToolButton* b = editor_.ToolButton(QStringLiteral("tbtSpeMoji")))
        b->setText(QString::fromUtf8(v.caption));
  // Caption and check mark are set before the edit test, so the chosen variant stays chosen even
  // on a read-only page or after a cancelled assist.
  if (QAction* a = editor_.Action(name); a && a->isCheckable()) a->setChecked(true);
  // Sampled before the assist opens, because the user may let go of the key while the dialog is
  // up.
  const bool shift = c->right && shiftHeld && shiftHeld();
  if (!editor_.CanEditTest(0)) return true;
  const QString text = RunFunctionAssist(c->kind, BareText(*c));
  if (text.isEmpty()) return true;
  EditPage* page = editor_.ActivePage();
  // For an enclosure the assist's text only decides whether to go on; the marks put around the
  // selection come from the table row.
  if (c->right)
    EnclosePage(QString::fromUtf8(c->text), QString::fromUtf8(c->right), shift);
  else
    InsertText(page, text);
  return true;
}

}  // namespace pm
