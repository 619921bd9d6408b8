#include "settings/window/SettingsForm.h"

#include <QString>
#include <algorithm>
#include <bit>

#include "foundation/services/CodeGrouping.h"
#include "foundation/text/Fields.h"
#include "settings/IniText.h"
#include "settings/SettingsColors.h"
#include "settings/SettingsFile.h"
#include "settings/SettingsValues.h"
#include "settings/window/SettingsWindowText.h"

namespace pm {
namespace {

using K = FormControlKind;
constexpr const char* kOther = "その他";
constexpr const char* kItem = "アイテム";
constexpr const char* kEdit = "編集モード";
constexpr const char* kQuestion = "問題表示";
constexpr const char* kMain = "メイン画面";
constexpr const char* kChara = "キャラクター";
constexpr const char* kLines = "キャラクターせりふ";
constexpr const char* kJudge = "テスト判定";

FormControlEntry E(const char* control, K kind, const char* section, const char* key, const char* def = "",
                   const char* windowDef = nullptr) {
  FormControlEntry e{control, kind, section, key};
  e.fileDefault = def;
  e.windowDefault = windowDef;
  return e;
}
FormControlEntry F(const char* control, K kind, const char* section, const char* key, int field,
                   const char* def) {
  FormControlEntry e{control, kind, section, key};
  e.field = field;
  e.fileDefault = def;
  return e;
}
FormControlEntry C(const char* control, K kind, const char* section, const char* key, const char* colour,
                   int system = 0, const char* background = "") {
  FormControlEntry e{control, kind, section, key};
  e.colourDefault = colour;
  e.systemColour = system;
  e.background = background;
  return e;
}
FormControlEntry B(const char* control, const char* key, int bit, const char* def) {
  FormControlEntry e{control, K::SoundBit, kJudge, key};
  e.bit = bit;
  e.fileDefault = def;
  return e;
}

std::vector<FormControlEntry> MakeTable() {
  std::vector<FormControlEntry> t = {
      // --- その他
      E("cbDispCM", K::Check, kOther, "広告表示", "1"),
      E("cb7_5", K::Check, kOther, "起動時の操作案内表示", "1"),
      E("cb7_6", K::Check, kOther, "登録時の操作案内表示", "1"),
      E("cob1_8", K::List, kOther, "BGM再生方法", "4"),
      E("ed1_9", K::Edit, kOther, "BGM標準フォルダ"),
      E("cb1_13", K::Check, kOther, "BGMフォルダ変更", "0"),
      E("cb1_14", K::Check, kOther, "BGMドライブ変更", "0"),
      E("cb7_4", K::Check, kOther, "操作を再現する", "1"),
      E("cb7_3", K::Check, kOther, "新規登録禁止", "0"),
      E("cb7_8", K::Check, kOther, "パスワード登録必須", "0"),
      E("cb1_12", K::Check, kOther, "学年変更禁止", "0"),
      E("ed6_4", K::Edit, kOther, "画像ファイル拡張子", "jpg,bmp"),
      E("ed1_7", K::Edit, kOther, "音声ファイル拡張子", "mp3,wav"),
      E("edZenCode", K::ParticipationCode, kOther, "参加コード"),
      E("edHomePage", K::Edit, kOther, "ホームページ", kDefaultHomePage),
      E("edMail", K::Mail, kOther, "メールアドレス"),
      E("cbZenkoku", K::Check, kOther, "全国大会参加", "0"),
      E("cb6_6", K::Check, kOther, "全国大会実行テスト", "1"),
      E("cb6_11", K::Check, kOther, "全国大会実行アイテム", "1"),
      E("cb6_7", K::Check, kOther, "全国大会実行ゲーム", "1"),
      E("cb6_8", K::Check, kOther, "全国大会実行宝探し", "1"),
      E("cob6_9", K::List, kOther, "使用するブラウザ", "1"),
      E("cb6_5", K::Check, kOther, "クライアント側でも印刷", "0"),
      // --- 休み時間
      E("cb4_6", K::Check, kItem, "ルーレットチャンスを実行する", "1"),
      F("ed4_60", K::Number, kItem, "ルーレットボーナス条件", 0, "2000,20"),
      F("ed4_61", K::Number, kItem, "ルーレットボーナス条件", 1, "2000,20"),
      E("cb4_5", K::Check, kItem, "ボーナスゲームを実行する", "1"),
      E("cb4_4", K::Check, kItem, "zavaruzを実行する", "1"),
      E("ed4_11", K::Edit, kItem, "アイテム画像"),
      E("ed4_16", K::Edit, kItem, "自動プレイヤー名", kDefaultComputerPlayerNames),
      F("ed4_29", K::Number, kItem, "ゲーム対決に必要なポイント", 0, "20,5000,1000"),
      F("ed4_44", K::Number, kItem, "ゲーム対決に必要なポイント", 1, "20,5000,1000"),
      F("ed4_15", K::Number, kItem, "ゲーム対決に必要なポイント", 2, "20,5000,1000"),
      F("ed4_23", K::Number, kItem, "リーグ戦賞金", 0, "50000,30000,20000"),
      F("ed4_24", K::Number, kItem, "リーグ戦賞金", 1, "50000,30000,20000"),
      F("ed4_25", K::Number, kItem, "リーグ戦賞金", 2, "50000,30000,20000"),
      F("ed4_20", K::Edit, kItem, "リーグ戦特別賞", 0, "10,0.5,10000"),
      F("ed4_21", K::Edit, kItem, "リーグ戦特別賞", 1, "10,0.5,10000"),
      F("ed4_22", K::Edit, kItem, "リーグ戦特別賞", 2, "10,0.5,10000"),
      E("edP_1", K::Edit, kItem, "リーグ戦期限"),
      F("edP_2", K::Number, kItem, "リーグ戦自動更新", 0, "7,1"),
      F("cbLimitP", K::CheckField, kItem, "リーグ戦自動更新", 1, "7,1"),
      E("edMapFile", K::Edit, kItem, "マップファイル"),
      F("ed4_26", K::Number, kItem, "宝探し条件", 0, "5000,5000"),
      F("ed4_27", K::Number, kItem, "宝探し条件", 1, "5000,5000"),
      F("ed4_46", K::Number, kItem, "磁気嵐の個数", 0, "4,3,10"),
      F("ed4_41", K::Number, kItem, "磁気嵐の個数", 1, "4,3,10"),
      F("ed4_42", K::Number, kItem, "磁気嵐の個数", 2, "4,3,10"),
      F("ed4_28", K::Number, kItem, "宝探しボーナス条件", 0, "10000,10"),
      F("ed4_43", K::Number, kItem, "宝探しボーナス条件", 1, "10000,10"),
      E("ed4_50", K::Edit, kItem, "レーダー拡張1", "1,20,2,20,5,5"),
      E("ed4_51", K::Edit, kItem, "レーダー拡張2", "3,20,4,20,6,5"),
      E("ed4_52", K::Edit, kItem, "レーダー拡張3", "1,20,3,20,7,5"),
      E("ed4_53", K::Edit, kItem, "レーダー拡張4", "2,20,4,20,8,5"),
      E("ed4_19", K::Number, kItem, "宝探し表示数", "300"),
      E("ed4_17", K::Number, kItem, "ニュース表示数", "100", "300"),
      E("ed4_30", K::Number, kItem, "規定試合数", "100"),
      E("cb4_8", K::Check, kItem, "アイテム特別イベント表示", "0"),
      E("ed4_40", K::Edit, kItem, "アイテム特別イベント"),
      E("clbSelGame", K::GameList, kItem, "リーグ戦実行ゲーム", "65535"),
      // --- 編集モード
      E("edSenseiPW", K::Edit, kEdit, "先生用編集パスワード"),
      E("ed5_10", K::Edit, kEdit, "生徒用編集パスワード"),
      E("cb5_1", K::Check, kEdit, "先生用編集モードで起動", "0"),
      E("ed5_2", K::Number, kEdit, "フォントサイズ", "16"),
      E("ed5_3", K::Edit, kEdit, "フォント名"),
      C("ed5_11_1", K::TextColour, kEdit, "本文文字色", "", 1, "ed5_4"),
      C("ed5_11_2", K::TextColour, kEdit, "解答文字色", "0000FF", 0, "ed5_4"),
      C("ed5_11_3", K::TextColour, kEdit, "機能文字色", "FF0000", 0, "ed5_4"),
      C("ed5_11_4", K::TextColour, kEdit, "不正文字色", "00FF00", 0, "ed5_4"),
      C("ed5_4", K::BackColour, kEdit, "背景色", "FCFCE3"),
      E("ed5_5", K::Number, kEdit, "履歴表示数", "12"),
      E("cb5_7", K::Check, kEdit, "テキスト編集有効", "1"),
      E("ed5_7", K::Edit, kEdit, "テキスト編集"),
      E("cb5_8", K::Check, kEdit, "画像表示有効", "1"),
      E("ed5_8", K::Edit, kEdit, "画像表示"),
      E("cb5_9", K::Check, kEdit, "音声再生有効", "1"),
      E("ed5_9", K::Edit, kEdit, "音声再生"),
      E("ed5_12", K::Number, kEdit, "アンドゥ回数", "15", "20"),
      E("ed5_14", K::Edit, kEdit, "生徒用保存フォルダ"),
      E("cb7_7", K::Check, kEdit, "フォルダ作成ボタン使用可能", "1"),
      E("cb5_2", K::Check, kEdit, "テスト作りかけ保存移動", "1"),
      // --- 問題表示
      E("ed2_1", K::Edit, kQuestion, "数式フォント名"),
      E("ed2_2", K::Number, kQuestion, "数式フォントサイズ", "48", "55"),
      E("ed2_3", K::Edit, kQuestion, "文章フォント名"),
      E("ed2_4", K::Number, kQuestion, "文章フォントサイズ", "24", "25"),
      E("ed2_5", K::Number, kQuestion, "画像の最大幅", "400"),
      E("ed2_6", K::Number, kQuestion, "ruru問題フォントサイズ", "24", "25"),
      E("ed2_9", K::Edit, kQuestion, "強制半角文字"),
      E("ed2_10", K::Edit, kQuestion, "行頭禁止文字"),
      E("ed2_11", K::Edit, kQuestion, "行末禁止文字"),
      E("ed1_13", K::Edit, kQuestion, "解説マーク", "【解説】"),
      E("ed1_14", K::Edit, kQuestion, "暗記マーク", "【暗記】"),
      C("ed1_8", K::BackColour, kQuestion, "背景色", "", 2),
      C("ed1_18", K::TextColour, kQuestion, "解説文の色", "0000FF", 0, "ed1_8"),
      C("ed1_19", K::TextColour, kQuestion, "解答の色", "FF0000", 0, "ed1_8"),
      C("ed1_20", K::TextColour, kQuestion, "問題文字色", "", 1, "ed1_8"),
      E("ed2_12", K::Edit, kQuestion, "ウェブ連動語句"),
      E("cb2_13", K::Check, kQuestion, "ウェブ連動表示", "1"),
      E("ed1_15", K::Number, kQuestion, "上付下付のサイズ割合", "50"),
      E("ed1_16", K::Number, kQuestion, "ふりがなのサイズ割合", "40"),
      E("ed1_17", K::Number, kQuestion, "行間率", "50"),
      E("cb1_18", K::Check, kQuestion, "ふりがなが後続本文と重ならないようにする", "0"),
      E("rb1_2", K::Baseline, kQuestion, "画像文字のベースライン", "2"),
      E("cb2_15", K::Check, kQuestion, "ふりがな表示", "1"),
      E("cb2_16", K::Check, kQuestion, "下ふりがな表示", "1"),
      // --- メイン画面
      E("ed1_1", K::Number, kMain, "出題数Ａ", "10"),
      E("ed1_2", K::Number, kMain, "出題数Ｂ", "20"),
      E("ed1_12", K::Number, kMain, "出題数Ｃ", "30"),
      E("ed1_3", K::Edit, kMain, "メインフォント名"),
      E("ed1_4", K::Edit, kMain, "タイムフォント名"),
      E("cob1_5", K::List, kMain, "記録名前表示", "0"),
      C("ed1_6", K::AnswerBoxColour, kMain, "回答らん背景色", "FFFF80"),
      E("ed2_20", K::Edit, kMain, "テスト終了通常文字列"),
      C("ed2_21", K::BannerColour, kMain, "テスト終了通常文字色", "", 1, "ed1_8"),
      E("ed2_22", K::Edit, kMain, "テスト終了更新文字列"),
      C("ed2_23", K::BannerColour, kMain, "テスト終了更新文字色", "", 1, "ed1_8"),
      E("ed2_24", K::Edit, kMain, "テスト終了新記録文字列"),
      C("ed2_25", K::BannerColour, kMain, "テスト終了新記録文字色", "", 1, "ed1_8"),
      E("ed1_30", K::Edit, kMain, "おしゃべり参照フォルダ"),
      E("ed1_31", K::Edit, kMain, "おしゃべり標準メイン"),
      E("cb1_31", K::Check, kMain, "おしゃべり固定メイン", "0"),
      E("ed1_32", K::Edit, kMain, "おしゃべり標準vu"),
      E("cb1_32", K::Check, kMain, "おしゃべり固定vu", "0"),
      // --- メインキャラ
      E("cb4_1", K::Check, kChara, "キャラクターを表示する", "1"),
      E("cb4_2", K::Check, kChara, "せりふを表示する", "1"),
      E("cb4_10", K::Check, kChara, "新記録背景せりふを表示する", "1"),
      E("cb4_13", K::Check, kChara, "誕生日メッセージを表示する", "1"),
      E("ed4", K::Edit, kChara, "キャラクター画像"),
      E("ed4_1", K::Edit, kLines, "オープニング"),
      E("ed4_2", K::Edit, kLines, "テストスタート"),
      E("ed4_3", K::Edit, kLines, "テスト正解"),
      E("ed4_4", K::Edit, kLines, "テスト不正解"),
      E("ed4_5", K::Edit, kLines, "テスト終了"),
      E("ed4_6", K::Edit, kLines, "確認モード"),
      E("ed4_7", K::Edit, kLines, "練習モード"),
      E("ed4_8", K::Edit, kLines, "自己記録更新"),
      E("ed4_9", K::Edit, kLines, "新記録達成"),
      E("ed4_10", K::Edit, kLines, "新記録背景"),
      E("ed4_13", K::Edit, kLines, "誕生日背景"),
      // --- テスト判定
      E("memo3_1", K::Edit, kJudge, "判定しない文字", kDefaultIgnoredChars),
      E("cb3_7", K::Check, kJudge, "何巡目の出題かを表示", "1"),
      E("cb3_4", K::Check, kJudge, "確練モードでも正解率を表示する", "1"),
      E("ed6_5", K::Number, kJudge, "全記録データ保存数", "5000"),
      E("ed6_3", K::Number, kJudge, "個人記録データ保存数", "200"),
      E("edJuni", K::Number, kJudge, "制限順位", "50"),
      E("ed6_10", K::Number, kJudge, "テスト順位表示数", "50"),
      E("cbJuni", K::Check, kJudge, "順位表示制限", "0"),
      E("cbJuni1", K::Check, kJudge, "休み時間順位表示制限", "0"),
      B("cb3_5A", "正解音を再生する", 1, "7"),
      B("cb3_5B", "正解音を再生する", 2, "7"),
      B("cb3_5C", "正解音を再生する", 4, "7"),
      B("cb3_5D", "正解音を再生する", 8, "7"),
      B("cb3_6A", "まちがい音を再生する", 1, "15"),
      B("cb3_6B", "まちがい音を再生する", 2, "15"),
      B("cb3_6C", "まちがい音を再生する", 4, "15"),
      B("cb3_6D", "まちがい音を再生する", 8, "15"),
      // --- sections written anew, at the end of the file
      E("memo3_2", K::AbbreviationMemo, "テスト省略語句", ""),
      E("lbox6_5", K::ToolList, "外部ツール", ""),
  };
  return t;
}

std::string DateText(const QDate& d) { return d.toString(QStringLiteral("yyyy/MM/dd")).toStdString(); }

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> out;
  if (text.empty()) return out;
  std::size_t pos = 0;
  while (true) {
    std::size_t nl = text.find('\n', pos);
    std::string line = text.substr(pos, nl == std::string::npos ? std::string::npos : nl - pos);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    out.push_back(line);
    if (nl == std::string::npos) break;
    pos = nl + 1;
  }
  return out;
}

std::string JoinLines(const std::vector<std::string>& lines) {
  std::string out;
  for (std::size_t i = 0; i < lines.size(); ++i) out += (i ? "\n" : "") + lines[i];
  return out;
}

bool On(const PageValues& values, const std::string& name) { return Get(values, name) == "1"; }

}  // namespace

