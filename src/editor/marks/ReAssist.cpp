// The marks already written: the re-assist that reopens a mark's input
// assist and rewrites or removes it, and the deletion by the settings.
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QTimer>

#include "editor/EditPage.h"
#include "editor/EditorWindow.h"
#include "editor/assist/FunctionMarkAssistDialog.h"
#include "editor/assist/SpecialCalculationAssistDialog.h"
#include "editor/marks/FuriganaFile.h"
#include "editor/marks/MarkCommands.h"
#include "editor/marks/PhraseLists.h"
#include "foundation/platform/Messages.h"
#include "foundation/testtext/TestTextEdit.h"
#include "markup/EraseFunctionMarks.h"
#include "markup/calc/CalcBrackets.h"
#include "markup/calc/CalcRandom.h"

namespace pm {

namespace {

// Sets the page's click position after keys moved the caret, and runs the
// re-assist after a double click in the test page (once the release has set
// the click position).
class PageWatcher : public QObject {
 public:
  // The editor window is the QObject parent and so deletes the watcher; marks is held by reference
  // only and must outlive it.
  PageWatcher(MarkCommands& marks, EditorWindow& editor) : QObject(&editor), marks_(marks), editor_(editor) {}

 protected:
  // The filter is set on the application, so events of all its widgets pass here. It returns false
  // throughout and so only observes: the page still handles the key or the click itself.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::KeyRelease) {
      if (auto* edit = qobject_cast<TestTextEdit*>(watched)) edit->ClickCaretPos = edit->SelStart();
    } else if (event->type() == QEvent::MouseButtonDblClick) {
      // The mouse events of a scroll area arrive at its viewport, not at the edit, so the viewport
      // is what is compared.
      if (watched == editor_.TestRichEdit()->viewport() &&
          static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        // Once the double click is through: the caret where it put it.
        QTimer::singleShot(0, this, [this] {
          TestTextEdit* e = editor_.TestRichEdit();
          e->ClickCaretPos = e->SelStart();
          marks_.tbpReAssistClick();
        });
      }
    }
    return false;
  }

 private:
  MarkCommands& marks_;
  EditorWindow& editor_;
};

// Takes left off the start and right off the end, each only where it is found, so a text without
// them comes back unchanged: {B}abc{/B} gives abc.
QString Between(const QString& text, const QString& left, const QString& right) {
  QString s = text;
  if (s.startsWith(left)) s = s.mid(left.size());
  if (!right.isEmpty() && s.endsWith(right)) s.chop(right.size());
  return s;
}

}  // namespace

// To be called once: a second watcher on the application would queue a second re-assist for the
// same double click.
void MarkCommands::WatchPages() {
  auto* watcher = new PageWatcher(*this, editor_);
  qApp->installEventFilter(watcher);
}

// Collects the user's enclosure marks and phrases from the two menus and has the free function of
// the same name search the text around the click position. The position goes through a local and
// is written back afterwards. A result of length 0 means that no mark was found.
FoundMark MarkCommands::FindMarkAtCaret(EditPage* page) {
  TestTextEdit* e = page->Edit();
  std::vector<UserEnclosure> enclosures;
  if (QMenu* menu = editor_.Menu(QStringLiteral("tbpKakomi"))) {
    const QList<QAction*> actions = menu->actions();
    // Starts at the fifth action and stops before the last one: of ten actions, indexes 4 to 8 are
    // looked at. Separators and actions without data are passed over.
    for (int i = 4; i + 1 < actions.size(); ++i) {
      if (actions[i]->isSeparator() || actions[i]->data().toString().isEmpty()) continue;
      const auto [left, right] =
          SplitEntry(actions[i]->data().toString().toStdString(), PhraseListKind::EnclosureMarks);
      // The index kept is the one in the menu, not the one in this vector, because the re-assist
      // uses it to fetch the action again.
      enclosures.push_back({QString::fromStdString(left), QString::fromStdString(right), i});
    }
  }
  std::vector<UserPhrase> phrases;
  if (QMenu* menu = editor_.Menu(QStringLiteral("tbpTeikei"))) {
    const QList<QAction*> actions = menu->actions();
    for (int i = 0; i + 1 < actions.size(); ++i)
      if (!actions[i]->isSeparator() && !actions[i]->data().toString().isEmpty())
        phrases.push_back({actions[i]->data().toString(), i});
  }
  int p = e->ClickCaretPos;
  FoundMark found = pm::FindMarkAtCaret(e->Text(), p, enclosures, phrases);
  e->ClickCaretPos = p;
  return found;
}

