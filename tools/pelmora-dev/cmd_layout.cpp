// layout [CLASS [OPTIONS]...] [--size WxH] [--texts] [--data DIR]: shows the
// windows of `shot` on an offscreen screen of the given size and reports what
// a pupil would see cut or covered: a text wider or taller than its control,
// a title the title bar shortens, a text the window paints (or draws in a
// picture it shows) cut, crossed by a frame, over another or covered,
// visible siblings on top of each other, a child reaching outside its parent.
//
// One class (with the options its shot takes, e.g. `layout MainWindow.rest --rest
// map`) is checked in this process; several classes, or none (every class and
// the states listed below), are checked one per child process, so that every
// window starts from a fresh program and its own copy of the program folder.#include <unistd.h>

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QSizeGrip>
#include <QStackedWidget>
#include <QStatusBar>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>
#include <QThread>
#include <QToolButton>
#include <QTreeView>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <set>

#include "Command.h"
#include "LayoutCheck.h"
#include "OffscreenScreen.h"
#include "PaintRecorder.h"
#include "WindowNames.h"
#include "app/MainWindow.h"
#include "foundation/datastore/DataFileStore.h"
#include "foundation/platform/BoxText.h"
#include "foundation/platform/Messages.h"
#include "foundation/platform/PelmoraApplication.h"
#include "foundation/text/Cp932.h"
#include "rewards/MainRewards.h"
#include "rewards/panel/ItemsPage.h"
#include "rewards/title/TitleAnimation.h"
#include "settings/SettingsFile.h"
#include "settings/window/SamplePictures.h"
#include "trip/MascotRemarks.h"
#include "trip/TripNews.h"

namespace pmdev_layout {

// ---------------------------------------------------------------------------
// Running

bool ParseSize(const std::string& text, int& width, int& height) {
  const QRegularExpressionMatch m =
      QRegularExpression(QStringLiteral("^(\\d{3,5})x(\\d{3,5})$")).match(QString::fromStdString(text));
  if (!m.hasMatch()) return false;
  width = m.captured(1).toInt();
  height = m.captured(2).toInt();
  return true;
}

bool CopyFolder(const QString& from, const QString& to) {
  QDir().mkpath(to);
  QDirIterator it(from, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
  const QDir base(from);
  while (it.hasNext()) {
    const QString path = it.next();
    const QString target = to + QLatin1Char('/') + base.relativeFilePath(path);
    if (it.fileInfo().isDir()) {
      if (!QDir().mkpath(target)) return false;
    } else if (!QFile::copy(path, target)) {
      return false;
    }
  }
  return true;
}

// The options of the command line that belong to the window's shot (all but
// layout's own).
QStringList ShotWords(const std::vector<std::string>& words) {
  QStringList out;
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::string& w = words[i];
    if (w == "--texts" || w == "--sjis") continue;
    if (w == "--size" || w == "--data" || w == "--palette") {
      ++i;
      continue;
    }
    if (w.rfind("--size=", 0) == 0 || w.rfind("--data=", 0) == 0 || w.rfind("--palette=", 0) == 0) continue;
    out << QString::fromStdString(w);
  }
  return out;
}

// A program folder as installed: its settings file is the data folder's
// marker, which the windows check before they write.
void CompleteProgramFolder(const QString& folder) { pmdev::MakeScratchProgramFolder(folder.toStdString()); }

// One window (with the options of its shot) in this process.
int CheckInProcess(const QString& className, const QString& target, const QString& dataCopy, bool texts) {
  auto it = pmdev::Windows().find(pmdev::ShotKeyOf(className.toStdString()));
  if (it == pmdev::Windows().end()) {
    std::cerr << "pelmora-dev layout: unknown window class " << className.toStdString() << "\n";
    return 2;
  }
  // A box waits for no answer here: its text goes to standard error.
  pm::MessageTestHook boxes;
  QWidget* made = it->second(dataCopy.toStdString());
  for (const std::string& text : boxes.texts()) std::cerr << "box: " << text << "\n";
  boxes.clear();
  if (!made) {
    std::cerr << "pelmora-dev layout: " << className.toStdString() << " could not be created\n";
    return 1;
  }
  made->show();
  QApplication::processEvents();
  QApplication::processEvents();
  for (const std::string& text : boxes.texts()) std::cerr << "box: " << text << "\n";
  // The window itself first, then every other window it shows.
  QList<QWidget*> windows{made};
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w != made && w->isVisible() && !qobject_cast<QMenu*>(w) && w->windowType() != Qt::ToolTip &&
        w->windowType() != Qt::Popup)
      windows << w;
  int findings = 0;
  for (QWidget* w : windows) {
    findings += CheckWindowLayout(w, w == made ? target : target + QLatin1Char(':') + NameOf(w), texts);
  }
  std::cout << "checked=" << windows.size() << " findings=" << findings << std::endl;
  return 0;
}

