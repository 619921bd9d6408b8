// game pk ...: the penalty kick headless from a seed.
// game pk-judge: the judging of a shoot-out from given kicks.
#include <cstdio>
#include <iostream>
#include <sstream>

#include "Command.h"
#include "GameCommand.h"
#include "games/GameBooking.h"
#include "games/GameDraws.h"
#include "games/GameHubState.h"
#include "games/GameResults.h"
#include "games/GameSounds.h"
#include "games/penalty/PenaltyKick.h"

namespace {
using namespace pm::games;

using pmdev::Hex4;

// L, C, R or - (none) per set-up, again from the start when used up.
std::vector<int> ParseChoices(const std::string& text) {
  // "L-R" becomes -1, kNoZone, 1. An empty text gives an empty list, which RunPK treats like a
  // missing option; lower-case letters are refused.
  std::vector<int> out;
  for (char c : text) {
    switch (c) {
      case 'L':
        out.push_back(-1);
        break;
      case 'C':
        out.push_back(0);
        break;
      case 'R':
        out.push_back(1);
        break;
      case '-':
        // The dash keeps its place in the list, so that set-up uses up an entry but gets no
        // direction.
        out.push_back(kNoZone);
        break;
      default:
        throw pmdev::UsageError("--choices is made of L, C, R and -");
    }
  }
  return out;
}

// Plays a shoot-out, or a single kick with --one-kick, ticking until the end. The shoot-out prints
// a line per judged kick and then the code and digits; the single kick prints one line at the end.
int RunPK(pmdev::Args& args) {
  if (!args.has("seed")) throw pmdev::UsageError("--seed is required");
  const std::uint32_t seed = pmdev::GameSeed(args);
  const std::vector<int> choices =
      args.has("choices") ? ParseChoices(args.get("choices")) : std::vector<int>{};
  GameHubState hub;
  hub.ResetForShowing();
  hub.CurrentKind = 1;
  SeededGenerators generators(seed);
  GameDraws draws(hub, generators);
  draws.SetRandomBlock(30);
  SilentSoundOutput silent;
  GameSounds sounds(silent, false, false);
  StandInGameRecords records;
  PKOptions options;
  options.characters = pmdev::GameCharacters(args);
  const bool oneKick = args.has("one-kick");
  // The side is read and checked only for a single kick; in a shoot-out --side has no effect.
  if (oneKick) {
    const long long side = args.getInt("side", 0);
    if (side != 0 && side != 1) throw pmdev::UsageError("--side is 0 or 1");
    options.oneKick = true;
    options.kickingSide = options.yesSide = static_cast<int>(side);
  }
  PenaltyKick pk(draws, hub, sounds, &records, options, {9, 9});
  std::size_t next = 0;
  bool setUp = false;
  // Only raises a flag. The loop makes the choice before its next Tick, so ChooseDirection is not
  // called from inside the callback.
  pk.onSetUp = [&] { setUp = true; };
  pk.onJudged = [&] {
    if (oneKick) return;
    std::cout << "kick n=" << pk.score.KickNo << " side=" << pk.KickingSide << " aimed=" << pk.AimedDir
              << " dir=" << pk.KickDir << " keeper=" << pk.KeeperDir << " touch=" << (pk.Touched ? 1 : 0)
              << " goal=" << (pk.Scored ? 1 : 0) << "\n";
  };
  pk.Show();
  for (long long t = 0;; ++t) {
    if (setUp) {
      setUp = false;
      if (!choices.empty()) {
        // The counter keeps rising and the remainder wraps it: with "LR" the set-ups get L, R, L
        // and so on.
        const int c = choices[next++ % choices.size()];
        if (c != kNoZone) pk.ChooseDirection(c);
      }
    }
    if (pk.Tick().ended) break;
    if (t > 10000000) {
      std::cerr << "pelmora-dev game pk: no end\n";
      return 1;
    }
  }
  if (oneKick) {
    // For a single kick the goal is taken from the score's decision: 2 prints goal=1, anything
    // else goal=0.
    std::cout << "goal=" << (pk.score.Decision == 2 ? 1 : 0) << " dir=" << pk.KickDir
              << " aimed=" << pk.AimedDir << " keeper=" << pk.KeeperDir << "\n";
  } else {
    std::cout << "code=" << Hex4(pk.ResultCode()) << " digits=" << pk.ResultDigits() << "\n";
  }
  return 0;
}

// Books given kicks on a bare PKScore, without game or generator. Side 0 kicks first, the running
// sums are printed after each kick, and lines after a decision are neither parsed nor booked.
int RunJudge(pmdev::Args& args) {
  PKScore score;
  int side = 0;
  for (const std::string& line : pmdev::ReadInputLines(args)) {
    // Blank lines are skipped before the side changes, so they do not cost a side its turn.
    if (line.empty()) continue;
    std::istringstream in(line);
    int aimed = 0, keeper = 0, slip = 0;
    if (!(in >> aimed >> keeper >> slip) || aimed < -1 || aimed > 1 || keeper < -1 || keeper > 1)
      throw pmdev::UsageError("each line: AIMED KEEPER SLIP (-1, 0, 1; SLIP 0 or 1)");
    // A keeper on the aimed side saves unless the ball slips through: 1 1 0 is no goal, 1 1 1 is a
    // touched goal. With 1 -1 it is an untouched goal whatever SLIP says.
    const bool touched = aimed == keeper && slip == 1;
    const bool scored = aimed != keeper || touched;
    score.StartKick();
    score.BookKick(side, scored, touched, 0, false);
    std::cout << "c=" << score.OwnSum() << " d=" << score.OppSum() << " decision=" << score.Decision << "\n";
    side = 1 - side;
    if (score.Decision != 0) break;
  }
  // Printed even when the input ends before a decision.
  std::cout << "digits=" << score.ResultDigits(0) << "\n";
  return 0;
}

PELMORA_DEV_GAME_COMMAND(
    "pk",
    "game pk --seed S [--choices STR] [--chara N] | game pk --one-kick --side 0|1 --seed S "
    "[--choices C]",
    RunPK);
PELMORA_DEV_GAME_COMMAND("pk-judge", "game pk-judge < lines AIMED KEEPER SLIP", RunJudge);
}  // namespace
