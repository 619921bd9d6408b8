#pragma once
// The download window as one of the main window's start-up windows: made
// with the main window's settings, joined to the material manager's download
// button, and found by test selection's download button.
#include <optional>
#include <string>

class QWidget;

namespace pm {

class ShellHost;
class DownloadWindow;

// Start-up window 39, made with the material manager (whose download
// button it joins).
inline constexpr int kDownloadWindowOrder = 39;
QWidget* CreateDownloadWindow(ShellHost& form);
// The download window once made (null before it is made).
DownloadWindow* DownloadWindowOf(ShellHost& form);
// Test selection's download: the window with the import switch on.
std::optional<std::string> DownloadTestParcel(ShellHost& form);

}  // namespace pm
