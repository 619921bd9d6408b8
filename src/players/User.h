#pragma once
// One registered player and its line in the user file "登録ユーザー.txt".
//
// A line holds exactly 22 comma fields, none quoted (names and passwords never
// contain a comma). The three leading two-digit numbers make a text sort order
// by school year, class, reading row and name.
#include <cstdint>
#include <string>

namespace pm {

struct User {
  int Year = 0;             // school-year index 0-13 into YearNames
  int ClassNumber = 0;      // class number within the school year (1 = first class)
  int ReadingRow = 0;       // reading row of the name's first sound, 1 あ行 .. 10 わ行
  std::string Name;         // at most 20 Shift-JIS bytes
  std::string OldName;      // 20
  std::string PlayerCode;   // 20, the key
  std::string HomeCode;     // 20
  std::string PassWord;     // 12
  std::string OldPassWord;  // 12
  std::string Mail;
  std::string Memo;
  std::string TeamCode;     // 9
  std::string TeamName;     // 20
  std::string SchCode;      // 9
  std::string SchName;      // 20
  std::string ContestCode;  // 9
  std::string PelmoCode;    // 20
  int Prefecture = 0;       // 1-47 a prefecture, 100-199 a typed number
  std::string Birth;        // "yyyy/mm/dd" or empty

  bool operator==(const User&) const = default;
};

// Field bits of a user line (bit n = field n), and the two whole commands.
namespace UserFieldMask {
constexpr std::uint32_t Year = 1u << 0;
constexpr std::uint32_t ClassNumber = 1u << 1;
constexpr std::uint32_t ReadingRow = 1u << 2;
constexpr std::uint32_t Name = 1u << 3;
constexpr std::uint32_t OldName = 1u << 4;
constexpr std::uint32_t PlayerCode = 1u << 5;
constexpr std::uint32_t HomeCode = 1u << 6;
constexpr std::uint32_t PassWord = 1u << 7;
constexpr std::uint32_t OldPassWord = 1u << 8;
constexpr std::uint32_t Mail = 1u << 9;
constexpr std::uint32_t Memo = 1u << 10;
constexpr std::uint32_t TeamCode = 1u << 11;
constexpr std::uint32_t TeamName = 1u << 12;
constexpr std::uint32_t SchCode = 1u << 13;
constexpr std::uint32_t SchName = 1u << 14;
constexpr std::uint32_t ContestCode = 1u << 18;
constexpr std::uint32_t PelmoCode = 1u << 19;
constexpr std::uint32_t Prefecture = 1u << 20;
constexpr std::uint32_t Birth = 1u << 21;
constexpr std::uint32_t Add = 1u << 22;     // alone: add a line; in a page check: a new registration
constexpr std::uint32_t Delete = 1u << 23;  // alone: delete a line
}  // namespace UserFieldMask

inline constexpr int kUserFieldCount = 22;
inline constexpr const char* kBlankPlayerName = "プレイヤー選択";
inline constexpr const char* kBlankPlayerCode = "00000000000000000000";

// The record that stands for no player chosen.
User BlankPlayer();
// Empties every field (numbers 0, texts empty).
void ClearUser(User& user);

// Field n (0-based) of a user line. Only single-byte "," separate fields (the
// line is UTF-8 inside the program, so a "," is always its own character).
std::string GetUserField(const std::string& line, int n);

// Sets every field of `user` from a line: numbers 0 when not a number, texts
// cut to their capacities at a character boundary; fields 15-17 are ignored.
void UserFromLine(const std::string& line, User& user);
// The 22-field line of a record; fields 15-17 are always empty.
std::string UserToLine(const User& user);

// Cuts every text of the record to its capacity (at a character boundary).
void CutUserToCapacity(User& user);

}  // namespace pm
