/*
 * Books item counts and points in two encrypted files of comma-separated lines, the item file and
 * the cumulative file. Computer players' points are moved in the file by an amount. The current
 * player's values live in s.fruits: LoadRestPoints reads them with a stored copy beside each, the
 * program changes the shown values, and saving adds the difference between the two to what the
 * file holds at that moment, so bookings by other PCs in between are kept. After a successful save
 * both values take the file's new content. Lines are found by name together with the registered
 * bit of the flag.
 */
#include "rewards/RestPoints.h"

#include <sys/stat.h>

#include <array>
#include <cstdio>
#include <limits>

#include "foundation/datastore/Crypt.h"
#include "foundation/datastore/DataFileStore.h"
#include "foundation/platform/FileLocks.h"
#include "foundation/platform/Messages.h"
#include "foundation/services/DatesAndPoints.h"
#include "foundation/text/Cp932.h"
#include "foundation/text/Fields.h"
#include "players/ClassNames.h"
#include "rewards/TextLines.h"

namespace pm {

namespace {
// A line of either item file holds all its fields.
const bool kItemLinesChecked = AddLineCheck(
    [](std::string_view path) {
      return FileNameIs(path, kItemFileName) || FileNameIs(path, kItemTotalFileName);
    },
    [](std::string_view line) { return static_cast<int>(SplitCommaText(line).size()) >= kItemLineFields; });
}  // namespace

namespace {

constexpr const char* kNoPlayerCode = "00000000000000000000";

std::string Ten(std::int64_t v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.10lld", static_cast<long long>(v));
  return buf;
}

std::string Two(int v) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%.2d", v);
  return buf;
}

// Reads up to 16 bits of hex. Anything unreadable counts as 0, which makes the line that of an
// unregistered player. "11" is 17: bit 1 for registered, bit 16 for the contest mark.
int FlagBits(const std::string& flag) {
  int v = 0;
  if (flag.empty()) return 0;
  for (char c : flag) {
    int d;
    if (c >= '0' && c <= '9')
      d = c - '0';
    else if (c >= 'A' && c <= 'F')
      d = c - 'A' + 10;
    else if (c >= 'a' && c <= 'f')
      d = c - 'a' + 10;
    else
      return 0;
    v = v * 16 + d;
    if (v > 0xFFFF) return 0;
  }
  return v;
}

// A computer player and a pupil may share a name; the registered bit tells them apart. The length
// test comes first, so callers can index the fields of a line that matched.
bool IsLineOf(const std::vector<std::string>& f, const std::string& name, bool registered) {
  if (static_cast<int>(f.size()) <= kNameField) return false;
  return f[kNameField] == name && ((FlagBits(f[kFlagField]) & 1) != 0) == registered;
}

// A computer player's points moved in the text of one item file (a new
// line when the player has none).
void BookComPoints(std::string& text, const std::string& name, std::int64_t points, int mark,
                   const std::string& newTail) {
  std::vector<std::string> lines = SplitRestTimeLines(text);
  bool found = false;
  for (std::string& line : lines) {
    std::vector<std::string> f = SplitCommaText(line);
    if (!IsLineOf(f, name, false)) continue;
    f[kPointsField] = Ten(AddPointsCapped(PointsFromText(f[kPointsField]), points));
    f[kFlagField] = ComposeFlagHex(f[kFlagField], mark);
    line = MakeCommaText(f);
    found = true;
    break;
  }
  if (!found) {
    std::string line;
    for (int k = 0; k < kPointsField; ++k) line += Ten(0) + ",";
    line += Ten(AddPointsCapped(0, points)) + ",0," + newTail;
    lines.push_back(line);
  }
  text = JoinRestTimeLines(lines);
}

// Adds to a computer player's points in one file, under the lock stack. An
// automatic write: kept and made later when another PC holds the file.
bool AddPointsIn(const RestTimeState& s, const std::string& path, const std::string& name,
                 std::int64_t points) {
  if (FileAge(path) < 0) return false;
  // Mark and tail are worked out now and copied into the lambda: a kept write may run after the
  // player or the contest state in s has changed.
  const int mark = s.CurrentContestMark();
  const std::string newTail = FormatIdentityTail(s, 0, "10", name);
  return UpdateLockedCryptOrKeep(path, [=](std::string& text) {
           BookComPoints(text, name, points, mark, newTail);
           return true;
         }) != AutoWrite::Failed;
}

// The stored value after a change: the file's value moved by what changed
// here, kept within the file's range; spending more than the file still
// holds leaves 0.
std::int32_t Moved(std::int64_t inFile, std::int64_t shown, std::int64_t stored) {
  // Loaded 100, shown 70, file now 120: the change is -30 and 90 is stored. With 20 in the file
  // the result would be -10, so 0 is stored.
  const std::int64_t change = shown - stored;
  if (change < 0 && inFile + change < 0) return 0;
  return AddPointsCapped(inFile, change);
}

// The file's text with the change made here booked on the player's line
// (the text as it was when the player has no line); `now` gets the line's
// new values, `found` whether there was a line.
std::string BookSavedChange(const RestTimeState& s, const std::string& text, bool total,
                            std::array<std::int32_t, 17>& now, bool& found) {
  std::vector<std::string> lines = SplitRestTimeLines(text);
  found = false;
  for (std::string& line : lines) {
    std::vector<std::string> f = SplitCommaText(line);
    if (!IsLineOf(f, s.playerName, true)) continue;
    f[kFlagField] = ComposeFlagHex(f[kFlagField], s.CurrentContestMark());
    for (int k = 0; k <= kPointsField; ++k) {
      // s is not touched here; the new values go into now, so a write that fails leaves the
      // difference in place for the next save.
      const FruitData& d = s.fruits[k];
      now[k] = total ? Moved(PointsFromText(f[k]), d.Total, d.TotalStored)
                     : Moved(PointsFromText(f[k]), d.Count, d.CountStored);
      f[k] = Ten(now[k]);
    }
    line = MakeCommaText(f);
    found = true;
    break;
  }
  return JoinRestTimeLines(lines);
}

// After a write: the values shown are what the file holds now.
void TakeSavedValues(RestTimeState& s, bool total, const std::array<std::int32_t, 17>& now) {
  // Shown and stored values become equal, so the next save finds a difference of 0 and does not
  // book the same change twice.
  for (int k = 0; k <= kPointsField; ++k) (total ? s.fruits[k].Total : s.fruits[k].Count) = now[k];
  NoteStoredCounts(s, total);
}

bool SavePointsIn(RestTimeState& s, const std::string& path, std::int64_t& remembered, bool total) {
  const std::int64_t age = FileAge(path);
  // A missing file has age -1 and gets past the guard only when the remembered age is below zero
  // too; it is then treated as empty text.
  if (!DataFileAgeGuard(age, remembered, kRestPointsWhat)) return false;
  // What the player spent or gained in a window of the program.
  const UserAskedWrite asked;
  if (!PushLockedFile(path)) return false;
  std::array<std::int32_t, 17> now{};
  bool found = false;
  // Read after the lock is held, so no other PC's booking falls between reading and writing.
  const std::string text =
      BookSavedChange(s, age >= 0 ? ReadLockedCrypt() : std::string(), total, now, found);
  const bool ok = WriteLockedCrypt(text);
  if (ok) {
    remembered = age;
    if (found) TakeSavedValues(s, total, now);
  }
  PopLockedFile(path);
  return ok;
}

}  // namespace

