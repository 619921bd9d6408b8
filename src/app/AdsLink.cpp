/*
 * Runs the advertisements of the main window. A settings load only marks the list as pending; the
 * next ShowFramesForPage fetches it, decides about the banner timer and then draws the four frames
 * for the page in front. Page changes and the showing or hiding of panels lead back to the same
 * method. The timer tick draws either the banner or the item row into a strip picture shared with
 * the test course, and the event filter turns mouse events on strip and frames into page openings.
 */
#include "app/AdsLink.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMainWindow>
#include <QMouseEvent>
#include <QPalette>
#include <QPushButton>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>

#include "ads/AdFramePainter.h"
#include "ads/SiteFileDownload.h"
#include "app/MainScreen.h"
#include "app/MainState.h"
#include "app/MainWindowHost.h"
#include "app/RunCourse.h"
#include "foundation/platform/Messages.h"
#include "foundation/random/SimpleRandom.h"
#include "foundation/services/WebPages.h"
#include "foundation/sound/BuiltinMedia.h"
#include "foundation/sound/PicturesAndSounds.h"
#include "markup/LoadedTest.h"
#include "neighbours/Neighbours.h"
#include "settings/DataPaths.h"

namespace pm {

namespace {

std::string FirstLineOf(const QTextEdit* view) {
  return view ? view->document()->firstBlock().text().toStdString() : std::string();
}

}  // namespace

AdsLink::AdsLink(MainWindowHost& form, SiteFileFetcher fetch)
    : QObject(&form.Window()), form_(form), fetch_(std::move(fetch)) {
  AddBuiltinPictureProvider("ads", [](const std::string& name) { return BuiltinAdTitle(name); });
  if (!fetch_) {
    // The web service settings are read at each download, so a later settings load is followed
    // without replacing the fetcher.
    fetch_ = [this](const std::string& src, const std::string& local) {
      return DownloadUrlFile(src, local, form_.State().Settings.WebService, DownloadErrors::Quiet);
    };
  }
  openPage = [this](const std::string& address) { form_.OpenWebPage(WebPageRequest{.address = address}); };
  tmCM_ = new QTimer(this);
  tmCM_->setObjectName(QStringLiteral("tmCM"));
  tmCM_->setInterval(100);
  connect(tmCM_, &QTimer::timeout, this, [this] { tmCMTimer(); });

  MainScreen& s = *form_.Screen();
  for (QLabel* frame : {s.adFrameTopLeft, s.adFrameBottomLeft, s.adFrameTopRight, s.adFrameBottomRight}) {
    frame->installEventFilter(this);
    frame->hide();
  }
  // Without tracking, move events would come only while a button is held, and the hand cursor over
  // the banner could not appear.
  s.imTime->setMouseTracking(true);
  s.imTime->installEventFilter(this);
  s.restTimePanel->installEventFilter(this);
  s.recordsPanel->installEventFilter(this);
  connect(s.pcTest, &QTabWidget::currentChanged, this, [this] { pcTestChange(); });
  connect(s.pcFruit, &QTabWidget::currentChanged, this, [this] { ShowFramesForPage(); });
  connect(s.testFeedbackButton, &QPushButton::clicked, this, [this] { TestFeedbackClicked(); });
}

// The title pictures are made (or read from their override files) at their
// first use: the start shows no advertisement.
const QImage& AdsLink::BannerTitle() const {
  // The picture is kept after the first load; if the load gives a null image, the next call tries
  // again.
  if (bannerTitle_.isNull())
    bannerTitle_ = LoadPictureOrResource(form_.State().Paths.PicturesSoundsFolder + "広告枠タイトル1.bmp",
                                         "CM_TITLE1", false);
  return bannerTitle_;
}

const QImage& AdsLink::FrameTitle() const {
  if (frameTitle_.isNull())
    frameTitle_ = LoadPictureOrResource(form_.State().Paths.PicturesSoundsFolder + "広告枠タイトル2.bmp",
                                        "CM_TITLE2", false);
  return frameTitle_;
}

QLabel* AdsLink::Frame(int index) const {
  MainScreen& s = *form_.Screen();
  // Column by column, in the order of AdFrameViews: a tall frame at index 0 covers index 1, and
  // one at index 2 covers index 3. Reordering would hide the wrong partner.
  QLabel* frames[4] = {s.adFrameTopLeft, s.adFrameBottomLeft, s.adFrameTopRight, s.adFrameBottomRight};
  return frames[index];
}

void AdsLink::SettingsLoaded() {
  listPending_ = true;
  if (form_.Screen()->recordsPanel->isHidden()) {
    // Not on the first paint: the list is fetched from the web service
    // (which may wait on the network) and the frames drawn after it (at
    // once in a window that does not paint first), or when the panel is
    // shown before that.
    framesPending_ = true;
    form_.AfterFirstPaint([this] {
      // If showing the panel has already drawn the frames, the flag is cleared and this later call
      // does nothing.
      if (framesPending_) ShowFramesForPage();
    });
  } else {
    ShowFramesForPage();
  }
}

// The list and pictures of a settings load, fetched once, and the banner
// started when the list has one.
void AdsLink::LoadPendingList() {
  if (!listPending_) return;
  // Cleared before the load, so a call that arrives while the load is running does not start a
  // second one.
  listPending_ = false;
  // Set back before each load, so the step of an earlier list does not remain when advertisements
  // are switched off.
  frames_.bannerStep = 3;
  if (form_.State().Settings.AdDisplay) {
    // The whole load gets the time of one site file's exchange: the list may
    // name 29 pictures, and a service that answers each at the last moment
    // would otherwise hold the main window for half an hour.
    constexpr qint64 kWholeLoadMs = 60 * 1000;
    QElapsedTimer clock;
    clock.start();
    LoadAdFrames(frames_, form_.State().Paths.PicturesSoundsFolder, fetch_, today(),
                 [&clock] { return clock.elapsed() > kWholeLoadMs; });
  }
  UpdateBannerTimer();
}

AdPage AdsLink::PageInFront() const {
  MainScreen& s = *form_.Screen();
  // Asks for visibility relative to the records panel, so the answer is right even while that
  // panel is itself hidden, as it may be when the frames are drawn after the first paint.
  if (s.restTimePanel->isVisibleTo(s.recordsPanel)) {
    QWidget* page = s.pcFruit->currentWidget();
    if (page == s.tsFruit) return AdPage::ItemTalk;
    if (page == s.tsLg) return AdPage::BonusGames;
    if (page == s.tsMap) return AdPage::WorldTrip;
    if (page == s.tsWinner) return AdPage::Winners;
    if (page == s.tsNews) return AdPage::News;
    return AdPage::TestRecords;
  }
  return s.pcTest->currentWidget() == s.everyonesRankingPage ? AdPage::TestRanking : AdPage::TestRecords;
}

void AdsLink::ShowFramesForPage() {
  // Must come first: it may replace the records that the rest of this method reads.
  LoadPendingList();
  framesPending_ = false;
  MainScreen& s = *form_.Screen();
  const bool showAds = form_.State().Settings.AdDisplay;
  // The left column needs its full width before the records text. With frames 100 wide and the
  // left one at x 10, the text must start at 110 or further right.
  const bool room = s.personalRecordsText->x() - kAdFrameWidth >= s.adFrameTopLeft->x();
  const AdFrameViews views = FramesForPage(frames_.records, PageInFront(), showAds, room);
  const QColor face = QApplication::palette().color(QPalette::Button);
  for (int i = 0; i < 4; ++i) {
    QLabel* frame = Frame(i);
    const AdFrameView& v = views[static_cast<std::size_t>(i)];
    // The pointer is null for an empty frame, which is then drawn with position 0 and no title. It
    // points into frames_.records and is used only within this pass.
    const AdRecord* record = v.record >= 0 ? &frames_.records[static_cast<std::size_t>(v.record)] : nullptr;
    const int height = v.tall ? kAdTallFrameHeight : kAdFrameHeight;
    frame->resize(kAdFrameWidth, height);
    frame->setPixmap(
        QPixmap::fromImage(DrawAdFrame(frame->size(), record, record ? record->position : 0, today(),
                                       record && record->shown ? FrameTitle() : QImage(), face)));
    // Holds the index into frames_.records, not a frame number; imCMClick looks the record up with
    // it. It must be renewed whenever the records change.
    tags_[i] = v.record;
    frame->setCursor(record && AdFrameTakesClicks(*record, today()) ? Qt::PointingHandCursor
                                                                    : Qt::ArrowCursor);
    frame->setVisible(v.visible);
  }
}

bool AdsLink::BannerRunning() const {
  // The banner is the first record, so the records must not be empty here; front() on an empty
  // vector is undefined.
  const AdRecord& banner = frames_.records.front();
  return form_.State().Settings.AdDisplay && banner.shown && banner.position == kBannerPosition;
}

void AdsLink::UpdateBannerTimer() {
  // The banner runs by timer only while the answer box is in mode 0. Calling start on a running
  // timer begins its 100 ms anew.
  if (BannerRunning() && form_.Course().AnswerBoxState.Mode == 0)
    tmCM_->start();
  else
    tmCM_->stop();
}

void AdsLink::StopBannerTimer() { tmCM_->stop(); }

// This is a whole tick, so a shown banner also advances its wait or its offset, not just its
// picture.
void AdsLink::DrawBannerOnce() { tmCMTimer(); }

void AdsLink::tmCMTimer() {
  MainScreen& s = *form_.Screen();
  QImage& strip = form_.Course().StripPicture();
  // At least 1 by 1, because a QImage of zero size is null and cannot be painted on.
  const QSize size = s.imTime->size().expandedTo(QSize(1, 1));
  // The picture is made anew only when the label's size changes; otherwise the earlier content
  // stays and is drawn over.
  if (strip.size() != size) {
    strip = QImage(size, QImage::Format_RGB32);
    strip.fill(QApplication::palette().color(QPalette::Button));
  }
  AdRecord& banner = frames_.records.front();
  if (!form_.State().Settings.AdDisplay || !banner.shown) {
    // The item row takes the strip when advertisements are off or the first record is not shown. A
    // shown first record at another position draws nothing new.
    DrawItemRow(
        strip, s.imlFruit, pickItem ? pickItem : [](int n) { return Random(n); });
  } else if (banner.position == kBannerPosition) {
    // Drawn before the tick, so the current offset is seen once before it moves on.
    DrawBanner(strip, banner, BannerTitle());
    BannerTick(banner, banner.picture.width(), frames_.bannerStep);
  }
  s.imTime->setPixmap(QPixmap::fromImage(strip));
}

bool AdsLink::InBand(QPoint at) const {
  const QLabel* strip = form_.Screen()->imTime;
  // The band is as high as the title picture and lies at the bottom: with a strip 60 high and a
  // title 20 high it covers y 40 to 59.
  return strip->rect().contains(at) && at.y() >= strip->height() - BannerTitle().height();
}

void AdsLink::imTimeMouseMove(QPoint at) {
  QLabel* strip = form_.Screen()->imTime;
  if (BannerRunning() && tmCM_->isActive() && InBand(at))
    strip->setCursor(Qt::PointingHandCursor);
  else if (strip->cursor().shape() == Qt::PointingHandCursor)
    strip->setCursor(Qt::ArrowCursor);
}

void AdsLink::imTimeMouseDown(QPoint at) {
  bannerPressed_ = BannerRunning() && tmCM_->isActive() && InBand(at);
}

void AdsLink::imTimeMouseUp(QPoint at) {
  // A click counts only when press and release both fall in the band; the press is remembered in
  // bannerPressed_ and forgotten at each release.
  const bool open = bannerPressed_ && InBand(at);
  bannerPressed_ = false;
  if (open) openPage(frames_.records.front().link);
}

void AdsLink::imCMClick(int frame) {
  const int record = tags_[frame - 1];
  if (record < 0) return;
  const AdRecord& r = frames_.records[static_cast<std::size_t>(record)];
  // State 0 leads to the advertisers' page without regard to dates; other records open their link
  // only if they were marked as shown.
  if (r.state == 0)
    openPage(AdvertisersPage());
  else if (r.shown)
    openPage(r.link);
}

std::string AdsLink::AdvertisersPage() const {
  std::string home = form_.State().Settings.HomePage;
  // The fallback also guarantees a non-empty string, which back() on the next line needs.
  if (home.empty()) home = kDefaultHomePage;
  if (home.back() != '/') home += '/';
  return home + "room5/webcm/index.html";
}

void AdsLink::pcTestChange() {
  MainScreen& s = *form_.Screen();
  const bool graph = s.pcTest->currentWidget() == s.tsGraph;
  s.pnSelectGraph->setVisible(graph);
  s.rankingFilterPanel->setVisible(!graph);
  // Focus moves to the records text only when it can be seen; during a test or a hidden panel the
  // focus stays where it is.
  if (s.recordsPanel->isVisible() && s.testRecordsPanel->isVisible()) s.personalRecordsText->setFocus();
  ShowFramesForPage();
}

void AdsLink::TestFeedbackClicked() {
  // With no test loaded there is nothing to comment on, so the first line of the records text is
  // shown as a notice instead.
  if (form_.Test().testPath.empty()) {
    ShowNotice(FirstLineOf(form_.Screen()->personalRecordsText));
    return;
  }
  const QString file = QFileInfo(QString::fromStdString(form_.Test().testPath)).fileName();
  form_.Services().exchange->ShowTestFeedback(form_.Screen()->font().family().toStdString(),
                                              file.toStdString());
}

// Handles mouse, show and hide events of the watched widgets and passes the result of the base
// filter on, which is false, so the widgets still receive their events.
bool AdsLink::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  const auto* mouse = dynamic_cast<QMouseEvent*>(event);
  if (!mouse && type != QEvent::Show && type != QEvent::Hide) return QObject::eventFilter(watched, event);
  MainScreen& s = *form_.Screen();
  // The rest-time records shown or left: the frames of the page now in front.
  if (!mouse) {
    // Showing or hiding the rest-time panel changes which page is in front. The records panel
    // matters only while the frames of a settings load are still to be drawn.
    if (watched == s.restTimePanel || (watched == s.recordsPanel && framesPending_)) ShowFramesForPage();
    return QObject::eventFilter(watched, event);
  }
  const QPoint at = mouse->position().toPoint();
  if (watched == s.imTime) {
    if (event->type() == QEvent::MouseMove) imTimeMouseMove(at);
    if (event->type() == QEvent::MouseButtonPress) imTimeMouseDown(at);
    if (event->type() == QEvent::MouseButtonRelease) imTimeMouseUp(at);
    return QObject::eventFilter(watched, event);
  }
  for (int i = 0; i < 4; ++i) {
    // Qt sends the release to the widget that was pressed even if the pointer has left it, so the
    // position check drops a press dragged off the frame.
    if (watched == Frame(i) && event->type() == QEvent::MouseButtonRelease &&
        mouse->button() == Qt::LeftButton && Frame(i)->rect().contains(at))
      imCMClick(i + 1);
  }
  return QObject::eventFilter(watched, event);
}

std::shared_ptr<AdsLink> LinkAds(MainWindowHost& form, SiteFileFetcher fetch) {
  // The empty deleter prevents a double delete, as the window already deletes its child. The
  // shared pointer does not keep the object alive and must not be used once the window is gone.
  auto link = std::shared_ptr<AdsLink>(new AdsLink(form, std::move(fetch)), [](AdsLink*) {
    // The window owns the link as its child object.
  });
  form.Services().ads = link;
  return link;
}

}  // namespace pm
