// The built-in browser driven as a player would, against the stand-in
// service's pages on loopback.
#include <QAction>
#include <QApplication>
#include <QDeadlineTimer>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include "StandInServer.h"
#include "StandInService.h"
#include "contest/browser/ContestBrowserWindow.h"

using namespace pm;

namespace {

// Waits by running the event loop in short slices, since the window's loading only moves on while
// events are handled. The condition is tested before the deadline, so one that already holds
// returns at once and one met in the last slice still counts.
bool RunUntil(const std::function<bool()>& done, int capMs = 20000) {
  const QDeadlineTimer cap(capMs);
  while (!done()) {
    if (cap.hasExpired()) return false;
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
  }
  return true;
}

// Members are built in this order and destroyed in reverse: the service needs the folder's path
// and the server needs the service. Port 0 asks for any free port, so Address has to read the real
// one back from the server.
struct Site {
  QTemporaryDir dir;
  pmws::StandInService service{dir.path()};
  pmws::StandInServer server{service, pmws::StandInMode::Normal};
  Site() { server.Listen(0); }
  std::string Address(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(server.Port()) + path;
  }
};

// Owns one browser window, already shown and active once constructed. The first page loads from
// the values set here without a further call, so they are set before show(). DialogShown captures
// this, so a Browser must stay where it was built.
struct Browser {
  std::unique_ptr<ContestBrowserWindow> w = std::make_unique<ContestBrowserWindow>();
  int shown = 0;
  Browser(const std::string& address, int h, const std::string& id, const QString& title) {
    w->StartAddress = address;
    w->H = h;
    w->IdText = id;
    w->Title = title;
    w->DialogShown = [this](QWidget*) {
      ++shown;
      return true;
    };
    w->show();
    // Keyboard focus and the key clicks of OpenLink depend on the window being the active one.
    QApplication::setActiveWindow(w.get());
  }
  // Runs an action and waits for the page it loads.
  bool Loads(const std::function<void()>& action) {
    // The count is taken before the action, so a page that completes during the action is not
    // missed. An earlier load must have ended first, or its completion would be taken for the new
    // page.
    const int before = w->PagesCompleted();
    action();
    return RunUntil([&] { return w->PagesCompleted() > before; });
  }
  // Moves the keyboard to the page's n-th link (from 1) and opens it.
  bool OpenLink(int n) {
    return Loads([&] {
      // Ctrl+Home puts the cursor at the top, so that Tab counts from the first link and not from
      // wherever the last visit left it: n = 2 means two Tabs, then Return.
      w->pageView->setFocus();
      QTest::keyClick(w->pageView, Qt::Key_Home, Qt::ControlModifier);
      for (int i = 0; i < n; ++i) QTest::keyClick(w->pageView, Qt::Key_Tab);
      QTest::keyClick(w->pageView, Qt::Key_Return);
    });
  }
  // Leaves the query out, so pages compare equal whatever h and id were added.
  QString Path() const { return w->CurrentUrl().path(); }
};

}  // namespace

// QTest runs each private slot as a test of its own. Where a Site is used it is declared before
// the Browser, so the window is gone before the server it talks to.
class BrowserWindow : public QObject {
  Q_OBJECT
 private slots:
  void theTopPageOpensWithItsTitleAndTheMiddleSizeMarked() {
    Site site;
    Browser b(site.Address("/index.html"), 3, "S1", QStringLiteral("ぺるもらランド"));
    // The caption comes from the given title and is there before any page has arrived.
    QCOMPARE(b.w->windowTitle(), QStringLiteral("ぺるもらランド"));
    QCOMPARE(b.shown, 1);
    QVERIFY(RunUntil([&] { return b.w->PagesCompleted() == 1; }));
    QCOMPARE(b.Path(), QStringLiteral("/index.html"));
    QCOMPARE(b.w->PageTitle(), QStringLiteral("ぺるもらランド"));
    QCOMPARE(b.w->PageText().section(QLatin1Char('\n'), 0, 0), QStringLiteral("ぺるもらランド"));
    // The first page marks the item of the current level, "中".
    QVERIFY(b.w->FontSizeItems[2]->isChecked());
    QCOMPARE(b.w->ZoomLevel(), 2);
    QVERIFY(b.w->pageView->hasFocus());
    // Idle: refresh and home usable, stop not; nowhere to go back or forward.
    QVERIFY(!b.w->mmStop->isEnabled() && !b.w->sbStop->isEnabled());
    QVERIFY(b.w->mmRefresh->isEnabled() && b.w->sbRefresh->isEnabled());
    QVERIFY(b.w->mmGoHome->isEnabled() && b.w->sbGoHome->isEnabled());
    QVERIFY(!b.w->mmGoBack->isEnabled() && !b.w->sbGoBack->isEnabled());
    QVERIFY(!b.w->mmGoForward->isEnabled() && !b.w->sbGoForward->isEnabled());
  }

