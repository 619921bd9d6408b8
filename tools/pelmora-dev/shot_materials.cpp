// shot TFormFolderSeiri OUT.png --data DIR [--page NAME] and shot TFormShowRes
// OUT.png: the material manager on a program folder with the page NAME
// shown, and its result list with a few numbered files.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "Command.h"
#include "materials/TFormChooseTest.h"
#include "materials/TFormFolderSeiri.h"
#include "materials/TFormRenbanRename.h"
#include "materials/TFormShowRes.h"
#include "settings/DataPaths.h"

namespace {

QString Option(const QString& name) {
  QStringList args;
  QFile cmdline(QStringLiteral("/proc/self/cmdline"));
  if (cmdline.open(QIODevice::ReadOnly))
    for (const QByteArray& word : cmdline.readAll().split('\0')) args << QString::fromLocal8Bit(word);
  const int i = args.indexOf(name);
  return i >= 0 && i + 1 < args.size() ? args[i + 1] : QString();
}

}  // namespace

PELMORA_DEV_WINDOW("TFormFolderSeiri", [](const std::string& dataDir) -> QWidget* {
  const std::string dir =
      QDir(QString::fromStdString(dataDir.empty() ? QDir::currentPath().toStdString() : dataDir))
          .absolutePath()
          .toStdString();
  pmdev::UseProgramFolderMarker(dir);
  pm::MaterialManagerHost host;
  host.paths = pm::DataPaths::ForProgramFolder(dir);
  auto* form = new pm::TFormFolderSeiri(host, nullptr);
  form->FormShow();
  const QString page = Option(QStringLiteral("--page"));
  if (!page.isEmpty())
    if (QWidget* p = form->ControlByName(page.toStdString())) form->SetPage(p);
  return form;
});

PELMORA_DEV_WINDOW("TFormShowRes", [](const std::string&) -> QWidget* {
  auto* res = new pm::TFormShowRes;
  res->ShowLines("ファイルの移動", "ナンバリングしたファイル",
                 {"テスト素材\\画像\\ねこ_001.jpg", "テスト素材\\画像\\いぬ_001.jpg",
                  "テスト素材\\音声\\なきごえ_002.mp3"});
  return res;
});

// shot TFormRenbanRename OUT.png: four names with the new names of the
// default pattern beside them.
PELMORA_DEV_WINDOW("TFormRenbanRename", [](const std::string&) -> QWidget* {
  auto* form = new pm::TFormRenbanRename;
  form->LoadRenameItems({}, {"02 九州地方.txt", "暗記05 北海道地方.txt", "東北地方_001.txt", "関東地方.txt"});
  form->btRenameClick();
  return form;
});

// shot TFormChooseTest OUT.png: a pair of tests sharing one key, both found,
// the first chosen.
PELMORA_DEV_WINDOW("TFormChooseTest", [](const std::string&) -> QWidget* {
  static QTemporaryDir folder;
  const std::string base = folder.path().toStdString() + "/";
  QDir(folder.path()).mkpath(QStringLiteral("社会/地理"));
  for (const char* name : {"社会/02 九州地方.txt", "社会/地理/02 九州地方.txt"}) {
    QFile file(QString::fromStdString(base + name));
    if (file.open(QIODevice::WriteOnly)) file.write("2AA");
  }
  auto* form = new pm::TFormChooseTest;
  form->ChoiceNames[0] = "社会\\02 九州地方.txt";
  form->ChoiceNames[1] = "社会\\地理\\02 九州地方.txt";
  form->ChoiceFolders[0] = form->ChoiceFolders[1] = base;
  form->ChoiceIndex = 0;
  form->FormShow();
  return form;
});
