/*
 * Checks how a player's operation state travels from values to files and back, in a temporary
 * folder that each test gets anew. SaveOperationState keeps one line per player in two scrambled
 * files, the first with settings and paths, the second with the day's duels and the last sent
 * counts; LoadOperationState finds the line by name and hands part of it to hooks. Some tests
 * write the files themselves to get old or damaged lines. The context has a fixed day, since duels
 * count for one day only.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include "foundation/datastore/DataFileStore.h"
#include "foundation/platform/Messages.h"
#include "foundation/text/Fields.h"
#include "support/TestSupport.h"
#include "workstate/OperationState.h"

namespace pm {
namespace {

class OperationStateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // This switch belongs to the shared data store and not to the fixture, so TearDown has to put
    // it back for the tests that follow.
    DataStore().MarkerCheckOff = true;
    QDir(dir.path()).mkpath("設定");
    QDir(dir.path()).mkpath("テスト/10 算数/小3");
    ctx.settingsPrefix = (dir.path() + "/設定/ぺるもら").toStdString();
    ctx.testsFolder = (dir.path() + "/テスト").toStdString();
    ctx.bgmStandardFolder = "/standard/BGM";
    ctx.today = QDate(2026, 12, 14);
  }
  void TearDown() override { DataStore().MarkerCheckOff = false; }

  // Looks for the file first, so that one never written gives found = false and no fields.
  std::vector<std::string> FirstLine(const std::string& name, bool& found) {
    found = false;
    if (!QFileInfo::exists(QString::fromStdString(ctx.FirstFile()))) return {};
    return FindPlayerLine(ReadCryptFile(ctx.FirstFile()), name, found);
  }
  // Text after the last line end is left out: "a\r\nb" gives only "a". An empty line counts as a
  // line.
  std::vector<std::string> FileLines(const std::string& path) {
    std::vector<std::string> out;
    if (!QFileInfo::exists(QString::fromStdString(path))) return out;
    const std::string text = ReadCryptFile(path);
    std::size_t start = 0;
    for (std::size_t p; (p = text.find("\r\n", start)) != std::string::npos; start = p + 2)
      out.push_back(text.substr(start, p - start));
    return out;
  }

  QTemporaryDir dir;
  OperationStateContext ctx;
  MessageTestHook messages;
};

// Two rules meet here. The blank player is stored only on a server or in teacher mode; and with
// replayOperation off the first file is not written, while the second still is.
TEST_F(OperationStateTest, WhoSavesWhat) {
  struct Case {
    const char* label;
    bool server, teacher, replay;
    const char* name;
    bool first, second;
  } cases[] = {
      {"client, no player, no teacher", false, false, true, kBlankPlayerName, false, false},
      {"server, no player", true, false, true, kBlankPlayerName, true, true},
      {"client, teacher, no player", false, true, true, kBlankPlayerName, true, true},
      {"client, a player", false, false, true, "たろう", true, true},
      {"setting off", false, false, false, "たろう", false, true},
  };
  for (const auto& c : cases) {
    // Files of the row before would make a refused save look like a done one.
    QFile::remove(QString::fromStdString(ctx.FirstFile()));
    QFile::remove(QString::fromStdString(ctx.SecondFile()));
    ctx.serverFlag = c.server;
    ctx.teacherEditMode = c.teacher;
    ctx.replayOperation = c.replay;
    SaveOperationState(ctx, OperationStateValues{}, c.name);
    EXPECT_EQ(QFileInfo::exists(QString::fromStdString(ctx.FirstFile())), c.first) << c.label;
    EXPECT_EQ(QFileInfo::exists(QString::fromStdString(ctx.SecondFile())), c.second) << c.label;
    bool found = false;
    FirstLine(c.name, found);
    EXPECT_EQ(found, c.first) << c.label;
  }
  EXPECT_EQ(LockedFileStackCount(), 0);
}

TEST_F(OperationStateTest, RoundTripOfEveryValue) {
  OperationStateValues v;
  v.Volume = 37;
  v.MasterMute = true;
  v.NumLock = true;
  v.MaterialCheck = true;
  v.EditorHighlightBits = 9;
  v.ResultFilterYear = 3;
  v.ResultFilterClass = 12;
  v.ResultFilterRow = 4;
  v.EditorInputBits = 257;
  // A comma and a quote inside one value test the quoting of the line: unquoted they would split
  // the value or end it early.
  v.AnswerSplitSymbols = ",;\"";
  v.LastTestPath = ctx.testsFolder + "/10 算数/小3/かけ算.txt";
  v.BgmPath = "曲/春の歌.mp3";
  v.BgmRandom = true;
  v.BgmOn = true;
  v.MaterialManagerBits = 0xC3;
  v.MainTalkFileText = "  せりふ.txt ";
  v.MainTalk.lines = 44;
  v.MascotTalk.maxWidth = 222;
  v.WidthKeepChars = "ー";
  v.WidthConvertBits = 130;
  v.ReservedText = "a b";
  v.ReservedBits = 0x7F;
  v.TeamPictureOwn = "自分.bmp";
  v.GameHubBits = 17;
  v.WatchList = {"テスト/10 算数", "ふたつめ"};
  v.DuelsToday = 3;
  v.LastSentItemCounts = "1 2 3 4 5 6 7 8";
  SaveOperationState(ctx, v, "はなこ");

  OperationStateValues back;
  OperationStateHooks hooks;
  // Volume and watch list are checked by what the hooks received, not in back; -1 would show that
  // applyVolume was not called.
  int volume = -1;
  hooks.applyVolume = [&](int vol) { volume = vol; };
  std::vector<std::string> shown;
  hooks.watchListWindowExists = [] { return true; };
  hooks.setWatchList = [&](const std::vector<std::string>& e) { shown = e; };
  LoadOperationState(ctx, back, "はなこ", hooks);
  EXPECT_EQ(volume, 37);
  EXPECT_TRUE(back.MasterMute);
  EXPECT_TRUE(back.NumLock);
  EXPECT_FALSE(back.PicLock);
  EXPECT_TRUE(back.MaterialCheck);
  EXPECT_EQ(back.EditorHighlightBits, 9);
  EXPECT_EQ(back.ResultFilterClass, 12);
  EXPECT_EQ(back.ResultFilterRow, 4);
  EXPECT_EQ(back.EditorInputBits, 257);
  EXPECT_EQ(back.AnswerSplitSymbols, ",;\"");
  EXPECT_EQ(back.LastTestPath, v.LastTestPath);
  EXPECT_EQ(back.BgmPath, v.BgmPath);
  EXPECT_TRUE(back.BgmRandom && back.BgmOn);
  EXPECT_EQ(back.MaterialManagerBits, 0xC3);
  EXPECT_EQ(back.MainTalkFileText, "せりふ.txt");
  EXPECT_EQ(back.MainTalk.lines, 44);
  EXPECT_EQ(back.MascotTalk.maxWidth, 222);
  EXPECT_EQ(back.WidthKeepChars, "ー");
  EXPECT_EQ(back.WidthConvertBits, 130);
  EXPECT_EQ(back.ReservedText, "a b");
  EXPECT_EQ(back.ReservedBits, 0x7F);
  EXPECT_EQ(back.TeamPictureOwn, "自分.bmp");
  EXPECT_EQ(back.GameHubBits, 17);
  EXPECT_EQ(shown, v.WatchList);
  EXPECT_EQ(back.DuelsToday, 3);
  EXPECT_EQ(back.LastSentItemCounts, "1 2 3 4 5 6 7 8");
}

// A path is stored relative to the tests folder, with backslashes. A file directly in the folder,
// one outside it and an empty path are stored as "", and "" loads as the tests folder itself, so
// not every path survives the round trip.
TEST_F(OperationStateTest, TestPathsAreStoredRelativeWithBackslashes) {
  struct Case {
    std::string path, stored, back;
  } cases[] = {
      {ctx.testsFolder + "/10 算数/小3/かけ算.txt", "10 算数\\小3\\かけ算.txt",
       ctx.testsFolder + "/10 算数/小3/かけ算.txt"},
      {ctx.testsFolder + "/直下.txt", "", ctx.testsFolder},
      {"", "", ctx.testsFolder},
      {"/elsewhere/x.txt", "", ctx.testsFolder},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(StoredTestPath(ctx.testsFolder, c.path), c.stored) << c.path;
    EXPECT_EQ(LoadedTestPath(ctx.testsFolder, c.stored), c.back) << c.path;
  }
  OperationStateValues v;
  v.LastTestPath = cases[0].path;
  const auto f = FirstFileFields("a", v, ctx.testsFolder);
  EXPECT_EQ(f[13], "10 算数\\小3\\かけ算.txt");
}

TEST_F(OperationStateTest, EmptyWatchListWritesExactly42Fields) {
  SaveOperationState(ctx, OperationStateValues{}, "じろう");
  bool found = false;
  const auto f = FirstLine("じろう", found);
  ASSERT_TRUE(found);
  // An empty list must not leave an extra empty field behind. Indexes count from 0, and the comma
  // and quote inside f[10] must not shift the fields after it.
  EXPECT_EQ(f.size(), 42u);
  EXPECT_EQ(f[1], "ver2");
  EXPECT_EQ(f[10], " ,.!?\":");
  EXPECT_EQ(f[18], "31");
  EXPECT_EQ(f[38], "05");
}

TEST_F(OperationStateTest, OlderAndDamagedLinesStillLoad) {
  // A line of 20 fields and a letter in field 23 (main talk lines).
  OperationStateValues written;
  written.MainTalk.lines = 7;
  auto full = FirstFileFields("古い", written, ctx.testsFolder);
  std::vector<std::string> shortLine(full.begin(), full.begin() + 20);
  auto damaged = FirstFileFields("壊れ", written, ctx.testsFolder);
  damaged[23] = "x";
  damaged[6] = "abc";
  WriteCryptFile(ctx.FirstFile(), MakeCommaText(shortLine) + "\r\n" + MakeCommaText(damaged) + "\r\n");

  OperationStateValues v;
  v.MainTalk.lines = 55;
  // The first load replaces this 3 by the 15 of the short line, whose field 6 is intact; the "abc"
  // in the second line then leaves that 15 alone.
  v.EditorHighlightBits = 3;
  v.GameHubBits = 9;
  LoadOperationState(ctx, v, "古い", {});
  EXPECT_EQ(v.MainTalk.lines, 55);  // kept: the line is too short
  EXPECT_EQ(v.GameHubBits, 0);      // missing field: the missing-line value
  EXPECT_EQ(v.TeamPictureOther, "サンプル選手画像12.bmp");

  v.MainTalk.lines = 55;
  LoadOperationState(ctx, v, "壊れ", {});
  EXPECT_EQ(v.MainTalk.lines, 55);       // not a number: kept
  EXPECT_EQ(v.EditorHighlightBits, 15);  // the value before was the one loaded for "古い"
  EXPECT_EQ(v.MainTalk.speed, written.MainTalk.speed);
}

// An unknown name with the setting on and a known name with it off must end alike. The saved line
// has NumLock and BgmOn set, so their going off shows that it was not used.
TEST_F(OperationStateTest, MissingLineAndSettingOff) {
  OperationStateValues saved;
  saved.BgmOn = true;
  saved.NumLock = true;
  saved.WatchList = {"注目"};
  SaveOperationState(ctx, saved, "たろう");
  for (bool replay : {true, false}) {
    ctx.replayOperation = replay;
    OperationStateValues v;
    v.Volume = 80;
    v.NumLock = true;
    v.BgmOn = true;
    v.WatchList = {"残る"};
    bool box = true;
    OperationStateHooks hooks;
    hooks.applyBgmBox = [&](bool on) { box = on; };
    hooks.playerChosen = false;
    LoadOperationState(ctx, v, replay ? "いない人" : "たろう", hooks);
    EXPECT_EQ(v.Volume, 80);
    EXPECT_FALSE(v.NumLock);
    EXPECT_FALSE(box);
    EXPECT_EQ(v.BgmPath, "/standard/BGM");
    EXPECT_EQ(v.WatchList, std::vector<std::string>{"残る"});  // no player chosen: kept
    hooks.playerChosen = true;
    LoadOperationState(ctx, v, replay ? "いない人" : "たろう", hooks);
    EXPECT_TRUE(v.WatchList.empty());
  }
}

// Duels count only for the day in ctx.today, so yesterday's 4 loads as 0, while the sent counts
// stay good on another day. Another version drops both, and a duel field that is not a number
// gives 0 without harming the counts.
TEST_F(OperationStateTest, SecondFileDaysAndVersions) {
  struct Case {
    const char* label;
    const char* line;
    int duels;
    const char* counts;
  } cases[] = {
      {"today", "a,ver2,2026/12/14,4,\"1 1 1 1 1 1 1 1\",", 4, "1 1 1 1 1 1 1 1"},
      {"yesterday", "a,ver2,2026/12/13,4,\"2 2 2 2 2 2 2 2\",", 0, "2 2 2 2 2 2 2 2"},
      {"other version", "a,ver1,2026/12/14,4,x,", 0, ""},
      {"not a number", "a,ver2,2026/12/14,zz,x,", 0, "x"},
  };
  for (const auto& c : cases) {
    WriteCryptFile(ctx.SecondFile(), std::string(c.line) + "\r\n");
    OperationStateValues v;
    v.DuelsToday = 9;
    LoadOperationState(ctx, v, "a", {});
    EXPECT_EQ(v.DuelsToday, c.duels) << c.label;
    EXPECT_EQ(v.LastSentItemCounts, c.counts) << c.label;
  }
}

TEST_F(OperationStateTest, SecondFileIsReadWithoutTheFirstOne) {
  // With "操作を再現する" off the first file never exists; the next player must
  // not keep the duels of the one before.
  ctx.replayOperation = false;
  OperationStateValues a;
  a.DuelsToday = 5;
  SaveOperationState(ctx, a, "a");
  ASSERT_FALSE(QFileInfo::exists(QString::fromStdString(ctx.FirstFile())));
  // The same object is loaded again: "b" has no line, so the 5 must become 0, and it returns from
  // the line of "a".
  LoadOperationState(ctx, a, "b", {});
  EXPECT_EQ(a.DuelsToday, 0);
  LoadOperationState(ctx, a, "a", {});
  EXPECT_EQ(a.DuelsToday, 5);
}

TEST_F(OperationStateTest, NameWithAQuoteKeepsOneLine) {
  OperationStateValues v;
  // Three rounds must leave two lines, as each save replaces the line of its own name; one name is
  // the start of the other, so only whole names may match. The last round stores 10 + 2 = 12.
  for (int i = 0; i < 3; ++i) {
    v.Volume = 10 + i;
    SaveOperationState(ctx, v, "ab\"c");
    SaveOperationState(ctx, v, "ab");
  }
  EXPECT_EQ(FileLines(ctx.FirstFile()).size(), 2u);
  EXPECT_EQ(FileLines(ctx.SecondFile()).size(), 2u);
  OperationStateValues back;
  LoadOperationState(ctx, back, "ab\"c", {});
  EXPECT_EQ(back.Volume, 12);
}

TEST_F(OperationStateTest, DatesUseSlashesWhateverTheLocale) {
  // German dates are written with dots. The default locale holds for the whole process, so it is
  // set back below.
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  EXPECT_EQ(SlashDate(QDate(2026, 1, 5)), "2026/01/05");
  QLocale::setDefault(QLocale::c());
  EXPECT_EQ(SecondFileFields("x", {}, QDate(2026, 12, 14))[2], "2026/12/14");
}

TEST_F(OperationStateTest, DecodedFilesMatchFixtures) {
  OperationStateValues v;
  v.Volume = 64;
  v.WatchList = {"テスト\\国語"};
  v.LastSentItemCounts = "0 0 0 0 0 0 0 0";
  SaveOperationState(ctx, v, "たろう");
  v.Volume = 5;
  v.PicLock = true;
  SaveOperationState(ctx, v, "はなこ");
  v.Volume = 65;
  SaveOperationState(ctx, v, "たろう");
  // Compared after decoding, since scrambling gives other bytes at each write. The whole text is
  // compared, so the order of the lines after たろう's second save counts too.
  EXPECT_EQ(ReadCryptFile(ctx.FirstFile()), test::ReadBytes(test::FixturePath("workstate/opstate1.txt")));
  EXPECT_EQ(ReadCryptFile(ctx.SecondFile()), test::ReadBytes(test::FixturePath("workstate/opstate2.txt")));
}

TEST_F(OperationStateTest, SelectedTestIsTheOpenTestOfTheTestsFolder) {
  struct Case {
    std::string open, selected;
  } cases[] = {
      {ctx.testsFolder + "/10 算数/a.txt", ctx.testsFolder + "/10 算数/a.txt"},
      {ctx.testsFolder + "/10 算数/a.TXT", ctx.testsFolder + "/10 算数/a.TXT"},
      {ctx.testsFolder + "/10 算数/a.clz", ""},
      {"/tmp/outside.txt", ""},
      {"", ""},
  };
  for (const auto& c : cases) {
    OperationStateValues v;
    OperationStateHooks hooks;
    hooks.openTestPath = c.open;
    // Tells a hook called with an empty path from one that was not called.
    std::string selected = "unset";
    hooks.setSelectedTest = [&](const std::string& p) { selected = p; };
    LoadOperationState(ctx, v, "x", hooks);
    EXPECT_EQ(selected, c.selected) << c.open;
  }
}

}  // namespace
}  // namespace pm
