#pragma once
// Placing a game window vertically above the panel (taskbar) of the desktop.
#include <QRect>

class QWidget;

namespace pm::games {

enum class PanelEdge { None, Top, Bottom, Left, Right };

struct PanelFacts {
  PanelEdge edge = PanelEdge::None;  // None: no panel, or one that hides itself
  int thickness = 0;
};

// The panel as the difference between a screen's geometry and its available
// geometry; a screen whose whole area is available has none.
PanelFacts PanelFromScreen(const QRect& screen, const QRect& available);

// The new top of a window of height `windowHeight` on a screen of height
// `screenHeight`: centred above a bottom panel, below a top panel, centred
// without one (less 8 pixels for the frame), kept at `currentTop` with a
// panel at the left or right; never negative.
int CenterAboveTaskbar(int screenHeight, int windowHeight, PanelFacts panel, int currentTop);

// Moves a window to that top on its screen.
void CenterAboveTaskbar(QWidget& window);

}  // namespace pm::games
