#include "markup/TestLoader.h"

#include <QFileInfo>
#include <QString>
#include <algorithm>
#include <bit>
#include <memory>
#include <cstdint>
#include <cstring>

#include "foundation/datastore/DataFileStore.h"
#include "foundation/platform/Messages.h"
#include "foundation/services/TestTextFindings.h"
#include "foundation/text/Fields.h"
#include "foundation/text/Utf8.h"
#include "markup/ExpansionHooks.h"
#include "markup/FindBraceMark.h"
#include "markup/FunctionArgumentCheck.h"
#include "markup/InternalMarkers.h"
#include "markup/QuestionConverter.h"
#include "markup/ResolvePath.h"
#include "markup/TestBodyCheck.h"
#include "markup/TestFile.h"

namespace pm {

const char* const kBodyErrorNotice =
    "テスト本文にエラーが見つかりました。 編集モードで本文を修正して下さい。\r\n\r\n"
    "【エラーの確認方法】\r\n"
    "●方法１ … 確認モードにして，［問題移動］ボタンを押しっぱなしで問題を連続表示して下さい。\r\n"
    "エラーがある問題で連続表示が停止するので，そこで編集モードにしてテスト本文を修正して下さい。\r\n\r\n"
    "●方法２ … いちど編集モードにして，そのまますぐに編集モードを終了して下さい。\r\n"
    "その際，エラー箇所を示すメッセージが表示されるので，再編集してテスト本文を修正して下さい。";

namespace {

// A decimal number, or `fallback` when the text is none.
int NumberOr(std::string_view s, int fallback) {
  if (s.empty()) return fallback;
  std::size_t i = (s[0] == '-' || s[0] == '+') ? 1 : 0;
  if (i == s.size()) return fallback;
  long long v = 0;
  for (; i < s.size(); ++i) {
    if (s[i] < '0' || s[i] > '9') return fallback;
    v = v * 10 + (s[i] - '0');
    if (v > 1000000000) return fallback;
  }
  return static_cast<int>(s[0] == '-' ? -v : v);
}

// The letter code of a property letter ("a" = 1); 0 for anything that is no
// lower-case letter, so a damaged field falls back to the defaults.
int LetterCode(char c) { return (c >= 'a' && c <= 'z') ? c - 96 : 0; }

// The body of a test text (after its first line, which ends at firstEnd):
// its lines joined by CR LF, whatever ended them, without a line end after
// the last line. A body line never holds control characters other than TAB:
// they would read as markers of the internal form, and become blanks.
std::string BodyText(std::string_view text, std::size_t firstEnd) {
  std::string body;
  if (firstEnd >= text.size()) return body;
  std::size_t i =
      firstEnd + ((text[firstEnd] == '\r' && firstEnd + 1 < text.size() && text[firstEnd + 1] == '\n') ? 2 : 1);
  body.reserve(text.size() - i + 64);
  const std::size_t n = text.size();
  while (i < n) {
    // The run up to the next control character goes over whole; eight
    // bytes at a time are passed while none of them is below 0x20.
    std::size_t end = i;
    for (std::uint64_t word; end + 8 <= n; end += 8) {
      std::memcpy(&word, text.data() + end, 8);
      constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
      if (((word - kOnes * 0x20) & ~word & (kOnes * 0x80)) != 0) break;  // a byte below 0x20
    }
    while (end < n && (static_cast<unsigned char>(text[end]) >= 0x20 || text[end] == '\t')) ++end;
    body.append(text, i, end - i);
    if (end == n) break;
    i = end;
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      if (c == '\r' && i + 1 < n && text[i + 1] == '\n') ++i;
      if (i + 1 < n) body += "\r\n";  // a last line end makes no further line
    } else {
      body += ' ';
    }
    ++i;
  }
  return body;
}

// The marks loading looks for in a line's text: the dynamic functions (bit
// k for the function numbered k) and the calculation mark.
constexpr unsigned kLineCalMark = 1u << 4;
constexpr unsigned kArgumentCheckedMarks = (1u << static_cast<int>(DynamicFunction::Age)) |
                                           (1u << static_cast<int>(DynamicFunction::Birthday)) |
                                           (1u << static_cast<int>(DynamicFunction::String));

// Every mark of those that the text holds, one bit each, from one walk over
// its "{" (the marks a search for each of them would find).
unsigned LineMarks(std::string_view text) {
  struct Marks {
    std::string_view marks[5] = {
        DynamicFunctionMark(DynamicFunction::Now), DynamicFunctionMark(DynamicFunction::Age),
        DynamicFunctionMark(DynamicFunction::Birthday), DynamicFunctionMark(DynamicFunction::String), "{CAL"};
    // The marks whose second byte (the one after the "{") each byte is.
    unsigned char bySecondByte[256] = {};
    Marks() {
      for (unsigned k = 0; k < std::size(marks); ++k)
        bySecondByte[static_cast<unsigned char>(marks[k][1])] |= static_cast<unsigned char>(1u << k);
    }
  };
  static const Marks table;
  if (text.empty()) return 0;
  unsigned bits = 0;
  const char* const begin = text.data();
  const char* const end = begin + text.size();
  for (const char* p = begin;; ++p) {
    // The next "{": looked for by hand over the next few bytes (the braces
    // of a line often stand close together), beyond them by memchr.
    const char* const near = end - p > 8 ? p + 8 : end;
    while (p < near && *p != '{') ++p;
    if (p == near) {
      if (p == end) break;
      p = static_cast<const char*>(std::memchr(p, '{', static_cast<std::size_t>(end - p)));
      if (p == nullptr) break;
    }
    if (p + 1 == end) break;
    for (unsigned candidates = table.bySecondByte[static_cast<unsigned char>(p[1])]; candidates != 0;
         candidates &= candidates - 1) {
      const std::string_view mark = table.marks[std::countr_zero(candidates)];
      if (text.substr(static_cast<std::size_t>(p - begin), mark.size()) == mark)
        bits |= 1u << std::countr_zero(candidates);
    }
  }
  return bits;
}

struct BodyLine {
  // The text: a part of the body while it is that, its own once changed.
  std::string_view view;
  std::string own;
  bool owned = false;
  std::vector<std::string> errors;
  // The characters of the text, once the check has decoded them (the
  // conversion takes them rather than decoding the line again): a part of
  // the decoded body; not ready once the text has changed.
  std::size_t wideStart = 0;
  std::size_t wideSize = 0;
  bool wideReady = false;
  unsigned marks = 0;  // LineMarks of the text

