// The service endpoint taken from the home-page setting, and the loopback
// test of the internet check.
#include <gtest/gtest.h>

#include <QHostAddress>

#include "foundation/net/WebServiceConfig.h"

namespace pm {
namespace {

TEST(WebServiceConfig, HomePageGivesHostAndPort) {
  struct Case {
    const char* homePage;
    const char* host;
    int port;
    bool valid;
  };
  // The scheme does not choose the port: https without a port gives 80 as well. The brackets of an
  // IPv6 address are removed from the host. Invalid are a port above 65535, one that is no number,
  // and an empty host.
  const Case cases[] = {
      {"http://www.pelmora.example/", "www.pelmora.example", 80, true},
      {"https://www.pelmora.example/index.html", "www.pelmora.example", 80, true},
      {"http://127.0.0.1:8123/index.html", "127.0.0.1", 8123, true},
      {"http://localhost:8123", "localhost", 8123, true},
      {"http://[::1]:8123/", "::1", 8123, true},
      {"http://host:99999/", "", 80, false},
      {"http://host:x/", "", 80, false},
      {"http:///", "", 80, false},
  };
  for (const auto& c : cases) {
    const ServiceEndpoint e = ServiceEndpointFromHomePage(c.homePage);
    EXPECT_EQ(e.valid, c.valid) << c.homePage;
    // The host and port of an invalid row are not compared; their values in the table only fill
    // the columns.
    if (!c.valid) continue;
    EXPECT_EQ(e.host, c.host) << c.homePage;
    EXPECT_EQ(e.port, c.port) << c.homePage;
  }
  EXPECT_TRUE(IsLoopbackHost("127.0.0.1"));
  EXPECT_TRUE(IsLoopbackHost("LocalHost"));
  EXPECT_TRUE(IsLoopbackHost("::1"));
  EXPECT_FALSE(IsLoopbackHost("www.pelmora.example"));
  EXPECT_EQ(RecordAccessFieldName(WebServiceConfig{}, "monja"), "passmonjakiroku");
}

// The loopback test reads addresses without the network library; it must
// read every form of address as that library does.
TEST(WebServiceConfig, LoopbackAddressesAreReadAsTheNetworkLibraryReadsThem) {
  const char* addresses[] = {
      "127.0.0.1",
      "127.255.255.254",
      "128.0.0.1",
      "126.255.255.255",
      "0.0.0.0",
      "10.0.0.1",
      " 127.0.0.1 ",
      "127.0.0.1\t",
      "127. 0.0.1",
      "127 .0.0.1",
      "127.0.0.1.",
      ".127.0.0.1",
      "127..0.1",
      "127.1",
      "127.0.1",
      "2130706433",
      "0x7f.1",
      "0X7F.0.0.1",
      "0177.0.0.1",
      "017700000001",
      "0x7f000001",
      "127.0.0.256",
      "127.0.65535",
      "127.0.65536",
      "127.16777215",
      "127.16777216",
      "4294967295",
      "4294967296",
      "+127.0.0.1",
      "-127.0.0.1",
      "127.-0.0.1",
      "127.0.0.1x",
      "127.0.0.0x",
      "0x",
      "127.0x.0.1",
      "08.0.0.1",
      "127.08.0.1",
      "",
      "   ",
      "1.2.3.4.5",
      "::1",
      "::1%lo",
      "::1%",
      "0:0:0:0:0:0:0:1",
      "::2",
      "::",
      "::ffff:127.0.0.1",
      "::ffff:7f00:1",
      "::ffff:128.0.0.1",
      "::127.0.0.1",
      "[::1]",
      "::1:",
      ":::1",
      "::ffff:127.1",
      "::ffff:127.000.0.1",
      "fe80::1%eth0",
      "::1 ",
      "1:2:3:4:5:6:7:8",
      "127.0.0.1:80",
      "localhost",
      "LOCALHOST",
      "a.localhost",
      "localhost.",
      "www.pelmora.example",
  };
  for (const char* address : addresses) {
    QHostAddress read;
    // The names are matched first, since QHostAddress reads only numeric addresses: "a.localhost"
    // passes by its ending, "localhost." by neither rule. isLoopback is asked only after a
    // successful parse. Lower case is applied before parsing too, so "0X7F.0.0.1" is read as
    // "0x7f.0.0.1".
    const bool expected = QString::fromUtf8(address).toLower() == QLatin1String("localhost") ||
                          QString::fromUtf8(address).toLower().endsWith(QLatin1String(".localhost")) ||
                          (read.setAddress(QString::fromUtf8(address).toLower()) && read.isLoopback());
    // The quotes in the message make blanks and tabs around an address visible.
    EXPECT_EQ(IsLoopbackHost(address), expected) << '"' << address << '"';
  }
}

}  // namespace
}  // namespace pm
