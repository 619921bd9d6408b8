#pragma once
// "ぺるもっとブラウザ": the program's own small browser, in which pages of the
// web service open when the setting "使用するブラウザ" asks for it. Pages
// are fetched with plain HTTP GET (http and https only) and shown as rich
// text; links open inside the window, with back, forward, stop, refresh,
// home and five font sizes. The network device (foundation/net/NetDevice.h)
// is loaded at the first page fetched, not when the window is made.
#include <QDialog>
#include <QImage>
#include <QTextBrowser>
#include <QUrl>
#include <functional>
#include <map>
#include <string>
#include <vector>

class QAction;
class QActionGroup;
class QMenu;
class QMenuBar;
class QToolButton;
class QWidget;

namespace pm {

class NetPageFetch;
class NetPageFetcher;
struct NetPage;

// The page area: rich text whose pictures are fetched from the page's
// site as they are needed and shown once they have arrived.
class PageView : public QTextBrowser {
  Q_OBJECT
 public:
  // `fetcher` gives the window's page fetcher when a picture is fetched.
  PageView(std::function<NetPageFetcher&()> fetcher, QWidget* parent);
  QVariant loadResource(int type, const QUrl& name) override;
  // Forgets the pictures of the last page.
  void ClearPictures();

 private:
  std::function<NetPageFetcher&()> fetcher_;
  std::map<QUrl, QImage> pictures_;
  std::vector<QUrl> asked_;
};

// The text of a page body decoded by the charset its header or its
// <meta> names; Shift_JIS (the service's own pages) when neither does and
// the bytes are not UTF-8.
QString DecodePageText(const QByteArray& body, const QByteArray& contentType);
// The text of a page's <title>, entities resolved; empty without one.
QString PageTitleOf(const QString& html);

class ContestBrowserWindow : public QDialog {
  Q_OBJECT
 public:
  // Takes the main window's position and size.
  explicit ContestBrowserWindow(QWidget* mainWindow = nullptr);
  ~ContestBrowserWindow() override;

  // Set by OpenWebPage before the window is shown: the start address, the
  // page number h, the session text and the caption.
  std::string StartAddress;
  int H = 0;
  std::string IdText;
  QString Title;
  // The main window's dialog-shown hook and the window's help page.
  std::function<bool(QWidget*)> DialogShown;
  std::function<void()> ShowHelp;

  // The start page made from the start address, h and id.
  QUrl StartUrl() const;
  void Navigate(const QUrl& url);
  void GoBack();
  void GoForward();
  void Stop();
  void Refresh();
  void GoHome();
  // A font size item by its position (0 "最大" … 4 "最小").
  void FontSizeClick(int position);

  bool Busy() const { return reply_ != nullptr; }
  int ZoomLevel() const { return zoomLevel_; }
  bool CanGoBack() const { return index_ > 0; }
  bool CanGoForward() const { return index_ + 1 < static_cast<int>(history_.size()); }
  QUrl CurrentUrl() const { return current_; }
  QString PageTitle() const { return pageTitle_; }
  // The shown page as plain text.
  QString PageText() const;
  int PagesCompleted() const { return completed_; }

  PageView* pageView = nullptr;
  QWidget* toolBarPanel = nullptr;
  QToolButton *sbGoBack = nullptr, *sbGoForward = nullptr, *sbRefresh = nullptr, *sbStop = nullptr,
              *sbGoHome = nullptr;
  QMenuBar* menuBar = nullptr;
  QMenu* showMenu = nullptr;
  QMenu* mmFontSize = nullptr;
  QAction *mmGoBack = nullptr, *mmGoForward = nullptr, *mmStop = nullptr, *mmRefresh = nullptr,
          *mmGoHome = nullptr, *mmClose = nullptr;
  // FS_4 "最大" … FS_0 "最小", in menu order.
  std::vector<QAction*> FontSizeItems;

 signals:
  // A page has been shown (or its failure page, when it could not be fetched).
  void DocumentComplete();

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void Load(const QUrl& url);
  void Finished(NetPageFetch* fetch, const NetPage& page);
  // The fetcher, made at the first fetch.
  NetPageFetcher& Fetcher();
  void ShowFailure(const QUrl& url, const QString& reason);
  void Completed();
  void UpdateCommands();
  void ApplyZoom();
  void LinkClicked(const QUrl& link);

  NetPageFetcher* fetcher_ = nullptr;
  NetPageFetch* reply_ = nullptr;  // the page being fetched
  std::vector<QUrl> history_;
  int index_ = -1;
  QUrl current_;
  QString pageTitle_;
  int zoomLevel_ = 2;
  bool fontSizeSet_ = false;
  int completed_ = 0;
  QActionGroup* sizeGroup_ = nullptr;
};

}  // namespace pm
