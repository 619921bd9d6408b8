#pragma once
// The windows the start-up creates after the main window, in their fixed
// order: a window's creation code may read the windows before it. A window
// joins the order when it is built; the table keeps the place of every one.
#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace pm {

class MainWindowHost;

struct StartupWindowEntry {
  int order;              // 1 = made first
  const char* className;  // "PlayerWindow", ...
  // Makes the window (owned by the application, not by the main window);
  // empty while the window is not built yet.
  std::function<QWidget*(MainWindowHost&)> create;
};

// The whole order, 53 entries.
const std::vector<StartupWindowEntry>& StartupWindowOrder();

// Creates, in order, every window of the table that exists.
std::vector<std::unique_ptr<QWidget>> CreateStartupWindows(MainWindowHost& form);

}  // namespace pm
