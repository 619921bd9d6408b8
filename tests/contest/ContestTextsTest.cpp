#include <gtest/gtest.h>

#include "contest/ContestTexts.h"
#include "foundation/text/Fields.h"

namespace pm {
namespace {

TEST(HttpStatusText, EveryRowAndAnUnknownCode) {
  struct Row {
    int code;
    const char* text;
  };
  const Row rows[] = {
      {100, "100 Continue\t処理を継続しています。続きのリクエストを送信してください。"},
      {101, "101 Switching Protocols Upgrade\tヘッダで指定したプロトコルに変更して再要求してください。"},
      {200, "200 OK\t成功しました。"},
      {201, "201 Created Location\tヘッダで指定した場所に新しいコンテンツが作成されました。"},
      {202, "202 Accepted\t要求は受理されました。ただし処理は完了していません。"},
      {203,
       "203 Non-Authoritative Information\t応答ヘッダはオリジナルサーバーが返したものとは異なりますが、処理は成功です。"},
      {204, "204 No Content\tコンテンツはありませんが、処理は成功しました。"},
      {205, "205 Reset Content\t要求を受理したので、現在のコンテンツ（画面）を破棄してください。"},
      {206, "206 Partial Content\tコンテンツを一部のみ返却します。"},
      {300, "300 Multiple Choices\tコンテンツ入手方法について複数の選択肢があります。"},
      {301, "301 Moved Permanently Location\tヘッダで指定された別の場所に移動しました。"},
      {302, "302 Found Location\tヘッダで指定された別の場所に見つかりました。そちらを見てください。"},
      {303, "303 See Other Location\tヘッダで指定された他の場所を見てください。"},
      {304, "304 Not Modified\t更新されていません。If-Modified-Since ヘッダを用いた場合に返却されます。"},
      {305, "305 Use Proxy Location\tヘッダで指定したプロキシを使用してください。"},
      {306, "306 (Unused)\t未使用。"},
      {307, "307 Temporary Redirect\t別の場所に一時的に移動しています。"},
      {400, "400 Bad Request\t要求が不正です。"},
      {401, "401 Unauthorized\t認証されていません。"},
      {402, "402 Payment Required\t支払いが必要です。"},
      {403, "403 Forbidden\tアクセスが認められていません。"},
      {404, "404 Not Found\tサイトが見つかりません。"},
      {405, "405 Method Not Allowed\t指定したメソッドはサポートされていません。"},
      {406, "406 Not Acceptable\t許可されていません。"},
      {407, "407 Proxy Authentication Required\tプロキシ認証が必要です。"},
      {408, "408 Request Timeout\tリクエストがタイムアウトしました。"},
      {409, "409 Conflict\tリクエストがコンフリクト（衝突・矛盾）しました。"},
      {410, "410 Gone\t要求されたコンテンツは無くなってしまいました。"},
      {411, "411 Length Required Content-Length\tヘッダを付加して要求してください。"},
      {412, "412 Precondition Failed\tIf-... ヘッダで指定された条件に合致しませんでした。"},
      {413, "413 Request Entity Too Large\t要求されたエンティティが大きすぎます。"},
      {414, "414 Request-URI Too Long\t要求された URI が長すぎます。"},
      {415, "415 Unsupported Media Type\tサポートされていないメディアタイプです。"},
      {416, "416 Requested Range Not Satisfiable\t要求されたレンジが不正です。"},
      {417, "417 Expectation Failed Expect\tヘッダで指定された拡張要求は失敗しました。"},
      {500, "500 Internal Server Error\tサーバーで予期しないエラーが発生しました。"},
      {501, "501 Not Implemented\t実装されていません。"},
      {502, "502 Bad Gateway\tゲートウェイが不正です。"},
      {503, "503 Service Unavailable\tサービスは利用可能ではありません。"},
      {504, "504 Gateway Timeout\tゲートウェイがタイムアウトしました。"},
      {505, "505 HTTP Version Not Supported\tこのHTTPバージョンはサポートされていません。"},
  };
  EXPECT_EQ(std::size(rows), 41u);
  for (const Row& row : rows) EXPECT_EQ(HttpStatusText(row.code), row.text) << row.code;
  EXPECT_EQ(HttpStatusText(418), "418 (Unused)\t未使用。");
  EXPECT_EQ(HttpStatusText(0), "0 (Unused)\t未使用。");
}

TEST(ContestReply, FieldsBreaksAndDataPart) {
  const ContestReply r =
      SplitContestReply("DADIDEDI05\tone\\ntwo\tA\\Nb\t\tdata1\tx DADIDEDIEND y\tdadidediend");
  EXPECT_EQ(r.resultCode, "05");
  EXPECT_EQ(r.message1, "one\r\ntwo");
  EXPECT_EQ(r.message2, "A\r\nb");
  EXPECT_EQ(r.message3, "");
  EXPECT_EQ(r.data, "data1\tx  y\t");

  const ContestReply only = SplitContestReply("00\tm1");
  EXPECT_EQ(only.resultCode, "00");
  EXPECT_EQ(only.message1, "m1");
  EXPECT_TRUE(only.message2.empty());
  EXPECT_TRUE(only.data.empty());
  // Four fields and nothing after the last TAB: an empty data part.
  EXPECT_TRUE(SplitContestReply("00\ta\tb\tc").data.empty());
}

TEST(ContestScripts, ByKindAndStartRecords) {
  struct Case {
    int kind;
    const char* extra;
    const char* path;
  };
  const Case cases[] = {
      {0, "", "/room3/checkyakinikuzencode.php"},
      {1, "", "/room3/savemonjakiroku.php"},
      {2, "sushi,x", "/room3/savenikuudonkiroku.php"},
      {3, "", "/room3/saveyakisobakiroku.php"},
      {4, "2800000000001,GAME08_10", "/room3/saveyakisobakiroku.php"},
      {4, "sushi,GAME08_10", "/room3/startsushikiroku.php"},
      {5, "sushi,TRESURE07", "/room3/startsushikiroku.php"},
      {5, "010000107", "/room3/savetakoyakikiroku.php"},
  };
  for (const Case& c : cases) EXPECT_EQ(ContestScriptPath(c.kind, c.extra).value_or("-"), c.path) << c.kind;
  EXPECT_FALSE(ContestScriptPath(6, "").has_value());
  EXPECT_FALSE(ContestScriptPath(-1, "").has_value());

  EXPECT_EQ(ContestKindWord(1, "x"), "monja");
  EXPECT_EQ(ContestKindWord(2, "x"), "nikuudon");
  EXPECT_EQ(ContestKindWord(4, "x"), "yakisoba");
  EXPECT_EQ(ContestKindWord(5, "x"), "takoyaki");
  EXPECT_EQ(ContestKindWord(4, "sushi,tag"), "sushi");
  EXPECT_EQ(ContestKindWord(3, "x"), "");
}

TEST(ItemsSummary, CountsAboveZeroInOrder) {
  EXPECT_EQ(ItemsSummary("00000000000000000000000000000000000000000000"), "");
  EXPECT_EQ(ItemsSummary("00030000000000120000000000000001000000000016"), "9番=3個，ｽﾄ6=12個，ｽﾄ10=1個");
  EXPECT_EQ(ItemsSummary("0001"), "9番=1個");
}

TEST(ContestTime, TwelveHourClockWhateverTheLocale) {
  EXPECT_EQ(FormatContestTime(QDateTime(QDate(2026, 1, 5), QTime(0, 7))), "26/01/05 12:07AM");
  EXPECT_EQ(FormatContestTime(QDateTime(QDate(2026, 1, 5), QTime(12, 0))), "26/01/05 12:00PM");
  EXPECT_EQ(FormatContestTime(QDateTime(QDate(2026, 12, 31), QTime(23, 59))), "26/12/31 11:59PM");
  EXPECT_EQ(ParseContestDate("26/01/05 12:07AM"), QDate(2026, 1, 5));
  EXPECT_EQ(ParseContestDate("2026/1/5"), QDate(2026, 1, 5));
  EXPECT_FALSE(ParseContestDate("きのう 12:07AM").has_value());
  EXPECT_FALSE(ParseContestDate("26/13/40 1:00AM").has_value());
  EXPECT_FALSE(ParseContestDate("").has_value());
}

TEST(ContestLog, Descriptions) {
  EXPECT_EQ(ContestLogDescription(4, "28000000000100000001,GAME08_10"), "サッカー(設定=1) 勝ち(手動)");
  EXPECT_EQ(ContestLogDescription(4, "1800,GAME07_21"), "野球(設定=2) 負け(自動)");
  EXPECT_EQ(ContestLogDescription(4, "sushi,GAME09_00"), "３本勝負(設定=0) 開始(手動)");
  EXPECT_EQ(ContestLogDescription(5, "sushi,TRESURE07"), "旅行地7番目 発掘開始");
  EXPECT_EQ(ContestLogDescription(5, "000000107"), "旅行地7番目 到着");
  EXPECT_EQ(ContestLogDescription(5, "000000100"), "旅行地0番目 帰国");
  EXPECT_EQ(ContestLogDescription(5, "030200012"), "旅行地12番目 宝物発見3個");
}

std::vector<std::string> Line(const std::string& code, const std::string& time, const std::string& detail) {
  return {"たろう", "P1", code, "title", time, detail, "2", "req-" + detail};
}

TEST(QueueUpdate, OneLinePerCodeThePruneAndDamagedDates) {
  const QDateTime now(QDate(2026, 12, 14), QTime(19, 0));
  std::string text;
  text = UpdateQueueText(text, Line("T1", "26/12/10 09:00AM", "a"), now);
  text = UpdateQueueText(text, Line("T2", "26/12/10 09:00AM", "b"), now);
  // The same code again: the line is updated in place, not added.
  text = UpdateQueueText(text, Line("T1", "26/12/14 07:00PM", "c"), now);
  std::vector<std::string> first = SplitCommaText(text.substr(0, text.find("\r\n")));
  ASSERT_EQ(first.size(), 8u);
  EXPECT_EQ(first[2], "T1");
  EXPECT_EQ(first[4], "26/12/14 07:00PM");
  EXPECT_EQ(first[5], "c");
  EXPECT_EQ(first[7], "req-c");
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2);

