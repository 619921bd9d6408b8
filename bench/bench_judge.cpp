// Judging one typed line against a question of many answers, and against a
// long typing question (the whole text is the answer).
//   build-*/bench/pelmora-bench --benchmark_filter=Judge
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "testrun/AnswerJudge.h"

namespace {

void BM_JudgeManyAnswers(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  std::vector<std::string> answers;
  std::string typed;
  for (int i = 0; i < count; ++i) {
    answers.push_back("word" + std::to_string(i) + "'s");
    typed += "ｗｏｒｄ" + std::to_string(i) + "'s ";
  }
  const pm::AnswerJudge judge;
  for (auto _ : state) benchmark::DoNotOptimize(judge.CompareAnswer(answers, typed, {true, true}));
}
BENCHMARK(BM_JudgeManyAnswers)->Arg(10)->Arg(300);

void BM_JudgeTypingQuestion(benchmark::State& state) {
  std::string text;
  while (text.size() < 4000) text += "It's a fine day in the morning, isn't it? 東京都の天気は晴れです。\r";
  const pm::AnswerJudge judge;
  for (auto _ : state) benchmark::DoNotOptimize(judge.CompareAnswer({text}, text, {false, true}));
}
BENCHMARK(BM_JudgeTypingQuestion);

}  // namespace