  std::string_view Text() const { return owned ? std::string_view(own) : view; }
  void SetText(std::string text) {
    own = std::move(text);
    owned = true;
    wideReady = false;
    marks = LineMarks(own);
  }
};

// Removes the range comments "{*" ... "*}" from body (as BodyText makes it:
// every line ended by CR LF), in place (a comment may span lines; the text
// around it is joined), and splits it into lines again, each a part of body.
// A "{*" without a "*}" after it is no comment: it stays, and the line that
// holds it is marked.
// The text around a comment is joined, so a "{" before a comment and a "*"
// after it open another. The body is rebuilt in one walk: what the walk has
// passed is final but for a "{" at its end, and stands before where the walk
// reads (nothing is ever written where the walk has still to read).
// unclosedAt: the place of the "{*" left in body, npos when there is none
// (every other "{*" began a comment: body then holds no "{*" at all).
std::vector<BodyLine> RemoveRangeComments(std::string& body, std::size_t& unclosedAt) {
  unclosedAt = std::string::npos;
  const std::size_t n = body.size();
  std::size_t written = 0;
  auto keep = [&](std::size_t from, std::size_t to) {  // the text [from, to) after what is written
    if (from != written) std::memmove(body.data() + written, body.data() + from, to - from);
    written += to - from;
  };
  for (std::size_t next = 0; next < n;) {
    if (written == 0 || body[written - 1] != '{' || body[next] != '*') {
      // Up to the next "{*" of the text, where the walk looks again.
      const std::size_t open = FindBraceMark(body, "{*", next);
      const std::size_t end = open == std::string::npos ? n : open + 1;
      keep(next, end);
      next = end;
      continue;
    }
    const std::size_t close = body.find("*}", next + 1);
    if (close == std::string::npos) {
      unclosedAt = written - 1;
      keep(next, n);
      break;
    }
    --written;
    next = close + 2;
  }
  body.resize(written);
  std::vector<BodyLine> lines;
  const std::string_view all(body);
  std::size_t start = 0;
  // A line ends at the next CR: BodyText ends every line with CR LF, and a
  // comment taken out (from its "{" to its "}") never takes a part of one,
  // so there is no other line end.
  while (start < all.size()) {
    const std::size_t end = std::min(all.find('\r', start), all.size());
    BodyLine& line = lines.emplace_back();
    line.view = all.substr(start, end - start);
    if (unclosedAt != std::string::npos && unclosedAt >= start && unclosedAt <= end)
      line.errors.emplace_back(kUnclosedCommentMessage);
    if (end == all.size()) break;
    start = end + ((all[end] == '\r' && end + 1 < all.size() && all[end + 1] == '\n') ? 2 : 1);
  }
  return lines;
}

// True when every occurrence of the mark is closed by a "}" after it: when
// the last one is, every one before it is too.
bool MarksClosed(std::string_view line, std::string_view mark) {
  const std::size_t last = line.rfind(mark);
  return last == std::string_view::npos || line.find('}', last + mark.size()) != std::string_view::npos;
}

void ExpandDynamicFunctions(std::vector<BodyLine>& lines, ExpansionContext& context) {
  const DynamicFunction order[] = {DynamicFunction::Now, DynamicFunction::Age, DynamicFunction::Birthday,
                                   DynamicFunction::String};
  for (DynamicFunction function : order) {
    const std::string mark(DynamicFunctionMark(function));
    const unsigned bit = 1u << static_cast<int>(function);
    for (std::size_t k = lines.size(); k-- > 0;) {
      BodyLine& line = lines[k];
      if ((line.marks & bit) == 0) continue;
      if (!MarksClosed(line.Text(), mark)) {
        line.errors.push_back("機能文字「" + mark + "」が閉じていません。");
        continue;
      }
      context.questionIndex = static_cast<int>(k);
      const std::size_t problemsBefore = context.problems.size();
      try {
        std::string result =
            ExpandDynamicFunction(function, std::string(line.Text()), DynamicFunctionOptions{}, context);
        if (function == DynamicFunction::Birthday && result == kDeleteLineResult) {
          lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(k));
          continue;
        }
        line.SetText(std::move(result));
      } catch (const std::exception&) {
        // The line stays as it was.
      }
      for (std::size_t p = problemsBefore; p < context.problems.size(); ++p)
        line.errors.push_back(context.problems[p]);
    }
  }
}

