// game mato ...: the target kick headless from a seed.
#include <cstdio>
#include <iostream>

#include "Command.h"
#include "GameCommand.h"
#include "games/GameBooking.h"
#include "games/GameDraws.h"
#include "games/GameHubState.h"
#include "games/GameResults.h"
#include "games/GameSounds.h"
#include "games/mato/TargetKick.h"

namespace {
using namespace pm::games;

// Plays one game from the seed and prints its events as they happen. The callbacks write the
// target, kick, hit and miss lines from within the run, so the output order is the order in which
// the game reports them; the code and digits follow once the loop has ended.
int RunTargetKick(pmdev::Args& args) {
  if (!args.has("seed")) throw pmdev::UsageError("--seed is required");
  const std::uint32_t seed = pmdev::GameSeed(args);
  const long long points = args.getInt("points", 0);
  // The value is an index into the game's options, not a number of points, and 0 is used when the
  // option is absent.
  if (points < 0 || points > 2) throw pmdev::UsageError("--points is an option index 0-2");
  GameHubState hub;
  hub.ResetForShowing();
  hub.CurrentKind = static_cast<int>(GameKind::TargetKick);
  SeededGenerators generators(seed);
  GameDraws draws(hub, generators);
  draws.SetRandomBlock(30);
  SilentSoundOutput silent;
  GameSounds sounds(silent, false, false);
  StandInGameRecords records;
  TargetKick game(draws, hub, sounds, &records, {9, 9}, pmdev::GameCharacters(args), true, true);
  // The callbacks get only indexes and look up the rest in the game, so the tick, speed and
  // position printed are those at the moment of the call.
  game.onTarget = [&game](int i) {
    const TargetKickTarget& t = game.Targets[static_cast<std::size_t>(i)];
    std::cout << "target tick=" << game.TickCount << " i=" << i << " kind=" << t.Kind << " speed=" << t.Speed
              << "\n";
  };
  game.onKick = [&game](int side, int ball) {
    std::cout << "kick tick=" << game.TickCount << " side=" << side << " ball=" << ball << "\n";
  };
  game.onHit = [&game](int side, int ball, int target) {
    const TargetKickTarget& t = game.Targets[static_cast<std::size_t>(target)];
    std::cout << "hit tick=" << game.TickCount << " side=" << side << " ball=" << ball << " target=" << target
              << " kind=" << t.Kind << " x=" << t.X << "\n";
  };
  game.onMiss = [&game](int side, int ball) {
    std::cout << "miss tick=" << game.TickCount << " side=" << side << " ball=" << ball << "\n";
  };
  game.Show(static_cast<int>(points), args.has("auto"));
  for (long long t = 0;; ++t) {
    if (game.Tick().ended) break;
    // A game that never ends is given up with status 1, and the code and digits are then not
    // printed.
    if (t > 10000000) {
      std::cerr << "pelmora-dev game mato: no end\n";
      return 1;
    }
  }
  char code[16];
  // The mask limits the code to four hex digits, so the text needs 7 of the 16 bytes with its
  // prefix and terminator.
  std::snprintf(code, sizeof code, "0x%04X", game.ResultCode() & 0xFFFF);
  std::cout << "code=" << code << " digits=" << game.TargetKickResultDigits(0) << "\n";
  return 0;
}

PELMORA_DEV_GAME_COMMAND("mato", "game mato --seed S [--points INDEX] [--auto] [--chara N]", RunTargetKick);
}  // namespace
