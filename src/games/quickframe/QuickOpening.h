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
// quick game's positions).
int RoundHalfEven(double value);

}  // namespace pm::games
