#pragma once
// The mini tournament without its window: eight seats (the player and seven
// computer players), three rounds ("1回戦", "準決勝", "決勝") of which the
// player plays his own in the game hub while every other pairing is drawn,
// a loss deciding the rest at once; third and fourth place drawn among the
// semi-final losers; the tournament history "トーナメント_過去.txt" and the
// prizes for the player and the computer players.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "league/LeagueFiles.h"
#include "rewards/News.h"
#include "rewards/RestPoints.h"

namespace pm {

using TournamentDraw = std::function<int(int n)>;

struct TournamentSeat {
  std::string Name;  // at most 20 Shift-JIS bytes
  int Id = 0;        // 0 the player, k + 1 the computer player of ComTeams index k
  std::array<bool, 3> Won{};
};

struct TournamentState {
  std::array<TournamentSeat, 8> Seats;
  int TournamentRound = 0;  // 0 none since start, 1-3 the player's next round, 4 finished
  std::int64_t EntryPoints = 0;
  std::array<std::int64_t, 3> TournamentPrizes{};
  std::array<int, 4> PlacedSeats{-1, -1, -1, -1};
  // The rounds decided by the last PlayTournamentRound, in order (for the
  // bracket's paths).
  std::vector<int> decidedRounds;
  bool Running() const { return TournamentRound >= 1 && TournamentRound <= 3; }
};

// What the tournament works on.
struct TournamentContext {
  RestTimeState* state = nullptr;  // the player's points: fruits[16]
  LeagueSettings cfg;
  int duelsToday = 0;
  NewsSettings news;
  TournamentDraw draw;                // the simple generator (Random)
  std::function<int()> connectedPCs;  // RegisterConnectedPC(3); 1 without it
  bool ownLineShown = false;          // OwnLineShown of the tournament history
};

// The refusal boxes of the start.
inline constexpr const char* kNoBonusGames = "現在，ボーナスゲームはできません。";
inline constexpr const char* kTournamentRunning =
    "［ゲーム対決］ボタンをクリックして，トーナメントを続けて下さい。";
inline constexpr const char* kTooFewComputerPlayers = "トーナメント戦には，自動プレイヤーが7人以上必要です。";
inline constexpr const char* kEnterFirst = "出場ポイントを決めて，［開始する］ボタンを押して下さい。";

struct TournamentStart {
  bool started = false;
  std::string refusal;   // the box text of a refusal
  bool warning = true;   // a warning box (else an information box)
  bool running = false;  // the refusal of a running tournament (the focus goes to the duel button)
};

// EnterTournament without the window: the refusals, the entry taken and
// saved, the seats, round 1 and the prizes.
TournamentStart StartTournament(TournamentState& t, TournamentContext& c, std::int64_t entry);
// "今回ボーナス　1位=%dpt，2位=%dpt，3位=%dpt".
std::string PrizeText(const TournamentState& t);
// The hub's caption of the player's next round.
std::string TournamentCaption(int round);

// PlayTournamentRound without the pictures: decides the round with the
// player's result (0x2000 won) and, after a loss or the final, every round
// left, the third and fourth place and FinishTournament. True when the
// tournament ended.
bool PlayTournamentRound(TournamentState& t, TournamentContext& c, int resultCode);

// DecideBracketDuel and FindRoundWinners.
void DecideBracketDuel(TournamentState& t, TournamentContext& c, int round, int x, int y, bool playerWon);
std::vector<int> FindRoundWinners(const TournamentState& t, int round, int first, int last);

// The place of a seat (1-5).
int PlaceOfSeat(const TournamentState& t, int seat);

// FinishTournament: the history and the prizes. False when nothing was
// booked (the history vanished meanwhile, or its lock was refused).
bool FinishTournament(TournamentState& t, TournamentContext& c);

}  // namespace pm