std::string MakeFlagHex(int registered) { return registered == 1 ? "11" : "10"; }

// The registered bit is kept; the contest bit survives only while the mark has it too. "11" with
// mark 0 becomes "01", and a later mark of 16 does not bring it back. An unreadable flag becomes
// "00".
std::string ComposeFlagHex(const std::string& flag, int mark) {
  const int bits = FlagBits(flag);
  const int v = (bits & 1) | ((bits & 16) && (mark & 16) ? 16 : 0);
  char buf[8];
  std::snprintf(buf, sizeof buf, "%.2X", v);
  return buf;
}

int ContestMarkOf(int contestState) { return contestState == 0 ? 16 : 0; }

// The age is the modification time in nanoseconds, so a larger value is a newer file. -1 stands
// for a missing path or one that is not a regular file.
std::int64_t FileAge(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
  return static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
}

std::string AgeGuardMessage(const std::string& what) { return "データファイルが不正です。\r\n\r\n" + what; }

// Refuses with a notice when the file is older than the one remembered, as after an old copy was
// put back, or is gone (-1). Equal ages pass.
bool DataFileAgeGuard(std::int64_t currentAge, std::int64_t rememberedAge, const std::string& what) {
  if (currentAge >= rememberedAge) return true;
  ShowNotice(AgeGuardMessage(what));
  return false;
}

