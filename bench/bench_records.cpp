// A finished run added to a record file of 10,000 lines, beside reading and
// rewriting the same file, and the ranking combo filled from it. The lock
// hold of an add (what other PCs wait for) stands beside the hold of a plain
// read and rewrite of the same file under the lock, and the first add of a
// fresh process beside its second (nothing is built on first use while the
// file is held).
//   build-*/bench/pelmora-bench --benchmark_filter=Record
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "BenchPairs.h"
#include "foundation/datastore/DataFileStore.h"
#include "foundation/platform/FileLocks.h"
#include "foundation/text/Cp932.h"
#include "testrun/RecordFile.h"

namespace {

const std::vector<std::string>& TenThousandLines() {
  static const std::vector<std::string> lines = [] {
    std::vector<std::string> out;
    for (int i = 0; i < 10000; ++i) {
      char line[160];
      std::snprintf(line, sizeof line,
                    "%.2d:%.2d.%d,%.4d,%.4d,0020,26/%.2d/%.2d,10:%.2d:%.2d,%.2d,%.2d,小%d-%d組 プレイヤー%d",
                    i / 600 % 60, i / 10 % 60, i % 10, 9980 + i % 20, 9980 + i % 20, 1 + i % 12, 1 + i % 28,
                    i % 60, i / 60 % 60, 1 + i % 6, 1 + i % 4, 1 + i % 6, 1 + i % 4, i % 300);
      out.push_back(line);
    }
    pm::SortRecordLines(out);
    return out;
  }();
  return lines;
}

struct RecordFolder {
  RecordFolder() {
    pm::DataStore().MarkerCheckOff = true;
    path = dir.filePath("key_20.txt").toStdString();
  }
  void Reset() { pm::WriteRawFile(path, pm::JoinRecordLines(TenThousandLines())); }
  QTemporaryDir dir;
  std::string path;
};

// The bound: a plain whole-file read and rewrite of the same file.
void BM_RecordFileReadRewrite(benchmark::State& state) {
  RecordFolder f;
  f.Reset();
  for (auto _ : state) {
    const std::string text = pm::ReadRawFile(f.path);
    pm::WriteRawFile(f.path, text);
    benchmark::DoNotOptimize(text.data());
  }
}

void BM_RecordAddRun(benchmark::State& state) {
  RecordFolder f;
  int n = 0;
  for (auto _ : state) {
    state.PauseTiming();
    f.Reset();
    state.ResumeTiming();
    const std::string line =
        "00:30.0,9990,9990,0020,26/12/14,10:00:00,01,01,小1-1組 ベンチ" + std::to_string(n++ % 50);
    benchmark::DoNotOptimize(pm::AddRunRecord(f.path, line, "26/12/14", pm::RecordLinePlayerName(line), {}));
  }
}

double LastHoldSeconds() { return std::chrono::duration<double>(pm::LastUpdateHold()).count(); }

std::string BenchLine(int n) {
  return "00:30.0,9990,9990,0020,26/12/14,10:00:00,01,01,小1-1組 ベンチ" + std::to_string(n % 50);
}

// The bound of the hold: the file opened for update, read, rewritten whole
// and closed, nothing else.
void BM_RecordReadRewriteLockHold(benchmark::State& state) {
  RecordFolder f;
  f.Reset();
  for (auto _ : state) {
    auto file = pm::LockedFile::Open(f.path, pm::FileAccess::ReadWrite, pm::FileShare::Read,
                                     pm::FileDisposition::OpenExisting);
    const std::string bytes = file->ReadAll();
    file->Rewrite(bytes);
    file->Close();
    state.SetIterationTime(LastHoldSeconds());
  }
}

void BM_RecordAddLockHold(benchmark::State& state) {
  RecordFolder f;
  int n = 0;
  for (auto _ : state) {
    f.Reset();
    const std::string line = BenchLine(n++);
    if (pm::AddRunRecord(f.path, line, "26/12/14", pm::RecordLinePlayerName(line), {}).standing ==
        pm::RunStanding::NotWritten)
      state.SkipWithError("not written");
    state.SetIterationTime(LastHoldSeconds());
  }
}

// In a fresh process started as the program starts: two adds, their holds printed in seconds. The file keeps
// all its lines, so that both adds do the same work (with the default trim the first would also cut the
// 10,000 lines to 5,000 and the second add a smaller file).
int RecordAddsInFreshProcess(const std::string& path) {
  pm::DataStore().MarkerCheckOff = true;
  pm::RecordTrimSettings keepAll;
  keepAll.allKept = 20000;
  double holds[2] = {0, 0};
  for (int k = 0; k < 2; ++k) {
    const std::string line = BenchLine(k);
    if (pm::AddRunRecord(path, line, "26/12/14", pm::RecordLinePlayerName(line), keepAll).standing ==
        pm::RunStanding::NotWritten)
      return 1;
    holds[k] = LastHoldSeconds();
  }
  std::printf("%.9f %.9f\n", holds[0], holds[1]);
  return 0;
}
const pmbench::ChildTaskRegistration kRecordAdds("record-adds", RecordAddsInFreshProcess);

// The holds of the first and the second add of a fresh process.
bool FirstAndSecondAdd(RecordFolder& f, double& first, double& second) {
  f.Reset();
  // The file as another PC left it a while ago: its folder's changes are on
  // the disk, so the first add's flush does not also carry the reset's.
  if (const int folder = ::open(f.dir.path().toLocal8Bit().constData(), O_RDONLY | O_DIRECTORY);
      folder >= 0) {
    ::syncfs(folder);
    ::close(folder);
  }
  return pmbench::TwoTimesFromChild("record-adds", f.path, first, second);
}

// The two benchmarks read the holds of the same children: the second takes
// the samples the first made, repetition by repetition, so that the ratio
// compares two adds of one process and not two sets of processes on a
// machine whose load changes.
std::vector<std::vector<double>>& SecondAddsWaiting() {
  static std::vector<std::vector<double>> waiting;
  return waiting;
}

void BM_RecordFirstAddOfProcess(benchmark::State& state) {
  RecordFolder f;
  std::vector<double> seconds;
  for (auto _ : state) {
    double first = 0, second = 0;
    if (!FirstAndSecondAdd(f, first, second)) state.SkipWithError("child failed");
    state.SetIterationTime(first);
    seconds.push_back(second);
  }
  SecondAddsWaiting().push_back(std::move(seconds));
}

void BM_RecordSecondAddOfProcess(benchmark::State& state) {
  RecordFolder f;
  std::vector<double> seconds;
  if (!SecondAddsWaiting().empty()) {
    seconds = std::move(SecondAddsWaiting().front());
    SecondAddsWaiting().erase(SecondAddsWaiting().begin());
  }
  std::size_t k = 0;
  for (auto _ : state) {
    double second = 0;
    if (k < seconds.size()) {
      second = seconds[k++];
    } else {
      double first = 0;
      if (!FirstAndSecondAdd(f, first, second)) state.SkipWithError("child failed");
    }
    state.SetIterationTime(second);
  }
}

void BM_RecordFillRanking(benchmark::State& state) {
  pm::RankingFilter filter;
  filter.year = 3;  // a filter that passes few lines reads far into the file
  for (auto _ : state) benchmark::DoNotOptimize(pm::FillRankingEntries(TenThousandLines(), filter, true));
}

// The bound of the ranking: one pass over the lines splitting each at its
// commas.
void BM_RecordSplitEveryLine(benchmark::State& state) {
  for (auto _ : state) {
    std::size_t fields = 0;
    for (const std::string& line : TenThousandLines())
      for (char c : line) fields += c == ',';
    benchmark::DoNotOptimize(fields);
  }
}

}  // namespace

BENCHMARK(BM_RecordFileReadRewrite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RecordAddRun)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RecordReadRewriteLockHold)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RecordAddLockHold)->UseManualTime()->Unit(benchmark::kMillisecond);
// One process a repetition, and the median of the processes: a flush that
// waits on another writer of the disk now and then says nothing about what
// the first add prepares.
BENCHMARK(BM_RecordFirstAddOfProcess)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(21)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RecordSecondAddOfProcess)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(21)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RecordSplitEveryLine)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RecordFillRanking)->Unit(benchmark::kMicrosecond);

PELMORA_BENCH_PAIR("BM_RecordAddRun", "BM_RecordFileReadRewrite", 3.0);
PELMORA_BENCH_PAIR("BM_RecordAddLockHold/manual_time", "BM_RecordReadRewriteLockHold/manual_time", 2.0);
PELMORA_BENCH_PAIR("BM_RecordFirstAddOfProcess/iterations:1/repeats:21/manual_time",
                   "BM_RecordSecondAddOfProcess/iterations:1/repeats:21/manual_time", 1.0);
PELMORA_BENCH_PAIR("BM_RecordFillRanking", "BM_RecordSplitEveryLine", 0.5);
