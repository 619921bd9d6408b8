// Loading a generated test of 1,000 questions for the main mode, stored in
// the scrambled test form and as plain text, and converting its lines alone.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include <string>

#include "foundation/datastore/DataFileStore.h"
#include "foundation/platform/Messages.h"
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
  std::string text = "200" + std::string("26CE91000") + std::string(28, 'H') + ",0,0,0,0,0,0,0,0,0,0:0,0,0000\r\n";
  for (int i = 0; i < questions; ++i) {
    if (i % 100 == 0) text += "{* 第" + std::to_string(i / 100 + 1) + "部\r\n*}";
    text += kQuestionKinds[i % std::size(kQuestionKinds)];
    text += "\r\n";
  }
  return text;
}

void LoadGenerated(benchmark::State& state, bool scrambled) {
  pm::DataStore().MarkerCheckOff = true;
  pm::MessageTestHook quiet;
  QTemporaryDir dir;
  const std::string path = dir.filePath("bench.txt").toStdString();
  const std::string text = GeneratedTest(1000);
  if (scrambled) {
    pm::WriteCryptFile(path, text, pm::CryptForm::Test, 1);
  } else {
    pm::WriteRawFile(path, text);
  }
  pm::TestLoadSettings settings;
  settings.materialFolder = dir.path().toStdString();
  for (auto _ : state) {
    pm::LoadedTest test;
    test.testPath = path;
    if (!pm::LoadTest(test, settings) || test.questionTable.size() != 1000) {
      state.SkipWithError("the generated test did not load");
      break;
    }
    benchmark::DoNotOptimize(test.questionTable.data());
  }
}

void BM_LoadTestScrambled(benchmark::State& state) { LoadGenerated(state, true); }
void BM_LoadTestPlain(benchmark::State& state) { LoadGenerated(state, false); }

void BM_ConvertQuestionLines(benchmark::State& state) {
  pm::ConversionContext context;
  for (auto _ : state) {
    for (int i = 0; i < 1000; ++i) {
      std::string out = pm::ConvertQuestionLine(kQuestionKinds[i % std::size(kQuestionKinds)],
                                                pm::CalcMode::Load, context);
      benchmark::DoNotOptimize(out);
    }
  }
}

}  // namespace

BENCHMARK(BM_LoadTestScrambled)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadTestPlain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConvertQuestionLines)->Unit(benchmark::kMillisecond);