const char* const kBaselineRadios[3] = {"rb1_1", "rb1_2", "rb1_3"};

const std::vector<FormControlEntry>& SettingsFormTable() {
  static const std::vector<FormControlEntry> table = MakeTable();
  return table;
}

const FormControlEntry* FindFormControl(std::string_view control) {
  for (const auto& e : SettingsFormTable())
    if (control == e.control) return &e;
  return nullptr;
}

void AddMissingWrittenKeys(IniText& ini) {
  for (const auto& [section, keys] : EveryWrittenSettingsKey()) {
    for (const std::string& key : keys) {
      if (ini.Value(section, key)) continue;
      std::string value;
      for (const FormControlEntry& e : SettingsFormTable()) {
        if (section != e.section || key != e.key) continue;
        value = *e.colourDefault ? e.colourDefault : e.fileDefault;
        break;
      }
      ini.WriteString(section, key, value);
    }
  }
}

QColor DefaultColourOf(const FormControlEntry& entry, const SettingsFormContext& context) {
  if (entry.systemColour == 1) return context.windowTextColour;
  if (entry.systemColour == 2) return context.windowColour;
  return SettingTextToColor(entry.colourDefault, context.windowTextColour);
}

bool IsStandardSettingsName(const std::string& path) {
  return QString::fromStdString(path).endsWith(QStringLiteral(".now"), Qt::CaseInsensitive);
}

