#include "foundation/platform/FirstPaintQuit.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>
#include <cstdio>
#include <cstdlib>

namespace pm {

namespace {
const QEvent::Type kQuitNow = static_cast<QEvent::Type>(QEvent::User + 0x5051);
}

void FirstPaintQuit::WatchIfAsked(QWidget& window) {
  if (!qEnvironmentVariableIsSet("PELMORA_QUIT_AT_FIRST_PAINT")) return;
  window.installEventFilter(new FirstPaintQuit(&window));
}

bool FirstPaintQuit::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Paint) {
    watched->removeEventFilter(this);
    // Said on the standard output, so that a script can tell this end from
    // a start that never reached the window (a refused settings file ends
    // with status 0 too).
    const auto* window = qobject_cast<const QWidget*>(watched);
    std::printf("first paint: %s\n", window ? qPrintable(window->windowTitle()) : "");
    // Once the window and its children are painted and shown: ahead of what
    // the paint itself posted (the work a program leaves until after its
    // first paint), which is not part of the measure.
    QCoreApplication::postEvent(this, new QEvent(kQuitNow), Qt::HighEventPriority);
  }
  return false;
}

bool FirstPaintQuit::event(QEvent* event) {
  if (event->type() != kQuitNow) return QObject::event(event);
  // At once: neither that later work nor the shut-down are measured.
  std::fflush(nullptr);
  std::_Exit(0);
}

}  // namespace pm
