// One frame of the world-trip map (the base map copied, the players'
// counts and markers, the six children scaled beside the marker), beside a
// plain copy of a 960 × 435 picture.
//   build-*/bench/pelmora-bench --benchmark_filter=Map
#include <benchmark/benchmark.h>

#include <QImage>

#include "BenchPairs.h"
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

}  // namespace
