// The main window with the test selection and the mode handling attached: a
// pupil chooses a test with the test-choice button, the four modes, the
// refusal of another school year's test, next and previous, the range popup,
// the automatic progress of check-practice mode and a test-mode run left
// for check mode.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "TestSelectFixture.h"
#include "app/MainWindow.h"
#include "app/QuestionDisplay.h"
#include "foundation/controls/ValueGauge.h"
#include "foundation/datastore/DataFileStore.h"
#include "foundation/platform/Messages.h"
#include "foundation/text/Cp932.h"
#include "settings/SettingsFile.h"
#include "support/MainWindowEnvironment.h"
#include "support/TestSupport.h"
#include "testselect/RunModes.h"
#include "testselect/TestSelectionWindow.h"

namespace pm {
namespace {

using test::kKey;

// A program folder with the 3-question test "1+1=[2]", "2+3=[5]", "3+4=[7]"
// in "テスト/10 さんすう" and a main window on it with player たろう (小１).
class ModesWindow {
 public:
  explicit ModesWindow(const std::string& target = "0", int year = 1) {
    QDir root(dir.path());
    root.mkpath("テスト/10 さんすう");
    root.mkpath("画像と音声");
    root.mkpath("設定/環境設定");
    test::WriteInstalledSettings(Path());
    testPath = Path() + "/テスト/10 さんすう/たしざん.txt";
    test::WriteBytes(testPath, Utf8ToCp932(std::string(kKey) + ",0,0,0," + target +
                                           ",0,0,1,0,0,0:3,3,0000\r\n1+1=[2]\r\n2+3=[5]\r\n3+4=[7]\r\n"));
    StartOptions o;
    o.programFolder = Path();
    o.server = true;
    o.environment = test::FixedTestEnvironment();
    form = std::make_unique<MainWindow>(o);
    form->Course().Host().random = [](int) { return 0; };
    form->Course().Host().tickCount = [this] { return tick; };
    form->show();
    form->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
    Screen().btPlayer->setText(QStringLiteral("たろう"));
    form->State().CurrentUser.Name = "たろう";
    form->State().CurrentUser.Year = year;
    form->State().CurrentUser.ClassNumber = 1;
  }

  std::string Path() const { return dir.path().toStdString(); }
  MainScreen& Screen() { return *form->Screen(); }
  RunModes& Modes() { return *form->findChild<RunModes*>(); }
  TestRunState& Run() { return form->Run(); }
  bool Lit(QAbstractButton* b) { return b->property("lit").toBool(); }
  // Opens the test as the test choice does after OK.
  void Open() {
    form->Test().testPath = testPath;
    ASSERT_TRUE(form->TestChoice().OpenTest("", true));
  }
  // The test-choice button with the selection window answered by `answer`
  // once it is shown modally.
  void ChooseWith(std::function<void(TestSelectionWindow&)> answer) {
    // Answered as soon as the window is the active modal window.
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&poll, answer] {
      auto* window = qobject_cast<TestSelectionWindow*>(QApplication::activeModalWidget());
      if (!window || !window->isVisible()) return;
      poll.stop();
      answer(*window);
    });
    poll.start();
    QTest::mouseClick(Screen().testChoiceButton, Qt::LeftButton);
    poll.stop();
  }
  // The main window is active again after the modal window closed.
  void Reactivate() {
    form->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
  }
  // Types into the answer box as the pupil does (the box keeps the text
  // when the focus leaves it).
  void TypeIntoBox(const QString& text) {
    Screen().memoAns->setFocus();
    Screen().memoAns->setPlainText(text);
  }
  void PickTest(TestSelectionWindow& w) {
    w.SelectFolderInTree(Path() + "/テスト/10 さんすう");
    w.testList->setCurrentRow(0);
    w.testList->item(0)->setSelected(true);
    QTest::keyClick(w.testList, Qt::Key_F4);
  }

