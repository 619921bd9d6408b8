#include <QDir>

#include "Command.h"
#include "foundation/datastore/DataFileStore.h"
#include "players/PlayerWindow.h"
#include "players/GradeNamesDialog.h"

PELMORA_DEV_WINDOW("TForm4", [](const std::string& dataDir) -> QWidget* {
  auto* form = new pm::PlayerWindow(pmdev::ShotDataFolder(dataDir), pm::PlayerWindowHost{});
  form->SetChooserMode(false);
  return form;
});

PELMORA_DEV_WINDOW("TFormGakunenMei", [](const std::string& dataDir) -> QWidget* {
  return new pm::GradeNamesDialog(pmdev::ShotDataFolder(dataDir) + "/設定");
});
