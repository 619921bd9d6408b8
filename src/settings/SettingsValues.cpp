/*
 * Builds the settings values of the main window from the INI text, along with the installation
 * data. A pass over the table of setting descriptions fills the plain values first. The derive
 * steps then work on that same SettingsValues object, splitting lists, completing paths and
 * choosing fallbacks for fonts and colours. What they need from outside the text, such as folders,
 * today's date and the checks for fonts and files, comes in through SettingsReadContext.
 */
#include "settings/SettingsValues.h"

#include <QString>

#include "foundation/services/FileNameRules.h"
#include "foundation/text/Fields.h"
#include "settings/DataPaths.h"
#include "settings/SettingDescriptions.h"

namespace pm {

const char* const kDefaultIgnoredChars = "!\"#$%&'()=^~･\\,<.>?/_+;*:}]{[。；～・国都府県市区町村";

const std::vector<std::string> kDefaultAbbreviations = {"won't=will not",
                                                        "'m=am",
                                                        "'re=are",
                                                        "'s=is",
                                                        "n't=not",
                                                        "'ll=will",
                                                        "'ve=have",
                                                        "in'=ing",
                                                        "中国=中華人民共和国",
                                                        "韓国=大韓民国",
                                                        "北朝鮮=朝鮮民主主義人民共和国",
                                                        "ソ連=ソビエト社会主義共和国連邦",
                                                        "ニーズ=NIES",
                                                        "万=0000",
                                                        "千=000",
                                                        "百=00"};

namespace {

using ini::ListField;
using ini::ListInteger;
using ini::ReadFlag;
using ini::ReadInteger;
using ini::ReadString;
using ini::SplitList;
using ini::Trim;

// The description of a key; a key of "zアイテム" is described under
// "アイテム".
const SettingDescription& Described(const char* section, const char* key) {
  // Without this mapping a lookup under "zアイテム" would search for a section the table does not
  // describe. Only the description is redirected; the value is still read from the section the
  // caller named.
  return DescriptionOf(std::string_view(section) == section::kContestItem ? section::kItem : section, key);
}

// The keys whose values are derived from them: read with the default of
// their description.
std::string Text(const IniText& f, const char* s, const char* key) {
  return ReadString(f, s, key, Described(s, key).fileDefault);
}
bool Flag(const IniText& f, const char* s, const char* key) {
  // The table holds defaults as text, so the default is parsed here: a non-zero number means on,
  // and a text that is not a number means off.
  return ReadFlag(f, s, key, ini::ParseInteger(Described(s, key).fileDefault).value_or(0) != 0);
}
int Integer(const IniText& f, const char* s, const char* key) {
  return ReadInteger(f, s, key, ini::ParseInteger(Described(s, key).fileDefault).value_or(0));
}
std::vector<std::string> List(const IniText& f, const char* s, const char* key) {
  return SplitList(Text(f, s, key));
}
QColor Colour(const IniText& f, const SettingsReadContext& c, const char* s, const char* key) {
  const SettingDescription& d = Described(s, key);
  // A description can name a window colour as its default instead of a fixed one: 1 takes the text
  // colour, 2 the background. Otherwise its colourDefault text is parsed, with the window text
  // colour as the last resort.
  const QColor fallback = d.systemColour == 1   ? c.WindowTextColour
                          : d.systemColour == 2 ? c.WindowColour
                                                : SettingTextToColor(d.colourDefault, c.WindowTextColour);
  // The fallback serves any text that ParseColorText rejects, so an empty or mistyped value gives
  // the default colour rather than black.
  return SettingTextToColor(ReadString(f, s, key), fallback);
}

// Every value the table fills as it is read; the keys of "zアイテム" after
// the contest box that chooses their section.
void ReadDescribedValues(const IniText& f, SettingsValues& v) {
  for (const SettingDescription& d : SettingDescriptions())
    if (!d.contestSection) ReadDescribedValue(f, d, d.section, v);
  // ContestParticipation is filled by the first pass, so the two loops cannot be merged: an entry
  // of the contest section met before that key would be read from the wrong section.
  const char* z = v.ContestParticipation ? section::kContestItem : section::kItem;
  for (const SettingDescription& d : SettingDescriptions())
    if (d.contestSection) ReadDescribedValue(f, d, z, v);
}

std::string FontOr(const SettingsReadContext& c, const std::string& name, const char* replacement) {
  // The callback is tested before it is called, since an empty std::function throws when invoked.
  // Without one, every font counts as not installed and the replacement is used.
  const bool installed = !name.empty() && c.IsFontInstalled && c.IsFontInstalled(name);
  return installed ? name : std::string(replacement);
}

bool Exists(const SettingsReadContext& c, const std::string& path) {
  // With no FileExists callback every path counts as missing, which switches off the tools of the
  // edit mode.
  return !path.empty() && c.FileExists && c.FileExists(path);
}

void ReadWebService(const IniText& f, SettingsValues& v);

void DeriveOther(const IniText& f, const SettingsReadContext& c, SettingsValues& v) {
  const char* s = section::kOther;
  // The counts are set by hand beside the lists, so a change to a list needs its count changed
  // too.
  v.ImageExtensions = "jpg,bmp";
  v.ImageExtensionCount = 2;
  v.SoundExtensions = "mp3,wav";
  v.SoundExtensionCount = 2;
  // The folder named in the file loses to the standard "BGM" folder when the BGM path in the
  // context names a file. PicturesSoundsFolder already ends with "/", so the name is simply
  // appended.
  v.BgmStandardFolder = (v.BgmStandardFolderText.empty() || c.BgmPathHasExtension)
                            ? c.PicturesSoundsFolder + "BGM"
                            : v.BgmStandardFolderText;
  v.BgmControlsEnabled = v.BgmPlayMode != 0;

  const std::size_t slashes = v.HomePage.find("//");
  std::string rest = v.HomePage;
  if (slashes == std::string::npos) {
    v.ServiceScheme.clear();
  } else {
    v.ServiceScheme = v.HomePage.substr(0, slashes);
    rest = v.HomePage.substr(slashes + 2);
  }
  // With no "/" in the rest, find returns npos and substr keeps the whole rest as the host.
  v.ServiceHost = rest.substr(0, rest.find('/'));
  v.ContestPageUrl = v.ServiceScheme + "//" + v.ServiceHost + "/room3/" + "index.php";
  ReadWebService(f, v);

  // The divisions count only while the contest is taken part in.
  const bool on = v.ContestParticipation;
  v.ContestTests = on && Flag(f, s, "全国大会実行テスト");
  v.ContestItems = on && Flag(f, s, "全国大会実行アイテム");
  v.ContestGames = on && Flag(f, s, "全国大会実行ゲーム");
  v.ContestGames2 = v.ContestGames;
  v.ContestTreasure = on && Flag(f, s, "全国大会実行宝探し");
  v.ContestAnyDivision = v.ContestItems || v.ContestTests || v.ContestGames || v.ContestTreasure;
}

// The service values live in the settings file (never in the code), with the
// program's defaults when the file names none.
void ReadWebService(const IniText& f, SettingsValues& v) {
  const char* w = "ウェブサービス";
  const WebServiceConfig d;
  WebServiceConfig& c = v.WebService;
  // Taken from the value the table pass has filled, so this must run after ReadDescribedValues.
  c.homePage = v.HomePage;
  c.siteFileHost = ReadString(f, w, "サイトファイルホスト", d.siteFileHost);
  c.listAccessValue = ReadString(f, w, "一覧認証値", d.listAccessValue);
  c.uploadAccessValue = ReadString(f, w, "送信認証値", d.uploadAccessValue);
  c.contestAccessValue = ReadString(f, w, "大会認証値", d.contestAccessValue);
  c.recordAccessValue = ReadString(f, w, "成績認証値", d.recordAccessValue);
  c.recordEntryId = ReadString(f, w, "成績登録ID", d.recordEntryId);
}

void DeriveItems(const IniText& f, const SettingsReadContext& c, SettingsValues& v) {
  const char* s = section::kItem;
  // Keys read through z follow the contest section while taking part; those read through s stay in
  // the ordinary section. The choice must match the one in ReadDescribedValues, or one setting
  // group would mix both sections.
  const char* z = v.ContestParticipation ? section::kContestItem : section::kItem;
  if (!v.ItemPicture.empty()) v.ItemPicture = JoinSettingsPath(c.PicturesSoundsFolder, v.ItemPicture);

  v.TripStoryPhrases.clear();
  auto phrases = SplitList(kTripStoryPhrases);
  // Phrases are taken two at a time: the 18 entries make nine pairs. The i + 1 test leaves out a
  // last phrase without a partner.
  for (std::size_t i = 0; i + 1 < phrases.size(); i += 2)
    v.TripStoryPhrases.emplace_back(phrases[i], phrases[i + 1]);

  v.ComputerPlayerNames = List(f, s, "自動プレイヤー名");
  auto prizes = List(f, z, "リーグ戦賞金");
  for (std::size_t i = 0; i < 3; ++i) v.LeaguePrizes[i] = ListInteger(prizes, i);
  // Field 1 is the second entry of the list. A text that is not a decimal gives 0.0, not the
  // field's start value of 0.5.
  v.SpecialPrizeMinWinRate =
      static_cast<float>(ini::ParseDecimal(ListField(List(f, z, "リーグ戦特別賞"), 1)).value_or(0.0));

  // The season ends today when the file names no end; a renewal that is off
  // renews after no days.
  const std::string today = c.Today.toString(QStringLiteral("yyyy/MM/dd")).toStdString();
  v.LeagueSeasonEnd = ReadString(f, s, "リーグ戦期限", today);
  // The default above covers a missing key; this covers a key that is present with an empty value.
  if (v.LeagueSeasonEnd.empty()) v.LeagueSeasonEnd = today;
  // The day count was filled by the table pass; the second list entry acts as the switch that
  // clears it.
  if (ListInteger(List(f, z, "リーグ戦自動更新"), 1) == 0) v.LeagueSeasonDays = 0;

  v.DigBonusPoints = std::max(0, v.DigBonusPoints);

  for (int n = 0; n < 4; ++n) {
    SpecialRadar& r = v.Radars[n];
    // The keys are numbered from 1 while the array starts at 0, so Radars[0] comes from
    // "レーダー拡張名前1".
    r.Name = Text(f, s, ("レーダー拡張名前" + std::to_string(n + 1)).c_str());
    auto cost = List(f, z, ("レーダー拡張" + std::to_string(n + 1)).c_str());
    for (std::size_t j = 0; j < 3; ++j) {
      // The list alternates kind and amount, with kinds counted from 1 in the file. "3,50" at the
      // start gives ItemKind[0] = 2 and Amount[0] = 50; a kind written as 0 becomes -1.
      r.ItemKind[j] = ListInteger(cost, 2 * j) - 1;
      r.Amount[j] = ListInteger(cost, 2 * j + 1);
    }
  }
  auto options = List(f, z, "レーダー拡張オプション");
  for (std::size_t i = 0; i < 8; ++i) v.RadarOptions[i] = ListInteger(options, i);

  // The special event shows only with a text of more than blanks.
  const std::string event = Text(f, s, "アイテム特別イベント");
  v.SpecialEventText = event;
  // Ordinary and full-width blanks are removed for the test alone; the displayed text is built
  // from the untouched event text.
  const std::string stripped = ReplaceAll(ReplaceAll(event, " ", ""), "\u3000", "");
  if (!stripped.empty() && Flag(f, s, "アイテム特別イベント表示")) {
    std::string shown = event;
    // A line break may be typed with a full-width yen sign or a backslash, and with a full-width
    // or ordinary n, so all four spellings become CR LF.
    for (const char* mark : {"￥ｎ", "￥n", "\\ｎ", "\\n"}) shown = ReplaceAll(shown, mark, "\r\n");
    v.SpecialEventText = shown;
    v.SpecialEventVisible = true;
    v.ItemMemoHeight = 316;
  } else {
    v.SpecialEventVisible = false;
    v.ItemMemoHeight = 365;
  }
}

void DeriveEditMode(const IniText& f, const SettingsReadContext& c, SettingsValues& v) {
  const char* s = section::kEditMode;
  v.EditorFontName = FontOr(c, Text(f, s, "フォント名"), "ＭＳ ゴシック");
  v.EditorTextColour = Colour(f, c, s, "本文文字色");
  v.EditorAnswerColour = Colour(f, c, s, "解答文字色");
  v.EditorFunctionColour = Colour(f, c, s, "機能文字色");
  v.EditorMisuseColour = Colour(f, c, s, "不正文字色");
  v.EditorBackColour = Colour(f, c, s, "背景色");
  // A tool is used only when it is on and its program exists.
  auto tool = [&](const char* pathKey, const char* onKey) {
    std::string path = Text(f, s, pathKey);
    // An empty path is how the rest of the program sees a tool that cannot be used, so no separate
    // flag is kept.
    if (!Flag(f, s, onKey) || !Exists(c, path)) path.clear();
    return path;
  };
  v.TextTool = tool("テキスト編集", "テキスト編集有効");
  v.PictureTool = tool("画像表示", "画像表示有効");
  v.SoundTool = tool("音声再生", "音声再生有効");
  const std::string save = Trim(Text(f, s, "生徒用保存フォルダ"));
  if (save.empty()) {
    v.StudentSaveFolder = c.TestsFolder + "/80 生徒作成テスト";
  } else if (!IsPathInFolder(c.TestsFolder, save + "/", false)) {
    v.StudentSaveFolder = JoinSettingsPath(c.TestsFolder, save);
  } else {
    v.StudentSaveFolder = save;
  }
}

void DeriveMainScreen(const IniText& f, const SettingsReadContext& c, SettingsValues& v) {
  const char* s = section::kMainScreen;
  const std::string folder = Trim(Text(f, s, "おしゃべり参照フォルダ"));
  // Trimming comes first, so a value of blanks alone also selects the tests folder.
  v.ChatterFolder = folder.empty() ? c.TestsFolder : JoinSettingsPath(c.TestsFolder, folder);
  const std::string main = Trim(Text(f, s, "おしゃべり標準メイン"));
  v.ChatterStandardMain =
      JoinSettingsPath(c.TestsFolder, main.empty() ? "99 ヘルプ/02 おしゃべり/メインキャラ_01.txt" : main);
  const std::string vu = Trim(Text(f, s, "おしゃべり標準vu"));
  v.ChatterStandardVu =
      JoinSettingsPath(c.TestsFolder, vu.empty() ? "99 ヘルプ/02 おしゃべり/vu_01.txt" : vu);
  v.MainFontName = FontOr(c, Text(f, s, "メインフォント名"), SettingsValues::kDefaultMainFontName);
  v.TimeFontName = FontOr(c, Text(f, s, "タイムフォント名"), "ＭＳ Ｐゴシック");
  v.AnswerBoxColour = Colour(f, c, s, "回答らん背景色");
}

void DeriveQuestion(const IniText& f, const SettingsReadContext& c, SettingsValues& v) {
  const char* q = section::kQuestion;
  v.FormulaFontName = FontOr(c, Text(f, q, "数式フォント名"), "ＭＳ Ｐゴシック");
  v.TextFontName = FontOr(c, Text(f, q, "文章フォント名"), "ＭＳ ゴシック");
  v.ForcedHalfWidth = QString::fromStdString(Text(f, q, "強制半角文字")).toStdU16String();
  v.QuestionTextColour = Colour(f, c, q, "問題文字色");
  v.AnswerColour = Colour(f, c, q, "解答の色");
  v.ExplanationColour = Colour(f, c, q, "解説文の色");
  v.QuestionBackColour = Colour(f, c, q, "背景色");
  const int above = Flag(f, q, "ふりがな表示") ? 1 : 0;
  const int below = Flag(f, q, "下ふりがな表示") ? 1 : 0;
  // Above counts 2 and below 1, and the sum is taken from 3: both give 0, above alone 1, below
  // alone 2, neither 3.
  v.FuriganaMode = 3 - (2 * above + below);
}

void DeriveCharacter(const IniText& f, const SettingsReadContext& c, SettingsValues& v) {
  // The empty check keeps "no picture" empty; joining would turn it into a path to the folder
  // itself.
  if (!v.CharacterPicture.empty())
    v.CharacterPicture = JoinSettingsPath(c.PicturesSoundsFolder, v.CharacterPicture);

  const char* l = section::kCharacterLines;
  static const std::pair<const char*, SettingsValues::LineKind> kKeys[] = {
      {"オープニング", SettingsValues::kOpening},   {"テストスタート", SettingsValues::kTestStart},
      {"テスト正解", SettingsValues::kTestCorrect}, {"テスト不正解", SettingsValues::kTestWrong},
      {"テスト終了", SettingsValues::kTestEnd},     {"自己記録更新", SettingsValues::kPersonalBest},
      {"新記録達成", SettingsValues::kNewRecord},   {"確認モード", SettingsValues::kCheckMode},
      {"練習モード", SettingsValues::kPracticeMode}};
  for (const auto& [key, kind] : kKeys) {
    auto fields = List(f, l, key);
    // Missing lines become empty strings and entries after the sixth are dropped, so the array is
    // completely set whatever the list length.
    for (std::size_t i = 0; i < 6; ++i)
      v.CharacterLines[kind][i] = i < fields.size() ? fields[i] : std::string();
  }
  v.RecordBackgrounds = List(f, l, "新記録背景");
}

void DeriveJudging(const IniText& f, SettingsValues& v) {
  const char* s = section::kJudging;
  // PlaceLimit itself stays as read; each switch chooses separately between it and 99999999 for
  // its own use.
  v.PlaceLimitTests = Flag(f, s, "順位表示制限") ? v.PlaceLimit : 99999999;
  v.PlaceLimitRestTime = Flag(f, s, "休み時間順位表示制限") ? v.PlaceLimit : 99999999;
  const int correct = Integer(f, s, "正解音を再生する");
  const int wrong = Integer(f, s, "まちがい音を再生する");
  for (int i = 0; i < 4; ++i) {
    // The number is a bit mask with bit 0 for the first switch: 7 sets the first three and leaves
    // the fourth off, 15 sets all four.
    v.CorrectSound[i] = (correct & (1 << i)) != 0;
    v.WrongSound[i] = (wrong & (1 << i)) != 0;
  }
  v.IgnoredChars = Text(f, s, "判定しない文字");

  v.Abbreviations.clear();
  // The presence of the section decides, not its content: a section without key lines gives an
  // empty list, so the defaults can be switched off.
  if (f.HasSection(section::kAbbreviations)) {
    for (const auto& [key, value] : f.KeyLines(section::kAbbreviations))
      v.Abbreviations.push_back(key + "=" + value);
  } else {
    v.Abbreviations = kDefaultAbbreviations;
  }
}

}  // namespace

// The numbers and switches declared without a start value would be indeterminate without this
// call.
SettingsValues::SettingsValues() { SetDescribedDefaults(*this); }

InstallInfo ReadInstallInfo(const IniText& f) {
  const char* s = section::kInfo;
  InstallInfo info;
  // The code is at most 20 characters; it is made of ASCII characters, but a
  // hand-edited file may hold others, so cut by characters.
  QString code = QString::fromStdString(Text(f, s, "コード"));
  // Cutting the UTF-8 bytes at 20 could split a character; 20 kana take 60 bytes and are kept
  // whole here.
  info.Code = code.left(20).toStdString();
  info.DataVersion = Integer(f, s, "バージョン");
  info.TopUrl = Text(f, s, "トップＵＲＬ");
  info.ServerName = Text(f, s, "ＰＣ");
  info.ServerMac = Text(f, s, "ＭＡＣ");
  return info;
}

SettingsValues ReadSettingsValues(const IniText& ini, const SettingsReadContext& context) {
  SettingsValues v;
  // Must come first, since the derive steps read values it fills, such as ContestParticipation,
  // HomePage and PlaceLimit. Some of them also rewrite a value in place, as with the picture names
  // that become full paths, so they must run once on a freshly filled object.
  ReadDescribedValues(ini, v);
  DeriveOther(ini, context, v);
  DeriveItems(ini, context, v);
  DeriveEditMode(ini, context, v);
  DeriveMainScreen(ini, context, v);
  DeriveQuestion(ini, context, v);
  DeriveCharacter(ini, context, v);
  DeriveJudging(ini, v);
  return v;
}

}  // namespace pm
