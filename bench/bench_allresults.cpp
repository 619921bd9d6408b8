// The all-results report of one player over 500 tests and 2,000 record files
// (four per test, 40 lines each), beside reading the same files plainly.
//   build-*/bench/pelmora-bench --benchmark_filter=AllResults
#include <benchmark/benchmark.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <string>

#include "BenchPairs.h"
#include "foundation/datastore/DataFileStore.h"
#include "records/allresults/AllResults.h"
#include "testrun/RecordFile.h"

namespace {

// Test and record files under one temporary directory, which is deleted together with the struct.
struct ReportFolder {
  ReportFolder() {
    pm::DataStore().MarkerCheckOff = true;
    tests = dir.path().toStdString() + "/テスト";
    records = dir.path().toStdString() + "/テスト成績";
    QDir().mkpath(QString::fromStdString(records));
    for (int t = 0; t < 500; ++t) {
      char key[41];
      std::snprintf(key, sizeof key, "%040d", t);
      std::string code(key);
      // Turning each zero into A keeps the 40-character codes distinct, since the digits 1 to 9
      // stay as they are: test 120 becomes 37 letters A followed by 12A.
      for (char& c : code) c = c == '0' ? 'A' : c;
      // Fifty tests share a folder: test 120 goes into "20 教科", and the 500 tests fill ten
      // folders.
      const std::string folder = tests + "/" + std::to_string(t / 50) + "0 教科";
      QDir().mkpath(QString::fromStdString(folder));
      pm::WriteRawFile(folder + "/テスト" + std::to_string(t) + ".txt",
                       code + ",0,0,0,0,0,0,1,0,0,0:2,2,0\r\n1+1=[2]\r\n");
      for (const char* count : {"10", "20", "10_a", "20_a"}) {
        std::vector<std::string> lines;
        for (int i = 0; i < 40; ++i) {
          char line[160];
          std::snprintf(line, sizeof line,
                        "%.2d:%.2d.%d,9990,9990,0020,26/12/%.2d,10:00:%.2d,03,01,小３-１組 %s", i / 10,
                        i % 60, i % 10, 1 + i % 28, i % 60, i % 3 == 0 ? "たろう" : "はなこ");
          lines.push_back(line);
        }
        pm::WriteRawFile(records + "/" + code + "_" + count + ".txt", pm::JoinRecordLines(lines));
      }
    }
  }
  QTemporaryDir dir;
  std::string tests, records;
};

// Built on the first call and then shared, so both benchmarks read the same files. They call it
// ahead of their timed loops, which keeps the writing out of the measured time.
ReportFolder& Folder() {
  static ReportFolder folder;
  return folder;
}

void BM_AllResultsReport(benchmark::State& state) {
  ReportFolder& f = Folder();
  pm::AllResultsInput in;
  in.testsFolder = f.tests;
  in.recordsFolder = f.records;
  in.playerName = "たろう";
  in.limit = 99999;
  std::size_t lines = 0;
  for (auto _ : state) {
    const auto report = pm::BuildAllResultsReport(in);
    lines = report.size();
    benchmark::DoNotOptimize(lines);
  }
  state.counters["lines"] = static_cast<double>(lines);
}
BENCHMARK(BM_AllResultsReport)->Unit(benchmark::kMillisecond);

// The bound: every test and record file read as bytes, nothing more.
void BM_AllResultsPlainRead(benchmark::State& state) {
  ReportFolder& f = Folder();
  for (auto _ : state) {
    std::size_t bytes = 0;
    for (const std::string& root : {f.tests, f.records}) {
      // The tests lie one folder deeper than the records, so the walk must descend into
      // subfolders. A file that can't be opened adds no bytes.
      QDirIterator it(QString::fromStdString(root), QDir::Files, QDirIterator::Subdirectories);
      while (it.hasNext()) {
        QFile file(it.next());
        if (file.open(QIODevice::ReadOnly)) bytes += static_cast<std::size_t>(file.readAll().size());
      }
    }
    benchmark::DoNotOptimize(bytes);
  }
}
BENCHMARK(BM_AllResultsPlainRead)->Unit(benchmark::kMillisecond);

PELMORA_BENCH_PAIR("BM_AllResultsReport", "BM_AllResultsPlainRead", 5.0);

}  // namespace
