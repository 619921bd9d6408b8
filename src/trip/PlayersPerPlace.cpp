/*
 * Reads the shared trip file to count the players at each place, to notice when some have moved
 * on, and to list those at one place. CountPlayersPerPlace compares the new counts with the
 * remembered ones to find a place that was left, then looks up who left it in the private list
 * written by the previous count. Those names go into an arrival walk, and the new list replaces
 * the old one for the next call. ListPlayersAtPlace keeps no state and reads the file anew each
 * time.
 */
#include "trip/PlayersPerPlace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QDir>
#include <QStandardPaths>
#include <algorithm>
#include <cstdio>

#include "foundation/datastore/DataFileStore.h"
#include "foundation/text/Cp932.h"
#include "foundation/text/Fields.h"
#include "rewards/RestPoints.h"
#include "rewards/TextLines.h"
#include "trip/TripNumbers.h"

namespace pm {

namespace {

std::vector<std::string> SortedTripLines(const std::string& tripFile) {
  std::vector<std::string> lines = SplitRestTimeLines(ReadCryptFile(tripFile));
  // The order is that of the Shift-JIS bytes, not of UTF-8, so names and other wide text sort by
  // their Shift-JIS codes.
  std::stable_sort(lines.begin(), lines.end(), [](const std::string& a, const std::string& b) {
    return Utf8ToCp932(a) < Utf8ToCp932(b);
  });
  return lines;
}

// A missing field reads as empty text, so short lines need no check of their own in the callers.
std::string Field(const std::vector<std::string>& f, int n) {
  return n < static_cast<int>(f.size()) ? f[n] : "";
}

// The place of a trip line, or -1 when it cannot be read or lies off the map.
int PlaceOf(const std::vector<std::string>& f) {
  const auto v = ParseTripInt(Field(f, kTripPlaceField));
  return v && *v >= 0 && *v < kTripPlaces ? *v : -1;
}

// Days from the arrival at place 1 to the arrival at `place`: ten days apart gives "10". If either
// date cannot be read the result is "999999".
std::string DaysOf(const std::vector<std::string>& f, int place) {
  const auto from = ParseTripDate(Field(f, kTripDatesField + 1));
  const auto to = ParseTripDate(Field(f, kTripDatesField + place));
  if (!from || !to) return "999999";
  return std::to_string(to->toJulianDay() - from->toJulianDay());
}

// The flag is hexadecimal text: "3" has the bit, "A" does not, and unreadable text counts as not
// set.
bool FlagBit0(const std::string& flag) {
  bool ok = false;
  const int v = QString::fromStdString(flag).toInt(&ok, 16);
  return ok && (v & 1);
}

// A private file of plain text, written without following a link.
bool WritePrivateFile(const std::string& path, const std::string& bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  std::size_t done = 0;
  // One write may take only part of the bytes, so the loop goes on from `done`. On an error the
  // old content is already gone, since opening truncates the file.
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  ::close(fd);
  return done == bytes.size();
}

// Appends to `bytes` without clearing it; after a failed read it may hold part of the file, so use
// it only on true.
bool ReadPrivateFile(const std::string& path, std::string& bytes) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return false;
  char buf[65536];
  ssize_t n;
  while ((n = ::read(fd, buf, sizeof buf)) > 0) bytes.append(buf, static_cast<std::size_t>(n));
  ::close(fd);
  return n == 0;
}

// Width counts Shift-JIS bytes: a name of two wide characters takes 4 and gets 16 spaces to reach
// 20. Longer text is not cut and pushes the later columns to the right.
std::string PadBytes(const std::string& text, std::size_t width) {
  const std::size_t len = SjisByteLength(text);
  return len >= width ? text : text + std::string(width - len, ' ');
}

// "##0.0" of a "%1.5f" text × 100, on its exact decimal value.
std::string PercentOfRateText(const std::string& text) {
  // Kept as a whole-number fraction to avoid binary rounding: "0.12345" becomes 12345 over 100000,
  // and FormatRate gets 1234500 over 100000, which is 12.345 percent.
  std::int64_t num = 0, den = 1;
  bool point = false, any = false;
  for (char c : text) {
    // A sign, a second point, any other character or a thirteenth decimal gives "0.0".
    if (c == '.' && !point) {
      point = true;
    } else if (c >= '0' && c <= '9' && den < 1000000000000LL) {
      num = num * 10 + (c - '0');
      if (point) den *= 10;
      any = true;
    } else {
      return "0.0";
    }
  }
  return any ? FormatRate(num * 100, den) : "0.0";
}

std::string ListLine(const std::string& name, const std::string& treasures, const std::string& rate,
                     const std::string& rare, const std::string& date) {
  return PadBytes(name, 20) + "  " + PadBytes(treasures, 4) + " " + PadBytes(rate, 7) + " " +
         PadBytes(rare, 4) + " " + date;
}

// Bytes 3-10 of a date ("yy/mm/dd" of "yyyy/mm/dd").
std::string ArrivalDate(const std::string& date) { return SjisSubstr(date, 2, 8); }

}  // namespace

