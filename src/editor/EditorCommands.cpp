// The editor's commands on the active page: editing, clipboard, view,
// bookmarks, the page commands and the key path.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QCursor>
#include <QDir>
#include <QFileInfo>
#include <QFontDialog>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QStatusBar>
#include <QTabBar>
#include <QToolButton>
#include <QUrl>

#include "editor/EditTabBar.h"
#include "editor/EditorText.h"
#include "editor/EditorWindow.h"
#include "editor/ReferencePageWindow.h"
#include "foundation/datastore/DataFileStore.h"
#include "foundation/platform/Messages.h"
#include "foundation/services/FileNameRules.h"
#include "foundation/services/TestTextFindings.h"
#include "markup/QuestionConverter.h"

namespace pm {

namespace {

// sendEvent delivers at once and does not take ownership, so both events can live on the stack and
// the key has been handled when this returns.
void SendKeyTo(QWidget* target, int key, Qt::KeyboardModifiers mods, const QString& text = {}) {
  QKeyEvent press(QEvent::KeyPress, key, mods, text);
  QApplication::sendEvent(target, &press);
  QKeyEvent release(QEvent::KeyRelease, key, mods, text);
  QApplication::sendEvent(target, &release);
}

// Commas separate the fields of a mark, so a file name that contains one is quoted: a.png stays as
// it is, while a,b.png is put between double quotes.
std::string QuoteIfCommaText(const std::string& text) {
  return text.find(',') == std::string::npos ? text : "\"" + text + "\"";
}

// The mark command an Alt letter calls; with Shift the popup of the
// variants where the table has one.
QString AltLetterCommand(int key, bool shift) {
  // F, K, M and T with Shift give names that end in "Set", which RunCommand first offers to
  // PopupToolMenu; the other letters ignore Shift. L and Q have no command and give an empty name,
  // which leaves the key unhandled in AltDispatch.
  switch (key) {
    case Qt::Key_A:
      return QStringLiteral("pmKaitou");
    case Qt::Key_B:
      return QStringLiteral("pmBekkai");
    case Qt::Key_C:
      return QStringLiteral("pmCAL");
    case Qt::Key_D:
      return QStringLiteral("pmRND");
    case Qt::Key_E:
      return QStringLiteral("tbpKakomiWeb");
    case Qt::Key_F:
      return shift ? QStringLiteral("tbtFuriSet") : QStringLiteral("pmFuri");
    case Qt::Key_G:
      return QStringLiteral("pmPIC");
    case Qt::Key_H:
      return QStringLiteral("pmJisuu");
    case Qt::Key_I:
      return QStringLiteral("pmHittou");
    case Qt::Key_J:
      return QStringLiteral("pmJunfudou");
    case Qt::Key_K:
      return shift ? QStringLiteral("tbtKakomiSet") : QStringLiteral("pmKakomi");
    case Qt::Key_M:
      return shift ? QStringLiteral("tbtSpeMojiSet") : QStringLiteral("pmSpeMoji");
    case Qt::Key_N:
      return QStringLiteral("pmNarabe");
    case Qt::Key_O:
      return QStringLiteral("pmSND");
    case Qt::Key_P:
      return QStringLiteral("pmTyping");
    case Qt::Key_R:
      return QStringLiteral("pmRET");
    case Qt::Key_S:
      return QStringLiteral("pmSitatuki");
    case Qt::Key_T:
      return shift ? QStringLiteral("tbtTeikeiSet") : QStringLiteral("pmTeikei");
    case Qt::Key_U:
      return QStringLiteral("pmUetuki");
    case Qt::Key_V:
      return QStringLiteral("pmFuriHira");
    case Qt::Key_W:
      return QStringLiteral("pmFuriKata");
    case Qt::Key_X:
      return QStringLiteral("tbpKakomiKinou");
    case Qt::Key_Y:
      return QStringLiteral("tbpKakomiKeisan");
    case Qt::Key_Z:
      return QStringLiteral("tbpKakomiBig");
    default:
      return {};
  }
}

// The digit of a top-row key, also as the symbol Shift gives it; -1 else.
int TopRowDigit(const QKeyEvent* e) {
  switch (e->key()) {
    case Qt::Key_0:
    case Qt::Key_ParenRight:
      return 0;
    case Qt::Key_1:
    case Qt::Key_Exclam:
      return 1;
    case Qt::Key_2:
    case Qt::Key_At:
    case Qt::Key_QuoteDbl:
      return 2;
    case Qt::Key_3:
    case Qt::Key_NumberSign:
      return 3;
    default:
      break;
  }
  // For layouts that report another key code, the virtual key decides: its values for the digits
  // are the characters themselves, so '2' less '0' gives 2.
  const quint32 vk = e->nativeVirtualKey();
  if (vk >= '0' && vk <= '3') return static_cast<int>(vk - '0');
  return -1;
}

}  // namespace

// --- the edit state ------------------------------------------------------------------

bool EditorWindow::SaveUndoStep() {
  EditPage* page = ActivePage();
  TestTextEdit* e = page->Edit();
  // The same test of "changed" as in EditPage::CaretFacts: the test page compares with its saved
  // state, a reference page asks whether there is something to undo.
  const bool changed = page->IsTestPage() ? e->SavedCheck(1) : e->CanUndo();
  e->PushUndo(changed ? UndoChangeKind::HolderChange : UndoChangeKind::Typing);
  return true;
}

// A flag other than 0 asks the host for the teacher's edit mode and shows nothing. Flag 0 looks at
// the active text control and tells the user when it is read-only, so it belongs directly before a
// change the user asked for.
bool EditorWindow::CanEditTest(int flag) {
  if (flag != 0) return host_.teacherEditMode();
  if (!ActiveRichEdit()->isReadOnly()) return true;
  PlayBeep(Beep::Information);
  ShowMessage(MsgKind::Warning, "このテストは編集することができません。");
  return false;
}

// The file comes from the clipboard. No files, several files and an address that is not local all
// give an empty result, which DoPaste answers with one and the same warning.
std::string EditorWindow::GetDroppedFile() const {
  const QMimeData* data = QApplication::clipboard()->mimeData();
  if (!data || !data->hasUrls()) return {};
  const QList<QUrl> urls = data->urls();
  if (urls.size() != 1 || !urls[0].isLocalFile()) return {};
  // The name is taken whole, however long.
  return urls[0].toLocalFile().toStdString();
}

// --- pages of a key ------------------------------------------------------------------

bool EditorWindow::PageOf(QObject* target, EditPage*& page, ReferencePageWindow*& ref) const {
  // Walks up from the target until it meets a reference page or this window. The reference page is
  // tested first at each step, so one that sits inside the editor is not mistaken for the test
  // page. On success a null ref means the test page; a target outside both, or one that is no
  // widget, gives false and two nulls.
  page = nullptr;
  ref = nullptr;
  auto* w = qobject_cast<QWidget*>(target);
  for (; w; w = w->parentWidget()) {
    if (auto* r = qobject_cast<ReferencePageWindow*>(w)) {
      ref = r;
      page = r->Page();
      return true;
    }
    if (w == this) {
      page = testPage_;
      return true;
    }
  }
  return false;
}

// Answers whether the key is of interest without running anything. It may say yes where
// DispatchKey then returns false: Alt+L in the text is claimed here, but has no command in the Alt
// table.
bool EditorWindow::WouldHandle(QObject* target, QKeyEvent* e) {
  EditPage* page = nullptr;
  ReferencePageWindow* ref = nullptr;
  if (!PageOf(target, page, ref)) return false;
  const bool inEdit = target == page->Edit();
  if (inEdit && (e->modifiers() & Qt::AltModifier)) return true;
  if (inEdit && !ref && e->key() == Qt::Key_Tab) return true;
  const QKeySequence key(e->keyCombination());
  const auto& actions = ref ? ref->Actions() : menus_.actions;
  for (QAction* a : actions)
    if (!a->shortcut().isEmpty() && a->shortcut() == key) return true;
  switch (e->key()) {
    case Qt::Key_F1:
    case Qt::Key_F2:
    case Qt::Key_F3:
    case Qt::Key_F4:
    case Qt::Key_F5:
    case Qt::Key_F6:
    case Qt::Key_F7:
    case Qt::Key_F8:
    case Qt::Key_F9:
    case Qt::Key_F10:
    case Qt::Key_F11:
    case Qt::Key_Escape:
      return true;
    default:
      return false;
  }
}

bool EditorWindow::DispatchKey(QObject* target, QKeyEvent* e) {
  EditPage* page = nullptr;
  ReferencePageWindow* ref = nullptr;
  if (!PageOf(target, page, ref)) return false;
  const bool inEdit = target == page->Edit();
  const Qt::KeyboardModifiers mods = e->modifiers() & ~Qt::KeypadModifier;
  // Path 1: the shortcuts of the form's menus and popups (the Alt keys of
  // the mark items are the dispatcher's).
  if (!(mods & Qt::AltModifier) || e->key() == Qt::Key_Delete) {
    // Shortcuts are compared without the keypad flag and with Enter as Return, so the keypad's
    // Enter finds the same action as the main one.
    const QKeySequence key(
        QKeyCombination(mods, static_cast<Qt::Key>(e->key() == Qt::Key_Enter ? Qt::Key_Return : e->key())));
    const auto& actions = ref ? ref->Actions() : menus_.actions;
    for (QAction* a : actions) {
      if (a->shortcut().isEmpty() || a->shortcut() != key) continue;
      if (key[0].keyboardModifiers() & Qt::AltModifier) break;  // Alt+Del: the dispatcher's
      // A disabled action still uses up the key. Otherwise the text control would get it and could
      // act on its own binding for the same keys.
      if (a->isEnabled()) a->trigger();
      return true;
    }
  }
  // Path 2: the Alt dispatcher and the tool-bar walk (test page).
  if (inEdit && AltDispatch(page, ref, e)) return true;
  // Path 3: the form's keys.
  if (FormKey(page, ref, e)) return true;
  // Path 4: the rich edit's own keys.
  if (inEdit) {
    if (!ref && mods == Qt::ControlModifier && e->key() == Qt::Key_T) {
      QToolButton* b = ToolButton(QStringLiteral("tbtTools"));
      Menu(QStringLiteral("tbpTools"))->popup(b->mapToGlobal(QPoint(0, b->height())));
      return true;
    }
    // These keys are swallowed on a reference page when no action took them in path 1, so the text
    // control does not see them.
    if (ref && mods == Qt::ControlModifier &&
        (e->key() == Qt::Key_F || e->key() == Qt::Key_H || e->key() == Qt::Key_O || e->key() == Qt::Key_Q ||
         e->key() == Qt::Key_T))
      return true;
    // Reached when no path above took the key, so a key that goes on to the text ends the state
    // left by a jump by number.
    page->JumpedByNumber = false;
  }
  return false;
}

bool EditorWindow::AltDispatch(EditPage* page, ReferencePageWindow* ref, QKeyEvent* e) {
  const Qt::KeyboardModifiers mods = e->modifiers();
  // Tab is tested before Alt, so it starts the tool walk on the test page with or without
  // modifiers. It does not set DialogKeyHandled as the Alt keys below do.
  if (!ref && e->key() == Qt::Key_Tab) {
    ToolWalk();
    return true;
  }
  if (!(mods & Qt::AltModifier)) return false;
  const bool shift = mods & Qt::ShiftModifier;
  const bool keypad = mods & Qt::KeypadModifier;
  auto handled = [&] {
    page->DialogKeyHandled = true;
    return true;
  };
  const int key = e->key();
  if (key == Qt::Key_Return || key == Qt::Key_Enter) {
    commandSeam(QStringLiteral("tbpReAssist"));
    return handled();
  }
  if (key == Qt::Key_Delete) {
    // Returning false without setting DialogKeyHandled leaves Alt+Delete on a reference page to
    // the later paths.
    if (ref) return false;
    commandSeam(QStringLiteral("pmDelFunc"));
    return handled();
  }
  // With digits from the keypad, Alt jumps to a bookmark: keypad 2 less Key_0 is slot 2. The
  // keypad flag has to be kept in mods for this, unlike in DispatchKey.
  if (keypad && key >= Qt::Key_0 && key <= Qt::Key_3) {
    GoBookmark(page, key - Qt::Key_0);
    return handled();
  }
  // Insert, End, Down and PageDown are what the keypad's 0, 1, 2 and 3 send when they do not give
  // digits, hence the slots in this order. The separate keys of the same names set the bookmarks
  // too.
  if (key == Qt::Key_Insert || key == Qt::Key_End || key == Qt::Key_Down || key == Qt::Key_PageDown) {
    const int slot = key == Qt::Key_Insert ? 0 : key == Qt::Key_End ? 1 : key == Qt::Key_Down ? 2 : 3;
    SetBookmark(page, slot);
    return handled();
  }
  if (!keypad) {
    const int digit = TopRowDigit(e);
    if (digit >= 0) {
      // The top row has both uses: Alt+2 goes to bookmark 2, and Alt+Shift+2 sets it. TopRowDigit
      // recognises the shifted symbol, so the slot is the same.
      if (shift)
        SetBookmark(page, digit);
      else
        GoBookmark(page, digit);
      return handled();
    }
  }
  const QString command = AltLetterCommand(key, shift);
  if (!command.isEmpty()) {
    RunCommand(command, ref);
    return handled();
  }
  return false;
}

bool EditorWindow::FormKey(EditPage* page, ReferencePageWindow* ref, QKeyEvent* e) {
  const Qt::KeyboardModifiers mods = e->modifiers() & ~Qt::KeypadModifier;
  const int key = e->key();
  const bool shift = mods == Qt::ShiftModifier;
  if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !ref && mods == Qt::NoModifier) {
    // Enter with the pointer on the tool bar presses the control under it;
    // the key does not reach the text.
    const QPoint at = pnToolBar_->mapFromGlobal(QCursor::pos());
    if (pnToolBar_->rect().contains(at)) {
      // ToolWalk puts the pointer on a control, and Enter then presses it here, so the two
      // together work the tool bar from the keyboard. Enter over an empty part of the bar is used
      // up as well.
      if (auto* b = qobject_cast<QToolButton*>(pnToolBar_->childAt(at))) {
        b->click();
      } else if (auto* w = pnToolBar_->childAt(at); w && (w == cobJumpNum_ || IsInsideCombo(w))) {
        cobJumpNum_->setFocus();
      }
      return true;
    }
    return false;
  }
  if (key == Qt::Key_Escape && mods == Qt::NoModifier) {
    // On a reference page Escape restores the caret state before the focus goes back to the text.
    if (ref) ref->RichEdit()->RestoreCaretState(false);
    ActiveRichEdit()->setFocus();
    return true;
  }
  if (!ref && mods == Qt::ControlModifier && (key == Qt::Key_Left || key == Qt::Key_Right)) {
    // The page is changed before the active text is asked for, so the focus goes to the page just
    // chosen and not to the one left.
    pcEdit_->setCurrentIndex(
        NeighbourPageIndex(pcEdit_->currentIndex(), pcEdit_->count(), key == Qt::Key_Right));
    pcEditChange();
    ActiveRichEdit()->setFocus();
    return true;
  }
  if (!ref && mods == Qt::ControlModifier && key == Qt::Key_P) {
    // Caret and view are saved before the test below, so this happens even when no menu opens.
    ActiveRichEdit()->SaveCaretState();
    ActiveRichEdit()->SaveView();
    // With a floating page active, or the editor not the active window, the key is used up without
    // a menu. The offscreen platform is exempt from the window test.
    if (FloatingPageActive ||
        (!isActiveWindow() && QGuiApplication::platformName() != QStringLiteral("offscreen")))
      return true;
    tabBar_->setFocus();
    // The menu's check marks and enabled states are set here, before it is shown, because popup
    // returns without waiting for a choice.
    OnPagePopup();
    const QRect r = tabBar_->tabRect(pcEdit_->currentIndex());
    Menu(QStringLiteral("pmEdit"))->popup(tabBar_->mapToGlobal(r.topLeft() + QPoint(16, 16)));
    return true;
  }
  if (key == Qt::Key_F1 && mods == Qt::NoModifier && ref) {
    host_.showHelp("TFormRefPage");
    return true;
  }
  if (key == Qt::Key_F3 && mods == Qt::NoModifier) {
    host_.toggleTeacherEditMode();
    return true;
  }
  if (key == Qt::Key_F4 && mods == Qt::NoModifier && ref) {
    RunCommand(QStringLiteral("mmClose"), ref);
    return true;
  }
  if (shift &&
      (key == Qt::Key_F5 || key == Qt::Key_F6 || (ref && (key == Qt::Key_F7 || key == Qt::Key_F8)))) {
    // F5 and F7 mean the first question, F6 and F8 the last; F7 and F8 get here for a reference
    // page only. With no counted lines and no text the key is used up without a jump.
    const bool first = key == Qt::Key_F5 || key == Qt::Key_F7;
    if (page->Edit()->CountedLineCount > 0 || !page->Edit()->Text().isEmpty())
      RunCommand(first ? QStringLiteral("mmJumpFirst") : QStringLiteral("mmJumpLast"), ref);
    return true;
  }
  if (key == Qt::Key_F11 && mods == Qt::NoModifier) {
    // On a reference page F11 is used up without effect, with Shift as well as without.
    if (!ref) ToggleCheck();
    return true;
  }
  if (key == Qt::Key_F11 && shift) {
    if (!ref) PopupToolMenu(QStringLiteral("tbtCheckSet"));
    return true;
  }
  return false;
}

