// The viewers as the user meets them: the picture viewer fitting a large
// picture, zooming at a point and at the focus point of the main mode; the
// sound player's time, repeat, activation and background music; the tool
// chooser's list.
#include <QCheckBox>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include "editor/files/OutsideTools.h"
#include "editor/viewers/OutsideToolChoiceDialog.h"
#include "editor/viewers/PictureViewerWindow.h"
#include "editor/viewers/SoundPlayerWindow.h"
#include "foundation/controls/SmallControls.h"
#include "foundation/platform/Messages.h"
#include "foundation/sound/MediaPlayer.h"
#include "support/TestSupport.h"

using namespace pm;

namespace {

// The main window's background music as PauseResumeBgm treats it.
struct StubBgm {
  // The music is already running when a player opens, so the first thing a test can see is a
  // pause.
  MediaMode mode = MediaMode::Playing;
  // Acts only on two combinations: playing music yields to a playing sound, and paused music comes
  // back once the sound is stopped or paused. Reporting the same player mode twice therefore
  // changes nothing the second time.
  void PauseResume(MediaMode player) {
    if (mode == MediaMode::Playing && player == MediaMode::Playing)
      mode = MediaMode::Paused;
    else if (mode == MediaMode::Paused && (player == MediaMode::Stopped || player == MediaMode::Paused))
      mode = MediaMode::Playing;
  }
};

}  // namespace

// Qt Test runs each private slot as one test on a single object, so dir_ and boxes_ are shared by
// all of them. File names must stay distinct between tests, or one test would find another's
// picture or sound.
class ViewersTest : public QObject {
  Q_OBJECT

 private:
  QTemporaryDir dir_;
  MessageTestHook boxes_;

  // QImage::save picks the format from the suffix of the name, so "big.bmp" becomes a bitmap and
  // "wide.jpg" a JPEG.
  QString Picture(const QString& name, int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(QColor(0x40, 0x90, 0xd0));
    const QString path = dir_.filePath(name);
    image.save(path);
    return path;
  }
  // The length in milliseconds is what the time texts and bar ranges are checked against: 125000
  // has to show as 02:05.
  std::string Sound(const QString& name, int ms) {
    const std::string path = dir_.filePath(name).toStdString();
    test::WriteBytes(path, test::MakeWave(ms));
    return path;
  }

 private slots:
  void aLargePictureOpensInsideTheWorkArea() {
    PictureViewerWindow viewer;
    viewer.PictureFile = Picture(QStringLiteral("big.bmp"), 3000, 2000).toStdString();
    viewer.CaptionSize = true;
    viewer.show();
    // The work area is that of the screen the test runs on, so the checks below state relations
    // (inside the area, whole steps of 100, reduced) instead of fixed sizes.
    const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
    QVERIFY(work.contains(viewer.frameGeometry()));
    QCOMPARE(viewer.Fit.ZoomDelta % 100, 0);
    QVERIFY(viewer.Fit.ZoomDelta < 0);
    QVERIFY(viewer.Fit.ViewWidth <= viewer.Fit.Metrics.WorkWidth - viewer.Fit.Metrics.FrameWidth);
    QCOMPARE(viewer.imPicture->size(), QSize(viewer.Fit.ViewWidth, viewer.Fit.ViewHeight));
    QCOMPARE(viewer.windowTitle(), QStringLiteral("画像表示 W:3000×H:2000"));
    // isHidden asks for the button's own state, not whether its window happens to be on screen.
    // ToolAllowed was not set here, unlike in the tool button test.
    QVERIFY(viewer.bbTool->isHidden());
    QVERIFY(viewer.bbUp->isHidden());
    // A widget has the focus only in an active window, and some platforms never activate a test
    // window; the second half keeps the check from failing there.
    QVERIFY(viewer.bbZoomIn->hasFocus() || !viewer.isActiveWindow());

    // The keys zoom and reset.
    const int fitted = viewer.Fit.ViewWidth;
    // The width is the longer side of 3000 × 2000, so each step shows up as exactly 100 pixels of
    // ViewWidth.
    QTest::keyClick(&viewer, Qt::Key_Period);
    QCOMPARE(viewer.Fit.ViewWidth, fitted + 100);
    QTest::keyClick(&viewer, Qt::Key_Plus, Qt::KeypadModifier);
    QCOMPARE(viewer.Fit.ViewWidth, fitted + 200);
    QTest::keyClick(&viewer, Qt::Key_Comma);
    QCOMPARE(viewer.Fit.ViewWidth, fitted + 100);
    QTest::keyClick(&viewer, Qt::Key_M);
    QCOMPARE(viewer.Fit.ViewWidth, fitted);
  }

