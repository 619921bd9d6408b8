#include "settings/SettingsValues.h"

#include <QString>

#include "foundation/services/FileNameRules.h"
#include "foundation/text/Fields.h"
#include "settings/DataPaths.h"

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

std::vector<std::string> ReadList(const IniText& file, const char* sec, const char* key,
                                  const char* fallback) {
  return SplitList(ReadString(file, sec, key, fallback));
}

std::string FontOr(const SettingsReadContext& c, const std::string& name, const char* replacement) {
  const bool installed = !name.empty() && c.IsFontInstalled && c.IsFontInstalled(name);
  return installed ? name : std::string(replacement);
}

bool Exists(const SettingsReadContext& c, const std::string& path) {
  return !path.empty() && c.FileExists && c.FileExists(path);
}

void ReadWebService(const IniText& f, SettingsValues& v);

void ReadOther(const IniText& f, const SettingsReadContext& c, SettingsValues& v) {
  const char* s = section::kOther;
  v.AdDisplay = ReadFlag(f, s, "広告表示", true);
  v.GuideAtStart = ReadFlag(f, s, "起動時の操作案内表示", true);
  v.GuideAtRegistration = ReadFlag(f, s, "登録時の操作案内表示", true);
  v.NewRegistrationForbidden = ReadFlag(f, s, "新規登録禁止", false);
  v.YearChangeForbidden = ReadFlag(f, s, "学年変更禁止", false);
  v.PasswordRequired = ReadFlag(f, s, "パスワード登録必須", false);
  v.ReplayOperation = ReadFlag(f, s, "操作を再現する", true);
  v.PrintOnClient = ReadFlag(f, s, "クライアント側でも印刷", false);
  v.ImageExtensions = "jpg,bmp";
  v.ImageExtensionCount = 2;
  v.SoundExtensions = "mp3,wav";
  v.SoundExtensionCount = 2;
  v.BgmFolderChangeAllowed = ReadFlag(f, s, "BGMフォルダ変更", false);
  v.BgmDriveChangeAllowed = ReadFlag(f, s, "BGMドライブ変更", false);
  v.BgmStandardFolderText = ReadString(f, s, "BGM標準フォルダ");
  v.BgmStandardFolder = (v.BgmStandardFolderText.empty() || c.BgmPathHasExtension)
                            ? c.PicturesSoundsFolder + "BGM"
                            : v.BgmStandardFolderText;
  v.BgmPlayMode = ReadInteger(f, s, "BGM再生方法", 4);
  v.BgmControlsEnabled = v.BgmPlayMode != 0;
  v.ParticipationCode = ReadString(f, s, "参加コード");
  v.MailAddress = ReadString(f, s, "メールアドレス");
  v.ContestParticipation = ReadFlag(f, s, "全国大会参加", false);

  v.HomePage = ReadString(f, s, "ホームページ", kDefaultHomePage);
  const std::size_t slashes = v.HomePage.find("//");
  std::string rest = v.HomePage;
  if (slashes == std::string::npos) {
    v.ServiceScheme.clear();
  } else {
    v.ServiceScheme = v.HomePage.substr(0, slashes);
    rest = v.HomePage.substr(slashes + 2);
  }
  v.ServiceHost = rest.substr(0, rest.find('/'));
  v.ContestPageUrl = v.ServiceScheme + "//" + v.ServiceHost + "/room3/" + "index.php";
  ReadWebService(f, v);

  const bool on = v.ContestParticipation;
  v.ContestTests = on && ReadFlag(f, s, "全国大会実行テスト", true);
  v.ContestItems = on && ReadFlag(f, s, "全国大会実行アイテム", true);
  v.ContestGames = on && ReadFlag(f, s, "全国大会実行ゲーム", true);
  v.ContestGames2 = v.ContestGames;
  v.ContestTreasure = on && ReadFlag(f, s, "全国大会実行宝探し", true);
  v.ContestAnyDivision = v.ContestItems || v.ContestTests || v.ContestGames || v.ContestTreasure;
  v.BrowserMode = ReadInteger(f, s, "使用するブラウザ", 1);
}

