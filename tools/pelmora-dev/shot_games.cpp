// The game hub's windows for `shot`. Options after the output file:
//   shot GameHubWindow OUT.png [--enabled BITS]
//   shot GameResultWindow OUT.png [--kind K] [--outcome 0|1|2] [--wins W] [--losses L]
//   shot TeamPictureChoiceDialog OUT.png
#include <QFile>
#include <QStringList>

#include "Command.h"
#include "games/GameBooking.h"
#include "games/GameResults.h"
#include "games/hub/GameHubHost.h"
#include "games/hub/GameHubWindow.h"
#include "games/hub/GameResultWindow.h"
#include "games/hub/GameWindows.h"
#include "games/hub/TeamPictureChoiceDialog.h"

namespace pmdev {
// Builds the game hub, its result window, its picture question and the single games for a picture.
// The result window and the question share one hub, while each game makes its own on the common
// host. A game's builder resets the hub, sets the kind and the cheering pictures, shows the game,
// stops its timer and then runs the steps asked for with --ticks, so the progress comes from a
// count and not from elapsed time. The numbers are read from the process's command line through
// ShotOption.
std::vector<QImage> DevCheeringCharacters(int count);
}

namespace {
using namespace pm::games;

// The window options come after the output file on the command line; the
// application object sees only the program's name, so they are read from
// the process's own command line.
QStringList CommandWords() {
  // Linux keeps the arguments here with a zero byte after each one, so the split leaves an empty
  // word at the end. If the file can't be opened the list is empty and every option takes its
  // fallback.
  QFile file("/proc/self/cmdline");
  if (!file.open(QIODevice::ReadOnly)) return {};
  QStringList words;
  for (const QByteArray& word : file.readAll().split('\0')) words << QString::fromLocal8Bit(word);
  return words;
}

long long ShotOption(const char* name, long long fallback) {
  const QStringList words = CommandWords();
  const qsizetype at = words.indexOf(QString("--") + name);
  // An absent option gives the fallback. A name standing last on the command line still has the
  // empty end word behind it, so "--seed" without a value reaches the number check and throws.
  if (at < 0 || at + 1 >= words.size()) return fallback;
  bool ok = false;
  // Base 0 lets the prefix choose the base: 0x1F is read as 31 and 010 as 8, which suits the bits
  // of --enabled.
  const long long v = words[at + 1].toLongLong(&ok, 0);
  if (!ok) throw pmdev::UsageError(std::string("--") + name + " needs a number");
  return v;
}

GameHubHost& ShotHost() {
  static GameHubHost host;
  return host;
}

// The hub of a shot lives as long as the program: the result window and the
// question belong to it.
GameHubWindow& ShotHub() {
  // Made on the first call and never deleted, so no destructor of the hub runs while the statics
  // are torn down at exit.
  static GameHubWindow* hub = new GameHubWindow(ShotHost());
  return *hub;
}

// A long game whose goal replay has been kept, for the soccer link.
class KeptReplay : public LongGameWindow {
 public:
  bool ReplayKept() const override { return true; }
};
}  // namespace

PELMORA_DEV_WINDOW("TFormGame", [](const std::string&) -> QWidget* {
  auto* hub = new GameHubWindow(ShotHost());
  // Without the option all sixteen bits are set. A larger number loses its upper bits: 0x10001
  // leaves 1.
  hub->Hub.EnabledGames = static_cast<std::uint16_t>(ShotOption("enabled", 0xFFFF));
  hub->Hub.CaptionSuffix = " ～ 本日1回目です。（最大3回まで）";
  hub->Hub.MyPicturePath = "ゲームの選手画像/自分チーム.bmp";
  hub->Hub.OpponentPicturePath = "ゲームの選手画像/相手チーム.bmp";
  hub->imlAnime = pmdev::DevCheeringCharacters(6);
  return hub;
});

