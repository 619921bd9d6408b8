// The stand-in service's own reading of requests and its answers to the
// scripts that hold state.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "ExchangeTestSupport.h"
#include "exchange/WebServiceExchange.h"
#include "foundation/text/Cp932.h"

namespace pm {
namespace {

using test::StandIn;

TEST(StandInRequest, TolerantMultipartParser) {
  const std::string b = "B0123=XYZ";
  // The explicit length keeps the zero byte, where a plain literal would stop. It counts the 27
  // written characters and the terminating NUL. --B012 is a mere beginning of the delimiter
  // --B0123=XYZ and so must remain data.
  const std::string binary = std::string("x\r\n--B012 not a delimiter\0y", 28);
  // A closing line also stands between the first two fields, so parsing has to go on after it:
  // five entries, with closing lines at 1 and 4.
  const std::string body = "--" + b + "\r\nContent-Disposition: form-data; name=\"a\"\r\n\r\n1\r\n" + "--" +
                           b + "--\r\n" + "--" + b +
                           "\r\nContent-Disposition: form-data; name=\"b\"\r\n\r\n2\r\n" + "--" + b +
                           "\r\nContent-Disposition: form-data; name=\"upfile\"; filename=\"p.clz\"\r\n"
                           "Content-Type: application/zip\r\n\r\n" +
                           binary + "\r\n--" + b + "--\r\n";
  const auto parts = pmws::ParseMultipart(body, b);
  ASSERT_EQ(parts.size(), 5u);
  EXPECT_EQ(parts[0].name, "a");
  EXPECT_EQ(parts[0].value, "1");
  EXPECT_TRUE(parts[1].isClosingLine);
  EXPECT_EQ(parts[2].value, "2");
  EXPECT_TRUE(parts[3].isFile);
  EXPECT_EQ(parts[3].name, "upfile");
  EXPECT_EQ(parts[3].fileName, "p.clz");
  EXPECT_EQ(parts[3].value, binary);
  EXPECT_TRUE(parts[4].isClosingLine);
}

TEST(StandInRequest, WholeRequestsOnly) {
  const std::string request = "POST /x.php?q=1 HTTP/1.1\r\nContent-Length: 4\r\nHost: h\r\n\r\nabcd";
  pmws::HttpRequest r;
  std::size_t used = 0;
  // The first 30 bytes end inside the name of the Content-Length header; the next call lacks just
  // the last of the four body bytes.
  EXPECT_EQ(pmws::ParseHttpRequest(request.substr(0, 30), r, used), pmws::ParseState::NeedMore);
  EXPECT_EQ(pmws::ParseHttpRequest(request.substr(0, request.size() - 1), r, used),
            pmws::ParseState::NeedMore);
  ASSERT_EQ(pmws::ParseHttpRequest(request + "extra", r, used), pmws::ParseState::Complete);
  EXPECT_EQ(used, request.size());
  EXPECT_EQ(r.path, "/x.php");
  EXPECT_EQ(r.query, "q=1");
  EXPECT_EQ(r.body, "abcd");
  EXPECT_EQ(pmws::ParseHttpRequest("POST / HTTP/1.1\r\nContent-Length: -1\r\n\r\n", r, used),
            pmws::ParseState::Bad);
  EXPECT_EQ(pmws::ParseHttpRequest("garbage\r\n\r\n", r, used), pmws::ParseState::Bad);
}

TEST(StandInService, PathsStayInsideTheDataFolder) {
  EXPECT_EQ(pmws::SafeRelativePath("a/b;c.clz"), "a/b;c.clz");
  // An empty result means refused. The list covers the empty path, an absolute path, climbing with
  // .., empty and single-dot parts, and the backslash.
  for (const char* bad : {"", "/etc/passwd", "../x", "a/../../x", "a//b", "a\\b", "./a"})
    EXPECT_TRUE(pmws::SafeRelativePath(bad).isEmpty()) << bad;
}

// The body must be built with the boundary of the exchange that sends it. A finished reply comes
// back converted to UTF-8, and in the other cases the error text takes its place, so a caller that
// must tell them apart passes outcome.
std::string Post(StandIn& standIn, WebWindow window, const std::string& path, const WireFields& fields,
                 WebServiceExchange::Outcome* outcome = nullptr) {
  WebServiceExchange exchange(window);
  exchange.StartRequest(standIn.Endpoint(), path, BuildFormBody(exchange.Boundary(), fields));
  exchange.Wait();
  if (outcome) *outcome = exchange.CurrentOutcome();
  return exchange.CurrentOutcome() == WebServiceExchange::Outcome::Done ? Cp932ToUtf8(exchange.ReplyData())
                                                                        : exchange.ErrorText();
}

TEST(StandInService, SiteFilesAndTraversal) {
  StandIn standIn;
  QDir().mkpath(standIn.dir.filePath("site/room2"));
  QFile file(standIn.dir.filePath("site/room2/upload_bunrui.txt"));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(QByteArray::fromStdString(Utf8ToCp932("(指定なし);(指定なし);社会,理科\r\n")));
  file.close();
  WebServiceExchange::Outcome outcome;
  EXPECT_EQ(
      Post(standIn, WebWindow::Main, "/myurldownload.php", {{"src", "room2/upload_bunrui.txt"}}, &outcome),
      "(指定なし);(指定なし);社会,理科\r\n");
  EXPECT_EQ(outcome, WebServiceExchange::Outcome::Done);
  // Seen from the site folder this names the log folder beside it, which must not be reachable.
  EXPECT_EQ(Post(standIn, WebWindow::Main, "/myurldownload.php", {{"src", "../log/000001.raw"}}, &outcome),
            "ファイルがありません。\r\n\r\n../log/000001.raw");
  EXPECT_EQ(outcome, WebServiceExchange::Outcome::ServiceError);
  const WebServiceConfig config;
  Post(standIn, WebWindow::Download, "/room2/downdrumload.php",
       {{"src", "../site/room2/upload_bunrui.txt"}, {"pw", config.listAccessValue}}, &outcome);
  EXPECT_EQ(outcome, WebServiceExchange::Outcome::ServiceError);
}

TEST(StandInService, PlayerRegistrationAndWrongKeys) {
  StandIn standIn;
  const WebServiceConfig config;
  auto check = [&](const std::string& mode, const std::string& key) {
    return Post(standIn, WebWindow::ContestMessage, "/room3/checkyakinikuzencode.php",
                {{"passyakinikuword", key},
                 {"version", "200"},
                 {"zencode", "ABCD1234"},
                 {"playercode", "P1"},
                 {"checkmode", mode}});
  };
  // Mode 2 asks and mode 1 registers: the same question gives 10 before the registration and 00
  // after it. The TAB in the comparison pins the code to exactly two characters.
  EXPECT_EQ(check("2", config.contestAccessValue).substr(0, 3), "10\t");
  EXPECT_EQ(check("1", config.contestAccessValue).substr(0, 3), "00\t");
  EXPECT_EQ(check("2", config.contestAccessValue).substr(0, 3), "00\t");
  EXPECT_EQ(check("2", "wrong").substr(0, 3), "19\t");
  EXPECT_EQ(Post(standIn, WebWindow::Download, "/room2/getlist.php", {{"pw", "wrong"}, {"ver", "200"}}),
            "アクセスエラー\r\n\r\nパスワードが違います。");
}

TEST(StandInService, GameResultsComeBackAsTheGameRecordFields) {
  StandIn standIn;
  const WebServiceConfig config;
  auto send = [&](const std::string& record) {
    const std::string query =
        MakeQueryText({{RecordAccessFieldName(config, "yakisoba"), config.recordAccessValue},
                       {"entryyakisobaid", config.recordEntryId},
                       {"playercode", "P1"},
                       {"testcode", "GAME08_10"},
                       {"testkiroku", record}});
    WebServiceExchange exchange(WebWindow::ContestMessage);
    exchange.StartRequest(standIn.Endpoint(), "/room3/saveyakisobakiroku.php",
                          QueryToFormData(exchange.Boundary(), query));
    exchange.Wait();
    return exchange.ReplyData();
  };
  send("2108");
  const std::string data = send("1108");  // a loss after a win
  std::vector<std::string> fields;
  std::size_t pos = 0;
  // Each field is stored before the end test, so the last one counts although no TAB follows it,
  // and empty messages keep their places.
  for (;;) {
    const auto tab = data.find('\t', pos);
    fields.push_back(data.substr(pos, tab == std::string::npos ? std::string::npos : tab - pos));
    if (tab == std::string::npos) break;
    pos = tab + 1;
  }
  ASSERT_EQ(fields.size(), 4u + 1u + 21u);  // result, three messages, the code, fields 0-20
  EXPECT_EQ(fields[4], "1108");
  // Record field n sits at index 5 + n. One win in two results gives 0.500.
  EXPECT_EQ(fields[5], "0.500");
  EXPECT_EQ(fields[6], "00000002");
  EXPECT_EQ(fields[10], "99999998");
}

}  // namespace
}  // namespace pm
