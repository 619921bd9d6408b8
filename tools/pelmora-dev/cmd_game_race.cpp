// game race ...: the foot race headless from a seed.
#include <cstdio>
#include <iostream>

#include "Command.h"
#include "GameCommand.h"
#include "games/GameBooking.h"
#include "games/GameDraws.h"
#include "games/GameHubState.h"
#include "games/GameResults.h"
#include "games/GameSounds.h"
#include "games/race/FootRace.h"

namespace {
using namespace pm::games;

using pmdev::Hex4;

// Runs the race from the seed, printing a line per reported step through onStep. The loop adds the
// dash grid and the key picks once the opening is over, and the code and digits come last.
int RunRace(pmdev::Args& args) {
  if (!args.has("seed")) throw pmdev::UsageError("--seed is required");
  const std::uint32_t seed = pmdev::GameSeed(args);
  const long long laps = args.getInt("laps", 1);
  if (laps < 0 || laps > 5) throw pmdev::UsageError("--laps is an option index 0-5");
  // 0 stands for no key, so the loop can test it directly.
  int key = 0;
  if (args.has("keys")) {
    const std::string k = args.get("keys");
    if (k != "1" && k != "2") throw pmdev::UsageError("--keys is 1 or 2");
    key = k == "1" ? 1 : 2;
  }
  GameHubState hub;
  hub.ResetForShowing();
  hub.CurrentKind = static_cast<int>(GameKind::FootRace);
  SeededGenerators generators(seed);
  GameDraws draws(hub, generators);
  draws.SetRandomBlock(50);
  SilentSoundOutput silent;
  GameSounds sounds(silent, false, false);
  StandInGameRecords records;
  FootRace race(draws, hub, sounds, &records, {9, 9}, pmdev::GameCharacters(args), true, true);
  race.onStep = [&race](int side) {
    const RaceRunner& r = race.Runner(side);
    std::cout << "step tick=" << race.Tick_ << " side=" << side << " x=" << r.X << " y=" << r.Y
              << " speed=" << r.Speed << " seg=" << r.Segment << " laps=" << r.LapsDone
              << " wp=" << r.NextWaypoint
              << " dash=" << static_cast<int>(r.DashPattern[static_cast<std::size_t>(r.Segment)]) << "\n";
  };
  race.onPhoto = [] { std::cout << "photo\n"; };
  race.Show(static_cast<int>(laps));
  bool gridShown = false;
  for (long long t = 0;; ++t) {
    if (!race.Opening()) {
      // The flag prints the grid once, on the first pass after the opening and before that pass's
      // Tick.
      if (!gridShown) {
        gridShown = true;
        for (std::size_t lap = 0; lap < race.DashGrid.size(); ++lap) {
          std::cout << "grid lap=" << lap << " signs=";
          // Only the first element of each marker is shown, and every value other than 1 prints as
          // 2.
          for (const auto& marker : race.DashGrid[lap]) std::cout << (marker[0] == 1 ? '1' : '2');
          std::cout << "\n";
        }
      }
      // Repeated before each Tick after the opening, as if the key were held. Keys 1 and 2 become
      // picks 0 and 1.
      if (key) race.KeyPick(key - 1);
    }
    if (race.Tick().ended) break;
    if (t > 10000000) {
      std::cerr << "pelmora-dev game race: no end\n";
      return 1;
    }
  }
  std::cout << "code=" << Hex4(race.ResultCode()) << " digits=" << race.RunResultDigits(0) << "\n";
  return 0;
}

PELMORA_DEV_GAME_COMMAND("race", "game race --seed S [--laps INDEX] [--keys 1|2] [--chara N]", RunRace);
}  // namespace
