// Exchanges with the stand-in service on loopback: a large round trip with
// its byte counters, every way an exchange can end, and the request as the
// service receives it.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <random>

#include "ExchangeTestSupport.h"
#include "exchange/WebServiceExchange.h"
#include "foundation/text/Cp932.h"

namespace pm {
namespace {

using pmws::StandInMode;
using test::StandIn;
using Outcome = WebServiceExchange::Outcome;

// Drives WebServiceExchange against services on loopback and checks how each exchange ends. The
// usual path is a StandIn in a chosen mode, a body built with the exchange's own boundary,
// StartRequest, then Wait, which runs until the exchange is over and tells whether it succeeded.
// After that the outcome, error text, socket code and byte counters are read from the exchange and
// compared with what the server counted or logged. Modes, caps, time-outs and handlers have to be
// set before StartRequest. The last test does the same with the service as a separate process.
const WebServiceConfig kConfig;

// The two fields of a list request. Tests about time-outs and failures post them to other scripts
// too, because there the service's mode decides the end, not the fields.
std::string ListBody(const std::string& boundary) {
  return BuildFormBody(boundary, {{"pw", kConfig.listAccessValue}, {"ver", "200"}});
}

TEST(WebServiceExchange, OneMebibyteRoundTripWithMatchingByteCounters) {
  StandIn standIn;
  // A fixed seed gives the same bytes on each run, so a failure can be repeated.
  std::mt19937 rng(1);
  std::string parcel = "pelmora2";
  while (parcel.size() < (1u << 20)) parcel += static_cast<char>(rng());
  // The loop stops at exactly 2^20 bytes, so with these eight the parcel has 1,048,584.
  parcel += "PELMOERR";  // the marker inside the data must not stop the download

  WebServiceExchange upload(WebWindow::Upload);
  const std::string boundary = upload.Boundary();
  std::string body;
  // Joined part by part, since BuildFormBody ends with the closing line and the file has to come
  // before it.
  for (const auto& [name, value] : WireFields{{"clzname", "big.clz"},
                                              {"testcount", "1"},
                                              {"playername", Utf8ToCp932("はなこ")},
                                              {"pw", kConfig.uploadAccessValue},
                                              {"ver", "200"},
                                              {"uploadkind", "1"}})
    body += MakeFormDataPart(boundary, name, value);
  body += MakeFilePart(boundary, "big.clz", parcel) + FormClosingLine(boundary);
  upload.StartRequest(standIn.Endpoint(), "/room2/upguitarload.php", body);
  ASSERT_TRUE(upload.Wait()) << upload.ErrorText();
  EXPECT_EQ(upload.ReplyData().substr(0, 1), "0");
  // The expected size comes from building the same request again, headers included, so both
  // counters must cover the whole request and not just the body.
  const auto requestSize = static_cast<std::int64_t>(
      BuildPostRequest("/room2/upguitarload.php", "127.0.0.1", boundary, body).size());
  EXPECT_EQ(upload.Client().SentBytes(), requestSize);
  EXPECT_EQ(standIn.server.LastBytesReceived(), requestSize);

  // Fetch it back by its new code through the length-mode download.
  QDirIterator stored(standIn.dir.filePath("parcels"), {"*.clz"}, QDir::Files, QDirIterator::Subdirectories);
  // The folder was empty before the upload, so the one parcel found is the one just stored.
  ASSERT_TRUE(stored.hasNext());
  const QString src = QDir(standIn.dir.filePath("parcels")).relativeFilePath(stored.next());
  WebServiceExchange download(WebWindow::Download);
  download.StartRequest(standIn.Endpoint(), "/room2/downdrumload.php",
                        BuildFormBody(download.Boundary(), {{"mac", "0123456789AB"},
                                                            {"kanzen", "1"},
                                                            {"sensei", "0"},
                                                            {"src", Utf8ToCp932(src.toStdString())},
                                                            {"pw", kConfig.listAccessValue},
                                                            {"ver", "200"}}));
  ASSERT_TRUE(download.Wait()) << download.ErrorText();
  // Compared inside EXPECT_TRUE so that a mismatch does not print both megabytes of binary data.
  EXPECT_TRUE(download.ReplyData() == parcel);
  EXPECT_EQ(download.Client().ReceivedBytes(), standIn.server.LastBytesSent());
  // ReplyText keeps the header together with the body, which is why its size, and not that of
  // ReplyData, equals the bytes received.
  EXPECT_EQ(download.Client().ReceivedBytes(),
            static_cast<std::int64_t>(download.Reply().ReplyText().size()));
}

TEST(WebServiceExchange, RefusedConnectionGivesTheSocketErrorText) {
  QTcpServer probe;
  ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
  // The port is read before close(), after which serverPort() would give 0.
  ServiceEndpoint endpoint{"", "127.0.0.1", probe.serverPort(), true};
  probe.close();  // nobody listens there now
  WebServiceExchange exchange(WebWindow::Download);
  exchange.StartRequest(endpoint, "/room2/getlist.php", ListBody(exchange.Boundary()));
  EXPECT_FALSE(exchange.Wait());
  EXPECT_EQ(exchange.CurrentOutcome(), Outcome::SocketError);
  // 10061 is the Winsock number of the WSAECONNREFUSED named in the text below, so code and
  // message have to agree.
  EXPECT_EQ(exchange.SocketErrorCode(), 10061);
  EXPECT_EQ(exchange.ErrorText(),
            "91 データを送信できません。\r\n\r\nTCPエラー：WSAECONNREFUSED\r\n接続が拒否されました");
}

TEST(WebServiceExchange, SilentServiceEndsInTheTimeOut) {
  StandIn standIn(StandInMode::Silent);
  WebServiceExchange exchange(WebWindow::Contest);
  exchange.SetTimeouts(5000, 200);
  exchange.StartRequest(standIn.Endpoint(), "/room3/sessionpotetostart.php", ListBody(exchange.Boundary()));
  EXPECT_FALSE(exchange.Wait());
  EXPECT_EQ(exchange.CurrentOutcome(), Outcome::SocketError);
  EXPECT_EQ(exchange.SocketErrorCode(), 10060);
  // rfind with position 0 tests the beginning alone, so text after the message would be accepted.
  EXPECT_EQ(
      exchange.ErrorText().rfind(
          "91 データを送信できません。\r\n\r\nTCPエラー：WSAETIMEDOUT\r\n接続タイムアウトが発生しました", 0),
      0u)
      << exchange.ErrorText();
  // The request did arrive, so the time-out struck while waiting for the reply and not while
  // connecting.
  EXPECT_EQ(standIn.server.RequestCount(), 1);
  EXPECT_FALSE(exchange.Client().Active());
}

TEST(WebServiceExchange, EveryWayAnExchangeEnds) {
  struct Case {
    const char* name;
    StandInMode mode;
    WebWindow window;
    const char* path;
    Outcome outcome;
    std::string errorText;
  };
  // The two service-error rows get their text from the service in different encodings and must
  // show the same message. Where the connection closes before the reply is complete, WSAECONNRESET
  // is the result; the sentence in front of it depends on the window, as the Settings row shows.
  const Case cases[] = {
      {"404", StandInMode::NotFound, WebWindow::Download, "/room2/getlist.php", Outcome::HttpError,
       "HTTPエラー\r\n\r\nHTTP/1.1 404 Not Found"},
      {"404 feedback", StandInMode::NotFound, WebWindow::Feedback, "/room2/enqdreamuete.php",
       Outcome::HttpError, "テストの感想を登録できませんでした。\r\n\r\nHTTP/1.1 404 Not Found"},
      {"service error, UTF-8 text", StandInMode::ServiceError, WebWindow::Download, "/room2/getlist.php",
       Outcome::ServiceError, "サービスエラー\r\n\r\nただいまメンテナンス中です。"},
      {"service error, CP932 text", StandInMode::ServiceError, WebWindow::Upload, "/room2/sasikae.php",
       Outcome::ServiceError, "サービスエラー\r\n\r\nただいまメンテナンス中です。"},
      // A window that does not look for the marker ends when the service closes.
      {"service error unseen", StandInMode::ServiceError, WebWindow::Settings,
       "/room3/sankarelaxedzencode.php", Outcome::SocketError,
       "91 ぺるもら情報を送信できません。\r\n\r\nTCPエラー：WSAECONNRESET\r\nピア側での接続がリセットされました"},
      {"early close", StandInMode::CloseEarly, WebWindow::Download, "/room2/getlist.php",
       Outcome::SocketError,
       "91 データを送信できません。\r\n\r\nTCPエラー：WSAECONNRESET\r\nピア側での接続がリセットされました"},
      {"split reply", StandInMode::Split, WebWindow::Download, "/room2/getlist.php", Outcome::Done, ""},
  };
  for (const auto& c : cases) {
    StandIn standIn(c.mode);
    WebServiceExchange exchange(c.window);
    exchange.StartRequest(standIn.Endpoint(), c.path, ListBody(exchange.Boundary()));
    // The result of Wait is ignored because the rows differ in success; the outcome says more.
    exchange.Wait();
    EXPECT_EQ(exchange.CurrentOutcome(), c.outcome) << c.name;
    EXPECT_EQ(exchange.ErrorText(), c.errorText) << c.name;
    EXPECT_FALSE(exchange.Client().Active()) << c.name;
  }
}

TEST(WebServiceExchange, SplitReplyArrivesInPiecesAndIsAssembled) {
  StandIn standIn(StandInMode::Split);
  standIn.server.SetSplitChunk(3);
  QDir().mkpath(standIn.dir.filePath("parcels/テスト"));
  QFile parcel(standIn.dir.filePath("parcels/テスト/220721-0008-1714;さんすう.clz"));
  ASSERT_TRUE(parcel.open(QIODevice::WriteOnly));
  parcel.write("pelmora2");
  parcel.close();
  WebServiceExchange exchange(WebWindow::Download);
  int pieces = 0;
  // The initializer copies the exchange's own handler before the assignment replaces it. Without
  // the call to deliver the pieces would be counted but would not reach the exchange.
  exchange.Client().OnRcvReady = [&, deliver = exchange.Client().OnRcvReady] {
    ++pieces;
    deliver();
  };
  exchange.StartRequest(standIn.Endpoint(), "/room2/getlist.php", ListBody(exchange.Boundary()));
  ASSERT_TRUE(exchange.Wait());
  // TCP may join neighbouring pieces, so the exact number is not fixed.
  EXPECT_GT(pieces, 1);
  EXPECT_EQ(Cp932ToUtf8(exchange.ReplyData()), "./download/テスト/220721-0008-1714;さんすう.clz\r\n");
}

TEST(WebServiceExchange, ServiceSeesTheFieldsInOrderAcrossAnEmptyValue) {
  StandIn standIn;
  std::vector<pmws::FormPart> seen;
  standIn.server.OnRequest = [&](const pmws::HttpRequest& r) { seen = r.parts; };
  WebServiceExchange exchange(WebWindow::Feedback);
  const std::string body = BuildFormBody(exchange.Boundary(), {{"kansou", ""},
                                                               {"hosi", "4"},
                                                               {"testcode", "T1"},
                                                               {"passdreamword", kConfig.contestAccessValue},
                                                               {"version", "200"}});
  exchange.StartRequest(standIn.Endpoint(), "/room2/enqdreamuete.php", body);
  ASSERT_TRUE(exchange.Wait()) << exchange.ErrorText();
  // Between the two sentences the reply holds a backslash and an n, not a line break.
  EXPECT_EQ(Cp932ToUtf8(exchange.ReplyData()), "00\t感想を受け付けました。\\nありがとうございました。\t\t");
  // Five fields were given, but the empty kansou arrives as a closing line in its place: that
  // line, four fields and the final closing line make six.
  ASSERT_EQ(seen.size(), 6u);
  EXPECT_TRUE(seen[0].isClosingLine);
  EXPECT_EQ(seen[1].name, "hosi");
  EXPECT_EQ(seen[4].value, "200");
  EXPECT_TRUE(seen[5].isClosingLine);
  // The log keeps the same order and the raw bytes.
  QFile log(standIn.dir.filePath("log/000001.txt"));
  ASSERT_TRUE(log.open(QIODevice::ReadOnly));
  EXPECT_EQ(log.readAll().toStdString(),
            "method: POST\npath: /room2/enqdreamuete.php\nclosing line\nfield: hosi=4\nfield: testcode=T1\n"
            "field: passdreamword=q4Tn7Wx\nfield: version=200\nclosing line\n");
  QFile raw(standIn.dir.filePath("log/000001.raw"));
  ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
  EXPECT_EQ(raw.readAll().toStdString(),
            BuildPostRequest("/room2/enqdreamuete.php", "127.0.0.1", exchange.Boundary(), body));
}

TEST(WebServiceExchange, ContestRecordCarriesTypedTextAsOneValue) {
  StandIn standIn;
  std::optional<std::string> name, code;
  // Both stay empty optionals if the field is missing, so the comparisons below fail on an absent
  // field as well.
  standIn.server.OnRequest = [&](const pmws::HttpRequest& r) {
    name = r.Field("playername");
    code = r.Field("playercode");
  };
  WebServiceExchange exchange(WebWindow::ContestMessage);
  // The typed name looks like a second playercode field. It has to be escaped on the way into the
  // query and restored on the way out; otherwise the service would see 99999 or a cut-off name.
  const std::string typed = Utf8ToCp932("たろう&playercode=99999");
  const std::string query =
      MakeQueryText({{RecordAccessFieldName(kConfig, "nikuudon"), kConfig.recordAccessValue},
                     {"entrynikuudonid", kConfig.recordEntryId},
                     {"playername", typed},
                     {"playercode", "12345"},
                     {"testcode", "T9"},
                     {"testkiroku", "0001234"}});
  exchange.StartRequest(standIn.Endpoint(), "/room3/savenikuudonkiroku.php",
                        QueryToFormData(exchange.Boundary(), query));
  ASSERT_TRUE(exchange.Wait()) << exchange.ErrorText();
  EXPECT_EQ(Cp932ToUtf8(exchange.ReplyData()), "00\t記録を受け付けました。\t順位：1位\t");
  EXPECT_EQ(name, typed);
  EXPECT_EQ(code, "12345");
}

TEST(WebServiceExchange, StopAndRestartAbandonTheRunningExchange) {
  StandIn silent(StandInMode::Silent);
  StandIn normal;
  WebServiceExchange exchange(WebWindow::Download);
  exchange.StartRequest(silent.Endpoint(), "/room2/getlist.php", ListBody(exchange.Boundary()));
  // Waits until the silent service has the request, so the restart really interrupts an exchange
  // under way.
  ASSERT_TRUE(test::RunUntil([&] { return silent.server.RequestCount() == 1; }));
  exchange.StartRequest(normal.Endpoint(), "/room2/getlist.php", ListBody(exchange.Boundary()));
  EXPECT_TRUE(exchange.Wait());
  exchange.StartRequest(silent.Endpoint(), "/room2/getlist.php", ListBody(exchange.Boundary()));
  // This time the stop follows at once, possibly before the connection exists. Wait must then
  // return false instead of waiting.
  exchange.StopRequest();
  EXPECT_EQ(exchange.CurrentOutcome(), Outcome::Stopped);
  EXPECT_FALSE(exchange.Wait());
}

// Every script of every window against services that never stop sending,
// send headers without end, declare a body of almost 2 GB, trickle a byte at
// a time or redirect: each exchange ends with the window's socket or HTTP
// error, the reply it holds stays within its script's bound, and nothing of
// the redirect is followed.
TEST(WebServiceExchange, HostileServicesEndEveryExchangeWithinItsBounds) {
  struct Mode {
    const char* name;
    StandInMode mode;
  };
  const Mode modes[] = {{"endless", StandInMode::Endless},
                        {"huge header", StandInMode::HugeHeader},
                        {"huge body", StandInMode::HugeBody},
                        {"trickle", StandInMode::Trickle},
                        {"redirect", StandInMode::Redirect}};
  for (const WebWindowPolicy& policy : AllWebWindowPolicies()) {
    for (const std::string& path : policy.paths) {
      const bool byLength = UsesLengthMode(policy, path);
      for (const Mode& m : modes) {
        const std::string name = policy.className + " " + path + " " + m.name;
        // A fresh service for each combination lets RequestCount tell whether a redirect led to a
        // second request.
        StandIn standIn(m.mode);
        // The service gives up by itself well after the exchange should have.
        standIn.server.SetHostileCaps(std::int64_t{64} << 20, 5000);
        standIn.server.SetTrickleInterval(20);
        WebServiceExchange exchange(policy.window);
        // A trickling service keeps sending, so a limit on silence would not end it; a limit on
        // the whole exchange does.
        exchange.SetDeadline(m.mode == StandInMode::Trickle ? 100 : 0);
        exchange.StartRequest(standIn.Endpoint(), path, ListBody(exchange.Boundary()));
        exchange.Wait();
        const ReplyLimits limits = ReplyLimitsFor(path);
        EXPECT_LE(static_cast<std::int64_t>(exchange.Reply().ReplyText().size()), limits.replyBytes) << name;
        // What the client took from the socket stays near the bound too (one
        // read more at most), far below what the service would send.
        EXPECT_LT(exchange.Client().ReceivedBytes(), limits.replyBytes + (std::int64_t{8} << 20)) << name;
        EXPECT_FALSE(exchange.Client().Active()) << name;
        EXPECT_EQ(standIn.server.RequestCount(), 1) << name;
        switch (m.mode) {
          case StandInMode::Endless:
            // Without a length, a length-mode reply is complete with its header.
            if (byLength) {
              EXPECT_EQ(exchange.CurrentOutcome(), Outcome::Done) << name;
              break;
            }
            [[fallthrough]];
          // The declared or growing size passes the script's bound, and the exchange ends itself
          // with 10040, the number of WSAEMSGSIZE.
          case StandInMode::HugeHeader:
          case StandInMode::HugeBody:
            EXPECT_EQ(exchange.CurrentOutcome(), Outcome::SocketError) << name;
            EXPECT_EQ(exchange.SocketErrorCode(), 10040) << name;
            EXPECT_EQ(exchange.ErrorText(), SocketErrorMessage(policy, "WSAEMSGSIZE メッセージが長すぎます"))
                << name;
            break;
          case StandInMode::Trickle:
            // Same code as for a silent service: a passed deadline is reported as a time-out.
            EXPECT_EQ(exchange.CurrentOutcome(), Outcome::SocketError) << name;
            EXPECT_EQ(exchange.SocketErrorCode(), 10060) << name;
            break;
          // Redirect is the mode left over. Its 302 status is reported as an error like a 404.
          default:
            EXPECT_EQ(exchange.CurrentOutcome(), Outcome::HttpError) << name;
            EXPECT_EQ(exchange.ErrorText(), HttpErrorMessage(policy, "HTTP/1.1 302 Found")) << name;
            break;
        }
      }
    }
  }
}

// A declared length beyond the parcel's bound is refused on the header, before
// any of its bytes: the download takes no more than the first piece.
TEST(WebServiceExchange, DownloadDeclaringTooLongABodyIsRefusedOnItsHeader) {
  StandIn standIn(StandInMode::HugeBody);
  // The service would send up to 512 MiB, so staying under 8 MiB must be the client's doing.
  standIn.server.SetHostileCaps(std::int64_t{512} << 20, 5000);
  WebServiceExchange exchange(WebWindow::Download);
  exchange.StartRequest(standIn.Endpoint(), "/room2/downdrumload.php", ListBody(exchange.Boundary()));
  EXPECT_FALSE(exchange.Wait());
  EXPECT_EQ(exchange.SocketErrorCode(), 10040);
  EXPECT_LT(exchange.Client().ReceivedBytes(), std::int64_t{8} << 20);
}

// The deadline comes from the settings like the other time-outs; without one
// each script has its own.
TEST(WebServiceExchange, DeadlineFromTheSettingsOrTheScript) {
  WebServiceExchange exchange(WebWindow::Download);
  WebServiceConfig config;
  exchange.ApplyConfig(config);
  StandIn standIn(StandInMode::Silent);
  exchange.StartRequest(standIn.Endpoint(), "/room2/downdrumload.php", ListBody(exchange.Boundary()));
  // Limits are read after StartRequest because they depend on the script's path; with the default
  // settings the deadline equals the script's own.
  EXPECT_EQ(exchange.Limits().deadlineMs, ReplyLimitsFor("/room2/downdrumload.php").deadlineMs);
  EXPECT_GT(ReplyLimitsFor("/room2/downdrumload.php").deadlineMs,
            ReplyLimitsFor("/room2/getinfo.php").deadlineMs);
  exchange.StopRequest();
  config.exchangeDeadlineMs = 50;
  // The idle limit is set far above the 50 ms deadline, so the time-out at the end can only come
  // from the deadline.
  config.idleTimeoutMs = 60000;
  exchange.ApplyConfig(config);
  exchange.StartRequest(standIn.Endpoint(), "/room2/getinfo.php", ListBody(exchange.Boundary()));
  EXPECT_EQ(exchange.Limits().deadlineMs, 50);
  EXPECT_FALSE(exchange.Wait());
  EXPECT_EQ(exchange.SocketErrorCode(), 10060);
}

TEST(StandInExecutable, ListensOnAFreePortAndAnswers) {
  QTemporaryDir dir;
  QProcess process;
  process.start(QStringLiteral(PELMORA_BINARY_DIR "/tools/webservice/pelmora-webservice"),
                {"--port", "0", "--data", dir.path()});
  ASSERT_TRUE(process.waitForStarted());
  // Also ends when the process has quit, so a failed start shows in the next assertion instead of
  // after the 20 second cap.
  ASSERT_TRUE(
      test::RunUntil([&] { return process.canReadLine() || process.state() == QProcess::NotRunning; }));
  const std::string line = process.readLine().trimmed().toStdString();
  ASSERT_EQ(line.rfind("listening on 127.0.0.1:", 0), 0u) << line;
  // The digits after the last colon are the port the system picked for --port 0; a line ending in
  // :49152 gives 49152.
  const auto port = static_cast<std::uint16_t>(std::stoi(line.substr(line.rfind(':') + 1)));
  WebServiceExchange exchange(WebWindow::Contest);
  exchange.StartRequest({"", "127.0.0.1", port, true}, "/room3/sessionpotetostart.php",
                        ListBody(exchange.Boundary()));
  EXPECT_TRUE(exchange.Wait()) << exchange.ErrorText();
  EXPECT_EQ(exchange.ReplyData().substr(0, 3), "00\t");
  EXPECT_EQ(exchange.ReplyData().size(), 3u + 20u + 2u);  // code, a 20-character session id, two TABs
  // Waiting after the kill lets the process be gone before its data folder is removed at the end
  // of the test.
  process.kill();
  process.waitForFinished();
}

}  // namespace
}  // namespace pm
