#include "games/quickframe/QuickOpening.h"

#include <cfenv>
#include <cmath>

#include "games/GameBooking.h"
#include "games/GameHubState.h"
#include "games/GameResults.h"

namespace pm::games {

bool StartContestGame(GameHubState& hub, GameRecordServices* records, int kind) {
  if (!hub.ContestGame) return false;
  if (records) records->RecordPlayStart(hub, 4, ContestStartTag(kind, hub.OptionIndex, hub.ManualPlay));
  return true;
}

int RoundHalfEvenFar(double value) {
  // A value that is not a finite number never becomes a whole number here.
  if (!std::isfinite(value)) return 0;
  const double r = value - std::remainder(value, 1.0);
  // remainder() rounds the quotient to even, so r is the half-even neighbour.
  return static_cast<int>(r);
}

}  // namespace pm::games
