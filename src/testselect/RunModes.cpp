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

namespace pm {

namespace {

// Mascot reactions of a mode change.
constexpr int kMascotTestMode = 0;
constexpr int kMascotCheckMode = 7;
constexpr int kMascotPracticeMode = 8;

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

int CharCount(const std::string& text) { return static_cast<int>(QString::fromStdString(text).size()); }

// mm × 60 + ss of four digits.
int DigitsToSeconds(const std::string& digits) {
  const QString d = QString::fromStdString(digits);
  return d.mid(0, 2).toInt() * 60 + d.mid(2, 2).toInt();
}

}  // namespace

std::string AutoProgressTimeText(int seconds) {
  char buffer[64];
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

AutoProgressAsk ReadAutoProgressTimes(const std::string& keptText) {
  AutoProgressAsk ask;
  // 1. Half width, trimmed, one blank between fields.
  std::string t = HalfWidthOf(keptText);
  for (char& c : t)
    if (c == '\t' || c == '\r' || c == '\n') c = ' ';
  t = CollapseBlanks(Trimmed(t));
  // 2.
  const std::size_t blank = t.find(' ');
  std::string q = FirstChars(t.substr(0, blank), 4);
  std::string a = blank == std::string::npos ? std::string() : t.substr(blank + 1);
  a = FirstChars(a.substr(0, a.find(' ')), 4);
  if (a.empty()) a = q;
  // 3.
  if (CharCount(q) != 4 || CharCount(a) != 4 || !IsValidAlarmDigits(q, true) || !IsValidAlarmDigits(a, true))
    return ask;
  ask.valid = true;
  ask.questionSeconds = DigitsToSeconds(q);
  ask.answerSeconds = DigitsToSeconds(a);
  ask.questionText = AutoProgressTimeText(ask.questionSeconds);
  ask.answerText = AutoProgressTimeText(ask.answerSeconds);
  return ask;
}

std::string RangeModeWord(bool checkMode, bool practiceMode) {
  if (checkMode && practiceMode) return "確練";
  if (practiceMode) return "練習";
  return "確認";
}

RunModes::RunModes(std::unique_ptr<RunModesHost> host) : QObject(&host->Window()), host_(std::move(host)) {
  tmPrevNext = new QTimer(this);
  tmPrevNext->setInterval(400);
  connect(tmPrevNext, &QTimer::timeout, this, [this] { tmPrevNextTimer(); });
  tmUpDown = new QTimer(this);
  tmUpDown->setInterval(400);
  connect(tmUpDown, &QTimer::timeout, this, [this] { tmUpDownTimer(); });
  tmAutoKakuren = new QTimer(this);
  tmAutoKakuren->setInterval(100);
  connect(tmAutoKakuren, &QTimer::timeout, this, [this] { tmAutoKakurenTimer(); });
  questionSoundPlaying = [this] { return host_->QuestionSoundPlaying(); };

  PopupMenu2 = new QMenu(&host_->Screen());
  PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
  pmRangeMin = PopupMenu2->addAction(QString());
  pmRangeMin->setObjectName(QStringLiteral("pmRangeMin"));
  pmRangeMax = PopupMenu2->addAction(QString());
  pmRangeMax->setObjectName(QStringLiteral("pmRangeMax"));
  pmSepa = PopupMenu2->addSeparator();
  pmRangeAll = PopupMenu2->addAction(QStringLiteral("全範囲 （範囲指定解除）"));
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
  const LoadedTest& test = host_->Test();
  return !test.testPath.empty() && !test.questionTable.empty();
}

bool RunModes::QuestionsAtHand() const {
  // A test written in the editor and not saved yet has no file: its
  // questions are those the editor handed over.
  return TestOpen() || (!host_->Test().questionTable.empty() && editorHasQuestionLines());
}

bool RunModes::PlayerChosen() const {
  return QString::fromStdString(host_->PlayerCaption()) != QStringLiteral("プレイヤー選択");
}

void RunModes::SyncModeFlags(bool check, bool practice) { host_->SetModes(check, practice); }

bool RunModes::GaugeRangeIsWhole() const {
  const RunModeControls& s = host_->Controls();
  return s.MyGauge1->ValueRangeMin() == s.udKakuninStart->value() - 1 &&
         s.MyGauge1->ValueRangeMax() == s.udKakuninEnd->value();
}

namespace {

RunListRules RulesOf(RunModesHost& form) {
  const RunModeControls& screen = form.Controls();
  RunListRules rules;
  rules.checkMode = form.CheckMode();
  rules.practiceMode = form.PracticeMode();
  rules.contentOrder = screen.cbSyutudaiJun->isChecked();
  rules.lastCountItem = screen.cobSyutudaisuu->count() > 0 &&
                        screen.cobSyutudaisuu->currentIndex() == screen.cobSyutudaisuu->count() - 1;
  rules.askCount = form.Test().askCount;
  return rules;
}

RandomBelow RandomOf(RunModesHost& form) {
  const RandomBelow r = form.Random();
  return r ? r : RandomBelow([](int) { return 0; });
}

void SetSpin(QSpinBox* box, int minimum, int maximum, int value) {
  const bool blocked = box->blockSignals(true);
  box->setRange(minimum, std::max(minimum, maximum));
  box->setValue(value);
  box->blockSignals(blocked);
}

void SetAnswerMode(RunModesHost& form, int mode) { form.SetAnswerMode(mode); }

}  // namespace

void RunModes::ShowRunPosition(bool update) {
  host_->ShowQuestion(host_->Run().RunIndex, update, host_->PracticeMode());
}

void RunModes::ClearAnswerBoxForNext() {
  const RunModeControls& s = host_->Controls();
  host_->KeptAnswerText().clear();
  s.memoAns->clear();
  s.memoAns->document()->setModified(false);
  QPalette palette = s.memoAns->palette();
  const QColor colour = host_->Settings().AnswerBoxColour;
  palette.setColor(QPalette::Base, colour.isValid() ? colour : QColor(Qt::white));
  s.memoAns->setPalette(palette);
}

// ---------------------------------------------------------------------------
// The mode buttons.

void RunModes::DrawModeButtonCaption(QAbstractButton* button, bool lit) {
  const RunModeControls& s = host_->Controls();
  const QString text = button == s.bbKakunin   ? QStringLiteral("確 認")
                       : button == s.bbRensyuu ? QStringLiteral("練 習")
                                               : QStringLiteral("使い方");
  const QSize size(std::max(1, button->width() - 10), std::max(1, button->height() - 10));
  QPixmap glyph(size);
  glyph.fill(Qt::transparent);
  {
    QPainter p(&glyph);
    p.setFont(button->font());
    const QRect r(QPoint(0, 0), size);
    if (lit) {
      p.fillRect(r, Qt::yellow);
      p.setPen(Qt::magenta);
      static const int offsets[8][2] = {{-2, 0}, {-1, -1}, {-1, 1}, {0, -2}, {0, 2}, {1, -1}, {1, 1}, {2, 0}};
      for (const auto& o : offsets) p.drawText(r.translated(o[0], o[1]), Qt::AlignCenter, text);
      p.setPen(Qt::blue);
    } else {
      p.fillRect(r, QApplication::palette().color(QPalette::Window));
      p.setPen(Qt::black);
    }
    p.drawText(r, Qt::AlignCenter, text);
  }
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

void RunModes::bbKakuninClick(Sender sender) {
  const RunModeControls& s = host_->Controls();
  RunModesHost& course = *host_;
  TestRunState& run = host_->Run();
  LoadedTest& test = host_->Test();
  GuideServices& guide = *host_->Services().guide;
  // 1.
  endExcavationChance();
  ++ExcavationEnds;
  host_->ResetCharacterAnimation();
  // 2.
  if ((sender == Sender::Kakunin || sender == Sender::Rensyuu) && !TestOpen() && !editorHasQuestionLines()) {
    ShowNotice("テストを選択して下さい。");
    DrawModeButtonCaption(s.bbKakunin, false);
    s.btRensyuuKotae->hide();
    host_->FocusTestChoiceButton();
    return;
  }
  // 3. No sender: the auto-progress pause is over.
  if (sender == Sender::None) {
    s.imAutoKakurenPause->hide();
    return;
  }
  // 4.
  LeaveClockView();
  // 5.
  if (tmAutoKakuren->isActive() || !s.imAutoKakurenRestart->isHidden()) {
    tmAutoKakuren->stop();
    const bool paused = !s.imAutoKakurenRestart->isHidden();
    if (!AskYesNo("確練モードの自動進行を解除しますか。")) {
      if (!paused) tmAutoKakuren->start();
      return;
    }
    s.imAutoKakurenRestart->hide();
    StopAutoProgress();
  }
  // 6. The question being asked in a running test-mode run (abandoned here).
  bool check = host_->CheckMode();
  bool practice = host_->PracticeMode();
  const int S = s.udKakuninStart->value();
  const int E = s.udKakuninEnd->value();
  if (sender == Sender::Kakunin || sender == Sender::Editor) {
    check = !check;
    if (practice) run.RunIndex = check ? run.ShownQuestion - S + 1 : 0;
  } else {
    practice = !practice;
    if (!check) run.RunIndex = 0;
  }
  SyncModeFlags(check, practice);
  if (QuestionsAtHand()) {
    run.BuildRunQuestionList(S - 1, E - 1, test.noAnswerFlags, RulesOf(*host_), RandomOf(*host_));
    const int count = static_cast<int>(run.RunList.size());
    if (run.RunIndex < 0 || run.RunIndex >= count) run.RunIndex = 0;
  }
  // 7.
  if (practice && !check && QuestionsAtHand())
    run.RunIndex = run.SkipNoAnswerQuestions(run.RunIndex, test.noAnswerFlags);
  if (check) {
    // 8.
    DrawModeButtonCaption(s.bbKakunin, true);
    s.imTime->hide();
    if (practice) {
      course.SetMascotReaction(kMascotPracticeMode);
      DrawModeButtonCaption(s.bbRensyuu, true);
      s.btRensyuuKotae->setText(QStringLiteral("解答"));
      s.btRensyuuKotae->setProperty("tag", 0);
      s.btRensyuuKotae->show();
      SetAutoProgress();
      guide.WelcomeGuideStep(224, 2);
      guide.WelcomeGuideStep(16, 0);
      guide.WelcomeGuideStep(128, 3);
    } else {
      course.SetMascotReaction(kMascotCheckMode);
      DrawModeButtonCaption(s.bbRensyuu, false);
      s.btRensyuuKotae->hide();
      guide.WelcomeGuideStep(224, 2);
      guide.WelcomeGuideStep(16, 0);
      guide.WelcomeGuideStep(32, 3);
    }
    host_->PlaceQuestionPicture(true);
    s.MyGauge1->DisplayKind = GaugeDisplayKind::Point;
  } else {
    // 9.
    course.SetMascotReaction(kMascotPracticeMode);
    DrawModeButtonCaption(s.bbKakunin, false);
    s.imTime->show();
    host_->PlaceQuestionPicture(false);
    s.MyGauge1->DisplayKind = GaugeDisplayKind::Progress;
    if (practice) {
      DrawModeButtonCaption(s.bbRensyuu, true);
      s.btRensyuuKotae->setText(QStringLiteral("解答"));
      s.btRensyuuKotae->setProperty("tag", 0);
      s.btRensyuuKotae->show();
      course.ShowStopwatch();
      course.DrawTestClock();
      guide.WelcomeGuideStep(224, 2);
      guide.WelcomeGuideStep(16, 0);
      guide.WelcomeGuideStep(64, 3);
    } else {
      s.memoAns->viewport()->update();
      course.SetMascotReaction(kMascotTestMode);
      DrawModeButtonCaption(s.bbRensyuu, false);
      s.btRensyuuKotae->hide();
      TestModeRefusal = 0;
      const DataPaths& paths = host_->Paths();
      const bool inTests = IsPathInFolder(paths.TestsFolder, test.testPath, false);
      if (TestOpen() && PlayerChosen() && inTests) {
        const std::string target = test.testTarget.empty() ? "0" : test.testTarget;
        const int year = host_->CurrentUser().Year;
        const std::string yearName = year >= 0 && year < kYearCount ? YearNames[year] : "";
        const std::string playerName = host_->PlayerCaption();
        if (target != "0" && target != yearName && target != playerName)
          TestModeRefusal = 1;
        else if (editorHasUnsavedEdits())
          TestModeRefusal = 2;
        else if (IsPathInFolder(paths.HelpTestsFolder, test.testPath, false))
          TestModeRefusal = 3;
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
  // 10.
  host_->ResizeQuestionArea();
  ApplyRunMode();
}

void RunModes::ApplyRunMode() {
  const RunModeControls& s = host_->Controls();
  RunModesHost& course = *host_;
  TestRunState& run = host_->Run();
  LoadedTest& test = host_->Test();
  const bool check = host_->CheckMode();
  const bool practice = host_->PracticeMode();
  ValueGauge& gauge = *s.MyGauge1;
  if (check || practice) {
    // 1.
    SetAnswerMode(*host_, 1);
    course.KeptAnswerText().clear();
    s.memoAns->clear();
    course.AnswerBoxMouseDown();
    host_->ForgetAnswerFrames();
    if (!QuestionsAtHand() || run.RunList.empty()) {
      gauge.SetShowParam(false);
      gauge.SetShowScale(false);
      host_->ShowQuestionIndex(-1, -1);
      s.bbNext->hide();
      s.bbPrev->hide();
      s.pnKakunin->hide();
      return;
    }
    gauge.SetShowParam(true);
    gauge.SetShowScale(true);
    s.bbNext->show();
    s.bbPrev->setVisible(check);
    s.pnKakunin->show();
    const int S = s.udKakuninStart->value();
    const int count = static_cast<int>(run.RunList.size());
    if (run.TestPosition < 0) {
      if (gauge.ValuePos() < gauge.ValueRangeMin())
        run.RunIndex = 0;
      else if (gauge.ValuePos() > gauge.ValueRangeMax())
        run.RunIndex = count - 1;
      if (run.RunIndex < 0 || run.RunIndex >= count) run.RunIndex = 0;
      if (practice && !check) run.RunIndex = run.SkipNoAnswerQuestions(run.RunIndex, test.noAnswerFlags);
      SetIndexGauge(S + run.RunIndex);
      ShowRunPosition();
    } else {
      // A running test-mode run is abandoned: nothing is recorded, the clock
      // stops, and the question being asked stays on screen at its own place
      // in the new run list (the first place when it lies outside the range).
      // The run's lists were rebuilt for the new mode, so nothing of the old
      // run is read or written by position any more.
      const int position = run.TestPosition;
      const int question = position < static_cast<int>(run.OrderList.size())
                               ? run.OrderList[static_cast<std::size_t>(position)]
                               : -1;
      course.StopTestClock();
      run.CountChangeAllowed = 1;
      run.TestPosition = -1;
      int place = 0;
      for (int i = 0; i < count; ++i)
        if (run.RunList[static_cast<std::size_t>(i)] == question) {
          place = i;
          break;
        }
      if (check) {
        // Check mode shows position p as question S - 1 + p.
        const int E = s.udKakuninEnd->value();
        place = question >= S - 1 && question <= E - 1 ? question - (S - 1) : 0;
      }
      run.RunIndex = std::clamp(place, 0, count - 1);
      gauge.DisplayKind = check ? GaugeDisplayKind::Point : GaugeDisplayKind::Progress;
      SetIndexGauge(S + run.RunIndex);
      ShowRunPosition();
    }
    s.memoAns->setFocus();
    return;
  }
  // 2. Test mode.
  s.bbNext->hide();
  s.bbPrev->hide();
  s.pnKakunin->hide();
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
  // 3.
  course.StopTestClock();
  host_->Services().runRewards->ClearQuestionItems(true, run);
  host_->Services().runRewards->UpdateTitleAnimation();
}

void RunModes::SetIndexGauge(int value) {
  const RunModeControls& s = host_->Controls();
  ValueGauge& g = *s.MyGauge1;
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
    g.SetValueRangeMin(s.udKakuninStart->value() - 1);
    g.SetValueRangeMax(s.udKakuninEnd->value());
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
  AutoProgressTimes[0] = ask.questionSeconds == 0 ? 999 : ask.questionSeconds * 1000;
  AutoProgressTimes[1] = ask.answerSeconds == 0 ? 999 : ask.answerSeconds * 1000;
  const int phase = host_->Controls().btRensyuuKotae->property("tag").toInt() == 1 ? 1 : 0;
  tmAutoKakuren->setInterval(AutoProgressTimes[phase]);
  host_->SetAutoProgress(true, AutoProgressTimes[phase] == 999);
  tmAutoKakuren->start();
  return true;
}

void RunModes::StopAutoProgress() {
  tmAutoKakuren->stop();
  host_->SetAutoProgress(false, false);
}

void RunModes::tmAutoKakurenTimer() {
  const RunModeControls& s = host_->Controls();
  // The question view's click pauses the progress (the media layer clears
  // the running flag and shows the restart picture).
  if (!host_->AutoProgressRunning()) {
    tmAutoKakuren->stop();
    return;
  }
  const int tag = s.btRensyuuKotae->property("tag").toInt() == 1 ? 1 : 0;
  const bool waitsForSound = tag == 0 || host_->SoundRepeat() % 10 == 1;
  if (waitsForSound && questionSoundPlaying && questionSoundPlaying()) return;
  const int next = AutoProgressTimes[(tag + 1) % 2];
  tmAutoKakuren->setInterval(next > 0 ? next : 999);
  host_->SetAutoProgressWaiting(next == 999);
  btRensyuuKotaeClick();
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
  const int ask = test.askCount > 0 ? test.askCount : static_cast<int>(run.RunList.size());
  host_->ShowQuestionIndex(ask, ask);
  s.MyGauge1->SetValuePos(s.udKakuninStart->value() + ask - 1);
  course.DrawTestClock();
  course.ShowPracticeEnd();
  PrevNextMouseUp();
  host_->StopQuestionSound();
  run.BuildRunQuestionList(s.udKakuninStart->value() - 1, s.udKakuninEnd->value() - 1, test.noAnswerFlags,
                           RulesOf(*host_), RandomOf(*host_));
  run.RunIndex = run.RunList.empty() ? 0 : static_cast<int>(run.RunList.size()) - 1;
  course.DrawTestClock();
}

void RunModes::GoNextQuestion() {
  const RunModeControls& s = host_->Controls();
  TestRunState& run = host_->Run();
  LoadedTest& test = host_->Test();
  UpdatePracticeProgress();
  const int count = static_cast<int>(run.RunList.size());
  if (count == 0) return;
  if (host_->CheckMode()) {
    const int pos = s.MyGauge1->ValuePos();
    if (pos >= s.MyGauge1->ValueRangeMin() && pos <= s.MyGauge1->ValueRangeMax()) ++run.RunIndex;
    if (run.RunIndex < 0 || run.RunIndex > count - 1) run.RunIndex = 0;
  } else {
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
  UpdatePracticeProgress();
  const int count = static_cast<int>(run.RunList.size());
  if (count == 0) return;
  if (host_->CheckMode()) {
    const int pos = s.MyGauge1->ValuePos();
    if (pos >= s.MyGauge1->ValueRangeMin() && pos <= s.MyGauge1->ValueRangeMax()) --run.RunIndex;
    if (run.RunIndex < 0 || run.RunIndex > count - 1) run.RunIndex = count - 1;
  } else {
    for (int i = 0; i < count; ++i) {
      run.RunIndex = (run.RunIndex - 1 + count) % count;
      if (static_cast<std::size_t>(run.RunIndex) >= run.QuestionStates.size() ||
          run.QuestionStates[static_cast<std::size_t>(run.RunIndex)] < 16)
        break;
    }
  }
  ClearAnswerBoxForNext();
  ShowRunPosition();
}

void RunModes::bbNextMouseDown() {
  RepeatForward = true;
  if (!GaugeRangeIsWhole()) ApplyRunMode();
  tmPrevNext->setInterval(400);
  tmPrevNext->start();
}

void RunModes::bbPrevMouseDown() {
  RepeatForward = false;
  if (!GaugeRangeIsWhole()) ApplyRunMode();
  tmPrevNext->setInterval(400);
  tmPrevNext->start();
}

void RunModes::bbNextClick() {
  if (!GaugeRangeIsWhole()) ApplyRunMode();
  if (tmPrevNext->interval() == 400) GoNextQuestion();
  host_->Controls().memoAns->setFocus();
  tmPrevNext->setInterval(400);
  tmPrevNext->stop();
}

void RunModes::bbPrevClick() {
  if (!GaugeRangeIsWhole()) ApplyRunMode();
  if (tmPrevNext->interval() == 400) GoPrevQuestion();
  host_->Controls().memoAns->setFocus();
  tmPrevNext->setInterval(400);
  tmPrevNext->stop();
}

void RunModes::PrevNextMouseUp() {
  host_->Controls().memoAns->setFocus();
  tmPrevNext->setInterval(400);
  tmPrevNext->stop();
}

void RunModes::tmPrevNextTimer() {
  tmPrevNext->setInterval(100);
  if (RepeatForward)
    GoNextQuestion();
  else
    GoPrevQuestion();
}

void RunModes::ShowAllAnswers() {
  std::string text;
  for (const std::string& answer : host_->QuestionAnswers())
    text += MakePlainAnswer(answer, false, false, false) + " ";
  while (!text.empty() && text.back() == ' ') text.pop_back();
  host_->Controls().memoAns->setPlainText(QString::fromStdString(text));
}

void RunModes::btRensyuuKotaeClick() {
  const RunModeControls& s = host_->Controls();
  TestRunState& run = host_->Run();
  LoadedTest& test = host_->Test();
  QPushButton* button = s.btRensyuuKotae;
  const bool check = host_->CheckMode();
  const bool practice = host_->PracticeMode();
  const int tag = button->property("tag").toInt();
  auto showAnswers = [&] {
    // The position as check mode shows it: the answers visible.
    host_->ShowQuestion(run.RunIndex, true, false);
    button->setText(QStringLiteral("次へ"));
    button->setProperty("tag", 1);
    run.MarkAnswerShown(run.RunIndex);
  };
  if (check && practice) {
    if (tag == 1) {
      GoNextQuestion();
      s.memoAns->setFocus();
      return;
    }
    showAnswers();
    // The question moves to the current place of the run list.
    const int question = s.udKakuninStart->value() - 1 + run.RunIndex;
    auto it = std::find(run.RunList.begin(), run.RunList.end(), question);
    if (it != run.RunList.end() && run.RunIndex < static_cast<int>(run.RunList.size())) {
      const std::int32_t value = *it;
      run.RunList.erase(it);
      run.RunList.insert(run.RunList.begin() + run.RunIndex, value);
    }
  } else if (practice) {
    if (tag == 1) {
      ClearAnswerBoxForNext();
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
      s.memoAns->clear();
      button->setText(QStringLiteral("答え"));
      button->setProperty("tag", 0);
    } else {
      ShowAllAnswers();
      button->setText(QStringLiteral("消す"));
      button->setProperty("tag", 1);
    }
  }
  s.memoAns->setFocus();
}

// ---------------------------------------------------------------------------
// The range.

void RunModes::RangeAndShow(bool atStart) {
  const RunModeControls& s = host_->Controls();
  TestRunState& run = host_->Run();
  if (!TestOpen()) return;
  const bool check = host_->CheckMode();
  if (!check && !host_->PracticeMode()) return;
  const RangeShow r = run.SetRangeAndShow(s.udKakuninStart->value(), s.udKakuninEnd->value(), atStart, false,
                                          host_->Test().noAnswerFlags, RulesOf(*host_), RandomOf(*host_));
  SetIndexGauge(s.udKakuninStart->value() - 1 + r.gaugeValue);
  host_->ShowQuestion(r.position, true, host_->PracticeMode());
  if (!check) host_->DrawTestClock();
}

// ---------------------------------------------------------------------------
// The question count and order.

void RunModes::RebuildForCountOrOrder(bool setRangeAndShow, bool buildQuestionOrder) {
  const RunModeControls& s = host_->Controls();
  TestRunState& run = host_->Run();
  const LoadedTest& test = host_->Test();
  if (!TestOpen()) return;
  if (setRangeAndShow) {
    const RangeShow r = run.SetRangeAndShow(s.udKakuninStart->value(), s.udKakuninEnd->value(), true, true,
                                            test.noAnswerFlags, RulesOf(*host_), RandomOf(*host_));
    SetIndexGauge(s.udKakuninStart->value() - 1 + r.gaugeValue);
    host_->ShowQuestion(r.position, true, host_->PracticeMode());
    host_->DrawTestClock();
  } else if (buildQuestionOrder) {
    run.BuildQuestionOrder(test.noAnswerFlags, s.cbSyutudaiJun->isChecked(), RandomOf(*host_));
  } else {
    return;
  }
  const int listed = static_cast<int>(setRangeAndShow ? run.RunList.size() : run.OrderList.size());
  host_->ShowQuestionIndex(0, test.askCount > 0 ? std::min(test.askCount, listed) : listed);
}

void RunModes::cobSyutudaisuuChange(int index) {
  const RunModeControls& s = host_->Controls();
  LoadedTest& test = host_->Test();
  if (index < 0) return;
  const CountChangeResult r = QuestionCountChange(
      host_->Run(), index, s.cobSyutudaisuu->itemText(index).toStdString(), test.askCount,
      test.questionCountIndex, host_->PracticeMode(), host_->CheckMode(), host_->AnswerMode());
  if (!r.accepted) {
    const bool blocked = s.cobSyutudaisuu->blockSignals(true);
    s.cobSyutudaisuu->setCurrentIndex(r.restoreIndex);
    s.cobSyutudaisuu->blockSignals(blocked);
    return;
  }
  if (r.reloadRanking) host_->LoadRecordRanking();
  RebuildForCountOrOrder(r.setRangeAndShow, r.buildQuestionOrder);
  if (r.closeRecordsPage) host_->CloseRecordsPage();
}

void RunModes::cbSyutudaiJunClick() {
  const OrderChangeResult r =
      QuestionOrderClick(host_->PracticeMode(), host_->CheckMode(), host_->AnswerMode());
  if (r.reloadRanking) host_->LoadRecordRanking();
  RebuildForCountOrOrder(r.setRangeAndShow, r.buildQuestionOrder);
  if (r.closeRecordsPage) host_->CloseRecordsPage();
}

void RunModes::cbSyutudaiJunEnter() {
  if (!QuestionOrderMayTakeFocus(host_->ClockViewTag() != 0, host_->TestTimerActive()))
    host_->Controls().memoAns->setFocus();
}

void RunModes::SetRange(bool start, int value) {
  const RunModeControls& s = host_->Controls();
  const int n = std::max(1, static_cast<int>(host_->Test().questionTable.size()));
  QSpinBox* box = start ? s.udKakuninStart : s.udKakuninEnd;
  SetSpin(box, 1, n, std::clamp(value, 1, n));
}

void RunModes::udKakuninStartClick() {
  const RunModeControls& s = host_->Controls();
  const int S = s.udKakuninStart->value(), E = s.udKakuninEnd->value();
  if (E < S) SetSpin(s.udKakuninStart, s.udKakuninStart->minimum(), E, E);
  RangeAndShow(true);
}

void RunModes::udKakuninEndClick() {
  const RunModeControls& s = host_->Controls();
  const int S = s.udKakuninStart->value(), E = s.udKakuninEnd->value();
  if (E < S) SetSpin(s.udKakuninEnd, S, s.udKakuninEnd->maximum(), S);
  RangeAndShow(false);
}

void RunModes::edKakuninStartExit() {
  // The spin box's own edit keeps a number within its range; an emptied or
  // too large start becomes the gauge range's start again.
  const RunModeControls& s = host_->Controls();
  bool number = false;
  const int n = s.udKakuninStart->text().trimmed().toInt(&number);
  if (!number || n > s.udKakuninEnd->value())
    SetSpin(s.udKakuninStart, 1, s.udKakuninEnd->value(), s.MyGauge1->ValueRangeMin() + 1);
}

void RunModes::edKakuninEndExit() {
  const RunModeControls& s = host_->Controls();
  bool number = false;
  const int n = s.udKakuninEnd->text().trimmed().toInt(&number);
  if (!number || n < s.udKakuninStart->value())
    SetSpin(s.udKakuninEnd, s.udKakuninStart->value(), s.udKakuninEnd->maximum(),
            s.MyGauge1->ValueRangeMax());
}

void RunModes::MyGauge1MouseDown(Qt::MouseButton button, int x) {
  const RunModeControls& s = host_->Controls();
  TestRunState& run = host_->Run();
  const bool check = host_->CheckMode(), practice = host_->PracticeMode();
  if (button == Qt::RightButton && (check || practice)) {
    GaugeTag = s.MyGauge1->ValueAtX(x);
    s.MyGauge1->ShowMarkAt(GaugeTag);
    return;
  }
  if (button != Qt::LeftButton || !check || !TestOpen()) return;
  run.TestPosition = -1;
  const int v = s.MyGauge1->ValueAtX(x);
  GaugeTag = v;
  const int S = s.udKakuninStart->value(), E = s.udKakuninEnd->value();
  if (v < S - 1 || v > E) return;
  const int before = run.RunIndex;
  run.RunIndex = std::clamp(v - S + 1, 0, std::max(0, static_cast<int>(run.RunList.size()) - 1));
  ShowRunPosition();
  if (run.RunIndex != before) ClearAnswerBoxForNext();
}

void RunModes::MyGauge1MouseUp(Qt::MouseButton button, int x, QPoint popupAt, bool show) {
  const RunModeControls& s = host_->Controls();
  const bool check = host_->CheckMode(), practice = host_->PracticeMode();
  if (button != Qt::RightButton || !(check || practice) || !TestOpen()) return;
  const std::string word = RangeModeWord(check, practice);
  const int v = s.MyGauge1->ValueAtX(x) + 1;
  char buffer[160];
  std::snprintf(buffer, sizeof buffer, "（%d）を%s範囲の最初にする", v, word.c_str());
  pmRangeMin->setText(QString::fromUtf8(buffer));
  std::snprintf(buffer, sizeof buffer, "（%d）を%s範囲の最後にする", v, word.c_str());
  pmRangeMax->setText(QString::fromUtf8(buffer));
  const int n = static_cast<int>(host_->Test().questionTable.size());
  const bool whole = s.udKakuninStart->value() == 1 && s.udKakuninEnd->value() == n;
  pmRangeAll->setVisible(!whole);
  pmSepa->setVisible(!whole);
  if (show) PopupMenu2->popup(popupAt);
  s.MyGauge1->HideMark();
}

void RunModes::pmRangeMinClick() {
  const RunModeControls& s = host_->Controls();
  const int v = GaugeTag;
  if (v + 1 > s.udKakuninEnd->value()) {
    SetRange(false, v + 1);
    RangeAndShow(false);
  }
  SetRange(true, v + 1);
  RangeAndShow(true);
}

void RunModes::pmRangeMaxClick() {
  const RunModeControls& s = host_->Controls();
  const int v = GaugeTag;
  if (v + 1 < s.udKakuninStart->value()) {
    SetRange(true, v + 1);
    RangeAndShow(true);
  }
  SetRange(false, v + 1);
  RangeAndShow(false);
}

void RunModes::pmRangeAllClick() {
  const int n = static_cast<int>(host_->Test().questionTable.size());
  SetRange(false, n);
  RangeAndShow(false);
  SetRange(true, 1);
  RangeAndShow(true);
}

// ---------------------------------------------------------------------------
// Scrolling the question picture.

namespace {
bool MayScroll(RunModesHost& form) {
  if (form.CheckMode() || form.PracticeMode()) return true;
  return form.TestClockRunning() && form.ClockViewTag() != 1;
}
}  // namespace

void RunModes::ScrollQuestionDown() {
  if (MayScroll(*host_)) host_->ScrollQuestion(ScrollStep);
}

void RunModes::ScrollQuestionUp() {
  if (MayScroll(*host_)) host_->ScrollQuestion(-ScrollStep);
}

void RunModes::bbUpDownMouseDown(int tag) {
  tmUpDown->setInterval(400);
  tmUpDown->start();
  UpDownTag = tag;
}

void RunModes::bbUpDownClick(int tag) {
  const RunModeControls& s = host_->Controls();
  if (host_->ClockViewTag() == 1) return;
  if (tmUpDown->interval() == 400) {
    if (tag == 1)
      ScrollQuestionUp();
    else
      ScrollQuestionDown();
  }
  s.memoAns->setFocus();
  tmUpDown->setInterval(400);
  tmUpDown->stop();
}

void RunModes::bbUpDownMouseUp() {
  const RunModeControls& s = host_->Controls();
  if (TestOpen() || host_->ClockViewTag() == 1)
    s.memoAns->setFocus();
  else
    host_->FocusTestChoiceButton();
  tmUpDown->setInterval(400);
  tmUpDown->stop();
  UpDownTag = 0;
}

void RunModes::tmUpDownTimer() {
  tmUpDown->setInterval(50);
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
  ScreenEventFilter(RunModes& modes, const RunModeControls& screen, RunModesHost& host)
      : QObject(&modes), modes_(modes), screen_(screen), host_(host) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease && type != QEvent::FocusIn)
      return false;
    if (watched == screen_.MyGauge1) {
      if (event->type() == QEvent::MouseButtonPress) {
        auto* e = static_cast<QMouseEvent*>(event);
        modes_.MyGauge1MouseDown(e->button(), e->position().toPoint().x());
      } else if (event->type() == QEvent::MouseButtonRelease) {
        auto* e = static_cast<QMouseEvent*>(event);
        const QPoint at = screen_.MyGauge1->mapToGlobal(
            QPoint(e->position().toPoint().x() + 16, screen_.MyGauge1->height()));
        modes_.MyGauge1MouseUp(e->button(), e->position().toPoint().x(), at);
      }
    } else if (watched == screen_.cbSyutudaiJun && event->type() == QEvent::FocusIn) {
      modes_.cbSyutudaiJunEnter();
    } else if (watched == screen_.imAutoKakurenRestart && event->type() == QEvent::MouseButtonPress) {
      // The media layer restarts the progress; the timer follows its flag.
      QTimer::singleShot(0, &modes_, [this] {
        if (host_.AutoProgressRunning() && !modes_.tmAutoKakuren->isActive()) modes_.tmAutoKakuren->start();
      });
    }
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
  connect(s.bbKakunin, &QPushButton::clicked, this, [this] { bbKakuninClick(Sender::Kakunin); });
  connect(s.bbRensyuu, &QPushButton::clicked, this, [this] { bbKakuninClick(Sender::Rensyuu); });
  connect(s.btRensyuuKotae, &QPushButton::clicked, this, [this] { btRensyuuKotaeClick(); });
  // Click runs before the release's own handler (the release is handled
  // after the click in the same turn of the loop).
  connect(s.bbNext, &QToolButton::pressed, this, [this] { bbNextMouseDown(); });
  connect(s.bbNext, &QToolButton::clicked, this, [this] { bbNextClick(); });
  connect(s.bbNext, &QToolButton::released, this,
          [this] { QTimer::singleShot(0, this, [this] { PrevNextMouseUp(); }); });
  connect(s.bbPrev, &QToolButton::pressed, this, [this] { bbPrevMouseDown(); });
  connect(s.bbPrev, &QToolButton::clicked, this, [this] { bbPrevClick(); });
  connect(s.bbPrev, &QToolButton::released, this,
          [this] { QTimer::singleShot(0, this, [this] { PrevNextMouseUp(); }); });
  connect(s.bbUp, &QToolButton::pressed, this, [this] { bbUpDownMouseDown(1); });
  connect(s.bbUp, &QToolButton::clicked, this, [this] { bbUpDownClick(1); });
  connect(s.bbUp, &QToolButton::released, this,
          [this] { QTimer::singleShot(0, this, [this] { bbUpDownMouseUp(); }); });
  connect(s.bbDown, &QToolButton::pressed, this, [this] { bbUpDownMouseDown(2); });
  connect(s.bbDown, &QToolButton::clicked, this, [this] { bbUpDownClick(2); });
  connect(s.bbDown, &QToolButton::released, this,
          [this] { QTimer::singleShot(0, this, [this] { bbUpDownMouseUp(); }); });
  // The spin boxes: a step of the arrows is a click, and so is a typed
  // number once it is confirmed (no keyboard tracking); leaving the edit
  // puts an unusable text right.
  for (QSpinBox* box : {s.udKakuninStart, s.udKakuninEnd}) box->setKeyboardTracking(false);
  connect(s.udKakuninStart, &QSpinBox::valueChanged, this, [this] { udKakuninStartClick(); });
  connect(s.udKakuninEnd, &QSpinBox::valueChanged, this, [this] { udKakuninEndClick(); });
  connect(s.udKakuninStart, &QSpinBox::editingFinished, this, [this] { edKakuninStartExit(); });
  connect(s.udKakuninEnd, &QSpinBox::editingFinished, this, [this] { edKakuninEndExit(); });
  connect(s.cobSyutudaisuu, &QComboBox::currentIndexChanged, this,
          [this](int index) { cobSyutudaisuuChange(index); });
  connect(s.cbSyutudaiJun, &QCheckBox::clicked, this, [this] { cbSyutudaiJunClick(); });
  auto* filter = new ScreenEventFilter(*this, s, *host_);
  s.MyGauge1->installEventFilter(filter);
  s.cbSyutudaiJun->installEventFilter(filter);
  s.imAutoKakurenRestart->installEventFilter(filter);
  DrawModeButtonCaption(s.bbKakunin, false);
  DrawModeButtonCaption(s.bbRensyuu, false);
}

}  // namespace pm
