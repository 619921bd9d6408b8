/*
 * Runs the race as a state machine driven by ticks. Show comes first: it draws the characters,
 * places both runners and starts the opening. Tick then leads through the opening, the wait for
 * the start, the running, a photo decision if the finish is close, and the celebration; Tick_,
 * PhotoCount and FinishCount tell which phase holds. While running, StepRunner moves each side by
 * its DashPattern, into which Pick writes the player's signs. The draws come in a fixed order, so
 * moving or adding one changes the race that a seed gives.
 */
#include "games/race/FootRace.h"

#include <algorithm>
#include <cmath>

#include "games/GameBooking.h"
#include "games/GameDraws.h"
#include "games/GameHubState.h"
#include "games/GameResults.h"
#include "games/GameSounds.h"

namespace pm::games {

int LapsOfOption(int index) {
  if (index < 0 || index >= static_cast<int>(kRaceLaps.size())) return 1;
  return kRaceLaps[static_cast<std::size_t>(index)];
}

// Sign "1" lies on the runner's left at every marker, whichever way the track runs there. Marker 0
// is passed running right, so its "1" is the upper box at (574, 343) and its "2" the lower one at
// (574, 384); markers 2 to 7 are passed running left and have the two swapped.
std::array<RaceBox, 2 * kRaceMarkers> SignBoxes() {
  std::array<RaceBox, 2 * kRaceMarkers> boxes;
  const auto box = [](int x, int y) { return RaceBox{x, y, x + kSignSize, y + kSignSize}; };
  for (int m = 0; m < kRaceMarkers; ++m) {
    const RacePoint p = kMarkerPoints[static_cast<std::size_t>(m)];
    RaceBox one, two;
    if (m == 0 || m >= 9) {
      one = box(p.x + 34, p.y);
      two = box(p.x + 34, p.y + 41);
    } else if (m == 1) {
      one = box(p.x, p.y + 47);
      two = box(p.x + 39, p.y + 47);
    } else if (m <= 7) {
      one = box(p.x + 10, p.y + 41);
      two = box(p.x + 10, p.y);
    } else {
      one = box(p.x + 39, p.y + 47);
      two = box(p.x, p.y + 47);
    }
    boxes[static_cast<std::size_t>(2 * m)] = one;
    boxes[static_cast<std::size_t>(2 * m + 1)] = two;
  }
  return boxes;
}

FootRace::FootRace(GameDraws& draws, GameHubState& hub, GameSounds& sounds, GameRecordServices* records,
                   std::array<int, 2> sheetPlayers, int characters, bool effectSounds, bool cheers)
    : draws_(draws),
      hub_(hub),
      sounds_(sounds),
      records_(records),
      sheetPlayers_(sheetPlayers),
      characters_(std::max(characters, 0)),
      effectSounds_(effectSounds),
      cheers_(cheers) {
  Own.Waypoints = kOwnWaypoints;
  Opp.Waypoints = kOwnWaypoints;
  for (RacePoint& p : Opp.Waypoints) p.y -= kOpponentLaneRise;
  Boxes = SignBoxes();
  Choices.fill(kNoChoice);
}

void FootRace::Show(int optionIndex) {
  MyPlayerIndex = draws_.GameRandom(sheetPlayers_[0]);
  OpponentPlayerIndex = draws_.GameRandom(sheetPlayers_[1]);
  if (effectSounds_) sounds_.Effect("OPENING", SoundWay::Cut);
  ResetRunner(0);
  ResetRunner(1);
  Tick_ = 0;
  // The opening must be renewed before ChooseOption, which refuses any change once Opening is
  // false.
  opening_ = QuickOpening(kRaceOpeningTicks);
  ChooseOption(optionIndex);
  Stats = {};
  FinishCount = PhotoCount = Result = -1;
  SceneStep();
}

bool FootRace::ChooseOption(int index) {
  if (!opening_.Opening) return false;
  OptionIndex = index;
  Laps = LapsOfOption(index);
  hub_.OptionIndex = static_cast<std::uint8_t>(std::clamp(index, 0, 7));
  return true;
}

void FootRace::ResetRunner(int side) {
  RaceRunner& r = Runner(side);
  r.X = r.Waypoints[0].x;
  r.Y = r.Waypoints[0].y;
  // LapsDone has to be 0 before the pattern is drawn, since NewLapDashPattern treats lap 0
  // differently.
  r.LapsDone = r.Streak = r.FallTicks = r.FallShow = r.Distance = 0;
  NewLapDashPattern(side);
}

void FootRace::NewLapDashPattern(int side) {
  RaceRunner& r = Runner(side);
  if (side == 0) {
    Choices.fill(kNoChoice);
    KeyMarker = 0;
  }
  for (auto& d : r.DashPattern) d = static_cast<std::uint8_t>(draws_.Random(2));
  // The race begins without a dash on either side; Tick gives the dash to one of the two runners
  // at tick 20.
  if (r.LapsDone == 0) {
    r.DashPattern[0] = 0;
    r.Speed = 4;
  }
  r.Segment = 0;
  r.NextWaypoint = 1;
}

// Compares one coordinate in the direction of travel: right at segment 0, up at 1, left from 2 to
// 7, down at 8 and right again from 9. After the last marker Segment is 15, and nothing more is
// passed until the lap ends.
bool FootRace::PassesMarker(const RaceRunner& r) const {
  const int s = r.Segment;
  if (s >= kRaceMarkers) return false;
  const RacePoint m = kMarkerPoints[static_cast<std::size_t>(s)];
  if (s == 0) return r.X >= m.x;
  if (s == 1) return r.Y <= m.y;
  if (s <= 7) return r.X <= m.x;
  if (s == 8) return r.Y >= m.y;
  return r.X >= m.x;
}

void FootRace::StepRunner(int side) {
  RaceRunner& r = Runner(side);
  const RaceRunner& other = Runner(1 - side);
  RaceStats& st = Stats[static_cast<std::size_t>(side)];
  // The marker of the present stretch.
  if (PassesMarker(r)) {
    // Choices is read before Segment moves on, so it is the entry of the marker being passed. One
    // marker without a pick sets ManualPlay to 0, and the condition then keeps it there.
    if (side == 0 && !opening_.Opening && hub_.ManualPlay)
      hub_.ManualPlay = Choices[static_cast<std::size_t>(r.Segment)] != kNoChoice ? 1 : 0;
    ++r.Segment;
    ++st.markers;
    if (r.Segment <= 14) {
      // The runner behind may catch up on a stretch the player left open.
      if (draws_.Random(3) == 0 && Choices[static_cast<std::size_t>(r.Segment)] == kNoChoice &&
          r.Distance < other.Distance) {
        if (draws_.Random(2 * (Laps - r.LapsDone)) == 0)
          r.DashPattern[static_cast<std::size_t>(r.Segment)] = 1;
      }
    }
    if (r.DashPattern[static_cast<std::size_t>(r.Segment)] == 1) {
      ++r.Streak;
      st.longest = std::max(st.longest, r.Streak);
      ++st.dashes;
    } else {
      r.Streak = 0;
      st.perfect = 0;
    }
  }
  // The speed of the stretch.
  const bool dash = r.DashPattern[static_cast<std::size_t>(r.Segment)] == 1;
  r.Speed = dash ? 8 : 4;
  if (dash && !r.Lying() && effectSounds_) sounds_.Effect("KICK", SoundWay::IfFree);
  // Stumbles in the last three stretches while the race is open.
  if (Result == -1 && PhotoCount == -1 && r.Segment >= 13 && r.Segment <= 15) {
    if (r.FallTicks > 0) {
      r.Speed = 0;
      --r.FallTicks;
      --r.FallShow;
    } else if (draws_.Random(100) == 0) {
      r.Speed = 0;
      if (effectSounds_) sounds_.Effect("KOKERU", SoundWay::Cut);
      // Both counters go down together, but FallTicks starts at 4 or more, so FallShow can fall
      // below 0 while the runner still lies. Readers must test it for being above 0.
      r.FallShow = 4;
      r.FallTicks = draws_.Random(10) + 4;
    } else if (draws_.Random(10) == 0) {
      r.Speed += draws_.Random(5) - 2;
    }
  }
  // 4, 5. Distance and the move toward the next corner.
  r.Distance += r.Speed;
  // From the start at (472, 335) the next corner is (560, 325), so dy is 10 and dx is 88. At speed
  // 4 the step is about 3.97 right and 0.45 up, rounded to 4 and 0, which leads to (476, 335).
  const RacePoint w = r.Waypoints[static_cast<std::size_t>(r.NextWaypoint % 9)];
  const Direction way = DirectionTo(r.Y - w.y, w.x - r.X);
  r.Heading = way.heading;
  r.X += RoundHalfEven(way.cos * r.Speed);
  r.Y -= RoundHalfEven(way.sin * r.Speed);
  // Arrival at the corner, and the end of a lap.
  r.ArrivalBox = {r.X - 8, r.Y - 8, r.X + 8, r.Y + 8};
  if (r.ArrivalBox.Contains(w.x, w.y)) {
    ++r.NextWaypoint;
    // NextWaypoint starts at 1. Corner 9 % 9 = 0 is the finish, and reaching it gives 10 % 9 = 1,
    // which closes the lap. LapsDone rises before the new pattern is drawn, so the slow start of
    // lap 0 is not forced on later laps.
    if (r.NextWaypoint % 9 == 1) {
      ++r.LapsDone;
      NewLapDashPattern(side);
    }
  }
  if (onStep) onStep(side);
}

FootRace::Direction FootRace::DirectionTo(int dy, int dx) {
  const auto workOut = [dy, dx] {
    Direction d;
    // Cosine and sine are taken from the angle after it is rounded to float, so the runner's
    // Heading and its movement agree.
    d.heading = static_cast<float>(std::atan2(static_cast<double>(dy), static_cast<double>(dx)));
    const double heading = static_cast<double>(d.heading);
    d.cos = std::cos(heading);
    d.sin = std::sin(heading);
    return d;
  };
  // Offsets on the scene are far smaller; any other is worked out each time.
  constexpr int kReach = 2048;
  if (dy <= -kReach || dy >= kReach || dx <= -kReach || dx >= kReach) return workOut();
  constexpr std::uint32_t kSlots = 1u << kDirectionBits;
  if (directions_.empty()) directions_.resize(kSlots);
  // Shifted by 2048, each offset fits into 12 bits, so the key is unique and never negative, which
  // leaves -1 to mark an empty slot. For dy 10 and dx 88 it is 2058 * 4096 + 2136 = 8431704.
  const auto key = static_cast<std::int32_t>(((dy + kReach) << 12) | (dx + kReach));
  std::uint32_t slot = (static_cast<std::uint32_t>(key) * 2654435761u) >> (32 - kDirectionBits);
  // Tries at most eight slots, wrapping at the end of the table. Entries are never removed, so an
  // empty slot proves that the key has not been stored.
  for (int probe = 0; probe < 8; ++probe, slot = (slot + 1) & (kSlots - 1)) {
    Direction& d = directions_[slot];
    if (d.key == key) return d;
    if (d.key < 0) {
      d = workOut();
      d.key = key;
      return d;
    }
  }
  return workOut();  // a crowded neighbourhood of the table
}

void FootRace::Pick(int m, int c) {
  if (m < 0 || m >= kRaceMarkers || (c != 0 && c != 1)) return;
  auto& choice = Choices[static_cast<std::size_t>(m)];
  if (choice != kNoChoice) return;
  const int lap = std::clamp(Own.LapsDone, 0, 10);
  // The sign at marker m decides the stretch after it, hence entry m + 1. Entry 0, the stretch
  // before the first marker, cannot be picked.
  Own.DashPattern[static_cast<std::size_t>(m + 1)] =
      DashGrid[static_cast<std::size_t>(lap)][static_cast<std::size_t>(m)][static_cast<std::size_t>(c)];
  choice = c;
}

void FootRace::MouseDown(int x, int y) {
  for (int m = 0; m < kRaceMarkers; ++m)
    for (int c = 0; c < 2; ++c)
      if (Boxes[static_cast<std::size_t>(2 * m + c)].Contains(x, y)) {
        // A marker already passed is refused.
        if (m >= Own.Segment) Pick(m, c);
        return;
      }
}

void FootRace::KeyPick(int sign) {
  KeyMarker = std::max(KeyMarker, Own.Segment);
  if (KeyMarker < kRaceMarkers && Choices[static_cast<std::size_t>(KeyMarker)] == kNoChoice) {
    Pick(KeyMarker, sign);
    ++KeyMarker;
  }
}

void FootRace::EndOpening() {
  hub_.OptionIndex = static_cast<std::uint8_t>(std::clamp(OptionIndex, 0, 7));
  if (StartContestGame(hub_, records_, static_cast<int>(GameKind::FootRace)) && onContestStart)
    onContestStart();
  for (auto& lap : DashGrid)
    for (auto& marker : lap) {
      // Exactly one sign of each marker dashes, as {1, 0} or {0, 1}. All 11 laps are drawn
      // whatever the chosen distance, so the number of draws here is constant.
      const bool one = draws_.GameRandom(2) == 1;
      marker = {static_cast<std::uint8_t>(one ? 1 : 0), static_cast<std::uint8_t>(one ? 0 : 1)};
    }
  Tick_ = 0;
}

RaceTickResult FootRace::Tick(bool listOpen) {
  RaceTickResult result;
  if (opening_.Opening) {
    if (opening_.Step(listOpen)) EndOpening();
    SceneStep();
    return result;
  }
  if (Tick_ == 0) SignsShown = true;
  if (Tick_ == 17 && effectSounds_) sounds_.Effect("PISTOL", SoundWay::Cut);
  if (Tick_ == 20) {
    if (cheers_) sounds_.Cheer("KANSEI", SoundWay::Cut);
    if (draws_.GameRandom(2) == 1)
      Opp.DashPattern[0] = 1;
    else
      Own.DashPattern[0] = 1;
    // The runners were placed on corner 0 earlier and do not move with it, so this shifts only the
    // corner that ends a lap.
    Own.Waypoints[0].x += 6;
    Opp.Waypoints[0].x += 6;
  }
  if (Tick_ > 20) {
    if (PhotoCount == -1 && FinishCount == -1) {
      if (Tick_ % 2 == 0) {
        StepRunner(0);
        StepRunner(1);
        if (Own.LapsDone >= Laps || Opp.LapsDone >= Laps) {
          // Nobody lies on the ground once the race is run.
          Own.FallTicks = Own.FallShow = Opp.FallTicks = Opp.FallShow = 0;
          if (std::abs(Own.X - Opp.X) > 4) {
            Result = Own.LapsDone < Laps ? 1 : 0;
            FinishCount = 0;
            result.intervalMs = kRaceCelebrationMs;
          } else {
            PhotoCount = 0;
            if (onPhoto) onPhoto();
          }
        }
      }
    } else if (PhotoCount >= 0) {
      if (++PhotoCount > 35) {
        // The value -999 marks a photo that has been decided: unlike -1 it keeps the running
        // branch closed, and being negative it lets the FinishCount branch take over.
        PhotoCount = -999;
        FinishCount = 0;
        Result = draws_.GameRandom(2);
        result.intervalMs = kRaceCelebrationMs;
      }
    } else if (FinishCount >= 0) {
      if (FinishCount == 0 && cheers_) sounds_.Cheer("KANSEI", SoundWay::Cut);
      if (++FinishCount > 40) {
        result.ended = true;
        return result;
      }
    }
  }
  SceneStep();
  ++Tick_;
  return result;
}

// Character a owns frames 2a and 2a + 1, and the divisor sets the pace: tick / 6 changes the frame
// every 6 ticks. Each call of jitter takes two draws, so the race's state and the number of
// characters affect the draws that follow.
void FootRace::SceneStep() {
  Cheers.assign(static_cast<std::size_t>(characters_), RaceCheer{});
  const int tick = opening_.Opening ? opening_.Tick : Tick_;
  SceneTick = tick;
  for (int a = 0; a < characters_; ++a) {
    RaceCheer& c = Cheers[static_cast<std::size_t>(a)];
    const auto jitter = [&] {
      c.effect = 1;
      c.effectX = 155 + 90 * a - 5 * draws_.GameRandom(2);
      c.effectY = 10 + 5 * draws_.GameRandom(2);
    };
    if (opening_.Opening) {
      c.frame = 2 * a + (tick / 2) % 2;
    } else if (FinishCount >= 0) {
      if (Result == 1) {
        c.frame = 2 * a;
        c.effect = 0;
        c.effectX = 145 + 90 * a;
        c.effectY = 25;
      } else {
        c.frame = 2 * a + (tick / 4) % 2;
        jitter();
      }
    } else if (PhotoCount >= 0) {
      c.frame = 2 * a + 1;
    } else if (Own.DashPattern[static_cast<std::size_t>(Own.Segment)] == 1) {
      c.frame = 2 * a + (tick / 3) % 2;
      jitter();
    } else {
      c.frame = 2 * a + (tick / 6) % 2;
    }
  }
}

std::string FootRace::RunResultDigits(int side) {
  RaceStats& s = Stats[static_cast<std::size_t>(side)];
  // A side that has not run all its laps cannot be perfect. This changes Stats, so the digits
  // belong after the race is decided.
  if (Runner(side).LapsDone < Laps) s.perfect = 0;
  return DigitsFields(
      {s.longest + 10000000LL, s.dashes + 10000000LL, s.dashes, s.markers, s.perfect, 0, 0, 0});
}

int FootRace::ResultCode() const {
  return GameResultCode(GameModeBits(hub_), Result == 0, static_cast<int>(GameKind::FootRace));
}

std::string FootRace::LapText(int side) const {
  const RaceRunner& r = Runner(side);
  if (Laps >= 2 && r.LapsDone >= Laps - 1) return "ラスト";
  // A finished one-lap race still shows its one lap.
  return std::to_string(std::min(r.LapsDone + 1, Laps)) + "周目";
}

std::string FootRace::RatioText(int side) const {
  const RaceStats& s = Stats[static_cast<std::size_t>(side)];
  if (s.markers == 0) return "0%";
  if (s.dashes == s.markers) return "100%";
  // Halves go to the even number: 1 dash in 8 markers is 12.5 and shows 12%, 3 in 8 is 37.5 and
  // shows 38%.
  return std::to_string(RoundHalfEven(s.dashes * 100.0 / s.markers)) + "%";
}

std::string FootRace::SideText(int side) const {
  const RaceRunner& r = Runner(side);
  const RaceStats& s = Stats[static_cast<std::size_t>(side)];
  return std::string(side == 0 ? "自分[" : "相手[") + LapText(side) + "] ダッシュ" +
         std::to_string(s.dashes) + "回(" + RatioText(side) + ") " + std::to_string(r.Streak) + "連(Max" +
         std::to_string(s.longest) + "連)";
}

}  // namespace pm::games
