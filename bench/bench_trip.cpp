// One frame of the world-trip map (the base map copied, the players'
// counts and markers, the six children scaled beside the marker), beside a
// plain copy of a 960 × 435 picture.
//   build-*/bench/pelmora-bench --benchmark_filter=Map
#include <benchmark/benchmark.h>

#include <QImage>

#include "BenchPairs.h"
#include "trip/DigChance.h"
#include "trip/DigView.h"
#include "trip/MapData.h"
#include "trip/MapView.h"

namespace {

struct MapFixture {
  MapFixture() {
    pm::LoadMapData(map, "");
    record.PlaceIndex = 20;
    for (int i = 0; i < 20; ++i) record.PlaceCodes[i] = static_cast<std::uint16_t>(i % 3 == 0 ? 205 : i + 1);
    pictures.SetCleanMap(pm::BuiltinMapPicture(), map.places);
    pictures.DrawTripRoute(record, map.places);
    for (int i = 1; i < pm::kTripPlaces; i += 2) counts[i] = i % 5 + 1;
    walk.Active = 1;
    walk.FromPlace = 20;
    walk.ToPlace = 21;
    walk.MarkerX = walk.SegmentX = map.places[20].x() + 6;
    walk.MarkerY = walk.SegmentY = map.places[20].y() + 3;
  }
  pm::TMapData map;
  pm::TripRecord record;
  pm::TMapPictures pictures;
  std::array<int, pm::kTripPlaces> counts{};
  pm::TWalk walk, arrival;
};

void BM_MapFrame(benchmark::State& state) {
  static MapFixture f;
  for (auto _ : state) {
    f.walk.Step ^= 1;
    f.pictures.DrawFrame(f.record, f.map.places, f.counts, f.walk, f.arrival, true);
    benchmark::DoNotOptimize(f.pictures.work.constBits());
  }
}
BENCHMARK(BM_MapFrame);

void BM_MapImageCopy(benchmark::State& state) {
  static MapFixture f;
  for (auto _ : state) {
    QImage copy = f.pictures.base;
    copy.detach();
    benchmark::DoNotOptimize(copy.constBits());
  }
}
BENCHMARK(BM_MapImageCopy);

PELMORA_BENCH_PAIR("BM_MapFrame", "BM_MapImageCopy");

// One frame of the dig timer with ten storms: the rings, the wave and the
// storms stepped, the radar drawn over the clean map.
void BM_DigFrame(benchmark::State& state) {
  static MapFixture f;
  static pm::TripRecord record;
  static pm::TDigChance dig(record, pm::kMapWidth, pm::kMapHeight);
  static bool ready = false;
  if (!ready) {
    dig.hooks.random = [](int n) { return n / 2; };
    dig.settings.stormMin = 3;
    dig.settings.stormMax = 3;
    dig.Start();
    dig.storms.resize(10, dig.storms.front());
    for (std::size_t i = 0; i < dig.storms.size(); ++i) {
      dig.storms[i].Kind = 1;
      dig.storms[i].Speed = 9;
      dig.storms[i].X = 60 + 80 * static_cast<int>(i);
    }
    dig.Try(QPoint(300, 200));
    ready = true;
  }
  pm::DigViewFacts facts;
  for (auto _ : state) {
    dig.HakTreTick();
    pm::DrawRadar(f.pictures.work, f.pictures.clean, dig, false, facts, [](int n) { return n / 3; });
    benchmark::DoNotOptimize(f.pictures.work.constBits());
  }
}
BENCHMARK(BM_DigFrame);

PELMORA_BENCH_PAIR("BM_DigFrame", "BM_MapImageCopy");

}  // namespace
