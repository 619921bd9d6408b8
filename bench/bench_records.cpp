// A finished run added to a record file of 10,000 lines, beside reading and
// rewriting the same file, and the ranking combo filled from it.
//   build-*/bench/pelmora-bench --benchmark_filter=Record
#include <benchmark/benchmark.h>

#include <QDir>
#include <QTemporaryDir>
#include <cstdio>
#include <string>
#include <vector>

#include "BenchPairs.h"
#include "foundation/datastore/DataFileStore.h"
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
BENCHMARK(BM_RecordSplitEveryLine)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RecordFillRanking)->Unit(benchmark::kMicrosecond);

PELMORA_BENCH_PAIR("BM_RecordAddRun", "BM_RecordFileReadRewrite", 3.0);
PELMORA_BENCH_PAIR("BM_RecordFillRanking", "BM_RecordSplitEveryLine");
