#pragma once
// Booking a finished game on the hub: wins and losses, single games and
// best-of-three matches, and what the result window shows. The records of
// the results (nationwide contest, local game files) are a neighbour reached
// through GameRecordServices.
#include <string>
#include <vector>

namespace pm::games {

struct GameHubState;

// What a result window shows of one booked result.
struct ResultWindowFields {
  std::string Caption;  // "ゲーム対決", with the auto-close note between games
  std::string CodeText;
  int ShownKind = 0;
  int Outcome = 0;  // 0 won, 1 lost, 2 the match goes on
  std::string Headline;
  std::string Subline;
};

enum class AutoCloseRequest { None, Start, Stop };

struct BookedResult {
  ResultWindowFields window;
  AutoCloseRequest autoClose = AutoCloseRequest::None;
};

// Steps 1-5 of ReportGameResult on the hub state: counts the win or loss
// (a code without 0x2000 is a loss), decides a single game or the match
// and fills the result window's texts. The window is shown by the caller.
BookedResult BookGameResult(GameHubState& hub, int code);

// A result with a result bit is handed to the records when its window shows.
bool IsRecordedCode(int code);

// The answer of the records to a result.
enum class RecordAnswer { Done, SocketError };

// The records of the nationwide contest and the local game files, as the
// games see them.
class GameRecordServices {
 public:
  virtual ~GameRecordServices() = default;
  // The start of a contest game on `channel` (4 for the games).
  virtual void RecordPlayStart(const GameHubState& hub, int channel, const std::string& tag) = 0;
  // A finished game (or the deciding game of a match); may rewrite the
  // hub's ResultCode and ResultDigits into the match result.
  virtual RecordAnswer RecordGameResult(GameHubState& hub, int channel, int code,
                                        const std::string& digits) = 0;
};

// The start tag that goes on for a game's tag: during best of three the tag
// of kind 9 ("GAME09_0" + the manual digit), and only before the first game
// of the match has ended; empty when nothing goes on.
std::string PlayStartTagToSend(const GameHubState& hub, const std::string& tag);

// Turns the deciding game of a best-of-three match into the match result:
// ResultCode := (ResultCode and 0xF800) + 9, ResultDigits := seven fields
// with 1 in field 1 (2-0), 2 (2-1), 3 (1-2) or 4 (0-2).
void RewriteMatchResult(GameHubState& hub);

// Stand-in for the records until they exist: keeps what it was handed, in
// order, after the same turns as the real records.
class StandInGameRecords final : public GameRecordServices {
 public:
  struct Start {
    int channel;
    std::string tag;
  };
  struct Result {
    int channel;
    int code;
    std::string digits;
  };
  void RecordPlayStart(const GameHubState& hub, int channel, const std::string& tag) override;
  RecordAnswer RecordGameResult(GameHubState& hub, int channel, int code, const std::string& digits) override;

  std::vector<Start> starts;
  std::vector<Result> results;
  // What the next results answer (tests of the socket-error path).
  RecordAnswer answer = RecordAnswer::Done;
};

}  // namespace pm::games
