#pragma once
// Where the web service is and the values that identify the program to it.
//
// The caller fills this from the settings file; every default of the program
// is here, in one place, and the stand-in service (tools/webservice) uses the
// same defaults. The host comes from the setting "ホームページ" (section
// "その他"): the text after "//" up to the next "/", optionally ending in
// ":port" (default 80) so that a service on another port can be reached.
#include <cstdint>
#include <string>

namespace pm {

struct WebServiceConfig {
  // "ホームページ": the address of the service's top page. Keep equal to the
  // settings file's default.
  std::string homePage = "http://www.pelmora.example/";
  // Host (and optional ":port") of the site-file download (DownloadUrlFile).
  std::string siteFileHost = "www.pelmora.example";

  // "pw" of "/room3/sessionpotetostart.php", "/room2/getlist.php",
  // "/room2/getinfo.php" and "/room2/downdrumload.php".
  std::string listAccessValue = "7k42m8Pz";
  // "pw" of "/room2/upguitarload.php" and "/room2/sasikae.php".
  std::string uploadAccessValue = "Rb3w6Q1t";
  // "passyakinikuword", "passdreamword" and "passrelaxedword".
  std::string contestAccessValue = "q4Tn7Wx";
  // The access field of the contest record scripts: its name is
  // recordAccessPrefix + kind word + recordAccessSuffix (for example
  // "passmonjakiroku"), its value recordAccessValue; "entry" + kind word +
  // "id" carries recordEntryId.
  std::string recordAccessPrefix = "pass";
  std::string recordAccessSuffix = "kiroku";
  std::string recordAccessValue = "Zk7q2";
  std::string recordEntryId = "M4x9Tb";
  // "ver" of the parcel and session scripts, "version" of the others.
  std::string version = "200";

  // Time-outs of one exchange, in milliseconds: host look-up and connect, and
  // the longest time without a byte sent or received.
  int connectTimeoutMs = 20000;
  int idleTimeoutMs = 30000;
  // The longest time of a whole exchange, from its start to the reply's
  // end; 0 gives each script its own (the exchange's limit table).
  int exchangeDeadlineMs = 0;
};

struct ServiceEndpoint {
  std::string scheme;  // the text before "//" (may be empty)
  std::string host;    // without the port
  std::uint16_t port = 80;
  bool valid = false;  // false when the host is empty or the port is not 1..65535
};

// The endpoint of a "ホームページ" address. The port is 80 unless the host
// part ends in ":digits"; an "https:" address is reached on port 80 too.
ServiceEndpoint ServiceEndpointFromHomePage(const std::string& homePage);
// "host" or "host:port".
ServiceEndpoint ServiceEndpointFromHostPort(const std::string& hostPort);

// The name of the contest records' access field for a kind word.
std::string RecordAccessFieldName(const WebServiceConfig& config, const std::string& kindWord);

// True for "localhost" and the loopback addresses: a service there needs no
// internet connection, so the internet check counts it as online.
bool IsLoopbackHost(const std::string& host);

// The internet check before a web request: a service on this machine's
// loopback counts as online, anything else needs an internet connection.
bool IsServiceOnline(const std::string& homePage);

}  // namespace pm
