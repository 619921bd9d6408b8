/*
 * Turns a finished game's code into hub counts, a stored result and window texts, then passes
 * starts and results on to the records. The hub carries the state between the steps: booking
 * raises Wins or Losses and stores ResultCode, and the recording step for best of three reads them
 * back. A result must therefore be booked before it is recorded.
 */
#include "games/GameBooking.h"

#include <cstdio>

#include "games/GameHubState.h"
#include "games/GameResults.h"

namespace pm::games {
namespace {
std::string WinsLosses(const char* format, int wins, int losses) {
  char buf[128];
  std::snprintf(buf, sizeof buf, format, wins, losses);
  return buf;
}
}  // namespace

BookedResult BookGameResult(GameHubState& hub, int code) {
  BookedResult booked;
  ResultWindowFields& w = booked.window;
  w.Caption = "ゲーム対決";
  w.CodeText = ResultCodeToHex(code, 1);
  const bool won = IsWonCode(code);
  if (won) {
    ++hub.Wins;
    w.Headline = "勝ちました～";
    w.Outcome = 0;
  } else {
    ++hub.Losses;
    w.Headline = "負けました...";
    w.Outcome = 1;
  }
  w.ShownKind = hub.CurrentKind;
  if (hub.GameCount <= 1) {
    hub.ResultCode = code;
    w.Subline.clear();
    return booked;
  }
  // Only the side just counted can have passed half. With GameCount 3, half is 1: a second win
  // decides the match, while 1-1 goes on.
  const int half = hub.GameCount / 2;
  const bool decided = won ? half < hub.Wins : half < hub.Losses;
  if (decided) {
    hub.ResultCode = code;
    hub.MatchDecided = true;
    booked.autoClose = AutoCloseRequest::Stop;
    w.Subline = WinsLosses("%d 勝 %d 敗で勝負あり！", hub.Wins, hub.Losses);
  } else {
    // Replaces the single game's code, so the hub holds a real result only once the match is
    // decided.
    hub.ResultCode = kMatchGoesOn;
    booked.autoClose = AutoCloseRequest::Start;
    w.Caption = "ゲーム対決 （5秒後に自動で閉じます。）";
    w.Outcome = 2;
    w.Subline = WinsLosses("%d 勝 %d 敗", hub.Wins, hub.Losses);
  }
  return booked;
}

bool IsRecordedCode(int code) { return (code & kResultBits) != 0; }

std::string PlayStartTagToSend(const GameHubState& hub, const std::string& tag) {
  if (hub.CurrentKind != static_cast<int>(GameKind::BestOfThree)) return tag;
  if (hub.Wins + hub.Losses != 0) return {};
  return std::string("GAME09_0") + (hub.ManualPlay == 0 ? "1" : "0");
}

void RewriteMatchResult(GameHubState& hub) {
  // The mask keeps bits 11 to 15 of the deciding code; the kind takes the place of the lower bits.
  hub.ResultCode = (hub.ResultCode & 0xF800) + static_cast<int>(GameKind::BestOfThree);
  int field;
  // Relies on a decided match: at 2-1 Losses is 1 and gives field 2, at 1-2 the Wins test gives
  // field 3.
  if (hub.Losses == 0)
    field = 1;
  else if (hub.Losses == 1)
    field = 2;
  else if (hub.Wins == 1)
    field = 3;
  else
    field = 4;
  hub.ResultDigits.clear();
  for (int i = 1; i <= 7; ++i) hub.ResultDigits += DigitsField(i == field ? 1 : 0);
}

void StandInGameRecords::RecordPlayStart(const GameHubState& hub, int channel, const std::string& tag) {
  const std::string sent = channel == 4 ? PlayStartTagToSend(hub, tag) : tag;
  if (!sent.empty()) starts.push_back({channel, sent});
}

RecordAnswer StandInGameRecords::RecordGameResult(GameHubState& hub, int channel, int code,
                                                  const std::string& digits) {
  if (code == kNoGamePlayed) return RecordAnswer::Done;
  // Here code and digits go unused; the entry comes from the hub as rewritten.
  if (channel == 4 && hub.CurrentKind == static_cast<int>(GameKind::BestOfThree)) {
    RewriteMatchResult(hub);
    results.push_back({channel, hub.ResultCode, hub.ResultDigits});
  } else {
    results.push_back({channel, code, digits});
  }
  return answer;
}

}  // namespace pm::games
