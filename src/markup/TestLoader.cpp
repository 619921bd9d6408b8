#include "markup/TestLoader.h"

#include <QFileInfo>
#include <QString>
#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>

#include "foundation/datastore/DataFileStore.h"
#include "foundation/platform/Messages.h"
#include "foundation/services/TestTextFindings.h"
#include "foundation/text/Cp932.h"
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

// The marks loading looks for in a line's text: the dynamic functions (bit
// k for the function numbered k) and the calculation mark.
constexpr unsigned kLineCalMark = 1u << 4;
constexpr unsigned kArgumentCheckedMarks = (1u << static_cast<int>(DynamicFunction::Age)) |
                                           (1u << static_cast<int>(DynamicFunction::Birthday)) |
                                           (1u << static_cast<int>(DynamicFunction::String));

// The marks of LineMarks in the text's own characters.
template <typename Char>
struct LineMarkTable {
  std::basic_string<Char> marks[5];
  // The marks whose second character (the one after the "{") each
  // character below 0x10000 is.
  unsigned char bySecond[0x10000] = {};
};
template <typename Char>
const LineMarkTable<Char>& LineMarksOf() {
  static const LineMarkTable<Char>* const table = [] {
    auto* t = new LineMarkTable<Char>;
    const std::string_view utf8[5] = {
        DynamicFunctionMark(DynamicFunction::Now), DynamicFunctionMark(DynamicFunction::Age),
        DynamicFunctionMark(DynamicFunction::Birthday), DynamicFunctionMark(DynamicFunction::String), "{CAL"};
    for (unsigned k = 0; k < 5; ++k) {
      if constexpr (sizeof(Char) == 1)
        t->marks[k] = std::string(utf8[k]);
      else
        t->marks[k] = Utf8ToCodePoints(utf8[k]);
      t->bySecond[static_cast<std::make_unsigned_t<Char>>(t->marks[k][1])] |=
          static_cast<unsigned char>(1u << k);
    }
    return t;
  }();
  return *table;
}

// Every mark of those that the text holds, one bit each, from one walk over
// its "{" (the marks a search for each of them would find).
template <typename Char>
unsigned LineMarks(std::basic_string_view<Char> text) {
  const LineMarkTable<Char>& table = LineMarksOf<Char>();
  unsigned bits = 0;
  const std::size_t n = text.size();
  for (std::size_t p = 0; p + 1 < n; ++p) {
    if (text[p] != Char('{')) continue;
    const auto second = static_cast<std::make_unsigned_t<Char>>(text[p + 1]);
    if (second > 0xFFFF) continue;
    for (unsigned candidates = table.bySecond[second]; candidates != 0; candidates &= candidates - 1) {
      const auto& mark = table.marks[std::countr_zero(candidates)];
      if (text.substr(p, mark.size()) == mark) bits |= 1u << std::countr_zero(candidates);
    }
  }
  return bits;
}

// A test body decoded into characters: its lines one after another, each
// ended by a CR but the last, with the range comments "{*" ... "*}" taken
// out (a comment may span lines; the text around it is joined) and every
// control character but TAB made a blank (it would read as a marker of the
// internal form), and room after the text for the conversion to read ahead
// (kSourceReadAhead characters, nothing in them). What loading asks of each
// line (where its first "//" stands, whether it may hold a mark of
// LineMarks) is noted in the same walk; whether a line holds anything but
// blanks is asked of its text. The room is kept from load to load on each
// thread.
struct DecodedBody {
  struct Line {
    std::size_t start = 0;
    std::size_t end = 0;
    std::size_t cut = std::string::npos;  // the first "//"
    bool mayHoldMarks = false;            // a "{" and the second character of a mark
  };
  // The lines, noted one at a time as the walk meets their ends: the
  // walk's own step to the next line is a few stores, and only a list out
  // of room calls out (a call within the walk would have it keep its state
  // in memory rather than in registers).
  class Lines {
   public:
    void clear() { count_ = 0; }
    [[gnu::always_inline]] void Note(std::size_t start, std::size_t end, std::size_t cut, bool mayHoldMarks) {
      if (count_ == room_.size()) [[unlikely]]
        Grow();
      room_[count_++] = Line{start, end, cut, mayHoldMarks};
    }
    // No lines and no room, when the room is past `most` lines (a hostile
    // body's list).
    void GiveBackRoomAbove(std::size_t most) {
      count_ = 0;
      if (room_.size() > most) std::vector<Line>().swap(room_);
    }
    std::size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    const Line& operator[](std::size_t k) const { return room_[k]; }
    const Line& back() const { return room_[count_ - 1]; }

