/*
 * Turns the gathered facts into the texts of the version window, with no access to widgets or
 * network.
 */
#include "about/AboutTexts.h"

#include <cstdio>

#include "foundation/platform/ProgramVersion.h"

namespace pm {

AboutTexts MakeAboutTexts(const AboutFacts& f) {
  AboutTexts t;
  if (!f.internetConnected)
    t.message = "-ｲﾝﾀｰﾈｯﾄ未接続";
  else if (f.contestState != 0)
    t.message = "全国大会未参加";
  else
    t.message = f.aboutMessage;
  char version[16];
  // Versions are whole hundredths: 1234 becomes "12.34" and two blanks.
  std::snprintf(version, sizeof version, "%1.2f  ", ProgramVersionHundredths() / 100.0);
  t.version = version;
  if (f.latestVersion > ProgramVersionHundredths()) {
    t.newVersion = "※新しいバージョンがあります";
    t.newVersionRed = true;
  } else if (f.latestVersion >= 1) {
    t.newVersion = "※最新バージョンです";
  } else {
    t.newVersion = "※最新バージョンは未確認です";
  }
  // The site: the setting up to its last "/".
  const auto slash = f.homePage.rfind('/');
  // The slash itself is dropped: "a/b/c.html" gives "a/b", and a setting without a slash gives an
  // empty text.
  t.web = slash == std::string::npos ? std::string() : f.homePage.substr(0, slash);
  return t;
}

}  // namespace pm