  void aMiddleClickCentresWithoutZoom() {
    PictureViewerWindow viewer;
    viewer.PictureFile = Picture(QStringLiteral("wide.jpg"), 1200, 800).toStdString();
    viewer.show();
    // Twelve steps add up to 1200 pixels to the width, enough for the picture to exceed the view
    // in both directions. Without that the bars could not move and the centring below would prove
    // nothing.
    for (int i = 0; i < 12; ++i) viewer.ZoomIn();
    QVERIFY(viewer.HorzScrollable && viewer.VertScrollable);
    const QSize view(viewer.Fit.ViewWidth, viewer.Fit.ViewHeight);
    // Off the middle horizontally, so the click has to move the horizontal bar to centre the
    // point.
    const QPoint at(view.width() * 3 / 4, view.height() / 2);
    QTest::mouseClick(viewer.imPicture, Qt::MiddleButton, Qt::NoModifier, at);
    QCOMPARE(QSize(viewer.Fit.ViewWidth, viewer.Fit.ViewHeight), view);
    const QSize client = viewer.sbPicture->viewport()->size();
    // The clicked point lands in the middle of the viewport unless the bar ends first. With a
    // picture of 2400 × 1600 and a viewport 1000 wide, the point x = 1800 gives 1800 - 500 = 1300,
    // below the maximum of 1400.
    QCOMPARE(viewer.ScrollX(),
             qMin(at.x() - client.width() / 2, viewer.sbPicture->horizontalScrollBar()->maximum()));
    QCOMPARE(viewer.ScrollY(),
             qMin(at.y() - client.height() / 2, viewer.sbPicture->verticalScrollBar()->maximum()));

    // A left click zooms in one step and keeps the point at the centre.
    const int before = viewer.Fit.ViewWidth;
    // Press and release are sent apart because the zoom happens on the press, and the special
    // cursor lasts only while the button is down. WA_SetCursor is set by setCursor and cleared by
    // unsetCursor.
    QTest::mousePress(viewer.imPicture, Qt::LeftButton, Qt::NoModifier, QPoint(100, 100));
    QCOMPARE(viewer.Fit.ViewWidth, before + 100);
    QVERIFY(viewer.imPicture->testAttribute(Qt::WA_SetCursor));
    QTest::mouseRelease(viewer.imPicture, Qt::LeftButton, Qt::NoModifier, QPoint(100, 100));
    QVERIFY(!viewer.imPicture->testAttribute(Qt::WA_SetCursor));

    // The arrow keys scroll by 50.
    const int x = viewer.ScrollX();
    QTest::keyClick(&viewer, Qt::Key_Left);
    // The click near the top left corner may have left less than 50 to scroll, and the bar cannot
    // go below 0.
    QCOMPARE(viewer.ScrollX(), qMax(0, x - 50));
  }

  void aFocusPointZoomsOneStepAtOnce() {
    // A viewer without a focus point measures the fitted width on this screen, the base for the
    // one step expected below.
    PictureViewerWindow plain;
    plain.PictureFile = Picture(QStringLiteral("q.bmp"), 400, 300).toStdString();
    plain.show();
    const int fitted = plain.Fit.ViewWidth;
    plain.close();

    PictureViewerWindow viewer;
    viewer.PictureFile = plain.PictureFile;
    viewer.MainModeCall = true;
    // The point counts from the same origin as the rectangle: (170 - 20) / 200 = 3/4 and (105 -
    // 30) / 150 = 1/2, which is the pixel 300,150 of the 400 × 300 picture.
    viewer.FocusRect = QRect(20, 30, 200, 150);  // where the question showed it
    viewer.FocusPoint = QPoint(170, 105);        // three quarters across, half down
    viewer.show();
    QCOMPARE(viewer.Fit.ViewWidth, fitted + 100);
    QVERIFY(viewer.Fit.ZoomByPictureClick);
  }

  void anotherExtensionShowsAnEmptyPictureUnderItsOwnCaption() {
    PictureViewerWindow viewer;
    viewer.CaptionFileName = true;
    viewer.PictureFile = Picture(QStringLiteral("a.bmp"), 300, 200).toStdString();
    viewer.show();
    // Proves a picture was loaded, so the null bitmap after ShowAgain means the old one was
    // dropped rather than kept.
    QCOMPARE(viewer.PictureBitmap.width(), 300);
    viewer.PictureFile = dir_.filePath(QStringLiteral("note.gif")).toStdString();
    viewer.ShowAgain();
    QVERIFY(viewer.PictureBitmap.isNull());
    // The leading space belongs to the caption.
    QCOMPARE(viewer.windowTitle(), QStringLiteral(" note.gif"));
  }

