#include "testrun/RecordFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <unordered_map>

#include "foundation/datastore/DataFileStore.h"
#include "foundation/platform/FileLocks.h"
#include "foundation/text/Cp932.h"
#include "foundation/text/Fields.h"

namespace pm {

namespace {
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
// The record files, the ".txt" files directly in the records folder (its
// sub-folders hold files of other kinds). A record line starts with its time
// "mm:ss.t" and has its nine fields (the last holds the class label, a blank
// and the name); an empty line is no record and is passed over by every
// reader.
const bool kRecordLinesChecked = AddLineCheck(
    [](std::string_view path) {
      const std::string folder = std::string("/") + kRecordFolderName + "/";
      const std::size_t at = path.rfind(folder);
      return at != std::string_view::npos && path.find('/', at + folder.size()) == std::string_view::npos &&
             path.size() > 4 && path.substr(path.size() - 4) == ".txt";
    },
    [](std::string_view line) {
      if (line.empty()) return true;
      const bool timed = line.size() > 7 && IsDigit(line[0]) && IsDigit(line[1]) && line[2] == ':' &&
                         IsDigit(line[3]) && IsDigit(line[4]) && line[5] == '.' && IsDigit(line[6]) &&
                         line[7] == ',';
      return timed && std::count(line.begin(), line.end(), ',') >= 8;
    });
}  // namespace

std::string RecordFileName(const std::string& recordsFolder, const std::string& testKey,
                           const std::string& countText, bool contentOrder) {
  std::string folder = recordsFolder;
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return folder + testKey + "_" + countText + (contentOrder ? "_a.txt" : ".txt");
}

namespace {

int ToInt(const std::string& text) {
  if (text.empty()) return -1;
  int value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return -1;
    value = value * 10 + (c - '0');
    if (value > 1000000) return -1;
  }
  return value;
}

// The text after the 8th comma: the class label, a blank and the name.
std::string LabelAndName(std::string_view line) { return FieldsFrom(',', line, 8); }

}  // namespace

RecordLine ParseRecordLine(std::string_view line) {
  RecordLine r;
  r.time = GetField(',', line, 0);
  r.firstTry = GetField(',', line, 1);
  r.itemHits = GetField(',', line, 2);
  r.askCount = GetField(',', line, 3);
  r.date = GetField(',', line, 4);
  r.timeOfDay = GetField(',', line, 5);
  r.year = ToInt(GetField(',', line, 6));
  r.klass = ToInt(GetField(',', line, 7));
  const std::string rest = LabelAndName(line);
  const std::size_t blank = rest.rfind(' ');
  if (blank == std::string::npos) {
    r.name = CutToSjisBytes(rest, 20);
  } else {
    r.label = rest.substr(0, blank);
    r.name = CutToSjisBytes(rest.substr(blank + 1), 20);
  }
  return r;
}

std::string RecordLinePlayerName(std::string_view line) {
  const std::size_t blank = line.rfind(' ');
  const std::string_view name = blank == std::string_view::npos ? line : line.substr(blank + 1);
  return CutToSjisBytes(name, 20);
}

std::string RecordLineTime(std::string_view line) { return GetField(',', line, 0); }
std::string RecordLineDate(std::string_view line) { return GetField(',', line, 4); }

std::string MakeRecordCounts(int firstTryCount, int itemHitCount, int askCount) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.4d%.4d%.4d", 9999 - firstTryCount, 9999 - itemHitCount, askCount);
  return buffer;
}

std::string MakeRecordLine(const RunRecordValues& v) {
  char counts[64];
  std::snprintf(counts, sizeof counts, "%.4d,%.4d,%.4d", 9999 - v.firstTryCount, 9999 - v.itemHitCount,
                v.askCount);
  char indexes[32];
  std::snprintf(indexes, sizeof indexes, "%.2d,%.2d", v.year, v.klass);
  return v.clockText + "," + counts + "," + v.date + "," + v.timeOfDay + "," + indexes + "," + v.classLabel +
         " " + v.playerName;
}

std::vector<std::string> SplitRecordLines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = text.size();
    if (end > start) lines.emplace_back(text.substr(start, end - start));
    start = end;
    if (start < text.size() && text[start] == '\r') ++start;
    if (start < text.size() && text[start] == '\n') ++start;
  }
  return lines;
}

std::string JoinRecordLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) {
    text += line;
    text += "\r\n";
  }
  return text;
}

