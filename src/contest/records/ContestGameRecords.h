#pragma once
// The records of the game hub's results, as the hub sees them: a finished
// game goes to the contest at once when the bonus-games division is active
// for the player (its answer brings the statistics back into the game record
// file), else it is counted in the local game record file.
#include <QDateTime>
#include <functional>
#include <string>

#include "contest/ContestHost.h"
#include "games/GameBooking.h"

namespace pm {

class NationalContest;

// The game tag of a result code: "GAME" + the game kind as two hexadecimal
// digits + "_" + the option as one + "0" by hand or "1" automatic.
std::string GameTagOf(int code, int manualPlay);

class ContestGameRecords final : public games::GameRecordServices, public ContestRecordServices {
 public:
  struct Host {
    std::function<NationalContest*()> contest;
    // "休み時間\リーグ戦\" with its separator.
    std::function<std::string()> leagueFolder;
    // Marks the league table to show the game just played.
    std::function<void()> markLeagueTable;
    // The trip brought in line with a treasure answer.
    std::function<void(const std::string& data)> syncTreasure;
  };
  explicit ContestGameRecords(Host host) : host_(std::move(host)) {}

  void RecordPlayStart(const games::GameHubState& hub, int channel, const std::string& tag) override;
  games::RecordAnswer RecordGameResult(games::GameHubState& hub, int channel, int code,
                                       const std::string& digits) override;
  // The contest's answer to a games record.
  void SaveLocalGameRanking(const std::string& data) override;
  void SyncTreasureWithContest(const std::string& data) override;

  // The local update of the game record file (data: code, TAB, digits).
  void SaveLocalResult(const std::string& data);

 private:
  bool DivisionActive(int channel) const;
  void Save(bool fromContest, const std::string& data);
  Host host_;
};

}  // namespace pm