  QTemporaryDir dir;
  std::string testPath;
  std::uint32_t tick = 1000;
  std::unique_ptr<MainWindow> form;
};

TEST(TestChoice, APupilChoosesATestAndItOpensInTestMode) {
  ModesWindow w;
  MessageTestHook boxes;
  w.ChooseWith([&w](TestSelectionWindow& t) { w.PickTest(t); });
  EXPECT_EQ(w.form->Test().testPath, w.testPath);
  EXPECT_EQ(w.Screen().edTitle->text().isEmpty(), false);
  EXPECT_EQ(w.Screen().questionCountEdit->text(), QStringLiteral("3"));
  EXPECT_EQ(w.form->Course().AnswerBoxState.Mode, 2);  // the start screen waits for <Enter>
  EXPECT_EQ(w.form->property("LastChosenTest").toString().toStdString(), w.testPath);
  EXPECT_EQ(w.form->property("PrintRangeEnd").toInt(), 3);
  EXPECT_TRUE(boxes.records().empty());
  // The start screen really starts a run.
  w.Reactivate();
  w.Screen().memoAns->setFocus();
  QTest::keyClick(w.Screen().memoAns, Qt::Key_Return);
  EXPECT_EQ(w.Run().TestPosition, 0);
  EXPECT_TRUE(w.form->Course().tmTest->isActive());
}

TEST(TestChoice, CancelsAndTheSameTestAgain) {
  ModesWindow w;
  MessageTestHook boxes;
  // Cancel at the save question: the window does not open.
  int shown = 0;
  auto show = w.form->TestChoice().showTestSelection;
  w.form->TestChoice().showTestSelection = [&] {
    ++shown;
    return show();
  };
  w.form->TestChoice().confirmSaveIfModified = [](const std::string&, bool) { return 2; };
  QTest::mouseClick(w.Screen().testChoiceButton, Qt::LeftButton);
  EXPECT_EQ(shown, 0);
  w.form->TestChoice().confirmSaveIfModified = [](const std::string&, bool) { return 6; };

  // Cancel in the window gives the focus back to a waiting answer box.
  w.Open();
  ASSERT_EQ(w.form->Course().AnswerBoxState.Mode, 2);
  w.ChooseWith([](TestSelectionWindow& t) { QTest::keyClick(t.testList, Qt::Key_Escape); });
  EXPECT_EQ(shown, 1);
  w.Reactivate();
  EXPECT_EQ(QApplication::focusWidget(), w.Screen().memoAns);
  EXPECT_EQ(w.form->Test().testPath, w.testPath);

  // The same test chosen again: the range is the whole test again.
  QTest::mouseClick(w.Screen().checkModeButton, Qt::LeftButton);
  w.Screen().checkRangeStartSpin->setValue(2);
  w.Screen().checkRangeEndSpin->setValue(2);
  w.ChooseWith([&w](TestSelectionWindow& t) { w.PickTest(t); });
  EXPECT_EQ(w.Screen().checkRangeStartSpin->value(), 1);
  EXPECT_EQ(w.Screen().checkRangeEndSpin->value(), 3);
  EXPECT_TRUE(w.form->Mode().checkMode);  // the mode is applied again
  EXPECT_EQ(w.Run().RunList.size(), 3u);
}

TEST(TestChoice, CloseTestWithResetEndsInTestMode) {
  ModesWindow w;
  w.Open();
  QTest::mouseClick(w.Screen().checkModeButton, Qt::LeftButton);
  QTest::mouseClick(w.Screen().practiceModeButton, Qt::LeftButton);
  ASSERT_TRUE(w.form->Mode().checkMode && w.form->Mode().practiceMode);
  w.form->TestChoice().CloseTest("", true);
  EXPECT_FALSE(w.form->Mode().checkMode);
  EXPECT_FALSE(w.form->Mode().practiceMode);
  EXPECT_FALSE(w.Lit(w.Screen().checkModeButton));
  EXPECT_FALSE(w.Lit(w.Screen().practiceModeButton));
  EXPECT_EQ(w.form->Course().AnswerBoxState.Mode, 0);
  EXPECT_FALSE(w.Screen().imTime->isHidden());
  EXPECT_TRUE(w.Screen().bbNext->isHidden());
}