// childAt returns the innermost widget, such as the input line inside the combo box, so the
// parents are searched for the combo box itself.
bool EditorWindow::IsInsideCombo(QWidget* w) const {
  for (; w; w = w->parentWidget())
    if (w == cobJumpNum_) return true;
  return false;
}

// Each call moves the pointer to the next control in the walk order and remembers the one after
// it. Buttons get just the pointer, while the number box and the tab row also get the focus.
void EditorWindow::ToolWalk() {
  const QStringList& order = ToolWalkOrder();
  // An index that does not fit the list starts the walk again at its first entry.
  if (LastToolButton < 0 || LastToolButton >= order.size()) LastToolButton = 0;
  const QString name = order[LastToolButton];
  QWidget* control = name == QStringLiteral("pcEdit")       ? static_cast<QWidget*>(tabBar_)
                     : name == QStringLiteral("cobJumpNum") ? static_cast<QWidget*>(cobJumpNum_)
                                                            : ToolButton(name);
  // The pointer 8 pixels inside the control's bottom-right corner.
  if (control) {
    const QPoint corner = control->mapToGlobal(QPoint(control->width() - 8, control->height() - 8));
    // The host's function, when set, takes the place of moving the real pointer.
    if (host_.setCursorPos)
      host_.setCursorPos(corner);
    else
      QCursor::setPos(corner);
  }
  if (name == QStringLiteral("cobJumpNum")) {
    cobJumpNum_->setFocus();
  } else if (name == QStringLiteral("pcEdit")) {
    tabBar_->setFocus();
    const QRect r = tabBar_->tabRect(pcEdit_->currentIndex());
    // For the tab row the pointer moves a second time, from the corner of the whole row to the
    // middle of the current tab.
    const QPoint centre = tabBar_->mapToGlobal(r.center());
    if (host_.setCursorPos)
      host_.setCursorPos(centre);
    else
      QCursor::setPos(centre);
  }
  // Wraps at the end: in a list of five, index 4 is followed by (4 + 1) % 5 = 0. The list must not
  // be empty.
  LastToolButton = (LastToolButton + 1) % order.size();
}

