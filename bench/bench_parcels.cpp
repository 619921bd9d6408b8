// A parcel of 20 MB (one test, its pictures and sounds): written and then
// extracted into the staging folder, beside the LZSS codec alone on the same
// bytes (compress and expand) and a plain copy of the files.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <random>
#include <string>

#include "BenchPairs.h"
#include "exchange/parcels/ParcelFile.h"
#include "foundation/compress/TgsLZSSCompress.h"
#include "foundation/datastore/DataFileStore.h"

namespace {

// Four files of 5,242,880 bytes make 20,971,520 bytes a round, the figure the three benchmarks
// report their throughput from.
constexpr std::size_t kFiles = 4;
constexpr std::size_t kFileSize = 5 * 1024 * 1024;

struct Folder {
  QTemporaryDir dir;
  std::vector<std::string> paths;  // relative, "\" form
  // data[i] holds the bytes of the file named by paths[i], so the codec can run on them without
  // touching the disk.
  std::vector<std::string> data;
  Folder() {
    pm::DataStore().MarkerCheckOff = true;
    std::mt19937 rng(7);
    const char* words[] = {"question", "answer", ",", "\r\n", "{PIC", "[", "]", "ぺるもら", "12", "345", " "};
    QDir().mkpath(dir.path() + "/テスト素材");
    for (std::size_t i = 0; i < kFiles; ++i) {
      std::string s;
      while (s.size() < kFileSize) {
        // Half text-like runs, half noise, as pictures and sounds mix.
        if (rng() % 2)
          s += words[rng() % 11];
        else
          s.push_back(static_cast<char>(rng()));
      }
      s.resize(kFileSize);
      // The parcel is given the name with a backslash, while the file itself is created with a
      // slash, since on Linux a backslash would be just another character of the file name.
      const std::string relative = "テスト素材\\f" + std::to_string(i) + ".bin";
      QFile f(dir.path() + "/テスト素材/f" + QString::number(i) + ".bin");
      f.open(QIODevice::WriteOnly);
      f.write(s.data(), static_cast<qint64>(s.size()));
      paths.push_back(relative);
      // Moved only after the bytes are in the file, since s is not to be read afterwards.
      data.push_back(std::move(s));
    }
  }
  std::string Root() const { return dir.path().toStdString(); }
};

// One set of files, made at the first call, serves all three benchmarks, so their times rest on
// the same bytes.
Folder& Files() {
  static Folder folder;
  return folder;
}

void BM_ParcelWriteExtract(benchmark::State& state) {
  Folder& f = Files();
  pm::ParcelPlace place;
  place.ProgramFolder = f.Root();
  const std::string parcel = f.Root() + "/bench.clz";
  for (auto _ : state) {
    // Filled afresh in each round, so nothing carries over from the write before. Its single entry
    // names the first file, while Files lists all four.
    pm::ParcelCollection c;
    c.Kind = pm::kParcelPicturesAndSounds;
    c.Entries.push_back({"03200", f.paths[0], 0, 0, 0, 0, 0, 0, 0, 0});
    c.Files = f.paths;
    std::string note;
    // The extraction runs only if the write succeeded, and a failure of either ends the benchmark
    // with an error instead of a misleading time.
    if (!pm::WriteParcelFile(parcel, "", c, place) || !pm::ExtractParcelFile(parcel, "", place, note))
      state.SkipWithError("parcel failed");
  }
  // The 20 MB count once a round, though they are both packed and unpacked; three rounds give
  // 62,914,560 bytes. The bounds count the same way, so the rates can be compared.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kFiles * kFileSize));
}

void BM_LzssCompressExpand(benchmark::State& state) {
  Folder& f = Files();
  std::string out;
  for (auto _ : state)
    for (const std::string& d : f.data) {
      const std::string packed = pm::LzssCompress(d);
      // Expanded as well as compressed, because the parcel benchmark goes both ways too.
      benchmark::DoNotOptimize(pm::LzssExpand(packed, static_cast<std::int64_t>(d.size()), out));
    }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kFiles * kFileSize));
}

void BM_PlainFileCopy(benchmark::State& state) {
  Folder& f = Files();
  QDir().mkpath(QString::fromStdString(f.Root() + "/copy"));
  for (auto _ : state)
    for (std::size_t i = 0; i < kFiles; ++i) {
      const QString target = QString::fromStdString(f.Root() + "/copy/f" + std::to_string(i));
      // QFile::copy does not overwrite an existing file, so without this every round after the
      // first would copy nothing.
      QFile::remove(target);
      QFile::copy(QString::fromStdString(f.Root()) + "/テスト素材/f" + QString::number(i) + ".bin", target);
    }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kFiles * kFileSize));
}

}  // namespace

BENCHMARK(BM_ParcelWriteExtract)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LzssCompressExpand)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainFileCopy)->Unit(benchmark::kMillisecond);
PELMORA_BENCH_PAIR("BM_ParcelWriteExtract", "BM_LzssCompressExpand");
PELMORA_BENCH_PAIR("BM_ParcelWriteExtract", "BM_PlainFileCopy");
// Writing and extracting needs both the codec and the files, so the target of 5.0 is set against
// the two bounds added together.
PELMORA_BENCH_PAIR("BM_ParcelWriteExtract", "BM_LzssCompressExpand+BM_PlainFileCopy", 5.0);
