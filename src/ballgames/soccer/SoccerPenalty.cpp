#include "ballgames/soccer/SoccerPenalty.h"

#include "games/GameDraws.h"
#include "games/GameHubState.h"
#include "games/GameSounds.h"
#include "games/penalty/PenaltyKick.h"

namespace pm::soccer {

PenaltyOutcome HeadlessPenaltyKick::Resolve(int kickingTeam) {
  games::SilentSoundOutput silent;
  games::GameSounds sounds(silent, true, true);
  games::PKOptions options;
  options.oneKick = true;
  options.kickingSide = kickingTeam;
  options.yesSide = kickingTeam;
  options.effectSounds = false;
  options.cheers = false;
  games::PenaltyKick pk(draws_, hub_, sounds, nullptr, options, {1, 1});
  pk.Show();
  // The one kick ends within a few hundred ticks; the bound only keeps a
  // fault from hanging the match.
  for (int i = 0; i < 100000; ++i)
    if (pk.Tick().ended) break;
  PenaltyOutcome o;
  o.goal = pk.Scored;
  o.row = pk.KickDir;
  o.height = 0;
  o.dive = pk.KeeperDir;
  return o;
}

}  // namespace pm::soccer