  void theSoundPlayerShowsTimeAndLineSize() {
    // Declared before the player so that it is in place first and outlives it. Its clock moves
    // only by Advance, which makes every position below exact.
    MediaPlayerTestHook players;
    SoundPlayerWindow player;
    player.SetFileName(Sound(QStringLiteral("long.wav"), 125000));
    player.show();
    QCOMPARE(player.lbTime->text(), QStringLiteral("00:00/02:05"));
    // The line size is a tenth of the length: 125000 / 10 = 12500 ms.
    QCOMPARE(player.mtbPosition->singleStep(), 12500);
    QCOMPARE(player.mtbPosition->maximum(), 125000);
    QCOMPARE(player.windowTitle(), QStringLiteral("音声"));
    // Play, then the bar and the time follow the sound.
    player.playerButtonClick(SoundPlayerWindow::Button::Play);
    // The timers' handlers are called by hand after the clock has moved, so the test need not wait
    // for real time. 61500 ms are 61 whole seconds, shown as 01:01; the half second is cut off.
    players.clock().Advance(61500);
    player.positionTimerTick();
    player.timeTextTimerTick();
    QCOMPARE(player.lbTime->text(), QStringLiteral("01:01/02:05"));
    // Skip forward by the line size.
    QTest::keyClick(&player, Qt::Key_Right);
    // The skip starts from the sound's current position: 61500 + 12500 = 74000 ms.
    QCOMPARE(player.mediaPlayer->Position(), 61500 + 12500);
  }

  void aFileTheDeviceCannotOpenLeavesAnEmptyPlayer() {
    MediaPlayerTestHook players;
    SoundPlayerWindow player;
    player.CaptionFileName = true;
    player.SetFileName(dir_.filePath(QStringLiteral("missing.wav")).toStdString());
    player.show();
    QCOMPARE(player.windowTitle(), QStringLiteral("missing.wav"));
    QCOMPARE(player.lbTime->text(), QStringLiteral("00:00/00:00"));
    QCOMPARE(player.mtbPosition->maximum(), 0);
    // Neither the button nor the key may open a device or fail when there is no sound.
    player.playerButtonClick(SoundPlayerWindow::Button::Play);
    QTest::keyClick(&player, Qt::Key_Space);
    QVERIFY(!player.mediaPlayer->IsOpen());
  }

  void repeatRestartsAfterTheEndUnlessAutomaticProgressRuns() {
    for (const bool autoProgress : {false, true}) {
      MediaPlayerTestHook players;
      ViewerHost host;
      int waits = 0, tenths = -1;
      // Stands in for the wait before a repeat: it counts the call and moves the clock by n + 1
      // tenths, so 10 makes 1100 ms pass at once.
      host.waitTenths = [&](int n) {
        ++waits;
        tenths = n;
        players.clock().Advance((n + 1) * 100);
      };
      host.autoProgressRunning = [&] { return autoProgress; };
      SoundPlayerWindow player(host);
      player.MainModeCall = true;
      player.cbRep->setChecked(true);
      player.SetFileName(Sound(QStringLiteral("r.wav"), 2000));
      player.show();
      // The activation after the showing has passed.
      QCoreApplication::processEvents();
      player.playerButtonClick(SoundPlayerWindow::Button::Play);
      // Exactly the length of the sound, so it reaches its end; the notification of that is
      // handled in processEvents.
      players.clock().Advance(2000);
      QCoreApplication::processEvents();
      QCOMPARE(waits, autoProgress ? 0 : 1);
      // The clock went on by 1100 ms during the wait, so a position of 0 also shows that the sound
      // was started after the wait and not before it.
      QCOMPARE(player.mediaPlayer->Mode(), autoProgress ? MediaMode::Stopped : MediaMode::Playing);
      // About 1.1 s after the end the sound starts again from its beginning.
      QCOMPARE(player.mediaPlayer->Position(), 0);
      if (!autoProgress) QCOMPARE(tenths, 10);
    }
  }