struct Target {
  QString name;      // as printed
  QStringList args;  // class and options
};

int RunTargets(const std::vector<Target>& targets, const QString& size, const QString& palette,
               const QString& data, bool texts) {
  const QString self = QCoreApplication::applicationFilePath();
  struct Child {
    std::unique_ptr<QProcess> process;
  };
  const int parallel = std::clamp(QThread::idealThreadCount() / 2, 1, 4);
  std::vector<Child> children(targets.size());
  std::vector<QString> outputs(targets.size());
  std::vector<int> counts(targets.size(), -1);
  std::vector<int> checked(targets.size(), 0);
  std::size_t next = 0;
  std::size_t done = 0;
  std::vector<std::size_t> running;
  auto start = [&](std::size_t i) {
    Child& c = children[i];
    c.process = std::make_unique<QProcess>();
    QStringList args{QStringLiteral("layout")};
    args << targets[i].args << QStringLiteral("--size") << size << QStringLiteral("--palette") << palette;
    // The folder goes by the environment: some shots have a --data of
    // their own.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PELMORA_LAYOUT_DATA"), data);
    c.process->setProcessEnvironment(env);
    if (texts) args << QStringLiteral("--texts");
    c.process->start(self, args);
    running.push_back(i);
  };
  while (done < targets.size()) {
    while (running.size() < static_cast<std::size_t>(parallel) && next < targets.size()) start(next++);
    const std::size_t i = running.front();
    running.erase(running.begin());
    QProcess& p = *children[i].process;
    const bool finished = p.waitForFinished(100000);
    if (!finished) p.kill(), p.waitForFinished(5000);
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    const QString err = QString::fromUtf8(p.readAllStandardError());
    QStringList lines = out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    const QRegularExpression summary(QStringLiteral("^checked=(\\d+) findings=(\\d+)$"));
    QString kept;
    for (const QString& line : lines) {
      const QRegularExpressionMatch m = summary.match(line);
      if (m.hasMatch()) {
        checked[i] = m.captured(1).toInt();
        counts[i] = m.captured(2).toInt();
      } else {
        kept += line + QLatin1Char('\n');
      }
    }
    if (counts[i] < 0) {
      QString why = !finished ? QStringLiteral("did not finish")
                              : QStringLiteral("ended with code %1").arg(p.exitCode());
      const QStringList errLines = err.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
      if (!errLines.isEmpty()) why += QStringLiteral(": ") + errLines.last();
      kept += targets[i].name + QStringLiteral("\t-\tfailed: the window could not be shown (") + why +
              QStringLiteral(")\n");
      counts[i] = 1;
    }
    outputs[i] = kept;
    children[i] = Child{};
    ++done;
  }
  int total = 0;
  int windows = 0;
  for (std::size_t i = 0; i < targets.size(); ++i) {
    std::cout << outputs[i].toStdString();
    total += counts[i];
    windows += checked[i];
  }
  std::cout << "checked=" << windows << " findings=" << total << std::endl;
  return 0;
}

// The words after `layout` as given (the order tells which options belong to
// which class).
std::vector<std::string> CommandWords() {
  std::vector<std::string> words;
  QFile cmdline(QStringLiteral("/proc/self/cmdline"));
  if (cmdline.open(QIODevice::ReadOnly)) {
    const QList<QByteArray> all = cmdline.readAll().split('\0');
    for (qsizetype i = 2; i < all.size(); ++i)
      if (!(i == all.size() - 1 && all[i].isEmpty())) words.push_back(all[i].toStdString());
  }
  return words;
}