// --- commands ----------------------------------------------------------------------

void EditorWindow::RunCommand(const QString& name, ReferencePageWindow* from) {
  // A command from a reference page makes that page active first, because the page and ref below
  // are taken from the active state. A page with a negative Tag is not activated, so for it most
  // commands act on whichever page is active.
  if (from && from->Tag >= 0 && activeRef_ != from) ActivateRefPage(from);
  EditPage* page = ActivePage();
  ReferencePageWindow* ref = activeRef_;
  // The arrow buttons' popups (Alt with Shift and a letter).
  if (name.endsWith(QStringLiteral("Set")) && PopupToolMenu(name)) return;
  if (name == QStringLiteral("pmUndo")) return DoUndo(page, false);
  if (name == QStringLiteral("pmRedo")) return DoUndo(page, true);
  if (name == QStringLiteral("pmCut")) return DoCut(page);
  if (name == QStringLiteral("pmCopy")) return DoCopy(page);
  if (name == QStringLiteral("pmPaste")) return DoPaste(page);
  if (name == QStringLiteral("pmDelete")) return DoSendKey(page, Qt::Key_Delete, Qt::ShiftModifier);
  if (name == QStringLiteral("pmSelectAll")) return DoSelectAll(page);
  if (name == QStringLiteral("Home1")) return DoSendKey(page, Qt::Key_Home, Qt::ShiftModifier);
  if (name == QStringLiteral("End1")) return DoSendKey(page, Qt::Key_End, Qt::ShiftModifier);
  if (name == QStringLiteral("Enter1")) return DoSendKey(page, Qt::Key_Return, Qt::NoModifier);
  if (name == QStringLiteral("BS1")) return DoSendKey(page, Qt::Key_Backspace, Qt::NoModifier);
  if (name == QStringLiteral("mmNumbering") || name == QStringLiteral("miNumbering"))
    return ToggleNumbering(page, ref);
  if (name == QStringLiteral("mmOrikaesi") || name == QStringLiteral("miOrikaesi"))
    return ToggleWrap(page, ref);
  if (name == QStringLiteral("mmFont") || name == QStringLiteral("miFont")) return ChooseFont(page, ref);
  if (name == QStringLiteral("mmStatusBar")) return ToggleStatusBar();
  if (name == QStringLiteral("miToLeft") || name == QStringLiteral("pmToLeft")) return MovePageLeft();
  if (name == QStringLiteral("miToRight") || name == QStringLiteral("pmToRight")) return MovePageRight();
  if (name == QStringLiteral("miClose") || name == QStringLiteral("pmClose")) {
    CloseActivePage();
    return;
  }
  if (name == QStringLiteral("mmClose")) {
    // Closing looks at the page the command came from, not at the active one: a reference page
    // closes itself, and the editor's own menu closes the window. A page with a negative Tag is
    // left open.
    if (from) {
      if (from->Tag >= 0) ClosePage(from);
      return;
    }
    close();
    return;
  }
  if (name == QStringLiteral("mmCheckSet")) {
    // This name also ends in "Set" and so was offered to PopupToolMenu above under its own name;
    // here the popup is opened under the button's name.
    PopupToolMenu(QStringLiteral("tbtCheckSet"));
    return;
  }
  if (name == QStringLiteral("mmCheck") || name == QStringLiteral("mmDontCheck"))
    return tbtCheckClick(name == QStringLiteral("mmCheck") ? 2 : 1);
  if (name == QStringLiteral("tbpCheckKaitou") || name == QStringLiteral("tbpCheckKinou") ||
      name == QStringLiteral("tbpCheckFusei")) {
    // The three switches are read again by tbtCheckClick, so applying the highlight is enough to
    // bring a changed one to all pages.
    ApplyHighlight();
    return;
  }
  // The prefix takes seven characters, the letter is at index 7 and the slot digit at index 8:
  // smSioriJ2 has 'J' and 2 and goes to bookmark 2. The length test keeps longer and shorter names
  // out of the indexing.
  if (name.startsWith(QStringLiteral("smSiori")) && name.size() == 9) {
    const int slot = name.right(1).toInt();
    const QChar what = name[7];
    if (what == QLatin1Char('S')) SetBookmark(page, slot);
    if (what == QLatin1Char('J')) GoBookmark(page, slot);
    if (what == QLatin1Char('D')) ClearBookmark(page, slot);
    return;
  }
  if (name == QStringLiteral("Help1")) return host_.showHelp(ref ? "TFormRefPage" : "TFormEditor");
  if (name == QStringLiteral("Web1")) return host_.openWebPage(host_.settings().HomePage, "ぺるもらランド");
  if (name == QStringLiteral("About1")) return host_.showAbout();
  if (name == QStringLiteral("mmIni")) return tbtINIClick();
  if (name == QStringLiteral("mmPara")) return tbtParaClick();
  if (name == QStringLiteral("mmFolderSeiri")) return tbtMaterialManagerClick();
  if (name == QStringLiteral("mmFind")) return FindCommand(page);
  if (name == QStringLiteral("mmFindPrev")) return FindPrevNext(page, false);
  if (name == QStringLiteral("mmFindNext")) return FindPrevNext(page, true);
  if (name == QStringLiteral("mmReplace")) return ReplaceCommand(page);
  if (name == QStringLiteral("mmJumpFirst")) return JumpToFirstOrLast(page, true);
  if (name == QStringLiteral("mmJumpLast")) return JumpToFirstOrLast(page, false);
  if (name == QStringLiteral("tbtJumpNum")) return JumpByNumber(page);
  if (name == QStringLiteral("mmJumpNum")) {
    // JumpByNumber takes no number, so the answer is put into the number box before the call. An
    // answer of 0 or less changes nothing.
    const int n = AskQuestionNumber();
    if (n > 0) {
      cobJumpNum_->setCurrentText(QString::number(n));
      JumpByNumber(page);
    }
    return;
  }
  if (name == QStringLiteral("mmWebKensaku")) return WebSearch(page);
  if (name == QStringLiteral("mmRefer")) return tbtReferClick();
  if (name == QStringLiteral("mmReferSave")) return tbtReferSaveClick(ref);
  if (name == QStringLiteral("mmNew")) return tbtNewClick();
  if (name == QStringLiteral("mmOpen")) return tbtOpenClick(false);
  if (name == QStringLiteral("mmTukuOpen")) return tbtOpenClick(true);
  if (name == QStringLiteral("mmSave")) return tbtSaveClick(false, false);
  if (name == QStringLiteral("mmSaveAs")) return tbtSaveClick(true, false);
  if (name == QStringLiteral("mmTukuSave")) return tbtSaveClick(true, true);
  // The mark commands, assists, search and other commands whose parts come
  // later.
  commandSeam(name);
}