// Removes every outermost group open ... close with its content, in place
// (a close outside any group stays).
void RemoveOutermostGroups(std::u32string& s, char32_t open, char32_t close) {
  std::size_t kept = s.find(open);  // the text before the first open stays
  if (kept == std::u32string::npos) return;
  int depth = 0;
  for (std::size_t i = kept; i < s.size(); ++i) {
    const char32_t c = s[i];
    if (c == open) {
      ++depth;
    } else if (c == close && depth > 0) {
      --depth;
    } else if (depth == 0) {
      s[kept++] = c;
    }
  }
  s.resize(kept);
}

// Every occurrence, left to right (the text joined at one is not searched
// again before it), without moving the rest once per occurrence.
void EraseAll(std::u32string& s, std::u32string_view what) {
  std::size_t p = FindBraceMark(s, what);
  if (p == std::u32string::npos) return;
  std::u32string out;
  out.reserve(s.size());
  std::size_t kept = 0;
  for (; p != std::u32string::npos; p = FindBraceMark(s, what, kept)) {
    out.append(s, kept, p - kept);
    kept = p + what.size();
  }
  out.append(s, kept);
  s = std::move(out);
}

void EraseChars(std::u32string& s, std::u32string_view chars) {
  std::erase_if(s, [&](char32_t c) { return chars.find(c) != std::u32string_view::npos; });
}

// A character that takes two bytes in Shift-JIS (not ASCII, not half-width
// katakana).
bool IsDoubleByte(char32_t c) { return c >= 0x80 && !(c >= 0xFF61 && c <= 0xFF9F); }

bool NeedsJapaneseInput(std::u32string&& s, std::u32string_view forced) {
  // Every mark begins with a "{", and erasing marks makes no "{".
  if (s.find(U'{') != std::u32string::npos)
    for (std::u32string_view t :
         {U"{解説}", U"{暗記}", U"{順不同", U"{必答}", U"{ヒント", U"{並べ替え", U"{タイピング}", U"{誕生日",
          U"{文字列", U"{年齢", U"{現在", U"{PIC", U"{SND"})
      EraseAll(s, t);
  EraseChars(s, U"＝＋－×÷");
  EraseChars(s, forced);
  return std::any_of(s.begin(), s.end(), IsDoubleByte);
}

}  // namespace

