// Whole games of hide and seek (the player never chooses) from a fixed seed
// per iteration, beside the counted draws alone that such a game makes.
//   build-*/bench/pelmora-bench --benchmark_filter=HideAndSeek
#include <benchmark/benchmark.h>

#include "BenchPairs.h"
#include "games/GameDraws.h"
#include "games/GameHubState.h"
#include "games/GameSounds.h"
#include "games/hideseek/HideAndSeek.h"

namespace {

using namespace pm::games;

std::uint64_t PlayOneGame(std::uint32_t seed) {
  GameHubState hub;
  SeededGenerators generators(seed);
  GameDraws draws(hub, generators);
  draws.SetRandomBlock(50);
  SilentSoundOutput silent;
  GameSounds sounds(silent, false, false);
  HideAndSeek game(draws, hub, sounds, nullptr, {9, 9, 9}, 6, true, true);
  game.Show();
  while (!game.Tick().ended) {
  }
  return hub.DrawCount;
}

void BM_HideAndSeekGame(benchmark::State& state) {
  std::uint32_t seed = 1;
  for (auto _ : state) benchmark::DoNotOptimize(PlayOneGame(seed++ % 64));
  state.counters["games"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// The bound: the counted draws of the same games and nothing else.
void BM_HideAndSeekDrawsOnly(benchmark::State& state) {
  std::vector<std::uint64_t> counts;
  for (std::uint32_t s = 0; s < 64; ++s) counts.push_back(PlayOneGame(s));
  std::uint32_t seed = 1;
  for (auto _ : state) {
    const std::uint32_t s = seed++ % 64;
    GameHubState hub;
    hub.RandomBlock = 50;
    SeededGenerators generators(s);
    GameDraws draws(hub, generators);
    int sum = 0;
    for (std::uint64_t i = 0; i < counts[s]; ++i) sum += draws.GameRandom(8);
    benchmark::DoNotOptimize(sum);
  }
}

BENCHMARK(BM_HideAndSeekGame);
BENCHMARK(BM_HideAndSeekDrawsOnly);

}  // namespace

PELMORA_BENCH_PAIR("BM_KakureGame", "BM_KakureDrawsOnly", 4.0);