void EditorWindow::DoUndo(EditPage* page, bool redo) {
  TestTextEdit* e = page->Edit();
  if (redo)
    e->RedoStep();
  else
    e->UndoStep();
  e->Undo().NotePreviousText();
  // tbtCheckClick records an undo step for the colouring switch too, so a step can change
  // ShowStrColor; the button is brought in line with the text here.
  if (page->IsTestPage()) ToolButton(QStringLiteral("tbtCheck"))->setChecked(e->ShowStrColor);
  page->RefreshGutter();
  AfterPageInput(page);
  RedrawTabs();
}

void EditorWindow::DoCut(EditPage* page) {
  TestTextEdit* e = page->Edit();
  // The selection is tested first, so a cut with nothing selected stays silent instead of warning
  // about a read-only test.
  if (e->SelLength() == 0 || !CanEditTest(0)) return;
  // The caret state and the undo step are taken while the selected text is still there; after the
  // cut it would be too late for either.
  e->SaveCaretState();
  SaveUndoStep();
  e->cut();
  if (e->ShowStrColor) e->RecolorCaretLine();
  page->RefreshGutter();
  e->setFocus();
}

void EditorWindow::DoCopy(EditPage* page) {
  if (page->Edit()->SelLength() > 0) page->Edit()->copy();
}