namespace {

// The CP932 bytes with ASCII capitals folded, the key of the sort.
std::string SortKey(std::string_view line) {
  std::string bytes = Utf8ToCp932(line);
  // Second bytes of double-byte characters may look like capitals: fold only
  // single-byte characters.
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(bytes[i]);
    if ((c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC)) {
      ++i;
      continue;
    }
    if (c >= 'A' && c <= 'Z') bytes[i] = static_cast<char>(c - 'A' + 'a');
  }
  return bytes;
}

}  // namespace

bool RecordLineLess(std::string_view a, std::string_view b) { return SortKey(a) < SortKey(b); }

void SortRecordLines(std::vector<std::string>& lines) {
  std::vector<std::pair<std::string, std::string>> keyed;
  keyed.reserve(lines.size());
  for (std::string& line : lines) keyed.emplace_back(SortKey(line), std::move(line));
  std::stable_sort(keyed.begin(), keyed.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  for (std::size_t i = 0; i < keyed.size(); ++i) lines[i] = std::move(keyed[i].second);
}

std::string RankText(int rank) {
  static const char* const kWide[] = {"０", "１", "２", "３", "４", "５", "６", "７", "８", "９"};
  if (rank >= 1 && rank <= 9) return kWide[rank];
  return std::to_string(rank);
}

std::vector<std::string> FillRankingEntries(const std::vector<std::string>& lines,
                                            const RankingFilter& filter, bool testOpen) {
  std::vector<std::string> entries;
  std::string shown;
  std::string lastTime;
  int rank = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const int position = static_cast<int>(i) + 1;
    const RecordLine r = ParseRecordLine(lines[i]);
    if (filter.year != 0) {
      if (r.year != filter.year) continue;
      if (filter.klass != 0 && r.klass != filter.klass) continue;
    }
    if (r.time != lastTime) {
      rank = position;
      if (!filter.onlyBestOfPlayer) shown.clear();
    }
    if (rank > filter.rankLimit) break;
    const std::string key = "," + r.name + ",";
    if (shown.find(key) == std::string::npos) {
      entries.push_back(RankText(rank) + "位 " + r.time + "  " + r.label + " " + r.name + "  " + r.date);
      if (entries.size() > 24) break;
    }
    lastTime = r.time;
    shown += key;
  }
  if (entries.empty()) entries.push_back(testOpen ? "記録なし" : "");
  return entries;
}

std::string BuildRankedRecordList(const std::vector<std::string>& lines, const std::string& playerName,
                                  const RankedListFilter& filter, std::vector<std::string>& rankedLines) {
  rankedLines.clear();
  std::string good;
  std::string previousTime;
  int rank = 0;
  int distinct = 0;
  std::vector<int> ranks;
  std::vector<bool> mine;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string time = RecordLineTime(lines[i]);
    if (i == 0 || time != previousTime) rank = static_cast<int>(i) + 1;
    previousTime = time;
    char prefix[16];
    std::snprintf(prefix, sizeof prefix, "%5d", rank);
    rankedLines.push_back(std::string(prefix) + "," + lines[i]);
    ranks.push_back(rank);
    const bool own = RecordLinePlayerName(lines[i]) == playerName;
    mine.push_back(own);
    if (own && time != good) {
      ++distinct;
      if (distinct <= filter.goodCount) good = time;
    }
  }
  for (int i = static_cast<int>(rankedLines.size()) - 1; i >= 0; --i) {
    if (mine[i] && filter.includeMyName) continue;
    bool keep;
    if (ranks[i] > filter.rankLimit) {
      keep = false;
    } else if (filter.year != 0) {
      const RecordLine r = ParseRecordLine(lines[i]);
      keep = r.year == filter.year && (filter.klass == 0 || r.klass == filter.klass);
    } else {
      keep = true;
    }
    if (!keep) rankedLines.erase(rankedLines.begin() + i);
  }
  return good;
}

