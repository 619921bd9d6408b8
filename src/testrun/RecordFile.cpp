#include "testrun/RecordFile.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>

#include "foundation/datastore/DataFileStore.h"
#include "foundation/platform/FileLocks.h"
#include "foundation/text/Cp932.h"
#include "foundation/text/Fields.h"

namespace pm {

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

AddRunResult AddRunRecordToLines(std::vector<std::string> lines, const std::string& line,
                                 const std::string& today, const std::string& playerName,
                                 const RecordTrimSettings& trims) {
  AddRunResult result;
  lines.push_back(line);
  SortRecordLines(lines);

  // Each line's time, date and whether it is the player's, read once.
  struct Facts {
    std::string time, date;
    bool mine;
  };
  std::vector<Facts> facts;
  facts.reserve(lines.size());
  for (const std::string& l : lines)
    facts.push_back({RecordLineTime(l), RecordLineDate(l), RecordLinePlayerName(l) == playerName});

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
  for (std::size_t i = 0; i < lines.size(); ++i)
    if (keep[i]) result.lines.push_back(std::move(lines[i]));
  return result;
}

AddRunResult AddRunRecord(const std::string& path, const std::string& line, const std::string& today,
                          const std::string& playerName, const RecordTrimSettings& trims) {
  LockedStream stream;
  if (!OpenLockedFile(path, stream)) {
    CloseLockedFile(path, stream);
    return {};
  }
  AddRunResult result;
  try {
    result = AddRunRecordToLines(SplitRecordLines(ReadStreamText(*stream)), line, today, playerName, trims);
    WriteStreamText(*stream, JoinRecordLines(result.lines));
  } catch (const FileError&) {
    ShowFileAccessError(path, AccessErrorKind::CannotAccess);
    CloseLockedFile(path, stream);
    return {};
  }
  if (!CloseLockedFile(path, stream)) return {};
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
