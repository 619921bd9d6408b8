#pragma once
// Every value that the main window takes from the settings file, and the
// reader that derives them from the file's text (LoadSettings reads the keys
// in this order). Section by section as the file holds them; each field
// notes its key.
#include <QColor>
#include <QDate>
#include <array>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "foundation/net/WebServiceConfig.h"
#include "settings/IniText.h"
#include "settings/SettingsColors.h"

namespace pm {

// Names of the sections.
namespace section {
inline constexpr const char* kInfo = "ぺるもら情報";
inline constexpr const char* kOther = "その他";
inline constexpr const char* kItem = "アイテム";
inline constexpr const char* kContestItem = "zアイテム";
inline constexpr const char* kEditMode = "編集モード";
inline constexpr const char* kMainScreen = "メイン画面";
inline constexpr const char* kQuestion = "問題表示";
inline constexpr const char* kCharacter = "キャラクター";
inline constexpr const char* kCharacterLines = "キャラクターせりふ";
inline constexpr const char* kJudging = "テスト判定";
inline constexpr const char* kAbbreviations = "テスト省略語句";
inline constexpr const char* kTools = "外部ツール";
}  // namespace section

// The address of the web service's top page used when the file names none.
inline constexpr const char* kDefaultHomePage = "http://www.pelmora.example/";
// The nine computer players of the rest-time league; player names may not
// contain them.
inline constexpr const char* kDefaultComputerPlayerNames =
    "ゼウス,アポロン,アテナ,ヘラクレス,ポセイドン,ナポレオン,ノブナガ,ヒデヨシ,イエヤス";
// Characters ignored when answers are judged, when the file names none.
extern const char* const kDefaultIgnoredChars;
// The abbreviation lines used when the section "テスト省略語句" is missing.
extern const std::vector<std::string> kDefaultAbbreviations;
// The trip story phrases before the contest sends others.
inline constexpr const char* kTripStoryPhrases =
    "自分のペースで～,ひとつずつ～,コツコツ～,ミラクル～,発掘チャンス～,あるかな～,休み時間～,ワクワク～,ときどきは～,レーダーチェック～,いろんな国に～,行きたいな～,やっぱり基本は～,たいせつだ～,ろうか走ると～,けがのもと～,栄養マンテン,給食サイコー";

// The installation data of section "ぺるもら情報".
struct InstallInfo {
  std::string Code;        // "コード", at most 20 characters
  int DataVersion = 0;     // "バージョン", 0 when absent or not a number
  std::string TopUrl;      // "トップＵＲＬ"
  std::string ServerName;  // "ＰＣ"
  std::string ServerMac;   // "ＭＡＣ"
};
InstallInfo ReadInstallInfo(const IniText& ini);

// One extension of the world-trip radar.
struct SpecialRadar {
  std::string Name;
  std::array<int, 3> ItemKind{};  // 0-based item kinds
  std::array<int, 3> Amount{};
};

// Things outside the file that the reading needs.
struct SettingsReadContext {
  std::string TestsFolder;           // without a trailing "/"
  std::string PicturesSoundsFolder;  // with a trailing "/"
  // The BGM path the main window holds names a file (has an extension).
  bool BgmPathHasExtension = false;
  QColor WindowTextColour = Qt::black;
  QColor WindowColour = Qt::white;
  QDate Today;
  std::function<bool(const std::string&)> IsFontInstalled;
  std::function<bool(const std::string&)> FileExists;
};

// A value read as it stands from one key (a field without a start value
// below) takes the key's default from the table of setting descriptions
// (settings/SettingDescriptions.h) when the file lacks the key, and before
// any file is read (the constructor). Values derived from keys start as
// written here.
struct SettingsValues {
  SettingsValues();