namespace {

bool IsCp932Lead(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

// The order of SortKey on CP932 lines, without making the keys.
bool FoldedLess(std::string_view a, std::string_view b) {
  const std::size_t n = std::min(a.size(), b.size());
  bool trailA = false, trailB = false;
  for (std::size_t i = 0; i < n; ++i) {
    const unsigned char ca = static_cast<unsigned char>(a[i]);
    const unsigned char cb = static_cast<unsigned char>(b[i]);
    const unsigned char ka = !trailA && ca >= 'A' && ca <= 'Z' ? static_cast<unsigned char>(ca + 32) : ca;
    const unsigned char kb = !trailB && cb >= 'A' && cb <= 'Z' ? static_cast<unsigned char>(cb + 32) : cb;
    if (ka != kb) return ka < kb;
    trailA = !trailA && IsCp932Lead(ca);
    trailB = !trailB && IsCp932Lead(cb);
  }
  return a.size() < b.size();
}

// Field n of a CP932 line at commas (a comma is never the second byte of a
// CP932 character).
std::string_view ByteField(std::string_view line, int n) {
  std::size_t start = 0;
  for (int i = 0; i < n; ++i) {
    const std::size_t comma = line.find(',', start);
    if (comma == std::string_view::npos) return {};
    start = comma + 1;
  }
  const std::size_t end = line.find(',', start);
  return line.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
}

// The player name of a CP932 line: after the last blank, cut to 20 bytes at
// a character boundary.
std::string_view BytePlayerName(std::string_view line) {
  const std::size_t blank = line.rfind(' ');
  const std::string_view name = blank == std::string_view::npos ? line : line.substr(blank + 1);
  std::size_t i = 0;
  while (i < name.size()) {
    const std::size_t w = IsCp932Lead(static_cast<unsigned char>(name[i])) ? 2 : 1;
    if (i + w > 20) break;
    i += w;
  }
  return name.substr(0, std::min(i, name.size()));
}

struct ByteAdd {
  RunStanding standing = RunStanding::NotWritten;
  int rank = 0;
  std::string_view bestTime;
  std::vector<std::string_view> kept;
};

// The update of AddRunRecordToLines on CP932 lines (views into the caller's
// text and the new line).
ByteAdd AddRunRecordBytes(std::vector<std::string_view> lines, std::string_view line, std::string_view today,
                          std::string_view playerName, const RecordTrimSettings& trims) {
  ByteAdd result;
  // The new line goes after the equal ones, as a stable sort puts it; a
  // file that is not sorted (written by hand) is sorted as a whole.
  if (std::is_sorted(lines.begin(), lines.end(), FoldedLess)) {
    lines.insert(std::upper_bound(lines.begin(), lines.end(), line, FoldedLess), line);
  } else {
    lines.push_back(line);
    std::stable_sort(lines.begin(), lines.end(), FoldedLess);
  }

  // Each line's time, date and whether it is the player's, read once.
  struct Facts {
    std::string_view time, date;
    bool mine;
  };
  std::vector<Facts> facts;
  facts.reserve(lines.size());
  for (std::string_view l : lines)
    facts.push_back({ByteField(l, 0), ByteField(l, 4), BytePlayerName(l) == playerName});

  // The standing, judged on the full list before any trim: a faster line
  // trimmed away in this same update never makes a slower run a record.
  int rank = 0;
  int best = -1;
  int bestRank = 0;
  for (std::size_t i = 0; i < lines.size() && best < 0; ++i) {
    if (i == 0 || facts[i].time != facts[i - 1].time) rank = static_cast<int>(i) + 1;
    if (facts[i].mine) {
      best = static_cast<int>(i);
      bestRank = rank;
      result.bestTime = facts[i].time;
    }
  }
  if (!lines.empty() && lines.front() == line) {
    result.standing = RunStanding::NewRecord;
    result.rank = 1;
  } else if (best >= 0 && lines[best] == line) {
    result.standing = RunStanding::PersonalBest;
    result.rank = bestRank;
  } else {
    result.standing = RunStanding::Neither;
  }

  // The file trim: the first N - 1 lines stay, from the N-th on only the
  // lines of today. Then the player trim: the player's first K lines stay,
  // of the further ones only those of today.
  const std::size_t kept = static_cast<std::size_t>(std::max(trims.allKept, 1));
  std::vector<bool> keep(lines.size(), true);
  for (std::size_t i = kept - 1; i < lines.size(); ++i) keep[i] = facts[i].date == today;
  int count = 0;
  bool beyond = false;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (!keep[i] || !facts[i].mine) continue;
    if (!beyond && ++count > trims.personalKept) beyond = true;
    if (beyond && facts[i].date != today) keep[i] = false;
  }
  result.kept.reserve(lines.size());
  for (std::size_t i = 0; i < lines.size(); ++i)
    if (keep[i]) result.kept.push_back(lines[i]);
  return result;
}

}  // namespace

