// The editor's width conversion of a whole test, marks set aside and put
// back, beside the general HanToZen/ZenToHan of the same text (one table
// pass without marks).
#include <benchmark/benchmark.h>

#include <string>

#include "BenchPairs.h"
#include "foundation/text/JapaneseText.h"
#include "markup/WidthConversion.h"

namespace {

std::string TestLines(int lines, bool full) {
  std::string text;
  for (int i = 0; i < lines; ++i) {
    text += full ? "ＡＢＣの答えは[ＡＢＣ]。１２＋３４＝(12+34)　{PIC,ｶﾒﾗ.jpg}ｶﾀｶﾅ・ガ FRA(1/3)\r\n"
                 : "ABCの答えは[ABC]。12+34=(12+34) {PIC,ｶﾒﾗ.jpg}ｶﾀｶﾅ･ｶﾞ FRA(1/3) #J(2,3)\r\n";
  }
  return text;
}

void BM_WidthConvToFull(benchmark::State& state) {
  const std::string text = TestLines(2000, false);
  for (auto _ : state)
    benchmark::DoNotOptimize(pm::ConvertWidthKeepingMarks(text, pm::WidthDirection::ToFull, 15, ""));
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_WidthConvToFull);

void BM_WidthConvToHalf(benchmark::State& state) {
  const std::string text = TestLines(2000, true);
  for (auto _ : state)
    benchmark::DoNotOptimize(pm::ConvertWidthKeepingMarks(text, pm::WidthDirection::ToHalf, 15 | 128, "・"));
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_WidthConvToHalf);

void BM_PlainHanToZen(benchmark::State& state) {
  const std::string text = TestLines(2000, false);
  for (auto _ : state) benchmark::DoNotOptimize(pm::HanToZen(text));
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_PlainHanToZen);

void BM_PlainZenToHan(benchmark::State& state) {
  const std::string text = TestLines(2000, true);
  for (auto _ : state) benchmark::DoNotOptimize(pm::ZenToHan(text));
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_PlainZenToHan);

PELMORA_BENCH_PAIR("BM_WidthConvToFull", "BM_PlainHanToZen", 2.5);
PELMORA_BENCH_PAIR("BM_WidthConvToHalf", "BM_PlainZenToHan", 3.0);

}  // namespace
