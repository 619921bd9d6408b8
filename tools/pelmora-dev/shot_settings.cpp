// shot TFormEditorIni OUT.png --data DIR [--page TabSheetN] and
// shot TFormSelectIni OUT.png --data DIR: the settings window on the
// program folder's standard settings file, and its chooser of named files.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTabWidget>

#include "Command.h"
#include "settings/DataPaths.h"
#include "settings/window/TFormEditorIni.h"
#include "settings/window/TFormSelectIni.h"

namespace {

std::string Folder(const std::string& dataDir) {
  const std::string dir = dataDir.empty() ? QDir::currentPath().toStdString() : dataDir;
  pmdev::UseProgramFolderMarker(dir);
  return dir;
}

// The value of an option of the command line (the shot factories see only --data).
QString Option(const QString& name) {
  // The application object may not see the words of the command line; the
  // process's own command line has them all.
  QStringList args;
  QFile cmdline(QStringLiteral("/proc/self/cmdline"));
  if (cmdline.open(QIODevice::ReadOnly))
    for (const QByteArray& word : cmdline.readAll().split('\0')) args << QString::fromLocal8Bit(word);
  const int i = args.indexOf(name);
  return i >= 0 && i + 1 < args.size() ? args[i + 1] : QString();
}

}  // namespace

PELMORA_DEV_WINDOW("TFormEditorIni", [](const std::string& dataDir) -> QWidget* {
  const pm::DataPaths paths = pm::DataPaths::ForProgramFolder(Folder(dataDir));
  pm::SettingsWindowHost host;
  host.programFolder = paths.ProgramFolder;
  host.standardSettingsFile = paths.StandardSettingsFile;
  host.settingsFolder = paths.ProgramFolder + "/設定";
  host.picturesSoundsFolder = paths.PicturesSoundsFolder;
  host.testsFolder = paths.TestsFolder;
  host.mapFilesFolder = paths.MapFilesFolder;
  host.restTimeFolder = paths.RestTimeFolder;
  const std::string file = paths.StandardSettingsFile;
  host.currentSettingsFile = [file] { return file; };
  host.teacherEditMode = [] { return true; };
  auto* form = new pm::TFormEditorIni(host);
  form->PrepareShowing();
  const QString page = Option(QStringLiteral("--page"));
  if (!page.isEmpty())
    if (auto* sheet = form->findChild<QWidget*>(page)) form->SetPage(sheet);
  return form;
});

PELMORA_DEV_WINDOW("TFormSelectIni", [](const std::string& dataDir) -> QWidget* {
  const pm::DataPaths paths = pm::DataPaths::ForProgramFolder(Folder(dataDir));
  auto* chooser = new pm::TFormSelectIni(paths.StandardSettingsFile);
  chooser->Refresh();
  return chooser;
});
