// One frame of the items page's picture (the cells of all sixteen kinds,
// the six children, two talk balloons and the flash news band, shown in
// imFruitBack), beside a plain copy of the 646 × 344 picture.
//   build-*/bench/pelmora-bench --benchmark_filter=ItemsPage
#include <benchmark/benchmark.h>

#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>
#include <QWidget>
#include <memory>

#include "BenchPairs.h"
#include "rewards/ItemRanking.h"
#include "rewards/panel/ItemsPage.h"
#include "trip/TripNews.h"

namespace {

struct ItemsPageFixture {
  ItemsPageFixture() {
    for (int k = 0; k < 17; ++k) state.fruits[static_cast<std::size_t>(k)].Total = 100 * k;
    ItemsPageHost host;
    host.state = [this]() -> pm::RestTimeState& { return state; };
    host.ranking = [this]() -> pm::ItemRankingState& { return ranking; };
    host.tables = [this]() -> const pm::ItemTables& { return tables; };
    memo = new QPlainTextEdit(&tab);
    page = std::make_unique<pm::ItemsPage>(&tab, memo, host);
    for (int k = 0; k < 16; ++k) page->DrawItemCell(k);
    page->UpdateItemPointsLabel();
    ranking.shownKind = 4;
    news.SetMascotRemarks({"レーダーの準備は", "バッチリで～す！", "次の旅行地に", "行けま～す"});
    news.Talk[0] = pm::TalkSlot{0, 0, 1};
    news.Talk[1] = pm::TalkSlot{1, 2, 1};
    arrival.Active = 1;
    arrival.Names = "ゼウス,アテナ";
    arrival.Days = "72,65";
    facts.arrival = &arrival;
  }
  using ItemsPageHost = pm::ItemsPageHost;
  QWidget tab;
  QPlainTextEdit* memo = nullptr;
  pm::RestTimeState state;
  pm::ItemRankingState ranking;
  pm::ItemTables tables;
  std::unique_ptr<pm::ItemsPage> page;
  pm::TripNews news{[](int n) { return n > 1 ? 1 : 0; }};
  pm::MarkerWalk arrival;
  pm::ItemsPageNewsFacts facts;
};

void BM_ItemsPageFrame(benchmark::State& state) {
  static ItemsPageFixture f;
  int tick = 1;
  for (auto _ : state) {
    // Keep the balloons up and the band inside its text.
    f.news.Talk[0].tick = f.news.Talk[1].tick = 1;
    f.news.TripNewsScroll = 0;
    tick = tick % 399 + 1;
    if (tick == 20) tick = 21;  // the ranking's redraw is not the frame's
    pm::ShowTripNews(*f.page, f.news, tick, f.facts);
    benchmark::DoNotOptimize(f.page->imFruitBack);
  }
}
BENCHMARK(BM_ItemsPageFrame);

void BM_ItemsPageImageCopy(benchmark::State& state) {
  static ItemsPageFixture f;
  for (auto _ : state) {
    QImage copy = f.page->BasePicture.copy();
    benchmark::DoNotOptimize(copy.constBits());
  }
}
BENCHMARK(BM_ItemsPageImageCopy);

PELMORA_BENCH_PAIR("BM_ItemsPageFrame", "BM_ItemsPageImageCopy", 5.0);

}  // namespace
