/*
 * Runs loading, saving and the return home against real files in a temporary folder. A save
 * compares trip.record with the snapshot taken at the last load or save, so a test calls
 * ResetTripForPlayer, then LoadTripRecord, then changes the record and calls SaveTreasureData.
 * TreasureReturnHome takes the player's line out of the trip and item files and, with enough
 * treasures, adds it to the history and writes news. Put() and Get() go through the same encrypted
 * file functions that the tests use elsewhere, and the message hook catches the boxes.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <utime.h>

#include <QDir>
#include <QTemporaryDir>
#include <filesystem>

#include "foundation/datastore/DataFileStore.h"
#include "foundation/platform/Messages.h"
#include "foundation/text/Fields.h"
#include "rewards/News.h"
#include "rewards/RestPoints.h"
#include "rewards/TextLines.h"
#include "trip/TripStore.h"

namespace pm {
namespace {

class TripFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    DataStore().MarkerCheckOff = true;
    DataStore().LockWaitMilliseconds = 0;
    hook.answerQuestionsOnly(true);
    rest.restTimeFolder = dir.path().toStdString() + "/";
    rest.playerName = "はなこ";
    rest.playerCode = "ABCDEFGHIJ0123456789";
    rest.schoolYear = 3;
    rest.classIndex = 2;
  }
  // DataStore() outlives the fixture, so the wait of 0 has to be put back or later tests in the
  // program would run with it.
  void TearDown() override { DataStore().LockWaitMilliseconds = 60000; }

  std::string Path(const std::string& file) const { return rest.restTimeFolder + file; }
  void Put(const std::string& file, const std::vector<std::string>& lines) {
    // A failed ASSERT leaves only this helper; the test that called it is marked as failed but
    // goes on.
    ASSERT_TRUE(WriteCryptFile(Path(file), JoinRestTimeLines(lines)));
  }
  std::vector<std::string> Get(const std::string& file) {
    return SplitRestTimeLines(ReadCryptFile(Path(file)));
  }
  bool Exists(const std::string& file) { return std::filesystem::exists(Path(file)); }
  // Sets a file's modification time some seconds back.
  void Age(const std::string& file, int secondsBack) {
    struct stat st {};
    ASSERT_EQ(::stat(Path(file).c_str(), &st), 0);
    struct utimbuf t {
      // The access time is kept and only the modification time moves, since that is what a save
      // compares.
      st.st_atime, st.st_mtime - secondsBack
    };
    ASSERT_EQ(::utime(Path(file).c_str(), &t), 0);
  }

  std::string ComputerLine(const std::string& name, int treasures) {
    TripRecord r;
    r.Treasures = treasures;
    return MakeTreasureLine(r, rest, name, MakeFlagHex(0));
  }
  // Fields 0 to 16 are the item counts and field 17 is 0, which puts the flag in field 18 and the
  // name in field 23.
  std::string ItemLine(const std::string& flag, const std::string& name) {
    std::string l;
    for (int k = 0; k < 17; ++k) l += "0000000005,";
    return l + "0," + flag + ",ID,**,**,****-****," + name;
  }
  // The dates give a trip of 72 days: 29 left in April, 31 in May and 12 in June. 3 successes in 8
  // chances are 37.5 %.
  TripRecord HomeWith(int treasures) {
    TripRecord r;
    r.Treasures = treasures;
    r.Successes = 3;
    r.Chances = 8;
    r.PlaceCodes[0] = 1;
    r.PlaceDates[1] = "2024/04/01";
    r.PlaceDates[0] = "2024/06/12";
    return r;
  }

  QTemporaryDir dir;
  RestTimeState rest;
  TripState trip;
  ReturnHomeSettings settings_;
  MessageTestHook hook;
};

TEST_F(TripFiles, FirstSaveAppendsTheLineAndOnlyRealChangesAreWritten) {
  ResetTripForPlayer(trip, rest);
  LoadTripRecord(trip, rest, QDate(2024, 5, 1));
  EXPECT_FALSE(trip.TripLineLoaded);
  EXPECT_FALSE(SaveTreasureData(trip, rest));  // nothing changed yet
  EXPECT_FALSE(Exists(kTripFileName));
  // A sudden find books its treasures and leaves the place's code for the
  // next walk: the treasures alone are written.
  trip.record.Treasures = 4;
  EXPECT_TRUE(SaveTreasureData(trip, rest));
  trip.record.Radars = 1;
  EXPECT_TRUE(SaveTreasureData(trip, rest));
  std::vector<std::string> lines = Get(kTripFileName);
  // Two saves leave one line: the first appends it and the second finds and replaces it.
  ASSERT_EQ(lines.size(), 1u);
  std::vector<std::string> f = SplitCommaText(lines[0]);
  EXPECT_EQ(f.size(), 163u);
  EXPECT_EQ(f[0], "0004");
  EXPECT_EQ(f[23], "01");
  EXPECT_EQ(f[28], "はなこ");
  EXPECT_FALSE(SaveTreasureData(trip, rest));  // the snapshot is current

  // A second player's line stays; the first player's line is replaced and keeps its flag.
  lines.push_back(ComputerLine("ロボ", 2));
  // The start of the player code is part of the pattern, so a "01" in another field cannot match.
  lines[0] = ReplaceAll(lines[0], ",01,ABCDEFGHIJ", ",11,ABCDEFGHIJ");
  Put(kTripFileName, lines);
  ResetTripForPlayer(trip, rest);
  LoadTripRecord(trip, rest, QDate(2024, 5, 1));
  EXPECT_TRUE(trip.TripLineLoaded);
  EXPECT_EQ(trip.record.Radars, 1);
  trip.record.PlaceCodes[0] = 1;
  trip.record.PlaceIndex = 1;
  trip.record.PlaceCodes[1] = 900;
  trip.record.PlaceDates[1] = "2024/05/01";
  EXPECT_TRUE(SaveTreasureData(trip, rest));
  lines = Get(kTripFileName);
  ASSERT_EQ(lines.size(), 2u);
  f = SplitCommaText(lines[0]);
  EXPECT_EQ(f[23], "01");  // bit 4 kept only while the contest is ready
  EXPECT_EQ(f[29], "0001");
  EXPECT_EQ(SplitCommaText(lines[1])[28], "ロボ");
}

// Without LoadTripRecord the record does not come from the file, and saving it could replace the
// stored trip with an empty one. A difference from the snapshot is therefore not enough to write.
TEST_F(TripFiles, NoRecordLoadedNothingWritten) {
  Put(kTripFileName, {ComputerLine("ロボ", 1)});
  ResetTripForPlayer(trip, rest);
  trip.record.Radars = 5;  // a record that was never loaded
  EXPECT_FALSE(SaveTreasureData(trip, rest));
  EXPECT_EQ(Get(kTripFileName).size(), 1u);
}

TEST_F(TripFiles, SaveRefusedWhenTheFileGotOlderOrVanished) {
  Put(kTripFileName, {ComputerLine("ロボ", 1)});
  ResetTripForPlayer(trip, rest);
  LoadTripRecord(trip, rest, QDate(2024, 5, 1));
  Age(kTripFileName, 100);  // an older copy put in its place
  trip.record.Radars = 2;
  EXPECT_FALSE(SaveTreasureData(trip, rest));
  ASSERT_EQ(hook.texts().size(), 1u);
  EXPECT_EQ(hook.texts()[0], "データファイルが不正です。\r\n\r\n宝探しデータを更新できません。");
  EXPECT_EQ(Get(kTripFileName).size(), 1u);
  // A refused save leaves the snapshot as it was, so the record still counts as changed.
  EXPECT_EQ(trip.snapshot.radars, 0);  // the next change tries again

  // The player's line was loaded and the file is gone.
  hook.clear();
  trip.record.Radars = 0;
  ASSERT_TRUE(SaveTreasureData(trip, rest) || true);
  Put(kTripFileName, {MakeTreasureLine(trip.record, rest, std::nullopt, "11")});
  ResetTripForPlayer(trip, rest);
  LoadTripRecord(trip, rest, QDate(2024, 5, 1));
  ASSERT_TRUE(trip.TripLineLoaded);
  std::filesystem::remove(Path(kTripFileName));
  // With -1 the vanished file agrees with the remembered age, so the refusal has to come from the
  // player's line having been loaded before.
  trip.TripFileAge = -1;  // even against a remembered missing file
  trip.record.Radars = 3;
  hook.clear();
  EXPECT_FALSE(SaveTreasureData(trip, rest));
  EXPECT_TRUE(hook.saw("宝探しデータを更新できません。"));
  EXPECT_FALSE(Exists(kTripFileName));
}

TEST_F(TripFiles, ReturnWithNineTreasuresLeavesNoHistoryNoNews) {
  TripRecord r = HomeWith(9);
  Put(kTripFileName, {ComputerLine("ロボ", 3), MakeTreasureLine(r, rest, std::nullopt, "11")});
  // Both lines carry the same name, and only the flag tells them apart: 11 is the player's and is
  // removed, while 10 stays.
  Put(kItemFileName, {ItemLine("10", "はなこ"), ItemLine("11", "はなこ")});
  const ReturnHomeResult got = TreasureReturnHome(rest, std::nullopt, r, {});
  EXPECT_TRUE(got.done);
  EXPECT_FALSE(got.historyAdded);
  EXPECT_EQ(got.news, "");
  const std::vector<std::string> trips = Get(kTripFileName);
  ASSERT_EQ(trips.size(), 1u);
  EXPECT_EQ(SplitCommaText(trips[0])[28], "ロボ");
  const std::vector<std::string> items = Get(kItemFileName);
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(SplitCommaText(items[0])[kFlagField], "10");  // the computer player's line stays
  EXPECT_FALSE(Exists(kTripHistoryFileName));
  EXPECT_FALSE(Exists(kNewsFileName));
}

// A line starts with its treasure count padded with zeros, so text order is also number order and
// the lowest trip stands first. With room for 3, adding 10 to 11, 20 and 30 drops the 10 again;
// adding 25 then drops the 11 and leaves 20, 25, 30.
TEST_F(TripFiles, HistoryKeepsTheBestLinesInTextOrder) {
  ReturnHomeSettings settings;
  settings.historyCount = 3;
  int resets = 0;
  settings.resetTreasureRanking = [&] { ++resets; };
  Put(kTripHistoryFileName, {ComputerLine("A", 20), ComputerLine("B", 11), ComputerLine("C", 30)});
  // The new trip is the lowest: it goes at once.
  TreasureReturnHome(rest, std::string("D"), HomeWith(10), settings);
  std::vector<std::string> h = Get(kTripHistoryFileName);
  ASSERT_EQ(h.size(), 3u);
  EXPECT_EQ(SplitCommaText(h[0])[28], "B");
  EXPECT_EQ(SplitCommaText(h[2])[28], "C");
  // A better one pushes the lowest out.
  const ReturnHomeResult got = TreasureReturnHome(rest, std::string("E"), HomeWith(25), settings);
  EXPECT_TRUE(got.historyAdded);
  h = Get(kTripHistoryFileName);
  ASSERT_EQ(h.size(), 3u);
  EXPECT_EQ(SplitCommaText(h[0])[28], "A");
  EXPECT_EQ(SplitCommaText(h[1])[28], "E");
  EXPECT_EQ(SplitCommaText(h[2])[28], "C");
  // The ranking is reset on both returns, although the first one left the history with the same
  // three lines.
  EXPECT_EQ(resets, 2);
}

TEST_F(TripFiles, ComputerPlayerHomeWithTwelveTreasures) {
  // The news time is fixed, so the test does not depend on the day it runs.
  settings_.news.now = QDateTime(QDate(2024, 6, 12), QTime(10, 0));
  const ReturnHomeResult got = TreasureReturnHome(rest, std::string("ロボ"), HomeWith(12), settings_);
  EXPECT_TRUE(got.historyAdded);
  EXPECT_EQ(got.news, "ロボさん(一般)が，72日ぶりに帰国　（宝物12個，成功率37.5％）");
  const std::string news = ReadRawFile(Path(kNewsFileName));
  EXPECT_NE(news.find("72日ぶりに帰国　（宝物12個，成功率37.5％）"), std::string::npos);
  EXPECT_NE(ReadRawFile(Path(kNewsTalkFileName)).find("72日ぶりに帰ってきたぞー！"), std::string::npos);
  const std::vector<std::string> h = Get(kTripHistoryFileName);
  ASSERT_EQ(h.size(), 1u);
  EXPECT_EQ(SplitCommaText(h[0])[kTripFlagField], "00");
}

// The history has to be written before the trip line is removed. In the other order a history that
// cannot be opened would lose the trip.
TEST_F(TripFiles, FailedHistoryAccessKeepsTheTripLine) {
  TripRecord r = HomeWith(12);
  Put(kTripFileName, {MakeTreasureLine(r, rest, std::nullopt, "11")});
  Put(kItemFileName, {ItemLine("11", "はなこ")});
  // The history file cannot be opened: a folder stands in its place.
  ASSERT_TRUE(QDir().mkpath(QString::fromStdString(Path(kTripHistoryFileName))));
  const ReturnHomeResult got = TreasureReturnHome(rest, std::nullopt, r, {});
  EXPECT_FALSE(got.done);
  EXPECT_FALSE(got.historyAdded);
  EXPECT_EQ(Get(kTripFileName).size(), 1u);  // kept for the next try
  // Leaving early must still release the files locked so far, or the second return below could not
  // open them.
  EXPECT_EQ(LockedFileStackCount(), 0);
  EXPECT_FALSE(Exists(kNewsFileName));

  // Once the history can be written, the return goes through.
  std::filesystem::remove(Path(kTripHistoryFileName));
  const ReturnHomeResult again = TreasureReturnHome(rest, std::nullopt, r, {});
  EXPECT_TRUE(again.done);
  EXPECT_TRUE(again.historyAdded);
  EXPECT_TRUE(Get(kTripFileName).empty());
  ASSERT_EQ(Get(kTripHistoryFileName).size(), 1u);
  // The line went in with flag 11 and is stored in the history as 01.
  EXPECT_EQ(SplitCommaText(Get(kTripHistoryFileName)[0])[kTripFlagField], "01");
  EXPECT_NE(again.news.find("はなこ"), std::string::npos);
}

}  // namespace
}  // namespace pm
