// Process entry: the splash first, then one running copy, the main window,
// and the start-up windows when the settings were accepted (made right
// after the main window's first paint).
#include <QThread>
#include <QThreadPool>
#include <QTimer>
#include <cstdio>

#include "app/MainWindow.h"
#include "app/OneCopyGuard.h"
#include "app/ProgramInfo.h"
#include "app/SplashScreen.h"
#include "app/StartupWindows.h"
#include "foundation/platform/FirstPaintQuit.h"
#include "foundation/platform/LargePageHeap.h"
#include "foundation/platform/PelmoraApplication.h"
#include "foundation/platform/ScreenFit.h"

int main(int argc, char** argv) {
  // --version and --help are answered without a display.
  if (const auto info = pm::ProgramInfoText(argc, argv)) {
    std::fputs(info->c_str(), stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
  }
  // Before the first picture is made.
  pm::UseLargePagesForTheHeap();
  // Beside the toolkit's set-up and the splash, which use no font.
  pm::LoadFontConfigurationAhead();
  pm::PelmoraApplication app(argc, argv, pm::PelmoraApplication::Fonts::SetUpByCaller);
  // The windows fit the screen whatever scale the desktop asks for.
  pm::FitScaleToScreen();
  // The toolkit draws big pictures with a pool of helper threads, one per
  // core, made at the first such picture. Until the main window has been
  // painted one helper does: making the others costs the start more than
  // they save on its few pictures. The pool gets every core afterwards.
  // That helper ends as soon as it has no more work: the start draws its
  // big pictures at a few moments only, and a helper waiting for more would
  // sit idle for half a minute after the start. Once the start is done the
  // helpers wait as long as the toolkit has them wait, for the pictures of
  // the program's use.
  QThreadPool::globalInstance()->setMaxThreadCount(1);
  const int helperWait = QThreadPool::globalInstance()->expiryTimeout();
  QThreadPool::globalInstance()->setExpiryTimeout(0);
  const auto fullThreadPool = [] {
    QThreadPool::globalInstance()->setMaxThreadCount(QThread::idealThreadCount());
  };
  const auto startDone = [helperWait] { QThreadPool::globalInstance()->setExpiryTimeout(helperWait); };

  // The splash is on the screen before anything else happens.
  auto* splash = new pm::SplashScreen(pm::SplashScreen::Kind::Start);
  splash->show();
  splash->repaint();
  QApplication::processEvents();

  // A second copy ends at once, without a message. The lock goes with the
  // windows, before the application object and the process's own end.
  pm::OneCopyGuard guard;
  if (!guard.Acquire()) return 0;
  // The window is the first to measure text; by now the fonts' helper has
  // mostly read the font configuration and asked the toolkit which font
  // names are installed, beside the toolkit's set-up and the splash.
  pm::SetUpProgramFonts();

  // No display name: the platform would append it to every window caption
  // ("ぺるもら - Server — ぺるもら"); the main window sets its caption itself.
  QApplication::setApplicationName(QStringLiteral("ぺるもら"));

  pm::StartOptions options = pm::StartOptions::FromCommandLine(QCoreApplication::arguments());
  // Pictures and pages the first paint does not show are made after it.
  options.paintFirst = true;
  pm::MainWindow form(std::move(options));
  if (!form.State().StartupFlag) {
    // The settings were refused (the box has been shown): no window opens.
    delete pm::SplashWindow;
    return 0;
  }
  // The further windows are not needed for the main window's first paint:
  // they are made right after it, in their order, before the first
  // showing's remaining steps. <F4> on the splash answered Yes: they are
  // made at once, and the loop ends as soon as it starts.
  std::unique_ptr<pm::StartupWindowSet> windows;
  if (pm::SplashScreen::QuitRequested()) {
    fullThreadPool();
    form.RunHeldBackWork();
    windows = pm::CreateStartupWindows(form);
    QTimer::singleShot(0, &app, &QCoreApplication::quit);
  } else {
    form.DeferStartupAfterFirstPaint([&windows, &form, fullThreadPool, startDone] {
      fullThreadPool();
      windows = pm::CreateStartupWindows(form);
      // After the first showing's last steps, which follow this.
      QTimer::singleShot(0, startDone);
    });
  }
  pm::FirstPaintQuit::WatchIfAsked(form);
  form.show();
  const int status = app.exec();
  windows.reset();
  return status;
}
