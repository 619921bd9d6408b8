#include "players/ClassNames.h"

#include <algorithm>
#include <cctype>

#include "foundation/text/Cp932.h"
#include "foundation/text/Fields.h"

namespace pm {

// The index is the school-year number used by the tables, the counts and the year stepping, so the
// order must stay. Entries 1 to 13 take 4 Shift-JIS bytes each, which the line prefix test relies
// on; "全学年" takes 6 and so matches no class line.
const std::array<const char*, kYearCount> YearNames = {"全学年", "小１", "小２", "小３", "小４",
                                                       "小５",   "小６", "中１", "中２", "中３",
                                                       "高１",   "高２", "高３", "一般"};
const std::array<const char*, 10> ClassDefaults = {"全体", "１組", "２組", "３組", "４組",
                                                   "５組", "６組", "７組", "８組", "９組"};
const std::array<const char*, 11> ReadingRowNames = {"全行", "あ行", "か行", "さ行", "た行", "な行",
                                                     "は行", "ま行", "や行", "ら行", "わ行"};

namespace {
const char* const kFullDigits[] = {"０", "１", "２", "３", "４", "５", "６", "７", "８", "９"};

// Accepts a number only when it fills the whole string: "12" gives 12, while "12a", an empty
// string or an overflowing value gives 0.
int ToInt(const std::string& s) {
  try {
    std::size_t used = 0;
    int v = std::stoi(s, &used);
    return used == s.size() ? v : 0;
  } catch (...) {
    return 0;
  }
}

// Compares byte by byte; the casts are needed because tolower is undefined for negative char
// values, which the bytes of UTF-8 Japanese text can be.
bool EqualsIgnoringAsciiCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

// The year name prefix (4 Shift-JIS bytes) of a line, as UTF-8.
std::string YearPrefix(const std::string& line) { return CutToSjisBytes(line, 4); }

// The text of a line from its 6th Shift-JIS byte on, at most 99 bytes.
std::string ClassPart(const std::string& line) {
  // The head is the year name and "-", as in "小１-" with 2+2+1 bytes. A shorter line has no class
  // part. With the 99 bytes that follow, this makes up the 104 of kClassLineMaxBytes.
  std::string head = CutToSjisBytes(line, 5);
  if (SjisByteLength(head) != 5) return {};
  return CutToSjisBytes(line.substr(head.size()), 99);
}
}  // namespace

std::string ClassNoToLabel(int number, const std::string& customName) {
  std::string label;
  if (number >= 0 && number <= 9)
    label = kFullDigits[number];
  else
    label = std::to_string(number);
  label += "組";
  if (!customName.empty() && customName != label) return customName + "（" + label + "）";
  return label;
}

std::string MakeClassLabel(int year, int cls) {
  std::string yearName = (year >= 0 && year < kYearCount) ? YearNames[year] : "";
  return yearName + "-" + ClassNoToLabel(cls);
}

bool IsClassLine(const std::string& line) {
  std::string head = CutToSjisBytes(line, 5);
  return SjisByteLength(head) == 5 && !head.empty() && head.back() == '-';
}

std::vector<SchoolEntry> SchoolsOfList(const std::vector<std::string>& lines) {
  std::vector<SchoolEntry> schools;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    if (line.empty() || IsClassLine(line)) continue;
    schools.push_back({GetField(',', line, 0), GetField(',', line, 1)});
  }
  return schools;
}

