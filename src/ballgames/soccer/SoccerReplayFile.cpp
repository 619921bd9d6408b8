/*
 * Turns goal replays into bytes and back, and looks after the ring of 30 numbered replay files
 * with their index. The stream is one header followed by scenes, each with its own frame count, so
 * the reader goes through it from the front until the bytes or the wanted scenes run out. Saving
 * rewrites the header in place, clears the next slot, and writes the ring file before the index.
 * The texts inside the stream are CP932, while callers work with UTF-8, and conversion happens in
 * the text helpers.
 */
#include "ballgames/soccer/SoccerReplayFile.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "foundation/datastore/DataFileStore.h"
#include "foundation/services/FileNameRules.h"
#include "foundation/text/Cp932.h"

namespace pm::soccer {
namespace fs = std::filesystem;
namespace {
// Writes the low byte first, through an unsigned value so that negative numbers shift cleanly.
// 5400 becomes 18 15 00 00 in hex.
void PutInt32(std::string& out, std::int32_t v) {
  const auto u = static_cast<std::uint32_t>(v);
  for (int shift = 0; shift < 32; shift += 8) out += static_cast<char>((u >> shift) & 0xFF);
}
void PutInt16(std::string& out, std::int16_t v) {
  const auto u = static_cast<std::uint16_t>(v);
  out += static_cast<char>(u & 0xFF);
  out += static_cast<char>(u >> 8);
}

// Reads little-endian values from the front of a byte view.
class ByteReader {
 public:
  // Keeps only a view, so the bytes must outlive the reader.
  explicit ByteReader(std::string_view bytes) : bytes_(bytes) {}
  bool AtEnd() const { return at_ >= bytes_.size(); }
  std::size_t Left() const { return bytes_.size() - at_; }
  // Like the other reads, checks the remaining length first; on failure it returns false and
  // leaves both the position and the target untouched.
  bool Int32(std::int32_t& v) {
    if (Left() < 4) return false;
    std::uint32_t u = 0;
    for (int i = 0; i < 4; ++i)
      u |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes_[at_ + i])) << (8 * i);
    v = static_cast<std::int32_t>(u);
    at_ += 4;
    return true;
  }
  bool Int16(std::int16_t& v) {
    if (Left() < 2) return false;
    const auto u = static_cast<std::uint16_t>(static_cast<unsigned char>(bytes_[at_]) |
                                              (static_cast<unsigned char>(bytes_[at_ + 1]) << 8));
    v = static_cast<std::int16_t>(u);
    at_ += 2;
    return true;
  }
  bool Byte(std::uint8_t& v) {
    if (Left() < 1) return false;
    v = static_cast<std::uint8_t>(bytes_[at_++]);
    return true;
  }
  bool Bytes(std::size_t n, std::string& out) {
    if (Left() < n) return false;
    out.assign(bytes_.substr(at_, n));
    at_ += n;
    return true;
  }

 private:
  std::string_view bytes_;
  std::size_t at_ = 0;
};

// Trims blanks and control characters at both ends of CP932 bytes, drops a
// lead byte left alone by a cut, and converts to UTF-8.
std::string TrimmedText(std::string bytes) {
  while (!bytes.empty() && static_cast<unsigned char>(bytes.back()) <= 0x20) bytes.pop_back();
  // Comparing with 0x20 also removes the NUL padding of the clock field. CP932 trail bytes start
  // at 0x40, so trimming from the back cannot take half a character.
  std::size_t first = 0;
  while (first < bytes.size() && static_cast<unsigned char>(bytes[first]) <= 0x20) ++first;
  bytes.erase(0, first);
  // A double-byte character cut in half at the end is not shown.
  std::size_t i = 0;
  std::string whole;
  while (i < bytes.size()) {
    const auto c = static_cast<unsigned char>(bytes[i]);
    // Walks from the front because a byte in the middle does not tell whether it is a lead or a
    // trail byte. A lead byte at the very end makes i + len run past the size and ends the walk.
    const std::size_t len = IsSjisLeadByte(c) ? 2 : 1;
    if (i + len > bytes.size()) break;
    whole.append(bytes, i, len);
    i += len;
  }
  return Cp932ToUtf8(whole);
}

bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }
bool EndsWith(std::string_view s, std::string_view suffix) {
  return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}
// Brings any slot into 0 to 29, negative ones too: 30 gives 00 and -1 gives 29. The closing
// underscore is part of what the delete and find functions match.
std::string RingPrefix(int slot) {
  char text[8];
  std::snprintf(text, sizeof text, "%02d", ((slot % 30) + 30) % 30);
  return std::string("過去リプレイ") + text + "_";
}
}  // namespace

// One byte and 16 counters of 4 bytes make 65 bytes, equal to kReplayHeaderBytes. SaveGoalReplay
// depends on this fixed length.
std::string WriteReplayHeader(const ReplayHeader& header) {
  std::string out(1, static_cast<char>(header.manual));
  for (const auto& team : header.stats)
    for (std::int32_t v : team) PutInt32(out, v);
  return out;
}

