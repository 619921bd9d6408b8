/*
 * Converts between half-width and full-width forms on UTF-32 code points, decoding from UTF-8 on
 * entry and encoding again on exit. Character pairs feed a lookup per table and direction, and the
 * setting bits pick which lookups run. For test text, KeepAside first swaps the parts to be kept
 * for placeholders and records them in a KeptMarks, and PutAllBack undoes those steps in reverse.
 * The pieces are matched to placeholders by order alone, so whatever happens in between must
 * neither add, drop nor reorder placeholders, and the same KeptMarks must be used for both halves.
 */
#include "markup/WidthConversion.h"

#include <unordered_map>
#include <utility>

#include "foundation/text/Utf8.h"

namespace pm {

// Both widths of each symbol are listed because a kept character is compared as written, and the
// same list has to work in both directions.
const char* const kDefaultNoConvertChars = "{}[]()&^_@/*#+-,.｡｛｝［］（）＆＾＿＠／＊＃＋－，．。";

namespace {

using Pair = std::pair<std::u32string, std::u32string>;  // half-width, full-width

// Pairs by position, so the two strings must line up character for character. The loop stops at
// the shorter one, and surplus characters get no pair.
std::vector<Pair> CharPairs(std::u32string_view half, std::u32string_view full) {
  std::vector<Pair> pairs;
  for (std::size_t i = 0; i < half.size() && i < full.size(); ++i)
    pairs.push_back({std::u32string(1, half[i]), std::u32string(1, full[i])});
  return pairs;
}

// The signs - + / . are here as well as among the symbols, so "-3.5" becomes "－３．５" with the digit
// bit alone. Both tables must give them the same partner, or the result would depend on which
// table runs first.
const std::vector<Pair>& DigitPairs() {
  static const std::vector<Pair> pairs = CharPairs(U"0123456789-+/.", U"０１２３４５６７８９－＋／．");
  return pairs;
}

const std::vector<Pair>& SymbolPairs() {
  // The backslash pairs with the full-width yen sign, as its code is shown as a yen sign in
  // Japanese fonts. The last pair is the plain space and the ideographic space.
  static const std::vector<Pair> pairs = CharPairs(
      U"!?$\\%&#'\"_()[]<>{}-+/*=.,;:@| ", U"！？＄￥％＆＃’”＿（）［］＜＞｛｝－＋／＊＝．，；：＠｜　");
  return pairs;
}

const std::vector<Pair>& AlphaPairs() {
  static const std::vector<Pair> pairs = CharPairs(U"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz",
                                                   U"ＡＢＣＤＥＦＧＨＩＪＫＬＭＮＯＰＱＲＳＴＵＶＷＸＹＺａｂ"
                                                   U"ｃｄｅｆｇｈｉｊｋｌｍｎｏｐｑｒｓｔｕｖｗｘｙｚ");
  return pairs;
}

// The voiced and semi-voiced pairs come first, so that ｶﾞ becomes ガ as one
// character; the lone voiced mark and ｳﾞ have no entry.
const std::vector<Pair>& KanaPairs() {
  static const std::vector<Pair> pairs = [] {
    std::vector<Pair> p;
    const std::u32string voicedHalf = U"ｶｷｸｹｺｻｼｽｾｿﾀﾁﾂﾃﾄﾊﾋﾌﾍﾎ";
    const std::u32string voicedFull = U"ガギグゲゴザジズゼゾダヂヅデドバビブベボ";
    for (std::size_t i = 0; i < voicedHalf.size(); ++i)
      p.push_back({std::u32string{voicedHalf[i], U'ﾞ'}, std::u32string(1, voicedFull[i])});
    const std::u32string semiHalf = U"ﾊﾋﾌﾍﾎ";
    const std::u32string semiFull = U"パピプペポ";
    for (std::size_t i = 0; i < semiHalf.size(); ++i)
      p.push_back({std::u32string{semiHalf[i], U'ﾟ'}, std::u32string(1, semiFull[i])});
    for (const Pair& single : CharPairs(U"ｱｲｳｴｵｶｷｸｹｺｻｼｽｾｿﾀﾁﾂﾃﾄﾅﾆﾇﾈﾉﾊﾋﾌﾍﾎﾏﾐﾑﾒﾓﾔﾕﾖﾗﾘﾙﾚﾛﾜｦﾝｧｨｩｪｫｬｭｮｯﾟｰ･､｡｢｣",
                                        U"アイウエオカキクケコサシスセソタチツテトナニヌネノハヒフヘホマミム"
                                        U"メモヤユヨラリルレロワヲンァィゥェォャュョッ゜ー・、。「」"))
      p.push_back(single);
    return p;
  }();
  return pairs;
}

// A table applied in one pass: at each character the table's pairs are tried
// in table order and the first whose form stands there is replaced. As no
// pair produces the form another pair looks for, this is the same as
// replacing pair by pair.
class Converter {
 public:
  // Pairs are grouped by the first character of the form looked for, which must therefore not be
  // empty. Each group keeps table order: for ﾊ it holds ﾊﾞ, ﾊﾟ and then ﾊ, so the two-character
  // forms are tried before the single one.
  Converter(const std::vector<Pair>& pairs, bool toFull) {
    for (const Pair& p : pairs) {
      const std::u32string& from = toFull ? p.first : p.second;
      const std::u32string& to = toFull ? p.second : p.first;
      byFirst_[from[0]].push_back({from, to});
    }
  }
  std::u32string Apply(const std::u32string& text) const {
    std::u32string out;
    // Text can grow towards half-width, where ガ becomes the two characters ｶﾞ. The extra quarter
    // only saves reallocations and is no limit.
    out.reserve(text.size() + text.size() / 4);
    for (std::size_t i = 0; i < text.size();) {
      const auto found = byFirst_.find(text[i]);
      bool replaced = false;
      if (found != byFirst_.end()) {
        for (const Pair& p : found->second) {
          // Near the end of the text compare() uses just what is left, so a final ｶ fails against
          // ｶﾞ and falls through to its own pair.
          if (text.compare(i, p.first.size(), p.first) == 0) {
            out += p.second;
            i += p.first.size();
            replaced = true;
            break;
          }
        }
      }
      if (!replaced) out += text[i++];
    }
    return out;
  }

