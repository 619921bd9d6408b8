// The editor's file windows for `shot`:
//   shot TextViewerWindow OUT.png [--file FILE]: the text viewer showing FILE (a
//     test without its property line) with its time stamps, or a small
//     arithmetic test of our own, with question numbers;
//   shot TestSearchWindow OUT.png [--data DIR]: the test search after a search
//     for "りんご" in DIR's tests and work-in-progress tests (without --data
//     in a few tests made for the shot).
#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>

#include "Command.h"
#include "ShotOptions.h"
#include "editor/textview/TestSearchWindow.h"
#include "editor/textview/TextViewerWindow.h"
#include "foundation/datastore/DataFileStore.h"
#include "foundation/services/SystemFacts.h"
#include "settings/DataPaths.h"

namespace {

const char* kSampleBody =
    "// たしざんの　れんしゅう\r\n"
    "1＋2＝[3]\r\n"
    "りんごが　3こ，みかんが　4こ。あわせて　[7]こ\r\n"
    "{PIC,りんご.jpg,120}りんごは　なんこ？　[5]こ\r\n"
    "{SND,かぞえうた.wav,1}きこえた　かずは？　[8]\r\n"
    "{RET}10＋5＝[15;十五]\r\n";

std::string MakeSampleTests() {
  const std::string root = pm::PrivateTempFolder() + "/testsearch-shot";
  // A folder of our own, without a settings file to mark it.
  pm::DataStore().MarkerCheckOff = true;
  const std::string property =
      "200" + std::string("26CD90507") + std::string(28, 'H') + ",0,0,0,0,0,0,0,0,0,0";
  auto write = [&](const std::string& relative, const std::string& body) {
    const std::string path = root + "/" + relative;
    QDir().mkpath(QFileInfo(QString::fromStdString(path)).absolutePath());
    pm::WriteCryptFile(path, property + "\r\n" + body, pm::CryptForm::Test, 0);
  };
  write("テスト/10 さんすう/たしざん.txt", kSampleBody);
  write("テスト/10 さんすう/ひきざん.txt", "りんごが　5こ。2こ　たべると　[3]こ\r\n");
  write("テスト/20 りか/くだもの.txt", "あかい　くだものは？　[りんご;いちご]\r\n");
  write("作りかけテスト/したがき.txt", "りんごの　かず\r\n");
  return root;
}

}  // namespace

PELMORA_DEV_WINDOW("TFormRefText", [](const std::string& dataDir) -> QWidget* {
  pm::RefTextHost host;
  host.programFolder = dataDir;
  auto* viewer = new pm::TextViewerWindow(host);
  const QString file = pmdev::ShotOption(QStringLiteral("--file"));
  QString text = QString::fromUtf8(kSampleBody);
  QString name = QStringLiteral("たしざん.txt");
  if (!file.isEmpty()) {
    const std::string all = pm::ReadCryptFile(file.toStdString());
    const QString suffix = QFileInfo(file).suffix().toLower();
    const std::size_t cut = all.find("\r\n");
    // A test is shown without its property line.
    text = QString::fromStdString((suffix == QStringLiteral("txt") || suffix == QStringLiteral("bak")) &&
                                          cut != std::string::npos
                                      ? all.substr(cut + 2)
                                      : all);
    name = QFileInfo(file).fileName();
  }
  viewer->Open(text, QStringLiteral("テストの参照 ～ ") + name, file.toStdString(), false);
  viewer->Action(QStringLiteral("mmNumbering"))->setChecked(true);
  viewer->show();
  viewer->mmNumberingClick();
  return viewer;
});

PELMORA_DEV_WINDOW("TFormTestFind", [](const std::string& dataDir) -> QWidget* {
  if (!dataDir.empty()) pmdev::UseProgramFolderMarker(dataDir);
  const std::string root = dataDir.empty() ? MakeSampleTests() : dataDir;
  const pm::DataPaths paths = pm::DataPaths::ForProgramFolder(root);
  pm::TestFindHost host;
  host.programFolder = paths.ProgramFolder;
  host.testsFolder = paths.TestsFolder;
  host.wipFolder = paths.WorkInProgressFolder;
  auto* find = new pm::TestSearchWindow(host);
  find->cbWipFolder->setChecked(true);
  find->edSearchText->setText(QStringLiteral("りんご"));
  find->show();
  find->btFindClick();
  return find;
});
