#pragma once
// The small wait window: a message line, a bar of "*" that grows once a
// second, and a counter line. The store shows it on the desktop while it
// waits for a file ("ファイルにアクセスしています．．．"); the progress message of
// the main window lays its own over a control. The window deletes itself
// when it is closed.
#include <QWidget>

class QLabel;
class QTimer;

namespace pm {

class FileWaitWindow : public QWidget {
  Q_OBJECT
 public:
  // parent none: a top-level window centred on the screen; else a child
  // centred in the parent's client area.
  explicit FileWaitWindow(QWidget* parent = nullptr);

  // Puts the text into lbNum and lets pending events run.
  void SetCount(const QString& text);
  // Ticks of the bar so far (0 to 20).
  int tickCount() const { return ticks_; }

  QLabel* lbMes = nullptr;
  QLabel* lbBar = nullptr;
  QLabel* lbNum = nullptr;
  QTimer* barTimer = nullptr;

  // The bar grows by one "*" per tick, from none to twenty, then starts again.
  void GrowBar();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void FormShow();
  int ticks_ = 0;
};

}  // namespace pm
