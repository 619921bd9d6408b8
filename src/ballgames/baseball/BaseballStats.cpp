// The batting statistics of both teams and the statistics digits of the
// game's result.
#include <cstdio>

#include "ballgames/baseball/BaseballGame.h"
#include "games/GameResults.h"

namespace pm::baseball {

namespace {
// Per mille, rounded; a full 1000 is kept as 999 so that three digits hold it.
int PerMille(int part, int whole) {
  // A whole of 0 becomes 1 to avoid dividing by zero. 2 of 3 gives 666.67 + 0.5, cut to 667.
  if (whole == 0) whole = 1;
  int value = static_cast<int>((part * 1000.0) / whole + 0.5);
  return value >= 1000 ? 999 : value;
}
}  // namespace

// Compares the batter's chosen cell with the pitcher's: 0 asks for the same cell, 1 for the same
// column, 2 for the same row. The last two also need strong.
bool BaseballGame::CourseMatches(int how, bool strong) const {
  int a = BattingChoice(), b = PitchingChoice();
  switch (how) {
    case 0:
      return CellsMatchExactly(a, b);
    case 1:
      return strong && CellsShareColumn(a, b);
    case 2:
      return strong && CellsShareRow(a, b);
    default:
      return false;
  }
}

void BaseballGame::UpdateBattingRecord(bool opening) {
  TeamBattingRecord& r = records[batting];
  int j = BatterIndex(batting);
  int kind = ball.kind;
  if (opening || foul == 0) {
    ++r.plateAppearances;
    bool atBat = kind != bkBunt && kind != bkWalk;
    if (atBat) {
      ++r.atBats;
      if (!opening) ++batterAtBats[batting][j];
    }
    // hits[batting] must already include this play, because the average here and the singles below
    // are worked out from it.
    r.average = PerMille(hits[batting], r.atBats);
    bool longHit = false;
    if (kind == bkHomeRun && !(fenceCatcher >= 0 && fenceCatchSucceeds)) {
      ++r.homeRuns;
      longHit = true;
    } else if (kind == bkRightCentreTriple) {
      ++r.triples;
      longHit = true;
    } else if (IsExtraBaseKind(kind)) {
      ++r.doubles;
      longHit = true;
    } else if (kind == bkWalk) {
      ++r.walks;
    } else if (kind == bkStrikeout) {
      ++r.strikeouts;
    }
    if (longHit && !opening) ++batterHits[batting][j];
    // Singles are what is left of the hits: 7 hits with 1 home run and 2 doubles leave 4. The long
    // hits must be counted first. A long hit then leaves this number unchanged, so a rise means a
    // single and the batter is not credited twice.
    int singles = hits[batting] - r.homeRuns - r.doubles - r.triples;
    if (singles > r.singles && !opening) ++batterHits[batting][j];
    r.singles = singles;
    if ((verdict == bvSafe || verdict == bvWalk) && !plates[1].Used()) ++r.timesOnBase;
    r.onBaseAverage = PerMille(r.timesOnBase, r.plateAppearances);
    if (kind <= bkShortstop) {
      if (plates[2].Used())
        ++r.triplePlays;
      else if (plates[1].Used())
        ++r.doublePlays;
    }
    if (PitchingChoice() == 0) ++r.intentionalWalks;
    if (outs >= 3) {
      if (hitsThisHalf > 1) ++r.multiHitInnings;
      if (cells[CurrentCellColumn()][batting] == -1) r.everyInning = 0;
    }
    if (currentPower >= 8) {
      if (atBat) ++r.strongAtBats;
      r.strongAverage = PerMille(r.strongHits, r.strongAtBats);
    }
  }
  // Outside the foul test, so a foul counts as a course attempt too. A column match counts at any
  // power, a row match from power 8.
  ++r.courseAttempts;
  if (CourseMatches(1, true) || CourseMatches(2, currentPower >= 8)) ++r.courseHits;
}

// Rates how team t's batting was held: 1 for no runs, 2 for no hits either, 3 when there were also
// no errors or walks. It gives 0 while team 0 has fewer than 27 plate appearances.
int BaseballGame::GetPitchingRecord(int t) const {
  if (startItem != 0 || records[0].plateAppearances < 27 || runs[t] > 0) return 0;
  if (hits[t] > 0) return 1;
  if (errors[t] > 0 || records[t].walks > 0) return 2;
  return 3;
}

std::string BaseballGame::BuildResultDigits(int t) const {
  int o = 1 - t;
  const TeamBattingRecord& r = records[t];
  using pm::games::DigitsField;
  std::string text;
  for (long long v : {static_cast<long long>(runs[t]), static_cast<long long>(r.homeRuns),
                      static_cast<long long>(hits[t]), static_cast<long long>(r.atBats),
                      static_cast<long long>(r.courseHits), static_cast<long long>(r.courseAttempts),
                      static_cast<long long>(r.strongHits), static_cast<long long>(r.strongAtBats),
                      static_cast<long long>(r.timesOnBase), static_cast<long long>(r.plateAppearances),
                      static_cast<long long>(runs[o]), static_cast<long long>(hits[o]), runs[t] + 10000000LL,
                      static_cast<long long>(r.everyInning), r.homeRuns + 10000000LL})
    text += DigitsField(v);
  // The opponent's batting is passed, so the mark written into team t's digits is for holding the
  // other side.
  switch (GetPitchingRecord(o)) {
    case 1:
      text += "00000001";
      break;
    case 2:
      text += "00001000";
      break;
    case 3:
      text += "00100000";
      break;
    default:
      text += "00000000";
      break;
  }
  for (int i = 0; i < 3; ++i) text += DigitsField(0);
  return text;
}

}  // namespace pm::baseball
