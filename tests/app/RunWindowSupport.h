#pragma once
// A program folder with a 3-question test and a main window on it with a
// player chosen and the test loaded in test mode, for the tests that drive a
// run or the clock view with keys.
#include <gtest/gtest.h>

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
#include <memory>
#include <string>
#include <vector>

#include "app/MainWindow.h"
#include "foundation/datastore/DataFileStore.h"
#include "foundation/text/Cp932.h"
#include "markup/TestLoader.h"
#include "settings/SettingsFile.h"
#include "support/MainWindowEnvironment.h"
#include "support/TestSupport.h"
#include "testrun/PracticeEndWindow.h"

namespace pm::runtest {

inline const char* const kKey = "20026CE910005JL42FA5J3177DYRB4A6B1Y3DC7K";

class RecordingExchange : public ExchangeServices {
 public:
  std::vector<std::pair<int, std::string>> sent;
  void SendContestRecord(int kind, const std::string& text) override { sent.push_back({kind, text}); }
};

// A program folder with a 3-question test "1+1=[2]", "2+3=[5]", "3+4=[7]"
// (in the given folder of the test folder) and a main window on it with
// player たろう (小１, class 1) chosen and the test loaded in test mode.
class RunWindow {
 public:
  explicit RunWindow(const std::string& property5 = "0", const std::string& folder = "10 さんすう") {
    QDir root(dir.path());
    root.mkpath(QString::fromStdString("テスト/" + folder));
    root.mkpath("画像と音声");
    root.mkpath("設定/環境設定");
    test::WriteInstalledSettings(Path());
    testPath = Path() + "/テスト/" + folder + "/たしざん.txt";
    test::WriteBytes(testPath, Utf8ToCp932(std::string(kKey) + ",0,0,0,0," + property5 +
                                           ",0,1,0,0,0:3,3,0000\r\n1+1=[2]\r\n2+3=[5]\r\n3+4=[7]\r\n"));

    StartOptions o;
    o.programFolder = Path();
    o.server = true;
    o.environment = test::FixedTestEnvironment();
    o.neighbours.exchange = exchange;
    form = std::make_unique<MainWindow>(o);
    RunCourse& c = form->Course();
    c.Host().tickCount = [this] { return tick; };
    c.Host().now = [] { return QDateTime(QDate(2026, 12, 14), QTime(10, 20, 30)); };
    c.Host().random = [](int) { return 0; };
    PracticeEndWindow::ShowHook() = [this](PracticeEndWindow& w) {
      practiceEnds.push_back(w.windowTitle().toStdString());
      practiceEndLines.push_back(w.Line3);
      w.btCloseClick();
    };

    form->show();
    form->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
    MainScreen& s = *form->Screen();
    s.btPlayer->setText(QStringLiteral("たろう"));
    form->State().CurrentUser.Name = "たろう";
    form->State().CurrentUser.Year = 1;
    form->State().CurrentUser.ClassNumber = 1;
    LoadedTest& t = form->Test();
    t.testPath = testPath;
    TestLoadSettings load;
    EXPECT_TRUE(LoadTest(t, load));
    s.edTitle->setText(QString::fromStdString(t.title));
    s.askCountCombo->clear();
    for (int n : t.offeredCounts) s.askCountCombo->addItem(QString::number(n));
    s.askCountCombo->setCurrentIndex(t.questionCountIndex);
    for (const char* y : {"全学年", "小１", "小２"}) s.recordGradeCombo->addItem(QString::fromUtf8(y));
    s.checkRangeStartSpin->setMaximum(3);
    s.checkRangeEndSpin->setMaximum(3);
    s.checkRangeStartSpin->setValue(1);
    s.checkRangeEndSpin->setValue(3);
  }
  ~RunWindow() { PracticeEndWindow::ShowHook() = nullptr; }

  std::string Path() const { return dir.path().toStdString(); }
  RunCourse& Course() { return form->Course(); }
  MainScreen& Screen() { return *form->Screen(); }
  QPlainTextEdit* Box() { return Screen().memoAns; }
  std::string RecordPath() const { return Path() + "/テスト成績/" + kKey + "_3.txt"; }
  bool RecordExists() const { return QFile::exists(QString::fromStdString(RecordPath())); }

  void Enter() {
    Box()->setFocus();
    QTest::keyClick(Box(), Qt::Key_Return);
  }
  void Type(const std::string& text) {
    Box()->setFocus();
    QTest::keyClicks(Box(), QString::fromStdString(text));
  }
  // The right answer of the question shown at the current test position.
  std::string RightAnswer() {
    const int q = form->Run().OrderList.at(form->Run().TestPosition);
    return std::string(1, "257"[q]);
  }
  std::string WrongAnswer() { return "9"; }

  QTemporaryDir dir;
  std::string testPath;
  std::uint32_t tick = 1000;
  std::shared_ptr<RecordingExchange> exchange = std::make_shared<RecordingExchange>();
  std::unique_ptr<MainWindow> form;
  std::vector<std::string> practiceEnds;
  std::vector<std::string> practiceEndLines;
};

}  // namespace pm::runtest
