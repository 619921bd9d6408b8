#pragma once
// Ends the program at the first paint of a window, for measuring how long
// the program takes to show itself (bench/startup) and for checking that an
// installed program comes up (tests/packaging). Used only when the
// environment variable PELMORA_QUIT_AT_FIRST_PAINT is set; prints
// "first paint: CAPTION" before it ends.
#include <QObject>

class QWidget;

namespace pm {

class FirstPaintQuit : public QObject {
 public:
  // Watches `window` when PELMORA_QUIT_AT_FIRST_PAINT is set; otherwise
  // does nothing.
  static void WatchIfAsked(QWidget& window);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  bool event(QEvent* event) override;

 private:
  using QObject::QObject;
};

}  // namespace pm
