// game SUBCOMMAND ...: the shared game services, the hub and the quick games.
#include <QImage>
#include <cstdio>
#include <iostream>
#include <sstream>

#include "Command.h"
#include "GameCommand.h"
#include "foundation/random/MTRandom.h"
#include "foundation/random/SimpleRandom.h"
#include "foundation/text/Fields.h"
#include "games/GameBooking.h"
#include "games/GameDraws.h"
#include "games/GameHubState.h"
#include "games/GameResults.h"
#include "games/GameText.h"
#include "games/TeamSheets.h"

namespace pmdev {

// Feeds text lines, options or pictures to the shared game services and prints what they return.
// RunGame looks up the first operand in the table of game commands and calls the handler found
// there; that word stays at position 0, so a handler's own operands start at 1. The handlers check
// their input and throw a usage error for bad values. GameSeed and GameCharacters also serve the
// other game commands: GameSeed both returns the seed and sets the two global generators with it,
// so it has to run before anything draws from them.
std::uint32_t GameSeed(const Args& args) {
  const long long seed = args.getInt("seed", 0);
  // Signed and unsigned spellings of a 32-bit number are both accepted: -1 and 4294967295 give the
  // same seed, 0xFFFFFFFF.
  if (seed < -0x80000000LL || seed > 0xFFFFFFFFLL) throw UsageError("--seed must be a 32-bit number");
  const auto s = static_cast<std::uint32_t>(seed);
  pm::SetRandSeed(static_cast<std::int32_t>(s));
  pm::MTSeed(s);
  return s;
}

int GameCharacters(const Args& args) {
  const long long n = args.getInt("chara", 6);
  // Checked as a long long, before the cast, so a huge value cannot wrap round into the range.
  if (n < 0 || n > 6) throw UsageError("--chara must be 0 to 6");
  return static_cast<int>(n);
}

}  // namespace pmdev

