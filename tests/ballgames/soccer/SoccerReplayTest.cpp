// The replay file: hand-made bytes against the writer and the reader, the
// ring files with their index, and the ring of the match.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <filesystem>

#include "SoccerTestSupport.h"
#include "ballgames/soccer/SoccerHeadless.h"
#include "ballgames/soccer/SoccerReplayFile.h"
#include "foundation/datastore/DataFileStore.h"
#include "foundation/text/Cp932.h"

using namespace std::string_literals;

using namespace pm::soccer;

namespace {
// Little-endian bytes written by hand, apart from the writer.
struct Bytes {
  std::string s;
  // Just the low byte is kept, so a negative number comes out in two's complement: -1 becomes
  // 0xFF. Returning the object lets a record be written as one chain in file order.
  Bytes& u8(int v) {
    s += static_cast<char>(v & 0xFF);
    return *this;
  }
  // The low byte goes first: 300 is written as 0x2C, 0x01.
  Bytes& i16(int v) { return u8(v).u8(v >> 8); }
  Bytes& i32(int v) { return u8(v).u8(v >> 8).u8(v >> 16).u8(v >> 24); }
  Bytes& raw(const std::string& t) {
    s += t;
    return *this;
  }
};

// The values make a mix-up visible. X runs on through the frames, so entry 2 of frame 1 has 17,
// and even frame 119 ends at 1799, within 16 bits. Y is negative to test the sign, and Flags has
// its top bit set to test that it stays unsigned.
ReplayFrame NumberedFrame(int k) {
  ReplayFrame f{};
  for (int e = 0; e < 15; ++e)
    f[static_cast<std::size_t>(e)] = {static_cast<std::int16_t>(k * 15 + e),
                                      static_cast<std::int16_t>(-e - 1), static_cast<std::int16_t>(e % 4),
                                      static_cast<std::uint8_t>(e), static_cast<std::uint8_t>(0xF0 | e)};
  return f;
}

// An entry takes 2 + 2 + 2 + 1 + 1 = 8 bytes, so a frame of 15 entries takes 120.
Bytes FrameBytes(const ReplayFrame& f) {
  Bytes b;
  for (const ReplayEntry& e : f) b.i16(e.X).i16(e.Y).i16(e.Speed).u8(e.State).u8(e.Flags);
  return b;
}

// One byte and sixteen 32-bit numbers make 65 bytes. The other tests here count their offsets from
// this size.
std::string HeaderBytes(int manual, int base) {
  Bytes b;
  b.u8(manual);
  for (int i = 0; i < 16; ++i) b.i32(base + i);
  return b.s;
}

// The counterpart of HeaderBytes: the same sixteen values, eight to a team, so number 9 lands in
// stats[1][1]. The two must be changed together.
ReplayHeader Header(int manual, int base) {
  ReplayHeader h;
  h.manual = static_cast<std::uint8_t>(manual);
  for (int i = 0; i < 16; ++i)
    h.stats[static_cast<std::size_t>(i / 8)][static_cast<std::size_t>(i % 8)] = base + i;
  return h;
}

// The switch sits in the shared data store and outlives a test, so whoever turns the check off has
// to turn it on again.
void SetDataMarkerCheck(bool off) { pm::DataStore().MarkerCheckOff = off; }
}  // namespace