// The service values live in the settings file (never in the code), with the
// program's defaults when the file names none.
void ReadWebService(const IniText& f, SettingsValues& v) {
  const char* w = "ウェブサービス";
  const WebServiceConfig d;
  WebServiceConfig& c = v.WebService;
  c.homePage = v.HomePage;
  c.siteFileHost = ReadString(f, w, "サイトファイルホスト", d.siteFileHost);
  c.listAccessValue = ReadString(f, w, "一覧認証値", d.listAccessValue);
  c.uploadAccessValue = ReadString(f, w, "送信認証値", d.uploadAccessValue);
  c.contestAccessValue = ReadString(f, w, "大会認証値", d.contestAccessValue);
  c.recordAccessValue = ReadString(f, w, "成績認証値", d.recordAccessValue);
  c.recordEntryId = ReadString(f, w, "成績登録ID", d.recordEntryId);
}

void ReadItems(const IniText& f, const SettingsReadContext& c, SettingsValues& v) {
  const char* s = section::kItem;
  const char* z = v.ContestParticipation ? section::kContestItem : section::kItem;
  v.RouletteChance = ReadFlag(f, s, "ルーレットチャンスを実行する", true);
  auto roulette = ReadList(f, z, "ルーレットボーナス条件", "2000,20");
  v.RouletteBonusPoints = ListInteger(roulette, 0);
  v.RouletteBonusPercent = ListInteger(roulette, 1);
  v.BonusGames = ReadFlag(f, s, "ボーナスゲームを実行する", true);
  v.LeagueGameSet = static_cast<std::uint16_t>(ReadInteger(f, s, "リーグ戦実行ゲーム", 65535));
  v.TreasureHunt = ReadFlag(f, s, "zavaruzを実行する", true);
  v.ItemPicture = ReadString(f, s, "アイテム画像");
  if (!v.ItemPicture.empty()) v.ItemPicture = JoinSettingsPath(c.PicturesSoundsFolder, v.ItemPicture);

  v.TripStoryPhrases.clear();
  auto phrases = SplitList(kTripStoryPhrases);
  for (std::size_t i = 0; i + 1 < phrases.size(); i += 2)
    v.TripStoryPhrases.emplace_back(phrases[i], phrases[i + 1]);

  v.ComputerPlayerNames = ReadList(f, s, "自動プレイヤー名", kDefaultComputerPlayerNames);

  auto duel = ReadList(f, z, "ゲーム対決に必要なポイント", "20,5000,1000");
  v.DuelsPerDay = ListInteger(duel, 0);
  v.TournamentEntryPoints = ListInteger(duel, 1);
  v.PointsPerLeagueGame = ListInteger(duel, 2);
  auto prizes = ReadList(f, z, "リーグ戦賞金", "50000,30000,20000");
  for (std::size_t i = 0; i < 3; ++i) v.LeaguePrizes[i] = ListInteger(prizes, i);
  auto special = ReadList(f, z, "リーグ戦特別賞", "10,0.5,10000");
  v.SpecialPrizeMinGames = ListInteger(special, 0);
  v.SpecialPrizeMinWinRate = static_cast<float>(ini::ParseDecimal(ListField(special, 1)).value_or(0.0));
  v.SpecialPrizePoints = ListInteger(special, 2);

  const std::string today = c.Today.toString(QStringLiteral("yyyy/MM/dd")).toStdString();
  v.LeagueSeasonEnd = ReadString(f, s, "リーグ戦期限", today);
  if (v.LeagueSeasonEnd.empty()) v.LeagueSeasonEnd = today;
  auto renewal = ReadList(f, z, "リーグ戦自動更新", "7,1");
  v.LeagueSeasonDays = ListInteger(renewal, 0);
  if (ListInteger(renewal, 1) == 0) v.LeagueSeasonDays = 0;

  v.MapFile = ReadString(f, s, "マップファイル");
  auto trip = ReadList(f, z, "宝探し条件", "5000,5000");
  v.TravelPoints = ListInteger(trip, 0);
  v.DigPoints = ListInteger(trip, 1);
  auto bonus = ReadList(f, z, "宝探しボーナス条件", "10000,10");
  v.DigBonusPoints = std::max(0, ListInteger(bonus, 0));
  v.DigBonusPercent = ListInteger(bonus, 1);
  auto storms = ReadList(f, z, "磁気嵐の個数", "4,3,10");
  v.DigChanceTries = ListInteger(storms, 0);
  v.StormMin = ListInteger(storms, 1);
  v.StormMax = ListInteger(storms, 2);

  static const char* const kRadarNames[4] = {"時短測定", "３軸測定", "距離測定", "広範囲発掘"};
  static const char* const kRadarCosts[4] = {"1,20,2,20,5,5", "3,20,4,20,6,5", "1,20,3,20,7,5",
                                             "2,20,4,20,8,5"};
  for (int n = 0; n < 4; ++n) {
    SpecialRadar& r = v.Radars[n];
    r.Name = ReadString(f, s, "レーダー拡張名前" + std::to_string(n + 1), kRadarNames[n]);
    auto cost = ReadList(f, z, ("レーダー拡張" + std::to_string(n + 1)).c_str(), kRadarCosts[n]);
    for (std::size_t j = 0; j < 3; ++j) {
      r.ItemKind[j] = ListInteger(cost, 2 * j) - 1;
      r.Amount[j] = ListInteger(cost, 2 * j + 1);
    }
  }
  auto options = ReadList(f, z, "レーダー拡張オプション", "10,100,10,20,50,100,500,1000");
  for (std::size_t i = 0; i < 8; ++i) v.RadarOptions[i] = ListInteger(options, i);

  v.TreasureHistoryCount = ReadInteger(f, s, "宝探し表示数", 300);
  v.NewsCount = ReadInteger(f, s, "ニュース表示数", 100);
  v.RequiredGames = ReadInteger(f, s, "規定試合数", 100);

  const std::string event = ReadString(f, s, "アイテム特別イベント");
  v.SpecialEventText = event;
  const std::string stripped = ReplaceAll(ReplaceAll(event, " ", ""), "\u3000", "");
  if (!stripped.empty() && ReadFlag(f, s, "アイテム特別イベント表示", false)) {
    std::string shown = event;
    for (const char* mark : {"￥ｎ", "￥n", "\\ｎ", "\\n"}) shown = ReplaceAll(shown, mark, "\r\n");
    v.SpecialEventText = shown;
    v.SpecialEventVisible = true;
    v.ItemMemoHeight = 316;
  } else {
    v.SpecialEventVisible = false;
    v.ItemMemoHeight = 365;
  }
}

