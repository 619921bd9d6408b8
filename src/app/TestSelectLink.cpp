/*
 * Joins the selection window, the mode handling and the records page to one main window.
 * AttachTestSelection builds the mode handler and the records page on two adapters that pass their
 * calls to the main window's state, then fills the callbacks of TestChooser, so a choice or mode
 * change started there ends up in these objects. The selection window is looked up among the open
 * windows, made when absent, and reaches the main window through a table of callbacks. Making it
 * also moves the parked watch entries into it and ties the working state to its list until it is
 * destroyed. The screen and its controls must exist before the attach, since the adapters copy
 * their pointers.
 */
#include "app/TestSelectLink.h"

#include <QApplication>
#include <QCheckBox>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>

#include "app/AllResultsLink.h"
#include "app/DownloadLink.h"
#include "app/EditorLink.h"
#include "app/MainFormLayout.h"
#include "app/MainScreen.h"
#include "app/MainState.h"
#include "app/MainWindowHost.h"
#include "app/MaterialManagerLink.h"
#include "app/QuestionDisplay.h"
#include "app/QuestionMedia.h"
#include "app/RunCourse.h"
#include "app/StartupWindows.h"
#include "app/TestChoice.h"
#include "editor/EditorWindow.h"
#include "foundation/controls/ValueGauge.h"
#include "foundation/services/FileNameRules.h"
#include "foundation/services/HelpContext.h"
#include "foundation/sound/MediaPlayer.h"
#include "foundation/testtext/TestTextEdit.h"
#include "markup/LoadedTest.h"
#include "materials/MaterialManagerWindow.h"
#include "materials/TestMaterialCount.h"
#include "neighbours/Neighbours.h"
#include "parcels/ParcelCommands.h"
#include "players/ClassNames.h"
#include "records/RecordsPage.h"
#include "testselect/RunModes.h"
#include "testselect/TestSelectionWindow.h"
#include "testselect/WatchListWindow.h"
#include "workstate/WorkState.h"

namespace pm {

namespace {

// The keyboard map's actions of the mode handling.
bool RunModeKey(MainWindowHost& form, RunModes& modes, KeyAction action, Qt::KeyboardModifiers) {
  // Returns true when the action was one of the mode keys, even if it changed nothing, and false
  // otherwise, so the caller can tell a used key from a free one.
  MainScreen& s = *form.Screen();
  RunCourse& course = form.Course();
  switch (action) {
    case KeyAction::ToggleCheckMode:
      // The exit and enter handlers of the answer box are called by hand around the switch,
      // because this key moves no focus that would set them off.
      course.memoAnsExit(nullptr);
      modes.ModeButtonClicked(RunModes::Sender::CheckButton);
      course.memoAnsEnter();
      return true;
    case KeyAction::TogglePracticeMode:
      course.memoAnsExit(nullptr);
      // Unlike the check-mode key, this one moves the focus to the show-answer button before the
      // mode changes; the enter handler is still called afterwards.
      s.showAnswerButton->setFocus();
      modes.ModeButtonClicked(RunModes::Sender::PracticeButton);
      course.memoAnsEnter();
      return true;
    case KeyAction::ShowAnswer:
      modes.AnswerButtonClicked();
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
      // "Down" raises the number and "Up" lowers it: with the start at 5, RangeStartDown gives 6
      // and RangeStartUp gives 4. setValue clamps to the box's range, which OpenTest sets to 1 up
      // to the question count, so a bound of 1 stays 1 on "Up".
      const bool start = action == KeyAction::RangeStartDown || action == KeyAction::RangeStartUp;
      const int step = action == KeyAction::RangeStartDown || action == KeyAction::RangeEndDown ? 1 : -1;
      QSpinBox* box = start ? s.checkRangeStartSpin : s.checkRangeEndSpin;
      // In check mode the bound moves only while it stands at the gauge's
      // position; in practice mode always.
      const bool moves = !form.Mode().checkMode || box->value() == s.progressGauge->ValuePos();
      if (moves) {
        // With its signals blocked the box reports nothing for this change, so the step handler
        // below is the one reaction to it. The earlier blocking state is put back rather than
        // plain false, so a block set by a caller stays in force.
        const bool blocked = box->blockSignals(true);
        box->setValue(box->value() + step);
        box->blockSignals(blocked);
      }
      // The handler runs even when the bound did not move: in check mode with the start at 3 and
      // the gauge at 5, the box keeps 3 and RangeStartStepped is still called.
      if (start)
        modes.RangeStartStepped();
      else
        modes.RangeEndStepped();
      return true;
    }
    default:
      return false;
  }
}

}  // namespace

