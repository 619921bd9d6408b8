/*
 * Plays one round of trips on random draws. StepComTeamTrip holds the trip file lock, reads the
 * lines once and walks the player list as a ring, handing each record and its points to a
 * ComTripStepper. The stepper is a state machine over the code of the current place; it changes
 * record and points in place and reports why it stopped. Waiting passes the round to the next
 * player, while an arrival or a return ends it. For a trip that goes on, the points are booked
 * before the rebuilt line is written.
 */
#include "trip/ComTeamTrip.h"

#include <algorithm>

#include "foundation/datastore/DataFileStore.h"
#include "foundation/random/SimpleRandom.h"
#include "foundation/text/Fields.h"
#include "rewards/News.h"
#include "rewards/TextLines.h"
#include "trip/StormStep.h"
#include "trip/TripNumbers.h"

namespace pm {

namespace {

// Where one player's step stopped.
enum class StepEnd { Waiting, Arrived, Home };

// Holds references only, so the record, the points and the name must outlive it; the caller reads
// the results from its own variables after Run.
class ComTripStepper {
 public:
  ComTripStepper(const RestTimeState& rest, const ComTripSettings& settings, const std::string& name,
                 TripRecord& record, std::int64_t& points)
      : rest_(rest), s_(settings), name_(name), r_(record), points_(points) {}

  // Each continue follows a change of the place's code, so one call can pass several states: with
  // enough points a player at StoryFirst gets through story, dig and leaving and stops at the next
  // arrival. With too few points the code reached stays in the record, and a later round resumes
  // there.
  StepEnd Run() {
    for (;;) {
      // Bound anew on each pass, because Leave moves PlaceIndex on; the check after Leave returns
      // before the index could run past the last place.
      std::uint16_t& c = r_.PlaceCodes[static_cast<std::size_t>(r_.PlaceIndex)];
      if (c == PlaceCode::NotVisited) {
        // The arrival: the story comes with the next step; now and then a
        // treasure lies ready for the leaving.
        c = PlaceCode::StoryFirst;
        r_.PlaceDates[static_cast<std::size_t>(r_.PlaceIndex)] = FormatTripDate(Today());
        r_.PreparedFind = Draw(12) == 0 ? Draw(3) + 1 : 0;
        r_.SuddenFindNow = 0;
        return StepEnd::Arrived;
      }
      if (c == PlaceCode::StoryFirst) {
        if (Draw(2) != 0) {
          if (Draw(100) < s_.bonusPercent) points_ += std::max(0, s_.bonusPoints);
          c = PlaceCode::Done;
        } else {
          // A state of its own, so a player who must wait for dig points does not draw the story
          // again.
          c = PlaceCode::DigOffered + 1;
        }
        continue;
      }
      if (c == PlaceCode::DigOffered + 1) {
        if (points_ < s_.digPoints) return StepEnd::Waiting;
        Dig(c);
        continue;
      }
      if ((c > PlaceCode::Found && c <= PlaceCode::Digging) || c == PlaceCode::Done) {
        if (points_ < s_.travelPoints) return StepEnd::Waiting;
        Leave(c);
        if (r_.PlaceIndex >= kTripPlaces) {
          r_.PlaceDates[0] = FormatTripDate(Today());
          return StepEnd::Home;
        }
        continue;
      }
      return StepEnd::Waiting;
    }
  }

 private:
  int Draw(int n) const { return s_.random ? s_.random(n) : Random(n); }
  QDate Today() const { return s_.today.isValid() ? s_.today : QDate::currentDate(); }

  // Run has checked the points before the call. A failure still costs them and counts as a chance,
  // but leaves the successes and the tries figures alone.
  void Dig(std::uint16_t& c) {
    points_ -= s_.digPoints;
    ++r_.Chances;
    const int tries = DrawComTries([this](int n) { return Draw(n); });
    if (tries > s_.triesPerChance) {
      c = PlaceCode::Done;
      return;
    }
    const int found = RandomTreasureClass(tries, [this](int n) { return Draw(n); });
    c = static_cast<std::uint16_t>(PlaceCode::Found + found);
    r_.Treasures += found;
    ++r_.Successes;
    r_.TotalTries += tries;
    // MinTriesCount tells how often the best result came up: after tries of 3, 2 and 2 it is 2,
    // since each new minimum starts over at 1.
    if (tries < r_.MinTries) {
      r_.MinTries = tries;
      r_.MinTriesCount = 1;
    } else if (tries == r_.MinTries) {
      ++r_.MinTriesCount;
    }
    const std::string n = std::to_string(r_.PlaceIndex + 1);
    const std::string f = std::to_string(found);
    News(n + "番目の旅行地で，" + f + "個の宝物を発見，合計" + std::to_string(r_.Treasures) + "個に",
         "宝物を" + f + "個発見！");
    Pay(found, RareMultiplier(found));
  }