int RunLayout(const pmdev::Args& args) {
  const std::vector<std::string> words = CommandWords();
  const bool texts = args.has("texts");
  const std::string sizeText = args.get("size", "1280x800");
  int width = 0;
  int height = 0;
  if (!ParseSize(sizeText, width, height))
    throw pmdev::UsageError("--size must be WIDTHxHEIGHT, e.g. 1280x800");
  const std::string palette = args.get("palette", "light");
  if (palette != "light" && palette != "dark") throw pmdev::UsageError("--palette must be light or dark");
  QString data = QString::fromStdString(args.get("data"));
  if (data.isEmpty()) data = qEnvironmentVariable("PELMORA_LAYOUT_DATA");
  if (!data.isEmpty() && !QFileInfo(data).isDir())
    throw pmdev::UsageError("--data must be a folder: " + args.get("data"));

  // Every class named, each with the option words that follow it.
  std::vector<Target> targets;
  const QStringList shotWords = ShotWords(words);
  // A word after an option that takes a value is that value; any other word
  // that is no option names the next window.
  auto takesValue = [](const QString& option) {
    return option.startsWith(QLatin1String("--")) && !option.contains(QLatin1Char('=')) &&
           option != QLatin1String("--records");
  };
  for (const QString& w : shotWords) {
    if (!w.startsWith(QLatin1String("--")) && (targets.empty() || !takesValue(targets.back().args.last()))) {
      targets.push_back({w, {w}});
    } else if (!w.startsWith(QLatin1String("--")) && !targets.empty()) {
      targets.back().args << w;  // the value of the option before
    } else if (!targets.empty()) {
      targets.back().args << w;
    } else {
      throw pmdev::UsageError("an option of a window needs its CLASS first: " + w.toStdString());
    }
  }
  for (Target& t : targets) {
    t.args.front() = QString::fromStdString(pmdev::ShotKeyOf(t.args.front().toStdString()));
    t.name = t.args.join(QLatin1Char(' '));
    if (!pmdev::Windows().count(t.args.front().toStdString())) {
      std::cerr << "pelmora-dev layout: unknown window class " << t.args.front().toStdString() << "; known:";
      for (const auto& [known, factory] : pmdev::Windows()) std::cerr << " " << known;
      std::cerr << "\n";
      return 2;
    }
  }

  // The screen: an offscreen one of the size asked for.
  pmdev::OffscreenScreen screen;
  if (!screen.Use(width, height))
    std::cerr << "pelmora-dev layout: --size applies to the offscreen platform only; the screen of "
              << qEnvironmentVariable("QT_QPA_PLATFORM").toStdString() << " is used\n";
  int qtArgc = 1;
  static char name[] = "pelmora-dev";
  char* qtArgv[] = {name, nullptr};
  QApplication app(qtArgc, qtArgv);
  // The desktop's theme, then the program's start over it.
  if (palette == "dark") {
    QApplication::setPalette(DarkDesktopPalette());
    QApplication::setFont(QFont(QStringLiteral("Sans"), 10));
  }
  pm::SetUpProgramFonts();
  pm::SetUpProgramLook();
  pm::LoadJapaneseTranslations();

  if (targets.size() == 1) {
    // A window that waits on something never shown ends the check.
    ::alarm(90);
    // The program folder the window may write to is a copy.
    QTemporaryDir copy;
    const QString folder = copy.path() + QStringLiteral("/folder");
    if (!data.isEmpty() ? !CopyFolder(data, folder) : !QDir().mkpath(folder)) {
      std::cerr << "pelmora-dev layout: cannot copy " << data.toStdString() << "\n";
      return 1;
    }
    CompleteProgramFolder(folder);
    QDir::setCurrent(folder);
    const int status = CheckInProcess(targets.front().args.front(), targets.front().name, folder, texts);
    // The windows may hold timers and threads of their own: the process ends
    // here without tearing them down one by one.
    std::cout.flush();
    std::cerr.flush();
    QDir::setCurrent(QDir::tempPath());
    copy.remove();
    std::_Exit(status);
  }
  if (targets.empty()) {
    for (const auto& [className, factory] : pmdev::Windows()) {
      const QString c = QString::fromStdString(className);
      targets.push_back({c, {c}});
    }
    for (const QStringList& state : ExtraStates()) targets.push_back({state.join(QLatin1Char(' ')), state});
    for (const QStringList& state : TextStates()) targets.push_back({state.join(QLatin1Char(' ')), state});
  }
  return RunTargets(targets, QString::fromStdString(sizeText), QString::fromStdString(palette), data, texts);
}

}  // namespace pmdev_layout

// The options after a CLASS are those of its shot (see `shot`).
PELMORA_DEV_COMMAND(
    "layout",
    "layout [CLASS [SHOT OPTIONS]]... [--size WxH] [--palette light|dark] [--texts] [--data DIR], the shot options "
    "being [--player NAME] [--year I] [--test FILE] "
    "[--mode check|practice|checkpractice|test] [--records] [--rest PAGE] [--guide N] "
    "[--page NAME] [--kind N] [--file FILE] [--editor FILE] [--url URL] [--seed S] [--ticks N] "
    "[--place N] [--code C] [--story departure|return] [--days D] [--treasures K] "
    "[--arrival NAMES/DAYS/PLACE] [--frames N] [--scene NAME] [--start ITEM] "
    "[--attack-data 0|1] [--time I] [--control C] [--enabled BITS] [--outcome N] [--wins W] "
    "[--losses L] [--asked A] [--right R] [--finished new|best|plain] [--option I]",
    "shows each window of `shot` (every class and state without CLASS) on a WxH screen "
    "(1280x800) under the desktop's light or dark palette and prints one line per text cut "
    "or too faint, title shortened, drawn text cut, crossed, over another or covered, balloon "
    "over a count, sibling overlapped or child outside its parent, then checked=N "
    "findings=M; --texts prints every visible text",
    pmdev::AppKind::None, {"texts", "records"},
    [](pmdev::Args& args) { return pmdev_layout::RunLayout(args); });
