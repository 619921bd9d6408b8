// Scrambling and unscrambling throughput of both stored forms on a 10 MB text.
//   build-*/bench/pelmora-bench --benchmark_filter=Crypt
#include <benchmark/benchmark.h>

#include <string>

#include "BenchPairs.h"
#include "foundation/datastore/Crypt.h"
#include "foundation/text/Cp932.h"

namespace {

// A test text of about 10 MB: a property line and many question lines with
// two-byte characters.
const std::string& TenMegabyteText() {
  static const std::string text = [] {
    std::string t = "2A01234567890123456789012345678901234567,ベンチマーク,1,2,3\r\n";
    const std::string line = pm::Utf8ToCp932("1問目　漢字の読み方を書きなさい。[かんじ]{ヒント:音読み}\r\n");
    while (t.size() < 10 * 1024 * 1024) t += line;
    return t;
  }();
  return text;
}

// The bound: a plain copy of the same bytes into a new string, which is what
// every form does besides its key arithmetic.
void BM_CopyTenMegabytes(benchmark::State& state) {
  const std::string& text = TenMegabyteText();
  for (auto _ : state) {
    std::string copy(text);
    benchmark::DoNotOptimize(copy.data());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}

void BM_CryptV1Encode(benchmark::State& state) {
  const std::string& text = TenMegabyteText();
  for (auto _ : state) benchmark::DoNotOptimize(pm::EncodeCryptV1(text));
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}

void BM_CryptV1Decode(benchmark::State& state) {
  const std::string stored = pm::EncodeCryptV1(TenMegabyteText());
  for (auto _ : state) benchmark::DoNotOptimize(pm::DecodeCryptV1(stored));
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(stored.size()));
}

void BM_CryptV2Encode(benchmark::State& state) {
  const std::string& text = TenMegabyteText();
  pm::CryptOwnerCode = "ABCDEFGHIJKLMNOPQRST";
  for (auto _ : state) benchmark::DoNotOptimize(pm::EncodeCryptV2(text, 1));
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}

void BM_CryptV2Decode(benchmark::State& state) {
  pm::CryptOwnerCode = "ABCDEFGHIJKLMNOPQRST";
  const std::string stored = pm::EncodeCryptV2(TenMegabyteText(), 1);
  for (auto _ : state) benchmark::DoNotOptimize(pm::DecodeCryptText(stored));
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(stored.size()));
}

}  // namespace

BENCHMARK(BM_CopyTenMegabytes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CryptV1Encode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CryptV1Decode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CryptV2Encode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CryptV2Decode)->Unit(benchmark::kMillisecond);

PELMORA_BENCH_PAIR("BM_CryptV1Encode", "BM_CopyTenMegabytes", 2.0);
PELMORA_BENCH_PAIR("BM_CryptV1Decode", "BM_CopyTenMegabytes", 2.0);
PELMORA_BENCH_PAIR("BM_CryptV2Encode", "BM_CopyTenMegabytes", 2.0);
PELMORA_BENCH_PAIR("BM_CryptV2Decode", "BM_CopyTenMegabytes", 2.0);