  // --- その他
  bool AdDisplay;                           // 広告表示
  bool GuideAtStart;                        // 起動時の操作案内表示
  bool GuideAtRegistration;                 // 登録時の操作案内表示
  bool NewRegistrationForbidden;            // 新規登録禁止
  bool YearChangeForbidden;                 // 学年変更禁止
  bool PasswordRequired;                    // パスワード登録必須
  bool ReplayOperation;                     // 操作を再現する
  bool PrintOnClient;                       // クライアント側でも印刷
  std::string ImageExtensions = "jpg,bmp";  // fixed; the window's key is not read
  int ImageExtensionCount = 2;
  std::string SoundExtensions = "mp3,wav";
  int SoundExtensionCount = 2;
  bool BgmFolderChangeAllowed;        // BGMフォルダ変更
  bool BgmDriveChangeAllowed;         // BGMドライブ変更
  std::string BgmStandardFolderText;  // BGM標準フォルダ
  std::string BgmStandardFolder;      // the folder in effect
  int BgmPlayMode;                    // BGM再生方法
  bool BgmControlsEnabled = true;     // cbBGM and bbBGM usable (play mode not 0)
  std::string ParticipationCode;      // 参加コード
  std::string MailAddress;            // メールアドレス
  bool ContestParticipation;          // 全国大会参加
  std::string HomePage;               // ホームページ
  std::string ServiceScheme;          // "http:"
  std::string ServiceHost;
  // Where the web service is and the values that identify the program to it
  // ("ホームページ" and section "ウェブサービス").
  WebServiceConfig WebService;
  std::string ContestPageUrl;
  bool ContestTests = false;     // 全国大会実行テスト (only while taking part)
  bool ContestItems = false;     // 全国大会実行アイテム
  bool ContestGames = false;     // 全国大会実行ゲーム
  bool ContestGames2 = false;    // the same, kept twice
  bool ContestTreasure = false;  // 全国大会実行宝探し
  bool ContestAnyDivision = false;
  int BrowserMode;  // 使用するブラウザ

  // --- アイテム ("z" marks values taken from "zアイテム" while taking part)
  bool RouletteChance;      // ルーレットチャンスを実行する
  int RouletteBonusPoints;  // z ルーレットボーナス条件
  int RouletteBonusPercent;
  bool BonusGames;              // ボーナスゲームを実行する
  std::uint16_t LeagueGameSet;  // リーグ戦実行ゲーム
  bool TreasureHunt;            // zavaruzを実行する
  std::string ItemPicture;      // アイテム画像 (full path or empty)
  std::vector<std::pair<std::string, std::string>> TripStoryPhrases;
  std::vector<std::string> ComputerPlayerNames;  // 自動プレイヤー名
  int DuelsPerDay;                               // z ゲーム対決に必要なポイント
  int TournamentEntryPoints;
  int PointsPerLeagueGame;
  std::array<int, 3> LeaguePrizes{50000, 30000, 20000};  // z リーグ戦賞金
  int SpecialPrizeMinGames;                              // z リーグ戦特別賞
  float SpecialPrizeMinWinRate = 0.5f;
  int SpecialPrizePoints;
  std::string LeagueSeasonEnd;  // リーグ戦期限 "yyyy/mm/dd"
  int LeagueSeasonDays;         // z リーグ戦自動更新 (0: renewal off)
  std::string MapFile;          // マップファイル
  int TravelPoints;             // z 宝探し条件
  int DigPoints;
  int DigBonusPoints;  // z 宝探しボーナス条件
  int DigBonusPercent;
  int DigChanceTries;  // z 磁気嵐の個数
  int StormMin;
  int StormMax;
  std::array<SpecialRadar, 4> Radars;  // レーダー拡張名前N, z レーダー拡張N
  std::array<int, 8> RadarOptions{10, 100, 10, 20, 50, 100, 500, 1000};  // z レーダー拡張オプション
  int TreasureHistoryCount;                                              // 宝探し表示数
  int NewsCount;                                                         // ニュース表示数
  int RequiredGames;                                                     // 規定試合数
  std::string SpecialEventText;      // アイテム特別イベント (memoSpRule's text)
  bool SpecialEventVisible = false;  // memoSpRule shown
  int ItemMemoHeight = 365;          // memoFruit's height: 316 with the event text

  // --- 編集モード
  std::string TeacherEditPassword;  // 先生用編集パスワード
  std::string StudentEditPassword;  // 生徒用編集パスワード
  bool TeacherModeAtStart;          // 先生用編集モードで起動 (no effect)
  int EditorFontSize;               // フォントサイズ
  std::string EditorFontName;       // フォント名
  QColor EditorTextColour;          // 本文文字色
  QColor EditorAnswerColour;        // 解答文字色
  QColor EditorFunctionColour;      // 機能文字色
  QColor EditorMisuseColour;        // 不正文字色
  QColor EditorBackColour;          // 背景色
  int HistoryCount;                 // 履歴表示数
  bool FolderCreateButton;          // フォルダ作成ボタン使用可能
  bool MoveOnSaveBetween;           // テスト作りかけ保存移動
  std::string TextTool;             // テキスト編集 (empty when off or missing)
  std::string PictureTool;          // 画像表示
  std::string SoundTool;            // 音声再生
  int UndoCount;                    // アンドゥ回数
  std::string StudentSaveFolder;    // 生徒用保存フォルダ (full path)