void ReadEditMode(const IniText& f, const SettingsReadContext& c, SettingsValues& v) {
  const char* s = section::kEditMode;
  v.TeacherEditPassword = ReadString(f, s, "先生用編集パスワード");
  v.StudentEditPassword = ReadString(f, s, "生徒用編集パスワード");
  v.TeacherModeAtStart = ReadFlag(f, s, "先生用編集モードで起動", false);
  v.EditorFontSize = ReadInteger(f, s, "フォントサイズ", 16);
  v.EditorFontName = FontOr(c, ReadString(f, s, "フォント名"), "ＭＳ ゴシック");
  v.EditorTextColour = SettingTextToColor(ReadString(f, s, "本文文字色"), c.WindowTextColour);
  v.EditorAnswerColour = SettingTextToColor(ReadString(f, s, "解答文字色"), QColor(0, 0, 255));
  v.EditorFunctionColour = SettingTextToColor(ReadString(f, s, "機能文字色"), QColor(255, 0, 0));
  v.EditorMisuseColour = SettingTextToColor(ReadString(f, s, "不正文字色"), QColor(0, 255, 0));
  v.EditorBackColour = SettingTextToColor(ReadString(f, s, "背景色"), QColor(0xFC, 0xFC, 0xE3));
  v.HistoryCount = ReadInteger(f, s, "履歴表示数", 12);
  v.FolderCreateButton = ReadFlag(f, s, "フォルダ作成ボタン使用可能", true);
  v.MoveOnSaveBetween = ReadFlag(f, s, "テスト作りかけ保存移動", true);
  auto tool = [&](const char* pathKey, const char* onKey) {
    std::string path = ReadString(f, s, pathKey);
    if (!ReadFlag(f, s, onKey, true) || !Exists(c, path)) path.clear();
    return path;
  };
  v.TextTool = tool("テキスト編集", "テキスト編集有効");
  v.PictureTool = tool("画像表示", "画像表示有効");
  v.SoundTool = tool("音声再生", "音声再生有効");
  v.UndoCount = ReadInteger(f, s, "アンドゥ回数", 15);
  const std::string save = Trim(ReadString(f, s, "生徒用保存フォルダ"));
  if (save.empty()) {
    v.StudentSaveFolder = c.TestsFolder + "/80 生徒作成テスト";
  } else if (!IsPathInFolder(c.TestsFolder, save + "/", false)) {
    v.StudentSaveFolder = JoinSettingsPath(c.TestsFolder, save);
  } else {
    v.StudentSaveFolder = save;
  }
}

