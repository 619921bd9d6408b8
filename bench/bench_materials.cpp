// One rename of a picture corrected in 1,000 scrambled tests (every test of
// the tests folder is opened on the lock stack, corrected when it names the
// picture and written back), beside reading and decoding the same tests.
//   build-*/bench/pelmora-bench --benchmark_filter=Material
#include <benchmark/benchmark.h>

#include <QDir>
#include <QTemporaryDir>
#include <string>
#include <vector>

#include "BenchPairs.h"
#include "foundation/datastore/Crypt.h"
#include "foundation/datastore/DataFileStore.h"
#include "foundation/text/Cp932.h"
#include "materials/MaterialManagerWindow.h"

namespace {

struct TestsFolder {
  TestsFolder() {
    const std::string e = dir.path().toStdString();
    QDir(dir.path()).mkpath(QStringLiteral("設定/環境設定"));
    QDir(dir.path()).mkpath(QStringLiteral("テスト素材/画像"));
    pm::DataStore().MarkerCheckOff = true;
    pm::WriteRawBytes(e + "/設定/環境設定/ぺるもら環境設定.now", "x");
    for (int i = 0; i < 1000; ++i) {
      std::string text = "2BENCH" + std::string(34, 'A') + ",t:20,20,0000\r\n";
      for (int q = 0; q < 20; ++q)
        text += "問題" + std::to_string(q) + "{PIC," + (i % 10 == 0 && q == 3 ? "cat.jpg" : "other.jpg") +
                "}の答えは{あ}です。\r\n";
      const std::string path = e + "/テスト/" + std::to_string(i / 100) + "/t" + std::to_string(i) + ".txt";
      QDir().mkpath(QString::fromStdString(e + "/テスト/" + std::to_string(i / 100)));
      pm::WriteRawBytes(path, pm::EncodeCryptV2(pm::Utf8ToCp932(text), 1));
      tests.push_back(path);
    }
  }
  QTemporaryDir dir;
  std::vector<std::string> tests;
};

TestsFolder& Folder() {
  static TestsFolder folder;
  return folder;
}

// The bound: every test read and decoded.
void BM_MaterialTestsReadDecode(benchmark::State& state) {
  TestsFolder& f = Folder();
  for (auto _ : state)
    for (const std::string& t : f.tests) benchmark::DoNotOptimize(pm::ReadCryptFile(t).size());
}

void BM_MaterialCorrectRename(benchmark::State& state) {
  TestsFolder& f = Folder();
  pm::MaterialManagerHost host;
  host.paths = pm::DataPaths::ForProgramFolder(f.dir.path().toStdString());
  pm::MaterialManagerWindow form(host, nullptr);
  const std::string cat = host.paths.MaterialsFolder + "/画像/cat.jpg";
  const std::string dog = host.paths.MaterialsFolder + "/画像/dog.jpg";
  bool forward = true;
  for (auto _ : state) {
    // cat → dog, then back, so every run changes the same 100 tests.
    form.CorrectMaterialNames({forward ? cat : dog}, {forward ? dog : cat}, false, 4);
    forward = !forward;
  }
}

}  // namespace

BENCHMARK(BM_MaterialTestsReadDecode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MaterialCorrectRename)->Unit(benchmark::kMillisecond);
// Each of the 1,000 tests is taken on the lock stack (an unnamed file of
// its folder made and dropped before, as for every update), read, decoded
// and looked through; the 100 that name the picture are scrambled again and
// written, each replacement flushed to the disk before it takes the test's
// place. Those flushes are most of the time beyond the bound.
PELMORA_BENCH_PAIR("BM_MaterialCorrectRename", "BM_MaterialTestsReadDecode", 8.0);
