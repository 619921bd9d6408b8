// When the network library comes into the process: not with a TCP client,
// only at its first connect. This program links no network library of its
// own.
#include <gtest/gtest.h>
#include <link.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <string>

#include "foundation/net/TKTcpClient.h"

namespace pm {
namespace {

// True when an object whose file name holds `part` is loaded in the process.
bool Loaded(const std::string& part) {
  struct Search {
    std::string part;
    bool found = false;
  } search{part};
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* data) {
        auto* s = static_cast<Search*>(data);
        if (info->dlpi_name && std::string(info->dlpi_name).find(s->part) != std::string::npos) s->found = true;
        return 0;
      },
      &search);
  return search.found;
}

// A listening loopback socket: the system completes connects to it.
struct Listener {
  Listener() {
    fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(fd, 4);
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    port = ntohs(address.sin_port);
  }
  ~Listener() { ::close(fd); }
  int fd = -1;
  quint16 port = 0;
};

TEST(NetDevice, QtNetworkIsLoadedOnlyAtTheFirstConnect) {
  Listener peer;
  ASSERT_NE(peer.port, 0);
  TKTcpClient client;
  int connects = 0;
  std::vector<int> errors;
  client.OnConnect = [&] { ++connects; };
  client.OnError = [&](const TKError& e) { errors.push_back(e.Code); };
  EXPECT_FALSE(Loaded("libQt6Network"));
  EXPECT_FALSE(Loaded("libpelmora-net-device"));

  client.SetServerName("127.0.0.1");
  client.SetPort(peer.port);
  client.Open();
  const QDeadlineTimer cap(20000);
  while (connects == 0 && errors.empty() && !cap.hasExpired())
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
  EXPECT_EQ(connects, 1);
  EXPECT_TRUE(errors.empty());
  EXPECT_TRUE(Loaded("libpelmora-net-device"));
  EXPECT_TRUE(Loaded("libQt6Network"));
}

}  // namespace
}  // namespace pm
