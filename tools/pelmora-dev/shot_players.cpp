#include <QDir>

#include "Command.h"
#include "foundation/datastore/DataFileStore.h"
#include "players/TForm4.h"
#include "players/TFormGakunenMei.h"

namespace {
std::string Folder(const std::string& dataDir) {
  const std::string dir = dataDir.empty() ? QDir::currentPath().toStdString() : dataDir;
  pmdev::UseProgramFolderMarker(dir);
  return dir;
}
}  // namespace

PELMORA_DEV_WINDOW("TForm4", [](const std::string& dataDir) -> QWidget* {
  auto* form = new pm::TForm4(Folder(dataDir), pm::PlayerWindowHost{});
  form->SetChooserMode(false);
  return form;
});

PELMORA_DEV_WINDOW("TFormGakunenMei", [](const std::string& dataDir) -> QWidget* {
  return new pm::TFormGakunenMei(Folder(dataDir) + "/設定");
});
