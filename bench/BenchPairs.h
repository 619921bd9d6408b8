#pragma once
// A benchmark beside its natural bound: after the run, every pair prints how
// far the routine stands from its baseline measured on the same data in the
// same run (absolute times on a shared machine say little; the ratio does).
//
//   PELMORA_BENCH_PAIR("BM_LzssExpand/text", "BM_ZlibInflate/text");
#include <string>
#include <vector>

namespace pmbench {

struct BenchPair {
  std::string routine;   // full benchmark name, e.g. "BM_LzssExpand/text"
  std::string baseline;  // the bound it is measured against
};

std::vector<BenchPair>& BenchPairs();

struct BenchPairRegistration {
  BenchPairRegistration(const char* routine, const char* baseline) {
    BenchPairs().push_back({routine, baseline});
  }
};

}  // namespace pmbench

#define PELMORA_BENCH_PAIR_NAME2(line) pelmora_bench_pair_##line
#define PELMORA_BENCH_PAIR_NAME(line) PELMORA_BENCH_PAIR_NAME2(line)
#define PELMORA_BENCH_PAIR(routine, baseline) \
  static const ::pmbench::BenchPairRegistration PELMORA_BENCH_PAIR_NAME(__LINE__)(routine, baseline)