// The command is sent as a key press, so the text control's own key handling does the work. Return
// carries the text "\r" as a real key press would; the other keys have none.
void EditorWindow::DoSendKey(EditPage* page, int key, Qt::KeyboardModifiers mods) {
  page->Edit()->setFocus();
  SendKeyTo(page->Edit(), key, mods, key == Qt::Key_Return ? QStringLiteral("\r") : QString());
}

void EditorWindow::DoSelectAll(EditPage* page) {
  // Saved before selectAll replaces the selection. The view is saved for the test page only.
  page->Edit()->SaveCaretState();
  if (page->IsTestPage()) page->Edit()->SaveView();
  page->Edit()->selectAll();
}

std::string EditorWindow::PlainMaterialMark(const std::string& path) const {
  // Until the material import exists, a picture or sound file already in the
  // material folder's "画像" or "音声" becomes its plain mark; others give
  // nothing.
  const SettingsValues s = host_.settings();
  const std::string material = host_.paths.MaterialsFolder;
  // The canonical path resolves links. Both this and the folder's root are made canonical, since
  // the relative path between a link and a resolved name would lead out of the folder through
  // "..".
  const std::string canonical = QFileInfo(QString::fromStdString(path)).canonicalFilePath().toStdString();
  auto relativeTo = [&](const std::string& folder) -> std::string {
    if (!IsPathInFolder(folder, path, false)) return {};
    const QString root = QFileInfo(QString::fromStdString(folder)).canonicalFilePath();
    return QDir(root).relativeFilePath(QString::fromStdString(canonical)).toStdString();
  };
  if (IsPictureFile(path, s.ImageExtensions)) {
    // A picture at a/b.png under the picture folder gives {PIC,a/b.png}. One outside the folder
    // gives an empty path and so no mark. Pictures are tested before sounds, so an extension in
    // both lists counts as a picture.
    const std::string rel = relativeTo(material + "/画像");
    return rel.empty() ? std::string() : "{PIC," + QuoteIfCommaText(rel) + "}";
  }
  if (IsSoundFile(path, s.SoundExtensions)) {
    const std::string rel = relativeTo(material + "/音声");
    return rel.empty() ? std::string() : "{SND," + QuoteIfCommaText(rel) + "}";
  }
  return {};
}