   private:
    [[gnu::noinline]] void Grow() { room_.resize(std::max<std::size_t>(64, 2 * room_.size())); }
    std::vector<Line> room_;  // the lines and the room after them
    std::size_t count_ = 0;
  };
  std::unique_ptr<char32_t[]> room;
  std::size_t capacity = 0;
  std::size_t size = 0;
  Lines lines;
  // The line that holds a "{*" without a "*}" after it (no comment: it stays,
  // and every "{*" after it stays too); npos when there is none.
  std::size_t unclosedLine = std::string::npos;

  std::u32string_view Text() const { return {room.get(), size}; }
};

DecodedBody& ThreadBody() {
  thread_local DecodedBody body;
  // A hostile body's list of lines goes back (its room of characters goes
  // back as the next body is decoded). Here rather than in ReadBody: a
  // check placed there changed how its walk was laid out, and the walk
  // measured 5-10 % slower.
  constexpr std::size_t kKeptLines = std::size_t{1} << 16;
  body.lines.GiveBackRoomAbove(kKeptLines);
  return body;
}

// The characters of the first line (up to its first CR or LF) as UTF-8; the
// reader is left after its line end. False when the reader failed.
template <typename Reader>
bool ReadFirstLine(Reader& reader, std::string& line) {
  std::u32string chars;
  char32_t c;
  while (reader.Next(c)) {
    if (c == U'\r' || c == U'\n') {
      if (c == U'\r' && reader.NextIs('\n')) reader.Skip();
      break;
    }
    chars.push_back(c);
  }
  line = CodePointsToUtf8(chars);
  return !reader.failed();
}

