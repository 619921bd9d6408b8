/*
 * Builds a ranking page's address by adding a script name and query to the scheme and host from
 * the settings; only the test page's query depends on the run.
 */
#include "contest/RankingPages.h"

namespace pm {

std::string RankingPageAddress(const SettingsValues& settings, RankingPage page,
                               const ContestTestInfo& test) {
  std::string address = settings.ServiceScheme + "//" + settings.ServiceHost + "/room3/";
  switch (page) {
    case RankingPage::Test:
      // substr also takes a code shorter than 40 characters, even an empty one, and leaves it
      // whole.
      return address + "ranking_1.cgi?testcode=" + test.code.substr(0, 40) +
             "&e=" + std::to_string(test.questionCount);
    case RankingPage::Items:
      return address + "ranking_f1.cgi?testcode=FRUIT";
    case RankingPage::Games:
      return address + "index.php?h=4";
    case RankingPage::Trip:
      return address + "ranking_t1.cgi?testcode=TRESURE";
  }
  return address;
}

}  // namespace pm