TEST(RunModes, TheFourModes) {
  ModesWindow w;
  w.Open();
  MainScreen& s = w.Screen();
  struct Case {
    QAbstractButton* click;
    bool check, practice, strip, answerButton;
    const char* caption;
    GaugeDisplayKind gauge;
  } cases[] = {
      {s.checkModeButton, true, false, false, false, "", GaugeDisplayKind::Point},
      {s.practiceModeButton, true, true, false, true, "解答", GaugeDisplayKind::Point},
      {s.checkModeButton, false, true, true, true, "解答", GaugeDisplayKind::Progress},
      {s.practiceModeButton, false, false, true, false, "", GaugeDisplayKind::Progress},
  };
  for (const Case& c : cases) {
    QTest::mouseClick(c.click, Qt::LeftButton);
    const std::string name = std::to_string(c.check) + std::to_string(c.practice);
    EXPECT_EQ(w.form->Mode().checkMode, c.check) << name;
    EXPECT_EQ(w.form->Mode().practiceMode, c.practice) << name;
    EXPECT_EQ(w.form->State().CheckMode, c.check) << name;
    EXPECT_EQ(w.Lit(s.checkModeButton), c.check) << name;
    EXPECT_EQ(w.Lit(s.practiceModeButton), c.practice) << name;
    EXPECT_EQ(!s.imTime->isHidden(), c.strip) << name;
    EXPECT_EQ(!s.showAnswerButton->isHidden(), c.answerButton) << name;
    if (c.answerButton) EXPECT_EQ(s.showAnswerButton->text().toStdString(), c.caption) << name;
    EXPECT_EQ(s.progressGauge->DisplayKind, c.gauge) << name;
    const bool run = c.check || c.practice;
    EXPECT_EQ(!s.bbNext->isHidden(), run) << name;
    EXPECT_EQ(!s.bbPrev->isHidden(), c.check) << name;
    EXPECT_EQ(!s.checkRangePanel->isHidden(), run) << name;
    EXPECT_EQ(w.form->Course().AnswerBoxState.Mode, run ? 1 : 2) << name;
  }
  // Check mode's answer button shows every answer, then clears them.
  QTest::mouseClick(s.checkModeButton, Qt::LeftButton);
  w.Modes().AnswerButtonClicked();
  EXPECT_EQ(s.memoAns->toPlainText(), QStringLiteral("2"));
  EXPECT_EQ(s.showAnswerButton->text(), QStringLiteral("消す"));
  w.Modes().AnswerButtonClicked();
  EXPECT_TRUE(s.memoAns->toPlainText().isEmpty());
  EXPECT_EQ(s.showAnswerButton->text(), QStringLiteral("答え"));
}

TEST(RunModes, ModesWithoutATest) {
  ModesWindow w;
  MessageTestHook boxes;
  QTest::mouseClick(w.Screen().checkModeButton, Qt::LeftButton);
  EXPECT_TRUE(boxes.saw("テストを選択して下さい。"));
  EXPECT_FALSE(w.form->Mode().checkMode);
  EXPECT_FALSE(w.Lit(w.Screen().checkModeButton));
}

TEST(RunModes, AnotherSchoolYearsTestIsRefused) {
  ModesWindow w("小６", 7);  // a test for 小６, a player of 中１
  w.Open();
  EXPECT_EQ(w.Modes().TestModeRefusal, 1);
  EXPECT_EQ(w.form->Course().AnswerBoxState.Mode, 0);
  // <Enter> starts nothing.
  w.Screen().memoAns->setFocus();
  QTest::keyClick(w.Screen().memoAns, Qt::Key_Return);
  EXPECT_EQ(w.Run().TestPosition, -1);
  EXPECT_FALSE(w.form->Course().tmTest->isActive());
  // The player's own year or the player's name is no refusal.
  ModesWindow own("小１", 1);
  own.Open();
  EXPECT_EQ(own.Modes().TestModeRefusal, 0);
  EXPECT_EQ(own.form->Course().AnswerBoxState.Mode, 2);
}