// The hash gives each program folder its own list. An empty result means no usable folder;
// CountPlayersPerPlace then still counts but starts no arrival walk.
std::string PlaceListPath(const std::string& programFolder) {
  QString base = QString::fromLocal8Bit(qgetenv("XDG_STATE_HOME"));
  if (base.isEmpty() || !QDir::isAbsolutePath(base)) base = QDir::homePath() + "/.local/state";
  const QByteArray hash =
      QCryptographicHash::hash(QByteArray::fromStdString(programFolder), QCryptographicHash::Sha256)
          .toHex()
          .left(16);
  const std::string folder = (base + "/pelmora/" + QString::fromLatin1(hash)).toStdString();
  if (!QDir().mkpath(QString::fromStdString(folder))) return {};
  // The folder must be ours and closed to others: a folder planted by
  // another user, or a link, is not used.
  struct stat st {};
  if (::lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid()) return {};
  if ((st.st_mode & 0777) != 0700 && ::chmod(folder.c_str(), 0700) != 0) return {};
  return folder + "/" + kTripFileName;
}

bool CountPlayersPerPlace(PlayersPerPlace& state, const std::string& tripFile, bool animate,
                          MarkerWalk& arrival, const PlacePoints& places, const std::string& playerName) {
  const std::int64_t age = FileAge(tripFile);
  // A missing or unchanged file leaves counts, list and walk untouched.
  if (age < 0 || age == state.rememberedAge) return false;
  const std::vector<std::string> lines = SortedTripLines(tripFile);
  std::array<int, kTripPlaces> old = state.counts;
  // Place 0 is zeroed in both the old and the new counts, so it never shows a gain or loss. A
  // departure from it is seen by the gain at place 1.
  old[0] = 0;
  state.counts.fill(0);
  std::string list;
  for (const std::string& line : lines) {
    const std::vector<std::string> f = SplitCommaText(line);
    const int place = PlaceOf(f);
    if (place < 0) continue;
    ++state.counts[place];
    list += Field(f, kTripPlaceField) + "," + Field(f, kTripNameField) + "," + Field(f, kTripFlagField) +
            "," + DaysOf(f, place) + "\r\n";
  }
  state.counts[0] = 0;

  // A walk under way is not disturbed, but the counts and the list are still renewed, so moves
  // found meanwhile get no walk later.
  if (animate && !arrival.Active) {
    arrival.Names.clear();
    arrival.Days.clear();
    int from = -1;
    // Searches from the last place down and takes one place per call. If a player goes from 3 to
    // 4, place 4 shows no loss and 5 no gain, but place 3 has lost one, so `from` is 3.
    for (int i = kTripPlaces - 1; i >= 0; --i) {
      const int j = (i + 1) % kTripPlaces;
      if (state.counts[i] < old[i] || state.counts[j] > old[j]) {
        from = i;
        break;
      }
    }
    std::string previous;
    if (from >= 0 && !state.placeListPath.empty() && ReadPrivateFile(state.placeListPath, previous)) {
      // The new list goes through Shift-JIS and back like the stored one; otherwise a character
      // that Shift-JIS cannot hold would make a player who stayed look gone.
      const std::string newList = Cp932ToUtf8(Utf8ToCp932(list));
      for (const std::string& line : SplitRestTimeLines(Cp932ToUtf8(previous))) {
        const std::vector<std::string> f = SplitFields(',', line);
        if (f.size() < 4) continue;
        const auto place = ParseTripInt(f[0]);
        if (!place || *place != from) continue;
        // The days are left out of the key, so a changed date alone does not count as leaving.
        const std::string key = f[0] + "," + f[1] + "," + f[2];
        if (newList.find(key) != std::string::npos) continue;
        if (f[1] == playerName && FlagBit0(f[2])) continue;
        arrival.Names += f[1] + ",";
        arrival.Days += f[3] + ",";
      }
    }
    // Names and Days are parallel comma lists, each with a last comma to drop. Both places must be
    // set before StartWalk, which reads them.
    if (!arrival.Names.empty()) {
      arrival.FromPlace = from;
      arrival.ToPlace = (from + 1) % kTripPlaces;
      StartWalk(arrival, places);
      arrival.Names.pop_back();
      arrival.Days.pop_back();
    }
  }
  // Written only after the comparison above, which needs the previous list.
  if (!state.placeListPath.empty()) WritePrivateFile(state.placeListPath, Utf8ToCp932(list));
  state.rememberedAge = age;
  return true;
}

