#include <gtest/gtest.h>

#include "foundation/text/Cp932.h"
#include "foundation/text/Fields.h"
#include "foundation/text/JapaneseText.h"
#include "support/TestSupport.h"

using namespace pm;

TEST(WidthConversion, CasesOfTheCp932Fixture) {
  std::string data = test::ReadBytes(test::FixturePath("text/width_cases.txt"));
  int checked = 0;
  for (const std::string& raw : SplitFields('\n', data)) {
    std::string line = raw;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    std::string dir = sjis::GetField('\t', line, 0);
    std::string in = sjis::GetField('\t', line, 1);
    std::string expected = sjis::GetField('\t', line, 2);
    std::string shown = Cp932ToUtf8(in) + " -> " + Cp932ToUtf8(expected);
    if (dir == "h2z") {
      EXPECT_EQ(sjis::FullWidthOf(in), expected) << shown;
      EXPECT_EQ(FullWidthOf(Cp932ToUtf8(in)), Cp932ToUtf8(expected)) << shown;
    } else {
      EXPECT_EQ(sjis::HalfWidthOf(in), expected) << shown;
      EXPECT_EQ(HalfWidthOf(Cp932ToUtf8(in)), Cp932ToUtf8(expected)) << shown;
    }
    ++checked;
  }
  EXPECT_GT(checked, 20);
}

TEST(WidthConversion, EveryHalfWidthFormComesBack) {
  // Every printable ASCII character and every half-width kana survives a
  // round trip through the full-width form.
  std::string ascii;
  for (char c = 0x20; c < 0x7F; ++c) ascii.push_back(c);
  EXPECT_EQ(HalfWidthOf(FullWidthOf(ascii)), ascii);
  std::string kana = "ｦｧｨｩｪｫｬｭｮｯｰｱｲｳｴｵｶｷｸｹｺｻｼｽｾｿﾀﾁﾂﾃﾄﾅﾆﾇﾈﾉﾊﾋﾌﾍﾎﾏﾐﾑﾒﾓﾔﾕﾖﾗﾘﾙﾚﾛﾜﾝ｡｢｣､･ｶﾞﾊﾟ";
  EXPECT_EQ(HalfWidthOf(FullWidthOf(kana)), kana);
}

TEST(WidthConversion, CharactersOutsideShiftJisPassUnchanged) {
  EXPECT_EQ(FullWidthOf("A😀ｶﾞ〜"), "Ａ😀ガ〜");
  EXPECT_EQ(HalfWidthOf("Ａ😀ガ〜"), "A😀ｶﾞ〜");
}

TEST(WidthConversion, ZenToHanCopiesAFirstByteOfANonKanaCodeInTheKanaRows) {
  // 0x82F5 (JIS 0x2477) lies in the hiragana row beyond the kana: its first
  // byte is copied and its second byte (0xF5, itself a lead byte) starts the
  // next character.
  EXPECT_EQ(sjis::HalfWidthOf(std::string("\x82\xF5\x82\xA0", 4)), std::string("\x82\xF5\x82\xA0", 4));
  EXPECT_EQ(sjis::HalfWidthOf(std::string("\x82\xF5\x82\xA0\x82\xA0", 6)),
            std::string("\x82\xF5\x82\xA0\xB1", 5));
  // Low bytes up to 0x76 of the hiragana row follow the katakana table.
  EXPECT_EQ(sjis::HalfWidthOf(std::string("\x82\xF2", 2)), "\xB3\xDE");
}

TEST(JisCodes, ArithmeticMappingBothWays) {
  const std::pair<std::uint16_t, std::uint16_t> cases[] = {
      {0x2422, 0x82A0},  // あ
      {0x2522, 0x8341},  // ア
      {0x2330, 0x824F},  // ０
      {0x2121, 0x8140},  // full-width blank
      {0x3021, 0x889F},  // 亜
      {0x7426, 0xEAA4},  // 熙
      {0x2560, 0x8380},  // ム (trail byte 0x80)
  };
  for (auto [jis, sjisCode] : cases) {
    EXPECT_EQ(JisToSjis(jis), sjisCode) << std::hex << jis;
    EXPECT_EQ(SjisToJis(sjisCode), jis) << std::hex << sjisCode;
  }
  EXPECT_EQ(WordToMbChar(0x82A0), "あ");
  EXPECT_EQ(MbCharToWord("あいう"), 0x82A0);
  EXPECT_EQ(MbCharToWord("AB"), 0x4142);
  EXPECT_EQ(MbCharToWord("A"), 0x4100);
  EXPECT_EQ(MbCharToWord(""), 0);
}

TEST(Utf8ToSjis, DecodesAndKeepsWhatShiftJisHolds) {
  const std::pair<std::string, std::string> cases[] = {
      {"\xE3\x81\x82", "あ"},
      {"abc", "abc"},
      {"\xEF\xBD\xB6\xEF\xBE\x9E", "ｶﾞ"},
      {"\xF0\x9F\x98\x80x", "?x"},        // no Shift-JIS form
      {"a\0b", "a"},                      // stops at the first zero byte
      {std::string("\xE3\x81", 2), "?"},  // cut at the end: no reading past it
      {"\xE3\x81\x41", "?A"},             // bad continuation
      {"\xC0\xAF", "?"},                  // overlong "/"
      {"\xE0\x80\xAF", "?"},              // overlong "/"
      {"\xF4\x90\x80\x80", "?"},          // above U+10FFFF
      {"\xF7\xBF\xBF\xBF", "?"},          // above U+10FFFF
      {"\xED\xA0\x80", "?"},              // surrogate
      {"\xE3\x80\x9C", "～"},             // WAVE DASH, held as CP932's 0x8160
  };
  for (const auto& [in, expected] : cases) EXPECT_EQ(Utf8ToSjis(in), expected) << in;
  EXPECT_EQ(Utf8ToSjisBytes("\xE3\x81\x82"), "\x82\xA0");
  EXPECT_EQ(Utf8ToSjisText("\xE3\x81\x82"), "あ");
}

TEST(Utf8ToSjis, BadLeadByteRaisesUnknownCode) {
  for (std::string bad : {"\x80", "a\xBF", "\xF8\x80\x80\x80\x80", "\xFF", "\xE3\x81\x41\x81"}) {
    try {
      Utf8ToSjis(bad);
      ADD_FAILURE() << "no error for " << bad;
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ(e.what(), "UTF-8 Unknown code.");
    }
  }
}