bool IsFormulaQuestion(std::string_view convertedLine, std::string_view forcedHalfWidthChars) {
  std::u32string s = Utf8ToCodePoints(convertedLine);
  const std::u32string forced = Utf8ToCodePoints(forcedHalfWidthChars);
  if (auto p = FindBraceMark(s, U"{解説}"); p != std::u32string::npos) s.erase(p);
  if (auto p = FindBraceMark(s, U"{暗記}"); p != std::u32string::npos) s.erase(p);
  RemoveOutermostGroups(s, U'{', U'}');
  // Every function name ends in a "(", and erasing them makes no "(".
  if (s.find(U'(') != std::u32string::npos)
    for (std::u32string_view f :
         {U"FRA(", U"NUM(", U"ROU(", U"RAN(", U"PRI(", U"MIN(", U"MAX(", U"LCM(", U"GCD("})
      EraseAll(s, f);
  RemoveOutermostGroups(s, U'[', U']');
  EraseChars(s, U"　");
  EraseChars(s, forced);
  EraseAll(s, Utf8ToCodePoints(marker::kCalcErrorText));
  const bool letter = std::any_of(
      s.begin(), s.end(), [](char32_t c) { return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z'); });
  return !letter && !NeedsJapaneseInput(std::move(s), forced);
}

std::vector<int> OfferedQuestionCounts(int n, int a, int b, int c, int mode, bool only) {
  std::vector<int> items;
  auto addThenN = [&](std::initializer_list<int> counts, int last) {
    items.assign(counts);
    if (last < n) items.push_back(n);
  };
  if (n < a || mode == 4) {
    items = {n};
  } else if (n < b) {
    if (mode == 1)
      addThenN({a}, a);
    else
      items = {n};
  } else if (n < c) {
    if (mode == 1)
      addThenN({a, b}, b);
    else if (mode == 2)
      addThenN({b}, b);
    else
      items = {n};
  } else {
    if (mode == 1)
      addThenN({a, b, c}, c);
    else if (mode == 2)
      addThenN({b, c}, c);
    else
      addThenN({c}, c);
  }
  if (only && items.size() > 1) items.resize(1);
  return items;
}

void ApplyTestProperties(LoadedTest& test, const TestLoadSettings& settings, std::string_view propertyText,
                         bool applyAll) {
  const std::string text = PropertyTextOf(propertyText);
  const std::vector<std::string> fields = SplitPropertyFields(text);
  auto field = [&](std::size_t i) { return i < fields.size() ? fields[i] : std::string(); };

  if (applyAll) test.testKey = CodePointsToUtf8(Utf8ToCodePoints(field(0)).substr(0, 40));

  // Field 2: question text size, display format and calculation off.
  {
    const std::string f = field(2);
    int size = 0, format = 0, letter = 0;
    if (f == "0" || f.empty()) {
    } else if (f.size() == 1) {
      letter = LetterCode(f[0]);
    } else if (f.size() == 2) {
      size = NumberOr(f, 0);
    } else {
      size = NumberOr(f.substr(0, 2), 0);
      letter = LetterCode(f[2]);
    }
    format = letter % 3;
    test.calcOff = letter / 3 != 0;
    test.questionFontSize = size;
    test.displayFormat = format;
    std::u32string forced = Utf8ToCodePoints(settings.forcedHalfWidthChars);
    if (test.calcOff) EraseChars(forced, U"＋－＊＃／＾＠");
    test.forcedHalfWidthChars = CodePointsToUtf8(forced);
  }

  // Field 3: largest picture width, furigana and locked pictures.
  {
    const std::string f = field(3);
    const int settingsMode = 3 - (settings.lowerFuriganaShown ? 1 : 0) - 2 * (settings.furiganaShown ? 1 : 0);
    int width = settings.pictureMaxWidth;
    int mode = settingsMode;
    bool lock = true;
    auto applyLetter = [&](char c) {
      const int v = LetterCode(c);
      mode = v % 5 > 0 ? v % 5 - 1 : settingsMode;
      lock = ((v / 5) ^ 1) != 0;
    };
    if (f == "0" || f.empty()) {
    } else if (f.size() == 1) {
      applyLetter(f[0]);
    } else if (f.size() <= 3) {
      width = NumberOr(f, settings.pictureMaxWidth);
    } else {
      width = NumberOr(f.substr(0, 3), settings.pictureMaxWidth);
      applyLetter(f[3]);
    }
    test.pictureMaxWidth = width;
    test.furiganaMode = mode;
    test.picLockInCheckMode = lock;
  }

  if (applyAll) test.testTarget = field(4);

  if (applyAll) {
    const std::string f = field(5);
    if (f == "0") {
      test.endOnWrongAnswer = test.clearItemsOnWrongAnswer = false;
      test.questionOrderLock = 0;
      test.questionCountMode = 1;
      test.questionCountOnly = false;
    } else {
      const int v = std::max(0, NumberOr(f, 0));
      test.endOnWrongAnswer = (v / 100) % 2 == 1;
      test.clearItemsOnWrongAnswer = (v / 100) / 2 == 1;
      test.questionOrderLock = (v / 10) % 10;
      const int u = v % 10;
      test.questionCountOnly = u / 4 >= 1;
      test.questionCountMode = u % 4 + 1;
    }
  }

  test.answerFrameSetting = field(6).substr(0, 8);
  test.choiceSymbols = NumberOr(field(7), 0);

  if (applyAll) {
    const std::string f = field(8);
    int size = 0, mode = 0;
    if (f == "0" || f.empty()) {
    } else if (f.size() == 1) {
      mode = LetterCode(f[0]);
    } else if (f.size() == 2) {
      size = NumberOr(f, 0);
    } else {
      size = NumberOr(f.substr(0, 2), 0);
      mode = LetterCode(f[2]);
    }
    test.answerFontSize = size;
    test.answerInputMode = mode;

    const int judging = NumberOr(field(9), 0);
    test.ignoreCharsOn = judging % 2 == 0;
    test.ignoreCase = judging / 2 == 0;

    test.formatChanges = static_cast<std::uint8_t>(NumberOr(field(10), 0));
  }

  test.furiganaFilePath = fields.size() == kPropertyFieldsWithFurigana
                              ? ResolvePath(settings.materialFolder + "/ふりがな", field(11))
                              : std::string();

  // A five-line test (version digit "0") has no answer-frame setting. The
  // digit is that of the property text being applied.
  if (!text.empty() && text[0] == '0') test.answerFrameSetting = "0";
}

void LoadFuriganaLines(LoadedTest& test) {
  test.furiganaLines.clear();
  if (!test.furiganaFilePath.empty() && ResolvedFileExists(test.furiganaFilePath))
    test.furiganaLines = SplitTextLines(ReadRawFile(test.furiganaFilePath));
}

void SetLoadConversion(ConversionContext& conversion, const LoadedTest& test,
                       const TestLoadSettings& settings, const FuriganaTable& furigana) {
  conversion.formatChanges = test.formatChanges;
  conversion.furiganaMode = test.furiganaMode;
  conversion.furigana = &furigana;
  conversion.pictureExtensions = settings.pictureExtensions;
  conversion.soundExtensions = settings.soundExtensions;
  conversion.materialFolder = settings.materialFolder;
}

bool LoadTest(LoadedTest& test, const TestLoadSettings& settings, const LoadTestSource& source) {
  // 1. The text of the test: its first line, and the body after it.
  std::string fileText;
  bool headerValid = source.headerValid;
  const bool fromFile = source.text.empty();
  if (fromFile) {
    TestFileRead read = LoadTestFile(test.testPath);
    fileText = std::move(read.text);
    headerValid = read.ok && read.headerValid;
  }
  const std::string_view text = fromFile ? std::string_view(fileText) : std::string_view(source.text);
  const std::size_t firstEnd = std::min(FindLineEnd(text, 0), text.size());
  const std::string_view firstLine = text.substr(0, firstEnd);

  // 2. Property checks.
  if (!headerValid) {
    ShowNotice(std::string(kRefusalE01));
    return false;
  }
  if (firstLine.empty() || firstLine[0] < '0' || firstLine[0] > '9') {
    ShowNotice(std::string(kRefusalE02));
    return false;
  }
  const int version = firstLine[0] - '0';
  if (ValidateTestProperties(version, firstLine, std::string(kRefusalE03), false) != 0) return false;

  // 3. Property values.
  test.propertyText = PropertyTextOf(firstLine);
  ApplyTestProperties(test, settings, test.propertyText, true);
  test.testFontSize = test.questionFontSize;
  test.testDisplayFormat = test.displayFormat;
  test.testAnswerFrameSetting = test.answerFrameSetting;
  test.testChoiceSymbols = test.choiceSymbols;

  // 5. Range comments (before the check, so that a comment is never a fault
  // and the check numbers the lines as the table will). The lines are parts
  // of body until they change.
  std::string body = BodyText(text, firstEnd);
  std::size_t unclosedComment = std::string::npos;
  std::vector<BodyLine> bodyLines = RemoveRangeComments(body, unclosedComment);
  for (BodyLine& line : bodyLines) line.marks = LineMarks(line.view);

  // 4. Body check of a test read from its file. The lines are decoded one
  // after another into one text, each ended by a CR (never more characters
  // than bytes: a line end of the body is at least one byte).
  const bool checkBody = fromFile && !test.testPath.empty();
  std::unique_ptr<char32_t[]> bodyWide;
  if (checkBody) {
    bodyWide.reset(new char32_t[body.size()]);  // written before it is read
    char32_t* const wideBegin = bodyWide.get();
    char32_t* at = wideBegin;
    for (std::size_t k = 0; k < bodyLines.size(); ++k) {
      BodyLine& line = bodyLines[k];
      if (k > 0) *at++ = U'\r';
      char32_t* const end = DecodeUtf8(line.view, at);
      line.wideStart = static_cast<std::size_t>(at - wideBegin);
      line.wideSize = static_cast<std::size_t>(end - at);
      line.wideReady = true;
      at = end;
    }
    // A body whose lines are all sound (the usual one) is found so by one
    // walk over all of them; then only the arguments of the dynamic
    // functions are left to check, line by line. In a body with a fault, or
    // with a "{*" left (no comment, see above), every line is judged alone
    // (and so is a body of one line, at once).
    const bool markupSound = unclosedComment == std::string::npos && bodyLines.size() > 1 &&
                             NoMarkupFaultOnAnyLine(std::u32string_view(wideBegin, at - wideBegin), version);
    for (BodyLine& line : bodyLines) {
      const bool mayHoldArgumentMarks = (line.marks & kArgumentCheckedMarks) != 0;
      if (markupSound) {
        if (mayHoldArgumentMarks)
          if (std::string fault = FunctionArgumentFault(line.view); !fault.empty())
            line.errors.push_back(std::move(fault));
        continue;
      }
      std::vector<std::string> faults =
          CheckQuestionLine(std::u32string_view(wideBegin + line.wideStart, line.wideSize), line.view, version,
                            mayHoldArgumentMarks);
      line.errors.insert(line.errors.end(), std::make_move_iterator(faults.begin()),
                         std::make_move_iterator(faults.end()));
    }
  }

  // 6. Line comments and blank lines (the lines kept close up in one pass).
  // A "//" and the blanks before it are ASCII: cut at the same characters,
  // the decoded line stays that of the text.
  for (BodyLine& line : bodyLines) {
    std::string_view lineText = line.Text();
    const std::size_t cut = lineText.find("//");
    if (cut == std::string_view::npos) continue;
    lineText = lineText.substr(0, cut);
    while (!lineText.empty() && static_cast<unsigned char>(lineText.back()) <= ' ') lineText.remove_suffix(1);
    if (line.owned)
      line.own.resize(lineText.size());
    else
      line.view = lineText;
    if (line.wideReady) {
      const std::u32string_view wide(bodyWide.get() + line.wideStart, line.wideSize);
      std::size_t kept = std::min(wide.find(U"//"), wide.size());
      while (kept > 0 && wide[kept - 1] <= U' ') --kept;
      line.wideSize = kept;
    }
    if (line.marks != 0) line.marks = LineMarks(line.Text());  // a part holds no mark the whole has not
  }
  std::erase_if(bodyLines, [](const BodyLine& line) {
    const std::string_view lineText = line.Text();
    return std::all_of(lineText.begin(), lineText.end(),
                       [](char c) { return static_cast<unsigned char>(c) <= ' '; });  // nothing but blanks
  });

  // 7. Dynamic functions.
  ExpansionContext expansion;
  if (source.expansion) {
    expansion.now = source.expansion->now;
    expansion.randomBelow = source.expansion->randomBelow;
  }
  expansion.calcOff = test.calcOff;
  ExpandDynamicFunctions(bodyLines, expansion);

  // The faults of a handed-over text are those the editor found.
  if (!checkBody && !fromFile) {
    for (int q : source.editorErrors)
      if (q >= 0 && q < static_cast<int>(bodyLines.size()))
        bodyLines[static_cast<std::size_t>(q)].errors.emplace_back("本文にエラーがあります。");
  }

  test.errorQuestionList.clear();
  test.bodyErrors.clear();
  for (std::size_t k = 0; k < bodyLines.size(); ++k) {
    if (bodyLines[k].errors.empty()) continue;
    test.errorQuestionList.push_back(static_cast<int>(k));
    for (const std::string& e : bodyLines[k].errors) test.bodyErrors.push_back({static_cast<int>(k), e});
  }
  if (checkBody && !test.errorQuestionList.empty()) ShowNotice(kBodyErrorNotice);

  // 8. Conversion.
  bool holdsCal = false;
  for (const BodyLine& line : bodyLines) holdsCal = holdsCal || (line.marks & kLineCalMark) != 0;
  struct ProgressGuard {
    const LoadTestSource& source;
    bool shown = false;
    ~ProgressGuard() {
      if (shown && source.closeProgress) source.closeProgress();
    }
  } progress{source};
  if (holdsCal && source.showProgress) {
    source.showProgress("{CAL} を計算しています");
    progress.shown = true;
  }
  LoadFuriganaLines(test);
  const FuriganaTable furigana(test.furiganaLines);
  ConversionContext conversion;
  SetLoadConversion(conversion, test, settings, furigana);
  conversion.expansion = &expansion;

  test.questionTable.clear();
  test.noAnswerFlags.clear();
  test.questionTable.reserve(bodyLines.size());
  test.noAnswerFlags.reserve(bodyLines.size());
  test.noAnswerCount = 0;
  std::size_t nextError = 0;
  std::u32string wideLine;  // the line being converted (its room kept from line to line)
  for (std::size_t k = 0; k < bodyLines.size(); ++k) {
    const bool faulty =
        nextError < test.errorQuestionList.size() && test.errorQuestionList[nextError] == static_cast<int>(k);
    const BodyLine& bodyLine = bodyLines[k];
    if (faulty) {
      ++nextError;
      test.questionTable.emplace_back(bodyLine.Text());
    } else {
      expansion.questionIndex = static_cast<int>(k);
      if (bodyLine.wideReady) {
        wideLine.assign(bodyWide.get() + bodyLine.wideStart, bodyLine.wideSize);
      } else {
        const std::string_view lineText = bodyLine.Text();
        wideLine.resize(lineText.size());
        wideLine.resize(static_cast<std::size_t>(DecodeUtf8(lineText, wideLine.data()) - wideLine.data()));
      }
      test.questionTable.push_back(ConvertQuestionLineInPlace(wideLine, CalcMode::Load, conversion));
    }
    const std::string& q = test.questionTable.back();
    const bool nothingToAnswer = q.find(marker::kTyping) == std::string::npos &&
                                 q.find('[') == std::string::npos &&
                                 q.find(marker::kCorrectOpen) == std::string::npos;
    test.noAnswerFlags.push_back(nothingToAnswer ? 1 : 0);
    if (nothingToAnswer) ++test.noAnswerCount;
  }
  test.answerableCount = static_cast<int>(test.questionTable.size()) - test.noAnswerCount;

  if (test.testDisplayFormat == 0 && !test.questionTable.empty()) {
    test.testDisplayFormat = 2;
    for (const std::string& q : test.questionTable) {
      if (!IsFormulaQuestion(q, test.forcedHalfWidthChars)) {
        test.testDisplayFormat = 1;
        break;
      }
    }
  }

  // 10.-13. The controls.
  test.title = QFileInfo(QString::fromStdString(test.testPath)).completeBaseName().toStdString();
  test.questionCount = static_cast<int>(test.questionTable.size());
  test.offeredCounts = OfferedQuestionCounts(test.answerableCount, settings.countA, settings.countB,
                                             settings.countC, test.questionCountMode, test.questionCountOnly);
  int index = 0;
  if (test.testPath == test.previousTestPath)
    index = std::clamp(test.questionCountIndex, 0, static_cast<int>(test.offeredCounts.size()) - 1);
  test.questionCountIndex = index;
  test.askCount = test.offeredCounts[static_cast<std::size_t>(index)];
  test.orderBoxEnabled = test.questionOrderLock == 0;
  if (test.questionOrderLock == 1) test.orderBoxChecked = false;
  if (test.questionOrderLock == 2) test.orderBoxChecked = true;
  return true;
}

}  // namespace pm
