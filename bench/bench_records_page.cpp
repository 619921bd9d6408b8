// The records page opened on a record file of 10,000 lines: the ranked
// list, the player's table and the graph (the routine the page runs when the
// file changed) and a page of the whole ranking, beside a plain read of the
// file and the split of its lines.
//   build-*/bench/pelmora-bench --benchmark_filter=RecordsPage
#include <benchmark/benchmark.h>

#include <QTemporaryDir>
#include <cstdio>
#include <string>
#include <vector>

#include "BenchPairs.h"
#include "foundation/datastore/DataFileStore.h"
#include "records/GraphScroll.h"
#include "records/RecordsPage.h"
#include "testrun/RecordFile.h"

namespace {

struct PageFile {
  PageFile() {
    pm::DataStore().MarkerCheckOff = true;
    path = dir.filePath("key_20.txt").toStdString();
    std::vector<std::string> lines;
    for (int i = 0; i < 10000; ++i) {
      char line[160];
      // Player 7 has every 300th run: 33 runs of their own.
      std::snprintf(line, sizeof line,
                    "%.2d:%.2d.%d,%.4d,%.4d,0020,26/%.2d/%.2d,10:%.2d:%.2d,%.2d,%.2d,小%d-%d組 プレイヤー%d",
                    i / 600 % 60, i / 10 % 60, i % 10, 9980 + i % 20, 9980 + i % 20, 1 + i % 12, 1 + i % 28,
                    i % 60, i / 60 % 60, 1 + i % 6, 1 + i % 4, 1 + i % 6, 1 + i % 4, i % 300);
      lines.push_back(line);
    }
    pm::SortRecordLines(lines);
    pm::WriteRawFile(path, pm::JoinRecordLines(lines));
  }
  QTemporaryDir dir;
  std::string path;
};

PageFile& File() {
  static PageFile f;
  return f;
}

// The bound: reading the file and splitting its lines.
void BM_RecordsPageReadLines(benchmark::State& state) {
  for (auto _ : state) {
    const std::vector<std::string> lines = pm::SplitRecordLines(pm::ReadRawFile(File().path));
    benchmark::DoNotOptimize(lines.data());
  }
}

void BM_RecordsPageOpen(benchmark::State& state) {
  pm::GraphScroll graph;
  pm::ConfigureMainRecordGraph(graph);
  for (auto _ : state) {
    const std::vector<std::string> lines = pm::SplitRecordLines(pm::ReadRawFile(File().path));
    std::vector<std::string> ranked;
    pm::PlayerRecordTable table;
    pm::FillRecordGraph(graph, lines, "プレイヤー7", ranked, table);
    const auto rows = pm::WholeRankingRows(ranked, 0, 50, "プレイヤー7");
    graph.DrawGraph();
    benchmark::DoNotOptimize(rows.data());
  }
}

}  // namespace

BENCHMARK(BM_RecordsPageReadLines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RecordsPageOpen)->Unit(benchmark::kMillisecond);
// The page reads and splits the file as the bound does, then ranks every
// line (a rank prefix and a copy of each), reads every line's time for the
// graph's mean and spread, and reads the fields of the player's own lines
// only (the others are passed over by the name), so about three times the
// bound.
PELMORA_BENCH_PAIR("BM_RecordsPageOpen", "BM_RecordsPageReadLines", 4.0);
