/*
 * Shows a message, a row of stars that a one-second timer redraws, and a counter line. The
 * constructor fills the labels with sample texts; the show event then sizes and centres them and
 * empties the bar and the counter. The message must be in lbMes before the window is shown,
 * because the window takes its width from it.
 */
#include "foundation/datastore/FileWaitWindow.h"

#include <QApplication>
#include <QFont>
#include <QLabel>
#include <QPalette>
#include <QScreen>
#include <QTimer>
#include <cmath>

namespace pm {

FileWaitWindow::FileWaitWindow(QWidget* parent) : QWidget(parent) {
  setWindowFlags(parent ? Qt::Widget : (Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint));
  setAttribute(Qt::WA_DeleteOnClose);
  setObjectName(QStringLiteral("FormMes"));
  resize(337, 103);
  QFont font(QStringLiteral("ＭＳ Ｐゴシック"));
  font.setPixelSize(21);
  setFont(font);

  lbMes = new QLabel(this);
  lbMes->setObjectName(QStringLiteral("lbMes"));
  lbMes->move(136, 18);
  lbMes->adjustSize();

  lbBar = new QLabel(QStringLiteral("********************"), this);
  lbBar->setObjectName(QStringLiteral("lbBar"));
  lbBar->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  lbBar->move(58, 44);
  lbBar->adjustSize();

  lbNum = new QLabel(QStringLiteral("1200/1305"), this);
  lbNum->setObjectName(QStringLiteral("lbNum"));
  lbNum->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  lbNum->setGeometry(0, 67, 337, lbNum->sizeHint().height());

  barTimer = new QTimer(this);
  barTimer->setInterval(1000);
  connect(barTimer, &QTimer::timeout, this, &FileWaitWindow::GrowBar);
  barTimer->start();

  // FormCreate: the light cyan background.
  QPalette pal = palette();
  pal.setColor(QPalette::Window, QColor(0xE0, 0xFF, 0xFF));
  setPalette(pal);
  setAutoFillBackground(true);
}

void FileWaitWindow::SetCount(const QString& text) {
  lbNum->setText(text);
  // Lets the new count be painted while the caller is busy in a loop; timers and other handlers
  // can therefore run inside this call.
  QCoreApplication::processEvents();
}

void FileWaitWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  FormShow();
}

void FileWaitWindow::FormShow() {
  lbMes->adjustSize();
  lbBar->adjustSize();
  // A message 200 pixels wide gives a window of 240, so 20 stay free on either side.
  const int w = static_cast<int>(std::lround(lbMes->width() * 1.2));
  resize(w, height());
  lbMes->move((w - lbMes->width()) / 2, lbMes->y());
  // The bar keeps the width of its twenty marks, so that it grows from the
  // middle.
  lbBar->move((w - lbBar->width()) / 2, lbBar->y());
  lbBar->clear();
  lbNum->clear();
  lbNum->resize(w, lbNum->height());

  // A child is placed in its parent's coordinates, a top-level window in the desktop's; without a
  // screen the area stays null and the window is not moved.
  QRect area;
  if (QWidget* p = parentWidget())
    area = p->rect();
  else if (QScreen* screen = QGuiApplication::primaryScreen())
    area = screen->geometry();
  if (!area.isNull())
    move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
}

void FileWaitWindow::GrowBar() {
  // There are 21 states: after 20 comes (20 + 1) % 21 = 0, the empty bar.
  ticks_ = (ticks_ + 1) % 21;
  lbBar->setText(QString(ticks_, QLatin1Char('*')));
}

}  // namespace pm
