// The roulette's spin, its extra chances and its quality gate, without the
// window.
#include <gtest/gtest.h>

#include <deque>

#include "rewards/roulette/RouletteSpin.h"

using namespace pm;

namespace {

RandomBelow Scripted(std::deque<int> values) {
  auto q = std::make_shared<std::deque<int>>(std::move(values));
  return [q](int) {
    const int v = q->front();
    q->pop_front();
    return v;
  };
}

// A board of `count` slots in use: slot i holds kind (i / 4) % 3, so no
// lane has two equal kinds in a row.
ItemBoard Board(int count) {
  ItemBoard b;
  for (int i = 0; i < count; ++i) b.ItemSlot[static_cast<std::size_t>(i)].Item = (i / 4) % 3;
  b.SlotsInUse = count;
  return b;
}

}  // namespace

TEST(Roulette, ExtraChancesByTheirDraws) {
  EXPECT_EQ(DrawRouletteCount(Scripted({15})), 0);
  EXPECT_EQ(DrawRouletteCount(Scripted({14, 74})), 1);
  EXPECT_EQ(DrawRouletteCount(Scripted({0, 75})), 2);
  EXPECT_EQ(DrawRouletteCount(Scripted({0, 94})), 2);
  EXPECT_EQ(DrawRouletteCount(Scripted({0, 95})), 3);
  EXPECT_EQ(DrawRouletteCount({}), 0);
}

TEST(Roulette, QualityGateOfAPlainRun) {
  RouletteRunFacts f;
  f.targetYearLower = true;
  f.firstTry = 59;
  f.mistakes = 41;
  f.textLength = 1000;
  // 59 % offers nothing, without any draw.
  EXPECT_EQ(RouletteQualityGate(2, f, Scripted({})), 0);
  f.firstTry = 60;
  f.mistakes = 40;
  EXPECT_EQ(RouletteQualityGate(2, f, Scripted({499, 0})), 2);  // the text is long enough
  f.textLength = 10;
  f.typedLength = 5;
  EXPECT_EQ(RouletteQualityGate(2, f, Scripted({11, 6})), 0);  // both draws pass the lengths
  EXPECT_EQ(RouletteQualityGate(2, f, Scripted({11, 5})), 2);  // typed enough
  // A record, or a test for the player's own (or a higher) year: no gate.
  f.firstTry = 0;
  f.recordOrBest = true;
  EXPECT_EQ(RouletteQualityGate(3, f, Scripted({})), 3);
  f.recordOrBest = false;
  f.targetYearLower = false;
  EXPECT_EQ(RouletteQualityGate(3, f, Scripted({})), 3);
  // No answers at all counts as 0 %.
  f.targetYearLower = true;
  f.mistakes = 0;
  EXPECT_EQ(RouletteQualityGate(1, f, Scripted({})), 0);
}

TEST(Roulette, MarkerStopsByTheSlotsInUse) {
  // Threshold draw 0 (500 ms): eight moves after a stop before the first
  // tick; the marker runs lane by lane, bottom to top.
  struct Case {
    int inUse;
    int marker;
  } cases[] = {{1, 3}, {2, 3}, {5, 1}, {13, 2}, {24, 5}, {40, 28}};
  for (const Case& c : cases) {
    ItemBoard b = Board(c.inUse);
    const ScriptedSpin r = RunScriptedSpin(b, RouletteChallenge::Rankup, 0, 0, 0);
    EXPECT_EQ(r.marker, c.marker) << c.inUse << " slots";
    EXPECT_EQ(r.moves, 8) << c.inUse << " slots";
    EXPECT_EQ(r.ticksAfterStop, 19) << c.inUse << " slots";
  }
}

TEST(Roulette, SlowestThresholdAndTicksBeforeTheStop) {
  ItemBoard b = Board(40);
  ScriptedSpin r = RunScriptedSpin(b, RouletteChallenge::Rankup, 0, 0, 9);
  EXPECT_EQ(r.moves, 17);
  EXPECT_EQ(r.ticksAfterStop, 28);
  EXPECT_EQ(r.marker, 25);
  // Three ticks before the stop move the marker three slots further.
  b = Board(40);
  r = RunScriptedSpin(b, RouletteChallenge::Rankup, 0, 3, 0);
  EXPECT_EQ(r.moves, 11);
  EXPECT_EQ(r.marker, 1);  // 0, 4, ..., 36, then lane 1
  EXPECT_EQ(r.ticksAfterStop, 19);
}