// The fixed part takes 30 bytes: 4 + 4 + 7 + 10 + 1 + 4. Each frame adds 120, so a scene with a
// full ring is 14430 bytes long. Field order and widths must match ReadReplayFile.
std::string WriteReplayScene(const ReplayScene& scene) {
  std::string out;
  PutInt32(out, scene.goalClock);
  PutInt32(out, scene.addedMinutes);
  // Cut first and padded second, so the field is exactly 7 bytes for short and long texts alike;
  // the entry below follows the same pattern with 10.
  std::string clock = scene.clockBytes.substr(0, 7);
  clock.resize(7, '\0');
  out += clock;
  std::string entry = scene.entryBytes.substr(0, 10);
  entry.resize(10, ' ');
  out += entry;
  out += static_cast<char>(scene.extraPeriod);
  PutInt32(out, static_cast<std::int32_t>(scene.frames.size()));
  for (const ReplayFrame& frame : scene.frames)
    for (const ReplayEntry& e : frame) {
      PutInt16(out, e.X);
      PutInt16(out, e.Y);
      PutInt16(out, e.Speed);
      out += static_cast<char>(e.State);
      out += static_cast<char>(e.Flags);
    }
  return out;
}

ReplayRead ReadReplayFile(std::string_view bytes, int lastScene) {
  ReplayRead r;
  ByteReader in(bytes);
  // An empty stream returns with ok still false.
  if (in.AtEnd()) return r;
  r.hasManualByte = in.Byte(r.header.manual);
  for (auto& team : r.header.stats)
    for (std::int32_t& v : team)
      if (!in.Int32(v)) {
        // A file that ends inside its counters counts as read.
        r.ok = true;
        return r;
      }
  r.headerComplete = true;
  while (!in.AtEnd()) {
    ReplayScene s;
    std::int32_t n = 0;
    // The && chain reads the fields in file order and stops at the first that is missing. Scenes
    // completed earlier stay in the result although ok is false.
    if (!in.Int32(s.goalClock) || !in.Int32(s.addedMinutes) || !in.Bytes(7, s.clockBytes) ||
        !in.Bytes(10, s.entryBytes) || !in.Byte(s.extraPeriod) || !in.Int32(n)) {
      r.ok = false;
      return r;
    }
    // A frame count the ring cannot hold makes the file unreadable.
    if (n < 0 || n > kReplayFrames || in.Left() < static_cast<std::size_t>(n) * kReplayFrameBytes) {
      r.ok = false;
      return r;
    }
    // The length check above covers all n frames, so the reads below cannot run short and their
    // results are not tested.
    s.frames.resize(static_cast<std::size_t>(n));
    for (ReplayFrame& frame : s.frames)
      for (ReplayEntry& e : frame) {
        in.Int16(e.X);
        in.Int16(e.Y);
        in.Int16(e.Speed);
        in.Byte(e.State);
        in.Byte(e.Flags);
      }
    r.scenes.push_back(std::move(s));
    // lastScene counts from 0: with 0 the loop stops after one scene. A file with fewer scenes
    // than asked for still reads as ok.
    if (lastScene >= 0 && static_cast<int>(r.scenes.size()) > lastScene) break;
  }
  // A complete header with no scene behind it is not ok.
  r.ok = !r.scenes.empty();
  return r;
}

std::string SceneClockText(const ReplayScene& scene) { return TrimmedText(scene.clockBytes); }
std::string SceneEntryText(const ReplayScene& scene) { return TrimmedText(scene.entryBytes); }

// Ten blanks are added before the cut, so even an empty entry yields the full 10 bytes.
std::string EntryBytes(const std::string& entry) {
  std::string bytes = Utf8ToCp932(entry) + std::string(10, ' ');
  return bytes.substr(0, 10);
}

std::string ClockBytes(const std::string& clockText) {
  std::string bytes = Utf8ToCp932(clockText).substr(0, 7);
  bytes.resize(7, '\0');
  return bytes;
}

std::string SafeReplayName(const std::string& name) {
  std::string out;
  const std::string_view forbidden(kForbiddenFileNameChars);
  // The byte is taken as unsigned, otherwise UTF-8 bytes from 0x80 up could compare as less than
  // 0x20 and be replaced.
  for (unsigned char c : name) {
    if (c < 0x20 || c == 0x7F || forbidden.find(static_cast<char>(c)) != std::string_view::npos)
      out += "－";
    else
      out += static_cast<char>(c);
  }
  return out;
}

std::string ReplayNamePart(const std::string& player, int goals0, int goals1) {
  return SafeReplayName(player) + "_" + std::to_string(goals0) + "-" + std::to_string(goals1);
}

std::string RingFileName(int slot, const std::string& namePart) {
  return RingPrefix(slot) + namePart + ".pms";
}