ClassTables LoadClassNames(const std::vector<std::string>& lines, bool fileExists,
                           const std::string& school) {
  ClassTables t;
  // Field 0 belongs to year 1, since "全学年" has no count of its own; counts[0] stays 0.
  if (fileExists && !lines.empty())
    for (int i = 1; i < kYearCount; ++i) t.counts[i] = ToInt(GetField(',', lines[0], i - 1));

  if (fileExists && !school.empty()) {
    for (std::size_t s = 0; s < lines.size(); ++s) {
      if (!EqualsIgnoringAsciiCase(GetField(',', lines[s], 0), school)) continue;
      // The empty entry 0 keeps the index equal to the class number: the first "小１" line of the
      // block becomes tables[1][1]. A year without lines keeps just this entry.
      for (int y = 0; y < kYearCount; ++y) t.tables[y] = {""};
      for (std::size_t i = s + 1; i < lines.size() && !lines[i].empty(); ++i)
        for (int y = 0; y < kYearCount; ++y)
          if (YearPrefix(lines[i]) == YearNames[y])
            t.tables[y].push_back(CutToSjisBytes(lines[i], kClassLineMaxBytes));
      return t;
    }
  }
  // Reached without a school name, without a file, or when the school is not in the list.
  for (int y = 0; y < kYearCount; ++y) {
    auto& table = t.tables[y];
    table.clear();
    for (const char* d : ClassDefaults) table.push_back(std::string(YearNames[y]) + "-" + d);
    if (fileExists)
      for (int n = 10; n < t.counts[y]; ++n)
        table.push_back(std::string(YearNames[y]) + "-" + ClassNoToLabel(n));
  }
  return t;
}

std::vector<std::string> ClassComboItems(const ClassTables& t, int year, bool registrationPage) {
  const std::string first = registrationPage ? "" : "全体";
  if (year <= 0 || year >= kYearCount) return {first};
  const auto& table = t.tables[year];
  // Only entry 0 is there, so the school has no classes in this year and the box offers a single
  // empty item.
  if (table.size() <= 1) return {""};
  std::vector<std::string> items{first};
  // The position in the table is the class number and the list's text the custom name: "小１-Ｃ組" as
  // third line of its year shows as "Ｃ組（３組）", while a default "３組" equals the label and stays
  // plain.
  for (std::size_t k = 1; k < table.size(); ++k)
    items.push_back(ClassNoToLabel(static_cast<int>(k), ClassPart(table[k])));
  return items;
}

std::vector<std::string> SchoolBlockLines(const std::vector<std::string>& lines, const std::string& school) {
  std::vector<std::string> block;
  for (std::size_t s = 1; s < lines.size(); ++s) {
    if (IsClassLine(lines[s]) || lines[s].empty() || GetField(',', lines[s], 0) != school) continue;
    std::size_t i = s + 1;
    for (; i < lines.size() && !lines[i].empty(); ++i) block.push_back(lines[i]);
    return block;
  }
  return block;
}

namespace {
// Removes the block of `school` from lines without line 0; returns its code
// (empty when the school was not there).
std::string EraseBlock(std::vector<std::string>& lines, const std::string& school) {
  for (std::size_t s = 0; s < lines.size(); ++s) {
    if (lines[s].empty() || IsClassLine(lines[s]) || GetField(',', lines[s], 0) != school) continue;
    std::string code = GetField(',', lines[s], 1);
    std::size_t end = s + 1;
    while (end < lines.size() && !lines[end].empty()) ++end;
    // Taking the separator too keeps blocks one empty line apart; the last block may end without
    // one.
    if (end < lines.size()) ++end;  // the block's empty line
    lines.erase(lines.begin() + static_cast<long>(s), lines.begin() + static_cast<long>(end));
    return code;
  }
  return {};
}

// Line 0: per school year the largest number of its class lines in one block.
std::string CountLine(const std::vector<std::string>& lines) {
  std::string counts;
  for (int y = 1; y < kYearCount; ++y) {
    const std::string prefix = std::string(YearNames[y]) + "-";
    int best = 0, run = 0;
    for (const std::string& line : lines) {
      // An empty line ends a block, so the run is compared and restarted. Blocks with 3 and 5
      // lines of "中１-" give 5 for that year, not 8.
      if (line.empty()) {
        best = std::max(best, run);
        run = 0;
      } else if (line.rfind(prefix, 0) == 0) {
        ++run;
      }
    }
    // Covers a last block that has no empty line after it.
    best = std::max(best, run);
    if (y > 1) counts += ",";
    counts += std::to_string(best);
  }
  return counts;
}
}  // namespace

