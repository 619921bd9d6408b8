#include <gtest/gtest.h>

#include "foundation/text/Cp932.h"
#include "foundation/text/Cp932Converter.h"
#include "foundation/text/Utf8.h"

using namespace pm;

TEST(Cp932, RoundTripOfEveryAssignedCode) {
  int assigned = 0;
  for (unsigned code = 0x80; code < 0x10000; ++code) {
    bool two = code > 0xFF;
    if (two && !IsSjisLeadByte(static_cast<unsigned char>(code >> 8))) continue;
    if (!two && IsSjisLeadByte(static_cast<unsigned char>(code))) continue;
    char32_t cp = CharOfCp932Code(static_cast<std::uint16_t>(code));
    if (cp == kNoCp932Char) continue;
    ++assigned;
    std::string bytes = two ? std::string{static_cast<char>(code >> 8), static_cast<char>(code)}
                            : std::string(1, static_cast<char>(code));
    std::string utf8 = Cp932ToUtf8(bytes);
    EXPECT_EQ(SjisByteLength(utf8), bytes.size()) << std::hex << code;
    // Codes that share a character (NEC and IBM extensions) come back as the
    // one code the converter prefers, which decodes to the same character.
    EXPECT_EQ(Cp932ToUtf8(Utf8ToCp932(utf8)), utf8) << std::hex << code;
  }
  EXPECT_GT(assigned, 7000);
}

// The program carries the tables the build asked of the C library's
// converter: they answer as the converter does for every code and character
// beyond ASCII (ASCII is taken as it is).
TEST(Cp932, CarriedTablesAnswerAsTheConverter) {
  const auto converter = Cp932TablesFromConverter();
  int differing = 0;
  for (unsigned code = 0x80; code < 0x10000; ++code) {
    const auto c = static_cast<std::uint16_t>(code);
    if (CharOfCp932Code(c) != converter->toChar[code] && ++differing <= 5)
      ADD_FAILURE() << "code " << std::hex << code;
  }
  for (char32_t cp = 0x80; cp < 0x10000; ++cp) {
    const int expected = converter->toCode[cp] == kNoCp932Code ? -1 : converter->toCode[cp];
    if (Cp932CodeOf(cp) != expected && ++differing <= 5)
      ADD_FAILURE() << "character " << std::hex << static_cast<unsigned>(cp);
  }
  EXPECT_EQ(differing, 0);
  EXPECT_EQ(Cp932CodeOf(U'\U00010000'), -1);
}

TEST(Cp932, KnownBytes) {
  EXPECT_EQ(Utf8ToCp932("Aあｱ漢"), "A\x82\xA0\xB1\x8A\xBF");
  EXPECT_EQ(Cp932ToUtf8("A\x82\xA0\xB1\x8A\xBF"), "Aあｱ漢");
  EXPECT_EQ(Utf8ToCp932("\\~"), "\\~");
  EXPECT_EQ(Utf8ToCp932("😀\xFF"), "??");
  EXPECT_EQ(Cp932ToUtf8("\x82"), "・");      // lead byte cut at the end
  EXPECT_EQ(Cp932ToUtf8("\x82\xF2"), "・");  // unassigned
  EXPECT_EQ(Cp932ToUtf8(std::string("a\0b", 3)), std::string("a\0b", 3));
  // A long text of mixed widths, converted piece by piece, comes out whole.
  std::string sjis, utf8;
  for (int i = 0; i < 3000; ++i) {
    sjis += i % 7 == 0 ? "x\xB1" : "\x8A\xBF";
    utf8 += i % 7 == 0 ? "xｱ" : "漢";
  }
  EXPECT_EQ(Cp932ToUtf8(sjis + "\x82"), utf8 + "・");
  EXPECT_EQ(Cp932CodeOf(U'あ'), 0x82A0);
  EXPECT_EQ(Cp932CodeOf(U'\u301C'), 0x8160);
  EXPECT_EQ(Cp932CodeOf(U'\U0001F600'), -1);
}

