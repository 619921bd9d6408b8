#pragma once
// The four ways through a test on the main window and the navigation of a
// run: the mode buttons `bbKakunin` (check) and `bbRensyuu` (practice) with
// their shared handler, the set-up of the chosen mode, the range spin boxes
// and the gauge's range popup, next and previous with their repeat timer,
// the answer button, the scroll buttons of the question picture and the
// automatic progress of check-practice mode.
//
// MainWindow owns one RunModes (attached by AttachTestSelection); the question
// order itself is the run state's (testrun/RunState.h).
#include <QObject>
#include <QPoint>
#include <functional>
#include <memory>
#include <string>

#include "testselect/RunModesHost.h"

class QAbstractButton;
class QAction;
class QMenu;
class QTimer;

namespace pm {

// The first blank-separated field of the kept answer text and the second
// (each cut to 4 characters; the second is the first when missing).
struct AutoProgressAsk {
  bool valid = false;  // both are four valid stopwatch digits
  int questionSeconds = 0;
  int answerSeconds = 0;
  std::string questionText;  // "しない", "%d分", "%d分%d秒", "%d秒"
  std::string answerText;
};
AutoProgressAsk ReadAutoProgressTimes(const std::string& keptText);
// The text of a display time: 0 "しない", whole minutes "%d分", 60 or more
// "%d分%d秒", below 60 "%d秒".
std::string AutoProgressTimeText(int seconds);

// The mode word of the range popup: "確練", "練習" or "確認".
std::string RangeModeWord(bool checkMode, bool practiceMode);

class RunModes : public QObject {
  Q_OBJECT
 public:
  // MainWindow: the main window sets up the current mode again (the clock
  // view is left); it acts as the practice button.
  enum class Sender { None = 0, CheckButton = 1, PracticeButton = 2, Editor = 3, MainWindow = 4 };

  explicit RunModes(std::unique_ptr<RunModesHost> host);
  ~RunModes() override;

  // --- Modes.
  void ModeButtonClicked(Sender sender);
  void ApplyRunMode();
  // Asks for check-practice mode's automatic progress from the kept answer
  // text; true when it was started.
  bool SetAutoProgress();
  void SetIndexGauge(int value);
  void DrawModeButtonCaption(QAbstractButton* button, bool lit);
  void LeaveClockView();
  // 0 none; 1 the test targets another school year or player; 2 the test has
  // unsaved edits in the editor; 3 the test lies in the help folder.
  int TestModeRefusal = 0;
  // Question and answer display times of the automatic progress (ms; 999 =
  // the phase is skipped).
  int AutoProgressTimes[2] = {0, 0};

  // --- Navigation.
  void GoNextQuestion();
  void GoPrevQuestion();
  void UpdatePracticeProgress();
  void ShowAllAnswers();
  void AnswerButtonClicked();
  void NextPressed();
  void NextClicked();
  void PreviousPressed();
  void PreviousClicked();
  void PrevNextReleased();
  void PrevNextRepeat();
  QTimer* prevNextTimer = nullptr;
  // The direction the repeat timer moves: the button last pressed.
  bool RepeatForward = true;

  // --- Range.
  void RangeStartStepped();
  void RangeEndStepped();
  void RangeStartLeft();
  void RangeEndLeft();
  void GaugePressed(Qt::MouseButton button, int x);
  // Prepares the popup's captions; `popupAt` is where it opens (the caller
  // or the test decides whether it is shown).
  void GaugeReleased(Qt::MouseButton button, int x, QPoint popupAt, bool show = true);
  void pmRangeMinClick();
  void pmRangeMaxClick();
  void pmRangeAllClick();
  QMenu* rangeMenu = nullptr;
  QAction* pmRangeMin = nullptr;
  QAction* pmSepa = nullptr;
  QAction* pmRangeAll = nullptr;
  QAction* pmRangeMax = nullptr;
  int GaugeTag = 0;

  // --- The question count and order.
  // The count combo's change: refused (the combo goes back) while a test
  // runs; otherwise the ranking of the new count, the run's count and the
  // practice range or test start order are made again.
  void QuestionCountChanged(int index);
  // The order box's click: the ranking of the other order, and the run or
  // the start order made again.
  void QuestionOrderClicked();
  // The order box can't take the focus while a test's clock runs.
  void QuestionOrderEntered();

  // --- Scrolling the question picture.
  void ScrollQuestionDown();
  void ScrollQuestionUp();
  void ScrollButtonPressed(int tag);
  void ScrollButtonClicked(int tag);
  void ScrollButtonReleased();
  void ScrollRepeat();
  QTimer* scrollTimer = nullptr;
  int UpDownTag = 0;
  int ScrollStep = 20;

  // --- Automatic progress.
  void AutoProgressTick();
  void StopAutoProgress();
  QTimer* autoProgressTimer = nullptr;

  // Neighbours: the treasure hunt's excavation chance, the editor's state
  // and question lines, the question sound.
  std::function<void()> endExcavationChance = [] {};
  std::function<bool()> editorHasQuestionLines = [] { return false; };
  std::function<bool()> editorHasUnsavedEdits = [] { return false; };
  std::function<bool()> questionSoundPlaying;
  int ExcavationEnds = 0;  // how often the chance was ended (stand-in record)

 private:
  // The steps of ModeButtonClicked: the automatic progress ended (false
  // when the user keeps it), the sender's mode switched (the modes as they
  // came out), and the controls of the new mode shown.
  bool AutoProgressEndedOnAsk();
  void ToggleMode(Sender sender, bool& check, bool& practice);
  void ShowCheckMode(bool practice);
  void ShowPracticeOrTestMode(bool practice);
  void SetRange(bool start, int value);
  void RangeAndShow(bool atStart);
  // After a count or order change: the practice range made again at its
  // start keeping the shown question, or the test's start order made again.
  void RebuildForCountOrOrder(bool setRangeAndShow, bool buildQuestionOrder);
  // A test open, or the editor's questions handed over to the main window.
  bool QuestionsAtHand() const;
  bool TestOpen() const;
  bool PlayerChosen() const;
  bool GaugeRangeIsWhole() const;
  void ShowRunPosition(bool update = true);
  void ClearAnswerBoxForNext();
  void Connect();
  void SyncModeFlags(bool check, bool practice);

  std::unique_ptr<RunModesHost> host_;
};

}  // namespace pm
