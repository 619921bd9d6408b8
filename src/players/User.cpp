/*
 * Converts a player between the User structure and one comma-separated line. UserFromLine and
 * UserToLine must agree on the position of every field, and both cut the texts to the same byte
 * limits, so a value has the same length limit whether it is read or written.
 */
#include "players/User.h"

#include <cstdio>
#include <cstdlib>

#include "foundation/text/Cp932.h"
#include "foundation/text/Fields.h"

namespace pm {
namespace {

// Empty text and text with anything after the number give 0, so a damaged field reads like an
// unset one. Base 10 keeps the leading zero harmless: "08" gives 8.
int ToInt(const std::string& text) {
  if (text.empty()) return 0;
  char* end = nullptr;
  long v = std::strtol(text.c_str(), &end, 10);
  if (end == text.c_str() || *end != '\0') return 0;
  if (v > 2147483647L || v < -2147483647L - 1) return 0;
  return static_cast<int>(v);
}

std::string Cut(const std::string& text, std::size_t bytes) { return CutToSjisBytes(text, bytes); }

std::string Format(const char* format, int value) {
  char buf[32];
  std::snprintf(buf, sizeof buf, format, value);
  return buf;
}
}  // namespace

User BlankPlayer() {
  User user;
  user.Name = kBlankPlayerName;
  user.PlayerCode = kBlankPlayerCode;
  return user;
}

void ClearUser(User& user) { user = User{}; }

std::string GetUserField(const std::string& line, int n) { return GetField(',', line, n); }

// The limits count Shift-JIS bytes, not characters: 20 bytes hold ten double-byte characters, and
// the 10 of Birth just fit "2005/03/15". Mail and Memo are not cut.
void CutUserToCapacity(User& u) {
  u.Name = Cut(u.Name, 20);
  u.OldName = Cut(u.OldName, 20);
  u.PlayerCode = Cut(u.PlayerCode, 20);
  u.HomeCode = Cut(u.HomeCode, 20);
  u.PassWord = Cut(u.PassWord, 12);
  u.OldPassWord = Cut(u.OldPassWord, 12);
  u.TeamCode = Cut(u.TeamCode, 9);
  u.TeamName = Cut(u.TeamName, 20);
  u.SchCode = Cut(u.SchCode, 9);
  u.SchName = Cut(u.SchName, 20);
  u.ContestCode = Cut(u.ContestCode, 9);
  u.PelmoCode = Cut(u.PelmoCode, 20);
  u.Birth = Cut(u.Birth, 10);
}

// Fields 15 to 17 are skipped, so the numbers jump from 14 to 18.
void UserFromLine(const std::string& line, User& u) {
  u.Year = ToInt(GetUserField(line, 0));
  u.ClassNumber = ToInt(GetUserField(line, 1));
  u.ReadingRow = ToInt(GetUserField(line, 2));
  u.Name = GetUserField(line, 3);
  u.OldName = GetUserField(line, 4);
  u.PlayerCode = GetUserField(line, 5);
  u.HomeCode = GetUserField(line, 6);
  u.PassWord = GetUserField(line, 7);
  u.OldPassWord = GetUserField(line, 8);
  u.Mail = GetUserField(line, 9);
  u.Memo = GetUserField(line, 10);
  u.TeamCode = GetUserField(line, 11);
  u.TeamName = GetUserField(line, 12);
  u.SchCode = GetUserField(line, 13);
  u.SchName = GetUserField(line, 14);
  u.ContestCode = GetUserField(line, 18);
  u.PelmoCode = GetUserField(line, 19);
  u.Prefecture = ToInt(GetUserField(line, 20));
  u.Birth = GetUserField(line, 21);
  CutUserToCapacity(u);
}

// Works on a copy, so the caller's user keeps its full texts. Nothing is quoted: a comma inside a
// text would shift every field after it.
std::string UserToLine(const User& user) {
  User u = user;
  CutUserToCapacity(u);
  std::string line;
  line += Format("%02d", u.Year) + ",";
  line += Format("%02d", u.ClassNumber) + ",";
  line += Format("%02d", u.ReadingRow) + ",";
  line += u.Name + "," + u.OldName + "," + u.PlayerCode + "," + u.HomeCode + ",";
  line += u.PassWord + "," + u.OldPassWord + "," + u.Mail + "," + u.Memo + ",";
  line += u.TeamCode + "," + u.TeamName + "," + u.SchCode + "," + u.SchName + ",";
  // The line already ends with the comma after field 14, so these three close the empty fields 15
  // to 17 and ContestCode lands at 18, where UserFromLine reads it.
  line += ",,,";  // fields 15-17 are never used
  line += u.ContestCode + "," + u.PelmoCode + ",";
  line += Format("%06d", u.Prefecture) + ",";
  line += u.Birth;
  return line;
}

}  // namespace pm
