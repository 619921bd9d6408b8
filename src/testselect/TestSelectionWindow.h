#pragma once
// The test selection window "テスト選択": the test folder as a folder tree
// (left) and the tests of the chosen folder (right); a clicked test shows its
// name, counts, rule line, date and parcel history. OK hands the chosen path
// to the main window. Made once at start-up and shown modally by the
// test-choice button.
#include <QDialog>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "testselect/SpecialTraining.h"
#include "testselect/WatchList.h"

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QSplitter;
class QTreeWidget;
class QTreeWidgetItem;
class QVBoxLayout;

namespace pm {

// What the window needs of the main window and the neighbours. Every
// function may be empty; the defaults are harmless.
struct TestSelectionHost {
  std::string testsFolder;    // "テスト" below the program folder
  std::string contestFolder;  // "90 全国大会" in the test folder
  // The main window's open test and its closing with a message (CloseTest
  // with reset mode 0, which also forgets the path).
  std::function<std::string()> openTestPath;
  std::function<void(const std::string& message)> closeOpenTest;
  std::function<std::string()> lastChosenTest;
  std::function<void(const std::string&)> setLastChosenTest;
  std::function<bool()> teacherEditMode;
  std::function<bool()> playerChosen;  // the player button does not read "プレイヤー選択"
  std::function<bool()> contestParticipation;
  std::function<int()> contestState;        // 0 the participation code is registered
  std::function<int()> playerContestState;  // 0 the player is registered
  std::function<std::string()> fontName;
  // The main window's key map and shared key-up handler.
  std::function<void(int key, Qt::KeyboardModifiers shift)> mainKeyDown;
  std::function<void(int key, Qt::KeyboardModifiers shift)> mainKeyUp;
  std::function<void()> showHelp;
  // `CheckContestAvailable` (false, true): the internet can be reached.
  std::function<bool()> internetAvailable;
  std::function<void()> toggleTeacherEditMode;
  // The parcel download window in its test mode: the downloaded parcel's
  // path, or nothing on Cancel.
  std::function<std::optional<std::string>()> downloadTestParcel;
  // `ImportParcel`: the path of the first imported file (empty: none).
  std::function<std::string(const std::string& parcel)> importParcel;
  // `CountTestMaterials`: the missing furigana, picture and sound files of
  // a test's lines together.
  std::function<int(const std::vector<std::string>& lines)> countMissingMaterials;
  std::function<void(int event, int step)> guideStep;
  // Waits while messages run (100 ms after an import).
  std::function<void(int ms)> wait;
  // The special-training list file ("設定/ぺるもら特訓テスト.txt"; empty: none),
  // the items of the main window's records grade list ("全学年" ... "一般";
  // empty: the standard school years) and the current player's school-year
  // name (empty without a player).
  std::string specialTrainingListFile;
  std::vector<std::string> gradeNames;
  std::function<std::string()> playerYearName;
};

class WatchListWindow;

// The contest notice of entering folder F (empty: none).
std::string ContestNoticeFor(const std::string& folder, const std::string& contestFolder, bool playerChosen,
                             bool participation, int contestState, int playerContestState);

class TestSelectionWindow : public QDialog {
  Q_OBJECT
 public:
  explicit TestSelectionWindow(TestSelectionHost host, QWidget* parent = nullptr);
  ~TestSelectionWindow() override;

  TestSelectionHost& Host() { return host_; }

  // --- Fields of the window.
  std::string CurrentFolder;
  std::string SelectedTest;
  bool TrainingActive = false;
  // Folders, ListAge and Changed.
  SpecialTrainingTable Training;
  bool RefreshPending = false;
  bool NoticesArmed = false;
  int Tag = 0;

