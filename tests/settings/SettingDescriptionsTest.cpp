// The table of setting descriptions: the initial settings file made from it
// is the one in resources/, and the values the program takes from a
// settings file without keys and the keys every settings file holds, made
// from it, are exactly those the fixture settings/loaded-defaults.txt
// recorded before the table described them.
#include <gtest/gtest.h>

#include <sstream>

#include "IniTestSupport.h"
#include "settings/SettingDescriptions.h"
#include "settings/SettingsFile.h"
#include "settings/SettingsValues.h"
#include "support/TestSupport.h"

namespace pm {
namespace loaded_defaults {

// These overloads are picked by the type of the field. A field of type const char* would land here
// and print as 1, because a pointer turns into bool before it turns into a std::string.
std::string Text(bool v) { return v ? "1" : "0"; }
std::string Text(int v) { return std::to_string(v); }
std::string Text(std::uint16_t v) { return std::to_string(v); }
// Always prints six decimals, so 0.5 becomes 0.500000; the fixture holds that form.
std::string Text(float v) { return std::to_string(v); }
// The quotes make an empty string and spaces at the ends visible in the fixture.
std::string Text(const std::string& v) { return "\"" + v + "\""; }
std::string Text(const std::u16string& v) { return Text(QString::fromStdU16String(v).toStdString()); }
std::string Text(const QColor& v) {
  // The spec is added because two colours can have the same hex name and still differ, for example
  // one held as RGB and one as HSV.
  return v.isValid() ? v.name(QColor::HexArgb).toStdString() + "/" + std::to_string(v.spec()) : "invalid";
}
// Declared ahead of the bodies because the templates call Text for their elements. For elements of
// standard types, lookup at instantiation searches std and not this namespace, so an overload
// declared further down would not be found for a vector of pairs or of vectors.
template <typename T>
std::string Text(const std::vector<T>& v);
template <typename T, std::size_t N>
std::string Text(const std::array<T, N>& v);
std::string Text(const std::pair<std::string, std::string>& v);
std::string Text(const SpecialRadar& r);

template <typename T>
std::string Text(const std::vector<T>& v) {
  std::string out = "[";
  // A space goes before each element but the first: 1, 2, 3 gives [1 2 3], and an empty vector
  // gives [].
  for (std::size_t i = 0; i < v.size(); ++i) out += (i ? " " : "") + Text(v[i]);
  return out + "]";
}
template <typename T, std::size_t N>
std::string Text(const std::array<T, N>& v) {
  // Goes through a vector so that an array prints in the same form; changing the type of a field
  // from one to the other leaves the fixture valid.
  return Text(std::vector<T>(v.begin(), v.end()));
}
std::string Text(const std::pair<std::string, std::string>& v) {
  // Each half is quoted, so a colon inside a text cannot be taken for the one between them.
  return Text(v.first) + ":" + Text(v.second);
}
std::string Text(const SpecialRadar& r) { return Text(r.Name) + Text(r.ItemKind) + Text(r.Amount); }

// Every value, one "Name=value" line each.
std::string ValuesText(const SettingsValues& v) {
  std::ostringstream out;
// The field name is used twice, as the label and as the member read, so a dotted name such as
// WebService.homePage works too. Renaming a field changes its label, and moving a line changes the
// order, and either one breaks the match with the fixture. A new setting is not compared until it
// has a line here and one in each part of the fixture that prints the values.
#define PM_LINE(name) out << #name << "=" << Text(v.name) << "\n"
  PM_LINE(AdDisplay);
  PM_LINE(GuideAtStart);
  PM_LINE(GuideAtRegistration);
  PM_LINE(NewRegistrationForbidden);
  PM_LINE(YearChangeForbidden);
  PM_LINE(PasswordRequired);
  PM_LINE(ReplayOperation);
  PM_LINE(PrintOnClient);
  PM_LINE(ImageExtensions);
  PM_LINE(ImageExtensionCount);
  PM_LINE(SoundExtensions);
  PM_LINE(SoundExtensionCount);
  PM_LINE(BgmFolderChangeAllowed);
  PM_LINE(BgmDriveChangeAllowed);
  PM_LINE(BgmStandardFolderText);
  PM_LINE(BgmStandardFolder);
  PM_LINE(BgmPlayMode);
  PM_LINE(BgmControlsEnabled);
  PM_LINE(ParticipationCode);
  PM_LINE(MailAddress);
  PM_LINE(ContestParticipation);
  PM_LINE(HomePage);
  PM_LINE(ServiceScheme);
  PM_LINE(ServiceHost);
  PM_LINE(WebService.homePage);
  PM_LINE(WebService.siteFileHost);
  PM_LINE(ContestPageUrl);
  PM_LINE(ContestTests);
  PM_LINE(ContestItems);
  PM_LINE(ContestGames);
  PM_LINE(ContestGames2);
  PM_LINE(ContestTreasure);
  PM_LINE(ContestAnyDivision);
  PM_LINE(BrowserMode);
  PM_LINE(RouletteChance);
  PM_LINE(RouletteBonusPoints);
  PM_LINE(RouletteBonusPercent);
  PM_LINE(BonusGames);
  PM_LINE(LeagueGameSet);
  PM_LINE(TreasureHunt);
  PM_LINE(ItemPicture);
  PM_LINE(TripStoryPhrases);
  PM_LINE(ComputerPlayerNames);
  PM_LINE(DuelsPerDay);
  PM_LINE(TournamentEntryPoints);
  PM_LINE(PointsPerLeagueGame);
  PM_LINE(LeaguePrizes);
  PM_LINE(SpecialPrizeMinGames);
  PM_LINE(SpecialPrizeMinWinRate);
  PM_LINE(SpecialPrizePoints);
  PM_LINE(LeagueSeasonEnd);
  PM_LINE(LeagueSeasonDays);
  PM_LINE(MapFile);
  PM_LINE(TravelPoints);
  PM_LINE(DigPoints);
  PM_LINE(DigBonusPoints);
  PM_LINE(DigBonusPercent);
  PM_LINE(DigChanceTries);
  PM_LINE(StormMin);
  PM_LINE(StormMax);
  PM_LINE(Radars);
  PM_LINE(RadarOptions);
  PM_LINE(TreasureHistoryCount);
  PM_LINE(NewsCount);
  PM_LINE(RequiredGames);
  PM_LINE(SpecialEventText);
  PM_LINE(SpecialEventVisible);
  PM_LINE(ItemMemoHeight);
  PM_LINE(TeacherEditPassword);
  PM_LINE(StudentEditPassword);
  PM_LINE(TeacherModeAtStart);
  PM_LINE(EditorFontSize);
  PM_LINE(EditorFontName);
  PM_LINE(EditorTextColour);
  PM_LINE(EditorAnswerColour);
  PM_LINE(EditorFunctionColour);
  PM_LINE(EditorMisuseColour);
  PM_LINE(EditorBackColour);
  PM_LINE(HistoryCount);
  PM_LINE(FolderCreateButton);
  PM_LINE(MoveOnSaveBetween);
  PM_LINE(TextTool);
  PM_LINE(PictureTool);
  PM_LINE(SoundTool);
  PM_LINE(UndoCount);
  PM_LINE(StudentSaveFolder);
  PM_LINE(ChatterFolder);
  PM_LINE(ChatterStandardMain);
  PM_LINE(ChatterFixedMain);
  PM_LINE(ChatterStandardVu);
  PM_LINE(ChatterFixedVu);
  PM_LINE(RecordByPlayer);
  PM_LINE(MainFontName);
  PM_LINE(MainFontSize);
  PM_LINE(TimeFontName);
  PM_LINE(AnswerBoxColour);
  PM_LINE(BannerNormalText);
  PM_LINE(BannerNormalColour);
  PM_LINE(BannerBestText);
  PM_LINE(BannerBestColour);
  PM_LINE(BannerRecordText);
  PM_LINE(BannerRecordColour);
  PM_LINE(QuestionCountA);
  PM_LINE(QuestionCountB);
  PM_LINE(QuestionCountC);
  PM_LINE(FormulaFontName);
  PM_LINE(FormulaFontSize);
  PM_LINE(TextFontName);
  PM_LINE(TextFontSize);
  PM_LINE(RuruFontSize);
  PM_LINE(MaxPictureWidth);
  PM_LINE(ForcedHalfWidth);
  PM_LINE(LineStartForbidden);
  PM_LINE(LineEndForbidden);
  PM_LINE(WebLinkedWords);
  PM_LINE(WebLinkedDisplay);
  PM_LINE(ExplanationMark);
  PM_LINE(MemoriseMark);
  PM_LINE(QuestionTextColour);
  PM_LINE(AnswerColour);
  PM_LINE(ExplanationColour);
  PM_LINE(QuestionBackColour);
  PM_LINE(SuperSubPercent);
  PM_LINE(FuriganaPercent);
  PM_LINE(LineSpacingPercent);
  PM_LINE(FuriganaClear);
  PM_LINE(PictureBaseline);
  PM_LINE(FuriganaMode);
  PM_LINE(ShowCharacter);
  PM_LINE(ShowCharacterLines);
  PM_LINE(ShowRecordBackground);
  PM_LINE(ShowBirthday);
  PM_LINE(CharacterPicture);
  PM_LINE(CharacterLines);
  PM_LINE(RecordBackgrounds);
  PM_LINE(BirthdayBackground);
  PM_LINE(AllRecordsKept);
  PM_LINE(PersonalRecordsKept);
  PM_LINE(PlaceLimit);
  PM_LINE(PlaceLimitTests);
  PM_LINE(PlaceLimitRestTime);
  PM_LINE(RankingRows);
  PM_LINE(ShowPassNumber);
  PM_LINE(RateInCheckPractice);
  PM_LINE(CorrectSound);
  PM_LINE(WrongSound);
  PM_LINE(IgnoredChars);
  PM_LINE(Abbreviations);
#undef PM_LINE
  return out.str();
}

std::string InstallInfoText(const InstallInfo& info) {
  // Written out by hand with the same "Name=value" form as the settings, strings in quotes.
  return "Code=" + Text(info.Code) + "\nDataVersion=" + Text(info.DataVersion) +
         "\nTopUrl=" + Text(info.TopUrl) + "\nServerName=" + Text(info.ServerName) +
         "\nServerMac=" + Text(info.ServerMac) + "\n";
}

// Everything the reader takes from its surroundings is fixed here, so the result is the same on
// any machine and any day.
SettingsReadContext Context() {
  SettingsReadContext c;
  c.TestsFolder = "/pf/テスト";
  c.PicturesSoundsFolder = "/pf/画像と音声/";
  // Odd colours that no default is likely to share, so a value taken from the window colours can
  // be recognised in the fixture.
  c.WindowTextColour = QColor(1, 2, 3);
  c.WindowColour = QColor(250, 251, 252);
  c.Today = QDate(2026, 12, 14);
  // No font counts as installed and every file as present, so the outcome does not hang on what
  // the machine has.
  c.IsFontInstalled = [](const std::string&) { return false; };
  c.FileExists = [](const std::string&) { return true; };
  return c;
}

// The values of a text without keys as the program reads them: in a
// settings file (taking part in the contest or not), unread, and the
// installation data; then the keys every settings file holds.
std::string LoadedDefaultsText() {
  // An empty IniText has no section at all, so each value read comes from the defaults or from the
  // context.
  std::string out =
      "# read from a file without keys\n" + ValuesText(ReadSettingsValues(IniText(), Context()));
  // The same reading with a single key set. The part shows which other values change when the
  // contest is switched on; its text has to go through Parse because section and key are Japanese.
  out += "# read from a file that only takes part in the contest\n" +
         ValuesText(ReadSettingsValues(test::Parse("[その他]\r\n全国大会参加=1\r\n"), Context()));
  // A default-constructed object, without the reader. Where it differs from the first part, the
  // reader and not the member's initial value supplies the default.
  out += "# not read\n" + ValuesText(SettingsValues());
  out += "# installation data\n" + InstallInfoText(ReadInstallInfo(IniText()));
  out += "# keys every settings file holds\n";
  // Keys are written in the order the function returns them, so a change of order shows as well as
  // a missing or added key.
  for (const auto& [section, keys] : EveryWrittenSettingsKey())
    for (const std::string& key : keys) out += section + "/" + key + "\n";
  return out;
}

TEST(SettingDescriptions, LoadedDefaultsAreThoseOfTheFixture) {
  // Compares one long text, so a single changed default, key or label fails the whole test. A
  // default changed on purpose needs the fixture changed with it.
  EXPECT_EQ(LoadedDefaultsText(), test::ReadBytes(test::FixturePath("settings/loaded-defaults.txt")));
}

TEST(SettingDescriptions, TheInitialFileIsMadeFromTheTable) {
  // Ties the table and the shipped file together: neither can be edited alone, not even in the
  // order of its entries.
  EXPECT_EQ(InitialSettingsText(), test::ReadBytes(PELMORA_INITIAL_SETTINGS));
}

TEST(SettingDescriptions, EachKeyIsDescribedOnce) {
  // Rows of one key are the fields or bits of one control kind, side by side.
  const auto& table = SettingDescriptions();
  // Compares each row with the later ones and looks at the nearest row of the same key only. That
  // is enough for a longer group: for rows 4, 5 and 6, row 4 meets 5 and row 5 meets 6. With rows
  // 4, 5 and 9, row 5 meets 9 and the check for neighbours fails.
  for (std::size_t i = 0; i < table.size(); ++i) {
    for (std::size_t j = i + 1; j < table.size(); ++j) {
      // The string_view makes this a comparison of the characters; two plain pointers would
      // compare addresses.
      if (std::string_view(table[i].section) != table[j].section ||
          std::string_view(table[i].key) != table[j].key)
        continue;
      EXPECT_EQ(j, i + 1) << table[i].key;
      // A row that shares its key must say which part of the value it stands for, by a field
      // number from 0 up or by being a sound bit.
      EXPECT_TRUE(table[i].field >= 0 || table[i].kind == FormControlKind::SoundBit) << table[i].key;
      // The file holds one line for the key, so the rows that share it must agree on the default
      // written there.
      EXPECT_STREQ(table[i].fileDefault, table[j].fileDefault) << table[i].key;
      // Going on would compare row 4 with row 6 too, and the check for neighbours would fail for a
      // correct group of three.
      break;
    }
  }
}

}  // namespace loaded_defaults
}  // namespace pm
