// Find, replace, jump by question number and web search on the active page.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGridLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QUrl>

#include "editor/EditorSearchDialogs.h"
#include "editor/EditorWindow.h"
#include "editor/NumberInputDialog.h"
#include "editor/ReferencePageWindow.h"
#include "foundation/platform/Messages.h"
#include "foundation/services/TestTextFindings.h"
#include "foundation/testtext/LooseText.h"
#include "markup/EraseFunctionMarks.h"

namespace pm {

namespace {

// Finds and replaces text, jumps to questions and searches the web for the selected words. Search
// text, replacement, case option and dialogs are kept per page in search_. The dialog buttons
// first copy their fields there through SyncSearch, then act on that state. FindHitSelected makes
// a forward search start behind the selected hit, and JumpedByNumber keeps a line selected by a
// jump from becoming the search text. Matching is loose, so the length of a hit is measured in the
// text.
void NotFound(const QString& text) {
  PlayBeep(Beep::Information);
  ShowMessage(MsgKind::Information, "\"" + text.toStdString() + "\" は見つかりませんでした。");
}

}  // namespace

FindDialog* EditorWindow::FindDialogOf(EditPage* page, bool replace) {
  SearchState& s = search_[page];
  // A reference to the slot in search_, so the assignment below stores the new dialog and the next
  // call returns it.
  FindDialog*& dialog = replace ? s.replace : s.find;
  if (dialog) return dialog;
  ReferencePageWindow* ref = nullptr;
  // If no reference page matches, ref stays null and the page is taken as the test page, for both
  // the title and the parent.
  for (ReferencePageWindow* p : refPages_)
    if (p->Page() == page) ref = p;
  const QString name = ref ? ref->Caption().trimmed() : QStringLiteral(" 編集中のテスト ");
  const QString title =
      ref ? QStringLiteral(" ") + name + (replace ? QStringLiteral(" の置換") : QStringLiteral(" の検索"))
          : name + (replace ? QStringLiteral("の置換") : QStringLiteral("の検索"));
  dialog = new FindDialog(ref ? static_cast<QWidget*>(ref) : this, replace, title);
  dialog->onClose = [this] { ActiveRichEdit()->setFocus(); };
  dialog->findText->setText(s.findText);
  // The capture copies the pointer, not the reference into search_, so the handler does not depend
  // on the entry staying in place.
  connect(dialog->findNext, &QPushButton::clicked, this, [this, page, dialog] {
    SyncSearch(page, dialog);
    // Any selection counts as the last hit here; otherwise a forward search would find the same
    // place again.
    if (page->Edit()->SelLength() > 0) page->FindHitSelected = true;
    // A dialog with a replacement field searches forward regardless; only the find dialog offers a
    // direction.
    FindInDirection(page, dialog->replaceText ? true : dialog->down->isChecked());
  });
  if (replace) {
    connect(dialog->replaceOne, &QPushButton::clicked, this, [this, page, dialog] {
      SyncSearch(page, dialog);
      ReplaceOne(page);
    });
    connect(dialog->replaceAll, &QPushButton::clicked, this, [this, page, dialog] {
      SyncSearch(page, dialog);
      ReplaceEverything(page);
    });
  }
  return dialog;
}

// Must run before a button's action, which reads only search_. The find dialog has no replacement
// field, so the stored replacement stays untouched.
void EditorWindow::SyncSearch(EditPage* page, FindDialog* dialog) {
  SearchState& s = search_[page];
  s.findText = dialog->findText->text();
  if (dialog->replaceText) s.replaceText = dialog->replaceText->text();
  s.matchCase = dialog->matchCase->isChecked();
  // Both dialogs of the page share the search text.
  for (FindDialog* d : {s.find, s.replace})
    if (d && d != dialog) d->findText->setText(s.findText);
}

// Updates the dialogs that exist; one created later takes the text from the state in FindDialogOf.
void EditorWindow::SetSearchText(EditPage* page, const QString& text) {
  SearchState& s = search_[page];
  s.findText = text;
  for (FindDialog* d : {s.find, s.replace})
    if (d) d->findText->setText(text);
}

// The matched text can differ in length from the search text, so the selection needs the measured
// length. If nothing is measured, the length of the search text is used.
int EditorWindow::FindNormalizedText(EditPage* page, const QString& find, int position) {
  const int n = LooseMatchLength(page->Edit()->Text(), position, find, search_[page].matchCase);
  return n > 0 ? n : static_cast<int>(find.size());
}

// Returns false for an empty search text without a message, and for a miss after telling the user.
bool EditorWindow::FindInDirection(EditPage* page, bool forward) {
  TestTextEdit* e = page->Edit();
  const SearchState& s = search_[page];
  if (s.findText.isEmpty()) return false;
  const QString text = e->Text();
  int position = -1;
  if (forward) {
    // With a hit selected at 10 and a search text of 3 characters the search starts at 13, without
    // the flag at 10. The start is then capped at the text length, so a hit at the very end cannot
    // push it beyond.
    const int from = e->SelStart() + (page->FindHitSelected ? static_cast<int>(s.findText.size()) : 0);
    position = FindLoose(text, s.findText, std::min(from, static_cast<int>(text.size())),
                         static_cast<int>(text.size()), s.matchCase);
  } else {
    position = e->FindTextBackward(s.findText, 0, e->SelStart(), s.matchCase);
  }
  if (position < 0) {
    NotFound(s.findText);
    return false;
  }
  e->SetSel(position, FindNormalizedText(page, s.findText, position));
  page->FindHitSelected = true;
  e->ensureCursorVisible();
  AfterPageInput(page);
  return true;
}

// A selection replaces the stored search text; with none, the last text of this page is offered
// again.
void EditorWindow::FindCommand(EditPage* page) {
  page->FindHitSelected = false;
  TestTextEdit* e = page->Edit();
  if (e->SelLength() > 0) {
    SetSearchText(page, e->SelText());
    page->FindHitSelected = true;
  }
  FindDialog* d = FindDialogOf(page, false);
  d->findText->setText(search_[page].findText);
  d->show();
  d->raise();
}

void EditorWindow::FindPrevNext(EditPage* page, bool next) {
  TestTextEdit* e = page->Edit();
  if (e->Text().isEmpty()) return;
  // Worked out afresh from the selection on each call, so an earlier hit that is no longer
  // selected does not shift the start.
  page->FindHitSelected = false;
  if (e->SelLength() > 0) {
    // A line selected by a jump is not taken as the search text.
    if (!page->JumpedByNumber) SetSearchText(page, e->SelText());
    page->FindHitSelected = true;
  }
  // A text without question lines ends the command here, before both the jump and the search.
  if (CountQuestionLines(e->Text().toStdString()) == 0) return;
  if (QGuiApplication::keyboardModifiers() & Qt::ShiftModifier) {
    // With Shift, "next" goes to the last question and "previous" to the first, hence the
    // negation.
    JumpToFirstOrLast(page, !next);
    return;
  }
  if (!search_[page].findText.isEmpty()) FindInDirection(page, next);
}

void EditorWindow::ReplaceCommand(EditPage* page) {
  if (!CanEditTest(0)) return;
  TestTextEdit* e = page->Edit();
  // A line selected by a jump is not taken over; the stored search text is offered instead.
  if (e->SelLength() > 0 && !page->JumpedByNumber) SetSearchText(page, e->SelText());
  FindDialog* d = FindDialogOf(page, true);
  d->findText->setText(search_[page].findText);
  d->show();
  d->raise();
}

// With nothing selected a press only finds. With a hit selected it replaces that hit and selects
// the next, so repeated presses walk through the text.
void EditorWindow::ReplaceOne(EditPage* page) {
  TestTextEdit* e = page->Edit();
  const SearchState& s = search_[page];
  if (e->SelLength() > 0) e->ReplaceSel(s.replaceText);
  const QString text = e->Text();
  const int position = FindLoose(text, s.findText, e->SelStart(), static_cast<int>(text.size()), s.matchCase);
  if (position < 0) {
    NotFound(s.findText);
    return;
  }
  e->SetSel(position, FindNormalizedText(page, s.findText, position));
  e->ensureCursorVisible();
  AfterPageInput(page);
}

// Returns the number of replacements. An empty search text gives 0 without a message, while a miss
// is reported.
long long EditorWindow::ReplaceEverything(EditPage* page) {
  TestTextEdit* e = page->Edit();
  const SearchState& s = search_[page];
  if (s.findText.isEmpty()) return 0;
  const long long n = e->ReplaceAllLoose(s.findText, s.replaceText, s.matchCase, 0, e->TextLength());
  page->FindHitSelected = n > 0;
  if (n > 0) {
    PlayBeep(Beep::Information);
    ShowMessage(MsgKind::Information, std::to_string(n) + " 個置換しました。");
    page->RefreshGutter();
    AfterPageInput(page);
    RedrawTabs();
  } else {
    NotFound(s.findText);
  }
  return n;
}

// question counts from 0, and -1 means the last one; lower values are refused. Mode 1 or 2 selects
// the line, differing in the flag given to LineEndFrom; other modes only place the caret.
bool EditorWindow::JumpToQuestion(EditPage* page, int question, int mode) {
  TestTextEdit* e = page->Edit();
  // Comes first because QuestionCount and QuestionDisplayLine are used below and have to fit the
  // present text.
  e->DrawNumbering();
  int target = -1;
  if (question >= -1) {
    // QuestionDisplayLine is asked with numbers from 1: question 4 asks for 5, and -1 in a test of
    // 30 asks for 30. With no questions that gives 0, so target stays -1 and the jump is refused.
    int want = question + 1;
    if (question == -1) want = e->QuestionCount;
    if (want > 0) target = e->QuestionDisplayLine(want);
  }
  if (target < 0) {
    PlayBeep(Beep::Information);
    ShowMessage(MsgKind::Warning, "移動できません。");
    return false;
  }
  page->CaretLineCounted = true;
  page->CaretQuestionIndex = question == -1 ? e->QuestionCount - 1 : question;
  e->ScrollToLine(std::max(0, target - e->VisibleLineCount() / 2));
  const int start = e->LineIndex(target);
  if (mode == 1)
    e->SetSel(start, e->LineEndFrom(start, true) - start);
  else if (mode == 2)
    e->SetSel(start, e->LineEndFrom(start, false) - start);
  else
    e->SetSel(start);
  // Selecting a long line can scroll the view sideways; this brings its beginning back into sight.
  e->horizontalScrollBar()->setValue(0);
  page->RefreshGutter();
  AfterPageInput(page);
  return true;
}

void EditorWindow::JumpToFirstOrLast(EditPage* page, bool first) {
  if (CountQuestionLines(page->Edit()->Text().toStdString()) > 0) JumpToQuestion(page, first ? 0 : -1, 0);
}

void EditorWindow::JumpByNumber(EditPage* page) {
  if (CountQuestionLines(page->Edit()->Text().toStdString()) == 0) return;
  const QString boxText = cobJumpNum_->currentText();
  bool ok = false;
  int n = boxText.trimmed().toInt(&ok);
  // Text that is no number becomes -1, so JumpToQuestion receives -2 and refuses it with its own
  // message.
  if (!ok) n = -1;
  // Zero has to be caught here: n - 1 would be -1, which JumpToQuestion takes as the last
  // question.
  if (n == 0) {
    PlayBeep(Beep::Information);
    ShowMessage(MsgKind::Warning, "\"" + boxText.toStdString() + "\" は不適当な値です。");
    return;
  }
  // Set to the result, so a failed jump also clears the mark of an earlier one.
  page->JumpedByNumber = JumpToQuestion(page, n - 1, 1);
  if (!page->JumpedByNumber) return;
  // The list: the 20 most recent numbers, the newest first.
  for (int i = cobJumpNum_->count() - 1; i >= 0; --i)
    if (cobJumpNum_->itemText(i).trimmed().isEmpty()) cobJumpNum_->removeItem(i);
  const int found = cobJumpNum_->findText(boxText);
  // Removing the old entry first keeps the number from appearing twice. boxText is a copy, so
  // changes to the list cannot alter it.
  if (found >= 0) cobJumpNum_->removeItem(found);
  cobJumpNum_->insertItem(0, boxText);
  while (cobJumpNum_->count() > 20) cobJumpNum_->removeItem(cobJumpNum_->count() - 1);
  cobJumpNum_->setCurrentIndex(0);
}

// Only a positive answer becomes the starting value of the next call; other results are returned
// but not remembered.
int EditorWindow::AskQuestionNumber() {
  if (!inputNumber_) inputNumber_ = new NumberInputDialog(this);
  const int n = inputNumber_->Execute(jumpDialogNumber_);
  if (n > 0) jumpDialogNumber_ = n;
  return n;
}

void EditorWindow::WebSearch(EditPage* page) {
  TestTextEdit* e = page->Edit();
  if (e->SelLength() == 0) return;
  std::string words = e->SelText().toStdString();
  FunctionMarkEraseFlags flags{};
  // Only the marks flagged here are to be erased; the empty initializer leaves the other flags
  // false.
  for (int i = 0; i <= 24; ++i) flags[static_cast<std::size_t>(i)] = true;
  flags[58] = flags[59] = true;
  EraseContext context;
  context.materialFolder = host_.paths.MaterialsFolder;
  // Changes words in place, so it must run before the encoding, or the marks would go into the
  // search address.
  EraseFunctionMarks(words, flags, context);
  // The words are percent-encoded (UTF-8), so that "&", "#", "?" or blanks
  // in them cannot change the address.
  const QByteArray encoded = QUrl::toPercentEncoding(QString::fromStdString(words));
  host_.openWebPage(host_.settings().WebLinkedWords + encoded.toStdString(), "ウェブ検索");
}

}  // namespace pm
