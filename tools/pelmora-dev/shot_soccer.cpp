// The soccer window for `shot`, as the hub's PlaySoccer makes it:
//   shot SoccerWindow OUT.png [--data DIR] [--seed S] [--ticks N] [--time I] [--control C]
// on the program folder DIR: its "画像と音声" pictures; the replays are
// written there too (without --data into a scratch folder).
// N loop steps are run at once before the grab (0: the opening card).
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTimer>

#include "Command.h"
#include "ShotHubHost.h"
#include "ballgames/soccer/window/SoccerWindow.h"
#include "games/GameDraws.h"
#include "games/hub/GameHubHost.h"
#include "games/hub/GameHubWindow.h"

namespace {
using namespace pm::games;

long long SoccerShotOption(const char* name, long long fallback) {
  QFile file("/proc/self/cmdline");
  if (!file.open(QIODevice::ReadOnly)) return fallback;
  QStringList words;
  for (const QByteArray& word : file.readAll().split('\0')) words << QString::fromLocal8Bit(word);
  const qsizetype at = words.indexOf(QString("--") + name);
  if (at < 0 || at + 1 >= words.size()) return fallback;
  bool ok = false;
  const long long v = words[at + 1].toLongLong(&ok, 0);
  if (!ok) throw pmdev::UsageError(std::string("--") + name + " needs a number");
  return v;
}
}  // namespace

PELMORA_DEV_WINDOW("TFormSoccer", [](const std::string& dataDir) -> QWidget* {
  static pmdev::ShotHubHost host(dataDir);
  static SeededGenerators generators(static_cast<std::uint32_t>(SoccerShotOption("seed", 1)));
  static GameHubWindow* hub = new GameHubWindow(host, generators);
  hub->Hub.ResetForShowing();
  hub->Hub.CurrentKind = 8;
  hub->Hub.MatchLabel = "リーグ戦";
  if (!dataDir.empty()) {
    hub->Hub.GamePictureFolder = host.PictureFolder();
  } else {
    // Without a program folder the replays go to a scratch folder.
    const QString scratch = QDir::temp().filePath("pelmora-shot-soccer/");
    QDir().mkpath(scratch + "ゲームの選手画像");
    hub->Hub.GamePictureFolder = scratch.toStdString();
  }
  auto* soccer = new pm::soccer::SoccerWindow(*hub);
  soccer->setWindowTitle("リーグ戦 サッカー対決");
  soccer->controlCombo->setCurrentIndex(static_cast<int>(SoccerShotOption("control", 3)));
  soccer->cobTime->setCurrentIndex(static_cast<int>(SoccerShotOption("time", 1)));
  soccer->show();
  soccer->frameTimer->stop();
  soccer->RunTicks(static_cast<int>(SoccerShotOption("ticks", 0)));
  soccer->DrawSoccerScene();
  return soccer;
});
