#include "foundation/net/WebServiceConfig.h"

#include <arpa/inet.h>

#include <QString>
#include <algorithm>
#include <cctype>
#include <cstdint>

#include "foundation/services/SystemFacts.h"

namespace pm {
namespace {

// One part of an IPv4 address as the network library reads it: blanks
// before it are skipped, an optional "+", then decimal, octal after a
// leading 0 or hexadecimal after 0x. Moves `p` past it.
bool ReadAddressPart(const char*& p, std::uint64_t& value) {
  while (*p == ' ' || (*p >= '\t' && *p <= '\r')) ++p;
  if (*p == '+') ++p;
  int base = 10;
  if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X') && std::isxdigit(static_cast<unsigned char>(p[2]))) {
    base = 16;
    p += 2;
  } else if (p[0] == '0') {
    base = 8;
  }
  const char* start = p;
  value = 0;
  for (;; ++p) {
    const unsigned char c = static_cast<unsigned char>(*p);
    int digit;
    if (std::isdigit(c))
      digit = c - '0';
    else if (std::isxdigit(c))
      digit = std::tolower(c) - 'a' + 10;
    else
      break;
    if (digit >= base) break;
    value = value * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(digit);
    if (value > 0xffffffffu) return false;
  }
  return p != start;
}

// An IPv4 address in the forms the network library takes: a.b.c.d, a.b.c
// (c: 16 bits), a.b (b: 24 bits) or one 32-bit number.
bool ParseIPv4(const std::string& text, std::uint32_t& address) {
  address = 0;
  const char* p = text.c_str();
  for (int dots = 0;; ++dots) {
    std::uint64_t part = 0;
    if (!ReadAddressPart(p, part)) return false;
    const int bits = (*p == '.' || dots == 3) ? 8 : dots == 2 ? 16 : dots == 1 ? 24 : 32;
    if (bits < 32 && part >> bits) return false;
    address =
        bits == 32 ? static_cast<std::uint32_t>(part) : (address << bits) | static_cast<std::uint32_t>(part);
    if (dots == 3 || *p == '\0') return *p == '\0';
    if (*p != '.') return false;
    ++p;
  }
}

}  // namespace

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
  // An address: blanks around it are dropped and runs of blanks inside it
  // count as one, as the network library reads addresses.
  const std::string text = QString::fromStdString(h).simplified().toStdString();
  if (text.empty()) return false;
  if (text.find(':') != std::string::npos) {
    // IPv6, with or without a scope after '%': ::1 and the IPv4-mapped
    // loopback addresses (::ffff:127.x.x.x).
    const std::string bare = text.substr(0, text.rfind('%'));
    in6_addr six{};
    if (inet_pton(AF_INET6, bare.c_str(), &six) == 1) {
      if (IN6_IS_ADDR_LOOPBACK(&six)) return true;
      return IN6_IS_ADDR_V4MAPPED(&six) && six.s6_addr[12] == 127;
    }
  }
  std::uint32_t address = 0;
  return ParseIPv4(text, address) && address >> 24 == 127;
}

bool IsServiceOnline(const std::string& homePage) {
  return IsLoopbackHost(ServiceEndpointFromHomePage(homePage).host) || IsInternetConnected();
}

}  // namespace pm