void EditorWindow::DoPaste(EditPage* page) {
  TestTextEdit* e = page->Edit();
  // Tested before the clipboard is looked at, so a read-only text gives its warning whatever was
  // copied.
  if (!CanEditTest(0)) return;
  const ClipboardContent kind = e->PasteKind();
  if (kind == ClipboardContent::Text) {
    QString text = QApplication::clipboard()->text();
    // Each tab becomes one space, whatever its column. Text from a file further down does not pass
    // through this.
    text.replace(QLatin1Char('\t'), QLatin1Char(' '));
    InsertPastedText(page, text);
  } else if (kind == ClipboardContent::Picture) {
    // A picture from the clipboard is saved as material by the import,
    // which is not built yet: nothing is pasted.
    commandSeam(QStringLiteral("ImportMaterialFile"));
  } else if (kind == ClipboardContent::Files) {
    // Several copied files arrive here as an empty name, since GetDroppedFile accepts exactly one
    // local file.
    const std::string file = GetDroppedFile();
    if (file.empty()) {
      PlayBeep(Beep::Information);
      ShowMessage(MsgKind::Warning, "一度に貼り付けられるデータは１つだけです。");
      return;
    }
    const QFileInfo info(QString::fromStdString(file));
    if (!info.exists()) {
      PlayBeep(Beep::Information);
      ShowMessage(MsgKind::Warning,
                  info.fileName().toStdString() +
                      "\r\nファイルが見つかりません。\r\n指定したファイル名が正しいかどうか確認して下さい。");
      return;
    }
    if (info.suffix().compare(QStringLiteral("txt"), Qt::CaseInsensitive) == 0) {
      // A text file keeps its tabs.
      InsertPastedText(page, QString::fromStdString(ReadTextFile(file)));
      return;
    }
    // A file that is neither picture nor sound, or lies outside the material folders, gives an
    // empty mark and the paste ends without a message.
    const std::string mark = PlainMaterialMark(file);
    if (!mark.empty()) InsertMark(page, QString::fromStdString(mark));
  }
}

void EditorWindow::InsertPastedText(EditPage* page, const QString& text) {
  if (text.isEmpty()) return;
  TestTextEdit* e = page->Edit();
  // The position before the paste is kept because it marks where recolouring has to begin;
  // afterwards the caret stands elsewhere.
  const int caret = e->SelStart();
  // Pushed before the text changes, with its own kind instead of the one SaveUndoStep would
  // choose. Empty text has already returned, so it leaves no undo step.
  e->PushUndo(UndoChangeKind::Paste);
  e->ReplaceSel(WithTypedLineEnds(text));
  const int after = e->SelStart();
  if (e->ShowStrColor) {
    // Whole lines are recoloured, since the paste can join with text before and after it. With the
    // caret at 10 and 25 characters pasted, the range runs from the start of the line holding 10
    // to the end of the line holding 35. The caret is then put back behind the paste.
    e->RecolorRange(e->LineStartFrom(caret), e->LineEndFrom(after, true));
    e->SetSel(after);
  }
  page->RefreshGutter();
  e->setFocus();
}

void EditorWindow::InsertMark(EditPage* page, const QString& mark) {
  if (mark.isEmpty()) return;
  TestTextEdit* e = page->Edit();
  // The step is recorded before the version is tested, so it is taken even when the mark is not
  // inserted.
  SaveUndoStep();
  // Five-line tests (version 0) take no marks.
  if (e->TestVersion >= 1 && e->TestVersion <= 9) e->ReplaceSel(mark);
  if (e->ShowStrColor) e->RecolorCaretLine();
  page->RefreshGutter();
  e->setFocus();
}

// Tag 0 leaves the button as it stands, so this applies the present state again, for example after
// a change of font or of a switch.
void EditorWindow::ApplyHighlight() { tbtCheckClick(0); }

