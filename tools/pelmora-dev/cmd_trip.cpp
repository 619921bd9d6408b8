// The world map and the trip records from the command line:
//   map info [MAPFILE]     the header, RarePictureCount and the 62 points
//                          (the built-in map without a file)
//   map place N [MAPFILE]  the texts of place N as stored
//   trip read [--repair --today YYYY/MM/DD]
//     stdin: trip lines (an empty line: no line) -> per line the record,
//     TAB-separated key=value
//   trip line (--computer NAME | --player NAME --data DIR) [--contest]
//     stdin: records in that form -> their trip lines (--contest: the
//     contest state is ready)
//   trip home --data DIR (--player NAME | --computer NAME) --today YYYY/MM/DD
//     the return home of that player's trip line (a computer player's line
//     deleted first, as its caller does) -> history=added|none, news=TEXT
//   trip com-step ...     the computer players' round (cmd_tripcom.cpp)
//   places count --data DIR --before TRIPFILE --list LISTFILE [--player NAME]
//     counts the stored trip file TRIPFILE without animation (writing
//     LISTFILE), then DIR's trip file with animation -> counts= (62 values)
//     walk=I,J|none names= days=
//   dig class  stdin: TRIES<TAB>SEED -> the class drawn after seeding the
//     simple generator with SEED
//   dig measure  stdin: SX,SY<TAB>CX,CY<TAB>KIND[<TAB>L,R,T,B] -> xside= yside=
//     dx= dy= half= step= reach= verdict= (found, LRUD arrows or inward) and,
//     with a box and no find, box=L,R,T,B after the try
//   storm step  stdin: STORMS<TAB>CX,CY<TAB>WAVE<TAB>MEASURING<TAB>BROKEN<TAB>
//     SHIELDED<TAB>RADARS<TAB>SELECTED<TAB>STEPS, STORMS being
//     kind,radius,rstep,x,y,minx,maxx,miny,maxy,dir,speed joined by ";"
//     -> storms= broken= radars= selected= tackles=
//   trip rank --data DIR --key K [--history] [--page P] [--step S]
//     [--per-page N] [--limit N] [--player NAME] [--own] [--focus NAME]
//     the treasure ranking of DIR's trip or history file shown after page P
//     with step S (N and the limit in place of the settings; NAME the player
//     button's caption) -> title= button= header= line=... page= own=P,L|none
//     and, ranked by treasures over the history, islands=
//   exchange [--data DIR]  stdin: COUNTS<TAB>KIND1,KIND2<TAB>ADD1,ADD2<TAB>
//     PREMIUM<TAB>GOD (the 16 item counts, the offered kinds 1-4, the
//     up-down positions at OK, the premium box 0-7 or -1, the points-limit
//     flag) -> ok=1 counts=... measurements+=a,b | ok=0 message=... (the
//     settings of DIR, the defaults without)
//   walk  stdin: FX,FY<TAB>TX,TY -> steps= length= start=X,Y arrive=K
//     markers=x,y;... (the marker after each step up to the arrival)
#include <iostream>
#include <type_traits>

#include "Command.h"
#include "app/LoadSettings.h"
#include "foundation/datastore/DataFileStore.h"
#include "foundation/platform/Messages.h"
#include "foundation/random/SimpleRandom.h"
#include "foundation/text/Fields.h"
#include "players/User.h"
#include "players/UserRegistry.h"
#include "rewards/TextLines.h"
#include "settings/DataPaths.h"
#include "trip/DigMeasure.h"
#include "trip/MapData.h"
#include "trip/MapWalk.h"
#include "trip/PlayersPerPlace.h"
#include "trip/RadarExchange.h"
#include "trip/StormStep.h"
#include "trip/TripNumbers.h"
#include "trip/TripRanking.h"
#include "trip/TripRecord.h"
#include "trip/TripStore.h"

namespace pmdev {
// cmd_tripcom.cpp: one round of the computer players' trips.
int RunTripComStep(Args& args);
}  // namespace pmdev

namespace {

using namespace pm;

// Numbers go through std::to_string, so the 16-bit place codes print as plain numbers. Empty
// strings still take their slot: {"", "x", ""} becomes ",x,". RecordFromText relies on this,
// because it finds each place's code and date by position.
std::string Joined(const auto& values) {
  // A comma between every two entries, also after empty leading ones.
  std::string out;
  bool first = true;
  for (const auto& v : values) {
    if (!first) out += ",";
    first = false;
    // The choice must be made at compile time: std::to_string has no overload for a std::string,
    // so an ordinary if would not compile for a list of dates.
    if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::string>)
      out += v;
    else
      out += std::to_string(v);
  }
  return out;
}

