// game golf-putt | golf-solve | golf: golf's physics, solver and a whole
// match headless.
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>

#include "Command.h"
#include "GameCommand.h"
#include "games/GameBooking.h"
#include "games/GameDraws.h"
#include "games/GameHubState.h"
#include "games/GameResults.h"
#include "games/GameSounds.h"
#include "games/golf/GolfMatch.h"

namespace {
using namespace pm::games;

std::vector<int> Numbers(const std::string& text, std::size_t count, const char* name) {
  std::vector<int> out;
  std::stringstream in(text);
  std::string item;
  while (std::getline(in, item, ',')) {
    try {
      std::size_t used = 0;
      out.push_back(std::stoi(item, &used));
      if (used != item.size()) throw std::invalid_argument(item);
    } catch (const std::exception&) {
      throw pmdev::UsageError(std::string("--") + name + " needs whole numbers");
    }
  }
  if (out.size() != count)
    throw pmdev::UsageError(std::string("--") + name + " needs " + std::to_string(count) + " numbers");
  return out;
}

// The green of --cup, --hill (up to two, the first is hill 0) and --absent.
GolfGreen GreenOf(const std::vector<std::string>& words) {
  GolfGreen green;
  bool cup = false;
  int hills = 0;
  // Stops one word early so that a value always follows at i + 1. A --cup at the very end is
  // therefore passed over and reported below as missing.
  for (std::size_t i = 0; i + 1 < words.size(); ++i) {
    if (words[i] == "--cup") {
      const auto v = Numbers(words[i + 1], 2, "cup");
      green.CupX = v[0];
      green.CupY = v[1];
      cup = true;
    } else if (words[i] == "--hill") {
      if (hills == 2) throw pmdev::UsageError("at most two --hill");
      const auto v = Numbers(words[i + 1], 3, "hill");
      if (v[2] <= 0) throw pmdev::UsageError("--hill radius must be positive");
      green.Mounts[static_cast<std::size_t>(hills++)] = {v[0], v[1], v[2]};
    } else if (words[i] == "--absent") {
      const auto v = Numbers(words[i + 1], 1, "absent");
      if (v[0] < 0 || v[0] > 1) throw pmdev::UsageError("--absent is 0 or 1");
      green.AbsentMount = v[0];
    }
  }
  if (!cup) throw pmdev::UsageError("--cup X,Y is required");
  green.MountCount = hills;
  return green;
}

int RunPutt(pmdev::Args& args, const std::vector<std::string>& all) {
  GolfGreen green = GreenOf(all);
  if (!args.has("aim")) throw pmdev::UsageError("--aim X is required");
  const long long aim = args.getInt("aim", 0);
  const long long steps = args.getInt("steps", kGolfSolverSteps);
  if (steps < 0 || steps > 100000) throw pmdev::UsageError("--steps is 0-100000");
  GolfBall ball;
  ball.Reset();
  // The ball is aimed at the point aim on the cup's height. The y difference is taken as ball
  // minus cup, so a cup with a smaller Y counts as upwards; with aim equal to the ball's X the
  // angle is then a quarter turn, pi / 2.
  ball.Angle = std::atan2(static_cast<double>(ball.Y - green.CupY), static_cast<double>(aim - ball.X));
  ball.State = kBallRolling;
  // Each line shows the ball after a step, so its starting position is not printed. The count is
  // run in full whatever State becomes.
  for (long long i = 0; i < steps; ++i) {
    const bool hill = green.StepBall(ball, true);
    std::cout << ball.X << " " << ball.Y << " " << ball.Speed << " " << ball.State << " " << (hill ? 1 : 0)
              << "\n";
  }
  return 0;
}

int RunSolve(const std::vector<std::string>& all) {
  GolfGreen green = GreenOf(all);
  // Has to run first: the solutions and the straight flag printed below are read from the green
  // afterwards.
  green.SolveAims();
  std::cout << "solutions=";
  for (std::size_t i = 0; i < green.Solutions.size(); ++i) std::cout << (i ? "," : "") << green.Solutions[i];
  std::cout << "\nstraight=" << (green.StraightShot ? 1 : 0) << "\n";
  return 0;
}

using pmdev::Hex4;

int RunMatch(pmdev::Args& args) {
  // GameSeed would quietly take 0 for a missing seed, so its presence is checked here.
  if (!args.has("seed")) throw pmdev::UsageError("--seed is required");
  const std::uint32_t seed = pmdev::GameSeed(args);
  const long long holes = args.getInt("holes", 1);
  if (holes < 0 || holes > 4) throw pmdev::UsageError("--holes is an option index 0-4");
  GameHubState hub;
  hub.ResetForShowing();
  hub.CurrentKind = static_cast<int>(GameKind::Golf);
  SeededGenerators generators(seed);
  GameDraws draws(hub, generators);
  draws.SetRandomBlock(50);
  SilentSoundOutput silent;
  GameSounds sounds(silent, false, false);
  StandInGameRecords records;
  GolfMatch match(draws, hub, sounds, &records, {9, 9}, pmdev::GameCharacters(args), true, true);
  int hole = 0;
  // Attached before Show, so that no hole can end unreported. It captures the local counter by
  // reference, which works because the match is ticked only within this function.
  match.onHoleEnd = [&] {
    std::cout << "hole n=" << ++hole << " first=" << match.FirstPutter << " putts=" << match.Putts
              << " winner=" << match.HoleWinner << " solutions=" << match.HoleSolutions
              << " straight=" << (match.Green.StraightShot ? 1 : 0) << "\n";
  };
  match.Show(static_cast<int>(holes), args.has("auto"));
  // Ticks follow one another without a timer, so the match does not wait for real time. The limit
  // keeps a match that never ends from running forever and returns status 1; an end reported by
  // the same tick is honoured first.
  for (long long t = 0;; ++t) {
    const GolfTickResult r = match.Tick();
    if (r.timeout) std::cout << "timeout\n";
    if (r.ended) break;
    if (t > 10000000) {
      std::cerr << "pelmora-dev game golf: no end\n";
      return 1;
    }
  }
  std::cout << "code=" << Hex4(match.ResultCode()) << " digits=" << match.GolfResultDigits(0) << "\n";
  return 0;
}

// The words of the process's own command line: the options keep only the
// last of a repeated name, and --hill may come twice.
std::vector<std::string> CommandLineWords() {
  // Linux ends each argument here with a zero byte, so reading up to zero gives one word per
  // argument, with spaces inside it kept. If the file cannot be opened the list is empty, and
  // GreenOf then asks for --cup.
  std::ifstream file("/proc/self/cmdline", std::ios::binary);
  std::vector<std::string> words;
  std::string word;
  while (std::getline(file, word, '\0')) words.push_back(word);
  return words;
}

PELMORA_DEV_GAME_COMMAND("golf-putt",
                         "game golf-putt --cup X,Y [--hill X,Y,R]... [--absent I] --aim X [--steps N]",
                         [](pmdev::Args& args) { return RunPutt(args, CommandLineWords()); });
PELMORA_DEV_GAME_COMMAND("golf-solve", "game golf-solve --cup X,Y [--hill X,Y,R]... [--absent I]",
                         [](pmdev::Args&) { return RunSolve(CommandLineWords()); });
PELMORA_DEV_GAME_COMMAND("golf", "game golf --seed S [--auto] [--holes INDEX] [--chara N]", RunMatch);

}  // namespace
