#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "foundation/services/TestTextFindings.h"
#include "foundation/text/Utf8.h"

namespace pm {
namespace {

std::u32string W(std::string_view utf8) { return Utf8ToCodePoints(utf8); }

struct BracketCase {
  const char* text;
  BracketFindingKind kind;
  int position;
  int line;
};

TEST(CheckMarkupBrackets, FindsTheFirstFaultWithItsKindPositionAndLine) {
  const BracketCase cases[] = {
      {"[a][b", BracketFindingKind::AnswerBracket, 3, 0},
      {"[a\r\nb]", BracketFindingKind::AnswerBracket, 0, 0},  // must close on its own line
      {"ok\r\na]", BracketFindingKind::AnswerBracket, 5, 1},
      {"{RND,1,10} and (1+2)", BracketFindingKind::None, -1, -1},
      {"{RND,1,10", BracketFindingKind::FunctionBracket, 0, 0},
      {"(1+2", BracketFindingKind::CalcBracket, 0, 0},
      {"x{文字列,\"ab,3}\r\n", BracketFindingKind::Quote, 6, 0},
      {"\"a quote outside braces", BracketFindingKind::None, -1, -1},
      {"[{]}", BracketFindingKind::Crossed, 2, 0},
      {"a // [ ( {\r\nb", BracketFindingKind::None, -1, -1},
      {"a {* [ (\r\n { *} b", BracketFindingKind::None, -1, -1},
      {"{*\r\n*}\r\n[", BracketFindingKind::AnswerBracket, 8, 1},  // comment lines do not count
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    BracketFinding f;
    std::vector<int> lines;
    const bool found = CheckMarkupBrackets(W(c.text), f, lines);
    EXPECT_EQ(found, c.kind != BracketFindingKind::None);
    EXPECT_EQ(f.kind, c.kind);
    EXPECT_EQ(f.position, c.position);
    if (found) {
      ASSERT_EQ(lines.size(), 1u);
      EXPECT_EQ(lines[0], c.line);
    } else {
      EXPECT_TRUE(lines.empty());
    }
  }
}

TEST(CheckMarkupBrackets, DeepNestingDoesNotExhaustTheStack) {
  std::u32string text(200000, U'[');
  text += std::u32string(200000, U']');
  BracketFinding f;
  std::vector<int> lines;
  EXPECT_FALSE(CheckMarkupBrackets(text, f, lines));
}

struct MisuseCase {
  const char* text;
  int version;
  std::vector<int> lines;  // lines of the misused marks
};

TEST(FindMarkupMisuse, AppliesTheMarkRules) {
  const MisuseCase cases[] = {
      {"{PIC,a.jpg}{PIC,b.jpg}", 2, {0}},
      {"{PIC,a.jpg}{解説}{PIC,b.jpg}", 2, {}},
      {"{必答}", 2, {0}},  // outside an answer bracket in a one-line test
      {"{必答}", 0, {}},
      {"[{必答}日[光]]", 2, {}},
      {"{RND}", 2, {0}},
      {"{RND,1}", 2, {0}},
      {"{RND,1,10}", 2, {}},
      {"{RET,1}", 2, {0}},
      {"[a{RET}]", 2, {0}},
      {"[[[a]]]", 2, {0}},
      {"[[a]]", 2, {}},
      {"{abc,def}", 2, {}},
      {"{a,b,c,d}", 2, {0}},
      {"{x.jpg,1,2}", 2, {0}},
      {"{X.BMP,1,2}", 2, {0}},
      {"{p.jp,1,2}", 2, {}},  // no picture's name: it only holds letters of one
      {"{abmp.,1,2}", 2, {}},
      {"{ベンゼン環.jpg,25}", 2, {}},
      {"{CAL,{RND,1,9}+1}", 2, {}},
      {"{PIC,{RET}}", 2, {0}},  // a nested {RET}
      {"// {RND}\r\n{* {RND} *}", 2, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    std::vector<int> lines;
    const bool found = FindMarkupMisuse(W(c.text), c.version, lines);
    EXPECT_EQ(found, !c.lines.empty());
    EXPECT_EQ(lines, c.lines);
  }
}

TEST(FindMarkupMisuse, EveryLineIsJudgedOnItsOwn) {
  // An unclosed "[" and a stray ")" on the first lines must neither make the
  // correct marks of later lines misused nor hide their misuses.
  const std::string text =
      "[a\r\n"
      "x) {RND}\r\n"
      "[{必答}b[c]]\r\n"
      "{PIC,a.jpg}\r\n"
      "[b{RET}]";
  std::vector<int> lines;
  std::vector<std::pair<int, int>> ranges;
  EXPECT_TRUE(FindMarkupMisuse(W(text), 2, lines, &ranges));
  EXPECT_EQ(lines, (std::vector<int>{1, 4}));
  ASSERT_EQ(ranges.size(), 2u);
  EXPECT_EQ(ranges[0], std::make_pair(7, 12));  // {RND}
}

// A small generator of its own, so that the random texts are the same on
// every machine.
struct Lcg {
  std::uint32_t seed;
  std::uint32_t operator()(std::uint32_t n) {
    seed = seed * 1664525u + 1013904223u;
    return (seed >> 8) % n;
  }
};

// The lines joined by line ends of every kind.
std::string JoinedByAnyLineEnds(const std::vector<std::string>& lines, Lcg& next) {
  const std::string_view ends[] = {"\r\n", "\r", "\n"};
  std::string text;
  for (std::size_t k = 0; k < lines.size(); ++k) text += (k > 0 ? std::string(ends[next(3)]) : "") + lines[k];
  return text;
}

// What the walk over all the lines must answer: every line sound when
// checked alone, and none opening a block comment (closed or not, it makes
// the walk over the lines answer false; a "{*" after a "//" is none).
bool EveryLineSoundAlone(const std::vector<std::string>& lines, int version) {
  for (const std::string& line : lines) {
    BracketFinding finding;
    std::vector<int> found;
    bool bracketFault = false;
    const MisuseFindings misuse = CheckMarkupAndMisuse(W(line), version, finding, found, bracketFault);
    if (bracketFault || !misuse.ranges.empty() || line.find("{*") < line.find("//")) return false;
  }
  return true;
}

// The walk over many lines at once answers as the lines' own walks do:
// lines made of sound pieces, some with a faulty piece, a block comment or a
// mark of a version-dependent rule, joined by every kind of line end.
TEST(NoMarkupFaultOnAnyLine, AnswersAsEachLineCheckedAlone) {
  const std::string_view sound[] = {
      "漢字",    "a",     "[答]",        "[a,[b],c]",  "[{必答}x[y]]", "{聖徳,しょうとく}",
      "{2+3}/5", "(1+2)", "{PIC,a.jpg}", "{a.jpg,20}", "{RND,1,3}",    "[{CAL}]",
      "{現在}",  "\"q\"", "{\"a,b\"}",   "// [ {",     "{B}x{/B}",     "[{順不同,2}a]",
      "*}"};
  const std::string_view faulty[] = {
      "[",           "]",       "{",     "}",    "(",  ")",       "{\"",   "[{RET}]",       "{必答}",
      "{PIC,a.jpg}", "[[[a]]]", "{RND}", "([)]", "{*", "{* x *}", "{{x}}", "{順不同,1,2,3}"};
  Lcg next{20261214};
  int soundTexts = 0;
  for (int n = 0; n < 3000; ++n) {
    std::vector<std::string> lines(1 + next(6));
    for (std::string& line : lines) {
      for (std::uint32_t k = next(5); k > 0; --k) line += sound[next(std::size(sound))];
      if (next(12) == 0)
        line.insert(next(static_cast<std::uint32_t>(line.size()) + 1), faulty[next(std::size(faulty))]);
    }
    const std::string text = JoinedByAnyLineEnds(lines, next);
    const int version = static_cast<int>(next(3));
    const bool allSound = EveryLineSoundAlone(lines, version);
    soundTexts += allSound;
    ASSERT_EQ(NoMarkupFaultOnAnyLine(W(text), version), allSound) << text;
  }
  EXPECT_GT(soundTexts, 1000);
}

// The same answer for lines grown at random, mostly sound: brackets of the
// three pairs nested a few deep, marks of every name and of picture files
// with up to four arguments, double quotes inside and outside marks, line
// comments; now and then one character taken out or put in.
TEST(NoMarkupFaultOnAnyLine, AnswersAsEachLineCheckedAloneForGrownLines) {
  Lcg next{20261216};
  const std::string_view names[] = {"必答",       "順不同", "ヒント", "RND",    "CAL",    "RET",
                                    "解説",       "暗記",   "PIC",    "SND",    "誕生日", "並べ替え",
                                    "タイピング", "B",      "/B",     "文字列", "現在",   "年齢",
                                    "WEB",        "/WEB",   "a.jpg",  "X.BMP",  "abc",    ""};
  const std::string_view words[] = {"a", "漢字", " ", "x.jpg", "1+2", "/", "\"", ";", "*"};
  const std::string_view inserted[] = {"[", "]", "{", "}", "(", ")", "\"", ",", "//"};
  std::function<void(std::string&, int)> grow = [&](std::string& out, int depth) {
    for (std::uint32_t k = next(4); k > 0; --k) {
      const std::uint32_t kind = depth < 4 ? next(8) : 0;
      if (kind <= 2) {
        out += words[next(std::size(words))];
      } else if (kind == 3) {
        out += "[";
        grow(out, depth + 1);
        out += "]";
      } else if (kind == 4) {
        out += "(";
        grow(out, depth + 1);
        out += ")";
      } else {
        out += "{";
        out += names[next(std::size(names))];
        for (std::uint32_t a = next(5); a > 0; --a) {
          out += ",";
          if (next(4) == 0) out += "\"";
          grow(out, depth + 1);
          if (next(4) == 0) out += "\"";
        }
        out += "}";
      }
    }
  };
  int soundTexts = 0, faultyTexts = 0;
  for (int n = 0; n < 20000; ++n) {
    std::vector<std::string> lines(1 + next(4));
    for (std::string& line : lines) {
      grow(line, 0);
      if (next(16) == 0) line += "//" + line;
      if (!line.empty() && next(8) == 0) line.erase(next(static_cast<std::uint32_t>(line.size())), 1);
      if (next(8) == 0)
        line.insert(next(static_cast<std::uint32_t>(line.size()) + 1), inserted[next(std::size(inserted))]);
    }
    const std::string text = JoinedByAnyLineEnds(lines, next);
    const int version = static_cast<int>(next(3)) * 4;  // 0, 4, 8
    const std::u32string wide = W(text);
    if (wide.find(U'\uFFFD') != std::u32string::npos) continue;  // a character cut in two
    const bool allSound = EveryLineSoundAlone(lines, version);
    soundTexts += allSound;
    faultyTexts += !allSound;
    ASSERT_EQ(NoMarkupFaultOnAnyLine(wide, version), allSound) << text << " (version " << version << ")";
  }
  EXPECT_GT(soundTexts, 4000);
  EXPECT_GT(faultyTexts, 4000);
}

// Plain characters before or after a text change nothing the scan finds:
// with them the ranges only move. Texts of mark-up, names, comments, line
// ends and characters whose low byte is a mark-up character's, each with
// plain runs of every length before and after it (so that every character
// falls at every place the scan may look at it).
TEST(ScanMarkupColors, FindsTheSameRangesWhereverTheTextStands) {
  const std::u32string_view pieces[] = {
      U"[",         U"]",           U"{",      U"}",           U"(",          U")",
      U"\"",        U",",           U"\r",     U"\n",          U"\r\n",       U"/",
      U"//",        U"{*",          U"*}",     U"*",           U"必答",       U"ヒント",
      U"RND",       U"CAL",         U"RET",    U"解説",        U"PIC",        U"SND",
      U"B",         U"/B",          U"a.jpg",  U"x",           U"1",          U"日本語の文です",
      U"{RND,1,9}", U"{PIC,a.jpg}", U"[東京]", U"{abc,def,g}", U"[[[深]]]",   U"\uFF5B",
      U"\uFF5D",    U"\u015B",      U"\u012C", U"\u010D",      U"\U0001007B", U"\u00FF",
      U"\u007F"};
  const std::u32string_view plain[] = {U"あ", U"x", U" ", U"\u00FF", U"\u017B"};
  auto moved = [](std::vector<std::pair<int, int>> ranges, int by) {
    for (auto& [from, to] : ranges) from += by, to += by;
    return ranges;
  };
  Lcg next{20261217};
  for (int n = 0; n < 3000; ++n) {
    std::u32string text;
    for (std::uint32_t k = next(40); k > 0; --k) text += pieces[next(std::size(pieces))];
    const int version = next(2) == 0 ? 0 : 2;
    const MarkupColorRanges alone = ScanMarkupColors(text, version);
    for (int round = 0; round < 3; ++round) {
      std::u32string before, after;
      for (std::uint32_t k = next(80); k > 0; --k) before += plain[next(std::size(plain))];
      for (std::uint32_t k = next(80); k > 0; --k) after += plain[next(std::size(plain))];
      const int by = static_cast<int>(before.size());
      const MarkupColorRanges placed = ScanMarkupColors(before + text + after, version);
      ASSERT_EQ(placed.answers, moved(alone.answers, by)) << CodePointsToUtf8(text) << " after " << by;
      ASSERT_EQ(placed.functions, moved(alone.functions, by)) << CodePointsToUtf8(text) << " after " << by;
      ASSERT_EQ(placed.misuse.ranges, moved(alone.misuse.ranges, by))
          << CodePointsToUtf8(text) << " after " << by;
      ASSERT_EQ(placed.misuse.lines, alone.misuse.lines) << CodePointsToUtf8(text) << " after " << by;
    }
  }
}

TEST(CountQuestionLines, SkipsCommentsAndBlankLines) {
  EXPECT_EQ(CountQuestionLines("a\r\n// note\r\n\r\n{*x\r\ny*}b\r\nc"), 3);
  EXPECT_EQ(CountQuestionLines("a*}\r\nb"), 2);       // a "*}" alone is text
  EXPECT_EQ(CountQuestionLines("a\r\n{*b\r\nc"), 3);  // an unclosed "{*" is text
  EXPECT_EQ(CountQuestionLines(""), 0);
  EXPECT_EQ(CountQuestionLines("  \t\r\nq // x\nr"), 2);
}

TEST(ConvertEraDate, TurnsEraYearsIntoWesternYears) {
  const std::pair<const char*, const char*> cases[] = {
      {"H12/3/4", "2000/3/4"},
      {"平成1/1/8", "1989/1/8"},
      {"昭和64/1/7", "1989/1/7"},
      {"元号1/5/1", "2019/5/1"},
      {"ｈ2/1/1", "1990/1/1"},
      {"大2/1/1", "1913/1/1"},
      {"明治45/7/30", "1912/7/30"},
      {"2001/2/3", "2001/2/3"},
      {"12/3/4", "12/3/4"},
      {"H12", "H12"},
      {"/3/4", "/3/4"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(ConvertEraDate(in), out) << in;
  EXPECT_THROW(ConvertEraDate("Hxx/1/1"), std::invalid_argument);
}

}  // namespace
}  // namespace pm
