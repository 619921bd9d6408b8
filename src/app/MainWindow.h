#pragma once
// The main window: holds the program's working state (MainState) and runs
// the start-up: data paths on the program folder, the server test, the data
// folders, the blank player, the settings, and the first showing.
#include <QMainWindow>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/LoadSettings.h"
#include "app/MainKeyMap.h"
#include "app/MainScreen.h"
#include "app/MainState.h"
#include "app/MainWindowHost.h"
#include "app/QuestionMedia.h"
#include "app/RunCourse.h"
#include "app/TestChoice.h"
#include "foundation/services/KeyboardInfo.h"
#include "foundation/services/WebPages.h"
#include "markup/LoadedTest.h"
#include "neighbours/Neighbours.h"
#include "players/PlayerWindowHost.h"
#include "testrun/RunState.h"

class QStatusBar;

namespace pm {

struct WorkingState;

struct StartOptions {
  // The program folder; empty: the folder of the program file.
  std::string programFolder;
  // The folder of the help file (the first command-line parameter); empty:
  // the program folder.
  std::string helpFolder;
  // Decides the server test instead of the program folder's file system.
  std::optional<bool> server;
  // Decides whether this account may write the program folder and its data
  // folders instead of asking the system.
  std::function<bool()> mayWriteDataFolders;
  // The subsystems above the shell (stand-ins until they are built).
  Neighbours neighbours;
  // Facts of the computer; the system's own when not given.
  std::optional<LoadSettingsEnvironment> environment;
  // Fetches a file of the service's site (source path, local file); empty:
  // the web service of the settings.
  std::function<bool(const std::string& src, const std::string& localFile)> fetchSiteFile;

  // From the command line: the first parameter is the help folder; the
  // environment variable PELMORA_PROGRAM_FOLDER, when set, names the
  // program folder (for running a build on a laid-out folder).
  static StartOptions FromCommandLine(const QStringList& arguments);

  // The window is painted before the work its first paint does not need
  // (AfterFirstPaint), and parts with a first use of their own are left to
  // it (AtFirstUse): the process start sets it.
  bool paintFirst = false;
};

// The hint of the window itself and of the hint button.
extern const char* const kMainWindowHint;
extern const char* const kHintButtonHint;

class MainWindow : public QMainWindow, public MainWindowHost {
  Q_OBJECT
 public:
  explicit MainWindow(StartOptions options = {}, QWidget* parent = nullptr);
  ~MainWindow() override;

  QMainWindow& Window() override { return *this; }
  MainState& State() override { return state_; }
  const MainState& State() const override { return state_; }
  Neighbours& Services() override { return neighbours_; }

  // Sets the caption: "ぺるもら", " - Server" on the server.
  void SetCaption() override;
  // Reads the current settings file again (after the settings window's OK).
  void LoadSettings() override;
  // Opens a web page as the browser setting says.
  void OpenWebPage(const WebPageRequest& request) override;
  // What the player window needs of this window.
  PlayerWindowHost PlayerHost() override;

  // The hint button "ﾋﾝﾄ" (and <F2>): shows or hides the status bar with the
  // hints; refused while a guide task of 2 or above runs.
  void bbHintClick();
  // The click-input button: there is no such tool here.
  void bbKBClick();
  // Windows call this when they are shown; there is no on-screen keyboard.
  void ShowSoftKeyboard(QWidget* /*window*/) {}
  void DebugTrace() {}

