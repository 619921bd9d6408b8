// training show --data DIR: the decoded special-training list, one line each.
// training set NAME 0|1 --data DIR: a switch ("91 特訓テスト" or a grade) set
//   and the list written; the decoded file follows.
// training enter GRADE --data DIR: the folder the test selection roots at for
//   a player of that grade ("(test folder)" when training is not in force).
// training designate TEST GRADE|全学年 --data DIR: the test copied into the
//   grade folders; prints the grade folders.
// training release this|same|grade TEST --data DIR: one of the three
//   releases for a test inside the special-training folder; prints what it
//   did, the grade folders and the decoded file.
#include <QDir>
#include <QFileInfo>

#include "Command.h"
#include "foundation/datastore/DataFileStore.h"
#include "foundation/platform/Messages.h"
#include "players/ClassNames.h"
#include "settings/DataPaths.h"
#include "testselect/SpecialTraining.h"

namespace {

std::vector<std::string> Grades() {
  return std::vector<std::string>(pm::YearNames.begin(), pm::YearNames.end());
}

void PrintFile(const pmdev::Args& args, const std::string& file) {
  const std::string text = pm::ReadCryptFile(file);
  std::string line;
  for (char c : text) {
    if (c == '\r') continue;
    if (c == '\n') {
      pmdev::WriteOutputLine(args, line);
      line.clear();
    } else {
      line += c;
    }
  }
  if (!line.empty()) pmdev::WriteOutputLine(args, line);
}

void PrintFolders(const pmdev::Args& args, const std::string& training) {
  const QStringList dirs =
      QDir(QString::fromStdString(training)).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
  pmdev::WriteOutputLine(args, "folders=" + dirs.join(QLatin1Char(' ')).toStdString());
}

int RunTraining(pmdev::Args& args) {
  pm::MessageTestHook boxes;
  pm::DataStore().MarkerCheckOff = true;
  const pm::DataPaths paths = pm::DataPaths::ForProgramFolder(args.get("data", "."));
  const std::string file = paths.SpecialTrainingListFile;
  const std::string training = paths.TestsFolder + "/" + pm::kSpecialTrainingFolderName;
  pm::SpecialTrainingTable table = pm::MakeSpecialTrainingTable(Grades());
  pm::LoadSpecialTrainingList(table, file);
  const std::string action = args.at(0);
  if (action == "show") {
    PrintFile(args, file);
  } else if (action == "set") {
    const std::string name = args.at(1);
    const int value = pmdev::IntArgument(args.at(2), "0|1");
    bool found = false;
    for (pm::SpecialTrainingFolderEntry& f : table.Folders)
      if (f.Name == name) {
        f.Enabled = static_cast<std::uint8_t>(value);
        found = true;
        break;
      }
    if (!found) throw pmdev::UsageError("no entry named " + name);
    table.Changed = true;
    pm::SaveSpecialTrainingList(table, file);
    PrintFile(args, file);
  } else if (action == "enter") {
    const std::string root = pm::SpecialTrainingRoot(table, training, args.at(1));
    pmdev::WriteOutputLine(args, root.empty() ? "(test folder)" : root.substr(paths.TestsFolder.size() + 1));
  } else if (action == "designate") {
    const std::string grade = args.at(2);
    std::vector<std::string> grades;
    if (grade == pm::YearNames[0]) {
      grades.assign(pm::YearNames.begin() + 1, pm::YearNames.end());
    } else {
      grades.push_back(grade);
    }
    const bool made = pm::DesignateSpecialTrainingTest(args.at(1), training, grades);
    pmdev::WriteOutputLine(args, std::string("made=") + (made ? "1" : "0"));
    PrintFolders(args, training);
  } else if (action == "release") {
    const std::string how = args.at(1);
    const std::string test = args.at(2);
    pm::TrainingRelease r = pm::TrainingRelease::Nothing;
    const std::vector<std::string> grades(pm::YearNames.begin() + 1, pm::YearNames.end());
    if (how == "this")
      r = pm::ReleaseTrainingTest(table, test, training);
    else if (how == "same")
      r = pm::ReleaseTrainingTestInAllGrades(table, test, training, grades);
    else if (how == "grade")
      r = pm::ReleaseTrainingGrade(table, test, training);
    else
      throw pmdev::UsageError("release this|same|grade");
    pmdev::WriteOutputLine(args, r == pm::TrainingRelease::FolderRemoved ? "folder removed"
                                 : r == pm::TrainingRelease::FileDeleted ? "test deleted"
                                                                         : "nothing");
    pm::SaveSpecialTrainingList(table, file);
    PrintFolders(args, training);
    PrintFile(args, file);
  } else {
    throw pmdev::UsageError("training show|set|enter|designate|release");
  }
  return 0;
}

}  // namespace

PELMORA_DEV_COMMAND(
    "training",
    "training show|set NAME 0|1|enter GRADE|designate TEST GRADE|release this|same|grade TEST --data DIR",
    "the special-training list and folders of a program folder", pmdev::AppKind::Core, {}, RunTraining);