namespace {

// The records page's view of the main window.
class MainRecordsPageHost : public RecordsPageHost {
 public:
  // The control pointers are taken from the screen once, here. The screen must be complete by now,
  // and a control replaced later would leave a stale pointer in this list.
  explicit MainRecordsPageHost(MainWindowHost& form) : form_(form) {
    const MainScreen& s = *form.Screen();
    c_.personalRecordsButton = s.personalRecordsButton;
    c_.recordsPanel = s.recordsPanel;
    c_.recordsTitle = s.personalRecordsCaption;
    c_.runTable = s.personalRecordsText;
    c_.allResultsButton = s.allResultsButton;
    c_.testRecordsPanel = s.testRecordsPanel;
    c_.recordsHint = s.recordsMessageLabel;
    c_.wholeGraphRadio = s.normalGraphRadio;
    c_.scrolledGraphRadio = s.allGraphRadio;
    c_.includeOwnNameCheck = s.cbIncludeMyName;
    c_.yearFilterCombo = s.rankingGradeCombo;
    c_.classFilterCombo = s.rankingClassCombo;
    c_.rankingPageSpin = s.spbtnTest;
    c_.wholeRankingText = s.everyonesRankingText;
    c_.graphScrollBar = s.graphScrollBar;
    c_.graphPlace = s.graphView;
    c_.restTimeButton = s.restTimeButton;
    c_.contestRankingButton = s.contestRankingButton;
    c_.feedbackButton = s.testFeedbackButton;
    c_.chatterButton = s.bbTalk;
    c_.recordsCloseButton = s.recordsCloseButton;
    c_.fruitPanel = s.restTimePanel;
    c_.covered = {s.cbBGM,
                  s.bbBGM,
                  s.bbClose,
                  s.bbDown,
                  s.bbHint,
                  s.bbKB,
                  s.checkModeButton,
                  s.bbNext,
                  s.bbPrev,
                  s.bbPrint,
                  s.practiceModeButton,
                  s.bbUp,
                  s.btEditor,
                  s.showAnswerButton,
                  s.cbNumLock,
                  s.cbPassword,
                  s.cbPicLock,
                  s.mtbBGMPos,
                  s.checkRangePanel,
                  s.udVolume};
  }

  QWidget& Window() override { return form_.Window(); }
  const RecordsPageControls& Controls() override { return c_; }
  Neighbours& Services() override { return form_.Services(); }
  std::string PlayerCaption() override { return form_.Screen()->btPlayer->text().toStdString(); }
  void FocusPlayerButton() override { form_.Screen()->btPlayer->setFocus(); }
  std::string OpenTestPath() override { return form_.Test().testPath; }
  std::string RecordFileName() override { return form_.Course().RecordFileName(); }
  RecordRankingCache& RecordCache() override { return form_.Course().RecordCache; }
  int RankingRows() override { return form_.State().Settings.RankingRows; }
  std::string MainFontName() override { return form_.State().Settings.MainFontName; }
  int GuideTask() override { return form_.State().GuideTask; }
  void StopQuestionSound() override { form_.StopQuestionSound(); }
  // Sender 0 stands for no button, so no mode is switched. The callback is tested first because
  // the page is built before AttachTestSelection assigns it.
  void EndModePause() override {
    if (form_.TestChoice().modeButtonClick) form_.TestChoice().modeButtonClick(0);
  }
  void SetCaption() override { form_.SetCaption(); }
  void ReturnFromPage() override {
    MainScreen& s = *form_.Screen();
    // There are three ways back. With the tag at 1 the answer box takes the focus, an open test
    // gets its current mode applied again, and without either the test-choice button takes the
    // focus.
    if (s.bbSW->property("tag").toInt() == 1) {
      s.memoAns->setFocus();
    } else if (!form_.Test().testPath.empty() && form_.TestChoice().modeButtonClick) {
      // Sender 1 acts as a click on the check button, which toggles check mode, so the mode is
      // flipped beforehand to come out unchanged: true becomes false here and the handler turns it
      // back to true. ApplyCurrentMode uses the same step. Without the flip, closing the page
      // would change the mode.
      form_.Mode().checkMode = !form_.Mode().checkMode;
      form_.State().CheckMode = form_.Mode().checkMode;
      form_.TestChoice().modeButtonClick(1);
    } else {
      s.testChoiceButton->setFocus();
    }
  }