  // The sudden find on leaving, the fare, and the code the place keeps.
  void Leave(std::uint16_t& c) {
    if (r_.PreparedFind > 0) {
      const int k = r_.PreparedFind;
      // A place with a dig find of 922 and k = 3 becomes 925; a place left as Done starts from
      // Found instead.
      c = c >= 921 && c <= 923 ? static_cast<std::uint16_t>(c + k)
                               : static_cast<std::uint16_t>(PlaceCode::Found + k);
      r_.Treasures += k;
      r_.SuddenTreasures += k;
      ++r_.SuddenFinds;
      const std::string n = std::to_string(r_.PlaceIndex + 1);
      News(n + "番目の旅行地で，いきなり" + std::to_string(k) + "個を発見，合計" +
               std::to_string(r_.Treasures) + "個に",
           "いきなり" + std::to_string(k) + "個を発見！");
      Pay(k, RareMultiplier(k));
      r_.PreparedFind = 0;
    }
    points_ -= s_.travelPoints;
    // The last place wraps to 0. With next = 8, a code of 925 becomes 508 and 928 becomes 8.
    const int next = (r_.PlaceIndex + 1) % kTripPlaces;
    // The place keeps how many treasures were found there in its hundreds;
    // the code of an empty dig (928) keeps none.
    c = c >= 921 && c <= 927 ? static_cast<std::uint16_t>((c % 10) * 100 + next)
                             : static_cast<std::uint16_t>(next);
    // Moved last, because the news texts above still number the place being left.
    ++r_.PlaceIndex;
  }

  // One in ten finds is rare: it counts twice, now and then up to five
  // times.
  int RareMultiplier(int found) {
    if (Draw(100) >= 10) return 1;
    const int multiplier = Draw(6) != 0 ? 2 : Draw(4) + 2;
    r_.RareTreasures += found;
    News(std::to_string(r_.PlaceIndex + 1) + "番目の旅行地で，" + std::to_string(found) +
             "個のレア宝物を発見，レア合計" + std::to_string(r_.RareTreasures) + "個に",
         "レア宝物を" + std::to_string(found) + "個発見！");
    return multiplier;
  }

  // With 10,000 bonus points, three treasures and multiplier 5 this adds 150,000; a negative
  // setting pays nothing.
  void Pay(int found, int multiplier) {
    // In 64 bits: a large bonus setting times the treasures times the
    // multiplier passes 32 bits; the item file caps the sum.
    points_ += static_cast<std::int64_t>(std::max(0, s_.bonusPoints)) * found * multiplier;
  }

  void News(const std::string& text, const std::string& talk) {
    NewsEvent e;
    e.kind = NewsTreasure;
    e.name = name_;
    e.group = std::string("一般");
    e.text = text;
    AddNews(rest_, s_.home.news, e);
    e.text = talk;
    AddNewsTalk(rest_, s_.home.news, e);
  }