PELMORA_DEV_WINDOW("TFormGameWinMes", [](const std::string&) -> QWidget* {
  GameHubWindow& hub = ShotHub();
  const int kind = static_cast<int>(ShotOption("kind", 1));
  const int outcome = static_cast<int>(ShotOption("outcome", 0));
  hub.Hub.ResetForShowing();
  hub.Hub.CurrentKind = kind;
  // A match that goes on, or a decided one, from the wins and losses before
  // this result.
  const int wins = static_cast<int>(ShotOption("wins", 0));
  const int losses = static_cast<int>(ShotOption("losses", 0));
  // The fallback -1 tells a missing option from a given zero: "--wins 0" makes a match of three
  // games, no option at all a single game. Outcome 2 counts as a match in either case.
  const bool match = outcome == 2 || ShotOption("wins", -1) >= 0 || ShotOption("losses", -1) >= 0;
  hub.Hub.GameCount = match ? 3 : 1;
  hub.Hub.Wins = wins;
  hub.Hub.Losses = losses;
  // Outcome 2 names no winner of this game, so the earlier score decides and a tie counts as won:
  // wins 1 and losses 2 book a loss, 1 and 1 a win.
  const bool won = outcome == 0 || (outcome == 2 && ShotOption("losses", 0) <= ShotOption("wins", 0));
  // The booking is handed the hub's state, so the kind, the game count, the wins and the losses
  // have to be set before it.
  BookedResult booked = BookGameResult(hub.Hub, GameResultCode(0, won, kind));
  if (outcome == 2) booked.window.Outcome = 2;
  static KeptReplay replay;
  // The replay is static because the hub is given its address and outlives this call. Kinds other
  // than 8 pass null.
  hub.SetOpenLongGame(kind == 8 ? &replay : nullptr);
  // The records are not asked from a shot.
  hub.Hub.ResultCode = kMatchGoesOn;
  hub.ResultWindow().SetFields(booked.window);
  hub.ResultWindow().MyPlayerIndex = 2;
  hub.ResultWindow().OpponentPlayerIndex = 5;
  // The window belongs to the hub, which hands it out by reference, so closing it must not delete
  // it.
  hub.ResultWindow().setAttribute(Qt::WA_DeleteOnClose, false);
  return &hub.ResultWindow();
});

PELMORA_DEV_WINDOW("TFormJusinFNSelect",
                   [](const std::string&) -> QWidget* { return ShotHub().pictureChoice; });

#include <QTimer>

#include "games/penalty/PenaltyKickWindow.h"

PELMORA_DEV_WINDOW("TFormPK", [](const std::string&) -> QWidget* {
  // Seed 1 is the default, so repeated runs start from the same generator state. The hub below is
  // never deleted, so the generators passed to it are static too.
  static SeededGenerators generators(static_cast<std::uint32_t>(ShotOption("seed", 1)));
  static GameHubWindow* hub = new GameHubWindow(ShotHost(), generators);
  hub->Hub.ResetForShowing();
  hub->Hub.CurrentKind = 1;
  hub->imlAnime = pmdev::DevCheeringCharacters(6);
  auto* pk = new PenaltyKickWindow(*hub, PKOptions{});
  pk->setWindowTitle("リーグ戦 ＰＫ対決");
  pk->show();
  // Stopped after show(), since a stop placed before it would not hold back a timer started while
  // showing.
  pk->tickTimer->stop();
  pk->RunTicks(static_cast<int>(ShotOption("ticks", 0)));
  return pk;
});

#include "games/race/RaceWindow.h"

PELMORA_DEV_WINDOW("TFormRun", [](const std::string&) -> QWidget* {
  static SeededGenerators generators(static_cast<std::uint32_t>(ShotOption("seed", 1)));
  static GameHubWindow* hub = new GameHubWindow(ShotHost(), generators);
  hub->Hub.ResetForShowing();
  // Set after the reset, so that the reset can't overwrite it.
  hub->Hub.CurrentKind = 3;
  hub->imlAnime = pmdev::DevCheeringCharacters(6);
  auto* run = new RaceWindow(*hub);
  run->setWindowTitle("リーグ戦 かけっこ対決");
  run->show();
  run->tickTimer->stop();
  run->RunTicks(static_cast<int>(ShotOption("ticks", 0)));
  return run;
});

