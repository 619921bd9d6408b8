/*
 * Runs CheckRegistrationPage on filled-in registration forms and compares the RegistrationField it
 * returns, where None means accepted and another value names the refused input. The tests start
 * from Valid() and spoil chosen inputs, while the mask and RegistrationRules decide which checks
 * apply. A MessageTestHook in the same scope records the message boxes and supplies the answers,
 * so it has to exist before the check is called.
 */
#include <gtest/gtest.h>

#include "foundation/platform/Messages.h"
#include "players/RegistrationCheck.h"
#include "players/User.h"

using namespace pm;

namespace {
// This form passes with kNew and default rules, so a refusal comes from what a test changed. Keep
// it acceptable when the rules grow, or tests will stop at a field they did not mean to test.
RegistrationInput Valid() {
  RegistrationInput in;
  in.name = "たろう";
  in.readingRow = 4;
  in.year = 3;
  in.classNumber = 1;
  in.prefectureIndex = 13;
  in.prefectureText = "東京都";
  in.birth = "2015/4/1";
  in.password = "abc";
  return in;
}
// The bits of a complete new registration. Add also selects the heading for new players and the
// search for a name already taken; the last test clears it to check a change.
constexpr std::uint32_t kNew = UserFieldMask::Year | UserFieldMask::ClassNumber | UserFieldMask::ReadingRow |
                               UserFieldMask::Name | UserFieldMask::PassWord | UserFieldMask::Prefecture |
                               UserFieldMask::Birth | UserFieldMask::Add;
}  // namespace

// Blanks alone count as an empty name, the half-width ﾌﾟﾚｲﾔｰ選択 gets the same refusal as the
// full-width one, and ロボ太くん fails because it holds the computer player's name ロボ太.
TEST(RegistrationCheck, NamesAreRefusedWithTheirMessages) {
  RegistrationRules rules;
  rules.computerPlayers = {"ロボ太"};
  rules.registeredNames = [] { return std::vector<std::string>{"はなこ"}; };
  struct Case {
    const char* name;
    const char* message;  // a fragment of the box text; nullptr = accepted
  } cases[] = {
      {"", "名前を入力して下さい。"},
      {" \t ", "名前を入力して下さい。"},
      {"た　ろう", "（スペース）"},
      {"た，ろう", "（コンマ）"},
      {"プレイヤー選択", "\"プレイヤー選択\" にすることは"},
      {"ﾌﾟﾚｲﾔｰ選択", "\"プレイヤー選択\" にすることは"},
      {"小３", "「学年」と同じ"},
      {"あ行", "「名前の読み」と同じ"},
      {"0", "\"0\" にすることは"},
      {"わたしはぺるもら", "\"ぺるもら\" を含む"},
      {"ゼウ", "を使うことはできません"},
      {"ス", "を使うことはできません"},
      {"ロボ太くん", "自動プレイヤー名 \"ロボ太\""},
      {"はなこ", "すでに同じ名前の人がいます。"},
      {"たろう", nullptr},
  };
  for (const auto& c : cases) {
    // A new hook for each row, so the count of one below covers this name only.
    MessageTestHook hook;
    RegistrationInput in = Valid();
    in.name = c.name;
    RegistrationField field = CheckRegistrationPage(in, kNew, rules);
    if (!c.message) {
      EXPECT_EQ(field, RegistrationField::None) << c.name;
      EXPECT_TRUE(hook.records().empty()) << c.name;
      continue;
    }
    EXPECT_EQ(field, RegistrationField::Name) << c.name;
    // Stops the test on an empty list, before records()[0] is read.
    ASSERT_EQ(hook.records().size(), 1u) << c.name;
    EXPECT_TRUE(hook.saw(c.message)) << c.name << ": " << hook.records()[0].text;
    // Searching backwards from position 0 can match only at the start, so 0 means the text begins
    // with the heading.
    EXPECT_EQ(hook.records()[0].text.rfind("● 新しいプレイヤーの登録 ●\r\n\r\n", 0), 0u);
  }
}

