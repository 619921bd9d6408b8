// The scan for materials no test uses: 3,000 material files (pictures,
// sounds and furigana files in sub-folders) against 2,000 scrambled tests
// that name about two thirds of them, beside reading and decoding the same
// tests alone.
//   build-*/bench/pelmora-bench --benchmark_filter=Unused
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <string>
#include <vector>

#include "BenchPairs.h"
#include "foundation/datastore/Crypt.h"
#include "foundation/datastore/DataFileStore.h"
#include "foundation/sound/PicturesAndSounds.h"
#include "foundation/text/Cp932.h"
#include "materials/TestMaterialCount.h"
#include "settings/DataPaths.h"

namespace {

void WriteFile(const std::string& path, const std::string& bytes) {
  QFile file(QString::fromStdString(path));
  if (file.open(QIODevice::WriteOnly)) file.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

struct MaterialsAndTests {
  MaterialsAndTests() {
    const std::string e = dir.path().toStdString();
    pm::DataStore().MarkerCheckOff = true;
    paths = pm::DataPaths::ForProgramFolder(e);
    // 3,000 materials: 2,000 pictures in 20 folders, 800 sounds, 200
    // furigana files.
    std::vector<std::string> pictures, sounds, furigana;
    for (int i = 0; i < 2000; ++i) {
      const std::string folder = "どうぶつ" + std::to_string(i / 100);
      QDir(dir.path()).mkpath(QString::fromStdString("テスト素材/画像/" + folder));
      pictures.push_back(folder + "\\pic" + std::to_string(i) + ".jpg");
      WriteFile(e + "/テスト素材/画像/" + folder + "/pic" + std::to_string(i) + ".jpg", "x");
    }
    QDir(dir.path()).mkpath(QStringLiteral("テスト素材/音声"));
    for (int i = 0; i < 800; ++i) {
      sounds.push_back("snd" + std::to_string(i) + ".mp3");
      WriteFile(e + "/テスト素材/音声/snd" + std::to_string(i) + ".mp3", "x");
    }
    QDir(dir.path()).mkpath(QStringLiteral("テスト素材/ふりがな"));
    for (int i = 0; i < 200; ++i) {
      furigana.push_back("furi" + std::to_string(i) + ".fri");
      WriteFile(e + "/テスト素材/ふりがな/furi" + std::to_string(i) + ".fri", "x");
    }
    // 2,000 tests of 20 questions in 40 folders; test i names the pictures
    // and sounds of its own block, so the last third of each kind stays
    // unused.
    for (int i = 0; i < 2000; ++i) {
      const std::string folder = "テスト/" + std::to_string(i / 50);
      QDir(dir.path()).mkpath(QString::fromStdString(folder));
      std::string text =
          "2BENCH" + std::string(34, 'A') + ",t,,,,,,,,,,\"" + furigana[(i * 2) % 130] + "\":20,20,0000\r\n";
      for (int q = 0; q < 20; ++q) {
        text += "問題" + std::to_string(q) + "　ねこの　なきごえは？[にゃあ]";
        if (q % 3 == 0) text += "{PIC," + pictures[(i * 7 + q) % 1330] + "}";
        if (q % 5 == 0) text += "{SND," + sounds[(i * 3 + q) % 530] + "}";
        text += "\r\n";
      }
      WriteFile(e + "/" + folder + "/t" + std::to_string(i) + ".txt",
                pm::EncodeCryptV2(pm::Utf8ToCp932(text), 1));
      tests.push_back(e + "/" + folder + "/t" + std::to_string(i) + ".txt");
    }
  }
  QTemporaryDir dir;
  pm::DataPaths paths;
  std::vector<std::string> tests;
};

MaterialsAndTests& Folder() {
  static MaterialsAndTests folder;
  return folder;
}

void BM_UnusedReadTests(benchmark::State& state) {
  for (auto _ : state)
    for (const std::string& t : Folder().tests) benchmark::DoNotOptimize(pm::ReadCryptFile(t).size());
}

void BM_UnusedMaterialsScan(benchmark::State& state) {
  std::size_t unused = 0;
  for (auto _ : state) {
    unused = pm::UnusedMaterials(Folder().paths).size();
    benchmark::DoNotOptimize(unused);
  }
  state.counters["unused"] = static_cast<double>(unused);
}

}  // namespace

BENCHMARK(BM_UnusedReadTests)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UnusedMaterialsScan)->Unit(benchmark::kMillisecond);
// The scan reads every test once and walks its text once for all names.
PELMORA_BENCH_PAIR("BM_UnusedMaterialsScan", "BM_UnusedReadTests", 3.0);
