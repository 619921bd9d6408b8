// "AllResultsWindow": the all-results window for the player --player NAME of the
// program folder --data, in teacher edit mode (the filters and the player
// list usable). Without --data a scratch folder of four players, three
// tests and their record files is made.
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QTemporaryDir>

#include "Command.h"
#include "ShotOptions.h"
#include "foundation/datastore/DataFileStore.h"
#include "foundation/text/Cp932.h"
#include "players/ClassNames.h"
#include "players/User.h"
#include "players/UserRegistry.h"
#include "records/allresults/AllResultsWindow.h"
#include "settings/DataPaths.h"
#include "testrun/RecordFile.h"

namespace {

// Fills an empty folder with a player list, three tests and two record files for each test, six in
// all, using the folder names that MakeObserveWindow reads.
void WriteSample(const std::string& folder) {
  QDir root(QString::fromStdString(folder));
  for (const char* f : {"設定", "テスト/10 さんすう", "テスト/20 こくご", "テスト成績"})
    root.mkpath(QString::fromUtf8(f));
  const char* names[] = {"たろう", "はなこ", "けんた", "さくら"};
  std::string users;
  for (int i = 0; i < 4; ++i) {
    pm::User u;
    // Spreads the four players over two years and two classes: i = 0 to 3 gives 3-1, 3-2, 4-1 and
    // 4-2.
    u.Year = 3 + i / 2;
    u.ClassNumber = 1 + i % 2;
    u.ReadingRow = 1 + i;
    u.Name = names[i];
    u.PlayerCode = "SHOT000000000000000" + std::to_string(i);
    users += pm::UserToLine(u) + "\r\n";
  }
  pm::WriteCryptFile(folder + "/設定/" + pm::kUserFileName, users);
  const struct {
    const char* path;
    char letter;
  } tests[] = {
      {"10 さんすう/たしざん.txt", 'A'}, {"10 さんすう/ひきざん.txt", 'B'}, {"20 こくご/かんじ.txt", 'C'}};
  for (const auto& t : tests) {
    // The same forty letters open the test file and begin the names of its record files, so the
    // two must stay equal for records to belong to their test.
    const std::string code(40, t.letter);
    pm::WriteRawFile(folder + "/テスト/" + t.path, code + ",0,0,0,0,0,0,1,0,0,0:10,10,0\r\n1+1=[2]\r\n");
    for (const char* count : {"10", "20_a"}) {
      std::vector<std::string> lines;
      // Nine rows with rising times. For test 'A' (65 % 5 = 0), i = 3 gives 00:32.3 and i = 4
      // gives 01:36.4. Seconds reach at most 20 + 32 + 2 = 54, so they stay below 60, and the days
      // run over odd dates from 1 to 17.
      for (int i = 0; i < 9; ++i) {
        char line[200];
        std::snprintf(
            line, sizeof line, "%02d:%02d.%d,9990,9990,0010,26/12/%02d,1%d:%02d:%02d,03,01,小３-１組 %s",
            i / 4, 20 + i * 4 + t.letter % 5, i, 1 + i * 2, i % 6, i * 5, i * 3, names[(i + t.letter) % 4]);
        lines.push_back(line);
      }
      pm::WriteRawFile(folder + "/テスト成績/" + code + "_" + count + ".txt", pm::JoinRecordLines(lines));
    }
  }
}

QWidget* MakeObserveWindow(const std::string& dataDir) {
  pm::DataStore().MarkerCheckOff = true;
  // Static, so that the scratch folder outlives this function: QTemporaryDir deletes its folder
  // when destroyed, while the window still has paths into it.
  static QTemporaryDir scratch;
  std::string folder = dataDir;
  if (folder.empty()) {
    folder = scratch.path().toStdString();
    WriteSample(folder);
  }
  folder = QDir(QString::fromStdString(folder)).absolutePath().toStdString();
  const pm::DataPaths paths = pm::DataPaths::ForProgramFolder(folder);
  std::string player = pmdev::ShotOption(QStringLiteral("--player")).toStdString();
  int year = 3, klass = 1;
  const std::vector<std::string> users = pm::UserRegistry(folder + "/設定").AllLines();
  for (const std::string& line : users) {
    if (line.empty()) continue;
    // Without --player the first non-empty line is taken; otherwise the first line whose field 3
    // is that name. If no line matches, the given name stays with year 3 and class 1.
    if (player.empty() || pm::GetUserField(line, 3) == player) {
      player = pm::GetUserField(line, 3);
      year = std::atoi(pm::GetUserField(line, 0).c_str());
      klass = std::atoi(pm::GetUserField(line, 1).c_str());
      break;
    }
  }
  pm::AllResultsHost h;
  h.settingsFolder = folder + "/設定";
  h.testsFolder = paths.TestsFolder;
  h.recordsFolder = paths.RecordsFolder;
  // These functions capture by value because the window may call them after the local variables
  // are gone.
  h.playerName = [player] { return player; };
  h.playerYear = [year] { return year; };
  h.playerClass = [klass] { return klass; };
  h.teacherEditMode = [] { return true; };
  auto* window = new pm::AllResultsWindow(h);
  window->Prepare(0, 0, 0, true, "実施したすべてのテストの成績");
  return window;
}

}  // namespace

PELMORA_DEV_WINDOW("TFormObserve", MakeObserveWindow);
