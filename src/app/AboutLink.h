#pragma once
// The version window of the main window: made at its first opening, by a
// right click on "終 了" or by <Shift>+<F1>.
#include <QWidget>

namespace pm {

class ShellHost;

// Its place in the start-up order; the start makes it at its first use.
inline constexpr int kAboutBoxOrder = 23;
// What the start does in its place: the right click on "終 了".
void JoinAboutBox(ShellHost& form);
QWidget* CreateAboutBox(ShellHost& form);
// MainWindow.bbCloseMouseDown with the right button: the window filled from the
// main window's state and shown modally.
void ShowAboutBox(ShellHost& form);

}  // namespace pm