// Brings the button, the two menu items and the pages to one colouring state. Tag 2 turns it on, 1
// turns it off, and any other value takes the button as it is.
void EditorWindow::tbtCheckClick(int tag) {
  QToolButton* b = ToolButton(QStringLiteral("tbtCheck"));
  if (tag == 2) b->setChecked(true);
  if (tag == 1) b->setChecked(false);
  const bool on = b->isChecked();
  Action(QStringLiteral("mmCheck"))->setChecked(on);
  Action(QStringLiteral("mmDontCheck"))->setChecked(!on);
  // The switches are the editor's: every page follows them.
  for (EditPage* page : AllPages()) {
    TestTextEdit* e = page->Edit();
    // The switches are set before RecolorAll below, so the recolouring already works with the new
    // choice.
    e->StrColor.Color2Enabled = Action(QStringLiteral("tbpCheckKaitou"))->isChecked();
    e->StrColor.Color3Enabled = Action(QStringLiteral("tbpCheckKinou"))->isChecked();
    e->StrColor.Color4Enabled = Action(QStringLiteral("tbpCheckFusei"))->isChecked();
    e->ShowStrColor = on;
    if (on) {
      // The message goes on every way out of the recolouring.
      host_.showProgress("機能文字を確認しています");
      // The destructor runs at the end of each turn of the loop and also when RecolorAll throws,
      // so the progress message opened for a page is closed again for that page.
      struct Closer {
        EditorHost& host;
        ~Closer() { host.closeProgress(); }
      } closer{host_};
      e->RecolorAll();
    } else {
      // The default attributes everywhere, without the change and
      // selection events of the control.
      e->ShowPlainAttributes();
    }
  }
  TestTextEdit* active = ActiveRichEdit();
  if (!activeRef_)
    active->SetNumbering(Action(QStringLiteral("mmNumbering"))->isChecked() ||
                         Action(QStringLiteral("mmStatusBar"))->isChecked());
  // Recorded for the active text only, after the switch has taken effect, although the colouring
  // changed on all pages.
  active->PushUndo(UndoChangeKind::ColoringSwitch);
  ActivePage()->RefreshGutter();
}

void EditorWindow::ToggleCheck() {
  QToolButton* b = ToolButton(QStringLiteral("tbtCheck"));
  // A click on the button has already flipped it before this runs; flipping it again would cancel
  // the click. Calls from elsewhere, such as F11, have to flip it here.
  if (sender() != b) b->setChecked(!b->isChecked());
  tbtCheckClick(0);
}

void EditorWindow::ToggleNumbering(EditPage* page, ReferencePageWindow* ref) {
  if (ref && ref->Floating() && !ref->Action(QStringLiteral("mmNumbering"))) return;
  TestTextEdit* e = page->Edit();
  // Showing or hiding the gutter changes the width left for the text, so the view is saved before
  // and restored at the end.
  e->SaveView();
  bool visible;
  if (ref) {
    QAction* a = ref->Action(QStringLiteral("mmNumbering"));
    // The new state is derived from the gutter itself, not from the item's old check mark, so the
    // two agree afterwards even if they differed before.
    a->setChecked(!page->GutterVisible());
    visible = a->isChecked();
    e->SetNumbering(visible);
  } else {
    QAction* a = Action(QStringLiteral("mmNumbering"));
    // When the menu item itself sent the signal, Qt has already changed its check mark, and it is
    // taken as it is.
    if (sender() != a) a->setChecked(!testPage_->GutterVisible());
    visible = a->isChecked();
    // The test's numbering stays on while either the gutter or the status bar is shown: with the
    // numbers turned off and the status bar on, numbering is true but the gutter is hidden.
    e->SetNumbering(visible || Action(QStringLiteral("mmStatusBar"))->isChecked());
  }
  page->ShowGutter(visible);
  page->RefreshGutter();
  e->RestoreView(true);
}

void EditorWindow::ToggleWrap(EditPage* page, ReferencePageWindow* ref) {
  TestTextEdit* e = page->Edit();
  QAction* a = ref ? ref->Action(QStringLiteral("mmOrikaesi")) : Action(QStringLiteral("mmOrikaesi"));
  // This is the new state: a text without wrapping now gets it, and the other way round.
  const bool wrap = e->lineWrapMode() == QTextEdit::NoWrap;
  a->setChecked(wrap);
  e->SaveView();
  // Reduces a selection to a caret at its start before the lines are laid out anew.
  e->SetSel(e->SelStart());
  e->setLineWrapMode(wrap ? QTextEdit::WidgetWidth : QTextEdit::NoWrap);
  page->RefreshGutter();
  e->RestoreView(ref != nullptr);
}

void EditorWindow::ToggleStatusBar() {
  QAction* a = Action(QStringLiteral("mmStatusBar"));
  if (sender() != a) a->setChecked(!a->isChecked());
  statusBar_->setVisible(a->isChecked());
  // The same either-or rule as in ToggleNumbering, so hiding the status bar does not stop the
  // numbering while the gutter is in use.
  TestRichEdit()->SetNumbering(Action(QStringLiteral("mmNumbering"))->isChecked() || a->isChecked());
  testPage_->RefreshGutter();
  UpdateStatusBar();
}

void EditorWindow::ChooseFont(EditPage* page, ReferencePageWindow* ref) {
  bool ok = false;
  const QFont chosen = QFontDialog::getFont(
      &ok, page->Edit()->font(), this,
      ref ? ref->Caption() + QStringLiteral("のフォント") : QStringLiteral(" 編集中のテスト のフォント"));
  if (!ok) return;
  if (ref) {
    // A reference page keeps the font in its own control, while the test's font is stored in the
    // editor and applied from there. A cancelled dialog has returned before either changes.
    ref->RichEdit()->setFont(chosen);
    ref->ApplyEditorSettings();
  } else {
    font_ = chosen;
    ApplyEditorFontAndColors();
    ApplyHighlight();
    testPage_->RefreshGutter();
  }
}

// --- bookmarks --------------------------------------------------------------------

void EditorWindow::SetBookmark(EditPage* page, int slot) {
  // The check mark is read back from the bookmark after the call instead of being set outright, so
  // the menu shows what the text control made of it. Slot 0 is left out of the check marks.
  page->Edit()->SetBookmark(slot);
  if (slot >= 1)
    if (QAction* a = Action(QStringLiteral("smSioriS%1").arg(slot)))
      a->setChecked(page->Edit()->Bookmarks()[slot].IsSet());
  page->RefreshGutter();
  AfterPageInput(page);
}