// Writes a record under the same keys that RecordFromText reads, so the output of "trip read" can
// be fed to "trip line". A field added here needs its branch there too, or it is silently dropped
// on the way back.
std::string RecordText(const TripRecord& r) {
  std::string t;
  // Testing t for emptiness is enough to place the TABs, since even an item with an empty value
  // leaves "key=" behind.
  auto add = [&](const std::string& key, const std::string& value) {
    if (!t.empty()) t += "\t";
    t += key + "=" + value;
  };
  add("place", std::to_string(r.PlaceIndex));
  add("treasures", std::to_string(r.Treasures));
  add("successes", std::to_string(r.Successes));
  add("chances", std::to_string(r.Chances));
  add("totaltries", std::to_string(r.TotalTries));
  add("mintries", std::to_string(r.MinTries));
  add("mintriescount", std::to_string(r.MinTriesCount));
  add("rare", std::to_string(r.RareTreasures));
  add("suddentreasures", std::to_string(r.SuddenTreasures));
  add("suddenfinds", std::to_string(r.SuddenFinds));
  add("uses", Joined(r.MeasureUses));
  add("radars", std::to_string(r.Radars));
  add("measurements", Joined(r.Measurements));
  add("prepared", std::to_string(r.PreparedFind));
  add("suddennow", std::to_string(r.SuddenFindNow));
  add("codes", Joined(r.PlaceCodes));
  add("dates", Joined(r.PlaceDates));
  return t;
}

// Strict reading of one number: text that ParseTripInt does not accept ends the command with a
// usage error. The key serves the message alone; RunExchange passes its own field names here.
int Int(const std::string& text, const std::string& key) {
  const auto v = ParseTripInt(text);
  if (!v) throw pmdev::UsageError("trip line: " + key + " is no number: " + text);
  return *v;
}

// Starts from a new record and overwrites the fields whose keys occur, in any order. A key not
// given keeps its default, a repeated key takes its last value, and unknown keys or items without
// "=" are passed over without a message.
TripRecord RecordFromText(const std::string& line) {
  TripRecord r;
  for (const std::string& item : SplitFields('\t', line)) {
    // The split is at the first "=", so a value may contain further ones.
    const std::size_t eq = item.find('=');
    if (eq == std::string::npos) continue;
    const std::string key = item.substr(0, eq);
    const std::string value = item.substr(eq + 1);
    // Fills all four entries by position; a fifth value in the list is not looked at.
    auto four = [&](std::array<std::int32_t, 4>& a) {
      for (int k = 0; k < 4; ++k) a[k] = Int(GetField(',', value, k), key);
    };
    if (key == "place")
      r.PlaceIndex = Int(value, key);
    else if (key == "treasures")
      r.Treasures = Int(value, key);
    else if (key == "successes")
      r.Successes = Int(value, key);
    else if (key == "chances")
      r.Chances = Int(value, key);
    else if (key == "totaltries")
      r.TotalTries = Int(value, key);
    else if (key == "mintries")
      r.MinTries = Int(value, key);
    else if (key == "mintriescount")
      r.MinTriesCount = Int(value, key);
    else if (key == "rare")
      r.RareTreasures = Int(value, key);
    else if (key == "suddentreasures")
      r.SuddenTreasures = Int(value, key);
    else if (key == "suddenfinds")
      r.SuddenFinds = Int(value, key);
    else if (key == "uses")
      four(r.MeasureUses);
    else if (key == "radars")
      r.Radars = Int(value, key);
    else if (key == "measurements")
      four(r.Measurements);
    else if (key == "prepared")
      r.PreparedFind = Int(value, key);
    else if (key == "suddennow")
      r.SuddenFindNow = Int(value, key);
    else if (key == "codes") {
      // Places not given keep the codes of a new trip.
      const int n = std::min(CountFields(',', value), kTripPlaces);
      // The cap on n keeps a list that is too long from writing past the array. The cast keeps the
      // low 16 bits, so 65537 is stored as 1.
      for (int i = 0; i < n; ++i)
        r.PlaceCodes[i] = static_cast<std::uint16_t>(Int(GetField(',', value, i), key));
    } else if (key == "dates") {
      // Dates are taken over as text, without a check of their form, and an empty entry clears the
      // date of its place. Places beyond the end of the list keep what a new record holds.
      const int n = std::min(CountFields(',', value), kTripPlaces);
      for (int i = 0; i < n; ++i) r.PlaceDates[i] = GetField(',', value, i);
    }
  }
  // Checked after all items are read, because "place" may stand anywhere in the line. A line
  // without it is judged by the default of a new record.
  if (r.PlaceIndex < 0 || r.PlaceIndex >= kTripPlaces) throw pmdev::UsageError("trip line: place is 0-61");
  return r;
}

