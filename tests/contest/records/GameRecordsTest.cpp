/*
 * Checks how game results become lines of the league files, from the text up to the contest. The
 * first tests call UpdateGameRecordText and MergeResultDigits on strings, and one saves through
 * SaveLocalGameRanking. The rest drive ContestGameRecords with a NationalContest on the fixture: a
 * result goes to the service and its answer fills the line, or, with the games division off, the
 * result is counted locally. Both ways end in the same file format, which LineOf and Block take
 * apart.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "ContestFixture.h"
#include "contest/records/ContestGameRecords.h"
#include "contest/records/GameRecordFile.h"
#include "foundation/datastore/DataFileStore.h"
#include "foundation/text/Fields.h"
#include "games/GameHubState.h"

using namespace pm;
using pm::test::ContestFixture;
using pm::test::RunUntil;

namespace {

// The small numbers show the zero padding in the file: row 3 is stored as "03", year 4 as "04" and
// class 2 as "02".
User Player(const std::string& name) {
  User u;
  u.Name = name;
  u.ReadingRow = 3;
  u.Year = 4;
  u.ClassNumber = 2;
  return u;
}

// A fixed time makes the stamp in field 21 predictable; minute and second have one digit to show
// their padding.
const QDateTime kNow(QDate(2026, 12, 14), QTime(19, 5, 7));

// Returns the fields of line n, or none when there is no such line. The text must end with CR LF,
// as the record files do, because the loop steps on from each line end it finds.
std::vector<std::string> LineOf(const std::string& text, std::size_t n = 0) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const auto end = text.find("\r\n", start);
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return n < lines.size() ? SplitCommaText(lines[n]) : std::vector<std::string>{};
}

// Fields 0-6 of a block.
std::vector<std::string> Block(const std::vector<std::string>& f, int base) {
  // A line holds three blocks: all games at 0, games by hand at 7, automatic games at 14. The line
  // needs at least base + 7 fields.
  return {f.begin() + base, f.begin() + base + 7};
}

}  // namespace

TEST(GameRecordFile, FileNamesAndMergedDigits) {
  EXPECT_EQ(GameRecordFileOf(8, 1), "GAME08_1.txt");
  EXPECT_EQ(GameRecordFileOf(9, 0), "GAME09_0.txt");
  struct Case {
    std::string stored, added, merged;
  };
  // Digits are merged in groups of eight. In these cases a group beginning with 1 keeps the larger
  // value and the others are added: 10000007 against 10000005 stays 10000007, while 1 and 3 give
  // 4. The result has as many whole groups as the added text, so seven digits give nothing.
  const Case cases[] = {
      {"1000000700000001", "1000000500000003", "1000000700000004"},  // best kept, count summed
      {"1000000200000001", "1000000500000003", "1000000500000004"},
      {"", "0000000210000009", "0000000210000009"},
      {"00000001000000020000000300", "0000000100000001", "0000000200000003"},  // stored beyond added dropped
      {"00000001", "00000001123", "00000002"},                                 // a short tail dropped
      {"0000000x", "00000004", "00000004"},                                    // damaged stored field reads 0
      {"00000001", "1234567", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(MergeResultDigits(c.stored, c.added), c.merged) << c.stored << "+" << c.added;
}

TEST(GameRecordFile, LocalResultsCountedByBlock) {
  // The first digit of the code tells a loss (1) from a win (2). By hand the second digit is 1
  // here; the automatic game further down has 9.
  const User taro = Player("たろう");
  // A first game, lost by hand: one new line.
  std::string text = UpdateGameRecordText("", false, "1108\t00000003", taro, kNow);
  std::vector<std::string> f = LineOf(text);
  ASSERT_EQ(f.size(), 27u);
  // The block reads: rate, games, wins, best run, current run, 99999999 minus the losses, and the
  // merged digits. One loss therefore gives 99999998.
  const std::vector<std::string> lostOnce = {"0.000", "00000001", "00000000", "0000",
                                             "0000",  "99999998", "00000003"};
  EXPECT_EQ(Block(f, 0), lostOnce);
  EXPECT_EQ(Block(f, 7), lostOnce);
  EXPECT_EQ(Block(f, 14),
            (std::vector<std::string>{"0.000", "00000000", "00000000", "0000", "0000", "99999999", ""}));
  // After the 21 statistics come time, reading row, name, year, class and a last "0", which makes
  // 27 fields.
  EXPECT_EQ(std::vector<std::string>(f.begin() + 21, f.end()),
            (std::vector<std::string>{"26/12/14-19:05:07", "03", "たろう", "04", "02", "0"}));
  EXPECT_TRUE(text.ends_with("\r\n"));

  // Four wins by hand: run 4, best 4.
  for (int i = 0; i < 4; ++i) text = UpdateGameRecordText(text, false, "2108\t00000001", taro, kNow);
  f = LineOf(text);
  // Four wins in five games give 0.800. The digits have grown by 1 per win, from 3 to 7, and the
  // loss field has not moved.
  EXPECT_EQ(Block(f, 0), (std::vector<std::string>{"0.800", "00000005", "00000004", "0004", "0004",
                                                   "99999998", "00000007"}));
  // A loss run automatically: the run ends, the best stays; only the
  // automatic block counts it beside all games.
  text = UpdateGameRecordText(text, false, "1908\t00000001", taro, kNow);
  f = LineOf(text);
  // Now 4 wins in 6 games give 0.667, two losses give 99999997, and the digits reach 8. The block
  // by hand below is unchanged.
  EXPECT_EQ(Block(f, 0), (std::vector<std::string>{"0.667", "00000006", "00000004", "0004", "0000",
                                                   "99999997", "00000008"}));
  EXPECT_EQ(Block(f, 7), (std::vector<std::string>{"0.800", "00000005", "00000004", "0004", "0004",
                                                   "99999998", "00000007"}));
  EXPECT_EQ(Block(f, 14), (std::vector<std::string>{"0.000", "00000001", "00000000", "0000", "0000",
                                                    "99999998", "00000001"}));
}

TEST(GameRecordFile, OneLinePerNameAndTheContestsValues) {
  const User taro = Player("たろう");
  User other = Player("はなこ");
  std::string text = UpdateGameRecordText("", false, "2108\t00000001", taro, kNow);
  text = UpdateGameRecordText(text, false, "2108\t00000001", other, kNow);
  // Another player of the same name shares the first line.
  User sameName = Player("たろう");
  sameName.Year = 6;
  text = UpdateGameRecordText(text, false, "2108\t00000001", sameName, kNow);
  // The name alone finds the line, so the second player adds to its count, and the year is
  // overwritten with the latest one.
  EXPECT_EQ(LineOf(text, 0)[1], "00000002");
  EXPECT_EQ(LineOf(text, 0)[24], "06");
  EXPECT_EQ(LineOf(text, 1)[23], "はなこ");
  EXPECT_TRUE(LineOf(text, 2).empty());

  // The contest's statistics replace fields 0-20, whatever was counted here.
  std::string reply = "2108";
  // After the result code the reply carries 21 values, 100 to 120, one for each statistics field
  // in order.
  for (int i = 0; i < 21; ++i) reply += "\t" + std::to_string(100 + i);
  text = UpdateGameRecordText(text, true, reply, taro, kNow);
  const std::vector<std::string> f = LineOf(text, 0);
  for (int i = 0; i < 21; ++i) EXPECT_EQ(f[i], std::to_string(100 + i));
  // The fields after the statistics are still written from the player, not from the reply.
  EXPECT_EQ(f[26], "0");
  // A line break in a value of the service's answer stays out of the file.
  const std::string broken = UpdateGameRecordText(text, true, "2108\t1.000\r\n\t0000\n0002", taro, kNow);
  EXPECT_EQ(LineOf(broken, 0)[0], "1.000");
  EXPECT_EQ(LineOf(broken, 0)[1], "00000002");
  EXPECT_EQ(LineOf(broken, 0)[23], "たろう");
  // A player the contest answers for first gets a new line of its values.
  User third = Player("じろう");
  text = UpdateGameRecordText(text, true, reply, third, kNow);
  EXPECT_EQ(LineOf(text, 2)[0], "100");
  EXPECT_EQ(LineOf(text, 2)[23], "じろう");
}

TEST(GameRecordFile, ADamagedFieldReadsAsNoneAndTheLineGoesOn) {
  const User taro = Player("たろう");
  // Wins, best run and losses are unreadable here, while games (3) and the current run (3) are
  // good.
  std::vector<std::string> f(27);
  f[0] = "x";
  f[1] = "00000003";
  f[2] = "0000000A";  // a damaged count of wins
  f[3] = "??";
  f[4] = "0003";
  f[5] = "oops";
  f[23] = "たろう";
  const std::string text =
      UpdateGameRecordText(MakeCommaText(f) + "\r\n", false, "2108\t00000001", taro, kNow);
  const std::vector<std::string> g = LineOf(text);
  // Games go from 3 to 4, and the damaged wins start at 0 and become 1, hence 0.250. The run grows
  // from 3 to 4 and so becomes the best; the damaged loss field reads as no losses.
  EXPECT_EQ(Block(g, 0), (std::vector<std::string>{"0.250", "00000004", "00000001", "0004", "0004",
                                                   "99999999", "00000001"}));
}

TEST(GameRecordFile, SavedUnderTheLockAsPlainShiftJis) {
  ContestFixture fx;
  const std::string folder = fx.programDir.filePath("休み時間/リーグ戦/").toStdString();
  ASSERT_TRUE(SaveLocalGameRanking(folder, false, "2108\t00000001", Player("たろう"), kNow));
  // The second save has to find the line written by the first, so the count below is 2. The file
  // name comes from the code: kind 08, setting 1.
  ASSERT_TRUE(SaveLocalGameRanking(folder, false, "1108\t00000001", Player("たろう"), kNow));
  const std::string text = ReadRawFile(folder + "GAME08_1.txt");
  EXPECT_EQ(LineOf(text)[1], "00000002");
  EXPECT_NE(ReadRawBytes(folder + "GAME08_1.txt").find("\r\n"), std::string::npos);
}

namespace {

// Joins ContestGameRecords and NationalContest, which need each other. The records are built first
// and reach the contest through a callback that reads the pointer when called; the contest then
// gets the records through its host. The lambdas capture this, so the object must not move.
struct Records {
  ContestFixture f;
  std::unique_ptr<NationalContest> contest;
  std::shared_ptr<ContestGameRecords> records;
  int marks = 0;
  games::GameHubState hub;
  std::string folder;
  Records() {
    folder = f.programDir.filePath("休み時間/リーグ戦/").toStdString();
    ContestGameRecords::Host h;
    h.contest = [this] { return contest.get(); };
    h.leagueFolder = [this] { return folder; };
    h.markLeagueTable = [this] { ++marks; };
    records = std::make_shared<ContestGameRecords>(h);
    ContestHost host = f.Host();
    host.records = records;
    contest = std::make_unique<NationalContest>(std::move(host));
    // 1 means played by hand, which is the 0 at the end of tags such as GAME08_10.
    hub.ManualPlay = 1;
  }
  std::string File(const std::string& name) const { return ReadRawFile(folder + name); }
  void WaitSent() {
    ContestMessageWindow& s = contest->Sender();
    // Returns at once when nothing is being sent, so it also suits a step that should send no
    // request.
    RunUntil([&] { return !s.Exchange().Running(); });
  }
};

}  // namespace

TEST(ContestGameRecords, ASoccerWinByHandGoesToTheContestAndComesBack) {
  Records r;
  r.hub.CurrentKind = 8;
  r.records->RecordGameResult(r.hub, 4, 0x2108, "00000002");
  r.WaitSent();
  const auto log = r.f.Log();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].path, "/room3/saveyakisobakiroku.php");
  // The tag is built from the result: kind 08, setting 1, and 0 for a game by hand. The record
  // below is the code followed by the digits.
  EXPECT_EQ(log[0].Field("testcode"), "GAME08_10");
  EXPECT_EQ(log[0].Field("testkiroku"), "210800000002");
  EXPECT_EQ(GetDelimitedItem("\t", ReadCryptFile(r.f.QueuePath("リーグ戦")), 0)
                    .find("サッカー(設定=1) 勝ち(手動)") != std::string::npos,
            true);
  const std::vector<std::string> line = LineOf(r.File("GAME08_1.txt"));
  ASSERT_EQ(line.size(), 27u);
  // The empty last field shows that the values are the service's: a local count would have stored
  // the digits 00000002.
  EXPECT_EQ(Block(line, 0),
            (std::vector<std::string>{"1.000", "00000001", "00000001", "0001", "0001", "99999999", ""}));
  EXPECT_EQ(line[23], "たろう");
  EXPECT_EQ(r.marks, 1);
}

TEST(ContestGameRecords, WithTheDivisionOffTheGameIsCountedHere) {
  Records r;
  r.f.settings.ContestGames = false;
  r.hub.CurrentKind = 8;
  r.records->RecordPlayStart(r.hub, 4, "GAME08_10");
  r.records->RecordGameResult(r.hub, 4, 0x2108, "00000002");
  // A visit without a game must neither count nor mark the table again, so both numbers below stay
  // at 1.
  r.records->RecordGameResult(r.hub, 4, games::kNoGamePlayed, "");
  EXPECT_TRUE(r.f.Log().empty());
  EXPECT_EQ(LineOf(r.File("GAME08_1.txt"))[1], "00000001");
  EXPECT_EQ(r.marks, 1);
}

TEST(ContestGameRecords, BestOfThreeIsRecordedOnceAsTheSeries) {
  Records r;
  r.f.settings.ContestGames = false;
  r.hub.CurrentKind = 9;
  r.hub.GameCount = 3;
  r.hub.Wins = 2;
  r.hub.Losses = 1;
  // The last single game was a win of kind 1, but with two wins out of three the series is over
  // and won.
  r.hub.ResultCode = 0x2101;
  r.records->RecordGameResult(r.hub, 4, 0x2101, "00000005");
  // The code is rewritten for the series: 2 for won, setting 0, kind 09. This sends the record to
  // GAME09_0.txt, and no file is made for the single game.
  EXPECT_EQ(r.hub.ResultCode, 0x2009);
  EXPECT_FALSE(QFile::exists(QString::fromStdString(r.folder + "GAME01_1.txt")));
  const std::vector<std::string> line = LineOf(r.File("GAME09_0.txt"));
  // The series stores digits of its own; the game's 00000005 does not appear.
  EXPECT_EQ(line[6], "00000000000000010000000000000000000000000000000000000000");
}

TEST(ContestGameRecords, ContestStartsOnlyAtTheSeriesStart) {
  Records r;
  r.hub.CurrentKind = 9;
  r.hub.GameCount = 3;
  r.records->RecordPlayStart(r.hub, 4, "GAME01_10");
  r.WaitSent();
  // With one win the series is under way, so the next start sends nothing and the log keeps its
  // single request.
  r.hub.Wins = 1;
  r.records->RecordPlayStart(r.hub, 4, "GAME01_10");
  r.WaitSent();
  const auto log = r.f.Log();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].path, "/room3/startsushikiroku.php");
  // The series' own tag is sent, not the tag of the single game that was passed in.
  EXPECT_EQ(log[0].Field("testcode"), "GAME09_00");
  // The second argument 0 means not by hand and gives a final 1.
  EXPECT_EQ(GameTagOf(0x2108, 0), "GAME08_11");
}
