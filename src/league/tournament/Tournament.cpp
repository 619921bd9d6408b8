/*
 * Runs an eight-seat knockout in which the player meets seven computer players for staked points.
 * StartTournament takes the entry, fills the seats and sets the prizes. PlayTournamentRound is
 * then called with the result of a duel of the player and moves the bracket on; when the final is
 * decided it calls FinishTournament, which books the places in the history file and pays the
 * prizes. The bracket lives in TournamentState: the Won flags of a seat carry the winners from one
 * round to the next, and PlacedSeats carries the places to the booking. All chance goes through
 * Draw.
 */
#include "league/tournament/Tournament.h"

#include <QFile>
#include <algorithm>
#include <cstdio>
#include <numeric>

#include "foundation/datastore/DataFileStore.h"
#include "foundation/platform/Messages.h"
#include "foundation/text/Cp932.h"
#include "foundation/text/Fields.h"
#include "rewards/TextLines.h"
#include "workstate/PlayerFiles.h"

namespace pm {

namespace {

// Without a generator, or for n of 0 or less, the result is 0. Callers use it as an index, so the
// generator has to return 0 to n - 1.
int Draw(const TournamentContext& c, int n) { return c.draw && n > 0 ? c.draw(n) : 0; }

// The arguments arrive as long long, so a pattern has to use %lld for each number. Text beyond 511
// bytes is cut.
std::string Format(const char* pattern, long long a, long long b = 0, long long c = 0) {
  char buf[512];
  std::snprintf(buf, sizeof buf, pattern, a, b, c);
  return buf;
}

// The history counters of a place: games, wins, losses.
struct PlaceRow {
  int games, wins, losses;
};
// Indexed by place - 1. Places 3 and 4 both won one duel and lost the semi-final; place 5 stands
// for the four seats that lost in the first round.
constexpr PlaceRow kPlaceRows[] = {{3, 3, 0}, {3, 2, 1}, {2, 1, 1}, {2, 1, 1}, {1, 0, 1}};

// Fields 1-3 and 10-16 of a history line (zeros for a new one).
struct HistoryCounts {
  std::int64_t games = 0, wins = 0, losses = 0;
  std::array<std::int64_t, 5> places{};
  std::int64_t entries = 0, sum = 0;
};

HistoryCounts CountsOf(const std::vector<std::string>& f) {
  HistoryCounts h;
  // A short line reads as zeros in its missing fields instead of failing.
  auto n = [&f](std::size_t i) { return i < f.size() ? FieldNumber(f[i]) : 0; };
  h.games = n(1);
  h.wins = n(2);
  h.losses = n(3);
  for (std::size_t i = 0; i < 5; ++i) h.places[i] = n(kHistPlaces + i);
  h.entries = n(kHistSeasons);
  h.sum = n(kHistPlaceSum);
  return h;
}

// The tail has to split into six fields (4 to 9), or the place counters would miss the positions
// from which CountsOf reads them.
std::string HistoryText(const HistoryCounts& h, const std::string& identityTail) {
  std::vector<std::string> f = {WinRateText(h.wins, h.games), EightDigits(h.games), EightDigits(h.wins),
                                EightDigits(h.losses)};
  for (const std::string& id : SplitCommaText(identityTail)) f.push_back(id);
  for (std::int64_t p : h.places) f.push_back(EightDigits(p));
  f.push_back(EightDigits(h.entries));
  f.push_back(TwelveDigits(h.sum));
  return MakeCommaText(f);
}

// Place has to be 1 to 5. A third place, for example, adds 2 games, 1 win, 1 loss, one to
// places[2], one entry, and 3 to the sum, so sum / entries is the average place.
void AddPlace(HistoryCounts& h, int place) {
  const PlaceRow& r = kPlaceRows[place - 1];
  h.games += r.games;
  h.wins += r.wins;
  h.losses += r.losses;
  ++h.places[static_cast<std::size_t>(place - 1)];
  ++h.entries;
  h.sum += place;
}

}  // namespace

std::string PrizeText(const TournamentState& t) {
  return Format("今回ボーナス　1位=%lldpt，2位=%lldpt，3位=%lldpt", t.TournamentPrizes[0],
                t.TournamentPrizes[1], t.TournamentPrizes[2]);
}

std::string TournamentCaption(int round) {
  static const char* const names[] = {"1回戦", "準決勝", "決勝"};
  // The clamp keeps the index valid outside a running round: round 0 gives the first caption,
  // round 4 (after the final) the last.
  return std::string("トーナメント ゲーム対決 ") + names[std::clamp(round, 1, 3) - 1];
}

TournamentStart StartTournament(TournamentState& t, TournamentContext& c, std::int64_t entry) {
  TournamentStart out;
  RestTimeState& s = *c.state;
  std::int32_t& points = s.fruits[kPointsField].Count;
  // A player who keeps winning fights three duels, so at least three have to be left today; the
  // checks run in order and the first that applies gives the refusal.
  const int left = c.cfg.duelsPerDay - c.duelsToday;
  if (!c.cfg.bonusGames) {
    out.refusal = kNoBonusGames;
  } else if (t.Running()) {
    out.refusal = kTournamentRunning;
    out.warning = false;
    out.running = true;
  } else if (left <= 2) {
    out.refusal = Format(
        "実行できるゲーム対決の回数がたりません。\r\n\r\nトーナメント戦では，ゲーム対決が最大3回必要ですが，\r\n今日はあと%lld回しかゲーム対決をすることできないので，\r\nトーナメント戦を実施することはできません。\r\n（１日に行えるゲーム対決は%lld回です。）",
        left, c.cfg.duelsPerDay);
  } else if (entry < c.cfg.tournamentMinEntry) {
    out.refusal =
        Format("出場ポイントがたりません。\r\n\r\nトーナメントを開始するには，%lld ポイント以上が必要です。",
               c.cfg.tournamentMinEntry);
  } else if (points < entry) {
    out.refusal =
        "休み時間ポイントがたりません。\r\n\r\n出場ポイントを，休み時間ポイントより少なくして下さい。";
  } else if (c.cfg.comTeams.size() < 7) {
    // Seven computer players fill the seats; fewer would leave seats empty.
    out.refusal = kTooFewComputerPlayers;
  }
  if (!out.refusal.empty()) {
    ShowMessage(out.warning ? MsgKind::Warning : MsgKind::Information, out.refusal, MsgButtons::Ok,
                Beep::Information);
    return out;
  }
  // The entry is taken before any seat is drawn, so a failed save leaves the bracket as it was.
  // The caller then gets started unset with an empty refusal.
  points = static_cast<std::int32_t>(points - entry);
  if (!SaveRestPoints(s)) {
    // The points could not be taken (the file changed meanwhile; its box
    // was shown): no tournament.
    points = static_cast<std::int32_t>(points + entry);
    return out;
  }
  t.EntryPoints = entry;

  // The seats: the shuffled computer players, one seat the player's.
  const int l = static_cast<int>(c.cfg.comTeams.size());
  std::vector<int> list(static_cast<std::size_t>(l));
  std::iota(list.begin(), list.end(), 0);
  for (int i = 0; i < l; ++i)
    std::swap(list[static_cast<std::size_t>(i)], list[static_cast<std::size_t>(Draw(c, l))]);
  // The player's seat is drawn apart from the shuffle, so it can be any of the eight.
  const int own = Draw(c, 8);
  std::size_t next = 0;
  for (int seat = 0; seat < 8; ++seat) {
    TournamentSeat& st = t.Seats[static_cast<std::size_t>(seat)];
    st = TournamentSeat{};
    // Eight or more: seat s takes list[s] (the player's seat replaces one);
    // exactly seven: the seven fill the seats other than the player's.
    std::size_t k = l >= 8 ? static_cast<std::size_t>(seat) : next;
    // With seven computer players next lags one behind after the player's seat: if own is 2, seat
    // 3 takes list[2] and seat 7 takes list[6].
    if (l < 8 && seat == own) continue;
    ++next;
    st.Name = CutToSjisBytes(c.cfg.comTeams[static_cast<std::size_t>(list[k])], 20);
    // Id is the 1-based position in comTeams, as 0 marks the player. FinishTournament looks the
    // name up by it, so the order of comTeams has to hold until the end.
    st.Id = list[k] + 1;
  }
  TournamentSeat& player = t.Seats[static_cast<std::size_t>(own)];
  player = TournamentSeat{};
  player.Name = CutToSjisBytes(s.playerName, 20);
  player.Id = 0;

  t.TournamentRound = 1;
  // -1 means not yet decided; PlaceOfSeat then matches no seat.
  t.PlacedSeats = {-1, -1, -1, -1};
  t.decidedRounds.clear();
  out.started = true;
  const std::int64_t d = Draw(c, 11);
  // Whole tenths of the entry, times a factor that shares one draw d of 0 to 10. Entry 1005 with d
  // = 5 gives e = 100 and prizes of 2500, 2000 and 1600. The first prize is thus two to three
  // times the entry, rounded down.
  const std::int64_t e = entry / 10;
  t.TournamentPrizes = {e * (d + 20), e * (d + 15), e * (d + 11)};
  return out;
}

void DecideBracketDuel(TournamentState& t, TournamentContext& c, int round, int x, int y, bool playerWon) {
  TournamentSeat& a = t.Seats[static_cast<std::size_t>(x)];
  TournamentSeat& b = t.Seats[static_cast<std::size_t>(y)];
  int winner;
  if (a.Id == 0) {
    winner = playerWon ? x : y;
  } else if (b.Id == 0) {
    winner = playerWon ? y : x;
  } else {
    const int l = static_cast<int>(c.cfg.comTeams.size());
    // Between computer players the odds hang on the position of a in comTeams, earlier being
    // better. With l = 10, Id 1 wins on 35 of the 60 values (0 to 34) and Id 10 on 26.
    winner = Draw(c, l + 50) < l - a.Id + 26 ? x : y;
  }
  t.Seats[static_cast<std::size_t>(winner)].Won[static_cast<std::size_t>(round - 1)] = true;
}

// Both ends of the seat range count, and the winners come in seat order, two at most. Callers go
// on only when there are exactly two.
std::vector<int> FindRoundWinners(const TournamentState& t, int round, int first, int last) {
  std::vector<int> out;
  for (int s = first; s <= last && out.size() < 2; ++s)
    if (t.Seats[static_cast<std::size_t>(s)].Won[static_cast<std::size_t>(round - 1)]) out.push_back(s);
  return out;
}

// Returns false while the player is still in and has another duel to fight, true once the bracket
// is over. True says nothing about whether the booking worked.
bool PlayTournamentRound(TournamentState& t, TournamentContext& c, int resultCode) {
  const bool won = (resultCode & 0x2000) != 0;
  t.decidedRounds.clear();
  while (t.TournamentRound >= 1 && t.TournamentRound <= 3) {
    const int r = t.TournamentRound;
    if (r == 1) {
      for (int i = 0; i < 4; ++i) DecideBracketDuel(t, c, 1, 2 * i, 2 * i + 1, won);
    } else if (r == 2) {
      for (int half = 0; half < 2; ++half) {
        const std::vector<int> w = FindRoundWinners(t, 1, half * 4, half * 4 + 3);
        if (w.size() == 2) DecideBracketDuel(t, c, 2, w[0], w[1], won);
      }
    } else {
      const std::vector<int> w = FindRoundWinners(t, 2, 0, 7);
      if (w.size() == 2) {
        DecideBracketDuel(t, c, 3, w[0], w[1], won);
        const bool first = t.Seats[static_cast<std::size_t>(w[0])].Won[2];
        t.PlacedSeats[0] = first ? w[0] : w[1];
        t.PlacedSeats[1] = first ? w[1] : w[0];
      }
    }
    t.decidedRounds.push_back(r);
    ++t.TournamentRound;
    // After a win in round 1 or 2 the loop stops for the player's next duel. After a loss it runs
    // on, and the remaining rounds are drawn at once: a loss in round 1 leaves decidedRounds as 1,
    // 2, 3.
    if ((t.TournamentRound == 2 || t.TournamentRound == 3) && won) return false;
  }
  // Third and fourth place: drawn among the semi-final losers.
  auto semiLoser = [&t](int seat) {
    const TournamentSeat& s = t.Seats[static_cast<std::size_t>(seat)];
    return s.Won[0] && !s.Won[1] && !s.Won[2];
  };
  int third;
  do {
    // Seats are drawn until one fits. Two semi-finals leave exactly two losers, so the second loop
    // can only end on the other one.
    third = Draw(c, 8);
  } while (!semiLoser(third));
  int fourth;
  do {
    fourth = Draw(c, 8);
  } while (!semiLoser(fourth) || fourth == third);
  t.PlacedSeats[2] = third;
  t.PlacedSeats[3] = fourth;
  FinishTournament(t, c);
  return true;
}

// The four first-round losers are not in PlacedSeats and share place 5.
int PlaceOfSeat(const TournamentState& t, int seat) {
  for (int p = 0; p < 4; ++p)
    if (t.PlacedSeats[static_cast<std::size_t>(p)] == seat) return p + 1;
  return 5;
}

bool FinishTournament(TournamentState& t, TournamentContext& c) {
  RestTimeState& s = *c.state;
  const std::string path = s.restTimeFolder + kTournamentHistoryFileName;
  const bool existed = QFile::exists(QString::fromStdString(path));
  if (c.ownLineShown && !existed) return false;
  // An automatic write: when another PC holds the file beyond the wait, the
  // booking is kept with copies of what it needs and made later.
  auto book = [t = static_cast<const TournamentState&>(t), s = static_cast<const RestTimeState&>(s),
               comTeams = c.cfg.comTeams](std::string& text) {
    // What the file holds now, under the lock: another PC may have made it
    // since the look before.
    std::vector<std::string> lines;
    if (!text.empty()) lines = SplitRestTimeLines(text);

    // The player's line.
    int playerSeat = -1;
    // Seat names were cut to 20 bytes at the start, so the full name has to be cut the same way to
    // match. Without a match playerSeat stays -1 and place 5 is booked.
    for (int i = 0; i < 8; ++i)
      if (t.Seats[static_cast<std::size_t>(i)].Id == 0 &&
          t.Seats[static_cast<std::size_t>(i)].Name == CutToSjisBytes(s.playerName, 20))
        playerSeat = i;
    HistoryCounts own;
    std::string flag = MakeFlagHex(1);
    auto ownLine = lines.end();
    for (auto it = lines.begin(); it != lines.end(); ++it) {
      const std::vector<std::string> f = SplitCommaText(*it);
      if (!IsParticipantLine(f, kLgName, kLgFlag, s.playerName, true)) continue;
      own = CountsOf(f);
      flag = f[kLgFlag].substr(0, 2);
      ownLine = it;
      break;
    }
    AddPlace(own, playerSeat >= 0 ? PlaceOfSeat(t, playerSeat) : 5);
    const std::string tail = FormatIdentityTail(s, 1, flag, s.playerName);
    const std::string line = HistoryText(own, tail);
    // ownLine is still valid here because nothing was added or erased since the search. The steps
    // below change the list, so it must not be used after this.
    if (ownLine != lines.end())
      *ownLine = line;
    else
      lines.push_back(line);

    // Registered players' lines without a game go.
    for (int i = static_cast<int>(lines.size()) - 1; i >= 0; --i) {
      // Going from the end, an erase shifts only lines already checked. Lines that are too short
      // or whose flag cannot be read stay in the file.
      const std::vector<std::string> f = SplitCommaText(lines[static_cast<std::size_t>(i)]);
      if (f.size() <= static_cast<std::size_t>(kLgName)) continue;
      int bit = 0;
      try {
        bit = FlagPlayerBit(f[kLgFlag]);
      } catch (...) {
        continue;
      }
      if (bit == 1 && f[kLgGames] == "0000") lines.erase(lines.begin() + i);
    }

    // The computer players who held a seat.
    for (const std::string& name : comTeams) {
      int seat = -1;
      for (int i = 0; i < 8; ++i)
        if (t.Seats[static_cast<std::size_t>(i)].Id != 0 &&
            t.Seats[static_cast<std::size_t>(i)].Name == CutToSjisBytes(name, 20))
          seat = i;
      if (seat < 0) continue;
      HistoryCounts h;
      std::string cflag = MakeFlagHex(0);
      for (auto it = lines.begin(); it != lines.end(); ++it) {
        const std::vector<std::string> f = SplitCommaText(*it);
        if (!IsParticipantLine(f, kLgName, kLgFlag, name, false)) continue;
        h = CountsOf(f);
        cflag = f[kLgFlag].substr(0, 2);
        // Counts and flag are copied out first, and the loop ends at once because the erase
        // invalidates the iterator. The new line goes to the end, whereas the player's keeps its
        // position.
        lines.erase(it);
        break;
      }
      AddPlace(h, PlaceOfSeat(t, seat));
      lines.push_back(HistoryText(h, FormatIdentityTail(s, 0, cflag, name)));
    }
    text = JoinRestTimeLines(lines);
    return true;
  };
  // A booking kept for later counts as success and the prizes are paid now; only Failed stops
  // them.
  if (UpdateLockedCryptOrKeep(path, book) == AutoWrite::Failed) return false;

  // The prizes; a computer player's on one PC of N.
  const int n = std::max(1, c.connectedPCs ? c.connectedPCs() : 1);
  bool grew = false;
  for (int place = 1; place <= 3; ++place) {
    const std::int64_t prize = t.TournamentPrizes[static_cast<std::size_t>(place - 1)];
    if (prize <= 0) continue;
    // PlacedSeats has to be filled by now, as a -1 would index outside Seats.
    const TournamentSeat& seat =
        t.Seats[static_cast<std::size_t>(t.PlacedSeats[static_cast<std::size_t>(place - 1)])];
    NewsEvent e;
    e.kind = NewsTournament;
    if (seat.Id != 0) {
      // With four PCs connected, each pays with a chance of one in four, so one payment is
      // expected on average. A PC that skips it also skips the news; with one PC the draw is 0 and
      // it pays.
      if (Draw(c, n) != 0) continue;
      const std::string& name = c.cfg.comTeams[static_cast<std::size_t>(seat.Id - 1)];
      AddRestPoints(s, name, prize);
      if (place != 1) continue;
      e.name = name;
      e.group = std::string("一般");
    } else {
      FruitData& d = s.fruits[kPointsField];
      // The prize raises both Count and Total, while the entry lowered only Count. The change
      // stays in memory until the save after the loop.
      d.Count = AddPointsCapped(d.Count, prize);
      d.Total = AddPointsCapped(d.Total, prize);
      grew = true;
      if (place != 1) continue;
    }
    e.text = "トーナメント戦で1位を獲得";
    AddNews(s, c.news, e);
    // The same event is used again with other words, so the news entry has to be added before the
    // text is replaced.
    e.text = "トーナメント戦で1位だー";
    AddNewsTalk(s, c.news, e);
  }
  if (grew) {
    SaveRestPointsBoth(s);
  }
  return true;
}

}  // namespace pm
