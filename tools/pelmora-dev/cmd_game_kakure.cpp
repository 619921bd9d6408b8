// game kakure ...: hide and seek headless from a seed.
#include <QDir>
#include <QFileInfo>
#include <cstdio>
#include <iostream>

#include "Command.h"
#include "GameCommand.h"
#include "games/GameBooking.h"
#include "games/GameDraws.h"
#include "games/GameHubState.h"
#include "games/GameResults.h"
#include "games/GameSounds.h"
#include "games/hideseek/HideAndSeek.h"
#include "games/hideseek/KakurePictures.h"

namespace {
using namespace pm::games;

// The width is a minimum: 5 with width 3 gives 0x005, while 0x1234 keeps its four digits. The mask
// keeps the low 16 bits, so -1 gives 0xFFFF.
std::string Hex(int value, int width) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "0x%0*X", width, value & 0xFFFF);
  return buf;
}

// Runs a whole game by ticking it, with onReveal printing each revealed round. With --pick the
// loop also makes one choice per round before the Tick; without it the game gets no key from here.
int RunHideAndSeek(pmdev::Args& args) {
  if (!args.has("seed")) throw pmdev::UsageError("--seed is required");
  const std::uint32_t seed = pmdev::GameSeed(args);
  const long long pick = args.getInt("pick", -1);
  // The range is tested only when the option is given, so the default -1 can go on meaning no pick
  // while an explicit -1 is refused.
  if (args.has("pick") && (pick < 0 || pick > 7)) throw pmdev::UsageError("--pick is a place 0-7");
  GameHubState hub;
  hub.ResetForShowing();
  hub.CurrentKind = static_cast<int>(GameKind::HideAndSeek);
  SeededGenerators generators(seed);
  GameDraws draws(hub, generators);
  draws.SetRandomBlock(50);
  SilentSoundOutput silent;
  GameSounds sounds(silent, false, false);
  StandInGameRecords records;
  HideAndSeek game(draws, hub, sounds, &records, {9, 9, 9}, pmdev::GameCharacters(args), true, true);
  // The callback holds the game by reference and reads its public round fields at the moment of
  // the reveal.
  game.onReveal = [&game] {
    const auto& own = game.Actors[0];
    const auto& opp = game.Actors[1];
    std::cout << "round n=" << game.RoundNo << " open=" << game.RoundOpen << " min=" << game.RoundMin
              << " max=" << game.RoundMax << " own=" << own.Place << " opp=" << opp.Place
              << " ownmarks=" << Hex(own.Marks, 3) << " oppmarks=" << Hex(opp.Marks, 3) << " birds=";
    for (std::size_t i = 0; i < game.RoundBirds.size(); ++i)
      std::cout << (i ? "," : "") << game.RoundBirds[i].first << ":" << game.RoundBirds[i].second;
    // WarpOutcome indexes this table directly, so the names must stay in the order of the outcome
    // numbers 0 to 4.
    static const char* warps[] = {"none", "own:ok", "own:fail", "opp:ok", "opp:fail"};
    const int found = game.FoundHider();
    std::cout << " seeker=" << game.Actors[2].Place << " warp=" << warps[game.WarpOutcome] << " found="
              << (found == 0   ? "own"
                  : found == 1 ? "opp"
                               : "none")
              << "\n";
  };
  game.Show();
  int pickedRound = 0;
  for (long long t = 0;; ++t) {
    // Remembering the round number limits this to one KeyChoice per round, however many ticks the
    // choosing lasts.
    if (pick >= 0 && !game.Opening && game.RoundNo != pickedRound && game.Choosing()) {
      pickedRound = game.RoundNo;
      int place = -1;
      // Takes the first place from the pick upwards whose number is not 0. With pick 6, places 6
      // and up are tried first, then the search goes on from place 0.
      for (int p = static_cast<int>(pick); p < kHideAndSeekPlaces && place < 0; ++p)
        if (game.PlaceNumbers[static_cast<std::size_t>(p)] != 0) place = p;
      for (int p = 0; p < kHideAndSeekPlaces && place < 0; ++p)
        if (game.PlaceNumbers[static_cast<std::size_t>(p)] != 0) place = p;
      // Keys count from 1 and places from 0, so place 3 is sent as 4. If no place had a number,
      // place is still -1 and 0 is sent.
      game.KeyChoice(place + 1);
    }
    if (game.Tick().ended) break;
    if (t > 10000000) {
      std::cerr << "pelmora-dev game kakure: no end\n";
      return 1;
    }
  }
  std::cout << "code=" << Hex(game.ResultCode(), 4) << " digits=" << game.HideAndSeekResultDigits(0) << "\n";
  return 0;
}

// The seeker's sheet and the bird into a picture folder, keeping files that
// are there already.
int RunHideAndSeekPictures(pmdev::Args& args) {
  const QString folder = QString::fromStdString(args.at(1));
  const QDir dir(folder);
  const QString sheet = dir.filePath("ゲームの選手画像/サンプル選手画像03.bmp");
  const QString bird = dir.filePath("かくれんぼ_鳥.bmp");
  // Also makes FOLDER itself as the parent, which the bird picture needs. It must come before the
  // saves, since saving a picture does not create folders.
  if (!dir.mkpath("ゲームの選手画像")) {
    std::cerr << "pelmora-dev game kakure-pictures: cannot make the folder\n";
    return 1;
  }
  bool ok = true;
  // The save stands left of "&& ok", so the bird is still tried after the sheet fails, and one
  // failure is enough to make the result 1.
  if (!QFileInfo::exists(sheet)) ok = HideAndSeekSeekerSheet().save(sheet, "BMP") && ok;
  if (!QFileInfo::exists(bird)) ok = HideAndSeekBirdPicture().save(bird, "BMP") && ok;
  if (!ok) {
    std::cerr << "pelmora-dev game kakure-pictures: a picture could not be written\n";
    return 1;
  }
  return 0;
}

PELMORA_DEV_GAME_COMMAND("kakure-pictures", "game kakure-pictures FOLDER", RunHideAndSeekPictures);
PELMORA_DEV_GAME_COMMAND("kakure", "game kakure --seed S [--pick P] [--chara N]", RunHideAndSeek);
}  // namespace
