/*
 * Turns mouse movement and clicks into orders for team 0. MouseMove notes which button lies under
 * the pointer and, while the user is being asked, which choice. MouseDown relies on those hover
 * flags, so a move must be handled before the click. It tries the trap button, then a shot, then a
 * player, and passes shots, dribbles and passes to the match through SetAction.
 */
#include "ballgames/soccer/window/SoccerOrders.h"

namespace pm::soccer {

void SoccerOrders::MouseMove(int x, int y) {
  // The old flags are saved before clearing, so the cursor changes only on entering or leaving the
  // button. Clearing before the early return also stops a replay from leaving a button active.
  PrevTrapButtonHover = TrapButtonHover;
  PrevPowerShotButtonHover = PowerShotButtonHover;
  TrapButtonHover = PowerShotButtonHover = false;
  m_.AskedChoice = -1;
  if (m_.Decided >= 0 || m_.KickoffPending || m_.ReplayPlaying || m_.ControlMode == 3) return;
  PowerShotButtonHover = buttons_.power[0].Contains(x, y);
  TrapButtonHover = buttons_.trap[0].Contains(x, y);
  if (setPitchCursor) {
    if (TrapButtonHover && !PrevTrapButtonHover) setPitchCursor(m_.Possession.team == 0);
    // With nobody on the ball the team counts as -1, which blocks too.
    if (!TrapButtonHover && PrevTrapButtonHover) setPitchCursor(m_.Possession.team != 0);
  }
  if (m_.UserChoosing && m_.ControlMode == 2) {
    if (PowerShotButtonHover) {
      // The choice is 7 for a power shot, 0 for the goal, 1 to 6 for a player and -1 for none.
      m_.AskedChoice = 7;
    } else if (m_.P.GoalFrameRect[1].Contains(x, y)) {
      m_.AskedChoice = 0;
    } else {
      for (int k = 1; k < 7; ++k)
        if (m_.Players[0][k].BodyRect.Contains(x, y)) {
          m_.AskedChoice = k;
          break;
        }
    }
  }
}

void SoccerOrders::MouseDown(int x, int y, const DrawOrderList& order) {
  if (!(m_.ControlMode <= 1 || m_.UserChoosing)) return;
  ShotOrdered = false;
  if (m_.KickoffPending || m_.ReplayPlaying) return;
  if (TrapButtonHover) {
    m_.TrapSprung[0] ^= 1;
    return;
  }
  if (m_.SetPieceLocked) return;
  const bool ownSetPiece = m_.SetPieceTicks >= 0 && m_.SetPieceKicker.team == 0;
  if (ownSetPiece) {
    m_.SelectedPlayer = m_.SetPieceKicker.player;
  } else if (m_.SelectedPlayer == -1) {
    m_.SelectedPlayer = m_.NearestToBall[0][0];
  }
  // Kept apart because a pass below moves SelectedPlayer to the receiver.
  const int chosen = m_.SelectedPlayer;
  int target = -1;
  if (m_.P.GoalFrameRect[1].Contains(x, y)) {
    target = 6;
  } else if (PowerShotButtonHover) {
    m_.PowerShotMark[0] = 1;
    target = 7;
  }
  if (target >= 0) {
    ShotOrdered = true;
    LastClickedPlayer = ClickRepeat = -1;
    if (ownSetPiece) {
      m_.ResetTeam(0);
      // Selects the kicker again after the team reset, before the shot is ordered.
      m_.SelectedPlayer = m_.SetPieceKicker.player;
      m_.SetAction(2, 0, target, 0, acShoot, m_.SetPieceKicker.player);
      m_.SetPieceTicks = 46;
    } else {
      m_.SetAction(2, 0, target, 0, acShoot, chosen);
    }
    m_.UserChoosing = 0;
    m_.AskedChoice = -1;
    return;
  }
  // The topmost field player of team 0 under the point.
  int clicked = -1;
  // Runs backwards because what is drawn last lies on top.
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    if (it->team != 0 || it->player < 1) continue;
    if (m_.Players[0][it->player].BodyRect.Contains(x, y)) {
      clicked = it->player;
      break;
    }
  }
  if (clicked < 0) return;
  if (clicked == chosen) {
    m_.ThroughBallPending = 0;
    m_.ThroughBall = kNobody;
    m_.SetAction(2, 0, -1, -1, acDribble, clicked);
    // The first click only records the player; from -1, the second gives 0 and the third 1.
    if (LastClickedPlayer == clicked) ++ClickRepeat;
    LastClickedPlayer = clicked;
  } else {
    if (ownSetPiece) {
      m_.SetAction(2, 0, -1, clicked, acPass, m_.SetPieceKicker.player);
      m_.SetPieceTicks = 46;
    } else if (!(m_.ThroughBallPending && m_.ThroughBall.team == 0)) {
      m_.SetAction(2, 0, -1, clicked, acPass, chosen);
      m_.SelectedPlayer = clicked;
    } else {
      m_.ThroughBall = {0, clicked};
      m_.SetAction(2, 0, -1, clicked, acHeadPass, chosen);
    }
    LastClickedPlayer = ClickRepeat = -1;
  }
  if (m_.UserChoosing) {
    m_.UserChoosing = 0;
    m_.AskedChoice = -1;
  }
}

}  // namespace pm::soccer