  void onlyTheFirstActivationPlays() {
    MediaPlayerTestHook players;
    ViewerHost host;
    int waits = 0;
    host.waitTenths = [&](int n) {
      ++waits;
      players.clock().Advance((n + 1) * 100);
    };
    SoundPlayerWindow player(host);
    player.AutoPlay = true;
    player.SetFileName(Sound(QStringLiteral("a.wav"), 5000));
    player.show();
    // Called directly, so the test does not depend on the platform activating the window.
    player.FormActivate();
    QCOMPARE(player.mediaPlayer->Mode(), MediaMode::Playing);
    // The second activation stops the sound and rewinds it, although AutoPlay is still set.
    player.FormActivate();
    QCoreApplication::processEvents();
    QCOMPARE(player.mediaPlayer->Mode(), MediaMode::Stopped);
    QCOMPARE(player.mediaPlayer->Position(), 0);
    // Activations of the stopped player (a window may be activated twice in
    // a row) leave it stopped: no notification starts it again.
    waits = 0;
    player.FormActivate();
    player.FormActivate();
    QCoreApplication::processEvents();
    QCOMPARE(waits, 0);
    QCOMPARE(player.mediaPlayer->Mode(), MediaMode::Stopped);
  }

  void altStopsThePlayingSoundOnce() {
    MediaPlayerTestHook players;
    ViewerHost host;
    int waits = 0;
    host.waitTenths = [&](int n) {
      ++waits;
      players.clock().Advance((n + 1) * 100);
    };
    SoundPlayerWindow player(host);
    player.SetFileName(Sound(QStringLiteral("alt.wav"), 5000));
    player.show();
    // Lets the activation that follows the showing pass before Space starts the sound.
    QCoreApplication::processEvents();
    QTest::keyClick(&player, Qt::Key_Space);
    QCOMPARE(player.mediaPlayer->Mode(), MediaMode::Playing);
    // Moves the sound off its start, so that the position 0 below can come only from the stop.
    players.clock().Advance(1500);
    // Two presses before the player's notification comes: the sound stays
    // stopped at its start.
    QTest::keyClick(&player, Qt::Key_Alt);
    QTest::keyClick(&player, Qt::Key_Alt);
    QCoreApplication::processEvents();
    QCOMPARE(waits, 0);
    QCOMPARE(player.mediaPlayer->Mode(), MediaMode::Stopped);
    QCOMPARE(player.mediaPlayer->Position(), 0);
  }

  void theBgmPausesWhilePlayingAndPlaysAfterClose() {
    // Closes the player once straight from playing and once after a pause and a resume; the music
    // must play again both ways.
    for (const bool pausedFirst : {false, true}) {
      MediaPlayerTestHook players;
      StubBgm bgm;
      ViewerHost host;
      host.pauseResumeBgm = [&](MediaMode m) { bgm.PauseResume(m); };
      SoundPlayerWindow player(host);
      player.SetFileName(Sound(QStringLiteral("b.wav"), 5000));
      player.show();
      QTest::keyClick(&player, Qt::Key_Space);
      QCOMPARE(player.mediaPlayer->Mode(), MediaMode::Playing);
      QCOMPARE(bgm.mode, MediaMode::Paused);
      if (pausedFirst) {
        player.playerButtonClick(SoundPlayerWindow::Button::Pause);
        QCOMPARE(bgm.mode, MediaMode::Playing);
        player.playerButtonClick(SoundPlayerWindow::Button::Pause);  // pause toggles
        QCOMPARE(player.mediaPlayer->Mode(), MediaMode::Playing);
        QCOMPARE(bgm.mode, MediaMode::Paused);
      }
      // The stub resumes only for a stopped or paused player, so closing has to report such a mode
      // to the host.
      QTest::keyClick(&player, Qt::Key_Escape);
      QVERIFY(!player.isVisible());
      QVERIFY(!player.mediaPlayer->IsOpen());
      QCOMPARE(bgm.mode, MediaMode::Playing);
    }
  }

  void theSlimLayoutIsOneRow() {
    MediaPlayerTestHook players;
    SoundPlayerWindow player;
    player.SetFileName(Sound(QStringLiteral("s.wav"), 1000));
    player.show();
    // Taken before the key S changes the layout, as the measure for wider and lower.
    const QSize normal = player.size();
    QTest::keyClick(&player, Qt::Key_S);
    QVERIFY(player.cbSlim->isChecked());
    QCOMPARE(player.ThumbLength(), 14);
    QVERIFY(player.width() > normal.width());
    QVERIFY(player.height() < normal.height());
    // pnDown begins one pixel past the width of pnUp: the two panels now stand side by side.
    QCOMPARE(player.pnDown->x(), player.pnUp->width() + 1);
    QTest::keyClick(&player, Qt::Key_R);
    QVERIFY(player.cbRep->isChecked());
  }