  // --- Controls (object name = member name).
  // The chosen test's name, its question count and how many of them are
  // answered (object names "Edit1", "Edit2", "Edit3": the help lines and the
  // layout check know them by those).
  QLineEdit* chosenTestNameEdit;
  QLineEdit* questionCountEdit;
  QLineEdit* answerableCountEdit;
  QLabel* lbTestUpdate;
  QLabel* lbPackInfo;
  QLineEdit* edTestRule;
  QTreeWidget* ftvTestFolder;
  QComboBox* watchListCombo;
  QPlainTextEdit* trainingTitleText;
  QPushButton* btRenew;
  QListWidget* testList;
  QSplitter* splitter;
  QPushButton* btOK;
  QPushButton* btCancel;
  QPushButton* bbTestDL;
  QCheckBox* materialCheck;
  QMenu* folderMenu;
  QMenu* trainingMenu;
  QMenu* watchListMenu;
  QAction* addFolderToWatchListAction;  // "「注目リスト」に追加する"
  QAction* trainingSeparator;           // the separator before the two radio items
  QAction* trainingOnAction;            // special training on (Tag 1)
  QAction* trainingOffAction;           // special training off (Tag 0)
  QAction* addTestToWatchListAction;    // "注目リストに追加する"
  QAction* trainingMenuSeparator;
  QMenu* assignTrainingMenu;   // "このテストを特訓テストに指定する": one item per grade
  QMenu* releaseTrainingMenu;  // "特訓テスト指定を解除する"
  QAction* releaseThisTestAction;
  QAction* releaseInAllGradesAction;
  QAction* releaseWholeGradeAction;
  QAction* organiseWatchListAction;  // "「注目リスト」を整理する"
  // The organiser of the watch list (start-up window 31, or made at its
  // first use).
  WatchListWindow* Organiser = nullptr;

  // Shown modally by the test-choice button: 1 OK, 2 Cancel.
  int ShowSelection();
  // Done in idle time before the window is first shown, so that the first
  // choice of a test is as quick as the later ones.
  void PrepareFirstShowing();
  // The showing steps (also "一覧更新").
  void FormShow();
  void ResetTestSelection(const std::string& message, bool refresh);
  // The tree's change event with folder F.
  void FolderChange(const std::string& folder);
  // The test list's change: the details of the selected test.
  void TestClick();
  void btOKClick();
  void btRenewClick();
  void bbTestDLClick();
  // The watch list: apply item i; add the current folder or the selected test.
  void WatchListChosen(int index);
  void AddCurrentFolderToWatchList();
  void AddSelectedTestToWatchList();
  // The user entries the operation-state loader parked (at creation).
  void SetWatchEntries(const std::vector<std::string>& userEntries);
  std::vector<std::string> WatchItems() const;
  std::vector<std::string> WatchUserEntries() const;
  void OrganiseWatchList();
  // Special training.
  std::string SpecialTrainingFolder() const { return host_.testsFolder + "/" + kSpecialTrainingFolderName; }
  std::vector<std::string> GradeNames() const;
  void BuildSpecialTrainingMenu();
  void LoadSpecialTrainingList();
  void SaveSpecialTrainingList();
  void SetSpecialTrainingFlag(const std::string& folder, int value);
  // Roots the tree at the player's grade folder when training is in force
  // for that grade.
  bool EnterSpecialTrainingFolder();
  // The popups before they open, and their commands.
  void PrepareFolderMenu();
  void TrainingSwitchChosen(QAction* item);
  void PrepareTrainingMenu();
  void AssignTrainingForGrade(int index);
  void ReleaseThisTest();
  void ReleaseTestInAllGrades();
  void ReleaseWholeGrade();

  // --- The tree and the list.
  void RootTreeAt(const std::string& folder);
  std::string RootFolder() const { return root_; }
  bool SelectFolderInTree(const std::string& folder);
  void RefreshTree();
  void FillTestList(const std::string& folder);
  bool SelectTestInList(const std::string& path);
  std::string SelectedListPath() const;
  // Whether a node is expanded (by folder path); for the tests.
  bool FolderExpanded(const std::string& folder) const;
  // The key table (key preview); true when the key was swallowed.
  bool FormKeyDown(QObject* target, int key, Qt::KeyboardModifiers shift);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 public:
  // The window's close: the special-training list is saved.
  void done(int result) override;

 protected:
 private:
  // The settings' main font on the boxes and buttons that show it.
  void ApplyMainFont();
  // The controls (TestSelectionControls.cpp): the parts of BuildControls.
  void BuildControls();
  void BuildTestDetails(QVBoxLayout& outer);
  void BuildFolderAndList(QVBoxLayout& outer);
  void BuildButtons(QVBoxLayout& outer);
  void BuildPopups();
  void ConnectControls();
  void SetHints();
  void FitListScrollWidth();
  QTreeWidgetItem* ItemOf(const std::string& folder) const;
  void AddFolderItems(QTreeWidgetItem* parent, const std::string& folder);
  void CollapseAllButFirst();
  void PopupAtFocus();
  void AfterTrainingRelease(TrainingRelease release);

  // The tree items and list items keep their folder or test path here.
  static constexpr int kPathRole = Qt::UserRole + 1;
  TestSelectionHost host_;
  std::string root_;
  std::string listFolder_;
  bool changingTree_ = false;
  bool changingList_ = false;
};

}  // namespace pm