 private:
  MainWindowHost& form_;
  RecordsPageControls c_;
};

// The mode handling's view of the main window.
class MainRunModesHost : public RunModesHost {
 public:
  // Only the control pointers are fixed at this point; the test, run, settings and player are
  // asked from the form on each call, so the mode handling sees a new test without being told.
  explicit MainRunModesHost(MainWindowHost& form) : form_(form) {
    const MainScreen& s = *form.Screen();
    c_.checkButton = s.checkModeButton;
    c_.practiceButton = s.practiceModeButton;
    c_.answerButton = s.showAnswerButton;
    c_.nextButton = s.bbNext;
    c_.previousButton = s.bbPrev;
    c_.scrollUpButton = s.bbUp;
    c_.scrollDownButton = s.bbDown;
    c_.rangePanel = s.checkRangePanel;
    c_.rangeStartSpin = s.checkRangeStartSpin;
    c_.rangeEndSpin = s.checkRangeEndSpin;
    c_.indexGauge = s.progressGauge;
    c_.answerBox = s.memoAns;
    c_.questionCountCombo = s.askCountCombo;
    c_.questionOrderCheck = s.askInOrderCheck;
    c_.clockPicture = s.imTime;
    c_.autoProgressPausePicture = s.autoProgressPauseMark;
    c_.autoProgressRestartPicture = s.autoProgressRestartMark;
  }

  QWidget& Window() override { return form_.Window(); }
  QWidget& Screen() override { return *form_.Screen(); }
  const RunModeControls& Controls() override { return c_; }
  LoadedTest& Test() override { return form_.Test(); }
  TestRunState& Run() override { return form_.Run(); }
  Neighbours& Services() override { return form_.Services(); }
  const SettingsValues& Settings() override { return form_.State().Settings; }
  const DataPaths& Paths() override { return form_.State().Paths; }
  const User& CurrentUser() override { return form_.State().CurrentUser; }
  std::string PlayerCaption() override { return form_.Screen()->btPlayer->text().toStdString(); }

  bool CheckMode() override { return form_.Mode().checkMode; }
  bool PracticeMode() override { return form_.Mode().practiceMode; }
  // Both modes are held twice, in the form's screen mode and in the main state. All four values
  // are written together, since readers of either copy must see the same mode.
  void SetModes(bool check, bool practice) override {
    form_.Mode().checkMode = check;
    form_.Mode().practiceMode = practice;
    form_.State().CheckMode = check;
    form_.State().PracticeMode = practice;
  }
  int AnswerMode() override { return form_.Course().AnswerBoxState.Mode; }
  // The answer mode also has two copies. AnswerMode reads the one in the run course, and OpenTest
  // and CloseTest reset both to 0, so a change to one alone would let them drift apart.
  void SetAnswerMode(int mode) override {
    form_.Course().AnswerBoxState.Mode = mode;
    form_.Mode().answerMode = mode;
  }
  // A reference is returned, so the mode handling edits the kept text in place and OpenTest clears
  // the very same string.
  std::string& KeptAnswerText() override { return form_.Course().AnswerBoxState.Text; }
  bool AutoProgressRunning() override { return form_.Mode().autoProgressRunning; }
  void SetAutoProgress(bool running, bool waiting) override {
    form_.Mode().autoProgressRunning = running;
    form_.Mode().autoProgressWaiting = waiting;
  }
  void SetAutoProgressWaiting(bool waiting) override { form_.Mode().autoProgressWaiting = waiting; }
  int ClockViewTag() override { return form_.Screen()->bbSW->property("tag").toInt(); }
  void LeaveClockView() override {
    MainScreen& s = *form_.Screen();
    // The tag is cleared before the action runs, so code reached through the action that asks for
    // the clock view already sees 0.
    s.bbSW->setProperty("tag", 0);
    s.Actions().Run(KeyAction::ClockViewReset, Qt::NoModifier);
  }

