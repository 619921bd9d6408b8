/*
 * Converts the glove, bat and ball offsets of two pictures to and from lines of comma text, each a
 * picture name followed by 18 whole numbers. Loading splits the text into lines, parses each one
 * and picks the first match for each team. Saving parses the present text the same way, swaps in
 * or appends the teams' lines and returns the whole text, so lines of other pictures, and lines
 * that do not parse, are carried over. The file functions at the end only wrap this text work with
 * reading and writing.
 */
#include "ballgames/baseball/BaseballPictureAdjust.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <filesystem>
#include <vector>

#include "foundation/datastore/DataFileStore.h"
#include "foundation/text/Fields.h"

namespace pm::baseball {
namespace {
// The size test must come first, because std::equal with three iterators would read past the end
// of a shorter b. The casts are needed since std::tolower is undefined for negative char values.
bool SameName(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// Accepts both LF and CRLF ends. Blank lines at the end are dropped, so an appended line follows
// the last entry directly, while inner blank lines stay: "a\r\n\r\nb\r\n\r\n" gives "a", "" and
// "b".
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(at, end - at);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    at = end + 1;
  }
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  return lines;
}
}  // namespace

// The order is the stored format: 0 to 7 the four glove points as x, y pairs, 8 and 9 the bat, 10
// to 17 the four ball points. OffsetsFromFields must mirror any change here.
std::array<int, 18> OffsetFields(const PictureOffsets& o) {
  std::array<int, 18> f{};
  for (int k = 0; k < 4; ++k) {
    f[static_cast<std::size_t>(2 * k)] = o.glove[static_cast<std::size_t>(k)].x;
    f[static_cast<std::size_t>(2 * k + 1)] = o.glove[static_cast<std::size_t>(k)].y;
    f[static_cast<std::size_t>(10 + 2 * k)] = o.ball[static_cast<std::size_t>(k)].x;
    f[static_cast<std::size_t>(11 + 2 * k)] = o.ball[static_cast<std::size_t>(k)].y;
  }
  f[8] = o.bat.x;
  f[9] = o.bat.y;
  return f;
}

PictureOffsets OffsetsFromFields(const std::array<int, 18>& f) {
  PictureOffsets o;
  for (int k = 0; k < 4; ++k) {
    o.glove[static_cast<std::size_t>(k)] = {f[static_cast<std::size_t>(2 * k)],
                                            f[static_cast<std::size_t>(2 * k + 1)]};
    o.ball[static_cast<std::size_t>(k)] = {f[static_cast<std::size_t>(10 + 2 * k)],
                                           f[static_cast<std::size_t>(11 + 2 * k)]};
  }
  o.bat = {f[8], f[9]};
  return o;
}

std::string PictureAdjustName(const std::string& picturePath, const std::string& pictureFolder) {
  if (picturePath.empty()) return {};
  std::string folder = pictureFolder;
  // The closing slash keeps folder "pics" from matching "pics2/a.bmp"; "Pics/a.bmp" still becomes
  // "a.bmp", as case is ignored. A path outside the folder is returned whole.
  if (!folder.empty() && folder.back() != '/') folder += '/';
  if (!folder.empty() && picturePath.size() > folder.size() &&
      SameName(picturePath.substr(0, folder.size()), folder))
    return picturePath.substr(folder.size());
  return picturePath;
}

// The flag wellFormed is set only once all 18 numbers are read. A line that fails midway may
// already have its name and some fields filled, so callers must test the flag first.
PictureAdjustLine ParsePictureAdjustLine(const std::string& line) {
  PictureAdjustLine parsed;
  const std::vector<std::string> fields = SplitCommaText(line);
  if (fields.size() != 19) return parsed;
  parsed.name = fields[0];
  for (std::size_t i = 1; i < 19; ++i) {
    const std::string& f = fields[i];
    int value = 0;
    const char* begin = f.data();
    // std::from_chars takes a minus sign but no plus sign, so a leading plus is skipped by hand.
    if (!f.empty() && f[0] == '+') ++begin;
    const auto [end, ec] = std::from_chars(begin, f.data() + f.size(), value);
    // Comparing end with the end of the field rejects trailing text such as "12px"; a number too
    // large for int fails through ec.
    if (f.empty() || ec != std::errc() || end != f.data() + f.size()) return parsed;
    parsed.fields[i - 1] = value;
  }
  parsed.wellFormed = true;
  return parsed;
}

std::string MakePictureAdjustLine(const std::string& name, const PictureOffsets& offsets) {
  std::vector<std::string> fields{name};
  for (int v : OffsetFields(offsets)) fields.push_back(std::to_string(v));
  return MakeCommaText(fields);
}

std::array<PictureOffsets, 2> LoadPictureAdjust(const std::string& text,
                                                const std::array<std::string, 2>& names) {
  std::array<PictureOffsets, 2> offsets{};
  std::array<bool, 2> found{};
  for (const std::string& line : Lines(text)) {
    const PictureAdjustLine parsed = ParsePictureAdjustLine(line);
    if (!parsed.wellFormed) continue;
    // Both teams are tested against each line, so two teams with the same picture both get its
    // offsets. The first matching line wins, and a team without one keeps zero-initialised or
    // default offsets.
    for (std::size_t t = 0; t < 2; ++t)
      if (!found[t] && SameName(parsed.name, names[t])) {
        offsets[t] = OffsetsFromFields(parsed.fields);
        found[t] = true;
      }
  }
  return offsets;
}

std::string SavePictureAdjust(const std::string& text, const std::array<std::string, 2>& names,
                              const std::array<PictureOffsets, 2>& offsets) {
  std::vector<std::string> lines = Lines(text);
  for (std::size_t t = 0; t < 2; ++t) {
    const std::string line = MakePictureAdjustLine(names[t], offsets[t]);
    bool replaced = false;
    for (std::string& existing : lines) {
      const PictureAdjustLine parsed = ParsePictureAdjustLine(existing);
      // Replaces the first well-formed match, the same line that loading would pick.
      if (parsed.wellFormed && SameName(parsed.name, names[t])) {
        existing = line;
        replaced = true;
        break;
      }
    }
    if (!replaced) lines.push_back(line);
  }
  std::string out;
  for (const std::string& line : lines) out += line + "\r\n";
  return out;
}

std::array<PictureOffsets, 2> LoadPictureAdjustFile(const std::string& path,
                                                    const std::array<std::string, 2>& names) {
  std::error_code ec;
  // With the error code overload a missing or unreadable path gives false instead of throwing, and
  // the default offsets are returned.
  if (!std::filesystem::is_regular_file(std::filesystem::path(path), ec)) return {};
  return LoadPictureAdjust(ReadRawFile(path), names);
}

bool SavePictureAdjustFile(const std::string& path, const std::array<std::string, 2>& names,
                           const std::array<PictureOffsets, 2>& offsets) {
  std::error_code ec;
  const std::string text =
      std::filesystem::is_regular_file(std::filesystem::path(path), ec) ? ReadRawFile(path) : std::string();
  return WriteRawFile(path, SavePictureAdjust(text, names, offsets));
}

}  // namespace pm::baseball
