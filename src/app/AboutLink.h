#pragma once
// The version window of the main window: made in its place of the start-up
// order, opened by a right click on "終 了" and by <Shift>+<F1>.
#include <QWidget>

namespace pm {

class ShellHost;

QWidget* CreateAboutBox(ShellHost& form);
// MainWindow.bbCloseMouseDown with the right button: the window filled from the
// main window's state and shown modally.
void ShowAboutBox(ShellHost& form);

}  // namespace pm
