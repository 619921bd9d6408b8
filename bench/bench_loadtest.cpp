// Loading a generated test of 1,000 questions for the main mode, stored in
// the scrambled test form and as plain text, and converting its lines alone.
// Each load goes into one open test, over the same test loaded before, as
// choosing a test again in the main window does.
// The bound of loading is reading the same file and decoding its bytes into
// program text (unscrambling and CP932 to UTF-8), with nothing else done.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>
#include <chrono>
#include <fstream>
#include <iterator>
#include <optional>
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

// Loads the test into `test` as the main window loads a chosen test into
// its open test, over the test loaded before; false when it did not load
// with `questions` questions.
bool LoadOnce(pm::LoadedTest& test, const std::string& path, const pm::TestLoadSettings& settings,
              std::size_t questions) {
  test.previousTestPath = test.testPath;
  test.testPath = path;
  const bool loaded = pm::LoadTest(test, settings) && test.questionTable.size() == questions;
  benchmark::DoNotOptimize(test.questionTable);
  return loaded;
}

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

// The cases: the generated test scrambled and plain, and the hostile shapes.
enum LoadCase { kScrambled, kPlain, kHostile0, kHostile1, kHostile2, kLoadCases };

// The test file of a case, in a folder of its own, and what a load of it
// gives.
struct TestFileCase {
  explicit TestFileCase(int loadCase) {
    pm::DataStore().MarkerCheckOff = true;
    settings.materialFolder = dir.path().toStdString();
    if (loadCase == kScrambled || loadCase == kPlain) {
      scrambled = loadCase == kScrambled;
      path = WriteGenerated(dir, scrambled);
      questions = 1000;
    } else {
      path = WriteHostile(dir, loadCase - kHostile0);
      questions = 1;
    }
  }
  QTemporaryDir dir;
  std::string path;
  bool scrambled = false;
  std::size_t questions = 0;
  pm::TestLoadSettings settings;
  // The open test the file is loaded into, load after load.
  pm::LoadedTest test;
};

template <typename Work>
double SecondsOf(Work&& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The seconds of one load; none when the test did not load with its
// questions.
std::optional<double> TimedLoad(TestFileCase& file) {
  bool loaded = false;
  const double seconds =
      SecondsOf([&] { loaded = LoadOnce(file.test, file.path, file.settings, file.questions); });
  if (!loaded) return std::nullopt;
  return seconds;
}

// The loads of each case, timed in turn with its baseline by the baseline's
// benchmark, for the load's benchmark to report: both are measured through
// the same stretch of time, at the same speed of the machine. On a shared
// machine that speed changes over a run by as much as a load's ratio to its
// bound, and a load suffers more from a slow processor than its bound does.
std::vector<double>& LoadTimes(int loadCase) {
  static std::vector<double> times[kLoadCases];
  return times[loadCase];
}

void ReadAndDecodeWithLoadsInTurn(benchmark::State& state, int loadCase) {
  pm::MessageTestHook quiet;
  TestFileCase file(loadCase);
  std::vector<double>& loads = LoadTimes(loadCase);
  loads.clear();
  for (auto _ : state) {
    state.SetIterationTime(SecondsOf([&file] { ReadAndDecodeOnce(file.path, file.scrambled); }));
    const std::optional<double> load = TimedLoad(file);
    if (!load) {
      state.SkipWithError("the test did not load");
      break;
    }
    loads.push_back(*load);
  }
}

void LoadsTimedInTurn(benchmark::State& state, int loadCase) {
  pm::MessageTestHook quiet;
  TestFileCase file(loadCase);
  const std::vector<double> loads = std::move(LoadTimes(loadCase));
  LoadTimes(loadCase).clear();
  std::size_t k = 0;
  for (auto _ : state) {
    if (k < loads.size()) {
      state.SetIterationTime(loads[k++]);
      continue;
    }
    // Run alone (a filter without the baseline): timed here.
    const std::optional<double> load = TimedLoad(file);
    if (!load) {
      state.SkipWithError("the test did not load");
      break;
    }
    state.SetIterationTime(*load);
  }
}

// Each load with its baseline, the same number of rounds: the load
// reports the rounds its baseline timed. Registered in this order, the
// baseline runs first.
const bool kLoadCasesRegistered = [] {
  struct Registration {
    const char* name;
    int loadCase;
    int rounds;
  };
  // Shape 0: deep answer brackets; 1: reading groups; 2: calculation marks
  // (the same sum 12,500 times: it is computed once, each further mark only
  // found, given its value and written).
  for (const Registration& r :
       {Registration{"TestScrambled", kScrambled, 3000}, Registration{"TestPlain", kPlain, 3000},
        Registration{"Hostile/0", kHostile0, 300}, Registration{"Hostile/1", kHostile1, 150},
        Registration{"Hostile/2", kHostile2, 40}}) {
    benchmark::RegisterBenchmark((std::string("BM_ReadAndDecode") + r.name).c_str(),
                                 ReadAndDecodeWithLoadsInTurn, r.loadCase)
        ->Iterations(r.rounds)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark((std::string("BM_Load") + r.name).c_str(), LoadsTimedInTurn, r.loadCase)
        ->Iterations(r.rounds)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
  }
  return true;
}();

}  // namespace

BENCHMARK(BM_ConvertQuestionLines)->Unit(benchmark::kMillisecond);

PELMORA_BENCH_PAIR("BM_LoadTestScrambled/iterations:3000/manual_time",
                   "BM_ReadAndDecodeTestScrambled/iterations:3000/manual_time", 2.0);
PELMORA_BENCH_PAIR("BM_LoadTestPlain/iterations:3000/manual_time",
                   "BM_ReadAndDecodeTestPlain/iterations:3000/manual_time", 2.0);
PELMORA_BENCH_PAIR("BM_LoadHostile/0/iterations:300/manual_time",
                   "BM_ReadAndDecodeHostile/0/iterations:300/manual_time", 5.0);
PELMORA_BENCH_PAIR("BM_LoadHostile/1/iterations:150/manual_time",
                   "BM_ReadAndDecodeHostile/1/iterations:150/manual_time", 5.0);
PELMORA_BENCH_PAIR("BM_LoadHostile/2/iterations:40/manual_time",
                   "BM_ReadAndDecodeHostile/2/iterations:40/manual_time", 20.0);