std::vector<std::string> SaveSchoolBlock(const std::vector<std::string>& fileLines, const std::string& school,
                                         const std::vector<std::string>& classLines,
                                         const std::string& newCode) {
  std::vector<std::string> lines;
  if (!fileLines.empty()) lines.assign(fileLines.begin() + 1, fileLines.end());
  std::string code = EraseBlock(lines, school);
  // A school already in the list keeps its code; the new one serves only when none was found. The
  // saved block moves to the end of the list.
  if (code.empty()) code = newCode;
  lines.push_back(school + "," + code);
  lines.insert(lines.end(), classLines.begin(), classLines.end());
  lines.push_back("");
  lines.insert(lines.begin(), CountLine(lines));
  return lines;
}

std::vector<std::string> RemoveSchoolBlock(const std::vector<std::string>& fileLines,
                                           const std::string& school) {
  std::vector<std::string> lines;
  if (!fileLines.empty()) lines.assign(fileLines.begin() + 1, fileLines.end());
  EraseBlock(lines, school);
  const bool anySchool = std::any_of(lines.begin(), lines.end(),
                                     [](const std::string& l) { return !l.empty() && !IsClassLine(l); });
  if (!anySchool) return {};
  lines.insert(lines.begin(), CountLine(lines));
  return lines;
}

std::string ClassPartFor(ClassPattern pattern, int n) {
  if (n < 1) return {};
  switch (pattern) {
    case ClassPattern::Number:
      return (n <= 9 ? std::string(kFullDigits[n]) : std::to_string(n)) + "組";
    case ClassPattern::Letter: {
      if (n > 26) return {};
      // Builds the UTF-8 bytes of the full-width letter by hand. For n = 1, U+FF21 gives EF BC A1;
      // for n = 26, U+FF3A gives EF BC BA.
      char32_t c = U'Ａ' + static_cast<char32_t>(n - 1);
      std::string s = {static_cast<char>(0xEF), static_cast<char>(0xBC + ((c - 0xFF00) >> 6)),
                       static_cast<char>(0x80 | ((c - 0xFF00) & 0x3F))};
      return s + "組";
    }
    case ClassPattern::Roman: {
      static const char* const kRoman[] = {"Ⅰ", "Ⅱ", "Ⅲ", "Ⅳ", "Ⅴ", "Ⅵ", "Ⅶ", "Ⅷ", "Ⅸ", "Ⅹ"};
      if (n > 10) return {};
      return std::string(kRoman[n - 1]) + "組";
    }
    case ClassPattern::Free:
      return {};
  }
  return {};
}

std::string StepClassName(const std::string& text, ClassPattern pattern, int yearStep, int classStep) {
  std::string yearName = CutToSjisBytes(text, 4);
  int year = -1;
  for (int y = 1; y < kYearCount; ++y)
    if (yearName == YearNames[y]) year = y;
  if (year < 0 || pattern == ClassPattern::Free) return text;
  int cls = 0;
  // Finds the class number by generating each part of the pattern and comparing the whole text, so
  // an edited name that matches none is returned unchanged.
  for (int n = 1; n <= 99; ++n) {
    std::string part = ClassPartFor(pattern, n);
    if (part.empty()) break;
    if (std::string(YearNames[year]) + "-" + part == text) {
      cls = n;
      break;
    }
  }
  if (cls == 0) return text;
  if (yearStep != 0) {
    // The clamp keeps the step within "小１" to "一般". A year step restarts the classes: "小１-３組"
    // becomes "小２-１組", whereas a class step gives "小１-４組".
    year = std::clamp(year + yearStep, 1, 13);
    cls = 1;
  } else {
    cls = std::max(1, cls + classStep);
  }
  std::string part = ClassPartFor(pattern, cls);
  if (part.empty()) return text;  // past the last symbol of the pattern
  return std::string(YearNames[year]) + "-" + part;
}

}  // namespace pm
