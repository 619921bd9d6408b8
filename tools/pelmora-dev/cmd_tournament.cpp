// tournament run --data DIR --player NAME --code CODE --year I --class I
//   --entry E --results CODE,... [--duels-today D] [--pcs N]
//   [--draws V,..|--seed S] [--contest-ready] [--picture OUT.png]: starts a
//   mini tournament with the computer players and limits of DIR's settings
//   and answers the player's rounds from --results in order (2: no game,
//   the round stays open) until it ends; prints refused= with the box
//   text, or seats=, prizes=, places= (seats of places 1-4) and duels=;
//   --picture writes the finished bracket. When the --draws list runs out
//   the command ends with status 3 ("draws exhausted"), as `items draw`.
#include <QDate>
#include <QImage>
#include <iostream>
#include <memory>

#include "Command.h"
#include "app/LoadSettings.h"
#include "app/MainState.h"
#include "foundation/datastore/DataFileStore.h"
#include "foundation/platform/Messages.h"
#include "foundation/random/SimpleRandom.h"
#include "foundation/text/Fields.h"
#include "league/tournament/TournamentPicture.h"
#include "settings/DataPaths.h"

namespace {

// Thrown from inside the draw function to unwind through the tournament code to the catch in
// RunTournament.
struct DrawsExhausted {};

// Builds the source of chance for the whole run. --draws wins over --seed, which is then not read;
// with neither, pm::Random runs without being seeded here.
pm::TournamentDraw DrawsOf(pmdev::Args& args) {
  if (args.has("draws")) {
    auto values = std::make_shared<std::vector<long long>>();
    const std::string list = args.get("draws");
    for (int i = 0; i < pm::CountFields(',', list); ++i)
      values->push_back(pmdev::IntArgument(pm::GetField(',', list, i), "draws"));
    // The position is shared, so copies of the returned function go on through one list instead of
    // each starting again at its first value.
    auto next = std::make_shared<std::size_t>(0);
    return [values, next](int n) -> int {
      if (*next >= values->size()) throw DrawsExhausted{};
      // The value is used up even when n is 0 or less and the answer is a fixed 0.
      const long long v = (*values)[(*next)++];
      if (n <= 0) return 0;
      // Brings any value into 0 to n-1, negative ones too: with n = 8, 10 gives 2, and -1 gives
      // -1, then 7.
      return static_cast<int>(((v % n) + n) % n);
    };
  }
  if (args.has("seed")) pm::SetRandSeed(static_cast<std::int32_t>(args.getInt("seed", 0)));
  return [](int n) { return pm::Random(n); };
}

std::string Join(const std::vector<std::string>& items) {
  std::string out;
  for (std::size_t i = 0; i < items.size(); ++i) out += (i ? "," : "") + items[i];
  return out;
}

int RunTournament(pmdev::Args& args) {
  pm::MessageTestHook boxes;
  boxes.answerQuestionsOnly(true);
  pm::DataStore().MarkerCheckOff = true;
  const std::string dir = args.get("data");
  if (dir.empty()) throw pmdev::UsageError("--data DIR is needed");
  if (args.at(0) != "run") throw pmdev::UnknownWord("verb", args.at(0), {"run"});
  pm::MainState m;
  m.Paths = pm::DataPaths::ForProgramFolder(dir);
  pm::LoadSettingsEnvironment env = pm::LoadSettingsEnvironment::System();
  m.LoadingAtStart = true;
  // When the settings cannot be read, the whole set is replaced by defaults and the built-in
  // computer player names are added one by one.
  if (!pm::ReadSettingsInto(m, m.Paths.StandardSettingsFile, env)) {
    m.Settings = pm::SettingsValues();
    const std::string list = pm::kDefaultComputerPlayerNames;
    for (int i = 0; i < pm::CountFields(',', list); ++i)
      m.Settings.ComputerPlayerNames.push_back(pm::GetField(',', list, i));
  }
  pm::RestTimeState s;
  s.restTimeFolder = m.Paths.RestTimeFolder;
  s.contestState = args.has("contest-ready") ? 0 : 2;
  s.playerName = args.get("player");
  s.playerCode = args.get("code", "ABCDEFGHIJ0123456789");
  s.schoolYear = static_cast<int>(args.getInt("year", 0));
  s.classIndex = static_cast<int>(args.getInt("class", 0));
  // Both calls get nothing but s, so the folder and the player's fields are filled in before them.
  pm::ResetRewardsForPlayer(s);
  pm::LoadRestPoints(s);

  pm::TournamentContext c;
  // The context only points at s, which has to outlive it.
  c.state = &s;
  c.cfg = pm::LeagueSettings::From(m.Settings);
  c.duelsToday = static_cast<int>(args.getInt("duels-today", 0));
  c.news.newsCount = m.Settings.NewsCount;
  c.draw = DrawsOf(args);
  const int pcs = static_cast<int>(args.getInt("pcs", 1));
  c.connectedPCs = [pcs] { return pcs; };
  std::vector<int> results;
  const std::string list = args.get("results", "");
  // The test for an empty list keeps empty text away from std::stol, which throws on it. Base 0
  // also takes prefixed numbers: "0x10" is 16 and "010" is 8.
  for (int i = 0; i < pm::CountFields(',', list) && !list.empty(); ++i)
    results.push_back(static_cast<int>(std::stol(pm::GetField(',', list, i), nullptr, 0)));

  pm::TournamentState t;
  pm::BracketStyle style;
  QImage bitmap(pm::kBracketWidth, pm::kBracketHeight, QImage::Format_RGB32);
  // The try spans the start, the rounds and the picture, since c.draw is handed to all three.
  try {
    const pm::TournamentStart start = pm::StartTournament(t, c, args.getInt("entry", 0));
    // A refusal is a valid outcome, so the status stays 0.
    if (!start.started) {
      pmdev::WriteOutputLine(args, "refused=" + pmdev::EscapeControls(start.refusal));
      return 0;
    }
    // The empty bracket comes first because the winners of each round are painted onto this same
    // bitmap.
    pm::DrawEmptyBracket(bitmap, t, style);
    std::vector<std::string> names;
    for (const pm::TournamentSeat& seat : t.Seats) names.push_back(seat.Name);
    pmdev::WriteOutputLine(args, "seats=" + Join(names));
    pmdev::WriteOutputLine(
        args, "prizes=" + Join({std::to_string(t.TournamentPrizes[0]), std::to_string(t.TournamentPrizes[1]),
                                std::to_string(t.TournamentPrizes[2])}));
    for (int code : results) {
      // Answers left over once the tournament has ended are ignored.
      if (!t.Running()) break;
      // Skipped before the duel is counted: with --duels-today 3, the results 1,2,1 end at 5 if
      // the tournament is still running at the last one.
      if (code == 2) continue;
      pm::PlayTournamentRound(t, c, code);
      for (int round : t.decidedRounds)
        pm::DrawBracketWinners(bitmap, t, round, 0, QColor(0xFF, 0, 0), 4, 7, style);
      ++c.duelsToday;
    }
    if (!t.Running() && args.has("picture")) {
      // The title and the animation go onto a copy, so the bitmap stays the plain finished bracket
      // that each step is also given.
      QImage shown = bitmap.copy();
      pm::DrawResultTitle(shown, style);
      // At most steps 0 to 4 are run, ending early at the first one that returns true.
      for (int step = 0; step < 5; ++step)
        if (pm::TournamentAnimationStep(shown, bitmap, t, step, style, c.draw)) break;
      shown.save(QString::fromStdString(args.get("picture")));
    }
  } catch (const DrawsExhausted&) {
    // As `items draw`: status 3 tells a script its list of draws was short.
    std::cerr << "draws exhausted\n";
    // The seats= and prizes= lines may already be out by now, but places=, duels=, round= and the
    // box texts are not printed.
    return 3;
  }
  // Also reached when the answers run out while the tournament is still running; the lines then
  // give the state so far.
  std::vector<std::string> places;
  for (int p : t.PlacedSeats) places.push_back(std::to_string(p));
  pmdev::WriteOutputLine(args, "places=" + Join(places));
  pmdev::WriteOutputLine(args, "duels=" + std::to_string(c.duelsToday));
  pmdev::WriteOutputLine(args, "round=" + std::to_string(t.TournamentRound));
  for (const std::string& b : boxes.texts()) std::cerr << pmdev::EscapeControls(b) << "\n";
  return 0;
}

}  // namespace

PELMORA_DEV_COMMAND(
    "tournament",
    "tournament run --data DIR --player NAME --code CODE --year I --class I --entry E "
    "--results CODE,... [--duels-today D] [--pcs N] [--draws V,..|--seed S] [--contest-ready] "
    "[--picture OUT.png]",
    "plays a mini tournament with scripted hub answers", pmdev::AppKind::Gui, {"contest-ready"},
    RunTournament);