bool LoadSettingsForm(PageValues& values, const std::string& path, const SettingsFormContext& context) {
  auto read = ReadSettingsFile(path);
  if (!read) return false;
  const IniText& ini = *read;
  const bool standard = IsStandardSettingsName(path);
  for (const auto& e : SettingsFormTable()) {
    const std::string def = e.windowDefault ? e.windowDefault : e.fileDefault;
    switch (e.kind) {
      case K::Check:
        values[e.control] = ini::ReadFlag(ini, e.section, e.key, def == "1") ? "1" : "0";
        break;
      case K::List:
      case K::Number:
        if (e.field < 0) {
          values[e.control] = std::to_string(ini::ReadInteger(ini, e.section, e.key, std::stoi(def)));
        } else {
          auto fields = ini::SplitList(ini::ReadString(ini, e.section, e.key, def));
          values[e.control] = std::to_string(ini::ListInteger(fields, static_cast<std::size_t>(e.field)));
        }
        break;
      case K::CheckField: {
        auto fields = ini::SplitList(ini::ReadString(ini, e.section, e.key, def));
        values[e.control] = ini::ListInteger(fields, static_cast<std::size_t>(e.field)) != 0 ? "1" : "0";
        break;
      }
      case K::Edit:
        if (e.field >= 0) {
          auto fields = ini::SplitList(ini::ReadString(ini, e.section, e.key, def));
          values[e.control] = ini::ListField(fields, static_cast<std::size_t>(e.field));
        } else if (std::string_view(e.control) == "edP_1") {
          values[e.control] = ini::ReadString(ini, e.section, e.key, DateText(context.today));
        } else {
          values[e.control] = ini::ReadString(ini, e.section, e.key, def);
        }
        break;
      case K::ParticipationCode:
        if (standard) values[e.control] = GroupCodeBy4(ini::ReadString(ini, e.section, e.key));
        break;
      case K::Mail:
        if (standard) values[e.control] = ini::ReadString(ini, e.section, e.key);
        break;
      case K::BackColour:
      case K::TextColour:
      case K::AnswerBoxColour:
        values[e.control] =
            ColorToSettingText(ini::ReadString(ini, e.section, e.key), DefaultColourOf(e, context));
        break;
      case K::BannerColour:
        values[e.control] = ini::ReadString(ini, e.section, e.key);
        break;
      case K::Baseline: {
        const int v = ini::ReadInteger(ini, e.section, e.key, 2);
        for (int i = 0; i < 3; ++i) values[kBaselineRadios[i]] = "0";
        values[kBaselineRadios[v == 1 ? 0 : v == 3 ? 2 : 1]] = "1";
        break;
      }
      case K::SoundBit:
        values[e.control] = (ini::ReadInteger(ini, e.section, e.key, std::stoi(def)) & e.bit) ? "1" : "0";
        break;
      case K::GameList:
        values[e.control] = std::to_string(ini::ReadInteger(ini, e.section, e.key, 65535) & 0xFFFF);
        break;
      case K::AbbreviationMemo: {
        std::vector<std::string> lines;
        if (ini.HasSection(e.section)) {
          for (const auto& [k, v] : ini.KeyLines(e.section)) lines.push_back(k + "=" + v);
        } else {
          lines = kDefaultAbbreviations;
        }
        values[e.control] = JoinLines(lines);
        break;
      }
      case K::ToolList: {
        std::vector<std::string> lines;
        for (const auto& [k, v] : ini.KeyLines(e.section)) lines.push_back(v);
        values[e.control] = JoinLines(lines);
        break;
      }
    }
  }
  return true;
}