  // The application became active again / was left.
  void AppActivate();
  void AppDeactivate();
  // When the main mode's or the editor's test has gone from the disk, both
  // are closed after a notice; nothing while the start-up loads.
  void CheckOpenTestExists() override;
  void ReportOpenTestMissing();
  void AfterFirstPaint(std::function<void()> work) override;
  void AtFirstUse(std::function<void()> work) override;
  // True until the work held back for after the first paint has run.
  bool HoldsBackWork() const { return holdBack_; }
  // Runs the work AfterFirstPaint has held back now (a start that ends at
  // once); later work runs at once.
  void RunHeldBackWork();
  // Every dialog calls this from its show handler; nothing more to do here.
  bool DialogShown(QWidget* /*dialog*/) override { return true; }
  // Registers this PC in the connected-PC list of the kind (2-5) and returns
  // the number of PCs in it (1 for other kinds).
  int RegisterConnectedPC(int kind) override;
  void DeleteConnectedPCList(int kind) override;

  QStatusBar* HintBar() const override { return hintBar_; }
  // The pupil's screen: every control of the main window, the question
  // picture and the keyboard map.
  MainScreen* Screen() const override { return screen_; }
  LoadedTest& Test() override { return test_; }
  TestRunState& Run() override { return run_; }
  ScreenModeState& Mode() override { return mode_; }
  KeyboardState& KeyboardInfo() override { return keyboard_; }
  // The course of a run: the answer box, the clock strip, the end of a run
  // and the ranking combo.
  RunCourse& Course() override { return *course_; }
  // Opening and closing the main mode's test.
  TestChooser& TestChoice() override { return *choice_; }
  // The question sound, the BGM and the personal-best player.
  QuestionMedia& Media() override { return *media_; }

  // Stops the question sound and closes the sound player and the picture
  // viewer when they are shown.
  void StopQuestionSound() override;
  // The player's working state: mixer, operation state, edit modes,
  // progress message, player switch (app/WorkStateLink.h).
  WorkingState& WorkState() override { return *work_; }

  // The process start: `createWindows` makes the further windows of the
  // program. With this, the window is painted first: the windows are made
  // right after its first paint, and the first showing's remaining steps
  // (the contest check, the guide, the splash's release) follow them, in
  // the order of a start without it, where they run at the first showing.
  void DeferStartupAfterFirstPaint(std::function<void()> createWindows);

  // The keyboard map's actions of features that attach themselves to the
  // window (the mode handling, ...): true when the action was carried out.
  std::function<bool(KeyAction, Qt::KeyboardModifiers)> featureKeyActions;
  std::function<bool(KeyAction, Qt::KeyboardModifiers)>& FeatureKeyActions() override {
    return featureKeyActions;
  }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void FormCreate(const StartOptions& options);
  // The steps of FormCreate.
  void NoteStartFacts();
  void FollowApplicationState();
  void SetUpProgramFolder(const StartOptions& options);
  void MakeHintBar();
  void MakeScreen();
  void MakeRunCourse();
  void MakeQuestionMedia();
  void LoadSettingsAtStart(const StartOptions& options);
  void FinishStart();
  void FormShow();
  // The window fitted to the screen's work area, its lower controls hung
  // from the gauge's place.
  void LayOutForScreen();
  // The steps of the first showing that the first paint does not need.
  void FirstShowSteps();
  void FinishDeferredStart();

  MainState state_;
  Neighbours neighbours_;
  LoadSettingsEnvironment environment_;
  KeyboardState keyboard_;
  QStatusBar* hintBar_ = nullptr;
  LoadedTest test_;
  TestRunState run_;
  ScreenModeState mode_;
  MainScreen* screen_ = nullptr;
  RunCourse* course_ = nullptr;
  QuestionMedia* media_ = nullptr;
  std::unique_ptr<TestChooser> choice_;
  std::unique_ptr<WorkingState> work_;
  bool ownsRunSounds_ = false;
  std::function<void()> startupWindows_;  // DeferStartupAfterFirstPaint's, until it has run
  void WatchFirstPaint();
  bool watchingFirstPaint_ = false;
  bool paintsFirst_ = false;                     // the process start: parts wait for their first use
  bool holdBack_ = false;                        // AfterFirstPaint holds work back
  std::vector<std::function<void()>> heldBack_;  // AfterFirstPaint's, until the first paint
};

}  // namespace pm
