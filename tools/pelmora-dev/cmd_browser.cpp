// browser URL [--h N --id TEXT --title T]: the built-in browser on the
// offscreen platform. After the page has loaded, and after each step read
// from standard input (back, forward, home, refresh, size N with N the item
// position 0 "最大" … 4 "最小", link N for the page's N-th link), it prints
// url=, caption=, text= (the page's first text line) and, after a size,
// level= and checked= (the checked size item's caption).
#include <QCoreApplication>
#include <QEventLoop>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextDocument>
#include <sstream>

#include "Command.h"
#include "contest/browser/ContestBrowserWindow.h"

namespace {

using pmdev::Args;
using pmdev::UsageError;

bool WaitLoaded(pm::ContestBrowserWindow& w, int before) {
  for (int i = 0; i < 600 && w.PagesCompleted() == before; ++i)
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
  return w.PagesCompleted() > before;
}

// The address of the page's n-th link (from 0), resolved against the page.
QUrl LinkOf(pm::ContestBrowserWindow& w, int n) {
  int seen = 0;
  QString last;
  for (QTextBlock b = w.pageView->document()->begin(); b.isValid(); b = b.next()) {
    for (auto it = b.begin(); !it.atEnd(); ++it) {
      const QTextCharFormat f = it.fragment().charFormat();
      if (!f.isAnchor() || f.anchorHref().isEmpty() || f.anchorHref() == last) continue;
      last = f.anchorHref();
      if (seen++ == n) return w.pageView->document()->baseUrl().resolved(QUrl(last));
    }
  }
  return {};
}

int RunBrowser(Args& args) {
  pm::ContestBrowserWindow w;
  w.StartAddress = args.at(0);
  w.H = static_cast<int>(args.getInt("h", 0));
  w.IdText = args.get("id");
  w.Title = QString::fromStdString(args.get("title"));
  auto print = [&args](const std::string& line) {
    pmdev::WriteOutputLine(args, pmdev::EscapeControls(line));
  };
  auto report = [&] {
    print("url=" + w.CurrentUrl().toString(QUrl::FullyEncoded).toStdString());
    print("caption=" + w.windowTitle().toStdString());
    print("text=" + w.PageText().section(QLatin1Char('\n'), 0, 0).toStdString());
  };
  if (w.StartUrl().isEmpty()) throw UsageError("not an http or https address: " + w.StartAddress);
  int before = w.PagesCompleted();
  w.show();
  if (!WaitLoaded(w, before)) throw std::runtime_error("the page did not load");
  report();
  for (const std::string& line : pmdev::ReadInputLines(args)) {
    std::istringstream in(line);
    std::string verb;
    in >> verb;
    if (verb.empty() || verb.front() == '#') continue;
    before = w.PagesCompleted();
    bool loads = true;
    if (verb == "back") {
      loads = w.CanGoBack();
      w.GoBack();
    } else if (verb == "forward") {
      loads = w.CanGoForward();
      w.GoForward();
    } else if (verb == "home") {
      w.GoHome();
    } else if (verb == "refresh") {
      w.Refresh();
    } else if (verb == "link") {
      int n = 0;
      in >> n;
      const QUrl link = LinkOf(w, n);
      if (link.isEmpty()) throw UsageError("the page has no link " + std::to_string(n));
      w.Navigate(link);
    } else if (verb == "size") {
      int n = -1;
      in >> n;
      if (n < 0 || n > 4) throw UsageError("size 0..4");
      w.FontSizeItems[static_cast<std::size_t>(n)]->trigger();
      loads = false;
      print("level=" + std::to_string(w.ZoomLevel()));
      for (QAction* a : w.FontSizeItems)
        if (a->isChecked()) print("checked=" + a->text().toStdString());
      continue;
    } else {
      throw pmdev::UnknownWord("step", verb, {"back", "forward", "home", "refresh", "link", "size"});
    }
    if (loads && !WaitLoaded(w, before)) throw std::runtime_error("the page did not load");
    report();
  }
  return 0;
}

}  // namespace

PELMORA_DEV_COMMAND("browser", "browser URL [--h N --id TEXT --title T] < steps",
                    "the built-in browser: the page loaded and the steps back, forward, home, refresh, "
                    "link N, size N",
                    pmdev::AppKind::Gui, {}, RunBrowser);
