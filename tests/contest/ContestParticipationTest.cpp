/*
 * Checks how NationalContest turns the service's answer to a player check into a status, a code
 * and message boxes, and when it refuses to ask at all. A test prepares a ContestFixture, builds
 * the contest from its Host() and reads the outcome from the returned values, the boxes caught by
 * MessageTestHook and the logged requests. In the returned pair, status 0 means accepted, 1
 * refused by the service, and 2 that nothing was sent or no answer came. Fixture fields may also
 * change after the contest is built, because the host reads them anew.
 */
#include <gtest/gtest.h>

#include "ContestFixture.h"
#include "foundation/platform/Messages.h"
#include "foundation/text/Cp932.h"

namespace pm {
namespace {

using test::ContestFixture;

TEST(ContestParticipation, RepliesGiveStatusCodeAndBoxes) {
  struct Case {
    const char* reply;
    int mode;
    int status, code;
    const char* box;  // empty: no box
  };
  // A reply is a code and up to three message parts, split by tabs. The box puts the code in
  // brackets after the first part and leaves empty parts out: code 10 with "m1" alone gives "m1
  // (10)". The mode decides whether a box appears: in mode 0 code 5 shows one, in mode 2 code 5 is
  // silent but 10 and 11 show one, and mode 1 is silent even for 10.
  const Case cases[] = {
      {"00\tm1\tm2\tm3", 0, 0, 0, ""},
      {"0\tm1\t\t", 2, 0, 0, ""},
      {"05\tm1\tm2\t", 0, 0, 5, "m1 (5)\r\n\r\nm2"},
      {"05\tm1\tm2\t", 2, 0, 5, ""},
      {"11\tm1\tm2\tm3", 2, 1, 11, "m1 (11)\r\n\r\nm2\r\n\r\nm3"},
      {"10\tm1\tm2\t", 1, 1, 10, ""},
      {"10\tm1\t\t", 2, 1, 10, "m1 (10)"},
  };
  for (const Case& c : cases) {
    // A new fixture for each case keeps the prepared reply and the service's state out of the next
    // case.
    ContestFixture f;
    f.Reply("checkyakinikuzencode.php", 1, c.reply);
    NationalContest contest(f.Host());
    MessageTestHook boxes;
    const auto [status, code] = contest.RegisterContestPlayer(f.user, c.mode);
    EXPECT_EQ(status, c.status) << c.reply << " mode " << c.mode;
    EXPECT_EQ(code, c.code) << c.reply;
    if (*c.box) {
      ASSERT_EQ(boxes.records().size(), 1u) << c.reply;
      EXPECT_EQ(boxes.records()[0].text, c.box);
      EXPECT_EQ(boxes.records()[0].kind, MsgKind::Information);
    } else {
      EXPECT_TRUE(boxes.records().empty()) << c.reply << " mode " << c.mode;
    }
  }
}

TEST(ContestParticipation, TheRequestFieldsInOrder) {
  ContestFixture f;
  // With no address of the player's own, the request carries the one from the settings. The old
  // name goes out as playername and the present one as playernamenew, so the service can match a
  // renamed player.
  f.user.Mail.clear();
  f.user.OldName = "たろ";
  f.user.OldPassWord = "old";
  NationalContest contest(f.Host());
  MessageTestHook boxes;
  contest.RegisterContestPlayer(f.user, 3);
  const auto log = f.Log();
  ASSERT_EQ(log.size(), 1u);
  std::vector<std::string> names;
  for (const auto& [n, v] : log[0].fields) names.push_back(n);
  EXPECT_EQ(names, (std::vector<std::string>{"passyakinikuword", "version", "mail", "mac", "zencode",
                                             "playerteamcode", "playerteamname", "playerschcode",
                                             "playerschname", "pelmocode", "playercode", "playername",
                                             "playernamenew", "playerpw", "playerpwnew", "checkmode"}));
  EXPECT_EQ(log[0].Field("mail"), "school@example.jp");
  EXPECT_EQ(log[0].Field("playername"), "たろ");
  EXPECT_EQ(log[0].Field("playernamenew"), "たろう");
  EXPECT_EQ(log[0].Field("checkmode"), "3");
}

TEST(ContestParticipation, SilentServiceEndsAsASocketError) {
  ContestFixture f;
  // Shortens the wait from the fixture's 3 seconds, since this test has to sit through the whole
  // timeout.
  f.settings.WebService.idleTimeoutMs = 300;
  f.server.SetMode(pmws::StandInMode::Silent);
  NationalContest contest(f.Host());
  MessageTestHook boxes;
  const auto [status, code] = contest.RegisterContestPlayer(f.user, 0);
  EXPECT_EQ(status, 2);
  EXPECT_EQ(code, 91);
  ASSERT_EQ(boxes.records().size(), 1u);
  // Just the beginning is compared; what follows the TCP label is left open.
  EXPECT_TRUE(boxes.records()[0].text.starts_with("データを送信できません。 (91)\r\n\r\nTCPエラー："));
}

TEST(ContestParticipation, NothingSentWithoutAPlayerOrAnInstallation) {
  // Variant 0 has no player chosen, variant 1 has contest state 2. Both end as status 2 with code
  // 0, which differs from the 91 of a failed connection, and the log stays empty.
  for (int variant = 0; variant < 2; ++variant) {
    ContestFixture f;
    if (variant == 0)
      f.user = BlankPlayer();
    else
      f.contestState = 2;
    NationalContest contest(f.Host());
    MessageTestHook boxes;
    EXPECT_EQ(contest.RegisterContestPlayer(f.user, 2), std::make_pair(2, 0));
    EXPECT_EQ(contest.CheckContestPlayer(f.user, "kw"), std::make_pair(std::string(), std::string()));
    EXPECT_TRUE(f.Log().empty());
  }
  // Mode 0 needs no player.
  ContestFixture f;
  f.user = BlankPlayer();
  NationalContest contest(f.Host());
  EXPECT_EQ(contest.RegisterContestPlayer(f.user, 0).first, 0);
}

TEST(ContestParticipation, BothRefusalsInTurn) {
  ContestFixture f;
  f.settings.ContestParticipation = false;
  f.online = false;
  NationalContest contest(f.Host());
  MessageTestHook boxes;
  // The check does not stop at the first reason: participation switched off and the missing
  // connection each give a box. The second argument decides whether the boxes are shown; the
  // result is false either way.
  EXPECT_FALSE(contest.CheckContestAvailable(true, true));
  ASSERT_EQ(boxes.records().size(), 2u);
  EXPECT_EQ(boxes.records()[0].text,
            "現在，全国大会に参加しない設定になっているため，\r\nデータを送信できません。\r\n\r\n"
            "［環境設定］-［その他］ページで，\r\n［11.全国大会に参加する］を選択して下さい。");
  EXPECT_EQ(boxes.records()[1].text,
            "コンピュータがインターネットに接続されていないため，\r\nデータを送受信できません。");
  boxes.clear();
  EXPECT_FALSE(contest.CheckContestAvailable(true, false));
  EXPECT_TRUE(boxes.records().empty());
}

TEST(ContestParticipation, UnificationWordsAndTheTakenCode) {
  ContestFixture f;
  NationalContest contest(f.Host());
  MessageTestHook quiet;
  // Registered by this installation, then the same code from another one.
  EXPECT_EQ(contest.RegisterContestPlayer(f.user, 1), std::make_pair(0, 0));
  const auto [code, contestCode] = contest.CheckContestPlayer(f.user, "ひみつ");
  EXPECT_EQ(code, f.user.PlayerCode);
  EXPECT_EQ(contestCode.size(), 20u);
  EXPECT_EQ(f.Log().back().Field("checkmode"), "4");
  EXPECT_EQ(f.Log().back().Field("itigenword"), "ひみつ");

  ContestFixture other;
  other.user = f.user;
  other.Reply("checkyakinikuzencode.php", 1, "");  // nothing scripted for this one
  // The second contest has its own program folder and installation code but takes its settings
  // from f, so its request reaches the service that already knows the player code. That is why it
  // is refused with code 10; mode 1 keeps the refusal silent.
  NationalContest second([&] {
    ContestHost h = other.Host();
    h.installCode = [] { return std::string("INST0002"); };
    h.settings = [&f]() -> const SettingsValues& { return f.settings; };  // the first stand-in
    return h;
  }());
  quiet.clear();
  EXPECT_EQ(second.RegisterContestPlayer(other.user, 1), std::make_pair(1, 10));
  EXPECT_TRUE(quiet.records().empty());
}

TEST(ContestParticipation, ButtonGlyphs) {
  ContestFixture f;
  NationalContest contest(f.Host());
  EXPECT_EQ(contest.ContestButtonGlyph(), ContestGlyph::Active);
  f.playerFlag = 2;  // chosen but not registered
  EXPECT_EQ(contest.ContestButtonGlyph(), ContestGlyph::Grey);
  // The flag is still 2 here, but it counts only for a chosen player: with a blank one the button
  // is active again.
  f.user = BlankPlayer();
  EXPECT_EQ(contest.ContestButtonGlyph(), ContestGlyph::Active);
  f.playerFlag = 0;
  // With the items division off, ranking button 1 turns grey while 2 stays active; 0 is left
  // unchanged.
  f.settings.ContestItems = false;
  EXPECT_EQ(contest.RankingButtonGlyph(2), ContestGlyph::Active);
  EXPECT_EQ(contest.RankingButtonGlyph(1), ContestGlyph::Grey);
  EXPECT_EQ(contest.RankingButtonGlyph(0), ContestGlyph::Unchanged);
  f.contestState = 1;
  EXPECT_EQ(contest.ContestButtonGlyph(), ContestGlyph::Grey);
  EXPECT_EQ(contest.RankingButtonGlyph(2), ContestGlyph::Grey);
}

}  // namespace
}  // namespace pm
