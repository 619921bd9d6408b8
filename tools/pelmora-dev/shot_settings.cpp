// shot SettingsWindow OUT.png --data DIR [--page TabSheetN] and
// shot SettingsFileChoiceDialog OUT.png --data DIR: the settings window on the
// program folder's standard settings file, and its chooser of named files.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTabWidget>

#include "Command.h"
#include "ShotOptions.h"
#include "settings/DataPaths.h"
#include "settings/window/SettingsFileChoiceDialog.h"
#include "settings/window/SettingsWindow.h"

// Builds the settings window and the chooser of settings files for one program folder. Both
// entries turn the folder into a DataPaths first and take the locations from there. The settings
// window gets them through its host, is prepared and only then switched to a requested page, while
// the chooser needs just the standard file and a Refresh.
PELMORA_DEV_WINDOW("TFormEditorIni", [](const std::string& dataDir) -> QWidget* {
  const pm::DataPaths paths = pm::DataPaths::ForProgramFolder(pmdev::ShotDataFolder(dataDir));
  pm::SettingsWindowHost host;
  host.programFolder = paths.ProgramFolder;
  host.standardSettingsFile = paths.StandardSettingsFile;
  host.settingsFolder = paths.ProgramFolder + "/設定";
  host.picturesSoundsFolder = paths.PicturesSoundsFolder;
  host.testsFolder = paths.TestsFolder;
  host.mapFilesFolder = paths.MapFilesFolder;
  host.restTimeFolder = paths.RestTimeFolder;
  const std::string file = paths.StandardSettingsFile;
  // Captures its own copy of the path, since the locals here are gone once the window is returned.
  host.currentSettingsFile = [file] { return file; };
  host.teacherEditMode = [] { return true; };
  auto* form = new pm::SettingsWindow(host);
  form->PrepareShowing();
  const QString page = pmdev::ShotOption(QStringLiteral("--page"));
  // The page is looked up by Qt object name; an unknown name finds nothing and leaves the page as
  // PrepareShowing set it.
  if (!page.isEmpty())
    if (auto* sheet = form->findChild<QWidget*>(page)) form->SetPage(sheet);
  return form;
});

PELMORA_DEV_WINDOW("TFormSelectIni", [](const std::string& dataDir) -> QWidget* {
  const pm::DataPaths paths = pm::DataPaths::ForProgramFolder(pmdev::ShotDataFolder(dataDir));
  auto* chooser = new pm::SettingsFileChoiceDialog(paths.StandardSettingsFile);
  chooser->Refresh();
  return chooser;
});
