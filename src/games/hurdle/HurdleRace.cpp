/*
 * Runs a hurdle race tick by tick, without drawing it. Show resets the state and draws both plans;
 * Tick then steps the opening and, after it, the scroll, the hurdles, the runners and the finish,
 * and SceneStep lays out the spectators. The runners keep near a fixed place on the screen while
 * three hurdle slots move left and are used again. Hurdles, spectators and a photo finish share
 * one source of draws, so changing the number or order of draws changes the later course of a
 * race.
 */
#include "games/hurdle/HurdleRace.h"

#include <algorithm>
#include <cstdlib>

#include "games/GameBooking.h"
#include "games/GameDraws.h"
#include "games/GameHubState.h"
#include "games/GameResults.h"
#include "games/GameSounds.h"

namespace pm::games {

int HurdlesOfOption(int index) {
  static constexpr int counts[3] = {6, 8, 10};
  return index >= 0 && index < 3 ? counts[index] : 10;
}

// Each x value of the player's lane is 40 more than the opponent's, so both run the same distance,
// 430 from start to finish. X and Y are set in the body because they are declared before StartX
// and GroundY and would be initialised too early.
Hurdler::Hurdler(int lane)
    : StartX(lane == 0 ? 80 : 40),
      RunUpX(lane == 0 ? 235 : 195),
      FinishX(lane == 0 ? 510 : 470),
      GroundY(lane == 0 ? 215 : 135),
      JumpY(lane == 0 ? 191 : 114) {
  X = StartX;
  Y = GroundY;
}

HurdleRace::HurdleRace(GameDraws& draws, GameHubState& hub, GameSounds& sounds, GameRecordServices* records,
                       std::array<int, 2> sheetPlayers, int characters, bool effectSounds, bool cheers)
    : draws_(draws),
      hub_(hub),
      sounds_(sounds),
      records_(records),
      sheetPlayers_(sheetPlayers),
      characters_(std::max(characters, 0)),
      effectSounds_(effectSounds),
      cheers_(cheers) {}

void HurdleRace::Show(int optionIndex, bool autoPlay) {
  MyPlayerIndex = draws_.GameRandom(sheetPlayers_[0]);
  OpponentPlayerIndex = draws_.GameRandom(sheetPlayers_[1]);
  if (effectSounds_) sounds_.Effect("OPENING", SoundWay::Cut);
  AutoPlay = autoPlay;
  TickCount = 0;
  // Must come before ChooseOption, which does nothing unless the opening is running.
  opening_ = QuickOpening(kHurdleOpeningTicks);
  Scroll = 0;
  // -1 means that the counter is not running, and Result 255 that nobody has won yet; 0 is a win
  // of the player, 1 a loss.
  FinishCount = PhotoCount = -1;
  Result = 255;
  Recycled = 0;
  for (int i = 0; i < 3; ++i) {
    Ring[static_cast<std::size_t>(i)] = HurdleSlot{480 + 320 * i, true, {}, {}};
    HurdleNumbers[static_cast<std::size_t>(i)] = i;
  }
  NextHurdle = 0;
  ChooseOption(optionIndex);
  Stats = {};
  finalCounted_ = false;
  Own = Hurdler(0);
  Opp = Hurdler(1);
  SceneStep();
}

bool HurdleRace::ChooseOption(int index) {
  if (!opening_.Opening) return false;
  OptionIndex = index;
  HurdleCount = HurdlesOfOption(index);
  for (auto& plan : Plans) {
    plan.assign(static_cast<std::size_t>(HurdleCount), kPlanGood);
    // Taking a draw as 0 to n - 1, an entry comes out perfect in 6 of 10 cases (0.3 + 0.4 / 2 +
    // 0.3 / 3), good in 3 and knocked in 1. An entry uses one or two draws, so choosing an option
    // again moves all later draws.
    for (int& e : plan) {
      const int a = draws_.GameRandom(10);
      e = a < 3 ? kPlanPerfect : a <= 6 ? draws_.GameRandom(2) : draws_.GameRandom(3);
    }
  }
  PlanIndex = {0, 0};
  hub_.OptionIndex = static_cast<std::uint8_t>(std::clamp(index, 0, 7));
  return true;
}

// During the opening the change to ManualPlay is provisional, since EndOpening sets it again from
// AutoPlay.
void HurdleRace::SetAuto(bool on) {
  AutoPlay = on;
  // Once the game is not played by hand it stays so.
  if (hub_.ManualPlay) hub_.ManualPlay = on ? 0 : 1;
}

void HurdleRace::EndOpening() {
  hub_.ManualPlay = AutoPlay ? 0 : 1;
  hub_.OptionIndex = static_cast<std::uint8_t>(std::clamp(OptionIndex, 0, 7));
  // The hub's fields are set first because StartContestGame is given the hub. It is called whether
  // or not a callback is set.
  if (StartContestGame(hub_, records_, static_cast<int>(GameKind::Hurdles)) && onContestStart)
    onContestStart();
  TickCount = 0;
}

void HurdleRace::Jump() {
  HurdleSlot& h = Next();
  // One jump for each hurdle: the state set below blocks a second try until Next() is another
  // hurdle.
  if (AutoPlay || Own.Airborne != 0 || h.state[0] != kHurdleUntouched) return;
  const int p = Own.P();
  Own.Airborne = 16;
  // Good is provisional. The flight lasts 16 ticks, in which the hurdle comes 80 nearer; a jump
  // with it 60 or more ahead ends too early, and Tick then marks it knocked.
  h.state[0] = kHurdleGood;
  Own.Push = -5;
  // Hurdles move 5 a tick, so a window 5 wide is met once. With P() = 235 it is x = 280.
  if (h.x >= p + 45 && h.x < p + 50) {
    if (cheers_) sounds_.Cheer("KANSEI", SoundWay::IfFree);
    h.state[0] = kHurdlePerfect;
    Own.Push = 5;
  }
}

void HurdleRace::PlanStep(int side) {
  Hurdler& r = Runner(side);
  if (Scroll <= 60) return;
  if (r.Airborne > 0) {
    --r.Airborne;
    return;
  }
  auto& index = PlanIndex[static_cast<std::size_t>(side)];
  if (index >= HurdleCount) return;
  HurdleSlot& h = Next();
  const auto s = static_cast<std::size_t>(side);
  const int e = Plans[s][static_cast<std::size_t>(index)];
  // The opponent's 40 extra makes up for its lane's smaller RunUpX: without pushes a perfect jump
  // comes at 195 + 85 = 280, as for the player at 235 + 45.
  const int d = (e == kPlanGood ? 40 : e == kPlanPerfect ? 45 : 30) + (side == 1 ? 40 : 0);
  const int p = r.P();
  if (h.x < p + d || h.x >= p + d + 5) return;
  if (e == kPlanKnock) {
    if (h.state[s] == kHurdleKnocked) return;
    if (effectSounds_) sounds_.Effect("HURDLE", SoundWay::IfFree);
    h.state[s] = kHurdleKnocked;
    h.knocked[s] = true;
    r.Push = -15;
  } else {
    if (h.state[s] != kHurdleUntouched) return;
    if (e == kPlanPerfect && cheers_) sounds_.Cheer("KANSEI", SoundWay::IfFree);
    r.Airborne = 16;
    h.state[s] = e == kPlanPerfect ? kHurdlePerfect : kHurdleGood;
    r.Push = e == kPlanPerfect ? 5 : -5;
  }
  // An entry is used up only when it has been acted on. Jumps by hand do not move the index, so a
  // change to automatic play starts at the first unused entry, not at the hurdle's number.
  ++index;
}

void HurdleRace::StepHurdler(int side) {
  Hurdler& r = Runner(side);
  // A runner moves over the screen only in the run-up and after the course has scrolled by. In
  // between, X changes through Push alone.
  if (Scroll <= 160 && r.X <= r.RunUpX) {
    r.X += r.Speed;
  } else if (Scroll >= CourseLength() && r.X <= r.FinishX) {
    if (r.FallTicks > 0) {
      --r.FallTicks;
      --r.FallShow;
    } else if (draws_.Random(120) == 0) {
      // A fall lasts at least 8 ticks, and no draws are made for this runner while it lies there.
      if (effectSounds_) sounds_.Effect("KOKERU", SoundWay::Cut);
      r.FallShow = 8;
      r.FallTicks = draws_.Random(30) + 8;
    } else if (draws_.Random(10) == 0) {
      r.X += r.Speed + draws_.Random(5) - 2;
    } else {
      r.X += r.Speed;
    }
  }
  if (r.Push != 0) {
    r.X += r.Push;
    // PushTotal moves P() along with X, so the jump window stays in front of a runner that was
    // pushed.
    r.PushTotal += r.Push;
    r.Push = 0;
  }
  r.Y = r.Airborne > 0 ? r.JumpY : r.GroundY;
}

void HurdleRace::CountHurdleColours(int ownState, int oppState) {
  const int states[2] = {ownState, oppState};
  for (int side = 0; side < 2; ++side) {
    auto& s = Stats[static_cast<std::size_t>(side)];
    if (states[side] == kHurdlePerfect) ++s[0];
    if (states[side] == kHurdleGood) ++s[1];
    if (states[side] == kHurdleKnocked) ++s[2];
    // Counts an untouched hurdle too, so the first three counts can add up to less than the total.
    ++s[3];
  }
}

HurdleTickResult HurdleRace::Tick(bool listOpen) {
  HurdleTickResult result;
  if (opening_.Opening) {
    if (opening_.Step(listOpen)) {
      EndOpening();
      result.holdMs = 200;
    }
    // The scene shows the opening's own tick; the race then starts counting from 0.
    TickCount = opening_.Opening ? opening_.Tick : 0;
    SceneStep();
    return result;
  }
  ++TickCount;
  // The track scrolls; hurdles behind both runners are counted, those
  // off the screen come back at the right while hurdles are left.
  if (TickCount > 60) {
    Scroll += 5;
    if (Scroll <= CourseLength()) {
      for (int i = 0; i < 3; ++i) {
        HurdleSlot& h = Ring[static_cast<std::size_t>(i)];
        h.x -= 5;
        const int m = std::min(Own.X, Opp.X);
        // Measured from the runner further back, so both have passed the hurdle before it is
        // counted. The limit on Recycled leaves the last hurdle to FinalDigits.
        if (h.x >= m - 75 && h.x < m - 70 && Recycled <= HurdleCount - 2) {
          const HurdleSlot& n = Next();
          CountHurdleColours(n.state[0], n.state[1]);
          if (onCounted)
            onCounted(HurdleNumbers[static_cast<std::size_t>(NextHurdle)], n.state[0], n.state[1]);
          NextHurdle = (NextHurdle + 1) % 3;
          continue;
        }
        if (h.x <= -90) {
          // -90 + 960 = 870, three times the spacing of 320, so the slot lines up again behind the
          // other two.
          h.x = 870;
          h.state = {kHurdleUntouched, kHurdleUntouched};
          h.knocked = {false, false};
          ++Recycled;
          HurdleNumbers[static_cast<std::size_t>(i)] += 3;
          // With 6 hurdles, three start in the ring and three come back visible; from the fourth
          // return on, slots stay hidden.
          if (Recycled >= HurdleCount - 2) h.shown = false;
        }
      }
    }
  }
  // The player's runner by hand: a hurdle reaching it on the ground is
  // knocked.
  if (!AutoPlay) {
    if (Own.Airborne > 0) {
      // PlanStep counts the flight down in automatic play; only one of the two may do so in a
      // tick.
      --Own.Airborne;
    } else if (Scroll > 60 && Scroll <= CourseLength() && Next().state[0] != kHurdleKnocked) {
      HurdleSlot& h = Next();
      const int p = Own.P();
      if (h.x >= p - 20 && h.x <= p + 30) {
        if (effectSounds_) sounds_.Effect("HURDLE", SoundWay::IfFree);
        h.state[0] = kHurdleKnocked;
        h.knocked[0] = true;
        Own.Push = -3 * Own.Speed;
      }
    }
  }
  // The runners by plan.
  if (AutoPlay) PlanStep(0);
  PlanStep(1);
  // The race by ticks.
  if (TickCount == 26 && effectSounds_) sounds_.Effect("PISTOL", SoundWay::Cut);
  if (TickCount >= 29) {
    if (PhotoCount >= 0) {
      if (++PhotoCount > 50) {
        // Below zero again, so the next tick goes on to the FinishCount branch.
        PhotoCount = -999;
        FinishCount = 0;
        Result = draws_.GameRandom(2);
      }
    } else if (FinishCount >= 0) {
      if (FinishCount == 0 && cheers_) sounds_.Cheer("KANSEI", SoundWay::Cut);
      if (++FinishCount > 75) {
        result.ended = true;
        // Leaves before SceneStep, so the last scene stays as it is.
        return result;
      }
    } else {
      if (TickCount == 32 && cheers_) sounds_.Cheer("KANSEI", SoundWay::Cut);
      StepHurdler(0);
      StepHurdler(1);
      if (Own.X >= Own.FinishX || Opp.X >= Opp.FinishX) {
        Own.FallTicks = Own.FallShow = Opp.FallTicks = Opp.FallShow = 0;
        // Own at 510 with the opponent at 465 is a photo finish, 0 and 5 from their lines; with
        // the opponent at 460 the player has won.
        if (std::abs(Own.X - Own.FinishX) > 5 || std::abs(Opp.X - Opp.FinishX) > 5) {
          Result = Own.X < Own.FinishX ? 1 : 0;
          FinishCount = 0;
        } else {
          PhotoCount = 0;
        }
      }
    }
  }
  SceneStep();
  return result;
}

void HurdleRace::SceneStep() {
  SceneTick = TickCount;
  const int t = TickCount;
  // Every character of a tick follows the same branch: it is chosen once,
  // and the row is written in place (the vector keeps its size from tick to
  // tick). The draws stay in the order of the characters, x before y.
  const int count = characters_;
  if (Cheers.size() != static_cast<std::size_t>(count)) Cheers.resize(static_cast<std::size_t>(count));
  HurdleCheer* const row = Cheers.data();
  const int slow = (t / 8) % 2;
  const int fast = (t / 4) % 2;
  if (opening_.Opening) {
    for (int a = 0; a < count; ++a) row[a] = HurdleCheer{60 + 90 * a, 2 * a + fast};
    return;
  }
  if (PhotoCount >= 0) {
    for (int a = 0; a < count; ++a) row[a] = HurdleCheer{60 + 90 * a, 2 * a};
    return;
  }
  if (Scroll <= (HurdleCount - 2) * 355) {
    // The row moves with the track.
    const int shift = Scroll % 710;
    const int state = Next().state[0];
    auto placed = [shift](int a) {
      // The row repeats every 710 pixels: with a shift of 200 the first spectator is at 60 - 200 =
      // -140 and so is put at 570.
      const int x = 60 + 90 * a - shift;
      return x < -90 ? x + 710 : x;
    };
    // The spectators follow the player's result at the current hurdle, not the opponent's.
    if (state == kHurdlePerfect) {
      for (int a = 0; a < count; ++a) {
        const int x = placed(a);
        const int effectX = x + 60 - 5 * draws_.GameRandom(2);
        const int effectY = 15 + 5 * draws_.GameRandom(2);
        row[a] = HurdleCheer{x, 2 * a + slow, 1, effectX, effectY};
      }
    } else if (state == kHurdleUntouched) {
      for (int a = 0; a < count; ++a) row[a] = HurdleCheer{placed(a), 2 * a + slow};
    } else {
      for (int a = 0; a < count; ++a) {
        const int x = placed(a);
        row[a] = HurdleCheer{x, 2 * a, 0, x + 50, 30};
      }
    }
    return;
  }
  if (Result == 1) {
    for (int a = 0; a < count; ++a) row[a] = HurdleCheer{60 + 90 * a, 2 * a, 0, 110 + 90 * a, 30};
  } else if (Result == 0) {
    for (int a = 0; a < count; ++a) {
      const int effectX = 120 + 90 * a - 5 * draws_.GameRandom(2);
      const int effectY = 15 + 5 * draws_.GameRandom(2);
      row[a] = HurdleCheer{60 + 90 * a, 2 * a + fast, 1, effectX, effectY};
    }
  } else {
    for (int a = 0; a < count; ++a) row[a] = HurdleCheer{60 + 90 * a, 2 * a + slow};
  }
}

std::string HurdleRace::HurdleResultDigits(int side) const {
  const auto& s = Stats[static_cast<std::size_t>(side)];
  // The fifth field is 1 when every counted hurdle was perfect.
  return DigitsFields({s[0], s[1], s[2], s[3], s[0] == s[3] ? 1 : 0, 0, 0, 0});
}

std::string HurdleRace::FinalDigits() {
  // The digits may be asked for more than once; the flag keeps the last hurdle from being counted
  // again until Show clears it.
  if (!finalCounted_) {
    finalCounted_ = true;
    const HurdleSlot& n = Next();
    CountHurdleColours(n.state[0], n.state[1]);
    if (onCounted) onCounted(HurdleNumbers[static_cast<std::size_t>(NextHurdle)], n.state[0], n.state[1]);
  }
  return HurdleResultDigits(0);
}

int HurdleRace::ResultCode() const {
  // An undecided race, Result 255, is passed on as not won.
  return GameResultCode(GameModeBits(hub_), Result == 0, static_cast<int>(GameKind::Hurdles));
}

}  // namespace pm::games