void ReadMainScreen(const IniText& f, const SettingsReadContext& c, SettingsValues& v) {
  const char* s = section::kMainScreen;
  const std::string folder = Trim(ReadString(f, s, "おしゃべり参照フォルダ"));
  v.ChatterFolder = folder.empty() ? c.TestsFolder : JoinSettingsPath(c.TestsFolder, folder);
  const std::string main = Trim(ReadString(f, s, "おしゃべり標準メイン"));
  v.ChatterStandardMain =
      JoinSettingsPath(c.TestsFolder, main.empty() ? "99 ヘルプ/02 おしゃべり/メインキャラ_01.txt" : main);
  v.ChatterFixedMain = ReadFlag(f, s, "おしゃべり固定メイン", false);
  const std::string vu = Trim(ReadString(f, s, "おしゃべり標準vu"));
  v.ChatterStandardVu =
      JoinSettingsPath(c.TestsFolder, vu.empty() ? "99 ヘルプ/02 おしゃべり/vu_01.txt" : vu);
  v.ChatterFixedVu = ReadFlag(f, s, "おしゃべり固定vu", false);
  v.RecordByPlayer = ReadFlag(f, s, "記録名前表示", false);
  v.MainFontName = FontOr(c, ReadString(f, s, "メインフォント名"), SettingsValues::kDefaultMainFontName);
  v.MainFontSize = ReadInteger(f, s, "メインフォントサイズ", 18);
  v.TimeFontName = FontOr(c, ReadString(f, s, "タイムフォント名"), "ＭＳ Ｐゴシック");
  v.AnswerBoxColour = SettingTextToColor(ReadString(f, s, "回答らん背景色"), QColor(0xFF, 0xFF, 0x80));
  v.BannerNormalText = ReadString(f, s, "テスト終了通常文字列");
  v.BannerNormalColour = ReadString(f, s, "テスト終了通常文字色");
  v.BannerBestText = ReadString(f, s, "テスト終了更新文字列");
  v.BannerBestColour = ReadString(f, s, "テスト終了更新文字色");
  v.BannerRecordText = ReadString(f, s, "テスト終了新記録文字列");
  v.BannerRecordColour = ReadString(f, s, "テスト終了新記録文字色");
  v.QuestionCountA = ReadInteger(f, s, "出題数Ａ", 10);
  v.QuestionCountB = ReadInteger(f, s, "出題数Ｂ", 20);
  v.QuestionCountC = ReadInteger(f, s, "出題数Ｃ", 30);

  const char* q = section::kQuestion;
  v.FormulaFontName = FontOr(c, ReadString(f, q, "数式フォント名"), "ＭＳ Ｐゴシック");
  v.FormulaFontSize = ReadInteger(f, q, "数式フォントサイズ", 48);
  v.TextFontName = FontOr(c, ReadString(f, q, "文章フォント名"), "ＭＳ ゴシック");
  v.TextFontSize = ReadInteger(f, q, "文章フォントサイズ", 24);
  v.RuruFontSize = ReadInteger(f, q, "ruru問題フォントサイズ", 24);
  v.MaxPictureWidth = ReadInteger(f, q, "画像の最大幅", 400);
  v.ForcedHalfWidth = QString::fromStdString(ReadString(f, q, "強制半角文字")).toStdU16String();
  v.LineStartForbidden = ReadString(f, q, "行頭禁止文字");
  v.LineEndForbidden = ReadString(f, q, "行末禁止文字");
  v.WebLinkedWords = ReadString(f, q, "ウェブ連動語句");
  v.WebLinkedDisplay = ReadFlag(f, q, "ウェブ連動表示", true);
  v.ExplanationMark = ReadString(f, q, "解説マーク", "【解説】");
  v.MemoriseMark = ReadString(f, q, "暗記マーク", "【暗記】");
  v.QuestionTextColour = SettingTextToColor(ReadString(f, q, "問題文字色"), c.WindowTextColour);
  v.AnswerColour = SettingTextToColor(ReadString(f, q, "解答の色"), QColor(255, 0, 0));
  v.ExplanationColour = SettingTextToColor(ReadString(f, q, "解説文の色"), QColor(0, 0, 255));
  v.QuestionBackColour = SettingTextToColor(ReadString(f, q, "背景色"), c.WindowColour);
  v.SuperSubPercent = ReadInteger(f, q, "上付下付のサイズ割合", 50);
  v.FuriganaPercent = ReadInteger(f, q, "ふりがなのサイズ割合", 40);
  v.LineSpacingPercent = ReadInteger(f, q, "行間率", 50);
  v.FuriganaClear = ReadFlag(f, q, "ふりがなが後続本文と重ならないようにする", false);
  v.PictureBaseline = ReadInteger(f, q, "画像文字のベースライン", 2);
  const int above = ReadFlag(f, q, "ふりがな表示", true) ? 1 : 0;
  const int below = ReadFlag(f, q, "下ふりがな表示", true) ? 1 : 0;
  v.FuriganaMode = 3 - (2 * above + below);
}