  void backAndForwardWalkThePagesVisited() {
    Site site;
    Browser b(site.Address("/index.html"), 0, "", QStringLiteral("ぺるもらランド"));
    QVERIFY(RunUntil([&] { return b.w->PagesCompleted() == 1; }));
    QVERIFY(b.OpenLink(2));
    QCOMPARE(b.Path(), QStringLiteral("/room3/index.php"));
    QCOMPARE(b.w->PageTitle(), QStringLiteral("ぺるもらランド｜全国大会"));
    QVERIFY(b.OpenLink(3));
    QCOMPARE(b.Path(), QStringLiteral("/room3/ranking_1.cgi"));
    QVERIFY(b.w->sbGoBack->isEnabled() && !b.w->sbGoForward->isEnabled());

    QVERIFY(b.Loads([&] { b.w->sbGoBack->click(); }));
    QCOMPARE(b.Path(), QStringLiteral("/room3/index.php"));
    QVERIFY(b.Loads([&] { b.w->mmGoBack->trigger(); }));
    QCOMPARE(b.Path(), QStringLiteral("/index.html"));
    // Two steps back from the third page reach the first entry, so back goes off while forward
    // opens up.
    QVERIFY(!b.w->sbGoBack->isEnabled() && b.w->sbGoForward->isEnabled());
    QVERIFY(b.Loads([&] { b.w->sbGoForward->click(); }));
    QCOMPARE(b.Path(), QStringLiteral("/room3/index.php"));
    QVERIFY(b.w->sbGoBack->isEnabled() && b.w->sbGoForward->isEnabled());

    // A new page from the middle drops the pages ahead.
    QVERIFY(b.OpenLink(1));
    QCOMPARE(b.Path(), QStringLiteral("/index.html"));
    // The visits are now index.html, room3/index.php, index.html. The ranking page that lay ahead
    // is gone, and the known address was added as a new last entry.
    QVERIFY(!b.w->mmGoForward->isEnabled());
  }

  void homeMakesTheStartAddressAgain() {
    Site site;
    Browser b(site.Address("/room3/index.php"), 4, "S&1", QStringLiteral("ぺるもらランド｜全国大会"));
    QVERIFY(RunUntil([&] { return b.w->PagesCompleted() == 1; }));
    const QUrl start = b.w->CurrentUrl();
    // The "&" of the id must arrive as %26, or it would split the query. FullyEncoded is needed to
    // see the escape.
    QCOMPARE(start.query(QUrl::FullyEncoded), QStringLiteral("h=4&id=S%261"));
    QVERIFY(b.OpenLink(1));
    QVERIFY(b.Loads([&] { b.w->sbGoHome->click(); }));
    // Home builds the address from the start values again, h and id included, and refresh leaves
    // it unchanged.
    QCOMPARE(b.w->CurrentUrl(), start);
    QVERIFY(b.Loads([&] { b.w->mmRefresh->trigger(); }));
    QCOMPARE(b.w->CurrentUrl(), start);
  }