// Writer and reader are each compared with bytes put together by hand. A plain round trip would
// also pass if both had the same mistake.
TEST(SoccerReplayFile, ScenesRoundTripThroughHandMadeBytes) {
  struct Case {
    const char* name;
    // The clock counts seconds: 3125 is 52 * 60 + 5, shown as 52:05.
    int clock, added, extra, frames;
    std::string clockText, entry;
    // The clock text fills seven bytes with zeros behind it, the entry fills ten with blanks
    // behind it. The s suffix on the literals keeps the zeros, which would otherwise end the
    // string.
    std::string clockBytes, entryBytes;  // as the file holds them
  };
  const std::string circle = pm::Utf8ToCp932("●");
  const Case cases[] = {
      {"an ordinary goal", 3125, 0, 0, 2, "52:05", "● 52:05", "52:05\0\0"s, circle + " 52:05   "},
      {"a clock of six characters", 6005, 12, 1, 1, "100:05", "○f100:05H", "100:05\0"s,
       pm::Utf8ToCp932("○") + "f100:05H"},
      {"an entry of exactly ten bytes", 5460, 1, 2, 0, "91:00", "●f091:00X", "91:00\0\0"s,
       circle + "f091:00X" + ""},
      {"a full ring", 2710, 0, 0, 120, "45:10", "○ 45:10L", "45:10\0\0"s, pm::Utf8ToCp932("○") + " 45:10L  "},
  };
  for (const Case& c : cases) {
    ReplayScene s;
    s.goalClock = c.clock;
    s.addedMinutes = c.added;
    s.extraPeriod = static_cast<std::uint8_t>(c.extra);
    s.clockBytes = ClockBytes(c.clockText);
    s.entryBytes = EntryBytes(c.entry);
    for (int k = 0; k < c.frames; ++k) s.frames.push_back(NumberedFrame(k));
    Bytes expected;
    expected.raw(HeaderBytes(1, -3))
        .i32(c.clock)
        .i32(c.added)
        .raw(c.clockBytes)
        .raw(c.entryBytes.substr(0, 10));
    // 65 bytes of header, 8 for the two numbers and 17 for the two texts put the extra-period byte
    // at offset 90.
    expected.s.resize(65 + 8 + 17, ' ');
    expected.u8(c.extra).i32(c.frames);
    for (int k = 0; k < c.frames; ++k) expected.raw(FrameBytes(NumberedFrame(k)).s);
    const std::string written = WriteReplayHeader(Header(1, -3)) + WriteReplayScene(s);
    EXPECT_EQ(written, expected.s) << c.name;
    const ReplayRead r = ReadReplayFile(expected.s);
    EXPECT_TRUE(r.ok) << c.name;
    EXPECT_EQ(r.header, Header(1, -3)) << c.name;
    // The scene is indexed below, so an empty result has to stop the test here.
    ASSERT_EQ(r.scenes.size(), 1u) << c.name;
    EXPECT_EQ(r.scenes[0], s) << c.name;
    EXPECT_EQ(SceneClockText(r.scenes[0]), c.clockText) << c.name;
  }
}

TEST(SoccerReplayFile, EntriesAreCutAtTenBytesEvenInsideACharacter) {
  // "●f100:05HX" is 11 bytes in CP932: the last byte goes.
  EXPECT_EQ(EntryBytes("●f100:05HX"), pm::Utf8ToCp932("●f100:05H"));
  // A double-byte character across the tenth byte is cut in half, and the
  // half is not shown when read back.
  ReplayScene s;
  // One byte and five double-byte characters make 11 bytes. The cut leaves x, four whole
  // characters and the lead byte of the fifth at index 9.
  s.entryBytes = EntryBytes("x●●●●●");
  ASSERT_EQ(s.entryBytes.size(), 10u);
  EXPECT_TRUE(pm::IsSjisLeadByte(static_cast<unsigned char>(s.entryBytes[9])));
  EXPECT_EQ(SceneEntryText(s), "x●●●●");
  // A short entry is padded with blanks.
  EXPECT_EQ(EntryBytes("● 01:00"), pm::Utf8ToCp932("● 01:00") + "  ");
}

TEST(SoccerReplayFile, BrokenFilesReadAsThePlatformReadsThem) {
  const std::string header = HeaderBytes(0, 1);
  ReplayScene s;
  s.clockBytes = ClockBytes("10:00");
  s.entryBytes = EntryBytes("● 10:00");
  s.frames = {NumberedFrame(0), NumberedFrame(1)};
  // Two frames make this scene 30 + 2 * 120 = 270 bytes. The last check strings three copies
  // together and asks for scene 1: counting starts at 0, so scenes 0 and 1 are read and the third
  // is not.
  const std::string scene = WriteReplayScene(s);
  struct Case {
    const char* name;
    std::string bytes;
    bool ok;
    std::size_t scenes;
  };
  Bytes n200 = Bytes().raw(header).raw(scene.substr(0, 4 + 4 + 7 + 10 + 1)).i32(200);
  // The bytes for 200 frames are really there (200 * 120), so the refusal comes from the count and
  // not from a file that ends too soon.
  n200.raw(std::string(200 * 120, '\0'));
  Bytes minus = Bytes().raw(header).raw(scene.substr(0, 26)).i32(-1);
  // ok and the number of scenes are separate answers. A file cut inside the header reads as ok
  // without scenes, a complete header with nothing behind it is not ok, and trailing bytes spoil
  // ok but keep the scene read before them.
  const Case cases[] = {
      {"empty", "", false, 0},
      {"header only", header, false, 0},
      {"cut inside the header", header.substr(0, 30), true, 0},
      {"one scene", header + scene, true, 1},
      {"a short scene", header + scene.substr(0, scene.size() - 1), false, 0},
      {"trailing bytes", header + scene + "xy", false, 1},
      {"200 frames", n200.s, false, 0},
      {"a negative frame count", minus.s, false, 0},
  };
  for (const Case& c : cases) {
    const ReplayRead r = ReadReplayFile(c.bytes);
    EXPECT_EQ(r.ok, c.ok) << c.name;
    EXPECT_EQ(r.scenes.size(), c.scenes) << c.name;
  }
  // Reading stops after the scene asked for.
  EXPECT_EQ(ReadReplayFile(header + scene + scene + scene, 1).scenes.size(), 2u);
}

