#pragma once
// What the version window shows: the status line, the version, the note on
// newer versions and the site address.
#include <string>

namespace pm {

struct AboutFacts {
  bool internetConnected = false;
  int contestState = 2;      // 0 ready for the contest
  std::string aboutMessage;  // the web service's message with the contest settings
  int latestVersion = 0;     // the newest version × 100 the service reported; 0 none
  std::string homePage;      // the setting "ホームページ"
};

struct AboutTexts {
  std::string message;     // lbAboutMes
  std::string version;     // lbVersion
  std::string newVersion;  // lbNewVer
  bool newVersionRed = false;
  std::string web;  // lbWeb
};

AboutTexts MakeAboutTexts(const AboutFacts& facts);

}  // namespace pm