  void aFontSizeItemSetsTheLevelAndIsChecked() {
    Site site;
    Browser b(site.Address("/index.html"), 0, "", {});
    QVERIFY(RunUntil([&] { return b.w->PagesCompleted() == 1; }));
    // No title given: the window keeps its own caption.
    QCOMPARE(b.w->windowTitle(), QStringLiteral("ぺるもっとブラウザ"));
    const qreal middle = b.w->pageView->font().pointSizeF();
    const QStringList captions = {"最大", "大", "中", "小", "最小"};
    // Items run from the largest size to the smallest while levels run upwards, so level = 4 -
    // index: item 0 gives level 4, item 4 gives level 0.
    for (int i = 0; i < 5; ++i) QCOMPARE(b.w->FontSizeItems[i]->text(), captions[i]);
    b.w->FontSizeItems[0]->trigger();
    QCOMPARE(b.w->ZoomLevel(), 4);
    QVERIFY(b.w->FontSizeItems[0]->isChecked() && !b.w->FontSizeItems[2]->isChecked());
    // Sizes are compared with the middle one only, since the actual point size depends on the
    // system's font.
    QVERIFY(b.w->pageView->font().pointSizeF() > middle);
    b.w->FontSizeItems[4]->trigger();
    QCOMPARE(b.w->ZoomLevel(), 0);
    QVERIFY(b.w->pageView->font().pointSizeF() < middle);
    // Another page keeps the chosen size.
    QVERIFY(b.OpenLink(2));
    QVERIFY(b.w->FontSizeItems[4]->isChecked());
  }

  void aSilentServiceKeepsTheWindowBusyUntilStopped() {
    Site site;
    site.server.SetMode(pmws::StandInMode::Silent);
    Browser b(site.Address("/index.html"), 0, "", QStringLiteral("ぺるもらランド"));
    // No page will complete in this mode, so the test waits for the request to reach the server
    // instead.
    QVERIFY(RunUntil([&] { return site.server.RequestCount() == 1; }));
    QVERIFY(b.w->Busy());
    QVERIFY(b.w->mmStop->isEnabled() && b.w->sbStop->isEnabled());
    QVERIFY(!b.w->mmRefresh->isEnabled() && !b.w->mmGoHome->isEnabled() && !b.w->sbGoHome->isEnabled());
    b.w->sbStop->click();
    // No events run between the click and this check: stopping ends the busy state at once.
    QVERIFY(!b.w->Busy());
    QVERIFY(!b.w->sbStop->isEnabled() && b.w->sbRefresh->isEnabled() && b.w->sbGoHome->isEnabled());
  }

  void aMissingPageShowsTheServicesAnswer() {
    Site site;
    site.server.SetMode(pmws::StandInMode::NotFound);
    Browser b(site.Address("/index.html"), 0, "", QStringLiteral("ぺるもらランド"));
    // An HTTP error with a body still counts as a completed page, and its own title is read like
    // that of any other.
    QVERIFY(RunUntil([&] { return b.w->PagesCompleted() == 1; }));
    QCOMPARE(b.w->PageTitle(), QStringLiteral("404 Not Found"));
    QVERIFY(b.w->PageText().contains(QStringLiteral("Not Found")));
  }

  void anUnreachableServiceGivesAPageSayingSo() {
    // Nothing is expected to listen on port 1, so the connection fails without a server. The
    // window's own error page raises the same count.
    Browser b("http://127.0.0.1:1/index.html", 0, "", QStringLiteral("ぺるもらランド"));
    QVERIFY(RunUntil([&] { return b.w->PagesCompleted() == 1; }));
    QVERIFY(b.w->PageText().startsWith(QStringLiteral("このページは表示できません")));
    QVERIFY(!b.w->Busy());
  }

  void escapeClosesTheWindow() {
    Site site;
    Browser b(site.Address("/index.html"), 0, "", QStringLiteral("ぺるもらランド"));
    QVERIFY(RunUntil([&] { return b.w->PagesCompleted() == 1; }));
    QTest::keyClick(b.w.get(), Qt::Key_Escape);
    // Escape hides the dialog within the key event, so no wait is needed.
    QVERIFY(!b.w->isVisible());
    QCOMPARE(b.w->result(), int(QDialog::Rejected));
  }
};

// The Q_OBJECT class is defined in this source file, so moc's output has to be included after it.
QTEST_MAIN(BrowserWindow)
#include "BrowserWindow.moc"
