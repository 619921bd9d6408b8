/*
 * Runs a penalty shoot-out tick by tick. Show prepares the teams and the first kick. Tick then
 * moves the figures through MovePK, lets JudgeKick settle a finished flight, and after a pause
 * either sets up the other side's kick or reports the end. SceneStep closes a tick that goes on by
 * refreshing clouds, choice frame and cheering characters. Chance comes from the one GameDraws
 * object, so adding, dropping or reordering a draw changes what follows for a given seed.
 */
#include "games/penalty/PenaltyKick.h"

#include <algorithm>
#include <numeric>

#include "games/GameBooking.h"
#include "games/GameDraws.h"
#include "games/GameHubState.h"
#include "games/GameResults.h"
#include "games/GameSounds.h"

namespace pm::games {

int ZoneAt(int x, int y) {
  if (ZoneLeft.Contains(x, y)) return -1;
  if (ZoneCentre.Contains(x, y)) return 0;
  if (ZoneRight.Contains(x, y)) return 1;
  return kNoZone;
}

// Clears the entries but keeps the statistics and the decision. The sums are level when a new
// block begins, so clearing both favours neither side.
void PKScore::StartKick() {
  if (KickNo % 10 == 0) {
    OwnKicks.fill(0);
    OppKicks.fill(0);
  }
}

int PKScore::OwnSum() const { return std::accumulate(OwnKicks.begin(), OwnKicks.end(), 0); }
int PKScore::OppSum() const { return std::accumulate(OppKicks.begin(), OppKicks.end(), 0); }

void PKScore::BookKick(int side, bool scored, bool touched, int yesSide, bool oneKick) {
  // Division towards zero, as the opponent's first kick of a one-kick game
  // has the number 0.
  if (side == 0)
    OwnKicks[static_cast<std::size_t>((KickNo / 2) % 5)] = scored ? 1 : 0;
  else
    OppKicks[static_cast<std::size_t>(((KickNo - 1) / 2) % 5)] = scored ? 1 : 0;
  const int c = OwnSum(), d = OppSum();
  PKKickStats& k = KickStats[static_cast<std::size_t>(side)];
  PKKickStats& g = KickStats[static_cast<std::size_t>(1 - side)];
  ++k.taken;
  // Touched is tested first because such a kick also counts as scored: MovePK turns the ball away
  // from the keeper's side before it is judged.
  if (touched) {
    ++k.goalsAfterTouch;
    ++g.touchedConceded;
  } else if (scored) {
    ++k.cleanGoals;
  } else {
    ++g.saves;
  }
  const auto decide = [&] { Decision = ((yesSide == 0 && c > d) || (yesSide == 1 && d > c)) ? 2 : 1; };
  if (oneKick) {
    decide();
    return;
  }
  bool decided;
  if (KickNo < 10) {
    // left is the number of own kicks still to come; after an own kick the opponent has one more.
    // After kick 6 the own team has 1 and the opponent 2, so 4 to 1 decides, as 1 + 2 stays below
    // 4, while 4 to 2 does not.
    const int left = 4 - KickNo / 2;
    decided = d > c + left || c > d + left + (KickNo + 1) % 2;
  } else {
    // Sudden death is judged after the odd-numbered kick of a pair, so both sides have had the
    // same number.
    decided = KickNo % 2 == 1 && c != d;
  }
  if (decided) decide();
  ++KickNo;
}

std::string PKScore::ResultDigits(int side) const {
  const PKKickStats& s = KickStats[static_cast<std::size_t>(side)];
  const PKKickStats& o = KickStats[static_cast<std::size_t>(1 - side)];
  return DigitsFields({s.cleanGoals + s.goalsAfterTouch, s.cleanGoals, s.saves, s.touchedConceded, s.taken,
                       o.taken, o.cleanGoals + o.goalsAfterTouch, 0, 0, 0});
}

PenaltyKick::PenaltyKick(GameDraws& draws, GameHubState& hub, GameSounds& sounds, GameRecordServices* records,
                         PKOptions options, std::array<int, 2> sheetPlayers)
    : draws_(draws),
      hub_(hub),
      sounds_(sounds),
      records_(records),
      options_(options),
      sheetPlayers_(sheetPlayers) {
  KickingSide = options_.kickingSide;
}

void PenaltyKick::PreparePKSprites() {
  for (int t = 0; t < 2; ++t) {
    const auto ti = static_cast<std::size_t>(t);
    TeamFrames[ti] = sheetPlayers_[ti] * 2;
    TeamPlayers[ti] = TeamFrames[ti] / 2;
    const int p = TeamPlayers[ti];
    std::vector<int>& order = Order[ti];
    // At least one entry exists so that order[0] can be read for an empty sheet; the last resize
    // then empties the list again.
    order.resize(static_cast<std::size_t>(std::max(p, 1)));
    std::iota(order.begin(), order.end(), 0);
    for (int k = 0; k < p; ++k)
      std::swap(order[static_cast<std::size_t>(k)], order[static_cast<std::size_t>(draws_.GameRandom(p))]);
    if (options_.oneKick) {
      TeamFrames[ti] = 2;
      TeamPlayers[ti] = 1;
      order.assign(1, t == 0 ? options_.ownPicture : options_.oppPicture);
    } else {
      (t == 0 ? MyPlayerIndex : OpponentPlayerIndex) = order[0];
    }
    order.resize(static_cast<std::size_t>(TeamPlayers[ti]));
  }
}

void PenaltyKick::Show() {
  PreparePKSprites();
  score = PKScore{};
  KickerPos = {0, 0};
  Opening = !options_.oneKick;
  if (options_.effectSounds) sounds_.Effect(options_.oneKick ? "CHANGE" : "OPENING", SoundWay::Cut);
  SetUpKick();
  SceneStep();
  CloudOffset = 0;
}

// Each player has two frames, and side 1 uses the block after its first TeamFrames. With 11
// players and position 3 that is 22 + 6 = 28.
int PenaltyKick::KickerBase(int side) const {
  const auto s = static_cast<std::size_t>(side);
  return (side == 1 ? TeamFrames[s] : 0) + 2 * KickerPos[s];
}

void PenaltyKick::SetUpKick() {
  if (onSetUp) onSetUp();
  KickDir = AimedDir = KeeperDir = 0;
  Highlighted = 0;
  HighlightTicks = 0;
  TickCount = 0;
  RunUp = Kicked = false;
  AfterKick = -1;
  TouchState = 0;
  HopPhase = draws_.GameRandom(2);
  ManualThisKick = false;
  score.StartKick();
  if (Opening) {
    Own = {145, 320, 0};
    Opp = {245, 320, TeamFrames[1]};
  } else if (KickingSide == 0) {
    Own = {115, 390, KickerBase(0) + draws_.GameRandom(2)};
    Opp = {195, 245, TeamFrames[1]};
  } else {
    Opp = {255, 390, KickerBase(1) + draws_.GameRandom(2)};
    Own = {195, 245, 0};
  }
  Ball = BallPrev = {215, 410, 0};
  ShadowX = 215;
  ShadowY = 410;
  // Both directions start as draws from -1 to 1. ChooseDirection replaces the one the player
  // controls, so a kick without a choice still has a target.
  KickDir = draws_.GameRandom(3) - 1;
  AimedDir = KickDir;
  KeeperDir = draws_.GameRandom(3) - 1;
  if (onRefreshHover) onRefreshHover();
}

PKTickResult PenaltyKick::Tick() {
  PKTickResult result;
  if (AfterKick == -1) {
    result.holdMs += MovePK();
    result.holdMs += JudgeKick();
  } else if ((Scored && AfterKick > 40) || (!Scored && AfterKick > 25)) {
    // Outside one-kick games AfterKick rises by one per tick, so this is reached on the 41st tick
    // after a goal and the 26th after a save.
    if (score.Decision == 0) {
      KickingSide = 1 - KickingSide;
      SetUpKick();
    } else {
      result.ended = true;
      return result;
    }
  }
  SceneStep();
  return result;
}

// One call advances one phase: opening, waiting, run-up or flight. The result is the milliseconds
// to hold.
int PenaltyKick::MovePK() {
  const int own = KickingSide == 0;
  if (Opening) {
    if (++TickCount >= 40) {
      Opening = false;
      if (hub_.ContestGame) {
        if (records_)
          records_->RecordPlayStart(hub_, 4, ContestStartTag(1, hub_.OptionIndex, hub_.ManualPlay));
        if (onContestStart) onContestStart();
      }
      TickCount = 0;
      NextKicker();
      return 200;
    }
    return 0;
  }
  PKSprite& kicker = Kicker();
  PKSprite& keeper = Keeper();
  const int base = KickerBase(KickingSide);
  if (!RunUp && !Kicked) {
    // Places are written on every waiting tick because the opening puts the figures elsewhere and
    // leads here without another SetUpKick.
    kicker.x = own ? 115 : 255;
    kicker.y = 390;
    kicker.frame = base + (kicker.frame == base ? 1 : 0);
    keeper.x = 195;
    keeper.y = 245;
    Ball.x = 215;
    Ball.y = 410;
    if (++TickCount > 20) RunUp = true;
    return 0;
  }
  if (RunUp) {
    kicker.x += own ? 4 : -4;
    kicker.y -= 2;
    kicker.frame = base + (kicker.frame == base ? 1 : 0);
    if ((own && kicker.x > 164) || (!own && kicker.x < 215)) {
      RunUp = false;
      Kicked = true;
      // One kick without a choice makes the whole game one not played by
      // hand.
      if (hub_.ManualPlay == 1) hub_.ManualPlay = ManualThisKick ? 1 : 0;
      // A keeper who guessed right saves the kick unless this draw is 0, when the ball is touched
      // and still goes in. The draw is made just for equal directions.
      if (KickDir == KeeperDir) TouchState = draws_.GameRandom(10) != 0 ? 0 : 1;
      if (options_.effectSounds) sounds_.Effect("KICK", SoundWay::Cut);
      if (onRefreshHover) onRefreshHover();
    }
    return 0;
  }
  // Flight.
  const int keeperSide = 1 - KickingSide;
  const int keeperTeamFrames = TeamFrames[static_cast<std::size_t>(keeperSide)];
  keeper.x += 9 * KeeperDir;
  bool faceLeft = KeeperDir == -1 || (KeeperDir == 0 && keeperSide == 1);
  if (TouchState == 2 && KeeperDir != 0) faceLeft = !faceLeft;
  const int step = (keeper.frame % 2 == 0) ? 1 : 0;
  keeper.frame = (faceLeft ? keeperTeamFrames : 0) + step;
  BallPrev = Ball;
  // The ball rises 12 per tick from 410, so the 12th flight tick brings it to 266 and an untouched
  // kick is judged. A touched one flies back sideways for three more ticks, to 254, 242 and 230,
  // while TouchState goes 2, 3, 4.
  if (!(TouchState >= 1 && TouchState <= 3 && Ball.y < 270)) {
    Ball.x += 9 * KickDir;
  } else {
    if (TouchState == 1) {
      TouchState = 2;
      if (options_.effectSounds) sounds_.Effect("KICK", SoundWay::Cut);
    } else if (TouchState == 2) {
      TouchState = 3;
    }
    if (KickDir != 0)
      Ball.x -= 18 * KickDir;
    else
      Ball.x += own ? -18 : 18;
    if (Ball.y < 250) {
      TouchState = 4;
      // The new KickDir differs from KeeperDir in either case, so JudgeKick counts a goal.
      if (KeeperDir != 0)
        KickDir = 0;
      else
        KickDir = own ? -1 : 1;
    }
  }
  Ball.y -= 12;
  Ball.frame = 1 - Ball.frame;
  ShadowX = Ball.x;
  ShadowY -= 10;
  return 0;
}

int PenaltyKick::JudgeKick() {
  if (!Kicked || Ball.y >= 270 || (TouchState >= 1 && TouchState <= 3)) return 0;
  int hold = 0;
  if (options_.effectSounds) hold += sounds_.Effect("TACKLE", SoundWay::ToEnd).holdMs;
  Ball = BallPrev;
  Scored = KickDir != KeeperDir;
  Touched = TouchState != 0;
  if (Scored && !options_.oneKick && options_.cheers) sounds_.Cheer("KANSEI", SoundWay::Cut);
  Kicker().frame = KickerBase(KickingSide);
  const int before = score.Decision;
  score.BookKick(KickingSide, Scored, Touched, options_.yesSide, options_.oneKick);
  if (options_.oneKick) {
    // 50 is beyond both waits in Tick, and SceneStep does not raise it in this mode, so the next
    // tick ends the game.
    AfterKick = 50;
    if (onJudged) onJudged();
    return hold + 1000;
  }
  if (before == 0 && score.Decision != 0 && options_.cheers && !Scored)
    sounds_.Cheer("KANSEI", SoundWay::Cut);
  AfterKick = 0;
  NextKicker();
  if (onJudged) onJudged();
  return hold;
}

// Must follow BookKick after a kick: KickNo is then already that of the next kick, and its parity
// names the side. With two or more players a side's first kicker is the one in place 1, as this
// moves on from 0 before the first kick.
void PenaltyKick::NextKicker() {
  const auto s = static_cast<std::size_t>(score.KickNo % 2);
  if (TeamPlayers[s] <= 1)
    KickerPos[s] = 0;
  else
    KickerPos[s] = (KickerPos[s] + 1) % TeamPlayers[s];
}

void PenaltyKick::SceneStep() {
  if (--CloudOffset <= -kCloudWidth) CloudOffset = 0;
  // Read before the count falls, so a choice with HighlightTicks 5 is shown for five ticks.
  FrameShown = options_.showChoiceFrame && HighlightTicks > 0;
  if (FrameShown) --HighlightTicks;
  Cheers.assign(static_cast<std::size_t>(std::max(options_.characters, 0)), PKCheer{});
  if (!Opening) {
    const bool yesSucceeded = (KickingSide == options_.yesSide) == Scored;
    for (int i = 0; i < options_.characters; ++i) {
      PKCheer& c = Cheers[static_cast<std::size_t>(i)];
      if (AfterKick == -1 && !Kicked) {
        c.frame = 2 * i + draws_.GameRandom(2);
      } else if (AfterKick < 1) {
        c.frame = 2 * i;
      } else if (yesSucceeded) {
        c.frame = 2 * i + AfterKick % 2;
        c.effect = 1;
        c.effectX = 75 * i + 70 - 5 * draws_.GameRandom(2);
        c.effectY = 90 + 5 * draws_.GameRandom(2);
      } else {
        c.frame = 2 * i;
        c.effect = 0;
        c.effectX = 75 * i + 60;
        c.effectY = 110;
      }
    }
  } else {
    for (int i = 0; i < options_.characters; ++i)
      Cheers[static_cast<std::size_t>(i)].frame = 2 * i + (TickCount / 2) % 2;
  }
  if (AfterKick != -1 && !options_.oneKick) ++AfterKick;
}

void PenaltyKick::ChooseDirection(int dir) {
  if (Kicked) return;
  HighlightTicks = 0;
  if (KickingSide == 1)
    KeeperDir = dir;
  else
    KickDir = dir;
  // AimedDir keeps the aim, as a touch changes KickDir later in MovePK.
  if (KickingSide == options_.yesSide) AimedDir = KickDir;
  Highlighted = dir;
  HighlightTicks = 5;
  ManualThisKick = true;
}

void PenaltyKick::MouseDown(int x, int y) {
  const int zone = ZoneAt(x, y);
  if (zone != kNoZone) ChooseDirection(zone);
}

void PenaltyKick::MouseMove(int x, int y) {
  if (!options_.showChoiceFrame) return;
  // Holds the frame while the pointer rests in a zone; outside the zones it is set to 0 below.
  // Hovering does not set ManualThisKick, so it is no choice by hand.
  HighlightTicks = 9999;
  if (Kicked) {
    Highlighted = KickingSide == 1 ? KeeperDir : KickDir;
    return;
  }
  const int zone = ZoneAt(x, y);
  if (zone == kNoZone)
    HighlightTicks = 0;
  else
    Highlighted = zone;
}

int PenaltyKick::ResultCode() const {
  return GameResultCode(GameModeBits(hub_), score.Decision == 2, static_cast<int>(GameKind::PK));
}

}  // namespace pm::games
