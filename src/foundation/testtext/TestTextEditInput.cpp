/*
 * Handles the key, input-method, mouse and paste events of the edit control around QTextEdit's own
 * handling. The key, composition and mouse handlers call PushUndo before the base class can change
 * the text, and typed or committed characters pass through KeepCp932Characters on the way there.
 * Edits raise recolorFlag_ and numberingFlag_, and KeyUpWork does the colouring and numbering
 * later, on key release or when a composition ends. A paste does not use the flags and recolours
 * its own lines at once.
 */
#include <QAbstractTextDocumentLayout>
#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFrame>
#include <QTextLayout>
#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <iterator>
#include <utility>

#include "foundation/testtext/LooseText.h"
#include "foundation/testtext/QuestionMap.h"
#include "foundation/testtext/TestTextDocumentForm.h"
#include "foundation/testtext/TestTextEdit.h"

namespace pm {

using namespace documentform;

// --- keys, input method and mouse ------------------------------------------------------

namespace {
// Only Ctrl is required and other modifiers are not looked at, so Ctrl+Shift+Z counts just as
// Ctrl+Z does.
bool IsHolderCommand(const QKeyEvent* e) {
  if (!(e->modifiers() & Qt::ControlModifier)) return false;
  switch (e->key()) {
    case Qt::Key_A:
    case Qt::Key_C:
    case Qt::Key_V:
    case Qt::Key_X:
    case Qt::Key_Z:
      return true;
    default:
      return false;
  }
}
}  // namespace

bool TestTextEdit::event(QEvent* e) {
  // Qt sends ShortcutOverride to ask whether the focused widget wants a key before shortcuts get
  // it. QTextEdit claims its own editing keys here, so the base class must not see these.
  if (e->type() == QEvent::ShortcutOverride && IsHolderCommand(static_cast<QKeyEvent*>(e))) {
    // Leave these keys to the shortcuts of the window that holds the control.
    e->ignore();
    return false;
  }
  return QTextEdit::event(e);
}

void TestTextEdit::keyPressEvent(QKeyEvent* e) {
  if (IsHolderCommand(e)) {
    e->ignore();  // goes on to the holder
    return;
  }
  const int key = e->key();
  const bool ctrl = e->modifiers() & Qt::ControlModifier;
  const bool alt = e->modifiers() & Qt::AltModifier;
  auto typing = [this] {
    PushUndo(UndoChangeKind::Typing);
    recolorFlag_ = numberingFlag_ = true;
    ResetTypingFormat();
  };
  switch (key) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
      PushUndo(UndoChangeKind::Delete);
      recolorFlag_ = numberingFlag_ = true;
      break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      PushUndo(UndoChangeKind::Enter);
      recolorFlag_ = numberingFlag_ = true;
      break;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_Meta:
    case Qt::Key_Insert:
    case Qt::Key_F3:
    case Qt::Key_F4:
      break;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_End:
    case Qt::Key_Home:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
      if (!alt) PushUndo(UndoChangeKind::CaretKey);
      break;
    default:
      if (key >= Qt::Key_A && key <= Qt::Key_Z) {
        if (!ctrl && !alt) typing();
      } else if (key >= Qt::Key_0 && key <= Qt::Key_9) {
        if (!alt) typing();
      } else if (!e->text().isEmpty() && e->text()[0].isPrint() && !ctrl) {
        typing();  // space, symbols and the characters of other keys
      } else {
        // Keys without printable text, F5 for one, end up here: PushUndo is called, but neither
        // flag is raised.
        PushUndo(UndoChangeKind::Typing);
      }
      break;
  }
  if (key == Qt::Key_Return || key == Qt::Key_Enter) {
    // Every line break is a CR LF: Shift+Enter makes no soft break here.
    QKeyEvent plain(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QTextEdit::keyPressEvent(&plain);
  } else if (!e->text().isEmpty() && !ctrl && KeepCp932Characters(e->text()) != e->text()) {
    // The filtered text needs an event of its own; key, modifiers, repeat state and count are
    // carried over.
    QKeyEvent kept(e->type(), key, e->modifiers(), KeepCp932Characters(e->text()), e->isAutoRepeat(),
                   static_cast<quint16>(e->count()));
    QTextEdit::keyPressEvent(&kept);
  } else {
    QTextEdit::keyPressEvent(e);
  }
  viewport()->update();
}

// The flags are cleared even when the control is read-only or a feature is off, so an old request
// cannot fire after that changes. Several presses before one release share a single pass.
void TestTextEdit::KeyUpWork() {
  if (!isReadOnly()) {
    if (recolorFlag_ && ShowStrColor) RecolorCaretLine();
    if (numberingFlag_ && numbering_) DrawNumbering();
  }
  recolorFlag_ = numberingFlag_ = false;
}

void TestTextEdit::keyReleaseEvent(QKeyEvent* e) {
  QTextEdit::keyReleaseEvent(e);
  KeyUpWork();
}

void TestTextEdit::inputMethodEvent(QInputMethodEvent* e) {
  const bool preedit = !e->preeditString().isEmpty();
  const bool commit = !e->commitString().isEmpty();
  const bool wasComposing = composing_;
  // Later events of the same composition find composing_ set and push nothing: か, then かな, then
  // the commit 仮名 call PushUndo once. A commit with no pre-edit text before it takes this branch
  // too.
  if (!composing_ && (preedit || commit)) {
    // A composition starts: the text before it is one undo step.
    PushUndo(UndoChangeKind::InputMethod);
    recolorFlag_ = numberingFlag_ = true;
    ResetTypingFormat();
  }
  composing_ = preedit;
  // The clause being converted shows black on aqua.
  QList<QInputMethodEvent::Attribute> attributes;
  for (QInputMethodEvent::Attribute a : e->attributes()) {
    if (a.type == QInputMethodEvent::TextFormat) {
      QTextCharFormat format = a.value.value<QTextFormat>().toCharFormat();
      if (format.hasProperty(QTextFormat::BackgroundBrush) ||
          format.hasProperty(QTextFormat::ForegroundBrush)) {
        format.setBackground(QColor(0, 255, 255));
        format.setForeground(Qt::black);
        a.value = QVariant::fromValue(QTextFormat(format));
      }
    }
    attributes.append(a);
  }
  QInputMethodEvent kept(e->preeditString(), attributes);
  kept.setCommitString(KeepCp932Characters(e->commitString()), e->replacementStart(), e->replacementLength());
  QTextEdit::inputMethodEvent(&kept);
  e->setAccepted(kept.isAccepted());
  // True for a composition that was committed or cancelled and for a direct commit. A commit that
  // arrives together with new pre-edit text leaves composing_ true, so the work is not run here.
  if (!composing_ && (wasComposing || commit)) {
    recolorFlag_ = numberingFlag_ = true;
    KeyUpWork();
  }
}

void TestTextEdit::mousePressEvent(QMouseEvent* e) {
  DragLine = -1;
  // Read before the base class gets the press, which may move the caret or drop the selection. Any
  // other press leaves DragLine at -1.
  if (e->button() == Qt::LeftButton && textCursor().hasSelection()) {
    DragLine = CaretLine();
    DragLineStart = CaretLineStart(false);
  }
  PushUndo(UndoChangeKind::MousePress);
  QTextEdit::mousePressEvent(e);
}

void TestTextEdit::mouseReleaseEvent(QMouseEvent* e) {
  QTextEdit::mouseReleaseEvent(e);
  RecolorAfterDrag();
}

bool TestTextEdit::canInsertFromMimeData(const QMimeData* source) const {
  return source->hasText() && !HoldsFiles(source);
}

void TestTextEdit::insertFromMimeData(const QMimeData* source) {
  // Files are the holder's to insert (as marks), never their names as text.
  if (isReadOnly() || !canInsertFromMimeData(source)) return;
  // SelStart is read before and after the insertion, so a paste of several lines is recoloured
  // from the start of the line it began in to the end of the line the caret is left in.
  const int start = SelStart();
  InsertPlain(WithTypedLineEnds(source->text()));
  if (ShowStrColor) RecolorRange(LineStartFrom(start), LineEndFrom(SelStart(), true));
}

QMimeData* TestTextEdit::createMimeDataFromSelection() const {
  // Only plain text is offered, so the document's colours do not travel with a copy. The caller
  // takes ownership of the object.
  auto* data = new QMimeData;
  data->setText(SelText());
  return data;
}

}  // namespace pm
