// Golf: new greens until one has three solutions, and whole automatic
// matches, beside the plain ball steps alone that the solver makes.
//   build-*/bench/pelmora-bench --benchmark_filter=Golf
#include <benchmark/benchmark.h>

#include <cmath>

#include "BenchPairs.h"
#include "games/GameDraws.h"
#include "games/GameHubState.h"
#include "games/GameSounds.h"
#include "games/golf/GolfMatch.h"

namespace {

using namespace pm::games;

void BM_GolfGreenWithThreeSolutions(benchmark::State& state) {
  std::uint32_t seed = 1;
  for (auto _ : state) {
    GameHubState hub;
    SeededGenerators generators(seed++ % 64);
    GameDraws draws(hub, generators);
    draws.SetRandomBlock(50);
    GolfGreen green(&draws);
    do green.NewGolfGreen();
    while (green.Solutions.size() < 3);
    benchmark::DoNotOptimize(green.Solutions.data());
  }
}

// The bound: 561 putts on an open green, the ball steps without hills.
void BM_GolfOpenGreenSteps(benchmark::State& state) {
  for (auto _ : state) {
    GolfGreen green;
    green.MountCount = 0;
    green.CupX = 250;
    green.CupY = 90;
    green.SolveAims();
    benchmark::DoNotOptimize(green.Solutions.data());
  }
}

void BM_GolfAutomaticMatch(benchmark::State& state) {
  std::uint32_t seed = 1;
  for (auto _ : state) {
    GameHubState hub;
    SeededGenerators generators(seed++ % 64);
    GameDraws draws(hub, generators);
    draws.SetRandomBlock(50);
    SilentSoundOutput silent;
    GameSounds sounds(silent, false, false);
    GolfMatch match(draws, hub, sounds, nullptr, {9, 9}, 6, true, true);
    match.Show(0, true);
    while (!match.Tick().ended) {
    }
    benchmark::DoNotOptimize(match.Wins.data());
  }
  state.counters["matches"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

BENCHMARK(BM_GolfGreenWithThreeSolutions);
BENCHMARK(BM_GolfOpenGreenSteps);
BENCHMARK(BM_GolfAutomaticMatch);

}  // namespace

PELMORA_BENCH_PAIR("BM_GolfGreenWithThreeSolutions", "BM_GolfOpenGreenSteps", 3.0);
PELMORA_BENCH_PAIR("BM_GolfAutomaticMatch", "BM_GolfOpenGreenSteps", 20.0);
