#include "foundation/net/WebServiceConfig.h"

#include "foundation/services/SystemFacts.h"

#include <QHostAddress>
#include <QString>
#include <algorithm>
#include <cctype>

namespace pm {

ServiceEndpoint ServiceEndpointFromHostPort(const std::string& hostPort) {
  ServiceEndpoint endpoint;
  std::string host = hostPort;
  std::string digits;
  bool hasPort = false;
  if (!host.empty() && host.front() == '[') {
    // A bracketed IPv6 literal, optionally followed by ":port".
    const auto close = host.find(']');
    if (close == std::string::npos) return endpoint;
    const std::string rest = host.substr(close + 1);
    host = host.substr(1, close - 1);
    if (!rest.empty()) {
      if (rest.front() != ':') return endpoint;
      digits = rest.substr(1);
      hasPort = true;
    }
  } else if (std::count(host.begin(), host.end(), ':') == 1) {
    const auto colon = host.find(':');
    digits = host.substr(colon + 1);
    host.resize(colon);
    hasPort = true;
  }  // more colons without brackets: a bare IPv6 address without a port
  if (hasPort) {
    if (digits.empty() || digits.size() > 5 ||
        !std::all_of(digits.begin(), digits.end(), [](unsigned char c) { return std::isdigit(c); }))
      return endpoint;
    const long port = std::stol(digits);
    if (port < 1 || port > 65535) return endpoint;
    endpoint.port = static_cast<std::uint16_t>(port);
  }
  endpoint.host = host;
  endpoint.valid = !host.empty();
  return endpoint;
}

ServiceEndpoint ServiceEndpointFromHomePage(const std::string& homePage) {
  std::string scheme;
  std::string rest = homePage;
  const auto slashes = homePage.find("//");
  if (slashes != std::string::npos) {
    scheme = homePage.substr(0, slashes);
    rest = homePage.substr(slashes + 2);
  }
  const auto slash = rest.find('/');
  if (slash != std::string::npos) rest.resize(slash);
  ServiceEndpoint endpoint = ServiceEndpointFromHostPort(rest);
  endpoint.scheme = scheme;
  return endpoint;
}

std::string RecordAccessFieldName(const WebServiceConfig& config, const std::string& kindWord) {
  return config.recordAccessPrefix + kindWord + config.recordAccessSuffix;
}

bool IsLoopbackHost(const std::string& host) {
  std::string h = host;
  std::transform(h.begin(), h.end(), h.begin(), [](unsigned char c) { return std::tolower(c); });
  if (h == "localhost" || h.ends_with(".localhost")) return true;
  QHostAddress address;
  return address.setAddress(QString::fromStdString(h)) && address.isLoopback();
}

bool IsServiceOnline(const std::string& homePage) {
  return IsLoopbackHost(ServiceEndpointFromHomePage(homePage).host) || IsInternetConnected();
}

}  // namespace pm
