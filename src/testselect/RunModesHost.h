#pragma once
// What the mode handling (RunModes) needs of the main window. The main
// window lays out the controls the modes work on and hands them over
// (RunModeControls); what the modes read of the window around them and ask
// it to do goes through RunModesHost, which the main window implements
// (app/TestSelectLink.cpp). The modes never see the main window's class or
// its screen.
#include <string>
#include <vector>

#include "testrun/RunState.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QToolButton;
class QWidget;

namespace pm {

struct DataPaths;
struct LoadedTest;
struct Neighbours;
struct SettingsValues;
struct User;
class ValueGauge;

// The controls of the modes, the range, the navigation and the answer.
struct RunModeControls {
  QPushButton* checkButton = nullptr;
  QPushButton* practiceButton = nullptr;
  QPushButton* answerButton = nullptr;
  QToolButton* nextButton = nullptr;
  QToolButton* previousButton = nullptr;
  QToolButton* scrollUpButton = nullptr;
  QToolButton* scrollDownButton = nullptr;
  QWidget* rangePanel = nullptr;
  QSpinBox* rangeStartSpin = nullptr;
  QSpinBox* rangeEndSpin = nullptr;
  ValueGauge* indexGauge = nullptr;
  QPlainTextEdit* answerBox = nullptr;
  QComboBox* questionCountCombo = nullptr;
  QCheckBox* questionOrderCheck = nullptr;
  QLabel* clockPicture = nullptr;
  QLabel* autoProgressPausePicture = nullptr;
  QLabel* autoProgressRestartPicture = nullptr;
};

class RunModesHost {
 public:
  virtual ~RunModesHost() = default;

  // The main window as the modes' parent, the screen as the parent of the
  // range popup, and the controls.
  virtual QWidget& Window() = 0;
  virtual QWidget& Screen() = 0;
  virtual const RunModeControls& Controls() = 0;
  // The loaded test, its run and the program-wide services (the guide, the
  // rest-time rewards' question items and title animation).
  virtual LoadedTest& Test() = 0;
  virtual TestRunState& Run() = 0;
  virtual Neighbours& Services() = 0;
  virtual const SettingsValues& Settings() = 0;
  virtual const DataPaths& Paths() = 0;
  virtual const User& CurrentUser() = 0;
  // The player as the player button shows it ("プレイヤー選択" when none).
  virtual std::string PlayerCaption() = 0;

  // --- The mode switches of the main window.
  virtual bool CheckMode() = 0;
  virtual bool PracticeMode() = 0;
  virtual void SetModes(bool check, bool practice) = 0;
  // The answer box's state (0 no run, 1 answering, 2 the test-mode start
  // screen, 3 finished) and its kept text.
  virtual int AnswerMode() = 0;
  virtual void SetAnswerMode(int mode) = 0;
  virtual std::string& KeptAnswerText() = 0;
  // The automatic progress of check-practice mode as the main window knows
  // it: running, and waiting (its phase is skipped).
  virtual bool AutoProgressRunning() = 0;
  virtual void SetAutoProgress(bool running, bool waiting) = 0;
  virtual void SetAutoProgressWaiting(bool waiting) = 0;
  // The clock-view switch's state (1: the clock view is shown).
  virtual int ClockViewTag() = 0;
  // Back to the study view from the clock view.
  virtual void LeaveClockView() = 0;

  // --- The question display.
  // Shows question `position` of the run; `update` sets the gauge and the
  // index labels, `hideAnswers` puts the answers behind frames.
  virtual void ShowQuestion(int position, bool update, bool hideAnswers) = 0;
  virtual void ShowQuestionIndex(int index, int count) = 0;
  // The answer frames are drawn anew with the next question.
  virtual void ForgetAnswerFrames() = 0;
  // The repeat setting of the question sound.
  virtual int SoundRepeat() = 0;
  virtual void ScrollQuestion(int step) = 0;
  // The answers of the shown question.
  virtual const std::vector<std::string>& QuestionAnswers() = 0;
  // The question picture below the time strip (check mode) or in its own
  // place, and the question area sized to the controls shown.
  virtual void PlaceQuestionPicture(bool belowStrip) = 0;
  virtual void ResizeQuestionArea() = 0;
  virtual void ResetCharacterAnimation() = 0;
  virtual bool QuestionSoundPlaying() = 0;
  virtual void StopQuestionSound() = 0;

  // --- The course of a run.
  virtual RandomBelow Random() = 0;
  virtual void SetMascotReaction(int reaction) = 0;
  virtual void DrawTestClock() = 0;
  virtual void SetClockText(const std::string& text) = 0;
  virtual void ShowStopwatch() = 0;
  virtual void DrawSelectPrompt() = 0;
  // The test timer: stopped (with the main window's flag), running, and
  // the flag the main window keeps of it.
  virtual void StopTestClock() = 0;
  virtual bool TestTimerActive() = 0;
  virtual bool TestClockRunning() = 0;
  virtual void AnswerBoxMouseDown() = 0;
  virtual void ShowTestModeStart() = 0;
  virtual void ShowPracticeEnd() = 0;
  virtual void LoadRecordRanking() = 0;

  // --- Around the modes.
  virtual void FocusTestChoiceButton() = 0;
  virtual void FocusPlayerButton() = 0;
  // Closes the records page when it is shown.
  virtual void CloseRecordsPage() = 0;

 protected:
  RunModesHost() = default;
};

}  // namespace pm
