/*
 * Checks the conversion between full-width and half-width characters, which must leave calls,
 * braces and chosen brackets of the markup as they were written. A table of texts runs through the
 * whole conversion, then the single-kind tables and the replacing of copies are tried by
 * themselves. The last test feeds random texts to the pair that sets marks aside and puts them
 * back, where the same KeptMarks object must serve both halves.
 */
#include <gtest/gtest.h>

#include <random>

#include "markup/MarkupTestHelpers.h"
#include "markup/WidthConversion.h"

namespace pm {
namespace {

using widthbits::kDefault;

struct WidthCase {
  const char* name;
  WidthDirection direction;
  // The option byte held as an int. Counting from 0, bit 5 is 32, bit 6 is 64 and bit 7 is 128,
  // which is how the rows add them to the default.
  int bits;
  // Characters to leave alone, heeded only when bit 7 is set: the two middle dot rows pass the
  // same string and differ in that bit.
  const char* keep;
  std::string text;
  std::string expected;
};

constexpr auto kHalf = WidthDirection::ToHalf;
constexpr auto kFull = WidthDirection::ToFull;

TEST(WidthConversion, MarksCallsAndChosenBracketsStayAsWritten) {
  // Bit 6 governs plain groups but not calls. With it set, (１＋２) becomes (1+2), yet the digits in
  // FRA(１／３) stay full-width and only the １ after the call changes.
  const WidthCase cases[] = {
      {"plain text, all four kinds", kHalf, kDefault, "", "ＡＢｃ１２３！？ガ", "ABc123!?ｶﾞ"},
      {"calculation group kept while bit 6 is clear", kHalf, kDefault, "", "(１＋２)と３", "(１＋２)と3"},
      {"bit 6 keeps the brackets and converts inside", kHalf, kDefault | 64, "", "(１＋２)と３", "(1+2)と3"},
      {"bit 6 with half to full keeps the half-width brackets", kFull, kDefault | 64, "", "(1+2)",
       "(１＋２)"},
      {"answer brackets kept while bit 5 is clear", kHalf, kDefault, "", "[ＡＢ]ＣＤ", "[ＡＢ]CD"},
      {"bit 5 converts inside answer brackets", kHalf, kDefault | 32, "", "[ＡＢ]ＣＤ", "[AB]CD"},
      {"a picture name in braces is never converted", kFull, 255, "", "{PIC,ｶﾒﾗ.jpg}ｶﾒﾗ",
       "{PIC,ｶﾒﾗ.jpg}カメラ"},
      {"a FRA( call keeps its full-width digits", kHalf, kDefault | 64, "", "FRA(１／３)は１",
       "FRA(１／３)は1"},
      {"#J and #K calls with blanks and marks around", kFull, kDefault, "", "#J(1,2) a! #K(3) b",
       "#J(1,2)　ａ！　#K(3)　ｂ"},
      {"voiced kana become one character", kFull, kDefault, "", "ｶﾞｷﾞﾊﾟ", "ガギパ"},
      {"and come back as two", kHalf, kDefault, "", "ガギパ", "ｶﾞｷﾞﾊﾟ"},
      {"ｳﾞ and a lone voiced mark as the tables leave them", kFull, kDefault, "", "ｳﾞ ﾞ", "ウﾞ　ﾞ"},
      {"the middle dot kept by bit 7", kHalf, kDefault | 128, "・", "ア・イ・ウ", "ｱ・ｲ・ｳ"},
      {"the middle dot converts without bit 7", kHalf, kDefault, "・", "ア・イ", "ｱ･ｲ"},
      {"nested braces are one group", kFull, kDefault, "", "{a{b}c}d", "{a{b}c}ｄ"},
      {"an unclosed brace converts like text", kFull, kDefault, "", "x{ab", "ｘ｛ａｂ"},
      {"an unclosed call converts like text", kFull, kDefault, "", "FRA(1", "ＦＲＡ（１"},
      {"CR LF is kept", kHalf, kDefault, "", "Ａ\r\nＢ", "A\r\nB"},
      {"kanji are whole characters", kFull, kDefault, "", "表@ソ\\", "表＠ソ￥"},
      {"bits 0 convert nothing", kFull, 0, "", "abc 123", "abc 123"},
      // The closing bracket of a call or group is looked for after its start.
      {"a ')' before the call", kFull, kDefault, "", "(1) FRA(13/3)", "(1)　FRA(13/3)"},
      {"a '}' before the mark", kFull, kDefault, "", "} {PIC,ｶ.jpg}", "｝　{PIC,ｶ.jpg}"},
  };
  for (const WidthCase& c : cases) {
    EXPECT_EQ(ConvertWidthKeepingMarks(c.text, c.direction, static_cast<std::uint8_t>(c.bits), c.keep),
              c.expected)
        << c.name;
  }
}

TEST(WidthConversion, TablesConvertEachKindAlone) {
  // The minus sign and the decimal point go with the digits, while the letter is left to another
  // table.
  EXPECT_EQ(ToFullWidthDigits("1-2.5a"), "１－２．５a");
  EXPECT_EQ(ToHalfWidthSymbols("＄’”　＠１"), "$'\" @１");
  EXPECT_EQ(ToFullWidthAlpha("Az9"), "Ａｚ9");
  // Japanese brackets and the full stop count as kana here. ヴ stays full-width although the small
  // ァ beside it converts.
  EXPECT_EQ(ToHalfWidthKana("「ヴァ」。"), "｢ヴｧ｣｡");
  // Each bit switches one kind on, so the digit and the "!" pass through unchanged.
  EXPECT_EQ(HalfToFullBySettings("a1!ｱ", widthbits::kAlpha | widthbits::kKana), "ａ1!ア");
  EXPECT_EQ(FullToHalfBySettings("ａ１！ア", widthbits::kDigits | widthbits::kSymbols), "ａ1!ア");
}

TEST(WidthConversion, AllCopiesOutsideTheKeptParts) {
  EXPECT_EQ(ReplaceCopiesOutsideMarks("ab {PIC,ab.jpg} [ab] ab", "ab", "ＡＢ", kDefault, ""),
            "ＡＢ {PIC,ab.jpg} [ab] ＡＢ");
  // With bit 5 set the copy inside the answer brackets is replaced too, but the brackets
  // themselves remain.
  EXPECT_EQ(ReplaceCopiesOutsideMarks("ab [ab]", "ab", "ＡＢ", kDefault | 32, ""), "ＡＢ [ＡＢ]");
}

// Random texts of marks, calls, brackets and kana: setting aside and putting
// back gives the text unchanged, and no conversion fails.
TEST(WidthConversion, KeepingAsideAndPuttingBackReturnsAnyText) {
  // Openers without closers, lone voiced marks and a cut-off picture mark are wanted here, since
  // they make unbalanced texts.
  const char* const pieces[] = {"{",    "}",  "[", "]",  "(",    ")",     "FRA(", "#J", "#K",
                                "NUM(", "ｶ",  "ﾞ", "ﾟ",  "ｳ",    "ガ",    "・",   "a",  "Ａ",
                                "1",    "１", " ", "　", "\r\n", "{PIC,", "漢",   "\\", "!"};
  const char* const keeps[] = {"", "・", "{}[]()", "ａ1"};
  // The fixed seed gives the same texts on every run, so a failure can be repeated.
  std::mt19937 random(11);
  for (int n = 0; n < 2000; ++n) {
    std::string text;
    // Lengths run from 0 to 23 pieces, so the empty text can come up as well.
    const int length = static_cast<int>(random() % 24);
    for (int i = 0; i < length; ++i) text += pieces[random() % std::size(pieces)];
    const auto bits = static_cast<std::uint8_t>(random() % 256);
    const std::string keep = keeps[random() % std::size(keeps)];
    KeptMarks kept;
    const std::string aside = KeepMarksAside(text, bits, keep, kept);
    // The bits are printed through int because a std::uint8_t would be streamed as a character.
    ASSERT_EQ(PutMarksBack(aside, kept), text) << test::Visible(text) << " bits " << int(bits);
    // The results are dropped on purpose: these two calls only have to return without throwing.
    ConvertWidthKeepingMarks(text, WidthDirection::ToFull, bits, keep);
    ConvertWidthKeepingMarks(text, WidthDirection::ToHalf, bits, keep);
    ASSERT_EQ(ConvertWidthKeepingMarks(text, WidthDirection::ToFull, 0, ""), text);
  }
}

}  // namespace
}  // namespace pm
