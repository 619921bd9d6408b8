/*
 * Checks what becomes of a finished record: queued in the player's file, sent at once, or dropped.
 * SendContestRecord takes a kind and the record text; kinds 1 and 2, items and tests, are queued
 * in their division's file, while 4 and 5, games and treasure, go to the service and are logged
 * together with its answer. A queue line has eight fields, the last holding the stored request or
 * the record with the answer. Sending goes on in the event loop, so the tests wait for ReplyDone
 * or SendFailed before they read the files.
 */
#include <gtest/gtest.h>

#include <QPushButton>
#include <QTimer>

#include "ContestFixture.h"
#include "contest/ContestTexts.h"
#include "foundation/platform/Messages.h"
#include "foundation/text/Cp932.h"
#include "foundation/text/Fields.h"

namespace pm {
namespace {

using test::ContestFixture;
using test::RunUntil;

// The fixture is declared before the contest because the contest's callbacks point into it: it is
// built first and destroyed last.
struct RecordsTest : ::testing::Test {
  ContestFixture f;
  NationalContest contest{f.Host()};
  int notices = 0;
  RecordsTest() {
    // Closes a notice as soon as it appears, so no test waits on a window, and counts it.
    contest.Sender().noticeShown = [this](ContestMessageWindow& w) {
      ++notices;
      w.btClose->click();
    };
  }
  void WaitSender() {
    // Either flag ends the wait, so a failed sending is seen at once and not after the time limit
    // of RunUntil.
    ASSERT_TRUE(RunUntil([&] { return contest.Sender().ReplyDone || contest.Sender().SendFailed; }));
  }
};

TEST_F(RecordsTest, TestRecordQueuesOneLinePerTestWithTheFieldsInOrder) {
  f.user.Mail.clear();  // the setting's address stands in
  contest.TestRecordPending = true;
  // The first item of the record, 0012345, comes back as field 5 and as testkiroku in the stored
  // request.
  contest.SendContestRecord(2, "0012345,20,18");
  EXPECT_FALSE(contest.TestRecordPending);
  EXPECT_EQ(contest.LastKindSent, 2);
  EXPECT_EQ(notices, 1);
  EXPECT_EQ(f.calls, std::vector<std::string>{"chance"});
  auto lines = f.QueueLines("テスト");
  ASSERT_EQ(lines.size(), 1u);
  std::vector<std::string> fields = SplitCommaText(lines[0]);
  ASSERT_EQ(fields.size(), 8u);
  EXPECT_EQ(fields[0], "たろう");
  EXPECT_EQ(fields[1], f.user.PlayerCode);
  EXPECT_EQ(fields[2], f.test.code);
  // Made of the test's file name without folder and extension, and its question count.
  EXPECT_EQ(fields[3], "「九九」(出題数 20)");
  // The fixture's clock stands at 19:05 on 14 December 2026; the queue writes a two-digit year and
  // a 12-hour time.
  EXPECT_EQ(fields[4], "26/12/14 07:05PM");
  EXPECT_EQ(fields[5], "0012345");
  EXPECT_EQ(fields[6], "2");
  // The stored request: the 20 fields, then the record code and the record.
  const std::vector<std::string> names = {"passnikuudonkiroku",
                                          "entrynikuudonid",
                                          "ban",
                                          "version",
                                          "playerteamcode",
                                          "playerteamname",
                                          "playerschcode",
                                          "playerschname",
                                          "playeryomi",
                                          "playername",
                                          "playergakunen",
                                          "playerkumi",
                                          "playerken",
                                          "playerbirth",
                                          "playercode",
                                          "playerpw",
                                          "mail",
                                          "mac",
                                          "zencode",
                                          "pelmocode",
                                          "testcode",
                                          "testkiroku"};
  std::vector<std::string> items;
  // Keeps what stands before the first equals sign, so names and their order are compared apart
  // from the values.
  for (const std::string& item : SplitFields('&', fields[7])) items.push_back(item.substr(0, item.find('=')));
  EXPECT_EQ(items, names);
  EXPECT_NE(fields[7].find("&mail=school@example.jp&"), std::string::npos);
  EXPECT_NE(fields[7].find("&zencode=ZEN123456&pelmocode=INST0001&"), std::string::npos);
  // Numbers are padded with zeros: reading row 3 becomes 03, year 4 becomes 04 and class 2 becomes
  // 02, while prefecture 13 is filled to six digits, 000013.
  EXPECT_NE(
      fields[7].find("&playeryomi=03&playername=たろう&playergakunen=04&playerkumi=02&playerken=000013&"),
      std::string::npos);
  EXPECT_NE(fields[7].find("&testkiroku=0012345"), std::string::npos);

  // A second record of the same test replaces the first.
  f.now = f.now.addSecs(3600);
  contest.SendContestRecord(2, "0009999,20,20");
  lines = f.QueueLines("テスト");
  ASSERT_EQ(lines.size(), 1u);
  fields = SplitCommaText(lines[0]);
  EXPECT_EQ(fields[4], "26/12/14 08:05PM");
  EXPECT_EQ(fields[5], "0009999");
  EXPECT_NE(fields[7].find("&testkiroku=0009999"), std::string::npos);
  EXPECT_TRUE(f.Log().empty());  // queued, not sent
}

TEST_F(RecordsTest, GatesLeaveEverythingAsItIs) {
  struct Gate {
    const char* what;
    std::function<void(ContestFixture&)> set;
    int kind;
  };
  // Each row spoils one thing in a fixture that is otherwise ready to send, so a record that gets
  // through points to the gate that failed. The kind has to suit the gate: the test division is
  // tried with kind 2, a test record. The last row changes nothing, and kind 3 itself is what gets
  // dropped.
  const Gate gates[] = {
      {"contest state 1", [](ContestFixture& x) { x.contestState = 1; }, 1},
      {"contest state 2", [](ContestFixture& x) { x.contestState = 2; }, 2},
      {"participation off", [](ContestFixture& x) { x.settings.ContestParticipation = false; }, 1},
      {"offline", [](ContestFixture& x) { x.online = false; }, 5},
      {"player not registered", [](ContestFixture& x) { x.playerFlag = 1; }, 2},
      {"test division off", [](ContestFixture& x) { x.settings.ContestTests = false; }, 2},
      {"kind 3", [](ContestFixture&) {}, 3},
  };
  for (const Gate& gate : gates) {
    ContestFixture g;
    gate.set(g);
    NationalContest c(g.Host());
    c.Sender().noticeShown = [](ContestMessageWindow& w) { w.btClose->click(); };
    c.TestRecordPending = true;
    c.SendContestRecord(gate.kind, "0001000000000000000000000000000000000000000");
    // Gives a sending that waits in the event loop the chance to start before the log is checked.
    QCoreApplication::processEvents();
    // The pending mark is cleared even when the record is dropped, so a refused record is not left
    // waiting.
    EXPECT_FALSE(c.TestRecordPending) << gate.what;
    EXPECT_EQ(c.LastKindSent, 0) << gate.what;
    EXPECT_TRUE(g.QueueLines("テスト").empty()) << gate.what;
    EXPECT_TRUE(g.QueueLines("アイテム").empty()) << gate.what;
    EXPECT_TRUE(g.Log().empty()) << gate.what;
    EXPECT_TRUE(g.calls.empty()) << gate.what;
  }
}

TEST_F(RecordsTest, ItemsRecordAndThePruneOfItsDivision) {
  // An old line (31 days) and a damaged one already wait in the queue.
  const std::string old =
      MakeCommaText({"たろう", f.user.PlayerCode, "FRUIT", "獲得アイテム", "26/11/13 10:00AM", "9番=1個", "1",
                     "q-old"}) +
      "\r\n" + MakeCommaText({"たろう", f.user.PlayerCode, "OTHER", "x", "damaged", "", "1", "q-bad"}) +
      "\r\n";
  // The queue file is stored encoded, so the prepared lines have to be written the same way to be
  // readable for the contest.
  ASSERT_TRUE(WriteCryptFile(f.QueuePath("アイテム"), old));
  contest.SendContestRecord(1, "000000000000000000000000000000000000000000000");
  const auto lines = f.QueueLines("アイテム");
  // From 13 November to 14 December is 31 days, so the first line is dropped. The damaged line has
  // no readable date and is kept, and the new record is added after it.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[0].find("q-bad"), std::string::npos);
  const auto fields = SplitCommaText(lines[1]);
  EXPECT_EQ(fields[2], "FRUIT");
  EXPECT_EQ(fields[3], "獲得アイテム");
  EXPECT_EQ(fields[5], "");  // all-zero items: an empty detail
  EXPECT_EQ(fields[6], "1");
  // Unlike the test record, an item record brings up no notice.
  EXPECT_EQ(notices, 0);
  EXPECT_EQ(contest.LastKindSent, 1);
}

TEST_F(RecordsTest, GameRecordSentAtOnceAndLoggedWithTheAnswer) {
  // The address contains the two characters that separate fields and values in a request, so it
  // arrives whole only if it is encoded on the way.
  f.user.Mail = "a&b=c@example.jp";
  // The part before the comma is the record and the part after it the code it is stored under;
  // they go out as testkiroku and testcode.
  contest.SendContestRecord(4, "28000000000100000001,GAME08_10");
  WaitSender();
  const auto log = f.Log();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].path, "/room3/saveyakisobakiroku.php");
  EXPECT_EQ(log[0].Field("mail"), "a&b=c@example.jp");  // arrives whole
  EXPECT_EQ(log[0].Field("testcode"), "GAME08_10");
  EXPECT_EQ(log[0].Field("testkiroku"), "28000000000100000001");
  // The 20 common fields, then the record code and the record.
  EXPECT_EQ(log[0].fields.size(), 22u);
  const auto lines = f.QueueLines("リーグ戦");
  ASSERT_EQ(lines.size(), 1u);
  const auto fields = SplitCommaText(lines[0]);
  ASSERT_EQ(fields.size(), 8u);
  EXPECT_EQ(fields[2], "GAME08_10");
  EXPECT_EQ(fields[3], "リーグ戦");
  EXPECT_EQ(fields[5], "サッカー(設定=1) 勝ち(手動)");
  EXPECT_EQ(fields[6], "4");
  // For a record sent at once, the last field is itself split by tabs: the record, the answer's
  // code, then the answer's message.
  EXPECT_EQ(GetDelimitedItem("\t", fields[7], 0), "28000000000100000001");
  EXPECT_EQ(GetDelimitedItem("\t", fields[7], 1), "00");
  EXPECT_EQ(GetDelimitedItem("\t", fields[7], 2), "記録を受け付けました。");
}

