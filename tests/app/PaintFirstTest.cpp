// A window that paints first (the process start) leaves the league pages,
// the news title and the result banners to their first use, and draws the
// records panel's advertisement frames after its first paint: they must come
// out as a window making them at once shows them, and a page shown before
// they were made must show them whole.
#include <gtest/gtest.h>

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/MainScreen.h"
#include "app/MainWindow.h"
#include "app/RunCourse.h"
#include "foundation/datastore/DataFileStore.h"
#include "foundation/mixer/Mixer.h"
#include "foundation/platform/Messages.h"
#include "neighbours/Neighbours.h"
#include "players/User.h"
#include "support/MainWindowEnvironment.h"
#include "workstate/WorkState.h"

namespace pm {
namespace {

// An installed program folder and the main window on it.
class PaintFirstFolder {
 public:
  PaintFirstFolder() {
    QDir root(dir.path());
    for (const char* sub : {"テスト", "画像と音声", "設定/環境設定", "休み時間"}) root.mkpath(sub);
    test::WriteInstalledSettings(dir.path().toStdString());
  }
  std::unique_ptr<MainWindow> Window(bool paintFirst) {
    StartOptions o;
    o.programFolder = dir.path().toStdString();
    o.server = true;
    o.environment = test::FixedTestEnvironment();
    o.fetchSiteFile = [this](const std::string& src, const std::string&) {
      fetched.push_back(src);
      return false;
    };
    o.paintFirst = paintFirst;
    return std::make_unique<MainWindow>(o);
  }
  QTemporaryDir dir;
  std::vector<std::string> fetched;  // what the window asked of the web service
};

QImage LabelPicture(QWidget& window, const char* name) {
  auto* label = window.findChild<QLabel*>(QString::fromUtf8(name));
  return label ? label->pixmap().toImage() : QImage();
}

// The same drawing of outlined text: the toolkit's glyph outlines may differ
// in the last bits of their edges with what it drew before, so the edges'
// shading may too, by a few steps.
bool SameDrawing(const QImage& a, const QImage& b) {
  if (a.size() != b.size() || a.isNull()) return false;
  const QImage x = a.convertToFormat(QImage::Format_ARGB32), y = b.convertToFormat(QImage::Format_ARGB32);
  for (int row = 0; row < x.height(); ++row)
    for (int col = 0; col < x.width(); ++col) {
      const QRgb p = x.pixel(col, row), q = y.pixel(col, row);
      if (std::abs(qRed(p) - qRed(q)) > 16 || std::abs(qGreen(p) - qGreen(q)) > 16 ||
          std::abs(qBlue(p) - qBlue(q)) > 16 || qAlpha(p) != qAlpha(q))
        return false;
    }
  return true;
}

// The advertisement frames of the records panel: drawn, sized and shown as
// in the window that drew them at once.
void ExpectSameAdFrames(MainWindow& held, MainWindow& eager) {
  for (const char* name : {"imCM1", "imCM2", "imCM3", "imCM4"}) {
    auto* a = held.findChild<QLabel*>(QString::fromUtf8(name));
    auto* b = eager.findChild<QLabel*>(QString::fromUtf8(name));
    ASSERT_TRUE(a && b) << name;
    EXPECT_FALSE(a->pixmap().isNull()) << name;
    EXPECT_EQ(a->pixmap().toImage(), b->pixmap().toImage()) << name;
    EXPECT_EQ(a->size(), b->size()) << name;  // placed by the layout, sized by the drawing
    EXPECT_EQ(a->isHidden(), b->isHidden()) << name;
    EXPECT_EQ(a->cursor().shape(), b->cursor().shape()) << name;
  }
}

// What the pages show that does not depend on the random draws of a start.
void ExpectSamePages(MainWindow& held, MainWindow& eager) {
  ExpectSameAdFrames(held, eager);
  for (const char* name : {"lbLgMes1", "lbLgMes2", "lbLgMes3"}) {
    auto* a = held.findChild<QLabel*>(QString::fromUtf8(name));
    auto* b = eager.findChild<QLabel*>(QString::fromUtf8(name));
    ASSERT_TRUE(a && b) << name;
    EXPECT_EQ(a->text(), b->text()) << name;
  }
  for (const char* name : {"imLgTitle", "imNewsTitle"}) {
    const QImage a = LabelPicture(held, name);
    EXPECT_FALSE(a.isNull()) << name;
    EXPECT_EQ(a, LabelPicture(eager, name)) << name;
  }
  // The board title holds the start's shuffled mascots: drawn, and as large.
  const QImage title = LabelPicture(held, "imWinnerTitle");
  EXPECT_FALSE(title.isNull());
  EXPECT_EQ(title.size(), LabelPicture(eager, "imWinnerTitle").size());
  MainScreen& a = *held.Screen();
  MainScreen& b = *eager.Screen();
  EXPECT_FALSE(a.finishBanner.isNull());
  EXPECT_TRUE(SameDrawing(a.finishBanner, b.finishBanner));
  EXPECT_TRUE(SameDrawing(a.personalBestBanner, b.personalBestBanner));
  EXPECT_TRUE(SameDrawing(a.newRecordBanner, b.newRecordBanner));
}

// The held-back work has run: the window was painted and the event loop
// came back.
void WaitForHeldBackWork(MainWindow& held) { QTRY_VERIFY(!held.HoldsBackWork()); }

// The first uses of the parts left for them: the rest-time panel opened on
// each of its tabs, and the title animation drawing a run's finish.
void UseEveryPart(MainWindow& w) {
  MainScreen& s = *w.Screen();
  s.recordsPanel->setVisible(true);
  s.restTimePanel->setVisible(true);
  for (const char* tab : {"tsLg", "tsWinner", "tsNews"})
    s.pcFruit->setCurrentWidget(s.pcFruit->findChild<QWidget*>(QString::fromUtf8(tab)));
  w.Course().MascotReaction = 4;  // the run has ended
  w.Services().rewards->UpdateTitleAnimation();
}

// The view shows the title animation's picture as it was drawn, every pixel
// of it opaque (the picture is shown as it is, alpha channel and all), and
// the title strips beside it likewise.
TEST(PaintFirst, TheViewShowsTheTitleAnimationAsDrawn) {
  MessageTestHook boxes;
  PaintFirstFolder folder;
  auto w = folder.Window(false);
  w->show();
  w->Services().rewards->UpdateTitleAnimation();
  MainScreen& s = *w->Screen();
  const QImage drawn = s.QuestionViewPicture().convertToFormat(QImage::Format_ARGB32);
  const QImage shown = s.questionView->pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
  ASSERT_FALSE(drawn.isNull());
  EXPECT_EQ(drawn.size(), s.questionView->size());
  EXPECT_EQ(shown, drawn);
  // Not a blank view: the title and the lines are on it.
  QImage plain(drawn.size(), drawn.format());
  plain.fill(drawn.pixel(0, 0));
  EXPECT_NE(drawn, plain);
  for (const QImage& picture : {shown, LabelPicture(*w, "imAnime0").convertToFormat(QImage::Format_ARGB32),
                                LabelPicture(*w, "imAnime1").convertToFormat(QImage::Format_ARGB32)}) {
    ASSERT_FALSE(picture.isNull());
    bool opaque = true;
    for (int y = 0; y < picture.height() && opaque; ++y)
      for (int x = 0; x < picture.width() && opaque; ++x) opaque = qAlpha(picture.pixel(x, y)) == 255;
    EXPECT_TRUE(opaque);
  }
}

// The first showing fits the window to the screen, which gives the view
// another size; the view it shows is the title animation's, drawn at that
// size, not a blank picture, whether the window paints first or not.
TEST(PaintFirst, TheFirstShowingShowsTheViewDrawn) {
  for (const bool paintFirst : {true, false}) {
    SCOPED_TRACE(paintFirst ? "paints first" : "all at once");
    MessageTestHook boxes;
    PaintFirstFolder folder;
    auto w = folder.Window(paintFirst);
    w->show();
    MainScreen& s = *w->Screen();
    const QImage shown = s.questionView->pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
    ASSERT_FALSE(shown.isNull());
    EXPECT_EQ(shown.size(), s.questionView->size());
    QImage plain(shown.size(), shown.format());
    plain.fill(shown.pixel(shown.width() / 2, shown.height() / 2));
    EXPECT_NE(shown, plain);
  }
}

TEST(PaintFirst, PartsLeftForTheirFirstUseAreMadeThereAsAtOnce) {
  MessageTestHook boxes;
  // A folder each: a server's start may renew the league season in its settings file.
  PaintFirstFolder eagerFolder, heldFolder;
  auto eager = eagerFolder.Window(false);
  auto held = heldFolder.Window(true);
  auto notMade = [&held] {
    EXPECT_EQ(held->findChild<QPushButton*>(QStringLiteral("bbLgGame")), nullptr);
    EXPECT_TRUE(LabelPicture(*held, "imNewsTitle").isNull());
    EXPECT_TRUE(held->Screen()->finishBanner.isNull());
  };
  // Not made before the paint.
  notMade();
  EXPECT_TRUE(LabelPicture(*held, "imCM1").isNull());  // the records panel is hidden
  // A settings load before the paint still leaves them (the window making
  // them at once loads them again alike).
  held->LoadSettings();
  eager->LoadSettings();
  notMade();
  held->show();
  WaitForHeldBackWork(*held);
  // Nor after it: the first screen shows none of them.
  notMade();
  // A settings load after the paint leaves them too.
  held->LoadSettings();
  notMade();
  eager->show();
  UseEveryPart(*eager);
  UseEveryPart(*held);
  ASSERT_NE(held->findChild<QPushButton*>(QStringLiteral("bbLgGame")), nullptr);
  ExpectSamePages(*held, *eager);
}

// The rest-time panel opened on a tab of the league or the news before the
// window's first paint: the page is made for its showing, its controls shown.
TEST(PaintFirst, PageShownBeforeItsHeldBackPartsAreMadeShowsThemWhole) {
  MessageTestHook boxes;
  for (const char* tab : {"tsLg", "tsWinner", "tsNews"}) {
    SCOPED_TRACE(tab);
    PaintFirstFolder eagerFolder, heldFolder;
    auto eager = eagerFolder.Window(false);
    auto held = heldFolder.Window(true);
    for (MainWindow* w : {eager.get(), held.get()}) {
      MainScreen& s = *w->Screen();
      s.recordsPanel->setVisible(true);
      s.restTimePanel->setVisible(true);
      // The tab in front without the panel's tab handlers, which use the
      // pages and so make them: here only the showing can.
      const QSignalBlocker quiet(s.pcFruit);
      s.pcFruit->setCurrentWidget(s.pcFruit->findChild<QWidget*>(QString::fromUtf8(tab)));
    }
    ASSERT_EQ(held->findChild<QPushButton*>(QStringLiteral("bbLgGame")), nullptr);
    eager->show();
    // Shown, not painted: no event has been handled since.
    held->show();
    // The panel's advertisement frames are drawn for its showing.
    ExpectSameAdFrames(*held, *eager);
    QWidget* page = held->findChild<QWidget*>(QString::fromUtf8(tab));
    QWidget* eagerPage = eager->findChild<QWidget*>(QString::fromUtf8(tab));
    ASSERT_TRUE(page && page->isVisible());
    // Every control of the page is there and shown as in the window that
    // made it at once (the toolkit's own parts of a control aside).
    for (QWidget* w : eagerPage->findChildren<QWidget*>()) {
      if (w->objectName().isEmpty() || w->objectName().startsWith(QStringLiteral("qt_"))) continue;
      QWidget* same = page->findChild<QWidget*>(w->objectName());
      ASSERT_NE(same, nullptr) << w->objectName().toStdString();
      EXPECT_EQ(same->isVisible(), w->isVisible()) << w->objectName().toStdString();
      EXPECT_EQ(same->geometry(), w->geometry()) << w->objectName().toStdString();
    }
    if (std::string(tab) == "tsNews")
      EXPECT_EQ(LabelPicture(*held, "imNewsTitle"), LabelPicture(*eager, "imNewsTitle"));
    if (std::string(tab) == "tsLg")
      EXPECT_EQ(LabelPicture(*held, "imLgTitle"), LabelPicture(*eager, "imLgTitle"));
    if (std::string(tab) == "tsWinner") EXPECT_FALSE(LabelPicture(*held, "imWinnerTitle").isNull());
    WaitForHeldBackWork(*held);
    UseEveryPart(*eager);
    UseEveryPart(*held);
    ExpectSamePages(*held, *eager);
  }
}

// The records panel shown on its test records (the rest-time records
// hidden) before the first paint: its advertisement frames are drawn for
// the showing.
TEST(PaintFirst, RecordsPanelShownBeforeThePaintHasItsAdFrames) {
  MessageTestHook boxes;
  PaintFirstFolder eagerFolder, heldFolder;
  auto eager = eagerFolder.Window(false);
  auto held = heldFolder.Window(true);
  for (MainWindow* w : {eager.get(), held.get()}) {
    w->Screen()->restTimePanel->setVisible(false);
    w->Screen()->recordsPanel->setVisible(true);
  }
  EXPECT_TRUE(LabelPicture(*held, "imCM1").isNull());
  eager->show();
  held->show();  // shown, not painted
  ExpectSameAdFrames(*held, *eager);
  WaitForHeldBackWork(*held);
  ExpectSameAdFrames(*held, *eager);
}

// The advertisement list comes from the web service, which may wait on the
// network: a window that paints first asks for it after the paint, not
// before; a window that does not, at once.
TEST(PaintFirst, TheAdvertisementListIsFetchedAfterTheFirstPaint) {
  MessageTestHook boxes;
  PaintFirstFolder eagerFolder, heldFolder;
  auto eager = eagerFolder.Window(false);
  EXPECT_EQ(eagerFolder.fetched, std::vector<std::string>{"room5/webcm/info.txt"});
  auto held = heldFolder.Window(true);
  held->show();  // shown, not painted
  EXPECT_TRUE(heldFolder.fetched.empty());
  WaitForHeldBackWork(*held);
  EXPECT_EQ(heldFolder.fetched, std::vector<std::string>{"room5/webcm/info.txt"});
}

// The system's mixer (its configuration, the sound server) is opened after
// the first paint. The window then shows the master volume, or, where the
// start's operation state has set the volume and the mute meanwhile, the
// mixer takes those; the master volume of the opening is what the exit
// gives back.
TEST(PaintFirst, TheMixerIsOpenedAfterTheFirstPaint) {
  const struct {
    const char* label;
    const char* operationState;  // the no-player line of the operation state, or none
    int volume;
    std::int64_t mute;
  } cases[] = {
      {"the master volume shown", nullptr, 40, 0},
      {"the operation state's volume and mute given", "ver2,70,1", 70, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    MessageTestHook boxes;
    FakeMixerDevices* fake = nullptr;
    MainWindowMixerDevices() = [&fake] {
      auto devices = FakeMixerDevices::Speakers(65535 * 40 / 100, 65535 * 40 / 100);
      fake = devices.get();
      return std::unique_ptr<MixerDevices>(std::move(devices));
    };
    PaintFirstFolder folder;
    if (c.operationState)
      WriteCryptFile(folder.dir.path().toStdString() + "/設定/ぺるもら操作保存.txt",
                     std::string(kBlankPlayerName) + "," + c.operationState + "\r\n");
    auto held = folder.Window(true);
    held->show();  // shown, not painted
    EXPECT_EQ(fake, nullptr);
    EXPECT_EQ(held->WorkState().Mixer->GetMasterVolume(), -1);
    WaitForHeldBackWork(*held);
    ASSERT_NE(fake, nullptr);
    EXPECT_EQ(held->State().MasterVolumeAtStart, 40);
    EXPECT_EQ(held->Screen()->udVolume->value(), c.volume);
    EXPECT_EQ(held->Screen()->lbVolume->text(), QStringLiteral("音量　%1").arg(c.volume));
    EXPECT_EQ(held->WorkState().Mixer->GetMasterVolume(), c.volume);
    EXPECT_EQ(fake->Values(0, 11), std::vector<std::int64_t>{c.mute});
    held.reset();
    MainWindowMixerDevices() = nullptr;
  }
}

}  // namespace
}  // namespace pm
