// The progress window driven tick by tick: the bar's cycle, the byte count
// of a real TCP client, the star row in a target control, the codec's use,
// and the refused close.
#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>

#include "foundation/compress/TgsLZSSCompress.h"
#include "foundation/net/TcpClient.h"
#include "foundation/progress/ProgressWindow.h"

namespace pm {
namespace {

bool RunUntil(const std::function<bool()>& done) {
  const QDeadlineTimer cap(20000);
  while (!done()) {
    if (cap.hasExpired()) return false;
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
  }
  return true;
}

TEST(ProgressWindow, WithoutClientTheBarCyclesAndTheCountStaysEmpty) {
  ProgressWindow window;
  window.setWindowTitle(QStringLiteral("環境設定"));
  window.Title = QStringLiteral("ぺるもら情報を送信中");
  window.lbPos->setText(QStringLiteral("left over"));
  window.StartProgressBar(true);
  EXPECT_TRUE(window.isVisible());
  EXPECT_TRUE(window.tickTimer->isActive());
  EXPECT_EQ(window.tickTimer->interval(), 50);
  EXPECT_EQ(window.lbTitle->text(), QStringLiteral("ぺるもら情報を送信中"));
  EXPECT_TRUE(window.lbPos->text().isEmpty());
  EXPECT_EQ(window.StarCycle, 10);  // 0 means 10

  window.tickTimer->stop();  // the test ticks by hand
  std::vector<int> seen;
  for (int i = 0; i < 102; ++i) {
    window.Tick();
    seen.push_back(window.progressBar->value());
  }
  EXPECT_EQ(seen[0], 0);  // the first tick shows 0
  EXPECT_EQ(seen[99], 99);
  EXPECT_EQ(seen[100], 0);  // full, then from the start again
  EXPECT_EQ(seen[101], 1);
  EXPECT_TRUE(window.lbPos->text().isEmpty());
}

TEST(ProgressWindow, StarRowInTheTargetControl) {
  QPlainTextEdit memo;
  ProgressWindow window;
  window.Title = QStringLiteral("ダウンロード中");
  window.TargetControl = &memo;
  window.StarCycle = 50;
  window.StartProgressBar(true);
  EXPECT_FALSE(window.isVisible());  // the control is the display
  window.tickTimer->stop();

  auto starsAfterTick = [&](int tick) {
    while (window.TickCount <= tick) window.Tick();
    const QString text = memo.toPlainText();
    EXPECT_TRUE(text.startsWith(QStringLiteral("ダウンロード中 "))) << text.toStdString();
    return text.mid(QStringLiteral("ダウンロード中 ").size());
  };
  EXPECT_EQ(starsAfterTick(0), QString());
  EXPECT_EQ(starsAfterTick(4), QString());
  EXPECT_EQ(starsAfterTick(5), QStringLiteral("*"));
  EXPECT_EQ(starsAfterTick(14), QStringLiteral("**"));
  EXPECT_EQ(starsAfterTick(249), QString(49, QLatin1Char('*')));
  EXPECT_EQ(starsAfterTick(250), QString());  // and again from none
  EXPECT_EQ(starsAfterTick(255), QStringLiteral("*"));
  // The window's own bar is left alone.
  EXPECT_EQ(window.progressBar->value(), -1);
}

TEST(ProgressWindow, CountOfTheReceivingClientFirstThenTheSendingOne) {
  QTcpServer server;
  ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
  QTcpSocket* peer = nullptr;
  QObject::connect(&server, &QTcpServer::newConnection, [&] {
    peer = server.nextPendingConnection();
    peer->write(QByteArray(1234, 'x'));
  });
  TcpClient client;
  client.SetRecvMode(TcpReceiveMode::ktrmBinary);
  client.OnRcvReady = [&] { client.ReceiveString(); };
  client.SetServerName("127.0.0.1");
  client.SetPort(server.serverPort());
  client.Open();
  ASSERT_TRUE(RunUntil([&] { return client.ReceivedBytes() >= 1234; }));
  client.SendString("hello");
  ASSERT_TRUE(RunUntil([&] { return client.SentBytes() >= 5; }));

  ProgressWindow window;
  window.Title = QStringLiteral("アップロード中");
  window.SendClient = &client;
  window.StartProgressBar(true);
  window.tickTimer->stop();
  window.Tick();
  EXPECT_EQ(window.lbPos->text(), QStringLiteral("5"));
  EXPECT_EQ(window.SendTotal, 5);

  window.ReceiveClient = &client;
  window.ReceiveTotal = 100;  // passed by the count: raised to it
  window.Tick();
  EXPECT_EQ(window.lbPos->text(), QStringLiteral("1234"));
  EXPECT_EQ(window.ReceiveTotal, 1234);
  client.Close();
}

TEST(ProgressWindow, TheCodecMovesTheBarDirectly) {
  ProgressWindow window;
  window.setWindowTitle(QStringLiteral("小包ファイルの作成"));
  window.ShowForCodec();
  EXPECT_TRUE(window.isVisible());
  EXPECT_FALSE(window.tickTimer->isActive());

  std::string data;
  for (int i = 0; i < 20000; ++i) data += static_cast<char>('a' + (i * 7919) % 26);
  std::vector<int> positions;
  const TgsProgress bar = MakeTgsProgress(window);
  const std::string packed = LzssCompress(data, [&](std::int64_t done, std::int64_t total) {
    bar(done, total);
    positions.push_back(window.progressBar->value());
  });
  ASSERT_FALSE(positions.empty());
  EXPECT_EQ(window.progressBar->maximum(), 20000);
  EXPECT_EQ(window.progressBar->value(), 20000);
  EXPECT_EQ(window.lbPos->text(), QStringLiteral("20000"));
  EXPECT_TRUE(std::is_sorted(positions.begin(), positions.end()));
}

// Expanding reports once per match token, far more often than a screen
// shows: a run's first and last reports show at once, those in between once
// a screen frame has passed, and the caller shows the last one held back
// when the codec is done.
TEST(ProgressWindow, TheCodecsReportsArePacedToTheScreen) {
  ProgressWindow window;
  window.ShowForCodec();
  std::int64_t now = 1000;
  window.CodecClock = [&] { return now; };
  const TgsProgress bar = MakeTgsProgress(window);
  const auto shown = [&] { return window.lbPos->text().toLongLong(); };

  bar(0, 100000);
  EXPECT_EQ(shown(), 0);
  EXPECT_EQ(window.progressBar->maximum(), 100000);
  for (std::int64_t done = 7; done < 30000; done += 7) bar(done, 100000);  // all within one frame
  EXPECT_EQ(shown(), 0);
  now += 16;  // a frame later (the clock is asked once per block's worth of bytes)
  bar(34200, 100000);
  EXPECT_EQ(shown(), 34200);
  EXPECT_EQ(window.progressBar->value(), 34200);
  bar(34250, 100000);
  EXPECT_EQ(shown(), 34200);
  window.FlushCodecProgress();  // the codec is done: its last report
  EXPECT_EQ(shown(), 34250);
  EXPECT_EQ(window.progressBar->value(), 34250);
  window.FlushCodecProgress();  // nothing more held back
  EXPECT_EQ(shown(), 34250);

  // The next file's run starts at once, though its total is the same, and
  // its end shows at once.
  bar(0, 100000);
  EXPECT_EQ(shown(), 0);
  bar(99990, 100000);
  EXPECT_EQ(shown(), 0);
  bar(100000, 100000);
  EXPECT_EQ(shown(), 100000);
  EXPECT_EQ(window.progressBar->value(), 100000);
}

TEST(ProgressWindow, TheUserCannotCloseItOnlyTheCallerEndsIt) {
  auto* window = new ProgressWindow;
  window->Title = QStringLiteral("テストコードを確認中");
  window->StartProgressBar(true);
  ASSERT_TRUE(window->isVisible());
  EXPECT_FALSE(window->close());  // the close box and Alt+F4 ask this
  QTest::keyClick(window, Qt::Key_Escape);
  QTest::keyClick(window, Qt::Key_F4, Qt::AltModifier);
  EXPECT_TRUE(window->isVisible());
  QPointer<ProgressWindow> guard(window);
  delete window;  // the caller frees it
  EXPECT_TRUE(guard.isNull());
}

}  // namespace
}  // namespace pm