// Without --today the result depends on the day of the run, so repeatable output needs the option.
// A date that cannot be parsed is an error and does not fall back to the current day.
QDate TodayFrom(const pmdev::Args& args) {
  if (!args.has("today")) return QDate::currentDate();
  const auto d = ParseTripDate(args.get("today"));
  if (!d) throw pmdev::UsageError("--today YYYY/MM/DD");
  return *d;
}

// The rest-time state of a program folder and a registered player found by
// name in its user file (a player missing there gets a made-up code).
RestTimeState RestStateFrom(const pmdev::Args& args) {
  // Without --player the name, code, year and class keep the defaults of a new state; only the
  // folder and the contest state are filled.
  RestTimeState s;
  const DataPaths paths = DataPaths::ForProgramFolder(args.get("data", "."));
  s.restTimeFolder = paths.RestTimeFolder;
  // 0 is the ready state that --contest asks for; without the option the state is 2.
  s.contestState = args.has("contest") ? 0 : 2;
  if (args.has("player")) {
    s.playerName = args.get("player");
    // Set before the search and replaced only on a match. For a name that is not in the user file,
    // the year and class stay at their defaults as well.
    s.playerCode = "ABCDEFGHIJ0123456789";
    UserRegistry registry(paths.SettingsFolder);
    for (const std::string& line : registry.AllLines()) {
      // A new User for each line, so nothing read from an earlier line can remain in the fields of
      // this one. The name must match exactly, and the first match ends the search.
      User u;
      UserFromLine(line, u);
      if (u.Name != s.playerName) continue;
      s.playerCode = u.PlayerCode;
      s.schoolYear = u.Year;
      s.classIndex = u.ClassNumber;
      break;
    }
  }
  return s;
}

// Results go to stdout as key=value lines, while the message texts gathered by the hook go to
// stderr at the end. A caller can therefore parse stdout without filtering.
int RunMap(pmdev::Args& args) {
  MessageTestHook messages;
  const std::string action = args.at(0);
  if (action == "info") {
    // The action itself counts as a positional argument, so a size above 1 means that MAPFILE was
    // given. For "place" the number N comes between them, and the test there is for a size above
    // 2.
    const std::string path = args.positional().size() > 1 ? args.at(1) : std::string();
    MapData map;
    LoadMapData(map, path);
    for (int i = 0; i < 3; ++i)
      std::cout << "island" << i + 1 << "=" << map.islands[i].x() << "," << map.islands[i].y() << "\n";
    std::cout << "picture=" << map.picture << "\n";
    // The key is printed even when the map has no colours, with nothing after it, so the number of
    // lines is the same for every map.
    std::cout << "colours=";
    if (map.colours) std::cout << (*map.colours)[0] << "," << (*map.colours)[1] << "," << (*map.colours)[2];
    std::cout << "\n";
    std::cout << "rare=" << map.RarePictureCount << "\n";
    for (int n = 0; n < kMapPlaces; ++n)
      std::cout << "place" << n << "=" << map.places[n].x() << "," << map.places[n].y() << "\n";
  } else if (action == "place") {
    const int n = pmdev::IntArgument(args.at(1), "N");
    // Rejected before ReadMapPlace is called, so that function gets only indexes from 0 to
    // kMapPlaces - 1 from here.
    if (n < 0 || n >= kMapPlaces) throw pmdev::UsageError("map place N: N is 0-61");
    const std::string path = args.positional().size() > 2 ? args.at(2) : std::string();
    MapData map;
    ReadMapPlace(map, path, n);
    std::cout << "title=" << map.title << "\nregion=" << map.region << "\nphrase1=" << map.phrase1
              << "\nphrase2=" << map.phrase2 << "\nstory=" << map.story << "\n";
  } else {
    throw pmdev::UsageError("map info|place");
  }
  for (const std::string& t : messages.texts()) std::cerr << t << "\n";
  return 0;
}

