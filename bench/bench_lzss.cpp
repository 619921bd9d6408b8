// LZSS codec of parcel entries on 10 MB: text-like data (many matches) and
// random bytes (almost only literals).
#include <benchmark/benchmark.h>

#include <random>
#include <string>

#include "foundation/compress/TgsLZSSCompress.h"

namespace {

constexpr std::size_t kSize = 10 * 1024 * 1024;

const std::string& TextLike() {
  static const std::string data = [] {
    std::mt19937 rng(5);
    const char* words[] = {"question", "answer", ",", "\r\n", "{PIC", "[", "]", "ぺるもら", "12", "345", " "};
    std::string s;
    while (s.size() < kSize) s += words[rng() % 11];
    s.resize(kSize);
    return s;
  }();
  return data;
}

const std::string& RandomBytes() {
  static const std::string data = [] {
    std::mt19937 rng(6);
    std::string s(kSize, '\0');
    for (auto& c : s) c = static_cast<char>(rng());
    return s;
  }();
  return data;
}

void BM_LzssCompress(benchmark::State& state, const std::string& (*data)()) {
  for (auto _ : state) benchmark::DoNotOptimize(pm::LzssCompress(data()));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kSize));
}

void BM_LzssExpand(benchmark::State& state, const std::string& (*data)()) {
  const std::string compressed = pm::LzssCompress(data());
  std::string out;
  for (auto _ : state) benchmark::DoNotOptimize(pm::LzssExpand(compressed, kSize, out));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kSize));
}

BENCHMARK_CAPTURE(BM_LzssCompress, text, TextLike)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LzssCompress, random, RandomBytes)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LzssExpand, text, TextLike)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LzssExpand, random, RandomBytes)->Unit(benchmark::kMillisecond);

}  // namespace
