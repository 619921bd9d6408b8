/*
 * Checks that the records pages are addressed under the scheme and host from the settings, and
 * that the browser's own parameters then join that address. RankingPageAddress builds the first
 * part; BuildWebPageUrl takes its result and appends h and id.
 */
#include <gtest/gtest.h>

#include "contest/RankingPages.h"
#include "foundation/services/WebPages.h"

using namespace pm;

TEST(RankingPages, EachRecordsPageHasItsRanking) {
  SettingsValues v;
  v.ServiceScheme = "https:";
  v.ServiceHost = "www.pelmora.example";
  ContestTestInfo test;
  // Of these 44 characters the address keeps the first 40: the "1" and 39 letters stay, "tail" is
  // dropped.
  test.code = "1" + std::string(39, 'K') + "tail";
  test.questionCount = 25;
  const std::string site = "https://www.pelmora.example/room3/";
  EXPECT_EQ(RankingPageAddress(v, RankingPage::Test, test),
            site + "ranking_1.cgi?testcode=1" + std::string(39, 'K') + "&e=25");
  // From here on nothing of the test enters the address, which is why the next test can pass an
  // empty one.
  EXPECT_EQ(RankingPageAddress(v, RankingPage::Items, test), site + "ranking_f1.cgi?testcode=FRUIT");
  EXPECT_EQ(RankingPageAddress(v, RankingPage::Games, test), site + "index.php?h=4");
  EXPECT_EQ(RankingPageAddress(v, RankingPage::Trip, test), site + "ranking_t1.cgi?testcode=TRESURE");
}

TEST(RankingPages, TheBrowserGetsThePageNumberAndTheSession) {
  SettingsValues v;
  v.ServiceScheme = "http:";
  v.ServiceHost = "127.0.0.1:8080";
  // The bonus-games page has a query but does not end in ".php": h goes twice.
  EXPECT_EQ(BuildWebPageUrl(RankingPageAddress(v, RankingPage::Games, {}), 4, "S1").toString().toStdString(),
            "http://127.0.0.1:8080/room3/index.php?h=4&h=4&id=S1");
  EXPECT_EQ(BuildWebPageUrl(RankingPageAddress(v, RankingPage::Items, {}), 0, "S1").toString().toStdString(),
            "http://127.0.0.1:8080/room3/ranking_f1.cgi?testcode=FRUIT&h=0&id=S1");
}
