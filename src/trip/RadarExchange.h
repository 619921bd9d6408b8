#pragma once
// The exchange of items for extended measurements (RadarBonusWindow's logic):
// the two kinds offered, the premium boxes that add free measurements to
// both counts, the check of the items held, and what OK takes and gives.
//
// Free of windows: the window keeps its up-downs in an ExchangeSlot each and
// calls these; a test drives them directly.
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "rewards/RestPoints.h"
#include "settings/SettingsValues.h"

namespace pm {

// One slot of the window: the kind offered and its up-down.
struct ExchangeSlot {
  int kind = 1;  // 1-4
  SpecialRadar radar;
  int held = 0;      // Measurements of the kind
  int position = 0;  // udRn's position (the count to add)
  int minimum = 0;   // raised by a checked premium box
  int maximum = 999;
};

struct RadarExchange {
  std::array<ExchangeSlot, 2> offers;
  int premium = -1;  // the premium box checked (0-7), -1 none
  std::array<int, 8> options{10, 100, 10, 20, 50, 100, 500, 1000};
};

// The opening: two different kinds drawn (Random(4) + 1, the second again
// until it differs), the smaller in slot 1, with the settings and counts.
RadarExchange OpenRadarExchange(const std::function<int(int)>& random, const SettingsValues& settings,
                                const std::array<std::int32_t, 4>& measurements);

// cbF4_nClick: box l (0-7) clicked, now `checked`. At most one box stays
// checked; its free measurements are added to both counts.
void TogglePremium(RadarExchange& x, int box, bool checked);

// The name of an item kind in the shortage message.
std::string ExchangeItemName(int kind);

// CheckExchangeItems: empty when OK may close, else the warning text.
// At the points limit it passes at once.
std::string CheckExchangeItems(const RadarExchange& x, const std::array<FruitData, 17>& fruits,
                               bool pointsLimit);

// OK with a positive total: the items taken (never below 0), the save
// asked; only when it wrote, the measurements are added (true). When the
// save refuses, the item counts are put back as they were.
bool ApplyRadarExchange(const RadarExchange& x, std::array<FruitData, 17>& fruits,
                        std::array<std::int32_t, 4>& measurements, const std::function<bool()>& save);

}  // namespace pm
