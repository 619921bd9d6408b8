// A player renamed across 1,000 record files, beside reading and rewriting
// the same files whole.
//   build-*/bench/pelmora-bench --benchmark_filter=Rename
#include <benchmark/benchmark.h>

#include <QDir>
#include <QTemporaryDir>
#include <string>

#include "BenchPairs.h"
#include "foundation/datastore/DataFileStore.h"
#include "workstate/PlayerFiles.h"

namespace {

// 1,000 record files of 20 runs each; every tenth file holds the player.
struct RecordsFolder {
  RecordsFolder() {
    pm::DataStore().MarkerCheckOff = true;
    for (int f = 0; f < 1000; ++f) {
      std::string text;
      for (int r = 0; r < 20; ++r) {
        const std::string who = f % 10 == 0 && r % 4 == 0 ? "たろう" : "プレイヤー" + std::to_string(r);
        text += "0000" + std::to_string(1000 + r) + " 2024/05/10 12:00 80 20 16 " + who + "\r\n";
      }
      pm::WriteRawFile(Path(f), text);
    }
  }
  std::string Folder() const { return dir.path().toStdString(); }
  std::string Path(int f) const { return Folder() + "/テスト" + std::to_string(f) + ".txt"; }
  QTemporaryDir dir;
};

// The bound: every file read and written back whole.
void BM_RenameReadRewrite(benchmark::State& state) {
  RecordsFolder r;
  for (auto _ : state)
    for (int f = 0; f < 1000; ++f) pm::WriteRawFile(r.Path(f), pm::ReadRawFile(r.Path(f)));
}

// Renamed there and back, so every round has the same work.
void BM_RenameInRecordFiles(benchmark::State& state) {
  RecordsFolder r;
  bool forth = true;
  for (auto _ : state) {
    benchmark::DoNotOptimize(forth ? pm::ReplaceInRecordFiles(r.Folder(), " たろう\r\n", " じろう\r\n")
                                   : pm::ReplaceInRecordFiles(r.Folder(), " じろう\r\n", " たろう\r\n"));
    forth = !forth;
  }
}

}  // namespace

BENCHMARK(BM_RenameReadRewrite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenameInRecordFiles)->Unit(benchmark::kMillisecond);
PELMORA_BENCH_PAIR("BM_RenameInRecordFiles", "BM_RenameReadRewrite", 0.5);
