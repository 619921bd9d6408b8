// shot CLASS OUT.png [--data DIR]: a window on the offscreen platform, saved as PNG.
#include <QApplication>
#include <QPixmap>
#include <QWidget>
#include <iostream>
#include <memory>

#include "Command.h"

namespace {
int RunShot(pmdev::Args& args) {
  const std::string className = args.at(0);
  const std::string out = args.at(1);
  auto it = pmdev::Windows().find(className);
  if (it == pmdev::Windows().end()) {
    std::cerr << "pelmora-dev shot: unknown window class " << className << "; known:";
    for (const auto& [name, factory] : pmdev::Windows()) std::cerr << " " << name;
    std::cerr << "\n";
    return 2;
  }
  std::unique_ptr<QWidget> window(it->second(args.get("data")));
  if (!window) {
    std::cerr << "pelmora-dev shot: " << className << " could not be created\n";
    return 1;
  }
  window->show();
  QApplication::processEvents();
  if (!window->grab().save(QString::fromStdString(out), "PNG")) {
    std::cerr << "pelmora-dev shot: cannot write " << out << "\n";
    return 1;
  }
  return 0;
}
}  // namespace

PELMORA_DEV_COMMAND("shot", "shot CLASS OUT.png [--data DIR]",
                    "creates the window CLASS on the offscreen platform and saves it as PNG",
                    pmdev::AppKind::Gui, {}, RunShot);