  void ShowQuestion(int position, bool update, bool hideAnswers) override {
    // The answer list is added here, so the mode handling names a question by its position and
    // needs no list of its own.
    form_.Screen()->Display().ShowQuestion(form_.Course().AnswerList, position, update, hideAnswers);
  }
  void ShowQuestionIndex(int index, int count) override {
    form_.Screen()->Display().ShowQuestionIndex(index, count);
  }
  void ForgetAnswerFrames() override { form_.Screen()->Display().FramesShown = false; }
  int SoundRepeat() override { return form_.Screen()->Display().SoundRepeat; }
  void ScrollQuestion(int step) override { form_.Screen()->Display().ScrollQuestion(step); }
  const std::vector<std::string>& QuestionAnswers() override { return form_.Course().AnswerList; }
  void PlaceQuestionPicture(bool belowStrip) override {
    MainScreen& s = *form_.Screen();
    // Only the height changes between the two fixed tops; the panel keeps its horizontal place.
    s.questionViewPanel->move(s.questionViewPanel->x(),
                              belowStrip ? s.Metrics.StripTop : s.Metrics.PictureTop);
  }
  // The qualifier is needed: inside the class the bare name finds this method, which takes no
  // argument, and the call would not compile.
  void ResizeQuestionArea() override { pm::ResizeQuestionArea(*form_.Screen()); }
  void ResetCharacterAnimation() override { form_.Screen()->AnimationCounter = 0; }
  bool QuestionSoundPlaying() override {
    const MediaPlayer* player = form_.Media().mpSnd.get();
    // No player yet means no sound. A paused sound still counts as playing below, so a pause is
    // not mistaken for the end of the sound.
    if (!player) return false;
    const MediaMode m = player->Mode();
    return m == MediaMode::Playing || m == MediaMode::Paused;
  }
  void StopQuestionSound() override { form_.StopQuestionSound(); }

  // Handed on as it is, even when no source was set; ApplyCurrentMode tests the same member before
  // it uses it.
  RandomBelow Random() override { return form_.Course().Host().random; }
  void SetMascotReaction(int reaction) override { form_.Course().MascotReaction = reaction; }
  void DrawTestClock() override { form_.Course().DrawTestClock(); }
  void SetClockText(const std::string& text) override { form_.Course().ClockText = text; }
  void ShowStopwatch() override { form_.Course().ShowStopwatch(); }
  void DrawSelectPrompt() override { form_.Course().DrawSelectPrompt(); }
  void StopTestClock() override {
    // The timer and the flag are separate state, read by TestTimerActive and TestClockRunning.
    // Stopping one alone would make the two give different answers.
    form_.Course().tmTest->stop();
    form_.Mode().testClockRunning = false;
  }
  bool TestTimerActive() override {
    const QTimer* clock = form_.Course().tmTest;
    return clock && clock->isActive();
  }
  bool TestClockRunning() override { return form_.Mode().testClockRunning; }
  void AnswerBoxMouseDown() override { form_.Course().memoAnsMouseDown(); }
  void ShowTestModeStart() override { form_.Course().ShowTestModeStart(false); }
  void ShowPracticeEnd() override { form_.Course().ShowPracticeEnd(); }
  void LoadRecordRanking() override { form_.Course().LoadRecordRanking(); }

  void FocusTestChoiceButton() override { form_.Screen()->testChoiceButton->setFocus(); }
  void FocusPlayerButton() override { form_.Screen()->btPlayer->setFocus(); }
  void CloseRecordsPage() override {
    MainScreen& s = *form_.Screen();
    // The page is closed through its button, so whatever is connected to the click runs as it does
    // for the user. A page that is not visible is left alone.
    if (s.recordsPanel->isVisible()) s.recordsCloseButton->click();
  }

