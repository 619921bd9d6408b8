/*
 * Fetches http and https pages and shows them as rich text in a dialog that keeps its own history.
 * Navigate, GoBack, GoForward and Refresh settle the history index and then call Load, which
 * starts a fetch; Finished decodes the body, fills the page view and ends in Completed, as a
 * failure page does too. reply_ holds the page fetch in progress and decides both which result is
 * accepted and which commands are enabled. The page view fetches pictures on its own through the
 * same fetcher and lays the page out again as they arrive.
 */
#include "contest/browser/ContestBrowserWindow.h"

#include <QActionGroup>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStringDecoder>
#include <QTextDocument>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "foundation/net/NetDevice.h"
#include "foundation/services/WebPages.h"
#include "foundation/text/Cp932.h"

namespace pm {
namespace {

constexpr const char* kDefaultCaption = "ぺるもっとブラウザ";
// Point sizes of the five font-size levels, 0 "最小" to 4 "最大".
constexpr double kLevelPoints[5] = {7.5, 9, 11, 13.5, 16.5};

// Pages, links and pictures all pass this test before a fetch. The host is required as well as the
// scheme, so a relative name that found no base to resolve against is turned away.
bool IsWebUrl(const QUrl& url) {
  const QString scheme = url.scheme().toLower();
  return url.isValid() && !url.host().isEmpty() &&
         (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

// The speed buttons' pictures, drawn here: a green arrow for back and
// forward, a blue circle arrow for refresh, a red sign for stop and a house
// for home.
enum class Glyph { Back, Forward, Refresh, Stop, Home };

// The same drawing serves both states: when disabled, tint swaps each colour given to it for one
// grey. The white cross of the stop sign does not go through tint and stays white.
QIcon GlyphIcon(Glyph glyph, bool enabled) {
  QPixmap pixmap(20, 20);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  auto tint = [enabled](QColor c) { return enabled ? c : QColor(170, 170, 170); };
  switch (glyph) {
    case Glyph::Back:
    case Glyph::Forward: {
      p.save();
      // Forward is the back arrow mirrored: x becomes 20 - x, so the tip at (2, 10) lands on (18,
      // 10).
      if (glyph == Glyph::Forward) {
        p.translate(20, 0);
        p.scale(-1, 1);
      }
      QPainterPath arrow;
      arrow.moveTo(2, 10);
      arrow.lineTo(10, 2);
      arrow.lineTo(10, 6);
      arrow.lineTo(18, 6);
      arrow.lineTo(18, 14);
      arrow.lineTo(10, 14);
      arrow.lineTo(10, 18);
      arrow.closeSubpath();
      p.setPen(QPen(tint(QColor(0, 110, 30)), 1.2));
      p.setBrush(tint(QColor(60, 190, 80)));
      p.drawPath(arrow);
      p.restore();
      break;
    }
    case Glyph::Refresh: {
      p.setPen(QPen(tint(QColor(30, 100, 210)), 3, Qt::SolidLine, Qt::RoundCap));
      p.setBrush(Qt::NoBrush);
      // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock. The arc
      // starts at 60 degrees and sweeps 280, which leaves a gap of 80 degrees beside the arrow
      // head.
      p.drawArc(QRectF(3, 3, 14, 14), 60 * 16, 280 * 16);
      p.setPen(Qt::NoPen);
      p.setBrush(tint(QColor(30, 100, 210)));
      const QPointF head[] = {QPointF(12, 0.5), QPointF(18.5, 4.5), QPointF(12, 8.5)};
      p.drawPolygon(head, 3);
      break;
    }
    case Glyph::Stop: {
      QPainterPath octagon;
      for (int i = 0; i < 8; ++i) {
        // Starting at 22.5 degrees instead of 0 gives the octagon flat sides at the top, bottom,
        // left and right.
        const double a = (22.5 + 45 * i) * 3.14159265358979 / 180;
        const QPointF pt(10 + 9 * std::cos(a), 10 + 9 * std::sin(a));
        if (i == 0)
          octagon.moveTo(pt);
        else
          octagon.lineTo(pt);
      }
      octagon.closeSubpath();
      p.setPen(QPen(tint(QColor(140, 0, 0)), 1));
      p.setBrush(tint(QColor(220, 40, 40)));
      p.drawPath(octagon);
      p.setPen(QPen(Qt::white, 2.4, Qt::SolidLine, Qt::RoundCap));
      p.drawLine(QPointF(6.5, 6.5), QPointF(13.5, 13.5));
      p.drawLine(QPointF(13.5, 6.5), QPointF(6.5, 13.5));
      break;
    }
    case Glyph::Home: {
      p.setPen(QPen(tint(QColor(150, 60, 20)), 1));
      p.setBrush(tint(QColor(230, 90, 50)));
      const QPointF roof[] = {QPointF(1, 10), QPointF(10, 1.5), QPointF(19, 10)};
      p.drawPolygon(roof, 3);
      p.setBrush(tint(QColor(255, 230, 160)));
      p.drawRect(QRectF(4, 10, 12, 8.5));
      p.setBrush(tint(QColor(140, 90, 40)));
      p.drawRect(QRectF(8.5, 12.5, 4, 6));
      break;
    }
  }
  return QIcon(pixmap);
}

// Works on a Content-Type value and on a piece of HTML alike, since it only looks for "charset="
// with an optional quote after it. The result is in lower case for the plain comparisons that
// follow: "text/html; charset=Shift_JIS" gives "shift_jis".
QString CharsetOf(const QByteArray& contentType) {
  static const QRegularExpression charset(QStringLiteral("charset\\s*=\\s*[\"']?([A-Za-z0-9_\\-]+)"),
                                          QRegularExpression::CaseInsensitiveOption);
  const auto m = charset.match(QString::fromLatin1(contentType));
  return m.hasMatch() ? m.captured(1).toLower() : QString();
}

bool IsShiftJisName(const QString& name) {
  return name == QLatin1String("shift_jis") || name == QLatin1String("shift-jis") ||
         name == QLatin1String("sjis") || name == QLatin1String("x-sjis") ||
         name == QLatin1String("windows-31j") || name == QLatin1String("cp932") ||
         name == QLatin1String("ms932");
}

}  // namespace

// The header's charset wins over the one in the page. A name that none of the branches knows is
// treated like a missing one: the bytes are tried as UTF-8 and then read as code page 932.
QString DecodePageText(const QByteArray& body, const QByteArray& contentType) {
  QString charset = CharsetOf(contentType);
  if (charset.isEmpty()) {
    // The page's own <meta charset=...> or http-equiv line, in its first bytes.
    const QByteArray head = body.left(2048);
    // CharsetOf reads the bytes as Latin-1, which maps each byte to one character, so the ASCII
    // name can be found before the page's encoding is known.
    charset = CharsetOf(head);
  }
  const std::string bytes = body.toStdString();
  if (charset == QLatin1String("utf-8") || charset == QLatin1String("utf8")) return QString::fromUtf8(body);
  if (IsShiftJisName(charset)) return QString::fromStdString(Cp932ToUtf8(bytes));
  if (charset == QLatin1String("iso-8859-1") || charset == QLatin1String("us-ascii"))
    return QString::fromLatin1(body);
  // No charset named: UTF-8 when the bytes are valid UTF-8, else the
  // service's own Shift_JIS.
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  // decode() returns a lazy object, and storing it as a QString is what runs the conversion. With
  // auto here, hasError() would be asked before a byte had been read. The stateless flag makes a
  // character cut off at the end count as an error too.
  const QString text = utf8.decode(body);
  if (!utf8.hasError()) return text;
  return QString::fromStdString(Cp932ToUtf8(bytes));
}

QString PageTitleOf(const QString& html) {
  // The lazy match stops at the first closing tag, and the dot also matches line breaks, so a
  // title spread over several lines is found.
  static const QRegularExpression title(
      QStringLiteral("<title[^>]*>(.*?)</title>"),
      QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
  const auto m = title.match(html);
  if (!m.hasMatch()) return {};
  // A text document resolves entities, so "A &amp; B" becomes "A & B"; simplified() then folds
  // line breaks and runs of spaces into single spaces.
  QTextDocument doc;
  doc.setHtml(m.captured(1));
  return doc.toPlainText().simplified();
}

PageView::PageView(std::function<NetPageFetcher&()> fetcher, QWidget* parent)
    : QTextBrowser(parent), fetcher_(std::move(fetcher)) {
  // With this off a click only emits anchorClicked, which the window passes to LinkClicked.
  // Otherwise the text browser would follow the link itself, past the window's history and its
  // address check.
  setOpenLinks(false);
  setOpenExternalLinks(false);
}

// The document calls this during layout and cannot wait for the network. The first call for a
// picture starts a fetch and returns nothing; once the picture has come, the page is laid out
// again and a later call finds it in pictures_. Resources other than images, such as style sheets,
// are not fetched.
QVariant PageView::loadResource(int type, const QUrl& name) {
  const QUrl base = document()->baseUrl();
  const QUrl url = base.isValid() ? base.resolved(name) : name;
  if (type != QTextDocument::ImageResource || !IsWebUrl(url)) return {};
  if (const auto it = pictures_.find(url); it != pictures_.end()) return it->second;
  // asked_ holds addresses still on their way as well as those that failed, so repeated layouts do
  // not fetch them again. A failed picture is tried again only after ClearPictures.
  if (std::find(asked_.begin(), asked_.end(), url) != asked_.end()) return {};
  asked_.push_back(url);
  NetPageFetch* fetch = fetcher_().Get(url, {}, this);
  fetch->OnFinished = [this, url](const NetPage& page) {
    if (std::find(asked_.begin(), asked_.end(), url) == asked_.end()) return;  // another page by now
    QImage image;
    if (page.ok && image.loadFromData(page.body)) {
      // The picture must be stored before the contents are marked dirty, because the new layout
      // looks it up here.
      pictures_[url] = image;
      // Laid out again with the picture in place.
      document()->markContentsDirty(0, document()->characterCount());
    }
  };
  return {};
}

// Both must be cleared together: an address left in asked_ without its picture would never be
// fetched again. Callers do this before they set new content, so that the new page's own requests
// stay recorded.
void PageView::ClearPictures() {
  pictures_.clear();
  asked_.clear();
}

// Builds the menu, the buttons and the page view but fetches nothing. The first page waits for
// showEvent, because the start address, H and IdText are set after construction.
ContestBrowserWindow::ContestBrowserWindow(QWidget* mainWindow) : QDialog(mainWindow) {
  setObjectName(QStringLiteral("FormBrowser"));
  setWindowTitle(QString::fromUtf8(kDefaultCaption));
  setSizeGripEnabled(true);

  menuBar = new QMenuBar(this);
  menuBar->setObjectName(QStringLiteral("MainMenu1"));
  menuBar->setNativeMenuBar(false);
  showMenu = menuBar->addMenu(QStringLiteral("表示(&V)"));
  showMenu->setObjectName(QStringLiteral("Show1"));
  auto item = [this](QMenu* menu, const char* name, const char* caption, const char* hint) {
    QAction* a = menu->addAction(QString::fromUtf8(caption));
    a->setObjectName(QString::fromUtf8(name));
    a->setStatusTip(QString::fromUtf8(hint));
    a->setToolTip(QString::fromUtf8(hint));
    return a;
  };
  mmGoBack = item(showMenu, "mmGoBack", "戻る", "前のページに戻ります。");
  mmGoForward = item(showMenu, "mmGoForward", "進む", "次のページに進みます。");
  showMenu->addSeparator();
  mmStop = item(showMenu, "mmStop", "読み込み中止", "ページの読み込みを中止します。");
  mmRefresh = item(showMenu, "Refresh1", "ページ更新", "ページを読み込み直します。");
  mmGoHome = item(showMenu, "mmGoHome", "ホーム", "最初に開いたページに戻ります。");
  showMenu->addSeparator();
  mmFontSize = showMenu->addMenu(QStringLiteral("文字のサイズ"));
  mmFontSize->setObjectName(QStringLiteral("mmFontSize"));
  sizeGroup_ = new QActionGroup(this);
  sizeGroup_->setExclusive(true);
  const char* sizeNames[] = {"FS_4", "FS_3", "FS_2", "FS_1", "FS_0"};
  const char* sizeCaptions[] = {"最大", "大", "中", "小", "最小"};
  // The items run from the largest size down, so i is the position that FontSizeClick expects, not
  // the zoom level.
  for (int i = 0; i < 5; ++i) {
    QAction* a = item(mmFontSize, sizeNames[i], sizeCaptions[i], "ページの文字のサイズを変えます。");
    a->setCheckable(true);
    sizeGroup_->addAction(a);
    FontSizeItems.push_back(a);
    connect(a, &QAction::triggered, this, [this, i] { FontSizeClick(i); });
  }
  showMenu->addSeparator();
  mmClose = item(showMenu, "mmClose", "閉じる", "ブラウザを閉じます。");
  mmClose->setShortcut(QKeySequence(Qt::Key_Escape));

  toolBarPanel = new QWidget(this);
  toolBarPanel->setObjectName(QStringLiteral("Panel1"));
  auto* bar = new QHBoxLayout(toolBarPanel);
  bar->setContentsMargins(4, 2, 4, 2);
  bar->setSpacing(10);
  auto speed = [this, bar](const char* name, const char* caption, const char* hint, Glyph glyph) {
    auto* b = new QToolButton(toolBarPanel);
    b->setObjectName(QString::fromUtf8(name));
    b->setText(QString::fromUtf8(caption));
    b->setToolTip(QString::fromUtf8(hint));
    b->setAutoRaise(true);
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // The picture stands to the right of the caption.
    b->setLayoutDirection(Qt::RightToLeft);
    QIcon icon = GlyphIcon(glyph, true);
    // The grey drawing is added for the disabled state, so the style does not make up a picture of
    // its own.
    icon.addPixmap(GlyphIcon(glyph, false).pixmap(20, 20), QIcon::Disabled);
    b->setIcon(icon);
    b->setIconSize(QSize(20, 20));
    // Clicking a button leaves the keyboard focus where it was, so the keys go on scrolling the
    // page.
    b->setFocusPolicy(Qt::NoFocus);
    bar->addWidget(b);
    return b;
  };
  sbGoBack = speed("sbGoBack", "戻る", "戻る", Glyph::Back);
  sbGoForward = speed("sbGoForward", "進む", "進む", Glyph::Forward);
  sbRefresh = speed("sbRefresh", "ページ更新", "ページ更新", Glyph::Refresh);
  sbStop = speed("sbStop", "読み込み中止", "読み込み中止", Glyph::Stop);
  sbGoHome = speed("sbGoHome", "ホーム", "ホーム", Glyph::Home);
  bar->addStretch(1);

  // The view gets a function, not a fetcher, because calling Fetcher() here would already load the
  // network device.
  pageView = new PageView([this]() -> NetPageFetcher& { return Fetcher(); }, this);
  pageView->setObjectName(QStringLiteral("WebBrowser1"));
  connect(pageView, &QTextBrowser::anchorClicked, this, [this](const QUrl& link) { LinkClicked(link); });

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->setMenuBar(menuBar);
  layout->addWidget(toolBarPanel);
  layout->addWidget(pageView, 1);

  connect(mmGoBack, &QAction::triggered, this, [this] { GoBack(); });
  connect(mmGoForward, &QAction::triggered, this, [this] { GoForward(); });
  connect(mmStop, &QAction::triggered, this, [this] { Stop(); });
  connect(mmRefresh, &QAction::triggered, this, [this] { Refresh(); });
  connect(mmGoHome, &QAction::triggered, this, [this] { GoHome(); });
  connect(mmClose, &QAction::triggered, this, [this] { reject(); });
  connect(sbGoBack, &QToolButton::clicked, this, [this] { GoBack(); });
  connect(sbGoForward, &QToolButton::clicked, this, [this] { GoForward(); });
  connect(sbRefresh, &QToolButton::clicked, this, [this] { Refresh(); });
  connect(sbStop, &QToolButton::clicked, this, [this] { Stop(); });
  connect(sbGoHome, &QToolButton::clicked, this, [this] { GoHome(); });

  if (mainWindow) {
    setGeometry(mainWindow->geometry());
  } else {
    resize(800, 600);
  }
  ApplyZoom();
  UpdateCommands();
}

ContestBrowserWindow::~ContestBrowserWindow() {
  // A running fetch has a callback that points to this window, so it is aborted before the window
  // goes.
  if (reply_) reply_->Abort();
}

NetPageFetcher& ContestBrowserWindow::Fetcher() {
  // Made once and then shared by pages and pictures.
  if (!fetcher_) fetcher_ = LoadedNetDevice().MakePageFetcher(this);
  return *fetcher_;
}

QUrl ContestBrowserWindow::StartUrl() const { return BuildWebPageUrl(StartAddress, H, IdText); }

void ContestBrowserWindow::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  setWindowTitle(Title.isEmpty() ? QString::fromUtf8(kDefaultCaption) : Title);
  // The start page is loaded on the first showing only; a window that is hidden and shown again
  // keeps its page and history.
  if (history_.empty()) Navigate(StartUrl());
  if (DialogShown) DialogShown(this);
}

// Example: with three pages in the history and index_ at 0, the list is cut to one entry, the new
// address becomes the second and index_ becomes 1. Going forward is then no longer possible.
void ContestBrowserWindow::Navigate(const QUrl& url) {
  // A new page cuts the pages ahead of the current one.
  if (index_ + 1 < static_cast<int>(history_.size())) history_.resize(static_cast<std::size_t>(index_ + 1));
  history_.push_back(url);
  index_ = static_cast<int>(history_.size()) - 1;
  Load(url);
}

void ContestBrowserWindow::GoBack() {
  if (!CanGoBack()) return;
  // Only the index moves; the entries ahead stay, so GoForward can return to them until Navigate
  // cuts them.
  --index_;
  Load(history_[static_cast<std::size_t>(index_)]);
}

void ContestBrowserWindow::GoForward() {
  if (!CanGoForward()) return;
  ++index_;
  Load(history_[static_cast<std::size_t>(index_)]);
}

void ContestBrowserWindow::Refresh() {
  // index_ is -1 until the first Navigate, and then there is nothing to reload.
  if (index_ >= 0) Load(history_[static_cast<std::size_t>(index_)]);
}

// Home is a new history entry, so the page left behind can still be reached with GoBack.
void ContestBrowserWindow::GoHome() { Navigate(StartUrl()); }

void ContestBrowserWindow::Stop() {
  if (!reply_) return;
  NetPageFetch* reply = reply_;
  // reply_ is cleared before Abort, so if the abort reports back through OnFinished, Finished sees
  // a fetch that is no longer current and leaves the shown page alone.
  reply_ = nullptr;
  reply->Abort();
  UpdateCommands();
}

// Callers must have set index_ to the entry for this address first, because Finished may overwrite
// that entry with the final address. An older fetch is stopped, so at most one page is on its way.
void ContestBrowserWindow::Load(const QUrl& url) {
  if (reply_) Stop();
  current_ = url;
  // An address of another kind gets a failure page at once, without loading the network device.
  if (!IsWebUrl(url)) {
    ShowFailure(url, QStringLiteral("http または https のアドレスだけを開くことができます。"));
    return;
  }
  NetPageFetch* reply = Fetcher().Get(url, "ja", this);
  reply_ = reply;
  // The callback carries its own fetch pointer, by which Finished tells the current fetch from one
  // that has been replaced.
  reply->OnFinished = [this, reply](const NetPage& page) { Finished(reply, page); };
  UpdateCommands();
}

// A result whose fetch is not reply_ belongs to a page that was stopped or replaced and is
// dropped, so a slow old page cannot cover a newer one.
void ContestBrowserWindow::Finished(NetPageFetch* reply, const NetPage& page) {
  // The fetch frees itself.
  if (reply != reply_) return;
  reply_ = nullptr;
  const QUrl finalUrl = page.url;
  // Only a fetch that got no HTTP status at all shows the failure page. With status 404, for
  // instance, the body the server sent is decoded and shown like a normal page.
  if (!page.ok && page.httpStatus == 0) {
    ShowFailure(current_, page.errorText);
    return;
  }
  const QString html = DecodePageText(page.body, page.contentType.toLatin1());
  // After a redirect the entry is replaced, not added to. Otherwise GoBack would land on the
  // redirecting address and be sent forward again.
  if (finalUrl != current_ && index_ >= 0) history_[static_cast<std::size_t>(index_)] = finalUrl;
  current_ = finalUrl;
  pageTitle_ = PageTitleOf(html);
  // Old pictures go first and the base address is set next, both before the content, since its
  // layout asks loadResource for pictures and resolves their names against that base.
  pageView->ClearPictures();
  // The base for relative links and pictures, without loading anything.
  pageView->document()->setBaseUrl(current_);
  pageView->document()->setMetaInformation(QTextDocument::DocumentUrl, current_.toString());
  const QString type = page.contentType;
  // A missing type counts as HTML, and "application/xhtml+xml" matches as well. Text of another
  // type, such as "text/plain", is shown with its tags as written.
  if (type.isEmpty() || type.contains(QLatin1String("html"), Qt::CaseInsensitive))
    pageView->setHtml(html);
  else
    pageView->setPlainText(html);
  Completed();
}

void ContestBrowserWindow::ShowFailure(const QUrl& url, const QString& reason) {
  pageTitle_.clear();
  pageView->ClearPictures();
  // Both texts are escaped because they go into HTML. The arg() call with two values fills both
  // places in one pass, so a "%20" in the address is not taken for a place to fill.
  pageView->setHtml(QStringLiteral("<h3>このページは表示できません</h3><p>%1</p><p>%2</p>")
                        .arg(url.toDisplayString().toHtmlEscaped(), reason.toHtmlEscaped()));
  Completed();
}

// The common end of shown pages and failure pages. reply_ must already be null here, or the
// commands would stay in their busy state.
void ContestBrowserWindow::Completed() {
  ++completed_;
  pageView->setFocus();
  if (!fontSizeSet_) {
    fontSizeSet_ = true;
    // Positions run against levels: the starting level 2 ticks item 4 - 2 = 2, "中". If a size was
    // picked before the first page came, zoomLevel_ already follows it and the same item is
    // ticked.
    FontSizeItems[static_cast<std::size_t>(4 - zoomLevel_)]->setChecked(true);
  }
  UpdateCommands();
  emit DocumentComplete();
}

void ContestBrowserWindow::LinkClicked(const QUrl& link) {
  const QUrl base = pageView->document()->baseUrl();
  // Links may be relative, so they are made absolute before being compared with the current page.
  // The comparison leaves out the fragment on both sides, so a link from mark "a" to mark "b" of
  // one page fetches nothing.
  const QUrl target = base.isValid() ? base.resolved(link) : link;
  // A mark on this same page only scrolls.
  if (target.hasFragment() &&
      target.adjusted(QUrl::RemoveFragment) == current_.adjusted(QUrl::RemoveFragment)) {
    pageView->scrollToAnchor(target.fragment());
    return;
  }
  // Other kinds of address (mail, files) are not opened.
  if (!IsWebUrl(target)) return;
  Navigate(target);
}

void ContestBrowserWindow::FontSizeClick(int position) {
  if (position < 0 || position >= static_cast<int>(FontSizeItems.size())) return;
  FontSizeItems[static_cast<std::size_t>(position)]->setChecked(true);
  // Position 0 gives level 4 (16.5 points) and position 4 gives level 0 (7.5 points). The range
  // check above keeps the level a valid index into kLevelPoints.
  zoomLevel_ = static_cast<int>(FontSizeItems.size()) - 1 - position;
  ApplyZoom();
}

void ContestBrowserWindow::ApplyZoom() {
  QFont f = pageView->font();
  f.setPointSizeF(kLevelPoints[zoomLevel_]);
  pageView->setFont(f);
}

// Has to run after each change of reply_, index_ or history_. The buttons copy their state from
// the menu items, so the two cannot differ. Back and forward stay enabled during a fetch, because
// Load stops the old one itself.
void ContestBrowserWindow::UpdateCommands() {
  const bool busy = Busy();
  mmStop->setEnabled(busy);
  mmRefresh->setEnabled(!busy);
  mmGoHome->setEnabled(!busy);
  mmGoBack->setEnabled(CanGoBack());
  mmGoForward->setEnabled(CanGoForward());
  sbGoBack->setEnabled(mmGoBack->isEnabled());
  sbGoForward->setEnabled(mmGoForward->isEnabled());
  sbStop->setEnabled(mmStop->isEnabled());
  sbRefresh->setEnabled(mmRefresh->isEnabled());
  sbGoHome->setEnabled(mmGoHome->isEnabled());
}

QString ContestBrowserWindow::PageText() const { return pageView->toPlainText(); }

void ContestBrowserWindow::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Escape:
      reject();
      return;
    case Qt::Key_F1:
      if (ShowHelp) ShowHelp();
      return;
    default:
      // Typed characters go nowhere once the window is closing.
      if (result() != 0 && !isVisible()) return;
      QDialog::keyPressEvent(event);
  }
}

}  // namespace pm
