/*
 * Drives UserRegistry on files in a temporary program folder: the user lines, the list of running
 * players and the birthday list. WriteUser adds, changes or deletes a line according to its mask
 * and returns the line's index from 0, or a negative number when it refuses. The folder is made
 * before the registry, which needs its settings path, and it also points the data store at the
 * marker file. The message hook catches the boxes of refused calls.
 */
#include <gtest/gtest.h>

#include <QFileInfo>

#include "foundation/datastore/DataFileStore.h"
#include "foundation/platform/Messages.h"
#include "players/PlayersTestSupport.h"
#include "players/UserRegistry.h"

using namespace pm;

namespace {
// The code stays empty here, so each test sets its own before writing.
User Player(const std::string& name, int year = 1, int cls = 1) {
  User u;
  u.Year = year;
  u.ClassNumber = cls;
  u.ReadingRow = 1;
  u.Name = name;
  u.OldName = name;
  u.PassWord = "pw";
  u.OldPassWord = "pw";
  u.Prefecture = 13;
  return u;
}
}  // namespace

TEST(UserRegistry, AddFindRewriteAndDelete) {
  test::TempProgramFolder folder;
  UserRegistry registry(folder.settings());
  MessageTestHook hook;
  User a = Player("あきら");
  a.PlayerCode = registry.NewPlayerCode();
  ASSERT_EQ(a.PlayerCode.size(), 20u);
  EXPECT_EQ(registry.WriteUser({}, a, UserFieldMask::Add), 0);
  User b = Player("Bob");
  b.PlayerCode = registry.NewPlayerCode();
  EXPECT_EQ(registry.WriteUser({}, b, UserFieldMask::Add), 1);

  // The same name again is refused and nothing is written.
  User dup = Player("あきら");
  // A code of its own, so that only the name clashes.
  dup.PlayerCode = "X";
  const std::string before = ReadCryptFile(registry.UserFilePath());
  EXPECT_EQ(registry.WriteUser({}, dup, UserFieldMask::Add), -2);
  EXPECT_EQ(ReadCryptFile(registry.UserFilePath()), before);
  EXPECT_TRUE(hook.saw("すでに同じ名前の人がいます。"));
  // A name differing in letter case is another name.
  User bob = Player("BOB");
  bob.PlayerCode = registry.NewPlayerCode();
  // Index 2 shows that the refused あきら took up no line.
  EXPECT_EQ(registry.WriteUser({}, bob, UserFieldMask::Add), 2);

  // FindUser looks up the code set in the record and fills in the rest; the optional vector
  // receives the lines of the file, here three.
  User found;
  found.PlayerCode = a.PlayerCode;
  std::vector<std::string> lines;
  EXPECT_EQ(registry.FindUser(found, &lines), 0);
  EXPECT_EQ(found.Name, "あきら");
  EXPECT_EQ(lines.size(), 3u);

  User change;
  change.Birth = "2015/4/1";
  change.ClassNumber = 5;
  // Only the fields in the mask are taken from the record. Its empty Name therefore does not wipe
  // あきら, and the birthday is stored padded as 2015/04/01.
  EXPECT_EQ(registry.WriteUser(a.PlayerCode, change, UserFieldMask::Birth | UserFieldMask::ClassNumber), 0);
  registry.FindUser(found);
  EXPECT_EQ(found.Birth, "2015/04/01");
  EXPECT_EQ(found.ClassNumber, 5);
  EXPECT_EQ(found.Name, "あきら");

  // Rewriting a code that no line holds changes nothing.
  EXPECT_EQ(registry.WriteUser("NOSUCHCODE", change, UserFieldMask::ClassNumber), -1);
  // A rename onto another player's name is refused.
  User rename = Player("Bob");
  // A refused rename returns -1, unlike the -2 of a refused new player.
  EXPECT_EQ(registry.WriteUser(a.PlayerCode, rename, UserFieldMask::Name), -1);
  EXPECT_TRUE(hook.saw("● 登録情報の変更 ●"));

  // The code alone picks the line to delete, so the record can be empty; 1 is the index Bob's line
  // had.
  EXPECT_EQ(registry.WriteUser(b.PlayerCode, {}, UserFieldMask::Delete), 1);
  EXPECT_EQ(registry.AllLines().size(), 2u);
}

TEST(UserRegistry, RunningPlayerList) {
  test::TempProgramFolder folder;
  UserRegistry registry(folder.settings());
  MessageTestHook hook;
  // With false the call succeeds but writes no list, so the file must still be absent.
  EXPECT_TRUE(registry.AddRunningPlayer("A", false));
  EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(registry.RunningPlayersPath())));
  EXPECT_TRUE(registry.AddRunningPlayer("A", true));
  EXPECT_TRUE(registry.AddRunningPlayer("B", true));
  // Another PC runs A: refused.
  EXPECT_FALSE(registry.AddRunningPlayer("A", true, "B"));
  EXPECT_TRUE(hook.saw("選択したプレイヤーは，すでにぺるもらを実行中です。"));
  // This PC runs A already: choosing it again is fine.
  EXPECT_TRUE(registry.AddRunningPlayer("A", true, "A"));
  // A was accepted twice but is listed once.
  EXPECT_EQ(registry.RunningPlayers(), (std::vector<std::string>{"A", "B"}));
  EXPECT_TRUE(registry.RemoveRunningPlayer("A"));
  EXPECT_EQ(registry.RunningPlayers(), std::vector<std::string>{"B"});
  // Removing a name that is not listed still counts as success.
  EXPECT_TRUE(registry.RemoveRunningPlayer("nobody"));
  registry.DeleteRunningPlayers();
  EXPECT_TRUE(registry.RunningPlayers().empty());
}

TEST(UserRegistry, BirthdaysOfTodayIncludingAMoved29February) {
  test::TempProgramFolder folder;
  UserRegistry registry(folder.settings());
  User leap = Player("うるう", 4);
  leap.PlayerCode = "L";
  leap.Birth = "2016/02/29";
  User other = Player("ほか");
  other.PlayerCode = "O";
  other.Birth = "2016/03/01";
  User typed = Player("とおく");
  typed.PlayerCode = "T";
  typed.Birth = "2010/02/28";
  typed.Prefecture = 150;
  for (auto* u : {&leap, &other, &typed}) registry.WriteUser({}, *u, UserFieldMask::Add);

  // 2027 has no 29 February, so うるう moves to the 28th. Her age is 2027 - 2016 - 1 = 10, since the
  // real day has not been reached, while とおく turns 2027 - 2010 = 17. The address number 150 has no
  // prefecture name and appears as six digits.
  auto list = registry.BuildBirthdayList(QDate(2027, 2, 28));
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].Name, "うるう");
  EXPECT_EQ(list[0].BirthText, "2月28日(本当は2月29日)");
  EXPECT_EQ(list[0].Address, "東京都");
  EXPECT_EQ(list[0].YearName, "小４");
  EXPECT_EQ(list[0].Age, 10);
  EXPECT_EQ(list[1].Address, "000150");
  EXPECT_EQ(list[1].Age, 17);
  // In a leap year the birthday falls on its own day, without the note, and the player born on the
  // 28th is not listed.
  auto leapYear = registry.BuildBirthdayList(QDate(2028, 2, 29));
  ASSERT_EQ(leapYear.size(), 1u);
  EXPECT_EQ(leapYear[0].BirthText, "2月29日");
}
