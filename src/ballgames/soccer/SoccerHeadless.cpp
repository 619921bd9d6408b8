/*
 * Plays one automatic match to its end or to a tick limit and copies out the outcome. The hub
 * state is shared by the draws and the host, the match takes its random numbers through the draws,
 * and its results are read only after the loop.
 */
#include "ballgames/soccer/SoccerHeadless.h"

#include "ballgames/soccer/SoccerHubHost.h"
#include "ballgames/soccer/SoccerPenalty.h"
#include "games/GameDraws.h"
#include "games/GameHubState.h"

namespace pm::soccer {

HeadlessMatchResult RunHeadlessMatch(const HeadlessMatchOptions& options) {
  HeadlessMatchResult result;
  games::GameHubState hub;
  hub.ContestGame = options.contest;
  games::SeededGenerators generators(options.seed);
  games::GameDraws draws(hub, generators);
  draws.SetRandomBlock(60);
  hub.DrawCount = 0;
  SoccerHubHost host(hub);
  host.onPlayStart = [&](const std::string& tag) { result.contestTag = tag; };
  HeadlessPenaltyKick penalty(draws, hub);
  SoccerMatch match([&](int n) { return draws.GameRandom(n); }, &host, &penalty);
  match.ControlMode = 3;
  match.SoundOn = 1;
  match.CheersOn = 1;
  match.StartMatch(options.timeOption);
  // A match that reaches the tick limit first comes back with ended false, and the fields below
  // then hold the state reached so far.
  while (!match.Ended() && result.ticks < options.maxTicks) {
    match.Step();
    ++result.ticks;
    if (options.onStep) options.onStep(match);
  }
  result.ended = match.Ended();
  result.goals = match.GoalList;
  result.stats = match.TeamStats;
  result.winner = match.Winner;
  result.digits = match.BuildSoccerDigits(0);
  result.code = match.ResultCode();
  result.goalSceneStream = match.GoalSceneStream;
  result.finalHeader = match.CurrentReplayHeader();
  return result;
}

}  // namespace pm::soccer