// The settings are read once, then each input line is an exchange of its own: item counts, offers
// and measurements are built anew, so the order of the lines does not affect the results.
int RunExchange(pmdev::Args& args) {
  MainState state;
  state.Paths = DataPaths::ForProgramFolder(args.get("data", "."));
  state.LoadingAtStart = true;
  {
    // The hook lives only in this block and its texts are not printed, so messages raised while
    // the settings load do not mix with the exchange results.
    MessageTestHook quiet;
    quiet.answerQuestionsOnly(true);
    // Without a settings file the loader keeps the defaults.
    ReadSettingsInto(state, state.Paths.StandardSettingsFile, LoadSettingsEnvironment::System());
  }
  for (const std::string& line : pmdev::ReadInputLines(args)) {
    if (line.empty()) continue;
    const std::vector<std::string> f = SplitFields('\t', line);
    if (f.size() < 5)
      throw pmdev::UsageError("exchange: COUNTS<TAB>KIND1,KIND2<TAB>ADD1,ADD2<TAB>PREMIUM<TAB>GOD");
    // Seventeen slots, but COUNTS fills only the first 16 and the same 16 are printed; the last
    // keeps its default.
    std::array<FruitData, 17> fruits{};
    for (int k = 0; k < 16; ++k)
      fruits[static_cast<std::size_t>(k)].Count = Int(GetField(',', f[0], k), "COUNTS");
    const int a = Int(GetField(',', f[1], 0), "KIND1"), b = Int(GetField(',', f[1], 1), "KIND2");
    if (a < 1 || a > 4 || b < 1 || b > 4 || a == b)
      throw pmdev::UsageError("exchange: two different kinds 1-4");
    // RadarExchange normally gets its kinds by drawing. Here the draw callback hands out the
    // wanted ones as zero-based numbers: kinds 3 and 1 give 2, then 0. Any further call repeats
    // the second value, as the index is held at 1.
    std::array<int, 2> draws{a - 1, b - 1};
    std::size_t next = 0;
    // Starts at zero for each line, so what is printed after the exchange is the gain alone, not a
    // total.
    std::array<std::int32_t, 4> m{};
    RadarExchange x =
        OpenRadarExchange([&](int) { return draws[std::min<std::size_t>(next++, 1)]; }, state.Settings, m);
    const int premium = Int(f[3], "PREMIUM");
    // A negative PREMIUM, such as the -1 of the input form, leaves the premium boxes as they were
    // opened.
    if (premium >= 0) TogglePremium(x, premium, true);
    // The positions at OK as the up-downs hold them (at least their minimum).
    for (std::size_t s = 0; s < 2; ++s)
      x.offers[s].position =
          std::max(x.offers[s].minimum, Int(GetField(',', f[2], static_cast<int>(s)), "ADD"));
    // An empty message means the exchange may go ahead. Otherwise the line is answered with the
    // refusal and nothing is applied; the next line is still handled.
    const std::string message = CheckExchangeItems(x, fruits, Int(f[4], "GOD") != 0);
    if (!message.empty()) {
      std::cout << "ok=0 message=" << message << "\n";
      continue;
    }
    ApplyRadarExchange(x, fruits, m, [] { return true; });
    std::vector<int> counts;
    for (int k = 0; k < 16; ++k) counts.push_back(fruits[static_cast<std::size_t>(k)].Count);
    // The measurements are stored by kind, one-based, so the gain of an offer of kind 3 stands in
    // m[2]. They are printed in the order of the offers, not in the order of the kinds.
    std::cout << "ok=1 counts=" << Joined(counts)
              << " measurements+=" << m[static_cast<std::size_t>(x.offers[0].kind - 1)] << ","
              << m[static_cast<std::size_t>(x.offers[1].kind - 1)] << "\n";
  }
  return 0;
}

// Builds the ranking's state as if page P were already on display, lets ShowTreasureRanking move
// it by the step, and prints the view it returns. The own row is not part of that view and is
// taken from the state afterwards.
int RunTripRank(pmdev::Args& args) {
  if (!args.has("data") || !args.has("key")) throw pmdev::UsageError("trip rank --data DIR --key K");
  MainState state;
  state.Paths = DataPaths::ForProgramFolder(args.get("data"));
  state.LoadingAtStart = true;
  {
    MessageTestHook quiet;
    quiet.answerQuestionsOnly(true);
    ReadSettingsInto(state, state.Paths.StandardSettingsFile, LoadSettingsEnvironment::System());
  }
  const SettingsValues& v = state.Settings;
  TreasureRankingSettings settings;
  // Page length and rank limit come from the program folder's settings unless the options replace
  // them; the history count can come only from the settings.
  settings.LinesPerPage = static_cast<int>(args.getInt("per-page", v.NewsCount));
  settings.RankLimit = args.getInt("limit", v.PlaceLimitRestTime);
  settings.HistoryCount = v.TreasureHistoryCount;
  TreasureRankingState rank;
  rank.Key = static_cast<int>(args.getInt("key", 0));
  // Must come before the key is used as an index into the page tables below.
  if (rank.Key < 0 || rank.Key >= kTreasureKeys) throw pmdev::UsageError("trip rank: --key 0-11");
  const bool history = args.has("history");
  const int before = static_cast<int>(args.getInt("page", 0));
  // Pages are kept per key and per list, with index 0 for the trip file and 1 for the history
  // file. Both the wanted and the shown page are set to P, so the step is counted from a page that
  // is already up.
  rank.TreasurePage[static_cast<std::size_t>(rank.Key)][history ? 1 : 0] = before;
  rank.TreasureShownPage[static_cast<std::size_t>(rank.Key)][history ? 1 : 0] = before;
  if (args.has("focus")) rank.SelectedRow[history ? 1 : 0].Name = args.get("focus");
  TreasureRankingAsk ask;
  ask.Step = static_cast<int>(args.getInt("step", 0));
  ask.History = history;
  ask.OwnLineMode = args.has("own");
  ask.FocusMode = args.has("focus");
  ask.PlayerName = args.get("player", "");
  const std::string folder = state.Paths.RestTimeFolder;
  // The file name is appended without a separator, so the folder or the name has to bring it
  // along.
  auto path = [&](bool h) { return folder + (h ? kTripHistoryFileName : kTripFileName); };
  // FileAge reports failure as a negative number, which becomes an empty optional here; an age of
  // 0 remains a real age. This callback and the next one hold path by reference, and path refers
  // to the local folder, so ask must not be kept beyond this function.
  ask.FileAge = [&](bool h) -> std::optional<std::int64_t> {
    const std::int64_t age = FileAge(path(h));
    return age >= 0 ? std::optional<std::int64_t>(age) : std::nullopt;
  };
  ask.ReadFile = [&](bool h) { return ReadCryptFile(path(h)); };
  const TreasureRankingView view = ShowTreasureRanking(rank, settings, ask);
  std::cout << "title=" << view.Title << "\n";
  std::cout << "button=" << view.Button << "\n";
  std::cout << "header=" << view.Header << "\n";
  for (const std::string& line : view.Lines) std::cout << "line=" << line << "\n";
  std::cout << "page=" << view.Page << "\n";
  // Nothing above fills this row, so it may be read only after ShowTreasureRanking has worked on
  // the state. A negative line number means there is no own row to report.
  const TreasureRankingRow& own = rank.OwnRow[history ? 1 : 0];
  if (own.Line >= 0)
    std::cout << "own=" << own.Page << "," << own.Line << "\n";
  else
    std::cout << "own=none\n";
  if (ask.FocusMode) std::cout << "select=" << view.SelectLine << "\n";
  if (view.IslandsDue) std::cout << "islands=" << Joined(view.Islands) << "\n";
  return 0;
}

