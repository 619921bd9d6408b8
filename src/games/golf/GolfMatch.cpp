/*
 * Drives a putting match one Tick at a time, from the opening through title, aim, countdown, roll
 * and pause until one side has enough holes. Show has to run first; StartGolfTurn then prepares
 * each putt, and Tick picks one phase per call before stepping the ball on the green. The green
 * reports back through callbacks set in the constructor, so a holed ball is booked from inside
 * StepBall and EndCount starts the end of the hole. Both sides share TriedAims, the aims on the
 * cup's row that the computer narrows down from. The number and order of draws are part of the
 * behaviour, because a seed fixes the match.
 */
#include "games/golf/GolfMatch.h"

#include <algorithm>
#include <cmath>

#include "games/GameBooking.h"
#include "games/GameDraws.h"
#include "games/GameHubState.h"
#include "games/GameResults.h"
#include "games/GameSounds.h"
#include "games/quickframe/QuickOpening.h"

namespace pm::games {

int GolfNeedWins(int optionIndex) {
  static constexpr int wins[5] = {3, 4, 5, 6, 8};
  // An index outside the table gives 4, the same as index 1.
  return optionIndex >= 0 && optionIndex < 5 ? wins[optionIndex] : 4;
}

bool GolfRowCrossing(int ballX, int ballY, int x, int y, int cupY, int& crossing) {
  // A point on the ball's own row never meets the cup's row; nothing that is
  // not a finite number becomes a whole number.
  if (y == ballY) return false;
  // Ball (200, 540), point (240, 340) and cup row 90 give 200 + 40 * 450 / 200 = 290.
  const double at = ballX + static_cast<double>(x - ballX) * (ballY - cupY) / (ballY - y);
  // The bound keeps the later rounding inside the range of int; crossing stays untouched on
  // failure.
  if (!std::isfinite(at) || std::abs(at) > 1e9) return false;
  crossing = RoundHalfEven(at);
  return true;
}

GolfMatch::GolfMatch(GameDraws& draws, GameHubState& hub, GameSounds& sounds, GameRecordServices* records,
                     std::array<int, 2> sheetPlayers, int characters, bool effectSounds, bool cheers)
    : Green(&draws),
      draws_(draws),
      hub_(hub),
      sounds_(sounds),
      records_(records),
      sheetPlayers_(sheetPlayers),
      characters_(std::max(characters, 0)),
      effectSounds_(effectSounds),
      cheers_(cheers) {
  // The callbacks capture this, so the match must stay at one address while the green can call
  // them.
  Green.onHoled = [this] {
    if (effectSounds_) sounds_.Effect("GOLFIN", SoundWay::Cut);
    BookHole();
    // Zero starts the end-of-hole count; the next Tick raises it to 1 and looks for a decided
    // match.
    EndCount = 0;
  };
  Green.onRest = [this] {
    if (cheers_) sounds_.Cheer("KANSEI", SoundWay::Cut);
  };
  Green.onSolution = [this] { EndCount = -1; };
}

void GolfMatch::Show(int optionIndex, bool autoPlay) {
  MyPlayerIndex = draws_.GameRandom(sheetPlayers_[0]);
  OpponentPlayerIndex = draws_.GameRandom(sheetPlayers_[1]);
  if (effectSounds_) sounds_.Effect("OPENING", SoundWay::Cut);
  AutoPlay = autoPlay;
  Wins = {0, 0};
  TickCount = 0;
  Opening = true;
  EndCount = -1;
  Result = -1;
  Current = draws_.GameRandom(2);
  PlayBall.State = kBallReady;
  Putts = 0;
  for (auto& s : Stats) {
    s.fill(0);
    // The clean flag starts set for both sides, and BookHole clears it for both once a hole takes
    // more than two putts.
    s[7] = 1;
  }
  // Works only because Opening was set above; ChooseOption refuses changes after the opening.
  ChooseOption(optionIndex);
  SceneStep();
}

bool GolfMatch::ChooseOption(int index) {
  if (!Opening) return false;
  OptionIndex = index;
  NeedWins = GolfNeedWins(index);
  hub_.OptionIndex = static_cast<std::uint8_t>(std::clamp(index, 0, 7));
  return true;
}

void GolfMatch::SetAuto(bool on) {
  AutoPlay = on;
  if (hub_.ManualPlay == 1) hub_.ManualPlay = on ? 0 : 1;
}

void GolfMatch::StartGolfTurn(bool newHole) {
  Aiming = false;
  EndCount = -1;
  PuttCountdown = 0;
  PlayBall.Reset();
  if (newHole) {
    TitleCount = 15;
    Putts = 0;
    // Greens with three solutions at least, and none straight when the
    // first putter needs one hole more. Capped so that no green can keep
    // the loop going for ever.
    for (int attempt = 0; attempt < 200; ++attempt) {
      // If the cap is reached, the last green stands whatever its solutions, so the target choice
      // below also copes with an empty list.
      Green.NewGolfGreen();
      const bool last = Wins[static_cast<std::size_t>(Current)] == NeedWins - 1;
      if (Green.Solutions.size() >= 3 && !(last && Green.StraightShot)) break;
    }
    HoleSolutions = static_cast<int>(Green.Solutions.size());
    FirstPutter = Current;
  }
  AimX = Green.CupX;
  AimY = Green.CupY;
  const int cupX = Green.CupX;
  if (Putts == 0) {
    std::vector<int>& s = Green.Solutions;
    s.push_back(cupX);
    std::sort(s.begin(), s.end());
    // The target is the solution nearest the cup, a tie going right. With the cup at 280 and
    // solutions 250, 300 and 500, the neighbours are 30 and 20 away, so 300 is chosen. A solution
    // equal to cupX appears twice after the push and is therefore chosen itself.
    const auto a = static_cast<std::size_t>(std::lower_bound(s.begin(), s.end(), cupX) - s.begin());
    if (s.size() < 2)
      AimTargetX = cupX;
    else if (a == 0)
      AimTargetX = s[1];
    else if (a == s.size() - 1)
      AimTargetX = s[s.size() - 2];
    else
      AimTargetX = cupX - s[a - 1] < s[a + 1] - cupX ? s[a - 1] : s[a + 1];
    TriedAims.assign(1, cupX);
    // An absent hill keeps cupX here, which makes the "both left of the cup" test below fail.
    std::array<int, 2> hillPoints{cupX, cupX};
    for (int h = 0; h < 2; ++h) {
      if (!Green.MountPresent(h)) continue;
      const GolfMount& m = Green.Mounts[static_cast<std::size_t>(h)];
      // The tangent is the sideways slope from the ball to the hill's centre, so x is where that
      // line meets the cup's row. From (200, 540) through (260, 315) to row 90 it gives 320.
      const double t =
          std::tan(std::atan2(static_cast<double>(PlayBall.X - m.x), static_cast<double>(PlayBall.Y - m.y)));
      const double x = PlayBall.X - t * (PlayBall.Y - Green.CupY);
      if (!std::isfinite(x) || std::abs(x) > 1e9) continue;
      hillPoints[static_cast<std::size_t>(h)] = RoundHalfEven(x);
      TriedAims.push_back(hillPoints[static_cast<std::size_t>(h)]);
    }
    std::sort(TriedAims.begin(), TriedAims.end());
    // Mirrors the nearest tried aim across the target when all lie on one side, giving the search
    // a bracket: target 250 and lowest aim 280 add 220.
    if (TriedAims.front() > AimTargetX)
      TriedAims.push_back(2 * AimTargetX - TriedAims.front());
    else if (TriedAims.back() < AimTargetX)
      TriedAims.push_back(2 * AimTargetX - TriedAims.back());
    if (hillPoints[0] < cupX && hillPoints[1] < cupX) {
      const auto it = std::find(TriedAims.begin(), TriedAims.end(), cupX);
      if (it != TriedAims.end()) TriedAims.erase(it);
    }
  }
  if (Green.StraightShot) {
    AimRemaining = AimTargetX - AimX;
  } else if (Putts == 0) {
    AimRemaining = cupX - AimX;
  } else {
    // Aims learnt from the player were appended unsorted, and the search needs neighbouring values
    // around the target.
    std::sort(TriedAims.begin(), TriedAims.end());
    AimRemaining = 0;
    for (std::size_t i = 1; i < TriedAims.size(); ++i) {
      const int value = TriedAims[i];
      if (value == AimTargetX) {
        AimRemaining = value - AimX;
        break;
      }
      if (value > AimTargetX) {
        const int left = TriedAims[i - 1], right = value;
        const int mid = (left + right) / 2;
        const double h = (right - left) / 2.0;
        // Picks a point in the half of the bracket that holds the target. Between 200 and 280 with
        // target 230, mid is 240 and h is 40, so the aim becomes 220 or 240.
        const int v = mid > AimTargetX ? left + RoundHalfEven((draws_.GameRandom(2) + 1) * h / 2)
                                       : mid + RoundHalfEven(draws_.GameRandom(2) * h / 2);
        AimRemaining = v - AimX;
        break;
      }
    }
  }
  // Must come before the sign is dropped below. The recorded aim narrows the bracket for the next
  // putt, whichever side makes it.
  if (Putts > 0 && !Green.StraightShot) TriedAims.push_back(AimX + AimRemaining);
  AimDir = AimRemaining > 0 ? 1 : AimRemaining < 0 ? -1 : 0;
  AimRemaining = std::abs(AimRemaining);
  ++Putts;
  TickCount = 0;
}

void GolfMatch::BookHole() {
  // Putts counts both sides' putts on the hole and the sides alternate, so an odd count means the
  // winner putted first. With p = 3 the winner made 2 and the loser 1; with p = 4 each made 2 and
  // entry 6 goes to the loser.
  const int w = Current, l = 1 - Current, p = Putts;
  auto& sw = Stats[static_cast<std::size_t>(w)];
  auto& sl = Stats[static_cast<std::size_t>(l)];
  ++Wins[static_cast<std::size_t>(w)];
  ++sw[0];
  if (p <= 2) {
    ++sw[1];
  } else {
    sw[7] = 0;
    sl[7] = 0;
  }
  sw[2] += p % 2 == 1 ? p / 2 + 1 : p / 2;
  sw[3] += p;
  sl[4] += p / 2;
  sl[5] += p;
  ++Stats[static_cast<std::size_t>(p % 2 == 1 ? w : l)][6];
  HoleWinner = w;
  if (onHoleEnd) onHoleEnd();
}

bool GolfMatch::PlayerMayAim() const {
  return !Opening && Current == 0 && !AutoPlay && PlayBall.State == kBallReady && PuttCountdown == 0 &&
         EndCount < 0;
}

void GolfMatch::MouseDown(int x, int y) {
  if (!PlayerMayAim()) return;
  AimX = x;
  AimY = y;
  Aiming = true;
}

void GolfMatch::MouseMove(int x, int y) {
  if (!Aiming) return;
  AimX = x;
  AimY = y;
}

void GolfMatch::Learn(int x, int y) {
  // The computer learns from four putts of the player in ten.
  if (draws_.GameRandom(100) >= 40) return;
  // TriedAims holds positions on the cup's row, so a release point elsewhere is first projected
  // onto it.
  int crossing = 0;
  if (GolfRowCrossing(PlayBall.X, PlayBall.Y, x, y, Green.CupY, crossing)) TriedAims.push_back(crossing);
}

void GolfMatch::MouseUp(int x, int y) {
  if (!Aiming) return;
  AimX = x;
  AimY = y;
  PuttCountdown = 10;
  Learn(x, y);
  Aiming = false;
}

void GolfMatch::AimKeyDown() {
  // The Aiming test stops a repeated key press from putting the aim back on the cup.
  if (Aiming || !PlayerMayAim()) return;
  Aiming = true;
  AimX = Green.CupX;
  AimY = Green.CupY;
}

void GolfMatch::AimKeyTyped(int dir) {
  if (!Aiming) return;
  AimX = std::clamp(AimX + dir, 0, kGolfSceneWidth);
}

void GolfMatch::ReleaseKey() {
  if (!Aiming) return;
  PuttCountdown = 10;
  // Needs no projection, unlike the mouse, when the aim was started by key, since AimY is then the
  // cup's row.
  if (draws_.GameRandom(100) < 40) TriedAims.push_back(AimX);
  Aiming = false;
}

GolfTickResult GolfMatch::Tick(bool listOpen) {
  GolfTickResult r;
  if (Opening) {
    if (TickCount < kGolfOpeningTicks || listOpen) {
      ++TickCount;
    } else {
      Opening = false;
      hub_.ManualPlay = AutoPlay ? 0 : 1;
      hub_.OptionIndex = static_cast<std::uint8_t>(std::clamp(OptionIndex, 0, 7));
      // StartContestGame stands left of the && so that it runs even when no callback is set.
      if (StartContestGame(hub_, records_, static_cast<int>(GameKind::Golf)) && onContestStart)
        onContestStart();
      StartGolfTurn(true);
      r.holdMs = 200;
    }
    SceneStep();
    return r;
  }
  if (TitleCount > 0) {
    --TitleCount;
  } else if (EndCount >= 0) {
    ++EndCount;
    if (EndCount == 1 && Decided()) Result = Wins[0] > Wins[1] ? 0 : 1;
    if (EndCount > 45) {
      if (Result != -1) {
        r.ended = true;
        return r;
      }
      // Current is still the side that holed out, so the loser of the hole putts first on the next
      // one.
      Current = 1 - Current;
      StartGolfTurn(true);
    }
  } else if (PlayBall.State >= kBallStopped) {
    // The state itself counts the pause, from kBallStopped up to 12, when the other side putts on
    // the same green.
    ++PlayBall.State;
    if (PlayBall.State == 7 && effectSounds_) sounds_.Effect("CHANGE", SoundWay::Cut);
    if (PlayBall.State == 12) {
      Current = 1 - Current;
      StartGolfTurn(false);
    }
  } else if (PlayBall.State == kBallReady && PuttCountdown == 0 &&
             (AimRemaining > 0 || (AimRemaining == 0 && AimDir == 0)) && (Current == 1 || AutoPlay)) {
    // Long moves go 5 at a time and the last stretch by single pixels: 18 takes one step of 5 and
    // 13 of 1. With nothing to move, the zero direction lets this branch run once and start the
    // countdown.
    if (AimRemaining > 15) {
      AimX += 5 * AimDir;
      AimRemaining -= 5;
    } else {
      AimX += AimDir;
      AimRemaining -= 1;
    }
    if (AimRemaining <= 0) PuttCountdown = 10;
  } else if (PuttCountdown > 0) {
    if (--PuttCountdown == 0) {
      if (effectSounds_) sounds_.Effect("GOLFPAT", SoundWay::Cut);
      // The y difference is flipped because screen y grows downwards; an aim straight above the
      // ball gives pi / 2.
      PlayBall.Angle =
          std::atan2(static_cast<double>(PlayBall.Y - AimY), static_cast<double>(AimX - PlayBall.X));
      PlayBall.State = kBallRolling;
    }
  }
  // The one-minute limit of the player's own turn.
  if (Current == 0 && !AutoPlay && PlayBall.State == kBallReady && !Aiming &&
      TickCount > kGolfTimeLimitTicks) {
    Result = 1;
    TimedOut = true;
    r.ended = true;
    r.timeout = true;
    return r;
  }
  Green.StepBall(PlayBall, false);
  SceneStep();
  ++TickCount;
  return r;
}

void GolfMatch::SceneStep() {
  SceneTick = TickCount;
  // Rebuilds every entry, so an effect from the previous tick cannot linger. Each character k owns
  // frames 2k and 2k + 1. The draws come from the match's own source, so adding or reordering one
  // here changes the later play.
  Cheers.assign(static_cast<std::size_t>(characters_), GolfCheer{});
  for (int k = 0; k < characters_; ++k) {
    GolfCheer& c = Cheers[static_cast<std::size_t>(k)];
    if (Opening) {
      c.frame = 2 * k + (TickCount / 2) % 2;
      continue;
    }
    const int state = PlayBall.State;
    if (state == kBallReady) {
      c.frame = 2 * k;
    } else if (state == kBallRolling) {
      c.frame = 2 * k + draws_.GameRandom(2);
    } else if (state == kBallHoled && Current == 0) {
      c.frame = 2 * k + TickCount % 2;
      c.effect = 1;
      c.effectY = 15 + 80 * k + 5 * draws_.GameRandom(2);
      c.effectX = 530 - 5 * draws_.GameRandom(2);
    } else if (state == kBallHoled || Current == 0) {
      c.frame = 2 * k;
      c.effect = 0;
      c.effectX = 515;
      c.effectY = 30 + 80 * k;
    } else {
      c.frame = 2 * k + draws_.GameRandom(2);
    }
  }
}

std::string GolfMatch::GolfResultDigits(int side) const {
  const auto& s = Stats[static_cast<std::size_t>(side)];
  const auto& o = Stats[static_cast<std::size_t>(1 - side)];
  // The clean match counts only for a finished match.
  const int clean = Decided() ? s[7] : 0;
  return DigitsFields({s[0], s[1], s[2], s[3], s[4], s[5], o[0], s[6], clean, 0, 0, 0});
}

std::string GolfMatch::GolfHoleMarks(int side) const {
  std::string text;
  const int won = Wins[static_cast<std::size_t>(side)];
  for (int i = 0; i < won; ++i) text += "●";
  for (int i = won; i < NeedWins; ++i) text += "○";
  return text;
}

int GolfMatch::ResultCode() const {
  // Only 0 counts as a win; both 1 and the undecided -1 pass false.
  return GameResultCode(GameModeBits(hub_), Result == 0, static_cast<int>(GameKind::Golf));
}

}  // namespace pm::games