#include <QTemporaryDir>

#include "games/hideseek/HideAndSeekWindow.h"
#include "games/hideseek/KakurePictures.h"

PELMORA_DEV_WINDOW("TFormKakure", [](const std::string&) -> QWidget* {
  static SeededGenerators generators(static_cast<std::uint32_t>(ShotOption("seed", 1)));
  static GameHubWindow* hub = new GameHubWindow(ShotHost(), generators);
  // The seeker's sheet and the bird as the program folder ships them.
  static QTemporaryDir folder;
  // The pictures are written before the hub learns the folder and before the game window is made,
  // so the files are there whenever either looks for them.
  WriteHideAndSeekPictures(folder.path());
  hub->Hub.ResetForShowing();
  hub->Hub.CurrentKind = 2;
  // The slash at the end is needed: the sample picture's path is joined by plain string addition.
  hub->Hub.GamePictureFolder = folder.path().toStdString() + "/";
  hub->Hub.SamplePicturePath = hub->Hub.GamePictureFolder + "ゲームの選手画像/サンプル選手画像03.bmp";
  hub->imlAnime = pmdev::DevCheeringCharacters(6);
  auto* game = new HideAndSeekWindow(*hub);
  game->setWindowTitle("リーグ戦 かくれんぼ対決");
  game->show();
  game->tickTimer->stop();
  game->RunTicks(static_cast<int>(ShotOption("ticks", 0)));
  return game;
});

#include "games/golf/GolfWindow.h"

PELMORA_DEV_WINDOW("TFormGolf", [](const std::string&) -> QWidget* {
  static SeededGenerators generators(static_cast<std::uint32_t>(ShotOption("seed", 1)));
  static GameHubWindow* hub = new GameHubWindow(ShotHost(), generators);
  hub->Hub.ResetForShowing();
  hub->Hub.CurrentKind = 4;
  hub->imlAnime = pmdev::DevCheeringCharacters(6);
  auto* golf = new GolfWindow(*hub);
  golf->setWindowTitle("リーグ戦 ゴルフ対決");
  golf->show();
  golf->tickTimer->stop();
  // "--ticks 120" asks for 120 steps at once, before the window is returned; without the option
  // the count is 0.
  golf->RunTicks(static_cast<int>(ShotOption("ticks", 0)));
  return golf;
});

#include "games/hurdle/HurdleWindow.h"

PELMORA_DEV_WINDOW("TFormHur", [](const std::string&) -> QWidget* {
  static SeededGenerators generators(static_cast<std::uint32_t>(ShotOption("seed", 1)));
  static GameHubWindow* hub = new GameHubWindow(ShotHost(), generators);
  hub->Hub.ResetForShowing();
  hub->Hub.CurrentKind = 6;
  hub->imlAnime = pmdev::DevCheeringCharacters(6);
  auto* race = new HurdleWindow(*hub);
  race->setWindowTitle("リーグ戦 ハードル対決");
  race->show();
  race->tickTimer->stop();
  race->RunTicks(static_cast<int>(ShotOption("ticks", 0)));
  return race;
});

#include <QCheckBox>

#include "games/mato/TargetShootingWindow.h"

PELMORA_DEV_WINDOW("TFormMato", [](const std::string&) -> QWidget* {
  static SeededGenerators generators(static_cast<std::uint32_t>(ShotOption("seed", 1)));
  static GameHubWindow* hub = new GameHubWindow(ShotHost(), generators);
  hub->Hub.ResetForShowing();
  hub->Hub.CurrentKind = 5;
  hub->imlAnime = pmdev::DevCheeringCharacters(6);
  auto* game = new TargetShootingWindow(*hub);
  game->setWindowTitle("リーグ戦 まと当て対決");
  // Ticked before the steps run, so that they are made with the box already on.
  game->cbAuto->setChecked(true);
  game->show();
  game->tickTimer->stop();
  game->RunTicks(static_cast<int>(ShotOption("ticks", 0)));
  return game;
});
