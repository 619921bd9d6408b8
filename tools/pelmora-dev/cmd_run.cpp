// run TEST.txt: runs a test in the main window (offscreen) with scripted
// answers from standard input, one per line: the text typed before <Enter>,
// optionally followed by a TAB and "+N" (milliseconds the clock moves on
// before that <Enter>). An empty line is a bare <Enter>.
//   --mode test|practice|check|checkpractice (default test; check and
//   check-practice through the main window's mode buttons), --count ITEM
//   (the item of the question-count list, 0 first), --range A-B (the
//   check range, default the whole test), --player NAME (default "たろう"),
//   --year Y --class C (default 1 and 1), --shuffle SEED (random order;
//   default content order), --date yyyy/mm/dd --time hh:nn:ss (the end of
//   the run), --data DIR (program folder; default a temporary one).
// Prints after every <Enter> the position and the state bytes, at the end
// the run's counters first=, items=, mistakes=, rounds=, then the record
// line and its standing.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <cstdio>
#include <iostream>
#include <random>

#include "Command.h"
#include "app/MainWindow.h"
#include "app/QuestionDisplay.h"
#include "foundation/datastore/DataFileStore.h"
#include "foundation/platform/Messages.h"
#include "foundation/text/Cp932.h"
#include "markup/TestLoader.h"
#include "settings/SettingsFile.h"
#include "testrun/PracticeEndWindow.h"
#include "testrun/RunSounds.h"
#include "testrun/RunState.h"

