#pragma once
// The computer players' trips round the world. They have no map walk and
// no radar: each step moves their trips on by random draws, paying travel
// and dig points from their lines of the item file, and keeps their lines
// in the trip file "宝探し.txt". Only the server PC moves them, so that the
// PCs of a school do not multiply their trips.
//
// One call takes the players in turn, starting after a randomly drawn one,
// until one of them arrives at a new place or comes home. The trip file
// stays locked for the whole round and is written after each player whose
// line changed; the item and history files are taken on top of it.
#include <QDate>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "rewards/RestPoints.h"
#include "settings/SettingsValues.h"
#include "trip/TripStore.h"

namespace pm {

struct ComTripSettings {
  bool server = false;             // this PC is the server
  bool treasureHuntOn = true;      // "zavaruzを実行する"
  std::vector<std::string> names;  // "自動プレイヤー名" (ComTeams), in list order
  int travelPoints = 5000;         // "宝探し条件"
  int digPoints = 5000;
  int bonusPoints = 10000;         // "宝探しボーナス条件": per treasure
  int bonusPercent = 10;           //   and the story bonus's chance in percent
  int triesPerChance = 4;          // "磁気嵐の個数", first value
  ReturnHomeSettings home;         // the history's length, the news, the ranking reset
  QDate today;                     // invalid: the clock's date
  std::function<int(int)> random;  // draw below n; empty: the simple generator
};

// What one call did to one player, in the order the players were taken.
struct ComTripMove {
  std::string name;
  int placeBefore = 0;
  int codeBefore = 0;
  int place = 0;  // 62 once the trip ended
  int code = 0;   // the code of the place now (0 once the trip ended)
  std::int64_t pointsBefore = 0;
  std::int64_t points = 0;
  bool newLine = false;  // the player had no trip line before
  bool arrived = false;  // reached a new place: the round ended
  bool home = false;     // the trip ended: the round ended
  ReturnHomeResult returned;
};

struct ComTripResult {
  bool ran = false;  // the trip file was taken for the round
  int start = -1;    // the player drawn: the round starts after it
  std::vector<ComTripMove> moves;
  int writes = 0;  // times the trip file was written
};

// The tries of a dig chance: fresh draws below 10,000 against six growing
// thresholds, the first one below its threshold giving 1-6 tries; 10 when
// none is.
int DrawComTries(const std::function<int(int)>& random);

// The settings of the settings file (the news keeps the default item
// weights; the caller puts in the loaded ones).
ComTripSettings ComTripSettingsFrom(const SettingsValues& values, bool server, const QDate& today);

// One round of the computer players' trips (nothing unless this PC is the
// server and the treasure hunt is on; nothing when the trip file cannot be
// taken).
ComTripResult StepComTeamTrip(const RestTimeState& rest, const ComTripSettings& settings);

}  // namespace pm
