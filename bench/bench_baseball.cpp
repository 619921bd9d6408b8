// A whole automatic baseball game from a fixed seed per iteration, with the
// ticks it took and how many times faster than real time (a tick is 100 ms
// of the window's timer) it runs.
//   build-*/bench/pelmora-bench --benchmark_filter=Baseball
#include <benchmark/benchmark.h>

#include <array>

#include "BenchPairs.h"
#include "ballgames/baseball/BaseballGame.h"
#include "games/GameDraws.h"
#include "games/GameHubState.h"

namespace {

using namespace pm::baseball;

long long PlayOneGame() {
  pm::games::GameHubState hub;
  pm::games::SeededGenerators generators(5);
  pm::games::GameDraws gameDraws(hub, generators);
  HubDraws draws(gameDraws);
  BaseballHost host;
  BaseballGame game(draws, hub, host);
  game.Start(0, true);
  long long ticks = 0;
  while (!game.finished && ticks < 10'000'000) {
    game.Step();
    ++ticks;
  }
  return ticks;
}

void BM_BaseballGame(benchmark::State& state) {
  long long ticks = 0;
  for (auto _ : state) {
    ticks = PlayOneGame();
    benchmark::DoNotOptimize(ticks);
  }
  state.counters["ticks"] = static_cast<double>(ticks);
  state.counters["x_real_time"] =
      benchmark::Counter(static_cast<double>(ticks) * 0.1 * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate);
}

// The bound: touching the eighteen actors and the ball once per tick, a copy
// of the state that every tick reads and writes at the least.
void BM_BaseballStateCopy(benchmark::State& state) {
  static const long long ticks = PlayOneGame();
  std::array<BaseballActor, kActorCount> actors{};
  std::array<BaseballActor, kActorCount> copy{};
  BaseballBall ball, ballCopy;
  for (auto _ : state) {
    for (long long t = 0; t < ticks; ++t) {
      actors[t % kActorCount].counter = static_cast<int>(t);
      copy = actors;
      ballCopy = ball;
      benchmark::DoNotOptimize(copy.data());
      benchmark::DoNotOptimize(&ballCopy);
    }
  }
  state.counters["ticks"] = static_cast<double>(ticks);
}

BENCHMARK(BM_BaseballGame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BaseballStateCopy)->Unit(benchmark::kMillisecond);

}  // namespace

// A game moves every fielder and runner toward its goal each step (angles
// and distances): the bound is a copy of the state, the target that of the
// whole game.
PELMORA_BENCH_PAIR("BM_BaseballGame", "BM_BaseballStateCopy", 30.0);
