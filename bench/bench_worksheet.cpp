// Worksheets: both sheets of a 200-question test laid out at 600 dots per
// inch, beside the plain drawing of the same texts, word-wrapped, onto the
// same pages (what any page layout must at least do).
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QPageSize>
#include <QPainter>
#include <QPicture>
#include <QTemporaryDir>
#include <memory>

#include "BenchPairs.h"
#include "PlainPages.h"
#include "foundation/datastore/DataFileStore.h"
#include "foundation/platform/PelmoraApplication.h"
#include "foundation/text/Cp932.h"
#include "testrun/worksheet/WorksheetPages.h"

namespace {

// Four kinds of question take turns by i % 4, so the 200 questions hold 50 of each. The list
// depends on nothing but i, which gives both benchmarks the same texts.
std::vector<std::string> Questions() {
  std::vector<std::string> body;
  for (int i = 0; i < 200; ++i) {
    switch (i % 4) {
      case 0:
        body.push_back("日本の首都は[東京]です。{解説}{RET}東京は日本の首都です。");
        break;
      case 1:
        // The bracketed answer is the sum of the two terms, i + (i + 7): i = 5 gives 5+12=[17].
        body.push_back(std::to_string(i) + "+" + std::to_string(i + 7) + "=[" + std::to_string(2 * i + 7) +
                       "]");
        break;
      case 2:
        body.push_back("りんごは英語で[apple]，みかんは[orange]と言います。");
        break;
      default:
        body.push_back(
            "長い文章の問題です。ここでは行を折り返すだけの長さの文章を置いて，そのあとに[答え]を書きます。");
        break;
    }
  }
  return body;
}

// Built at the first call and shared after that; A4 at 600 dots per inch is about 4,960 by 7,020
// dots.
const pm::PrinterPage& Page600() {
  static pm::PrinterPage page = [] {
    pm::PrinterPage p;
    p.dpiX = p.dpiY = 600;
    p.pageDots = QPageSize(QPageSize::A4).sizePixels(600);
    return p;
  }();
  return page;
}

// The test file is written to a temporary folder before the timed loop. Inside the loop the test,
// the context and the page images are made anew, so nothing held in them shortens a later round.
void BM_WorksheetBothSheets200(benchmark::State& state) {
  pm::DataStore().MarkerCheckOff = true;
  QTemporaryDir dir;
  const std::string path = dir.filePath("bench.txt").toStdString();
  std::string text = "200" + ("26CD90507" + std::string(28, 'H')) + ",0,0,0,0,0,0,0,0,0,0:200,200,0000\r\n";
  for (const auto& q : Questions()) text += q + "\r\n";
  pm::WriteRawBytes(path, pm::Utf8ToCp932(text));
  pm::PrintOptions options;
  options.testCopies = 1;
  options.answerCopies = 1;
  options.explanations = true;
  pm::WorksheetSource source;
  source.testPath = path;
  for (auto _ : state) {
    pm::LoadedTest test;
    pm::WorksheetContext context;
    // The context keeps a pointer to test, so test has to outlive the call below.
    context.converted.test = &test;
    // An empty wait keeps pauses out of the measured time.
    context.wait = [](int) {};
    pm::PageImages pages;
    std::vector<std::string> items;
    const pm::PageResult r = pm::MakePrintPages(options, Page600(), source, context, pages, items);
    benchmark::DoNotOptimize(r.testPages + r.answerPages);
  }
  // 200 questions on two sheets, with one test copy and one answer copy.
  state.SetItemsProcessed(state.iterations() * 400);
}
BENCHMARK(BM_WorksheetBothSheets200)->Unit(benchmark::kMillisecond);

// The texts become QStrings before the loop, so that conversion is not timed; the two rounds of
// drawing stand for the test sheet and the answer sheet.
void BM_DrawTextPages200(benchmark::State& state) {
  std::vector<QString> plain;
  for (const auto& q : Questions()) plain.push_back(QString::fromStdString(q));
  const QSize size = Page600().PageSize();
  for (auto _ : state) {
    int pages = 0;
    for (int sheet = 0; sheet < 2; ++sheet) pages += pmbench::DrawPlainPages(plain, size);
    benchmark::DoNotOptimize(pages);
  }
  state.SetItemsProcessed(state.iterations() * 400);
}
BENCHMARK(BM_DrawTextPages200)->Unit(benchmark::kMillisecond);

PELMORA_BENCH_PAIR("BM_WorksheetBothSheets200", "BM_DrawTextPages200", 10.0);

}  // namespace
