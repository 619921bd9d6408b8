/*
 * Gives the main window its object name, title and starting size.
 */
#include "app/TForm1.h"

namespace pm {

TForm1::TForm1(QWidget* parent) : QMainWindow(parent) {
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(QStringLiteral("ぺるもら"));
  resize(1024, 738);
}

}  // namespace pm
