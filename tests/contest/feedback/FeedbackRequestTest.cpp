/*
 * Checks the pure text steps around a feedback request, without window or network. Going out,
 * RemoveBlankLines tidies the comment and FeedbackFields puts it among the form fields; coming
 * back, FeedbackReplyText turns the tab-separated answer into the message shown. TestInfoPageUrl
 * is separate and makes the address of the introduction page.
 */
#include <gtest/gtest.h>

#include "contest/feedback/FeedbackRequest.h"

using namespace pm;

TEST(FeedbackRequest, BlankLinesGoWhereverTheyStandOtherLinesStayAsTheyAre) {
  struct Case {
    const char* comment;
    const char* kept;
  } cases[] = {
      {"", ""},
      {"\r\n \r\n　　\r\n", ""},
      {"  よい\r\n\r\n　\r\nテスト  ", "  よい\r\nテスト  "},
      {"a\r\n\t \r\nb\r\n", "a\r\nb"},
  };
  // Tabs and ideographic spaces also make a line blank, and the last line break goes too: "a", a
  // line of tab and space, then "b" give "a\r\nb".
  for (const auto& c : cases)
    EXPECT_EQ(RemoveBlankLines(QString::fromUtf8(c.comment)).toStdString(), c.kept) << c.comment;
}

TEST(FeedbackRequest, FieldsInOrderWithTheCommentEscapedButNotTrimmed) {
  User user;
  user.Name = "たろう";
  user.PlayerCode = "P1";
  user.TeamCode = "T1";
  user.TeamName = "ひまわり";
  user.SchCode = "S1";
  user.SchName = "みなみ小";
  WebServiceConfig service;
  // Only the comment is escaped here, and only in part: spaces, "?" and line breaks change, while
  // "&", "%" and kana stay. The space in the file name stays as well.
  const WireFields fields = FeedbackFields(" よい テスト?\r\n&100%", 4, "CODE", "九九 1.txt", user, service);
  const WireFields expected = {{"kansou", "%20よい%20テスト%3F%0D%0A&100%"},
                               {"hosi", "4"},
                               {"testcode", "CODE"},
                               {"fn", "九九 1.txt"},
                               {"playername", "たろう"},
                               {"playercode", "P1"},
                               {"playerteamcode", "T1"},
                               {"playerteamname", "ひまわり"},
                               {"playerschcode", "S1"},
                               {"playerschname", "みなみ小"},
                               {"passdreamword", "q4Tn7Wx"},
                               {"version", service.version}};
  EXPECT_EQ(fields, expected);
  // No rating is still sent, as "0"; index 1 is hosi in the fixed order above.
  EXPECT_EQ(FeedbackFields("", 0, "C", "f", user, service)[1].second, "0");
}

TEST(FeedbackRequest, ReplyTextAndKind) {
  bool accepted = false;
  // A written-out "\n" becomes a line break, empty fields at the end vanish, and later fields are
  // set apart by an empty line. Code 00 means accepted.
  EXPECT_EQ(FeedbackReplyText("00\t感想を受け付けました。\\nどうも\t\t", &accepted),
            "00 感想を受け付けました。\r\nどうも");
  EXPECT_TRUE(accepted);
  EXPECT_EQ(FeedbackReplyText("10\tだめ\t理由\t詳細", &accepted), "10 だめ\r\n\r\n理由\r\n\r\n詳細");
  EXPECT_FALSE(accepted);
}

TEST(FeedbackRequest, IntroductionPageEncodesTheTestsValues) {
  EXPECT_EQ(TestInfoPageUrl("http://127.0.0.1:8080/index.html", "ABC", "九九.txt"),
            "http://127.0.0.1:8080/room2/showinfo.php?code=ABC&fn=%E4%B9%9D%E4%B9%9D.txt");
  // The path of the site address is replaced, and values are percent-encoded as UTF-8 with a space
  // as %20.
  EXPECT_EQ(TestInfoPageUrl("http://www.pelmora.example/", "A B", "a&b #1.txt"),
            "http://www.pelmora.example/room2/showinfo.php?code=A%20B&fn=a%26b%20%231.txt");
}
