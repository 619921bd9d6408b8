#pragma once
// A benchmark beside its natural bound: after the run, every pair prints how
// far the routine stands from its baseline measured on the same data in the
// same run (absolute times on a shared machine say little; the ratio does).
// A third argument is the ratio the routine is meant to stay within; the
// table prints it beside the ratio and marks a pair that is over it. A
// baseline of several names joined by "+" is the sum of their times.
//
//   PELMORA_BENCH_PAIR("BM_LzssExpand/text", "BM_ZlibInflate/text");
//   PELMORA_BENCH_PAIR("BM_TreasureRanking/0", "BM_TreasureLinesSort", 5.0);
//   PELMORA_BENCH_PAIR("BM_ParcelWriteExtract", "BM_LzssCompressExpand+BM_PlainFileCopy", 5.0);
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace pmbench {

// Work that must run in a fresh process (the first use of something in a
// process): a benchmark starts the benchmark executable again with
// PELMORA_BENCH_CHILD=NAME:ARGUMENT, and main() runs the task NAME with the
// argument instead of the benchmarks; its exit status ends the process.
std::map<std::string, std::function<int(const std::string&)>>& ChildTasks();
struct ChildTaskRegistration {
  ChildTaskRegistration(const char* name, std::function<int(const std::string&)> task) {
    ChildTasks()[name] = std::move(task);
  }
};

// Starts the child task NAME on ARGUMENT and reads the two times it prints
// ("first second", in any unit the task chooses); false when the child fails
// or prints something else.
bool TwoTimesFromChild(const std::string& name, const std::string& argument, double& first, double& second);

struct BenchPair {
  std::string routine;   // full benchmark name, e.g. "BM_LzssExpand/text"
  std::string baseline;  // the bound it is measured against ("A+B": the sum)
  double target = 0;     // the ratio aimed at, at most (0: none given)
};

std::vector<BenchPair>& BenchPairs();

struct BenchPairRegistration {
  BenchPairRegistration(const char* routine, const char* baseline, double target = 0) {
    BenchPairs().push_back({routine, baseline, target});
  }
};

}  // namespace pmbench

#define PELMORA_BENCH_PAIR_NAME2(line) pelmora_bench_pair_##line
#define PELMORA_BENCH_PAIR_NAME(line) PELMORA_BENCH_PAIR_NAME2(line)
#define PELMORA_BENCH_PAIR(routine, baseline, ...)                                 \
  static const ::pmbench::BenchPairRegistration PELMORA_BENCH_PAIR_NAME(__LINE__)( \
      routine, baseline __VA_OPT__(, ) __VA_ARGS__)
