#pragma once
// The main window's advertisements: the 29 frames of the list fetched at
// every settings load, the frames adFrameTopLeft ... adFrameBottomRight beside the records view for
// the records page in front, the banner that scrolls through the bottom of
// the clock strip (timer tmCM, 100 ms) with its presses, the clicks on the
// frames, and the records panel's feedback button "テスト感想".
#include <QDate>
#include <QObject>
#include <functional>
#include <memory>
#include <string>

#include "ads/AdFramesLoader.h"
#include "neighbours/Neighbours.h"

class QTimer;
class QLabel;

namespace pm {

class MainWindowHost;

class AdsLink : public QObject, public AdServices {
  Q_OBJECT
 public:
  // fetch: the site-file download; empty: DownloadUrlFile without boxes on
  // the settings' web service.
  AdsLink(MainWindowHost& form, SiteFileFetcher fetch);

  // AdServices
  void SettingsLoaded() override;
  void ShowFramesForPage() override;
  void UpdateBannerTimer() override;
  void StopBannerTimer() override;
  void DrawBannerOnce() override;

  // MainWindow.tmCMTimer: one step of the banner or the item row.
  void tmCMTimer();
  // MainWindow.imCM1Click for the frame of that number (1 ... 4).
  void imCMClick(int frame);
  // The band of the clock strip where the banner runs.
  void imTimeMouseMove(QPoint at);
  void imTimeMouseDown(QPoint at);
  void imTimeMouseUp(QPoint at);
  // MainWindow.pcTestChange.
  void pcTestChange();
  // MainWindow.TestFeedbackClicked.
  void TestFeedbackClicked();

  const AdFrames& Frames() const { return frames_; }
  AdFrames& Frames() { return frames_; }
  QTimer* tmCM() const { return tmCM_; }
  bool BannerPressed() const { return bannerPressed_; }
  // The page whose frames are shown now.
  AdPage PageInFront() const;
  // The advertisers' information page (a page of the service's site).
  std::string AdvertisersPage() const;

  // Tests and the command-line driver fix the day and the item choice.
  std::function<QDate()> today = [] { return QDate::currentDate(); };
  std::function<int(int)> pickItem;
  // Opens a page as the browser setting says (the main window's OpenWebPage).
  std::function<void(const std::string& address)> openPage;

 private:
  bool eventFilter(QObject* watched, QEvent* event) override;
  bool InBand(QPoint at) const;
  bool BannerRunning() const;
  QLabel* Frame(int index) const;

  MainWindowHost& form_;
  SiteFileFetcher fetch_;
  AdFrames frames_;
  const QImage& BannerTitle() const;
  const QImage& FrameTitle() const;
  mutable QImage bannerTitle_, frameTitle_;  // made at the first use
  QTimer* tmCM_ = nullptr;
  bool bannerPressed_ = false;
  // The frame number (1 ... 6) each of adFrameTopLeft ... adFrameBottomRight shows; -1 none.
  int tags_[4] = {-1, -1, -1, -1};
  // The frames of a settings load are still to be drawn: they sit on the
  // records panel, hidden at the start, so a window that paints first draws
  // them after its first paint, or when the panel is shown before that.
  bool framesPending_ = false;
  // The list of a settings load is still to be fetched (with the frames).
  bool listPending_ = false;
  void LoadPendingList();
};

// Made by the main window before its first settings load; it becomes the
// window's advertisement service.
std::shared_ptr<AdsLink> LinkAds(MainWindowHost& form, SiteFileFetcher fetch);

}  // namespace pm