// Sets up the data store flag and the message hook before any action touches a file. "rank" and
// "com-step" return directly, so the loop at the end that copies messages to stderr serves only
// "read", "line" and "home".
int RunTrip(pmdev::Args& args) {
  DataStore().MarkerCheckOff = true;
  MessageTestHook messages;
  messages.answerQuestionsOnly(true);
  const std::string action = args.at(0);
  if (action == "read") {
    const bool repair = args.has("repair");
    const QDate today = TodayFrom(args);
    for (const std::string& line : pmdev::ReadInputLines(args)) {
      TripRecord r;
      // An empty input line is passed on as a null pointer, meaning no trip line at all, and still
      // yields a record. Output line n therefore belongs to input line n, unlike in "trip line",
      // which skips empty input.
      if (line.empty()) {
        ReadTreasureRecord(nullptr, repair, r, today);
      } else {
        const std::vector<std::string> f = SplitCommaText(line);
        ReadTreasureRecord(&f, repair, r, today);
      }
      std::cout << RecordText(r) << "\n";  // TAB-separated as it stands
    }
  } else if (action == "line") {
    const RestTimeState s = RestStateFrom(args);
    // If both options are given, the computer player decides the line and its flag; the state
    // still describes the player named by --player.
    std::optional<std::string> computer;
    if (args.has("computer"))
      computer = args.get("computer");
    else if (!args.has("player"))
      throw pmdev::UsageError("trip line --computer NAME | --player NAME --data DIR");
    for (const std::string& line : pmdev::ReadInputLines(args)) {
      if (line.empty()) continue;
      // The flag value is 0 for a computer player's line and 1 for a registered player's.
      std::cout << MakeTreasureLine(RecordFromText(line), s, computer, MakeFlagHex(computer ? 0 : 1)) << "\n";
    }
  } else if (action == "home") {
    // Required here because RestStateFrom would otherwise fall back to the current folder, and
    // this action changes trip files.
    if (!args.has("data")) throw pmdev::UsageError("trip home --data DIR");
    pmdev::UseDataOptionMarker(args);
    RestTimeState s = RestStateFrom(args);
    const QDate today = TodayFrom(args);
    std::optional<std::string> computer;
    if (args.has("computer"))
      computer = args.get("computer");
    else if (!args.has("player"))
      throw pmdev::UsageError("trip home --player NAME | --computer NAME");
    const std::string name = computer ? *computer : s.playerName;
    const std::string path = TripFilePath(s);
    TripRecord r;
    bool found = false;
    if (computer) {
      // The computer players' step removes the line itself, then ends the trip.
      UpdateLockedCrypt(path, [&](std::string& text) {
        std::vector<std::string> lines = SplitRestTimeLines(text);
        for (auto it = lines.begin(); it != lines.end(); ++it) {
          const std::vector<std::string> f = SplitCommaText(*it);
          if (!IsTripLineOf(f, name, false)) continue;
          ReadTreasureRecord(&f, false, r, today);
          found = true;
          // Erasing invalidates the iterator, so the loop has to end right after it. Only the
          // first matching line is removed.
          lines.erase(it);
          break;
        }
        text = JoinRestTimeLines(lines);
        return found;
      });
    } else {
      // For a registered player the line is only read here and still stands in the file when
      // TreasureReturnHome is called.
      for (const std::string& line : SplitRestTimeLines(ReadCryptFile(path))) {
        const std::vector<std::string> f = SplitCommaText(line);
        if (!IsTripLineOf(f, name, true)) continue;
        ReadTreasureRecord(&f, false, r, today);
        found = true;
        break;
      }
    }
    // Without this stop, the untouched default record would be brought home as if it were a real
    // trip.
    if (!found) throw pmdev::UsageError("trip home: no trip line of " + name);
    ReturnHomeSettings settings;
    const ReturnHomeResult result = TreasureReturnHome(s, computer, r, settings);
    std::cout << "done=" << (result.done ? 1 : 0) << "\n";
    std::cout << "history=" << (result.historyAdded ? "added" : "none") << "\n";
    std::cout << "news=" << result.news << "\n";
  } else if (action == "rank") {
    return RunTripRank(args);
  } else if (action == "com-step") {
    return pmdev::RunTripComStep(args);
  } else {
    throw pmdev::UsageError("trip read|line|home|rank|com-step");
  }
  for (const std::string& t : messages.texts()) std::cerr << t << "\n";
  return 0;
}

