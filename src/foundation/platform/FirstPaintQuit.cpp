#include "foundation/platform/FirstPaintQuit.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace pm {

void FirstPaintQuit::WatchIfAsked(QWidget& window) {
  if (!qEnvironmentVariableIsSet("PELMORA_QUIT_AT_FIRST_PAINT")) return;
  window.installEventFilter(new FirstPaintQuit(&window));
}

bool FirstPaintQuit::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Paint) {
    watched->removeEventFilter(this);
    // After this paint has been done.
    QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
  }
  return false;
}

}  // namespace pm