TEST(Roulette, RankupWonLostAndTheTopKinds) {
  // The 40-slot spin with threshold draw 0 stops on slot 28.
  struct Case {
    int underMarker;
    int chosen;
    bool won;
    int after;
    int bonusFinal;
  } cases[] = {
      {3, 3, true, 4, 0},   // one rank up
      {3, 0, false, 3, 0},  // lost: the slot keeps its kind
      {8, 8, true, 9, 0},   // item 9 becomes the final item
      {9, 9, true, 9, 1},   // the final item: one bonus final item
  };
  for (const Case& c : cases) {
    ItemBoard b = Board(40);
    b.ItemSlot[28].Item = c.underMarker;
    const ScriptedSpin r = RunScriptedSpin(b, RouletteChallenge::Rankup, c.chosen, 0, 0);
    EXPECT_EQ(r.marker, 28);
    EXPECT_EQ(r.rankup, c.won) << c.underMarker << "/" << c.chosen;
    EXPECT_EQ(b.RankupWon, c.won);
    EXPECT_EQ(b.ItemSlot[28].Item, c.after) << c.underMarker << "/" << c.chosen;
    EXPECT_EQ(r.bonusFinal, c.bonusFinal);
    // No marker is left in any slot.
    for (const ItemSlotData& s : b.ItemSlot) EXPECT_NE(s.Item, 100);
  }
}

TEST(Roulette, StraightChallengeMakesTheSlotTheChosenKind) {
  ItemBoard b = Board(40);
  // Lane 0 holds kind 5 on slots 12-24 and kind 1 on slot 28.
  for (int i : {12, 16, 20, 24}) b.ItemSlot[static_cast<std::size_t>(i)].Item = 5;
  b.ItemSlot[28].Item = 1;
  CountLaneRuns(b);
  EXPECT_EQ(CountStraightLanes(b), 0);
  const ScriptedSpin r = RunScriptedSpin(b, RouletteChallenge::Straight, 5, 0, 0);
  EXPECT_FALSE(r.rankup);
  EXPECT_EQ(b.ItemSlot[28].Item, 5);
  CountLaneRuns(b);
  EXPECT_EQ(CountStraightLanes(b), 1);
  EXPECT_EQ(b.LaneRuns[0], 5);
}

TEST(Roulette, StopOnALaneWithoutASlotInUse) {
  // One slot in use: the marker ends on slot 3, which holds no kind.
  ItemBoard b = Board(1);
  ScriptedSpin r = RunScriptedSpin(b, RouletteChallenge::Rankup, 0, 0, 0);
  EXPECT_EQ(r.marker, 3);
  EXPECT_FALSE(r.rankup);
  EXPECT_EQ(b.ItemSlot[0].Item, 0);
  EXPECT_EQ(b.ItemSlot[3].Item, -1);
  for (const ItemSlotData& s : b.ItemSlot) EXPECT_NE(s.Item, 100);
  // A straight there changes no slot in use.
  b = Board(1);
  r = RunScriptedSpin(b, RouletteChallenge::Straight, 2, 0, 0);
  EXPECT_EQ(b.ItemSlot[0].Item, 0);
}

TEST(Roulette, TheMarkerCoversItsSlotWhileSlowing) {
  ItemBoard b = Board(40);
  RouletteSpin spin(b, Scripted({0}));
  spin.Prepare();
  spin.Challenge = RouletteChallenge::Rankup;
  spin.ChosenKind = 0;
  spin.Start();
  spin.Tick();
  EXPECT_EQ(b.ItemSlot[0].Item, 0);  // before the stop the slots stay
  spin.AskStop();
  spin.Tick();  // onto slot 4, covered
  EXPECT_EQ(b.ItemSlot[4].Item, 100);
  spin.Tick();  // slot 4 back, slot 8 covered
  EXPECT_EQ(b.ItemSlot[4].Item, 1);
  EXPECT_EQ(b.ItemSlot[8].Item, 100);
  spin.RestoreCovered();  // the window closed in the middle
  EXPECT_EQ(b.ItemSlot[8].Item, 2);
}
