#include "foundation/platform/ScreenFit.h"

#include <unistd.h>

#include <QEventLoop>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace pm {
namespace {

// Set for the program started anew at the fitting scale, which keeps it.
const char* const kFittedMark = "PELMORA_SCALE_FITTED";

std::optional<QRect>& MeasuredWorkArea() {
  static std::optional<QRect> area;
  return area;
}

// Wayland gives a program no work area: the toolkit's available area is the
// whole screen, panels included.
bool PlatformKnowsWorkArea() { return !QGuiApplication::platformName().startsWith(QLatin1String("wayland")); }

// The size the desktop gives a maximised window on `screen`; none when it
// does not maximise it, or does not answer within two seconds. The window
// has nothing to show and is never drawn.
std::optional<QRect> MeasureMaximisedArea(QScreen* screen) {
  QWindow probe(screen);
  probe.setFlags(Qt::Window | Qt::FramelessWindowHint);
  probe.resize(64, 64);
  QEventLoop loop;
  QTimer timeout;
  timeout.setSingleShot(true);
  QObject::connect(&timeout, &QTimer::timeout, &loop, &QEventLoop::quit);
  const auto answered = [&probe, &loop] {
    if (probe.width() != 64 || probe.height() != 64) loop.quit();
  };
  QObject::connect(&probe, &QWindow::widthChanged, &loop, answered);
  QObject::connect(&probe, &QWindow::heightChanged, &loop, answered);
  // A desktop that does not maximise answers with a plain window.
  QObject::connect(&probe, &QWindow::windowStateChanged, &loop, [&loop](Qt::WindowState state) {
    if (state != Qt::WindowMaximized) loop.quit();
  });
  probe.showMaximized();
  timeout.start(2000);
  if (probe.width() == 64 && probe.height() == 64) loop.exec();
  const QSize size = probe.size();
  probe.hide();
  if (size == QSize(64, 64) || size.isEmpty()) return std::nullopt;
  return QRect(screen->geometry().topLeft(), size);
}

// The program's arguments as it was started with them (the toolkit has taken
// its own out of argv by now).
std::vector<std::string> StartArguments() {
  std::ifstream in("/proc/self/cmdline", std::ios::binary);
  const std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<std::string> args;
  std::size_t from = 0;
  while (from < all.size()) {
    const std::size_t end = all.find('\0', from);
    args.push_back(all.substr(from, end == std::string::npos ? std::string::npos : end - from));
    if (end == std::string::npos) break;
    from = end + 1;
  }
  return args;
}

}  // namespace

double FittingScale(double scale, int freeDeviceWidth, int freeDeviceHeight) {
  // A desktop that asks for less than the laid-out size keeps its choice.
  if (scale <= 1.0) return scale;
  const double fit = std::min(static_cast<double>(freeDeviceWidth) / kLaidOutWidth,
                              static_cast<double>(freeDeviceHeight) / kLaidOutHeight);
  const double hundredths = std::floor(fit * 100.0 + 1e-9) / 100.0;
  return std::max(1.0, std::min(scale, hundredths));
}

QRect WorkArea(const QScreen* screen) {
  if (!screen) return {};
  if (const std::optional<QRect>& measured = MeasuredWorkArea(); measured && !PlatformKnowsWorkArea())
    return measured->intersected(screen->geometry());
  return screen->availableGeometry();
}

void FitScaleToScreen() {
  QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return;
  if (!PlatformKnowsWorkArea()) MeasuredWorkArea() = MeasureMaximisedArea(screen);
  if (qEnvironmentVariableIsSet(kFittedMark)) {
    // Started anew at the fitting scale: kept, and not handed on to the
    // programs this one starts.
    qunsetenv(kFittedMark);
    return;
  }
  const QRect area = WorkArea(screen);
  const double scale = screen->devicePixelRatio();
  const double fitting = FittingScale(scale, static_cast<int>(std::lround(area.width() * scale)),
                                      static_cast<int>(std::lround(area.height() * scale)));
  if (fitting >= scale - 0.005) return;
  // The toolkit multiplies QT_SCALE_FACTOR with the screen's own factor, and
  // reads it only when the application object is made.
  bool given = false;
  double global = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble(&given);
  if (!given || global <= 0) global = 1.0;
  const QByteArray before = qgetenv("QT_SCALE_FACTOR");
  const bool hadBefore = qEnvironmentVariableIsSet("QT_SCALE_FACTOR");
  qputenv("QT_SCALE_FACTOR", QByteArray::number(global * fitting / scale, 'f', 4));
  qputenv(kFittedMark, "1");
  std::vector<std::string> args = StartArguments();
  if (!args.empty()) {
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv("/proc/self/exe", argv.data());
  }
  // Not started anew: the program goes on at the desktop's scale.
  if (hadBefore)
    qputenv("QT_SCALE_FACTOR", before);
  else
    qunsetenv("QT_SCALE_FACTOR");
  qunsetenv(kFittedMark);
}

}  // namespace pm
