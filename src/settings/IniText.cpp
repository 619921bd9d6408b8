/*
 * Parses INI bytes into a list of lines, looks keys up in it, edits it and joins it back into
 * bytes. FromBytes sends each line through MakeLine, which stores its kind and folded name;
 * FindSection, SectionEnd and FindKey work on these stored names alone, and the readers and
 * writers are built on those three. Line indexes are the shared currency, and an insert or erase
 * makes earlier ones stale. The functions in namespace ini sit on top: they turn the text of a
 * value into integers, flags, decimals and list fields and supply fallbacks.
 */
#include "settings/IniText.h"

#include <QString>
#include <charconv>
#include <cstdlib>
#include <limits>

#include "foundation/text/Cp932.h"
#include "foundation/text/Fields.h"

namespace pm {
namespace {

constexpr std::size_t npos = std::string::npos;

// The result is a view into the argument and lives no longer than it. Trimming raw CP932 bytes
// cannot cut a character in half, because trail bytes start at 0x40, above blank and tab. A
// full-width blank is kept.
std::string_view TrimView(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// A name as the file holds it, ready for comparing: trimmed of blanks and
// case-folded.
QString FoldedFileName(std::string_view cp932Name) {
  return QString::fromStdString(Cp932ToUtf8(TrimView(cp932Name))).toCaseFolded();
}

// A name the program asks for, ready for comparing with FoldedFileName.
QString FoldedAskedName(std::string_view utf8Name) {
  return QString::fromUtf8(utf8Name.data(), static_cast<qsizetype>(utf8Name.size())).trimmed().toCaseFolded();
}

bool SameName(std::string_view cp932Name, std::string_view utf8Name) {
  return FoldedFileName(cp932Name) == FoldedAskedName(utf8Name);
}

// The name of a section header line, or nothing for any other line.
std::optional<std::string_view> HeaderName(std::string_view line) {
  std::string_view t = TrimView(line);
  // Blanks before "[" are allowed, since the trimmed text is tested.
  if (t.empty() || t.front() != '[') return std::nullopt;
  // The closing bracket is a one-byte character; skip the trail bytes of
  // two-byte characters so that a trail byte 0x5D is not taken for it.
  for (std::size_t i = 1; i < t.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(t[i]);
    // For example "ゾ" is 0x83 0x5D in CP932; without the skip its second byte would end the name.
    if (IsSjisLeadByte(c)) {
      ++i;
      continue;
    }
    if (c == ']') return t.substr(1, i - 1);
  }
  // A header without its "]" still counts: "[abc" has the name "abc".
  return t.substr(1);
}

// The position of the first "=" of a key line that is not a trail byte.
std::size_t EqualsAt(std::string_view line) {
  for (std::size_t i = 0; i < line.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(line[i]);
    if (IsSjisLeadByte(c)) {
      ++i;
      continue;
    }
    if (c == '=') return i;
  }
  return npos;
}

// Cuts CP932 bytes to at most max bytes without splitting a two-byte character.
std::string_view CutSjis(std::string_view s, std::size_t max) {
  if (s.size() <= max) return s;
  std::size_t i = 0;
  while (i < max) {
    std::size_t n = IsSjisLeadByte(static_cast<unsigned char>(s[i])) ? 2 : 1;
    // A two-byte character that would cross the limit is left out whole. With max 2047 and only
    // two-byte characters, the cut falls at 2046 bytes.
    if (i + n > max) break;
    i += n;
  }
  return s.substr(0, i);
}

}  // namespace

// Kind and name are derived here once, so a line whose name changes must be made anew through this
// method. The header test comes first: "[a=b]" is a header, not a key. There is no comment syntax,
// so ";a=1" is a key line named ";a".
IniText::Line IniText::MakeLine(std::string bytes, std::string end) {
  Line line{std::move(bytes), std::move(end)};
  if (const auto header = HeaderName(line.bytes)) {
    line.kind = Kind::Header;
    line.name = FoldedFileName(*header);
  } else if (const std::size_t eq = EqualsAt(line.bytes); eq != npos) {
    line.kind = Kind::Key;
    line.name = FoldedFileName(std::string_view(line.bytes).substr(0, eq));
  }
  return line;
}

IniText IniText::FromBytes(std::string_view cp932) {
  IniText ini;
  std::size_t pos = 0;
  while (pos < cp932.size()) {
    std::size_t nl = cp932.find('\n', pos);
    if (nl == npos) {
      ini.lines_.push_back(MakeLine(std::string(cp932.substr(pos)), std::string()));
      pos = cp932.size();
    } else {
      std::size_t end = nl;
      // The "\r" goes into the line end rather than the bytes: "a=1\r\n" is kept as "a=1" and
      // "\r\n". ToBytes can then give back the input byte for byte, even with mixed line ends.
      if (end > pos && cp932[end - 1] == '\r') --end;
      ini.lines_.push_back(
          MakeLine(std::string(cp932.substr(pos, end - pos)), std::string(cp932.substr(end, nl + 1 - end))));
      pos = nl + 1;
    }
  }
  return ini;
}

std::string IniText::ToBytes() const {
  std::string out;
  for (const Line& l : lines_) out += l.bytes + l.end;
  return out;
}

// The first header of that name wins, so Value and KeyLines do not see the lines of a later
// section with the same name.
std::size_t IniText::FindSection(std::string_view section) const {
  const QString asked = FoldedAskedName(section);
  for (std::size_t i = 0; i < lines_.size(); ++i)
    if (lines_[i].kind == Kind::Header && lines_[i].name == asked) return i;
  return npos;
}

std::size_t IniText::SectionEnd(std::size_t header) const {
  std::size_t i = header + 1;
  while (i < lines_.size() && lines_[i].kind != Kind::Header) ++i;
  return i;
}

std::size_t IniText::FindKey(std::size_t header, std::string_view key) const {
  const QString asked = FoldedAskedName(key);
  const std::size_t end = SectionEnd(header);
  for (std::size_t i = header + 1; i < end; ++i)
    if (lines_[i].kind == Kind::Key && lines_[i].name == asked) return i;
  return npos;
}

bool IniText::HasSection(std::string_view section) const { return FindSection(section) != npos; }

std::vector<std::string> IniText::Sections() const {
  std::vector<std::string> out;
  for (const Line& l : lines_) {
    auto name = HeaderName(l.bytes);
    if (!name) continue;
    std::string utf8 = Cp932ToUtf8(TrimView(*name));
    bool seen = false;
    // SameName wants CP932 on its left side, hence the conversion back of a name already listed.
    for (const auto& s : out) seen = seen || SameName(Utf8ToCp932(s), utf8);
    if (!seen) out.push_back(utf8);
  }
  return out;
}

// A repeated key is listed each time it occurs, whereas Value gives its first line alone. Lines
// without "=" or without a name before it are left out.
std::vector<std::pair<std::string, std::string>> IniText::KeyLines(std::string_view section) const {
  std::vector<std::pair<std::string, std::string>> out;
  const std::size_t header = FindSection(section);
  if (header == npos) return out;
  const std::size_t end = SectionEnd(header);
  for (std::size_t i = header + 1; i < end; ++i) {
    std::string_view b = lines_[i].bytes;
    std::size_t eq = EqualsAt(b);
    if (eq == npos) continue;
    std::string_view key = TrimView(b.substr(0, eq));
    if (key.empty()) continue;
    out.emplace_back(Cp932ToUtf8(key), Cp932ToUtf8(CutSjis(TrimView(b.substr(eq + 1)), kMaxValueBytes)));
  }
  return out;
}

std::optional<std::string> IniText::Value(std::string_view section, std::string_view key) const {
  const std::size_t header = FindSection(section);
  if (header == npos) return std::nullopt;
  const std::size_t i = FindKey(header, key);
  if (i == npos) return std::nullopt;
  std::string_view b = lines_[i].bytes;
  // Trimmed first and cut afterwards, so blanks in front do not use up the byte limit. "key="
  // gives an empty text, not nothing, and so does not lead ReadString to its fallback.
  return Cp932ToUtf8(CutSjis(TrimView(b.substr(EqualsAt(b) + 1)), kMaxValueBytes));
}

// The value is stored untrimmed and becomes part of one Line, so it must not contain a line break.
// Callers pass UTF-8; the conversion to CP932 happens here.
void IniText::WriteString(std::string_view section, std::string_view key, std::string_view value) {
  const std::string keyBytes = Utf8ToCp932(ini::Trim(key));
  const std::string valueBytes = Utf8ToCp932(value);
  std::size_t header = FindSection(section);
  if (header == npos) {
    // A last line without an end would otherwise run together with the new header.
    if (!lines_.empty() && lines_.back().end.empty()) lines_.back().end = "\r\n";
    lines_.push_back(MakeLine("[" + Utf8ToCp932(ini::Trim(section)) + "]", "\r\n"));
    lines_.push_back(MakeLine(keyBytes + "=" + valueBytes, "\r\n"));
    return;
  }
  std::size_t i = FindKey(header, key);
  if (i != npos) {
    // Keep the key as it is written in the file; replace only the value (the
    // line's name stays).
    std::string& b = lines_[i].bytes;
    // Everything up to and including "=" stays, with the key's own spelling and blanks; whatever
    // followed it is replaced.
    b = b.substr(0, EqualsAt(b) + 1) + valueBytes;
    return;
  }
  // A new key goes after the last line of the section that is not blank.
  std::size_t at = SectionEnd(header);
  while (at > header + 1 && TrimView(lines_[at - 1].bytes).empty()) --at;
  // at - 1 is at least the header's index. With "[A]", "x=1", a blank line and "[B]", at goes from
  // 3 to 2 and the new key lands before the blank line.
  if (lines_[at - 1].end.empty()) lines_[at - 1].end = "\r\n";
  lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at),
                MakeLine(keyBytes + "=" + valueBytes, "\r\n"));
}