// Slot 0 is the way back. Jumping from position 100 to bookmark 2 stores 100 there, and going on
// to bookmark 3 keeps it. A jump to slot 0 then returns to 100.
void EditorWindow::GoBookmark(EditPage* page, int slot) {
  TestTextEdit* e = page->Edit();
  const auto& bookmarks = e->Bookmarks();
  if (slot < 0 || slot >= static_cast<int>(bookmarks.size()) || !bookmarks[slot].IsSet()) return;
  // The return point is taken only when it is empty.
  if (slot >= 1 && !e->Bookmarks()[0].IsSet()) e->SetBookmark(0);
  e->GoToBookmark(slot);
  // Cleared after the jump that needs it; the next jump to a numbered bookmark can then store a
  // new return point. A slot that is out of range or not set has already returned above.
  if (slot == 0) e->ClearBookmark(0);
  page->RefreshGutter();
  AfterPageInput(page);
}

void EditorWindow::ClearBookmark(EditPage* page, int slot) {
  page->Edit()->ClearBookmark(slot);
  if (slot >= 1)
    if (QAction* a = Action(QStringLiteral("smSioriS%1").arg(slot))) a->setChecked(false);
  page->RefreshGutter();
  AfterPageInput(page);
}

// --- popups -------------------------------------------------------------------------

void EditorWindow::OnEditPopup(QMenu* menu, EditPage* page) {
  // The page belongs to a reference page if one in the list holds it; otherwise ref stays null and
  // the actions below are the editor's.
  ReferencePageWindow* ref = nullptr;
  for (ReferencePageWindow* p : refPages_)
    if (p->Page() == page) ref = p;
  auto act = [&](const char* name) -> QAction* {
    return ref ? ref->Action(QString::fromUtf8(name)) : Action(QString::fromUtf8(name));
  };
  // The mark submenu is filled with copies of the editor's popups.
  for (QAction* a : menu->actions()) {
    if (a->objectName() != QStringLiteral("pmFunc")) continue;
    // The shared tbpFunc menu is replaced by a copy of this menu's own, so filling it leaves the
    // shared one alone. Later openings find the copy and just fill it again. Its parent is the
    // popup, which deletes it.
    if (!a->menu() || a->menu()->objectName() == QStringLiteral("tbpFunc")) {
      auto* copy = new QMenu(a->text(), menu);
      copy->setObjectName(QStringLiteral("pmFuncMenu"));
      a->setMenu(copy);
    }
    FillFuncMenu(a->menu());
  }
  TestTextEdit* e = page->Edit();
  const bool selection = e->SelLength() > 0;
  const bool hasQuestions = CountQuestionLinesOf(e) > 0;
  // A name the page does not have gives a null action and is skipped, so one list serves both the
  // editor and the reference pages.
  auto enable = [&](const char* name, bool on) {
    if (QAction* a = act(name)) a->setEnabled(on);
  };
  enable("pmUndo", e->CanUndo());
  enable("pmRedo", e->CanRedo());
  enable("pmCut", selection);
  enable("pmCopy", selection);
  enable("pmDelete", selection);
  enable("pmPaste", e->PasteKind() != ClipboardContent::None);
  enable("pmCalcPaste",
         QApplication::clipboard()->mimeData() && QApplication::clipboard()->mimeData()->hasText());
  enable("pmSelectAll", hasQuestions);
  enable("pmSozaiOpen", hasQuestions);
  const auto& bookmarks = e->Bookmarks();
  for (int n = 0; n <= 3; ++n) {
    const bool set = n < static_cast<int>(bookmarks.size()) && bookmarks[n].IsSet();
    for (const char* prefix : {"smSioriJ", "smSioriD"}) {
      // The temporary byte array lives until the end of the whole statement, so the pointer stays
      // valid while act uses it.
      QAction* a = act((QString::fromUtf8(prefix) + QString::number(n)).toUtf8().constData());
      if (!a) continue;
      a->setEnabled(set);
      // The items that jump and delete lose their check mark along with the bookmark; the setting
      // items below, from slot 1 up, show whether it is set.
      if (!set) a->setChecked(false);
    }
    if (n >= 1)
      if (QAction* a = act(QStringLiteral("smSioriS%1").arg(n).toUtf8().constData())) a->setChecked(set);
  }
}

int EditorWindow::CountQuestionLinesOf(TestTextEdit* e) const {
  return CountQuestionLines(e->Text().toStdString());
}

void EditorWindow::OnPagePopup() {
  TestTextEdit* e = ActiveRichEdit();
  Action(QStringLiteral("miOrikaesi"))->setChecked(e->lineWrapMode() != QTextEdit::NoWrap);
  Action(QStringLiteral("miNumbering"))->setChecked(ActivePage()->GutterVisible());
  // With the test page active activeRef_ is null, so moving and closing are offered for reference
  // pages only.
  for (const char* name : {"pmToLeft", "pmToRight", "pmClose"})
    Action(QString::fromUtf8(name))->setEnabled(activeRef_ != nullptr);
}

void EditorWindow::OnViewPopup() {
  // Numbering is read from the test page but wrapping from the active text, so with a reference
  // page active the two check marks can describe different pages.
  Action(QStringLiteral("mmNumbering"))->setChecked(testPage_->GutterVisible());
  Action(QStringLiteral("mmOrikaesi"))->setChecked(ActiveRichEdit()->lineWrapMode() != QTextEdit::NoWrap);
  for (const char* name : {"miToLeft", "miToRight", "miClose"})
    Action(QString::fromUtf8(name))->setEnabled(activeRef_ != nullptr);
  // The reverse of the items above: available just while the test page is the active one.
  Action(QStringLiteral("mmPara"))->setEnabled(activeRef_ == nullptr);
}

}  // namespace pm
