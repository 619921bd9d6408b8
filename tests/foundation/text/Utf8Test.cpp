#include <gtest/gtest.h>

#include <string>

#include "foundation/text/Utf8.h"

using namespace pm;

namespace {

// The UTF-8 WriteUtf8 writes into room for four bytes a character and one
// more, and what it tells of the watched characters in held.
std::string WrittenInPlace(std::u32string_view text, bool& held, const AsciiSet& watched = AsciiSet{'['}) {
  std::string room(4 * text.size() + 1, '\xFF');
  room.resize(static_cast<std::size_t>(WriteUtf8(text, room.data(), watched, held) - room.data()));
  return room;
}

// Decoding: well-formed characters of every length, and each kind of
// malformed byte (one U+FFFD a byte that starts no well-formed character).
TEST(Utf8Decode, TableOfCases) {
  const struct {
    const char* name;
    std::string bytes;
    std::u32string expected;
  } cases[] = {
      {"ascii", "a{1}", U"a{1}"},
      {"two bytes", "\xC3\xA9", U"\u00E9"},
      {"three bytes", "\xE6\xBC\xA2\xE5\xAD\x97", U"漢字"},
      {"four bytes", "\xF0\x9F\x98\x80", U"\U0001F600"},
      {"lone continuation byte",
       "a\x80"
       "b",
       U"a\uFFFDb"},
      {"lead without continuation",
       "\xE6\xBC"
       "a",
       U"\uFFFD\uFFFDa"},
      {"lead at the end", "a\xE6", U"a\uFFFD"},
      {"two bytes of three at the end", "a\xE6\xBC", U"a\uFFFD\uFFFD"},
      {"overlong three bytes", "\xE0\x80\xAF", U"\uFFFD\uFFFD\uFFFD"},
      {"surrogate", "\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},
      {"last before the surrogates", "\xED\x9F\xBF", U"\uD7FF"},
      {"first after the surrogates", "\xEE\x80\x80", U"\uE000"},
      {"line end inside a character", "\xE6\r\n", U"\uFFFD\r\n"},
      {"bytes that never start a character", "\xC0\xC1\xF5\xFF", U"\uFFFD\uFFFD\uFFFD\uFFFD"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Utf8ToCodePoints(c.bytes), c.expected);
    // Decoded into a caller's room, of the size of the bytes.
    std::u32string room(c.bytes.size(), U'#');
    room.resize(static_cast<std::size_t>(DecodeUtf8(c.bytes, room.data()) - room.data()));
    EXPECT_EQ(room, c.expected);
  }
}

// Encoding at the edges of each length and around the surrogates, in a
// short text and in a long one, plain and watching for characters (that
// encoding writes a character of three bytes with one store of four, and
// the text ends in one here), returned and written over a text.
TEST(Utf8Encode, EdgesOfEachLength) {
  const struct {
    char32_t cp;
    std::string bytes;
  } cases[] = {
      {0x7F, "\x7F"},
      {0x80, "\xC2\x80"},
      {0x7FF, "\xDF\xBF"},
      {0x800, "\xE0\xA0\x80"},
      {0xD7FF, "\xED\x9F\xBF"},
      {0xD800, "\xEF\xBF\xBD"},
      {0xDFFF, "\xEF\xBF\xBD"},
      {0xE000, "\xEE\x80\x80"},
      {0xFFFF, "\xEF\xBF\xBF"},
      {0x10000, "\xF0\x90\x80\x80"},
      {0x10FFFF, "\xF4\x8F\xBF\xBF"},
      {0x110000, "\xEF\xBF\xBD"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<unsigned>(c.cp));
    EXPECT_EQ(CodePointsToUtf8(std::u32string(1, c.cp)), c.bytes);
    std::string repeated;
    for (int i = 0; i < 600; ++i) repeated += c.bytes;
    EXPECT_EQ(CodePointsToUtf8(std::u32string(600, c.cp)), repeated);
    bool held = true;
    EXPECT_EQ(CodePointsToUtf8(std::u32string(1, c.cp), AsciiSet{'['}, held), c.bytes);
    EXPECT_EQ(CodePointsToUtf8(std::u32string(600, c.cp), AsciiSet{'['}, held), repeated);
    EXPECT_FALSE(held);
    // Written in place, into room for four bytes a character.
    EXPECT_EQ(WrittenInPlace(std::u32string(1, c.cp), held), c.bytes);
    EXPECT_EQ(WrittenInPlace(std::u32string(600, c.cp), held), repeated);
  }
}

// Encoding: values that are no Unicode scalar become U+FFFD; a short text
// (written in one walk) and a long one (measured first) give the same bytes.
TEST(Utf8Encode, ShortAndLongTextsGiveTheSameBytes) {
  const std::u32string piece = {U'a', U'\u00E9', U'漢', U'\U0001F600', char32_t{0xD800}, char32_t{0x110000}};
  const std::string pieceBytes = "a\xC3\xA9\xE6\xBC\xA2\xF0\x9F\x98\x80\xEF\xBF\xBD\xEF\xBF\xBD";
  EXPECT_EQ(CodePointsToUtf8(piece), pieceBytes);
  for (std::size_t length : {0u, 1u, 511u, 512u, 513u, 3000u}) {
    std::u32string text;
    std::string expected;
    for (std::size_t i = 0; i < length; ++i) {
      text += piece[i % piece.size()];
      expected += CodePointToUtf8(piece[i % piece.size()]);
    }
    EXPECT_EQ(CodePointsToUtf8(text), expected) << length;
    if (length >= 512) EXPECT_EQ(Utf8ToCodePoints(CodePointsToUtf8(text)).size(), length);
  }
}

// Runs of ASCII of every length up to a few blocks of four, between wider
// characters standing at each place of a block, and values no character
// has (the top bit set) among them: the bytes and the length measured are
// those of one character at a time, in a short text and in a long one.
TEST(Utf8Encode, AsciiRunsOfAnyLengthBetweenWiderCharacters) {
  const char32_t wider[] = {U'\u00E9',           U'漢', U'\U0001F600', char32_t{0xD800}, char32_t{0x110000},
                            char32_t{0x80000041}};
  for (char32_t other : wider) {
    std::u32string text;
    std::string expected;
    for (std::size_t run = 0; run <= 13; ++run) {
      for (std::size_t i = 0; i < run; ++i) {
        text += static_cast<char32_t>(U'a' + i);
        expected += static_cast<char>('a' + i);
      }
      text += other;
      expected += CodePointToUtf8(other);
    }
    SCOPED_TRACE(static_cast<unsigned>(other));
    EXPECT_EQ(CodePointsToUtf8(text), expected);
    std::u32string longText;
    std::string longExpected;
    for (int copy = 0; copy < 8; ++copy) {
      longText += text.substr(0, text.size() - static_cast<std::size_t>(copy));
      longExpected += CodePointsToUtf8(text.substr(0, text.size() - static_cast<std::size_t>(copy)));
    }
    ASSERT_GT(longText.size(), 512u);
    EXPECT_EQ(CodePointsToUtf8(longText), longExpected);
    bool held = false;
    EXPECT_EQ(WrittenInPlace(longText, held), longExpected);
  }
}

// The encoding that also tells whether the text holds one of a set of ASCII
// characters: the bytes are those of the plain encoding, and a character
// above 0x7F whose low bits are a watched one's (U+015B, U+FF3B "［") is none.
TEST(Utf8Encode, TellsWhetherAWatchedCharacterIsHeld) {
  static constexpr AsciiSet kWatched{'[', '\x10', '\x7F'};
  const struct {
    std::u32string text;
    bool held;
  } cases[] = {
      {U"", false},
      {U"漢字abc", false},
      {U"a[b", true},
      {U"\u015B\uFF3B\U0001F600", false},
      {U"x\x10", true},
      {U"\x7F", true},
      {U"\x7E\x11\x0F", false},
      {std::u32string(700, U'漢') + U"[", true},
      {std::u32string(700, U'a'), false},
  };
  for (const auto& c : cases) {
    bool held = !c.held;
    EXPECT_EQ(CodePointsToUtf8(c.text, kWatched, held), CodePointsToUtf8(c.text)) << c.text.size();
    EXPECT_EQ(held, c.held) << c.text.size();
    bool writtenHeld = !c.held;
    EXPECT_EQ(WrittenInPlace(c.text, writtenHeld, kWatched), CodePointsToUtf8(c.text)) << c.text.size();
    EXPECT_EQ(writtenHeld, c.held) << c.text.size();
  }
}

}  // namespace
