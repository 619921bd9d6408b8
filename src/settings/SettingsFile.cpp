#include "settings/SettingsFile.h"

#include <sys/stat.h>

#include <cerrno>
#include <filesystem>

#include "foundation/datastore/Crypt.h"
#include "foundation/datastore/DataFileStore.h"
#include "settings/SettingsValues.h"

namespace pm {

// The store's text functions convert CP932 to UTF-8 and back, which is not
// byte-exact for every CP932 text; the settings file is handled as bytes so
// that lines nobody changed stay exactly as they were.
std::string EncodeSettingsBytes(const IniText& ini) { return EncodeCryptV1(ini.ToBytes()); }

IniText DecodeSettingsBytes(const std::string& stored) { return IniText::FromBytes(DecodeCryptText(stored)); }

std::optional<IniText> ReadSettingsFile(const std::string& path) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(std::filesystem::u8path(path), ec)) return std::nullopt;
  return DecodeSettingsBytes(ReadRawBytes(path));
}

bool IsSettingsText(std::string_view plain) {
  bool sawSection = false;  // a line of text needs its section before it
  std::size_t start = 0;
  while (start < plain.size()) {
    std::size_t end = plain.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = plain.size();
    std::string_view line = plain.substr(start, end - start);
    start = end;
    if (start < plain.size() && plain[start] == '\r') ++start;
    if (start < plain.size() && plain[start] == '\n') ++start;
    for (const char c : line)
      if (static_cast<unsigned char>(c) < 0x20 && c != '\t') return false;
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
    if (line.empty() || line.front() == ';') continue;
    if (line.front() == '[' && line.back() == ']' && line.size() > 2) {
      sawSection = true;
      continue;
    }
    // Under a section any line goes (the abbreviation list holds lone words).
    if (!sawSection) return false;
  }
  return true;
}

bool HasRequiredSettings(const IniText& ini) {
  return ini.Value(section::kEditMode, "先生用編集パスワード").has_value();
}

const std::vector<std::pair<std::string, std::vector<std::string>>>& EveryWrittenSettingsKey() {
  static const std::vector<std::pair<std::string, std::vector<std::string>>> keys = {
      {"その他", {"広告表示",           "起動時の操作案内表示", "登録時の操作案内表示",  "BGM再生方法",
                  "BGM標準フォルダ",    "BGMフォルダ変更",      "BGMドライブ変更",       "操作を再現する",
                  "新規登録禁止",       "パスワード登録必須",   "学年変更禁止",          "画像ファイル拡張子",
                  "音声ファイル拡張子", "参加コード",           "ホームページ",          "メールアドレス",
                  "全国大会参加",       "全国大会実行テスト",   "全国大会実行アイテム",  "全国大会実行ゲーム",
                  "全国大会実行宝探し", "使用するブラウザ",     "クライアント側でも印刷"}},
      {"アイテム",
       {"ルーレットチャンスを実行する",
        "ルーレットボーナス条件",
        "ボーナスゲームを実行する",
        "zavaruzを実行する",
        "アイテム画像",
        "自動プレイヤー名",
        "ゲーム対決に必要なポイント",
        "リーグ戦賞金",
        "リーグ戦特別賞",
        "リーグ戦自動更新",
        "マップファイル",
        "宝探し条件",
        "磁気嵐の個数",
        "宝探しボーナス条件",
        "宝探し表示数",
        "ニュース表示数",
        "規定試合数",
        "アイテム特別イベント表示",
        "アイテム特別イベント",
        "リーグ戦実行ゲーム"}},
      {"編集モード",
       {"先生用編集パスワード", "生徒用編集パスワード", "先生用編集モードで起動", "フォントサイズ",
        "フォント名", "履歴表示数", "テキスト編集有効", "テキスト編集", "画像表示有効", "画像表示",
        "音声再生有効", "音声再生", "アンドゥ回数", "生徒用保存フォルダ", "フォルダ作成ボタン使用可能",
        "テスト作りかけ保存移動"}},
      {"問題表示",
       {"数式フォントサイズ", "文章フォントサイズ", "画像の最大幅", "ruru問題フォントサイズ", "解説マーク",
        "暗記マーク", "ウェブ連動表示", "上付下付のサイズ割合", "ふりがなのサイズ割合", "行間率",
        "ふりがなが後続本文と重ならないようにする", "画像文字のベースライン", "ふりがな表示",
        "下ふりがな表示"}},
      {"メイン画面", {"出題数Ａ", "出題数Ｂ", "出題数Ｃ", "記録名前表示", "回答らん背景色"}},
      {"キャラクター",
       {"キャラクターを表示する", "せりふを表示する", "新記録背景せりふを表示する",
        "誕生日メッセージを表示する", "キャラクター画像"}},
      {"キャラクターせりふ",
       {"オープニング", "テストスタート", "テスト正解", "テスト不正解", "テスト終了", "確認モード",
        "練習モード", "自己記録更新", "新記録達成", "新記録背景", "誕生日背景"}},
      {"テスト判定",
       {"何巡目の出題かを表示", "確練モードでも正解率を表示する", "全記録データ保存数",
        "個人記録データ保存数", "制限順位", "テスト順位表示数", "順位表示制限", "休み時間順位表示制限",
        "正解音を再生する", "まちがい音を再生する"}},
  };
  return keys;
}

