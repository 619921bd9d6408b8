#pragma once
// A label whose text takes another colour while the mouse is over it (a link
// label): EnterColor on entering, back to the colour it had when it was made
// (LeaveColor) on leaving.
#include <QColor>
#include <QLabel>

namespace pm {

class ColumnLabel : public QLabel {
  Q_OBJECT
 public:
  explicit ColumnLabel(QWidget* parent = nullptr);
  QColor EnterColor = QColor(0x80, 0x00, 0x80);  // purple
  QColor LeaveColor;
  // Takes the font colour as it is now as LeaveColor (after the holder has
  // set it up).
  void Loaded();
  QColor FontColor() const;

 protected:
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  void SetFontColor(const QColor& colour);
};

}  // namespace pm
