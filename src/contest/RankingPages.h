#pragma once
// The contest's ranking pages that the records page's ranking button opens:
// the page that fits the records page in front.
#include <string>

#include "contest/ContestHost.h"
#include "settings/SettingsValues.h"

namespace pm {

enum class RankingPage { Test, Items, Games, Trip };

// scheme + "//" + host + "/room3/" + the page: the test's ranking (its
// 40-character code and the run's question count), the items', the bonus
// games' or the world trip's.
std::string RankingPageAddress(const SettingsValues& settings, RankingPage page, const ContestTestInfo& test);

}  // namespace pm
