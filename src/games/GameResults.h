#pragma once
// Numbers, codes and texts that every game shares: the table of the games,
// the 16-bit result code, its hexadecimal short form, the contest start tag
// and the eight-digit statistics fields.
#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace pm::games {

// The number of a game.
enum class GameKind : int {
  None = 0,
  PK = 1,
  Kakure = 2,
  Run = 3,
  Golf = 4,
  Mato = 5,
  Hur = 6,
  BaseBall = 7,
  Soccer = 8,
  Kongou3 = 9,
};

struct GameKindInfo {
  int kind;
  std::string_view name;     // GameKindNames
  std::string_view window;   // the game window's class
  std::string_view button;   // the hub button
  std::string_view caption;  // its caption
  int enabledBit;            // bit of EnabledGames
  int randomBlock;           // B of GameRandom (0: that of each game)
};

// The table by GameKind - 1.
inline constexpr std::array<GameKindInfo, 9> kGameKinds{{
    {1, "ＰＫ", "TFormPK", "bbPK", "ＰＫ戦", 0, 30},
    {2, "かくれんぼ", "TFormKakure", "bbKakure", "かくれんぼ", 4, 50},
    {3, "かけっこ", "TFormRun", "bbRun", "かけっこ", 5, 50},
    {4, "ゴルフ", "TFormGolf", "bbGolf", "ゴルフ", 3, 50},
    {5, "まと当て", "TFormMato", "bbMato", "まと当て", 2, 30},
    {6, "ハードル", "TFormHur", "bbHur", "ハードル", 1, 10},
    {7, "野球", "TFormBaseBall", "bbBaseBall", "野球", 6, 100},
    {8, "サッカー", "TFormSoccer", "bbSoccer", "サッカー", 7, 60},
    {9, "３本勝負", "", "bbKongou3", "３本勝負", 8, 0},
}};

// The entry of a kind 1-9; nullptr for any other number.
const GameKindInfo* FindGameKind(int kind);
// GameKindNames[kind - 1]; empty outside 1-9.
std::string_view GameKindName(int kind);
// The quick games 1-6 take part in best of three.
inline bool IsQuickGame(int kind) { return kind >= 1 && kind <= 6; }

// Bits of a GameResultCode.
inline constexpr int kResultWon = 0x2000;
inline constexpr int kResultLost = 0x1000;
inline constexpr int kResultNotManual = 0x0800;
inline constexpr int kResultOptionMask = 0x0700;
inline constexpr int kResultBits = 0xF000;

// The code of a finished game: mode bits + 0x2000 (won) or 0x1000 (lost) +
// the kind.
inline int GameResultCode(int modeBits, bool won, int kind) {
  return modeBits + (won ? kResultWon : kResultLost) + kind;
}
inline bool IsWonCode(int code) { return (code & kResultWon) != 0; }

// Three hexadecimal numbers of at least `digits` digits each: bit 13, bit 11
// and bits 8-10 of the code. (0x2B03, 1) gives "113".
std::string ResultCodeToHex(int code, int digits);

// "GAME" + kind (two upper-case hexadecimal digits) + "_" + option index
// (one hexadecimal digit) + "1" (automatic, manualPlay 0) or "0" (by hand).
std::string ContestStartTag(int kind, int optionIndex, int manualPlay);

// One field of GameResultDigits: "%.8d" of the value clamped to
// 0 .. 99999999, so that every field keeps exactly eight digits.
std::string DigitsField(long long value);
// The fields one after another.
std::string DigitsFields(std::initializer_list<long long> values);
// Field n (1-based) of a digits text; 0 when the text is shorter or the
// field is not a number.
long long DigitsFieldValue(std::string_view digits, int n);

}  // namespace pm::games