 private:
  std::unordered_map<char32_t, std::vector<Pair>> byFirst_;
};

// The values index the rows of the array in ConverterOf, so both must keep the same order.
enum Table { kDigitTable, kSymbolTable, kAlphaTable, kKanaTable };

const Converter& ConverterOf(Table table, bool toFull) {
  // All eight lookups are built on the first call and live until the program ends, so the returned
  // reference stays valid.
  static const Converter converters[4][2] = {
      {Converter(DigitPairs(), false), Converter(DigitPairs(), true)},
      {Converter(SymbolPairs(), false), Converter(SymbolPairs(), true)},
      {Converter(AlphaPairs(), false), Converter(AlphaPairs(), true)},
      {Converter(KanaPairs(), false), Converter(KanaPairs(), true)},
  };
  return converters[table][toFull ? 1 : 0];
}

std::string Convert(const std::string& text, Table table, bool toFull) {
  return CodePointsToUtf8(ConverterOf(table, toFull).Apply(Utf8ToCodePoints(text)));
}

// Each bit is tested on its own and bits above kKana have no effect here. With kDefault (15) all
// four tables run.
std::u32string BySettings(std::u32string text, std::uint8_t bits, bool toFull) {
  if (bits & widthbits::kAlpha) text = ConverterOf(kAlphaTable, toFull).Apply(text);
  if (bits & widthbits::kDigits) text = ConverterOf(kDigitTable, toFull).Apply(text);
  if (bits & widthbits::kSymbols) text = ConverterOf(kSymbolTable, toFull).Apply(text);
  if (bits & widthbits::kKana) text = ConverterOf(kKanaTable, toFull).Apply(text);
  return text;
}

// Placeholders: private-use characters of plane 15, which no Shift-JIS text
// can hold and no table names.
constexpr char32_t kPlaceholderBase = 0xF0000;
// The offsets must not overlap: calls use 0x00 to 0x0D, groups 0x10 to 0x12, protected brackets
// 0x20 to 0x25 and kept characters 0x30. More than 16 call keys would run into the group range.
char32_t CallPlaceholder(std::size_t key) { return kPlaceholderBase + static_cast<char32_t>(key); }
char32_t GroupPlaceholder(std::size_t pair) { return kPlaceholderBase + 0x10 + static_cast<char32_t>(pair); }
char32_t ProtectedOpen(std::size_t pair) { return kPlaceholderBase + 0x20 + 2 * static_cast<char32_t>(pair); }
char32_t ProtectedClose(std::size_t pair) {
  return kPlaceholderBase + 0x21 + 2 * static_cast<char32_t>(pair);
}
constexpr char32_t kKeptCharPlaceholder = kPlaceholderBase + 0x30;

// A key's position selects both its placeholder and its slot in KeptMarks::calls, so the array
// sizes must match. The "#" keys contain no parenthesis; their cut runs from the mark through the
// first parenthesis group after it, as with "#D12(3+4)".
const std::array<std::u32string, 14>& CallKeys() {
  static const std::array<std::u32string, 14> keys = {U"FRA(", U"NUM(", U"ROU(", U"RAN(", U"PRI(",
                                                      U"MIN(", U"MAX(", U"LCM(", U"GCD(", U"#D",
                                                      U"#M",   U"#I",   U"#J",   U"#K"};
  return keys;
}

// The index into these arrays is also the index into KeptMarks::groups and protectedPair.
constexpr char32_t kOpen[3] = {U'{', U'[', U'('};
constexpr char32_t kClose[3] = {U'}', U']', U')'};

// Cuts, one after the other, the groups that start at the first `head` of
// the text and end at the `close` where the count of `open` and `close`
// since the head falls from 1 to 0; the closing bracket is looked for after
// the head only. A group that never closes is left in the text, and the
// cutting stops there. (No head stands before a cut group, and a placeholder
// never forms part of one, so the search goes on after the cut.)
void CutGroups(std::u32string& text, const std::u32string& head, char32_t open, char32_t close,
               char32_t placeholder, std::vector<std::u32string>& cut) {
  std::u32string out;
  std::size_t from = 0;
  for (;;) {
    const std::size_t a = text.find(head, from);
    if (a == std::u32string::npos) break;
    int depth = 0;
    std::size_t end = std::u32string::npos;
    for (std::size_t i = a; i < text.size(); ++i) {
      if (text[i] == open) {
        ++depth;
      } else if (text[i] == close) {
        // In "a{b{c}d}e" the depth goes 1, 2, 1, and the second "}" is met at depth 1. The cut is
        // "{b{c}d}", and the text becomes "a", the placeholder and "e".
        if (depth == 1) {
          end = i;
          break;
        }
        --depth;
      }
    }
    if (end == std::u32string::npos) break;
    if (from == 0) out.reserve(text.size());
    out.append(text, from, a - from);
    out += placeholder;
    cut.push_back(text.substr(a, end - a + 1));
    from = end + 1;
  }
  // A cut moves `from` to at least 1, so 0 means that nothing was cut and the text can stay as it
  // is.
  if (from == 0) return;
  out.append(text, from, std::u32string::npos);
  text = std::move(out);
}

// Each recorded text, in order, in place of the next placeholder.
void PutBack(std::u32string& text, char32_t placeholder, const std::vector<std::u32string>& recorded) {
  // Walks the old text while writing a new one, so placeholders inside a text just put back are
  // not looked at in this pass. They wait for the pass of their own key or pair.
  if (recorded.empty()) return;
  std::u32string out;
  out.reserve(text.size());
  std::size_t next = 0;
  for (char32_t c : text) {
    if (c == placeholder && next < recorded.size())
      out += recorded[next++];
    else
      out += c;
  }
  text = std::move(out);
}

std::u32string KeepAside(std::u32string text, std::uint8_t bits, const std::u32string& noConvert,
                         KeptMarks& kept) {
  // Results of an earlier call are dropped. The bits are stored because PutAllBack needs them to
  // know whether characters were kept.
  kept = KeptMarks{};
  kept.bits = bits;
  // Calls are cut before the bracket pairs, otherwise the "( )" step would take their parentheses
  // and leave the name to be converted. Keys run in order, so "NUM(FRA(1,2))" loses its FRA part
  // first, and the recorded NUM text then holds a placeholder.
  for (std::size_t k = 0; k < CallKeys().size(); ++k)
    CutGroups(text, CallKeys()[k], U'(', U')', CallPlaceholder(k), kept.calls[k]);
  for (std::size_t p = 0; p < 3; ++p) {
    // Pair 0, the braces, is never protected, so function marks are cut whole whatever the bits
    // say.
    const bool protect =
        (p == 1 && (bits & widthbits::kInAnswers)) || (p == 2 && (bits & widthbits::kInCalc));
    kept.protectedPair[p] = protect;
    if (protect) {
      // Only the brackets are masked here, which keeps the symbol table from widening them while
      // their contents stay open to conversion.
      for (char32_t& c : text) {
        if (c == kOpen[p])
          c = ProtectedOpen(p);
        else if (c == kClose[p])
          c = ProtectedClose(p);
      }
    } else {
      CutGroups(text, std::u32string(1, kOpen[p]), kOpen[p], kClose[p], GroupPlaceholder(p), kept.groups[p]);
    }
  }
  // Runs last, so only characters outside the cut parts are recorded. One placeholder serves them
  // all, and their order in keptChars tells them apart.
  if (bits & widthbits::kKeepChars) {
    for (char32_t& c : text) {
      if (noConvert.find(c) != std::u32string::npos) {
        kept.keptChars += c;
        c = kKeptCharPlaceholder;
      }
    }
  }
  return text;
}

std::u32string PutAllBack(std::u32string text, const KeptMarks& kept) {
  if (kept.bits & widthbits::kKeepChars) {
    std::size_t next = 0;
    for (char32_t& c : text) {
      if (c == kKeptCharPlaceholder && next < kept.keptChars.size()) c = kept.keptChars[next++];
    }
  }
  // Reverse order matters for nesting. "([x])" was cut as "[x]" and then as the parenthesis group
  // around its placeholder, so the outer group must return first to bring the inner placeholder
  // back into the text.
  for (std::size_t p = 3; p-- > 0;) {
    if (kept.protectedPair[p]) {
      for (char32_t& c : text) {
        if (c == ProtectedOpen(p))
          c = kOpen[p];
        else if (c == ProtectedClose(p))
          c = kClose[p];
      }
    } else {
      PutBack(text, GroupPlaceholder(p), kept.groups[p]);
    }
  }
  // Calls come back last, since their placeholders may sit inside the groups just restored, and in
  // reverse key order, so that NUM is back before the FRA it contains.
  for (std::size_t k = CallKeys().size(); k-- > 0;) PutBack(text, CallPlaceholder(k), kept.calls[k]);
  return text;
}

}  // namespace

std::string ToFullWidthDigits(const std::string& text) { return Convert(text, kDigitTable, true); }
std::string ToHalfWidthDigits(const std::string& text) { return Convert(text, kDigitTable, false); }
std::string ToFullWidthSymbols(const std::string& text) { return Convert(text, kSymbolTable, true); }
std::string ToHalfWidthSymbols(const std::string& text) { return Convert(text, kSymbolTable, false); }
std::string ToFullWidthAlpha(const std::string& text) { return Convert(text, kAlphaTable, true); }
std::string ToHalfWidthAlpha(const std::string& text) { return Convert(text, kAlphaTable, false); }
std::string ToFullWidthKana(const std::string& text) { return Convert(text, kKanaTable, true); }
std::string ToHalfWidthKana(const std::string& text) { return Convert(text, kKanaTable, false); }

// Works on the text as given, with nothing set aside: with the symbol bit, "{" and "[" are widened
// too.
std::string HalfToFullBySettings(const std::string& text, std::uint8_t bits) {
  return CodePointsToUtf8(BySettings(Utf8ToCodePoints(text), bits, true));
}

std::string FullToHalfBySettings(const std::string& text, std::uint8_t bits) {
  return CodePointsToUtf8(BySettings(Utf8ToCodePoints(text), bits, false));
}

std::string KeepMarksAside(const std::string& text, std::uint8_t bits, const std::string& noConvert,
                           KeptMarks& kept) {
  return CodePointsToUtf8(KeepAside(Utf8ToCodePoints(text), bits, Utf8ToCodePoints(noConvert), kept));
}

std::string PutMarksBack(const std::string& text, const KeptMarks& kept) {
  return CodePointsToUtf8(PutAllBack(Utf8ToCodePoints(text), kept));
}

std::string ConvertWidthKeepingMarks(const std::string& text, WidthDirection direction, std::uint8_t bits,
                                     const std::string& noConvert) {
  KeptMarks kept;
  std::u32string aside = KeepAside(Utf8ToCodePoints(text), bits, Utf8ToCodePoints(noConvert), kept);
  aside = BySettings(std::move(aside), bits, direction == WidthDirection::ToFull);
  return CodePointsToUtf8(PutAllBack(std::move(aside), kept));
}

std::string ReplaceCopiesOutsideMarks(const std::string& text, const std::string& from, const std::string& to,
                                      std::uint8_t bits, const std::string& noConvert) {
  // An empty search string matches at every position, including the end, so the loop below would
  // not finish.
  if (from.empty()) return text;
  KeptMarks kept;
  std::u32string aside = KeepAside(Utf8ToCodePoints(text), bits, Utf8ToCodePoints(noConvert), kept);
  const std::u32string f = Utf8ToCodePoints(from), t = Utf8ToCodePoints(to);
  // The search resumes after the inserted text, so replacing "a" by "aa" in "aba" gives "aabaa"
  // and ends. A copy that contains a set-aside part or a kept character is not found, because a
  // placeholder stands there.
  for (std::size_t at = 0; (at = aside.find(f, at)) != std::u32string::npos; at += t.size())
    aside.replace(at, f.size(), t);
  return CodePointsToUtf8(PutAllBack(std::move(aside), kept));
}

}  // namespace pm