TEST(SoccerReplayFile, DisplayNamesOfRingAndManualFiles) {
  // The ring prefix with its slot number goes, and the separator before the score becomes a blank.
  // A manual file keeps its prefix and loses just the separator after it.
  EXPECT_EQ(BuildReplayDisplayName("/x/過去リプレイ07_たろう_3-1.pms", 7), "たろう 3-1");
  EXPECT_EQ(BuildReplayDisplayName("リプレイ手動保存_たろう_3-1.pms", 7), "リプレイ手動保存たろう 3-1");
  EXPECT_EQ(RingFileName(0, ReplayNamePart("a/b", 2, 0)), "過去リプレイ00_a－b_2-0.pms");
  const ReplayIndex good = ParseReplayIndex("29\r\nたろう_1-0\r\n");
  EXPECT_TRUE(good.valid);
  EXPECT_EQ(good.slot, 29);
  EXPECT_EQ(good.namePart, "たろう_1-0");
  // A bad index is rejected as a whole: a slot beyond the ring, a name part that would lead out of
  // the folder, or a missing second line.
  EXPECT_FALSE(ParseReplayIndex("31\r\nx_1-0\r\n").valid);
  EXPECT_FALSE(ParseReplayIndex("3\r\n../x_1-0\r\n").valid);
  EXPECT_FALSE(ParseReplayIndex("3\r\n").valid);
}

