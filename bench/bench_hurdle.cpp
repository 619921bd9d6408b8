// Whole automatic hurdle races of 10 hurdles from a fixed seed per
// iteration, beside the counted draws alone that such a race makes.
//   build-*/bench/pelmora-bench --benchmark_filter=Hurdle
#include <benchmark/benchmark.h>

#include "BenchPairs.h"
#include "games/GameDraws.h"
#include "games/GameHubState.h"
#include "games/GameSounds.h"
#include "games/hurdle/HurdleRace.h"

namespace {

using namespace pm::games;

// Plays the race by calling Tick until it reports the end, so a race that never ended would hang
// the benchmark. The result is the hub's draw count, which sizes the baseline's work for the same
// seed.
std::uint64_t RunOneRace(std::uint32_t seed) {
  GameHubState hub;
  SeededGenerators generators(seed);
  GameDraws draws(hub, generators);
  draws.SetRandomBlock(10);
  SilentSoundOutput silent;
  GameSounds sounds(silent, false, false);
  HurdleRace race(draws, hub, sounds, nullptr, {9, 9}, 6, true, true);
  race.Show(2, true);
  while (!race.Tick().ended) {
  }
  return hub.DrawCount;
}

void BM_HurdleRace(benchmark::State& state) {
  std::uint32_t seed = 1;
  // Seeds run 1, 2 and so on to 63, then 0, so the same 64 races come round in a fixed order.
  for (auto _ : state) benchmark::DoNotOptimize(RunOneRace(seed++ % 64));
  state.counters["races"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_HurdleDrawsOnly(benchmark::State& state) {
  std::vector<std::uint64_t> counts;
  // The races are played here, before the timed loop, so that only their draw counts enter it;
  // counts[s] belongs to seed s.
  for (std::uint32_t s = 0; s < 64; ++s) counts.push_back(RunOneRace(s));
  std::uint32_t seed = 1;
  for (auto _ : state) {
    const std::uint32_t s = seed++ % 64;
    GameHubState hub;
    // Keep this equal to the block size set in RunOneRace.
    hub.RandomBlock = 10;
    SeededGenerators generators(s);
    GameDraws draws(hub, generators);
    int sum = 0;
    for (std::uint64_t i = 0; i < counts[s]; ++i) sum += draws.GameRandom(3);
    benchmark::DoNotOptimize(sum);
  }
}

BENCHMARK(BM_HurdleRace);
BENCHMARK(BM_HurdleDrawsOnly);

}  // namespace

PELMORA_BENCH_PAIR("BM_HurdleRace", "BM_HurdleDrawsOnly", 4.0);
