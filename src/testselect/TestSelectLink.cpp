#include "testselect/TestSelectLink.h"

#include <QApplication>
#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>

#include "app/EditorLink.h"
#include "app/MainWindowHost.h"
#include "app/MainState.h"
#include "app/MaterialManagerLink.h"
#include "app/StartupWindows.h"
#include "app/MainScreen.h"
#include "app/RunCourse.h"
#include "app/TestChoice.h"
#include "app/neighbours/Neighbours.h"
#include "markup/LoadedTest.h"
#include <QMainWindow>
#include "editor/EditorWindow.h"
#include "foundation/controls/MyGauge.h"
#include "foundation/services/FileNameRules.h"
#include "foundation/services/HelpContext.h"
#include "foundation/testtext/TMyRichEdit.h"
#include "materials/MaterialManagerWindow.h"
#include "materials/TestMaterialCount.h"
#include "parcels/ParcelCommands.h"
#include "parcels/download/DownloadLink.h"
#include "players/ClassNames.h"
#include "records/RecordsPage.h"
#include "records/allresults/AllResultsLink.h"
#include "testselect/RunModes.h"
#include "testselect/TestSelectionWindow.h"
#include "testselect/WatchListWindow.h"
#include "workstate/WorkState.h"

namespace pm {

namespace {

// The keyboard map's actions of the mode handling.
bool RunModeKey(MainWindowHost& form, TRunModes& modes, KeyAction action, Qt::KeyboardModifiers) {
  TMainScreen& s = *form.Screen();
  TRunCourse& course = form.Course();
  switch (action) {
    case KeyAction::ToggleCheckMode:
      course.memoAnsExit(nullptr);
      modes.bbKakuninClick(TRunModes::Sender::Kakunin);
      course.memoAnsEnter();
      return true;
    case KeyAction::TogglePracticeMode:
      course.memoAnsExit(nullptr);
      s.btRensyuuKotae->setFocus();
      modes.bbKakuninClick(TRunModes::Sender::Rensyuu);
      course.memoAnsEnter();
      return true;
    case KeyAction::ShowAnswer:
      modes.btRensyuuKotaeClick();
      return true;
    case KeyAction::NextQuestion:
      modes.GoNextQuestion();
      return true;
    case KeyAction::PreviousQuestion:
      modes.GoPrevQuestion();
      return true;
    case KeyAction::ScrollQuestionUp:
      modes.ScrollQuestionUp();
      return true;
    case KeyAction::ScrollQuestionDown:
      modes.ScrollQuestionDown();
      return true;
    case KeyAction::RangeStartDown:
    case KeyAction::RangeStartUp:
    case KeyAction::RangeEndDown:
    case KeyAction::RangeEndUp: {
      const bool start = action == KeyAction::RangeStartDown || action == KeyAction::RangeStartUp;
      const int step = action == KeyAction::RangeStartDown || action == KeyAction::RangeEndDown ? 1 : -1;
      QSpinBox* box = start ? s.udKakuninStart : s.udKakuninEnd;
      // In check mode the bound moves only while it stands at the gauge's
      // position; in practice mode always.
      const bool moves = !form.Mode().checkMode || box->value() == s.MyGauge1->ValuePos();
      if (moves) {
        const bool blocked = box->blockSignals(true);
        box->setValue(box->value() + step);
        box->blockSignals(blocked);
      }
      if (start)
        modes.udKakuninStartClick();
      else
        modes.udKakuninEndClick();
      return true;
    }
    default:
      return false;
  }
}

}  // namespace

namespace {
TestSelectionWindow* SelectionWindow(MainWindowHost& form);
TestSelectionWindow* ExistingSelectionWindow(MainWindowHost& form);

// The player switch asks the selection window for the new player's
// special-training folder and resets its first-showing mark.
void AttachSelectionToPlayerSwitch(MainWindowHost& form) {
  if (!form.WorkState().PlayerSwitch) return;
  PlayerSwitchHost& p = form.WorkState().PlayerSwitch->Host();
  p.enterSpecialTrainingFolder = [&form] { return SelectionWindow(form)->EnterSpecialTrainingFolder(); };
  p.openTestOutsideSelection = [&form] {
    TestSelectionWindow* window = SelectionWindow(form);
    return window->SelectedTest.empty() || !IsPathInFolder(window->RootFolder(), window->SelectedTest, false);
  };
  p.resetWindowTags = [&form] {
    if (TestSelectionWindow* window = ExistingSelectionWindow(form)) window->Tag = 0;
  };
}
}  // namespace

void AttachTestSelection(MainWindowHost& form) {
  if (form.Window().findChild<TRunModes*>()) return;
  auto* modes = new TRunModes(form);
  modes->setObjectName(QStringLiteral("RunModes"));
  // The check button ends a running dig chance of the world trip.
  modes->endExcavationChance = [&form] { form.Services().treasure->EndExcavationChance(); };
  // The records page "個人成績".
  auto* records = new TRecordsPage(form);
  records->setObjectName(QStringLiteral("RecordsPage"));
  form.FeatureKeyActions() = [&form, modes, records](KeyAction action, Qt::KeyboardModifiers shift) {
    if (action == KeyAction::PersonalRecords) {
      records->btKojinKirokuClick();
      return true;
    }
    return RunModeKey(form, *modes, action, shift);
  };
  AttachSelectionToPlayerSwitch(form);
  TTestChoice& choice = form.TestChoice();
  choice.kakuninClick = [modes](int sender) {
    modes->bbKakuninClick(static_cast<TRunModes::Sender>(sender));
  };
  // The test-choice button shows the selection window modally; the
  // material check's state is the main window's and goes back and forth.
  choice.showTestSelection = [&form]() -> std::optional<std::string> {
    TestSelectionWindow* window = SelectionWindow(form);
    window->cbSozaiCheck->setChecked(form.Window().property("SozaiCheck").toBool());
    const int result = window->ShowSelection();
    form.Window().setProperty("SozaiCheck", window->cbSozaiCheck->isChecked());
    if (result != 1) return std::nullopt;
    // A records page that was open shows the new test once it is open.
    if (!form.Screen()->pnKojinKiroku->isHidden()) {
      auto* records = form.Window().findChild<TRecordsPage*>();
      if (records) {
        records->btKojinKirokuCloseClick();
        records->MarkStale();
        QTimer::singleShot(0, records, [records] { records->btKojinKirokuClick(); });
      }
    }
    return window->SelectedTest;
  };
  // TODO(pelmora): the print window's range once the main window holds the
  // print window (ud1, ud2, udRandom).
  choice.setPrintRange = [&form](int count) { form.Window().setProperty("PrintRangeEnd", count); };
  // "実施したすべてのテストの成績" and <Shift>+<F11> (after the key map's
  // actions above, which it passes on).
  AttachAllResults(form);
}

namespace {

TestSelectionHost MakeTestSelectionHost(MainWindowHost& form) {
  MainState& s = form.State();
  TestSelectionHost h;
  h.testsFolder = s.Paths.TestsFolder;
  h.contestFolder = s.Paths.ContestTestsFolder;
  h.openTestPath = [&form] { return form.Test().testPath; };
  h.closeOpenTest = [&form](const std::string& message) {
    form.TestChoice().CloseTest(message, false);
    form.Test().testPath.clear();
    form.State().OpenTestPath.clear();
  };
  // The last chosen test is the operation state's LastTestPath.
  h.lastChosenTest = [&form] { return form.WorkState().Values.LastTestPath; };
  h.setLastChosenTest = [&form](const std::string& path) {
    form.WorkState().Values.LastTestPath = path;
    form.Window().setProperty("LastChosenTest", QString::fromStdString(path));
  };
  h.teacherEditMode = [&s] { return s.TeacherEditMode; };
  h.playerChosen = [&form] { return form.Screen()->btPlayer->text() != QStringLiteral("プレイヤー選択"); };
  h.contestParticipation = [&s] { return s.Settings.ContestParticipation; };
  h.contestState = [&s] { return static_cast<int>(s.ContestState); };
  h.playerContestState = [&s] { return static_cast<int>(s.PlayerContestState); };
  h.fontName = [&s] { return s.Settings.MainFontName; };
  h.mainKeyDown = [&form](int key, Qt::KeyboardModifiers shift) {
    form.Screen()->FormKeyDown(nullptr, key, shift);
  };
  h.mainKeyUp = [&form](int key, Qt::KeyboardModifiers shift) {
    form.Screen()->FormKeyUp(nullptr, key, shift);
  };
  h.showHelp = [&s] {
    ShowHelpContext(s.Paths.ProgramFolder, HelpContextId({.activeWindow = "TForm2"}), s.ServerFlag);
  };
  h.internetAvailable = [&form] {
    return form.Services().exchange->CheckZenkokuAvailable(false, true,
                                                           form.State().Settings.ContestParticipation);
  };
  h.guideStep = [&form](int event, int step) { form.Services().guide->WelcomeGuideStep(event, step); };
  h.specialTrainingListFile = s.Paths.SpecialTrainingListFile;
  h.playerYearName = [&form]() -> std::string {
    const MainState& st = form.State();
    if (form.Screen()->btPlayer->text() == QStringLiteral("プレイヤー選択")) return {};
    if (!form.WorkState().SchoolYearName.empty()) return form.WorkState().SchoolYearName;
    const int year = st.CurrentUser.Gakunen;
    return year > 0 && year < kYearCount ? std::string(YearNames[static_cast<std::size_t>(year)])
                                         : std::string();
  };
  // The material manager's count: the furigana, picture and sound files the
  // test names that are missing.
  h.countMissingMaterials = [&s](const std::vector<std::string>& lines) {
    const EditorWindow* editor = FindEditorWindow();
    return CountMissingTestMaterials(lines, s.Paths, editor ? editor->MyRichEdit2()->TestVersion : 2);
  };
  // The download window in its test mode: test parcels only, closed with OK.
  h.downloadTestParcel = [&form] {
    // Made now when nothing has made it yet (with the material manager it joins).
    if (!DownloadWindowOf(form)) StartupWindow(kDownloadWindowOrder);
    return DownloadTestParcel(form);
  };
  // A downloaded parcel goes in through the material manager's import, so its
  // undo record and reports are the manager's own.
  h.importParcel = [](const std::string& parcel) -> std::string {
    MaterialManagerWindow* found = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
      if ((found = dynamic_cast<MaterialManagerWindow*>(w))) break;
    if (!found) found = dynamic_cast<MaterialManagerWindow*>(StartupWindow(kMaterialManagerOrder));
    if (TParcelCommands* commands = found ? ParcelCommandsOf(*found) : nullptr) return commands->ImportParcel(parcel);
    return {};
  };
  return h;
}

TestSelectionWindow* ExistingSelectionWindow(MainWindowHost& form) {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* window = qobject_cast<TestSelectionWindow*>(w))
      if (window->property("mainWindow").value<QObject*>() == &form.Window()) return window;
  return nullptr;
}

// The selection window of this main window: the one the start-up made, or
// one made now (a main window made without the start-up windows).
TestSelectionWindow* SelectionWindow(MainWindowHost& form) {
  if (TestSelectionWindow* window = ExistingSelectionWindow(form)) return window;
  return static_cast<TestSelectionWindow*>(CreateTestSelectionWindow(form));
}

}  // namespace

