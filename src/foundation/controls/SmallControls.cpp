/*
 * Implements small Qt control subclasses and two helpers that act on existing controls. The combo
 * box widens its list and handles the arrow keys before the base class does. The scroll pane and
 * the track bar let Qt process an event first and then emit a signal, so a holder reads the
 * updated state. The spin button joins two tool buttons and takes its glyphs from one shared image
 * set, while the Shift-JIS limit works as a validator that shortens the text instead of refusing
 * it.
 */
#include "foundation/controls/SmallControls.h"

#include <QAbstractItemView>
#include <QBoxLayout>
#include <QIcon>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <QToolButton>
#include <QValidator>

#include "foundation/text/Cp932.h"

namespace pm {

KeyComboBox::KeyComboBox(QWidget* parent) : QComboBox(parent) {}

int KeyComboBox::DropDownWidth() const {
  const QWidget* owner = window();
  // The window's font is measured, not the combo's own, so the result depends on the window the
  // box sits in. A widest text of 120 pixels gives 128, and an empty list gives 8.
  QFontMetrics metrics(owner ? owner->font() : font());
  int widest = 0;
  for (int i = 0; i < count(); ++i)
    widest = std::max(widest, metrics.horizontalAdvance(MeasuredText(itemText(i))));
  return widest + 8;
}

void KeyComboBox::showPopup() {
  QComboBox::showPopup();
  // The list is at least as wide as the box itself, even when all items are short.
  view()->setMinimumWidth(std::max(width(), DropDownWidth()));
}

void KeyComboBox::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Left && view()->isVisible()) {
    hidePopup();
    event->accept();
    return;
  }
  if (event->key() == Qt::Key_Right && event->modifiers() == Qt::NoModifier) {
    // In an editable box with text, <Right> must stay with the base class, where it moves the
    // caret.
    if (!isEditable() || currentText().isEmpty()) {
      showPopup();
      event->accept();
      return;
    }
  }
  if (event->key() == Qt::Key_Left && !isEditable()) {
    event->accept();  // a closed drop-down list does not change its choice with <Left>
    return;
  }
  QComboBox::keyPressEvent(event);
}

ScrollReportingPane::ScrollReportingPane(QWidget* parent) : QPlainTextEdit(parent) {
  // The scroll bars' own signals are used, so scrolling done by code is reported as well as
  // scrolling by the user.
  connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { emit OnHScroll(); });
  connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { emit OnVScroll(); });
}

void ScrollReportingPane::wheelEvent(QWheelEvent* event) {
  QPlainTextEdit::wheelEvent(event);
  emit OnMouseWheel();
}

void ScrollMemoTo(ScrollReportingPane& target, int position) {
  QScrollBar* bar = target.horizontalScrollBar();
  // Setting a scroll bar to the value it already has emits no valueChanged, so the signal is
  // raised by hand in that case.
  if (bar->value() == position)
    emit target.OnHScroll();  // the holder hears of the scroll even when nothing moved
  else
    bar->setValue(position);
}

TrackBar::TrackBar(QWidget* parent) : QSlider(Qt::Horizontal, parent) { resize(100, 20); }
void TrackBar::mousePressEvent(QMouseEvent* e) {
  QSlider::mousePressEvent(e);
  emit OnMouseDown();
}
void TrackBar::mouseMoveEvent(QMouseEvent* e) {
  QSlider::mouseMoveEvent(e);
  emit OnMouseMove();
}
void TrackBar::mouseReleaseEvent(QMouseEvent* e) {
  QSlider::mouseReleaseEvent(e);
  emit OnMouseUp();
}

SpinButton::SpinButton(QWidget* parent) : QWidget(parent) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  auto* up = up_ = new QToolButton(this);
  auto* down = down_ = new QToolButton(this);
  up->setArrowType(Qt::UpArrow);
  down->setArrowType(Qt::DownArrow);
  up->setObjectName(QStringLiteral("up"));
  down->setObjectName(QStringLiteral("down"));
  layout->addWidget(up);
  layout->addWidget(down);
  connect(up, &QToolButton::clicked, this, &SpinButton::Up);
  connect(down, &QToolButton::clicked, this, &SpinButton::Down);
}