 private:
  MainWindowHost& form_;
  RunModeControls c_;
};

// Declared ahead because the callbacks below need them before their definitions. The later unnamed
// namespace is the same one within this source file, so these declarations and those definitions
// match.
TestSelectionWindow* SelectionWindow(MainWindowHost& form);
TestSelectionWindow* ExistingSelectionWindow(MainWindowHost& form);

// The player switch asks the selection window for the new player's
// special-training folder and resets its first-showing mark.
void AttachSelectionToPlayerSwitch(MainWindowHost& form) {
  // The player switch must exist before the attach. Without one nothing is hooked here, and a
  // later attach does not make up for it once the mode handler is in place.
  if (!form.WorkState().PlayerSwitch) return;
  PlayerSwitchHost& p = form.WorkState().PlayerSwitch->Host();
  // Asking for the folder makes the selection window when there is none yet, so a player switch
  // can be what creates it.
  p.enterSpecialTrainingFolder = [&form] { return SelectionWindow(form)->EnterSpecialTrainingFolder(); };
  p.openTestOutsideSelection = [&form] {
    TestSelectionWindow* window = SelectionWindow(form);
    // An empty selection counts as outside too, so the answer is false only for a selected test
    // that lies in the window's root folder.
    return window->SelectedTest.empty() || !IsPathInFolder(window->RootFolder(), window->SelectedTest, false);
  };
  p.resetWindowTags = [&form] {
    // A window that does not exist has no mark to reset, so this looks for one and does not create
    // it.
    if (TestSelectionWindow* window = ExistingSelectionWindow(form)) window->Tag = 0;
  };
}
}  // namespace

void AttachTestSelection(MainWindowHost& form) {
  // A mode handler found under the main window shows that the attach was done. Going on would
  // build a second handler and page and replace the callbacks that already point to the first.
  if (form.Window().findChild<RunModes*>()) return;
  // The handler owns its adapter, and the adapter holds only a reference to the form, so the form
  // has to outlive the handler.
  auto* modes = new RunModes(std::make_unique<MainRunModesHost>(form));
  modes->setObjectName(QStringLiteral("RunModes"));
  // The check button ends a running dig chance of the world trip.
  modes->endExcavationChance = [&form] { form.Services().treasure->EndExcavationChance(); };
  // The records page "個人成績".
  auto* records = new RecordsPage(std::make_unique<MainRecordsPageHost>(form));
  records->setObjectName(QStringLiteral("RecordsPage"));
  // The personal-records key is taken here and every other action goes to RunModeKey, whose result
  // is passed on. The assignment replaces any handler stored before, so a feature that chains
  // itself onto this one has to be attached later.
  form.FeatureKeyActions() = [&form, modes, records](KeyAction action, Qt::KeyboardModifiers shift) {
    if (action == KeyAction::PersonalRecords) {
      records->OpenOrClosePage();
      return true;
    }
    return RunModeKey(form, *modes, action, shift);
  };
  AttachSelectionToPlayerSwitch(form);
  TestChooser& choice = form.TestChoice();
  // From here on the callback is set, so ApplyCurrentMode and CloseTest go through the mode
  // handler and no longer take their plain branches. The cast relies on the Sender values matching
  // the numbers 0 to 3 that TestChooser documents and passes.
  choice.modeButtonClick = [modes](int sender) {
    modes->ModeButtonClicked(static_cast<RunModes::Sender>(sender));
  };
  // The test-choice button shows the selection window modally; the
  // material check's state is the main window's and goes back and forth.
  choice.showTestSelection = [&form]() -> std::optional<std::string> {
    TestSelectionWindow* window = SelectionWindow(form);
    // A property that was never set reads as false, so the box starts unticked the first time.
    window->materialCheck->setChecked(form.Window().property("SozaiCheck").toBool());
    const int result = window->ShowSelection();
    // Stored before the result is looked at, so a changed tick is kept on Cancel as well.
    form.Window().setProperty("SozaiCheck", window->materialCheck->isChecked());
    // Only the result 1 is a choice. Any other value becomes an empty optional, which
    // TestChoiceClicked treats as Cancel.
    if (result != 1) return std::nullopt;
    // A records page that was open shows the new test once it is open.
    if (!form.Screen()->recordsPanel->isHidden()) {
      // The page is closed and marked stale now, but opened again through a zero timer. The new
      // test is opened by TestChoiceClicked only after this callback returns, so opening the page
      // at once would still show the old one. The page is also the timer's context, so nothing
      // runs if it is destroyed first.
      auto* records = form.Window().findChild<RecordsPage*>();
      if (records) {
        records->ClosePage();
        records->MarkStale();
        QTimer::singleShot(0, records, [records] { records->OpenOrClosePage(); });
      }
    }
    return window->SelectedTest;
  };
  // TODO(pelmora): the print window's range once the main window holds the
  // print window (firstQuestionSpin, lastQuestionSpin, udRandom).
  choice.setPrintRange = [&form](int count) { form.Window().setProperty("PrintRangeEnd", count); };
  // "実施したすべてのテストの成績" and <Shift>+<F11> (after the key map's
  // actions above, which it passes on).
  AttachAllResults(form);
}