// Each line is a separate walk on a point table whose first two entries are the start and the
// goal; the other places stay at zero and are not part of the walk.
int RunWalk(pmdev::Args& args) {
  for (const std::string& line : pmdev::ReadInputLines(args)) {
    if (line.empty()) continue;
    auto point = [&](const std::string& text) {
      return QPoint(pmdev::IntArgument(GetField(',', text, 0), "X"),
                    pmdev::IntArgument(GetField(',', text, 1), "Y"));
    };
    PlacePoints places{};
    places[0] = point(GetField('\t', line, 0));
    places[1] = point(GetField('\t', line, 1));
    MarkerWalk walk;
    walk.FromPlace = 0;
    walk.ToPlace = 1;
    StartWalk(walk, places);
    // Put together before the loop, because StepWalk works on the same walk object and these
    // values are meant to show the plan as StartWalk left it.
    std::string out = "steps=" + std::to_string(walk.Steps) + " length=" + std::to_string(walk.StepLength) +
                      " start=" + std::to_string(walk.SegmentX) + "," + std::to_string(walk.SegmentY);
    std::string markers;
    // A walk arrives within its planned steps; the bound only guards a
    // planned count of 0.
    for (int guard = 0; guard < 1000; ++guard) {
      // The marker is recorded before the arrival test, so the last entry of the list is the
      // position at the arriving step.
      const bool arrived = StepWalk(walk, places);
      if (!markers.empty()) markers += ";";
      markers += std::to_string(walk.MarkerX) + "," + std::to_string(walk.MarkerY);
      if (arrived) break;
    }
    std::cout << out << " arrive=" << walk.Step << " markers=" << markers << "\n";
  }
  return 0;
}

// The two counts must run in this order with the same state object: the first sets the earlier
// situation, the second is the animated one that can start the arrival walk. The counts printed
// are those standing after the second call.
int RunPlaces(pmdev::Args& args) {
  DataStore().MarkerCheckOff = true;
  MessageTestHook messages;
  if (args.at(0) != "count" || !args.has("data") || !args.has("before") || !args.has("list"))
    throw pmdev::UsageError("places count --data DIR --before TRIPFILE --list LISTFILE [--player NAME]");
  const RestTimeState s = RestStateFrom(args);
  MapData map;
  LoadMapData(map, "");
  PlayersPerPlace state;
  state.placeListPath = args.get("list");
  MarkerWalk arrival;
  CountPlayersPerPlace(state, args.get("before"), false, arrival, map.places, s.playerName);
  CountPlayersPerPlace(state, TripFilePath(s), true, arrival, map.places, s.playerName);
  std::cout << "counts=" << Joined(state.counts) << "\n";
  // FromPlace and ToPlace are reported only for an active walk, while names and days are printed
  // in either case.
  if (arrival.Active)
    std::cout << "walk=" << arrival.FromPlace << "," << arrival.ToPlace << "\n";
  else
    std::cout << "walk=none\n";
  std::cout << "names=" << arrival.Names << "\ndays=" << arrival.Days << "\n";
  for (const std::string& t : messages.texts()) std::cerr << t << "\n";
  return 0;
}

