#pragma once
// The settings file's INI text, held and edited in memory.
//
// The text is kept as the CP932 bytes of the file, one entry per line with its
// own line end, so that a write changes only the line of the key written (or
// adds one) and every other line stays byte-identical. Section and key names
// compare without regard to case; values are read with surrounding blanks
// removed and at most 2047 bytes long. Names and values cross this interface
// as UTF-8.
//
// No copy of the text is ever put into a file but the settings file itself
// (the text holds edit passwords, the participation code and a mail address).
#include <QString>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pm {

class IniText {
 public:
  // The most bytes of a value that a read returns (cut at a character boundary).
  static constexpr std::size_t kMaxValueBytes = 2047;

  IniText() = default;
  static IniText FromBytes(std::string_view cp932);
  std::string ToBytes() const;

  bool HasSection(std::string_view section) const;
  // Section names in file order (the first of repeated names only).
  std::vector<std::string> Sections() const;
  // The key lines of a section in file order as (key, value) pairs, both trimmed.
  std::vector<std::pair<std::string, std::string>> KeyLines(std::string_view section) const;

  // The trimmed value of a key, or nothing when the key is missing.
  std::optional<std::string> Value(std::string_view section, std::string_view key) const;

  // Rewrites the key in its place, else adds it at the end of its section; a
  // missing section is added at the end of the text.
  void WriteString(std::string_view section, std::string_view key, std::string_view value);
  // Removes the key's line; returns false when there was none.
  bool DeleteKey(std::string_view section, std::string_view key);
  // Removes the section's header and every line of it (each section of that
  // name); returns false when there was none. Written again, the section
  // then goes to the end of the text.
  bool EraseSection(std::string_view section);

 private:
  enum class Kind { Other, Header, Key };
  struct Line {
    std::string bytes;  // the line without its end
    std::string end;    // "\r\n", "\n" or "" for a last line without an end
    // A section header's or key line's name, trimmed and case-folded once,
    // so that look-ups compare it without converting the line again.
    Kind kind = Kind::Other;
    QString name;
  };
  static Line MakeLine(std::string bytes, std::string end);
  // Index of the header line of the section, or npos.
  std::size_t FindSection(std::string_view section) const;
  // Index one past the last line of the section that starts at header.
  std::size_t SectionEnd(std::size_t header) const;
  std::size_t FindKey(std::size_t header, std::string_view key) const;

  std::vector<Line> lines_;
};

// Value forms of the settings file, as every reader of it converts them.
namespace ini {

// Decimal, or hexadecimal when longer than two characters and starting with
// "0x"/"0X"; a 32-bit signed integer. Anything else gives nothing.
std::optional<int> ParseInteger(std::string_view text);
// A whole-text decimal number (the "%f"-like fields of comma lists).
std::optional<double> ParseDecimal(std::string_view text);

std::string ReadString(const IniText& ini, std::string_view section, std::string_view key,
                       std::string_view fallback = {});
int ReadInteger(const IniText& ini, std::string_view section, std::string_view key, int fallback);
// An integer read where every value but 0 is on; a value that is no integer
// gives the fallback.
bool ReadFlag(const IniText& ini, std::string_view section, std::string_view key, bool fallback);

void WriteInteger(IniText& ini, std::string_view section, std::string_view key, long long value);
void WriteFlag(IniText& ini, std::string_view section, std::string_view key, bool value);

// The fields of a comma list; the text "" gives one empty field.
std::vector<std::string> SplitList(std::string_view text);
// Field i of a comma list, trimmed; empty when missing.
std::string ListField(const std::vector<std::string>& fields, std::size_t i);
// Field i as a whole-text integer; empty, missing or not a number gives 0.
int ListInteger(const std::vector<std::string>& fields, std::size_t i);

// Removes half-width blanks and tabs at both ends.
std::string Trim(std::string_view text);

}  // namespace ini
}  // namespace pm
