// "TestSelectionWindow": the test selection window of the program folder --data as the
// test-choice button shows it, the folder of the first test chosen and that
// test clicked (player "たろう", 小１).
#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include "Command.h"
#include "app/MainWindow.h"
#include "app/TestSelectLink.h"
#include "testselect/TestSelectionWindow.h"
#include "testselect/WatchListWindow.h"

PELMORA_DEV_WINDOW("TForm2", [](const std::string& dataDir) -> QWidget* {
  const std::string folder = QDir(dataDir.empty() ? QDir::currentPath() : QString::fromStdString(dataDir))
                                 .absolutePath()
                                 .toStdString();
  pmdev::UseProgramFolderMarker(folder);
  pm::StartOptions options;
  options.programFolder = folder;
  options.server = true;
  // The main window stays behind the selection window for the whole run.
  static pm::MainWindow* form = new pm::MainWindow(options);
  form->Screen()->btPlayer->setText(QStringLiteral("たろう"));
  form->State().CurrentUser.Name = "たろう";
  form->State().CurrentUser.Year = 1;
  auto* window = static_cast<pm::TestSelectionWindow*>(pm::CreateTestSelectionWindow(*form));
  QDirIterator it(QString::fromStdString(folder + "/テスト"), {QStringLiteral("*.txt")}, QDir::Files,
                  QDirIterator::Subdirectories);
  QStringList tests;
  while (it.hasNext()) tests << it.next();
  tests.sort();
  if (!tests.isEmpty()) window->SelectedTest = tests.front().toStdString();
  return window;
});

// "MainWindow.chosen": the main window after a pupil chose the first test of the
// program folder --data in the selection window (the folder, the test, OK)
// and pressed <Enter> on the start screen: the run's first question.
PELMORA_DEV_WINDOW("TForm1.chosen", [](const std::string& dataDir) -> QWidget* {
  const std::string folder = QDir(dataDir.empty() ? QDir::currentPath() : QString::fromStdString(dataDir))
                                 .absolutePath()
                                 .toStdString();
  pmdev::UseProgramFolderMarker(folder);
  pm::StartOptions options;
  options.programFolder = folder;
  options.server = true;
  auto* form = new pm::MainWindow(options);
  form->Screen()->btPlayer->setText(QStringLiteral("たろう"));
  form->State().CurrentUser.Name = "たろう";
  form->State().CurrentUser.Year = 1;
  form->State().CurrentUser.ClassNumber = 1;
  form->show();
  QApplication::processEvents();
  // The selection window answers itself as a pupil would: the first folder
  // with tests, its first test, OK.
  QTimer poll;
  poll.setInterval(5);
  QObject::connect(&poll, &QTimer::timeout, [&poll] {
    auto* w = qobject_cast<pm::TestSelectionWindow*>(QApplication::activeModalWidget());
    if (!w || !w->isVisible()) return;
    poll.stop();
    QDirIterator it(QString::fromStdString(w->RootFolder()), {QStringLiteral("*.txt")}, QDir::Files,
                    QDirIterator::Subdirectories);
    QStringList tests;
    while (it.hasNext()) tests << it.next();
    tests.sort();
    if (tests.isEmpty()) {
      w->done(2);
      return;
    }
    w->SelectFolderInTree(QFileInfo(tests.front()).absolutePath().toStdString());
    w->testList->setCurrentRow(0);
    w->testList->item(0)->setSelected(true);
    w->btOKClick();
  });
  poll.start();
  form->TestChoice().TestChoiceClicked();
  poll.stop();
  QApplication::processEvents();
  form->Screen()->memoAns->setFocus();
  form->Course().memoAnsKeyPress(Qt::Key_Return, QStringLiteral("\r"));
  QApplication::processEvents();
  return form;
});

// "WatchListWindow": the organiser of the watch list with a player's
// entries, the second one selected.
PELMORA_DEV_WINDOW("TFormTyuumokuSeiri", [](const std::string&) -> QWidget* {
  auto* window = new pm::WatchListWindow;
  window->SetItems({"10 さんすう\\たしざん", "10 さんすう\\ひきざん\\くりさがり.txt", "20 こくご\\かんじ",
                    "30 りか", "40 しゃかい\\ちず.txt", "50 えいご"});
  window->list->setCurrentRow(1);
  return window;
});
