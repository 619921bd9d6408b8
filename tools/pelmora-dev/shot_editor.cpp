// shot EditorWindow OUT.png [--data DIR]: the test editor as the main window
// makes it, on the program folder DIR (the shipped one, laid out by
// scripts/layout-programfolder), with the first sample test's text on the
// test page and the mark-up colouring on. Without --data the sample comes
// from the source tree's program folder.
#include <QDialog>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QTemporaryDir>

#include "Command.h"
#include "app/EditorLink.h"
#include "app/MainWindow.h"
#include "editor/EditorWindow.h"
#include "editor/TestPropertiesDialog.h"
#include "foundation/datastore/DataFileStore.h"
#include "markup/TestFile.h"
#include "settings/DataPaths.h"

namespace {

// The first ".txt" below the folder, in name order.
std::string FirstTest(const QString& folder) {
  QStringList files;
  QDirIterator it(folder, {QStringLiteral("*.txt")}, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) files << it.next();
  files.sort();
  return files.isEmpty() ? std::string() : files.first().toStdString();
}

}  // namespace

PELMORA_DEV_WINDOW("TFormEditor", [](const std::string& dataDir) -> QWidget* {
  static QTemporaryDir scratch;
  pm::StartOptions options;
  options.programFolder = dataDir.empty() ? scratch.path().toStdString() : dataDir;
  if (dataDir.empty()) pmdev::MakeScratchProgramFolder(options.programFolder);
  options.server = true;
  if (!dataDir.empty()) pmdev::UseProgramFolderMarker(dataDir);
  static pm::MainWindow* form = nullptr;
  form = new pm::MainWindow(std::move(options));
  auto* editor = static_cast<pm::EditorWindow*>(pm::CreateEditorWindow(*form));
  std::string sample = FirstTest(QString::fromStdString(form->State().Paths.TestsFolder));
  // The source tree's samples, found from this file's place in it.
  if (sample.empty())
    sample = FirstTest(QFileInfo(QStringLiteral(__FILE__)).absolutePath() +
                       QStringLiteral("/../../programfolder/テスト"));
  if (!sample.empty()) {
    const pm::TestFileRead read = pm::LoadTestFile(sample);
    const std::size_t cut = read.text.find("\r\n");
    const std::string line1 = read.text.substr(0, cut);
    editor->PropertyLine = pm::PropertyTextOf(line1);
    editor->EditedTestPath = sample;
    editor->SetTestText(
        QString::fromStdString(cut == std::string::npos ? std::string() : read.text.substr(cut + 2)),
        pm::TestVersionOf(line1));
    editor->UpdateEditorCaption(sample);
  }
  // The main window is not shown here: the editor takes its usual size.
  editor->setFixedSize(1024, 740);
  editor->show();
  editor->TestRichEdit()->SetSel(editor->TestRichEdit()->Text().indexOf(QStringLiteral("\r\n")) + 4);
  editor->TestRichEdit()->SetBookmark(1);
  editor->UpdateStatusBar(true);
  return editor;
});

// shot TestPropertiesDialog OUT.png [--data DIR]: the test property dialog filled
// from a test's property line with an answer-frame range, a hint and a
// furigana file, as the editor's command shows it in teacher edit mode.
PELMORA_DEV_WINDOW("TFormEditorPara", [](const std::string& dataDir) -> QWidget* {
  static QTemporaryDir scratch;
  pm::EditorHost host;
  host.paths = pm::DataPaths::ForProgramFolder(dataDir.empty() ? scratch.path().toStdString() : dataDir);
  if (dataDir.empty()) pm::DataStore().MarkerCheckOff = true;
  host.teacherEditMode = [] { return true; };
  static pm::EditorWindow* editor = nullptr;
  editor = new pm::EditorWindow(host);
  editor->SetTestText(QStringLiteral("一 [いち]\r\n二 [に]\r\n三 [さん]\r\n"), 2);
  editor->EditedTestPath = host.paths.TestsFolder + "/国語/漢字の読み.txt";
  editor->PropertyLine = "200" + std::string(37, '0') + ",0,30a,250,小４,12,h02a0103,3,0,2,32,\"漢字.fri\"";
  editor->PropertyLine.replace(25, 1, "A");
  QWidget* shown = nullptr;
  editor->execParaForm = [&shown](pm::TestPropertiesDialog& dialog) {
    dialog.show();
    shown = &dialog;
    return static_cast<int>(QDialog::Rejected);
  };
  editor->tbtParaClick();
  return shown;
});
