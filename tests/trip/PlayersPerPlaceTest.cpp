#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QTemporaryDir>
#include <filesystem>

#include "foundation/datastore/DataFileStore.h"
#include "foundation/platform/Messages.h"
#include "foundation/text/Fields.h"
#include "rewards/TextLines.h"
#include "support/TestSupport.h"
#include "trip/PlayersPerPlace.h"
#include "trip/TripNumbers.h"
#include "trip/TripStore.h"

namespace pm {
namespace {

class PlacesCount : public ::testing::Test {
 protected:
  void SetUp() override {
    DataStore().MarkerCheckOff = true;
    rest.restTimeFolder = dir.path().toStdString() + "/";
    rest.playerName = "はなこ";
    rest.playerCode = "ABCDEFGHIJ0123456789";
    state.placeListPath = dir.path().toStdString() + "/list.txt";
    for (int i = 0; i < kTripPlaces; ++i) places[i] = QPoint(10 + 15 * i, 200);
  }
  // A trip line of a player standing at a place since day `days` of the trip.
  std::string Line(const std::string& name, int place, bool registered = false, int days = 3) {
    TripRecord r;
    r.PlaceIndex = place;
    for (int i = 0; i <= place; ++i) r.PlaceCodes[i] = i == place ? 930 : i + 1;
    if (place > 0) {
      r.PlaceDates[1] = "2024/05/01";
      r.PlaceDates[place] = FormatTripDate(QDate(2024, 5, 1).addDays(days));
    }
    rest.playerName = registered ? name : "はなこ";
    return MakeTreasureLine(r, rest, registered ? std::nullopt : std::optional<std::string>(name),
                            MakeFlagHex(registered ? 1 : 0));
  }
  // Writes the trip file with a new age each time.
  void Put(const std::vector<std::string>& lines) {
    const std::string path = TripFilePath(rest);
    ASSERT_TRUE(WriteCryptFile(path, JoinRestTimeLines(lines)));
    struct timespec t[2] = {{0, UTIME_OMIT}, {1700000000 + ++stamp, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), t, 0), 0);
  }
  bool Count(bool animate) {
    return CountPlayersPerPlace(state, TripFilePath(rest), animate, walk, places, "はなこ");
  }

