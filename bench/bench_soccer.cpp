// A whole automatic soccer match from a fixed seed per iteration, with the
// loop steps it took and how many times faster than real time it runs (a
// step is 107 ms of the window's timer in play).
//   build-*/bench/pelmora-bench --benchmark_filter=Soccer
#include <benchmark/benchmark.h>

#include <array>

#include "BenchPairs.h"
#include "ballgames/soccer/SoccerHeadless.h"

namespace {

using namespace pm::soccer;

long long PlayOneMatch() {
  HeadlessMatchOptions o;
  o.seed = 7;
  o.timeOption = 1;
  return RunHeadlessMatch(o).ticks;
}

void BM_SoccerMatch(benchmark::State& state) {
  long long ticks = 0;
  for (auto _ : state) {
    ticks = PlayOneMatch();
    benchmark::DoNotOptimize(ticks);
  }
  state.counters["ticks"] = static_cast<double>(ticks);
  state.counters["x_real_time"] =
      benchmark::Counter(static_cast<double>(ticks) * 0.107 * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate);
}

// The bound: one copy of the fourteen players per step, what every step
// reads and writes at the least.
void BM_SoccerPlayersCopy(benchmark::State& state) {
  static const long long ticks = PlayOneMatch();
  std::array<std::array<SoccerPlayer, 7>, 2> players{};
  std::array<std::array<SoccerPlayer, 7>, 2> copy{};
  for (auto _ : state) {
    for (long long t = 0; t < ticks; ++t) {
      players[t % 2][t % 7].X = static_cast<int>(t);
      copy = players;
      benchmark::DoNotOptimize(copy.data());
    }
  }
  state.counters["ticks"] = static_cast<double>(ticks);
}

BENCHMARK(BM_SoccerMatch)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SoccerPlayersCopy)->Unit(benchmark::kMillisecond);

}  // namespace

// Each step every one of the fourteen players weighs its shooting and
// passing lanes (three lanes and a band against the seven opponents' reach,
// a pass lane to each team mate), its distances and angles to ball, goal
// and place: some hundreds of geometric tests a step, where the bound
// copies the players once. The match runs thousands of times faster than
// real time (x_real_time); the target is that of all this work.
PELMORA_BENCH_PAIR("BM_SoccerMatch", "BM_SoccerPlayersCopy", 350.0);
