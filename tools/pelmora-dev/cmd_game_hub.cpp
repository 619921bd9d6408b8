// game hub ...: the hub on the display as an opener shows it.
// game tool ...: the picture tool hand-off with a scripted answer.
#include <QApplication>
#include <QDir>
#include <QRadioButton>
#include <QTimer>
#include <iostream>

#include "Command.h"
#include "GameCommand.h"
#include "app/GameHubLink.h"
#include "app/ScreenPictures.h"
#include "app/ScreenSettings.h"
#include "foundation/sound/PicturesAndSounds.h"
#include "games/GameResults.h"
#include "games/hub/GameHubHost.h"
#include "games/hub/GameHubWindow.h"
#include "games/hub/GameWindows.h"
#include "games/hub/TeamPictureChoiceDialog.h"

namespace pmdev {

// The hub's host in pelmora-dev: the program folder of --data, the stand-in
// records, the media layer's sounds.
class DevHubHost : public pm::games::GameHubHost {
 public:
  explicit DevHubHost(QString folder) : folder_(std::move(folder)) {}
  QString ProgramFolder() const override {
    // Without --data the folder is empty and the base class decides.
    return folder_.isEmpty() ? GameHubHost::ProgramFolder() : folder_;
  }

 private:
  QString folder_;
};

// The cheering characters: the main window's built-in character.
std::vector<QImage> DevCheeringCharacters(int count) {
  std::vector<QImage> frames =
      pm::MakeCharacterFrames(QImage(), pm::BuiltinPicture("MAIN_CHARA"), [](int) { return 0; });
  // Keeps two frames for each character: a count of 6 leaves at most 12 and a count of 0 leaves
  // none. The min matters because resize would otherwise pad a shorter list with null images.
  frames.resize(std::min<std::size_t>(frames.size(), static_cast<std::size_t>(2 * count)));
  return frames;
}

}  // namespace pmdev

namespace {
using namespace pm::games;

using pmdev::Hex4;

int RunHub(pmdev::Args& args) {
  const QString data = QString::fromStdString(args.get("data"));
  // Set before the host and the window are built, so that media they load already come from this
  // folder.
  if (!data.isEmpty()) pm::MediaFolders().overrides = QDir(data).filePath("画像と音声").toStdString();
  pmdev::DevHubHost host(data);
  // Every game, as the program's start registers them.
  pm::RegisterEveryGame();
  GameHubWindow hub(host);
  GameHubRequest request;
  request.MatchLabel = args.get("label", "リーグ戦");
  request.CaptionSuffix = args.get("suffix");
  request.PlayerName = args.get("player", "プレイヤー");
  request.MyPicturePath = args.get("own");
  request.OpponentPicturePath = args.get("opponent");
  // By default all 16 bits are set. The cast drops higher bits, so 65537 would leave only the
  // lowest bit.
  request.EnabledGames = static_cast<std::uint16_t>(args.getInt("enabled", 0xFFFF));
  request.OptionBits = static_cast<int>(args.getInt("options", 0));
  request.ContestGame = args.has("contest");
  request.imlAnime = pmdev::DevCheeringCharacters(pmdev::GameCharacters(args));
  const GameHubAnswer answer = hub.Run(request);
  std::cout << "result=" << Hex4(answer.ResultCode) << "\n";
  std::cout << "digits=" << answer.ResultDigits << "\n";
  std::cout << "options=" << answer.OptionBits << "\n";
  std::cout << "own=" << answer.MyPicturePath << "\n";
  std::cout << "opponent=" << answer.OpponentPicturePath << "\n";
  return 0;
}

// Runs the picture tool hand-off with an answer fixed in advance. A timer waits for the question
// and replies to it, so nobody has to be at the window.
int RunTool(pmdev::Args& args) {
  const std::string choose = args.get("choose");
  if (choose != "own" && choose != "opponent" && choose != "none" && choose != "close")
    throw pmdev::UsageError("--choose is own, opponent, none or close");
  pmdev::DevHubHost host(QString::fromStdString(args.get("data")));
  GameHubWindow hub(host);
  // Without --tool the window keeps the tool path it was built with.
  if (args.has("tool")) hub.PictureToolPath = QString::fromStdString(args.get("tool"));
  hub.Hub.MyPicturePath = args.get("own");
  hub.Hub.OpponentPicturePath = args.get("opponent");
  // The answer to the question, given once it shows.
  TeamPictureChoiceDialog* question = hub.pictureChoice;
  QTimer answer;
  // An interval of 0 fires on each pass of the event loop, including one that a modal dialog runs.
  // The handler does nothing until the question is visible.
  answer.setInterval(0);
  QObject::connect(&answer, &QTimer::timeout, [&] {
    if (!question->isVisible()) return;
    // Stopped before answering, so that events handled while the dialog closes cannot answer a
    // second time.
    answer.stop();
    if (choose == "close") {
      question->close();
      return;
    }
    (choose == "own"        ? question->ownChoice
     : choose == "opponent" ? question->opponentChoice
                            : question->neitherChoice)
        ->setChecked(true);
    // The radio button is checked before this, so the choice is in place when the dialog is
    // accepted. The close case returned earlier and leaves the buttons untouched.
    question->accept();
  });
  answer.start();
  // The timer must already be running here, since the question is opened and answered during this
  // call; the lines below print what it left in the hub.
  hub.MakePictureWithTool();
  std::cout << "received=" << hub.ReceivedFileName << "\n";
  std::cout << "own=" << hub.Hub.MyPicturePath << "\n";
  std::cout << "opponent=" << hub.Hub.OpponentPicturePath << "\n";
  return 0;
}

PELMORA_DEV_GAME_COMMAND(
    "hub",
    "game hub [--data DIR] [--label TEXT] [--suffix TEXT] [--enabled BITS] [--options BITS] "
    "[--own PATH] [--opponent PATH] [--player NAME] [--contest] [--chara N]",
    RunHub);
PELMORA_DEV_GAME_COMMAND(
    "tool", "game tool [--tool PATH] [--own PATH] [--opponent PATH] --choose own|opponent|none|close",
    RunTool);
}  // namespace
