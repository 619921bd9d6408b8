// The picture adjustment dialog driven with keys and clicks, and its use
// from the baseball window.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "ballgames/baseball/BaseballPictureAdjust.h"
#include "ballgames/baseball/window/BaseballWindow.h"
#include "ballgames/baseball/window/PlayerPictureAdjustDialog.h"
#include "foundation/datastore/DataFileStore.h"
#include "games/GamePictures.h"
#include "games/TeamSheets.h"
#include "games/hub/GameHubWindow.h"
#include "games/hub/GameResultWindow.h"
#include "games/hub/HubTestSupport.h"

using namespace pm::baseball;
using pm::games::test::RecordingHost;
using pm::games::test::WhenReady;

namespace {
// Gives eight pictures: the four frames of the sheet, then their mirror images, so picture k + 4
// is frame k mirrored.
std::vector<QImage> Frames(const char* sheet) {
  const QImage image = pm::games::GameBuiltinPicture(sheet);
  std::vector<QImage> list;
  for (int k = 0; k < 4; ++k) list.push_back(pm::games::SheetFrame(image, k));
  for (int k = 0; k < 4; ++k) list.push_back(pm::games::MirrorBitmap(list[static_cast<std::size_t>(k)]));
  return list;
}

// A shown dialog with default offsets except for team 1's first glove at (5, 6). That pair differs
// from team 0's defaults, so a copy from one team to the other can be seen.
struct Dialog {
  std::array<PictureOffsets, 2> start{};
  std::unique_ptr<PlayerPictureAdjustDialog> d;
  Dialog() {
    start[1].glove[0] = {5, 6};
    d = std::make_unique<PlayerPictureAdjustDialog>(
        start, std::array<std::vector<QImage>, 2>{Frames("PLAYER0"), Frames("PLAYER1")},
        std::array<int, 2>{4, 4});
    d->show();
  }
};
}  // namespace

// One key press moves the glove by one pixel, and x starts at 19. Right raises x, while up lowers
// y, because y grows downwards on the screen.
TEST(PlayerPictureAdjustDialog, ArrowKeysStepWithinTheirRange) {
  Dialog f;
  PlayerPictureAdjustDialog& d = *f.d;
  EXPECT_EQ(d.SelectedTeam(), 0);
  EXPECT_EQ(d.SelectedPicture(), 0);
  QTest::keyClick(&d, Qt::Key_Right);
  EXPECT_EQ(d.Offsets()[0].glove[0].x, 20);
  // Up moves the glove up.
  QTest::keyClick(&d, Qt::Key_Up);
  EXPECT_EQ(d.Offsets()[0].glove[0].y, -24);
  // From 20, 150 steps would lead to 170; the value must stop at 100.
  for (int i = 0; i < 150; ++i) QTest::keyClick(&d, Qt::Key_Right);
  EXPECT_EQ(d.Offsets()[0].glove[0].x, 100);
  // The lower arrow of the vertical control raises y. From -24, 150 clicks would give 126, so the
  // limit of 100 is reached here as well.
  for (int i = 0; i < 150; ++i) QTest::mouseClick(d.udVertical[0]->less, Qt::LeftButton);
  EXPECT_EQ(d.Offsets()[0].glove[0].y, 100);
  // The picture shows the glove where it now is.
  EXPECT_EQ(d.Picture(0, 0).size(), QSize(110, 110));
}

// The offsets and the arrow controls hold separate values. After three steps both are at 22; the
// button puts the offset back to 19 but leaves the control at 22, so the next key press gives 23
// and not 20.
TEST(PlayerPictureAdjustDialog, BackToTheStartKeepsTheArrowsAndMatchingCopiesTheOtherTeam) {
  Dialog f;
  PlayerPictureAdjustDialog& d = *f.d;
  for (int i = 0; i < 3; ++i) QTest::keyClick(&d, Qt::Key_Right);
  EXPECT_EQ(d.Offsets()[0].glove[0].x, 22);
  QTest::mouseClick(d.btInit[0], Qt::LeftButton);
  EXPECT_EQ(d.Offsets()[0].glove[0].x, 19);
  EXPECT_EQ(d.udHorizontal[0]->Position(), 22);
  QTest::keyClick(&d, Qt::Key_Right);
  EXPECT_EQ(d.Offsets()[0].glove[0].x, 23) << "on from the control's position";
  // Copies the glove of team 1, which the fixture put at (5, 6).
  QTest::mouseClick(d.btSame[0], Qt::LeftButton);
  EXPECT_EQ(d.Offsets()[0].glove[0].x, 5);
  EXPECT_EQ(d.Offsets()[0].glove[0].y, 6);
}

