#pragma once
// The goal replays of the soccer window: the ring of the last 120 frames of
// play, and the replay file with its goal scenes (one reader, one writer),
// the ring files' names, the index file and the display name. The match
// records and plays the ring (SoccerReplay.cpp); the window and pelmora-dev
// read and write the files.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pm::soccer {

// One entry of a frame: a player (entries 0-6 team 0, 7-13 team 1) or the
// ball (entry 14).
struct ReplayEntry {
  std::int16_t X = 0, Y = 0, Speed = 0;
  std::uint8_t State = 0, Flags = 0;
  friend bool operator==(const ReplayEntry&, const ReplayEntry&) = default;
};
using ReplayFrame = std::array<ReplayEntry, 15>;
inline constexpr int kReplayFrames = 120;
inline constexpr int kReplayEntryBytes = 8;
inline constexpr int kReplayFrameBytes = 15 * kReplayEntryBytes;
inline constexpr int kReplayHeaderBytes = 65;

// Ball entry bits.
enum ReplayBallBits : std::uint8_t {
  rbHeightMask = 0x03,
  rbFast = 0x10,
  rbRaised = 0x20,
  rbThroughBall = 0x40,
  rbTrailStart = 0x80,
};
enum ReplayBallFlags : std::uint8_t {
  rfTrap0 = 0x01,
  rfTrap1 = 0x02,
  rfPowerShotFlying = 0x04,
  rfSetPieceEnd = 0x08,
  rfPenalty = 0x10,
  rfFoul = 0x20,
  rfOffside = 0x40,
};

struct ReplayRing {
  std::array<ReplayFrame, kReplayFrames> frames{};
  int Cursor = 0;
  int End = 0;
  int Start = 0;
  int StepCount = 0;
  int FrameHoldTicks = -1;
  void Reset() { Cursor = End = Start = StepCount = 0, FrameHoldTicks = -1; }
};

// The header: the manual-play byte and the first 8 counters of each team.
struct ReplayHeader {
  std::uint8_t manual = 1;
  std::array<std::array<std::int32_t, 8>, 2> stats{};
  friend bool operator==(const ReplayHeader&, const ReplayHeader&) = default;
};

// One goal scene; the texts are the file's CP932 bytes.
struct ReplayScene {
  std::int32_t goalClock = 0;
  std::int32_t addedMinutes = 0;
  std::string clockBytes;  // written NUL-padded to 7 bytes
  std::string entryBytes;  // written blank-padded and cut to 10 bytes
  std::uint8_t extraPeriod = 0;
  std::vector<ReplayFrame> frames;
  friend bool operator==(const ReplayScene&, const ReplayScene&) = default;
};

std::string WriteReplayHeader(const ReplayHeader& header);
std::string WriteReplayScene(const ReplayScene& scene);

// A read of a replay file (or the stream of a match).
struct ReplayRead {
  // True when a scene was read (or the file ended inside the counters);
  // false when there was no scene or a read failed.
  bool ok = false;
  bool hasManualByte = false;
  bool headerComplete = false;
  ReplayHeader header;
  std::vector<ReplayScene> scenes;
};
// Reads the header and the scenes up to and including `lastScene` (-1: all).
// A scene whose frame count lies outside 0-120 makes the read fail.
ReplayRead ReadReplayFile(std::string_view bytes, int lastScene = -1);

// The clock text and the entry as the program shows them (UTF-8, trimmed).
std::string SceneClockText(const ReplayScene& scene);
std::string SceneEntryText(const ReplayScene& scene);
// The entry of a goal list (UTF-8) as the file's 10 bytes: CP932, padded
// with blanks, cut at 10 bytes even inside a character.
std::string EntryBytes(const std::string& entry);
std::string ClockBytes(const std::string& clockText);

// File names in the replay folder.
inline constexpr const char* kReplayIndexName = "過去リプレイ_Index.txt";
// The name part of a ring file: player + "_" + goals "a-b", the player's
// characters that a file name may not hold replaced by "－".
std::string ReplayNamePart(const std::string& player, int goals0, int goals1);
std::string SafeReplayName(const std::string& name);
// "過去リプレイNN_<name part>.pms".
std::string RingFileName(int slot, const std::string& namePart);
// The display name of a replay file name (folder and extension removed).
std::string BuildReplayDisplayName(const std::string& fileName, int slot);

// The index file: the latest slot and its name part; `valid` false for a
// missing file, a slot outside 0-29 or a name with a path separator.
struct ReplayIndex {
  bool valid = false;
  int slot = 0;
  std::string namePart;
};
ReplayIndex ParseReplayIndex(const std::string& text);
std::string WriteReplayIndexText(int slot, const std::string& namePart);

// Deletes the ring files of a slot in the folder: only names that begin
// with "過去リプレイNN_" and end in ".pms".
void DeleteReplaySlot(const std::string& folder, int slot);
// The first file of the folder (no subfolders) whose name begins with the
// ring prefix of the slot, or "".
std::string FindRingFile(const std::string& folder, int slot);

// What a decided match leaves behind: the stream's header rewritten, the
// next slot's old files deleted, the ring file and the index written.
// Returns the new slot, or -1 when the file could not be written.
int SaveGoalReplay(const std::string& folder, std::string& stream, const ReplayHeader& finalHeader,
                   const std::string& player, int goals0, int goals1, int previousSlot);

}  // namespace pm::soccer
