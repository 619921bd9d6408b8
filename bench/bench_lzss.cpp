// LZSS codec of parcel entries on 10 MB: text-like data (many matches) and
// random bytes (almost only literals), beside zlib's deflate at level 1 and
// inflate on the same data.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <random>
#include <string>

#include "BenchPairs.h"
#include "foundation/compress/TgsLZSSCompress.h"

namespace {

constexpr std::size_t kSize = 10 * 1024 * 1024;

const std::string& TextLike() {
  static const std::string data = [] {
    std::mt19937 rng(5);
    // The loop below picks a word with rng() % 11, so that 11 must follow the number of entries in
    // this list.
    const char* words[] = {"question", "answer", ",", "\r\n", "{PIC", "[", "]", "ぺるもら", "12", "345", " "};
    std::string s;
    while (s.size() < kSize) s += words[rng() % 11];
    // The last word may run past the size: with 3 bytes left, "question" ends 5 bytes over, and
    // those are cut off.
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

// The data comes as a function, not a string, so registering the benchmark builds nothing: the 10
// MB are made at the first call and kept for later ones.
void BM_LzssCompress(benchmark::State& state, const std::string& (*data)()) {
  for (auto _ : state) benchmark::DoNotOptimize(pm::LzssCompress(data()));
  // Counts the uncompressed bytes, as the other three benchmarks do, so the rates of compressing
  // and expanding compare directly.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kSize));
}

void BM_LzssExpand(benchmark::State& state, const std::string& (*data)()) {
  // Compressed once, outside the timed loop, so that only the expansion is measured.
  const std::string compressed = pm::LzssCompress(data());
  std::string out;
  for (auto _ : state) benchmark::DoNotOptimize(pm::LzssExpand(compressed, kSize, out));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kSize));
}

// compressBound gives the most room the output can need, which is more than the input's size. The
// size goes in as the room available and comes back as the bytes written, to which the string is
// then cut.
std::string ZlibDeflate(const std::string& data, int level) {
  uLongf size = compressBound(static_cast<uLong>(data.size()));
  std::string out(size, '\0');
  compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(data.data()),
            static_cast<uLong>(data.size()), level);
  out.resize(size);
  return out;
}

void BM_ZlibDeflate1(benchmark::State& state, const std::string& (*data)()) {
  for (auto _ : state) benchmark::DoNotOptimize(ZlibDeflate(data(), 1));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kSize));
}

void BM_ZlibInflate(benchmark::State& state, const std::string& (*data)()) {
  const std::string compressed = ZlibDeflate(data(), 1);
  for (auto _ : state) {
    std::string out(kSize, '\0');
    // Set again in each round, because uncompress takes it as the room available and overwrites it
    // with the length produced.
    uLongf size = kSize;
    uncompress(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(compressed.data()),
               static_cast<uLong>(compressed.size()));
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kSize));
}

BENCHMARK_CAPTURE(BM_ZlibDeflate1, text, TextLike)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ZlibDeflate1, random, RandomBytes)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ZlibInflate, text, TextLike)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ZlibInflate, random, RandomBytes)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LzssCompress, text, TextLike)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LzssCompress, random, RandomBytes)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LzssExpand, text, TextLike)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LzssExpand, random, RandomBytes)->Unit(benchmark::kMillisecond);

// The names must match those BENCHMARK_CAPTURE builds, function and case joined by a slash. The
// last number is a target as a multiple of zlib's time: 2.0 for compressing, 1.0 for expanding.
PELMORA_BENCH_PAIR("BM_LzssCompress/text", "BM_ZlibDeflate1/text", 2.0);
PELMORA_BENCH_PAIR("BM_LzssCompress/random", "BM_ZlibDeflate1/random", 2.0);
PELMORA_BENCH_PAIR("BM_LzssExpand/text", "BM_ZlibInflate/text", 1.0);
PELMORA_BENCH_PAIR("BM_LzssExpand/random", "BM_ZlibInflate/random", 1.0);

}  // namespace