namespace {

std::string StateBytes(const pm::TestRunState& run) {
  std::string out;
  for (std::uint8_t b : run.QuestionStates) {
    char hex[4];
    std::snprintf(hex, sizeof hex, "%s%.2X", out.empty() ? "" : " ", b);
    out += hex;
  }
  return out;
}

int RunRun(pmdev::Args& args) {
  const std::string testPath = QFileInfo(QString::fromStdString(args.at(0))).absoluteFilePath().toStdString();
  QTemporaryDir temp;
  std::string folder = args.get("data");
  if (folder.empty()) {
    folder = temp.path().toStdString();
    pmdev::MakeScratchProgramFolder(folder);
  }
  pmdev::UseProgramFolderMarker(folder);

  // Boxes and the practice-end window go to standard error.
  pm::MessageTestHook boxes;
  pm::PracticeEndWindow::ShowHook() = [](pm::PracticeEndWindow& w) {
    std::cerr << "window " << w.windowTitle().toStdString() << ": " << w.Heading << " / " << w.Line2 << " / "
              << w.Line3 << "\n";
  };
  pm::RunSoundRecorder sounds;

  pm::StartOptions options;
  options.programFolder = folder;
  options.server = true;
  pm::MainWindow form(options);
  std::uint32_t tick = 1000;
  const QDate date = args.has("date")
                         ? QDate::fromString(QString::fromStdString(args.get("date")), "yyyy/MM/dd")
                         : QDate(2026, 12, 14);
  const QTime time = args.has("time")
                         ? QTime::fromString(QString::fromStdString(args.get("time")), "HH:mm:ss")
                         : QTime(10, 0, 0);
  pm::RunCourse& course = form.Course();
  course.Host().tickCount = [&tick] { return tick; };
  course.Host().now = [&] { return QDateTime(date, time); };
  auto engine = std::make_shared<std::mt19937>(static_cast<unsigned>(args.getInt("shuffle", 0)));
  course.Host().random = [engine](int n) { return std::uniform_int_distribution<int>(0, n - 1)(*engine); };
  form.Screen()->Display().random = course.Host().random;

  form.show();
  QApplication::processEvents();
  pm::MainScreen& s = *form.Screen();
  const std::string player = args.get("player", "たろう");
  s.btPlayer->setText(QString::fromStdString(player));
  form.State().CurrentUser.Name = player;
  form.State().CurrentUser.Year = static_cast<int>(args.getInt("year", 1));
  form.State().CurrentUser.ClassNumber = static_cast<int>(args.getInt("class", 1));
  pm::LoadedTest& test = form.Test();
  test.testPath = testPath;
  if (!pm::LoadTest(test, pm::TestLoadSettings{})) {
    for (const std::string& t : boxes.texts()) std::cerr << t << "\n";
    return 1;
  }
  s.edTitle->setText(QString::fromStdString(test.title));
  for (int n : test.offeredCounts) s.askCountCombo->addItem(QString::number(n));
  s.askCountCombo->setCurrentIndex(test.questionCountIndex);
  s.askInOrderCheck->setChecked(!args.has("shuffle"));
  if (args.has("count")) {
    const int item = pmdev::IntArgument(args.get("count"), "--count");
    if (item < 0 || item >= s.askCountCombo->count())
      throw pmdev::UsageError("--count: the list has items 0 to " +
                              std::to_string(s.askCountCombo->count() - 1));
    s.askCountCombo->setCurrentIndex(item);
    test.questionCountIndex = item;
    test.askCount = pm::ParseAskCount(s.askCountCombo->itemText(item).toStdString());
  }
  const int count = static_cast<int>(test.questionTable.size());
  int first = 1, last = count;
  if (args.has("range")) {
    const std::string range = args.get("range");
    const std::size_t dash = range.find('-');
    if (dash == std::string::npos) throw pmdev::UsageError("--range needs A-B");
    first = pmdev::IntArgument(range.substr(0, dash), "--range");
    last = pmdev::IntArgument(range.substr(dash + 1), "--range");
    if (first < 1 || last > count || first > last)
      throw pmdev::UsageError("--range: the test has questions 1 to " + std::to_string(count));
  }
  s.checkRangeStartSpin->setMaximum(count);
  s.checkRangeEndSpin->setMaximum(count);
  s.checkRangeStartSpin->setValue(1);
  s.checkRangeEndSpin->setValue(count);

  const std::string mode = args.get("mode", "test");
  if (mode != "test" && mode != "practice" && mode != "check" && mode != "checkpractice")
    throw pmdev::UnknownWord("mode", mode, {"test", "practice", "check", "checkpractice"});
  const bool practice = mode == "practice";
  const bool checkRun = mode == "check" || mode == "checkpractice";
  pm::TestRunState& run = form.Run();
  if (checkRun) {
    // As a pupil does: 確認, then 練習 for the check-practice mode.
    s.checkModeButton->click();
    if (mode == "checkpractice") s.practiceModeButton->click();
    // Then the range, as the pupil sets its spin boxes: the start, the end.
    s.checkRangeStartSpin->setValue(first);
    s.checkRangeEndSpin->setValue(last);
    QApplication::processEvents();
  } else if (practice) {
    form.Mode().practiceMode = true;
    pm::RunListRules rules;
    rules.practiceMode = true;
    rules.contentOrder = !args.has("shuffle");
    rules.lastCountItem = true;
    run.SetRangeAndShow(1, count, true, false, test.noAnswerFlags, rules, course.Host().random);
    course.AnswerBoxState.Mode = 1;
    s.Display().ShowQuestion(course.AnswerList, run.RunIndex, true, true);
  } else {
    course.ShowTestModeStart(false);
  }

  for (const std::string& raw : pmdev::ReadInputLines(args)) {
    std::string answer = raw;
    const std::size_t tab = raw.find('\t');
    if (tab != std::string::npos) {
      answer = raw.substr(0, tab);
      const std::string step = raw.substr(tab + 1);
      if (!step.empty() && step[0] == '+') tick += static_cast<std::uint32_t>(std::stoul(step.substr(1)));
      course.tmTestTimer(true);
    }
    // Typing resets the wrong-answer colour, as the keyboard map does.
    if (!answer.empty()) s.RunKeyDecision(pm::KeyDecision{{pm::KeyAction::AnswerColourNormal}, false}, 0, {});
    s.memoAns->setReadOnly(false);
    s.memoAns->setPlainText(QString::fromStdString(answer));
    course.memoAnsKeyPress(Qt::Key_Return, QStringLiteral("\r"));
    course.memoAnsKeyUp(Qt::Key_Return);
    const int position = practice || checkRun ? run.RunIndex : run.TestPosition;
    pmdev::WriteOutputLine(args, "enter " + answer + " -> position " + std::to_string(position) + " states " +
                                     StateBytes(run) + " clock " + course.ClockText);
  }
  pmdev::WriteOutputLine(args, "first=" + std::to_string(run.FirstTryCount));
  pmdev::WriteOutputLine(args, "items=" + std::to_string(run.ItemHitCount));
  pmdev::WriteOutputLine(args, "mistakes=" + std::to_string(run.MistakeCount));
  pmdev::WriteOutputLine(args, "rounds=" + std::to_string(run.RoundCount));
  const pm::RunEndResult& end = course.LastRunEnd;
  if (!end.recordLine.empty()) {
    static const char* const kStandings[] = {"not-written", "new-record", "personal-best", "neither"};
    pmdev::WriteOutputLine(args, "record " + end.recordLine);
    pmdev::WriteOutputLine(args, std::string("standing ") + kStandings[static_cast<int>(end.added.standing)]);
  }
  for (const std::string& t : boxes.texts()) std::cerr << "box: " << t << "\n";
  pm::PracticeEndWindow::ShowHook() = nullptr;
  return 0;
}

}  // namespace

PELMORA_DEV_COMMAND(
    "run",
    "run TEST.txt [--mode test|practice|check|checkpractice] [--count ITEM] [--range A-B] "
    "[--player P --year Y --class C] [--shuffle SEED] [--date D --time T] [--data DIR] < answers",
    "answers a test with scripted answers and prints the state bytes and the record line",
    pmdev::AppKind::Gui, {}, RunRun);
