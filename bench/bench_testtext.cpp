// The test-text control on a 2,000-line test: the mark-up scan alone, the
// whole recolouring pass and the caret-line pass of a key, each beside the
// plain work on the same text it cannot beat (one walk over the characters;
// the document taking the text without any format).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTextDocument>
#include <algorithm>
#include <memory>

#include "BenchPairs.h"
#include "foundation/services/TestTextFindings.h"
#include "foundation/testtext/TMyRichEdit.h"

namespace {

const QString& GeneratedTest() {
  static const QString text = [] {
    QString t;
    const QString lines[] = {
        QStringLiteral("日本の首都は[東京|とうきょう]です。{ヒント,関東地方}"),
        QStringLiteral("{PIC,map%1.jpg}{解説}{PIC,city.jpg}[答え]"),
        QStringLiteral("{RND,1,10}たす{RND,1,9}は[{CAL,@1+@2}]{必答}"),
        QStringLiteral("//メモ %1 行目"),
        QStringLiteral("{*見本の注釈*}[[[深すぎる]]]{abc,def}{SND,bell.wav}"),
    };
    for (int i = 0; i < 2000; ++i) {
      t += lines[i % 5].contains(QStringLiteral("%1")) ? lines[i % 5].arg(i) : lines[i % 5];
      t += QStringLiteral("\r\n");
    }
    return t;
  }();
  return text;
}

void BM_ScanMarkupColors(benchmark::State& state) {
  const std::u32string text = GeneratedTest().toStdU32String();
  for (auto _ : state) benchmark::DoNotOptimize(pm::ScanMarkupColors(text, 2));
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_ScanMarkupColors);

void BM_TestTextOneWalk(benchmark::State& state) {
  const std::u32string text = GeneratedTest().toStdU32String();
  for (auto _ : state)
    benchmark::DoNotOptimize(std::count_if(text.begin(), text.end(),
                                           [](char32_t c) { return c == U'{' || c == U'[' || c == U'\r'; }));
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_TestTextOneWalk);
PELMORA_BENCH_PAIR("BM_ScanMarkupColors", "BM_TestTextOneWalk");

std::unique_ptr<pm::TMyRichEdit> LoadedControl() {
  auto edit = std::make_unique<pm::TMyRichEdit>();
  edit->resize(800, 600);
  edit->StrColor.Color2 = Qt::blue;
  edit->StrColor.Color3 = Qt::red;
  edit->StrColor.Color4 = Qt::darkGreen;
  edit->TestVersion = 2;
  edit->SetText(GeneratedTest());
  edit->ShowStrColor = true;
  return edit;
}

void BM_RecolorAll(benchmark::State& state) {
  auto edit = LoadedControl();
  for (auto _ : state) edit->RecolorAll();
}
BENCHMARK(BM_RecolorAll)->Unit(benchmark::kMillisecond);

void BM_RecolorCaretLine(benchmark::State& state) {
  auto edit = LoadedControl();
  edit->SetSel(edit->LineIndex(1000) + 3);
  for (auto _ : state) edit->RecolorCaretLine();
}
BENCHMARK(BM_RecolorCaretLine)->Unit(benchmark::kMillisecond);

void BM_TestTextSetPlainText(benchmark::State& state) {
  QTextDocument document;
  for (auto _ : state) document.setPlainText(GeneratedTest());
}
BENCHMARK(BM_TestTextSetPlainText)->Unit(benchmark::kMillisecond);
PELMORA_BENCH_PAIR("BM_RecolorAll", "BM_TestTextSetPlainText");
PELMORA_BENCH_PAIR("BM_RecolorCaretLine", "BM_TestTextSetPlainText");

}  // namespace
