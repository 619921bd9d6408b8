// When the network library comes into the process: not with a TCP client,
// only at its first connect; and how the network fails where its module
// cannot be loaded. This program links no network library of its own.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <string>

#include "contest/browser/ContestBrowserWindow.h"
#include "foundation/net/TcpClient.h"
#include "support/TestSupport.h"

namespace pm {
namespace {

using test::LibraryLoaded;

TEST(NetDevice, QtNetworkIsLoadedOnlyAtTheFirstConnect) {
  test::LoopbackListener peer(4);
  ASSERT_NE(peer.port, 0);
  TcpClient client;
  int connects = 0;
  std::vector<int> errors;
  client.OnConnect = [&] { ++connects; };
  client.OnError = [&](const NetError& e) { errors.push_back(e.Code); };
  EXPECT_FALSE(LibraryLoaded("libQt6Network"));
  EXPECT_FALSE(LibraryLoaded("libpelmora-net-device"));

  client.SetServerName("127.0.0.1");
  client.SetPort(peer.port);
  client.Open();
  const QDeadlineTimer cap(20000);
  while (connects == 0 && errors.empty() && !cap.hasExpired())
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
  EXPECT_EQ(connects, 1);
  EXPECT_TRUE(errors.empty());
  EXPECT_TRUE(LibraryLoaded("libpelmora-net-device"));
  EXPECT_TRUE(LibraryLoaded("libQt6Network"));
}

// Run in a copy of this program outside the build folder, where there is no
// module: the test itself makes that copy and checks that this case passes
// there.
TEST(NetDevice, WithoutTheModuleTheNetworkFailsAsWithoutNetwork) {
  if (!qEnvironmentVariableIsSet("PELMORA_NET_TEST_COPY")) {
    QTemporaryDir dir;
    const QString copy = dir.filePath(QStringLiteral("test_net_loading"));
    ASSERT_TRUE(QFile::copy(QCoreApplication::applicationFilePath(), copy));
    QProcess run;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PELMORA_NET_TEST_COPY"), QStringLiteral("1"));
    run.setProcessEnvironment(env);
    run.setProcessChannelMode(QProcess::MergedChannels);
    run.start(copy,
              {QStringLiteral("--gtest_filter=NetDevice.WithoutTheModuleTheNetworkFailsAsWithoutNetwork")});
    ASSERT_TRUE(run.waitForFinished(60000));
    const QString output = QString::fromLocal8Bit(run.readAll());
    EXPECT_EQ(run.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << output.toStdString();
    return;
  }

  // A look-up, even of a dotted address, fails through the event loop as a
  // host that cannot be found; the client stays inactive.
  test::LoopbackListener peer(4);
  TcpClient client;
  int connects = 0;
  std::vector<int> errors;
  client.OnConnect = [&] { ++connects; };
  client.OnError = [&](const NetError& e) { errors.push_back(e.Code); };
  client.SetServerName("127.0.0.1");
  client.SetPort(peer.port);
  client.Open();
  EXPECT_TRUE(errors.empty());
  const QDeadlineTimer cap(20000);
  while (errors.empty() && !cap.hasExpired())
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
  EXPECT_EQ(errors, std::vector<int>{wsa::kHostNotFound});
  EXPECT_EQ(connects, 0);
  EXPECT_FALSE(client.Active());

  // A page shows the failure of an unknown host, in the toolkit's own
  // (Japanese) words.
  ContestBrowserWindow browser;
  browser.StartAddress = "http://127.0.0.1:" + std::to_string(peer.port) + "/index.html";
  browser.show();
  EXPECT_TRUE(browser.Busy());
  while (browser.PagesCompleted() == 0 && !cap.hasExpired())
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
  EXPECT_FALSE(browser.Busy());
  EXPECT_TRUE(browser.PageText().contains(QStringLiteral("ホスト 127.0.0.1 が見つかりません")))
      << browser.PageText().toStdString();
  EXPECT_FALSE(LibraryLoaded("libQt6Network"));
}

}  // namespace
}  // namespace pm
