#pragma once
// The window-free rules of the parcel upload: the category list of the
// service ("upload_bunrui.txt") made into the three levels of categories,
// the replacement reference check, the category index character and the
// "testinfo" value of an entry. Texts are program text (UTF-8).
#include <string>
#include <vector>

namespace pm {

// Used when no list can be fetched.
inline constexpr const char* kBuiltInUploadCategories =
    "(指定なし);(指定なし);社会,理科,英語,国語,算数,数学,プログラミング,音楽,美術,技術,家庭,保健体育";
inline constexpr const char* kNoCategory = "(指定なし)";

// The category tree of LoadUploadCategories: the main categories, the middle
// and sub-categories of all lines, the middle range of each main category and
// the two ranges of each list line (first and last index, inclusive).
struct UploadCategories {
  struct Range {
    int first = 0;
    int last = -1;
  };
  std::vector<std::string> Main;
  std::vector<std::string> Mid;
  std::vector<std::string> Sub;
  std::vector<Range> MainMidRange;  // per main category
  std::vector<Range> LineMidRange;  // per kept line
  std::vector<Range> LineSubRange;

  // mainCategoryComboChange: the middle items for main item i ("(指定なし)" alone for 0).
  std::vector<std::string> MidItemsOf(int mainIndex) const;
  // middleCategoryComboChange: the sub items for middle item k of main item i (item 0: the
  // first line's; else every line whose middle range holds that item).
  std::vector<std::string> SubItemsOf(int mainIndex, int midIndex) const;
};

// The list text ("main;middles;subs" per line, items comma-separated and
// trimmed); lines of "全国大会" are skipped; an empty text gives the built-in
// list.
UploadCategories ParseUploadCategories(const std::string& text);

// The trimmed code has 16 characters and three positive numbers separated by
// "-"; the trimmed number is a positive number.
bool IsValidReplacementRef(const std::string& code, const std::string& number);
// "0" for -1 (and below), the digit for 0 to 9, "a", "b", ... from 10.
char CategoryIndexChar(int index);

// One entry's "testinfo" value: its raw line (trimmed), the three category
// texts, the replaced parcel code and file number (empty and 0 without a
// confirmed replacement) and the description escaped for the web.
std::string UploadTestInfo(const std::string& rawLine, const std::string& mainText,
                           const std::string& midText, const std::string& subText,
                           const std::string& replaceCode, int replaceNumber, const std::string& description);

// Removes the lines that hold nothing but blanks, full-width blanks and
// control characters; the others each end in CR LF.
std::string RemoveEmptyDescriptionLines(const std::string& text);

// The refusal of an entry (1-based) whose category is "(指定なし)"; empty
// when all three are given. level: 0 main, 1 middle, 2 sub.
std::string MissingCategoryMessage(int entryNumber, int level);

}  // namespace pm
