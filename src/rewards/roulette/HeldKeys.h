#pragma once
// The application's own record of the keys held down: an event filter on
// the application that notes every key press and release (auto-repeats
// left out), so a window can ask whether a key is down at this moment.
#include <QObject>
#include <set>

namespace pm {

class HeldKeys : public QObject {
 public:
  // The one tracker, installed on the application at the first call.
  static HeldKeys& Instance();
  bool Down(int key) const { return down_.count(key) > 0; }
  bool EnterOrSpaceDown() const { return Down(Qt::Key_Return) || Down(Qt::Key_Enter) || Down(Qt::Key_Space); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  HeldKeys() = default;
  std::set<int> down_;
};

}  // namespace pm