// Decodes the body (the reader stands after the first line) in one walk:
// line ends (CR LF, CR or LF) become the CR between two lines, a line end
// at the very end of the text makes no further line, and the range
// comments are taken out as they are met. The text already written is final
// but for a "{" at its end: a "*" after it opens a comment, whose end is
// looked for from there on ("{*}" is no comment of its own). Without its
// "*}", the reader goes back to the "*", and the rest is written as it is.
// A CR left at the end (by a comment taken out, or by a second line end at
// the end of the text) makes no line, and an empty body has none. False
// when the reader failed.
template <typename Reader>
bool ReadBody(Reader& reader, DecodedBody& body) {
  // Never more characters than the reader has left (bytes or characters).
  const std::size_t most = reader.Remaining() + 1;
  constexpr std::size_t kKeptRoom = std::size_t{1} << 20;  // a hostile body's room goes back
  if (body.capacity < most || (body.capacity > kKeptRoom && most <= kKeptRoom)) {
    body.room.reset(new char32_t[most + kSourceReadAhead]);
    body.capacity = most;
  }
  body.lines.clear();
  body.unclosedLine = std::string::npos;
  const unsigned char* const secondOfMark = LineMarksOf<char32_t>().bySecond;
  char32_t* const begin = body.room.get();
  char32_t* o = begin;
  // The line being read (kept apart from the lines for the walk to hold in
  // registers), and the character written last.
  std::size_t start = 0, cut = std::string::npos;
  bool mayHoldMarks = false;
  char32_t last = 0;
  auto at = [&] { return static_cast<std::size_t>(o - begin); };
  // Notes the line read. Its state is handed over by value: were the walk's
  // variables within reach of the call that may grow the lines, every
  // character would write them out of their registers.
  auto noteLine = [&lines = body.lines](std::size_t lineStart, std::size_t end, std::size_t lineCut,
                                        bool marks) { lines.Note(lineStart, end, lineCut, marks); };
  bool comments = true;
  char32_t c;
  while (reader.Next(c)) {
    if (c <= U'/') {
      if (c < 0x20) {
        if (c == U'\r' || c == U'\n') {
          if (c == U'\r' && reader.NextIs('\n')) reader.Skip();
          if (reader.AtEnd()) break;
          noteLine(start, at(), cut, mayHoldMarks);
          cut = std::string::npos;
          mayHoldMarks = false;
          *o++ = last = U'\r';
          start = at();
          continue;
        }
        if (c != U'\t') c = U' ';
      } else if (c == U'*') {
        if (comments && last == U'{') {
          const auto star = reader.Position();
          bool afterStar = false, closed = false;
          for (char32_t d; reader.Next(d);) {
            if (afterStar && d == U'}') {
              closed = true;
              break;
            }
            afterStar = d == U'*';
          }
          if (reader.failed()) return false;
          if (closed) {
            --o;  // the "{"
            last = o != begin ? o[-1] : 0;
            continue;
          }
          reader.Seek(star);
          comments = false;
          body.unclosedLine = body.lines.size();
        }
      } else if (c == U'/') {
        if (last == U'/' && cut == std::string::npos && at() > start) cut = at() - 1;
      }
    }
    if (last == U'{' && c < 0x10000 && secondOfMark[c] != 0) mayHoldMarks = true;
    *o++ = last = c;
  }
  if (reader.failed()) return false;
  body.size = at();
  // What the conversion may read after the last line (see kSourceReadAhead).
  std::fill_n(o, kSourceReadAhead, U'\0');
  if (o != begin && last != U'\r') noteLine(start, at(), cut, mayHoldMarks);
  return true;
}

// The characters of a text one at a time, as ReadBody takes them.
class CodePointReader {
 public:
  explicit CodePointReader(std::u32string_view text) : at_(text.data()), end_(text.data() + text.size()) {}
  bool Next(char32_t& c) {
    if (at_ == end_) return false;
    c = *at_++;
    return true;
  }
  bool NextIs(char b) const { return at_ != end_ && *at_ == static_cast<char32_t>(b); }
  void Skip() { ++at_; }
  bool AtEnd() const { return at_ == end_; }
  std::size_t Remaining() const { return static_cast<std::size_t>(end_ - at_); }
  bool failed() const { return false; }
  const char32_t* Position() const { return at_; }
  void Seek(const char32_t* position) { at_ = position; }

 private:
  const char32_t* at_;
  const char32_t* end_;
};

struct BodyLine {
  // The text: characters of the decoded body while it is that, its own
  // UTF-8 once a dynamic function has changed it. What few lines have (a
  // text of their own, faults) stands apart, so that the usual line is
  // small to make, move and drop.
  struct Rare {
    std::string own;
    std::vector<std::string> errors;
  };
  std::size_t start = 0;
  std::size_t size = 0;
  unsigned marks = 0;  // LineMarks of the text
  bool owned = false;
  std::unique_ptr<Rare> rare;

  std::u32string_view Wide(std::u32string_view body) const { return body.substr(start, size); }
  // The text as UTF-8 (made for the lines that need it).
  std::string Utf8(std::u32string_view body) const {
    return owned ? rare->own : CodePointsToUtf8(Wide(body));
  }
  const std::string& Own() const { return rare->own; }
  void SetText(std::string text) {
    Rarities().own = std::move(text);
    owned = true;
    marks = LineMarks<char>(rare->own);
  }
  void AddError(std::string error) { Rarities().errors.push_back(std::move(error)); }
  bool HasErrors() const { return rare && !rare->errors.empty(); }
  const std::vector<std::string>& Errors() const { return rare->errors; }  // with HasErrors

