// One player's operation state saved and loaded in state files of 300
// players, beside reading and rewriting the same scrambled file.
//   build-*/bench/pelmora-bench --benchmark_filter=OpState
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QDir>
#include <QTemporaryDir>
#include <string>

#include "BenchPairs.h"
#include "foundation/datastore/DataFileStore.h"
#include "workstate/OperationState.h"

namespace {

struct StateFolder {
  StateFolder() {
    pm::DataStore().MarkerCheckOff = true;
    QDir(dir.path()).mkpath("設定");
    ctx.settingsPrefix = (dir.path() + "/設定/ぺるもら").toStdString();
    ctx.testsFolder = (dir.path() + "/テスト").toStdString();
    pm::OperationStateValues v;
    v.WatchList = {"テスト\\10 算数", "テスト\\20 国語"};
    for (int i = 0; i < 300; ++i) {
      v.Volume = i % 101;
      pm::SaveOperationState(ctx, v, "プレイヤー" + std::to_string(i));
    }
    // On the disk before the measuring, with whatever the benchmarks before
    // left to be written: a save waits for its own writes to reach the disk,
    // not for theirs.
    ::sync();
  }
  QTemporaryDir dir;
  pm::OperationStateContext ctx;
};

// The bound: the first file read and rewritten whole, scrambled both ways.
void BM_OpStateFileReadRewrite(benchmark::State& state) {
  StateFolder f;
  for (auto _ : state) {
    const std::string text = pm::ReadCryptFile(f.ctx.FirstFile());
    pm::WriteCryptFile(f.ctx.FirstFile(), text);
    benchmark::DoNotOptimize(text.data());
  }
}

// A save rewrites both files under the lock.
void BM_OpStateSave(benchmark::State& state) {
  StateFolder f;
  pm::OperationStateValues v;
  int n = 0;
  for (auto _ : state)
    benchmark::DoNotOptimize(pm::SaveOperationState(f.ctx, v, "プレイヤー" + std::to_string(n++ % 300)));
}

// The bound of a load: the file read and every line split as comma text.
void BM_OpStateReadSplit(benchmark::State& state) {
  StateFolder f;
  for (auto _ : state) {
    bool found = false;
    const auto fields = pm::FindPlayerLine(pm::ReadCryptFile(f.ctx.FirstFile()), "いない人", found);
    benchmark::DoNotOptimize(fields.data());
  }
}

void BM_OpStateLoad(benchmark::State& state) {
  StateFolder f;
  pm::OperationStateValues v;
  int n = 0;
  for (auto _ : state) {
    pm::LoadOperationState(f.ctx, v, "プレイヤー" + std::to_string(n++ % 300), {});
    benchmark::DoNotOptimize(v.Volume);
  }
}

}  // namespace

BENCHMARK(BM_OpStateFileReadRewrite);
BENCHMARK(BM_OpStateSave);
BENCHMARK(BM_OpStateReadSplit);
BENCHMARK(BM_OpStateLoad);
PELMORA_BENCH_PAIR("BM_OpStateSave", "BM_OpStateFileReadRewrite", 3.0);
PELMORA_BENCH_PAIR("BM_OpStateLoad", "BM_OpStateReadSplit", 2.0);
