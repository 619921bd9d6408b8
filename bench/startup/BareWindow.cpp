// The bound of the program's start: a bare Qt window process started the
// same way, ending at its first paint.
#include <QApplication>
#include <QWidget>

#include "foundation/platform/FirstPaintQuit.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QWidget window;
  window.resize(1024, 738);
  pm::FirstPaintQuit::WatchIfAsked(window);
  window.show();
  return app.exec();
}
