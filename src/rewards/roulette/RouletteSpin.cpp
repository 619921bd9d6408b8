#include "rewards/roulette/RouletteSpin.h"

namespace pm {

int DrawRouletteCount(const RandomBelow& random) {
  if (!random || random(100) >= 15) return 0;
  const int a = random(100);
  if (a < 75) return 1;
  if (a < 95) return 2;
  return 3;
}

int RouletteQualityGate(int spins, const RouletteRunFacts& facts, const RandomBelow& random) {
  if (facts.recordOrBest || !facts.targetYearLower) return spins;
  const int answered = facts.firstTry + facts.mistakes;
  // A run without any answer has no rate: it counts as 0 %.
  const int rate = answered > 0 ? facts.firstTry * 100 / answered : 0;
  if (rate < 60) return 0;
  auto draw = [&](int n) { return random ? random(n) : 0; };
  if (draw(500) > facts.textLength && draw(50) > facts.typedLength) return 0;
  return spins;
}

int CountStraightLanes(const ItemBoard& board) {
  int lanes = 0;
  for (int run : board.LaneRuns) lanes += run >= 5;
  return lanes;
}

RouletteSpin::RouletteSpin(ItemBoard& board, RandomBelow random)
    : board_(board), random_(std::move(random)) {}

void RouletteSpin::Prepare() {
  MarkerSlot = PreviousSlot = board_.SlotsInUse - 1;
  LanePhase = 3;
  SavedKind = -1;
  SavedTaken = false;
  StopThreshold = (random_ ? random_(10) : 0) * 50 + 500;
  StopAsked = false;
  Interval = 100;
  Running = false;
  Tag = 0;
  Moves = 0;
}

void RouletteSpin::RestoreCovered() {
  if (SavedTaken && MarkerSlot >= 0 && MarkerSlot < kItemSlotCount)
    board_.ItemSlot[static_cast<std::size_t>(MarkerSlot)].Item = SavedKind;
  SavedTaken = false;
}

RouletteTick RouletteSpin::Tick() {
  RouletteTick out;
  auto slot = [this](int i) -> ItemSlotData* {
    return i >= 0 && i < kItemSlotCount ? &board_.ItemSlot[static_cast<std::size_t>(i)] : nullptr;
  };
  // The slot the marker left gets its kind back.
  if (StopAsked && SavedTaken)
    if (ItemSlotData* s = slot(PreviousSlot)) s->Item = SavedKind;
  // One row up the lane; past the last slot in use the next lane's bottom.
  if (Tag == 0 && Interval < StopThreshold) {
    MarkerSlot += 4;
    if (MarkerSlot > board_.SlotsInUse - 1) {
      LanePhase = (LanePhase + 1) % 4;
      MarkerSlot = LanePhase;
    }
    out.moved = true;
    ++Moves;
  }
  // After the stop the marker covers the slot it stands on.
  if (StopAsked && Running)
    if (ItemSlotData* s = slot(MarkerSlot)) {
      SavedKind = s->Item;
      SavedTaken = true;
      s->Item = 100;
    }
  // 2 and 5: the previous slot repainted, the marker drawn, both shown.
  if (paint) paint(PreviousSlot, MarkerSlot);
  PreviousSlot = MarkerSlot;
  // Before the stop the marker only runs.
  if (!(StopAsked && Running)) return out;
  // Slowing down, then ten slow ticks, then the result.
  out.slowing = true;
  if (Tag == 0) {
    Interval += 50;
    if (Interval > StopThreshold) {
      Interval = 200;
      Tag = 1;
    }
    return out;
  }
  if (Tag < 10) {
    ++Tag;
    return out;
  }
  Running = false;
  out.ended = true;
  ItemSlotData* s = slot(MarkerSlot);
  if (Challenge == RouletteChallenge::Rankup) {
    if (ChosenKind == SavedKind && ChosenKind >= 0) {
      out.rankupWon = true;
      board_.RankupWon = true;
      if (ChosenKind == 9) {
        if (s) s->Item = 9;
        ++board_.BonusFinalItems;
        out.finalItem = true;
      } else {
        if (s) s->Item = ChosenKind + 1;
        out.enabledKind = ChosenKind + 1;
      }
    } else if (s) {
      s->Item = SavedKind;
    }
  } else if (s) {
    s->Item = Challenge == RouletteChallenge::Straight ? ChosenKind : SavedKind;
  }
  SavedTaken = false;
  --Spins;
  return out;
}

ScriptedSpin RunScriptedSpin(ItemBoard& board, RouletteChallenge challenge, int kind, int stopAfter,
                             int thresholdDraw) {
  RouletteSpin spin(board, [thresholdDraw](int n) { return n > 0 ? thresholdDraw % n : 0; });
  spin.Spins = 1;
  spin.Prepare();
  spin.Challenge = challenge;
  spin.ChosenKind = kind;
  spin.Start();
  ScriptedSpin out;
  for (int i = 0; i < stopAfter; ++i) spin.Tick();
  spin.AskStop();
  // A spin ends within 20 + 10 ticks after the stop; the bound only guards
  // against a fault.
  for (int i = 0; i < 1000; ++i) {
    ++out.ticksAfterStop;
    const RouletteTick t = spin.Tick();
    if (t.ended) {
      out.rankup = t.rankupWon;
      break;
    }
  }
  out.marker = spin.MarkerSlot;
  out.moves = spin.Moves;
  out.bonusFinal = board.BonusFinalItems;
  return out;
}

}  // namespace pm