namespace {

// Builds the selection window's link to the main window. The folders are read from the state once,
// when the host is made, while the callbacks read it at each call, so a new player or setting is
// seen without a new window. The form and its state are captured by reference and must outlive the
// window.
TestSelectionHost MakeTestSelectionHost(MainWindowHost& form) {
  MainState& s = form.State();
  TestSelectionHost h;
  h.testsFolder = s.Paths.TestsFolder;
  h.contestFolder = s.Paths.ContestTestsFolder;
  h.openTestPath = [&form] { return form.Test().testPath; };
  h.closeOpenTest = [&form](const std::string& message) {
    // With resetMode false the test is closed but the check and practice modes stay as they are.
    // Both paths are cleared once more afterwards, so they end empty whatever ran during the
    // close.
    form.TestChoice().CloseTest(message, false);
    form.Test().testPath.clear();
    form.State().OpenTestPath.clear();
  };
  // The last chosen test is the operation state's LastTestPath.
  h.lastChosenTest = [&form] { return form.WorkState().Values.LastTestPath; };
  h.setLastChosenTest = [&form](const std::string& path) {
    // The path is written to the working state, which lastChosenTest reads, and mirrored in a
    // property of the main window.
    form.WorkState().Values.LastTestPath = path;
    form.Window().setProperty("LastChosenTest", QString::fromStdString(path));
  };
  h.teacherEditMode = [&s] { return s.TeacherEditMode; };
  // Whether a player is chosen is judged by the button's caption. The same text is compared in
  // playerYearName and in TestChoiceClicked, so a change of the caption has to be made in all of
  // them.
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
    return form.Services().exchange->CheckContestAvailable(false, true,
                                                           form.State().Settings.ContestParticipation);
  };
  h.guideStep = [&form](int event, int step) { form.Services().guide->WelcomeGuideStep(event, step); };
  h.specialTrainingListFile = s.Paths.SpecialTrainingListFile;
  h.playerYearName = [&form]() -> std::string {
    const MainState& st = form.State();
    if (form.Screen()->btPlayer->text() == QStringLiteral("プレイヤー選択")) return {};
    // A year name held by the working state wins over the one derived from the user's year number.
    if (!form.WorkState().SchoolYearName.empty()) return form.WorkState().SchoolYearName;
    const int year = st.CurrentUser.Year;
    // Year 0, a negative year and kYearCount or more give an empty name; 1 up to kYearCount - 1
    // index the table. The test comes before the cast, which would turn a negative year into a
    // huge index.
    return year > 0 && year < kYearCount ? std::string(YearNames[static_cast<std::size_t>(year)])
                                         : std::string();
  };
  // The material manager's count: the furigana, picture and sound files the
  // test names that are missing.
  h.countMissingMaterials = [&s](const std::vector<std::string>& lines) {
    // The editor is looked up at each count, since it may not be open. Its test version decides
    // how the lines are read when it exists; otherwise version 2 is used.
    const EditorWindow* editor = FindEditorWindow();
    return CountMissingTestMaterials(lines, s.Paths, editor ? editor->TestRichEdit()->TestVersion : 2);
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
    // A manager that is already open is preferred and the start-up one is made only when the
    // search finds none. The cast gives null when that yields no manager, which the next test
    // catches.
    if (!found) found = dynamic_cast<MaterialManagerWindow*>(StartupWindow(kMaterialManagerOrder));
    if (ParcelCommands* commands = found ? ParcelCommandsOf(*found) : nullptr)
      return commands->ImportParcel(parcel);
    // Reached when there is no manager or it has no parcel commands; nothing was imported then.
    return {};
  };
  return h;
}

