// shot MaterialManagerWindow OUT.png --data DIR [--page NAME] [--test FILE] and shot ResultListDialog
// OUT.png: the material manager on a program folder with the page NAME
// shown, and its result list with a few numbered files.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "Command.h"
#include "ShotOptions.h"
#include "foundation/datastore/Crypt.h"
#include "foundation/datastore/DataFileStore.h"
#include "foundation/text/Fields.h"
#include "markup/TestFile.h"
#include "materials/FolderPanes.h"
#include "materials/MaterialInfoWindow.h"
#include "materials/MaterialManagerWindow.h"
#include "materials/ResultListDialog.h"
#include "materials/SerialRenameWindow.h"
#include "materials/TestFileChoiceDialog.h"
#include "materials/TestMaterialFixDialog.h"
#include "settings/DataPaths.h"

PELMORA_DEV_WINDOW("TFormFolderSeiri", [](const std::string& dataDir) -> QWidget* {
  const std::string dir =
      QDir(QString::fromStdString(dataDir.empty() ? QDir::currentPath().toStdString() : dataDir))
          .absolutePath()
          .toStdString();
  pmdev::UseProgramFolderMarker(dir);
  pm::MaterialManagerHost host;
  host.paths = pm::DataPaths::ForProgramFolder(dir);
  auto* form = new pm::MaterialManagerWindow(host, nullptr);
  form->FormShow();
  const QString page = pmdev::ShotOption(QStringLiteral("--page"));
  if (!page.isEmpty())
    if (QWidget* p = form->ControlByName(page.toStdString())) form->SetPage(p);
  // --test FILE (below テスト): the test check page shows that test's
  // information with its picture list.
  const QString test = pmdev::ShotOption(QStringLiteral("--test"));
  if (!test.isEmpty()) {
    const QFileInfo info(QDir(QString::fromStdString(host.paths.TestsFolder)).absoluteFilePath(test));
    form->SetPage(form->testCheckPage);
    form->checkFolderList->OpenFolder(info.absolutePath().toStdString());
    const int row = form->checkTestList->IndexOfText(info.fileName().toStdString());
    form->checkTestList->SetSelected(row, true);
    form->checkTestList->SetFocusedRow(row);
    form->ShowTestCheckInfo();
    form->ShowMaterialInfoList(1);
    form->checkTestListEnter();
  }
  return form;
});

PELMORA_DEV_WINDOW("TFormShowRes", [](const std::string&) -> QWidget* {
  auto* res = new pm::ResultListDialog;
  res->ShowLines("ファイルの移動", "ナンバリングしたファイル",
                 {"テスト素材\\画像\\ねこ_001.jpg", "テスト素材\\画像\\いぬ_001.jpg",
                  "テスト素材\\音声\\なきごえ_002.mp3"});
  return res;
});

// shot SerialRenameWindow OUT.png: four names with the new names of the
// default pattern beside them.
PELMORA_DEV_WINDOW("TFormRenbanRename", [](const std::string&) -> QWidget* {
  auto* form = new pm::SerialRenameWindow;
  form->LoadRenameItems({}, {"02 九州地方.txt", "暗記05 北海道地方.txt", "東北地方_001.txt", "関東地方.txt"});
  form->btRenameClick();
  return form;
});

// shot TestFileChoiceDialog OUT.png: a pair of tests sharing one key, both found,
// the first chosen.
PELMORA_DEV_WINDOW("TFormChooseTest", [](const std::string&) -> QWidget* {
  static QTemporaryDir folder;
  const std::string base = folder.path().toStdString() + "/";
  QDir(folder.path()).mkpath(QStringLiteral("社会/地理"));
  for (const char* name : {"社会/02 九州地方.txt", "社会/地理/02 九州地方.txt"}) {
    QFile file(QString::fromStdString(base + name));
    if (file.open(QIODevice::WriteOnly)) file.write("2AA");
  }
  auto* form = new pm::TestFileChoiceDialog;
  form->ChoiceNames[0] = "社会\\02 九州地方.txt";
  form->ChoiceNames[1] = "社会\\地理\\02 九州地方.txt";
  form->ChoiceFolders[0] = form->ChoiceFolders[1] = base;
  form->ChoiceIndex = 0;
  form->FormShow();
  return form;
});

// shot MaterialInfoWindow OUT.png --data DIR --editor FILE: the material check
// of FILE's text as if it were on the editor's test page (its property line
// gives the version and the furigana field), with the picture list shown.
PELMORA_DEV_WINDOW("TFormShowSozaiInfo", [](const std::string& dataDir) -> QWidget* {
  const std::string dir =
      QDir(QString::fromStdString(dataDir.empty() ? QDir::currentPath().toStdString() : dataDir))
          .absolutePath()
          .toStdString();
  pmdev::UseProgramFolderMarker(dir);
  const pm::DataPaths paths = pm::DataPaths::ForProgramFolder(dir);
  pm::MaterialCheckSource source;
  const QString editor = pmdev::ShotOption(QStringLiteral("--editor"));
  if (!editor.isEmpty()) {
    source.testFile = QDir(QString::fromStdString(dir)).absoluteFilePath(editor).toStdString();
    std::string text = pm::ReadCryptFile(source.testFile);
    if (pm::GetCryptHeaderVersion(text) >= 0) {
      const std::size_t end = text.find('\n');
      const std::string line1 = text.substr(0, text.find_first_of("\r\n"));
      source.testVersion = line1[0] >= '0' && line1[0] <= '9' ? line1[0] - '0' : 2;
      source.furiganaName = pm::ExtractQuotedName(pm::GetField(',', line1.substr(0, line1.find(':')), 11));
      text = end == std::string::npos ? std::string() : text.substr(end + 1);
    }
    source.pageText = text;
  }
  auto* form = new pm::MaterialInfoWindow(paths);
  form->FormShow(source);
  form->ShowList(1);
  return form;
});

// shot TestMaterialFixDialog OUT.png: a test with three missing names, the first
// applied to a picture found by the search below it.
PELMORA_DEV_WINDOW("TFormCorrectTest", [](const std::string&) -> QWidget* {
  static QTemporaryDir folder;
  const std::string base = folder.path().toStdString();
  for (const char* name : {"テスト素材/画像/どうぶつ/ねこ.jpg", "テスト素材/画像/ねこ_001.jpg",
                           "テスト素材/画像/どうぶつ/こねこ.bmp", "テスト素材/音声/ねこのこえ.wav",
                           "テスト素材/画像/どうぶつ/いぬ.jpg"}) {
    const QString path = QString::fromStdString(base + "/" + name);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) file.write("x");
  }
  auto* form = new pm::TestMaterialFixDialog(pm::DataPaths::ForProgramFolder(base));
  form->Prepare("理科\\どうぶつのなきごえ.txt",
                {"◆NG◆画像\\ねこ.jpg", "◆NG◆画像\\しば\\いぬ.jpg", "◆NG◆音声\\なきごえ.mp3"});
  form->btSearchClick();
  form->candidatesList->setCurrentRow(form->candidatesList->IndexOfText("画像\\どうぶつ\\ねこ.jpg"));
  form->btApplyClick();
  form->missingNamesList->setCurrentRow(1);
  form->btSearchClick();
  return form;
});