int RunDigMeasure(pmdev::Args& args) {
  // The second parameter only names the field in the error message for a coordinate that is no
  // number.
  auto point = [](const std::string& text, const char* what) {
    return QPoint(pmdev::IntArgument(GetField(',', text, 0), what),
                  pmdev::IntArgument(GetField(',', text, 1), what));
  };
  for (const std::string& line : pmdev::ReadInputLines(args)) {
    if (line.empty()) continue;
    const std::vector<std::string> f = SplitFields('\t', line);
    if (f.size() < 3) throw pmdev::UsageError("dig measure: SX,SY<TAB>CX,CY<TAB>KIND[<TAB>L,R,T,B]");
    const QPoint spot = point(f[0], "SX,SY");
    const DigMeasurement m = MeasureDig(spot, point(f[1], "CX,CY"), pmdev::IntArgument(f[2], "KIND"));
    const std::string verdict = DigVerdict(m);
    std::cout << "xside=" << m.xside << " yside=" << m.yside << " dx=" << m.dx << " dy=" << m.dy
              << " half=" << m.half << " step=" << m.step << " reach=" << m.reach << " verdict=" << verdict;
    // The box is narrowed only after a miss; for a find it is ignored even if given. The line
    // break is written after this block, so the box joins the line of its try.
    if (f.size() > 3 && verdict != "found") {
      // The values go in by position, in the order left, right, top, bottom, which is also the
      // order in which they are printed again.
      SearchBox box{
          pmdev::IntArgument(GetField(',', f[3], 0), "L"), pmdev::IntArgument(GetField(',', f[3], 1), "R"),
          pmdev::IntArgument(GetField(',', f[3], 2), "T"), pmdev::IntArgument(GetField(',', f[3], 3), "B")};
      NarrowSearchBox(box, m, spot);
      std::cout << " box=" << box.left << "," << box.right << "," << box.top << "," << box.bottom;
    }
    std::cout << "\n";
  }
  return 0;
}

int RunDig(pmdev::Args& args) {
  if (args.at(0) == "measure") return RunDigMeasure(args);
  if (args.at(0) != "class") throw pmdev::UsageError("dig class|measure");
  for (const std::string& line : pmdev::ReadInputLines(args)) {
    if (line.empty()) continue;
    const int tries = pmdev::IntArgument(GetField('\t', line, 0), "TRIES");
    // Seeding anew for every line, right before the draw, makes each result depend on its own
    // TRIES and SEED alone: the same pair gives the same class wherever it stands in the input.
    SetRandSeed(pmdev::IntArgument(GetField('\t', line, 1), "SEED"));
    std::cout << RandomTreasureClass(tries, {}) << "\n";
  }
  return 0;
}

// Each line describes a full situation that is stepped STEPS times and printed. The storms come
// out in the same eleven-value form as they went in, so a result can serve as the STORMS field of
// a further run.
int RunStorm(pmdev::Args& args) {
  if (args.at(0) != "step") throw pmdev::UsageError("storm step < STORMS<TAB>CX,CY<TAB>WAVE<TAB>...");
  for (const std::string& line : pmdev::ReadInputLines(args)) {
    if (line.empty()) continue;
    const std::vector<std::string> f = SplitFields('\t', line);
    if (f.size() < 9) throw pmdev::UsageError("storm step: nine TAB-separated fields");
    std::vector<StormCircle> storms;
    for (const std::string& item : SplitFields(';', f[0])) {
      // Lets the list be empty or end in ";". With no storms at all the steps still run, and
      // "storms=" is printed with nothing after it.
      if (item.empty()) continue;
      const std::vector<std::string> v = SplitFields(',', item);
      if (v.size() < 11) throw pmdev::UsageError("storm step: a storm has 11 values");
      StormCircle s;
      s.Kind = static_cast<std::uint8_t>(pmdev::IntArgument(v[0], "kind"));
      s.Radius = pmdev::IntArgument(v[1], "radius");
      s.RadiusStep = pmdev::IntArgument(v[2], "rstep");
      s.X = pmdev::IntArgument(v[3], "x");
      s.Y = pmdev::IntArgument(v[4], "y");
      s.MinX = pmdev::IntArgument(v[5], "minx");
      s.MaxX = pmdev::IntArgument(v[6], "maxx");
      s.MinY = pmdev::IntArgument(v[7], "miny");
      s.MaxY = pmdev::IntArgument(v[8], "maxy");
      // The direction is the one storm value with a fraction; the other ten are whole numbers.
      s.Direction = std::stod(v[9]);
      s.Speed = pmdev::IntArgument(v[10], "speed");
      storms.push_back(s);
    }
    const QPoint centre(pmdev::IntArgument(GetField(',', f[1], 0), "CX"),
                        pmdev::IntArgument(GetField(',', f[1], 1), "CY"));
    RadarCounts radar;
    // Only the exact text "1" sets a flag; anything else counts as off.
    radar.Measuring = f[3] == "1";
    radar.Broken = f[4] == "1";
    radar.Shielded = f[5] == "1";
    radar.Counts[0] = pmdev::IntArgument(f[6], "RADARS");
    radar.Selected = pmdev::IntArgument(f[7], "SELECTED");
    // Counts[0] holds RADARS, so a SELECTED of 0 must not reach this assignment or it would
    // overwrite that number. SELECTED 3 puts a 1 into Counts[3]; values outside 1 to 4 change no
    // count.
    if (radar.Selected >= 1 && radar.Selected <= 4) radar.Counts[radar.Selected] = 1;
    int tackles = 0;
    const int steps = pmdev::IntArgument(f[8], "STEPS");
    // Storms, radar state and the tackle counter carry over from step to step. With STEPS 0 the
    // loop does not run and the situation is printed as it was read.
    for (int i = 0; i < steps; ++i)
      ShowRadarCount(storms, centre, pmdev::IntArgument(f[2], "WAVE"), radar, [&] { ++tackles; });
    std::string out;
    char buf[64];
    for (const StormCircle& s : storms) {
      if (!out.empty()) out += ";";
      // Ten significant digits hide the rounding noise of repeated additions: 0.1 + 0.2 prints as
      // 0.3. std::to_string would always write six decimals instead.
      std::snprintf(buf, sizeof buf, "%.10g", s.Direction);
      out += std::to_string(s.Kind) + "," + std::to_string(s.Radius) + "," + std::to_string(s.RadiusStep) +
             "," + std::to_string(s.X) + "," + std::to_string(s.Y) + "," + std::to_string(s.MinX) + "," +
             std::to_string(s.MaxX) + "," + std::to_string(s.MinY) + "," + std::to_string(s.MaxY) + "," +
             buf + "," + std::to_string(s.Speed);
    }
    std::cout << "storms=" << out << " broken=" << (radar.Broken ? 1 : 0) << " radars=" << radar.Counts[0]
              << " selected=" << radar.Selected << " tackles=" << tackles << "\n";
  }
  return 0;
}