std::vector<std::string> InvalidNumberControls(const PageValues& values) {
  std::vector<std::string> out;
  for (const auto& e : SettingsFormTable())
    if (e.kind == K::Number && !ini::ParseInteger(Get(values, e.control))) out.push_back(e.control);
  return out;
}

std::string IntegerConversionMessage(const std::string& text) {
  return "'" + text + "' は有効な整数値ではありません。";
}

std::string DateConversionMessage(const std::string& text) {
  return "'" + text + "' は有効な日付ではありません。";
}

namespace {

// The value a table entry contributes: a whole key or one field.
std::string EntryText(const FormControlEntry& e, const PageValues& values) {
  const std::string v = Get(values, e.control);
  switch (e.kind) {
    case K::Check:
    case K::CheckField:
      return v == "1" ? "1" : "0";
    case K::Number:
      return std::to_string(*ini::ParseInteger(v));
    case K::List: {
      auto n = ini::ParseInteger(v);
      return std::to_string(n ? *n : -1);
    }
    case K::ParticipationCode: {
      // Every separator goes, whatever the grouping looked like; the code's
      // own characters all stay.
      std::string code;
      for (char c : v)
        if (c != '-') code += c;
      return code;
    }
    default:
      return v;
  }
}

void WriteKeys(IniText& ini, const PageValues& values, const FormControlEntry* begin,
               const FormControlEntry* end) {
  for (const FormControlEntry* p = begin; p != end; ++p) {
    const FormControlEntry& e = *p;
    switch (e.kind) {
      case K::Baseline: {
        const int v = On(values, "rb1_1") ? 1 : On(values, "rb1_3") ? 3 : 2;
        ini::WriteInteger(ini, e.section, e.key, v);
        break;
      }
      case K::SoundBit: {
        // The four boxes of one key are written together at the first.
        if (e.bit != 1) break;
        int bits = 0;
        for (const FormControlEntry* q = p; q != end && std::string_view(q->key) == e.key; ++q)
          if (On(values, q->control)) bits |= q->bit;
        ini::WriteInteger(ini, e.section, e.key, bits);
        break;
      }
      case K::GameList: {
        auto n = ini::ParseInteger(Get(values, e.control));
        ini::WriteInteger(ini, e.section, e.key, n ? *n : 0);
        break;
      }
      case K::AbbreviationMemo:
      case K::ToolList:
        break;
      default:
        if (e.field > 0) break;  // written with field 0
        if (e.field == 0) {
          std::vector<std::string> fields;
          for (const FormControlEntry* q = p; q != end && std::string_view(q->key) == e.key; ++q)
            fields.push_back(EntryText(*q, values));
          std::string joined;
          for (std::size_t i = 0; i < fields.size(); ++i) joined += (i ? "," : "") + fields[i];
          ini.WriteString(e.section, e.key, joined);
        } else {
          ini.WriteString(e.section, e.key, EntryText(e, values));
        }
    }
  }
}

}  // namespace