  const RestTimeState& rest_;
  const ComTripSettings& s_;
  const std::string& name_;
  TripRecord& r_;
  std::int64_t& points_;
};

std::string FirstTwo(const std::string& text) {
  return text.substr(0, std::min<std::size_t>(2, text.size()));
}

}  // namespace

// Each threshold gets its own draw, so the chances chain: with four tries per chance about 33
// percent of digs succeed (1 − 0.9978 × 0.9828 × 0.9140 × 0.7505). The 10 means a miss as long as
// triesPerChance is below 10, since Dig compares the two.
int DrawComTries(const std::function<int(int)>& random) {
  static constexpr int kThresholds[6] = {22, 172, 860, 2495, 3527, 3613};
  for (int k = 0; k < 6; ++k)
    if ((random ? random(10000) : Random(10000)) < kThresholds[k]) return k + 1;
  return 10;
}

ComTripSettings ComTripSettingsFrom(const SettingsValues& v, bool server, const QDate& today) {
  ComTripSettings s;
  s.server = server;
  s.treasureHuntOn = v.TreasureHunt;
  s.names = v.ComputerPlayerNames;
  s.travelPoints = v.TravelPoints;
  s.digPoints = v.DigPoints;
  s.bonusPoints = std::max(0, v.DigBonusPoints);
  s.bonusPercent = v.DigBonusPercent;
  s.triesPerChance = v.DigChanceTries;
  s.home.historyCount = v.TreasureHistoryCount;
  s.home.news.newsCount = v.NewsCount;
  s.today = today;
  return s;
}

ComTripResult StepComTeamTrip(const RestTimeState& rest, const ComTripSettings& settings) {
  ComTripResult result;
  if (!settings.server || !settings.treasureHuntOn || settings.names.empty()) return result;
  const std::string path = TripFilePath(rest);
  if (!PushLockedFile(path)) return result;
  result.ran = true;
  // Whether the file is there is asked under the lock: another PC may make
  // it in between.
  const bool existed = FileAge(path) >= 0;
  std::vector<std::string> lines;
  if (existed) lines = SplitRestTimeLines(ReadLockedCrypt());

  const int count = static_cast<int>(settings.names.size());
  auto draw = [&](int n) { return settings.random ? settings.random(n) : Random(n); };
  result.start = draw(count);
  const QDate today = settings.today.isValid() ? settings.today : QDate::currentDate();
  for (int k = 1; k <= count; ++k) {
    // The drawn player comes last: with four names and start 2 the order is 3, 0, 1, 2.
    const std::string& name = settings.names[static_cast<std::size_t>((result.start + k) % count)];
    std::int64_t points = GetRestPoints(rest, name);
    if (points < 0) continue;  // no item line: the player does not travel
    ComTripMove move;
    move.name = name;
    move.pointsBefore = points;

    TripRecord record;
    ReadTreasureRecord(nullptr, false, record, today);
    std::string flag = MakeFlagHex(0);
    int lineIndex = -1;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      const std::vector<std::string> f = SplitCommaText(lines[i]);
      if (!IsTripLineOf(f, name, false)) continue;
      ReadTreasureRecord(&f, false, record, today);
      // Carried over into the rebuilt line, so that a step does not reset the flag.
      flag = FirstTwo(f[kTripFlagField]);
      lineIndex = static_cast<int>(i);
      break;
    }
    move.newLine = lineIndex < 0;
    move.placeBefore = record.PlaceIndex;
    move.codeBefore = record.CurrentCode();

    const StepEnd end = ComTripStepper(rest, settings, name, record, points).Run();
    move.points = points;
    move.place = record.PlaceIndex;
    move.code = record.PlaceIndex < kTripPlaces ? record.CurrentCode() : 0;
    bool changed = false;
    if (end == StepEnd::Home) {
      move.home = true;
      move.returned = TreasureReturnHome(rest, name, record, settings.home);
      // A return that could not write the item or history file keeps the
      // trip line, so that the trip and its treasures are not lost: the
      // next round tries the last step again.
      if (move.returned.done && lineIndex >= 0) {
        lines.erase(lines.begin() + lineIndex);
        changed = true;
      }
    } else {
      if (points != move.pointsBefore) AddRestPoints(rest, name, points - move.pointsBefore);
      // A waiting player may have changed state too, for example from StoryFirst to the offered
      // dig, so the texts are compared to decide about the write, not the reason of the stop.
      const std::string line = MakeTreasureLine(record, rest, name, flag);
      if (lineIndex < 0) {
        lines.push_back(line);
        changed = true;
      } else if (lines[static_cast<std::size_t>(lineIndex)] != line) {
        lines[static_cast<std::size_t>(lineIndex)] = line;
        changed = true;
      }
      move.arrived = end == StepEnd::Arrived;
    }
    if (changed && WriteLockedCrypt(JoinRestTimeLines(lines))) ++result.writes;
    result.moves.push_back(std::move(move));
    if (end != StepEnd::Waiting) break;
  }
  // The break and the normal end of the loop both lead here, so the one successful push gets its
  // one pop.
  PopLockedFile(path);
  return result;
}

}  // namespace pm
