// The service endpoint taken from the home-page setting, and the loopback
// test of the internet check.
#include <gtest/gtest.h>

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

}  // namespace
}  // namespace pm
