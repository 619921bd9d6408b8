// The editor's furigana commands: the assist at the caret, the registration
// of a selection, the options of "ふり" and the file's display.
#include "editor/marks/FuriganaCommands.h"

#include <QAction>
#include <QDialog>
#include <QFont>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTextCursor>
#include <QToolButton>
#include <QVBoxLayout>
#include <filesystem>

#include "editor/EditPage.h"
#include "editor/EditorGlyphs.h"
#include "editor/EditorWindow.h"
#include "editor/assist/FunctionMarkAssistDialog.h"
#include "editor/marks/FuriganaFile.h"
#include "editor/marks/FuriganaFileCheckWindow.h"
#include "editor/marks/FuriganaInputDialog.h"
#include "editor/marks/MarkCommands.h"
#include "foundation/datastore/DataFileStore.h"
#include "foundation/platform/Messages.h"
#include "foundation/testtext/TestTextEdit.h"
#include "foundation/text/Fields.h"

namespace pm {

namespace {

// A part of the mark: quoted when it holds a comma.
QString Part(const QString& s) {
  // Quotes inside the part are not escaped: a,b becomes "a,b", and a part without a comma goes
  // through as it stands.
  return s.contains(QLatin1Char(',')) ? QLatin1Char('"') + s + QLatin1Char('"') : s;
}

// A field of a written mark with its enclosing quotes taken off (the mark
// quotes a part that holds a comma).
QString Unquoted(const std::string& field) {
  QString s = QString::fromStdString(field);
  // The length test keeps a lone quote character, which both starts and ends with a quote, from
  // being cut as a pair.
  if (s.size() >= 2 && s.startsWith(QLatin1Char('"')) && s.endsWith(QLatin1Char('"')))
    s = s.mid(1, s.size() - 2);
  return s;
}

}  // namespace

bool RequireFuriganaFile(const EditorWindow& editor) {
  // Only the name is tested, not whether the file is there. AddFuriganaEntry reads an absent file
  // as having no lines and writes a new one, so a name is enough for registering.
  if (!editor.FuriganaFile.empty()) return true;
  ShowNotice(
      "ふりがなファイルが指定されていません。\r\n\r\nテストプロパティの ［ふりがなの表示］-［ファイル］ を指定して下さい。");
  return false;
}

QString FuriganaMarkText(const QString& word, const QString& reading, const QString& lower) {
  QString text = Part(word);
  if (!reading.isEmpty()) text += QLatin1Char(',') + Part(reading);
  // An empty reading still needs its place, or the lower reading would be taken for it. Word 語
  // with lower した gives 語,,した; with reading ご as well it gives 語,ご,した.
  if (!lower.isEmpty())
    text += (reading.isEmpty() ? QStringLiteral(",,") : QStringLiteral(",")) + Part(lower);
  return text;
}

void InsertFuriganaMark(EditPage* page, const QString& text) {
  TestTextEdit* e = page->Edit();
  // The selection is deleted first, so that the caret collapses and the characters on both sides
  // of it can be tested. If the inside of {漢字} was selected, this leaves {} with the caret in the
  // middle.
  e->ReplaceSel(QString());
  const int caret = e->SelStart();
  // With the caret at 1 in {}, the two characters from 0 are the pair, so the text goes in without
  // a second pair of braces. At position 0 nothing stands before the caret, and the test is
  // skipped.
  const bool inBraces = caret > 0 && e->TextMid(caret - 1, 2) == QStringLiteral("{}");
  e->ReplaceSel(inBraces ? text : QLatin1Char('{') + text + QLatin1Char('}'));
  if (e->ShowStrColor) e->RecolorCaretLine();
}

void SetFuriganaOptions(EditorWindow& editor, bool addClear, bool autoAdd) {
  // The check marks are set before the caption is drawn, since ShowFuriganaCaption reads the state
  // back from the actions and takes no arguments for it.
  editor.Action(QStringLiteral("pmFuriAddClear"))->setChecked(addClear);
  editor.Action(QStringLiteral("pmFuriAutoAdd"))->setChecked(autoAdd);
  // Both bits are cleared before they are set again, and the other option bits stay as they were.
  // autoAdd alone gives 0x40, addClear alone 0x80, both 0xC0.
  editor.optionHighBits_ = (editor.optionHighBits_ & ~0xC0) | (autoAdd ? 0x40 : 0) | (addClear ? 0x80 : 0);
  ShowFuriganaCaption(editor);
}

void ShowFuriganaCaption(EditorWindow& editor) {
  // Without the tool button there is no caption to show, and the call does nothing.
  if (QToolButton* b = editor.ToolButton(QStringLiteral("tbtFuri"))) {
    const bool hiragana = editor.Action(QStringLiteral("pmFuriHira"))->isChecked();
    const bool autoAdd = editor.Action(QStringLiteral("pmFuriAutoAdd"))->isChecked();
    b->setIcon(FuriganaGlyph(hiragana ? QStringLiteral("かな") : QStringLiteral("カナ"), autoAdd));
    b->setText(hiragana ? QStringLiteral("かな") : QStringLiteral("カナ"));
  }
}

QString KatakanaToHiragana(const QString& text) {
  QString s = text;
  for (QChar& c : s) {
    const char16_t u = c.unicode();
    // The two kana blocks run in parallel, 0x60 apart: ァ (30A1) becomes ぁ (3041) and ヴ (30F4)
    // becomes ゔ (3094). The long vowel mark ー (30FC) lies above the range and stays.
    if (u >= 0x30A1 && u <= 0x30F4) c = QChar(static_cast<char16_t>(u - 0x60));
  }
  return s;
}

void ShowTextFileStandIn(EditorWindow& editor, const std::string& path, const QString& caption) {
  auto* window = new QDialog(&editor);
  // The window is shown without blocking and nobody keeps a pointer to it, so it frees itself when
  // closed. The editor, as its parent, frees it if it is still open then.
  window->setAttribute(Qt::WA_DeleteOnClose);
  window->setWindowTitle(caption);
  auto* text = new QPlainTextEdit(window);
  text->setObjectName(QStringLiteral("TextView"));
  text->setReadOnly(true);
  text->setFont(editor.EditorFont());
  text->setPlainText(QString::fromStdString(ReadRawFile(path)));
  auto* layout = new QVBoxLayout(window);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(text);
  window->resize(480, 420);
  window->show();
}

// --- the commands ------------------------------------------------------------------------

bool MarkCommands::RunFurigana(const QString& name) {
  // Maps an action's name to its handler. False means that the name is not a furigana command and
  // nothing was run.
  if (name == QLatin1String("pmFuri"))
    tbtFuriganaClick();
  else if (name == QLatin1String("pmFuriAdd"))
    pmRegisterSelectionClick();
  else if (name == QLatin1String("pmFuriAutoAdd"))
    pmRegisterTypedWordsClick();
  else if (name == QLatin1String("pmFuriAddClear"))
    pmBlankRegisteredReadingClick();
  else if (name == QLatin1String("pmFuriFileOpen"))
    pmShowFuriganaFileClick();
  else if (name == QLatin1String("pmFuriHira"))
    pmHiraganaReadingsClick();
  else if (name == QLatin1String("pmFuriKata"))
    pmKatakanaReadingsClick();
  else
    return false;
  return true;
}

FuriganaInputDialog& MarkCommands::FuriganaAssist() {
  // The dialog is made at the first use and then kept, so what it holds from one run is still
  // there at the next; RunFuriganaAssist and FormShow set it anew each time. The handlers in func_
  // are also taken over only here, so they must be in place before the first call.
  if (!furiganaAssist_) {
    furiganaAssist_ = new FuriganaInputDialog(&editor_);
    furiganaAssist_->ShowHelp = [this] { editor_.Host().showHelp("TFormInputFuri"); };
    // Key releases and the showing go to the main window as the assists'.
    furiganaAssist_->MainKeyUp = func_.MainKeyUp;
    furiganaAssist_->DialogShown = func_.DialogShown;
    // The check window is shared with ShowFuriganaRegistration through the editor, so it gets the
    // same handlers here.
    FuriganaFileCheckWindow& check = FuriganaFileCheckOf(editor_);
    check.MainKeyUp = func_.MainKeyUp;
    check.DialogShown = func_.DialogShown;
  }
  return *furiganaAssist_;
}

void MarkCommands::tbtFuriganaClick() {
  EditPage* page = editor_.ActivePage();
  TestTextEdit* e = page->Edit();
  if (!editor_.CanEditTest(0)) return;
  // With automatic registration on, OK in the assist writes to the file, so a missing file name is
  // reported before the user types anything.
  if (Checked("pmFuriAutoAdd") && !RequireFuriganaFile(editor_)) return;
  // A selection made by the user is taken as it is; only a bare caret makes the code look for a
  // group around it.
  if (e->SelLength() == 0) {
    // The caret inside a brace group: the group.
    const QString text = e->Text();
    const int caret = e->SelStart();
    const FoundMark back = FindEnclosingMark(text, 0, {}, {}, caret);
    const FoundMark forward = FindBraceGroup(text, 0, {}, {}, caret);
    // Both searches must find something, and the group must contain the mark found from the caret.
    // Otherwise nothing is selected and the assist starts with empty boxes.
    if (back.length > 0 && forward.length > 0 && forward.mark.contains(back.mark))
      e->SetSel(forward.start, forward.length);
  }
  QString selected = e->SelText();
  // The braces are taken out of the selection but left in the text. When InsertFuriganaMark later
  // deletes the selection, it finds {} around the caret and adds no second pair.
  if (selected.size() >= 2 && selected.startsWith(QLatin1Char('{')) && selected.endsWith(QLatin1Char('}'))) {
    e->SetSel(e->SelStart() + 1, e->SelLength() - 2);
    selected = e->SelText();
  }
  const std::string inside = selected.toStdString();
  // The fields are the word, the reading and the lower reading, in the order FuriganaMarkText
  // writes them: 漢字,かんじ,した fills the three boxes in turn.
  RunFuriganaAssist(Unquoted(GetTopLevelField(1, U',', inside, 0)),
                    Unquoted(GetTopLevelField(1, U',', inside, 1)),
                    Unquoted(GetTopLevelField(1, U',', inside, 2)));
}

// Fills the assist, runs it modally at the caret and, on OK, registers the word if the option asks
// for it before writing the mark. The text to be replaced must still be selected when the dialog
// closes, because InsertFuriganaMark works on the current selection.
void MarkCommands::RunFuriganaAssist(const QString& word, const QString& reading, const QString& lower) {
  EditPage* page = editor_.ActivePage();
  TestTextEdit* e = page->Edit();
  FuriganaInputDialog& assist = FuriganaAssist();
  const std::string path = furiganaFilePath();
  assist.edWord->setText(word);
  assist.edReading->setText(reading);
  assist.edLowerReading->setText(lower);
  // These fields are read by the dialog's FormShow and its look-ups, so they have to be set before
  // Execute.
  assist.Hiragana = Checked("pmFuriHira");
  assist.CanEdit = !e->isReadOnly();
  assist.FuriganaPath = path;
  FuriganaFileCheckWindow& check = FuriganaFileCheckOf(editor_);
  assist.CheckWindow = &check;
  // At the caret, kept inside the editor.
  const QRect caret = e->cursorRect();
  // cursorRect is relative to the viewport, not to the edit widget, so the viewport has to map it
  // to the screen.
  const QPoint at = e->viewport()->mapToGlobal(caret.bottomLeft());
  const QRect area(editor_.mapToGlobal(QPoint(0, 0)), editor_.size());
  // The left edge moves back just far enough for the dialog to fit: with the editor from 100 to
  // 1100 and a dialog 470 wide, x is at most 630.
  const int x = std::min(at.x(), area.left() + area.width() - assist.width());
  const int y = std::min(at.y(), area.top() + area.height() - assist.height());
  assist.move(x, y + 5);
  if (assist.Execute() != KeyPreviewDialog::kModalOk) {
    e->SetSel(e->ClickCaretPos);
    return;
  }
  // The undo step has to be saved while the text is still unchanged, before InsertFuriganaMark
  // deletes the selection.
  editor_.SaveUndoStep();
  const QString w = assist.edWord->text().trimmed();
  QString r = assist.edReading->text().trimmed();
  const QString l = assist.edLowerReading->text().trimmed();
  if (!w.isEmpty()) {
    if (Checked("pmFuriAutoAdd")) {
      const std::string ws = w.toStdString();
      const FuriganaLookup found = FindFuriganaEntry(path, ws, r.toStdString());
      // A registered word goes to the check window, whatever reading was typed. If that window is
      // not left with a new reading, the file stays as it is and the mark keeps the reading from
      // the assist.
      if (found.found) {
        check.Fill(path, ws, found);
        check.CanEdit = !e->isReadOnly();
        if (check.Execute() == KeyPreviewDialog::kModalOk) {
          r = QString::fromStdString(check.RegisteredReading);
          // The reading is blanked only once the file holds it; after a failure it stays in the
          // mark, so it is not lost. Unchanged counts as stored too.
          if (AddFuriganaEntry(path, ws, check.RegisteredReading) == FuriganaAdd::Failed)
            ShowNotice("ふりがなを変更できませんでした。");
          else if (Checked("pmFuriAddClear"))
            r.clear();
        }
      } else if (!r.isEmpty() && r != QStringLiteral("\"\"")) {
        // A new word with its reading is registered as well, as the
        // option says.
        if (AddFuriganaEntry(path, ws, r.toStdString()) != FuriganaAdd::Failed && Checked("pmFuriAddClear"))
          r.clear();
      }
      assist.bbLookUpSymbolClick();
    }
    InsertFuriganaMark(page, FuriganaMarkText(w, r, l));
  }
  page->RefreshGutter();
  e->setFocus();
}

void MarkCommands::pmRegisterSelectionClick() {
  if (!RequireFuriganaFile(editor_)) return;
  EditPage* page = editor_.ActivePage();
  TestTextEdit* e = page->Edit();
  if (e->SelLength() == 0) {
    ShowNotice(
        "登録する \"本文，ふりがな\" の記述部分をまとめて範囲選択して下さい。\r\n\r\n"
        "・コンマは半角でも全角でも構いません。\r\n・本文またはふりがなをスペースだけにすることはできません"
        "。");
    return;
  }
  QString s = e->SelText();
  // As in tbtFuriganaClick, only the inside stays selected, so that a later InsertFuriganaMark
  // reuses the braces in the text.
  if (s.size() >= 2 && s.startsWith(QLatin1Char('{')) && s.endsWith(QLatin1Char('}'))) {
    e->SetSel(e->SelStart() + 1, e->SelLength() - 2);
    s = e->SelText();
  }
  const qsizetype half = s.indexOf(QLatin1Char(','));
  const qsizetype full = s.indexOf(QChar(0xFF0C));
  // The earlier of the two commas divides the text, and the result is negative only if both are
  // absent. In 漢字，かん,じ the full-width comma at 2 comes before the other at 5, so the reading is
  // かん,じ.
  const qsizetype comma = half < 0 ? full : full < 0 ? half : std::min(half, full);
  if (comma < 0) {
    ShowNotice("本文とふりがなの間にコンマ \",\"（半角または全角）が必要です。");
    return;
  }
  // Trimming applies to what is registered; s keeps its blanks and so does the text in the editor.
  const QString word = s.left(comma).trimmed();
  const QString reading = s.mid(comma + 1).trimmed();
  if (word.isEmpty() || reading.isEmpty()) {
    ShowNotice("本文またはふりがなをスペースだけにすることはできません。");
    return;
  }
  // AddFuriganaEntry has already shown its own notice on failure, so this only leaves the text
  // alone.
  if (AddFuriganaEntry(furiganaFilePath(), word.toStdString(), reading.toStdString()) == FuriganaAdd::Failed)
    return;
  // No undo step: the text only takes the registered form.
  if (s[comma] != QLatin1Char(',')) {
    // The start is read before the replacement and the same range is selected again afterwards,
    // because the insertion below has to replace the whole pair. The length is unchanged, as one
    // character takes the place of one.
    const int start = e->SelStart();
    s[comma] = QLatin1Char(',');
    e->ReplaceSel(s);
    e->SetSel(start, static_cast<int>(s.size()));
  }
  // The word ends before the first comma, so it needs no quoting. {漢字,かんじ} becomes {漢字}, and a
  // pair selected without braces gains them.
  if (Checked("pmFuriAddClear")) InsertFuriganaMark(page, word);
  if (e->ShowStrColor) e->RecolorCaretLine();
  page->RefreshGutter();
}

void MarkCommands::pmRegisterTypedWordsClick() {
  QAction* a = editor_.Action(QStringLiteral("pmFuriAutoAdd"));
  // The check mark already shows the state asked for. Without a file name it is taken back, and
  // the call below then stores the option as off.
  if (a->isChecked() && !RequireFuriganaFile(editor_)) a->setChecked(false);
  SetFuriganaOptions(editor_, Checked("pmFuriAddClear"), a->isChecked());
}

void MarkCommands::pmBlankRegisteredReadingClick() {
  QAction* a = editor_.Action(QStringLiteral("pmFuriAddClear"));
  // Taken back without a file name, as in pmRegisterTypedWordsClick; the other option is passed on
  // unchanged.
  if (a->isChecked() && !RequireFuriganaFile(editor_)) a->setChecked(false);
  SetFuriganaOptions(editor_, a->isChecked(), Checked("pmFuriAutoAdd"));
}

void MarkCommands::pmShowFuriganaFileClick() {
  const std::string path = furiganaFilePath();
  // Nothing happens, and no notice is shown, when the file is absent or no viewer function has
  // been set.
  if (FuriganaFileExists(path) && openWithViewerTool)
    openWithViewerTool(path, QStringLiteral("ふりがなファイルの表示"));
}

void MarkCommands::pmHiraganaReadingsClick() {
  editor_.Action(QStringLiteral("pmFuriHira"))->setChecked(true);
  ShowFuriganaCaption(editor_);
}

void MarkCommands::pmKatakanaReadingsClick() {
  // ShowFuriganaCaption looks only at pmFuriHira, so the caption changes to カナ only if checking
  // this item unchecks that one. The two must stay mutually exclusive.
  editor_.Action(QStringLiteral("pmFuriKata"))->setChecked(true);
  ShowFuriganaCaption(editor_);
}

}  // namespace pm
