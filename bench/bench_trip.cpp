// The treasure ranking of 3,000 past trips by each key (the file's text
// cached, as paging and key changes find it), beside a plain sort of the
// same lines.
//   build-*/bench/pelmora-bench --benchmark_filter=Treasure
//
// One frame of the world-trip map (the base map copied, the players'
// counts and markers, the six children scaled beside the marker), beside a
// plain copy of a 960 × 435 picture.
//   build-*/bench/pelmora-bench --benchmark_filter=Map
#include <benchmark/benchmark.h>

#include <QImage>
#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "BenchPairs.h"
#include "trip/DigChance.h"
#include "trip/DigView.h"
#include "trip/MapData.h"
#include "trip/MapView.h"
#include "trip/TripRanking.h"

namespace {

// A trip standing at place 20 and walking to 21, shared in shape by the map and dig benchmarks,
// each with its own static copy. The map data is loaded first because the pictures and the
// marker's start all read its places.
struct MapFixture {
  MapFixture() {
    pm::LoadMapData(map, "");
    record.PlaceIndex = 20;
    // Every third stop gets code 205 and the others i + 1, so the list begins 205, 2, 3, 205, 5.
    for (int i = 0; i < 20; ++i) record.PlaceCodes[i] = static_cast<std::uint16_t>(i % 3 == 0 ? 205 : i + 1);
    pictures.SetCleanMap(pm::BuiltinMapPicture(), map.places);
    pictures.DrawTripRoute(record, map.places);
    // Odd places get 1 to 5 (place 1 gets 2, place 3 gets 4, place 5 gets 1); even places stay at
    // zero.
    for (int i = 1; i < pm::kTripPlaces; i += 2) counts[i] = i % 5 + 1;
    walk.Active = 1;
    walk.FromPlace = 20;
    walk.ToPlace = 21;
    walk.MarkerX = walk.SegmentX = map.places[20].x() + 6;
    walk.MarkerY = walk.SegmentY = map.places[20].y() + 3;
  }
  pm::MapData map;
  pm::TripRecord record;
  pm::MapPictures pictures;
  std::array<int, pm::kTripPlaces> counts{};
  pm::MarkerWalk walk, arrival;
};

void BM_MapFrame(benchmark::State& state) {
  static MapFixture f;
  for (auto _ : state) {
    // Flipping the lowest bit makes successive frames alternate between two steps instead of
    // repeating one.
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
    // QImage shares its pixels on assignment, so without the detach the loop would time a
    // reference count and not a copy.
    copy.detach();
    benchmark::DoNotOptimize(copy.constBits());
  }
}
BENCHMARK(BM_MapImageCopy);

PELMORA_BENCH_PAIR("BM_MapFrame", "BM_MapImageCopy", 5.0);

// One frame of the dig timer with ten storms: the rings, the wave and the
// storms stepped, the radar drawn over the clean map.
void BM_DigFrame(benchmark::State& state) {
  // These are static because the library may call the function several times while it settles the
  // iteration count; the ready flag keeps the setup to the first call, and later calls go on from
  // the state the ticks have reached.
  static MapFixture f;
  static pm::TripRecord record;
  static pm::DigChance dig(record, pm::kMapWidth, pm::kMapHeight);
  static bool ready = false;
  if (!ready) {
    // A fixed answer in place of chance keeps runs alike; it and the storm settings are in place
    // before Start.
    dig.hooks.random = [](int n) { return n / 2; };
    dig.settings.stormMin = 3;
    dig.settings.stormMax = 3;
    dig.Start();
    // front() needs at least one storm, so this must come after Start. The added storms are copies
    // of the first, then spread 80 apart, from X = 60 to X = 780.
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

PELMORA_BENCH_PAIR("BM_DigFrame", "BM_MapImageCopy", 5.0);

// Built once on first use and shared by the ranking and the plain sort, so both work on the same
// 3,000 lines.
std::string& HistoryText() {
  static std::string text = [] {
    std::string t;
    for (int i = 0; i < 3000; ++i) {
      std::vector<std::string> f(162);
      char b[64];
      // The value's type must match the format: the %f fields are therefore computed with a double
      // divisor (100.0, 2.0, 3.0). A result is cut to the 63 characters that fit b.
      auto put = [&](int k, const char* fmt, auto v) {
        std::snprintf(b, sizeof b, fmt, v);
        f[static_cast<std::size_t>(k)] = b;
      };
      put(0, "%.4d", i * 7 % 40);
      put(1, "%1.5f", (i * 13 % 100) / 100.0);
      put(2, "%.4d", i % 20);
      put(3, "%.4d", i % 30 + 1);
      put(4, "%1.5f", (i % 7) / 2.0);
      put(5, "%1.5f", 9 - (i % 9) / 3.0);
      put(6, "%.4d", 99 - i % 5);
      put(7, "%.4d", i % 3);
      put(8, "%.4d", i % 11);
      put(9, "%.4d", i % 4);
      put(10, "%.4d", i % 2);
      put(18, "%.6d", 999999 - i % 400);
      put(19, "%.6d", 45000 + i % 900);
      put(20, "%.6d", 44000 + i % 700);
      f[21] = "2024/06/12";
      f[22] = "2023/04/01";
      f[23] = i % 3 ? "11" : "10";
      put(28, "player%04d", i);
      put(29, "%.4d", i % 62);
      // Fields not set above stay empty but keep their comma, so each line has 161 commas and the
      // field positions hold.
      for (std::size_t k = 0; k < f.size(); ++k) t += (k ? "," : "") + f[k];
      t += "\r\n";
    }
    return t;
  }();
  return text;
}

void BM_TreasureRanking(benchmark::State& state) {
  pm::TreasureRankingState rank;
  rank.Key = static_cast<int>(state.range(0));
  pm::TreasureRankingSettings settings;
  pm::TreasureRankingAsk ask;
  ask.History = true;
  ask.PlayerName = "player0042";
  // The age is the same on every call, so the file never looks changed between iterations.
  ask.FileAge = [](bool) -> std::optional<std::int64_t> { return 1; };
  ask.ReadFile = [](bool) { return HistoryText(); };
  pm::ShowTreasureRanking(rank, settings, ask);  // the file read once, as the page does
  for (auto _ : state) {
    const pm::TreasureRankingView v = pm::ShowTreasureRanking(rank, settings, ask);
    benchmark::DoNotOptimize(v.Lines.data());
  }
}
BENCHMARK(BM_TreasureRanking)->DenseRange(0, 11);

void BM_TreasureLinesSort(benchmark::State& state) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  const std::string& text = HistoryText();
  // Each line is taken without its "\r\n"; text after the last "\r\n" would be dropped, but
  // HistoryText ends every line with one.
  for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.push_back(text.substr(start, end - start));
  for (auto _ : state) {
    // A fresh copy each time, since sorting in place would hand later iterations sorted input; the
    // copying is part of the measured time.
    std::vector<std::string> copy = lines;
    std::sort(copy.begin(), copy.end());
    benchmark::DoNotOptimize(copy.data());
  }
}
BENCHMARK(BM_TreasureLinesSort);

// Only the first and last of the twelve keys, 0 and 11, are paired with the plain sort; the keys
// between are timed without a pair.
PELMORA_BENCH_PAIR("BM_TreasureRanking/0", "BM_TreasureLinesSort", 5.0);
PELMORA_BENCH_PAIR("BM_TreasureRanking/11", "BM_TreasureLinesSort", 5.0);

}  // namespace