bool HasEveryWrittenKey(const IniText& ini) {
  for (const auto& [section, keys] : EveryWrittenSettingsKey())
    for (const std::string& key : keys)
      if (!ini.Value(section, key)) return false;
  return true;
}

bool IsWholeSettingsText(std::string_view plain) { return !plain.empty() && plain.back() == '\n'; }

SettingsFileProblem ReadSettingsFileChecked(const std::string& path, IniText& ini) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0)
    return errno == ENOENT || errno == ENOTDIR ? SettingsFileProblem::Missing
                                               : SettingsFileProblem::Unreadable;
  if (!S_ISREG(st.st_mode)) return SettingsFileProblem::Unreadable;
  // The file is only ever replaced whole (never written in place), so a
  // read without taking it sees the old text or the new.
  std::string stored;
  if (!ReadWithoutTaking(path, stored)) return SettingsFileProblem::Unreadable;
  // Shorter than the scrambled form's block: empty, or cut short.
  if (stored.size() < kCryptBlockLength) return SettingsFileProblem::Damaged;
  const std::string plain = DecodeCryptText(stored);
  if (!IsSettingsText(plain) || !IsWholeSettingsText(plain)) return SettingsFileProblem::Damaged;
  IniText read = IniText::FromBytes(plain);
  if (!HasRequiredSettings(read) || !HasEveryWrittenKey(read)) return SettingsFileProblem::Damaged;
  ini = std::move(read);
  return SettingsFileProblem::None;
}

bool WriteSettingsFile(const std::string& path, const IniText& ini) {
  return WriteRawBytes(path, EncodeSettingsBytes(ini));
}

bool UpdateSettingsFile(const std::string& path, const std::function<bool(IniText&)>& change) {
  if (!PushLockedFile(path)) return false;
  bool written = false;
  try {
    const std::string stored = ReadLockedBytes();
    const std::string plain = DecodeCryptText(stored);
    IniText ini = IniText::FromBytes(plain);
    // A file that holds no settings text, or lacks a key every settings
    // file has, is never written over; an empty one is a new file (this
    // update or the settings window has made it).
    const bool settingsText = stored.size() >= kCryptBlockLength && IsSettingsText(plain) &&
                              (plain.empty() || HasRequiredSettings(ini));
    if ((stored.empty() || settingsText) && change(ini)) written = WriteLockedBytes(EncodeSettingsBytes(ini));
  } catch (...) {
    PopLockedFile(path);
    throw;
  }
  const bool popped = PopLockedFile(path);
  return written && popped;
}

}  // namespace pm
