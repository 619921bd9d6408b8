/*
 * Routes the start and the result of a game either to the contest or into the player's local
 * record file. RecordPlayStart and RecordGameResult both ask DivisionActive before sending, and
 * its true result also means that the contest client exists. A games result that cannot be sent
 * goes through SaveLocalResult to Save, and the contest's own answer reaches Save through
 * SaveLocalGameRanking; the fromContest flag tells the two kinds of data apart.
 */
#include "contest/records/ContestGameRecords.h"

#include <cstdio>

#include "contest/ContestClient.h"
#include "contest/ContestTexts.h"
#include "contest/records/GameRecordFile.h"
#include "games/GameHubState.h"
#include "games/GameResults.h"

namespace pm {

// Code 0x2A03 with manualPlay 1 gives "GAME03_20": kind 03, option 2 from bits 8 to 10, then the
// inverted lowest bit of manualPlay.
std::string GameTagOf(int code, int manualPlay) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "GAME%02X_%X%d", static_cast<unsigned>(code & 0xFF),
                static_cast<unsigned>((code >> 8) & 7), (manualPlay & 1) ^ 1);
  return buf;
}

bool ContestGameRecords::DivisionActive(int channel) const {
  NationalContest* contest = host_.contest ? host_.contest() : nullptr;
  if (!contest) return false;
  const ContestHost& h = contest->Host();
  if (h.contestState() != 0 || h.playerFlag() != 0) return false;
  const SettingsValues& v = h.settings();
  return channel == 4 ? v.ContestGames : channel == 5 ? v.ContestTreasure : false;
}

void ContestGameRecords::RecordPlayStart(const games::GameHubState& hub, int channel,
                                         const std::string& tag) {
  if (!DivisionActive(channel)) return;
  // Best of three reports its start once, at the first game of the series.
  const std::string sent = channel == 4 ? games::PlayStartTagToSend(hub, tag) : tag;
  if (sent.empty()) return;
  host_.contest()->SendContestRecord(channel, std::string(kStartRecordWord) + "," + sent);
}

games::RecordAnswer ContestGameRecords::RecordGameResult(games::GameHubState& hub, int channel, int code,
                                                         const std::string& digits) {
  if (code == games::kNoGamePlayed) return games::RecordAnswer::Done;
  std::string resultDigits = digits;
  if (channel == 4 && hub.CurrentKind == static_cast<int>(games::GameKind::BestOfThree)) {
    // The series is recorded instead of its deciding game.
    games::RewriteMatchResult(hub);
    // The arguments still describe the last game, so both values are read again from the hub.
    code = hub.ResultCode;
    resultDigits = hub.ResultDigits;
  }
  if (channel != 4) return games::RecordAnswer::Done;
  char hex[8];
  std::snprintf(hex, sizeof hex, "%04X", static_cast<unsigned>(code & 0xFFFF));
  if (DivisionActive(4)) {
    // A socket error of this send stops the result window's timer through
    // the contest host.
    host_.contest()->SendContestRecord(4, hex + resultDigits + "," + GameTagOf(code, hub.ManualPlay));
  } else {
    // The local form puts a TAB between code and digits, while the contest form joins them
    // directly and adds the game tag after a comma.
    SaveLocalResult(hex + std::string("\t") + resultDigits);
  }
  return games::RecordAnswer::Done;
}

void ContestGameRecords::SaveLocalResult(const std::string& data) { Save(false, data); }

void ContestGameRecords::SaveLocalGameRanking(const std::string& data) { Save(true, data); }

void ContestGameRecords::Save(bool fromContest, const std::string& data) {
  NationalContest* contest = host_.contest ? host_.contest() : nullptr;
  if (!contest || !host_.leagueFolder) return;
  const ContestHost& h = contest->Host();
  const QDateTime now = h.now ? h.now() : QDateTime::currentDateTime();
  // The leading :: is needed because the member of the same name hides the free function. A failed
  // write leaves the league table unmarked.
  if (!::pm::SaveLocalGameRanking(host_.leagueFolder(), fromContest, data, h.currentUser(), now)) return;
  if (host_.markLeagueTable) host_.markLeagueTable();
}

void ContestGameRecords::SyncTreasureWithContest(const std::string& data) {
  if (host_.syncTreasure) host_.syncTreasure(data);
}

}  // namespace pm