PlaceListing ListPlayersAtPlace(const std::string& tripFile, int n, const TripRecord& record,
                                const std::string& playerName) {
  PlaceListing out;
  std::vector<std::string> others;
  if (FileAge(tripFile) >= 0) {
    const std::vector<std::string> lines = SortedTripLines(tripFile);
    // Walks the sorted lines backwards, so the listing runs in descending byte order with the
    // treasure field leading.
    for (auto it = lines.rbegin(); it != lines.rend(); ++it) {
      const std::vector<std::string> f = SplitCommaText(*it);
      if (PlaceOf(f) != n) continue;
      // The player's own line is skipped here because the row is built below from the live record,
      // which would otherwise appear twice.
      if (Field(f, kTripNameField) == playerName && FlagBit0(Field(f, kTripFlagField))) continue;
      const std::string treasures = std::to_string(ParseTripInt(Field(f, 0)).value_or(0)) + "個";
      const std::string rare = std::to_string(ParseTripInt(Field(f, 8)).value_or(0)) + "個";
      others.push_back(ListLine(Field(f, kTripNameField), treasures, PercentOfRateText(Field(f, 1)) + "％",
                                rare, ArrivalDate(Field(f, 21))));
    }
  }
  out.lines.push_back("名前                  宝物 成功率  レア 到着日");
  if (n == record.PlaceIndex) {
    // With no chances yet the divisor is 1, which avoids a division by zero.
    const std::string rate = FormatRate(static_cast<std::int64_t>(record.Successes) * 100,
                                        record.Chances == 0 ? 1 : record.Chances);
    out.lines.push_back(ListLine(playerName, std::to_string(record.Treasures) + "個", rate + "％",
                                 std::to_string(record.RareTreasures) + "個",
                                 ArrivalDate(record.PlaceDates[n])));
  }
  out.lines.insert(out.lines.end(), others.begin(), others.end());
  char buf[160];
  // The heading is one of the lines, hence the minus one: the player and three others make 5 lines
  // and a caption of 4.
  std::snprintf(buf, sizeof buf, "%d番目の旅行地にいるプレイヤー （%d名）", n,
                static_cast<int>(out.lines.size()) - 1);
  out.caption = buf;
  return out;
}

}  // namespace pm
