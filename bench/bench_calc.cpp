// The calculator: one formula of each kind, and a question line with random
// numbers and calculation marks.
#include <benchmark/benchmark.h>

#include "markup/calc/CalcBrackets.h"
#include "markup/calc/Calculator.h"

namespace {

// The generator is seeded once, outside the loop, so a run starts from the same state each time
// and is not charged for the seeding.
void BM_CalcFormula(benchmark::State& state, const char* formula, int method) {
  pm::SeededRandom random(1);
  for (auto _ : state) benchmark::DoNotOptimize(pm::CalculateFormula(formula, method, false, random));
}
// The second argument becomes part of the name, here BM_CalcFormula/Sum; the rest are passed on as
// formula and method.
BENCHMARK_CAPTURE(BM_CalcFormula, Sum, "12+34-5.6*7", 1);
BENCHMARK_CAPTURE(BM_CalcFormula, Fractions, "2&1/3+5/7-1/17", 3);
BENCHMARK_CAPTURE(BM_CalcFormula, Letters, "(x+1)(x-2)(2x+3)", 0);
BENCHMARK_CAPTURE(BM_CalcFormula, Root, "@(2^20*3)", 30);
BENCHMARK_CAPTURE(BM_CalcFormula, Primes, "PRI(2,100000,-1)", 0);

void BM_CalcBrackets(benchmark::State& state) {
  pm::SeededRandom random(1);
  for (auto _ : state) {
    // Made anew in each pass, because the expansion leaves its result in this same string.
    std::string line = "{RND,1,9}個と{RND,10,19}個で[{CAL,$a+$b}]個。{RND,1/10,2,3/10}=[{CAL,$c,2}]";
    pm::ExpandCalcBrackets(line, random);
    benchmark::DoNotOptimize(line);
  }
}
BENCHMARK(BM_CalcBrackets);

}  // namespace