  QTemporaryDir dir;
  RestTimeState rest;
  PlayersPerPlace state;
  MarkerWalk walk;
  PlacePoints places{};
  int stamp = 0;
};

TEST_F(PlacesCount, TwoPlayersLeaveSevenForEight) {
  Put({Line("A", 7, false, 4), Line("B", 7, false, 9), Line("C", 2)});
  EXPECT_TRUE(Count(false));
  EXPECT_EQ(state.counts[7], 2);
  EXPECT_EQ(state.counts[2], 1);
  EXPECT_FALSE(Count(true));  // the file did not change
  Put({Line("A", 8, false, 5), Line("B", 8, false, 10), Line("C", 2)});
  EXPECT_TRUE(Count(true));
  EXPECT_EQ(state.counts[7], 0);
  EXPECT_EQ(state.counts[8], 2);
  ASSERT_TRUE(walk.Active);
  EXPECT_EQ(walk.FromPlace, 7);
  EXPECT_EQ(walk.ToPlace, 8);
  // In the order of the sorted trip file: B's longer trip (field 18 is
  // 999999 − days) comes first.
  EXPECT_EQ(walk.Names, "B,A");
  EXPECT_EQ(walk.Days, "9,4");
}

TEST_F(PlacesCount, OnlyTheHighestChangedPlaceWalks) {
  Put({Line("A", 3), Line("B", 10)});
  Count(false);
  Put({Line("A", 4), Line("B", 11)});
  Count(true);
  EXPECT_EQ(walk.FromPlace, 10);
  EXPECT_EQ(walk.ToPlace, 11);
  EXPECT_EQ(walk.Names, "B");
  // While that walk is on, moves are counted but not animated later.
  Put({Line("A", 5), Line("B", 11)});
  Count(true);
  EXPECT_EQ(walk.Names, "B");
  EXPECT_EQ(state.counts[5], 1);
}

TEST_F(PlacesCount, ReturnHomeNewTripOwnMoveAndOddLines) {
  Put({Line("A", 61), Line("はなこ", 20, true), Line("N", 0)});
  Count(false);
  EXPECT_EQ(state.counts[0], 0);  // home counts 0
  // A's trip came home (its line left the file); a new trip at home changes nothing.
  Put({Line("はなこ", 20, true), Line("N", 0), Line("M", 0)});
  Count(true);
  ASSERT_TRUE(walk.Active);
  EXPECT_EQ(walk.FromPlace, 61);
  EXPECT_EQ(walk.ToPlace, 0);
  EXPECT_EQ(walk.Names, "A");

  // The player's own move is never among the walkers.
  walk.Active = 0;
  Put({Line("はなこ", 21, true), Line("N", 0)});
  Count(true);
  EXPECT_FALSE(walk.Active);
  EXPECT_EQ(state.counts[21], 1);

  // Lines whose place cannot be read or lies off the map are not counted.
  std::vector<std::string> f = SplitCommaText(Line("X", 5));
  f[kTripPlaceField] = "0062";
  std::vector<std::string> g = SplitCommaText(Line("Y", 5));
  g[kTripPlaceField] = "abc";
  Put({MakeCommaText(f), MakeCommaText(g), Line("はなこ", 21, true)});
  Count(true);
  int total = 0;
  for (int c : state.counts) total += c;
  EXPECT_EQ(total, 1);
  EXPECT_EQ(ReadRawFile(state.placeListPath).find("X,"), std::string::npos);
}

TEST_F(PlacesCount, NoPreviousListGivesNoWalkersButWritesTheList) {
  Put({Line("A", 7)});
  state.counts[7] = 0;
  state.counts[6] = 1;  // as if A had stood at 6
  Count(true);
  EXPECT_FALSE(walk.Active);
  EXPECT_EQ(ReadRawFile(state.placeListPath), "0007,A,00,3\r\n");
}

TEST_F(PlacesCount, PlaceListLivesInAPrivateFolder) {
  QTemporaryDir state;
  qputenv("XDG_STATE_HOME", state.path().toUtf8());
  const std::string a = PlaceListPath("/opt/pelmora");
  const std::string b = PlaceListPath("/home/school/pelmora");
  qunsetenv("XDG_STATE_HOME");
  ASSERT_FALSE(a.empty());
  EXPECT_NE(a, b);  // two installations keep two lists
  EXPECT_EQ(a.rfind(state.path().toStdString(), 0), 0u);
  struct stat st {};
  ASSERT_EQ(::stat(std::filesystem::path(a).parent_path().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  // A link planted in its place is not followed.
  const std::string target = state.path().toStdString() + "/elsewhere.txt";
  std::filesystem::create_symlink(target, a);
  PlayersPerPlace s;
  s.placeListPath = a;
  Put({Line("A", 7)});
  MarkerWalk w;
  CountPlayersPerPlace(s, TripFilePath(rest), false, w, places, "はなこ");
  EXPECT_FALSE(std::filesystem::exists(target));
}

TEST_F(PlacesCount, ListOfThePlayersAtAPlace) {
  TripRecord own;
  own.PlaceIndex = 7;
  own.Treasures = 3;
  own.Successes = 1;
  own.Chances = 8;
  own.RareTreasures = 1;
  own.PlaceDates[7] = "2024/05/09";
  TripRecord rich;
  rich.PlaceIndex = 7;
  rich.Treasures = 12;
  rich.Successes = 2;
  rich.Chances = 3;
  rich.PlaceDates[1] = "2024/05/01";
  rich.PlaceDates[7] = "2024/05/06";
  rest.playerName = "はなこ";
  Put({Line("A", 7), MakeTreasureLine(rich, rest, std::string("B"), "10"), Line("はなこ", 7, true),
       Line("C", 6)});
  const PlaceListing got = ListPlayersAtPlace(TripFilePath(rest), 7, own, "はなこ");
  ASSERT_EQ(got.lines.size(), 4u);
  EXPECT_EQ(got.lines[0], "名前                  宝物 成功率  レア 到着日");
  EXPECT_EQ(got.lines[1], "はなこ                3個  12.5％  1個  24/05/09");
  EXPECT_EQ(got.lines[2], "B                     12個 66.7％  0個  24/05/06");
  EXPECT_EQ(got.lines[3].substr(0, 22), "A                     ");
  EXPECT_EQ(got.caption, "7番目の旅行地にいるプレイヤー （3名）");
  // Elsewhere the player's own line is not shown.
  const PlaceListing six = ListPlayersAtPlace(TripFilePath(rest), 6, own, "はなこ");
  EXPECT_EQ(six.caption, "6番目の旅行地にいるプレイヤー （1名）");
}

}  // namespace
}  // namespace pm