namespace {
using namespace pm::games;

// Splits at each tab and keeps empty fields: "a", two tabs and "b" give three fields. Even an
// empty line gives one empty field, so callers may read f[0] without a check.
std::vector<std::string> Tabs(const std::string& line) {
  std::vector<std::string> out;
  std::size_t start = 0;
  while (true) {
    std::size_t tab = line.find('\t', start);
    out.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
    if (tab == std::string::npos) break;
    start = tab + 1;
  }
  return out;
}

int NumberField(const std::string& text, const char* what) { return pmdev::IntArgument(text, what); }

using pmdev::Hex4;

// code: KIND won|lost MANUAL OPTION per line.
int RunCode(pmdev::Args& args) {
  for (const std::string& line : pmdev::ReadInputLines(args)) {
    if (line.empty()) continue;
    const auto f = Tabs(line);
    if (f.size() < 4) throw pmdev::UsageError("each line: KIND<TAB>won|lost<TAB>MANUAL<TAB>OPTION");
    const int kind = NumberField(f[0], "KIND");
    if (f[1] != "won" && f[1] != "lost") throw pmdev::UsageError("the result is won or lost");
    GameHubState hub;
    // Any number other than 0 counts as manual play and is stored as 1.
    hub.ManualPlay = static_cast<std::uint8_t>(NumberField(f[2], "MANUAL") != 0);
    // Keeps the low three bits, so an option of 9 is stored as 1 and the index stays within 0 to
    // 7.
    hub.OptionIndex = static_cast<std::uint8_t>(NumberField(f[3], "OPTION") & 7);
    // GameModeBits takes its answer from the hub, so both fields above have to be filled first.
    const int code = GameResultCode(GameModeBits(hub), f[1] == "won", kind);
    pmdev::WriteOutputLine(args, "code=" + Hex4(code) + " hex=" + ResultCodeToHex(code, 1) +
                                     " tag=" + ContestStartTag(kind, hub.OptionIndex, hub.ManualPlay));
  }
  return 0;
}

// text: forceext NAME ALLOWED | csvitem SEP TEXT N | csvcount SEP TEXT.
int RunText(pmdev::Args& args) {
  for (const std::string& line : pmdev::ReadInputLines(args)) {
    if (line.empty()) continue;
    const auto f = Tabs(line);
    // A field that the line does not have reads as empty text, so a short line never indexes past
    // the end of the vector.
    const auto field = [&](std::size_t i) { return i < f.size() ? f[i] : std::string(); };
    if (f[0] == "forceext")
      pmdev::WriteOutputLine(args, ForceExtension(field(1), field(2)));
    else if (f[0] == "csvitem")
      pmdev::WriteOutputLine(args, GetCsvItem(field(1), field(2), NumberField(field(3), "N")));
    else if (f[0] == "csvcount")
      pmdev::WriteOutputLine(args, std::to_string(CountCsvItems(field(1), field(2))));
    else
      throw pmdev::UsageError("unknown routine " + f[0] + " (forceext, csvitem, csvcount)");
  }
  return 0;
}

// Values other than Start and Stop print as "-", the mark that RunBook also uses for a result that
// was not recorded.
const char* AutoCloseName(AutoCloseRequest r) {
  switch (r) {
    case AutoCloseRequest::Start:
      return "start";
    case AutoCloseRequest::Stop:
      return "stop";
    default:
      return "-";
  }
}

// book --games 1|3: one result per line, HEXCODE TAB DIGITS.
int RunBook(pmdev::Args& args) {
  const long long games = args.getInt("games", 1);
  if (games != 1 && games != 3) throw pmdev::UsageError("--games is 1 or 3");
  GameHubState hub;
  StandInGameRecords records;
  hub.ResetForShowing();
  if (games == 3) {
    hub.CurrentKind = static_cast<int>(GameKind::BestOfThree);
    hub.GameCount = 3;
  }
  for (const std::string& line : pmdev::ReadInputLines(args)) {
    if (line.empty()) continue;
    // Once the match is decided, the remaining input lines are left unread by the booking and
    // print nothing.
    if (games == 3 && hub.MatchDecided) break;
    const auto f = Tabs(line);
    int code = 0;
    try {
      std::size_t used = 0;
      code = std::stoi(f[0], &used, 16);
      // stoi stops quietly at the first character that is not a hex digit. For "12G" it reads 0x12
      // and reports 2 characters used out of 3, so the line is rejected here; text without digits
      // or a number too big throws by itself and ends in the same message.
      if (used != f[0].size()) throw std::invalid_argument(f[0]);
    } catch (const std::exception&) {
      throw pmdev::UsageError("each line: HEXCODE<TAB>DIGITS");
    }
    // With one game, each line stands alone: the hub is reset and the kind comes from the low byte
    // of the code, so 0x0103 gives kind 3. With three games there is no reset, and the hub carries
    // its state from line to line.
    if (games == 1) {
      hub.ResetForShowing();
      hub.CurrentKind = code & 0xFF;
    }
    hub.ResultDigits = f.size() > 1 ? f[1] : "";
    BookedResult booked = BookGameResult(hub, code);
    std::string recorded = "-", digits = "-";
    // The test and the record use the code held in the hub after booking, which need not be the
    // one read from the line.
    if (IsRecordedCode(hub.ResultCode)) {
      records.RecordGameResult(hub, 4, hub.ResultCode, hub.ResultDigits);
      // Read back from the newest record, so the two columns show what was stored and not what was
      // passed in.
      recorded = Hex4(records.results.back().code);
      digits = records.results.back().digits;
    }
    const ResultWindowFields& w = booked.window;
    // Fields apart by TAB (not escaped as in the line-text commands).
    std::cout << "outcome=" << w.Outcome << "\twins=" << hub.Wins << "\tlosses=" << hub.Losses
              << "\theadline=" << w.Headline << "\tsubline=" << w.Subline
              << "\tresult=" << Hex4(hub.ResultCode) << "\trecorded=" << recorded << "\tdigits=" << digits
              << "\tautoclose=" << AutoCloseName(booked.autoClose) << '\n';
  }
  return 0;
}

// random --seed S --n N --plan B:COUNT[,B:COUNT...] [--start D].
int RunRandom(pmdev::Args& args) {
  const std::uint32_t seed = pmdev::GameSeed(args);
  const long long n = args.getInt("n", 0);
  if (n <= 0) throw pmdev::UsageError("--n must be positive");
  const std::string plan = args.get("plan");
  if (plan.empty()) throw pmdev::UsageError("--plan B:COUNT[,B:COUNT...] is required");
  const long long start = args.getInt("start", 0);
  if (start < 0) throw pmdev::UsageError("--start must not be negative");
  GameHubState hub;
  // Only the counter moves forward. The draws before --start are not made, so the generators still
  // begin fresh from the seed.
  hub.DrawCount = static_cast<std::uint64_t>(start);
  SeededGenerators generators(seed);
  GameDraws draws(hub, generators);
  std::stringstream steps(plan);
  std::string step;
  // Plan steps share the hub and the generators. "2:3,0:1" makes three draws in block 2 and then
  // one in block 0, without seeding again in between.
  while (std::getline(steps, step, ',')) {
    const auto colon = step.find(':');
    if (colon == std::string::npos) throw pmdev::UsageError("a plan step is B:COUNT");
    const int block = pmdev::IntArgument(step.substr(0, colon), "B");
    const int count = pmdev::IntArgument(step.substr(colon + 1), "COUNT");
    if (block < 0 || count < 0) throw pmdev::UsageError("B and COUNT must not be negative");
    draws.SetRandomBlock(block);
    for (int i = 0; i < count; ++i) {
      // Taken before the draw, so that the printed index and source letter describe this draw even
      // when GameRandom moves the counter.
      const std::uint64_t index = hub.DrawCount;
      const char source = SourceOfDraw(index, block) == DrawSource::Simple ? 'S' : 'M';
      const int value = draws.GameRandom(static_cast<int>(n));
      std::cout << index << ' ' << source << ' ' << value << '\n';
    }
  }
  return 0;
}

// The length is tested as well as the number, because "FFF" is valid hex but would be read as
// 000FFF. For "FF8000" the shifts give red 255, green 128 and blue 0.
QRgb ParseColour(const std::string& text) {
  bool ok = false;
  const uint v = QString::fromStdString(text).toUInt(&ok, 16);
  if (!ok || text.size() != 6) throw pmdev::UsageError("--background is RRGGBB");
  return qRgb((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
}

// rotate IN.png DEGREES OUT.png [--background RRGGBB].
int RunRotate(pmdev::Args& args) {
  const QImage in(QString::fromStdString(args.at(1)));
  // QImage does not throw for a missing or unreadable file but stays null, so this is where such a
  // file is noticed.
  if (in.isNull()) {
    std::cerr << "pelmora-dev game rotate: cannot read " << args.at(1) << "\n";
    return 1;
  }
  const int degrees = pmdev::IntArgument(args.at(2), "DEGREES");
  // White fills in when no background is given; a colour that is given but malformed throws
  // instead of falling back to it.
  const QRgb background = args.has("background") ? ParseColour(args.get("background")) : qRgb(255, 255, 255);
  const QImage out = RotateBitmap(in, degrees, background);
  if (!out.save(QString::fromStdString(args.at(3)), "PNG")) {
    std::cerr << "pelmora-dev game rotate: cannot write " << args.at(3) << "\n";
    return 1;
  }
  std::cout << "size=" << out.width() << 'x' << out.height() << '\n';
  return 0;
}

// sheets [--own PATH] [--opponent PATH].
int RunSheets(pmdev::Args& args) {
  // The printed word comes from the sheet's own fromFile flag and not from whether a path was
  // given.
  const TeamSheet own = LoadTeamSheet(args.get("own"), TeamSide::Own);
  const TeamSheet opponent = LoadTeamSheet(args.get("opponent"), TeamSide::Opponent);
  std::cout << "own=" << (own.fromFile ? "file" : "builtin") << " players=" << own.players << '\n';
  std::cout << "opponent=" << (opponent.fromFile ? "file" : "builtin") << " players=" << opponent.players
            << '\n';
  return 0;
}

PELMORA_DEV_GAME_COMMAND("code", "game code < TSV (KIND won|lost MANUAL OPTION)", RunCode);
PELMORA_DEV_GAME_COMMAND("text",
                         "game text < TSV (forceext NAME ALLOWED | csvitem SEP TEXT N | csvcount SEP TEXT)",
                         RunText);
PELMORA_DEV_GAME_COMMAND("book", "game book --games 1|3 < lines HEXCODE<TAB>DIGITS", RunBook);
PELMORA_DEV_GAME_COMMAND("random", "game random --seed S --n N --plan B:COUNT[,B:COUNT...] [--start D]",
                         RunRandom);
PELMORA_DEV_GAME_COMMAND("rotate", "game rotate IN.png DEGREES OUT.png [--background RRGGBB]", RunRotate);
PELMORA_DEV_GAME_COMMAND("sheets", "game sheets [--own PATH] [--opponent PATH]", RunSheets);

int RunGame(pmdev::Args& args) {
  const std::string sub = args.at(0);
  auto it = pmdev::GameCommands().find(sub);
  // The message is put together from the table itself, so a newly registered game command appears
  // in it without a change here.
  if (it == pmdev::GameCommands().end()) {
    std::string known;
    for (const auto& [name, command] : pmdev::GameCommands()) known += "\n  pelmora-dev " + command.usage;
    throw pmdev::UsageError("unknown game subcommand " + sub + "; known:" + known);
  }
  return it->second.run(args);
}
}  // namespace

PELMORA_DEV_COMMAND("game", "game code|text|book|random|rotate|sheets|hub|tool|pk ... (see each usage)",
                    "the shared game services, the game hub and the quick games", pmdev::AppKind::Gui,
                    {"contest", "one-kick", "auto"}, RunGame);
