#pragma once
// Small additions to the standard controls that many windows are built from:
// combo boxes whose drop-down list is as wide as its longest item and that
// open and close with the arrow keys, a text pane that reports its scrolling,
// a track bar and a spin button with what their holders need, and the
// read-only yellow note with inner margins.
#include <QComboBox>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QSlider>
#include <QSpinBox>
#include <QTextEdit>
#include <array>

class QLineEdit;
class QToolButton;

namespace pm {

// A combo box whose drop-down list is as wide as its widest item + 8 pixels.
// <Right> opens the list (swallowed for a drop-down list or an empty text),
// <Left> closes an open list (swallowed).
class KeyComboBox : public QComboBox {
  Q_OBJECT
 public:
  explicit KeyComboBox(QWidget* parent = nullptr);
  void showPopup() override;
  // Width the drop-down list gets: the widest item measured with the owning
  // window's font, plus 8.
  int DropDownWidth() const;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  virtual QString MeasuredText(const QString& item) const { return item; }
};

// The same, measuring each item with a full-width blank after it.
class AzComboBox : public KeyComboBox {
  Q_OBJECT
 public:
  using KeyComboBox::KeyComboBox;

 protected:
  QString MeasuredText(const QString& item) const override { return item + QStringLiteral("　"); }
};

// A text pane that reports its horizontal and vertical scrolling and the
// mouse wheel, so that several panes can scroll together.
class ScrollReportingPane : public QPlainTextEdit {
  Q_OBJECT
 public:
  explicit ScrollReportingPane(QWidget* parent = nullptr);

 signals:
  void OnHScroll();
  void OnVScroll();
  void OnMouseWheel();

 protected:
  void wheelEvent(QWheelEvent* event) override;
};

// Moves the target pane's horizontal scroll position (its OnHScroll follows).
void ScrollMemoTo(ScrollReportingPane& target, int position);

// A track bar 100 × 20 at creation that reports mouse presses, moves and releases.
class TrackBar : public QSlider {
  Q_OBJECT
 public:
  explicit TrackBar(QWidget* parent = nullptr);

 signals:
  void OnMouseDown();
  void OnMouseMove();
  void OnMouseUp();

 protected:
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
};

// An up/down spin button that only carries a picture and a target edit for
// its holder; the holder reacts to Up and Down.
class SpinButton : public QWidget {
  Q_OBJECT
 public:
  explicit SpinButton(QWidget* parent = nullptr);
  QPixmap GlyphSrcBmp;
  QLineEdit* TargetEdit = nullptr;

  // The pictures on the up and down halves.
  void SetUpGlyph(const QPixmap& glyph);
  void SetDownGlyph(const QPixmap& glyph);
  QPixmap UpGlyph() const;
  QPixmap DownGlyph() const;

 signals:
  void Up();
  void Down();

 private:
  QToolButton* up_ = nullptr;
  QToolButton* down_ = nullptr;
};

// The image list of spin-button glyphs `imlSpinBtn`: 0 and 1 the active up
// and down arrows, 2 and 3 the inactive ones (drawn by the program).
const std::array<QPixmap, 4>& SpinButtonImages();
// Gives a spin button its active (images 0, 1) or inactive (2, 3) glyphs.
void SetSpinButtonGlyphs(SpinButton& button, bool active);

// Limits a one-line box to `bytes` bytes of Shift-JIS (full-width characters
// count two): what is typed or pasted beyond the limit is dropped at the
// caret, so the box stops at the limit. Replaces the box's validator.
void LimitSjisBytes(QLineEdit* box, int bytes);

// The read-only yellow note of many dialogs: no border, plain text,
// "ＭＳ Ｐゴシック" 11 pt, inner margins IndentLeft (10) and IndentTop (6).
class RichEditMargin : public QTextEdit {
  Q_OBJECT
 public:
  explicit RichEditMargin(QWidget* parent = nullptr);
  void SetIndentLeft(int value);
  void SetIndentTop(int value);
  int IndentLeft() const { return indentLeft_; }
  int IndentTop() const { return indentTop_; }

 private:
  void ApplyMargins();
  int indentLeft_ = 10;
  int indentTop_ = 6;
};

}  // namespace pm