// Finds the mark at the click position, sorts it into a kind, opens the matching assist with the
// mark's fields, and puts the result in the mark's place. Without a mark, or when the assist is
// not confirmed, the text stays untouched.
void MarkCommands::tbpReAssistClick() {
  EditPage* page = editor_.ActivePage();
  TestTextEdit* e = page->Edit();
  const FoundMark found = FindMarkAtCaret(page);
  if (found.length == 0) return;
  const MarkFields f = ReadMarkFields(found);
  const std::string word = f.head.mid(1).toStdString();
  const bool furigana = !word.empty() && FindFuriganaEntry(furiganaFilePath(), word, "\"\"").found;
  const int kind = ReAssistKind(found, f, QString::fromStdString(material.pictureExtensions), furigana);
  if (kind == kReAssistFurigana) {
    // A word of the furigana file: the furigana command on the mark.
    e->SetSel(found.start, found.length);
    tbtFuriganaClick();
    return;
  }
  e->SetSel(e->ClickCaretPos);
  // Asked before the assist opens, so that nobody fills in a form whose result could not be
  // written.
  if (!editor_.CanEditTest(0)) return;
  QString oldFile;
  // Kinds below 100 belong to the function assist, the others to the special calculation assist.
  // The same limit decides below which of the two results is used.
  if (kind < 100) {
    func_.AssistKind = kind;
    func_.EditExisting = true;
    // Kind 8 has its first argument in the head, behind the first character, and no third one; the
    // other kinds take fields 1 to 3.
    if (kind == 8)
      func_.SetArguments(f.head.mid(1).toStdString(), f.fields[1].toStdString(), "");
    else
      func_.SetArguments(f.fields[1].toStdString(), f.fields[2].toStdString(), f.fields[3].toStdString());
    // Read back from the box after SetArguments, so that the comparison after the dialog is
    // between two states of the same box.
    oldFile = func_.edArgumentA->text();
    if (func_.Execute() != KeyPreviewDialog::kModalOk) return;
  } else {
    special_.SpecialCalcKind = found.kind;
    special_.EditExisting = true;
    special_.SetArguments(f.fields[0].toStdString(), f.fields[1].toStdString(), f.fields[2].toStdString());
    if (special_.Execute() != KeyPreviewDialog::kModalOk) return;
  }
  // Comes after both dialogs, so a cancelled assist leaves no empty undo step, and before the
  // rename, so one step covers the rename and the replacement.
  editor_.SaveUndoStep();
  int start = found.start;
  int length = found.length;
  // A picture or sound renamed in the assist is renamed across the page;
  // the mark's range moves by the renames before it and in it.
  const QString newFile = func_.edArgumentA->text();
  // An empty old name has to be kept out: QString::count finds an empty string at every position,
  // which would shift the range wrongly.
  if (kind < 100 && (kind == 2 || kind == 3 || kind == 8) && newFile != oldFile && !oldFile.isEmpty()) {
    // Taken before the replacement, because found.start and found.length refer to the old text.
    // With a.bmp renamed to pic1.bmp the difference is 3; two mentions before the mark and one in
    // it move start by 6 and length by 3.
    const QString text = e->Text();
    const int delta = static_cast<int>(newFile.size() - oldFile.size());
    start += delta * static_cast<int>(text.left(found.start).count(oldFile));
    length += delta * static_cast<int>(text.mid(found.start, found.length).count(oldFile));
    const int caret = e->SelStart();
    e->ReplaceAllLoose(oldFile, newFile, true, 0, e->TextLength());
    e->SetSel(caret);
  }
  // Fits the range to what is replaced. From start 20 and length 8, kind 100 gives 17 and 11 with
  // the same end at 28, while kind 10 gives 21 and 6, leaving one character at each end.
  if (kind == 100) {
    start -= 3;
    length += 3;
  } else if (kind == 16 || kind == 17) {
    start -= 1;
    length += 1;
  } else if (kind == 10) {
    start += 1;
    length -= 2;
  }
  const QString inside = found.mark.mid(1);
  QString replacement;
  // Kinds 20, 24 and 26 keep the enclosed text and lose the marks around it. Kinds 9, 11 to 14 and
  // 25 leave the replacement empty, so ReplaceSel deletes the range.
  switch (kind) {
    case 20:
      replacement = Between(found.mark, QStringLiteral("{B}"), QStringLiteral("{/B}"));
      break;
    case 26:
      replacement = Between(found.mark, QStringLiteral("{WEB}"), QStringLiteral("{/WEB}"));
      break;
    case 24: {
      QMenu* menu = editor_.Menu(QStringLiteral("tbpKakomi"));
      // value() gives a null action for an index outside the menu, which then counts as an empty
      // entry.
      QAction* a = menu ? menu->actions().value(found.menuIndex) : nullptr;
      const auto [left, right] =
          SplitEntry(a ? a->data().toString().toStdString() : std::string(), PhraseListKind::EnclosureMarks);
      replacement = Between(found.mark, QString::fromStdString(left), QString::fromStdString(right));
      break;
    }
    case 16:
    case 17:
    case 15:
    case 18:
    case 19:
      replacement = inside;
      break;
    case 10:
      // Only the part before the first semicolon stays: 12;34 becomes 12, and a text without a
      // semicolon stays whole.
      replacement = inside.section(QLatin1Char(';'), 0, 0);
      break;
    case 9:
    case 11:
    case 12:
    case 13:
    case 14:
    case 25:
      break;
    default:
      replacement = QString::fromStdString(kind < 100 ? func_.AssistResult : special_.AssistResult);
      break;
  }
  e->SetSel(start, length);
  e->ReplaceSel(replacement);
  if ((kind >= 15 && kind <= 24) || kind == 26) e->SetSel(start, replacement.size());
  if (e->ShowStrColor)
    e->RecolorRange(e->LineStartFrom(start), e->LineEndFrom(start + replacement.size(), true));
  page->RefreshGutter();
  e->setFocus();
}

