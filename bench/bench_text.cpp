// Text services on data-file sized input: CP932 conversion, field splitting
// and width conversion.
#include <benchmark/benchmark.h>

#include <string>

#include "foundation/text/Cp932.h"
#include "foundation/text/Fields.h"
#include "foundation/text/JapaneseText.h"

namespace {
// The running number after ﾃｽﾄ makes each line different, and every line mixes full-width,
// half-width kana and ASCII, so a conversion meets one-byte and multi-byte characters side by
// side.
std::string RecordLines(int lines) {
  std::string text;
  for (int i = 0; i < lines; ++i)
    text += "山田たろう,0123456789ABCDEFGHIJ,03,02,小３－２,ﾃｽﾄ" + std::to_string(i) +
            ",85,2026/12/14,12:34:56\r\n";
  return text;
}

void BM_Utf8ToCp932(benchmark::State& state) {
  const std::string text = RecordLines(1000);
  for (auto _ : state) benchmark::DoNotOptimize(pm::Utf8ToCp932(text));
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_Utf8ToCp932);

void BM_Cp932ToUtf8(benchmark::State& state) {
  // The input is converted before the timed loop, and the rate below counts CP932 bytes, not the
  // UTF-8 bytes counted above: 山 is two bytes here and three there, so the two rates don't compare
  // directly.
  const std::string bytes = pm::Utf8ToCp932(RecordLines(1000));
  for (auto _ : state) benchmark::DoNotOptimize(pm::Cp932ToUtf8(bytes));
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_Cp932ToUtf8);

void BM_GetFieldEveryField(benchmark::State& state) {
  const std::string line = "山田たろう,0123456789ABCDEFGHIJ,03,02,小３－２,ﾃｽﾄ,85,2026/12/14,12:34:56";
  // Indexes 0 to 8 cover the nine fields, so one iteration is nine calls, each given the whole
  // line.
  for (auto _ : state)
    for (int n = 0; n < 9; ++n) benchmark::DoNotOptimize(pm::GetField(',', line, n));
}
BENCHMARK(BM_GetFieldEveryField);

void BM_FullWidthOf(benchmark::State& state) {
  const std::string text = RecordLines(100);
  for (auto _ : state) benchmark::DoNotOptimize(pm::FullWidthOf(text));
}
BENCHMARK(BM_FullWidthOf);
}  // namespace