// There are nine pictures, 0 to 8, and Ctrl after the last returns to the first. Alt turns to the
// other page, and the selected team changes with it.
TEST(PlayerPictureAdjustDialog, CtrlCyclesThePicturesAndAltTurnsThePage) {
  Dialog f;
  PlayerPictureAdjustDialog& d = *f.d;
  for (int i = 1; i < 9; ++i) {
    QTest::keyClick(&d, Qt::Key_Control);
    EXPECT_EQ(d.SelectedPicture(), i);
  }
  QTest::keyClick(&d, Qt::Key_Control);
  EXPECT_EQ(d.SelectedPicture(), 0);
  QTest::keyClick(&d, Qt::Key_Alt);
  EXPECT_EQ(d.pageTabs->currentIndex(), 1);
  EXPECT_EQ(d.SelectedTeam(), 1);
  // The bat on the opponent's page, chosen by a click on its picture.
  QTest::mouseClick(d.im[1][4], Qt::LeftButton);
  EXPECT_EQ(d.SelectedPicture(), 4);
  QTest::keyClick(&d, Qt::Key_Left);
  // Both bats start at -70. Only the one on the open page moves.
  EXPECT_EQ(d.Offsets()[1].bat.x, -71);
  EXPECT_EQ(d.Offsets()[0].bat.x, -70);
}

// Runs the dialog twice from the baseball window, first left with Esc and then with F4, and
// compares the game's offsets, the file and the hand points after each.
TEST(PlayerPictureAdjustDialog, EscKeepsTheGameAsItWasAndF4SavesAndMovesTheHands) {
  // The store is set for this test and put back on the last line, so that later tests find it
  // unchanged.
  pm::DataStore().MarkerCheckOff = true;
  QTemporaryDir dir;
  QDir(dir.path()).mkpath("ゲームの選手画像");
  RecordingHost host;
  pm::games::SeededGenerators generators{9};
  pm::games::GameHubWindow hub{host, generators};
  hub.Hub.ResetForShowing();
  // The folder is a temporary one that goes away with the test. It is set before the baseball
  // window is built, and the trailing slash lets file names be appended directly.
  hub.Hub.GamePictureFolder = (dir.path() + "/").toStdString();
  BaseballWindow w(hub);
  w.show();
  w.frameTimer->stop();
  const HandPoints before = w.Game().hands;
  const std::array<int, 18> fields = OffsetFields(w.Game().offsets[1]);
  // Stands in for running the dialog modally: the test sends the keys itself and hands the
  // dialog's result back to the window, which acts on it.
  w.runPicAdjust = [](PlayerPictureAdjustDialog& d) {
    d.show();
    QTest::keyClick(&d, Qt::Key_Right);
    QTest::keyClick(&d, Qt::Key_Escape);
    return d.result();
  };
  QTest::keyClick(&w, Qt::Key_F5);
  // The key press moved the glove in the dialog only. After Esc the game has its old fields and no
  // file has been written.
  EXPECT_EQ(OffsetFields(w.Game().offsets[1]), fields);
  EXPECT_FALSE(QFile::exists(QString::fromStdString(w.PictureAdjustPath)));
  // OK: the own team's glove of frame 0 goes 3 to the right, the file keeps
  // it and the hand points follow.
  w.runPicAdjust = [](PlayerPictureAdjustDialog& d) {
    d.show();
    for (int i = 0; i < 3; ++i) QTest::keyClick(&d, Qt::Key_Right);
    QTest::keyClick(&d, Qt::Key_F4);
    return d.result();
  };
  QTest::mouseClick(w.btAdjust, Qt::LeftButton);
  // The dialog opens on its team 0, the own team, which the game keeps under index 1. Three steps
  // from 19 give 22.
  EXPECT_EQ(w.Game().offsets[1].glove[0].x, 22);
  // Read back from disk, so the comparison covers the file and not just the game's copy.
  const std::array<PictureOffsets, 2> saved = LoadPictureAdjustFile(w.PictureAdjustPath, w.PictureNames);
  EXPECT_EQ(OffsetFields(saved[1]), OffsetFields(w.Game().offsets[1]));
  // The hand points belong to the team in the field, which may be either one. The caught ball lies
  // 10 to the right of that team's glove, so the points differ from before only if the own team,
  // whose glove moved, is fielding; then x is 22 + 10 = 32.
  const PictureOffsets& fielding = w.Game().offsets[w.Game().fielding];
  EXPECT_EQ(w.Game().hands.caughtBall.x, fielding.glove[0].x + 10);
  if (w.Game().fielding == 1) EXPECT_NE(w.Game().hands.caughtBall.x, before.caughtBall.x);
  WhenReady(
      &hub.ResultWindow(), [&hub] { return hub.ResultWindow().isVisible(); },
      [&hub] { QTest::mouseClick(hub.ResultWindow().btClose, Qt::LeftButton); });
  w.close();
  pm::DataStore().MarkerCheckOff = false;
}