// One line is removed per call. If the key is repeated, its next line becomes the one that Value
// finds.
bool IniText::DeleteKey(std::string_view section, std::string_view key) {
  const std::size_t header = FindSection(section);
  if (header == npos) return false;
  const std::size_t i = FindKey(header, key);
  if (i == npos) return false;
  lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(i));
  return true;
}

bool IniText::EraseSection(std::string_view section) {
  bool erased = false;
  // The search starts again after each erase because the indexes have shifted. Each pass removes a
  // header, so the loop ends.
  for (std::size_t header = FindSection(section); header != npos; header = FindSection(section)) {
    lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(header),
                 lines_.begin() + static_cast<std::ptrdiff_t>(SectionEnd(header)));
    erased = true;
  }
  return erased;
}

namespace ini {

std::string Trim(std::string_view text) { return std::string(TrimView(text)); }

std::optional<int> ParseInteger(std::string_view text) {
  std::string_view t = TrimView(text);
  int base = 10;
  bool negative = false;
  // "0x" alone is too short for this branch and fails below as a decimal. A sign is accepted
  // before decimal digits but not before "0x" or "$".
  if (t.size() > 2 && t[0] == '0' && (t[1] == 'x' || t[1] == 'X')) {
    base = 16;
    t.remove_prefix(2);
  } else if (!t.empty() && t.front() == '$') {
    base = 16;
    t.remove_prefix(1);
  } else if (!t.empty() && (t.front() == '-' || t.front() == '+')) {
    negative = t.front() == '-';
    t.remove_prefix(1);
  }
  if (t.empty()) return std::nullopt;
  unsigned long long v = 0;
  auto [ptr, ec] = std::from_chars(t.data(), t.data() + t.size(), v, base);
  // The whole text must be digits, so "12a" gives nothing. A second sign as in "--5" fails too,
  // since an unsigned from_chars takes no minus.
  if (ec != std::errc() || ptr != t.data() + t.size()) return std::nullopt;
  if (base == 16) {
    // Up to eight hexadecimal digits, taken as a 32-bit pattern.
    if (v > 0xFFFFFFFFull) return std::nullopt;
    // "0xFFFFFFFF" therefore reads as -1, and "$10" as 16.
    return static_cast<int>(static_cast<std::uint32_t>(v));
  }
  if (negative) {
    if (v > 2147483648ull) return std::nullopt;
    // Negated as long long, because 2147483648 does not fit an int before the sign is applied.
    return static_cast<int>(-static_cast<long long>(v));
  }
  if (v > 2147483647ull) return std::nullopt;
  return static_cast<int>(v);
}

std::optional<double> ParseDecimal(std::string_view text) {
  std::string t = Trim(text);
  if (t.empty()) return std::nullopt;
  char* end = nullptr;
  // strtod also takes forms such as "1e3", and its decimal point follows the C locale in force.
  double v = std::strtod(t.c_str(), &end);
  if (end != t.c_str() + t.size()) return std::nullopt;
  return v;
}

std::string ReadString(const IniText& ini, std::string_view section, std::string_view key,
                       std::string_view fallback) {
  auto v = ini.Value(section, key);
  return v ? *v : std::string(fallback);
}

int ReadInteger(const IniText& ini, std::string_view section, std::string_view key, int fallback) {
  auto v = ini.Value(section, key);
  if (!v) return fallback;
  auto n = ParseInteger(*v);
  // The fallback serves both a missing key and a value that is no integer.
  return n ? *n : fallback;
}

bool ReadFlag(const IniText& ini, std::string_view section, std::string_view key, bool fallback) {
  return ReadInteger(ini, section, key, fallback ? 1 : 0) != 0;
}

void WriteInteger(IniText& ini, std::string_view section, std::string_view key, long long value) {
  ini.WriteString(section, key, std::to_string(value));
}

void WriteFlag(IniText& ini, std::string_view section, std::string_view key, bool value) {
  ini.WriteString(section, key, value ? "1" : "0");
}

std::vector<std::string> SplitList(std::string_view text) {
  if (text.empty()) return {std::string()};
  return SplitFields(',', text);
}

std::string ListField(const std::vector<std::string>& fields, std::size_t i) {
  return i < fields.size() ? Trim(fields[i]) : std::string();
}

int ListInteger(const std::vector<std::string>& fields, std::size_t i) {
  auto n = ParseInteger(ListField(fields, i));
  // Unlike ReadInteger there is no fallback: a field that is missing or unreadable counts as 0.
  return n ? *n : 0;
}

}  // namespace ini
}  // namespace pm
