/*
 * Runs a reference page that is either docked in the editor or floating as a tool window with its
 * own menu bar. The constructor creates the page, then the menus, then copies the test page's
 * settings, some of which go into the menu actions. Menu commands are passed to the editor
 * together with this window. The floating_ flag and Tag steer the event handlers: docking,
 * activation and closing through the editor happen only while the page floats, and the last two
 * also need a Tag of 0 or more.
 */
#include "editor/ReferencePageWindow.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QMenu>
#include <QMenuBar>
#include <QMoveEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QWindowStateChangeEvent>

#include "editor/EditTabBar.h"
#include "editor/EditorWindow.h"

namespace pm {

ReferencePageWindow::ReferencePageWindow(EditorWindow& editor, int number)
    : QMainWindow(nullptr), editor_(editor), number_(number) {
  setObjectName(QStringLiteral("TFormRefPage%1").arg(number));
  Tag = number;
  page_ = new EditPage(false, QStringLiteral("MyRichEdit1"), this);
  setCentralWidget(page_);
  setWindowTitle(Caption());
  BuildMenus();
  menuBar()->hide();
  resize(520, 420);
  // The page takes the test page's colours, font, switches and depth.
  TestTextEdit* mine = page_->Edit();
  TestTextEdit* test = editor_.TestRichEdit();
  mine->setPalette(test->palette());
  mine->setFont(test->font());
  mine->NumberingColor = test->NumberingColor;
  mine->TestVersion = test->TestVersion;
  // The depth is one less than the test page's, or 15 when that leaves nothing: 100 gives 99,
  // while 1 gives 15.
  mine->SetUndoMax(test->UndoMax() - 1 > 0 ? test->UndoMax() - 1 : 15);
  Action(QStringLiteral("mmNumbering"))
      ->setChecked(editor_.Action(QStringLiteral("mmNumbering"))->isChecked());
  Action(QStringLiteral("mmOrikaesi"))->setChecked(editor_.Action(QStringLiteral("mmOrikaesi"))->isChecked());
  mine->setLineWrapMode(Action(QStringLiteral("mmOrikaesi"))->isChecked() ? QTextEdit::WidgetWidth
                                                                          : QTextEdit::NoWrap);
  mine->ClearNumberingBmp();
  page_->MarkedGutterQuestion = 0;
  RefFreshPage = true;
  editor_.WirePage(page_, this);
  // A floating page docks again when it is let go over the tab row.
  dockCheck_.setSingleShot(true);
  dockCheck_.setInterval(250);
  connect(&dockCheck_, &QTimer::timeout, this, [this] {
    // The page may have been docked while the timer ran. A button still held means the drag goes
    // on, and the next move starts the timer again.
    if (!floating_ || QGuiApplication::mouseButtons() != Qt::NoButton) return;
    const QPoint pointer = editor_.pcEdit()->mapFromGlobal(QCursor::pos());
    editor_.DockPage(this, pointer);
  });
}

void ReferencePageWindow::BuildMenus() {
  EditorMenuSet set;
  BuildEditorMenus(this, menuBar(), true, set,
                   [this](const QString& name) { editor_.RunCommand(name, this); });
  ApplyEditorHints(set, true);
  // The set is local to this method, so the actions and menus needed later are copied into
  // members.
  actions_ = set.actions;
  tbpEdit = set.menus.value(QStringLiteral("tbpEdit"));
  bookmarkMenu = set.menus.value(QStringLiteral("pmSiori2"));
  // The find, wrap, numbering and font dialogs are titled with the page.
  if (QMenu* view = set.menus.value(QStringLiteral("Show1")))
    connect(view, &QMenu::aboutToShow, this, [this] {
      // The check marks are read from the page each time the menu opens, so they show its present
      // state even if something else changed it.
      Action(QStringLiteral("mmNumbering"))->setChecked(page_->GutterVisible());
      Action(QStringLiteral("mmOrikaesi"))->setChecked(page_->Edit()->lineWrapMode() != QTextEdit::NoWrap);
    });
  if (QMenu* edit = set.menus.value(QStringLiteral("mmEdit")))
    connect(edit, &QMenu::aboutToShow, this, [this] { editor_.OnEditPopup(tbpEdit, page_); });
  connect(tbpEdit, &QMenu::aboutToShow, this, [this] { editor_.OnEditPopup(tbpEdit, page_); });
  // The mark and tool menus are copies of the editor's popups; their items
  // call the editor's commands, which act on this page while it is active.
  if (QMenu* func = set.menus.value(QStringLiteral("mmFunc")))
    connect(func, &QMenu::aboutToShow, this, [this, func] { editor_.FillFuncMenu(func); });
  if (QMenu* tools = set.menus.value(QStringLiteral("mmTools")))
    connect(tools, &QMenu::aboutToShow, this,
            [this, tools] { editor_.CopyMenuTree(tools, editor_.Menu(QStringLiteral("tbpTools"))); });
  menus_ = set.menus;
}

void ReferencePageWindow::SetFloating(bool floating) {
  floating_ = floating;
  if (floating) {
    // Qt hides a widget when its parent changes, so the caller has to show the page afterwards.
    // The editor as parent also owns the floating window.
    setParent(&editor_, Qt::Tool | Qt::WindowStaysOnTopHint);
    menuBar()->show();
    resize(520, 420);
  } else {
    hide();
    // From here the editor no longer deletes the page as its child, until a new parent takes it.
    // The plain widget flags let it be embedded again.
    setParent(nullptr);
    setWindowFlags(Qt::Widget);
    menuBar()->hide();
  }
}

void ReferencePageWindow::ApplyEditorSettings() {
  TestTextEdit* e = page_->Edit();
  TestTextEdit* test = editor_.TestRichEdit();
  e->StrColor = test->StrColor;
  // The assignment above brings the test page's whole colour set, so these three switches must be
  // set after it to follow the editor's actions.
  e->StrColor.Color2Enabled = editor_.Action(QStringLiteral("tbpCheckKaitou"))->isChecked();
  e->StrColor.Color3Enabled = editor_.Action(QStringLiteral("tbpCheckKinou"))->isChecked();
  e->StrColor.Color4Enabled = editor_.Action(QStringLiteral("tbpCheckFusei"))->isChecked();
  e->setLineWrapMode(Action(QStringLiteral("mmOrikaesi"))->isChecked() ? QTextEdit::WidgetWidth
                                                                       : QTextEdit::NoWrap);
  e->ShowStrColor = editor_.HighlightOn();
  // The colours, wrap mode and highlight switch are set before the recolouring, which runs between
  // saving and restoring the caret state.
  e->SaveCaretState();
  e->RecolorAll();
  e->RestoreCaretState(true);
  const bool numbering = Action(QStringLiteral("mmNumbering"))->isChecked();
  e->SetNumbering(numbering);
  page_->ShowGutter(numbering);
  page_->RefreshGutter();
}

// Prepares the page once: the constructor sets RefFreshPage and the last line clears it, so later
// calls keep bookmarks and undo steps. The undo list is reset before the first entry is pushed, as
// the reverse order would discard that entry.
void ReferencePageWindow::FirstShow() {
  if (!RefFreshPage) return;
  TestTextEdit* e = page_->Edit();
  e->SetSel(0);
  e->ClearAllBookmarks();
  e->ResetUndo();
  e->SavedCheck(0);
  e->Undo().NotePreviousText();
  e->PushUndo(UndoChangeKind::MousePress);
  RefFreshPage = false;
}

void ReferencePageWindow::closeEvent(QCloseEvent* e) {
  // The window's own close: the page closes through the editor's command
  // and the window goes only when that went through.
  if (Tag >= 0 && floating_) {
    editor_.RunCommand(QStringLiteral("mmClose"), this);
    // The command may have changed Tag, so it is read again. A value still 0 or above means the
    // page stays open, and ignoring the event keeps its window.
    if (Tag >= 0) {
      e->ignore();
      return;
    }
  }
  e->accept();
}

void ReferencePageWindow::changeEvent(QEvent* e) {
  if (e->type() == QEvent::WindowStateChange && (windowState() & Qt::WindowMinimized)) {
    // Minimizing is taken back on the page and passed to the whole application. The state change
    // caused here no longer carries the minimized bit, so it does not enter this branch again.
    setWindowState(windowState() & ~Qt::WindowMinimized);
    editor_.Host().minimizeApplication();
  }
  if (e->type() == QEvent::ActivationChange && isActiveWindow() && floating_ && Tag >= 0)
    editor_.ActivateRefPage(this);
  QMainWindow::changeEvent(e);
}

void ReferencePageWindow::moveEvent(QMoveEvent* e) {
  QMainWindow::moveEvent(e);
  // Moves of a docked or hidden page come from layout rather than a drag, so they start no check.
  if (floating_ && isVisible()) dockCheck_.start();
}

bool ReferencePageWindow::event(QEvent* e) {
  if (e->type() == QEvent::StatusTip && !floating_) {
    // Docked: the editor's status bar shows the hints.
    QApplication::sendEvent(&editor_, e);
    // The event ends here, so QMainWindow does not handle the hint a second time.
    return true;
  }
  return QMainWindow::event(e);
}

}  // namespace pm
