// Whole foot races of 10 laps (no picks by the player) from a fixed seed per
// iteration, beside the plain draws alone that such a race makes.
//   build-*/bench/pelmora-bench --benchmark_filter=Race
#include <benchmark/benchmark.h>

#include "BenchPairs.h"
#include "games/GameDraws.h"
#include "games/GameHubState.h"
#include "games/GameSounds.h"
#include "games/race/FootRace.h"

namespace {

using namespace pm::games;

// Counts the draws of the simple generator a race makes.
class CountingGenerators final : public DrawGenerators {
 public:
  explicit CountingGenerators(std::uint32_t seed) : inner(seed) {}
  int SimpleRandom(int n) override {
    ++draws;
    return inner.SimpleRandom(n);
  }
  double SimpleReal() override { return inner.SimpleReal(); }
  int MTRandomInt(int n) override {
    ++draws;
    return inner.MTRandomInt(n);
  }
  SeededGenerators inner;
  long long draws = 0;
};

long long RunTenLaps(DrawGenerators& generators) {
  GameHubState hub;
  GameDraws draws(hub, generators);
  draws.SetRandomBlock(50);
  SilentSoundOutput silent;
  GameSounds sounds(silent, false, false);
  FootRace race(draws, hub, sounds, nullptr, {9, 9}, 6, true, true);
  race.Show(5);
  long long ticks = 0;
  while (!race.Tick().ended) ++ticks;
  return ticks;
}

void BM_RaceTenLaps(benchmark::State& state) {
  std::uint32_t seed = 1;
  long long ticks = 0;
  for (auto _ : state) {
    SeededGenerators generators(seed++ % 64);
    ticks = RunTenLaps(generators);
    benchmark::DoNotOptimize(ticks);
  }
  state.counters["races"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["ticks"] = static_cast<double>(ticks);
}

// The bound: the same number of draws from the seeded generators alone.
void BM_RaceDrawsOnly(benchmark::State& state) {
  std::vector<long long> counts;
  for (std::uint32_t s = 0; s < 64; ++s) {
    CountingGenerators g(s);
    RunTenLaps(g);
    counts.push_back(g.draws);
  }
  std::uint32_t seed = 1;
  for (auto _ : state) {
    const std::uint32_t s = seed++ % 64;
    SeededGenerators generators(s);
    int sum = 0;
    for (long long i = 0; i < counts[s]; ++i) sum += generators.SimpleRandom(3);
    benchmark::DoNotOptimize(sum);
  }
}

BENCHMARK(BM_RaceTenLaps);
BENCHMARK(BM_RaceDrawsOnly);

}  // namespace

// Each tick moves every runner along the track (angles and distances), far
// more than its draws: the target is that of the whole race.
PELMORA_BENCH_PAIR("BM_RaceTenLaps", "BM_RaceDrawsOnly", 25.0);