AddRunResult AddRunRecordToLines(std::vector<std::string> lines, const std::string& line,
                                 const std::string& today, const std::string& playerName,
                                 const RecordTrimSettings& trims) {
  // The sort is on the CP932 bytes; the lines that stay are the given ones.
  std::vector<std::string> bytes;
  bytes.reserve(lines.size() + 1);
  for (const std::string& l : lines) bytes.push_back(Utf8ToCp932(l));
  bytes.push_back(Utf8ToCp932(line));
  std::vector<std::string_view> views(bytes.begin(), bytes.end() - 1);
  const ByteAdd added =
      AddRunRecordBytes(std::move(views), bytes.back(), Utf8ToCp932(today), Utf8ToCp932(playerName), trims);
  AddRunResult result;
  result.standing = added.standing;
  result.rank = added.rank;
  result.bestTime = Cp932ToUtf8(added.bestTime);
  result.lines.reserve(added.kept.size());
  for (std::string_view v : added.kept) {
    if (v.data() == bytes.back().data()) {
      result.lines.push_back(line);
      continue;
    }
    // Which given line the view belongs to.
    std::size_t i = 0;
    while (bytes[i].data() != v.data()) ++i;
    result.lines.push_back(std::move(lines[i]));
  }
  return result;
}

namespace {

// An add worked on the bytes of a record file: the text to write and what
// the pupil's run is in it.
struct WorkedAdd {
  RunStanding standing = RunStanding::NotWritten;
  int rank = 0;
  std::string bestTime;
  std::string text;
  // The records of the text (its lines without the damaged ones), where the
  // file holds damaged lines; else empty, and the text is all records.
  std::string records;
};

// A record file's lines split into its records and its damaged lines (the
// lines every reader leaves out). A damaged line is kept where it stood:
// before the record that followed it in the file (`before`: that record),
// or after the last record.
struct SplitRecordFile {
  std::vector<std::string_view> records;
  struct Damaged {
    std::string_view line;
    std::string_view before;  // empty: after the last record
    bool ended = true;        // false: the file's last line, cut short
  };
  std::vector<Damaged> damaged;
};

SplitRecordFile SplitRecordBytes(std::string_view text, const LineCheck& goodLine) {
  SplitRecordFile split;
  split.records.reserve(text.size() / 64 + 1);
  std::size_t waiting = 0;  // damaged lines still waiting for the record after them
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find_first_of("\r\n", start);
    const bool ended = end != std::string_view::npos;
    if (!ended) end = text.size();
    const std::string_view line = text.substr(start, end - start);
    start = end;
    if (start < text.size() && text[start] == '\r') ++start;
    if (start < text.size() && text[start] == '\n') ++start;
    if (line.empty()) continue;
    // Without a check (a file outside the records folder) every line is a
    // record, as it always was.
    if (!goodLine || (ended && goodLine(line))) {
      split.records.push_back(line);
      for (; waiting < split.damaged.size(); ++waiting) split.damaged[waiting].before = line;
    } else {
      split.damaged.push_back({line, {}, ended});
    }
  }
  return split;
}

WorkedAdd WorkAdd(const std::string& bytes, std::string_view line, std::string_view today,
                  std::string_view playerName, const RecordTrimSettings& trims, const LineCheck& goodLine) {
  SplitRecordFile split = SplitRecordBytes(bytes, goodLine);
  // The standing and the trims are the records' alone: a damaged line is no
  // run, never ranks and is never trimmed.
  const ByteAdd added = AddRunRecordBytes(std::move(split.records), line, today, playerName, trims);
  WorkedAdd worked;
  worked.standing = added.standing;
  worked.rank = added.rank;
  worked.bestTime.assign(added.bestTime);
  std::size_t size = 0;
  for (std::string_view v : added.kept) size += v.size() + 2;
  if (split.damaged.empty()) {
    worked.text.reserve(size);
    for (std::string_view v : added.kept) worked.text.append(v).append("\r\n");
    return worked;
  }

  // Each damaged line goes before the first record that stays of those that
  // followed it in the file (the records' views lie in file order in the
  // bytes), or after the last record.
  std::vector<std::string_view> keptInFileOrder;
  keptInFileOrder.reserve(added.kept.size());
  std::unordered_map<const char*, std::size_t> placeOf;
  for (std::size_t i = 0; i < added.kept.size(); ++i) {
    if (added.kept[i].data() == line.data()) continue;
    keptInFileOrder.push_back(added.kept[i]);
    placeOf[added.kept[i].data()] = i;
  }
  std::sort(keptInFileOrder.begin(), keptInFileOrder.end(),
            [](std::string_view a, std::string_view b) { return a.data() < b.data(); });
  std::vector<std::size_t> places;
  places.reserve(split.damaged.size());
  for (const auto& damaged : split.damaged) {
    std::size_t place = added.kept.size();
    if (!damaged.before.empty()) {
      const auto next =
          std::lower_bound(keptInFileOrder.begin(), keptInFileOrder.end(), damaged.before.data(),
                           [](std::string_view a, const char* at) { return a.data() < at; });
      if (next != keptInFileOrder.end()) place = placeOf[next->data()];
    }
    places.push_back(place);
  }
  std::vector<std::size_t> order(split.damaged.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return places[a] < places[b]; });

  for (const auto& damaged : split.damaged) size += damaged.line.size() + 2;
  worked.text.reserve(size);
  worked.records.reserve(size);
  std::size_t d = 0;
  auto appendDamagedUpTo = [&](std::size_t place) {
    for (; d < order.size() && places[order[d]] <= place; ++d) {
      const auto& damaged = split.damaged[order[d]];
      worked.text.append(damaged.line);
      // The cut last line stays cut (and so damaged): it is written last.
      if (damaged.ended) worked.text.append("\r\n");
    }
  };
  for (std::size_t i = 0; i < added.kept.size(); ++i) {
    appendDamagedUpTo(i);
    worked.text.append(added.kept[i]).append("\r\n");
    worked.records.append(added.kept[i]).append("\r\n");
  }
  appendDamagedUpTo(added.kept.size());
  return worked;
}

}  // namespace

