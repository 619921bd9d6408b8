// settings dump --data DIR [--file FILE] | settings get FILE SECTION KEY |
// settings set FILE SECTION KEY VALUE [--data DIR]
//
// dump: the values the main window derives from the program folder's
// settings file (or another one), one "name=value" line each, without
// refusing, writing or making anything. get: one key's value as the
// program reads it. set: rewrites one key under the file lock; every other
// line of the file stays byte-identical.
#include <QDate>
#include <iostream>
#include <sstream>

#include "Command.h"
#include "SettingsVerbs.h"
#include "app/LoadSettings.h"
#include "foundation/datastore/DataFileStore.h"
#include "foundation/platform/Messages.h"
#include "foundation/services/SystemFacts.h"
#include "settings/SettingsFile.h"

namespace {

// Prints and edits settings files from the command line. RunSettings takes the first argument as
// the verb: dump, get and set are handled here, and anything else is looked up in the table that
// other sources fill through RegisterSettingsVerb. Dump goes through the program's own loader, so
// it shows derived values, while Get and Set work on the raw key text of one file. The small
// formatters turn flags, lists and colours into plain text; a colour loses its "#" and is written
// in capitals, so pure red reads FF0000. Exit code 1 means a missing file or key or a failed
// write.
std::string Colour(const QColor& c) { return c.name(QColor::HexRgb).mid(1).toUpper().toStdString(); }
std::string Bool(bool b) { return b ? "1" : "0"; }
// A flag marks the first element instead of a test for empty text, because an element may itself
// be an empty string: {"", "a"} must give ",a" and not "a". An empty array gives an empty string.
template <class Array>
std::string Join(const Array& a) {
  std::ostringstream s;
  bool first = true;
  for (const auto& v : a) {
    if (!first) s << ",";
    first = false;
    s << v;
  }
  return s.str();
}
// Here the text collected so far can decide on the comma, since Bool gives one character each
// time: {true, false, true, true} becomes "1,0,1,1".
std::string Bools(const std::array<bool, 4>& a) {
  std::string out;
  for (bool b : a) out += (out.empty() ? "" : ",") + Bool(b);
  return out;
}

// Fills a MainState of its own with ReadSettingsInto and prints from that, without building a main
// window. The paths must be set first, because the default file name comes from them.
int Dump(pmdev::Args& args) {
  if (!args.has("data")) throw pmdev::UsageError("settings dump needs --data DIR");
  pm::MainState state;
  state.Paths = pm::DataPaths::ForProgramFolder(args.get("data"));
  // --file replaces just the settings file; the other paths in the state still belong to the
  // --data folder.
  const std::string file = args.get("file", state.Paths.StandardSettingsFile);
  pm::LoadSettingsEnvironment env = pm::LoadSettingsEnvironment::System();
  // Has to be set before ReadSettingsInto, which receives the state with this flag in it.
  state.LoadingAtStart = true;
  // On failure nothing has gone to the output yet, so a caller sees either the whole list or none
  // of it.
  if (!pm::ReadSettingsInto(state, file, env)) {
    std::cerr << "pelmora-dev settings: no settings file " << file << "\n";
    return 1;
  }
  // References into state, not copies: the install facts and the settings values are two separate
  // parts that one load fills.
  const pm::InstallInfo& i = state.Install;
  const pm::SettingsValues& v = state.Settings;
  // A vector keeps the printed order equal to the order written here. Values that belong together
  // share one line, joined by commas in a fixed order: question counts of 10, 5 and 3 give
  // "QuestionCounts=10,5,3". Of the character lines just the kOpening row is shown, and of the
  // abbreviations just their number. A new setting does not appear in the dump until it gets a row
  // here.
  std::vector<std::pair<std::string, std::string>> out = {
      {"InstallCode", i.Code},
      {"DataVersion", std::to_string(i.DataVersion)},
      {"TopUrl", i.TopUrl},
      {"ServerName", i.ServerName},
      {"ServerMac", i.ServerMac},
      {"AdDisplay", Bool(v.AdDisplay)},
      {"GuideAtStart", Bool(v.GuideAtStart)},
      {"GuideAtRegistration", Bool(v.GuideAtRegistration)},
      {"NewRegistrationForbidden", Bool(v.NewRegistrationForbidden)},
      {"YearChangeForbidden", Bool(v.YearChangeForbidden)},
      {"PasswordRequired", Bool(v.PasswordRequired)},
      {"ReplayOperation", Bool(v.ReplayOperation)},
      {"PrintOnClient", Bool(v.PrintOnClient)},
      {"ImageExtensions", v.ImageExtensions},
      {"SoundExtensions", v.SoundExtensions},
      {"BgmFolderChangeAllowed", Bool(v.BgmFolderChangeAllowed)},
      {"BgmDriveChangeAllowed", Bool(v.BgmDriveChangeAllowed)},
      {"BgmStandardFolder", v.BgmStandardFolder},
      {"BgmPlayMode", std::to_string(v.BgmPlayMode)},
      {"BgmControlsEnabled", Bool(v.BgmControlsEnabled)},
      {"ParticipationCode", v.ParticipationCode},
      {"MailAddress", v.MailAddress},
      {"ContestParticipation", Bool(v.ContestParticipation)},
      {"HomePage", v.HomePage},
      {"ServiceScheme", v.ServiceScheme},
      {"ServiceHost", v.ServiceHost},
      {"ContestPageUrl", v.ContestPageUrl},
      {"ContestTests", Bool(v.ContestTests)},
      {"ContestItems", Bool(v.ContestItems)},
      {"ContestGames", Bool(v.ContestGames)},
      {"ContestTreasure", Bool(v.ContestTreasure)},
      {"ContestAnyDivision", Bool(v.ContestAnyDivision)},
      {"BrowserMode", std::to_string(v.BrowserMode)},
      {"RouletteChance", Bool(v.RouletteChance)},
      {"RouletteBonus", std::to_string(v.RouletteBonusPoints) + "," + std::to_string(v.RouletteBonusPercent)},
      {"BonusGames", Bool(v.BonusGames)},
      {"LeagueGameSet", std::to_string(v.LeagueGameSet)},
      {"TreasureHunt", Bool(v.TreasureHunt)},
      {"ItemPicture", v.ItemPicture},
      {"ComputerPlayerNames", Join(v.ComputerPlayerNames)},
      {"DuelPoints", std::to_string(v.DuelsPerDay) + "," + std::to_string(v.TournamentEntryPoints) + "," +
                         std::to_string(v.PointsPerLeagueGame)},
      {"LeaguePrizes", Join(v.LeaguePrizes)},
      {"SpecialPrize", std::to_string(v.SpecialPrizeMinGames) + "," +
                           std::to_string(v.SpecialPrizeMinWinRate) + "," +
                           std::to_string(v.SpecialPrizePoints)},
      {"LeagueSeasonEnd", v.LeagueSeasonEnd},
      {"LeagueSeasonDays", std::to_string(v.LeagueSeasonDays)},
      {"MapFile", v.MapFile},
      {"TravelPoints", std::to_string(v.TravelPoints)},
      {"DigPoints", std::to_string(v.DigPoints)},
      {"DigBonusPoints", std::to_string(v.DigBonusPoints)},
      {"DigBonusPercent", std::to_string(v.DigBonusPercent)},
      {"Storms", std::to_string(v.DigChanceTries) + "," + std::to_string(v.StormMin) + "," +
                     std::to_string(v.StormMax)},
      {"RadarOptions", Join(v.RadarOptions)},
      {"TreasureHistoryCount", std::to_string(v.TreasureHistoryCount)},
      {"NewsCount", std::to_string(v.NewsCount)},
      {"RequiredGames", std::to_string(v.RequiredGames)},
      {"SpecialEventVisible", Bool(v.SpecialEventVisible)},
      {"SpecialEventText", v.SpecialEventText},
      {"ItemMemoHeight", std::to_string(v.ItemMemoHeight)},
      {"TeacherEditPassword", v.TeacherEditPassword},
      {"StudentEditPassword", v.StudentEditPassword},
      {"EditorFontSize", std::to_string(v.EditorFontSize)},
      {"EditorFontName", v.EditorFontName},
      {"EditorTextColour", Colour(v.EditorTextColour)},
      {"EditorAnswerColour", Colour(v.EditorAnswerColour)},
      {"EditorFunctionColour", Colour(v.EditorFunctionColour)},
      {"EditorMisuseColour", Colour(v.EditorMisuseColour)},
      {"EditorBackColour", Colour(v.EditorBackColour)},
      {"HistoryCount", std::to_string(v.HistoryCount)},
      {"FolderCreateButton", Bool(v.FolderCreateButton)},
      {"MoveOnSaveBetween", Bool(v.MoveOnSaveBetween)},
      {"TextTool", v.TextTool},
      {"PictureTool", v.PictureTool},
      {"SoundTool", v.SoundTool},
      {"UndoCount", std::to_string(v.UndoCount)},
      {"StudentSaveFolder", v.StudentSaveFolder},
      {"ChatterFolder", v.ChatterFolder},
      {"ChatterStandardMain", v.ChatterStandardMain},
      {"ChatterFixedMain", Bool(v.ChatterFixedMain)},
      {"ChatterStandardVu", v.ChatterStandardVu},
      {"ChatterFixedVu", Bool(v.ChatterFixedVu)},
      {"RecordByPlayer", Bool(v.RecordByPlayer)},
      {"MainFontName", v.MainFontName},
      {"MainFontSize", std::to_string(v.MainFontSize)},
      {"TimeFontName", v.TimeFontName},
      {"AnswerBoxColour", Colour(v.AnswerBoxColour)},
      {"QuestionCounts", std::to_string(v.QuestionCountA) + "," + std::to_string(v.QuestionCountB) + "," +
                             std::to_string(v.QuestionCountC)},
      {"FormulaFont", v.FormulaFontName + "," + std::to_string(v.FormulaFontSize)},
      {"TextFont", v.TextFontName + "," + std::to_string(v.TextFontSize)},
      {"RuruFontSize", std::to_string(v.RuruFontSize)},
      {"MaxPictureWidth", std::to_string(v.MaxPictureWidth)},
      {"ExplanationMark", v.ExplanationMark},
      {"MemoriseMark", v.MemoriseMark},
      {"QuestionTextColour", Colour(v.QuestionTextColour)},
      {"AnswerColour", Colour(v.AnswerColour)},
      {"ExplanationColour", Colour(v.ExplanationColour)},
      {"QuestionBackColour", Colour(v.QuestionBackColour)},
      {"FuriganaMode", std::to_string(v.FuriganaMode)},
      {"PictureBaseline", std::to_string(v.PictureBaseline)},
      {"ShowCharacter", Bool(v.ShowCharacter)},
      {"CharacterPicture", v.CharacterPicture},
      {"Opening", Join(v.CharacterLines[pm::SettingsValues::kOpening])},
      {"AllRecordsKept", std::to_string(v.AllRecordsKept)},
      {"PersonalRecordsKept", std::to_string(v.PersonalRecordsKept)},
      {"PlaceLimitTests", std::to_string(v.PlaceLimitTests)},
      {"PlaceLimitRestTime", std::to_string(v.PlaceLimitRestTime)},
      {"RankingRows", std::to_string(v.RankingRows)},
      {"ShowPassNumber", Bool(v.ShowPassNumber)},
      {"CorrectSound", Bools(v.CorrectSound)},
      {"WrongSound", Bools(v.WrongSound)},
      {"IgnoredChars", v.IgnoredChars},
      {"Abbreviations", std::to_string(v.Abbreviations.size())},
  };
  // Values pass through EscapeControls because a line break inside one would otherwise split its
  // "name=value" line in two.
  for (const auto& [name, value] : out)
    pmdev::WriteOutputLine(args, name + "=" + pmdev::EscapeControls(value));
  return 0;
}

// Position 0 holds the verb itself, so FILE, SECTION and KEY are positions 1 to 3. A missing file
// and a missing key both return 1 and differ in the message on standard error.
int Get(pmdev::Args& args) {
  pmdev::UseDataOptionMarker(args);
  auto ini = pm::ReadSettingsFile(args.at(1));
  if (!ini) {
    std::cerr << "pelmora-dev settings: no settings file " << args.at(1) << "\n";
    return 1;
  }
  auto value = ini->Value(args.at(2), args.at(3));
  if (!value) {
    std::cerr << "pelmora-dev settings: no key " << args.at(3) << " in section " << args.at(2) << "\n";
    return 1;
  }
  // Written as it was read, without the escaping that Dump applies, so the two verbs can print a
  // value with control characters differently.
  pmdev::WriteOutputLine(args, *value);
  return 0;
}

int Set(pmdev::Args& args) {
  pmdev::UseDataOptionMarker(args);
  // These strings are captured by reference in the update callback below, so they have to live
  // until UpdateSettingsFile returns.
  const std::string file = args.at(1), section = args.at(2), key = args.at(3), value = args.at(4);
  // A box of a failing write waits for nobody: its text goes to standard
  // error, a question is answered キャンセル.
  pm::MessageTestHook boxes;
  boxes.answerQuestionsOnly(true);
  boxes.answerUnansweredWith(pm::MsgResult::Cancel);
  // The callback changes the parsed text it is handed and returns true in every case, even when
  // the new value equals the old one. File handling stays with UpdateSettingsFile; its result
  // alone decides the exit code.
  const bool ok = pm::UpdateSettingsFile(file, [&](pm::IniText& ini) {
    ini.WriteString(section, key, value);
    return true;
  });
  // Printed whether or not the update succeeded, and before the return, so the reason for a
  // failure stands on standard error when exit code 1 arrives.
  for (const std::string& text : boxes.texts()) std::cerr << "box: " << text << "\n";
  return ok ? 0 : 1;
}

// The three verbs of this source are compared first, so a registered verb called "dump", "get" or
// "set" would not be reached.
int RunSettings(pmdev::Args& args) {
  const std::string verb = args.at(0);
  if (verb == "dump") return Dump(args);
  if (verb == "get") return Get(args);
  if (verb == "set") return Set(args);
  // A null pointer means that the name is not registered, and control falls through to the usage
  // error.
  if (const auto* more = pmdev::FindSettingsVerb(verb)) return (*more)(args);
  throw pmdev::UsageError("settings: unknown verb " + verb);
}

}  // namespace

// The usage text also covers the registered verbs, so a verb added elsewhere needs its line here.
// The braces name the options that stand without a value. The application kind holds for the whole
// command: get and set run under it too, though the window verb is the one that shows widgets.
PELMORA_DEV_COMMAND("settings",
                    "settings dump --data DIR [--file FILE] | settings get FILE SECTION KEY | "
                    "settings set FILE SECTION KEY VALUE [--data DIR] | "
                    "settings window --data DIR [--today YYYY/MM/DD] [--client] [--teacher] | "
                    "settings commalist | settings mapcheck FILE | settings initial [FILE]",
                    "the values the main window derives from a settings file; get or set one key; "
                    "the settings window driven by steps on standard input",
                    pmdev::AppKind::Gui, {"client", "teacher"}, RunSettings);