  // 31 days back goes at the next record; 30 days back (the day counting
  // from 0:00, later than now - 30 days) stays; an unreadable time stays.
  std::string old = MakeCommaText(Line("OLD", "26/11/13 11:00PM", "x")) + "\r\n" +
                    MakeCommaText(Line("EDGE", "26/11/15 01:00AM", "y")) + "\r\n" +
                    MakeCommaText(Line("BAD", "??/11/13 11:00PM", "z")) + "\r\n";
  const std::string after = UpdateQueueText(old, Line("NEW", "26/12/14 07:00PM", "n"), now);
  EXPECT_EQ(after.find("OLD"), std::string::npos);
  EXPECT_NE(after.find("EDGE"), std::string::npos);
  EXPECT_NE(after.find("BAD"), std::string::npos);
  EXPECT_NE(after.find("NEW"), std::string::npos);

  // The last line of a code in the file is the one updated.
  std::string twice = MakeCommaText(Line("T", "26/12/10 09:00AM", "one")) + "\r\n" +
                      MakeCommaText(Line("T", "26/12/11 09:00AM", "two")) + "\r\n";
  const std::string updated = UpdateQueueText(twice, Line("T", "26/12/14 07:00PM", "three"), now);
  EXPECT_NE(updated.find("one"), std::string::npos);
  EXPECT_EQ(updated.find("\"req-two\""), std::string::npos);
  EXPECT_EQ(updated.find("req-two"), std::string::npos);
  EXPECT_NE(updated.find("req-three"), std::string::npos);
}

}  // namespace
}  // namespace pm