TEST_F(RecordsTest, FailedTreasureAndGameRecordsStillLogTheirLine) {
  struct Case {
    pmws::StandInMode mode;
    const char* code;
    const char* line2;
    const char* line3;
    const char* stopped;
  };
  // A page that is not found gives code 92; a connection closed early or left silent gives 91. The
  // code's explanation stands in items 3 and 4 of the last field, and an empty string in the table
  // means that this point is not checked.
  const Case cases[] = {
      {pmws::StandInMode::NotFound, "92", "HTTPエラー：404 Not Found", "サイトが見つかりません。", ""},
      {pmws::StandInMode::CloseEarly, "91", "TCPエラー：", "", "stopDigTimer"},
      {pmws::StandInMode::Silent, "91", "TCPエラー：", "", "stopDigTimer"},
  };
  for (const Case& c : cases) {
    ContestFixture g;
    // Keeps the silent case short, as it has to run into the timeout.
    g.settings.WebService.idleTimeoutMs = 300;
    g.server.SetMode(c.mode);
    NationalContest t(g.Host());
    t.SendContestRecord(5, "000000107");
    ASSERT_TRUE(RunUntil([&] { return t.Sender().SendFailed; }));
    // The line is written even though the sending failed, so the player's file still shows the
    // record and why it did not arrive.
    const auto lines = g.QueueLines("宝探し");
    ASSERT_EQ(lines.size(), 1u);
    const auto fields = SplitCommaText(lines[0]);
    EXPECT_EQ(fields[2], "TRESURE");
    EXPECT_EQ(fields[5], "旅行地7番目 到着");
    EXPECT_EQ(GetDelimitedItem("\t", fields[7], 1), c.code);
    EXPECT_TRUE(GetDelimitedItem("\t", fields[7], 3).starts_with(c.line2))
        << GetDelimitedItem("\t", fields[7], 3);
    if (*c.line3) EXPECT_EQ(GetDelimitedItem("\t", fields[7], 4), c.line3);
    if (*c.stopped) EXPECT_NE(std::find(g.calls.begin(), g.calls.end(), c.stopped), g.calls.end());
  }
}

