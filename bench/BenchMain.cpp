// The benchmark executable's entry: Google Benchmark's usual run, then a
// table of each routine against its baseline (time per iteration of the
// routine divided by the baseline's: 1.0 is as fast as the bound, 2.0 takes
// twice as long), beside the ratio the routine is meant to stay within.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QProcess>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>

#include "BenchPairs.h"
#include "foundation/platform/LargePageHeap.h"
#include "foundation/platform/PelmoraApplication.h"

namespace pmbench {

std::vector<BenchPair>& BenchPairs() {
  static std::vector<BenchPair> pairs;
  return pairs;
}

std::map<std::string, std::function<int(const std::string&)>>& ChildTasks() {
  static std::map<std::string, std::function<int(const std::string&)>> tasks;
  return tasks;
}

bool TwoTimesFromChild(const std::string& name, const std::string& argument, double& first, double& second) {
  QProcess child;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("PELMORA_BENCH_CHILD"), QString::fromStdString(name + ":" + argument));
  child.setProcessEnvironment(env);
  child.start(QCoreApplication::applicationFilePath(), {});
  if (!child.waitForFinished(120000) || child.exitCode() != 0) return false;
  return std::sscanf(child.readAllStandardOutput().constData(), "%lf %lf", &first, &second) == 2;
}

namespace {

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    // With --benchmark_repetitions the median of the repetitions counts.
    for (const Run& run : runs) {
      if (run.error_occurred) continue;
      if (run.run_type == Run::RT_Iteration)
        seconds_[run.run_name.str()] = run.GetAdjustedRealTime();
      else if (run.aggregate_name == "median")
        seconds_[run.run_name.str()] = run.GetAdjustedRealTime();
    }
    ConsoleReporter::ReportRuns(runs);
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    bool header = false;
    for (const BenchPair& pair : BenchPairs()) {
      const auto routine = seconds_.find(pair.routine);
      const std::optional<double> baseline = Seconds(pair.baseline);
      if (routine == seconds_.end() || !baseline || *baseline <= 0) continue;
      if (!header) {
        std::printf("\n%-44s %-40s %10s %8s\n", "routine", "baseline", "time ratio", "target");
        header = true;
      }
      const double ratio = routine->second / *baseline;
      std::printf("%-44s %-40s %9.2fx", pair.routine.c_str(), pair.baseline.c_str(), ratio);
      if (pair.target > 0)
        std::printf(" %7.2fx%s\n", pair.target, ratio > pair.target ? "  over" : "");
      else
        std::printf(" %8s\n", "-");
    }
    std::fflush(stdout);
  }

 private:
  // The time of one benchmark, or the sum of several joined by "+"; nothing
  // when one of them did not run.
  std::optional<double> Seconds(const std::string& names) const {
    double sum = 0;
    std::size_t start = 0;
    while (true) {
      const std::size_t plus = names.find('+', start);
      const auto found = seconds_.find(names.substr(start, plus == std::string::npos ? plus : plus - start));
      if (found == seconds_.end()) return std::nullopt;
      sum += found->second;
      if (plus == std::string::npos) return sum;
      start = plus + 1;
    }
  }

  std::map<std::string, double> seconds_;
};

}  // namespace
}  // namespace pmbench

int main(int argc, char** argv) {
  // The heap as the program's start makes it, before anything is allocated
  // (for a child too: it runs as the program would).
  pm::UseLargePagesForTheHeap();
  // A child started by a benchmark runs its task only, before anything else.
  if (const char* child = std::getenv("PELMORA_BENCH_CHILD")) {
    const std::string request = child;
    const std::size_t colon = request.find(':');
    const auto task = pmbench::ChildTasks().find(request.substr(0, colon));
    if (task == pmbench::ChildTasks().end()) return 2;
    return task->second(colon == std::string::npos ? std::string() : request.substr(colon + 1));
  }
  // Fonts, pictures and widgets need an application object; without a
  // display the benchmarks draw on the offscreen platform.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  int qtArgc = 1;
  QApplication app(qtArgc, argv);
  pm::SetUpProgramFonts();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  pmbench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
