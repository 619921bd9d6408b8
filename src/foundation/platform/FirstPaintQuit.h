#pragma once
// Ends the program at the first paint of a window, for measuring how long
// the program takes to show itself (bench/startup) and for checking that an
// installed program comes up (tests/packaging). Used only when the
// environment variable PELMORA_QUIT_AT_FIRST_PAINT is set; prints
// "first paint: CAPTION" before it ends.
//
// With PELMORA_QUIT_AFTER_START set instead, the program runs on past the
// paint through the work queued behind it (the rest of the start) and then
// prints one line of what the start cost and left behind before it ends:
//   after start: cpu_ms=N heap_kb=N private_kb=N threads=N pooled=N
// (processor time of all threads, the allocator's bytes in use, the
// process's private written pages, the threads alive, of which the
// toolkit's picture pool holds `pooled`), then where the window stands:
//   window: frame=WxH+X+Y work=WxH+X+Y scale=F
// (its frame and the screen's work area in logical pixels, the scale).
#include <QObject>

class QWidget;

namespace pm {

class FirstPaintQuit : public QObject {
 public:
  // Watches `window` when either variable is set; otherwise does nothing.
  static void WatchIfAsked(QWidget& window);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  bool event(QEvent* event) override;

 private:
  using QObject::QObject;
  void ReportAfterStart(int roundsLeft);
  bool afterStart_ = false;
};

}  // namespace pm
