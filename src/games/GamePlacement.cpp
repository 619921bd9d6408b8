/*
 * Finds the panel from the gap between a screen's full and available rectangles and turns it into
 * a top for the window. The arithmetic runs in screen-relative pixels; the widget overload feeds
 * it live geometry and adds the screen's own top back, for screens that do not start at y 0.
 */
#include "games/GamePlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace pm::games {

PanelFacts PanelFromScreen(const QRect& screen, const QRect& available) {
  // The first gap found wins, so space reserved on two edges is reported for one of them.
  if (available.top() > screen.top()) return {PanelEdge::Top, available.top() - screen.top()};
  if (available.bottom() < screen.bottom()) return {PanelEdge::Bottom, screen.bottom() - available.bottom()};
  if (available.left() > screen.left()) return {PanelEdge::Left, available.left() - screen.left()};
  if (available.right() < screen.right()) return {PanelEdge::Right, screen.right() - available.right()};
  return {};
}

int CenterAboveTaskbar(int screenHeight, int windowHeight, PanelFacts panel, int currentTop) {
  const int t = panel.thickness;
  int top = currentTop;
  switch (panel.edge) {
    case PanelEdge::None:
      top = (screenHeight - windowHeight) / 2 - 8;
      break;
    case PanelEdge::Top:
      top = (screenHeight - t - windowHeight) / 2 + t;
      break;
    case PanelEdge::Bottom:
      // Screen 1080, panel 40, window 600: 440 / 2 - 8 = 212.
      top = (screenHeight - t - windowHeight) / 2 - 8;
      break;
    case PanelEdge::Left:
    case PanelEdge::Right:
      break;
  }
  // A window taller than the free height would otherwise start above the screen.
  return std::max(top, 0);
}

void CenterAboveTaskbar(QWidget& window) {
  QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect geometry = screen->geometry();
  const int top =
      CenterAboveTaskbar(geometry.height(), window.frameGeometry().height(),
                         PanelFromScreen(geometry, screen->availableGeometry()), window.y() - geometry.top());
  window.move(window.x(), geometry.top() + top);
}

}  // namespace pm::games