// Goes through the application's top-level windows, hidden ones included, and compares the
// property set by CreateTestSelectionWindow. The comparison keeps two main windows from sharing
// one selection window. Null means that none was made for this form.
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
  // The cast down is valid because CreateTestSelectionWindow makes exactly this type and returns
  // it as a plain widget.
  return static_cast<TestSelectionWindow*>(CreateTestSelectionWindow(form));
}

}  // namespace

QWidget* CreateTestSelectionWindow(MainWindowHost& form) {
  auto* window = new TestSelectionWindow(MakeTestSelectionHost(form));
  // This mark is how ExistingSelectionWindow recognises the window. It is set first, since without
  // it SelectionWindow would make another window on the next call.
  window->setProperty("mainWindow", QVariant::fromValue(static_cast<QObject*>(&form.Window())));
  // The entries the operation-state loader parked while the window did not
  // exist, and the test it chose for the player.
  WorkingState& work = form.WorkState();
  // A flag tells whether entries are parked, because an empty list is a valid one and must replace
  // the window's entries too. List and flag are reset after the hand-over, so a window made later
  // does not receive old entries.
  if (work.Values.PendingWatchListSet) {
    window->SetWatchEntries(work.Values.PendingWatchList);
    work.Values.PendingWatchList.clear();
    work.Values.PendingWatchListSet = false;
  }
  window->SelectedTest = work.SelectedTest;
  // From now on the operation state saves and loads the window's list.
  work.watchEntries = [window] { return window->WatchUserEntries(); };
  // This and the two callbacks beside it hold a bare pointer to the window, so they are valid only
  // while it lives.
  work.setWatchEntries = [window](const std::vector<std::string>& entries) {
    window->SetWatchEntries(entries);
  };
  work.setSelectionTest = [window](const std::string& path) { window->SelectedTest = path; };
  // Emptying the three callbacks when the window goes keeps the working state from calling into a
  // deleted object; code that uses them has to test them first. The main window is the context, so
  // the connection ends with it.
  QObject::connect(window, &QObject::destroyed, &form.Window(), [&work] {
    work.watchEntries = nullptr;
    work.setWatchEntries = nullptr;
    work.setSelectionTest = nullptr;
  });
  // What the first choice of a test does once is done as soon as the
  // program is idle (the start-up windows are made after the main window's
  // first paint).
  form.TestChoice().prepareSelection = [window] { window->PrepareFirstShowing(); };
  // The window is the timer's context, so the preparation is dropped if the window is destroyed
  // before the event loop gets to it.
  QTimer::singleShot(0, window, [&form] { form.TestChoice().PrepareFirstChoice(); });
  // The main window lives longer than a window it made itself.
  if (!form.Window().findChild<TestSelectionWindow*>())
    QObject::connect(&form.Window(), &QObject::destroyed, window, &QObject::deleteLater);
  return window;
}

QWidget* CreateWatchListOrganiser(MainWindowHost& form) {
  auto* organiser = new WatchListWindow;
  organiser->formKeyUp = [&form](int key, Qt::KeyboardModifiers shift) {
    form.Screen()->FormKeyUp(nullptr, key, shift);
  };
  // The link is made only to a selection window that exists at this moment, so that window has to
  // be created before the organiser; otherwise the organiser is returned unlinked.
  if (TestSelectionWindow* window = ExistingSelectionWindow(form)) window->Organiser = organiser;
  return organiser;
}

}  // namespace pm
