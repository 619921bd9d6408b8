// The end of a test-mode run: standing, sounds, rewards, the contest, and
// the clock strip's texts and alarm.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLocale>
#include <QPainter>
#include <QTemporaryDir>
#include <QTimer>
#include <random>

#include "SeededRandom.h"
#include "foundation/datastore/DataFileStore.h"
#include "testrun/ClockStrip.h"
#include "testrun/FileTime.h"
#include "testrun/PracticeEndWindow.h"
#include "testrun/RestTimeRewards.h"
#include "testrun/RunEnd.h"
#include "testrun/RunPictures.h"
#include "testrun/RunSounds.h"

namespace pm {
namespace {

using test::Seeded;

// A run of "me" on a file with the given lines, the file replaced by a
// stand-in that keeps the lines in memory.
struct EndFixture {
  std::vector<std::string> file;
  bool openFails = false;
  RestTimeRewardsStandIn rewards{Seeded(3)};
  std::vector<std::pair<int, std::string>> sent;
  RunEndInput input;

  EndFixture() {
    input.clockText = "00:45.0";
    input.firstTryCount = 3;
    input.itemHitCount = 3;
    input.askCount = 3;
    input.today = "26/12/14";
    input.timeOfDay = "10:00:00";
    input.year = 7;
    input.klass = 1;
    input.classLabel = "小１-1組";
    input.playerName = "me";
    input.title = "九九";
    input.testTarget = "0";
    input.contestTest = true;
  }
  // Calling this twice on one fixture is not a fresh start: file, sent and rewards keep what the
  // earlier call left, and file then holds the lines that call returned. The same seed repeats the
  // run's draws; the rewards draw from a source of their own.
  RunEndResult Finish(unsigned seed = 1) {
    RunEndServices s;
    s.rewards = &rewards;
    s.random = Seeded(seed);
    s.sendContest = [this](int kind, const std::string& text) { sent.push_back({kind, text}); };
    s.addRecord = [this](const RunEndInput& in, const std::string& line) {
      if (openFails) return AddRunResult{};
      AddRunResult r = AddRunRecordToLines(file, line, in.today, in.playerName, in.trims);
      file = r.lines;
      return r;
    };
    return FinishTestRun(input, s);
  }
};

// A rival's line in the record format: the time first, then 9999 minus each of the two hit counts,
// so 9997 means two hits. The fixture's run takes 00:45.0, so a rival at 00:40.0 is ahead of it.
std::string OtherLine(const std::string& time) {
  return time + ",9997,9997,0003,26/12/01,09:00:00,07,02,小１-2組 other";
}

TEST(RunEnd, TheFirstRunEverIsANewRecord) {
  // The recorder is not handed to the run: it collects the sounds played while it is in scope, so
  // it has to exist before Finish.
  RunSoundRecorder sounds;
  EndFixture f;
  const RunEndResult r = f.Finish();
  EXPECT_EQ(r.added.standing, RunStanding::NewRecord);
  // The hit counts are written as 9999 minus the count, so three hits give 9996 and more hits give
  // a smaller number. The asked count stays plain as 0003, and year and class are padded to two
  // digits.
  EXPECT_EQ(r.recordLine, "00:45.0,9996,9996,0003,26/12/14,10:00:00,07,01,小１-1組 me");
  EXPECT_EQ(r.recordCounts, "999699960003");
  EXPECT_EQ(r.mascotReaction, kMascotNewRecord);
  ASSERT_EQ(sounds.sounds.size(), 1u);
  EXPECT_EQ(sounds.sounds[0].fileName, kNewRecordSoundFile);
  EXPECT_EQ(sounds.sounds[0].resourceName, kBestSoundResource);
  EXPECT_EQ(sounds.sounds[0].way, RunSoundWay::BestPlayer);
  EXPECT_EQ(f.rewards.banners, std::vector<std::string>{"1"});
  ASSERT_EQ(f.rewards.news.size(), 1u);
  EXPECT_EQ(f.rewards.news[0].text, "「九九」で，新記録を達成");
  EXPECT_EQ(f.rewards.newsTalk[0].text, "テストで新記録達成～！");
  EXPECT_TRUE(r.finishKeyPending);
  // A record or a best goes to the contest only after the banner.
  EXPECT_TRUE(f.sent.empty());
  EXPECT_TRUE(f.rewards.contestAfterBanner);
  // Outside the contest folder the banner sends nothing.
  EndFixture g;
  g.input.contestTest = false;
  g.Finish();
  EXPECT_FALSE(g.rewards.contestAfterBanner);
}

// The one line in the file belongs to a faster rival, so the run is no new record, but with no
// earlier line of its own player it still counts as that player's best.
TEST(RunEnd, APlayersFirstRunBehindOthersIsAPersonalBestInContentOrder) {
  RunSoundRecorder sounds;
  EndFixture f;
  f.file = {OtherLine("00:40.0")};
  f.input.contentOrder = true;
  const RunEndResult r = f.Finish();
  EXPECT_EQ(r.added.standing, RunStanding::PersonalBest);
  EXPECT_EQ(r.mascotReaction, kMascotPersonalBest);
  EXPECT_EQ(sounds.sounds.at(0).fileName, kPersonalBestSoundFile);
  EXPECT_EQ(f.rewards.banners, std::vector<std::string>{"2"});
  EXPECT_EQ(f.rewards.news.at(0).text, "「九九」(内容順)で，自己記録を更新");
  EXPECT_EQ(f.rewards.newsTalk.at(0).text, "テストで自己ベストだ～");
  EXPECT_TRUE(f.sent.empty());
  EXPECT_TRUE(f.rewards.contestAfterBanner);
}

// The rival's 00:40.0 rules out a new record. The player's earlier line has the same time but 9996
// against the new 9997, that is three hits against two, so it is no personal best either. The
// equal time still sends the run to the contest, unlike the slower run in the next test.
TEST(RunEnd, EqualTimeWithFewerFirstTryHitsIsNeitherAndGoesToTheContest) {
  RunSoundRecorder sounds;
  EndFixture f;
  f.file = {OtherLine("00:40.0"), "00:45.0,9996,9996,0003,26/12/10,09:00:00,07,01,小１-1組 me"};
  f.input.firstTryCount = 2;
  f.input.itemHitCount = 2;
  const RunEndResult r = f.Finish();
  EXPECT_EQ(r.added.standing, RunStanding::Neither);
  EXPECT_EQ(r.mascotReaction, kMascotFinished);
  EXPECT_TRUE(sounds.sounds.empty());
  EXPECT_TRUE(f.rewards.banners.empty());
  EXPECT_EQ(f.rewards.animationFrames, 1);
  EXPECT_TRUE(r.resumeBgm);
  ASSERT_EQ(f.sent.size(), 1u);
  EXPECT_EQ(f.sent[0], (std::pair<int, std::string>{2, "00:45.0999799970003"}));

  // Outside the contest folder (or with the switch off) nothing is sent.
  EndFixture g;
  g.file = f.file;
  g.input.firstTryCount = 2;
  g.input.contestTest = false;
  g.Finish();
  EXPECT_TRUE(g.sent.empty());
}

// The player's earlier 00:40.0 beats 00:45.0, so the better hit count, 9996 against 9997, does not
// help: time is compared before hits.
TEST(RunEnd, ASlowerRunIsNeitherAndNotSent) {
  EndFixture f;
  f.file = {"00:40.0,9997,9997,0003,26/12/10,09:00:00,07,01,小１-1組 me"};
  const RunEndResult r = f.Finish();
  EXPECT_EQ(r.added.standing, RunStanding::Neither);
  EXPECT_TRUE(f.sent.empty());
}

TEST(RunEnd, AFailedOpenGivesNoSoundNoRewardAndNoPendingKey) {
  RunSoundRecorder sounds;
  EndFixture f;
  f.openFails = true;
  const RunEndResult r = f.Finish();
  EXPECT_EQ(r.added.standing, RunStanding::NotWritten);
  EXPECT_FALSE(r.finishKeyPending);
  EXPECT_EQ(r.mascotReaction, 0);
  EXPECT_TRUE(sounds.sounds.empty());
  EXPECT_TRUE(f.rewards.banners.empty());
  EXPECT_TRUE(f.rewards.news.empty());
  EXPECT_EQ(f.rewards.animationFrames, 0);
}

// Low draws give the high kinds. Target players widen the range for kind 3 on a new record: draw 3
// gives kind 2 without them and kind 3 with them. On a personal best they move draw 7 from kind 1
// to kind 2, and for Neither they change nothing at these draws.
TEST(RunEnd, RouletteKindTable) {
  struct Case {
    RunStanding standing;
    bool target;
    int kinds[4];  // kinds for the draws 0, 3, 7, 9
  } cases[] = {
      {RunStanding::NewRecord, false, {3, 2, 1, 1}},    {RunStanding::NewRecord, true, {3, 3, 2, 1}},
      {RunStanding::PersonalBest, false, {3, 2, 1, 1}}, {RunStanding::PersonalBest, true, {3, 2, 2, 1}},
      {RunStanding::Neither, false, {3, 1, 1, 1}},      {RunStanding::Neither, true, {3, 1, 1, 1}},
  };
  const int draws[4] = {0, 3, 7, 9};
  for (const Case& c : cases)
    for (int i = 0; i < 4; ++i) EXPECT_EQ(RouletteKindFor(c.standing, c.target, draws[i]), c.kinds[i]) << i;
  EXPECT_EQ(RouletteKindFor(RunStanding::Neither, false, 1), 2);
}

TEST(RunEnd, RouletteOddsOverManySeededRuns) {
  // New records with and without target players: the share of kind 3 is
  // 20 % without and 40 % with, with the gate open.
  for (bool target : {false, true}) {
    int kind3 = 0;
    const int n = 2000;
    // Each pass needs a new fixture: a second Finish on the old one would find the first run's
    // line and no longer be the first run ever. The seeds 0 to 1999 make the shares repeatable.
    for (int i = 0; i < n; ++i) {
      EndFixture f;
      f.input.testTarget = target ? "小３" : "0";
      if (f.Finish(static_cast<unsigned>(i)).rouletteKind == 3) ++kind3;
    }
    const double share = 100.0 * kind3 / n;
    // With 2000 runs the standard deviation of a 40 % share is about 1.1 points, so a margin of 4
    // leaves room for chance yet still tells 20 from 40.
    EXPECT_NEAR(share, target ? 40.0 : 20.0, 4.0) << target;
  }
}

TEST(RunEnd, TheRouletteGate) {
  EndFixture off;
  off.rewards.rouletteOff = true;
  RunEndResult r = off.Finish();
  EXPECT_EQ(r.rouletteKind, 0);
  EXPECT_EQ(r.rouletteSpins, 0);
  EXPECT_EQ(off.rewards.rouletteKind, 0);

  EndFixture closed;
  closed.rewards.roulettePercent = 0;
  EXPECT_EQ(closed.Finish().rouletteKind, 0);

  EndFixture open;
  open.rewards.roulettePercent = 100;
  r = open.Finish();
  EXPECT_GE(r.rouletteKind, 1);
  EXPECT_EQ(open.rewards.rouletteKind, r.rouletteKind);
  EXPECT_EQ(open.rewards.rouletteSpins, r.rouletteSpins);
}

TEST(RunEnd, TheRecordGoesIntoTheRealFile) {
  QTemporaryDir dir;
  // The setting lives in the shared data store and outlasts this test, so it is put back after the
  // run.
  DataStore().MarkerCheckOff = true;
  EndFixture f;
  f.input.recordPath = dir.filePath("k_3.txt").toStdString();
  // addRecord and sendContest are left unset here, so FinishTestRun has to write recordPath by
  // itself.
  RunEndServices s;
  s.rewards = &f.rewards;
  s.random = Seeded(1);
  const RunEndResult r = FinishTestRun(f.input, s);
  DataStore().MarkerCheckOff = false;
  EXPECT_EQ(r.added.standing, RunStanding::NewRecord);
  EXPECT_EQ(ReadRawFile(f.input.recordPath), r.recordLine + "\r\n");
}

TEST(ClockStrip, ClockTexts) {
  struct Case {
    std::uint32_t ms;
    bool cap;
    const char* text;
  } cases[] = {
      {0, true, "00:00.0"},
      {65300, true, "01:05.3"},
      {3599999, true, "59:59.9"},
      {(61 * 60 + 5) * 1000 + 300, true, "59:59.9"},   // a test run of an hour or more stops there
      {(61 * 60 + 5) * 1000 + 300, false, "01:05.3"},  // the clock view's stopwatch starts again
      {0xFFFFFFFFu, true, "59:59.9"},
  };
  for (const Case& c : cases) EXPECT_EQ(ClockTextFromElapsed(c.ms, c.cap), c.text) << c.ms;
  EXPECT_EQ(ClockTimeOfDay(QTime(0, 5)), "12:05 AM");
  EXPECT_EQ(ClockTimeOfDay(QTime(13, 7)), "01:07 PM");
}

TEST(ClockStrip, StopwatchTextsByModeAndAttempts) {
  TestRunState run;
  run.QuestionStates = {0, 0, 0, 0};
  EXPECT_EQ(ShowStopwatch(run, false, false).text, "00:00.0");
  const StopwatchView banner = ShowStopwatch(run, false, true);
  EXPECT_EQ(banner.text, "☆ 練習スタート ☆");
  EXPECT_TRUE(banner.sentenceFont);
  // Untried questions stay out of the percentage: 0x20 is right and 0x02 is missed, while the
  // untouched 0 and the answerless 0x80 do not count, so one of two gives 50%. In the next list
  // 0x10, right in a later round, counts as tried but not as right, so three of four gives 75%.
  run.QuestionStates = {0x20, 0x02, 0, 0x80};
  EXPECT_EQ(ShowStopwatch(run, false, true).text, "50%");
  run.QuestionStates = {0x20, 0x20, 0x20, 0x10};
  EXPECT_EQ(ShowStopwatch(run, true, true).text, "75%");
  EXPECT_EQ(SelectPromptText(true, false), "[テスト選択]ボタンで，テストを選択して下さい。");
  EXPECT_EQ(SelectPromptText(false, true), "[プレイヤー選択]ボタンで，プレイヤーを選択して下さい。");
  EXPECT_EQ(SelectPromptText(false, false), "上のボタンで，プレイヤーとテストを選択して下さい。");
}

// A partial entry is valid as long as it can still become a time. The flag picks the form: minutes
// and seconds when true, hours and minutes when false. So 6 cannot begin the minutes, 2 cannot
// begin an hour in 12-hour form, and 0160 fails on its 60 seconds.
TEST(ClockStrip, AlarmDigitsAndConversion) {
  EXPECT_TRUE(IsValidAlarmDigits("", true));
  EXPECT_TRUE(IsValidAlarmDigits("5959", true));
  EXPECT_FALSE(IsValidAlarmDigits("6", true));
  EXPECT_TRUE(IsValidAlarmDigits("１２", false));  // full-width digits count
  EXPECT_FALSE(IsValidAlarmDigits("2", false));
  EXPECT_FALSE(IsValidAlarmDigits("0160", true));

  ClockAlarm a;
  const QTime now(10, 20, 30);
  for (char c : std::string("0010")) EXPECT_TRUE(a.TypeDigit(c, now));
  EXPECT_FALSE(a.TypeDigit('1', now));
  EXPECT_EQ(a.stopwatchAlarm, "00:10");
  EXPECT_EQ(a.clockAlarm, "10:20");  // 10:20:00 + 10 s, in 12-hour form

  ClockAlarm c;
  c.stopwatchMode = false;
  for (char ch : std::string("1050")) c.TypeDigit(ch, now);
  EXPECT_EQ(c.clockAlarm, "10:50");
  // From 10:20 to 10:50 is 30 minutes; the 30 seconds of the current time are left out, otherwise
  // this would be 29:30.
  EXPECT_EQ(c.stopwatchAlarm, "30:00");
  ClockAlarm far;
  far.stopwatchMode = false;
  for (char ch : std::string("1230")) far.TypeDigit(ch, QTime(10, 0));
  // Two and a half hours do not fit the stopwatch form, so this alarm is held at 59:59 while the
  // saved clock alarm keeps the typed time.
  EXPECT_EQ(far.stopwatchAlarm, "59:59");
  EXPECT_EQ(far.savedClockAlarm, "12:30");
}

TEST(ClockStrip, TheStopwatchAlarmRingsEightTimesFromItsMoment) {
  ClockAlarm a;
  a.stopwatchAlarm = "00:10";
  a.stopwatchState = 1;
  RunSoundRecorder sounds;
  int rings = 0;
  // Steps through 30 seconds in tenths. The alarm time is reached at step 100 and many steps
  // follow, so it is the ring count that stops the ringing after eight.
  for (int tenth = 0; tenth < 300; ++tenth) {
    const std::string text = ClockTextFromElapsed(static_cast<std::uint32_t>(tenth) * 100, false);
    if (a.ShouldRing(text, true)) {
      const bool started = PlayRunSound("", kAlarmSoundResource, RunSoundWay::AsyncNoStop);
      a.CountRing(started);
      ++rings;
    }
    if (tenth < 100) EXPECT_EQ(rings, 0);
  }
  EXPECT_EQ(rings, 8);
  EXPECT_EQ(sounds.sounds.size(), 8u);
  EXPECT_EQ(sounds.sounds[0].resourceName, "PIN2");
  // A direct call never rings.
  ClockAlarm b = a;
  // Clears the used-up count, so that the refusal comes from the false flag and not from the eight
  // rings already made.
  b.ringCount = 0;
  EXPECT_FALSE(b.ShouldRing("00:10.0", false));
}

TEST(ClockStrip, AClockAlarmRingsOnlyDuringItsMinute) {
  ClockAlarm a;
  a.stopwatchMode = false;
  a.clockAlarm = "10:50";
  a.stopwatchState = 1;
  EXPECT_FALSE(a.ShouldRing("10:49 AM", true));
  EXPECT_TRUE(a.ShouldRing("10:50 AM", true));
  a.CountRing(true);
  EXPECT_FALSE(a.ShouldRing("10:51 AM", true));
}

TEST(RunPictures, OutlinedTextInOneColourIsTwoPixelsWiderEachSide) {
  QFont font;
  font.setPixelSize(30);
  auto inkSpan = [](const QImage& img) {
    int left = img.width(), right = -1;
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x)
        if (qRed(img.pixel(x, y)) < 128) {
          left = std::min(left, x);
          right = std::max(right, x);
        }
    return std::pair<int, int>(left, right);
  };
  QImage plain(200, 60, QImage::Format_RGB32);
  plain.fill(Qt::white);
  {
    QPainter p(&plain);
    p.setFont(font);
    p.setPen(Qt::black);
    // drawText takes the baseline, DrawOutlinedText the top of the text, so adding the ascent puts
    // both at the same height.
    p.drawText(50, 10 + QFontMetrics(font).ascent(), QStringLiteral("IHI"));
  }
  QImage outlined(200, 60, QImage::Format_RGB32);
  outlined.fill(Qt::white);
  DrawOutlinedText(outlined, font, 50, 10, "IHI", Qt::black, Qt::black);
  const auto a = inkSpan(plain), b = inkSpan(outlined);
  EXPECT_EQ(b.first, a.first - 2);
  EXPECT_EQ(b.second, a.second + 2);
}

TEST(RunPictures, FramedTitleAndPlainLength) {
  // The image starts uninitialised, so the white corner pixel has to come from the drawing itself.
  QImage picture(300, 100, QImage::Format_RGB32);
  const int below = DrawFramedTitle(picture, "ＭＳ Ｐゴシック", 15, "回答らんが入力待ちになっていません",
                                    0xFFFFFF, 0xFF0000, 0xFFFF00, 20);
  EXPECT_GT(below, 20 + 8);
  EXPECT_EQ(QColor(picture.pixel(0, 0)), QColor(Qt::white));          // the whole picture filled
  EXPECT_EQ(QColor(picture.pixel(150, below - 3)), QColor(Qt::red));  // inside the box
  // Brackets, the {RET} tag and the line break are not counted, and characters count rather than
  // bytes: 3 + 1 + 3 + 5 gives 12.
  EXPECT_EQ(PlainTextLength("[りんご]は{RET}英語で\r\n[apple]"), 12);
}

TEST(PracticeEnd, LevelsAndTexts) {
  // The level comes from the rounded percentage. 199 of 200 is 99.5, rounded to 100 and level 6;
  // 189 of 200 is 94.5, rounded to 94 and level 4, where 95 would give level 5. No attempts at all
  // give level 1.
  struct Case {
    int right, attempted, level;
  } cases[] = {{0, 0, 1},   {10, 10, 6}, {19, 20, 5},   {17, 20, 4},  {15, 20, 3},
               {12, 20, 2}, {11, 20, 1}, {199, 200, 6}, {189, 200, 4}};  // halves to even
  for (const Case& c : cases)
    EXPECT_EQ(PracticeLevel(c.right, c.attempted), c.level) << c.right << "/" << c.attempted;
  const PracticeEndView v = CompletedPracticeView("75%", 3, 4);
  EXPECT_EQ(v.caption, "練習完了");
  EXPECT_EQ(v.line2, "正解率 75%");
  EXPECT_EQ(v.line3, "3問正解/4問");
  EXPECT_EQ(WrongAnswerEndView().heading, "ま ち が い 終 了 ！");
}

TEST(PracticeEnd, TheWindowAnimatesACompletedPracticeAndStopsOnEsc) {
  PracticeEndWindow form;
  std::vector<QImage> mascots(12, QImage(70, 70, QImage::Format_RGB32));
  for (int i = 0; i < 12; ++i) mascots[i].fill(QColor(i * 20, 100, 200 - i * 10));
  form.Prepare(CompletedPracticeView("100%", 4, 4), "ＭＳ Ｐゴシック", QColor(0xFF, 0xFF, 0xE0), mascots, {});
  EXPECT_EQ(form.windowTitle(), QStringLiteral("練習完了"));
  // Six mascots of 70 pixels, 10 pixels apart, with no gap after the last: 470.
  EXPECT_EQ(form.Frames[0].width(), 6 * 80 - 10);
  EXPECT_TRUE(form.frameTimer->isActive());
  form.frameTimerTick();
  const QImage first = form.Banner.copy();
  form.frameTimerTick();
  EXPECT_NE(first, form.Banner);  // the two frames take turns
  // The trophies of level 6 beside the texts.
  EXPECT_NE(QColor(form.Banner.pixel(20 + 17, 50 + 20)), QColor(0xFF, 0xFF, 0xE0));
  form.show();
  QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(&form, &esc);
  EXPECT_FALSE(form.frameTimer->isActive());
  EXPECT_FALSE(form.isVisible());
}

TEST(PracticeEnd, TheWrongAnswerEndIsStillWithTearDrops) {
  PracticeEndWindow form;
  std::vector<QImage> mascots(12, QImage(70, 70, QImage::Format_RGB32));
  for (QImage& m : mascots) m.fill(Qt::green);
  form.Prepare(WrongAnswerEndView(), "ＭＳ Ｐゴシック", QColor(Qt::magenta), mascots, [](int) { return 1; });
  EXPECT_FALSE(form.frameTimer->isActive());
  EXPECT_EQ(form.Frames[0].width(), 270);
  // A tear drop beside the first mascot.
  EXPECT_NE(QColor(form.Frames[0].pixel(65 + 10, 10 + 22)), QColor(Qt::green));
  form.frameTimerTick();
  const QImage still = form.Banner.copy();
  form.frameTimerTick();
  EXPECT_EQ(still, form.Banner);
}

TEST(FileTime, FixedSeparatorsAndAMissingFileLeavesTheText) {
  QTemporaryDir dir;
  const QString path = dir.filePath("t.txt");
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("x");
  file.close();
  const QDateTime when(QDate(2026, 3, 4), QTime(5, 6, 7));
  ASSERT_TRUE(file.open(QIODevice::ReadWrite));
  ASSERT_TRUE(file.setFileTime(when, QFileDevice::FileModificationTime));
  file.close();
  std::string out = "kept";
  FormatFileTime(path.toStdString(), FileTimeKind::LastWrite, out, true);
  EXPECT_EQ(out, "26/03/04 05:06:07");
  FormatFileTime(path.toStdString(), FileTimeKind::LastWrite, out, false);
  EXPECT_EQ(out, "260304050607");
  // The locale's separators never appear.
  const QLocale saved;
  QLocale::setDefault(QLocale(QLocale::German));
  FormatFileTime(path.toStdString(), FileTimeKind::LastWrite, out, true);
  QLocale::setDefault(saved);
  EXPECT_EQ(out, "26/03/04 05:06:07");
  out = "kept";
  FormatFileTime(dir.filePath("missing.txt").toStdString(), FileTimeKind::LastWrite, out, true);
  EXPECT_EQ(out, "kept");
}

}  // namespace
}  // namespace pm
