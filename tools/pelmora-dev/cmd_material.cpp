// material save SRC TARGET: the editor's picture save of an imported file →
// "copied" or "converted" (a message and status 1 when it failed).
#include <QImage>
#include <iostream>

#include "Command.h"
#include "editor/marks/MaterialImport.h"

namespace {

int RunMaterialSave(pmdev::Args& args) {
  const std::string result = pm::SaveMaterialPicture(args.at(1), args.at(2), QImage());
  if (result.empty()) {
    std::cerr << "pelmora-dev material: cannot write " << args.at(2) << "\n";
    return 1;
  }
  std::cout << result << "\n";
  return 0;
}

int RunMaterial(pmdev::Args& args) {
  const std::string verb = args.at(0);
  if (verb == "save") return RunMaterialSave(args);
  throw pmdev::UsageError("material save SRC TARGET");
}

}  // namespace

PELMORA_DEV_COMMAND(
    "material", "material save SRC TARGET",
    "saves a picture as the editor imports it (copied when the extensions agree, else converted)",
    pmdev::AppKind::Gui, {}, RunMaterial);
