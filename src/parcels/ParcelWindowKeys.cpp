#include "parcels/ParcelWindowKeys.h"

#include <QDialog>
#include <QKeyEvent>
#include <QPushButton>

namespace pm {

bool ParcelWindowKeyPress(QDialog& window, QKeyEvent* event, QPushButton* ok, QPushButton* close,
                          const std::function<void()>& showHelp) {
  switch (event->key()) {
    case Qt::Key_Escape:
      close->click();
      return true;
    case Qt::Key_F1:
      if (showHelp) showHelp();
      return true;
    case Qt::Key_F4:
      ok->click();
      event->accept();
      return true;
    default:
      return window.result() == QDialog::Rejected && !window.isVisible();
  }
}

}  // namespace pm
