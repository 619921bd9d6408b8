/*
 * Builds a page from a text control and a gutter label beside it, and keeps the gutter in step
 * with the text. The picture of the numbers lives in the text control; the code here sets the
 * gutter's width, draws one number in red and copies the picture into the label. CaretFacts stores
 * the question at the caret in the page, and MarkGutterQuestion reads those fields, so CaretFacts
 * has to run first if the red number is to follow the caret.
 */
#include "editor/EditPage.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPixmap>
#include <QScrollBar>
#include <QVBoxLayout>

#include "foundation/text/Cp932.h"

namespace pm {

EditPage::EditPage(bool testPage, const QString& editName, QWidget* parent)
    : QWidget(parent), testPage_(testPage) {
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  pnNumbering_ = new QWidget(this);
  pnNumbering_->setObjectName(QStringLiteral("pnNumbering"));
  pnNumbering_->setAutoFillBackground(true);
  auto* gutterLayout = new QVBoxLayout(pnNumbering_);
  gutterLayout->setContentsMargins(0, 0, 0, 0);
  imNumbering_ = new QLabel(pnNumbering_);
  imNumbering_->setObjectName(QStringLiteral("imNumbering"));
  imNumbering_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  gutterLayout->addWidget(imNumbering_);
  edit_ = new TestTextEdit(this);
  edit_->setObjectName(editName);
  layout->addWidget(pnNumbering_);
  layout->addWidget(edit_, 1);
  connect(edit_, &TestTextEdit::OnScroll, this, [this] { ShowGutterStrip(); });
  connect(edit_, &TestTextEdit::OnPaint, this, [this] { ShowGutterStrip(); });
}

void EditPage::ShowGutter(bool visible) { pnNumbering_->setVisible(visible); }

void EditPage::RefreshGutter() {
  if (!edit_->Numbering()) {
    ShowGutterStrip();
    return;
  }
  edit_->DrawNumbering();
  MarkGutterQuestion();
  ShowGutterStrip();
}

void EditPage::ShowGutterStrip() {
  // isHidden is true for a gutter that was hidden explicitly, so one in a window not yet shown is
  // still prepared.
  if (pnNumbering_->isHidden()) return;
  const QImage& bmp = edit_->NumberingBmp;
  // The wider of the two counts: a numbering width of 40 with a picture 52 pixels wide gives a
  // gutter of 52.
  const int width = std::max(edit_->NumberingWidth(), bmp.isNull() ? 0 : bmp.width());
  pnNumbering_->setFixedWidth(std::max(width, 1));
  QPalette palette = pnNumbering_->palette();
  palette.setColor(QPalette::Window, edit_->NumberingColor);
  pnNumbering_->setPalette(palette);
  if (bmp.isNull() || !edit_->Numbering()) {
    imNumbering_->clear();
    return;
  }
  if (!edit_->NumberingStripCurrent()) {
    // Scrolled: the strip beside the view, with the caret's question in red.
    edit_->PaintNumberingStrip();
    // Drawn from MarkedGutterQuestion, not from CaretQuestionIndex, so scrolling alone does not
    // move the mark.
    if (markedRed_) DrawGutterQuestion(MarkedGutterQuestion, Qt::red);
  }
  // The numbers start below the control's frame, as the text does.
  imNumbering_->setContentsMargins(0, edit_->viewport()->mapTo(this, QPoint(0, 0)).y(), 0, 0);
  imNumbering_->setPixmap(QPixmap::fromImage(edit_->NumberingBmp));
}

StatusFacts EditPage::CaretFacts() {
  StatusFacts f;
  f.testPage = testPage_;
  f.readOnly = edit_->isReadOnly();
  f.version = edit_->TestVersion;
  if (testPage_) {
    f.changed = edit_->SavedCheck(1);
    f.undoIndex = edit_->UndoIndexText();
  } else {
    f.changed = edit_->CanUndo();
  }
  // Line and column of the caret in the text's lines (CR LF), from 1: the
  // text lines are the document's blocks, so no other line is read.
  const int caret = edit_->SelStart();
  const int lineStart = edit_->LineStartFrom(caret);
  f.line = edit_->TextLineOf(lineStart) + 1;
  // The column counts Shift-JIS bytes, as every position of the test's text does.
  f.column = static_cast<int>(SjisByteLength(edit_->TextMid(lineStart, caret - lineStart).toStdString())) + 1;
  if (edit_->HasQuestionMap()) {
    // The sign tells whether the line counts, the amount which question it is: 3 gives index 2 and
    // counted, -3 gives index 2 and not counted, 0 gives index -1. Without a question map both
    // fields keep their former values.
    const int number = edit_->QuestionAt(caret);
    CaretLineCounted = number > 0;
    CaretQuestionIndex = std::abs(number) - 1;
  }
  f.counted = CaretLineCounted && edit_->HasQuestionMap();
  f.question = CaretQuestionIndex + 1;
  if (f.counted && f.version == 0) {
    // The role of the line: the place of its first question line in its question.
    int role = 0;
    f.role = edit_->QuestionAt(lineStart, &role) > 0 ? role : 4;
  }
  return f;
}

void EditPage::DrawGutterQuestion(int question, const QColor& colour) {
  if (question < 0 || question >= edit_->QuestionCount || edit_->NumberingBmp.isNull()) return;
  const int top = edit_->QuestionTop(question + 1);
  if (top < 0) return;
  QPainter p(&edit_->NumberingBmp);
  QFont bold = edit_->font();
  bold.setBold(true);
  p.setFont(bold);
  const QFontMetrics fm(bold);
  const QString label = QStringLiteral("(%1)").arg(question + 1);
  // From the text's coordinates to the strip's: a top of 500 in a strip that starts at 480 is
  // drawn at 20.
  const int y = top - edit_->NumberingTop;
  if (y + 64 < 0 || y > edit_->NumberingBmp.height()) return;
  p.fillRect(QRect(edit_->IndentLeft(), y, fm.horizontalAdvance(label) + 2, fm.height()),
             edit_->NumberingColor);
  p.setPen(colour);
  p.drawText(edit_->IndentLeft(), y + fm.ascent(), label);
}

void EditPage::MarkGutterQuestion() {
  if (!edit_->Numbering() || edit_->NumberingBmp.isNull() || edit_->QuestionCount == 0) return;
  // The old number goes back to plain first, so when the caret is still in the same question the
  // red drawing below wins. On an uncounted line the mark keeps its question but loses the red.
  DrawGutterQuestion(MarkedGutterQuestion, edit_->palette().color(QPalette::WindowText));
  markedRed_ = CaretLineCounted;
  if (CaretLineCounted) {
    MarkedGutterQuestion = CaretQuestionIndex;
    DrawGutterQuestion(MarkedGutterQuestion, Qt::red);
  }
}

void EditPage::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  ShowGutterStrip();
}

}  // namespace pm
