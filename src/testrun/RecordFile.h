#pragma once
// The record file of a test: one line per finished test-mode run, shared by
// every player and every PC of the installation, kept sorted so that the
// fastest run comes first and trimmed so that it stays bounded while the
// runs of the current day always stay.
//
// A line (plain CP932 on disk, CR LF after every line):
//
//   mm:ss.t,FFFF,IIII,AAAA,yy/mm/dd,hh:nn:ss,YY,CC,<class label> <name>
//
// FFFF = 9999 - first-try hits, IIII = 9999 - first-try hits whose items
// still stand, AAAA = questions of the run, YY/CC the school-year and class
// indexes. The name is the text after the last blank (a class label may
// itself hold a blank), the label what lies between field 7 and that blank.
//
// Every routine here works on UTF-8 lines; only the file is CP932.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pm {

// The folder below the program folder and the file name of a test's record
// file: TestKey + "_" + the chosen question-count text + ".txt", or
// "_a.txt" when the questions are asked in content order.
inline constexpr const char* kRecordFolderName = "テスト成績";
std::string RecordFileName(const std::string& recordsFolder, const std::string& testKey,
                           const std::string& countText, bool contentOrder);

// One line split into its fields.
struct RecordLine {
  std::string time;       // field 0, "mm:ss.t"
  std::string firstTry;   // field 1
  std::string itemHits;   // field 2
  std::string askCount;   // field 3
  std::string date;       // field 4, "yy/mm/dd"
  std::string timeOfDay;  // field 5
  int year = -1;          // field 6
  int klass = -1;         // field 7
  std::string label;      // the class label
  std::string name;       // the player name (at most 20 Shift-JIS bytes)
};
RecordLine ParseRecordLine(std::string_view line);

// The player name of a line: the text after the last blank, cut to 20
// Shift-JIS bytes.
std::string RecordLinePlayerName(std::string_view line);
// Field 0 (the time) and field 4 (the date) of a line.
std::string RecordLineTime(std::string_view line);
std::string RecordLineDate(std::string_view line);

// Builds the line of a finished run.
struct RunRecordValues {
  std::string clockText;  // "mm:ss.t"
  int firstTryCount = 0;
  int itemHitCount = 0;
  int askCount = 0;
  std::string date;       // "yy/mm/dd"
  std::string timeOfDay;  // "hh:nn:ss"
  int year = 0;
  int klass = 0;
  std::string classLabel;
  std::string playerName;
};
std::string MakeRecordLine(const RunRecordValues& values);
// "%.4d%.4d%.4d" of 9999 - first-try hits, 9999 - item hits and the count.
std::string MakeRecordCounts(int firstTryCount, int itemHitCount, int askCount);

// The lines of a record file's text (CR LF, LF or CR); empty lines are
// dropped, since they would sort before every run.
std::vector<std::string> SplitRecordLines(std::string_view text);
std::string JoinRecordLines(const std::vector<std::string>& lines);

// The sort of the file: ascending order of the whole line with ASCII letters
// compared without case, on the CP932 bytes, so every PC sorts alike. Equal
// lines keep their order.
bool RecordLineLess(std::string_view a, std::string_view b);
void SortRecordLines(std::vector<std::string>& lines);

// The rank limit and the filters of the ranking combo.
struct RankingFilter {
  int year = 0;   // cobKirokuGakunen item; 0 = every school year
  int klass = 0;  // cobKirokuKumi item; 0 = the whole year (read only with a year)
  int rankLimit = 99999999;
  bool onlyBestOfPlayer = false;  // "記録名前表示"
};

// The entries of the ranking combo `cobKiroku` from the file's lines:
// ranks by file position (equal times share the rank of the first of them
// that passed the filter), full-width ranks 1 to 9, at most 25 entries,
// stopping at the rank limit. testOpen decides the entry shown when nothing
// qualifies: "記録なし", or one empty entry without a test.
std::vector<std::string> FillRankingEntries(const std::vector<std::string>& lines,
                                            const RankingFilter& filter, bool testOpen);
// "１".."９" for 1-9, else the half-width number.
std::string RankText(int rank);

// The whole ranking of the records page: each line prefixed by its rank as
// "%5s" and a comma; returns the time of the player's goodCount-th best
// distinct time (empty when the player has none).
struct RankedListFilter {
  int year = 0;
  int klass = 0;
  int rankLimit = 99999999;
  bool includeMyName = false;  // "自分表示"
  int goodCount = 5;
};
std::string BuildRankedRecordList(const std::vector<std::string>& lines, const std::string& playerName,
                                  const RankedListFilter& filter, std::vector<std::string>& rankedLines);

// The standing of an added run.
// Kept: another PC held the file beyond the wait; the line is kept in memory
// and written later (DataFileStore.h), so its place is not known yet.
enum class RunStanding { NotWritten, NewRecord, PersonalBest, Neither, Kept };

struct AddRunResult {
  RunStanding standing = RunStanding::NotWritten;
  int rank = 0;                    // the player's rank for a personal best
  std::string bestTime;            // the player's best time (after the add)
  std::vector<std::string> lines;  // the file's lines as written
};

// The settings of the trims.
struct RecordTrimSettings {
  int allKept = 5000;      // "全記録データ保存数" (below 1 counts as 1)
  int personalKept = 200;  // "個人記録データ保存数"
};

// The update of the file's lines without the file: add, sort, the standing
// (judged before any trim), the file trim keeping today's lines, the player
// trim.
AddRunResult AddRunRecordToLines(std::vector<std::string> lines, const std::string& line,
                                 const std::string& today, const std::string& playerName,
                                 const RecordTrimSettings& trims);

// The update of the file at the end of a test-mode run: the file opened for
// update (others may read, not write; created when missing), the lines
// added, sorted, trimmed and written back. While the file is held only its
// CP932 bytes are handled (a sorted file takes the line at its place; the
// conversions come before and after). NotWritten when it could not be
// opened, read or written (the data store has shown its box); Kept when it
// will be written later.
AddRunResult AddRunRecord(const std::string& path, const std::string& line, const std::string& today,
                          const std::string& playerName, const RecordTrimSettings& trims);

// The lines of the current test's record file and the age of the file they
// were read from; an unchanged file is not read again.
struct RecordRankingCache {
  std::int64_t age = -1;  // -1: nothing cached
  std::string path;
  std::vector<std::string> lines;

  // Loads the file when its path or age changed; true when it was (re)read
  // or found missing. A missing file empties the lines.
  bool Load(const std::string& recordPath);
  void Forget();
};

// The age of a file for the cache (modification time in nanoseconds mixed
// with its size); -1 when it is missing.
std::int64_t RecordFileAge(const std::string& path);

}  // namespace pm