void ReadCharacter(const IniText& f, const SettingsReadContext& c, SettingsValues& v) {
  const char* s = section::kCharacter;
  v.ShowCharacter = ReadFlag(f, s, "キャラクターを表示する", true);
  v.ShowCharacterLines = ReadFlag(f, s, "せりふを表示する", true);
  v.ShowRecordBackground = ReadFlag(f, s, "新記録背景せりふを表示する", true);
  v.ShowBirthday = ReadFlag(f, s, "誕生日メッセージを表示する", true);
  v.CharacterPicture = ReadString(f, s, "キャラクター画像");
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
    auto fields = SplitList(ReadString(f, l, key));
    for (std::size_t i = 0; i < 6; ++i)
      v.CharacterLines[kind][i] = i < fields.size() ? fields[i] : std::string();
  }
  v.RecordBackgrounds = SplitList(ReadString(f, l, "新記録背景"));
  v.BirthdayBackground = ReadString(f, l, "誕生日背景");
}

void ReadJudging(const IniText& f, SettingsValues& v) {
  const char* s = section::kJudging;
  v.AllRecordsKept = ReadInteger(f, s, "全記録データ保存数", 5000);
  v.PersonalRecordsKept = ReadInteger(f, s, "個人記録データ保存数", 200);
  v.PlaceLimit = ReadInteger(f, s, "制限順位", 50);
  v.PlaceLimitTests = ReadFlag(f, s, "順位表示制限", false) ? v.PlaceLimit : 99999999;
  v.PlaceLimitRestTime = ReadFlag(f, s, "休み時間順位表示制限", false) ? v.PlaceLimit : 99999999;
  v.RankingRows = ReadInteger(f, s, "テスト順位表示数", 50);
  v.ShowPassNumber = ReadFlag(f, s, "何巡目の出題かを表示", true);
  v.RateInCheckPractice = ReadFlag(f, s, "確練モードでも正解率を表示する", true);
  const int correct = ReadInteger(f, s, "正解音を再生する", 7);
  const int wrong = ReadInteger(f, s, "まちがい音を再生する", 15);
  for (int i = 0; i < 4; ++i) {
    v.CorrectSound[i] = (correct & (1 << i)) != 0;
    v.WrongSound[i] = (wrong & (1 << i)) != 0;
  }
  v.IgnoredChars = ReadString(f, s, "判定しない文字", kDefaultIgnoredChars);

  v.Abbreviations.clear();
  if (f.HasSection(section::kAbbreviations)) {
    for (const auto& [key, value] : f.KeyLines(section::kAbbreviations))
      v.Abbreviations.push_back(key + "=" + value);
  } else {
    v.Abbreviations = kDefaultAbbreviations;
  }
}

}  // namespace

InstallInfo ReadInstallInfo(const IniText& f) {
  const char* s = section::kInfo;
  InstallInfo info;
  // The code is at most 20 characters; it is made of ASCII characters, but a
  // hand-edited file may hold others, so cut by characters.
  QString code = QString::fromStdString(ReadString(f, s, "コード"));
  info.Code = code.left(20).toStdString();
  info.DataVersion = ReadInteger(f, s, "バージョン", 0);
  info.TopUrl = ReadString(f, s, "トップＵＲＬ");
  info.ServerName = ReadString(f, s, "ＰＣ");
  info.ServerMac = ReadString(f, s, "ＭＡＣ");
  return info;
}

SettingsValues ReadSettingsValues(const IniText& ini, const SettingsReadContext& context) {
  SettingsValues v;
  ReadOther(ini, context, v);
  ReadItems(ini, context, v);
  ReadEditMode(ini, context, v);
  ReadMainScreen(ini, context, v);
  ReadCharacter(ini, context, v);
  ReadJudging(ini, v);
  return v;
}

}  // namespace pm