QWidget* CreateTestSelectionWindow(MainWindowHost& form) {
  auto* window = new TestSelectionWindow(MakeTestSelectionHost(form));
  window->setProperty("mainWindow", QVariant::fromValue(static_cast<QObject*>(&form.Window())));
  // The entries the operation-state loader parked while the window did not
  // exist, and the test it chose for the player.
  TWorkState& work = form.WorkState();
  if (work.Values.PendingWatchListSet) {
    window->SetWatchEntries(work.Values.PendingWatchList);
    work.Values.PendingWatchList.clear();
    work.Values.PendingWatchListSet = false;
  }
  window->SelectedTest = work.SelectedTest;
  // From now on the operation state saves and loads the window's list.
  work.watchEntries = [window] { return window->WatchUserEntries(); };
  work.setWatchEntries = [window](const std::vector<std::string>& entries) {
    window->SetWatchEntries(entries);
  };
  work.setSelectionTest = [window](const std::string& path) { window->SelectedTest = path; };
  QObject::connect(window, &QObject::destroyed, &form.Window(), [&work] {
    work.watchEntries = nullptr;
    work.setWatchEntries = nullptr;
    work.setSelectionTest = nullptr;
  });
  // The main window lives longer than a window it made itself.
  if (!form.Window().findChild<TestSelectionWindow*>()) QObject::connect(&form.Window(), &QObject::destroyed, window, &QObject::deleteLater);
  return window;
}

QWidget* CreateWatchListOrganiser(MainWindowHost& form) {
  auto* organiser = new WatchListWindow;
  organiser->formKeyUp = [&form](int key, Qt::KeyboardModifiers shift) {
    form.Screen()->FormKeyUp(nullptr, key, shift);
  };
  if (TestSelectionWindow* window = ExistingSelectionWindow(form)) window->Organiser = organiser;
  return organiser;
}

}  // namespace pm
