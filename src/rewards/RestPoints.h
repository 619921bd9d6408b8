#pragma once
// The rest-time points and item counts of every player, pupil or computer
// player, in the two scrambled item files of the rest-time folder:
// "アイテム.txt" (what a player holds now) and "アイテム_積算.txt" (gains
// only). One 24-field comma line per player: counts of items 1-9 and the
// final item, counts of straights 5-10, the points, the limit flag, then the
// six identity fields (flag, member id, school year, class, class label,
// name). A line is found by its name and by bit 0 of its flag (set for a
// registered player, clear for a computer player); the first match counts.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace pm {

inline constexpr const char* kItemFileName = "アイテム.txt";
inline constexpr const char* kItemTotalFileName = "アイテム_積算.txt";
inline constexpr int kItemLineFields = 24;
inline constexpr int kPointsField = 16;
inline constexpr int kLimitField = 17;
inline constexpr int kFlagField = 18;
inline constexpr int kNameField = 23;

// Two upper-case hexadecimal digits of a new line's flag: "11" for a
// registered player, "10" for a computer player.
std::string MakeFlagHex(int registered);
// The flag of a rewritten line: bit 0 of the flag, plus 16 when both the
// flag and the mark hold bit 4. A flag that is no hexadecimal number counts
// as 0.
std::string ComposeFlagHex(const std::string& flag, int mark);
// 16 while the contest state is ready (0), else 0.
int ContestMarkOf(int contestState);

// One kind of the main window's 17 records (0-8 items 1-9, 9 the final item,
// 10-15 straights 5-10, 16 points).
struct FruitData {
  std::int32_t Count = 0;  // field k of the player's line of the item file
  std::int32_t Total = 0;  // field k of the player's line of the total file
  // What the two files held when they were last read or written here: a
  // save writes the change made since onto what the file holds then (the
  // player may be playing on another PC too).
  std::int32_t CountStored = 0;
  std::int32_t TotalStored = 0;
  std::string Caption;
  std::int32_t Holders = 0;
};

// Who plays, the contest state and the remembered file ages: the rewards'
// share of the main window's state.
struct RestTimeState {
  std::string restTimeFolder;  // ends with "/"
  int contestState = 2;        // 0 ready, 1 error, 2 not taking part

  // The current player ("00000000000000000000" when none is chosen).
  std::string playerCode = "00000000000000000000";
  std::string playerName;  // also the caption of the player button
  int schoolYear = 0;      // school-year index
  int classIndex = 0;      // class index
  // The player before the last change.
  std::string previousCode;
  std::string previousName;
  int previousYear = 0;
  int previousClass = 0;

  // Ages remembered for the age guard (-1: missing at the player change).
  std::int64_t itemFileAge = -1;
  std::int64_t itemTotalFileAge = -1;
  // Field 17 of the player's line as last read or written.
  bool pointsLimitReached = false;
  // An award changed the item files: the world trip reads them again.
  bool tripReloadPending = false;

  std::array<FruitData, 17> fruits{};

  // The news page's cache, forgotten at a player change.
  std::int64_t newsAge = -1;
  int newsPlayerLine = -1;
  int newsTitleTag = 0;

  std::string ItemFile() const { return restTimeFolder + kItemFileName; }
  std::string ItemTotalFile() const { return restTimeFolder + kItemTotalFileName; }
  int CurrentContestMark() const { return ContestMarkOf(contestState); }
};

// A file's age: its modification time in nanoseconds; -1 when missing.
std::int64_t FileAge(const std::string& path);

// The refusal text of the age guard, with the line naming what cannot be
// updated.
std::string AgeGuardMessage(const std::string& what);
inline constexpr const char* kRestPointsWhat = "休み時間ポイントを更新できません。";
// False (with the information beep and the warning box) when the file is
// now younger than the remembered age: replaced by an older copy, or removed
// while it existed.
bool DataFileAgeGuard(std::int64_t currentAge, std::int64_t rememberedAge, const std::string& what);

// The six identity fields as one comma text; kind 0 a computer player, 1
// the registered player. Empty when kind 1 finds neither a current player
// nor a previous one whose name is on the player button.
std::string FormatIdentityTail(const RestTimeState& s, int kind, const std::string& flag,
                               const std::string& name);
// The same six values appended as items (only the flag in the last case).
void AddIdentityFields(const RestTimeState& s, int kind, const std::string& flag,
                       std::vector<std::string>& list, const std::string& name);

// The computer player's points in the item file; -1 when the file or the
// line is missing. Reads without the lock.
std::int64_t GetRestPoints(const RestTimeState& s, const std::string& name);
// Adds a signed amount to the computer player's points (a new line when
// missing; nothing when the file is missing); a gain is added to the total
// file too, both files as one. False when the item file was missing or could
// not be locked.
bool AddRestPoints(const RestTimeState& s, const std::string& name, std::int64_t points);
bool AddRestPointsTotal(const RestTimeState& s, const std::string& name, std::int64_t points);
// Notes the Count (Total) values as what the file holds now (after they
// were read from it, or a change was booked on it).
void NoteStoredCounts(RestTimeState& s, bool total);
// Writes the change of the 17 Count (Total) values since they were read
// (NoteStoredCounts) into the current player's line as the file holds it
// then, under its lock, after the age guard; the values then are what the
// file holds. True when the file was written.
bool SaveRestPoints(RestTimeState& s);
bool SaveRestPointsTotal(RestTimeState& s);
// Both at once, as one (UpdateLockedCryptPair): either both files take the
// change or neither does, also when the process is killed between the two
// writes. True when both were written.
bool SaveRestPointsBoth(RestTimeState& s);

// Loads the 17 Count and Total values from the current player's lines (0
// without a line) and the limit flag, as the items page does.
void LoadRestPoints(RestTimeState& s);

// The rewards' share of a player change: remembers both files' ages and
// forgets the news cache and the news title's tag.
void ResetRewardsForPlayer(RestTimeState& s);

// Line helpers shared by the rewards: whether the fields are the line of
// `name` with bit 0 of the flag as `registered`, and a value as "%.10d".
bool IsItemLineOf(const std::vector<std::string>& fields, const std::string& name, bool registered);
std::string TenDigits(std::int64_t value);

// Sum of two point amounts in 64 bits, capped at 1,000,000,000 and held
// within the 32-bit range below.
std::int32_t AddPointsCapped(std::int64_t a, std::int64_t b);

}  // namespace pm
