#include "rewards/ItemAward.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include "foundation/datastore/DataFileStore.h"
#include "foundation/services/DatesAndPoints.h"
#include "foundation/text/Fields.h"
#include "rewards/TextLines.h"

namespace pm {

namespace {

constexpr std::int64_t kPointsLimit = 1000000000;

// A 64-bit amount held to the points range: at most 1e9, never below the
// 32-bit range.
std::int32_t Cap64(std::int64_t v) {
  if (v >= kPointsLimit) return static_cast<std::int32_t>(kPointsLimit);
  if (v < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(v);
}

std::int32_t CountCapped(std::int64_t old, std::int64_t add) {
  return std::min<std::int32_t>(Cap64(old + add), kItemCountCap);
}

int TrimmedNumber(const std::string& text) {
  std::size_t b = text.find_first_not_of(" \t");
  std::size_t e = text.find_last_not_of(" \t");
  if (b == std::string::npos) return 0;
  const std::string t = text.substr(b, e - b + 1);
  try {
    std::size_t used = 0;
    const long long v = std::stoll(t, &used);
    if (used != t.size() || v > std::numeric_limits<int>::max() || v < std::numeric_limits<int>::min())
      return 0;
    return static_cast<int>(v);
  } catch (...) {
    return 0;
  }
}

int Draw(const RandomBelow& random, int n) { return random ? random(n) : 0; }

std::string ItemLine(const std::array<std::int32_t, 17>& values, bool limit, const std::string& tail) {
  std::string line;
  for (std::int32_t v : values) line += TenDigits(v) + ",";
  return line + (limit ? "1," : "0,") + tail;
}

void ItemNews(RestTimeState& s, const NewsSettings& cfg, std::optional<std::string> name, int count,
              int index, const std::string& text, std::optional<std::string> group, const std::string& talk) {
  NewsEvent e;
  e.kind = NewsItem;
  e.name = std::move(name);
  e.count = count;
  e.index = index;
  e.text = text;
  e.group = std::move(group);
  AddNews(s, cfg, e);
  if (!talk.empty()) e.text = talk;
  AddNewsTalk(s, cfg, e);
}

// The player's line of one file rebuilt from the award; `fields` are the
// 17 values kept in the rewards' state (Count or Total).
struct PlayerBooking {
  bool found = false;
  std::int32_t oldBenchmark = 0;
  bool limit = false;
};

PlayerBooking BookPlayer(RestTimeState& s, const NewsSettings& cfg, std::vector<std::string>& lines,
                         const std::array<int, 10>& q, const std::array<int, 6>& st, std::int64_t points,
                         int benchmark, bool total, bool limitWithoutLine) {
  PlayerBooking b;
  std::array<std::int32_t, 17> v{};
  std::string flag = "11";
  auto line = lines.end();
  for (auto it = lines.begin(); it != lines.end(); ++it) {
    const std::vector<std::string> f = SplitCommaText(*it);
    if (!IsItemLineOf(f, s.playerName, true)) continue;
    b.found = true;
    line = it;
    for (int k = 0; k < 10; ++k) v[k] = CountCapped(PointsFromText(f[k]), q[k]);
    for (int i = 0; i < 6; ++i) v[10 + i] = CountCapped(PointsFromText(f[10 + i]), st[i]);
    b.oldBenchmark = PointsFromText(f[benchmark]);
    v[16] = Cap64(static_cast<std::int64_t>(PointsFromText(f[kPointsField])) + points);
    b.limit = f[kLimitField] == "1";
    if (v[16] >= kPointsLimit && f[kLimitField] == "0") {
      ItemNews(s, cfg, std::nullopt, 0, 0, kPointsLimitNews, std::nullopt, kPointsLimitTalk);
      b.limit = true;
    }
    flag = f[kFlagField];
    break;
  }
  if (!b.found) {
    for (int k = 0; k < 10; ++k) v[k] = CountCapped(0, q[k]);
    for (int i = 0; i < 6; ++i) v[10 + i] = CountCapped(0, st[i]);
    v[16] = Cap64(points);
    b.limit = limitWithoutLine;
  }
  for (int k = 0; k < 17; ++k) (total ? s.fruits[k].Total : s.fruits[k].Count) = v[k];
  const std::string tail = FormatIdentityTail(s, 1, flag, s.playerName);
  if (tail.empty()) return b;  // nobody to book for
  const std::string rebuilt = ItemLine(v, b.limit, tail);
  if (line != lines.end())
    *line = rebuilt;
  else
    lines.push_back(rebuilt);
  return b;
}

// The computer player's line rebuilt in one file (the old line removed);
// false when its benchmark count is too far above the player's.
bool BookCom(RestTimeState& s, std::vector<std::string>& lines, ComAwardResult& c, int benchmark,
             std::optional<std::int32_t> playerBenchmark, bool& reachedNow) {
  std::array<std::int32_t, 17> v{};
  std::string flag = "10";
  bool oldLimit = false;
  auto line = std::find_if(lines.begin(), lines.end(), [&](const std::string& l) {
    return IsItemLineOf(SplitCommaText(l), c.name, false);
  });
  reachedNow = false;
  if (line != lines.end()) {
    const std::vector<std::string> f = SplitCommaText(*line);
    if (playerBenchmark && PointsFromText(f[benchmark]) > static_cast<std::int64_t>(*playerBenchmark) + 50)
      return false;
    for (int k = 0; k < 16; ++k) v[k] = CountCapped(PointsFromText(f[k]), c.counts[k]);
    v[16] = Cap64(static_cast<std::int64_t>(PointsFromText(f[kPointsField])) + c.points);
    oldLimit = f[kLimitField] == "1";
    reachedNow = v[16] >= kPointsLimit && f[kLimitField] == "0";
    flag = f[kFlagField];
    lines.erase(line);
  } else {
    for (int k = 0; k < 16; ++k) v[k] = CountCapped(0, c.counts[k]);
    v[16] = Cap64(c.points);
    reachedNow = v[16] >= kPointsLimit;
  }
  c.limitReached = oldLimit || reachedNow;
  lines.push_back(ItemLine(v, c.limitReached, FormatIdentityTail(s, 0, flag, c.name)));
  return true;
}

}  // namespace

ItemTables MakeItemTables(const std::string& weightText, const std::string& valueText) {
  ItemTables t;
  std::array<int, 10> w{};
  for (int j = 0; j < 10; ++j) w[j] = TrimmedNumber(GetField(',', weightText, j));
  t.benchmarkItem = 0;
  for (int j = 1; j < 10; ++j)
    if (w[j] > w[0]) t.benchmarkItem = j;
  t.weights = CumulativeItemWeights(w);
  t.chanceScale =
      t.weights[0] > 0 ? static_cast<int>(std::pow(10.0, std::floor(std::log10(t.weights[0])))) : 1;
  for (int k = 0; k < 16; ++k) t.values[k] = TrimmedNumber(GetField(',', valueText, k));
  return t;
}

int ItemKindOfDraw(const std::array<int, 10>& weights, int draw) {
  for (int j = 9; j >= 0; --j)
    if (draw < weights[j]) return j;
  return 0;
}

ItemBoard::ItemBoard() {
  for (int i = 0; i < kItemSlotCount; ++i) {
    ItemSlot[i].X = i % 2 == 0 ? 1 : 43;
    ItemSlot[i].Y = 370 - (i / 4) * 40;
  }
}

void ItemBoard::Clear() {
  for (ItemSlotData& slot : ItemSlot) slot.Item = -1;
  LaneRuns = {};
  StraightFirst = StraightLast = {-1, -1, -1, -1};
  SlotsInUse = 0;
  BonusFinalItems = 0;
  RankupWon = StraightWon = false;
  RouletteBonus = StraightMultiplier = 0;
}

int CountSlotsInUse(int pending, int asked, bool targetYear) {
  int n;
  if (asked <= 10 && !targetYear)
    n = 2 * pending;
  else
    n = asked > 0 ? static_cast<int>(static_cast<std::int64_t>(pending) * kItemSlotCount / asked) : 0;
  return std::clamp(n, 0, kItemSlotCount);
}

void DrawSlotItems(ItemBoard& board, const ItemTables& tables, const RandomBelow& random) {
  for (int i = 0; i < board.SlotsInUse; ++i)
    if (board.ItemSlot[i].Item == -1)
      board.ItemSlot[i].Item = ItemKindOfDraw(tables.weights, Draw(random, tables.weights[0]));
  CountLaneRuns(board);
}

void CountLaneRuns(ItemBoard& board) {
  std::array<int, 4> run{1, 1, 1, 1};
  std::array<int, 4> current{-2, -2, -2, -2};
  std::array<bool, 4> frozen{};
  std::array<int, 4> first{-1, -1, -1, -1};
  std::array<int, 4> last{-1, -1, -1, -1};
  for (int i = 0; i < board.SlotsInUse; ++i) {
    const int lane = i % 4;
    const int kind = board.ItemSlot[i].Item;
    if (kind != current[lane]) {
      if (run[lane] >= 5) {
        frozen[lane] = true;
      } else {
        run[lane] = 1;
        current[lane] = kind;
        first[lane] = i;
      }
    } else if (!frozen[lane]) {
      ++run[lane];
      if (run[lane] >= 5) last[lane] = i;
    }
  }
  for (int lane = 0; lane < 4; ++lane) {
    board.LaneRuns[lane] = board.SlotsInUse > lane ? run[lane] : 0;
    const bool straight = run[lane] >= 5;
    board.StraightFirst[lane] = straight ? first[lane] : -1;
    board.StraightLast[lane] = straight ? last[lane] : -1;
  }
}

std::array<int, 6> StraightCounts(const std::array<int, 4>& laneRuns) {
  std::array<int, 6> s{};
  for (int r : laneRuns)
    if (r >= 5 && r <= 10) ++s[r - 5];
  return s;
}

std::array<int, 10> SlotKindCounts(const ItemBoard& board) {
  std::array<int, 10> q{};
  for (int i = 0; i < board.SlotsInUse; ++i) {
    const int k = board.ItemSlot[i].Item;
    if (k >= 0 && k <= 9) ++q[k];
  }
  return q;
}

namespace {

// The award added to the counts the items page shows (Count of the item
// file, Total of the cumulative one) while its write is kept for later.
void AddAwardToShownCounts(RestTimeState& s, const std::array<int, 10>& q, const std::array<int, 6>& st,
                           std::int64_t points, bool total) {
  auto field = [&](int k) -> std::int32_t& { return total ? s.fruits[k].Total : s.fruits[k].Count; };
  // The kept write books the award on the file later: what the file is
  // taken to hold moves with it, so that a save meanwhile does not book it
  // a second time.
  auto stored = [&](int k) -> std::int32_t& {
    return total ? s.fruits[k].TotalStored : s.fruits[k].CountStored;
  };
  for (int k = 0; k < 10; ++k) {
    field(k) = CountCapped(field(k), q[k]);
    stored(k) = CountCapped(stored(k), q[k]);
  }
  for (int i = 0; i < 6; ++i) {
    field(10 + i) = CountCapped(field(10 + i), st[i]);
    stored(10 + i) = CountCapped(stored(10 + i), st[i]);
  }
  field(16) = Cap64(static_cast<std::int64_t>(field(16)) + points);
  stored(16) = Cap64(static_cast<std::int64_t>(stored(16)) + points);
}

}  // namespace

AwardResult AwardItems(const ItemBoard& board, AwardContext& ctx) {
  RestTimeState& s = *ctx.state;
  const ItemTables& t = ctx.tables;
  AwardResult r;

  // 1-3: what the player won, with the news of rare items and straights.
  std::int64_t points = 0;
  if (board.RankupWon) points += board.RouletteBonus;
  if (board.StraightWon) points += board.RouletteBonus * board.StraightMultiplier;
  std::array<int, 10> q = SlotKindCounts(board);
  int totalDrawn = 0;
  for (int k : q) totalDrawn += k;
  q[9] += board.BonusFinalItems;
  for (int k = 0; k < 10; ++k) {
    points += static_cast<std::int64_t>(t.values[k]) * q[k];
    if (k >= 8 && q[k] > 0) ItemNews(s, ctx.news, std::nullopt, q[k], k, "", std::nullopt, "");
  }
  const std::array<int, 6> st = StraightCounts(board.LaneRuns);
  for (int i = 0; i < 6; ++i) {
    points += static_cast<std::int64_t>(t.values[10 + i]) * st[i];
    if (st[i] > 0) ItemNews(s, ctx.news, std::nullopt, st[i], i + 10, "", std::nullopt, "");
  }
  r.items = q;
  r.straights = st;
  r.points = points;

  // The booking of both files, as one change of both. It works on copies
  // (the state, the tables, the draws) so that it can also be made later:
  // when another PC holds a file beyond the wait, the award is kept in
  // memory and written when the files are free, never lost. The item file's
  // part sees the computer players the cumulative file's part drew.
  struct Booking {
    RestTimeState state;
    std::vector<ComAwardResult> coms;
    bool totalBooked = false, itemBooked = false;
  };
  auto booking = std::make_shared<Booking>();
  booking->state = s;
  const NewsSettings news = ctx.news;
  const std::vector<std::string> comTeams = ctx.comTeams;
  const int n = std::max(1, ctx.connectedPCs);
  const RandomBelow random = ctx.random;

  // 4, 8: both files, as one; a refusal of either stops the award.
  const std::string totalPath = s.ItemTotalFile();
  const std::string itemPath = s.ItemFile();
  if (!DataFileAgeGuard(FileAge(totalPath), s.itemTotalFileAge, kRestPointsWhat)) return r;
  if (!DataFileAgeGuard(FileAge(itemPath), s.itemFileAge, kRestPointsWhat)) return r;
  const AutoWrite written =
      UpdateLockedCryptPairOrKeep(itemPath, totalPath, [=](std::string& itemText, std::string& totalText) {
        Booking& b = *booking;
        RestTimeState& state = b.state;
        // The cumulative file first: its change draws the computer players.
        std::vector<std::string> lines = SplitRestTimeLines(totalText);
        const PlayerBooking player = BookPlayer(state, news, lines, q, st, points, t.benchmarkItem, true,
                                                Cap64(points) >= kPointsLimit);
        state.pointsLimitReached = player.limit;

        // 6: the computer players, each with the chance 1/N.
        b.coms.clear();
        const int kind0 = t.weights[0] - t.weights[1];
        for (const std::string& name : comTeams) {
          ComAwardResult c;
          c.name = name;
          c.drawn = Draw(random, n) == 0;
          if (c.drawn) {
            for (int i = 0; i < totalDrawn; ++i) {
              const int k = ItemKindOfDraw(t.weights, Draw(random, t.weights[0]));
              ++c.counts[k];
              c.points += t.values[k];
            }
            for (int len = 5; len <= 10; ++len) {
              bool won = true;
              for (int d = 0; d < len; ++d)
                if (!(Draw(random, t.weights[0]) < kind0)) won = false;
              if (won) {
                c.counts[10 + len - 5] = 1;
                c.points += t.values[10 + len - 5];
              }
            }
            bool reachedNow = false;
            c.skipped = !BookCom(state, lines, c, t.benchmarkItem, player.oldBenchmark, reachedNow);
            if (!c.skipped) {
              for (int k = 8; k <= 9; ++k)
                if (c.counts[k] > 0) ItemNews(state, news, c.name, c.counts[k], k, "", "一般", "");
              for (int i = 0; i < 6; ++i)
                if (c.counts[10 + i] > 0) ItemNews(state, news, c.name, 1, 10 + i, "", "一般", "");
              if (reachedNow) ItemNews(state, news, c.name, 0, 0, kPointsLimitNews, "一般", kPointsLimitTalk);
            }
          }
          b.coms.push_back(c);
        }
        // 7: written under the lock.
        totalText = JoinRestTimeLines(lines);

        // 8: the item file: the player's line and the computer players drawn.
        std::vector<std::string> itemLines = SplitRestTimeLines(itemText);
        const PlayerBooking own = BookPlayer(state, news, itemLines, q, st, points, t.benchmarkItem, false,
                                             state.pointsLimitReached);
        state.pointsLimitReached = own.limit;
        for (ComAwardResult& c : b.coms) {
          if (!c.drawn || c.skipped) continue;
          bool reachedNow = false;
          ComAwardResult kept = c;
          BookCom(state, itemLines, kept, t.benchmarkItem, std::nullopt, reachedNow);
        }
        itemText = JoinRestTimeLines(itemLines);
        b.totalBooked = b.itemBooked = true;
        return true;
      });
  if (written == AutoWrite::Failed) return r;
  if (written == AutoWrite::Written && booking->totalBooked) {
    for (int k = 0; k < 17; ++k) {
      s.fruits[k].Total = booking->state.fruits[k].Total;
      s.fruits[k].Count = booking->state.fruits[k].Count;
    }
    NoteStoredCounts(s, true);
    NoteStoredCounts(s, false);
    s.pointsLimitReached = booking->state.pointsLimitReached;
    r.coms = booking->coms;
    r.totalWritten = r.itemWritten = true;
    s.itemTotalFileAge = FileAge(totalPath);
    s.itemFileAge = FileAge(itemPath);
  } else {
    // Kept: the page shows what the files will hold once written.
    AddAwardToShownCounts(s, q, st, points, true);
    AddAwardToShownCounts(s, q, st, points, false);
  }

  // 5: the contest's record (it goes only when the totals differ from the
  // last ones sent) and the trip's reload.
  if (ctx.sendItemRecord) ctx.sendItemRecord(s.fruits);
  s.tripReloadPending = true;
  return r;
}

}  // namespace pm
