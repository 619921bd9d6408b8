// The soccer window's goal replays: the after-goal playback, the ring file
// at the end, the past-replay mode with its scenes and slots, and the
// manual save.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "SoccerWindowTestSupport.h"
#include "ballgames/soccer/SoccerReplayFile.h"
#include "ballgames/soccer/window/SoccerWindow.h"
#include "foundation/controls/FileDialogs.h"
#include "foundation/datastore/DataFileStore.h"
#include "foundation/platform/Messages.h"
#include "games/hub/GameHubWindow.h"
#include "games/hub/GameResultWindow.h"
#include "games/hub/HubTestSupport.h"

using namespace pm::soccer;
using pm::games::GameHubWindow;
using pm::games::GameResultWindow;
using pm::games::SeededGenerators;
using pm::games::test::RecordingHost;
using pm::games::test::WhenReady;

namespace {
// Drives a SoccerWindow tick by tick and checks what becomes of recorded goals: the slow playback
// after a goal, the files left by a finished match, the mode that plays such files, and saving by
// hand. The fixture owns a temporary picture folder, a hub pointed at it and a message hook; Shown
// builds a window on that hub and stops its timer, so RunTicks moves the match. WriteReplay and
// WriteIndex come before Shown, because the past-replay mode reads their files on opening. Where a
// match is reported, CloseResultWindows is armed before the step that ends it.
struct ReplayFixture {
  QTemporaryDir dir;
  RecordingHost host;
  SeededGenerators generators{23};
  GameHubWindow hub{host, generators};
  pm::MessageTestHook messages;

  ReplayFixture() {
    pm::DataStore().MarkerCheckOff = true;
    hub.Hub.ResetForShowing();
    hub.Hub.CurrentKind = 8;
    hub.Hub.MatchLabel = "リーグ戦";
    QDir(dir.path()).mkpath("ゲームの選手画像/サッカー過去リプレイ");
    hub.Hub.GamePictureFolder = (dir.path() + "/").toStdString();
  }
  // The flag lives in the global data store and would outlast this fixture, so it is put back for
  // the tests that follow.
  ~ReplayFixture() { pm::DataStore().MarkerCheckOff = false; }
  QString Folder() const { return dir.path() + "/ゲームの選手画像/サッカー過去リプレイ"; }
  void CloseResultWindows() {
    GameResultWindow& win = hub.ResultWindow();
    WhenReady(
        &win, [&win] { return win.isVisible(); }, [&win] { QTest::mouseClick(win.btClose, Qt::LeftButton); });
  }
  std::unique_ptr<SoccerWindow> Shown(int control, int time) {
    auto w = std::make_unique<SoccerWindow>(hub);
    w->setWindowTitle("リーグ戦 サッカー対決");
    w->PlayerName = "たろう";
    w->controlCombo->setCurrentIndex(control);
    w->cobTime->setCurrentIndex(time);
    w->show();
    w->frameTimer->stop();
    return w;
  }
  // A replay file of `scenes` goal scenes of `frames` frames each.
  void WriteReplay(const QString& name, int scenes, int frames) {
    ReplayHeader h;
    std::string bytes = WriteReplayHeader(h);
    for (int j = 0; j < scenes; ++j) {
      ReplayScene s;
      // Scene 1 gets 2800 + 60 = 2860 seconds, which lies in minute 47 and so agrees with its
      // entry "● 47:00".
      s.goalClock = 2800 + 60 * j;
      s.clockBytes = ClockBytes(QString("%1:00").arg(46 + j).toStdString());
      s.entryBytes = EntryBytes(QString("● %1:00").arg(46 + j).toStdString());
      for (int k = 0; k < frames; ++k) {
        ReplayFrame f{};
        // Entries 0 to 6 stand in one row, 7 to 13 in the next and 14 alone in a third, all moving
        // one pixel right per frame: entry 9 of frame 5 lies at 100 + 80 + 5 = 185, 200 + 30 =
        // 230.
        for (int e = 0; e < 15; ++e)
          f[static_cast<std::size_t>(e)] = {static_cast<std::int16_t>(100 + 40 * (e % 7) + k),
                                            static_cast<std::int16_t>(200 + 30 * (e / 7)), 3, 0, 0};
        s.frames.push_back(f);
      }
      bytes += WriteReplayScene(s);
    }
    // The QFile closes when the method returns, so the bytes are on disk before a window looks for
    // them.
    QFile file(Folder() + "/" + name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes.data(), static_cast<qint64>(bytes.size()));
  }
  // Slot and name part must agree with the name given to WriteReplay: 4 and "たろう_2-0" belong to
  // "過去リプレイ04_たろう_2-0.pms".
  void WriteIndex(int slot, const QString& namePart) {
    ASSERT_TRUE(pm::WriteRawFile((Folder() + "/" + kReplayIndexName).toStdString(),
                                 WriteReplayIndexText(slot, namePart.toStdString())));
  }
};

// The ring holds `n` frames since the kick-off; frame `call` shows an
// offside call. Then the after-goal phase is one tick before its replay.
void GoalScoredWithRing(SoccerWindow& w, int n, int call) {
  SoccerMatch& m = w.Match();
  // Frames recorded earlier are dropped, so the ring holds just those of the loop. The ball's X
  // tells them apart: frame 4 has 104. With `call` = -1 no k matches and no frame shows a call.
  m.Ring.Reset();
  for (int k = 0; k < n; ++k) {
    m.BallX = 100 + k;
    m.SetPieceTicks = k == call ? 3 : -1;
    m.SetPieceKind = k == call ? 2 : -1;
    m.RecordReplayFrame();
  }
  m.SetPieceTicks = -1;
  m.SetPieceKind = -1;
  m.ScoringTeam = 0;
  // Still undecided, so that the replay leads to another kick-off and not to the end of the match.
  m.Winner = m.Decided = -1;
  m.Tick = 150;
  m.AfterGoalTicks = 59;
}
}  // namespace