TEST(RunModes, NextRepeatsPerTickAndAClickMovesOnce) {
  ModesWindow w;
  w.Open();
  QTest::mouseClick(w.Screen().checkModeButton, Qt::LeftButton);
  RunModes& m = w.Modes();
  ASSERT_EQ(w.Run().RunIndex, 0);
  // Held: nothing at the press, one step per repeat tick, none at the click.
  m.NextPressed();
  EXPECT_EQ(w.Run().RunIndex, 0);
  EXPECT_TRUE(m.prevNextTimer->isActive());
  m.PrevNextRepeat();
  EXPECT_EQ(m.prevNextTimer->interval(), 100);
  m.PrevNextRepeat();
  EXPECT_EQ(w.Run().RunIndex, 2);
  m.NextClicked();
  m.PrevNextReleased();
  EXPECT_EQ(w.Run().RunIndex, 2);
  EXPECT_FALSE(m.prevNextTimer->isActive());
  // A real click moves once (and wraps at the end).
  QTest::mouseClick(w.Screen().bbNext, Qt::LeftButton);
  EXPECT_EQ(w.Run().RunIndex, 0);
  QTest::mouseClick(w.Screen().bbPrev, Qt::LeftButton);
  EXPECT_EQ(w.Run().RunIndex, 2);
  EXPECT_EQ(w.Screen().progressGauge->ValuePos(), 3);
}

TEST(RunModes, RangePopup) {
  ModesWindow w;
  w.Open();
  MainScreen& s = w.Screen();
  QTest::mouseClick(s.checkModeButton, Qt::LeftButton);
  RunModes& m = w.Modes();
  s.checkRangeStartSpin->setValue(2);
  ASSERT_EQ(s.checkRangeStartSpin->value(), 2);
  // The popup's captions at the first cell of the gauge.
  m.GaugeReleased(Qt::RightButton, s.progressGauge->width() / 6, QPoint(), false);
  EXPECT_EQ(m.pmRangeMin->text(), QStringLiteral("（1）を確認範囲の最初にする"));
  EXPECT_EQ(m.pmRangeMax->text(), QStringLiteral("（1）を確認範囲の最後にする"));
  EXPECT_TRUE(m.pmRangeAll->isVisible());
  // The end set before the start moves the start first: one question.
  m.GaugeTag = 0;
  m.pmRangeMaxClick();
  EXPECT_EQ(s.checkRangeStartSpin->value(), 1);
  EXPECT_EQ(s.checkRangeEndSpin->value(), 1);
  EXPECT_EQ(w.Run().RunList, DataList{0});
  m.pmRangeAllClick();
  EXPECT_EQ(s.checkRangeEndSpin->value(), 3);
  EXPECT_EQ(w.Run().RunList.size(), 3u);
  m.GaugeReleased(Qt::RightButton, 1, QPoint(), false);
  EXPECT_FALSE(m.pmRangeAll->isVisible());
}