// Erases function marks in the selection, else in the whole text or in the mark at the caret,
// depending on the settings. The new text is worked out completely before the page is touched.
void MarkCommands::pmDelFuncClick() {
  EditPage* page = editor_.ActivePage();
  TestTextEdit* e = page->Edit();
  // The deletion changes the text like every other command: a read-only
  // page is never changed by it.
  if (!editor_.CanEditTest(0)) return;
  const FunctionMarkEraseFlags settings = deleteFlags();
  int start = e->SelStart();
  int length = e->SelLength();
  bool whole = false;
  if (length == 0) {
    if (settings[dfWholeText]) {
      if (!AskYesNo("消去する範囲を本文全体として，機能文字を消去します。\r\nいいですか。")) return;
      whole = true;
      start = 0;
      length = e->TextLength();
    } else {
      const FoundMark found = FindMarkAtCaret(page);
      if (found.length == 0) return;
      start = found.start;
      length = found.length;
      // For these two prefixes the range is widened by one character to the left, its end staying
      // where it was.
      if (found.prefix == QLatin1String("_") || found.prefix == QLatin1String("^")) {
        --start;
        ++length;
      }
      e->SetSel(start);
    }
  }
  // The factory settings go into the copy only, so the test for keeping calculation results below
  // still reads the user's own choice. They apply to a selection as well as to the mark at the
  // caret.
  FunctionMarkEraseFlags flags = settings;
  if (!settings[dfWholeText] && settings[dfIgnoreAtCaret])
    DecodeDeleteSettings(FactoryDeleteSettings(), flags);
  const QString all = e->Text();
  std::string range = all.mid(start, length).toStdString();
  if (!whole && settings[dfKeepCalResult] && range.find("{CAL") != std::string::npos) {
    // The line from its start is expanded so that earlier results of the
    // line are known; only the range's part is kept.
    const int lineStart = LineAround(all, start).first;
    std::string before = all.mid(lineStart, start - lineStart).toStdString();
    std::string both = before + range;
    std::string head = before;
    // The text before the range is expanded alone as well, to learn how long it is within the
    // expanded whole. If it comes to 12 bytes and the whole begins with the same 12, the range is
    // what follows them; if the beginnings differ, the range stays unexpanded.
    ExpandCalcBrackets(both, SharedCalcRandom());
    ExpandCalcBrackets(head, SharedCalcRandom());
    if (both.compare(0, head.size(), head) == 0) range = both.substr(head.size());
  }
  EraseContext context;
  context.materialFolder = material.materialsFolder;
  EraseFunctionMarks(range, flags, context);
  const QString erased = QString::fromStdString(range);
  editor_.SaveUndoStep();
  if (!whole) {
    e->SetSel(start, length);
    e->ReplaceSel(erased);
    if (e->ShowStrColor) e->RecolorRange(start, start + erased.size());
    // The view as it was: the caret at the range's start, nothing selected.
    e->SetSel(start);
  } else {
    // The new caret is the length of the text before the old one after the same erasure: if 120
    // characters shrink to 95, it goes to 95. The length is taken as a QString because positions
    // in the page do not count UTF-8 bytes, and it is limited to the new text's end.
    const int caret = e->ClickCaretPos >= 0 ? e->SelStart() : 0;
    std::string before = all.left(caret).toStdString();
    EraseFunctionMarks(before, flags, context);
    e->SetSel(0, e->TextLength());
    e->ReplaceSel(erased);
    if (e->ShowStrColor) e->RecolorAll();
    e->SetSel(std::min(static_cast<int>(QString::fromStdString(before).size()), e->TextLength()));
  }
  page->RefreshGutter();
  e->setFocus();
}

}  // namespace pm