TEST(SoccerWindowReplay, AfterAGoalTheLastFramesPlaySlowlyAndHoldOnACall) {
  ReplayFixture f;
  auto w = f.Shown(3, kSecondHalf);
  PastOpening(*w);
  GoalScoredWithRing(*w, 20, 4);
  SoccerMatch& m = w->Match();
  // This tick completes the after-goal phase, which stood at 59, and the playback begins with the
  // timer slowed to 200 ms.
  w->RunTicks(1);
  ASSERT_EQ(m.ReplayPlaying, 1);
  EXPECT_EQ(w->frameTimer->interval(), 200);
  EXPECT_EQ(m.Ring.Cursor, 0) << "fewer than 71 frames: from the first";
  // The frame of the call (ball at 104) stays for seven ticks.
  int ticks = 0, onCall = 0;
  // The cap of 100 ends the loop should the playback never stop. Twenty frames take one tick each
  // and the frame of the call six more: 7 ticks on it, 26 in all.
  while (m.ReplayPlaying && ticks < 100) {
    w->RunTicks(1);
    ++ticks;
    if (m.ReplayPlaying && m.BallX == 104) ++onCall;
  }
  EXPECT_EQ(onCall, 7);
  EXPECT_EQ(ticks, 20 + 6);
  EXPECT_EQ(m.ReplayPlaying, 0);
  EXPECT_EQ(w->frameTimer->interval(), 107) << "the next kick-off";
  f.CloseResultWindows();
  w->close();
}

TEST(SoccerWindowReplay, WithReplaysOffThePlaybackEndsAtOnce) {
  ReplayFixture f;
  auto w = f.Shown(3, kSecondHalf);
  PastOpening(*w);
  w->cbReplay->setChecked(false);
  GoalScoredWithRing(*w, 20, -1);
  w->RunTicks(1);
  ASSERT_EQ(w->Match().ReplayPlaying, 1);
  // Even with the box off the playback state is entered for one tick; the next one leaves it
  // without stepping through the 20 frames.
  w->RunTicks(1);
  EXPECT_EQ(w->Match().ReplayPlaying, 0);
  f.CloseResultWindows();
  w->close();
}

TEST(SoccerWindowReplay, ADecidedMatchLeavesItsRingFileAndIndex) {
  ReplayFixture f;
  auto w = f.Shown(3, kSuddenDeath);
  // Armed before the loop, because the match ends and closes its window from inside RunTicks.
  f.CloseResultWindows();
  for (int i = 0; i < 20000 && w->isVisible(); ++i) w->RunTicks(1);
  ASSERT_FALSE(w->isVisible());
  EXPECT_TRUE(w->ReplayKept());
  // The file name carries the score, so it is read from the match instead of being fixed here.
  // Slot 1 is the one expected in a folder that had no index yet.
  const int g0 = w->Match().TeamStats[0][0], g1 = w->Match().TeamStats[1][0];
  const QString ring = QString::fromStdString(RingFileName(1, ReplayNamePart("たろう", g0, g1)));
  EXPECT_TRUE(QFile::exists(f.Folder() + "/" + ring)) << ring.toStdString();
  EXPECT_TRUE(QFile::exists(f.Folder() + "/" + kReplayIndexName));
}

