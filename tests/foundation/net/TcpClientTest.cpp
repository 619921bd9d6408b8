// The TCP client against a small loopback peer: look-up, connect, the send
// queue and its counters, binary and line-wise receiving, port changes,
// disconnects and the error texts.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTcpServer>
#include <QTcpSocket>
#include <memory>
#include <vector>

#include "foundation/net/TcpClient.h"
#include "support/TestSupport.h"

namespace pm {
namespace {

// The condition is tested before the cap, so one that already holds returns true without turning
// the event loop, and false means it did not hold at the last look. The callbacks of the client
// and the peer run inside processEvents, on this same thread, so the tests need no locking.
bool RunUntil(const std::function<bool()>& done, int capMs = 20000) {
  const QDeadlineTimer cap(capMs);
  while (!done()) {
    if (cap.hasExpired()) return false;
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
  }
  return true;
}

// A loopback peer that keeps its accepted sockets and what they sent.
struct Peer {
  Peer() {
    // Port 0 lets the system pick a free port, so tests never collide on a fixed one; Port() then
    // tells which it was.
    server.listen(QHostAddress::LocalHost, 0);
    QObject::connect(&server, &QTcpServer::newConnection, [this] {
      // One signal may stand for several waiting connections, so all of them are taken.
      while (QTcpSocket* s = server.nextPendingConnection()) {
        sockets.push_back(s);
        // The bytes of all connections run together in one string, so a test that connects twice
        // sees what came over either of them.
        QObject::connect(s, &QTcpSocket::readyRead, [this, s] { received += s->readAll().toStdString(); });
      }
    });
  }
  quint16 Port() const { return server.serverPort(); }
  QTcpServer server;
  // Not owned: the server is the parent of its sockets and deletes them with itself.
  std::vector<QTcpSocket*> sockets;
  std::string received;
};

struct Events {
  // The hooks capture this, so the object must stay where it was built. A test may replace a
  // single hook afterwards; the matching counter then stands still.
  explicit Events(TcpClient& client) {
    client.OnConnect = [this] { ++connects; };
    client.OnRcvReady = [this] { ++reads; };
    client.OnSendEmpty = [this] { ++sendEmpty; };
    client.OnDisconnect = [this] { ++disconnects; };
    client.OnError = [this](const NetError& e) { errors.push_back(e.Code); };
  }
  int connects = 0, reads = 0, sendEmpty = 0, disconnects = 0;
  // Every code is kept in order, so comparing the whole vector also catches a second, unexpected
  // error.
  std::vector<int> errors;
};

TEST(TcpError, TableTextsAndUnknownCodes) {
  EXPECT_EQ(WinSockErrorText(10061), "WSAECONNREFUSED 接続が拒否されました");
  EXPECT_EQ(WinSockErrorText(12345), "エラーコード: 12345");
  // rfind with position 0 is a test of the beginning: only this prefix is fixed, the rest of the
  // advice may change.
  EXPECT_EQ(WinSockErrorText(11001).rfind("WSAHOST_NOT_FOUND ホストが見つかりません\r\n\r\n※環境設定", 0),
            0u);
  EXPECT_EQ(TcpError(10054).Message, "WSAECONNRESET ピア側での接続がリセットされました");
  // The name is what stands before the first blank, the explanation what lies between the first
  // and the second; a text without a blank has no explanation.
  EXPECT_EQ(WinSockErrorName("WSAEINTR 中止命令により中断しました"), "WSAEINTR");
  EXPECT_EQ(WinSockErrorExplanation("A b c"), "b");
  EXPECT_EQ(WinSockErrorExplanation("A"), "");
}

TEST(TcpClient, DottedAddressConnectsWithoutLookUp) {
  Peer peer;
  TcpClient client;
  Events events(client);
  client.SetServerName("127.0.0.1");
  // A numeric address starts no look-up, so this holds at once, before Open.
  EXPECT_FALSE(client.LookingUp());
  client.SetPort(peer.Port());
  client.Open();
  ASSERT_TRUE(RunUntil([&] { return events.connects == 1; }));
  EXPECT_TRUE(client.Connected());
  EXPECT_TRUE(events.errors.empty());
}

TEST(TcpClient, NamedHostConnectsWhenTheLookUpAnswers) {
  Peer peer;
  TcpClient client;
  Events events(client);
  // The peer listens on the IPv4 loopback address only, so the name has to lead there for the
  // connect to succeed.
  client.SetServerName("localhost");
  client.SetPort(peer.Port());
  client.Open();
  EXPECT_EQ(events.connects, 0);  // nothing before the event loop has run
  // An error ends the wait too, so a failed look-up shows at the next check and not after the full
  // cap.
  ASSERT_TRUE(RunUntil([&] { return events.connects == 1 || !events.errors.empty(); }));
  EXPECT_EQ(events.connects, 1);
}

TEST(TcpClient, QueueSendsEverythingCountsItAndReportsEmptyOnce) {
  Peer peer;
  TcpClient client;
  Events events(client);
  client.SetServerName("127.0.0.1");
  client.SetPort(peer.Port());
  client.SendString("");  // queues nothing
  client.Open();
  ASSERT_TRUE(RunUntil([&] { return events.connects == 1; }));
  // One more turn of the loop gives a wrong report of an empty queue the chance to arrive before
  // it is ruled out.
  QCoreApplication::processEvents();
  EXPECT_EQ(events.sendEmpty, 0);
  std::string big(1 << 20, 'x');
  // A repeating alphabet makes lost or swapped pieces visible: the second piece begins at 300000 %
  // 26 = 12, with 'm', not with 'a'.
  for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>('a' + i % 26);
  client.SendString(big.substr(0, 300000));
  // Both pieces are handed over with no loop turn between them, and a single empty report is
  // expected for the two.
  client.SendString(big.substr(300000));
  ASSERT_TRUE(RunUntil([&] { return peer.received.size() == big.size(); }));
  ASSERT_TRUE(RunUntil([&] { return events.sendEmpty > 0; }));
  EXPECT_EQ(events.sendEmpty, 1);
  // Compared with == inside EXPECT_TRUE so that a mismatch does not print two texts of a megabyte
  // each.
  EXPECT_TRUE(peer.received == big);
  EXPECT_EQ(client.SentBytes(), static_cast<std::int64_t>(big.size()));
}

TEST(TcpClient, BinaryModeKeepsEverythingUntilRead) {
  Peer peer;
  TcpClient client;
  Events events(client);
  client.SetServerName("127.0.0.1");
  client.SetPort(peer.Port());
  client.Open();
  // The client's connect and the peer's accept are separate events; sockets[0] exists only after
  // the second.
  ASSERT_TRUE(RunUntil([&] { return events.connects == 1 && peer.sockets.size() == 1; }));
  peer.sockets[0]->write("abc");
  // Waiting here keeps the two writes from arriving as one. Nothing is read in between, so the
  // first ReceiveString must return both parts, and the count is 3 + 3 = 6.
  ASSERT_TRUE(RunUntil([&] { return events.reads == 1; }));
  peer.sockets[0]->write("def");
  ASSERT_TRUE(RunUntil([&] { return events.reads == 2; }));
  EXPECT_EQ(client.ReceiveString(), "abcdef");
  EXPECT_EQ(client.ReceiveString(), "");
  EXPECT_EQ(client.ReceivedBytes(), 6);
}

TEST(TcpClient, TextModeDeliversOneLineAtATime) {
  Peer peer;
  TcpClient client;
  Events events(client);
  std::vector<std::string> lines;
  client.SetRecvMode(TcpReceiveMode::ktrmText);
  // Each call takes one line with its line end, so a single write holding two lines must call the
  // hook twice.
  client.OnRcvReady = [&] { lines.push_back(client.ReceiveString()); };
  client.SetServerName("127.0.0.1");
  client.SetPort(peer.Port());
  client.Open();
  ASSERT_TRUE(RunUntil([&] { return events.connects == 1 && peer.sockets.size() == 1; }));
  peer.sockets[0]->write("one\r\ntwo\r\npart");
  ASSERT_TRUE(RunUntil([&] { return lines.size() == 2; }));
  // Gives the unfinished "part" a chance to be delivered wrongly before the lines are compared.
  QCoreApplication::processEvents();
  EXPECT_EQ(lines, (std::vector<std::string>{"one\r\n", "two\r\n"}));
  // Switching to binary hands over what is left.
  client.OnRcvReady = [&] { lines.push_back(client.ReceiveString()); };
  client.SetRecvMode(TcpReceiveMode::ktrmBinary);
  ASSERT_TRUE(RunUntil([&] { return lines.size() == 3; }));
  EXPECT_EQ(lines[2], "part");
}

TEST(TcpClient, PortChangeWhileConnectedConnectsAgain) {
  Peer first, second;
  TcpClient client;
  Events events(client);
  client.SetServerName("127.0.0.1");
  client.SetPort(first.Port());
  client.Open();
  ASSERT_TRUE(RunUntil([&] { return events.connects == 1; }));
  // Neither Close nor Open is called: setting the port alone must replace the connection, and the
  // client counts as active right away.
  client.SetPort(second.Port());
  EXPECT_TRUE(client.Active());
  // The count includes the first connect; the second peer's socket proves that the new port was
  // used.
  ASSERT_TRUE(RunUntil([&] { return events.connects == 2 && second.sockets.size() == 1; }));
}

TEST(TcpClient, PeerCloseIsADisconnectNotAnError) {
  Peer peer;
  TcpClient client;
  Events events(client);
  std::string got;
  client.OnRcvReady = [&] { got += client.ReceiveString(); };
  client.SetServerName("127.0.0.1");
  client.SetPort(peer.Port());
  client.Open();
  ASSERT_TRUE(RunUntil([&] { return peer.sockets.size() == 1 && events.connects == 1; }));
  peer.sockets[0]->write("bye");
  // Qt sends what is still buffered before it closes, so "bye" goes out ahead of the disconnect
  // and must have been received by the time the disconnect is reported.
  peer.sockets[0]->disconnectFromHost();
  ASSERT_TRUE(RunUntil([&] { return events.disconnects == 1; }));
  EXPECT_EQ(got, "bye");
  EXPECT_TRUE(events.errors.empty());
  client.Close();
  EXPECT_FALSE(client.Active());
}

TEST(TcpClient, RefusedAndTimedOutConnectionsReportTheirCodes) {
  QTcpServer probe;
  ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
  const quint16 port = probe.serverPort();
  // The port was free a moment ago and now has no listener, so a connect to it is refused.
  probe.close();
  TcpClient client;
  Events events(client);
  client.SetServerName("127.0.0.1");
  client.SetPort(port);
  client.Open();
  ASSERT_TRUE(RunUntil([&] { return !events.errors.empty(); }));
  EXPECT_EQ(events.errors, std::vector<int>{10061});
  client.Close();

  // An idle connection ends with WSAETIMEDOUT once the idle time-out is set.
  Peer peer;
  TcpClient idle;
  Events idleEvents(idle);
  idle.SetIdleTimeout(100);
  idle.SetServerName("127.0.0.1");
  idle.SetPort(peer.Port());
  idle.Open();
  ASSERT_TRUE(RunUntil([&] { return !idleEvents.errors.empty(); }));
  // Code 10060 also stands for a connect that timed out; the one connect shows that this
  // connection was established first.
  EXPECT_EQ(idleEvents.connects, 1);
  EXPECT_EQ(idleEvents.errors, std::vector<int>{10060});
}

// A listening socket whose queue is full: further connects get no answer.
struct Unanswered {
  // listener is declared before port and so is ready when its port is copied.
  Unanswered() : port(listener.port) {
    // Nothing here accepts these connections, and as members they keep their places for as long as
    // the peer lives.
    for (auto& filler : fillers) filler.connectToHost(QHostAddress::LocalHost, port);
  }
  test::LoopbackListener listener{0};
  quint16 port = 0;
  QTcpSocket fillers[3];
};

TEST(TcpClient, ConnectThatIsNeverAnsweredTimesOut) {
  Unanswered peer;
  TcpClient client;
  Events events(client);
  client.SetConnectTimeout(300);
  client.SetServerName("127.0.0.1");
  client.SetPort(peer.port);
  client.Open();
  // A connect ends the wait as well, so an answer that should not come fails the test at once.
  ASSERT_TRUE(RunUntil([&] { return !events.errors.empty() || events.connects > 0; }));
  EXPECT_EQ(events.connects, 0);
  EXPECT_EQ(events.errors, std::vector<int>{10060});
  EXPECT_FALSE(client.Active());
}

TEST(TcpClient, CloseDropsTheQueueAndStaleEventsDoNothing) {
  Peer peer;
  TcpClient client;
  Events events(client);
  client.SetServerName("127.0.0.1");
  client.SetPort(peer.Port());
  client.Open();
  ASSERT_TRUE(RunUntil([&] { return events.connects == 1; }));
  client.SendString("never sent");
  // No loop turn lies between SendString and Close, so the text is still queued when the
  // connection goes.
  client.Close();
  client.Open();
  ASSERT_TRUE(RunUntil([&] { return events.connects == 2 && peer.sockets.size() == 2; }));
  QCoreApplication::processEvents();
  // This covers both connections: the text must neither slip out over the old one nor be carried
  // into the new one. Dropping the queue does not count as having sent it, so no empty report may
  // come.
  EXPECT_EQ(peer.received, "");
  EXPECT_EQ(events.sendEmpty, 0);
}

}  // namespace
}  // namespace pm
