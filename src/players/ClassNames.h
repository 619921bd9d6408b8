#pragma once
// School years, class labels and the class-name list "ぺるもら組名リスト.txt".
//
// The list file (scrambled data form, in the settings folder) holds in line 0
// the 13 largest class counts per school year, then one block per school: the
// school line "name,code", its class lines ("小１-Ａ組": the 4-byte school-year
// name, "-", the class part) and one empty line.
#include <array>
#include <string>
#include <vector>

namespace pm {

inline constexpr int kYearCount = 14;
extern const std::array<const char*, kYearCount> YearNames;  // 0 "全学年" .. 13 "一般"
extern const std::array<const char*, 10> ClassDefaults;      // "全体", "１組" .. "９組"
extern const std::array<const char*, 11> ReadingRowNames;    // "全行", "あ行" .. "わ行"
inline constexpr int kClassLineMaxBytes = 104;
inline constexpr const char* kClassNameListFile = "ぺるもら組名リスト.txt";

// "３組" for 3 (full-width up to 9, half-width digits from 10 on); with a
// custom name that differs from it: custom + "（" + label + "）".
std::string ClassNoToLabel(int number, const std::string& customName = {});
// YearNames[year] + "-" + ClassNoToLabel(cls), e.g. "中１-１組".
std::string MakeClassLabel(int year, int cls);

// True for a line whose 5th Shift-JIS byte is "-" (a class line).
bool IsClassLine(const std::string& line);

struct SchoolEntry {
  std::string name;
  std::string code;
};

// The class tables of one school (or the defaults) as the player window keeps
// them: tables[y][k] is class k of school year y; entry 0 is never shown.
struct ClassTables {
  std::array<std::vector<std::string>, kYearCount> tables;
  std::array<int, kYearCount> counts{};  // line 0 of the file, index 1-13
};

// The schools of the list file's lines (empty when there is no file).
std::vector<SchoolEntry> SchoolsOfList(const std::vector<std::string>& lines);

// Class tables for `school` (empty: defaults). `lines` are the file's lines;
// `fileExists` false means the defaults of ten classes.
ClassTables LoadClassNames(const std::vector<std::string>& lines, bool fileExists, const std::string& school);

// Items of a class combo box for school year `year`: item 0 is "" on the
// registration page and "全体" elsewhere; then the labels of the classes.
std::vector<std::string> ClassComboItems(const ClassTables& tables, int year, bool registrationPage);

// The list editor's save: replaces (or appends) the block of `school` with
// `classLines` and recomputes line 0. `newCode` is used when the school is new.
std::vector<std::string> SaveSchoolBlock(const std::vector<std::string>& lines, const std::string& school,
                                         const std::vector<std::string>& classLines,
                                         const std::string& newCode);

// The list without `school`'s block (line 0 recomputed); empty when no school
// remains.
std::vector<std::string> RemoveSchoolBlock(const std::vector<std::string>& lines, const std::string& school);

// The lines of `school`'s block as the editor shows them (exact name match).
std::vector<std::string> SchoolBlockLines(const std::vector<std::string>& lines, const std::string& school);

// Class-part patterns of the list editor ("１組", "Ａ組", "Ⅰ組", "(自由編集)").
enum class ClassPattern { Number, Letter, Roman, Free };
// The class part for number n in a pattern; empty when the pattern has no
// symbol for n (letters stop at Ｚ, Roman numerals at Ⅹ).
std::string ClassPartFor(ClassPattern pattern, int n);
// One step of the editor's "追加する組名" text; returns the text unchanged when
// its school year or class number cannot be read.
std::string StepClassName(const std::string& text, ClassPattern pattern, int yearStep, int classStep);

}  // namespace pm
