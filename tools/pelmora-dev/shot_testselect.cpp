// "TForm2": the test selection window of the program folder --data as the
// test-choice button shows it, the folder of the first test chosen and that
// test clicked (player "たろう", 小１).
#include <QDir>
#include <QDirIterator>
#include <QListWidget>
#include <QPushButton>

#include "Command.h"
#include "app/TForm1.h"
#include "testselect/TForm2.h"
#include "testselect/TestSelectLink.h"

PELMORA_DEV_WINDOW("TForm2", [](const std::string& dataDir) -> QWidget* {
  const std::string folder = QDir(dataDir.empty() ? QDir::currentPath() : QString::fromStdString(dataDir))
                                 .absolutePath()
                                 .toStdString();
  pmdev::UseProgramFolderMarker(folder);
  pm::StartOptions options;
  options.programFolder = folder;
  options.server = true;
  // The main window stays behind the selection window for the whole run.
  static pm::TForm1* form = new pm::TForm1(options);
  form->Screen()->btPlayer->setText(QStringLiteral("たろう"));
  form->State().CurrentUser.Name = "たろう";
  form->State().CurrentUser.Gakunen = 1;
  auto* window = static_cast<pm::TForm2*>(pm::CreateTestSelectionWindow(*form));
  QDirIterator it(QString::fromStdString(folder + "/テスト"), {QStringLiteral("*.txt")}, QDir::Files,
                  QDirIterator::Subdirectories);
  QStringList tests;
  while (it.hasNext()) tests << it.next();
  tests.sort();
  if (!tests.isEmpty()) window->SelectedTest = tests.front().toStdString();
  return window;
});
