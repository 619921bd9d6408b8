/*
 * Runs the question screen in check, practice and test mode. A mode button goes through
 * ModeButtonClicked: ToggleMode switches the flags and rebuilds the run list, a show method
 * dresses the buttons, clock and gauge, and ApplyRunMode then shows the question or the test's
 * start. Mode flags, run list and controls live in the host and are shared by all these steps. The
 * answer button's "tag" property tells whether its next press reveals the answers or goes on, and
 * automatic progress simply presses that button by timer. Two more timers repeat the navigation
 * and scroll buttons while they are held.
 */
#include "testselect/RunModes.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>

#include "foundation/controls/ValueGauge.h"
#include "foundation/platform/Messages.h"
#include "foundation/services/FileNameRules.h"
#include "foundation/text/JapaneseText.h"
#include "foundation/text/Utf8.h"
#include "markup/LoadedTest.h"
#include "neighbours/Neighbours.h"
#include "players/ClassNames.h"
#include "players/User.h"
#include "settings/DataPaths.h"
#include "settings/SettingsValues.h"
#include "testrun/ClockStrip.h"
#include "testrun/PlainAnswer.h"
#include "testrun/RunState.h"
#include "testselect/RunModeParts.h"

namespace pm {

namespace {

// Mascot reactions of a mode change.
constexpr int kMascotTestMode = 0;
constexpr int kMascotCheckMode = 7;
constexpr int kMascotPracticeMode = 8;

// Keeps the first blank of a run and drops the rest, so that splitting at single blanks in
// ReadAutoProgressTimes yields no empty field between two times.
std::string CollapseBlanks(const std::string& text) {
  std::string out;
  bool blank = false;
  for (char c : text) {
    if (c == ' ') {
      if (!blank) out += c;
      blank = true;
    } else {
      out += c;
      blank = false;
    }
  }
  return out;
}

std::string Trimmed(const std::string& text) { return QString::fromStdString(text).trimmed().toStdString(); }

// The first n characters (not bytes) of a text.
std::string FirstChars(const std::string& text, int n) {
  return QString::fromStdString(text).left(n).toStdString();
}

// Counts UTF-16 units, the same measure FirstChars cuts by. A kana counts as 1 here, though it
// takes 3 bytes in UTF-8.
int CharCount(const std::string& text) { return static_cast<int>(QString::fromStdString(text).size()); }

// mm × 60 + ss of four digits.
int DigitsToSeconds(const std::string& digits) {
  // "0130" gives 1 × 60 + 30 = 90 seconds.
  const QString d = QString::fromStdString(digits);
  return d.mid(0, 2).toInt() * 60 + d.mid(2, 2).toInt();
}

}  // namespace

std::string AutoProgressTimeText(int seconds) {
  char buffer[64];
  // Zero has to be caught first, because it also divides by 60 and would read "0分". Further on,
  // 120 gives "2分", 90 gives "1分30秒" and 45 gives "45秒".
  if (seconds == 0) return "しない";
  if (seconds % 60 == 0) {
    std::snprintf(buffer, sizeof buffer, "%d分", seconds / 60);
  } else if (seconds >= 60) {
    std::snprintf(buffer, sizeof buffer, "%d分%d秒", seconds / 60, seconds % 60);
  } else {
    std::snprintf(buffer, sizeof buffer, "%d秒", seconds);
  }
  return buffer;
}

// Reads up to two times from the text kept from the answer box. "0130 0010" gives 90 seconds for
// the question and 10 for the answer; "0130" alone gives 90 for both. Text that does not fit comes
// back with `valid` false and is not reported to the user.
AutoProgressAsk ReadAutoProgressTimes(const std::string& keptText) {
  AutoProgressAsk ask;
  // Half width, trimmed, one blank between fields.
  std::string t = HalfWidthOf(keptText);
  // Tabs and line ends become blanks, so the two times may also stand on separate lines.
  for (char& c : t)
    if (c == '\t' || c == '\r' || c == '\n') c = ' ';
  t = CollapseBlanks(Trimmed(t));
  // The question time and the answer time (the question's when missing).
  const std::size_t blank = t.find(' ');
  // Without a blank, `blank` is npos and substr takes the whole text. Longer fields are cut to
  // four characters: "013045" counts as "0130".
  std::string q = FirstChars(t.substr(0, blank), 4);
  std::string a = blank == std::string::npos ? std::string() : t.substr(blank + 1);
  // Whatever follows a second blank is ignored.
  a = FirstChars(a.substr(0, a.find(' ')), 4);
  if (a.empty()) a = q;
  // Both must be four stopwatch digits.
  if (CharCount(q) != 4 || CharCount(a) != 4 || !IsValidAlarmDigits(q, true) || !IsValidAlarmDigits(a, true))
    return ask;
  ask.valid = true;
  ask.questionSeconds = DigitsToSeconds(q);
  ask.answerSeconds = DigitsToSeconds(a);
  ask.questionText = AutoProgressTimeText(ask.questionSeconds);
  ask.answerText = AutoProgressTimeText(ask.answerSeconds);
  return ask;
}

// The last word serves check mode alone and also the case where neither flag is set.
std::string RangeModeWord(bool checkMode, bool practiceMode) {
  if (checkMode && practiceMode) return "確練";
  if (practiceMode) return "練習";
  return "確認";
}

// The QObject base is built before the members, so `host` still holds its object when its window
// becomes the parent; host_ takes the ownership after that.
RunModes::RunModes(std::unique_ptr<RunModesHost> host) : QObject(&host->Window()), host_(std::move(host)) {
  prevNextTimer = new QTimer(this);
  // 400 ms is the delay before a held button repeats. It is also a mark: NextClicked and
  // PreviousClicked take an interval of 400 to mean that no repeat has run yet.
  prevNextTimer->setInterval(400);
  connect(prevNextTimer, &QTimer::timeout, this, [this] { PrevNextRepeat(); });
  scrollTimer = new QTimer(this);
  // The scroll buttons use their interval as the same kind of mark, in ScrollButtonClicked.
  scrollTimer->setInterval(400);
  connect(scrollTimer, &QTimer::timeout, this, [this] { ScrollRepeat(); });
  autoProgressTimer = new QTimer(this);
  // A starting value; SetAutoProgress puts the asked times in its place before it starts the
  // timer.
  autoProgressTimer->setInterval(100);
  connect(autoProgressTimer, &QTimer::timeout, this, [this] { AutoProgressTick(); });
  questionSoundPlaying = [this] { return host_->QuestionSoundPlaying(); };

  rangeMenu = new QMenu(&host_->Screen());
  rangeMenu->setObjectName(QStringLiteral("PopupMenu2"));
  pmRangeMin = rangeMenu->addAction(QString());
  pmRangeMin->setObjectName(QStringLiteral("pmRangeMin"));
  pmRangeMax = rangeMenu->addAction(QString());
  pmRangeMax->setObjectName(QStringLiteral("pmRangeMax"));
  pmSepa = rangeMenu->addSeparator();
  pmRangeAll = rangeMenu->addAction(QStringLiteral("全範囲 （範囲指定解除）"));
  pmRangeAll->setObjectName(QStringLiteral("pmRangeAll"));
  connect(pmRangeMin, &QAction::triggered, this, [this] { pmRangeMinClick(); });
  connect(pmRangeMax, &QAction::triggered, this, [this] { pmRangeMaxClick(); });
  connect(pmRangeAll, &QAction::triggered, this, [this] { pmRangeAllClick(); });
  Connect();
}

RunModes::~RunModes() = default;

// ---------------------------------------------------------------------------
// Small helpers.

bool RunModes::TestOpen() const {
  // A path without questions does not count as an open test, nor do questions without a path;
  // QuestionsAtHand admits the latter for the editor.
  const LoadedTest& test = host_->Test();
  return !test.testPath.empty() && !test.questionTable.empty();
}

bool RunModes::QuestionsAtHand() const {
  // A test written in the editor and not saved yet has no file: its
  // questions are those the editor handed over.
  return TestOpen() || (!host_->Test().questionTable.empty() && editorHasQuestionLines());
}

bool RunModes::PlayerChosen() const {
  // No player is recognised by the button's prompt, so this text must stay the same as the caption
  // shown when nobody is chosen.
  return QString::fromStdString(host_->PlayerCaption()) != QStringLiteral("プレイヤー選択");
}

void RunModes::SyncModeFlags(bool check, bool practice) { host_->SetModes(check, practice); }

// Tells whether the gauge still has the range SetIndexGauge gives it for a question number: spins
// at 5 and 10 mean 4 and 10 on the gauge. After a call with -2 the gauge may count asked questions
// instead, and the navigation buttons then run ApplyRunMode first.
bool RunModes::GaugeRangeIsWhole() const {
  const RunModeControls& s = host_->Controls();
  return s.indexGauge->ValueRangeMin() == s.rangeStartSpin->value() - 1 &&
         s.indexGauge->ValueRangeMax() == s.rangeEndSpin->value();
}

RunListRules RulesOf(RunModesHost& form) {
  const RunModeControls& screen = form.Controls();
  RunListRules rules;
  rules.checkMode = form.CheckMode();
  rules.practiceMode = form.PracticeMode();
  rules.contentOrder = screen.questionOrderCheck->isChecked();
  // The count is tested first because an empty combo box has current index -1, which would equal
  // count() - 1 and pass for the last item.
  rules.lastCountItem = screen.questionCountCombo->count() > 0 &&
                        screen.questionCountCombo->currentIndex() == screen.questionCountCombo->count() - 1;
  rules.askCount = form.Test().askCount;
  return rules;
}

RandomBelow RandomOf(RunModesHost& form) {
  const RandomBelow r = form.Random();
  return r ? r : RandomBelow([](int) { return 0; });
}

// For changes made by the program: the range handlers hooked up in Connect must not take them for
// the user's steps.
void SetSpin(QSpinBox* box, int minimum, int maximum, int value) {
  // The earlier blocking state is kept and put back, so a caller that had already blocked the box
  // finds it still blocked.
  const bool blocked = box->blockSignals(true);
  // A maximum below the minimum is raised to it: 1 and 0, as for a test without questions, give
  // the range 1 to 1.
  box->setRange(minimum, std::max(minimum, maximum));
  box->setValue(value);
  box->blockSignals(blocked);
}

namespace {

void SetAnswerMode(RunModesHost& form, int mode) { form.SetAnswerMode(mode); }

}  // namespace

void RunModes::ShowRunPosition(bool update) {
  // The practice flag is passed on as it is. AnswerButtonClicked calls ShowQuestion itself with
  // false there when the answers are to be seen.
  host_->ShowQuestion(host_->Run().RunIndex, update, host_->PracticeMode());
}

// Empties the box together with the text kept beside it; clearing just one would leave the last
// question's answer behind in the other.
void RunModes::ClearAnswerBoxForNext() {
  const RunModeControls& s = host_->Controls();
  host_->KeptAnswerText().clear();
  s.answerBox->clear();
  // The emptied box counts as untouched for the next question.
  s.answerBox->document()->setModified(false);
  QPalette palette = s.answerBox->palette();
  const QColor colour = host_->Settings().AnswerBoxColour;
  // The background goes back to the chosen colour, or to white when the settings hold no valid
  // one.
  palette.setColor(QPalette::Base, colour.isValid() ? colour : QColor(Qt::white));
  s.answerBox->setPalette(palette);
}

// ---------------------------------------------------------------------------
// The mode buttons.

void RunModes::DrawModeButtonCaption(QAbstractButton* button, bool lit) {
  const RunModeControls& s = host_->Controls();
  const QString text = button == s.checkButton      ? QStringLiteral("確 認")
                       : button == s.practiceButton ? QStringLiteral("練 習")
                                                    : QStringLiteral("使い方");
  // Leaves 10 pixels of each dimension to the button's frame. The lower bound of 1 keeps the
  // pixmap from being null on a tiny button, as a painter cannot draw on a null pixmap.
  const QSize size(std::max(1, button->width() - 10), std::max(1, button->height() - 10));
  QPixmap glyph(size);
  glyph.fill(Qt::transparent);
  {
    // The inner block ends the painter before the pixmap is made into an icon.
    QPainter p(&glyph);
    p.setFont(button->font());
    const QRect r(QPoint(0, 0), size);
    if (lit) {
      p.fillRect(r, Qt::yellow);
      p.setPen(Qt::magenta);
      // The caption is drawn eight times in magenta, shifted by up to 2 pixels around its place.
      // The blue text drawn last on top leaves these as an outline.
      static const int offsets[8][2] = {{-2, 0}, {-1, -1}, {-1, 1}, {0, -2}, {0, 2}, {1, -1}, {1, 1}, {2, 0}};
      for (const auto& o : offsets) p.drawText(r.translated(o[0], o[1]), Qt::AlignCenter, text);
      p.setPen(Qt::blue);
    } else {
      p.fillRect(r, QApplication::palette().color(QPalette::Window));
      p.setPen(Qt::black);
    }
    p.drawText(r, Qt::AlignCenter, text);
  }
  // The picture now carries the caption, so the button's own text is emptied. The accessible name
  // below keeps the words for screen readers.
  button->setText(QString());
  button->setIcon(QIcon(glyph));
  button->setIconSize(size);
  button->setProperty("lit", lit);
  button->setAccessibleName(text);
}

void RunModes::LeaveClockView() {
  if (host_->ClockViewTag() != 1) return;
  host_->LeaveClockView();  // back to the study view
}

// Entry point for the mode buttons, the editor and the end of the progress pause. The checks that
// can turn the change down come before ToggleMode, so a refusal leaves the mode flags and the run
// list untouched.
void RunModes::ModeButtonClicked(Sender sender) {
  const RunModeControls& s = host_->Controls();
  endExcavationChance();
  ++ExcavationEnds;
  host_->ResetCharacterAnimation();
  // The mode buttons need questions: a test open or the editor's.
  if ((sender == Sender::CheckButton || sender == Sender::PracticeButton) && !TestOpen() &&
      !editorHasQuestionLines()) {
    ShowNotice("テストを選択して下さい。");
    DrawModeButtonCaption(s.checkButton, false);
    s.answerButton->hide();
    host_->FocusTestChoiceButton();
    return;
  }
  // No sender: the auto-progress pause is over.
  if (sender == Sender::None) {
    s.autoProgressPausePicture->hide();
    return;
  }
  LeaveClockView();
  if (!AutoProgressEndedOnAsk()) return;
  bool check = false, practice = false;
  ToggleMode(sender, check, practice);
  // Check comes first, so with both flags set the screen becomes check-practice through
  // ShowCheckMode(true).
  if (check)
    ShowCheckMode(practice);
  else
    ShowPracticeOrTestMode(practice);
  // The show methods have placed the question picture by now, and ApplyRunMode draws the question
  // after this, so the area gets its size in between.
  host_->ResizeQuestionArea();
  ApplyRunMode();
}

// Returns true when nothing is running or the user agrees to end it, false when the mode must stay
// as it is.
bool RunModes::AutoProgressEndedOnAsk() {
  const RunModeControls& s = host_->Controls();
  // A running (or paused) automatic progress ends only when the user says so.
  if (autoProgressTimer->isActive() || !s.autoProgressRestartPicture->isHidden()) {
    // Stopped before the question is put, so no tick turns the page while the message is open.
    autoProgressTimer->stop();
    const bool paused = !s.autoProgressRestartPicture->isHidden();
    if (!AskYesNo("確練モードの自動進行を解除しますか。")) {
      // After a no, a running progress goes on, while a paused one stays paused until its restart
      // picture is pressed.
      if (!paused) autoProgressTimer->start();
      return false;
    }
    s.autoProgressRestartPicture->hide();
    StopAutoProgress();
  }
  return true;
}

// Switches one flag and brings run list and position in line with the new pair of modes. The new
// flags go back to the caller, which picks the screen by them.
void RunModes::ToggleMode(Sender sender, bool& check, bool& practice) {
  const RunModeControls& s = host_->Controls();
  TestRunState& run = host_->Run();
  LoadedTest& test = host_->Test();
  // The sender's mode is switched; the question being asked in a running
  // test-mode run is abandoned here, and the run list made again for the
  // range.
  check = host_->CheckMode();
  practice = host_->PracticeMode();
  const int S = s.rangeStartSpin->value();
  const int E = s.rangeEndSpin->value();
  if (sender == Sender::CheckButton || sender == Sender::Editor) {
    check = !check;
    // From practice to check-practice the shown question keeps its place: with S = 5 and
    // ShownQuestion 7, counted from 0, the index is 7 - 5 + 1 = 3, and check mode shows index 3 as
    // question 4 + 3 = 7. Leaving check-practice for practice starts at 0.
    if (practice) run.RunIndex = check ? run.ShownQuestion - S + 1 : 0;
  } else {
    practice = !practice;
    // With check mode on the position stays, because check and check-practice both count from the
    // start of the range.
    if (!check) run.RunIndex = 0;
  }
  // The host must have the new flags before the list is built, since RulesOf reads them from
  // there.
  SyncModeFlags(check, practice);
  if (QuestionsAtHand()) {
    // The spin boxes count questions from 1, the run list from 0.
    run.BuildRunQuestionList(S - 1, E - 1, test.noAnswerFlags, RulesOf(*host_), RandomOf(*host_));
    const int count = static_cast<int>(run.RunList.size());
    // The new list may be shorter than the old one; an index outside it, or an empty list, falls
    // back to 0.
    if (run.RunIndex < 0 || run.RunIndex >= count) run.RunIndex = 0;
  }
  // Practice alone starts at a question that has an answer.
  if (practice && !check && QuestionsAtHand())
    run.RunIndex = run.SkipNoAnswerQuestions(run.RunIndex, test.noAnswerFlags);
}

void RunModes::ShowCheckMode(bool practice) {
  const RunModeControls& s = host_->Controls();
  RunModesHost& course = *host_;
  GuideServices& guide = *host_->Services().guide;
  // Check mode (check-practice with practice): the gauge points at the
  // question, the clock strip goes.
  DrawModeButtonCaption(s.checkButton, true);
  s.clockPicture->hide();
  if (practice) {
    course.SetMascotReaction(kMascotPracticeMode);
    DrawModeButtonCaption(s.practiceButton, true);
    s.answerButton->setText(QStringLiteral("解答"));
    // Tag 0 means that the next press shows the answers. It is set before SetAutoProgress, which
    // reads it to choose the first waiting time.
    s.answerButton->setProperty("tag", 0);
    s.answerButton->show();
    // Has to run before ApplyRunMode, which empties the kept answer text the times are read from.
    SetAutoProgress();
    guide.WelcomeGuideStep(224, 2);
    guide.WelcomeGuideStep(16, 0);
    guide.WelcomeGuideStep(128, 3);
  } else {
    course.SetMascotReaction(kMascotCheckMode);
    DrawModeButtonCaption(s.practiceButton, false);
    s.answerButton->hide();
    guide.WelcomeGuideStep(224, 2);
    guide.WelcomeGuideStep(16, 0);
    guide.WelcomeGuideStep(32, 3);
  }
  host_->PlaceQuestionPicture(true);
  s.indexGauge->DisplayKind = GaugeDisplayKind::Point;
}

void RunModes::ShowPracticeOrTestMode(bool practice) {
  const RunModeControls& s = host_->Controls();
  RunModesHost& course = *host_;
  LoadedTest& test = host_->Test();
  GuideServices& guide = *host_->Services().guide;
  // Practice and test mode: the clock strip shows and the gauge the
  // progress; test mode is refused for a test of another school year or
  // player, a test with unsaved edits and the help tests.
  course.SetMascotReaction(kMascotPracticeMode);
  DrawModeButtonCaption(s.checkButton, false);
  s.clockPicture->show();
  host_->PlaceQuestionPicture(false);
  s.indexGauge->DisplayKind = GaugeDisplayKind::Progress;
  if (practice) {
    DrawModeButtonCaption(s.practiceButton, true);
    s.answerButton->setText(QStringLiteral("解答"));
    s.answerButton->setProperty("tag", 0);
    s.answerButton->show();
    course.ShowStopwatch();
    course.DrawTestClock();
    guide.WelcomeGuideStep(224, 2);
    guide.WelcomeGuideStep(16, 0);
    guide.WelcomeGuideStep(64, 3);
  } else {
    s.answerBox->viewport()->update();
    course.SetMascotReaction(kMascotTestMode);
    DrawModeButtonCaption(s.practiceButton, false);
    s.answerButton->hide();
    // 0 means not refused. ApplyRunMode reads the value afterwards to choose between the start
    // screen and merely setting the focus.
    TestModeRefusal = 0;
    const DataPaths& paths = host_->Paths();
    const bool inTests = IsPathInFolder(paths.TestsFolder, test.testPath, false);
    if (TestOpen() && PlayerChosen() && inTests) {
      // An empty target counts as "0", which fits any player. Any other target must equal the
      // player's year name or the player's name.
      const std::string target = test.testTarget.empty() ? "0" : test.testTarget;
      const int year = host_->CurrentUser().Year;
      // A year outside the table gives an empty name instead of reading past its end.
      const std::string yearName = year >= 0 && year < kYearCount ? YearNames[year] : "";
      const std::string playerName = host_->PlayerCaption();
      if (target != "0" && target != yearName && target != playerName)
        TestModeRefusal = 1;
      else if (editorHasUnsavedEdits())
        TestModeRefusal = 2;
      else if (IsPathInFolder(paths.HelpTestsFolder, test.testPath, false))
        TestModeRefusal = 3;
      // The first reason that fits is kept: a test meant for another player that also has unsaved
      // edits is refused with 1, not 2.
      if (TestModeRefusal != 0) {
        course.DrawSelectPrompt();
      } else {
        course.SetClockText("00:00.0");
        course.DrawTestClock();
      }
    } else {
      course.DrawSelectPrompt();
    }
    guide.WelcomeGuideStep(16, 1);
  }
}

// Brings the screen in line with the flags and the run list. Besides mode changes, the navigation
// buttons call it when the gauge range no longer fits the spin boxes.
void RunModes::ApplyRunMode() {
  const RunModeControls& s = host_->Controls();
  RunModesHost& course = *host_;
  TestRunState& run = host_->Run();
  LoadedTest& test = host_->Test();
  const bool check = host_->CheckMode();
  const bool practice = host_->PracticeMode();
  ValueGauge& gauge = *s.indexGauge;
  if (check || practice) {
    // Check and practice: the answer box empty and ready, the run shown at
    // its position.
    SetAnswerMode(*host_, 1);
    course.KeptAnswerText().clear();
    s.answerBox->clear();
    course.AnswerBoxMouseDown();
    host_->ForgetAnswerFrames();
    // With no question to show, the gauge loses its figures and the navigation and range controls
    // go. The code below relies on this return: it takes the list to have at least one entry.
    if (!QuestionsAtHand() || run.RunList.empty()) {
      gauge.SetShowParam(false);
      gauge.SetShowScale(false);
      host_->ShowQuestionIndex(-1, -1);
      s.nextButton->hide();
      s.previousButton->hide();
      s.rangePanel->hide();
      return;
    }
    gauge.SetShowParam(true);
    gauge.SetShowScale(true);
    s.nextButton->show();
    // Practice alone gets no button for going back.
    s.previousButton->setVisible(check);
    s.rangePanel->show();
    const int S = s.rangeStartSpin->value();
    const int count = static_cast<int>(run.RunList.size());
    // A negative position means that no test-mode run is under way.
    if (run.TestPosition < 0) {
      // A gauge left outside the range picks the nearer end: with questions 5 to 10 the gauge runs
      // from 4 to 10, so position 3 leads to the first entry and 12 to the last.
      if (gauge.ValuePos() < gauge.ValueRangeMin())
        run.RunIndex = 0;
      else if (gauge.ValuePos() > gauge.ValueRangeMax())
        run.RunIndex = count - 1;
      if (run.RunIndex < 0 || run.RunIndex >= count) run.RunIndex = 0;
      if (practice && !check) run.RunIndex = run.SkipNoAnswerQuestions(run.RunIndex, test.noAnswerFlags);
      // The gauge counts from 1: start 5 and index 2 put it at 7.
      SetIndexGauge(S + run.RunIndex);
      ShowRunPosition();
    } else {
      // A running test-mode run is abandoned: nothing is recorded, the clock
      // stops, and the question being asked stays on screen at its own place
      // in the new run list (the first place when it lies outside the range).
      // The run's lists were rebuilt for the new mode, so nothing of the old
      // run is read or written by position any more.
      const int position = run.TestPosition;
      // The question is looked up before TestPosition is reset below; -1 stands for a position
      // beyond the order list and matches no question.
      const int question = position < static_cast<int>(run.OrderList.size())
                               ? run.OrderList[static_cast<std::size_t>(position)]
                               : -1;
      course.StopTestClock();
      run.CountChangeAllowed = 1;
      // Marks the run as over, so the next call takes the branch for no running test.
      run.TestPosition = -1;
      int place = 0;
      for (int i = 0; i < count; ++i)
        if (run.RunList[static_cast<std::size_t>(i)] == question) {
          place = i;
          break;
        }
      if (check) {
        // Check mode shows position p as question S - 1 + p.
        const int E = s.rangeEndSpin->value();
        // With S = 5, E = 10 and question 7, counted from 0, the place is 7 - 4 = 3. A question
        // outside 4 to 9 gives the first place.
        place = question >= S - 1 && question <= E - 1 ? question - (S - 1) : 0;
      }
      // The list is not empty here, so the upper bound cannot drop below the lower one.
      run.RunIndex = std::clamp(place, 0, count - 1);
      gauge.DisplayKind = check ? GaugeDisplayKind::Point : GaugeDisplayKind::Progress;
      SetIndexGauge(S + run.RunIndex);
      ShowRunPosition();
    }
    s.answerBox->setFocus();
    return;
  }
  // Test mode: the start screen, or the focus where the run is refused.
  s.nextButton->hide();
  // Test mode has no free navigation and no choice of range, so these controls go whether the
  // start is shown or refused.
  s.previousButton->hide();
  s.rangePanel->hide();
  if (TestOpen() && PlayerChosen() && TestModeRefusal == 0) {
    course.ShowTestModeStart();
  } else {
    SetAnswerMode(*host_, 0);
    course.KeptAnswerText().clear();
    host_->ShowQuestionIndex(-1, -1);
    gauge.SetShowParam(false);
    gauge.SetShowScale(false);
    if (TestOpen())
      host_->FocusPlayerButton();
    else
      host_->FocusTestChoiceButton();
  }
  // The clock stops and the question items go until the run starts.
  course.StopTestClock();
  host_->Services().runRewards->ClearQuestionItems(true, run);
  host_->Services().runRewards->UpdateTitleAnimation();
}

// Sets the gauge's scale by kind of value: -2 counts the questions to be asked and starts at 0, -1
// spans the whole test and leaves the position alone, and other values are a question number
// within the chosen range.
void RunModes::SetIndexGauge(int value) {
  const RunModeControls& s = host_->Controls();
  ValueGauge& g = *s.indexGauge;
  const int n = static_cast<int>(host_->Test().questionTable.size());
  if (value == -2) {
    const int ask = std::max(0, host_->Test().askCount);
    g.ValueMin = 0;
    g.ValueMax = ask;
    g.SetValueRangeMin(0);
    g.SetValueRangeMax(ask);
    g.SetValuePos(0);
  } else if (value == -1) {
    g.ValueMin = 0;
    g.ValueMax = n;
    g.SetValueRangeMin(0);
    g.SetValueRangeMax(n);
  } else {
    g.ValueMin = 0;
    g.ValueMax = n;
    // The lower end lies one below the first question number, so questions 5 to 10 give 4 to 10.
    // GaugeRangeIsWhole compares with exactly these values.
    g.SetValueRangeMin(s.rangeStartSpin->value() - 1);
    g.SetValueRangeMax(s.rangeEndSpin->value());
    g.SetValuePos(value);
  }
  g.update();
}

// ---------------------------------------------------------------------------
// Automatic progress of check-practice mode.

bool RunModes::SetAutoProgress() {
  const AutoProgressAsk ask = ReadAutoProgressTimes(host_->KeptAnswerText());
  if (!ask.valid) return false;
  if (ask.questionSeconds == 0 && ask.answerSeconds == 0) {
    ShowNotice("問題も解答も表示時間が 0 なので，確練モードを自動進行にできません。");
    return false;
  }
  if (!AskYesNo("確練モードを自動進行にします。いいですか。\r\n\r\n問題表示= " + ask.questionText +
                "\r\n解答表示= " + ask.answerText))
    return false;
  // A time of 0 is stored as 999, a mark that cannot be mistaken for a real time, since one second
  // is already 1000. "0130 0000" gives 90000 and 999, and the host is told when the current phase
  // has the mark.
  AutoProgressTimes[0] = ask.questionSeconds == 0 ? 999 : ask.questionSeconds * 1000;
  AutoProgressTimes[1] = ask.answerSeconds == 0 ? 999 : ask.answerSeconds * 1000;
  // Tag 1 means the answers are already visible, so the answer's time counts first.
  const int phase = host_->Controls().answerButton->property("tag").toInt() == 1 ? 1 : 0;
  autoProgressTimer->setInterval(AutoProgressTimes[phase]);
  host_->SetAutoProgress(true, AutoProgressTimes[phase] == 999);
  autoProgressTimer->start();
  return true;
}

void RunModes::StopAutoProgress() {
  autoProgressTimer->stop();
  host_->SetAutoProgress(false, false);
}

// One step of the automatic progress: it sets the wait for the coming phase and then presses the
// answer button, so that it takes the same path as the user.
void RunModes::AutoProgressTick() {
  const RunModeControls& s = host_->Controls();
  // The question view's click pauses the progress (the media layer clears
  // the running flag and shows the restart picture).
  if (!host_->AutoProgressRunning()) {
    autoProgressTimer->stop();
    return;
  }
  const int tag = s.answerButton->property("tag").toInt() == 1 ? 1 : 0;
  // The question phase waits for a playing sound; the answer phase does so just when the last
  // digit of SoundRepeat is 1.
  const bool waitsForSound = tag == 0 || host_->SoundRepeat() % 10 == 1;
  // The timer keeps its interval, so the step is tried again after the same wait.
  if (waitsForSound && questionSoundPlaying && questionSoundPlaying()) return;
  // The button press below changes the phase, so the other phase's time is taken: with 90 and 10
  // seconds, a tick at the question sets 10000 for the answer.
  const int next = AutoProgressTimes[(tag + 1) % 2];
  autoProgressTimer->setInterval(next > 0 ? next : 999);
  host_->SetAutoProgressWaiting(next == 999);
  AnswerButtonClicked();
}

// ---------------------------------------------------------------------------
// Navigation.

void RunModes::UpdatePracticeProgress() {
  if (!(host_->PracticeMode() && !host_->CheckMode())) return;
  const RunModeControls& s = host_->Controls();
  RunModesHost& course = *host_;
  TestRunState& run = host_->Run();
  LoadedTest& test = host_->Test();
  run.MarkSeen(run.RunIndex);
  course.DrawTestClock();
  if (!run.AllDone()) return;
  // Without a count of questions to ask, the whole run list is the goal.
  const int ask = test.askCount > 0 ? test.askCount : static_cast<int>(run.RunList.size());
  host_->ShowQuestionIndex(ask, ask);
  s.indexGauge->SetValuePos(s.rangeStartSpin->value() + ask - 1);
  course.DrawTestClock();
  course.ShowPracticeEnd();
  // Ends the repeat of a held button, so it does not run on into the new round.
  PrevNextReleased();
  host_->StopQuestionSound();
  run.BuildRunQuestionList(s.rangeStartSpin->value() - 1, s.rangeEndSpin->value() - 1, test.noAnswerFlags,
                           RulesOf(*host_), RandomOf(*host_));
  // The last index is chosen on purpose: the step in GoNextQuestion wraps from it to the first
  // question of the new list.
  run.RunIndex = run.RunList.empty() ? 0 : static_cast<int>(run.RunList.size()) - 1;
  course.DrawTestClock();
}

void RunModes::GoNextQuestion() {
  const RunModeControls& s = host_->Controls();
  TestRunState& run = host_->Run();
  LoadedTest& test = host_->Test();
  // Comes before the size is read, because finishing a round builds a new run list.
  UpdatePracticeProgress();
  const int count = static_cast<int>(run.RunList.size());
  if (count == 0) return;
  if (host_->CheckMode()) {
    const int pos = s.indexGauge->ValuePos();
    // The index moves just when the gauge stands within its range; otherwise the current question
    // is shown again. A step past the end goes to the first question.
    if (pos >= s.indexGauge->ValueRangeMin() && pos <= s.indexGauge->ValueRangeMax()) ++run.RunIndex;
    if (run.RunIndex < 0 || run.RunIndex > count - 1) run.RunIndex = 0;
  } else {
    // Practice passes over questions whose state is 16 or more. The loop takes at most one turn
    // round the list, so it also ends when no other question is left; a place without a state
    // counts as open.
    for (int i = 0; i < count; ++i) {
      run.RunIndex = (run.RunIndex + 1) % count;
      if (static_cast<std::size_t>(run.RunIndex) >= run.QuestionStates.size() ||
          run.QuestionStates[static_cast<std::size_t>(run.RunIndex)] < 16)
        break;
    }
    run.RunIndex = run.SkipNoAnswerQuestions(run.RunIndex, test.noAnswerFlags);
  }
  ClearAnswerBoxForNext();
  ShowRunPosition();
}

void RunModes::GoPrevQuestion() {
  const RunModeControls& s = host_->Controls();
  TestRunState& run = host_->Run();
  // As in GoNextQuestion, this may replace the run list, so the size is read after it.
  UpdatePracticeProgress();
  const int count = static_cast<int>(run.RunList.size());
  if (count == 0) return;
  if (host_->CheckMode()) {
    const int pos = s.indexGauge->ValuePos();
    if (pos >= s.indexGauge->ValueRangeMin() && pos <= s.indexGauge->ValueRangeMax()) --run.RunIndex;
    if (run.RunIndex < 0 || run.RunIndex > count - 1) run.RunIndex = count - 1;
  } else {
    for (int i = 0; i < count; ++i) {
      // Adding `count` keeps the remainder from going negative: from index 0 of 10 it gives 9,
      // where -1 % 10 would be -1.
      run.RunIndex = (run.RunIndex - 1 + count) % count;
      if (static_cast<std::size_t>(run.RunIndex) >= run.QuestionStates.size() ||
          run.QuestionStates[static_cast<std::size_t>(run.RunIndex)] < 16)
        break;
    }
  }
  ClearAnswerBoxForNext();
  ShowRunPosition();
}

// Only prepares the move: the step itself comes from NextClicked on a short press or from
// PrevNextRepeat on a held one.
void RunModes::NextPressed() {
  RepeatForward = true;
  // The gauge may show another scale, and the step in check mode depends on its position and
  // range, so it is set right first.
  if (!GaugeRangeIsWhole()) ApplyRunMode();
  prevNextTimer->setInterval(400);
  prevNextTimer->start();
}

void RunModes::PreviousPressed() {
  RepeatForward = false;
  if (!GaugeRangeIsWhole()) ApplyRunMode();
  prevNextTimer->setInterval(400);
  prevNextTimer->start();
}

void RunModes::NextClicked() {
  if (!GaugeRangeIsWhole()) ApplyRunMode();
  // An interval still at 400 means a short press, which moves one question. After a repeat it is
  // 100, and letting go adds no further step.
  if (prevNextTimer->interval() == 400) GoNextQuestion();
  host_->Controls().answerBox->setFocus();
  prevNextTimer->setInterval(400);
  prevNextTimer->stop();
}

void RunModes::PreviousClicked() {
  if (!GaugeRangeIsWhole()) ApplyRunMode();
  if (prevNextTimer->interval() == 400) GoPrevQuestion();
  host_->Controls().answerBox->setFocus();
  prevNextTimer->setInterval(400);
  prevNextTimer->stop();
}

// Also covers a press released away from the button, which gives no click; without it the repeat
// would go on.
void RunModes::PrevNextReleased() {
  host_->Controls().answerBox->setFocus();
  prevNextTimer->setInterval(400);
  prevNextTimer->stop();
}

void RunModes::PrevNextRepeat() {
  // From the first repeat on the steps come every 100 ms, and the changed interval tells the click
  // handlers that the button was held.
  prevNextTimer->setInterval(100);
  if (RepeatForward)
    GoNextQuestion();
  else
    GoPrevQuestion();
}

void RunModes::ShowAllAnswers() {
  // The answers are joined by blanks, and the blanks left at the end are cut off again.
  std::string text;
  for (const std::string& answer : host_->QuestionAnswers())
    text += MakePlainAnswer(answer, false, false, false) + " ";
  while (!text.empty() && text.back() == ' ') text.pop_back();
  host_->Controls().answerBox->setPlainText(QString::fromStdString(text));
}

// Acts by mode and tag. In the practice modes tag 0 shows the answers and tag 1 goes to another
// question; check mode alone fills and clears the answer box and stays where it is.
void RunModes::AnswerButtonClicked() {
  const RunModeControls& s = host_->Controls();
  TestRunState& run = host_->Run();
  LoadedTest& test = host_->Test();
  QPushButton* button = s.answerButton;
  const bool check = host_->CheckMode();
  const bool practice = host_->PracticeMode();
  const int tag = button->property("tag").toInt();
  auto showAnswers = [&] {
    // The position as check mode shows it: the answers visible.
    host_->ShowQuestion(run.RunIndex, true, false);
    button->setText(QStringLiteral("次へ"));
    button->setProperty("tag", 1);
    // Records the reveal in the run state, which UpdatePracticeProgress and the search for open
    // questions work from.
    run.MarkAnswerShown(run.RunIndex);
  };
  if (check && practice) {
    if (tag == 1) {
      GoNextQuestion();
      s.answerBox->setFocus();
      return;
    }
    showAnswers();
    // The question moves to the current place of the run list.
    const int question = s.rangeStartSpin->value() - 1 + run.RunIndex;
    // Example: start 5, index 0 and list 7, 4, 9 look for question 4, find it in second place and
    // turn the list into 4, 7, 9. A question not in the list leaves it unchanged.
    auto it = std::find(run.RunList.begin(), run.RunList.end(), question);
    if (it != run.RunList.end() && run.RunIndex < static_cast<int>(run.RunList.size())) {
      // Copied first, because erasing makes the iterator invalid. The list is one shorter at the
      // insertion, but the index checked above is then at most its end.
      const std::int32_t value = *it;
      run.RunList.erase(it);
      run.RunList.insert(run.RunList.begin() + run.RunIndex, value);
    }
  } else if (practice) {
    if (tag == 1) {
      ClearAnswerBoxForNext();
      // Practice alone takes its next question from the run's own search for an open one, not from
      // GoNextQuestion.
      run.NextOpenQuestion(false, test.noAnswerFlags);
      ShowRunPosition();
      button->setText(QStringLiteral("解答"));
      button->setProperty("tag", 0);
    } else {
      showAnswers();
      host_->DrawTestClock();
    }
  } else if (check) {
    if (tag == 1) {
      s.answerBox->clear();
      button->setText(QStringLiteral("答え"));
      button->setProperty("tag", 0);
    } else {
      ShowAllAnswers();
      button->setText(QStringLiteral("消す"));
      button->setProperty("tag", 1);
    }
  }
  s.answerBox->setFocus();
}

// ---------------------------------------------------------------------------
// Scrolling the question picture (the range, the question count and order:
// RunRange.cpp).

namespace {
bool MayScroll(RunModesHost& form) {
  if (form.CheckMode() || form.PracticeMode()) return true;
  // In test mode the question may be scrolled just while the clock runs and the clock view is not
  // up.
  return form.TestClockRunning() && form.ClockViewTag() != 1;
}
}  // namespace

void RunModes::ScrollQuestionDown() {
  if (MayScroll(*host_)) host_->ScrollQuestion(ScrollStep);
}

void RunModes::ScrollQuestionUp() {
  if (MayScroll(*host_)) host_->ScrollQuestion(-ScrollStep);
}

// Tag 1 scrolls up and 2 down. As with the navigation buttons, the step itself is left to the
// click or the repeat.
void RunModes::ScrollButtonPressed(int tag) {
  scrollTimer->setInterval(400);
  scrollTimer->start();
  UpDownTag = tag;
}

void RunModes::ScrollButtonClicked(int tag) {
  const RunModeControls& s = host_->Controls();
  // Returning here leaves the timer running for a moment; the release handler queued in Connect
  // stops it.
  if (host_->ClockViewTag() == 1) return;
  // Still 400 means that no repeat has run, so a short press scrolls one step and a held one adds
  // none when let go.
  if (scrollTimer->interval() == 400) {
    if (tag == 1)
      ScrollQuestionUp();
    else
      ScrollQuestionDown();
  }
  s.answerBox->setFocus();
  scrollTimer->setInterval(400);
  scrollTimer->stop();
}

void RunModes::ScrollButtonReleased() {
  const RunModeControls& s = host_->Controls();
  if (TestOpen() || host_->ClockViewTag() == 1)
    s.answerBox->setFocus();
  else
    host_->FocusTestChoiceButton();
  scrollTimer->setInterval(400);
  scrollTimer->stop();
  // With tag 0 a repeat would scroll in neither direction.
  UpDownTag = 0;
}

void RunModes::ScrollRepeat() {
  // After the first wait of 400 ms the scrolling goes on every 50 ms.
  scrollTimer->setInterval(50);
  if (UpDownTag == 1)
    ScrollQuestionUp();
  else if (UpDownTag == 2)
    ScrollQuestionDown();
}

// ---------------------------------------------------------------------------
// Wiring to the screen.

namespace {

// Mouse presses and releases on the gauge and the restart picture.
class ScreenEventFilter : public QObject {
 public:
  // The filter is a child of `modes` and is deleted with it. It keeps references to the screen and
  // the host, which must live as long.
  ScreenEventFilter(RunModes& modes, const RunModeControls& screen, RunModesHost& host)
      : QObject(&modes), modes_(modes), screen_(screen), host_(host) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    const QEvent::Type type = event->type();
    // A filter is handed every event of the widgets it watches, so other kinds are let through at
    // once.
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease && type != QEvent::FocusIn)
      return false;
    if (watched == screen_.indexGauge) {
      if (event->type() == QEvent::MouseButtonPress) {
        auto* e = static_cast<QMouseEvent*>(event);
        modes_.GaugePressed(e->button(), e->position().toPoint().x());
      } else if (event->type() == QEvent::MouseButtonRelease) {
        auto* e = static_cast<QMouseEvent*>(event);
        // A place for a menu in screen coordinates: 16 pixels right of the pointer, at the gauge's
        // lower edge.
        const QPoint at = screen_.indexGauge->mapToGlobal(
            QPoint(e->position().toPoint().x() + 16, screen_.indexGauge->height()));
        modes_.GaugeReleased(e->button(), e->position().toPoint().x(), at);
      }
    } else if (watched == screen_.questionOrderCheck && event->type() == QEvent::FocusIn) {
      modes_.QuestionOrderEntered();
    } else if (watched == screen_.autoProgressRestartPicture && event->type() == QEvent::MouseButtonPress) {
      // The media layer restarts the progress; the timer follows its flag.
      QTimer::singleShot(0, &modes_, [this] {
        // This runs a turn of the event loop later because a filter sees the press before the
        // picture does; read at once, the flag would still say paused.
        if (host_.AutoProgressRunning() && !modes_.autoProgressTimer->isActive())
          modes_.autoProgressTimer->start();
      });
    }
    // The event is not used up, so the widgets still handle their own clicks and focus.
    return false;
  }

