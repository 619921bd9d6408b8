// Automatic penalty shoot-outs (no choice by the player) from a fixed seed
// per iteration, beside the counted draws alone that such a shoot-out makes.
//   build-*/bench/pelmora-bench --benchmark_filter=PK
#include <benchmark/benchmark.h>

#include "BenchPairs.h"
#include "games/GameBooking.h"
#include "games/GameDraws.h"
#include "games/GameHubState.h"
#include "games/GameSounds.h"
#include "games/penalty/PenaltyKick.h"

namespace {

using namespace pm::games;

struct ShootOut {
  long long ticks = 0;
  std::uint64_t draws = 0;
};

ShootOut PlayOneShootOut(std::uint32_t seed) {
  GameHubState hub;
  SeededGenerators generators(seed);
  GameDraws draws(hub, generators);
  draws.SetRandomBlock(30);
  SilentSoundOutput silent;
  GameSounds sounds(silent, false, false);
  PenaltyKick pk(draws, hub, sounds, nullptr, PKOptions{}, {9, 9});
  pk.Show();
  ShootOut out;
  while (!pk.Tick().ended) ++out.ticks;
  out.draws = hub.DrawCount;
  return out;
}

void BM_PKShootOut(benchmark::State& state) {
  std::uint32_t seed = 1;
  ShootOut last;
  for (auto _ : state) {
    last = PlayOneShootOut(seed++ % 64);
    benchmark::DoNotOptimize(last.ticks);
  }
  state.counters["shoot_outs"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["ticks"] = static_cast<double>(last.ticks);
}

// The bound: the counted draws of the same shoot-outs and nothing else.
void BM_PKDrawsOnly(benchmark::State& state) {
  std::vector<std::uint64_t> counts;
  for (std::uint32_t s = 0; s < 64; ++s) counts.push_back(PlayOneShootOut(s).draws);
  std::uint32_t seed = 1;
  for (auto _ : state) {
    const std::uint32_t s = seed++ % 64;
    GameHubState hub;
    hub.RandomBlock = 30;
    SeededGenerators generators(s);
    GameDraws draws(hub, generators);
    int sum = 0;
    for (std::uint64_t i = 0; i < counts[s]; ++i) sum += draws.GameRandom(3);
    benchmark::DoNotOptimize(sum);
  }
}

BENCHMARK(BM_PKShootOut);
BENCHMARK(BM_PKDrawsOnly);

}  // namespace

PELMORA_BENCH_PAIR("BM_PKShootOut", "BM_PKDrawsOnly", 2.0);