TEST_F(RecordsTest, ReplyDataGoesToItsKindAndTheTreasureEventIsCleared) {
  // The code and three message parts, two of them empty here, fill items 0 to 3. The rest, from
  // "2,3" on, is data and reaches applyContestSettings with its tabs intact.
  f.Reply("checkyakinikuzencode.php", 1, "00\tok\t\t\t2,3\t1,2\t4,5,6");
  contest.RegisterContestPlayer(f.user, 0);
  EXPECT_NE(std::find(f.calls.begin(), f.calls.end(), "settings:2,3\t1,2\t4,5,6"), f.calls.end());
  EXPECT_NE(std::find(f.calls.begin(), f.calls.end(), "clearTreasure"), f.calls.end());
}

TEST_F(RecordsTest, ARequestDuringAWaitIsHeldUntilTheWaitEnds) {
  // A treasure record from a timer while the player check waits: the check
  // reads its own answer; the record goes afterwards.
  f.Reply("checkyakinikuzencode.php", 1, "05\tcheck answer\t\t");
  // A timer of zero fires as soon as the event loop runs, which first happens while the check
  // below waits for its answer. So the treasure record is requested in the middle of that wait.
  QTimer::singleShot(0, [&] { contest.SendContestRecord(5, "000000107"); });
  MessageTestHook boxes;
  const auto [status, code] = contest.RegisterContestPlayer(f.user, 2);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(code, 5);
  WaitSender();
  // ReplyDone may still stem from the check itself, so the wait also asks for the second request
  // in the log.
  ASSERT_TRUE(RunUntil([&] { return f.Log().size() == 2 && contest.Sender().ReplyDone; }));
  EXPECT_EQ(f.Log()[1].path, "/room3/savetakoyakikiroku.php");
}

}  // namespace
}  // namespace pm
