#pragma once
// The main window's share of the course of a run: the answer box (its state
// `AnswerBoxStatus`, <Enter> in the four modes, focus in and out, the clicks),
// the clock strip `imTime` with the test timer `tmTest` and the clock view's
// alarm, the test-mode start screen, the practice end, the end of a
// test-mode run with its record line, and the ranking combo `recordCombo`.
//
// MainWindow owns one RunCourse and routes the answer box's events to it; the
// decisions of the run live in pm_testrun (RecordFile.h, RunEnd.h,
// ClockStrip.h), this class shows them on the screen.
#include <QImage>
#include <QObject>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "testrun/ClockStrip.h"
#include "testrun/RecordFile.h"
#include "testrun/RunEnd.h"
#include "testrun/RunState.h"

class QLabel;
class QTimer;
class QWidget;

namespace pm {

class MainScreen;
class PracticeEndWindow;
class RestTimeRewards;
struct LoadedTest;
struct MainState;
struct ScreenModeState;

// The answer box state `AnswerBoxStatus`.
struct AnswerBoxStatus {
  // 0 no run; 1 answering; 2 test-mode start screen waiting for <Enter>;
  // 3 test-mode run finished. (Mirrored in ScreenModeState::answerMode.)
  int Mode = 0;
  std::string Text;  // the box text kept while the box has no focus
  int SelStart = 0;  // the caret kept with Text
};

// What the course needs of the main window and its neighbours.
struct RunCourseHost {
  MainScreen* screen = nullptr;
  MainState* state = nullptr;
  LoadedTest* test = nullptr;
  TestRunState* run = nullptr;
  ScreenModeState* mode = nullptr;
  RestTimeRewards* rewards = nullptr;
  // The system tick count (milliseconds); injected by tests.
  std::function<std::uint32_t()> tickCount;
  // The date and time of day at the end of a run; injected by tests.
  std::function<QDateTime()> now;
  // Draws of the simple generator.
  RandomBelow random;
  // `ZenkokuSendRecord` of the contest client.
  std::function<void(int kind, const std::string& text)> sendContest;
  // Stops the question sound and closes the viewers (`StopQuestionSound`).
  std::function<void()> stopQuestionSound;
  // A playing BGM at the run start (stopped for kind 1, paused for 2 and 3)
  // and its resumption.
  std::function<void()> pauseBgmForRun;
  std::function<void()> resumeBgm;
  // The operation guide: the <Enter> that starts a test ends a running task.
  std::function<void()> guideButtonClick;
  // The roulette chance starts (the key-up after the end of a run).
  std::function<void()> startRoulette;
  // NumLock and the input method of the answer box.
  std::function<bool()> numLockOn;
  std::function<void(bool)> setNumLock;
  std::function<bool()> imeOpen;
  std::function<void(bool)> setImeOpen;
  // The answer box's mode changed (the advertisement banner runs in mode 0).
  std::function<void()> answerModeChanged;
  // The advertisement timer draws its step into the strip once.
  std::function<void()> drawBannerOnce;
};

class RunCourse : public QObject {
 public:
  RunCourse(RunCourseHost host, QObject* parent = nullptr);
  ~RunCourse() override;

  RunCourseHost& Host() { return host_; }

  // --- The answer box.
  AnswerBoxStatus AnswerBoxState;
  std::vector<std::string> AnswerList;  // the shown question's answers
  int CurrentAnswerPart = 0;
  int MascotReaction = 0;
  bool FinishKeyPending = false;
  bool NumLockRemembered = false;
  bool ImeRemembered = false;

  // <Enter> and the clock view's keys typed into the answer box
  // (`memoAnsKeyPress`); true when the key was swallowed.
  bool memoAnsKeyPress(int key, const QString& text);
  // The key-up after the key that ended a run (the roulette or the focus).
  void memoAnsKeyUp(int key);
  void memoAnsEnter();
  // `to`: the control that takes the focus.
  void memoAnsExit(QWidget* to);
  void memoAnsMouseDown();

  // The test-mode start screen; unless keepOrder the run is reset too.
  void ShowTestModeStart(bool keepOrder);
  // Shows the question at a position of the run (after the printing, which
  // used the question display's state, too).
  bool ShowPosition(int position, bool hide);
  // Fills and shows the practice-end window (a completed practice, or the
  // wrong-answer end of a test-mode run).
  void ShowPracticeEnd();
  PracticeEndWindow& PracticeEndBox();

  // --- The clock strip.
  std::string ClockText;
  QTimer* tmTest = nullptr;
  ClockAlarm Alarm;
  // One tick of the test timer; byTimer false for a direct call.
  void tmTestTimer(bool byTimer = true);
  void DrawTestClock();
  // Sets the strip's font and brush for the mode and returns the text.
  std::string ShowStopwatch();
  // The clock view's strip: the main window's colour and the time font at
  // 72 points.
  void UseClockViewStrip();
  void DrawSelectPrompt();
  QImage& StripPicture();

  // --- The record file and the ranking combo.
  RecordRankingCache RecordCache;
  std::string RecordFileName() const;
  void LoadRecordRanking();
  void FillRankingCombo();
  // The result of the last finished run (for the tests and the driver).
  RunEndResult LastRunEnd;

  // True while a test is open and a player is chosen.
  bool TestAndPlayerReady() const;

 private:
  void SetAnswerMode(int mode);
  void SetClockRunning(bool on);
  void ClearAnswerBox(bool recolour);
  void ColourAnswerBox(bool wrong);
  bool AnswerBoxIsWrong() const;
  void PlayJudgeSound(bool right, int bit);
  int ModeBit() const;
  bool Judge(const std::string& typed) const;
  void EnterPractice(const std::string& typed, const std::string& boxText);
  void EnterCheck(const std::string& typed, const std::string& boxText);
  void EnterTest(const std::string& typed, const std::string& boxText);
  void FinishTestRun();
  void ClockViewKey(int key, const QString& text);
  void PaintAnswerBoxNotice();
  void PaintStartPictureIntoBox();
  void HideAnswerBoxNotice();
  int TestTextLength() const;

  RunCourseHost host_;
  PracticeEndWindow* practiceEnd_ = nullptr;
  QLabel* boxNotice_ = nullptr;
  QFont stripFont_;
  QColor stripBrush_;
};

// The "press <Enter>" picture painted into the answer box at the start
// screen, drawn by the program.
QImage DrawEnterKeyPicture(int height);

}  // namespace pm
