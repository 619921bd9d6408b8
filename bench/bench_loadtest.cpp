// Loading a generated test of 1,000 questions for the main mode, stored in
// the scrambled test form and as plain text, and converting its lines alone.
// The bound of loading is reading the same file and decoding its bytes into
// program text (unscrambling and CP932 to UTF-8), with nothing else done.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>
#include <chrono>
#include <fstream>
#include <optional>
#include <iterator>
#include <string>
#include <vector>

#include "BenchPairs.h"
#include "foundation/datastore/Crypt.h"
#include "foundation/datastore/DataFileStore.h"
#include "foundation/platform/Messages.h"
#include "foundation/text/Cp932.h"
#include "markup/QuestionConverter.h"
#include "markup/TestFile.h"
#include "markup/TestLoader.h"

namespace {

const char* const kQuestionKinds[] = {
    "[375,[593],645]年，{聖徳太子,しょうとくたいし}が摂政となる。 // 選択問題",
    "光合成には[{必答}日[光]]が必要です。",
    "日本の国旗の色は[{順不同,2}赤]と[白]です。",
    "[{ヒント,1}酸素]は光合成でできる。",
    "{2+3}/5=[1]",
    "[{並べ替え,0}{B}I{/B}][am][a][student].",
    "{タイピング}apple",
    "光は[光;日光;太陽光]",
};

std::string GeneratedTest(int questions) {
  std::string text =
      "200" + std::string("26CE91000") + std::string(28, 'H') + ",0,0,0,0,0,0,0,0,0,0:0,0,0000\r\n";
  for (int i = 0; i < questions; ++i) {
    if (i % 100 == 0) text += "{* 第" + std::to_string(i / 100 + 1) + "部\r\n*}";
    text += kQuestionKinds[i % std::size(kQuestionKinds)];
    text += "\r\n";
  }
  return text;
}

// Writes the generated test into `dir` as the program stores it; returns its path.
std::string WriteGenerated(const QTemporaryDir& dir, bool scrambled) {
  const std::string path = dir.filePath("bench.txt").toStdString();
  const std::string text = GeneratedTest(1000);
  if (scrambled) {
    pm::WriteCryptFile(path, text, pm::CryptForm::Test, 1);
  } else {
    pm::WriteRawFile(path, text);
  }
  return path;
}

// The bound of a load: the file read and decoded into program text.
void ReadAndDecodeOnce(const std::string& path, bool scrambled) {
  std::ifstream file(path, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  if (scrambled) bytes = pm::DecodeCryptText(bytes);
  std::string text = pm::Cp932ToUtf8(bytes);
  benchmark::DoNotOptimize(text.data());
}

// Loads the test; false when it did not load with `questions` questions.
bool LoadOnce(const std::string& path, const pm::TestLoadSettings& settings, std::size_t questions) {
  pm::LoadedTest test;
  test.testPath = path;
  const bool loaded = pm::LoadTest(test, settings) && test.questionTable.size() == questions;
  benchmark::DoNotOptimize(test.questionTable.data());
  return loaded;
}

void ReadAndDecode(benchmark::State& state, bool scrambled) {
  pm::DataStore().MarkerCheckOff = true;
  pm::MessageTestHook quiet;
  QTemporaryDir dir;
  const std::string path = WriteGenerated(dir, scrambled);
  for (auto _ : state) ReadAndDecodeOnce(path, scrambled);
}

void BM_ReadAndDecodeScrambled(benchmark::State& state) { ReadAndDecode(state, true); }
void BM_ReadAndDecodePlain(benchmark::State& state) { ReadAndDecode(state, false); }

void LoadGenerated(benchmark::State& state, bool scrambled) {
  pm::DataStore().MarkerCheckOff = true;
  pm::MessageTestHook quiet;
  QTemporaryDir dir;
  const std::string path = WriteGenerated(dir, scrambled);
  pm::TestLoadSettings settings;
  settings.materialFolder = dir.path().toStdString();
  for (auto _ : state) {
    if (!LoadOnce(path, settings, 1000)) {
      state.SkipWithError("the generated test did not load");
      break;
    }
  }
}

void BM_LoadTestScrambled(benchmark::State& state) { LoadGenerated(state, true); }
void BM_LoadTestPlain(benchmark::State& state) { LoadGenerated(state, false); }

void BM_ConvertQuestionLines(benchmark::State& state) {
  pm::ConversionContext context;
  for (auto _ : state) {
    for (int i = 0; i < 1000; ++i) {
      std::string out =
          pm::ConvertQuestionLine(kQuestionKinds[i % std::size(kQuestionKinds)], pm::CalcMode::Load, context);
      benchmark::DoNotOptimize(out);
    }
  }
}

// Hostile shapes of 150 KB, one line each, stored as plain text: answer
// brackets 37,500 deep (a misused mark at every bracket closed three deep),
// 50,000 reading groups before one answer, and 12,500 calculation marks each
// computing the formula before it.
std::string HostileTest(int shape) {
  std::string text =
      "200" + std::string("26CE91000") + std::string(28, 'H') + ",0,0,0,0,0,0,0,0,0,0:0,0,0000\r\n";
  if (shape == 0) {
    const std::size_t n = 37500;
    text += "1+1=" + std::string(n, '[') + "2" + std::string(n, ']');
  } else if (shape == 1) {
    for (int i = 0; i < 50000; ++i) text += "{a}";
    text += "=[x]";
  } else {
    for (int i = 0; i < 12500; ++i) text += "1+2=[{CAL}] ";
  }
  return text + "\r\n";
}

std::string WriteHostile(const QTemporaryDir& dir, int shape) {
  const std::string path = dir.filePath("hostile.txt").toStdString();
  pm::WriteRawFile(path, HostileTest(shape));
  return path;
}

struct HostileFile {
  explicit HostileFile(int shape) {
    pm::DataStore().MarkerCheckOff = true;
    path = WriteHostile(dir, shape);
    settings.materialFolder = dir.path().toStdString();
  }
  QTemporaryDir dir;
  std::string path;
  pm::TestLoadSettings settings;
};

template <typename Work>
double SecondsOf(Work&& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The seconds of one load of the hostile test; none when it did not load as
// one question.
std::optional<double> TimedHostileLoad(const HostileFile& file) {
  bool loaded = false;
  const double seconds = SecondsOf([&] { loaded = LoadOnce(file.path, file.settings, 1); });
  if (!loaded) return std::nullopt;
  return seconds;
}

// The loads of each shape, timed in turn with its baseline by the baseline's
// benchmark, for the load's benchmark to report: both are measured through
// the same stretch of time, at the same speed of the machine, which changes
// over a run by as much as the load's ratio to its bound.
std::vector<double>& HostileLoadTimes(int shape) {
  static std::vector<double> times[3];
  return times[shape];
}

void BM_ReadAndDecodeHostile(benchmark::State& state) {
  const int shape = static_cast<int>(state.range(0));
  pm::MessageTestHook quiet;
  HostileFile file(shape);
  std::vector<double>& loads = HostileLoadTimes(shape);
  loads.clear();
  for (auto _ : state) {
    state.SetIterationTime(SecondsOf([&file] { ReadAndDecodeOnce(file.path, false); }));
    const std::optional<double> load = TimedHostileLoad(file);
    if (!load) {
      state.SkipWithError("the hostile test did not load");
      break;
    }
    loads.push_back(*load);
  }
}

void BM_LoadHostile(benchmark::State& state) {
  const int shape = static_cast<int>(state.range(0));
  pm::MessageTestHook quiet;
  HostileFile file(shape);
  const std::vector<double> loads = std::move(HostileLoadTimes(shape));
  HostileLoadTimes(shape).clear();
  std::size_t k = 0;
  for (auto _ : state) {
    if (k < loads.size()) {
      state.SetIterationTime(loads[k++]);
      continue;
    }
    // Run alone (a filter without the baseline): timed here.
    const std::optional<double> load = TimedHostileLoad(file);
    if (!load) {
      state.SkipWithError("the hostile test did not load");
      break;
    }
    state.SetIterationTime(*load);
  }
}

}  // namespace

// Each load right after its baseline, so that both see the machine at the
// same speed.
BENCHMARK(BM_ReadAndDecodeScrambled)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadTestScrambled)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadAndDecodePlain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadTestPlain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConvertQuestionLines)->Unit(benchmark::kMillisecond);

