// Every window the program shows opens inside its screen's free area, frame
// and title bar included; one larger than the area opens at its top-left.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QScreen>
#include <QWidget>

#include "foundation/platform/PelmoraApplication.h"

namespace pm {
namespace {

struct PlacementCase {
  const char* what;
  QRect asked;  // the window's geometry before it is shown, in the screen's free area
  // Where its frame's top-left is expected in the free area: -1 where it
  // was asked for, -2 against the area's right or bottom edge.
  QPoint frameAt;
};

TEST(WindowPlacement, AShownWindowKeepsItsFrameInsideTheScreensFreeArea) {
  QScreen* screen = QGuiApplication::primaryScreen();
  ASSERT_NE(screen, nullptr);
  const QRect room = screen->availableGeometry();
  const int W = room.width();
  const int H = room.height();
  const PlacementCase cases[] = {
      {"inside stays", QRect(100, 100, 300, 200), QPoint(-1, -1)},
      {"above the top", QRect(50, -60, 300, 200), QPoint(-1, 0)},
      {"left of the screen", QRect(-80, 40, 300, 200), QPoint(0, -1)},
      {"past the bottom right", QRect(W - 100, H - 50, 300, 200), QPoint(-2, -2)},
      {"taller than the screen, centred", QRect(10, (H - (H + 40)) / 2, 300, H + 40), QPoint(-1, 0)},
      {"larger than the screen", QRect(-30, -50, W + 100, H + 80), QPoint(0, 0)},
  };
  for (const PlacementCase& c : cases) {
    SCOPED_TRACE(c.what);
    for (bool dialog : {false, true}) {
      std::unique_ptr<QWidget> window = dialog ? std::make_unique<QDialog>() : std::make_unique<QWidget>();
      window->setMinimumSize(c.asked.size());
      window->setGeometry(c.asked.translated(room.topLeft()));
      window->show();
      const QRect frame = window->frameGeometry().translated(-room.topLeft());
      const QPoint inner = window->geometry().topLeft() - room.topLeft();
      // Kept where it was asked for, or moved so that its frame is where expected.
      auto at = [](int wanted, int asked, int margin, int edge) {
        return wanted == -1 ? asked - margin : wanted == -2 ? edge : wanted;
      };
      const QPoint expected(at(c.frameAt.x(), c.asked.x(), inner.x() - frame.x(), W - frame.width()),
                            at(c.frameAt.y(), c.asked.y(), inner.y() - frame.y(), H - frame.height()));
      if (c.frameAt == QPoint(-1, -1)) {
        EXPECT_EQ(inner, c.asked.topLeft());
      } else {
        EXPECT_EQ(frame.topLeft(), expected);
      }
      EXPECT_EQ(window->size(), c.asked.size());
      if (c.asked.width() <= W && c.asked.height() <= H)
        EXPECT_TRUE(QRect(0, 0, W, H).contains(frame)) << frame.x() << "," << frame.y();
    }
  }
}

}  // namespace
}  // namespace pm
