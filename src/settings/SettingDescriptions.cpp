// The table of setting descriptions, page by page in the order in which the
// settings window writes the keys, and what is made from it here: the
// initial settings file and the values read as they stand.
#include "settings/SettingDescriptions.h"

#include <algorithm>
#include <stdexcept>

#include "settings/IniText.h"

namespace pm {
namespace {

using K = FormControlKind;
using P = SettingsPage;
using V = SettingsValues;
// The section argument of the rows below. The text itself becomes the "[...]" header in
// InitialSettingsText and the section name passed to IniText, so rows belong to one section when
// these texts are equal.
constexpr const char* kOther = section::kOther;
constexpr const char* kItem = section::kItem;
constexpr const char* kEdit = section::kEditMode;
constexpr const char* kQuestion = section::kQuestion;
constexpr const char* kMain = section::kMainScreen;
constexpr const char* kChara = section::kCharacter;
constexpr const char* kLines = section::kCharacterLines;
constexpr const char* kJudge = section::kJudging;

// One row of the table as it is written: a description with the setters
// that read as the row's words.
struct Row : SettingDescription {
  // The setters act on a temporary row and hand it on, so a row is written as one chained
  // expression. They return a reference to that temporary, not a new object: the chain must end up
  // in a Row or in the vector within the same expression. On is needed just for rows whose page
  // differs from the one MakeTable gives to their group.
  Row&& On(SettingsPage p) && {
    page = p;
    return std::move(*this);
  }
  Row&& Help(const char* line) && {
    help = line;
    return std::move(*this);
  }
  // Names the SettingsValues member that ReadDescribedValue fills from this row. The member's type
  // picks the conversion there. A row without Into is still part of the table and of the initial
  // text, but ReadDescribedValue stores nothing for it.
  Row&& Into(SettingsValueField field) && {
    value = field;
    return std::move(*this);
  }
  // Merely marks the row. ReadDescribedValue does not look at the mark; it reads from whichever
  // section its caller passes, which lets one row serve for more than one section.
  Row&& ContestValue() && {
    contestSection = true;
    return std::move(*this);
  }
  // Keeps the row's line out of the initial file. Reading is unaffected: "メインフォントサイズ" is not
  // written at first, yet a read of the missing key gives its default 18.
  Row&& Absent() && {
    initial = InitialLine::Absent;
    return std::move(*this);
  }
  // Gives the initial file a text other than the default that a read falls back to. "バージョン" is
  // written as 200, while its fallback for a missing key is 0. Initially and Absent set the same
  // member, so the later one in a chain wins.
  Row&& Initially(const char* text) && {
    initial = InitialLine::Value;
    initialValue = text;
    return std::move(*this);
  }
};

// Sets what every row has; all other members stay as SettingDescription initialises them. The
// helpers below add what their sort of row needs. The row stores the pointers it is given, so the
// texts must live as long as the table, as literals do.
Row Make(const char* control, K kind, const char* section, const char* key) {
  Row r;
  r.control = control;
  r.kind = kind;
  r.section = section;
  r.key = key;
  return r;
}
// A key shown whole.
Row E(const char* control, K kind, const char* section, const char* key, const char* def = "",
      const char* windowDef = nullptr) {
  Row r = Make(control, kind, section, key);
  r.fileDefault = def;
  // Null unless the row names a separate default for the window. InitialSettingsText and
  // ReadDescribedValue use fileDefault and not this one: "アンドゥ回数" has 15 for the file and 20 here.
  r.windowDefault = windowDef;
  return r;
}
// One field of a comma list; `def` is the whole list.
Row F(const char* control, K kind, const char* section, const char* key, int field, const char* def) {
  // Fields count from 0. Each row of one list must repeat the same whole list: InitialSettingsText
  // writes the default of the first row it meets for the key, while ReadDescribedValue falls back
  // to the list of the row it is reading, so differing lists would give differing defaults.
  Row r = Make(control, kind, section, key);
  r.field = field;
  r.fileDefault = def;
  return r;
}
// A colour: its default as a colour text, or "" for the system colour
// `system`; a text colour names the edit of its background.
Row C(const char* control, K kind, const char* section, const char* key, const char* colour, int system = 0,
      const char* background = "") {
  // The default colour goes to colourDefault and fileDefault is left alone. InitialSettingsText
  // prefers a colourDefault that is not empty, but ReadDescribedValue falls back to fileDefault,
  // so the colour given here does not reach a SettingsValues member by way of Into. The background
  // is held as a control name and must match the control of a background row, as "ed5_4" does.
  Row r = Make(control, kind, section, key);
  r.colourDefault = colour;
  r.systemColour = system;
  r.background = background;
  return r;
}
// One mode bit of a sound bit set of "テスト判定".
Row B(const char* control, const char* key, int bit, const char* def) {
  // Rows with the same key share one integer, each standing for one bit of it, so bit is a mask
  // (1, 2, 4, 8) and not a position. `def` is the whole integer and, as with lists, must be the
  // same in every row of the key.
  Row r = Make(control, K::SoundBit, kJudge, key);
  r.bit = bit;
  r.fileDefault = def;
  return r;
}
// A key no control shows.
Row N(const char* section, const char* key, const char* def = "") {
  // With K::NoControl and an empty control name the key still takes part in DescriptionOf, in the
  // initial text and in reading.
  Row r = Make("", K::NoControl, section, key);
  r.fileDefault = def;
  return r;
}

// " その他 "
std::vector<Row> OtherPage() {
  // Some rows here have no Into, such as the two lists of file extensions and the four "全国大会実行"
  // switches. Their defaults go into the initial file, but ReadDescribedValue does not deliver
  // them. The extension lists are rows of a whole key although they hold commas, because one edit
  // shows the list as it stands.
  return {
      E("cbDispCM", K::Check, kOther, "広告表示", "1")
          .Into(&V::AdDisplay)
          .Help("メイン画面に広告を表示します。"),
      E("cb7_5", K::Check, kOther, "起動時の操作案内表示", "1")
          .Into(&V::GuideAtStart)
          .Help("起動時に操作案内を表示します。"),
      E("cb7_6", K::Check, kOther, "登録時の操作案内表示", "1")
          .Into(&V::GuideAtRegistration)
          .Help("新しいプレイヤーの登録時に操作案内を表示します。"),
      E("cob1_8", K::List, kOther, "BGM再生方法", "4")
          .Into(&V::BgmPlayMode)
          .Help("BGMを再生する順序や方法を指定します。"),
      E("ed1_9", K::Edit, kOther, "BGM標準フォルダ")
          .Into(&V::BgmStandardFolderText)
          .Help(
              "BGM標準フォルダを指定します。LANでぺるもらを共有実行する場合は，ぺるもらフォルダの中のフォルダを指定して下さい。空白のときは，「ぺるもら」-「画像と音声」-「BGM」フォルダ になります。"),
      E("cb1_13", K::Check, kOther, "BGMフォルダ変更", "0")
          .Into(&V::BgmFolderChangeAllowed)
          .Help(
              "メイン画面で［BGMフォルダの変更］をするときに，先生用編集パスワードの入力が必要になります。"),
      E("cb1_14", K::Check, kOther, "BGMドライブ変更", "0")
          .Into(&V::BgmDriveChangeAllowed)
          .Help(
              "「BGMフォルダの選択」フォームで［ドライブ選択］をするときに，先生用編集パスワードの入力が必要になります。"),
      E("cb7_4", K::Check, kOther, "操作を再現する", "1")
          .Into(&V::ReplayOperation)
          .Help(
              "プレイヤーが行った設定（音量，BGM，注目リスト，PicLock，NumLock，ゲーム対決，おしゃべり，編集モードでの設定，など）をぺるもら終了時に保存して，次回プレイヤー選択時に再現します。"),
      E("cb7_3", K::Check, kOther, "新規登録禁止", "0")
          .Into(&V::NewRegistrationForbidden)
          .Help("新しいプレイヤーの登録をできないようにします。"),
      E("cb7_8", K::Check, kOther, "パスワード登録必須", "0")
          .Into(&V::PasswordRequired)
          .Help(
              "新しいプレイヤーを登録するときや，登録情報を変更するとき，パスワード（プレイヤーパスワード）を必ず設定しなければならないようにします。"),
      E("cb1_12", K::Check, kOther, "学年変更禁止", "0")
          .Into(&V::YearChangeForbidden)
          .Help("プレイヤーの登録情報を変更できないようにします。"),
      E("ed6_4", K::Edit, kOther, "画像ファイル拡張子", "jpg,bmp")
          .Help("画像ファイルとして扱うファイルの拡張子を，半角コンマ \",\" で区切って指定します。"),
      E("ed1_7", K::Edit, kOther, "音声ファイル拡張子", "mp3,wav")
          .Help("音声ファイルとして扱うファイルの拡張子を，半角コンマ \",\" で区切って指定します。"),
      E("edZenCode", K::ParticipationCode, kOther, "参加コード").Into(&V::ParticipationCode),
      E("edHomePage", K::Edit, kOther, "ホームページ", kDefaultHomePage)
          .Into(&V::HomePage)
          .Help("ぺるもらランド（ぺるもら用のウェブサイト）のトップページアドレスを指定します。"),
      E("edMail", K::Mail, kOther, "メールアドレス")
          .Into(&V::MailAddress)
          .Help(
              "全国大会の参加コード通知メールを受け取るためのメールアドレスを指定します。（メールアドレスは，全国大会のデータ送信時に，ぺるもら本体やプレイヤーを確認するためにも使われます。）"),
      E("cbZenkoku", K::Check, kOther, "全国大会参加", "0")
          .Into(&V::ContestParticipation)
          .Help(
              "★重要★ 全国大会に参加する／しないを切り替えます。”参加しない”にすると，全国大会とのデータのやりとりが中断します。”参加する”にすると，データのやりとりが再開し，データが全国大会と同じになります。"),
      E("cb6_6", K::Check, kOther, "全国大会実行テスト", "1").Help("全国大会のテスト部門に参加します。"),
      E("cb6_11", K::Check, kOther, "全国大会実行アイテム", "1").Help("全国大会のアイテム部門に参加します。"),
      E("cb6_7", K::Check, kOther, "全国大会実行ゲーム", "1")
          .Help(
              "全国大会のリーグ戦部門に参加します。 ※全国大会に参加すると，リーグ戦の［順位表］の成績が全国大会と同じになります。"),
      E("cb6_8", K::Check, kOther, "全国大会実行宝探し", "1")
          .Help(
              "全国大会の宝探し部門に参加します。 ※全国大会に参加すると，宝探しの成績が全国大会と同じになります。"),
      E("cob6_9", K::List, kOther, "使用するブラウザ", "1")
          .Into(&V::BrowserMode)
          .Help(
              "ウェブサイトを表示するときに使用するブラウザを指定します。 ※「ぺるもら組込ブラウザ」を使用するには，コンピュータに Internet Explorer がインストールされている必要があります。"),
      E("cb6_5", K::Check, kOther, "クライアント側でも印刷", "0")
          .Into(&V::PrintOnClient)
          .Help("サーバー以外のコンピュータでも，プリント印刷ができるようにします。"),
  };
}

// " 休み時間 "
std::vector<Row> RestTimePage() {
  // Many controls here share a key. "ゲーム対決に必要なポイント" with "20,5000,1000" feeds three: 20 duels a
  // day, 5000 points for a tournament and 1000 for a league game. "リーグ戦特別賞" mixes number forms:
  // its field 1, the rate 0.5, has no Into, and an integer read of it would give 0. The "レーダー拡張"
  // keys are whole texts of three pairs, so "1,20,2,20,5,5" asks for 20 of item 1, 20 of item 2
  // and 5 of item 5.
  return {
      E("cb4_6", K::Check, kItem, "ルーレットチャンスを実行する", "1")
          .Into(&V::RouletteChance)
          .Help("テストモードで，ルーレットチャンスを実行します。"),
      F("ed4_60", K::Number, kItem, "ルーレットボーナス条件", 0, "2000,20")
          .Into(&V::RouletteBonusPoints)
          .ContestValue()
          .Help(
              "ルーレットチャンスで，ランクアップチャレンジが成功したときの特別ボーナスを指定します。 ※ストレートチャレンジ成功時は，2～4倍になります。"),
      F("ed4_61", K::Number, kItem, "ルーレットボーナス条件", 1, "2000,20")
          .Into(&V::RouletteBonusPercent)
          .ContestValue()
          .Help("ルーレットチャンスの出現確率を百分率（％）で指定します。"),
      E("cb4_5", K::Check, kItem, "ボーナスゲームを実行する", "1")
          .Into(&V::BonusGames)
          .Help(
              "休み時間モードで，ボーナスゲーム（ゲーム対決）を実行できるようにします。 （テストモードのときに，アイテムが出現するようになります。）"),
      E("cb4_4", K::Check, kItem, "zavaruzを実行する", "1")
          .Into(&V::TreasureHunt)
          .Help(
              "休み時間モードで，「世界一周★宝探し」を実行できるようにします。 （テストモードのときに，アイテムが出現するようになります。）"),
      E("ed4_11", K::Edit, kItem, "アイテム画像")
          .Into(&V::ItemPicture)
          .Help("アイテムの画像ファイルを指定します。空白のときは標準画像になります。"),
      E("ed4_16", K::Edit, kItem, "自動プレイヤー名", kDefaultComputerPlayerNames)
          .Help(
              "自動プレイヤーの名前を，半角コンマ \",\" で区切って指定します。　※7人以上（上限なし）の異なる名前を指定して下さい。 ※自動プレイヤー … コンピュータが操作するプレイヤー。"),
      F("ed4_29", K::Number, kItem, "ゲーム対決に必要なポイント", 0, "20,5000,1000")
          .Into(&V::DuelsPerDay)
          .ContestValue()
          .Help(
              "休み時間モードのボーナスゲームで，１日に実行できるゲーム対決の回数（トーナメント戦とリーグ戦のゲーム対決数の合計）を指定します。"),
      F("ed4_44", K::Number, kItem, "ゲーム対決に必要なポイント", 1, "20,5000,1000")
          .Into(&V::TournamentEntryPoints)
          .ContestValue()
          .Help("ミニトーナメントのゲーム対決に必要なポイントです。"),
      F("ed4_15", K::Number, kItem, "ゲーム対決に必要なポイント", 2, "20,5000,1000")
          .Into(&V::PointsPerLeagueGame)
          .ContestValue()
          .Help("リーグ戦のゲーム対決に必要なポイントです。"),
      F("ed4_23", K::Number, kItem, "リーグ戦賞金", 0, "50000,30000,20000")
          .ContestValue()
          .Help("リーグ戦で１位になったときのボーナスポイントを指定します。"),
      F("ed4_24", K::Number, kItem, "リーグ戦賞金", 1, "50000,30000,20000")
          .ContestValue()
          .Help("リーグ戦で２位になったときのボーナスポイントを指定します。"),
      F("ed4_25", K::Number, kItem, "リーグ戦賞金", 2, "50000,30000,20000")
          .ContestValue()
          .Help("リーグ戦で３位になったときのボーナスポイントを指定します。"),
      F("ed4_20", K::Edit, kItem, "リーグ戦特別賞", 0, "10,0.5,10000")
          .Into(&V::SpecialPrizeMinGames)
          .ContestValue()
          .Help("リーグ戦の特別賞に必要な試合数です。"),
      F("ed4_21", K::Edit, kItem, "リーグ戦特別賞", 1, "10,0.5,10000")
          .ContestValue()
          .Help("リーグ戦の特別賞の条件（勝率）を小数で指定します。"),
      F("ed4_22", K::Edit, kItem, "リーグ戦特別賞", 2, "10,0.5,10000")
          .Into(&V::SpecialPrizePoints)
          .ContestValue()
          .Help("リーグ戦の特別賞のボーナスポイントです。"),
      E("edP_1", K::Edit, kItem, "リーグ戦期限")
          .Absent()
          .Help(
              "現在行われているリーグ戦の終了日を指定します。参照ボタンで指定できます。直接入力するときは，”aaaa/aa/aa”の形式で記述して下さい。"),
      F("edP_2", K::Number, kItem, "リーグ戦自動更新", 0, "7,1")
          .Into(&V::LeagueSeasonDays)
          .ContestValue()
          .Help(
              "リーグ戦を自動更新にするときに，その期間を指定して下さい。月単位にするときは，30の倍数（例えば，2か月ごとなら60）を指定して下さい。"),
      F("cbLimitP", K::CheckField, kItem, "リーグ戦自動更新", 1, "7,1")
          .ContestValue()
          .Help(
              "このチェック枠を選択して，リーグ戦の期間を指定すれば，リーグ戦が自動更新になります。期間が 0 のときは，自動更新をしません。"),
      E("edMapFile", K::Edit, kItem, "マップファイル")
          .Into(&V::MapFile)
          .Help(
              "マップファイルを指定します。空白のときは標準ファイル（”マップ000.map”）になります。 ※マップファイル … 世界一周★宝探しの地図の設定ファイル。拡張子\".map\""),
      F("ed4_26", K::Number, kItem, "宝探し条件", 0, "5000,5000")
          .Into(&V::TravelPoints)
          .ContestValue()
          .Help("宝探しを始めるのに必要なポイントです。"),
      F("ed4_27", K::Number, kItem, "宝探し条件", 1, "5000,5000")
          .Into(&V::DigPoints)
          .ContestValue()
          .Help("宝を発掘するのに必要なポイントです。"),
      F("ed4_46", K::Number, kItem, "磁気嵐の個数", 0, "4,3,10")
          .Into(&V::DigChanceTries)
          .ContestValue()
          .Help(
              "１回の発掘チャンスでの発掘トライの回数を指定します。 ※発掘トライ … 発掘場面で，宝を発掘するために地図上をクリックすること。"),
      F("ed4_41", K::Number, kItem, "磁気嵐の個数", 1, "4,3,10")
          .Into(&V::StormMin)
          .ContestValue()
          .Help(
              "移動性磁気嵐の最小個数を指定します。最大個数=0 のときは出現しません。 ※磁気嵐 … 発掘場面で出現する黒い編目の円。画面上を移動する移動性磁気嵐と，移動しない大型磁気嵐の２種類。"),
      F("ed4_42", K::Number, kItem, "磁気嵐の個数", 2, "4,3,10")
          .Into(&V::StormMax)
          .ContestValue()
          .Help(
              "移動性磁気嵐の最大個数を指定します。最大個数=0 のときは出現しません。 ※磁気嵐 … 発掘場面で出現する黒い編目の円。画面上を移動する移動性磁気嵐と，移動しない大型磁気嵐の２種類。"),
      F("ed4_28", K::Number, kItem, "宝探しボーナス条件", 0, "10000,10")
          .Into(&V::DigBonusPoints)
          .ContestValue()
          .Help(
              "「世界一周★宝探し」で，宝の発掘に成功したときや，ストーリーでボーナスが出現したときのポイントを指定します。"),
      F("ed4_43", K::Number, kItem, "宝探しボーナス条件", 1, "10000,10")
          .Into(&V::DigBonusPercent)
          .ContestValue()
          .Help("「世界一周★宝探し」のストーリーで，ボーナスが出現する確率を百分率（％）で指定します。"),
      E("ed4_50", K::Edit, kItem, "レーダー拡張1", "1,20,2,20,5,5")
          .ContestValue()
          .Absent()
          .Help(
              "レーダー拡張測定に必要な条件を指定します。\"アイテム番号,必要個数\"を１条件として３条件指定して下さい。 ※例：”2,30,6,10,8,5” は，「2番アイテム30個，6番アイテム10個，8番アイテム5個」になります。"),
      E("ed4_51", K::Edit, kItem, "レーダー拡張2", "3,20,4,20,6,5")
          .ContestValue()
          .Absent()
          .Help(
              "レーダー拡張測定に必要な条件を指定します。\"アイテム番号,必要個数\"を１条件として３条件指定して下さい。 ※例：”2,30,6,10,8,5” は，「2番アイテム30個，6番アイテム10個，8番アイテム5個」になります。"),
      E("ed4_52", K::Edit, kItem, "レーダー拡張3", "1,20,3,20,7,5")
          .ContestValue()
          .Absent()
          .Help(
              "レーダー拡張測定に必要な条件を指定します。\"アイテム番号,必要個数\"を１条件として３条件指定して下さい。 ※例：”2,30,6,10,8,5” は，「2番アイテム30個，6番アイテム10個，8番アイテム5個」になります。"),
      E("ed4_53", K::Edit, kItem, "レーダー拡張4", "2,20,4,20,8,5")
          .ContestValue()
          .Absent()
          .Help(
              "レーダー拡張測定に必要な条件を指定します。\"アイテム番号,必要個数\"を１条件として３条件指定して下さい。 ※例：”2,30,6,10,8,5” は，「2番アイテム30個，6番アイテム10個，8番アイテム5個」になります。"),
      E("ed4_19", K::Number, kItem, "宝探し表示数", "300")
          .Into(&V::TreasureHistoryCount)
          .Help("宝探しの記録の保存件数です。"),
      E("ed4_17", K::Number, kItem, "ニュース表示数", "100", "300")
          .Into(&V::NewsCount)
          .Help(
              "［みんなの成績］の順位表について，１ページあたりの最大表示件数を指定します。［ニュース］ページについては，表示件数と最大保存件数のうちの大きい方の件数になります。"),
      E("ed4_30", K::Number, kItem, "規定試合数", "100")
          .Into(&V::RequiredGames)
          .Help(
              "［みんなの成績］の順位表について，規定試合数や規定参加数を調節します。この値が大きいほど，規定試合数や規定参加数は小さくなります。（平均－標準偏差×(a/100) で計算）"),
      E("cb4_8", K::Check, kItem, "アイテム特別イベント表示", "0")
          .Help(
              "特別イベントを表示します。 ※特別イベント … 先生（ぺるもら管理者）が決めた，その場所だけのローカルなイベント。ぺるもらの動作とは何の関係もありません。"),
      E("ed4_40", K::Edit, kItem, "アイテム特別イベント")
          .Help(
              "特別イベントがあれば，その説明文を入力して下さい。【例】”特別イベント\\n１番アイテム1000個で\\nノート1冊”（※”\\n”で改行） 表示するときは左のチェック枠を選択して下さい。"),
      E("clbSelGame", K::GameList, kItem, "リーグ戦実行ゲーム", "65535")
          .Into(&V::LeagueGameSet)
          .Help("リーグ戦で対決するゲームを選択します。"),
  };
}

// " 編集モード "
std::vector<Row> EditModePage() {
  // Each external program has two keys, a switch such as "画像表示有効" and a path such as "画像表示"; one
  // name begins with the other, which InitialSettingsText has to tell apart. The text colours all
  // name "ed5_4", the edit of "背景色", as their background. That row comes after them, which is no
  // matter because the link is a control name. All colour rows of this page are Absent, so the
  // initial file does not mention them.
  return {
      E("edSenseiPW", K::Edit, kEdit, "先生用編集パスワード")
          .Into(&V::TeacherEditPassword)
          .Initially("7305")
          .Help(
              "★重要★ 先生用編集モードにするための編集パスワードを指定します。 ※先生用編集モード … テスト，環境設定，データなどの編集を自由に行える，ぺるもら管理用の編集モードです。"),
      E("ed5_10", K::Edit, kEdit, "生徒用編集パスワード")
          .Into(&V::StudentEditPassword)
          .Help(
              "生徒用編集モードにするための編集パスワードを指定します。通常は空白のままにして下さい。 ※生徒用編集モード … 先生用編集モードで作ったテストの編集，環境設定，データ編集はできません。また，一部の編集機能が使えません。"),
      E("cb5_1", K::Check, kEdit, "先生用編集モードで起動", "0").Into(&V::TeacherModeAtStart),
      E("ed5_2", K::Number, kEdit, "フォントサイズ", "16")
          .Into(&V::EditorFontSize)
          .Help("編集画面の本文の文字サイズです。"),
      E("ed5_3", K::Edit, kEdit, "フォント名").Help("編集画面の本文のフォントです。"),
      C("ed5_11_1", K::TextColour, kEdit, "本文文字色", "", 1, "ed5_4")
          .Absent()
          .Help("編集画面の本文の文字色です。"),
      C("ed5_11_2", K::TextColour, kEdit, "解答文字色", "0000FF", 0, "ed5_4")
          .Absent()
          .Help("機能文字の強調表示を有効にしたときの，解答の色です。"),
      C("ed5_11_3", K::TextColour, kEdit, "機能文字色", "FF0000", 0, "ed5_4")
          .Absent()
          .Help("機能文字の強調表示を有効にしたときの，解答以外の機能文字の色です。"),
      C("ed5_11_4", K::TextColour, kEdit, "不正文字色", "00FF00", 0, "ed5_4")
          .Absent()
          .Help("機能文字の強調表示を有効にしたときの，誤使用されている機能文字の色です。"),
      C("ed5_4", K::BackColour, kEdit, "背景色", "FCFCE3").Absent().Help("編集画面の背景色です。"),
      E("ed5_5", K::Number, kEdit, "履歴表示数", "12")
          .Into(&V::HistoryCount)
          .Help("ファイルメニューに表示する履歴の数です。"),
      E("cb5_7", K::Check, kEdit, "テキスト編集有効", "1"),
      E("ed5_7", K::Edit, kEdit, "テキスト編集")
          .Help(
              "テキストファイル（テストやふりがなファイル）を表示するためのアプリケーションを絶対パスで指定します。空白のとき・有効枠未選択・生徒用編集モードのときは標準ツールになります。"),
      E("cb5_8", K::Check, kEdit, "画像表示有効", "1"),
      E("ed5_8", K::Edit, kEdit, "画像表示")
          .Help(
              "画像ファイルを表示するためのアプリケーションを絶対パスで指定します。空白のとき・有効枠未選択・生徒用編集モードのときは標準ツールになります。"),
      E("cb5_9", K::Check, kEdit, "音声再生有効", "1"),
      E("ed5_9", K::Edit, kEdit, "音声再生")
          .Help(
              "音声ファイルを再生するためのアプリケーションを絶対パスで指定します。空白のとき・有効枠未選択・生徒用編集モードのときは標準ツールになります。"),
      E("ed5_12", K::Number, kEdit, "アンドゥ回数", "15", "20")
          .Into(&V::UndoCount)
          .Help("元に戻す（アンドゥ）ことができる操作の回数です。"),
      E("ed5_14", K::Edit, kEdit, "生徒用保存フォルダ")
          .Help(
              "生徒用編集モードで作成したテストを保存するフォルダを指定します。「テスト」フォルダより下位のパスを入力して下さい。フォルダが存在しない場合は自動作成されます。空白のときは「80 生徒作成テスト」フォルダになります。"),
      E("cb7_7", K::Check, kEdit, "フォルダ作成ボタン使用可能", "1")
          .Into(&V::FolderCreateButton)
          .Help(
              "生徒用編集モードで作成したテストを保存するとき，［新しいフォルダの作成］ﾎﾞﾀﾝを使えるようにします。 ※生徒用編集モードでテストを「開く」ときは，このボタンは常に使用不可となります。"),
      E("cb5_2", K::Check, kEdit, "テスト作りかけ保存移動", "1")
          .Into(&V::MoveOnSaveBetween)
          .Help(
              "通常のテストを作りかけテストとして保存，または，作りかけテストを通常のテストとして保存するとき，「テスト」フォルダと「作りかけテスト」フォルダ間を移動させます。 ※ここを選択しないときは，保存前のテストがそのまま残ります。"),
  };
}

// " 問題表示 "
std::vector<Row> QuestionPage() {
  // The three font sizes have one default for the file and another for the window: 48 and 55 for
  // formulas, 24 and 25 for text and for ruru questions. A read of a missing key gives the first
  // of each pair. "背景色" is also a key of the edit mode page, with another default, so this key has
  // to be looked up together with its section.
  return {
      E("ed2_1", K::Edit, kQuestion, "数式フォント名").Absent().Help("数式問題の表示に使うフォントです。"),
      E("ed2_2", K::Number, kQuestion, "数式フォントサイズ", "48", "55")
          .Into(&V::FormulaFontSize)
          .Help(
              "数式問題（数字と記号しか使われていないテスト）の文字サイズです。 ※テストプロパティで指定することもできます。"),
      E("ed2_3", K::Edit, kQuestion, "文章フォント名").Absent().Help("文章問題の表示に使うフォントです。"),
      E("ed2_4", K::Number, kQuestion, "文章フォントサイズ", "24", "25")
          .Into(&V::TextFontSize)
          .Help(
              "文章問題（数字と記号以外の文字が使われているテスト）の文字サイズです。 ※テストプロパティで指定することもできます。"),
      E("ed2_5", K::Number, kQuestion, "画像の最大幅", "400")
          .Into(&V::MaxPictureWidth)
          .Help(
              "画像を表示するときの最大横幅です。画像が表示されるときは，ここで指定した横幅以上にならないように表示されます。 ※テストプロパティや機能文字で指定することもできます。"),
      E("ed2_6", K::Number, kQuestion, "ruru問題フォントサイズ", "24", "25")
          .Into(&V::RuruFontSize)
          .Help("ruru問題の文字サイズです。"),
      E("ed2_9", K::Edit, kQuestion, "強制半角文字")
          .Absent()
          .Help(
              "編集モードで全角で記述した文字を，メインモードでは半角で表示します。通常は，解答カッコ[　]や機能カッコ{　}，計算記号などを指定します。 ※計算記号については，テストプロパティで，この指定を無効にできます。"),
      E("ed2_10", K::Edit, kQuestion, "行頭禁止文字")
          .Into(&V::LineStartForbidden)
          .Absent()
          .Help("行の先頭に来ないように調整する文字（行頭禁止文字）です。"),
      E("ed2_11", K::Edit, kQuestion, "行末禁止文字")
          .Into(&V::LineEndForbidden)
          .Absent()
          .Help("行の末尾に来ないように調整する文字（行末禁止文字）です。"),
      E("ed1_13", K::Edit, kQuestion, "解説マーク", "【解説】")
          .Into(&V::ExplanationMark)
          .Help("解説の前に表示するマークの文字列です。"),
      E("ed1_14", K::Edit, kQuestion, "暗記マーク", "【暗記】")
          .Into(&V::MemoriseMark)
          .Help("暗記の前に表示するマークの文字列です。"),
      C("ed1_8", K::BackColour, kQuestion, "背景色", "", 2).Absent().Help("問題表示部の背景色です。"),
      C("ed1_18", K::TextColour, kQuestion, "解説文の色", "0000FF", 0, "ed1_8")
          .Absent()
          .Help("解説マーク・暗記マークの色を指定します。"),
      C("ed1_19", K::TextColour, kQuestion, "解答の色", "FF0000", 0, "ed1_8")
          .Absent()
          .Help("解答や解答枠の色を指定します。"),
      C("ed1_20", K::TextColour, kQuestion, "問題文字色", "", 1, "ed1_8")
          .Absent()
          .Help("ふつうの文字（解答でない文字）の色を指定します。"),
      E("ed2_12", K::Edit, kQuestion, "ウェブ連動語句")
          .Into(&V::WebLinkedWords)
          .Absent()
          .Help(
              "メインモードでウェブ連動語句（機能文字 {WEB}…{/WEB}）をクリックしたとき，ブラウザに渡すURLを指定します。例えば，Google検索する場合は，\"https://www.google.com/search?q=\" を指定します。（実際に検索してみるとわかります。）"),
      E("cb2_13", K::Check, kQuestion, "ウェブ連動表示", "1")
          .Into(&V::WebLinkedDisplay)
          .Help("ウェブ連動語句を，ほかの文字と区別して表示します。"),
      E("ed1_15", K::Number, kQuestion, "上付下付のサイズ割合", "50")
          .Into(&V::SuperSubPercent)
          .Help("上付と下付の文字サイズを，本文の文字サイズに対する割合で指定します。"),
      E("ed1_16", K::Number, kQuestion, "ふりがなのサイズ割合", "40")
          .Into(&V::FuriganaPercent)
          .Help("ふりがなの文字サイズを，本文の文字サイズに対する割合で指定します。"),
      E("ed1_17", K::Number, kQuestion, "行間率", "50")
          .Into(&V::LineSpacingPercent)
          .Help("本文の行間の大きさを，本文の文字サイズに対する割合で指定します。"),
      E("cb1_18", K::Check, kQuestion, "ふりがなが後続本文と重ならないようにする", "0")
          .Into(&V::FuriganaClear)
          .Help(
              "ふりがなが後続の本文の上にかかってしまうとき，本文がふりがなの後になるように，本文の前にすき間を空けます。"),
      E("rb1_2", K::Baseline, kQuestion, "画像文字のベースライン", "2").Into(&V::PictureBaseline),
      E("cb2_15", K::Check, kQuestion, "ふりがな表示", "1")
          .Help(
              "ふつうのふりがな（上に付く説明文）を表示するかしないかを指定します。 ※テストプロパティで指定することもできます。"),
      E("cb2_16", K::Check, kQuestion, "下ふりがな表示", "1")
          .Help(
              "下ふりがな（下に付く補足的な説明文）を表示するかしないかを指定します。 ※テストプロパティで指定することもできます。"),
  };
}

// " メイン画面 "
std::vector<Row> MainScreenPage() {
  // The end-of-test banners come as pairs of a text and a colour. As the help says, the text names
  // a picture file while the colour is blank and is itself shown once a colour is set, so the two
  // rows of a pair belong together. Their background "ed1_8" is a control of the question page.
  // The last letter of "出題数Ａ", "出題数Ｂ" and "出題数Ｃ" is full-width; name look-up ignores case but not
  // width, so a half-width letter would be another key.
  return {
      E("ed1_1", K::Number, kMain, "出題数Ａ", "10")
          .Into(&V::QuestionCountA)
          .Help(
              "テストモードや練習モードで選択する出題数メニュー（少なめ・ふつう・多め）のうち，少なめの出題数を指定します。 ※全国大会設定のときは変更できません。"),
      E("ed1_2", K::Number, kMain, "出題数Ｂ", "20")
          .Into(&V::QuestionCountB)
          .Help(
              "テストモードや練習モードで選択する出題数メニュー（少なめ・ふつう・多め）のうち，ふつうの出題数を指定します。 ※全国大会設定のときは変更できません。"),
      E("ed1_12", K::Number, kMain, "出題数Ｃ", "30")
          .Into(&V::QuestionCountC)
          .Help(
              "テストモードや練習モードで選択する出題数メニュー（少なめ・ふつう・多め）のうち，多めの出題数を指定します。 ※全国大会設定のときは変更できません。"),
      E("ed1_3", K::Edit, kMain, "メインフォント名")
          .Absent()
          .Help(
              "ぺるもら全体の外観を決めるフォントです。　※プロポーショナルフォント（ふつう，フォント名に\"P\"が入っています）を使うと，ぺるもら本体で表示される一覧表などの外観がくずれるので，なるべく使わないようにして下さい。"),
      E("ed1_4", K::Edit, kMain, "タイムフォント名").Absent().Help("ストップウォッチ表示部のフォントです。"),
      E("cob1_5", K::List, kMain, "記録名前表示", "0")
          .Into(&V::RecordByPlayer)
          .Help(
              "上位記録で表示される記録について，記録ごとに表示するか，プレイヤーごとにいちばん良い記録を表示するかを指定します。多くのプレイヤーを表示したいときは，プレイヤーごとを指定して下さい。"),
      C("ed1_6", K::AnswerBoxColour, kMain, "回答らん背景色", "FFFF80")
          .Help("回答らんの背景色です。（文字色は通常色固定です。）"),
      E("ed2_20", K::Edit, kMain, "テスト終了通常文字列")
          .Into(&V::BannerNormalText)
          .Absent()
          .Help(
              "【文字色が空白のとき】テストモードで，ふつうに終了したときに表示する画像のファイル名です。空白のときは標準画像になります。 【文字色を指定したとき】ここで指定した文字列が表示されます。"),
      C("ed2_21", K::BannerColour, kMain, "テスト終了通常文字色", "", 1, "ed1_8")
          .Into(&V::BannerNormalColour)
          .Absent()
          .Help("ここに色を指定したときは，画像のファイル名に入力した文字列を表示します。"),
      E("ed2_22", K::Edit, kMain, "テスト終了更新文字列")
          .Into(&V::BannerBestText)
          .Absent()
          .Help(
              "【文字色が空白のとき】テストモードで，自己記録を更新したときに表示する画像のファイル名です。空白のときは標準画像になります。 【文字色を指定したとき】ここで指定した文字列が表示されます。"),
      C("ed2_23", K::BannerColour, kMain, "テスト終了更新文字色", "", 1, "ed1_8")
          .Into(&V::BannerBestColour)
          .Absent()
          .Help("ここに色を指定したときは，画像のファイル名に入力した文字列を表示します。"),
      E("ed2_24", K::Edit, kMain, "テスト終了新記録文字列")
          .Into(&V::BannerRecordText)
          .Absent()
          .Help(
              "【文字色が空白のとき】テストモードで，新記録を達成したときに表示する画像のファイル名です。空白のときは標準画像になります。 【文字色を指定したとき】ここで指定した文字列が表示されます。"),
      C("ed2_25", K::BannerColour, kMain, "テスト終了新記録文字色", "", 1, "ed1_8")
          .Into(&V::BannerRecordColour)
          .Absent()
          .Help("ここに色を指定したときは，画像のファイル名に入力した文字列を表示します。"),
      E("ed1_30", K::Edit, kMain, "おしゃべり参照フォルダ")
          .Absent()
          .Help(
              "おしゃべり設定フォームで参照できるフォルダを指定します。「テスト」フォルダ内のフォルダを指定して下さい。指定したフォルダとそのサブフォルダが参照できるようになります。空白のときは「テスト」フォルダになります。"),
      E("ed1_31", K::Edit, kMain, "おしゃべり標準メイン")
          .Absent()
          .Help(
              "おしゃべり設定フォームの［メインキャラ］-［ファイル］の標準ファイルです。「テスト」フォルダ内のフォルダを指定して下さい。空白のときは”99 ヘルプ/02 おしゃべり/メインキャラ_01.txt”になります。"),
      E("cb1_31", K::Check, kMain, "おしゃべり固定メイン", "0")
          .Into(&V::ChatterFixedMain)
          .Absent()
          .Help(
              "固定 … おしゃべり設定フォームの［メインキャラ］-［ファイル］に指定されたファイルを無視して，左の入力枠に指定した標準ファイルを使います。"),
      E("ed1_32", K::Edit, kMain, "おしゃべり標準vu")
          .Absent()
          .Help(
              "おしゃべり設定フォームの［vu］-［ファイル］の標準ファイルです。「テスト」フォルダ内のフォルダを指定して下さい。空白のときは”99 ヘルプ/02 おしゃべり/vu_01.txt”になります。"),
      E("cb1_32", K::Check, kMain, "おしゃべり固定vu", "0")
          .Into(&V::ChatterFixedVu)
          .Absent()
          .Help(
              "固定 … おしゃべり設定フォームの［vu］-［ファイル］に指定されたファイルを無視して，左の入力枠に指定した標準ファイルを使います。"),
  };
}

// " メインキャラ "
std::vector<Row> MainCharacterPage() {
  // This page fills two sections: the switches and the picture go to kChara, the spoken lines to
  // kLines. A line's value is itself a comma list, so "こんにちは！,きょうもがんばろう！" holds two lines to
  // choose from. The texts are given with Initially and thus stand in the initial file alone; when
  // a key is missing, a read falls back to fileDefault and does not bring them back.
  return {
      E("cb4_1", K::Check, kChara, "キャラクターを表示する", "1")
          .Into(&V::ShowCharacter)
          .Help(
              "メインモードや休み時間モードで，メインキャラを表示します。 ※メインキャラ … 起動時のタイトルで表示される６つの主人公的キャラクター。"),
      E("cb4_2", K::Check, kChara, "せりふを表示する", "1")
          .Into(&V::ShowCharacterLines)
          .Help("「３.メインキャラのせりふ」のａ～ｉの各場面で，メインキャラのせりふを表示します。"),
      E("cb4_10", K::Check, kChara, "新記録背景せりふを表示する", "1")
          .Into(&V::ShowRecordBackground)
          .Help("新記録を達成したときに，背景のせりふを表示します。"),
      E("cb4_13", K::Check, kChara, "誕生日メッセージを表示する", "1")
          .Into(&V::ShowBirthday)
          .Help("起動時，誕生日のプレイヤーがいるときに，メッセージを表示します。"),
      E("ed4", K::Edit, kChara, "キャラクター画像")
          .Into(&V::CharacterPicture)
          .Help("メインキャラの画像として使うファイルの名前を指定します。空白のときは標準画像になります。"),
      E("ed4_1", K::Edit, kLines, "オープニング")
          .Initially("こんにちは！,きょうもがんばろう！")
          .Help(
              "メインキャラのせりふを，半角コンマ \",\" で区切って指定します。せりふは６個まで指定できます。"),
      E("ed4_2", K::Edit, kLines, "テストスタート")
          .Initially("スタート！")
          .Help(
              "メインキャラのせりふを，半角コンマ \",\" で区切って指定します。せりふは６個まで指定できます。"),
      E("ed4_3", K::Edit, kLines, "テスト正解")
          .Initially("せいかい！")
          .Help(
              "メインキャラのせりふを，半角コンマ \",\" で区切って指定します。せりふは６個まで指定できます。"),
      E("ed4_4", K::Edit, kLines, "テスト不正解")
          .Initially("おしい！")
          .Help(
              "メインキャラのせりふを，半角コンマ \",\" で区切って指定します。せりふは６個まで指定できます。"),
      E("ed4_5", K::Edit, kLines, "テスト終了")
          .Initially("おつかれさま！")
          .Help(
              "メインキャラのせりふを，半角コンマ \",\" で区切って指定します。せりふは６個まで指定できます。"),
      E("ed4_6", K::Edit, kLines, "確認モード")
          .Initially("よく見てね。")
          .Help(
              "メインキャラのせりふを，半角コンマ \",\" で区切って指定します。せりふは６個まで指定できます。"),
      E("ed4_7", K::Edit, kLines, "練習モード")
          .Initially("れんしゅうしよう！")
          .Help(
              "メインキャラのせりふを，半角コンマ \",\" で区切って指定します。せりふは６個まで指定できます。"),
      E("ed4_8", K::Edit, kLines, "自己記録更新")
          .Initially("自己記録こうしん！")
          .Help(
              "メインキャラのせりふを，半角コンマ \",\" で区切って指定します。せりふは６個まで指定できます。"),
      E("ed4_9", K::Edit, kLines, "新記録達成")
          .Initially("新記録たっせい！")
          .Help(
              "メインキャラのせりふを，半角コンマ \",\" で区切って指定します。せりふは６個まで指定できます。"),
      E("ed4_10", K::Edit, kLines, "新記録背景")
          .Initially("新記録")
          .Help(
              "テストモードで新記録を達成したときに背景として表示されるせりふを，半角コンマ \",\" で区切って指定します。せりふの個数制限はありません。表示するときは，左のチェック枠を選択して下さい。"),
      E("ed4_13", K::Edit, kLines, "誕生日背景")
          .Into(&V::BirthdayBackground)
          .Initially("おたんじょうびおめでとう！")
          .Help(
              "起動時，誕生日のプレイヤーがいるときに表示するメッセージを指定します。表示するときは，左のチェック枠を選択して下さい。"),
  };
}

// " テスト判定 "
std::vector<Row> JudgingPage() {
  // The sound rows split one integer over four modes: 1 check, 2 check practice, 4 practice, 8
  // test. The default 7 is 1+2+4, so the sound for a right answer is on in the first three modes
  // and off in the test; 15 turns the sound for a wrong answer on in all four. These rows have no
  // Into, so ReadDescribedValue does not store the bits.
  return {
      E("memo3_1", K::Edit, kJudge, "判定しない文字", kDefaultIgnoredChars)

          .Absent()
          .Help(
              "正解判定のときに無視する文字を指定します。　語句（文字列）を指定する場合は，［２.省略語句や判定しない語句］で指定して下さい。 ※テストプロパティでこの指定を無効にできます。"),
      E("cb3_7", K::Check, kJudge, "何巡目の出題かを表示", "1")
          .Into(&V::ShowPassNumber)
          .Help(
              "出題された問題が何巡目であるかを，回答らんの左上に表示します。\"1巡目\"…初めての出題，\"2巡目\"…最初にまちがって２度目の出題，という意味です。"),
      E("cb3_4", K::Check, kJudge, "確練モードでも正解率を表示する", "1")
          .Into(&V::RateInCheckPractice)
          .Help(
              "確練モードで問題範囲をすべて回答したときに，練習モードのように正解率メッセージを表示します。"),
      E("ed6_5", K::Number, kJudge, "全記録データ保存数", "5000")
          .Into(&V::AllRecordsKept)
          .Help(
              "テスト１つあたりの，記録データの保存件数を指定します。これより多い場合は，下位の記録から順次削除されていきます。"),
      E("ed6_3", K::Number, kJudge, "個人記録データ保存数", "200")
          .Into(&V::PersonalRecordsKept)
          .Help(
              "プレイヤー１人あたりの，テストごとの記録データ保存件数を指定します。これより多い場合は，下位の記録から順次削除されていきます。"),
      E("edJuni", K::Number, kJudge, "制限順位", "50")
          .Into(&V::PlaceLimit)
          .Help(
              "みんなの成績を，ここで指定した順位までしか表示しないようにします（自分以外）。表示制限するときは，右のチェック枠を選択して下さい。 ※保存データが削除されるわけではありません。"),
      E("ed6_10", K::Number, kJudge, "テスト順位表示数", "50")
          .Into(&V::RankingRows)
          .Help("みんなの成績で表示する順位の数です。"),
      E("cbJuni", K::Check, kJudge, "順位表示制限", "0").Help("テストのみんなの成績の表示順位を制限します。"),
      E("cbJuni1", K::Check, kJudge, "休み時間順位表示制限", "0")
          .Help("休み時間のみんなの成績の表示順位を制限します。"),
      B("cb3_5A", "正解音を再生する", 1, "7")
          .Help("確認モードで，回答が正解のときに「ピンポ～ン」という音を鳴らします。"),
      B("cb3_5B", "正解音を再生する", 2, "7")
          .Help("確練モードで，回答が正解のときに「ピンポ～ン」という音を鳴らします。"),
      B("cb3_5C", "正解音を再生する", 4, "7")
          .Help("練習モードで，回答が正解のときに「ピンポ～ン」という音を鳴らします。"),
      B("cb3_5D", "正解音を再生する", 8, "7")
          .Help("テストモードで，回答が正解のときに「ピンポ～ン」という音を鳴らします。"),
      B("cb3_6A", "まちがい音を再生する", 1, "15")
          .Help("確認モードで，回答がまちがいのときに「ブー」という音を鳴らします。"),
      B("cb3_6B", "まちがい音を再生する", 2, "15")
          .Help("確練モードで，回答がまちがいのときに「ブー」という音を鳴らします。"),
      B("cb3_6C", "まちがい音を再生する", 4, "15")
          .Help("練習モードで，回答がまちがいのときに「ブー」という音を鳴らします。"),
      B("cb3_6D", "まちがい音を再生する", 8, "15")
          .Help("テストモードで，回答がまちがいのときに「ブー」という音を鳴らします。"),
  };
}

// The two sections written anew, at the end of the file.
std::vector<Row> FreeSections() {
  // Each row stands for a whole section rather than for one key. They name their page with On
  // because MakeTable adds this group without one, and they are kept apart from their pages so
  // that they come after all page rows. In the initial file the tools get a bare header, while the
  // abbreviations, being Absent, get nothing.
  return {
      E("memo3_2", K::AbbreviationMemo, section::kAbbreviations, "")
          .Absent()
          .On(P::Judging)
          .Help(
              "省略形でも正解にする語句を，”省略形=本形”のように記述します。上の行に指定されているものほど優先度が高くなります。無視する語句（文字列）を指定する場合は，”語句=”のように，右辺を空にします。"),
      E("lbox6_5", K::ToolList, section::kTools, "")
          .On(P::EditMode)
          .Help(
              "外部ツール（ぺるもらではないアプリケーション。編集モードでのみ使用）の一覧です。選択メニューで表示される順になっています。\"｜\" の左側が項目名，右側がアプリケーションのパスです。"),
  };
}

// Keys the window does not show: read by the program, some of them in the
// initial file.
std::vector<Row> UnshownKeys() {
  // These rows keep SettingsPage::None. Of them, the font size alone is delivered by
  // ReadDescribedValue. The installation keys other than "トップＵＲＬ" are written at first, so the
  // section and its keys already stand in a new file. Width matters in "ＰＣ" and "ＭＡＣ" too: their
  // letters are full-width.
  return {
      N(kMain, "メインフォントサイズ", "18").Into(&V::MainFontSize).Absent(),
      N(kItem, "レーダー拡張名前1", "時短測定").Absent(),
      N(kItem, "レーダー拡張名前2", "３軸測定").Absent(),
      N(kItem, "レーダー拡張名前3", "距離測定").Absent(),
      N(kItem, "レーダー拡張名前4", "広範囲発掘").Absent(),
      N(kItem, "レーダー拡張オプション", "10,100,10,20,50,100,500,1000").ContestValue().Absent(),
      // The installation data, filled in by the server at its first start.
      N(section::kInfo, "コード"),
      N(section::kInfo, "バージョン", "0").Initially("200"),
      N(section::kInfo, "トップＵＲＬ").Absent(),
      N(section::kInfo, "ＰＣ"),
      N(section::kInfo, "ＭＡＣ"),
  };
}

// The order of the groups is part of the result: it decides the order of sections and keys in the
// initial text and which row DescriptionOf finds first when several share a key. A new page needs
// its own add call here, or its rows are in no look-up.
std::vector<SettingDescription> MakeTable() {
  std::vector<SettingDescription> table;
  auto add = [&table](SettingsPage page, std::vector<Row> rows) {
    for (Row& row : rows) {
      // A page set by On is kept; the group's page fills in just those rows that have none.
      if (row.page == SettingsPage::None) row.page = page;
      // The copy keeps the SettingDescription part of the row. Row must therefore stay without
      // data members of its own, since they would be lost here.
      table.push_back(row);
    }
  };
  add(P::Other, OtherPage());
  add(P::RestTime, RestTimePage());
  add(P::EditMode, EditModePage());
  add(P::Question, QuestionPage());
  add(P::MainScreen, MainScreenPage());
  add(P::MainCharacter, MainCharacterPage());
  add(P::Judging, JudgingPage());
  // With None as the group's page, the pages set by On in these rows stand as they are.
  add(P::None, FreeSections());
  add(P::None, UnshownKeys());
  return table;
}

}  // namespace

const std::vector<SettingDescription>& SettingDescriptions() {
  // Built on the first call and unchanged afterwards, so references into it, such as those from
  // DescriptionOf, stay valid while the program runs.
  static const std::vector<SettingDescription> table = MakeTable();
  return table;
}

// Finds the first row whose section and key match exactly. Unlike the look-ups in IniText, the
// comparison neither folds case nor trims. For a key shared by several rows this is the first
// field or bit: "ルーレットボーナス条件" gives the row of field 0 with the whole list "2000,20" as its
// default, not the row of field 1.
const SettingDescription& DescriptionOf(std::string_view section, std::string_view key) {
  for (const SettingDescription& d : SettingDescriptions())
    if (section == d.section && key == d.key) return d;
  // An unknown name is treated as an error of the caller rather than as a missing setting, so
  // there is no empty description to test for.
  throw std::out_of_range("no setting " + std::string(section) + "/" + std::string(key));
}

// Collects key lines per section in a vector and joins them at the end, because rows of one
// section need not stand together in the table: kItem has rows on its page and again among the
// unshown keys. The result has "\n" line ends and the table's own UTF-8 text, whereas
// IniText::FromBytes takes CP932, so it must be converted before it is parsed there.
std::string InitialSettingsText() {
  // Section by section in the order of their first rows, each key once.
  std::vector<std::pair<std::string, std::string>> sections;  // name, key lines
  for (const SettingDescription& d : SettingDescriptions()) {
    // Tested before the section is looked up, so that a section whose rows are all Absent gets no
    // header either.
    if (d.initial == InitialLine::Absent) continue;
    auto it =
        std::find_if(sections.begin(), sections.end(), [&](const auto& s) { return s.first == d.section; });
    // A new section is appended, which keeps the order of first appearance. insert returns the
    // position of the new element; iterators from before may be invalid once the vector has grown.
    if (it == sections.end()) it = sections.insert(sections.end(), {d.section, std::string()});
    // Comes after the section was added, so that the header is written even though no key line
    // follows.
    if (d.kind == K::ToolList) continue;  // numbered keys, none at first
    const std::string line = std::string(d.key) + "=";
    // Skips the further rows of a list or bit set, whose key is already written. The "=" keeps a
    // longer name from matching: "画像表示=" is not found in "画像表示有効=1". The line break in front keeps
    // a match from starting inside a name, and starts_with covers the first line, which has no
    // break before it.
    if (it->second.find("\n" + line) != std::string::npos || it->second.starts_with(line)) continue;
    // An explicit initial text wins, then a colour, then the file default. The middle test reads
    // the first character of colourDefault, so that pointer must not be null even in a row that is
    // no colour. "回答らん背景色" takes the second way and is written as FFFF80; a list key is written
    // whole, for example "7,1".
    const char* value = d.initial == InitialLine::Value ? d.initialValue
                        : *d.colourDefault              ? d.colourDefault
                                                        : d.fileDefault;
    it->second += line + value + "\n";
  }
  std::string text;
  // Each key line ends in "\n", so the next header starts on its own line; no blank line is put
  // between sections.
  for (const auto& [name, lines] : sections) text += "[" + name + "]\n" + lines;
  return text;
}

// Converts the text of one row's key and stores it in the member that Into named. The section is a
// parameter of its own and need not be d.section, so the same key and defaults can be read from
// another section. One call handles one field: a list of three fields takes three rows and three
// calls, each reading the key again.
void ReadDescribedValue(const IniText& ini, const SettingDescription& d, const char* section,
                        SettingsValues& values) {
  // The default list replaces a missing key as a whole, not single fields. With "ルーレットボーナス条件=3000"
  // field 0 is 3000 and field 1, which the text lacks, becomes 0 and not the 20 of the default.
  auto fields = [&] { return ini::SplitList(ini::ReadString(ini, section, d.key, d.fileDefault)); };
  // A negative d.field means the whole key and turns into a huge index here. The result is used
  // just where d.field is 0 or more.
  const auto field = static_cast<std::size_t>(d.field);
  // A default that is no integer, such as a list or a text, gives 0 here. That does no harm to
  // list rows, which take their default from fields() instead.
  const int defaultNumber = ini::ParseInteger(d.fileDefault).value_or(0);
  // The member's type selects the branch. A row without Into matches none and leaves values as
  // they are, and so would a member type added to SettingsValueField without a branch of its own
  // here.
  if (auto* flag = std::get_if<bool SettingsValues::*>(&d.value)) {
    values.*(*flag) = d.field < 0 ? ini::ReadFlag(ini, section, d.key, defaultNumber != 0)
                                  : ini::ListInteger(fields(), field) != 0;
  } else if (auto* number = std::get_if<int SettingsValues::*>(&d.value)) {
    // The two ways differ for text that is no number. A whole key falls back to its default, so
    // "出題数Ａ=abc" gives 10; a list field gives 0.
    values.*(*number) = d.field < 0 ? ini::ReadInteger(ini, section, d.key, defaultNumber)
                                    : ini::ListInteger(fields(), field);
  } else if (auto* bits = std::get_if<std::uint16_t SettingsValues::*>(&d.value)) {
    // Read as an int and cut to the low 16 bits: 65535 sets all of them, and 65536 would give 0.
    // d.field is not looked at in this branch.
    values.*(*bits) = static_cast<std::uint16_t>(ini::ReadInteger(ini, section, d.key, defaultNumber));
  } else if (auto* text = std::get_if<std::string SettingsValues::*>(&d.value)) {
    // A key that is present but empty gives an empty text and not the default, since ReadString
    // falls back just for a missing key.
    values.*(*text) =
        d.field < 0 ? ini::ReadString(ini, section, d.key, d.fileDefault) : ini::ListField(fields(), field);
  }
}

// Reads every row from an empty text, so each look-up misses and the file defaults go through the
// same conversions as real values. The texts set with Initially play no part: "誕生日背景" gets its
// fileDefault and not the greeting of the initial file. Members that no row names through Into
// keep what they held before the call.
void SetDescribedDefaults(SettingsValues& values) {
  const IniText empty;
  for (const SettingDescription& d : SettingDescriptions()) ReadDescribedValue(empty, d, d.section, values);
}

}  // namespace pm