 private:
  Rare& Rarities() {
    if (!rare) rare = std::make_unique<Rare>();
    return *rare;
  }
};

// True when every occurrence of the mark is closed by a "}" after it: when
// the last one is, every one before it is too.
bool MarksClosed(std::string_view line, std::string_view mark) {
  const std::size_t last = line.rfind(mark);
  return last == std::string_view::npos || line.find('}', last + mark.size()) != std::string_view::npos;
}

void ExpandDynamicFunctions(std::vector<BodyLine>& lines, std::u32string_view body,
                            ExpansionContext& context) {
  const DynamicFunction order[] = {DynamicFunction::Now, DynamicFunction::Age, DynamicFunction::Birthday,
                                   DynamicFunction::String};
  for (DynamicFunction function : order) {
    const std::string mark(DynamicFunctionMark(function));
    const unsigned bit = 1u << static_cast<int>(function);
    for (std::size_t k = lines.size(); k-- > 0;) {
      BodyLine& line = lines[k];
      if ((line.marks & bit) == 0) continue;
      const std::string text = line.Utf8(body);
      if (!MarksClosed(text, mark)) {
        line.AddError("機能文字「" + mark + "」が閉じていません。");
        continue;
      }
      context.questionIndex = static_cast<int>(k);
      const std::size_t problemsBefore = context.problems.size();
      try {
        std::string result = ExpandDynamicFunction(function, text, DynamicFunctionOptions{}, context);
        if (function == DynamicFunction::Birthday && result == kDeleteLineResult) {
          lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(k));
          continue;
        }
        line.SetText(std::move(result));
      } catch (const std::exception&) {
        // The line stays as it was.
      }
      for (std::size_t p = problemsBefore; p < context.problems.size(); ++p)
        line.AddError(context.problems[p]);
    }
  }
}

// The text without its outermost groups open ... close and their content
// (a close outside any group stays). On UTF-8 bytes, for ASCII brackets: no
// byte of a longer UTF-8 character is ASCII.
std::string WithoutOutermostGroups(std::string_view s, char open, char close) {
  std::string kept(s.size(), '\0');
  char* o = kept.data();
  int depth = 0;
  for (const char c : s) {
    if (c == open) {
      ++depth;
    } else if (c == close && depth > 0) {
      --depth;
    } else if (depth == 0) {
      *o++ = c;
    }
  }
  kept.resize(static_cast<std::size_t>(o - kept.data()));
  return kept;
}

// WithoutOutermostGroups for the brace groups and then for the answer
// brackets, in one pass: each byte that the removal of the brace groups
// keeps goes on to the removal of the brackets as it is met. The bytes are
// written in room kept on the thread from question to question and from
// load to load (room above a megabyte goes back), so that a long line is
// not first filled with zeros.
std::string WithoutBraceGroupsAndAnswers(std::string_view s) {
  thread_local std::string room;
  constexpr std::size_t kKeptRoom = std::size_t{1} << 20;
  if (room.size() > kKeptRoom) std::string().swap(room);
  if (room.size() < s.size()) room.resize(s.size());
  char* const begin = room.data();
  char* o = begin;
  int braces = 0, brackets = 0;
  for (const char c : s) {
    if (c == '{') {
      ++braces;
    } else if (braces > 0) {
      if (c == '}') --braces;
    } else if (c == '[') {
      ++brackets;
    } else if (c == ']' && brackets > 0) {
      --brackets;
    } else if (brackets == 0) {
      *o++ = c;
    }
  }
  return std::string(begin, o);
}

