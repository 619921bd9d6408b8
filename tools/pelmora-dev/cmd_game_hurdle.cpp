// game hurdle ...: the hurdle race headless from a seed.
#include <cstdio>
#include <iostream>

#include "Command.h"
#include "GameCommand.h"
#include "games/GameBooking.h"
#include "games/GameDraws.h"
#include "games/GameHubState.h"
#include "games/GameResults.h"
#include "games/GameSounds.h"
#include "games/hurdle/HurdleRace.h"

namespace {
using namespace pm::games;

// Any value outside the three named cases falls to the default, so a state added later would print
// as untouched until it gets a case here.
const char* StateName(int state) {
  switch (state) {
    case kHurdlePerfect:
      return "perfect";
    case kHurdleGood:
      return "good";
    case kHurdleKnocked:
      return "knocked";
    default:
      return "untouched";
  }
}

// Checks the options first, then builds the race and ticks it until Tick reports the end. Lines
// about single hurdles come from the callback during the run, the code and digits only afterwards.
// Returns 1 if the race does not end.
int RunHurdle(pmdev::Args& args) {
  if (!args.has("seed")) throw pmdev::UsageError("--seed is required");
  const std::uint32_t seed = pmdev::GameSeed(args);
  const long long hurdles = args.getInt("hurdles", 2);
  if (hurdles < 0 || hurdles > 2) throw pmdev::UsageError("--hurdles is an option index 0-2");
  const bool autoPlay = args.has("auto");
  // Presence is kept apart from the distance, because the default distance of 0 is itself a usable
  // value.
  const bool clicks = args.has("click-at");
  if (autoPlay && clicks) throw pmdev::UsageError("--auto and --click-at exclude each other");
  const long long clickAt = args.getInt("click-at", 0);
  GameHubState hub;
  hub.ResetForShowing();
  hub.CurrentKind = static_cast<int>(GameKind::Hurdles);
  SeededGenerators generators(seed);
  GameDraws draws(hub, generators);
  draws.SetRandomBlock(10);
  SilentSoundOutput silent;
  GameSounds sounds(silent, false, false);
  StandInGameRecords records;
  HurdleRace race(draws, hub, sounds, &records, {9, 9}, pmdev::GameCharacters(args), true, true);
  race.onCounted = [](int number, int own, int opp) {
    std::cout << "hurdle n=" << number << " player=" << StateName(own) << " opponent=" << StateName(opp)
              << "\n";
  };
  race.Show(static_cast<int>(hurdles), autoPlay);
  std::cout << "course length=" << race.CourseLength() << "\n";
  bool planShown = false;
  for (long long t = 0;; ++t) {
    // Runs on the first pass with the opening over, before that pass's Tick, and the flag keeps
    // the plans to one printing.
    if (!race.Opening() && !planShown) {
      planShown = true;
      for (int side = 0; side < 2; ++side) {
        std::cout << "plan side=" << side << " entries=";
        for (int e : race.Plans[static_cast<std::size_t>(side)]) std::cout << e;
        std::cout << "\n";
      }
    }
    // The distance must match exactly: with --click-at 30 and P() at 100, the jump comes only when
    // the next hurdle stands at 130. An airborne runner or a hurdle already dealt with gets no
    // jump.
    if (clicks && race.Own.Airborne == 0 && race.Next().state[0] == kHurdleUntouched &&
        race.Next().x == race.Own.P() + clickAt)
      race.Jump();
    if (race.Tick().ended) break;
    // Tested after Tick, so the loop gives up at t = 10000001 rather than hanging.
    if (t > 10000000) {
      std::cerr << "pelmora-dev game hurdle: no end\n";
      return 1;
    }
  }
  const std::string digits = race.FinalDigits();
  char code[16];
  std::snprintf(code, sizeof code, "0x%04X", race.ResultCode() & 0xFFFF);
  std::cout << "code=" << code << " digits=" << digits << "\n";
  return 0;
}

PELMORA_DEV_GAME_COMMAND("hurdle",
                         "game hurdle --seed S [--hurdles INDEX] [--auto | --click-at D] [--chara N]",
                         RunHurdle);
}  // namespace
