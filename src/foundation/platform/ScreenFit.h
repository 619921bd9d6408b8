#pragma once
// The scale at which the program's windows fit the screen.
//
// The windows are laid out for a screen of 1024 x 734 free pixels (a
// 1024 x 768 screen) and keep their size; a desktop that scales every window
// (QT_SCALE_FACTOR, QT_SCREEN_SCALE_FACTORS, a desktop's own scale) may
// leave less room than that, and the main window would reach under the
// screen's bottom edge. The program then runs at the largest scale at which
// that room is free, never below the scale of 1 at which it was laid out.
//
// The free room is the screen's available area. A Wayland desktop does not
// tell a program its panels: there the area a maximised window gets from the
// desktop is asked for once at the start (WorkArea), so that the choice is
// the same as on an X11 desktop with the same panel.
#include <QRect>
#include <optional>

class QScreen;

namespace pm {

// The room the program's windows are laid out for, in logical pixels.
inline constexpr int kLaidOutWidth = 1024;
inline constexpr int kLaidOutHeight = 734;

// The largest scale, at most `scale` and never below 1, at which
// kLaidOutWidth x kLaidOutHeight logical pixels fit `freeDevicePixels`
// (the free area in device pixels), rounded down to hundredths.
double FittingScale(double scale, int freeDeviceWidth, int freeDeviceHeight);

// The free area of a screen, in logical pixels: the desktop's work area
// where the platform knows it, else the area measured at the start.
QRect WorkArea(const QScreen* screen);

// Measures the free area where the platform does not know it (Wayland: a
// maximised window that is never drawn), and, when the main window would not
// fit at the scale the desktop asks for, starts the program anew at the
// scale that fits (the same process, with QT_SCALE_FACTOR set for it; it
// does not return then). Called by the program right after its application
// object is made, before any window shows.
void FitScaleToScreen();

}  // namespace pm