// Every occurrence, left to right (the text joined at one is not searched
// again before it), without moving the rest once per occurrence.
template <typename Char>
void EraseAll(std::basic_string<Char>& s, std::basic_string_view<Char> what) {
  using View = std::basic_string_view<Char>;
  std::size_t p = FindBraceMark(View(s), what);
  if (p == View::npos) return;
  std::basic_string<Char> out;
  out.reserve(s.size());
  std::size_t kept = 0;
  for (; p != View::npos; p = FindBraceMark(View(s), what, kept)) {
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
  using namespace std::string_view_literals;
  // The steps that cut parts out at their marks go on the line's bytes (the
  // marks found are whole UTF-8 characters, the brackets ASCII): a long
  // line becomes characters once they have left little of it. First the
  // commentary and the memo go, from whichever comes first.
  const std::string_view head = convertedLine.substr(
      0, std::min(FindBraceMark(convertedLine, "{解説}"), FindBraceMark(convertedLine, "{暗記}")));
  // Then the brace groups, the function names and the answers. Every
  // function name ends in a "(", and erasing them makes no "(": without one,
  // the groups and the answers go in one pass.
  std::string bytes;
  if (head.find('(') == std::string_view::npos) {
    bytes = WithoutBraceGroupsAndAnswers(head);
  } else {
    bytes = WithoutOutermostGroups(head, '{', '}');
    for (std::string_view f :
         {"FRA("sv, "NUM("sv, "ROU("sv, "RAN("sv, "PRI("sv, "MIN("sv, "MAX("sv, "LCM("sv, "GCD("sv})
      EraseAll(bytes, f);
    bytes = WithoutOutermostGroups(bytes, '[', ']');
  }
  std::u32string s = Utf8ToCodePoints(bytes);
  const std::u32string forced = Utf8ToCodePoints(forcedHalfWidthChars);
  EraseChars(s, U"　");
  EraseChars(s, forced);
  static const std::u32string calcError = Utf8ToCodePoints(marker::kCalcErrorText);
  EraseAll(s, std::u32string_view(calcError));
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
  if (!text.empty() && text[0] == '0') test.answerFrameSetting.assign(1, '0');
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

std::string PlainTextFaultMessage(const PlainTextFault& fault) {
  std::string text(fault.kind == PlainTextFault::Kind::NulByte ? kRefusalNulByte : kRefusalNotCp932);
  text.replace(text.find("%1"), 2, std::to_string(fault.line));
  return text;
}

namespace {

// The text of a test: its first line as UTF-8, and the body after it
// decoded into characters in the same walk (a test read from its file never
// becomes UTF-8 as a whole). False when the file was refused with a box.
bool ReadTestText(const LoadedTest& test, const LoadTestSource& source, std::string& firstLineText,
                  DecodedBody& decoded, bool& headerValid) {
  headerValid = source.headerValid;
  if (!source.text.empty()) {
    const std::u32string chars = Utf8ToCodePoints(source.text);
    CodePointReader reader(chars);
    ReadFirstLine(reader, firstLineText);
    ReadBody(reader, decoded);
    return true;
  }
  const TestFileRead read = LoadTestFileWith(test.testPath, [&](std::string_view cp932, bool plainOnly) {
    Cp932Reader reader(cp932, plainOnly);
    return ReadFirstLine(reader, firstLineText) && ReadBody(reader, decoded);
  });
  // A file beyond the bound was refused with its own box.
  if (read.tooLarge) return false;
  headerValid = read.ok && read.headerValid;
  // A test kept as plain text with bytes that are no text: the property
  // line may be right; the message says what is wrong, and where.
  if (read.ok && read.plainFault.kind != PlainTextFault::Kind::None) {
    ShowNotice(PlainTextFaultMessage(read.plainFault));
    return false;
  }
  return true;
}

// The test's version from its property line, or -1 when the line is refused
// (with its box).
int CheckedTestVersion(bool headerValid, std::string_view firstLine) {
  if (!headerValid) {
    ShowNotice(std::string(kRefusalE01));
    return -1;
  }
  if (firstLine.empty() || firstLine[0] < '0' || firstLine[0] > '9') {
    ShowNotice(std::string(kRefusalE02));
    return -1;
  }
  const int version = firstLine[0] - '0';
  if (ValidateTestProperties(version, firstLine, std::string(kRefusalE03), false) != 0) return -1;
  return version;
}

// The property values, and the test's own copies of those a setting may
// override later.
void ApplyPropertyLine(LoadedTest& test, const TestLoadSettings& settings, std::string_view firstLine) {
  test.propertyText = PropertyTextOf(firstLine);
  ApplyTestProperties(test, settings, test.propertyText, true);
  test.testFontSize = test.questionFontSize;
  test.testDisplayFormat = test.displayFormat;
  test.testAnswerFrameSetting = test.answerFrameSetting;
  test.testChoiceSymbols = test.choiceSymbols;
}

// The body's lines as parts of the decoded body until they change. Range
// comments were taken out as the body was decoded (before the check, so
// that a comment is never a fault and the check numbers the lines as the
// table will).
std::vector<BodyLine> BodyLinesOf(const DecodedBody& decoded, std::u32string_view wide) {
  const DecodedBody::Lines& decodedLines = decoded.lines;
  std::vector<BodyLine> bodyLines(decodedLines.size());
  for (std::size_t k = 0; k < bodyLines.size(); ++k) {
    BodyLine& line = bodyLines[k];
    line.start = decodedLines[k].start;
    line.size = decodedLines[k].end - line.start;
    if (k == decoded.unclosedLine) line.AddError(std::string(kUnclosedCommentMessage));
    if (decodedLines[k].mayHoldMarks) line.marks = LineMarks(line.Wide(wide));
  }
  return bodyLines;
}

// The check of a body read from its file, on the decoded body (its lines
// ended by a CR): the faults go to their lines.
void CheckBody(std::vector<BodyLine>& bodyLines, const DecodedBody& decoded, std::u32string_view wide,
               int version) {
  // A body whose lines are all sound (the usual one) is found so by one
  // walk over all of them; then only the arguments of the dynamic
  // functions are left to check, line by line. In a body with a fault, or
  // with a "{*" left (no comment, see above), every line is judged alone.
  // A body of one line is found sound by the quick walk alone: when that
  // cannot tell, the line's own check is the one full walk over it.
  const DecodedBody::Lines& decodedLines = decoded.lines;
  const std::u32string_view body = wide.substr(0, decodedLines.empty() ? 0 : decodedLines.back().end);
  const bool markupSound = decoded.unclosedLine == std::string::npos && !bodyLines.empty() &&
                           (bodyLines.size() > 1 ? NoMarkupFaultOnAnyLine(body, version)
                                                 : NoMarkupFaultByQuickWalk(body, version));
  for (BodyLine& line : bodyLines) {
    const bool mayHoldArgumentMarks = (line.marks & kArgumentCheckedMarks) != 0;
    if (markupSound) {
      if (mayHoldArgumentMarks)
        if (std::string fault = FunctionArgumentFault(line.Utf8(wide)); !fault.empty())
          line.AddError(std::move(fault));
      continue;
    }
    // The line's UTF-8 is for the arguments' check alone.
    std::vector<std::string> faults =
        CheckQuestionLine(line.Wide(wide), mayHoldArgumentMarks ? line.Utf8(wide) : std::string(), version,
                          mayHoldArgumentMarks);
    for (std::string& fault : faults) line.AddError(std::move(fault));
  }
}

// Line comments and blank lines go (the lines kept close up in one pass). A
// line is cut at its first "//", with the blanks before it; what is left of
// a line with nothing above a blank before its "//" is blank.
void DropCommentsAndBlankLines(std::vector<BodyLine>& bodyLines, const DecodedBody& decoded,
                               std::u32string_view wide) {
  const DecodedBody::Lines& decodedLines = decoded.lines;
  std::size_t kept = 0;
  for (std::size_t k = 0; k < bodyLines.size(); ++k) {
    const DecodedBody::Line& found = decodedLines[k];
    const std::size_t end = std::min(found.cut, found.end);
    const std::u32string_view beforeCut = wide.substr(found.start, end - found.start);
    if (std::none_of(beforeCut.begin(), beforeCut.end(), [](char32_t c) { return c > U' '; }))
      continue;  // nothing but blanks
    BodyLine& line = bodyLines[k];
    if (found.cut != std::string::npos) {
      std::size_t cut = found.cut;
      while (wide[cut - 1] <= U' ') --cut;  // stops at the first shown character
      line.size = cut - line.start;
      if (line.marks != 0) line.marks = LineMarks(line.Wide(wide));  // a part holds no mark the whole has not
    }
    if (kept != k) bodyLines[kept] = std::move(line);
    ++kept;
  }
  bodyLines.resize(kept);
}

// The marks of all the lines together.
unsigned BodyMarks(const std::vector<BodyLine>& bodyLines) {
  unsigned marks = 0;
  for (const BodyLine& line : bodyLines) marks |= line.marks;
  return marks;
}

// The list of faulty questions and their messages; the faults of a
// handed-over text are those the editor found.
void CollectBodyErrors(LoadedTest& test, std::vector<BodyLine>& bodyLines, const LoadTestSource& source,
                       bool checkedBody, bool fromFile) {
  if (!checkedBody && !fromFile) {
    for (int q : source.editorErrors)
      if (q >= 0 && q < static_cast<int>(bodyLines.size()))
        bodyLines[static_cast<std::size_t>(q)].AddError("本文にエラーがあります。");
  }
  test.errorQuestionList.clear();
  test.bodyErrors.clear();
  for (std::size_t k = 0; k < bodyLines.size(); ++k) {
    if (!bodyLines[k].HasErrors()) continue;
    test.errorQuestionList.push_back(static_cast<int>(k));
    for (const std::string& e : bodyLines[k].Errors()) test.bodyErrors.push_back({static_cast<int>(k), e});
  }
  if (checkedBody && !test.errorQuestionList.empty()) ShowNotice(kBodyErrorNotice);
}

// The progress box of a long calculation, shown from the conversion to the
// end of the load.
struct ProgressGuard {
  const LoadTestSource& source;
  bool shown = false;
  ~ProgressGuard() {
    if (shown && source.closeProgress) source.closeProgress();
  }
};

// The question table: every sound line converted, a faulty one kept as it
// stands; with the flags of the questions that have nothing to answer.
void ConvertQuestions(LoadedTest& test, const TestLoadSettings& settings,
                      const std::vector<BodyLine>& bodyLines, std::u32string_view wide,
                      ExpansionContext& expansion) {
  LoadFuriganaLines(test);
  const FuriganaTable furigana(test.furiganaLines);
  ConversionContext conversion;
  SetLoadConversion(conversion, test, settings, furigana);
  conversion.expansion = &expansion;

  // The question texts are written over those of the test loaded before,
  // in the room they had.
  QuestionTable& questions = test.questionTable;
  questions.clear();
  test.noAnswerFlags.clear();
  test.noAnswerFlags.reserve(bodyLines.size());
  test.noAnswerCount = 0;
  std::size_t nextError = 0;
  std::u32string wideLine;  // the line being converted (its room kept from line to line)
  // A question has something to answer when it holds one of these.
  static constexpr AsciiSet kAnswerMarks{marker::kTyping, '[', marker::kCorrectOpen};
  for (std::size_t k = 0; k < bodyLines.size(); ++k) {
    const bool faulty =
        nextError < test.errorQuestionList.size() && test.errorQuestionList[nextError] == static_cast<int>(k);
    const BodyLine& bodyLine = bodyLines[k];
    bool answerable = false;
    if (faulty) {
      ++nextError;
      questions.push_back(bodyLine.Utf8(wide));
      const std::string_view question = questions.back();
      answerable = std::any_of(question.begin(), question.end(),
                               [](char c) { return kAnswerMarks.Has(static_cast<unsigned char>(c)); });
    } else {
      expansion.questionIndex = static_cast<int>(k);
      if (!bodyLine.owned) {
        ConvertQuestionLineChars(wideLine, bodyLine.Wide(wide), CalcMode::Load, conversion);
      } else {
        wideLine.resize(bodyLine.Own().size());
        wideLine.resize(
            static_cast<std::size_t>(DecodeUtf8(bodyLine.Own(), wideLine.data()) - wideLine.data()));
        ConvertQuestionLineChars(wideLine, CalcMode::Load, conversion);
      }
      char* const room = questions.Room(4 * wideLine.size() + 1);
      questions.Close(WriteUtf8(wideLine, room, kAnswerMarks, answerable));
    }
    const bool nothingToAnswer = !answerable;
    test.noAnswerFlags.push_back(nothingToAnswer ? 1 : 0);
    if (nothingToAnswer) ++test.noAnswerCount;
  }
  test.answerableCount = static_cast<int>(test.questionTable.size()) - test.noAnswerCount;
}

// A test without a display format of its own is shown as formulas when
// every question is one, else as sentences.
void ChooseDisplayFormat(LoadedTest& test) {
  if (test.testDisplayFormat != 0 || test.questionTable.empty()) return;
  test.testDisplayFormat = 2;
  for (const std::string_view q : test.questionTable) {
    if (!IsFormulaQuestion(q, test.forcedHalfWidthChars)) {
      test.testDisplayFormat = 1;
      return;
    }
  }
}

// What the main window's controls show of the loaded test: its title, the
// question counts offered, the count chosen and the order box.
void SetControlValues(LoadedTest& test, const TestLoadSettings& settings) {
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
}

}  // namespace

bool LoadTest(LoadedTest& test, const TestLoadSettings& settings, const LoadTestSource& source) {
  std::string firstLineText;
  DecodedBody& decoded = ThreadBody();
  bool headerValid = false;
  if (!ReadTestText(test, source, firstLineText, decoded, headerValid)) return false;
  const std::string_view firstLine(firstLineText);
  const int version = CheckedTestVersion(headerValid, firstLine);
  if (version < 0) return false;
  ApplyPropertyLine(test, settings, firstLine);

  const std::u32string_view wide = decoded.Text();
  std::vector<BodyLine> bodyLines = BodyLinesOf(decoded, wide);
  const bool fromFile = source.text.empty();
  const bool checkBody = fromFile && !test.testPath.empty();
  if (checkBody) CheckBody(bodyLines, decoded, wide, version);
  DropCommentsAndBlankLines(bodyLines, decoded, wide);

  // The dynamic functions: only a body with a line that may hold one is
  // walked for them (once a function).
  ExpansionContext expansion;
  if (source.expansion) {
    expansion.now = source.expansion->now;
    expansion.randomBelow = source.expansion->randomBelow;
  }
  expansion.calcOff = test.calcOff;
  const unsigned bodyMarks = BodyMarks(bodyLines);
  const bool expands = (bodyMarks & ~kLineCalMark) != 0;
  if (expands) ExpandDynamicFunctions(bodyLines, wide, expansion);

  CollectBodyErrors(test, bodyLines, source, checkBody, fromFile);
  // A dynamic function may have changed a line's marks.
  const bool holdsCal = ((expands ? BodyMarks(bodyLines) : bodyMarks) & kLineCalMark) != 0;
  ProgressGuard progress{source};
  if (holdsCal && source.showProgress) {
    source.showProgress("{CAL} を計算しています");
    progress.shown = true;
  }
  ConvertQuestions(test, settings, bodyLines, wide, expansion);
  ChooseDisplayFormat(test);
  SetControlValues(test, settings);
  return true;
}

}  // namespace pm
