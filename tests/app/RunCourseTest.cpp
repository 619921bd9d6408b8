// The course of a run on the main window, driven with keys: the test-mode
// start screen, answering, the end of a run with its record line, the
// wrong-answer end, a practice run, a refused test, the clock strip and the
// clock view's alarm.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "app/MainWindow.h"
#include "app/QuestionDisplay.h"
#include "app/RunWindowSupport.h"
#include "foundation/controls/ValueGauge.h"
#include "foundation/datastore/DataFileStore.h"
#include "foundation/platform/Messages.h"
#include "foundation/text/Cp932.h"
#include "markup/TestLoader.h"
#include "rewards/MainRewards.h"
#include "rewards/roulette/RouletteWindow.h"
#include "settings/SettingsFile.h"
#include "support/TestSupport.h"
#include "testrun/PracticeEndWindow.h"
#include "testrun/RunSounds.h"

namespace pm {
namespace {

using runtest::kKey;
using runtest::RecordingExchange;
using runtest::RunWindow;

TEST(RunCourse, StartScreenWaitsForEnter) {
  RunWindow w;
  w.Course().ShowTestModeStart(false);
  EXPECT_EQ(w.Course().AnswerBoxState.Mode, 2);
  EXPECT_EQ(w.form->Mode().answerMode, 2);
  EXPECT_EQ(w.Course().ClockText, "00:00.0");
  EXPECT_EQ(w.form->Run().TestPosition, -1);
  EXPECT_EQ(w.form->Run().OrderList.size(), 3u);
  EXPECT_EQ(w.Course().MascotReaction, kMascotStartScreen);
  EXPECT_TRUE(w.Box()->isReadOnly());
  EXPECT_GT(w.form->Run().TestTextLength, 0);
  // The key guide: the blue title row and the yellow key boxes.
  const QImage& view = w.Screen().QuestionViewPicture();
  bool blue = false, yellow = false;
  for (int x = 0; x < view.width(); ++x) {
    for (int y = 20; y < 50; ++y)
      blue = blue || QColor(view.pixel(x, y)).blue() > 200 && QColor(view.pixel(x, y)).red() < 80;
    yellow = yellow || QColor(view.pixel(x, 62)) == QColor(Qt::yellow);
  }
  EXPECT_TRUE(blue);
  EXPECT_TRUE(yellow);
}

TEST(RunCourse, ThreeRightAnswersWriteOneRecordLine) {
  RunSoundRecorder sounds;
  RunWindow w;
  w.Course().ShowTestModeStart(false);
  w.Enter();  // the run starts
  EXPECT_EQ(w.Course().AnswerBoxState.Mode, 1);
  EXPECT_TRUE(w.Course().tmTest->isActive());
  EXPECT_FALSE(w.Box()->isReadOnly());
  for (int i = 0; i < 2; ++i) {
    w.Type(w.RightAnswer());
    w.Enter();
  }
  w.tick += 65300;  // the last tick of the clock before the last answer
  w.Course().tmTestTimer();
  w.Type(w.RightAnswer());
  QTest::keyPress(w.Box(), Qt::Key_Return);
  EXPECT_FALSE(w.Course().tmTest->isActive());
  EXPECT_EQ(w.Course().AnswerBoxState.Mode, 3);
  EXPECT_EQ(w.form->Run().FirstTryCount, 3);
  ASSERT_TRUE(w.RecordExists());
  EXPECT_EQ(test::ReadBytes(w.RecordPath()),
            Utf8ToCp932("01:05.3,9996,9996,0003,26/12/14,10:20:30,01,01,小１-１組 たろう\r\n"));
  EXPECT_EQ(w.Course().MascotReaction, kMascotNewRecord);
  EXPECT_TRUE(w.Course().FinishKeyPending);
  EXPECT_EQ(w.Screen().recordCombo->itemText(0).toStdString(), "１位 01:05.3  小１-１組 たろう  26/12/14");
  // Two right sounds are off by default in test mode; the record sound plays.
  ASSERT_FALSE(sounds.sounds.empty());
  EXPECT_EQ(sounds.sounds.back().fileName, kNewRecordSoundFile);
  // The key-up of the ending key puts the focus on the test choice.
  QTest::keyRelease(w.Box(), Qt::Key_Return);
  EXPECT_FALSE(w.Course().FinishKeyPending);
  EXPECT_EQ(QApplication::focusWidget(), w.Screen().testChoiceButton);
  // <Enter> after the run moves the focus to the test choice again and
  // records nothing more.
  w.Enter();
  EXPECT_EQ(QApplication::focusWidget(), w.Screen().testChoiceButton);
  EXPECT_EQ(ReadRawFile(w.RecordPath()).size(),
            std::string("01:05.3,9996,9996,0003,26/12/14,10:20:30,01,01,小１-１組 たろう\r\n").size());
}

// A new record on a test of the contest folder goes to the contest once the
// banner has ended; elsewhere, or with the contest switch off, nothing goes.
TEST(RunCourse, ANewRecordOnAContestTestIsSentAfterTheBanner) {
  struct Case {
    const char* folder;
    bool contestSwitch;
    bool sent;
  };
  for (const Case& c : {Case{"90 全国大会", true, true}, Case{"90 全国大会/九九", true, true},
                        Case{"90 全国大会", false, false}, Case{"10 さんすう", true, false}}) {
    SCOPED_TRACE(c.folder);
    RunSoundRecorder sounds;
    MessageTestHook boxes;
    RunWindow w("0", c.folder);
    w.form->State().Settings.ContestTests = c.contestSwitch;
    w.Course().ShowTestModeStart(false);
    w.Enter();
    for (int i = 0; i < 3; ++i) {
      w.Type(w.RightAnswer());
      w.Enter();
    }
    ASSERT_EQ(w.Course().MascotReaction, kMascotNewRecord);
    auto* rewards = dynamic_cast<MainRewards*>(w.form->Services().runRewards.get());
    ASSERT_NE(rewards, nullptr);
    ASSERT_NE(rewards->Animation(), nullptr);
    // The roulette chance the run may have won is closed at once.
    rewards->rouletteShowModal = [](RouletteWindow& roulette) { roulette.close(); };
    // Nothing goes before the banner has ended.
    EXPECT_TRUE(w.exchange->sent.empty());
    for (int i = 0; i < 1000 && rewards->BannerRunning(); ++i) rewards->tmNewRecordTimer();
    ASSERT_FALSE(rewards->BannerRunning());
    for (int i = 0; i < 5; ++i) rewards->Animation()->tmAnimeTimer();
    if (c.sent) {
      ASSERT_EQ(w.exchange->sent.size(), 1u);
      EXPECT_EQ(w.exchange->sent[0].first, 2);
      EXPECT_EQ(w.exchange->sent[0].second, w.Course().ClockText + "999699960003");
    } else {
      EXPECT_TRUE(w.exchange->sent.empty());
    }
  }
}

TEST(RunCourse, WrongThenRightGivesNoFirstTryHitAndOneMistake) {
  RunSoundRecorder sounds;
  RunWindow w;
  w.Course().ShowTestModeStart(false);
  w.Enter();
  w.Type(w.WrongAnswer());
  w.Enter();
  EXPECT_TRUE(w.Screen().AnswerShowsWrongColour());
  EXPECT_EQ(w.Course().MascotReaction, kMascotWrong);
  ASSERT_EQ(sounds.sounds.size(), 1u);
  EXPECT_EQ(sounds.sounds[0].fileName, kWrongSoundFile);
  // <Enter> on the fuchsia box only clears it: the question stays.
  w.Enter();
  EXPECT_TRUE(w.Box()->toPlainText().isEmpty());
  EXPECT_FALSE(w.Screen().AnswerShowsWrongColour());
  EXPECT_EQ(w.form->Run().TestPosition, 0);
  // Missed again, then right: still one mistake and no first-try hit.
  w.Type(w.WrongAnswer());
  w.Enter();
  w.Enter();
  w.Type(w.RightAnswer());
  w.Enter();
  EXPECT_EQ(w.form->Run().TestPosition, 1);
  EXPECT_EQ(w.form->Run().FirstTryCount, 0);
  EXPECT_EQ(w.form->Run().MistakeCount, 1);
  EXPECT_EQ(w.form->Run().QuestionStates[0], 0x0B);
}

TEST(RunCourse, EndOnWrongAnswerEndsWithTheWrongAnswerWindowAndNoRecord) {
  RunWindow w("100");
  ASSERT_TRUE(w.form->Test().endOnWrongAnswer);
  w.Course().ShowTestModeStart(false);
  w.Enter();
  w.Type(w.WrongAnswer());
  w.Enter();
  EXPECT_EQ(w.practiceEnds, std::vector<std::string>{"まちがい終了"});
  EXPECT_EQ(w.Course().AnswerBoxState.Mode, 3);
  EXPECT_FALSE(w.Course().tmTest->isActive());
  EXPECT_EQ(w.form->Run().MistakeCount, 1);
  EXPECT_FALSE(w.RecordExists());
  EXPECT_EQ(QApplication::focusWidget(), w.Screen().testChoiceButton);
}

TEST(RunCourse, APracticeRunGoesRoundAndEnds) {
  RunSoundRecorder sounds;
  RunWindow w;
  w.form->Mode().practiceMode = true;
  TestRunState& run = w.form->Run();
  RunListRules rules;
  rules.practiceMode = true;
  rules.contentOrder = true;
  rules.lastCountItem = true;
  run.SetRangeAndShow(1, 3, true, false, w.form->Test().noAnswerFlags, rules, [](int) { return 0; });
  w.Course().AnswerBoxState.Mode = 1;
  w.Screen().Display().ShowQuestion(w.Course().AnswerList, run.RunIndex, true, true);
  w.Course().DrawTestClock();
  EXPECT_EQ(w.Course().ClockText, "☆ 練習スタート ☆");
  const char* answers = "257";
  // The first question missed once, then every question right.
  w.Type("9");
  w.Enter();
  EXPECT_EQ(w.Course().ClockText, " 0%");  // "%2.0f%%"
  w.Enter();                               // clears the fuchsia box
  for (int i = 0; i < 20 && w.practiceEnds.empty(); ++i) {
    w.Type(std::string(1, answers[run.RunList.at(run.RunIndex)]));
    w.Enter();
  }
  EXPECT_EQ(w.practiceEnds, std::vector<std::string>{"練習完了"});
  EXPECT_EQ(w.practiceEndLines, std::vector<std::string>{"2問正解/3問"});
  // A new round: every position open again.
  EXPECT_EQ(run.CountQuestionStates(0, false), 3);
  EXPECT_FALSE(w.RecordExists());
}

TEST(RunCourse, TypingIntoARefusedTestStartsAndRecordsNothing) {
  RunWindow w;
  // Test mode without its start screen (test mode refused): Mode 0.
  w.form->Run().BuildQuestionOrder(w.form->Test().noAnswerFlags, true, [](int) { return 0; });
  w.Box()->setReadOnly(false);
  for (const char* a : {"2", "5", "7"}) {
    w.Type(a);
    w.Enter();
  }
  EXPECT_FALSE(w.Course().tmTest->isActive());
  EXPECT_EQ(w.form->Run().TestPosition, -1);
  EXPECT_FALSE(w.RecordExists());
}

TEST(RunCourse, AnHourLongRunStopsAt595999) {
  RunWindow w;
  w.Course().ShowTestModeStart(false);
  w.Enter();
  w.tick += (61 * 60 + 5) * 1000 + 300;
  w.Course().tmTestTimer();
  EXPECT_EQ(w.Course().ClockText, "59:59.9");
}

TEST(RunCourse, TheClockViewAlarmRingsEightTimes) {
  RunSoundRecorder sounds;
  RunWindow w;
  w.Screen().bbSW->setProperty("tag", 1);
  w.Box()->setReadOnly(false);
  w.Type("0010");
  EXPECT_EQ(w.Course().Alarm.stopwatchAlarm, "00:10");
  w.Enter();  // the stopwatch starts
  EXPECT_EQ(w.Course().Alarm.stopwatchState, 1);
  for (int tenth = 0; tenth < 300; ++tenth) {
    w.tick += 100;
    w.Course().tmTestTimer(true);
  }
  int pins = 0;
  for (const RecordedSound& s : sounds.sounds) pins += s.resourceName == kAlarmSoundResource;
  EXPECT_EQ(pins, 8);
  // The clock view's stopwatch goes past the hour.
  w.tick += 3600 * 1000;
  w.Course().tmTestTimer(true);
  EXPECT_EQ(w.Course().ClockText, "00:30.0");
  w.Enter();  // stops
  EXPECT_EQ(w.Course().Alarm.stopwatchState, 2);
  EXPECT_FALSE(w.Course().tmTest->isActive());
}

TEST(RunCourse, LeavingTheBoxShowsTheNoticeAndComingBackRestoresTheText) {
  RunWindow w;
  w.Course().ShowTestModeStart(false);
  w.Enter();
  w.Type("12");
  w.Screen().testChoiceButton->setFocus();
  EXPECT_EQ(w.Course().AnswerBoxState.Text, "12");
  EXPECT_TRUE(w.Box()->toPlainText().isEmpty());
  auto* notice = w.Box()->findChild<QLabel*>(QStringLiteral("memoAnsNotice"));
  ASSERT_NE(notice, nullptr);
  EXPECT_TRUE(notice->isVisible());
  w.Box()->setFocus();
  EXPECT_EQ(w.Box()->toPlainText().toStdString(), "12");
  EXPECT_FALSE(notice->isVisible());
}

TEST(TestChoice, CancelAtTheSaveQuestionOpensNoWindow) {
  RunWindow w;
  int shown = 0;
  std::string asked;
  w.form->TestChoice().confirmSaveIfModified = [&](const std::string& q, bool) {
    asked = q;
    return 2;
  };
  w.form->TestChoice().showTestSelection = [&] {
    ++shown;
    return std::optional<std::string>();
  };
  w.form->TestChoice().TestChoiceClicked();
  EXPECT_EQ(shown, 0);
  EXPECT_EQ(asked, "編集中のテストが変更されています。テストを保存しますか。");
  EXPECT_EQ(w.form->Test().testPath, w.testPath);
}

TEST(TestChoice, CancelInTheSelectionGivesTheFocusBackToAWaitingBox) {
  RunWindow w;
  w.Course().ShowTestModeStart(false);
  w.Screen().btPlayer->setFocus();
  // The selection window is cancelled (the window itself is tested with the
  // test selection).
  w.form->TestChoice().showTestSelection = [] { return std::optional<std::string>(); };
  w.form->TestChoice().TestChoiceClicked();
  EXPECT_EQ(QApplication::focusWidget(), w.Box());
  EXPECT_EQ(w.Course().AnswerBoxState.Mode, 2);
}

TEST(TestChoice, ChoosingAGivenTestOpensItAtTheStartScreenWithTheWholeRange) {
  RunWindow w;
  w.form->TestChoice().showTestSelection = [&] { return std::optional<std::string>(w.testPath); };
  w.Screen().checkRangeStartSpin->setValue(2);
  w.Screen().checkRangeEndSpin->setValue(2);
  w.form->TestChoice().TestChoiceClicked();
  EXPECT_EQ(w.form->Test().previousTestPath, w.testPath);
  EXPECT_EQ(w.Screen().checkRangeStartSpin->value(), 1);
  EXPECT_EQ(w.Screen().checkRangeEndSpin->value(), 3);
  EXPECT_EQ(w.Screen().questionCountEdit->text(), QStringLiteral("3"));
  EXPECT_EQ(w.Course().AnswerBoxState.Mode, 2);
  EXPECT_EQ(w.Screen().recordCombo->itemText(0), QStringLiteral("記録なし"));
  // And it runs: the first <Enter> starts the clock.
  w.Enter();
  EXPECT_TRUE(w.Course().tmTest->isActive());
}

// A 12-question test ("N+0=[N]") chosen through the test choice: the count
// combo offers 10 and 12.
void OpenTwelveQuestions(RunWindow& w) {
  std::string body = std::string(kKey) + ",0,0,0,0,0,0,1,0,0,0:3,3,0000\r\n";
  for (int i = 1; i <= 12; ++i) body += std::to_string(i) + "+0=[" + std::to_string(i) + "]\r\n";
  test::WriteBytes(w.testPath, Utf8ToCp932(body));
  w.form->TestChoice().showTestSelection = [&] { return std::optional<std::string>(w.testPath); };
  w.form->TestChoice().TestChoiceClicked();
}

std::string RecordLineOf(const std::string& time) {
  return Utf8ToCp932(time + ",9996,9996,0003,26/12/13,10:20:30,01,01,小１-１組 じろう\r\n");
}

TEST(TestChoice, TheChosenCountAndOrderAreTheRunsAndTheirRankings) {
  RunWindow w;
  test::WriteBytes(w.Path() + "/テスト成績/" + kKey + "_12.txt", RecordLineOf("00:50.0"));
  test::WriteBytes(w.Path() + "/テスト成績/" + kKey + "_12_a.txt", RecordLineOf("00:40.0"));
  OpenTwelveQuestions(w);
  QComboBox* count = w.Screen().askCountCombo;
  ASSERT_EQ(count->count(), 2);
  ASSERT_EQ(count->itemText(1), QStringLiteral("12"));
  EXPECT_EQ(w.form->Test().askCount, 10);
  EXPECT_EQ(w.Screen().recordCombo->itemText(0), QStringLiteral("記録なし"));

  // The count: the ranking of 12 questions, and 12 questions asked.
  count->setCurrentIndex(1);
  EXPECT_EQ(w.form->Test().askCount, 12);
  EXPECT_EQ(w.form->Test().questionCountIndex, 1);
  EXPECT_TRUE(w.Screen().recordCombo->itemText(0).contains(QStringLiteral("00:50.0")));
  // The order: the ranking of the content order.
  QCheckBox* order = w.Screen().askInOrderCheck;
  QTest::mouseClick(order, Qt::LeftButton, {}, QPoint(8, order->height() / 2));
  ASSERT_TRUE(order->isChecked());
  EXPECT_TRUE(w.Screen().recordCombo->itemText(0).contains(QStringLiteral("00:40.0")));
  EXPECT_EQ(w.form->Run().OrderList.front(), 0);  // content order from the start screen on

  // A run of the 12 in content order is filed under them.
  w.Enter();
  ASSERT_TRUE(w.Course().tmTest->isActive());
  // While the test runs the order box gives the focus back, and the count
  // stays.
  order->setFocus();
  EXPECT_EQ(QApplication::focusWidget(), w.Box());
  count->setCurrentIndex(0);
  EXPECT_EQ(count->currentIndex(), 1);
  EXPECT_EQ(w.form->Test().askCount, 12);
  for (int i = 0; i < 12; ++i) {
    const int q = w.form->Run().OrderList.at(w.form->Run().TestPosition);
    EXPECT_EQ(q, i);
    w.Type(std::to_string(q + 1));
    w.Enter();
  }
  EXPECT_EQ(w.Course().AnswerBoxState.Mode, 3);
  const std::string filed = ReadRawFile(w.Path() + "/テスト成績/" + kKey + "_12_a.txt");
  EXPECT_NE(filed.find("たろう"), std::string::npos) << filed;
  EXPECT_FALSE(QFile::exists(QString::fromStdString(w.Path() + "/テスト成績/" + kKey + "_10.txt")));
}

// A run of fewer questions than the test holds counts its own: the index
// labels and the gauge run to the chosen number, and the run ends there.
TEST(TestChoice, ARunOfTheFirstCountCountsItsOwnQuestions) {
  RunWindow w;
  OpenTwelveQuestions(w);
  ASSERT_EQ(w.Screen().askCountCombo->currentText(), QStringLiteral("10"));
  EXPECT_EQ(w.Screen().questionNumberLabel->text(), QStringLiteral("0 / 10"));
  w.Enter();
  ASSERT_TRUE(w.Course().tmTest->isActive());
  EXPECT_EQ(w.Screen().questionNumberLabel->text(), QStringLiteral("0 / 10"));
  EXPECT_EQ(w.Screen().progressGauge->ValueMax, 10);
  for (int i = 0; i < 10; ++i) {
    w.Type(std::to_string(w.form->Run().OrderList.at(w.form->Run().TestPosition) + 1));
    w.Enter();
  }
  EXPECT_EQ(w.Course().AnswerBoxState.Mode, 3);
  EXPECT_EQ(w.Screen().questionNumberLabel->text(), QStringLiteral("10 / 10"));
  EXPECT_EQ(w.Screen().progressGauge->ValuePos(), 10);
  const std::string filed = ReadRawFile(w.Path() + "/テスト成績/" + kKey + "_10.txt");
  EXPECT_NE(filed.find("たろう"), std::string::npos) << filed;
}

TEST(TestChoice, ThePracticeRangeFollowsTheChosenCount) {
  RunWindow w;
  OpenTwelveQuestions(w);
  w.form->Mode().practiceMode = true;
  w.form->TestChoice().ApplyCurrentMode();
  ASSERT_EQ(w.form->Run().RunList.size(), 10u);
  w.Screen().askCountCombo->setCurrentIndex(1);  // the last item: the whole range
  EXPECT_EQ(w.form->Run().RunList.size(), 12u);
  w.Screen().askCountCombo->setCurrentIndex(0);
  EXPECT_EQ(w.form->Run().RunList.size(), 10u);
}

TEST(TestChoice, CloseTestWithResetModeEndsInTestModeWithThePrompt) {
  RunWindow w;
  w.form->Mode().practiceMode = true;
  w.Course().ShowTestModeStart(false);
  MessageTestHook boxes;
  w.form->TestChoice().CloseTest(
      "選択したプレイヤーの学年に特訓テストが設定されているので，\r\n現在開いているテストを閉じます。", true);
  EXPECT_TRUE(boxes.saw("特訓テスト"));
  EXPECT_TRUE(w.form->Test().testPath.empty());
  EXPECT_FALSE(w.form->Mode().practiceMode);
  EXPECT_FALSE(w.form->Mode().checkMode);
  EXPECT_EQ(w.Course().AnswerBoxState.Mode, 0);
  EXPECT_EQ(w.Screen().askCountCombo->count(), 0);
  EXPECT_TRUE(w.Screen().edTitle->text().isEmpty());
  // <Enter> now starts nothing.
  w.Enter();
  EXPECT_FALSE(w.Course().tmTest->isActive());
}

}  // namespace
}  // namespace pm
