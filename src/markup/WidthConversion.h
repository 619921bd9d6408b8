// Full-width and half-width conversion of test text as the editor does it.
//
// The editor converts with tables of its own (digits, symbols, the alphabet
// and カタカナ, each half-width form paired with one full-width form) and
// never touches what a test needs exactly as written: function marks in
// "{ }", special-calculation calls such as "FRA(…)" and, unless the player
// asks, answer brackets "[ ]" and calculation brackets "( )" with their
// contents. Those parts are set aside (each replaced by a placeholder that no
// test text can hold), the rest is converted, and the parts are put back.
//
// Texts are UTF-8; characters are compared whole.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace pm {

// The player's choice of what converts (kept per player in the operation
// state; 15 without a stored state).
namespace widthbits {
constexpr std::uint8_t kAlpha = 1;        // 英字
constexpr std::uint8_t kDigits = 2;       // 数字
constexpr std::uint8_t kSymbols = 4;      // 記号
constexpr std::uint8_t kKana = 8;         // カタカナ
constexpr std::uint8_t kAllCopies = 16;   // every copy of a selected string
constexpr std::uint8_t kInAnswers = 32;   // inside answer brackets too
constexpr std::uint8_t kInCalc = 64;      // inside calculation brackets too
constexpr std::uint8_t kKeepChars = 128;  // keep the characters of NoConvertChars
constexpr std::uint8_t kDefault = 15;
}  // namespace widthbits

// The memo's "初期値": symbols that a teacher usually keeps as written.
extern const char* const kDefaultNoConvertChars;

// One table each, pair by pair in table order.
std::string ToFullWidthDigits(const std::string& text);
std::string ToHalfWidthDigits(const std::string& text);
std::string ToFullWidthSymbols(const std::string& text);
std::string ToHalfWidthSymbols(const std::string& text);
std::string ToFullWidthAlpha(const std::string& text);
std::string ToHalfWidthAlpha(const std::string& text);
std::string ToFullWidthKana(const std::string& text);
std::string ToHalfWidthKana(const std::string& text);

// The tables chosen by bits 0 to 3, in the order alphabet, digits, symbols,
// カタカナ.
std::string HalfToFullBySettings(const std::string& text, std::uint8_t bits);
std::string FullToHalfBySettings(const std::string& text, std::uint8_t bits);

// What KeepMarksAside cut out, for PutMarksBack.
struct KeptMarks {
  std::uint8_t bits = 0;
  std::array<std::vector<std::u32string>, 14> calls;  // per special-calculation key
  std::array<std::vector<std::u32string>, 3> groups;  // per bracket pair { }, [ ], ( )
  std::array<bool, 3> protectedPair{};                // brackets kept, contents converted
  std::u32string keptChars;                           // characters of NoConvertChars
};

// The text with the parts that must stay set aside; `noConvert` counts only
// with bit 7.
std::string KeepMarksAside(const std::string& text, std::uint8_t bits, const std::string& noConvert,
                           KeptMarks& kept);
std::string PutMarksBack(const std::string& text, const KeptMarks& kept);

enum class WidthDirection { ToHalf, ToFull };

// KeepMarksAside, the conversion by the settings, PutMarksBack.
std::string ConvertWidthKeepingMarks(const std::string& text, WidthDirection direction, std::uint8_t bits,
                                     const std::string& noConvert);

// Every copy of `from` in `text` replaced by `to`, except inside the parts
// KeepMarksAside sets aside (the selection's "all copies" option).
std::string ReplaceCopiesOutsideMarks(const std::string& text, const std::string& from, const std::string& to,
                                      std::uint8_t bits, const std::string& noConvert);

}  // namespace pm
