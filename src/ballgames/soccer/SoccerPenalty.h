#pragma once
// A penalty kick of the match decided by the penalty-kick game in its
// one-kick mode without its window, drawing from the match's own source.
#include "ballgames/soccer/SoccerHost.h"

namespace pm::games {
class GameDraws;
struct GameHubState;
}  // namespace pm::games

namespace pm::soccer {

class HeadlessPenaltyKick : public PenaltyKickResolver {
 public:
  HeadlessPenaltyKick(games::GameDraws& draws, games::GameHubState& hub) : draws_(draws), hub_(hub) {}
  // Team 0 is the pupil's side of the penalty-kick game, team 1 the
  // computer's; the kicking side is also the side whose goal counts.
  PenaltyOutcome Resolve(int kickingTeam) override;

 private:
  games::GameDraws& draws_;
  games::GameHubState& hub_;
};

}  // namespace pm::soccer