// Strips folder, extension, ring prefix and first underscore, then turns the next underscore into
// a blank. For slot 5, "過去リプレイ05_AB_3-1.pms" becomes "AB 3-1". The prefix goes only when its
// number equals the slot given.
std::string BuildReplayDisplayName(const std::string& fileName, int slot) {
  std::string name = fileName;
  const std::size_t slash = name.find_last_of("/\\");
  if (slash != std::string::npos) name.erase(0, slash + 1);
  const std::size_t dot = name.find_last_of('.');
  if (dot != std::string::npos) name.erase(dot);
  char digits[8];
  std::snprintf(digits, sizeof digits, "%02d", slot);
  const std::string ring = std::string("過去リプレイ") + digits;
  if (const std::size_t at = name.find(ring); at != std::string::npos) name.erase(at, ring.size());
  if (const std::size_t at = name.find('_'); at != std::string::npos) {
    name.erase(at, 1);
    if (const std::size_t next = name.find('_', at); next != std::string::npos) name[next] = ' ';
  }
  return name;
}

// Takes the slot from the first line and the name part from the second; later lines are ignored.
// The result stays invalid until both have passed the checks.
ReplayIndex ParseReplayIndex(const std::string& text) {
  ReplayIndex index;
  const std::size_t eol = text.find('\n');
  std::string first = text.substr(0, eol);
  std::string second = eol == std::string::npos ? "" : text.substr(eol + 1);
  const auto chop = [](std::string& s) {
    // Removes the carriage return that WriteReplayIndexText puts before each line feed.
    if (const std::size_t e = s.find('\n'); e != std::string::npos) s.erase(e);
    while (!s.empty() && (s.back() == '\r' || s.back() == ' ')) s.pop_back();
  };
  chop(first);
  chop(second);
  int slot = 0;
  try {
    std::size_t used = 0;
    slot = std::stoi(first, &used);
    // Text that is no number, or has something after the number such as "12x", counts as slot 0.
    // The index is then still valid if its name part is.
    if (used != first.size()) slot = 0;
  } catch (...) {
    slot = 0;
  }
  // A slot outside the ring or a name that would lead out of the folder is
  // not taken.
  if (slot < 0 || slot > 29 || second.find_first_of("/\\") != std::string::npos || second.empty())
    return index;
  index.valid = true;
  index.slot = slot;
  index.namePart = second;
  return index;
}

std::string WriteReplayIndexText(int slot, const std::string& namePart) {
  return std::to_string(slot) + "\r\n" + namePart + "\r\n";
}

// The name part differs from match to match, so the slot is found by its prefix and every matching
// file goes. A folder that cannot be opened gives an empty loop.
void DeleteReplaySlot(const std::string& folder, int slot) {
  std::error_code ec;
  const std::string prefix = RingPrefix(slot);
  for (const fs::directory_entry& entry : fs::directory_iterator(fs::path(folder), ec)) {
    if (!entry.is_regular_file(ec)) continue;
    const std::string name = entry.path().filename().string();
    if (StartsWith(name, prefix) && EndsWith(name, ".pms")) fs::remove(entry.path(), ec);
  }
}

// The extension is compared in lower case, so ".PMS" is found too. Directory order is unspecified,
// so with several matches any of them may be returned.
std::string FindRingFile(const std::string& folder, int slot) {
  std::error_code ec;
  const std::string prefix = RingPrefix(slot);
  for (const fs::directory_entry& entry : fs::directory_iterator(fs::path(folder), ec)) {
    if (!entry.is_regular_file(ec)) continue;
    const std::string name = entry.path().filename().string();
    std::string lower = name;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (StartsWith(name, prefix) && EndsWith(lower, ".pms")) return entry.path().string();
  }
  return {};
}

int SaveGoalReplay(const std::string& folder, std::string& stream, const ReplayHeader& finalHeader,
                   const std::string& player, int goals0, int goals1, int previousSlot) {
  const std::string header = WriteReplayHeader(finalHeader);
  // The counters have moved on since the first goal was recorded, so the final header replaces the
  // old one in the caller's stream. Both have the same length, so the scenes behind it keep their
  // place.
  if (stream.size() >= header.size())
    stream.replace(0, header.size(), header);
  else
    stream = header;
  // After slot 29 comes slot 0 again, and a previous slot of -1 also starts at 0.
  const int slot = (previousSlot + 1) % 30;
  const std::string namePart = ReplayNamePart(player, goals0, goals1);
  DeleteReplaySlot(folder, slot);
  const std::string path = folder + "/" + RingFileName(slot, namePart);
  // Returning here leaves the index as it was, so it does not name a file that failed to be
  // written.
  if (!WriteRawBytes(path, stream)) return -1;
  WriteRawFile(folder + "/" + kReplayIndexName, WriteReplayIndexText(slot, namePart));
  return slot;
}

}  // namespace pm::soccer
