#pragma once
// The roulette chance without its window: the extra chances of a finished
// run, the quality gate of a plain run, and one spin of the marker over the
// item slots as a state machine that the timer `tmRoulette` (or a test) steps
// one tick at a time.
//
// Before "ストップ" the marker moves one row up its lane every tick (lane by
// lane, bottom to top). After it the interval grows by 50 ms a tick while the
// marker still moves; once it passes the stop threshold the marker stands and
// ten ticks of 200 ms end the spin.
#include <functional>
#include <string>

#include "rewards/ItemAward.h"

namespace pm {

// The extra chances after a chance: 0 with 85 %, else 1 (75 %), 2 (20 %) or
// 3 (5 %).
int DrawRouletteCount(const RandomBelow& random);

// What the quality gate of a chance reads of the run.
struct RouletteRunFacts {
  bool recordOrBest = false;     // a new record or a personal best
  bool targetYearLower = false;  // no target school year, or one below the player's
  int firstTry = 0;
  int mistakes = 0;
  int textLength = 0;   // plain length of the test text
  int typedLength = 0;  // characters typed in first-try answers
};
// The spins left after the gate: 0 when a plain run of a test without a
// (higher) target year falls below 60 % first-try answers, or when both the
// draw below 500 passes the text length and the draw below 50 the typed
// characters.
int RouletteQualityGate(int spins, const RouletteRunFacts& facts, const RandomBelow& random);

// The lanes with a straight (a run of five or more).
int CountStraightLanes(const ItemBoard& board);

enum class RouletteChallenge { None = 0, Rankup = 1, Straight = 2 };

// What one tick did, for the window.
struct RouletteTick {
  bool moved = false;      // the marker went on
  bool slowing = false;    // the tick reached the slowing steps (the click sound)
  bool ended = false;      // the spin is over
  bool rankupWon = false;  // the chosen kind was under the marker
  bool finalItem = false;  // ... and it was the final item (one bonus final item)
  int enabledKind = -1;    // the kind a rank-up gave, whose button is enabled
};

class RouletteSpin {
 public:
  RouletteSpin(ItemBoard& board, RandomBelow random);

  // `PrepareRouletteSpin`: the marker at the last slot in use in lane phase
  // 3, no saved kind, a new stop threshold (500-950 ms), the timer at
  // 100 ms and stopped.
  void Prepare();
  // "スタート": the timer runs. "ストップ": the stop is asked.
  void Start() { Running = true; }
  void AskStop() { StopAsked = true; }
  // One event of `tmRoulette`.
  RouletteTick Tick();
  // A spin cut short (the window closed): the covered slot gets its kind
  // back, so no marker stays in the slots.
  void RestoreCovered();
  ItemBoard& Board() { return board_; }

  RouletteChallenge Challenge = RouletteChallenge::None;
  int ChosenKind = -1;
  int Spins = 0;

  bool Running = false;
  bool StopAsked = false;
  int MarkerSlot = 0;
  int PreviousSlot = 0;
  int LanePhase = 3;
  int SavedKind = -1;
  // A kind was taken from the slot under the marker (also "none"): it is
  // given back when the marker moves on.
  bool SavedTaken = false;
  int StopThreshold = 500;
  int Interval = 100;
  int Tag = 0;
  int Moves = 0;

  // Paints the previous slot with its kind and the marker at the marker
  // slot, then shows the title pictures (set by the title animation).
  std::function<void(int previous, int marker)> paint;

 private:
  ItemBoard& board_;
  RandomBelow random_;
};

// One whole spin with a fixed stop threshold draw (0-9): the marker runs
// `stopAfter` ticks, then "ストップ", then ticks until the spin ends.
struct ScriptedSpin {
  int marker = -1;
  bool rankup = false;
  int bonusFinal = 0;
  int ticksAfterStop = 0;
  int moves = 0;
};
ScriptedSpin RunScriptedSpin(ItemBoard& board, RouletteChallenge challenge, int kind, int stopAfter,
                             int thresholdDraw);

}  // namespace pm