TEST(SoccerWindowReplay, PastReplaysPlayTheNewestFileInALoopAndAClickChoosesAScene) {
  ReplayFixture f;
  f.WriteReplay("過去リプレイ04_たろう_2-0.pms", 2, 120);
  f.WriteIndex(4, "たろう_2-0");
  auto w = f.Shown(0, kPastReplay);
  EXPECT_EQ(w->LatestSlotText, "04");
  EXPECT_EQ(w->ReplayDisplayName, "たろう 2-0");
  PastOpening(*w);
  w->RunTicks(1);
  SoccerMatch& m = w->Match();
  ASSERT_EQ(m.GoalList.size(), 2u);
  EXPECT_EQ(m.GoalList[1], "● 47:00");
  EXPECT_EQ(m.SceneIndex, 0);
  // A full ring file starts at its end: a rest, then the second scene plays,
  // then the first again.
  std::vector<int> scenes;
  // Changes of scene are noted, not ticks. The first entry is taken after a single tick, so
  // SceneIndex has to leave 0 at once for scenes[0] to be 1.
  for (int i = 0; i < 300; ++i) {
    w->RunTicks(1);
    if (scenes.empty() || scenes.back() != m.SceneIndex) scenes.push_back(m.SceneIndex);
  }
  ASSERT_GE(scenes.size(), 3u);
  EXPECT_EQ(scenes[0], 1);
  EXPECT_EQ(scenes[1], 0);
  EXPECT_EQ(scenes[2], 1);
  EXPECT_TRUE(w->ScenePlaying);
  // A click on the second entry plays it.
  const PixelRect r = m.GoalListRects[1];
  QTest::mouseClick(w->sceneBox, Qt::LeftButton, {}, QPoint(r.left + 2, r.top + 2));
  EXPECT_EQ(m.SceneIndex, 1);
  EXPECT_TRUE(w->ScenePlaying);
  // Scene 1 may have been playing already, so the index alone proves little. A StepCount of 1,
  // with no tick run since the click, shows that the scene began anew.
  EXPECT_EQ(m.Ring.StepCount, 1);
  w->close();
  EXPECT_EQ(w->result(), 2);
}

TEST(SoccerWindowReplay, SlotsWrapAndAnEmptySlotChangesNothing) {
  ReplayFixture f;
  f.WriteReplay("過去リプレイ00_たろう_1-0.pms", 1, 3);
  f.WriteReplay("過去リプレイ29_じろう_0-2.pms", 1, 3);
  f.WriteIndex(0, "たろう_1-0");
  auto w = f.Shown(0, kPastReplay);
  PastOpening(*w);
  // Down from slot 0 wraps to 29. The index names slot 0 alone, so the name shown next has to come
  // from the file in slot 29.
  QTest::mouseClick(w->udOpenGoalFileDown, Qt::LeftButton);
  EXPECT_EQ(w->ReplaySlot, 29);
  EXPECT_EQ(w->ReplayDisplayName, "じろう 0-2");
  QTest::mouseClick(w->udOpenGoalFileUp, Qt::LeftButton);
  EXPECT_EQ(w->ReplaySlot, 0);
  // Slot 01 is empty: the right arrow changes nothing.
  QTest::mouseClick(w->udOpenGoalFileUp, Qt::LeftButton);
  EXPECT_EQ(w->ReplaySlot, 0);
  EXPECT_EQ(w->ReplayDisplayName, "たろう 1-0");
  // Shift+Left is the left arrow.
  QTest::keyClick(w.get(), Qt::Key_Left, Qt::ShiftModifier);
  EXPECT_EQ(w->ReplaySlot, 29);
  w->close();
}

TEST(SoccerWindowReplay, PastReplaysWithoutAFileStepNothing) {
  ReplayFixture f;
  // The index names slot 3 but no such file exists, so ticks and scene keys meet an empty goal
  // list.
  f.WriteIndex(3, "ない_0-0");
  auto w = f.Shown(0, kPastReplay);
  PastOpening(*w);
  w->RunTicks(20);
  EXPECT_TRUE(w->Match().GoalList.empty());
  QTest::keyClick(w.get(), Qt::Key_Right);
  QTest::keyClick(w.get(), Qt::Key_Return);
  EXPECT_EQ(w->Match().SceneIndex, 0);
  w->close();
}

TEST(SoccerWindowReplay, TheManualSaveAsksBeforeOverwriting) {
  ReplayFixture f;
  auto w = f.Shown(3, kSuddenDeath);
  f.CloseResultWindows();
  for (int i = 0; i < 20000 && w->isVisible(); ++i) w->RunTicks(1);
  ASSERT_TRUE(w->ReplayKept());
  const QString target = f.Folder() + "/とっておき.pms";
  {
    // The inner block closes the file, so its three bytes are written before the save finds it.
    QFile old(target);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
  }
  pm::FileDialogTestHook dialogs;
  // The dialog's question: No keeps the dialog open; the second time it is
  // cancelled.
  dialogs.answer(target.toStdString());
  dialogs.cancel();
  f.messages.answer(pm::MsgResult::No);
  w->SaveReplayManually();
  EXPECT_TRUE(f.messages.saw("ファイルはすでに存在します。上書き保存しますか。"));
  // Two records mean that the dialog came up again after the No; the cancel then ended the save
  // with the old content untouched.
  EXPECT_EQ(dialogs.records().size(), 2u);
  EXPECT_EQ(dialogs.records()[0].title, "リプレイ手動保存 （リプレイに名前を付けて保存）");
  QFile kept(target);
  ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
  EXPECT_EQ(kept.readAll(), "old");
  kept.close();
  // Yes to both questions writes the match's scenes.
  f.messages.clear();
  dialogs.answer(target.toStdString());
  f.messages.answer(pm::MsgResult::Yes);
  f.messages.answer(pm::MsgResult::Yes);
  w->SaveReplayManually();
  EXPECT_TRUE(f.messages.saw("指定したファイル名はすでに存在します。上書きしてもいいですか。"));
  ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
  // The file must equal the whole stream, so nothing of "old" may remain.
  EXPECT_EQ(kept.readAll().toStdString(), w->Match().GoalSceneStream);
}
