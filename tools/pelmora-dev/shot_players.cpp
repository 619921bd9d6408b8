#include <QDir>

#include "Command.h"
#include "foundation/datastore/DataFileStore.h"
#include "players/TForm4.h"
#include "players/TFormGakunenMei.h"

PELMORA_DEV_WINDOW("TForm4", [](const std::string& dataDir) -> QWidget* {
  auto* form = new pm::TForm4(pmdev::ShotDataFolder(dataDir), pm::PlayerWindowHost{});
  form->SetChooserMode(false);
  return form;
});

PELMORA_DEV_WINDOW("TFormGakunenMei", [](const std::string& dataDir) -> QWidget* {
  return new pm::TFormGakunenMei(pmdev::ShotDataFolder(dataDir) + "/設定");
});