// The trip's built-in pictures are known to every command (override, shot).
const bool kTripPicturesRegistered = [] {
  // The constant exists for the sake of its initializer: the registration runs with the program's
  // static initialization and needs no call from RunTrip.
  RegisterTripPictures();
  return true;
}();

}  // namespace

PELMORA_DEV_COMMAND("map", "map info [MAPFILE] | map place N [MAPFILE]",
                    "the world map of the trip: header, points and place texts", pmdev::AppKind::Gui, {},
                    RunMap);
PELMORA_DEV_COMMAND("places", "places count --data DIR --before TRIPFILE --list LISTFILE [--player NAME]",
                    "players per place and the arrival walk between two trip files", pmdev::AppKind::Core, {},
                    RunPlaces);
PELMORA_DEV_COMMAND("dig",
                    "dig class < TRIES<TAB>SEED | dig measure < SX,SY<TAB>CX,CY<TAB>KIND[<TAB>L,R,T,B]",
                    "the number of treasures of a find; what a dig try measures", pmdev::AppKind::None, {},
                    RunDig);
PELMORA_DEV_COMMAND("storm",
                    "storm step < STORMS<TAB>CX,CY<TAB>WAVE<TAB>MEASURING<TAB>BROKEN<TAB>SHIELDED<TAB>"
                    "RADARS<TAB>SELECTED<TAB>STEPS lines",
                    "magnetic storms stepped over the radar", pmdev::AppKind::None, {}, RunStorm);
PELMORA_DEV_COMMAND("exchange",
                    "exchange [--data DIR] < COUNTS<TAB>KIND1,KIND2<TAB>ADD1,ADD2<TAB>PREMIUM<TAB>GOD lines",
                    "the exchange of items for extended measurements at OK", pmdev::AppKind::Gui, {},
                    RunExchange);
PELMORA_DEV_COMMAND("walk", "walk < FX,FY<TAB>TX,TY lines", "the steps of a marker's walk between two points",
                    pmdev::AppKind::None, {}, RunWalk);
// The names in the last braces are the options that stand alone and are read only through has().
// Options that carry a value, such as --page or --focus, are not listed there.
PELMORA_DEV_COMMAND(
    "trip",
    "trip read [--repair --today D] | trip line (--computer N | --player N --data DIR) "
    "[--contest] | trip home --data DIR (--player N | --computer N) --today D | trip rank --data DIR "
    "--key K [--history] [--page P] [--step S] [--per-page N] [--limit N] [--player NAME] [--own] "
    "[--focus NAME] | trip com-step --data DIR --seed S --today D --server 0|1",
    "trip lines read, made, brought home and ranked; the computer players' round", pmdev::AppKind::Gui,
    {"repair", "contest", "history", "own"}, RunTrip);
