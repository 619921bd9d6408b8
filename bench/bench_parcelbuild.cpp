// The building of a parcel of 200 tests naming 400 pictures through the
// material manager's command, beside the codec over the same bytes and a
// plain read of the files (the work the command cannot avoid).
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <random>
#include <string>

#include "BenchPairs.h"
#include "foundation/compress/TgsLZSSCompress.h"
#include "foundation/datastore/DataFileStore.h"
#include "foundation/platform/Messages.h"
#include "materials/FolderPanes.h"
#include "materials/MaterialManagerWindow.h"
#include "parcels/ParcelCommands.h"

namespace {

// Each test names two pictures of its own, so the parcel holds 200 tests and 400 pictures: 600
// files, of which the pictures make up 400 * 24576 = 9,830,400 bytes.
constexpr int kTests = 200;
constexpr std::size_t kPictureSize = 24 * 1024;

struct ProgramFolder {
  QTemporaryDir dir;
  // Full paths, in the order written: a test, then its two pictures. Both bounds walk this list,
  // so a file written without being added here would be missing from their work.
  std::vector<std::string> files;  // every file the parcel stores
  ProgramFolder() {
    pm::DataStore().MarkerCheckOff = true;
    const QString root = dir.path();
    for (const char* sub : {"設定/環境設定", "テスト", "テスト素材/画像", "小包ファイル", "がらくた置き場"})
      QDir(root).mkpath(QString::fromUtf8(sub));
    // A fixed seed gives the same picture bytes in every run, so times and parcel sizes can be
    // compared between runs.
    std::mt19937 rng(11);
    auto write = [this](const QString& path, const std::string& bytes) {
      QFile f(path);
      f.open(QIODevice::WriteOnly);
      f.write(bytes.data(), static_cast<qint64>(bytes.size()));
      files.push_back(path.toStdString());
    };
    for (int i = 0; i < kTests; ++i) {
      // The run of A shrinks as the number grows, so the first field is always 6 + 34 = 40
      // characters and differs for each test: test 7 has 33 of them before its digit, test 199 has
      // 31.
      std::string text =
          "2BENCH" + std::string(34 - std::to_string(i).size(), 'A') + std::to_string(i) + ",t:2,2,0000\r\n";
      for (int k = 0; k < 2; ++k)
        text += "{PIC,p" + std::to_string(i * 2 + k) + ".jpg}問題" + std::to_string(k) + "[こたえ]\r\n";
      write(root + "/テスト/t" + QString::number(i) + ".txt", text);
      for (int k = 0; k < 2; ++k) {
        // Pictures compress a little: runs of one colour among noise.
        std::string picture;
        while (picture.size() < kPictureSize)
          picture.append(rng() % 4 == 0 ? std::string(1, static_cast<char>(rng())) : std::string(8, 'c'));
        // The last run of eight can pass the wanted size by up to 7 bytes, so the surplus is cut.
        picture.resize(kPictureSize);
        write(root + "/テスト素材/画像/p" + QString::number(i * 2 + k) + ".jpg", picture);
      }
    }
  }
};

// Built at the first call and kept to the end of the process, so all three benchmarks work on the
// same files and none times their making.
ProgramFolder& Folder() {
  static ProgramFolder folder;
  return folder;
}

void BM_ParcelBuild(benchmark::State& state) {
  ProgramFolder& f = Folder();
  pm::MaterialManagerHost host;
  host.paths = pm::DataPaths::ForProgramFolder(f.dir.path().toStdString());
  pm::MaterialManagerWindow form(host, nullptr);
  pm::ParcelCommands* commands = pm::AttachParcelCommands(form);
  // Gives the parcel's name in place of the user. It must agree with the bench.clz path below,
  // which is used to remove the parcel and to read its size.
  commands->ClzNameHook = [](std::string& name, std::string&, bool& convert) {
    name = "bench";
    convert = false;
    return true;
  };
  form.FormShow();
  const std::string parcel = host.paths.ParcelFolder + "/bench.clz";
  for (auto _ : state) {
    state.PauseTiming();
    // Each round starts without the parcel of the round before, outside the measured time.
    QFile::remove(QString::fromStdString(parcel));
    // The tests' pane active with every test selected, as the teacher leaves it.
    form.ShowFolderInPane(form.folderListA, host.paths.TestsFolder, {});
    form.fileListA->setFocus();
    form.EnterControl(form.fileListA);
    form.btSelectAllClick(true);
    form.fileListA->SetFocusedRow(0);
    // Made anew in each round and alive until the end of the loop body, so its answers are in
    // place during the timed click.
    pm::MessageTestHook answers;
    answers.answerQuestionsOnly(true);
    answers.answer(pm::MsgResult::Yes);
    answers.answerUnansweredWith(pm::MsgResult::No);
    state.ResumeTiming();
    commands->btTestExportClick();
  }
  // The size on disk after the last round; a label of 0 bytes means that no parcel was there.
  state.SetLabel(std::to_string(QFile(QString::fromStdString(parcel)).size()) + " bytes");
}

// The bound: every stored file compressed.
void BM_ParcelBuildCodec(benchmark::State& state) {
  ProgramFolder& f = Folder();
  std::vector<std::string> data;
  // Read before the loop, so that only the compression is timed.
  for (const std::string& path : f.files) data.push_back(pm::ReadRawBytes(path));
  for (auto _ : state)
    for (const std::string& bytes : data) {
      benchmark::DoNotOptimize(pm::LzssCompress(bytes).size());
    }
}

// The bound: every stored file read.
void BM_ParcelBuildReadFiles(benchmark::State& state) {
  ProgramFolder& f = Folder();
  for (auto _ : state)
    for (const std::string& path : f.files) benchmark::DoNotOptimize(pm::ReadRawBytes(path).size());
}

}  // namespace

BENCHMARK(BM_ParcelBuild)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParcelBuildCodec)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParcelBuildReadFiles)->Unit(benchmark::kMillisecond);
PELMORA_BENCH_PAIR("BM_ParcelBuild", "BM_ParcelBuildCodec");
PELMORA_BENCH_PAIR("BM_ParcelBuild", "BM_ParcelBuildReadFiles");
// The command has to do both kinds of work, so its target of 3.0 is set against the sum of the two
// bounds; the pairs with a single bound give no target.
PELMORA_BENCH_PAIR("BM_ParcelBuild", "BM_ParcelBuildCodec+BM_ParcelBuildReadFiles", 3.0);
