/*
 * Drives a run from the answer box: <Enter> is judged against the expected answers and then moves
 * on, marks a mistake or ends the run. In test mode the start screen sets answer mode 2, the first
 * <Enter> starts the clock with mode 1, and the last right answer or a mistake that ends the test
 * sets mode 3. The run, the test, the settings and the screen's mode flags are reached through the
 * host and shared with the rest of the window. The clock text is kept here, and it is both what
 * the strip shows and what goes into the record. A finished run is written to the record file, and
 * its lines then feed the ranking combo.
 */
#include "app/RunCourse.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTextBlock>
#include <QTimer>
#include <QToolButton>

#include "app/AnswerBoxFont.h"
#include "app/MainFormLayout.h"
#include "app/MainScreen.h"
#include "app/MainState.h"
#include "app/QuestionDisplay.h"
#include "foundation/controls/ValueGauge.h"
#include "foundation/services/FileNameRules.h"
#include "foundation/services/SystemFacts.h"
#include "foundation/text/Cp932.h"
#include "foundation/text/Fields.h"
#include "markup/LoadedTest.h"
#include "markup/TestFile.h"
#include "players/ClassNames.h"
#include "testrun/AnswerJudge.h"
#include "testrun/PracticeEndWindow.h"
#include "testrun/RestTimeRewards.h"
#include "testrun/RunPictures.h"
#include "testrun/RunSounds.h"

