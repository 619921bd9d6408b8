/*
 * Holds the arithmetic of the exchange, without any window. OpenRadarExchange draws the offer,
 * TogglePremium shifts both slots by a premium box's free measurements, CheckExchangeItems
 * compares the cost with the stock, and ApplyRadarExchange books the result. They share one
 * convention: minimum is the free part of position, and only the difference costs items.
 */
#include "trip/RadarExchange.h"

#include <algorithm>

namespace pm {

RadarExchange OpenRadarExchange(const std::function<int(int)>& random, const SettingsValues& settings,
                                const std::array<std::int32_t, 4>& measurements) {
  RadarExchange x;
  const int a = random(4) + 1;
  int b = random(4) + 1;
  // The guard bounds the redraws, so a generator stuck on one number cannot hang the opening. The
  // fallback below then takes the next kind: 2 gives 3, and 4 wraps to 1.
  for (int guard = 0; b == a && guard < 1000; ++guard) b = random(4) + 1;
  if (b == a) b = a % 4 + 1;  // a generator that keeps repeating itself
  const int kinds[2] = {std::min(a, b), std::max(a, b)};
  for (std::size_t s = 0; s < 2; ++s) {
    ExchangeSlot& slot = x.offers[s];
    slot.kind = kinds[s];
    slot.radar = settings.Radars[static_cast<std::size_t>(kinds[s] - 1)];
    slot.held = measurements[static_cast<std::size_t>(kinds[s] - 1)];
  }
  x.options = settings.RadarOptions;
  return x;
}

void TogglePremium(RadarExchange& x, int box, bool checked) {
  if (box < 0 || box > 7) return;
  // The old free part comes off before a new one is added, so boxes never pile up: position 15
  // with minimum 10 goes back to 5, and an option of 100 then makes it 105.
  if (x.premium >= 0) {
    for (ExchangeSlot& s : x.offers) {
      s.position = std::max(0, s.position - s.minimum);
      s.minimum = 0;
      s.maximum = 999;
    }
  }
  x.premium = -1;
  if (!checked) return;
  const int v = x.options[static_cast<std::size_t>(box)];
  for (ExchangeSlot& s : x.offers) {
    s.minimum = v;
    s.maximum = v + 999;
    s.position += v;
  }
  x.premium = box;
}

// Kinds count from 0 but the names from 1, so kind 0 is "1番アイテム"; kind 10 is "ストレート5".
std::string ExchangeItemName(int kind) {
  if (kind <= 8) return std::to_string(kind + 1) + "番アイテム";
  if (kind == 9) return "最終アイテム";
  return "ストレート" + std::to_string(kind - 5);
}

namespace {

// What the offers need of each item kind (the free part of a premium box
// costs nothing).
std::array<std::int64_t, 16> Needs(const RadarExchange& x) {
  std::array<std::int64_t, 16> need{};
  for (const ExchangeSlot& s : x.offers)
    for (std::size_t i = 0; i < 3; ++i) {
      const int k = s.radar.ItemKind[i];
      if (k < 0 || k > 15) continue;
      // An item wanted by both offers is added up. Position 15 with minimum 10 and an amount of 3
      // costs 5 × 3 = 15. The product is formed in 64 bits so that a large amount cannot overflow.
      need[static_cast<std::size_t>(k)] +=
          std::int64_t{std::max(0, s.position - s.minimum)} * std::max(0, s.radar.Amount[i]);
    }
  return need;
}

}  // namespace

std::string CheckExchangeItems(const RadarExchange& x, const std::array<FruitData, 17>& fruits,
                               bool pointsLimit) {
  if (pointsLimit) return {};
  const std::array<std::int64_t, 16> need = Needs(x);
  for (int k = 0; k < 16; ++k)
    if (fruits[static_cast<std::size_t>(k)].Count < need[static_cast<std::size_t>(k)])
      return ExchangeItemName(k) + "の個数が不足しています。";
  if (x.premium >= 0 && fruits[static_cast<std::size_t>(8 + x.premium)].Count <= 0) {
    // Box l stands for item kind 8 + l; l = 2 is kind 10, "ストレート5", as in ExchangeItemName.
    const int l = x.premium;
    const std::string name = l == 0   ? "9番アイテム"
                             : l == 1 ? "最終アイテム"
                                      : "ストレート" + std::to_string(l + 3);
    return name + "の個数が不足しています。";
  }
  return {};
}

bool ApplyRadarExchange(const RadarExchange& x, std::array<FruitData, 17>& fruits,
                        std::array<std::int32_t, 4>& measurements, const std::function<bool()>& save) {
  if (x.offers[0].position + x.offers[1].position <= 0) return false;
  const std::array<FruitData, 17> before = fruits;
  // At the points limit nothing was checked: only what is held is taken.
  auto take = [&](std::size_t k, std::int64_t n) {
    const std::int64_t left = std::max<std::int64_t>(0, std::int64_t{fruits[k].Count} - n);
    fruits[k].Count = static_cast<std::int32_t>(left);
  };
  const std::array<std::int64_t, 16> need = Needs(x);
  for (std::size_t k = 0; k < 16; ++k)
    if (need[k] > 0) take(k, need[k]);
  if (x.premium >= 0) take(static_cast<std::size_t>(8 + x.premium), 1);
  // An empty save function counts as a save that succeeded.
  if (save && !save()) {
    // The next save would otherwise take the items without the measurements.
    fruits = before;
    return false;
  }
  for (const ExchangeSlot& s : x.offers) {
    std::int32_t& m = measurements[static_cast<std::size_t>(s.kind - 1)];
    // The whole position is credited, free part included, and the sum stops at INT32_MAX instead
    // of wrapping.
    m = static_cast<std::int32_t>(std::min<std::int64_t>(std::int64_t{m} + s.position, INT32_MAX));
  }
  return true;
}

}  // namespace pm
