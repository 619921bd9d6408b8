// "MainWindow.records": the records page of the program folder --data's first
// test for player "たろう" (小１), who has 12 runs on it. When the test has no
// record file yet, one is written with those 12 runs among 30 of others.
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QPushButton>

#include "Command.h"
#include "app/MainWindow.h"
#include "foundation/datastore/DataFileStore.h"
#include "records/GraphScroll.h"
#include "records/RecordsPage.h"
#include "testrun/RecordFile.h"

namespace {

// Shows the main window with the records page open for a fixed player and the first test of the
// folder. The test is opened before the record file's name is asked for, since the course names
// that file, and the file is filled before the page opens. A folder without tests skips both and
// still gives the window.
QWidget* MakeRecordsPage(const std::string& dataDir) {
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
  QDirIterator it(QString::fromStdString(folder + "/テスト"), {QStringLiteral("*.txt")}, QDir::Files,
                  QDirIterator::Subdirectories);
  QStringList tests;
  while (it.hasNext()) tests << it.next();
  // The directory iterator promises no order, so the sort is what makes the first test the same
  // one on each run.
  tests.sort();
  if (!tests.isEmpty()) {
    form->Test().testPath = tests.front().toStdString();
    form->TestChoice().OpenTest("", true);
    const std::string record = form->Course().RecordFileName();
    // A record file that is already there is left untouched, so a later shot shows its lines and
    // not new ones.
    if (!QFileInfo::exists(QString::fromStdString(record))) {
      QDir().mkpath(QFileInfo(QString::fromStdString(record)).absolutePath());
      std::vector<std::string> lines;
      const char* names[] = {"はなこ", "じろう", "さくら", "けんた", "ゆうき"};
      for (int i = 0; i < 30; ++i) {
        char line[160];
        std::snprintf(line, sizeof line,
                      "00:%02d.%d,9997,9997,0005,26/12/%02d,10:%02d:00,01,%02d,小１-%d組 %s",
                      40 + (i * 7) % 50, i % 10, 1 + i % 13, i, 1 + i % 3, 1 + i % 3, names[i % 5]);
        lines.push_back(line);
      }
      // たろう gets faster run by run, with a slip now and then.
      const int mine[12] = {780, 713, 696, 669, 702, 625, 598, 611, 552, 574, 520, 543};
      // The values are tenths of a second: 780 is 78.0 seconds and the last run, 543, is 54.3. The
      // days run from 01 to 12 in the same order.
      for (int i = 0; i < 12; ++i) {
        char line[160];
        std::snprintf(line, sizeof line, "%s,9997,9997,0005,26/12/%02d,09:00:00,01,01,小１-１組 たろう",
                      pm::TenthsToTime(mine[i]).c_str(), 1 + i);
        lines.push_back(line);
      }
      // The player's lines were added behind the thirty others, so the whole list is sorted before
      // it is joined and written.
      pm::SortRecordLines(lines);
      // The flag belongs to the shared data store, so it is on for this one write only and the
      // folder's marker is set up again afterwards.
      pm::DataStore().MarkerCheckOff = true;
      pm::WriteRawFile(record, pm::JoinRecordLines(lines));
      pm::DataStore().MarkerCheckOff = false;
      pmdev::UseProgramFolderMarker(folder);
    }
  }
  form->show();
  if (auto* page = form->findChild<pm::RecordsPage*>()) page->OpenOrClosePage();
  return form;
}

}  // namespace

PELMORA_DEV_WINDOW("TForm1.records", MakeRecordsPage);
