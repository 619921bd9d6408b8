#include "foundation/platform/FirstPaintQuit.h"

#include <malloc.h>
#include <sys/resource.h>

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "foundation/platform/ScreenFit.h"

namespace pm {

namespace {
const QEvent::Type kQuitNow = static_cast<QEvent::Type>(QEvent::User + 0x5051);

// The value in kB of a "Name:   N kB" line of a /proc file, 0 when missing.
long ProcValue(const char* file, const std::string& name) {
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line))
    if (line.compare(0, name.size(), name) == 0 && line.size() > name.size() && line[name.size()] == ':')
      return std::strtol(line.c_str() + name.size() + 1, nullptr, 10);
  return 0;
}

// Rounds of the program's own event loop after the paint: the paint's own
// deferred work runs from a timer queued at the paint, and what that work
// queues in turn gets a few more rounds. A round inside a loop that work
// runs while it waits (a download, a box) does not count: the work that
// waits is not done yet.
constexpr int kRoundsAfterPaint = 4;
}  // namespace

void FirstPaintQuit::WatchIfAsked(QWidget& window) {
  const bool afterStart = qEnvironmentVariableIsSet("PELMORA_QUIT_AFTER_START");
  if (!afterStart && !qEnvironmentVariableIsSet("PELMORA_QUIT_AT_FIRST_PAINT")) return;
  auto* watch = new FirstPaintQuit(&window);
  watch->afterStart_ = afterStart;
  window.installEventFilter(watch);
}

bool FirstPaintQuit::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Paint) {
    watched->removeEventFilter(this);
    if (afterStart_) {
      QTimer::singleShot(0, this, [this] { ReportAfterStart(kRoundsAfterPaint); });
      return false;
    }
    // Said on the standard output, so that a script can tell this end from
    // a start that never reached the window (a refused settings file ends
    // with status 0 too).
    const auto* window = qobject_cast<const QWidget*>(watched);
    std::printf("first paint: %s\n", window ? qPrintable(window->windowTitle()) : "");
    // Once the window and its children are painted and shown: ahead of what
    // the paint itself posted (the work a program leaves until after its
    // first paint), which is not part of the measure.
    QCoreApplication::postEvent(this, new QEvent(kQuitNow), Qt::HighEventPriority);
  }
  return false;
}

void FirstPaintQuit::ReportAfterStart(int roundsLeft) {
  const bool nested = QThread::currentThread()->loopLevel() > 1;
  if (roundsLeft > 0 || nested) {
    // While the work waits, looked at again now and then: turning at once
    // would add the turning to the processor time measured.
    const int next = nested ? roundsLeft : roundsLeft - 1;
    QTimer::singleShot(nested ? 10 : 0, this, [this, next] { ReportAfterStart(next); });
    return;
  }
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const long cpuMs = (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000L +
                     (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000L;
  const struct mallinfo2 heap = mallinfo2();
  const long heapKb = static_cast<long>((heap.uordblks + heap.hblkhd) / 1024);
  const long privateKb = ProcValue("/proc/self/smaps_rollup", "Private_Dirty");
  const long threads = ProcValue("/proc/self/status", "Threads");
  // The toolkit's pool threads drew pictures of the start and end by
  // themselves after half a minute without work.
  long pooled = 0;
  for (const QString& task :
       QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
    QFile comm(QStringLiteral("/proc/self/task/") + task + QStringLiteral("/comm"));
    if (comm.open(QIODevice::ReadOnly) && comm.readAll().trimmed() == "Thread (pooled)") ++pooled;
  }
  std::printf("after start: cpu_ms=%ld heap_kb=%ld private_kb=%ld threads=%ld pooled=%ld\n", cpuMs, heapKb,
              privateKb, threads, pooled);
  // Where the window stands in the room the desktop leaves it, in logical
  // pixels, and at which scale (a Wayland program knows no position: 0, 0).
  if (const auto* window = qobject_cast<const QWidget*>(parent())) {
    const QRect frame = window->frameGeometry();
    const QRect work = WorkArea(window->screen());
    std::printf("window: frame=%dx%d+%d+%d work=%dx%d+%d+%d scale=%.2f\n", frame.width(), frame.height(),
                frame.x(), frame.y(), work.width(), work.height(), work.x(), work.y(),
                window->devicePixelRatioF());
  }
  std::fflush(nullptr);
  std::_Exit(0);
}

bool FirstPaintQuit::event(QEvent* event) {
  if (event->type() != kQuitNow) return QObject::event(event);
  // At once: neither that later work nor the shut-down are measured.
  std::fflush(nullptr);
  std::_Exit(0);
}

}  // namespace pm
