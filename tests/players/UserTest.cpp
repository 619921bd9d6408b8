/*
 * Checks how a User becomes one comma-separated line of the user file and is read back. UserToLine
 * writes 22 fields with padded numbers, and UserFromLine must restore an equal User from them.
 * Damaged lines must still read without failing.
 */
#include <gtest/gtest.h>

#include "foundation/text/Cp932.h"
#include "players/User.h"

using namespace pm;

TEST(User, LineRoundTripHasExactly22FieldsWithTheUnusedOnesEmpty) {
  User u;
  u.Year = 7;
  u.ClassNumber = 2;
  u.ReadingRow = 3;
  u.Name = "さくら";
  u.OldName = "さくら";
  u.PlayerCode = "26121409000012345678";
  u.HomeCode = u.PlayerCode;
  u.PassWord = "pw";
  u.SchCode = "AB1-CD234";
  u.SchName = "みどり小";
  u.Prefecture = 13;
  u.Birth = "2012/04/01";
  const std::string line = UserToLine(u);
  EXPECT_EQ(
      line,
      "07,02,03,さくら,さくら,26121409000012345678,26121409000012345678,pw,,,,,,AB1-CD234,みどり小,,,,,,000013,2012/04/01");
  User back;
  UserFromLine(line, back);
  EXPECT_EQ(back, u);
}

TEST(User, ReadingKeepsExtraFieldsOutAndCutsAtCharacterBoundaries) {
  // 11 two-byte characters are 22 bytes: cut to 10 characters (20 bytes).
  const std::string longName = "あいうえおかきくけこさ";
  std::string line = "01,01,01," + longName + ",x,CODE,,,,,,,,,,junk,junk,junk,,,000001,,extra,fields";
  User u;
  UserFromLine(line, u);
  EXPECT_EQ(u.Name, "あいうえおかきくけこ");
  EXPECT_EQ(SjisByteLength(u.Name), 20u);
  const std::string rewritten = UserToLine(u);
  // 21 commas make 22 fields, so the two extra ones are gone. Fields 15 and 16, counted from 0,
  // held junk and are written back empty.
  EXPECT_EQ(std::count(rewritten.begin(), rewritten.end(), ','), 21);
  EXPECT_EQ(GetUserField(rewritten, 15), "");
  EXPECT_EQ(GetUserField(rewritten, 16), "");
}

TEST(User, NumbersThatAreNoNumbersReadAsZero) {
  User u;
  // 1a gives 0, not 1: a number counts only if the whole field is one.
  UserFromLine("xx,1a,,name,,code,,,,,,,,,,,,,,,abc,", u);
  EXPECT_EQ(u.Year, 0);
  EXPECT_EQ(u.ClassNumber, 0);
  EXPECT_EQ(u.Prefecture, 0);
  EXPECT_EQ(GetUserField("a,b", 5), "");
}

TEST(User, BlankPlayerStandsForNoPlayer) {
  User blank = BlankPlayer();
  EXPECT_EQ(blank.Name, "プレイヤー選択");
  EXPECT_EQ(blank.PlayerCode, "00000000000000000000");
  EXPECT_EQ(blank.Year, 0);
  // The blank player carries a name and a code, so it equals a default User only after clearing.
  ClearUser(blank);
  EXPECT_EQ(blank, User{});
}
