// The special-training tests in the test selection window: the table read
// and written at each showing, the tree rooted at the player's grade folder,
// and the popups that designate and release training tests.
#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>

#include "foundation/platform/Messages.h"
#include "foundation/services/FileNameRules.h"
#include "foundation/text/QtText.h"
#include "testselect/TestSelectPaths.h"
#include "testselect/TestSelectionWindow.h"

namespace pm {

// The host's names take precedence, with YearNames as the fallback. The first name stands for all
// grades, and the methods below that collect real grades leave it out, so a host's list must keep
// that order.
std::vector<std::string> TestSelectionWindow::GradeNames() const {
  if (!host_.gradeNames.empty()) return host_.gradeNames;
  return std::vector<std::string>(YearNames.begin(), YearNames.end());
}

// Clearing first deletes the earlier actions, so a second call replaces the entries instead of
// doubling them.
void TestSelectionWindow::BuildSpecialTrainingMenu() {
  assignTrainingMenu->clear();
  const std::vector<std::string> grades = GradeNames();
  for (std::size_t i = 0; i < grades.size(); ++i) {
    QAction* a = assignTrainingMenu->addAction(Q(grades[i]));
    // Object names count from 1 and indexes from 0: the first entry is pmTokkunGaku1 and calls
    // AssignTrainingForGrade(0).
    a->setObjectName(QStringLiteral("pmTokkunGaku%1").arg(i + 1));
    const int index = static_cast<int>(i);
    connect(a, &QAction::triggered, this, [this, index] { AssignTrainingForGrade(index); });
  }
}

// The leading :: selects the free function. Without it the call would find this member of the same
// name, which takes no arguments.
void TestSelectionWindow::LoadSpecialTrainingList() {
  ::pm::LoadSpecialTrainingList(Training, host_.specialTrainingListFile);
}

// Closing the window by its frame runs this from closeEvent and again from done(). The first call
// clears Changed, so the second writes nothing.
void TestSelectionWindow::SaveSpecialTrainingList() {
  if (Training.Changed && ::pm::SaveSpecialTrainingList(Training, host_.specialTrainingListFile)) {
    // What was written is what the table holds: no need to read it again.
    Training.ListAge = SpecialTrainingFileAge(host_.specialTrainingListFile);
  }
  Training.Changed = false;
}

// The flag changes only in teacher edit mode; a host without that callback counts as not being in
// it.
void TestSelectionWindow::SetSpecialTrainingFlag(const std::string& folder, int value) {
  if (!(host_.teacherEditMode && host_.teacherEditMode())) return;
  ::pm::SetSpecialTrainingFlag(Training, folder, value);
}

// Reads the list first, then asks for the folder that fits the player's grade. An empty answer
// means no training: the tree stays as it is, and FormShow stores the false in TrainingActive.
bool TestSelectionWindow::EnterSpecialTrainingFolder() {
  LoadSpecialTrainingList();
  const std::string grade = host_.playerYearName ? host_.playerYearName() : std::string();
  const std::string folder = SpecialTrainingRoot(Training, SpecialTrainingFolder(), grade);
  if (folder.empty()) return false;
  RootTreeAt(folder);
  return true;
}

void TestSelectionWindow::PrepareFolderMenu() {
  // The training switches show only to a teacher, on the training folders.
  const bool teacher = host_.teacherEditMode && host_.teacherEditMode();
  const bool training =
      !CurrentFolder.empty() && IsPathInFolder(SpecialTrainingFolder(), CurrentFolder, true);
  const bool visible = teacher && training;
  for (QAction* a : {trainingSeparator, trainingOnAction, trainingOffAction}) a->setVisible(visible);
  if (!visible) return;
  // The master folder switches training as a whole, a grade folder its
  // grade; the checked item is the folder's switch.
  const std::string last = QFileInfo(QDir::cleanPath(Q(CurrentFolder))).fileName().toStdString();
  // Entries are matched by the folder's last name alone. cleanPath drops a trailing slash, with
  // which fileName() would be empty.
  for (std::size_t i = 0; i < Training.Folders.size(); ++i) {
    const SpecialTrainingFolderEntry& f = Training.Folders[i];
    if (f.Name != last) continue;
    const auto set = [](QAction* a, const char* caption, const char* hint) {
      a->setText(QString::fromUtf8(caption));
      a->setToolTip(QString::fromUtf8(hint));
      a->setStatusTip(QString::fromUtf8(hint));
    };
    if (i == 0) {
      set(trainingOnAction, "特訓テスト（全体設定） - 有効にする",
          "特訓テストを実施するように設定した学年について，その設定を有効にして特訓テストを実施します。");
      set(trainingOffAction, "特訓テスト（全体設定） - 無効にする",
          "すべての学年について，特訓テストを実施しないようにします。");
    } else {
      set(trainingOnAction, "特訓テスト（学年設定） - この学年で実施する",
          "選択中の学年について，特訓テストを実施できるようにします。特訓テストを実施するには，「91 特訓テスト」フォルダの右クリックで，全体設定も有効にする必要があります。");
      set(trainingOffAction, "特訓テスト（学年設定） - この学年では実施しない",
          "選択中の学年について，特訓テストを実施しないようにします。");
    }
    (f.Enabled ? trainingOnAction : trainingOffAction)->setChecked(true);
    break;
  }
}

void TestSelectionWindow::TrainingSwitchChosen(QAction* item) {
  item->setChecked(true);
  const int tag = item->property("tag").toInt();
  SetSpecialTrainingFlag(CurrentFolder, tag);
  // A grade's switch is recognised by its caption, which PrepareFolderMenu writes. If the caption
  // changes there, the text searched for here must change with it.
  if (tag == 1 && item->text().contains(QStringLiteral("学年設定")))
    ShowMessage(MsgKind::Information,
                "特訓テストを実施するには，「91 特訓テスト」フォルダの設定も有効にして下さい。",
                MsgButtons::Ok, Beep::Information);
}

// A teacher sees the release submenu for a test below the training folder, and the assign submenu
// with the watch list entry for one elsewhere. Outside edit mode only the watch list entry can
// show. The separator needs an entry on both sides.
void TestSelectionWindow::PrepareTrainingMenu() {
  const std::string test = SelectedListPath();
  const bool teacher = host_.teacherEditMode && host_.teacherEditMode();
  const bool below = !test.empty() && IsPathInFolder(SpecialTrainingFolder(), test, false);
  releaseTrainingMenu->menuAction()->setVisible(teacher && below);
  // Reads the visibility set on the line before, so the release submenu must be decided first.
  assignTrainingMenu->menuAction()->setVisible(teacher && !releaseTrainingMenu->menuAction()->isVisible());
  addTestToWatchListAction->setVisible(!below);
  trainingMenuSeparator->setVisible(assignTrainingMenu->menuAction()->isVisible() &&
                                    addTestToWatchListAction->isVisible());
}

void TestSelectionWindow::AssignTrainingForGrade(int index) {
  const std::string test = SelectedListPath();
  // The file may have gone since the list was filled.
  if (test.empty() || !QFileInfo(Q(test)).isFile()) return;
  const std::vector<std::string> all = GradeNames();
  std::vector<std::string> grades;
  if (index == 0) {
    // "全学年" stands for every grade of the menu.
    grades.assign(all.begin() + 1, all.end());
  } else if (index > 0 && index < static_cast<int>(all.size())) {
    // With the names X, A, B, C, index 2 yields B alone, while index 0 yields A, B and C.
    grades.push_back(all[static_cast<std::size_t>(index)]);
  }
  if (DesignateSpecialTrainingTest(test, SpecialTrainingFolder(), grades)) RefreshTree();
}

void TestSelectionWindow::AfterTrainingRelease(TrainingRelease release) {
  switch (release) {
    case TrainingRelease::FolderRemoved:
      // No refresh is asked for here because the tree is rebuilt two lines below. CurrentFolder is
      // set before that, since RefreshTree selects the folder it names.
      ResetTestSelection("", false);
      CurrentFolder = SpecialTrainingFolder();
      RefreshTree();
      SelectFolderInTree(SpecialTrainingFolder());
      break;
    case TrainingRelease::FileDeleted:
      // The folder still exists, so resetting with a refresh is enough to take the file out of the
      // list.
      ResetTestSelection("", true);
      break;
    case TrainingRelease::Nothing:
      break;
  }
}

void TestSelectionWindow::ReleaseThisTest() {
  const std::string test = SelectedListPath();
  if (test.empty()) return;
  AfterTrainingRelease(ReleaseTrainingTest(Training, test, SpecialTrainingFolder()));
}

void TestSelectionWindow::ReleaseTestInAllGrades() {
  const std::string test = SelectedListPath();
  if (test.empty()) return;
  const std::vector<std::string> all = GradeNames();
  // Skips the first name, which is no grade of its own. The test for an empty list keeps the start
  // from passing the end.
  const std::vector<std::string> grades(all.begin() + (all.empty() ? 0 : 1), all.end());
  AfterTrainingRelease(ReleaseTrainingTestInAllGrades(Training, test, SpecialTrainingFolder(), grades));
}

void TestSelectionWindow::ReleaseWholeGrade() {
  const std::string test = SelectedListPath();
  if (test.empty()) return;
  const TrainingRelease r = ReleaseTrainingGrade(Training, test, SpecialTrainingFolder());
  // Only a removed folder leads to an update of the tree and the list; after other results the
  // window stays as it is.
  if (r == TrainingRelease::FolderRemoved) AfterTrainingRelease(r);
}

}  // namespace pm
