#include <QDir>

#include "Command.h"
#include "foundation/datastore/DataFileStore.h"
#include "players/GradeNamesDialog.h"
#include "players/PlayerWindow.h"
#include "settings/SettingsValues.h"

// The player window as the main window opens it: in the main font of the
// settings (the program's default here).
PELMORA_DEV_WINDOW("TForm4", [](const std::string& dataDir) -> QWidget* {
  pm::PlayerWindowHost host;
  host.fontName = [] { return std::string(pm::SettingsValues::kDefaultMainFontName); };
  auto* form = new pm::PlayerWindow(pmdev::ShotDataFolder(dataDir), std::move(host));
  form->SetChooserMode(false);
  return form;
});

PELMORA_DEV_WINDOW("TFormGakunenMei", [](const std::string& dataDir) -> QWidget* {
  return new pm::GradeNamesDialog(pmdev::ShotDataFolder(dataDir) + "/設定");
});