  // --- メイン画面
  std::string ChatterFolder;        // おしゃべり参照フォルダ (full path)
  std::string ChatterStandardMain;  // おしゃべり標準メイン (full path)
  bool ChatterFixedMain;            // おしゃべり固定メイン
  std::string ChatterStandardVu;    // おしゃべり標準vu (full path)
  bool ChatterFixedVu;              // おしゃべり固定vu
  bool RecordByPlayer;              // 記録名前表示
  // The main font of settings that name none.
  static constexpr const char* kDefaultMainFontName = "ＭＳ ゴシック";
  static constexpr int kDefaultMainFontSize = 18;
  std::string MainFontName;        // メインフォント名
  int MainFontSize;                // メインフォントサイズ
  std::string TimeFontName;        // タイムフォント名
  QColor AnswerBoxColour;          // 回答らん背景色
  std::string BannerNormalText;    // テスト終了通常文字列
  std::string BannerNormalColour;  // テスト終了通常文字色
  std::string BannerBestText;      // テスト終了更新文字列
  std::string BannerBestColour;    // テスト終了更新文字色
  std::string BannerRecordText;    // テスト終了新記録文字列
  std::string BannerRecordColour;  // テスト終了新記録文字色
  int QuestionCountA;              // 出題数Ａ
  int QuestionCountB;              // 出題数Ｂ
  int QuestionCountC;              // 出題数Ｃ

  // --- 問題表示
  std::string FormulaFontName;     // 数式フォント名
  int FormulaFontSize;             // 数式フォントサイズ
  std::string TextFontName;        // 文章フォント名
  int TextFontSize;                // 文章フォントサイズ
  int RuruFontSize;                // ruru問題フォントサイズ
  int MaxPictureWidth;             // 画像の最大幅
  std::u16string ForcedHalfWidth;  // 強制半角文字
  std::string LineStartForbidden;  // 行頭禁止文字
  std::string LineEndForbidden;    // 行末禁止文字
  std::string WebLinkedWords;      // ウェブ連動語句
  bool WebLinkedDisplay;           // ウェブ連動表示
  std::string ExplanationMark;     // 解説マーク
  std::string MemoriseMark;        // 暗記マーク
  QColor QuestionTextColour;       // 問題文字色
  QColor AnswerColour;             // 解答の色
  QColor ExplanationColour;        // 解説文の色
  QColor QuestionBackColour;       // 背景色
  int SuperSubPercent;             // 上付下付のサイズ割合
  int FuriganaPercent;             // ふりがなのサイズ割合
  int LineSpacingPercent;          // 行間率
  bool FuriganaClear;              // ふりがなが後続本文と重ならないようにする
  int PictureBaseline;             // 画像文字のベースライン
  int FuriganaMode = 0;            // 0 both, 1 above only, 2 below only, 3 neither

  // --- キャラクター
  bool ShowCharacter;            // キャラクターを表示する
  bool ShowCharacterLines;       // せりふを表示する
  bool ShowRecordBackground;     // 新記録背景せりふを表示する
  bool ShowBirthday;             // 誕生日メッセージを表示する
  std::string CharacterPicture;  // キャラクター画像 (full path or empty)

  // --- キャラクターせりふ: six lines each
  enum LineKind {
    kOpening,
    kTestStart,
    kTestCorrect,
    kTestWrong,
    kTestEnd,
    kPersonalBest,
    kNewRecord,
    kCheckMode,
    kPracticeMode,
    kLineKindCount
  };
  std::array<std::array<std::string, 6>, kLineKindCount> CharacterLines;
  std::vector<std::string> RecordBackgrounds;  // 新記録背景
  std::string BirthdayBackground;              // 誕生日背景

  // --- テスト判定
  int AllRecordsKept;                 // 全記録データ保存数
  int PersonalRecordsKept;            // 個人記録データ保存数
  int PlaceLimit;                     // 制限順位
  int PlaceLimitTests = 99999999;     // 制限順位 when 順位表示制限 is on
  int PlaceLimitRestTime = 99999999;  // the same with 休み時間順位表示制限
  int RankingRows;                    // テスト順位表示数
  bool ShowPassNumber;                // 何巡目の出題かを表示 (lbMondaiTry visible)
  bool RateInCheckPractice;           // 確練モードでも正解率を表示する
  // Sound switches for confirm, confirm-practice, practice, test.
  std::array<bool, 4> CorrectSound{true, true, true, false};  // 正解音を再生する
  std::array<bool, 4> WrongSound{true, true, true, true};     // まちがい音を再生する
  std::string IgnoredChars;                                   // 判定しない文字

  // --- テスト省略語句: "key=value" lines
  std::vector<std::string> Abbreviations;
};

// Reads every key but those of "ぺるもら情報": first every value the table of
// setting descriptions fills, then the values derived from keys. No file is
// touched.
SettingsValues ReadSettingsValues(const IniText& ini, const SettingsReadContext& context);

}  // namespace pm