  void theMainModePlayerIsPlacedOverThePicturePanel() {
    MediaPlayerTestHook players;
    ViewerHost host;
    host.questionPicturePanel = [] { return QRect(10, 200, 400, 300); };
    SoundPlayerWindow player(host);
    player.MainModeCall = true;
    player.SetFileName(Sound(QStringLiteral("m.wav"), 1000));
    player.show();
    QVERIFY(player.cbSlim->isChecked());
    // Two pixels right of the panel's left edge, 10 + 2. The top is set from the panel's lower
    // edge, 200 + 300 = 500: a player 60 high would start at 446.
    QCOMPARE(player.RememberedLeft, 12);
    QCOMPARE(player.RememberedTop, 200 + 300 - player.height() + 6);
    // Closed elsewhere, shown again there.
    player.move(50, 60);
    // Closing remembers the position, which then takes precedence over the panel at the next
    // showing.
    player.CloseViewer();
    player.show();
    QCOMPARE(player.pos(), QPoint(50, 60));
  }

  void theChooserKeepsItsToolByName() {
    OutsideToolChoiceDialog chooser;
    // An entry is name, kind and path, parted by full-width bars. The second argument is the
    // folder for relative paths: "tools/c" below becomes "/p/tools/c", while "/bin/a" stays as it
    // is.
    chooser.LoadToolList({"a｜x｜/bin/a", "b｜x｜/bin/b"}, "/p");
    QCOMPARE(chooser.lboxTools->count(), 2);
    QCOMPARE(chooser.SelectedToolName(), std::string("a"));
    QCOMPARE(chooser.SelectedToolPath(), std::string("/bin/a"));
    chooser.lboxTools->setCurrentRow(1);
    chooser.show();
    chooser.btOKClick();
    QCOMPARE(chooser.SelectedToolPath(), std::string("/bin/b"));
    // The same list again: the chosen tool stays selected, its path empty.
    chooser.LoadToolList({"a｜x｜/bin/a", "b｜x｜/bin/b"}, "/p");
    QCOMPARE(chooser.lboxTools->currentRow(), 1);
    QCOMPARE(chooser.SelectedToolPath(), std::string());
    // Its name vanished: the first tool becomes the default.
    chooser.LoadToolList({"c｜x｜tools/c", "a｜x｜/bin/a"}, "/p");
    QCOMPARE(chooser.lboxTools->currentRow(), 0);
    QCOMPARE(chooser.SelectedToolName(), std::string("c"));
    QCOMPARE(chooser.SelectedToolPath(), std::string("/p/tools/c"));
    // OK without a selection only warns.
    chooser.show();
    chooser.lboxTools->setCurrentRow(-1);
    chooser.btOKClick();
    QVERIFY(boxes_.saw("アプリケーションを選択して下さい。"));
    QVERIFY(chooser.isVisible());
  }

  void theToolButtonHandsThePictureOver() {
    std::vector<std::vector<std::string>> started;
    // The launcher is shared by the whole program, so its state is kept and put back after the key
    // press.
    const OutsideToolLauncher saved = ToolLauncher();
    // Records the arguments and reports success without starting a process.
    ToolLauncher().start = [&](const std::string&, const std::vector<std::string>& args, bool) {
      started.push_back(args);
      return true;
    };
    const QString tool = dir_.filePath(QStringLiteral("viewer"));
    test::WriteBytes(tool.toStdString(), "#!/bin/sh\n");
    ViewerHost host;
    host.outsideTools = [&] { return std::vector<std::string>{"見る｜画像編集｜" + tool.toStdString()}; };
    PictureViewerWindow viewer(host);
    viewer.ToolAllowed = true;
    // The space in the name checks that the path arrives as one argument and is not split in two.
    viewer.PictureFile = Picture(QStringLiteral("t t.jpg"), 100, 100).toStdString();
    viewer.show();
    QVERIFY(viewer.bbTool->isVisible());
    QTest::keyClick(&viewer, Qt::Key_T);
    // Put back before the comparisons: a failed QCOMPARE returns from the test at once, and the
    // lambda refers to the local list started.
    ToolLauncher() = saved;
    QCOMPARE(started.size(), size_t(1));
    QCOMPARE(started[0], std::vector<std::string>{viewer.PictureFile});
  }
};

// Creates the application object and runs the slots. The moc file is included after it because the
// Q_OBJECT class is defined in a source file, not in a header.
QTEST_MAIN(ViewersTest)
#include "ViewersWindow.moc"