void SpinButton::SetUpGlyph(const QPixmap& glyph) {
  // A tool button draws its arrow in place of an icon while an arrow type is set, so the arrow has
  // to be cleared for the glyph to appear.
  up_->setArrowType(Qt::NoArrow);
  up_->setIcon(QIcon(glyph));
}
void SpinButton::SetDownGlyph(const QPixmap& glyph) {
  down_->setArrowType(Qt::NoArrow);
  down_->setIcon(QIcon(glyph));
}
// The size matches what Arrow draws. Until a glyph is set the icon is empty and the result is a
// null pixmap.
QPixmap SpinButton::UpGlyph() const { return up_->icon().pixmap(QSize(9, 5)); }
QPixmap SpinButton::DownGlyph() const { return down_->icon().pixmap(QSize(9, 5)); }

namespace {
QPixmap Arrow(bool up, const QColor& colour) {
  QImage image(9, 5, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  for (int row = 0; row < 5; ++row) {
    const int y = up ? row : 4 - row;  // the tip row is one dot wide
    // Each row is centred on column 4 and grows by one dot per side. Row 0 covers only x = 4 and
    // row 4 covers x = 0 to 8; for a down arrow those rows land on y = 4 and y = 0.
    for (int x = 4 - row; x <= 4 + row; ++x) image.setPixelColor(x, y, colour);
  }
  return QPixmap::fromImage(image);
}
}  // namespace

const std::array<QPixmap, 4>& SpinButtonImages() {
  // Built on the first call, not at program start, because a QPixmap needs the running GUI
  // application.
  static const std::array<QPixmap, 4> images = {Arrow(true, Qt::black), Arrow(false, Qt::black),
                                                Arrow(true, QColor(0x80, 0x80, 0x80)),
                                                Arrow(false, QColor(0x80, 0x80, 0x80))};
  return images;
}

void SetSpinButtonGlyphs(SpinButton& button, bool active) {
  const auto& images = SpinButtonImages();
  button.SetUpGlyph(images[active ? 0 : 2]);
  button.SetDownGlyph(images[active ? 1 : 3]);
}

RichEditMargin::RichEditMargin(QWidget* parent) : QTextEdit(parent) {
  setFont(QFont(QStringLiteral("ＭＳ Ｐゴシック"), 11));
  setFrameShape(QFrame::NoFrame);
  setAcceptRichText(false);
  setReadOnly(true);
  setFocusPolicy(Qt::NoFocus);
  setLineWrapMode(QTextEdit::NoWrap);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  ApplyMargins();
}

void RichEditMargin::SetIndentLeft(int value) {
  indentLeft_ = value;
  ApplyMargins();
}
void RichEditMargin::SetIndentTop(int value) {
  indentTop_ = value;
  ApplyMargins();
}
// Qt keeps setViewportMargins protected, so holders change the margins through the two setters,
// each of which reapplies both values.
void RichEditMargin::ApplyMargins() { setViewportMargins(indentLeft_, indentTop_, 0, 0); }

namespace {

// Drops the characters just before the caret (the end of what was typed or
// pasted) until the text fits.
class SjisByteLimit : public QValidator {
 public:
  SjisByteLimit(int bytes, QObject* parent) : QValidator(parent), bytes_(bytes) {}
  // Edits the text and caret in place and reports Acceptable, so the line edit takes over the
  // shortened text. With a limit of 4, typing x between two full-width characters makes 5 bytes
  // with pos 2; the x at index 1 is removed and pos becomes 1.
  State validate(QString& input, int& pos) const override {
    while (SjisByteLength(input.toStdString()) > static_cast<std::size_t>(bytes_)) {
      // With the caret at 0 there is nothing before it to drop, so characters go from the end of
      // the text.
      int at = pos > 0 ? pos : static_cast<int>(input.size());
      if (at <= 0) break;
      int n = 1;
      // A surrogate pair is removed whole, since half of one would leave an invalid string.
      if (at >= 2 && input.at(at - 1).isLowSurrogate() && input.at(at - 2).isHighSurrogate()) n = 2;
      input.remove(at - n, n);
      if (pos > 0) pos -= n;
    }
    return Acceptable;
  }

 private:
  int bytes_;
};

}  // namespace

void LimitSjisBytes(QLineEdit* box, int bytes) {
  // This caps the number of characters, which is enough when each takes one byte; the validator
  // handles wider ones. The box is the validator's parent and deletes it.
  box->setMaxLength(bytes);
  box->setValidator(new SjisByteLimit(bytes, box));
}

}  // namespace pm