std::int32_t AddPointsCapped(std::int64_t a, std::int64_t b) {
  // Both amounts fit 32 bits, so the sum cannot overflow 64 bits.
  const std::int64_t sum = a + b;
  if (sum > 1000000000LL) return 1000000000;
  if (sum < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(sum);
}

namespace {
// The identity values of kind 1 (empty when there is nobody to name).
bool RegisteredIdentity(const RestTimeState& s, const std::string& name, std::vector<std::string>& out) {
  // The current player's code comes first; without one, the previous player's identity serves when
  // the names are equal. The order of out is the order of the fields in a line: code, year, class,
  // label, name.
  if (s.playerCode != kNoPlayerCode && !s.playerCode.empty()) {
    out = {s.playerCode, Two(s.schoolYear), Two(s.classIndex), MakeClassLabel(s.schoolYear, s.classIndex),
           name};
    return true;
  }
  if (!s.previousCode.empty() && s.previousCode != kNoPlayerCode && s.previousName == s.playerName) {
    out = {s.previousCode, Two(s.previousYear), Two(s.previousClass),
           MakeClassLabel(s.previousYear, s.previousClass), name};
    return true;
  }
  return false;
}
}  // namespace

std::string FormatIdentityTail(const RestTimeState& s, int kind, const std::string& flag,
                               const std::string& name) {
  std::vector<std::string> f;
  if (kind == 0) {
    f = {ComposeFlagHex(flag, s.CurrentContestMark()), std::string(20, '*'), "**", "**", "****-****", name};
  } else {
    std::vector<std::string> rest;
    if (!RegisteredIdentity(s, name, rest)) return {};
    f.push_back(ComposeFlagHex(flag, s.CurrentContestMark()));
    f.insert(f.end(), rest.begin(), rest.end());
  }
  return MakeCommaText(f);
}

// Differs from FormatIdentityTail when there is nobody to name: the flag has already been added
// and stays, where the other returns an empty string.
void AddIdentityFields(const RestTimeState& s, int kind, const std::string& flag,
                       std::vector<std::string>& list, const std::string& name) {
  list.push_back(ComposeFlagHex(flag, s.CurrentContestMark()));
  std::vector<std::string> rest;
  if (kind == 0)
    rest = {std::string(20, '*'), "**", "**", "****-****", name};
  else if (!RegisteredIdentity(s, name, rest))
    return;
  list.insert(list.end(), rest.begin(), rest.end());
}

std::int64_t GetRestPoints(const RestTimeState& s, const std::string& name) {
  const std::string path = s.ItemFile();
  if (FileAge(path) < 0) return -1;
  for (const std::string& line : SplitRestTimeLines(ReadCryptFile(path))) {
    const std::vector<std::string> f = SplitCommaText(line);
    if (IsLineOf(f, name, false)) return PointsFromText(f[kPointsField]);
  }
  return -1;
}

bool AddRestPoints(const RestTimeState& s, const std::string& name, std::int64_t points) {
  // Spending, or a gain while there is no cumulative file, changes the item file alone; the
  // cumulative points are not lowered here.
  if (points <= 0 || FileAge(s.ItemTotalFile()) < 0) return AddPointsIn(s, s.ItemFile(), name, points);
  // A gain reaches both files as one.
  if (FileAge(s.ItemFile()) < 0) return false;
  const int mark = s.CurrentContestMark();
  const std::string newTail = FormatIdentityTail(s, 0, "10", name);
  return UpdateLockedCryptPairOrKeep(s.ItemFile(), s.ItemTotalFile(),
                                     [=](std::string& item, std::string& total) {
                                       BookComPoints(item, name, points, mark, newTail);
                                       BookComPoints(total, name, points, mark, newTail);
                                       return true;
                                     }) != AutoWrite::Failed;
}

bool AddRestPointsTotal(const RestTimeState& s, const std::string& name, std::int64_t points) {
  return AddPointsIn(s, s.ItemTotalFile(), name, points);
}

bool SaveRestPoints(RestTimeState& s) { return SavePointsIn(s, s.ItemFile(), s.itemFileAge, false); }

bool SaveRestPointsTotal(RestTimeState& s) {
  return SavePointsIn(s, s.ItemTotalFile(), s.itemTotalFileAge, true);
}

bool SaveRestPointsBoth(RestTimeState& s) {
  const std::string paths[2] = {s.ItemFile(), s.ItemTotalFile()};
  std::int64_t* remembered[2] = {&s.itemFileAge, &s.itemTotalFileAge};
  std::int64_t ages[2];
  // Both files are checked before either is written, so a refused age leaves both untouched.
  for (int i = 0; i < 2; ++i) {
    ages[i] = FileAge(paths[i]);
    if (!DataFileAgeGuard(ages[i], *remembered[i], kRestPointsWhat)) return false;
  }
  std::array<std::int32_t, 17> now[2]{};
  bool found[2] = {false, false};
  // What the player spent or gained in a window of the program.
  const UserAskedWrite asked;
  // now and found are read right after this call, so it uses the plain update and not the OrKeep
  // one, whose change may be made later.
  const bool ok = UpdateLockedCryptPair(paths[0], paths[1], [&](std::string& item, std::string& total) {
    std::string* texts[2] = {&item, &total};
    for (int i = 0; i < 2; ++i)
      *texts[i] = BookSavedChange(s, ages[i] >= 0 ? *texts[i] : std::string(), i == 1, now[i], found[i]);
    return true;
  });
  if (!ok) return false;
  for (int i = 0; i < 2; ++i) {
    *remembered[i] = ages[i];
    if (found[i]) TakeSavedValues(s, i == 1, now[i]);
  }
  return true;
}

void NoteStoredCounts(RestTimeState& s, bool total) {
  for (FruitData& d : s.fruits) (total ? d.TotalStored : d.CountStored) = total ? d.Total : d.Count;
}

void LoadRestPoints(RestTimeState& s) {
  for (FruitData& d : s.fruits) d.Count = d.Total = 0;
  for (int which = 0; which < 2; ++which) {
    const std::string path = which == 0 ? s.ItemFile() : s.ItemTotalFile();
    if (FileAge(path) < 0) continue;
    for (const std::string& line : SplitRestTimeLines(ReadCryptFile(path))) {
      const std::vector<std::string> f = SplitCommaText(line);
      if (!IsLineOf(f, s.playerName, true)) continue;
      for (int k = 0; k <= kPointsField; ++k)
        (which == 0 ? s.fruits[k].Count : s.fruits[k].Total) = PointsFromText(f[k]);
      // The limit is read from the item file alone. Without a line there the old value stays,
      // which ResetRewardsForPlayer clears.
      if (which == 0) s.pointsLimitReached = f[kLimitField] == "1";
      break;
    }
  }
  NoteStoredCounts(s, false);
  NoteStoredCounts(s, true);
}

bool IsItemLineOf(const std::vector<std::string>& fields, const std::string& name, bool registered) {
  return IsLineOf(fields, name, registered);
}

std::string TenDigits(std::int64_t value) { return Ten(value); }

// The ages noted here are what the guard compares at the next save, so the folder in s must be
// current. The counts are left alone; LoadRestPoints sets those.
void ResetRewardsForPlayer(RestTimeState& s) {
  s.itemFileAge = FileAge(s.ItemFile());
  s.itemTotalFileAge = FileAge(s.ItemTotalFile());
  s.pointsLimitReached = false;
  s.newsAge = -1;
  s.newsPlayerLine = -1;
  s.newsTitleTag = 0;
}

}  // namespace pm