AddRunResult AddRunRecord(const std::string& path, const std::string& line, const std::string& today,
                          const std::string& playerName, const RecordTrimSettings& trims) {
  // Everything that needs no file is made before the file is held, and so
  // is the add itself, on the file as it is now: a file that still holds
  // those bytes once it is taken is written with the prepared text at once
  // (the other PCs wait for a read, a comparison and a write); a file that
  // another PC changed meanwhile is worked again while it is held.
  struct Shared {
    std::string before;  // the bytes the add was prepared on
    bool prepared = false;
    WorkedAdd worked;
    std::string payload;  // the prepared text, handed to the write
  };
  auto shared = std::make_shared<Shared>();
  const std::string lineBytes = Utf8ToCp932(line);
  const std::string todayBytes = Utf8ToCp932(today);
  const std::string nameBytes = Utf8ToCp932(playerName);
  const LineCheck goodLine = GoodLineCheckOf(path);
  PrepareForUpdate(path);
  if (ReadWithoutTaking(path, shared->before)) {
    shared->worked = WorkAdd(shared->before, lineBytes, todayBytes, nameBytes, trims, goodLine);
    shared->payload = shared->worked.text;
    shared->prepared = true;
  }
  const AutoWrite written = UpdateLockedBytesOrKeep(path, [=](std::string& bytes) {
    if (shared->prepared && bytes == shared->before) {
      bytes.swap(shared->payload);
    } else {
      shared->worked = WorkAdd(bytes, lineBytes, todayBytes, nameBytes, trims, goodLine);
      bytes = shared->worked.text;
    }
    shared->prepared = false;  // a kept change made later works on the file as it is then
    return true;
  });
  AddRunResult result;
  if (written == AutoWrite::Kept) result.standing = RunStanding::Kept;
  if (written != AutoWrite::Written) return result;
  result.standing = shared->worked.standing;
  result.rank = shared->worked.rank;
  result.bestTime = Cp932ToUtf8(shared->worked.bestTime);
  const WorkedAdd& worked = shared->worked;
  result.lines = SplitRecordLines(Cp932ToUtf8(worked.records.empty() ? worked.text : worked.records));
  return result;
}

std::int64_t RecordFileAge(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return -1;
  const std::int64_t nanoseconds = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 +
                                   static_cast<std::int64_t>(st.st_mtim.tv_nsec);
  return nanoseconds ^ (static_cast<std::int64_t>(st.st_size) << 1);
}

bool RecordRankingCache::Load(const std::string& recordPath) {
  const std::int64_t fileAge = RecordFileAge(recordPath);
  if (fileAge < 0) {
    lines.clear();
    age = -1;
    path = recordPath;
    return true;
  }
  if (fileAge == age && recordPath == path) return false;
  lines = SplitRecordLines(ReadRawFile(recordPath));
  age = fileAge;
  path = recordPath;
  return true;
}

void RecordRankingCache::Forget() {
  age = -1;
  path.clear();
  lines.clear();
}

}  // namespace pm
