#pragma once
// The opening of a quick game without a window: a fixed number of ticks
// during which the game's option may still change, kept going while the
// option list is dropped down, and the contest start at its end.
#include <string>

namespace pm::games {

class GameRecordServices;
struct GameHubState;

struct QuickOpening {
  explicit QuickOpening(int length = 40) : Length(length) {}

  int Length;
  int Tick = 0;
  bool Opening = true;

  // One tick of the opening: adds 1 to Tick while Tick < Length or the list
  // is open; the first tick that finds neither ends the opening (Tick := 0)
  // and answers true.
  bool Step(bool optionListOpen) {
    if (Tick < Length || optionListOpen) {
      ++Tick;
      return false;
    }
    Opening = false;
    Tick = 0;
    return true;
  }
};

// The contest start at the end of an opening: when the hub's ContestGame is
// set, RecordPlayStart(4, ContestStartTag(kind, OptionIndex, ManualPlay));
// answers whether the caption gets " ～ 全国大会対象試合".
bool StartContestGame(GameHubState& hub, GameRecordServices* records, int kind);

// Rounds to the nearest whole number, halves to even (the rounding of every
// quick game's positions). Inline: the games round every step of every
// moving thing.
int RoundHalfEvenFar(double value);
inline int RoundHalfEven(double value) {
  // Within the range of an int the whole part and the fraction are exact,
  // and only a fraction of one half looks at evenness.
  if (value > -0x1p31 && value < 0x1p31) {
    const auto whole = static_cast<long long>(value);  // toward zero
    const double fraction = value - static_cast<double>(whole);
    long long r = whole;
    if (fraction > 0.5 || (fraction == 0.5 && (whole & 1)))
      ++r;
    else if (fraction < -0.5 || (fraction == -0.5 && (whole & 1)))
      --r;
    return static_cast<int>(r);
  }
  return RoundHalfEvenFar(value);  // far out, or not a number at all
}

}  // namespace pm::games