namespace pm {

namespace {

// An invalid colour stands for "not set" and becomes white.
QColor AnswerBoxColour(const SettingsValues& s) {
  return s.AnswerBoxColour.isValid() ? s.AnswerBoxColour : QColor(Qt::white);
}

QFont NamedFont(const std::string& name, const char* fallback, int points) {
  QFont font(QString::fromStdString(name.empty() ? std::string(fallback) : name));
  font.setPointSize(points);
  return font;
}

// Converts at 96 dpi with whole numbers; adding 36, half of 72, rounds to the nearest pixel. 14
// points give (1344 + 36) / 72 = 19, and 60 points give 80.
int PointsToPixels(int points) { return (points * 96 + 36) / 72; }

// The number of questions a test-mode run asks: the chosen number of
// questions, at most the questions there are to answer.
int QuestionsOfTestRun(const LoadedTest& test, const TestRunState& run) {
  // An ask count of 0 or less means all questions in the order list. With 30 in the list, an ask
  // count of 10 gives 10 and one of 50 gives 30.
  const int inOrder = static_cast<int>(run.OrderList.size());
  return test.askCount > 0 ? std::min(test.askCount, inOrder) : inOrder;
}

}  // namespace

// The picture is three times as wide as high on a transparent ground, and its parts scale with the
// height. A height of 60 gives 180 × 60 with the key cap starting at x = 54; heights below 24 are
// raised to 24, so the result can be taller than asked for.
QImage DrawEnterKeyPicture(int height) {
  const int h = std::max(height, 24);
  const int w = h * 3;
  QImage picture(w, h, QImage::Format_ARGB32);
  picture.fill(Qt::transparent);
  QPainter p(&picture);
  p.setRenderHint(QPainter::Antialiasing);
  // A key cap with a bent arrow, the way the <Enter> key looks.
  const QRectF cap(h * 0.9, 2, w - h * 0.9 - 2, h - 4);
  QLinearGradient face(cap.topLeft(), cap.bottomLeft());
  face.setColorAt(0, QColor(0xFF, 0xFF, 0xFF));
  face.setColorAt(1, QColor(0xC8, 0xD4, 0xE8));
  p.setPen(QPen(QColor(0x40, 0x50, 0x80), 2));
  p.setBrush(face);
  p.drawRoundedRect(cap, h * 0.18, h * 0.18);
  QPainterPath arrow;
  // The shaft drops from near the right edge and then runs left. It stops at 0.45 h, inside the
  // head that reaches from 0.3 h to 0.55 h, so no gap shows between them.
  const double ax = cap.right() - h * 0.35, top = cap.top() + h * 0.22, mid = cap.center().y() + h * 0.1;
  arrow.moveTo(ax, top);
  arrow.lineTo(ax, mid);
  arrow.lineTo(cap.left() + h * 0.45, mid);
  p.setPen(
      QPen(QColor(0x20, 0x40, 0xA0), std::max(2.0, h * 0.08), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(Qt::NoBrush);
  p.drawPath(arrow);
  QPainterPath head;
  head.moveTo(cap.left() + h * 0.3, mid);
  head.lineTo(cap.left() + h * 0.55, mid - h * 0.16);
  head.lineTo(cap.left() + h * 0.55, mid + h * 0.16);
  head.closeSubpath();
  p.setBrush(QColor(0x20, 0x40, 0xA0));
  p.drawPath(head);
  // A pointing finger ball to its left.
  p.setPen(QPen(QColor(0xC0, 0x60, 0x20), 2));
  p.setBrush(QColor(0xFF, 0xD0, 0x90));
  p.drawEllipse(QRectF(h * 0.1, h * 0.3, h * 0.55, h * 0.45));
  p.drawRoundedRect(QRectF(h * 0.45, h * 0.42, h * 0.42, h * 0.18), h * 0.08, h * 0.08);
  return picture;
}

// Creates the clock timer without starting it. Missing tick and time sources get the real ones, so
// the other methods may call these two unchecked, while most other host callbacks have to be
// tested before use.
RunCourse::RunCourse(RunCourseHost host, QObject* parent) : QObject(parent), host_(std::move(host)) {
  tmTest = new QTimer(this);
  // 100 ms matches the last digit of the clock text, which shows tenths of a second.
  tmTest->setInterval(100);
  connect(tmTest, &QTimer::timeout, this, [this] { tmTestTimer(true); });
  if (!host_.tickCount) host_.tickCount = [] { return TickCount(); };
  if (!host_.now) host_.now = [] { return QDateTime::currentDateTime(); };
  if (host_.screen) {
    boxNotice_ = new QLabel(host_.screen->memoAns);
    boxNotice_->setObjectName(QStringLiteral("memoAnsNotice"));
    // The notice lies over the answer box, so clicks must pass through it to reach the box.
    boxNotice_->setAttribute(Qt::WA_TransparentForMouseEvents);
    boxNotice_->hide();
  }
  ClockText = "00:00.0";
  if (host_.screen) {
    // The filters of the ranking combo refill it.
    MainScreen* screen = host_.screen;
    connect(screen->recordGradeCombo, &QComboBox::currentIndexChanged, this, [this] { FillRankingCombo(); });
    connect(screen->recordClassCombo, &QComboBox::currentIndexChanged, this, [this] { FillRankingCombo(); });
  }
}

RunCourse::~RunCourse() = default;

// A test counts as open only with a path and at least one question. The player side is read from
// the button: any caption other than the prompt means a player is chosen, so the same text must
// stay in DrawSelectPrompt.
bool RunCourse::TestAndPlayerReady() const {
  const bool testOpen = host_.test && !host_.test->testPath.empty() && !host_.test->questionTable.empty();
  const bool player = host_.screen && host_.screen->btPlayer->text() != QStringLiteral("プレイヤー選択");
  return testOpen && player;
}

// Values used here are 1 for a running test, 2 for the start screen and 3 for a finished one. Both
// copies are set before the callback, so the listener never sees them differ.
void RunCourse::SetAnswerMode(int mode) {
  AnswerBoxState.Mode = mode;
  if (host_.mode) host_.mode->answerMode = mode;
  if (host_.answerModeChanged) host_.answerModeChanged();
}

// Sets the flag in the shared mode state together with the timer. Starting or stopping tmTest
// directly would leave the two out of step.
void RunCourse::SetClockRunning(bool on) {
  if (on)
    tmTest->start();
  else
    tmTest->stop();
  if (host_.mode) host_.mode->testClockRunning = on;
}

bool RunCourse::AnswerBoxIsWrong() const { return host_.screen->AnswerShowsWrongColour(); }

// Magenta marks a mistake that has not been acknowledged. The <Enter> handlers ask
// AnswerBoxIsWrong first, so that the next <Enter> only clears the box.
void RunCourse::ColourAnswerBox(bool wrong) {
  QPalette palette = host_.screen->memoAns->palette();
  palette.setColor(QPalette::Base, wrong ? QColor(Qt::magenta) : AnswerBoxColour(host_.state->Settings));
  host_.screen->memoAns->setPalette(palette);
}

// With `recolour` false the present colour stays, so a box that is only emptied does not lose a
// mistake mark.
void RunCourse::ClearAnswerBox(bool recolour) {
  QPlainTextEdit* box = host_.screen->memoAns;
  box->clear();
  box->document()->setModified(false);
  if (recolour) ColourAnswerBox(false);
}

// Check practice has both flags set and must be tested first, or it would pass for plain check
// mode. The numbers 0 to 3 are the same positions PlayJudgeSound uses in the sound settings.
int RunCourse::ModeBit() const {
  const ScreenModeState& m = *host_.mode;
  if (m.checkMode && m.practiceMode) return 1;
  if (m.checkMode) return 0;
  if (m.practiceMode) return 2;
  return 3;
}

// Position 0 is check, 1 check practice, 2 practice and 3 test. A position outside that range, or
// one switched off in the settings, stays silent.
void RunCourse::PlayJudgeSound(bool right, int bit) {
  const auto& bits = right ? host_.state->Settings.CorrectSound : host_.state->Settings.WrongSound;
  if (bit < 0 || bit > 3 || !bits[static_cast<std::size_t>(bit)]) return;
  if (right)
    PlayRunSound(kRightSoundFile, kRightSoundResource, RunSoundWay::Async);
  else
    PlayRunSound(kWrongSoundFile, kWrongSoundResource, RunSoundWay::Async);
}

// Builds the judge anew for each answer, so changed settings count from the next <Enter>. Empty
// settings leave the default ignored characters and abbreviations in force.
bool RunCourse::Judge(const std::string& typed) const {
  const SettingsValues& s = host_.state->Settings;
  JudgeSettings js = JudgeSettings::Defaults();
  if (!s.IgnoredChars.empty()) js.ignoredChars = s.IgnoredChars;
  if (!s.Abbreviations.empty()) js.abbreviationLines = s.Abbreviations;
  const AnswerJudge judge(js);
  JudgeOptions options;
  options.ignoreCase = host_.test->ignoreCase;
  options.ignoreCharsOn = host_.test->ignoreCharsOn;
  return judge.CompareAnswer(AnswerList, typed, options);
}

// Passes AnswerList along with the position. Apart from ShowTestModeStart clearing it, nothing
// else here changes the list, so Judge has to come after this call for the question on screen.
bool RunCourse::ShowPosition(int position, bool hide) {
  return host_.screen->Display().ShowQuestion(AnswerList, position, true, hide);
}

// --- <Enter> ------------------------------------------------------------------

bool RunCourse::memoAnsKeyPress(int key, const QString& text) {
  MainScreen& screen = *host_.screen;
  // In the clock view the box takes no answers. The return value tells the caller which keys were
  // used; the range from '0' to ':' covers the ten digits and the colon, which directly follows
  // '9'.
  if (screen.bbSW->property("tag").toInt() == 1) {
    ClockViewKey(key, text);
    return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space ||
           (text.size() == 1 && text[0] >= QChar('0') && text[0] <= QChar(':'));
  }
  if (key != Qt::Key_Return && key != Qt::Key_Enter) return false;

  const std::string boxText = screen.memoAns->toPlainText().toStdString();
  // Full-width blanks become ordinary ones before trimming, so a box holding only blanks gives an
  // empty `typed` but a non-empty `boxText`. The handlers below rely on that difference.
  const std::string typed = TrimBlanks(ReplaceAll(boxText, "　", " "));
  const ScreenModeState& m = *host_.mode;

  // Blank input has three outcomes: on the start screen it begins the run; where answers are
  // expected, outside plain check mode, it only empties the box and counts no mistake; otherwise
  // it goes on to the handlers, so check mode can page forward and a question without answers can
  // be passed.
  if (typed.empty()) {
    if (AnswerBoxState.Mode == 2) {
      if (host_.state->GuideTask != 0) {
        host_.state->GuideTask = 4;
        if (host_.guideButtonClick) host_.guideButtonClick();
      }
      EnterTest(typed, boxText);
      return true;
    }
    if (!AnswerList.empty() && !(m.checkMode && !m.practiceMode)) {
      if (AnswerBoxState.Mode == 3) screen.testChoiceButton->setFocus();
      ClearAnswerBox(false);
      return true;
    }
  }
  // Practice is tested first because check practice also has the check flag set and belongs to
  // EnterPractice.
  if (m.practiceMode)
    EnterPractice(typed, boxText);
  else if (m.checkMode)
    EnterCheck(typed, boxText);
  else
    EnterTest(typed, boxText);
  return true;
}

// Handles both practice and check practice. A right answer moves on to the next open question, or
// closes the round and builds a new one; a wrong answer marks the question and leaves it on
// screen.
void RunCourse::EnterPractice(const std::string& typed, const std::string& boxText) {
  MainScreen& screen = *host_.screen;
  TestRunState& run = *host_.run;
  LoadedTest& test = *host_.test;
  const bool check = host_.mode->checkMode;
  if (!(AnswerList.empty() || (!typed.empty() && !boxText.empty()))) return;
  if (AnswerBoxIsWrong()) {
    ClearAnswerBox(true);  // <Enter> after a mistake only clears the answer
    return;
  }
  if (Judge(typed)) {
    MascotReaction = kMascotRight;
    // The second argument tells the run that the question had no expected answers and was only
    // passed.
    run.MarkPracticeRight(run.RunIndex, AnswerList.empty());
    DrawTestClock();
    ClearAnswerBox(true);
    if (!run.AllDone()) {
      PlayJudgeSound(true, check ? 1 : 2);
      run.NextOpenQuestion(check, test.noAnswerFlags);
      ShowPosition(run.RunIndex, true);
      return;
    }
    // The round is complete from here on: the display is brought to its end, the result shown, and
    // a new list built so that practice can go on at once.
    const int start = screen.checkRangeStartSpin->value();
    if (!check) {
      const int askCount = test.askCount > 0 ? test.askCount : static_cast<int>(run.RunList.size());
      screen.Display().ShowQuestionIndex(askCount, askCount);
      // The gauge counts in question numbers and not from zero: a range starting at 5 with 10
      // questions ends at 5 + 10 - 1 = 14.
      screen.progressGauge->SetValuePos(start + askCount - 1);
    }
    // Must come before the end window, because in practice this also refreshes ClockText, which
    // ShowPracticeEnd passes on.
    DrawTestClock();
    // Check practice shows the result window only when its setting asks for a rating; plain
    // practice shows it after each round.
    if (!check || host_.state->Settings.RateInCheckPractice) ShowPracticeEnd();
    if (host_.stopQuestionSound) host_.stopQuestionSound();
    RunListRules rules;
    rules.checkMode = check;
    rules.practiceMode = true;
    rules.contentOrder = screen.askInOrderCheck->isChecked();
    rules.lastCountItem = screen.askCountCombo->count() > 0 &&
                          screen.askCountCombo->currentIndex() == screen.askCountCombo->count() - 1;
    rules.askCount = test.askCount;
    // The spin boxes count questions from 1 and the list from 0, so both limits are lowered by
    // one. Without a random source one that gives 0 each time is used.
    run.BuildRunQuestionList(start - 1, screen.checkRangeEndSpin->value() - 1, test.noAnswerFlags, rules,
                             host_.random ? host_.random : RandomBelow([](int) { return 0; }));
    const int count = static_cast<int>(run.RunList.size());
    // Check practice goes on after the question just answered and wraps at the end: with 5
    // questions, index 4 leads to 0. Plain practice begins at the front, skipping questions
    // without answers.
    if (check)
      run.RunIndex = count > 0 ? (run.RunIndex + 1) % count : 0;
    else
      run.RunIndex = run.SkipNoAnswerQuestions(0, test.noAnswerFlags);
    DrawTestClock();
    ShowPosition(run.RunIndex, true);
    return;
  }
  run.MarkPracticeWrong(run.RunIndex);
  DrawTestClock();
  if (check) {
    // The question that stands at this index when the list is in range order is moved back to it.
    // With start 1, index 2 and the list 0, 1, 4, 3, 2, question 2 is taken from the end and the
    // list becomes 0, 1, 2, 4, 3. The test against the size keeps the insert position valid after
    // the erase.
    const int question = screen.checkRangeStartSpin->value() - 1 + run.RunIndex;
    auto it = std::find(run.RunList.begin(), run.RunList.end(), question);
    if (it != run.RunList.end() && run.RunIndex < static_cast<int>(run.RunList.size())) {
      const int from = static_cast<int>(it - run.RunList.begin());
      const std::int32_t value = run.RunList[from];
      run.RunList.erase(run.RunList.begin() + from);
      run.RunList.insert(run.RunList.begin() + run.RunIndex, value);
    }
  }
  MascotReaction = kMascotWrong;
  ColourAnswerBox(true);
  PlayJudgeSound(false, check ? 1 : 2);
}

// Check mode only pages through the questions: neither a right nor a wrong answer is marked in the
// run.
void RunCourse::EnterCheck(const std::string& typed, const std::string& boxText) {
  TestRunState& run = *host_.run;
  if (AnswerBoxIsWrong()) {
    ClearAnswerBox(true);
    return;
  }
  // At least 1, so that the remainder below is never taken by zero when the list is empty.
  const int count = std::max(1, static_cast<int>(run.RunList.size()));
  if (!boxText.empty() && !typed.empty()) {
    if (Judge(typed)) {
      run.RunIndex = (run.RunIndex + 1) % count;
      ShowPosition(run.RunIndex, false);
      ClearAnswerBox(true);
      PlayJudgeSound(true, 0);
    } else {
      MascotReaction = kMascotWrong;
      ColourAnswerBox(true);
      PlayJudgeSound(false, 0);
    }
    return;
  }
  // Blank input goes on to the next question without judging and without a sound, wrapping after
  // the last one.
  run.RunIndex = (run.RunIndex + 1) % count;
  ShowPosition(run.RunIndex, false);
  ClearAnswerBox(true);
}

// Has three cases: position -1 starts a run, an active clock means an answer to judge, and
// otherwise the run is over and focus goes to the test choice.
void RunCourse::EnterTest(const std::string& typed, const std::string& boxText) {
  MainScreen& screen = *host_.screen;
  TestRunState& run = *host_.run;
  LoadedTest& test = *host_.test;
  if (!TestAndPlayerReady()) return;
  if (run.TestPosition == -1) {
    // A run starts only from its start screen: while test mode is refused
    // nothing starts and nothing is recorded.
    if (AnswerBoxState.Mode != 2 || run.OrderList.empty()) return;
    run.StartTestRun(host_.tickCount());
    // The gauge counts the questions the run asks (the chosen number of
    // questions), not every question of the test.
    const int asked = QuestionsOfTestRun(test, run);
    screen.progressGauge->ValueMin = 0;
    // FinishTestRun reads this maximum back as the number of questions, so it has to be the number
    // asked.
    screen.progressGauge->ValueMax = asked;
    screen.progressGauge->SetValueRangeMin(0);
    screen.progressGauge->SetValueRangeMax(asked);
    screen.progressGauge->SetValuePos(0);
    // Mode 1 must be set before memoAnsEnter below, which would otherwise paint the start picture
    // and leave the box read-only.
    SetAnswerMode(1);
    ShowPosition(0, true);
    // memoAnsEnter puts the stored text and caret back into the box in mode 1, so anything left
    // from an earlier run is wiped first.
    AnswerBoxState.Text.clear();
    AnswerBoxState.SelStart = 0;
    memoAnsEnter();
    run.CountChangeAllowed = 0;
    screen.progressGauge->SetShowParam(true);
    screen.progressGauge->SetShowScale(false);
    const SettingsValues& s = host_.state->Settings;
    if (s.ShowCharacter || s.ShowCharacterLines) {
      // Lets the first question be painted before the title animation takes its time.
      QApplication::processEvents();
      if (host_.rewards) host_.rewards->UpdateTitleAnimation();
    }
    if (host_.pauseBgmForRun) host_.pauseBgmForRun();
    SetClockRunning(true);
    // The start tick is taken again at the very end, so the time spent drawing the question and
    // pausing the BGM is not charged to the player.
    run.RunStartTick = host_.tickCount();
    return;
  }
  if (tmTest->isActive()) {
    if (AnswerBoxIsWrong()) {
      ClearAnswerBox(true);  // the question stays
    } else if (Judge(typed)) {
      // The typed length is counted in Shift_JIS bytes: a full-width kana adds 2, an ASCII letter
      // 1.
      run.MarkTestRight(run.TestPosition, static_cast<int>(SjisByteLength(typed)));
      // With 10 questions asked, positions 0 to 8 move on and position 9 finishes the run.
      if (run.TestPosition < QuestionsOfTestRun(test, run) - 1) {
        MascotReaction = kMascotRight;
        ++run.TestPosition;
        PlayJudgeSound(true, 3);
        ShowPosition(run.TestPosition, true);
        ClearAnswerBox(true);
      } else {
        FinishTestRun();
      }
    } else if (!boxText.empty()) {
      MascotReaction = kMascotWrong;
      run.MarkTestWrong(run.TestPosition);
      if (test.clearItemsOnWrongAnswer && host_.rewards) host_.rewards->ClearQuestionItems(false, run);
      ColourAnswerBox(true);
      PlayJudgeSound(false, 3);
      // The run ends here without FinishTestRun, so no record is written. The clock stops and mode
      // 3 is set before the end window opens, which keeps the time from running on behind it.
      if (test.endOnWrongAnswer) {
        if (host_.stopQuestionSound) host_.stopQuestionSound();
        SetClockRunning(false);
        SetAnswerMode(3);
        ShowPracticeEnd();
        screen.testChoiceButton->setFocus();
        if (host_.resumeBgm) host_.resumeBgm();
      }
    }
    DrawTestClock();
    return;
  }
  // While the release of the finishing <Enter> is still awaited, memoAnsKeyUp decides where the
  // focus goes.
  if (!FinishKeyPending) screen.testChoiceButton->setFocus();
}

// Order matters: the screen and clock are brought to their final state, the run's facts are
// collected, the record is written, and only then are the ranking and the finish key set from the
// result.
void RunCourse::FinishTestRun() {
  MainScreen& screen = *host_.screen;
  TestRunState& run = *host_.run;
  LoadedTest& test = *host_.test;
  MainState& state = *host_.state;
  if (host_.stopQuestionSound) host_.stopQuestionSound();
  SetAnswerMode(3);
  const int n = screen.progressGauge->ValueMax;
  screen.Display().ShowQuestionIndex(n, n);
  screen.progressGauge->SetValuePos(n);
  SetClockRunning(false);
  // Opens the ask count for changes again; starting the run had set this to 0.
  run.CountChangeAllowed = 1;

  const QDateTime now = host_.now();
  RunEndInput in;
  in.recordPath = RecordFileName();
  in.clockText = ClockText;
  in.firstTryCount = run.FirstTryCount;
  in.itemHitCount = run.ItemHitCount;
  // The position is not raised after the last right answer, so one is added: position 9 means 10
  // questions.
  in.askCount = run.TestPosition + 1;
  in.today = now.toString(QStringLiteral("yy/MM/dd")).toStdString();
  in.timeOfDay = now.toString(QStringLiteral("HH:mm:ss")).toStdString();
  in.year = state.CurrentUser.Year;
  in.klass = state.CurrentUser.ClassNumber;
  in.classLabel = MakeClassLabel(state.CurrentUser.Year, state.CurrentUser.ClassNumber);
  in.playerName = screen.btPlayer->text().toStdString();
  in.title = screen.edTitle->text().toStdString();
  in.contentOrder = screen.askInOrderCheck->isChecked();
  // A missing target is recorded as "0", the same value other code treats as no target.
  in.testTarget = test.testTarget.empty() ? "0" : test.testTarget;
  // Needs both the contest setting and a test file inside the contest folder.
  in.contestTest =
      state.Settings.ContestTests && IsPathInFolder(state.Paths.ContestTestsFolder, test.testPath, false);
  in.trims.allKept = state.Settings.AllRecordsKept;
  in.trims.personalKept = state.Settings.PersonalRecordsKept;

  RunEndServices services;
  services.rewards = host_.rewards;
  services.random = host_.random;
  services.sendContest = host_.sendContest;
  // The member function hides the free function of the same name, so the namespace must be spelled
  // out or the call would look up the member.
  LastRunEnd = ::pm::FinishTestRun(in, services);
  // When nothing was written, the reaction and the ranking stay as they are and no key release is
  // awaited.
  if (LastRunEnd.added.standing == RunStanding::NotWritten) {
    FinishKeyPending = false;
    DrawTestClock();
    return;
  }
  MascotReaction = LastRunEnd.mascotReaction;
  if (LastRunEnd.resumeBgm && host_.resumeBgm) host_.resumeBgm();
  // The ranking shows the file as this update wrote it (a kept line shows
  // once it has been written and the file is read again).
  if (LastRunEnd.added.standing != RunStanding::Kept) {
    // Lines, path and age are replaced together, so the cache describes one state of one file.
    RecordCache.lines = LastRunEnd.added.lines;
    RecordCache.path = in.recordPath;
    RecordCache.age = RecordFileAge(in.recordPath);
  }
  // Goes back to the first grade entry, or to -1 when the combo is empty.
  screen.recordGradeCombo->setCurrentIndex(screen.recordGradeCombo->count() > 0 ? 0 : -1);
  // The combo's signal fills the ranking only if its index really changed. This call covers the
  // case where the first entry was already selected.
  FillRankingCombo();
  FinishKeyPending = LastRunEnd.finishKeyPending;
  if (host_.mode) host_.mode->endOfTestKeyUp = FinishKeyPending;
  DrawTestClock();
}

// Acts on the first key release after a finished run: a pending roulette is started, otherwise
// focus goes to the test choice. Clearing the flag at the end makes later releases do nothing.
void RunCourse::memoAnsKeyUp(int /*key*/) {
  if (!FinishKeyPending) return;
  if (host_.rewards && host_.rewards->RoulettePending()) {
    if (host_.startRoulette) host_.startRoulette();
  } else {
    host_.screen->testChoiceButton->setFocus();
  }
  FinishKeyPending = false;
  if (host_.mode) host_.mode->endOfTestKeyUp = false;
}

// The start and stop keys step through the states: 0 starts the clock, 1 stops it along with a
// ringing alarm, and any other state asks for a reset. Digits and the colon go to the alarm time.
void RunCourse::ClockViewKey(int key, const QString& text) {
  MainScreen& screen = *host_.screen;
  if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
    switch (Alarm.stopwatchState) {
      case 0:
        SetClockRunning(true);
        host_.run->RunStartTick = host_.tickCount();
        screen.AnimationCounter = 0;
        PaintStartPictureIntoBox();
        Alarm.stopwatchState = 1;
        Alarm.ringCount = 0;
        break;
      case 1:
        SetClockRunning(false);
        Alarm.stopwatchState = 2;
        StopRunSound();
        break;
      default:
        // The state is not changed here; that is left to the reset action.
        screen.Actions().Run(KeyAction::ClockViewReset, Qt::NoModifier);
        break;
    }
    return;
  }
  if (text.size() == 1 && text[0] >= QChar('0') && text[0] <= QChar(':')) {
    // The alarm keeps its own copy of the mode, which is brought up to date before the digit is
    // interpreted.
    Alarm.stopwatchMode = host_.state->StopwatchMode;
    if (Alarm.TypeDigit(static_cast<char>(text[0].unicode()), host_.now().time()) && host_.rewards)
      host_.rewards->UpdateTitleAnimation();
  }
}

// --- focus and clicks ------------------------------------------------------------

void RunCourse::memoAnsEnter() {
  MainScreen& screen = *host_.screen;
  QPlainTextEdit* box = screen.memoAns;
  // Three cases in order of priority: an open records panel takes the focus over, the start screen
  // and clock view make the box a read-only picture, and otherwise the box is made ready for
  // typing. isHidden asks about the panel itself, so a hidden parent window does not count.
  if (!screen.recordsPanel->isHidden()) {
    if (host_.rewards) host_.rewards->MoveFocusFromRecordsPage();
  } else if (AnswerBoxState.Mode == 2 || screen.bbSW->property("tag").toInt() == 1) {
    SetAnswerBoxFont(*box, PointsToPixels(60));
    box->clear();
    box->setReadOnly(true);
    // Only a stopwatch that has not started shows the picture; in a later state the box stays
    // empty.
    if (Alarm.stopwatchState == 0) PaintStartPictureIntoBox();
  } else {
    HideAnswerBoxNotice();
    const int size = screen.Display().AnswerBoxFontSize;
    // A display without a font size leaves the present font in place.
    if (size > 0) SetAnswerBoxFont(*box, PointsToPixels(size));
    if (AnswerBoxState.Mode == 1) {
      box->setPlainText(QString::fromStdString(AnswerBoxState.Text));
      QTextCursor cursor = box->textCursor();
      // The stored caret is limited to the text actually in the box, so it cannot point past its
      // end.
      cursor.setPosition(std::clamp(AnswerBoxState.SelStart, 0, static_cast<int>(box->toPlainText().size())));
      box->setTextCursor(cursor);
      // Works out again which answer the caret is in, since putting the text back moved it.
      memoAnsMouseDown();
    }
    if (!AnswerBoxIsWrong()) ColourAnswerBox(false);
    box->setReadOnly(false);
    box->viewport()->update();
  }
  if (screen.cbNumLock->isChecked() && host_.numLockOn) {
    // The former state is noted before NumLock is switched on, so that memoAnsExit can put it
    // back.
    NumLockRemembered = host_.numLockOn();
    if (!NumLockRemembered && host_.setNumLock) host_.setNumLock(true);
  }
  if (host_.setImeOpen) host_.setImeOpen(ImeRemembered);
}

// The counterpart of memoAnsEnter: saves text and caret where they are needed again, shows the
// notice that the box is not waiting for input, and puts NumLock back.
void RunCourse::memoAnsExit(QWidget* to) {
  MainScreen& screen = *host_.screen;
  QPlainTextEdit* box = screen.memoAns;
  auto keep = [&] {
    AnswerBoxState.SelStart = box->textCursor().position();
    AnswerBoxState.Text = box->toPlainText().toStdString();
  };
  // Going to these buttons saves the text but also leaves it visible in the box.
  if (to == screen.showAnswerButton || to == screen.bbPrev || to == screen.bbNext) {
    keep();
  } else if (AnswerBoxState.Mode == 1 || AnswerBoxState.Mode == 2 ||
             screen.bbSW->property("tag").toInt() == 1) {
    // Saving has to come before the box is cleared, or an empty text would be restored on return.
    keep();
    if (to == screen.bbUp || to == screen.bbDown) return;  // NumLock and the input method stay
    box->clear();
    PaintAnswerBoxNotice();
  }
  if (screen.cbNumLock->isChecked() && host_.setNumLock) host_.setNumLock(NumLockRemembered);
  if (host_.imeOpen) ImeRemembered = host_.imeOpen();
}

// Finds the answer the caret is in when a question wants several. It applies only while answer
// frames are shown and a test is running or waiting to start.
void RunCourse::memoAnsMouseDown() {
  MainScreen& screen = *host_.screen;
  if (!screen.Display().FramesShown || (AnswerBoxState.Mode != 1 && AnswerBoxState.Mode != 2)) return;
  const int previous = CurrentAnswerPart;
  const QString text = screen.memoAns->toPlainText();
  const int caret = std::min(screen.memoAns->textCursor().position(), static_cast<int>(text.size()));
  // Each blank before the caret, half or full width, begins another answer. For "12 34" a caret at
  // 1 gives part 0 and a caret at 4 gives part 1; two blanks in a row count as two.
  int blanks = 0;
  for (int i = 0; i < caret; ++i)
    if (text[i] == QChar(' ') || text[i] == QChar(0x3000)) ++blanks;
  CurrentAnswerPart = blanks;
  // The view is repainted only if there is more than one answer and the part really changed, which
  // spares a repaint on every click.
  if (AnswerList.size() > 1 && CurrentAnswerPart != previous) screen.RepaintQuestionView();
}

void RunCourse::HideAnswerBoxNotice() {
  if (boxNotice_) boxNotice_->hide();
}

// Draws a framed title with a hint below it and lays the picture over the answer box as a label,
// so the text in the box is not touched.
void RunCourse::PaintAnswerBoxNotice() {
  if (!boxNotice_) return;
  MainScreen& screen = *host_.screen;
  QWidget* viewport = screen.memoAns->viewport();
  // At least 1 × 1, because an image of zero size is null and cannot be painted on.
  QImage picture(viewport->size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
  const QColor colour = screen.memoAns->palette().color(QPalette::Base);
  const std::string fontName =
      host_.state->Settings.MainFontName.empty() ? "ＭＳ Ｐゴシック" : host_.state->Settings.MainFontName;
  const int below = DrawFramedTitle(picture, fontName, 15, "回答らんが入力待ちになっていません",
                                    colour.rgb() & 0xFFFFFF, 0xFF0000, 0xFFFF00, 20);
  QPainter p(&picture);
  QFont font(QString::fromStdString(fontName));
  font.setPointSize(13);
  p.setFont(font);
  p.setPen(Qt::black);
  const QString hint = QStringLiteral("　入力待ちにするには，<Ctrl>キーを押して下さい。");
  const QFontMetrics metrics(font);
  // drawText expects the baseline, so the font's ascent is added to the wanted top. The x value
  // centres the hint and becomes negative when the box is narrower than the text.
  p.drawText((picture.width() - metrics.horizontalAdvance(hint)) / 2, below + 11 + metrics.ascent(), hint);
  // Painting is finished before the image is turned into a pixmap below.
  p.end();
  boxNotice_->setGeometry(viewport->geometry());
  boxNotice_->setPixmap(QPixmap::fromImage(picture));
  boxNotice_->show();
  boxNotice_->raise();
}

void RunCourse::PaintStartPictureIntoBox() {
  if (!boxNotice_) return;
  MainScreen& screen = *host_.screen;
  QWidget* viewport = screen.memoAns->viewport();
  QImage picture(viewport->size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
  picture.fill(AnswerBoxColour(host_.state->Settings));
  // The key is 8 pixels lower than the box but at most 60: a box 50 high gives a key 42 high and
  // 126 wide.
  const QImage key = DrawEnterKeyPicture(std::min(picture.height() - 8, 60));
  QPainter p(&picture);
  p.drawImage((picture.width() - key.width()) / 2, (picture.height() - key.height()) / 2, key);
  p.end();
  boxNotice_->setGeometry(viewport->geometry());
  boxNotice_->setPixmap(QPixmap::fromImage(picture));
  boxNotice_->show();
  boxNotice_->raise();
}

// --- the start screen and the practice end ----------------------------------------

int RunCourse::TestTextLength() const {
  // Reads the test file again and measures the text after its first line. No test, or a file of a
  // single line, gives 0 or the length of an empty text.
  const std::string& path = host_.test->testPath;
  if (path.empty()) return 0;
  const TestFileRead read = LoadTestFile(path);
  const std::size_t lineEnd = read.text.find('\n');
  return PlainTextLength(lineEnd == std::string::npos ? std::string() : read.text.substr(lineEnd + 1));
}

// With `keepOrder` the start screen is only drawn again and the question order, counters and
// roulette state stay. Without it the question area is also laid out anew and a fresh run is
// prepared at the end.
void RunCourse::ShowTestModeStart(bool keepOrder) {
  MainScreen& screen = *host_.screen;
  TestRunState& run = *host_.run;
  LoadedTest& test = *host_.test;
  const SettingsValues& s = host_.state->Settings;
  // The question area is laid out again first, so that the start screen is
  // drawn on pictures of the new size.
  if (!keepOrder) {
    // The picture panel stands at its test-mode top (below the clock strip).
    screen.questionViewPanel->move(screen.questionViewPanel->x(), screen.Metrics.PictureTop);
    ResizeQuestionArea(screen);
  }
  // The run's sounds, the banner and the clock stop.
  StopRunSound();
  // The BGM is resumed here only if the banner was running, and the flag is cleared first so this
  // happens once.
  if (host_.mode && host_.mode->bannerRunning) {
    host_.mode->bannerRunning = false;
    if (host_.resumeBgm) host_.resumeBgm();
  }
  SetClockRunning(false);

  // The clock strip at its start value.
  stripBrush_ = QApplication::palette().color(QPalette::Window);
  stripFont_ = NamedFont(s.TimeFontName, "ＭＳ Ｐゴシック", 72);
  ClockText = "00:00.0";
  DrawTestClock();
  screen.imTime->show();

  // The key guide in the question view.
  QImage& view = screen.QuestionViewPicture();
  if (view.size() != screen.questionView->size())
    view = QImage(screen.questionView->size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
  view.fill(Qt::white);
  {
    QPainter p(&view);
    QFont font = NamedFont(s.MainFontName, "ＭＳ Ｐゴシック", 18);
    p.setFont(font);
    QFontMetrics m(font);
    const QString title = QStringLiteral("■■■■■■■■■■■■■　テストモード　■■■■■■■■■■■■■");
    p.setPen(Qt::blue);
    p.drawText((view.width() - m.horizontalAdvance(title)) / 2, 20 + m.ascent(), title);
    const QString enter = QStringLiteral("<Enter>ｷｰ");
    const QString f9Text = QStringLiteral("●解答を確認（もう一度<F9>ｷｰでテストスタート）");
    const int w = m.horizontalAdvance(enter);
    const int h = m.height();
    // Centres key name and longest explanation as one block; the rows all share this left edge.
    const int x0 = (view.width() - m.horizontalAdvance(enter + f9Text)) / 2;
    const int right = x0 + w + 10;
    // Rows grow with the font height h. With h = 24 the yellow boxes span 60 to 94, 100 to 134 and
    // 140 to 174: each 34 high with a gap of 6.
    struct Row {
      int top, bottom, textY;
      QString key, what;
    } rows[] = {
        {60, h + 70, 65, enter, QStringLiteral("●テスト開始，入力の確定")},
        {h + 76, 2 * h + 86, h + 81, QStringLiteral("<Ctrl>ｷｰ"), QStringLiteral("●画像や音声を開く/閉じる")},
        {2 * h + 92, 3 * h + 102, 2 * h + 97, QStringLiteral("<F9>ｷｰ"), f9Text},
    };
    for (const Row& r : rows) {
      p.setPen(Qt::NoPen);
      p.setBrush(Qt::yellow);
      // A QRect made from two points includes both corners, so one is taken off to end just before
      // `right` and `bottom`.
      p.drawRect(QRect(QPoint(x0 - 10, r.top), QPoint(right - 1, r.bottom - 1)));
      p.setPen(Qt::black);
      p.drawText(x0, r.textY + m.ascent(), r.key);
      p.drawText(x0 + w + 20, r.textY + m.ascent(), r.what);
    }
    font.setPointSize(16);
    p.setFont(font);
    QFontMetrics m16(font);
    const QString notes[3] = {
        QStringLiteral("※まちがった直後(回答らんが赤いとき)は，<Enter>ｷｰで回答を消去できます。"),
        QStringLiteral("※入力する回答が２つ以上あるときは，<スペース>で区切って下さい。"),
        QStringLiteral("※<Alt>ｷｰを押すと，テストを強制的に再スタートします。")};
    const int nx = (view.width() - m16.horizontalAdvance(notes[0])) / 2;
    const int ys[3] = {190, 224, 258};
    for (int i = 0; i < 3; ++i) p.drawText(nx, ys[i] + m16.ascent(), notes[i]);
  }
  screen.RepaintQuestionView();

  // The answer box waits for <Enter>.
  if (TestAndPlayerReady()) {
    // Mode 2 comes before memoAnsEnter, which chooses the start picture by it. Without a test and
    // player this step is left out and <Enter> starts nothing.
    SetAnswerMode(2);
    memoAnsEnter();
    screen.memoAns->setFocus();
  }

  // A fresh run.
  if (!keepOrder) {
    MascotReaction = kMascotStartScreen;
    run.CountChangeAllowed = 1;
    // The order must be built before the index is shown below, since the number of questions
    // depends on the length of the order list.
    run.BuildQuestionOrder(test.noAnswerFlags, screen.askInOrderCheck->isChecked(),
                           host_.random ? host_.random : RandomBelow([](int) { return 0; }));
    screen.progressGauge->SetShowParam(false);
    screen.progressGauge->SetShowScale(false);
    screen.Display().ShowQuestionIndex(0, QuestionsOfTestRun(test, run));
    run.ResetForTestStart();
    // Removes the answers of the question shown last, so they cannot be judged against input typed
    // before the first question.
    AnswerList.clear();
    if (host_.rewards) {
      host_.rewards->SetRouletteChance(0, 0);
      host_.rewards->ClearRoulettePending();
      host_.rewards->SetContestAfterBanner(false);
    }
    FinishKeyPending = false;
    run.TestTextLength = TestTextLength();
  }
}

PracticeEndWindow& RunCourse::PracticeEndBox() {
  // The window is created at first use and reused afterwards. It gets the main window as parent,
  // and its key releases are passed to the main form.
  if (!practiceEnd_) {
    practiceEnd_ = new PracticeEndWindow(host_.screen ? host_.screen->window() : nullptr);
    MainScreen* screen = host_.screen;
    practiceEnd_->formKeyUp = [screen](int key, Qt::KeyboardModifiers shift) {
      if (screen) screen->FormKeyUp(nullptr, key, shift);
    };
  }
  return *practiceEnd_;
}

void RunCourse::ShowPracticeEnd() {
  MainScreen& screen = *host_.screen;
  const TestRunState& run = *host_.run;
  const SettingsValues& s = host_.state->Settings;
  PracticeEndWindow& form = PracticeEndBox();
  const std::string fontName = s.MainFontName.empty() ? "ＭＳ Ｐゴシック" : s.MainFontName;
  // Without a random source an empty function is passed on, unlike the question order, which gets
  // a source of zeros.
  std::function<int(int)> draw =
      host_.random ? std::function<int(int)>(host_.random) : std::function<int(int)>();
  // Practice shows a result worked out from the question states and the clock text. The other case
  // is a test ended by a mistake, which has a fixed view on magenta.
  if (host_.mode->practiceMode) {
    const PracticeEndView view = CompletedPracticeView(
        ClockText, run.CountQuestionStates(qstate::kDoneFirst, false), run.CountQuestionStates(0x70, true));
    form.Prepare(view, fontName, AnswerBoxColour(s), screen.imlAnime, draw);
    if (view.level == 6) PlayRunSound(kPersonalBestSoundFile, kBestSoundResource, RunSoundWay::BestPlayer);
  } else {
    form.Prepare(WrongAnswerEndView(), fontName, QColor(Qt::magenta), screen.imlAnime, draw);
  }
  form.ShowPrepared();
}

// --- the clock strip ----------------------------------------------------------------

QImage& RunCourse::StripPicture() { return host_.screen->TimeStripBitmap; }

void RunCourse::tmTestTimer(bool byTimer) {
  MainScreen& screen = *host_.screen;
  // Two kinds of text: time elapsed since the start tick, or the time of day. Either way the strip
  // is drawn again.
  if (host_.state->StopwatchMode) {
    // With the timer stopped the text is left alone, so a call by hand redraws the final time
    // without changing it.
    if (tmTest->isActive()) {
      // The 32-bit unsigned difference stays right when the tick count wraps: a start 100 ms
      // before the wrap and a reading 50 ms after it give 150.
      const std::uint32_t elapsed = host_.tickCount() - host_.run->RunStartTick;
      // The clock view's stopwatch starts again each hour; a test run stops
      // at 59:59.9.
      const bool clockView = screen.bbSW->property("tag").toInt() == 1;
      ClockText = ClockTextFromElapsed(elapsed, !clockView);
    }
  } else {
    ClockText = ClockTimeOfDay(host_.now().time());
  }
  DrawTestClock();
  // The alarm belongs to the clock view alone and can ring only while its state is running.
  if (screen.bbSW->property("tag").toInt() == 1 && Alarm.stopwatchState == 1) {
    Alarm.stopwatchMode = host_.state->StopwatchMode;
    if (Alarm.ShouldRing(ClockText, byTimer))
      Alarm.CountRing(PlayRunSound("", kAlarmSoundResource, RunSoundWay::AsyncNoStop));
  }
}

void RunCourse::DrawTestClock() {
  MainScreen& screen = *host_.screen;
  QImage& strip = StripPicture();
  const QSize size = screen.imTime->size().expandedTo(QSize(1, 1));
  // The strip picture is replaced only when the label's size changed; otherwise the same image is
  // drawn over.
  if (strip.size() != size) strip = QImage(size, QImage::Format_RGB32);
  const ScreenModeState& m = *host_.mode;
  std::string text = ClockText;
  // ShowStopwatch also replaces the strip's brush, font and ClockText, so it has to run before the
  // font is copied below. The clock view keeps its own text even in those modes.
  if ((m.checkMode || m.practiceMode) && screen.bbSW->property("tag").toInt() != 1) text = ShowStopwatch();
  if (!stripBrush_.isValid()) stripBrush_ = QApplication::palette().color(QPalette::Window);
  if (stripFont_.family().isEmpty())
    stripFont_ = NamedFont(host_.state->Settings.TimeFontName, "ＭＳ Ｐゴシック", 72);
  // Works on a copy, so the limit to the strip's height does not alter the stored font. 72 points
  // become 96 pixels, or 60 on a strip 60 high, and never less than 8; a font without a point size
  // is treated as 72.
  QFont font = stripFont_;
  // 72 points at 96 dpi are 96 pixels; the strip of a small screen is lower.
  font.setPixelSize(
      std::min(PointsToPixels(font.pointSize() > 0 ? font.pointSize() : 72), std::max(8, size.height())));
  ::pm::DrawTestClock(strip, stripBrush_, font, text);
  screen.imTime->setPixmap(QPixmap::fromImage(strip));
}

// Only sets brush and font; the strip changes at its next drawing. The colour comes from the
// screen's palette and not from the application's.
void RunCourse::UseClockViewStrip() {
  stripBrush_ = host_.screen->palette().color(QPalette::Window);
  stripFont_ = NamedFont(host_.state->Settings.TimeFontName, "ＭＳ Ｐゴシック", 72);
}

// Gives the strip text for check and practice mode from the state of the run. A sentence gets the
// text font at 36 points, other texts the time font at 72.
std::string RunCourse::ShowStopwatch() {
  const SettingsValues& s = host_.state->Settings;
  stripBrush_ = QApplication::palette().color(QPalette::Window);
  const StopwatchView view = ::pm::ShowStopwatch(*host_.run, host_.mode->checkMode, host_.mode->practiceMode);
  stripFont_ = view.sentenceFont ? NamedFont(s.TextFontName, "ＭＳ ゴシック", 36)
                                 : NamedFont(s.TimeFontName, "ＭＳ Ｐゴシック", 72);
  // Replaces the clock text as a side effect, which is how the practice end window gets this
  // result.
  ClockText = view.text;
  return view.text;
}

void RunCourse::DrawSelectPrompt() {
  MainScreen& screen = *host_.screen;
  QImage& strip = StripPicture();
  const QSize size = screen.imTime->size().expandedTo(QSize(1, 1));
  if (strip.size() != size) strip = QImage(size, QImage::Format_RGB32);
  const bool player = screen.btPlayer->text() != QStringLiteral("プレイヤー選択");
  const bool testOpen = host_.test && !host_.test->testPath.empty();
  // Null when no mascot pictures are loaded; the prompt is then drawn with no character passed.
  const QImage* character = screen.imlAnime.empty() ? nullptr : &screen.imlAnime[0];
  ::pm::DrawSelectPrompt(strip, QApplication::palette().color(QPalette::Button), screen.font(),
                         SelectPromptText(player, testOpen), character);
  // Runs before the strip is handed to the label, so anything it draws on the strip is shown with
  // the prompt.
  if (host_.drawBannerOnce) host_.drawBannerOnce();
  screen.imTime->setPixmap(QPixmap::fromImage(strip));
}

// --- the record file and the ranking combo ---------------------------------------------

std::string RunCourse::RecordFileName() const {
  const MainScreen& screen = *host_.screen;
  // The name depends on the test key, the ask count text and the order setting, so changing one of
  // these leads to another record file and another ranking.
  return ::pm::RecordFileName(host_.state->Paths.RecordsFolder, host_.test->testKey,
                              screen.askCountCombo->currentText().toStdString(),
                              screen.askInOrderCheck->isChecked());
}

void RunCourse::LoadRecordRanking() {
  // The combo is refilled only when Load reports true, which saves rebuilding it for nothing.
  if (RecordCache.Load(RecordFileName())) FillRankingCombo();
}

void RunCourse::FillRankingCombo() {
  MainScreen& screen = *host_.screen;
  const SettingsValues& s = host_.state->Settings;
  RankingFilter filter;
  // An empty combo has index -1, which is treated like the first entry.
  filter.year = std::max(0, screen.recordGradeCombo->currentIndex());
  filter.klass = std::max(0, screen.recordClassCombo->currentIndex());
  filter.rankLimit = s.PlaceLimitTests;
  filter.onlyBestOfPlayer = s.RecordByPlayer;
  const bool testOpen = host_.test && !host_.test->testPath.empty();
  const std::vector<std::string> entries = FillRankingEntries(RecordCache.lines, filter, testOpen);
  QComboBox* combo = screen.recordCombo;
  // Signals are held back while the list is rebuilt, so clearing and refilling is not taken for a
  // choice by the user. They must be let through again at the end.
  combo->blockSignals(true);
  combo->clear();
  for (const std::string& e : entries) combo->addItem(QString::fromStdString(e));
  combo->setCurrentIndex(0);
  combo->blockSignals(false);
}

}  // namespace pm