SaveFormOutcome SaveSettingsFormValues(PageValues& values, const std::string& path,
                                       const SettingsFormContext& context) {
  SaveFormOutcome outcome;
  const auto& table = SettingsFormTable();
  const FormControlEntry* begin = table.data();
  const FormControlEntry* end = table.data() + table.size();
  const FormControlEntry* gameList = begin;
  while (gameList != end && gameList->kind != K::GameList) ++gameList;
  const bool contestTurnedOn = !context.zenkokuAtShow && On(values, "cbZenkoku");
  const bool ok = UpdateSettingsFile(path, [&](IniText& ini) {
    // A number input without a whole number stops the save before anything
    // is written: checked here, while the file is held, as the write would
    // have found it.
    auto invalid = InvalidNumberControls(values);
    if (!invalid.empty()) {
      outcome.result = SaveFormResult::InvalidNumber;
      outcome.invalidControl = invalid.front();
      return false;
    }
    WriteKeys(ini, values, begin, gameList + 1);
    if (contestTurnedOn) {
      // The contest's league season shows on screen; the keys stay as written.
      values["cbP"] = "1";
      auto fields = ini::SplitList(ini::ReadString(ini, "zアイテム", "リーグ戦自動更新", "7,1"));
      const int d = ini::ListInteger(fields, 0);
      const QDate end = context.today.addDays(d > 1 ? d - 1 : d);
      values["edP_1"] = ini::ReadString(ini, "zアイテム", "リーグ戦期限", DateText(end));
      values["edP_2"] = ini::ListField(fields, 0);
      values["cbLimitP"] = ini::ListInteger(fields, 1) != 0 ? "1" : "0";
    }
    WriteKeys(ini, values, gameList + 1, end);
    // The two free sections are erased and written anew, so they end the file.
    ini.EraseSection("テスト省略語句");
    for (const std::string& line : SplitLines(Get(values, "memo3_2"))) {
      const std::string key = ini::Trim(KeyValuePart(line, true));
      if (key.empty()) continue;
      ini.WriteString("テスト省略語句", key, ini::Trim(KeyValuePart(line, false)));
    }
    ini.EraseSection("外部ツール");
    const auto tools = SplitLines(Get(values, "lbox6_5"));
    for (std::size_t i = 0; i < tools.size(); ++i) {
      const std::string name = tools[i].substr(0, tools[i].find("｜"));
      if (name.empty()) continue;
      ini.WriteString("外部ツール", "ツール" + std::to_string(i + 1), tools[i]);
    }
    return true;
  });
  if (ok) outcome.result = SaveFormResult::Written;
  return outcome;
}

std::string GameListSummary(unsigned bits) {
  const int count = std::popcount(bits & 0x1FFu);
  if (count == 9) return "全種目";
  if (count == 0) return "なし";
  return std::to_string(count) + "種目";
}

const std::vector<std::string>& LeagueGameNames() {
  static const std::vector<std::string> names = {"ＰＫ",     "ハードル", "まと当て", "ゴルフ",  "かくれんぼ",
                                                 "かけっこ", "野球",     "サッカー", "三本勝負"};
  return names;
}

}  // namespace pm