TEST(RunModes, AutoProgressOfCheckPractice) {
  ModesWindow w;
  w.Open();
  MainScreen& s = w.Screen();
  RunModes& m = w.Modes();
  m.questionSoundPlaying = [] { return false; };
  QTest::mouseClick(s.practiceModeButton, Qt::LeftButton);
  MessageTestHook boxes;
  // "0000 0000" is refused.
  w.TypeIntoBox(QStringLiteral("0000 0000"));
  QTest::mouseClick(s.checkModeButton, Qt::LeftButton);
  EXPECT_TRUE(boxes.saw("問題も解答も表示時間が 0 なので，確練モードを自動進行にできません。"));
  EXPECT_FALSE(m.autoProgressTimer->isActive());
  // Back to practice, then "0010 0005".
  QTest::mouseClick(s.checkModeButton, Qt::LeftButton);
  boxes.clear();
  boxes.answer(MsgResult::Yes);
  w.TypeIntoBox(QStringLiteral("0010 0005"));
  QTest::mouseClick(s.checkModeButton, Qt::LeftButton);
  ASSERT_EQ(boxes.records().size(), 1u);
  EXPECT_NE(boxes.records()[0].text.find("問題表示= 10秒"), std::string::npos);
  EXPECT_NE(boxes.records()[0].text.find("解答表示= 5秒"), std::string::npos);
  ASSERT_TRUE(m.autoProgressTimer->isActive());
  EXPECT_EQ(m.autoProgressTimer->interval(), 10000);
  // The phases alternate: the answer for 5 s, the next question for 10 s.
  m.AutoProgressTick();
  EXPECT_EQ(s.showAnswerButton->property("tag").toInt(), 1);
  EXPECT_EQ(m.autoProgressTimer->interval(), 5000);
  m.AutoProgressTick();
  EXPECT_EQ(s.showAnswerButton->property("tag").toInt(), 0);
  EXPECT_EQ(m.autoProgressTimer->interval(), 10000);
  EXPECT_EQ(w.Run().RunIndex, 1);
  // A playing question sound holds the question phase.
  m.questionSoundPlaying = [] { return true; };
  m.AutoProgressTick();
  EXPECT_EQ(s.showAnswerButton->property("tag").toInt(), 0);
  // Leaving the mode asks to end the progress.
  boxes.answer(MsgResult::Yes);
  QTest::mouseClick(s.checkModeButton, Qt::LeftButton);
  EXPECT_TRUE(boxes.saw("確練モードの自動進行を解除しますか。"));
  EXPECT_FALSE(m.autoProgressTimer->isActive());
}

TEST(RunModes, LeavingARunningTestForCheckModeKeepsTheQuestion) {
  ModesWindow w;
  w.Open();
  MainScreen& s = w.Screen();
  w.Screen().memoAns->setFocus();
  QTest::keyClick(s.memoAns, Qt::Key_Return);  // the run starts
  ASSERT_EQ(w.Run().TestPosition, 0);
  // Two right answers: the third question is asked.
  for (int i = 0; i < 2; ++i) {
    const int q = w.Run().OrderList.at(w.Run().TestPosition);
    QTest::keyClicks(s.memoAns, QString(QChar("257"[q])));
    QTest::keyClick(s.memoAns, Qt::Key_Return);
  }
  const int asked = w.Run().OrderList.at(w.Run().TestPosition);
  // The range is cut to 2..3 behind the run's back.
  s.checkRangeStartSpin->blockSignals(true);
  s.checkRangeStartSpin->setValue(2);
  s.checkRangeStartSpin->blockSignals(false);
  QTest::mouseClick(s.checkModeButton, Qt::LeftButton);
  EXPECT_EQ(w.Run().TestPosition, -1);
  EXPECT_FALSE(w.form->Course().tmTest->isActive());
  EXPECT_EQ(w.Run().RunList.size(), 2u);
  const int expected = asked >= 1 ? asked - 1 : 0;  // its place in 2..3, else the first
  EXPECT_EQ(w.Run().RunIndex, expected);
  EXPECT_EQ(w.Run().QuestionStates.size(), 2u);
  // Nothing was recorded.
  EXPECT_FALSE(QDir(QString::fromStdString(w.Path() + "/テスト成績")).exists() &&
               !QDir(QString::fromStdString(w.Path() + "/テスト成績")).entryList(QDir::Files).isEmpty());
}

}  // namespace
}  // namespace pm
