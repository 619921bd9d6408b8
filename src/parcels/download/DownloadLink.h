#pragma once
// The download window as one of the main window's start-up windows: made
// with the main window's settings, joined to the material manager's download
// button, and found by test selection's download button.
#include <optional>
#include <string>

class QWidget;

namespace pm {

class MainWindow;
class DownloadWindow;

QWidget* CreateDownloadWindow(MainWindow& form);
// The download window made at start-up (null before it is made).
DownloadWindow* DownloadWindowOf(MainWindow& form);
// Test selection's download: the window with the import switch on.
std::optional<std::string> DownloadTestParcel(MainWindow& form);

}  // namespace pm
