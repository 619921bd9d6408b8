// The baseball window for `shot`, as the hub's PlayBaseBall makes it:
//   shot BaseballWindow OUT.png [--data DIR] [--seed S] [--ticks N] [--start ITEM] [--attack-data 0|1]
// on the program folder DIR (its "画像と音声" pictures); --attack-data sets
// "攻撃データ表示" (on by default).
// The game plays automatically; N ticks are run at once before the grab
// (0: the opening card).
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QStringList>
#include <QTimer>

#include "Command.h"
#include "ShotHubHost.h"
#include "ballgames/baseball/window/BaseballWindow.h"
#include "ballgames/baseball/window/PlayerPictureAdjustDialog.h"
#include "games/GameDraws.h"
#include "games/GamePictures.h"
#include "games/TeamSheets.h"
#include "games/hub/GameHubHost.h"
#include "games/hub/GameHubWindow.h"

namespace {
using namespace pm::games;

long long BaseballShotOption(const char* name, long long fallback) {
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

PELMORA_DEV_WINDOW("TFormBaseBall", [](const std::string& dataDir) -> QWidget* {
  static pmdev::ShotHubHost host(dataDir);
  static SeededGenerators generators(static_cast<std::uint32_t>(BaseballShotOption("seed", 1)));
  static GameHubWindow* hub = new GameHubWindow(host, generators);
  hub->Hub.ResetForShowing();
  hub->Hub.CurrentKind = 7;
  hub->Hub.MatchLabel = "リーグ戦";
  hub->Hub.GamePictureFolder = host.PictureFolder();
  auto* baseball = new pm::baseball::BaseballWindow(*hub);
  baseball->setWindowTitle("リーグ戦 野球対決");
  baseball->cbAuto->setChecked(true);
  baseball->cbData->setChecked(BaseballShotOption("attack-data", 1) != 0);
  baseball->cbShowComSelect->setChecked(true);
  baseball->cobInning->setCurrentIndex(static_cast<int>(BaseballShotOption("start", 2)));
  baseball->show();
  baseball->frameTimer->stop();
  baseball->RunTicks(static_cast<int>(BaseballShotOption("ticks", 0)));
  baseball->DrawBaseBallScene();
  return baseball;
});

// shot PlayerPictureAdjustDialog OUT.png: the dialog with the built-in sheets and the
// default offsets, picture 0 of the own team selected.
namespace {
QWidget* MakePicAdjustShot() {
  std::array<std::vector<QImage>, 2> frames;
  std::array<int, 2> first{};
  const std::array<const char*, 2> sheets{"PLAYER0", "PLAYER1"};
  for (std::size_t t = 0; t < 2; ++t) {
    const QImage sheet = pm::games::GameBuiltinPicture(sheets[t]);
    auto& list = frames[t];
    for (int k = 0; k < 14; ++k) list.push_back(pm::games::SheetFrame(sheet, k));
    for (std::size_t k = 0; k < 14; ++k) list.push_back(pm::games::MirrorBitmap(list[k]));
    first[t] = 14;
  }
  auto* dialog = new pm::baseball::PlayerPictureAdjustDialog(std::array<pm::baseball::PictureOffsets, 2>{},
                                                             frames, first);
  dialog->show();
  return dialog;
}
}  // namespace

PELMORA_DEV_WINDOW("TFormPicAdjust", [](const std::string&) -> QWidget* { return MakePicAdjustShot(); });
