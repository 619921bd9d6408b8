// The first test a pupil chooses after the program has started, beside a
// later choice: each from the test-choice button to the main window painted
// with the test (the selection window's own showing left out). The program
// starts in a fresh process for each repetition, as a pupil starts it, and
// the window is left idle for a moment after its first paint before the
// first choice; the later choice is made in the same process, so that the
// ratio compares two choices of one process.
//   build-*/bench/pelmora-bench --benchmark_filter=TestChoice
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "BenchPairs.h"
#include "app/MainScreen.h"
#include "app/MainWindow.h"
#include "app/StartupWindows.h"
#include "app/TestChoice.h"
#include "foundation/platform/PelmoraApplication.h"
#include "foundation/platform/ProgramFonts.h"
#include "testselect/TestSelectionWindow.h"

namespace {

bool CopyFolder(const QString& from, const QString& to) {
  QDir().mkpath(to);
  QDirIterator it(from, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
  const QDir base(from);
  while (it.hasNext()) {
    const QString path = it.next();
    const QString target = to + QLatin1Char('/') + base.relativeFilePath(path);
    if (it.fileInfo().isDir() ? !QDir().mkpath(target) : !QFile::copy(path, target)) return false;
  }
  return true;
}

// Lets the event loop run for `ms` milliseconds (the pupil looking at the
// window: the program's idle work runs).
void Idle(int ms) {
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 10);
}

// In a fresh process: the program started on the folder, then two test
// choices; prints the seconds of each.
int TestChoicesInFreshProcess(const std::string& folder) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  int argc = 1;
  static char name[] = "pelmora-bench";
  char* argv[] = {name, nullptr};
  pm::LoadFontConfigurationAhead();
  pm::PelmoraApplication app(argc, argv, pm::PelmoraApplication::Fonts::SetUpByCaller);
  pm::SetUpProgramFonts();
  pm::StartOptions options;
  options.programFolder = folder;
  options.server = true;
  options.paintFirst = true;
  auto form = std::make_unique<pm::MainWindow>(std::move(options));
  if (!form->State().StartupFlag) return 1;
  std::unique_ptr<pm::StartupWindowSet> windows;
  form->DeferStartupAfterFirstPaint([&windows, &form] { windows = pm::CreateStartupWindows(*form); });
  form->show();
  Idle(1500);
  // A pupil chosen: the test opens at its test-mode start.
  form->State().CurrentUser.Name = "たろう";
  form->State().CurrentUser.Year = 1;
  form->State().CurrentUser.ClassNumber = 1;
  form->Screen()->btPlayer->setText(QStringLiteral("たろう"));
  Idle(200);
  const std::string tests = folder + "/テスト/10 サンプル/";
  const char* const chosen[2] = {"02 算数 たし算とひき算.txt", "03 理科 光と植物.txt"};
  double seconds[2] = {0, 0};
  for (int k = 0; k < 2; ++k) {
    const std::string path = tests + chosen[k];
    QElapsedTimer t;
    // In the selection window's own loop: once it is up and painted, the
    // pupil's choice.
    QTimer::singleShot(0, form.get(), [&] {
      auto* window = qobject_cast<pm::TestSelectionWindow*>(QApplication::activeModalWidget());
      if (!window) return;
      window->repaint();
      window->SelectedTest = path;
      window->done(1);
    });
    t.start();
    form->Screen()->testChoiceButton->click();
    form->repaint();
    seconds[k] = static_cast<double>(t.nsecsElapsed()) / 1e9;
    if (form->Test().testPath != path) return 1;
    Idle(300);
  }
  std::printf("%.9f %.9f\n", seconds[0], seconds[1]);
  std::fflush(stdout);
  // The windows hold timers and threads of their own: the process ends
  // here without tearing them down.
  std::_Exit(0);
}
const pmbench::ChildTaskRegistration kTestChoices("test-choices", TestChoicesInFreshProcess);

// The program folder as the build lays it out (with its settings file).
struct ProgramFolder {
  ProgramFolder() {
    ok = CopyFolder(QStringLiteral(PELMORA_BINARY_DIR "/programfolder"), dir.path() + "/pf");
  }
  std::string Path() const { return (dir.path() + "/pf").toStdString(); }
  QTemporaryDir dir;
  bool ok = false;
};

bool FirstAndLaterChoice(double& first, double& later) {
  // Each start on a fresh copy: the first start writes its files.
  ProgramFolder folder;
  if (!folder.ok) return false;
  return pmbench::TwoTimesFromChild("test-choices", folder.Path(), first, later);
}

std::vector<std::vector<double>>& LaterChoicesWaiting() {
  static std::vector<std::vector<double>> waiting;
  return waiting;
}

void BM_TestChoiceFirstOfStart(benchmark::State& state) {
  std::vector<double> later;
  for (auto _ : state) {
    double first = 0, second = 0;
    if (!FirstAndLaterChoice(first, second)) state.SkipWithError("child failed");
    state.SetIterationTime(first);
    later.push_back(second);
  }
  LaterChoicesWaiting().push_back(std::move(later));
}

// The bound: a later choice of the same process (another test of the same
// folder).
void BM_TestChoiceLater(benchmark::State& state) {
  std::vector<double> seconds;
  if (!LaterChoicesWaiting().empty()) {
    seconds = std::move(LaterChoicesWaiting().front());
    LaterChoicesWaiting().erase(LaterChoicesWaiting().begin());
  }
  std::size_t k = 0;
  for (auto _ : state) {
    double second = 0;
    if (k < seconds.size()) {
      second = seconds[k++];
    } else {
      double first = 0;
      if (!FirstAndLaterChoice(first, second)) state.SkipWithError("child failed");
    }
    state.SetIterationTime(second);
  }
}

}  // namespace

BENCHMARK(BM_TestChoiceFirstOfStart)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TestChoiceLater)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);
PELMORA_BENCH_PAIR("BM_TestChoiceFirstOfStart/iterations:1/repeats:7/manual_time",
                   "BM_TestChoiceLater/iterations:1/repeats:7/manual_time", 2.0);