// With index -1 the typed text counts: 150 passes, while 99 and 200 lie just outside 100 to 199.
// An empty birthday is accepted, but 2015/6/31 is no real day.
TEST(RegistrationCheck, AddressBirthdayAndPassword) {
  RegistrationRules rules;
  struct Case {
    int prefectureIndex;
    const char* prefectureText;
    const char* birth;
    const char* password;
    RegistrationField expected;
  } cases[] = {
      {-1, "150", "", "x", RegistrationField::None},
      {-1, "99", "", "x", RegistrationField::Prefecture},
      {-1, "200", "", "x", RegistrationField::Prefecture},
      {-1, "abc", "", "x", RegistrationField::Prefecture},
      {0, "", "", "x", RegistrationField::Prefecture},
      {13, "東京都", "2015/6/31", "x", RegistrationField::Birth},
      {13, "東京都", "H/10/5", "x", RegistrationField::Birth},
      {13, "東京都", "", "a b", RegistrationField::PassWord},
  };
  for (const auto& c : cases) {
    MessageTestHook hook;
    RegistrationInput in = Valid();
    in.prefectureIndex = c.prefectureIndex;
    in.prefectureText = c.prefectureText;
    in.birth = c.birth;
    in.password = c.password;
    EXPECT_EQ(CheckRegistrationPage(in, kNew, rules), c.expected) << c.prefectureText << " " << c.birth;
  }
  {
    // The table compares only the field, so the row with 99 runs again here for its message.
    MessageTestHook hook;
    RegistrationInput in = Valid();
    in.prefectureIndex = -1;
    in.prefectureText = "99";
    CheckRegistrationPage(in, kNew, rules);
    EXPECT_TRUE(hook.saw("住所には，100 ～ 199 の範囲の数字を入力して下さい。"));
  }
}

TEST(RegistrationCheck, AnEmptyPasswordAsksAndIsRequiredWhenTheSettingSaysSo) {
  RegistrationInput in = Valid();
  in.password = "";
  RegistrationRules rules;
  {
    MessageTestHook hook;
    // Set before the call, because the question is asked and answered inside the check. No sends
    // the player back to the password, Yes accepts the empty one.
    hook.answer(MsgResult::No);
    EXPECT_EQ(CheckRegistrationPage(in, kNew, rules), RegistrationField::PassWord);
    EXPECT_TRUE(hook.saw("パスワードを省略してもいいですか。"));
    EXPECT_EQ(hook.records()[0].caption, "確認");
  }
  {
    MessageTestHook hook;
    hook.answer(MsgResult::Yes);
    EXPECT_EQ(CheckRegistrationPage(in, kNew, rules), RegistrationField::None);
  }
  rules.passwordRequired = true;
  {
    MessageTestHook hook;
    EXPECT_EQ(CheckRegistrationPage(in, kNew, rules), RegistrationField::PassWord);
    EXPECT_TRUE(hook.saw("パスワードを入力して下さい。"));
  }
}

TEST(RegistrationCheck, AChangeUsesItsOwnTitleAndSkipsTheDuplicateCheck) {
  RegistrationRules rules;
  rules.registeredNames = [] { return std::vector<std::string>{"たろう"}; };
  MessageTestHook hook;
  RegistrationInput in = Valid();
  EXPECT_EQ(CheckRegistrationPage(in, kNew & ~UserFieldMask::Add, rules), RegistrationField::None);
  in.readingRow = 0;
  CheckRegistrationPage(in, kNew & ~UserFieldMask::Add, rules);
  // One hook spans both calls, so a single record also proves that the first call showed no box
  // although たろう is registered.
  ASSERT_EQ(hook.records().size(), 1u);
  EXPECT_EQ(hook.records()[0].text, "● 登録情報の変更 ●\r\n\r\n名前の読みを選択して下さい。");
}