// Plain CP932 (what a test kept as plain text is): every byte a character
// of its own or the first of two followed by a second, and no NUL. A plain
// text comes out as Cp932ToUtf8 gives it, whatever its codes are assigned.
TEST(Cp932, PlainTextIsConvertedAndAnyOtherRefused) {
  using namespace std::string_literals;
  const std::string plain[] = {""s,
                               "abc\r\n"s,
                               "\x82\xA0"s,
                               "\xB1\xA1\xDF"s,
                               "\x81\x40"s,
                               "a\x88\x9F"s,
                               "\x81\xFC"s,
                               "\x9F\x40"s,
                               "\xE0\x80"s,
                               "\xFC\x4B"s,
                               "\x82\xF2"s,
                               "\x82\xA0\x7F\x01"s,
                               std::string(100, 'x') + "\x8A\xBF"};
  for (const std::string& bytes : plain) {
    std::string out = "left over";
    EXPECT_TRUE(PlainCp932ToUtf8(bytes, out)) << testing::PrintToString(bytes);
    EXPECT_EQ(out, Cp932ToUtf8(bytes)) << testing::PrintToString(bytes);
  }
  const std::string notPlain[] = {"\0"s,
                                  "a\0b"s,
                                  "\x80"s,
                                  "\xA0"s,
                                  "\xFD"s,
                                  "\xFE"s,
                                  "\xFF"s,
                                  "\x82"s,
                                  "a\x82"s,
                                  "\x82\x3F"s,
                                  "\x82\x7F"s,
                                  "\x82\xFD"s,
                                  "\xE0\x00"s,
                                  "\x82\xA0\xFF\x40"s,
                                  std::string(100, 'x') + "\xA0"};
  for (const std::string& bytes : notPlain) {
    std::string out;
    EXPECT_FALSE(PlainCp932ToUtf8(bytes, out)) << testing::PrintToString(bytes);
  }
}

// The reader a loader walks with takes every pair of bytes as the
// conversions do: the same character, and refused with plainOnly exactly
// where the plain conversion refuses.
TEST(Cp932, ReaderTakesEveryPairAsTheConversions) {
  for (unsigned first = 0x80; first <= 0xFF; ++first) {
    for (unsigned second = 0; second <= 0xFF; ++second) {
      const std::string bytes{static_cast<char>(first), static_cast<char>(second)};
      std::string plain;
      const bool isPlain = PlainCp932ToUtf8(bytes, plain);
      for (const bool plainOnly : {false, true}) {
        Cp932Reader reader(bytes, plainOnly);
        std::u32string chars;
        for (char32_t c; reader.Next(c);) chars.push_back(c);
        const bool refused = plainOnly && !isPlain;
        EXPECT_EQ(reader.failed(), refused) << std::hex << first << " " << second;
        if (!refused)
          EXPECT_EQ(CodePointsToUtf8(chars), Cp932ToUtf8(bytes)) << std::hex << first << " " << second;
      }
    }
  }
}

TEST(Cp932, ShiftJisMeasures) {
  const std::string text = "aｱあ漢b";  // bytes: a(1) ｱ(1) あ(2) 漢(2) b(1)
  EXPECT_EQ(SjisByteLength(text), 7u);
  EXPECT_EQ(SjisByteLength("😀"), 1u);
  EXPECT_EQ(SjisCharBytes(U'ｱ'), 1);
  EXPECT_EQ(SjisCharBytes(U'あ'), 2);
  const SjisByteType types[] = {SjisByteType::Single, SjisByteType::Single, SjisByteType::Lead,
                                SjisByteType::Trail,  SjisByteType::Lead,   SjisByteType::Trail,
                                SjisByteType::Single, SjisByteType::Single};
  for (std::size_t i = 0; i < std::size(types); ++i) EXPECT_EQ(SjisByteTypeAt(text, i), types[i]) << i;
  const std::pair<std::size_t, const char*> cuts[] = {
      {0, ""}, {2, "aｱ"}, {3, "aｱ"}, {4, "aｱあ"}, {5, "aｱあ"}, {7, "aｱあ漢b"}, {99, "aｱあ漢b"}};
  for (auto [max, expected] : cuts) EXPECT_EQ(CutToSjisBytes(text, max), expected) << max;
  EXPECT_EQ(Utf8OffsetOfSjisPos(text, 3), std::string("aｱ").size());
  EXPECT_EQ(Utf8OffsetOfSjisPos(text, 7), text.size());
  EXPECT_EQ(SjisSubstr(text, 2, 4), "あ漢");
  EXPECT_EQ(SjisSubstr(text, 3, 4), "漢b");  // starts inside あ: only whole characters
  EXPECT_EQ(SjisSubstr(text, 1, 2), "ｱ");
  EXPECT_EQ(SjisSubstr(text, 5, SIZE_MAX), "b");
}
