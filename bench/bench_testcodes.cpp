// The search for tests sharing a test key over 3,000 tests in 30 folders
// (every pair compared), beside reading the first 40 bytes of the same tests.
//   build-*/bench/pelmora-bench --benchmark_filter=TestCode
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <string>
#include <vector>

#include "BenchPairs.h"
#include "materials/TestCodeChecks.h"

namespace {

struct KeyedTests {
  KeyedTests() {
    for (int i = 0; i < 3000; ++i) {
      const QString folder = dir.path() + QStringLiteral("/%1").arg(i / 100);
      QDir().mkpath(folder);
      // One test in fifty shares its key with the test before it.
      const int key = i % 50 == 1 ? i - 1 : i;
      std::string text = "2AA" + std::string(29, 'K') + std::to_string(10000000 + key) + ",t:20,20,0000\r\n";
      for (int q = 0; q < 20; ++q) text += "q" + std::to_string(q) + "{a}\r\n";
      QFile file(folder + QStringLiteral("/t%1.txt").arg(i));
      if (file.open(QIODevice::WriteOnly)) file.write(text.data(), static_cast<qint64>(text.size()));
      tests.push_back(file.fileName().toStdString());
    }
  }
  QTemporaryDir dir;
  std::vector<std::string> tests;
};

KeyedTests& Tests() {
  static KeyedTests tests;
  return tests;
}

void BM_TestCodeReadKeys(benchmark::State& state) {
  for (auto _ : state)
    for (const std::string& t : Tests().tests) benchmark::DoNotOptimize(pm::LeadingBytes(t, 40).size());
}

void BM_TestCodeFindDuplicates(benchmark::State& state) {
  const std::string folder = Tests().dir.path().toStdString();
  for (auto _ : state) benchmark::DoNotOptimize(pm::FindDuplicatePairs(folder).differentName.size());
}

}  // namespace

BENCHMARK(BM_TestCodeReadKeys)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TestCodeFindDuplicates)->Unit(benchmark::kMillisecond);
PELMORA_BENCH_PAIR("BM_TestCodeFindDuplicates", "BM_TestCodeReadKeys", 3.0);