 private:
  RunModes& modes_;
  const RunModeControls& screen_;
  RunModesHost& host_;
};

}  // namespace

void RunModes::Connect() {
  const RunModeControls& s = host_->Controls();
  connect(s.checkButton, &QPushButton::clicked, this, [this] { ModeButtonClicked(Sender::CheckButton); });
  connect(s.practiceButton, &QPushButton::clicked, this,
          [this] { ModeButtonClicked(Sender::PracticeButton); });
  connect(s.answerButton, &QPushButton::clicked, this, [this] { AnswerButtonClicked(); });
  // Click runs before the release's own handler (the release is handled
  // after the click in the same turn of the loop).
  connect(s.nextButton, &QToolButton::pressed, this, [this] { NextPressed(); });
  connect(s.nextButton, &QToolButton::clicked, this, [this] { NextClicked(); });
  // Qt emits released before clicked, and PrevNextReleased puts the interval back to 400. Run at
  // once, it would make NextClicked take a held press for a short one and move one question too
  // far.
  connect(s.nextButton, &QToolButton::released, this,
          [this] { QTimer::singleShot(0, this, [this] { PrevNextReleased(); }); });
  connect(s.previousButton, &QToolButton::pressed, this, [this] { PreviousPressed(); });
  connect(s.previousButton, &QToolButton::clicked, this, [this] { PreviousClicked(); });
  connect(s.previousButton, &QToolButton::released, this,
          [this] { QTimer::singleShot(0, this, [this] { PrevNextReleased(); }); });
  connect(s.scrollUpButton, &QToolButton::pressed, this, [this] { ScrollButtonPressed(1); });
  connect(s.scrollUpButton, &QToolButton::clicked, this, [this] { ScrollButtonClicked(1); });
  // Put off for the same reason: ScrollButtonReleased resets the interval that ScrollButtonClicked
  // still has to read.
  connect(s.scrollUpButton, &QToolButton::released, this,
          [this] { QTimer::singleShot(0, this, [this] { ScrollButtonReleased(); }); });
  connect(s.scrollDownButton, &QToolButton::pressed, this, [this] { ScrollButtonPressed(2); });
  connect(s.scrollDownButton, &QToolButton::clicked, this, [this] { ScrollButtonClicked(2); });
  connect(s.scrollDownButton, &QToolButton::released, this,
          [this] { QTimer::singleShot(0, this, [this] { ScrollButtonReleased(); }); });
  // The spin boxes: a step of the arrows is a click, and so is a typed
  // number once it is confirmed (no keyboard tracking); leaving the edit
  // puts an unusable text right.
  for (QSpinBox* box : {s.rangeStartSpin, s.rangeEndSpin}) box->setKeyboardTracking(false);
  connect(s.rangeStartSpin, &QSpinBox::valueChanged, this, [this] { RangeStartStepped(); });
  connect(s.rangeEndSpin, &QSpinBox::valueChanged, this, [this] { RangeEndStepped(); });
  connect(s.rangeStartSpin, &QSpinBox::editingFinished, this, [this] { RangeStartLeft(); });
  connect(s.rangeEndSpin, &QSpinBox::editingFinished, this, [this] { RangeEndLeft(); });
  connect(s.questionCountCombo, &QComboBox::currentIndexChanged, this,
          [this](int index) { QuestionCountChanged(index); });
  // clicked comes from the user's action and not from setChecked, so ticking the box from code
  // does not start the handler.
  connect(s.questionOrderCheck, &QCheckBox::clicked, this, [this] { QuestionOrderClicked(); });
  auto* filter = new ScreenEventFilter(*this, s, *host_);
  s.indexGauge->installEventFilter(filter);
  s.questionOrderCheck->installEventFilter(filter);
  s.autoProgressRestartPicture->installEventFilter(filter);
  // Both captions start unlit, as no mode has been chosen on the screen yet.
  DrawModeButtonCaption(s.checkButton, false);
  DrawModeButtonCaption(s.practiceButton, false);
}

}  // namespace pm
