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
  // Made at its first use (StartupWindow) instead of at the start: nothing
  // reaches the window before something asks for it.
  bool atFirstUse = false;
  // What the start does in the place of a window made at its first use (the
  // main window's controls that open it); may be empty.
  std::function<void(MainWindowHost&)> join = {};
  // A window left for its first use that joins another one (the editor's
  // assists, the material manager of the editor's F9): made right after
  // that window, whenever that is; asked for first, it has that window made.
  int madeWith = 0;
};

// The whole order, 53 entries.
const std::vector<StartupWindowEntry>& StartupWindowOrder();

// The start-up windows of one main window: those made at the start, in
// their order, and those left for their first use, made when asked for.
// All are destroyed with the set, in their order.
class StartupWindowSet {
 public:
  explicit StartupWindowSet(MainWindowHost& form);
  ~StartupWindowSet();
  StartupWindowSet(const StartupWindowSet&) = delete;
  StartupWindowSet& operator=(const StartupWindowSet&) = delete;

  // The window of `order`, made now when it was not; null when the table
  // makes none.
  QWidget* Window(int order);

 private:
  MainWindowHost& form_;
  std::vector<std::unique_ptr<QWidget>> windows_;  // by order - 1
  std::vector<bool> made_;
};

// Creates, in order, every window of the table that exists and is not left
// for its first use.
std::unique_ptr<StartupWindowSet> CreateStartupWindows(MainWindowHost& form);

// The window of `order` of the start-up set alive, made now when the start
// left it for its first use; null without a set (a window made alone, as
// tests and pelmora-dev do) or when the table makes none.
QWidget* StartupWindow(int order);

}  // namespace pm