PELMORA_BENCH_PAIR("BM_LoadTestScrambled", "BM_ReadAndDecodeScrambled", 2.0);
PELMORA_BENCH_PAIR("BM_LoadTestPlain", "BM_ReadAndDecodePlain", 2.0);
// Shape 0: deep answer brackets; 1: reading groups; 2: calculation marks
// (the same sum 12,500 times: it is computed once, each further mark only
// found, given its value and written).
// The same number of rounds for a load and its baseline: the load reports
// the rounds its baseline timed.
BENCHMARK(BM_ReadAndDecodeHostile)->Arg(0)->Iterations(300)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadHostile)->Arg(0)->Iterations(300)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadAndDecodeHostile)->Arg(1)->Iterations(150)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadHostile)->Arg(1)->Iterations(150)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadAndDecodeHostile)->Arg(2)->Iterations(40)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadHostile)->Arg(2)->Iterations(40)->UseManualTime()->Unit(benchmark::kMillisecond);
PELMORA_BENCH_PAIR("BM_LoadHostile/0/iterations:300/manual_time", "BM_ReadAndDecodeHostile/0/iterations:300/manual_time",
                   5.0);
PELMORA_BENCH_PAIR("BM_LoadHostile/1/iterations:150/manual_time", "BM_ReadAndDecodeHostile/1/iterations:150/manual_time",
                   5.0);
PELMORA_BENCH_PAIR("BM_LoadHostile/2/iterations:40/manual_time", "BM_ReadAndDecodeHostile/2/iterations:40/manual_time",
                   20.0);
