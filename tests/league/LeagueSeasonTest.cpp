// The league season texts, the item tables, the renewal dates and the
// contest's settings line.
#include <gtest/gtest.h>

#include <QLocale>
#include <QTemporaryDir>

#include "foundation/datastore/DataFileStore.h"
#include "foundation/platform/Messages.h"
#include "league/LeagueSeason.h"
#include "settings/SettingsFile.h"

namespace pm {
namespace {

// Fixed settings, dates and strings go into the league's functions, and the tests compare the
// texts, tables and dates that come back. The renewal tests also write a real settings file in a
// temporary folder and read it back from disk, since a renewal changes both the values in memory
// and the file. The contest tests build one tab-separated line and look at the fields it fills.
// The default locale is shared by the whole process, so tests that change it set the C locale
// again.
TEST(LeagueSeason, Texts) {
  SettingsValues v;
  v.LeagueSeasonEnd = "2024/05/16";
  v.LeaguePrizes = {50000, 30000, 20000};
  v.SpecialPrizeMinGames = 10;
  v.SpecialPrizeMinWinRate = 0.5f;
  // With an English default locale the weekday must still come out as 木; 16 May 2024 is a
  // Thursday.
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  const LeagueTexts t = MakeLeagueTexts(v);
  QLocale::setDefault(QLocale::c());
  EXPECT_EQ(t.seasonEnd, "シーズン終了　2024/05/16(木)まで");
  EXPECT_EQ(t.bonus, "ボーナス　1位=50000pt, 2位=30000pt, 3位=20000pt (＋消費pt)");
  EXPECT_EQ(t.specialPrize, "特 別 賞　消費pt (条件：10試合以上, 勝率0.500以上)");
}

TEST(LeagueSeason, ItemTables) {
  // The total is the sum of the weights and common the index of the first largest weight. The
  // scale is the largest power of ten not above the total: 11211 gives 10000, and 9 gives 1.
  struct Case {
    const char* weights;
    int total;
    int common;
    int scale;
  } cases[] = {
      {"2000,2000,2000,2000,1500,1000,500,200,10,1", 11211, 0, 10000},
      {"1,5,3", 9, 2, 1},
      {" 10 ,x,,", 10, 0, 10},
      {"0,0,0", 0, 0, 1},                                    // no logarithm of 0
      {"-5,3", 3, 1, 1},                                     // a negative weight counts as 0
      {"2147483647,2147483647", 2147483647, 0, 1000000000},  // kept in range
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.weights);
    const ItemTables t = LeagueItemTables(c.weights, "");
    EXPECT_EQ(t.weights[0], c.total);
    EXPECT_EQ(t.benchmarkItem, c.common);
    EXPECT_EQ(t.chanceScale, c.scale);
  }
  const ItemTables t = LeagueItemTables("2000,2000,2000,2000,1500,1000,500,200,10,1",
                                        "10,10,10,10,20,30,50,100,10000,100000,1,2,3,4,5,99999999999");
  // Each weight is replaced by the sum from its place to the end, so the last stays 1 and the one
  // before it becomes 10 + 1 = 11.
  EXPECT_EQ(t.weights[9], 1);
  EXPECT_EQ(t.weights[8], 11);
  EXPECT_EQ(t.values[9], 100000);
  EXPECT_EQ(t.values[10], 1);
  // 99999999999 does not fit an int and is held at the largest one.
  EXPECT_EQ(t.values[15], 2147483647);
}

TEST(LeagueSeason, NextEndDates) {
  // A German default locale must change neither the sums nor the parsing; 6.5.2024 is refused
  // although it is the German way to write a date.
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  // 30 means one calendar month, not 30 days: 31 January goes to the last day of February, and 15
  // March to 15 April, where 30 days would give the 14th.
  EXPECT_EQ(NextSeasonEnd(QDate(2024, 1, 31), 30), QDate(2024, 2, 29));
  EXPECT_EQ(NextSeasonEnd(QDate(2024, 3, 15), 30), QDate(2024, 4, 15));
  // 60 means two months, and from 28 April the result is the last day of June, not the 28th.
  EXPECT_EQ(NextSeasonEnd(QDate(2024, 4, 28), 60), QDate(2024, 6, 30));
  // The starting day counts as the first of the seven, so the end is six days later; a length of 1
  // still moves on by one day.
  EXPECT_EQ(NextSeasonEnd(QDate(2024, 5, 10), 7), QDate(2024, 5, 16));
  EXPECT_EQ(NextSeasonEnd(QDate(2024, 5, 10), 1), QDate(2024, 5, 11));
  EXPECT_EQ(ParseSeasonDate("2024/5/6"), QDate(2024, 5, 6));
  EXPECT_FALSE(ParseSeasonDate("6.5.2024").isValid());
  QLocale::setDefault(QLocale::c());
}

// The members are public because the lambdas in NothingDone reach them through a Renewal
// reference, which protected access would forbid.
class Renewal : public ::testing::Test {
 public:
  void SetUp() override {
    DataStore().MarkerCheckOff = true;
    file = dir.filePath("ぺるもら環境設定.now").toStdString();
    IniText ini;
    ini.WriteString(section::kEditMode, "先生用編集パスワード", "");
    ini.WriteString(section::kItem, "リーグ戦期限", "2024/05/09");
    // An entry the renewal has no business with, there to show that rewriting the date keeps the
    // rest of the file.
    ini.WriteString(section::kItem, "自動プレイヤー名", "ゼウス");
    ASSERT_TRUE(WriteSettingsFile(file, ini));
    v.LeagueSeasonEnd = "2024/05/09";
    v.LeagueSeasonDays = 7;
    r.serverFlag = true;
    // The day is passed in, so the result does not hang on the clock; it is one day after the
    // season's end.
    r.today = QDate(2024, 5, 10);
    r.settingsFile = file;
    r.closeSeason = [this] { ++closed; };
  }
  // Reads the disk anew at each call, and dereferences the result unchecked, so the file must
  // exist.
  std::string Stored() { return ini::ReadString(*ReadSettingsFile(file), section::kItem, "リーグ戦期限"); }
  QTemporaryDir dir;
  std::string file;
  SettingsValues v;
  SeasonRenewal r;
  int closed = 0;
  MessageTestHook boxes;
};

TEST_F(Renewal, ExpiredSeasonClosedAndNewDateWritten) {
  EXPECT_TRUE(RenewLeagueSeason(v, r));
  EXPECT_EQ(closed, 1);
  // The new season counts from today, not from the old end: 10 May and seven days, today included,
  // give 16 May.
  EXPECT_EQ(v.LeagueSeasonEnd, "2024/05/16");
  EXPECT_EQ(Stored(), "2024/05/16");
  EXPECT_EQ(ini::ReadString(*ReadSettingsFile(file), section::kItem, "自動プレイヤー名"), "ゼウス");
}

TEST_F(Renewal, NothingDone) {
  struct Case {
    const char* what;
    std::function<void(Renewal&)> set;
  } cases[] = {
      {"end date today", [](Renewal& t) { t.v.LeagueSeasonEnd = "2024/05/10"; }},
      {"not the server", [](Renewal& t) { t.r.serverFlag = false; }},
      {"renewal off", [](Renewal& t) { t.v.LeagueSeasonDays = 0; }},
      {"unreadable date", [](Renewal& t) { t.v.LeagueSeasonEnd = "x"; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Puts the file, the date, the length and the server flag back, so that each case differs from
    // an expired season in one point. The closed counter is not reset and must stay 0 over all
    // cases.
    SetUp();
    c.set(*this);
    const std::string before = v.LeagueSeasonEnd;
    EXPECT_FALSE(RenewLeagueSeason(v, r));
    EXPECT_EQ(closed, 0);
    EXPECT_EQ(v.LeagueSeasonEnd, before);
    EXPECT_EQ(Stored(), "2024/05/09");
  }
}

TEST_F(Renewal, LockedFileKeepsTheDateInMemoryOnly) {
  // The folder does not exist, so nothing can be read or written there.
  r.settingsFile = dir.filePath("missing/none.now").toStdString();
  EXPECT_TRUE(RenewLeagueSeason(v, r));
  EXPECT_EQ(v.LeagueSeasonEnd, "2024/05/16");
}

// Builds the count line and twenty tab-separated fields. The last three counts of "3,10,16,2" are
// the numbers of comma items in the first three fields.
std::string ContestLine(const std::string& counts, const std::string& field3) {
  std::string line = counts;
  const std::string fields[] = {"2000,2000,2000,2000,1500,1000,500,200,10,1",
                                "1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16",
                                field3,
                                "30,1",
                                "10,4000,500",
                                "9,8,7",
                                "12,0.3,777",
                                "100,200",
                                "-5,20",
                                "1,2,3",
                                "1,10,2,20,3,30",
                                "4,1,5,2,6,3",
                                "7,7,8,8,9,9",
                                "10,1,10,2,10,3",
                                "1,2,3,4,5,6,7,8",
                                "行くぞ～,がんばれ～",
                                "お知らせ,250,255,ぺるもらワールド",
                                "5,15,25",
                                "　#comma・",
                                "ｶﾅ=カナ,abc=ABC"};
  for (const std::string& f : fields) line += "\t" + f;
  return line;
}

TEST(NationalContestSettings, LineApplied) {
  SettingsValues v;
  ServiceInfo service;
  NationalContestSettings lists;
  ASSERT_TRUE(ApplyNationalContestSettings(ContestLine("3,10,16,2", "3000,30"), v, service, lists));
  EXPECT_EQ(lists.weightText, "2000,2000,2000,2000,1500,1000,500,200,10,1");
  EXPECT_EQ(v.RouletteBonusPoints, 3000);
  EXPECT_EQ(v.RouletteBonusPercent, 30);
  EXPECT_EQ(v.LeagueSeasonDays, 30);
  EXPECT_EQ(v.DuelsPerDay, 10);
  EXPECT_EQ(v.TournamentEntryPoints, 4000);
  EXPECT_EQ(v.PointsPerLeagueGame, 500);
  EXPECT_EQ(v.LeaguePrizes[2], 7);
  EXPECT_EQ(v.SpecialPrizeMinGames, 12);
  EXPECT_FLOAT_EQ(v.SpecialPrizeMinWinRate, 0.3f);
  // The field holds -5; a negative bonus is raised to 0.
  EXPECT_EQ(v.DigBonusPoints, 0);
  EXPECT_EQ(v.StormMax, 3);
  // Kinds are counted from 1 in the line and from 0 in memory. Kind and amount alternate, so the
  // last number of the fourth radar's field is Amount[2].
  EXPECT_EQ(v.Radars[0].ItemKind[0], 0);
  EXPECT_EQ(v.Radars[3].Amount[2], 3);
  EXPECT_EQ(v.RadarOptions[7], 8);
  ASSERT_EQ(v.TripStoryPhrases.size(), 1u);
  EXPECT_EQ(v.TripStoryPhrases[0].second, "がんばれ～");
  EXPECT_EQ(service.notice, "お知らせ");
  EXPECT_EQ(service.latestVersion, 250);
  // Red is the lowest byte of the number: 255 is pure red, not blue.
  EXPECT_EQ(service.colour, QColor(255, 0, 0));
  EXPECT_EQ(service.name, "ぺるもらワールド");
  EXPECT_EQ(v.QuestionCountC, 25);
  // The word #comma becomes a comma, and the wide space in front of it is kept.
  EXPECT_EQ(v.IgnoredChars, "　,・");
  EXPECT_EQ(v.Abbreviations, (std::vector<std::string>{"ｶﾅ=カナ", "abc=ABC"}));
}

TEST(NationalContestSettings, NothingAppliedOnAMismatchOrAnEmptyCountLine) {
  // The first line promises three items in the third field, which has two; the second has no
  // counts at all.
  for (const std::string& line : {ContestLine("3,10,16,3", "3000,30"), ContestLine("", "3000,30")}) {
    SettingsValues v;
    ServiceInfo service;
    NationalContestSettings lists;
    EXPECT_FALSE(ApplyNationalContestSettings(line, v, service, lists));
    EXPECT_EQ(v.RouletteBonusPoints, SettingsValues().RouletteBonusPoints);
    EXPECT_TRUE(lists.weightText.empty());
  }
  // A count of 0 tests nothing; a second value of 0 turns the renewal off.
  SettingsValues v;
  ServiceInfo service;
  NationalContestSettings lists;
  std::string line = ContestLine("0", "1");
  // The first "30,1" in the line is the season field; no earlier field contains it.
  line.replace(line.find("30,1"), 4, "14,0");
  EXPECT_TRUE(ApplyNationalContestSettings(line, v, service, lists));
  EXPECT_EQ(v.LeagueSeasonDays, 0);
}

}  // namespace
}  // namespace pm
