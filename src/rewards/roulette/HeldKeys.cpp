#include "rewards/roulette/HeldKeys.h"

#include <QCoreApplication>
#include <QKeyEvent>

namespace pm {

HeldKeys& HeldKeys::Instance() {
  static HeldKeys* keys = [] {
    auto* k = new HeldKeys;
    if (QCoreApplication::instance()) QCoreApplication::instance()->installEventFilter(k);
    return k;
  }();
  return *keys;
}

bool HeldKeys::eventFilter(QObject* watched, QEvent* event) {
  // Each key event reaches the filter once per receiver it travels through;
  // a set keeps the count right whatever the path.
  if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
    auto* k = static_cast<QKeyEvent*>(event);
    if (!k->isAutoRepeat()) {
      if (event->type() == QEvent::KeyPress)
        down_.insert(k->key());
      else
        down_.erase(k->key());
    }
  } else if (event->type() == QEvent::ApplicationDeactivate) {
    // Keys released while another program had the focus are never seen.
    down_.clear();
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace pm
