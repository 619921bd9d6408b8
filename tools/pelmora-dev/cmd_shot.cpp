// shot CLASS OUT.png [--data DIR]: a window on the offscreen platform, saved as PNG
// (CLASS: the window's class or its form name).
#include <QApplication>
#include <QPixmap>
#include <QWidget>
#include <iostream>
#include <memory>

#include "Command.h"
#include "WindowNames.h"
#include "foundation/platform/Messages.h"

namespace {
int RunShot(pmdev::Args& args) {
  const std::string className = pmdev::ShotKeyOf(args.at(0));
  const std::string out = args.at(1);
  auto it = pmdev::Windows().find(className);
  if (it == pmdev::Windows().end()) {
    std::cerr << "pelmora-dev shot: unknown window class " << className << "; known:";
    for (const auto& [name, factory] : pmdev::Windows()) std::cerr << " " << name;
    std::cerr << "\n";
    return 2;
  }
  // A box waits for no answer here (a question takes its first button): its
  // text goes to standard error.
  pm::MessageTestHook boxes;
  std::unique_ptr<QWidget> window(it->second(args.get("data")));
  if (!window) {
    std::cerr << "pelmora-dev shot: " << className << " could not be created\n";
    return 1;
  }
  window->show();
  QApplication::processEvents();
  for (const std::string& text : boxes.texts()) std::cerr << "box: " << text << "\n";
  if (!window->grab().save(QString::fromStdString(out), "PNG")) {
    std::cerr << "pelmora-dev shot: cannot write " << out << "\n";
    return 1;
  }
  return 0;
}
}  // namespace

// The options of the windows: each window reads the ones it knows (see the
// window's factory and docs/DEV-CLI.md); any other is refused.
PELMORA_DEV_COMMAND(
    "shot",
    "shot CLASS OUT.png [--data DIR] [--player NAME] [--year I] [--test FILE] "
    "[--mode check|practice|checkpractice|test] [--records] [--rest PAGE] [--guide N] "
    "[--page NAME] [--kind N] [--file FILE] [--editor FILE] [--url URL] [--seed S] [--ticks N] "
    "[--place N] [--code C] [--story departure|return] [--days D] [--treasures K] "
    "[--arrival NAMES/DAYS/PLACE] [--frames N] [--scene NAME] [--start ITEM] "
    "[--attack-data 0|1] [--time I] [--control C] [--enabled BITS] [--outcome N] [--wins W] "
    "[--losses L] [--asked A] [--right R] [--finished new|best|plain] [--option I]",
    "creates the window CLASS on the offscreen platform and saves it as PNG", pmdev::AppKind::Gui,
    {"records"}, RunShot);