TEST(SoccerReplayFile, RingFilesTakeTheNextSlotAndReplaceOnlyItsOldFile) {
  SetDataMarkerCheck(true);
  QTemporaryDir dir;
  const std::string folder = dir.path().toStdString();
  const auto write = [&](const std::string& name) {
    QFile f(QString::fromStdString(folder + "/" + name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("old");
  };
  // The index already exists with unusable content, so the save also has to replace it.
  write(kReplayIndexName);
  write("過去リプレイ00_じろう_0-1.pms");
  write("過去リプレイ01_さぶろう_2-2.pms");
  // This name contains the slot 00 name in its middle. A search for the old file that matched
  // anywhere in the name would delete the manual save too.
  write("手動_過去リプレイ00_とっておき.pms");
  // The stream starts with other header values than the save is given, so the check further down
  // shows that the header was rewritten in the caller's string.
  std::string stream = HeaderBytes(1, 0);
  // After slot 29 comes slot 00; its old file goes, the manual save stays.
  const int slot = SaveGoalReplay(folder, stream, Header(0, 5), "たろう", 3, 1, 29);
  EXPECT_EQ(slot, 0);
  const QStringList files = QDir(dir.path()).entryList({"*.pms"}, QDir::Files, QDir::Name);
  EXPECT_TRUE(files.contains("過去リプレイ00_たろう_3-1.pms"));
  EXPECT_FALSE(files.contains("過去リプレイ00_じろう_0-1.pms"));
  EXPECT_TRUE(files.contains("過去リプレイ01_さぶろう_2-2.pms"));
  EXPECT_TRUE(files.contains("手動_過去リプレイ00_とっておき.pms"));
  // The stream's header holds the final values.
  EXPECT_EQ(stream, HeaderBytes(0, 5));
  const ReplayIndex index = ParseReplayIndex(pm::ReadRawFile(folder + "/" + kReplayIndexName));
  EXPECT_TRUE(index.valid);
  EXPECT_EQ(index.slot, 0);
  EXPECT_EQ(index.namePart, "たろう_3-1");
  // A player name with a separator stays inside the folder.
  EXPECT_EQ(SaveGoalReplay(folder, stream, Header(0, 5), "../x/y", 1, 0, 0), 1);
  EXPECT_TRUE(QFile::exists(dir.path() + "/過去リプレイ01_..－x－y_1-0.pms"));
  EXPECT_FALSE(QFile::exists(dir.path() + "/過去リプレイ01_さぶろう_2-2.pms"));
  SetDataMarkerCheck(false);
}

TEST(SoccerReplayRing, AMatchRecordsItsGoalScenesAndPlaysThemBack) {
  // A whole match: every goal leaves a scene in the stream whose entry is
  // the goal list's.
  SoccerMatch* seen = nullptr;
  // Both copies are overwritten at every step, so after the run they hold the state of the last
  // step.
  std::string stream;
  std::vector<std::string> goals;
  HeadlessMatchOptions o;
  // A fixed seed keeps the match, and with it the goals checked below, the same in each run.
  o.seed = 11;
  o.timeOption = 1;
  o.onStep = [&](const SoccerMatch& m) {
    stream = m.GoalSceneStream;
    goals = m.GoalList;
    (void)seen;
  };
  const HeadlessMatchResult r = RunHeadlessMatch(o);
  ASSERT_TRUE(r.ended);
  const ReplayRead read = ReadReplayFile(stream);
  // A match without goals would let the loop below pass without checking anything.
  ASSERT_FALSE(r.goals.empty());
  // The deciding goal of a match decided in added time has no scene.
  EXPECT_GE(read.scenes.size() + 1, r.goals.size());
  for (std::size_t i = 0; i < read.scenes.size(); ++i) {
    // Scene i is compared with goal i, which works because a goal without a scene can just be the
    // last one.
    EXPECT_EQ(SceneEntryText(read.scenes[i]), goals[i]) << i;
    EXPECT_LE(read.scenes[i].frames.size(), 120u);
  }
}

TEST(SoccerReplayRing, RecordAndApplyKeepTheFrameAndStepTheCursor) {
  // Passed by reference, so both matches draw from this one source and it has to outlive them.
  soccertest::ScriptedDraws draws;
  SoccerMatch m(std::ref(draws));
  m.Players[0][3].X = 400;
  m.Players[0][3].Y = 300;
  m.Players[0][3].Pose = 6;
  m.Players[1][2].HeaderWait = 5;
  m.Possession = {1, 4};
  m.BallX = -20;
  m.BallY = 310;
  m.BallSpeed = 14;
  m.BallHeight = 2;
  m.TrapSprung[1] = 1;
  m.SetPieceTicks = 3;
  m.SetPieceKind = 2;
  // The last slot of the ring: recording there must wrap the cursor from 119 to 0.
  m.Ring.Cursor = 119;
  m.RecordReplayFrame();
  EXPECT_EQ(m.Ring.Cursor, 0);
  SoccerMatch n(std::ref(draws));
  // The second match gets the ring and nothing else, so whatever it shows afterwards was rebuilt
  // from the recorded frame.
  n.Ring = m.Ring;
  // Recording moved the cursor on, so it is set back to the slot that was written.
  n.Ring.Cursor = 119;
  n.ApplyReplayFrame(true);
  EXPECT_EQ(n.Ring.Cursor, 0);
  EXPECT_EQ(n.Ring.StepCount, 1);
  EXPECT_EQ(n.Players[0][3].X, 400);
  // Fallen was not set in the first match. Playback derives the player and the side from the
  // recorded pose 6.
  EXPECT_EQ(n.Fallen, (TeamPlayer{0, 3}));
  EXPECT_EQ(n.FallSide, 1);
  EXPECT_EQ(n.Players[1][2].HeaderWait, 5);
  EXPECT_EQ(n.Possession, (TeamPlayer{1, 4}));
  EXPECT_EQ(n.BallX, -20);
  // Speed does not come back unchanged: 14 was recorded and 12 is played back.
  EXPECT_EQ(n.BallSpeed, 12);
  EXPECT_EQ(n.BallHeight, 2);
  EXPECT_EQ(n.TrapSprung[1], 1);
  // An offside call holds the playback.
  EXPECT_EQ(n.SetPieceKind, 2);
  EXPECT_EQ(n.Ring.FrameHoldTicks, 0);
}
