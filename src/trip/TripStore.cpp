/*
 * Keeps the current player's trip in step with its line in the shared trip file, and ends a trip
 * by moving it into the history and the news. A player change resets the state, a load fills the
 * record and takes a snapshot, and later saves compare against that snapshot and write only on a
 * difference. A snapshot code of −1 marks the record as not loaded and blocks saving until the
 * next load. Writers lock the file, read all lines, change the player's own and write the rest
 * back.
 */
#include "trip/TripStore.h"

#include <algorithm>

#include "foundation/datastore/DataFileStore.h"
#include "foundation/platform/Messages.h"
#include "foundation/text/Cp932.h"
#include "foundation/text/Fields.h"
#include "rewards/TextLines.h"

namespace pm {

namespace {
// A trip line holds all its fields; the past trips are lines of their own.
const bool kTripLinesChecked = AddLineCheck(
    [](std::string_view path) { return FileNameIs(path, kTripFileName); },
    [](std::string_view line) { return static_cast<int>(SplitCommaText(line).size()) >= kTripLineFields; });
// A history line needs at least 29 fields, just enough to reach the name, while a line of the trip
// file must have all 162.
const bool kTripHistoryLinesChecked = AddLineCheck(
    [](std::string_view path) { return FileNameIs(path, kTripHistoryFileName); },
    [](std::string_view line) { return static_cast<int>(SplitCommaText(line).size()) > kTripNameField; });
}  // namespace

namespace {

// The index of the player's first line; -1 when there is none.
int FindTripLine(const std::vector<std::string>& lines, const std::string& name, bool registered) {
  // The first match wins, so with duplicate lines both saving and the return home work on the same
  // one.
  for (std::size_t i = 0; i < lines.size(); ++i)
    if (IsTripLineOf(SplitCommaText(lines[i]), name, registered)) return static_cast<int>(i);
  return -1;
}

std::string FirstTwo(const std::string& text) {
  return text.substr(0, std::min<std::size_t>(2, text.size()));
}

}  // namespace

TripSaveSnapshot SnapshotOf(const TripRecord& r) {
  TripSaveSnapshot s;
  s.place = r.PlaceIndex;
  // A record's code is an unsigned 16-bit value and can never be −1, so taking a snapshot also
  // marks the record as loaded.
  s.code = r.CurrentCode();
  s.radars = r.Radars;
  s.measurements = r.Measurements;
  s.treasures = r.Treasures;
  return s;
}

void ResetTripForPlayer(TripState& trip, const RestTimeState& rest) {
  // The age is remembered here and not at the load, so a file exchanged between the two is noticed
  // at the next save.
  trip.TripFileAge = FileAge(TripFilePath(rest));
  trip.TripLineLoaded = false;
  trip.snapshot.code = -1;
}

void LoadTripRecord(TripState& trip, const RestTimeState& rest, const QDate& today) {
  // Filled with a new trip first: without a file, or without a line of this player, that is the
  // result.
  ReadTreasureRecord(nullptr, false, trip.record, today);
  const std::string path = TripFilePath(rest);
  if (FileAge(path) >= 0) {
    const std::vector<std::string> lines = SplitRestTimeLines(ReadCryptFile(path));
    const int i = FindTripLine(lines, rest.playerName, true);
    if (i >= 0) {
      const std::vector<std::string> f = SplitCommaText(lines[i]);
      ReadTreasureRecord(&f, true, trip.record, today);
      trip.TripLineLoaded = true;
    }
  }
  // Taken after the repair, so corrections made by the repair alone do not count as a change and
  // are not written until something else changes.
  trip.snapshot = SnapshotOf(trip.record);
}

bool SaveTreasureData(TripState& trip, const RestTimeState& rest) {
  const TripRecord& r = trip.record;
  // No record loaded: there is nothing of this player to write, and a new
  // trip written now would replace the player's line.
  if (!trip.RecordLoaded()) return false;
  if (r.PlaceIndex == 0 && r.PlaceCodes[0] == 0) return false;
  const TripSaveSnapshot now = SnapshotOf(r);
  const TripSaveSnapshot& last = trip.snapshot;
  // While a sudden find runs this is true even with equal snapshots, so each call then writes.
  const bool changed = now.place != last.place || now.code != last.code || now.radars != last.radars ||
                       now.measurements != last.measurements || now.treasures != last.treasures ||
                       (r.SuddenFindNow > 0 && r.PreparedFind > 0);
  if (!changed) return false;

  const std::string path = TripFilePath(rest);
  const std::int64_t age = FileAge(path);
  // The line was in the file at the load and the file is now gone: writing would create a new file
  // with this player alone. Without a loaded line a missing file is normal and is created below.
  if (trip.TripLineLoaded && age < 0) {
    ShowNotice(AgeGuardMessage(kTripWhat));
    return false;
  }
  if (!DataFileAgeGuard(age, trip.TripFileAge, kTripWhat)) return false;
  // From here on the lock is held, so the file is read again under it and the line searched anew;
  // its position may have changed since the load.
  if (!PushLockedFile(path)) return false;
  std::vector<std::string> lines;
  if (age >= 0) lines = SplitRestTimeLines(ReadLockedCrypt());
  const int i = FindTripLine(lines, rest.playerName, true);
  if (i >= 0) {
    // The flag is carried over from the stored line, not rebuilt. The index is valid because a
    // matching line has more than 28 fields.
    const std::string flag = FirstTwo(SplitCommaText(lines[i])[kTripFlagField]);
    lines[i] = MakeTreasureLine(r, rest, std::nullopt, flag);
  } else {
    lines.push_back(MakeTreasureLine(r, rest, std::nullopt, MakeFlagHex(1)));
  }
  const bool ok = WriteLockedCrypt(JoinRestTimeLines(lines));
  // After a failed write the old snapshot stays, so the next call still sees the change and tries
  // again.
  if (ok) {
    trip.TripFileAge = age;
    trip.snapshot = now;
  }
  PopLockedFile(path);
  return ok;
}

std::string ReturnHomeNewsText(const TripRecord& r) {
  return std::to_string(TripDays(r)) + "日ぶりに帰国　（宝物" + std::to_string(r.Treasures) + "個" +
         "，成功率" + TripSuccessRate(r) + "％" + "）";
}

ReturnHomeResult TreasureReturnHome(const RestTimeState& rest, const std::optional<std::string>& computerName,
                                    const TripRecord& record, const ReturnHomeSettings& settings) {
  ReturnHomeResult result;
  const bool current = !computerName;
  const std::string name = current ? rest.playerName : *computerName;
  std::string flag = MakeFlagHex(current ? 1 : 0);

  // The current player's trip file stays pushed until the item and history
  // files were written: the trip line goes last, so that a failed access
  // on the way keeps the trip (and its treasures) for the next try.
  const std::string tripPath = TripFilePath(rest);
  bool tripPushed = false;
  std::vector<std::string> tripLines;
  int tripLine = -1;
  if (current && FileAge(tripPath) >= 0) {
    // Nothing was changed yet, so the result goes back with done still false.
    if (!PushLockedFile(tripPath)) return result;
    tripPushed = true;
    tripLines = SplitRestTimeLines(ReadLockedCrypt());
    tripLine = FindTripLine(tripLines, name, true);
    if (tripLine >= 0) flag = FirstTwo(SplitCommaText(tripLines[tripLine])[kTripFlagField]);
  }
  // Each failure after the trip file was locked must leave through here, or the lock would stay on
  // the stack.
  auto giveUp = [&] {
    if (tripPushed) PopLockedFile(tripPath);
    return result;
  };

  const std::string itemPath = rest.ItemFile();
  if (FileAge(itemPath) >= 0) {
    if (!PushLockedFile(itemPath)) return giveUp();
    std::vector<std::string> lines = SplitRestTimeLines(ReadLockedCrypt());
    for (auto it = lines.begin(); it != lines.end(); ++it) {
      if (IsItemLineOf(SplitCommaText(*it), name, current)) {
        // Erasing invalidates the iterator, so the loop has to end here. On a retry after a later
        // failure the line is already gone and the rest is written back unchanged.
        lines.erase(it);
        break;
      }
    }
    const bool ok = WriteLockedCrypt(JoinRestTimeLines(lines));
    PopLockedFile(itemPath);
    if (!ok) return giveUp();
  }

  if (record.Treasures >= 10) {
    const std::string historyPath = TripHistoryPath(rest);
    const bool exists = FileAge(historyPath) >= 0;
    if (!PushLockedFile(historyPath)) return giveUp();
    std::vector<std::string> lines;
    if (exists) lines = SplitRestTimeLines(ReadLockedCrypt());
    lines.push_back(MakeTreasureLine(record, rest, computerName, flag));
    // Field 0 is the zero-padded treasure count: in text order the poorest
    // trips come first and leave first. Every PC sorts the CP932 bytes alike.
    std::stable_sort(lines.begin(), lines.end(), [](const std::string& a, const std::string& b) {
      return Utf8ToCp932(a) < Utf8ToCp932(b);
    });
    // A count below 1 is treated as 1. With 302 lines and a count of 300, the first two in sort
    // order are dropped, which may include the trip just added.
    const std::size_t keep = static_cast<std::size_t>(std::max(1, settings.historyCount));
    if (lines.size() > keep)
      lines.erase(lines.begin(), lines.begin() + static_cast<long>(lines.size() - keep));
    const bool ok = WriteLockedCrypt(JoinRestTimeLines(lines));
    PopLockedFile(historyPath);
    if (!ok) return giveUp();
    result.historyAdded = true;
  }

  if (tripPushed) {
    if (tripLine >= 0) tripLines.erase(tripLines.begin() + tripLine);
    WriteLockedCrypt(JoinRestTimeLines(tripLines));
    PopLockedFile(tripPath);
  }
  result.done = true;
  // The files are settled for a small trip too; only news, talk and the redraw of the ranking are
  // left out.
  if (record.Treasures < 10) return result;

  NewsEvent e;
  e.kind = NewsTreasure;
  if (!current) {
    e.name = *computerName;
    e.group = std::string("一般");
  }
  e.text = ReturnHomeNewsText(record);
  AddNews(rest, settings.news, e);
  result.news = NewsText(rest, settings.news, e);
  NewsEvent talk = e;
  talk.text = std::to_string(TripDays(record)) + "日ぶりに帰ってきたぞー！";
  AddNewsTalk(rest, settings.news, talk);
  // Comes last, so a ranking drawn again from the files already sees the finished trip.
  if (settings.resetTreasureRanking) settings.resetTreasureRanking();
  return result;
}

}  // namespace pm
