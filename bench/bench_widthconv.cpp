// The editor's width conversion of a whole test, marks set aside and put
// back, beside the general FullWidthOf/HalfWidthOf of the same text (one table
// pass without marks).
#include <benchmark/benchmark.h>

#include <string>

#include "BenchPairs.h"
#include "foundation/text/JapaneseText.h"
#include "markup/WidthConversion.h"

namespace {

// Repeats one sample line in the form that the conversion under test has to change: the half-width
// line for ToFull, the full-width one for ToHalf. Both lines hold a {PIC,...} mark and a FRA(...)
// mark, so the conversion has marks to set aside as well as plain text.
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
  // The rate counts the UTF-8 bytes of the input, not those of the converted result, whose length
  // can differ.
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

// Runs on the same 2,000 half-width lines as BM_WidthConvToFull, built before the timed loop, so
// the two times compare like with like.
void BM_PlainFullWidthOf(benchmark::State& state) {
  const std::string text = TestLines(2000, false);
  for (auto _ : state) benchmark::DoNotOptimize(pm::FullWidthOf(text));
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_PlainFullWidthOf);

void BM_PlainHalfWidthOf(benchmark::State& state) {
  const std::string text = TestLines(2000, true);
  for (auto _ : state) benchmark::DoNotOptimize(pm::HalfWidthOf(text));
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_PlainHalfWidthOf);

// The pair is named by strings that must match the function names BENCHMARK registers; renaming a
// benchmark means changing them here too.
PELMORA_BENCH_PAIR("BM_WidthConvToFull", "BM_PlainFullWidthOf", 2.5);
PELMORA_BENCH_PAIR("BM_WidthConvToHalf", "BM_PlainHalfWidthOf", 3.0);

}  // namespace
