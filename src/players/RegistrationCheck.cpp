/*
 * Checks what was entered for a player, field by field in a fixed order, and stops at the first
 * value it refuses. A bit mask selects the fields; its Add bit also picks the message title and
 * turns on the search for duplicate names. Names are normalized before they are compared, so
 * full-width blanks and commas count like plain ones. A refusal shows its message at once and
 * hands back the field that should get the focus.
 */
#include "players/RegistrationCheck.h"

#include <QString>

#include "foundation/platform/Messages.h"
#include "foundation/text/Fields.h"
#include "foundation/text/JapaneseText.h"
#include "players/ClassNames.h"
#include "players/Prefectures.h"
#include "players/RegistrationDates.h"
#include "players/User.h"
#include "settings/SettingsValues.h"

namespace pm {

const std::vector<std::string> ReservedNameWords = {
    "ぺるもらドリル", "ぺるもら",   "ぺるも太郎", "ぺるも太朗", "べるも太郎", "べるも太朗",
    "ぺるも次郎",     "ぺるも次朗", "べるも次郎", "べるも次朗", "ぺるも二郎", "ぺるも二朗",
    "べるも二郎",     "べるも二朗", "ぺるも三郎", "ぺるも三朗", "べるも三郎", "べるも三朗"};

// The nine default computer players are also the names no player may use.
const std::vector<std::string> ReservedNames = SplitFields(',', kDefaultComputerPlayerNames);

std::string ReservedNamesText() { return kDefaultComputerPlayerNames; }

namespace {
const char* const kNewTitle = "● 新しいプレイヤーの登録 ●";
const char* const kChangeTitle = "● 登録情報の変更 ●";
const char* const kBlankOrComma =
    "名前やパスワードに　\" \"（スペース） と \",\"（コンマ） を使うことはできません。";
const char* const kBadDate =
    "日付に誤りがあります。\r\n\r\n【考えられる原因】\r\n・記述がまちがっている。\r\n・ありえない日付（6月31日など）が指定されている。\r\n・うるう年ではないのに，2月29日が指定されている。\r\nなど。\r\n\r\n【正しい記述例】\r\n"
    "2005/03/15, 2005/3/15, 05/03/15, 5/3/15,\r\nH17/3/15, h17/3/15 など。\r\n（年を省略したときは，現在の年になります。）";

std::string Trim(const std::string& s) { return QString::fromStdString(s).trimmed().toStdString(); }

// Tests only half-width characters, so callers pass the text through NormalizeNameBlanks first.
// Commas must stay out because UserToLine joins the fields with commas and does not quote them.
bool HasBlankOrComma(const std::string& s) {
  return s.find(' ') != std::string::npos || s.find(',') != std::string::npos ||
         s.find('\t') != std::string::npos;
}
}  // namespace

std::string NormalizeNameBlanks(const std::string& text) {
  QString s = QString::fromStdString(text);
  s.replace(u'　', u' ');
  s.replace(u'，', u',');
  return s.toStdString();
}

// A chosen item wins over the text: index 13 gives 13 whatever the box shows. With index -1 the
// trimmed text is read, so " 150 " gives 150 and "abc" gives 0, which lies below kTypedAddressMin.
int AddressNumber(const RegistrationInput& input) {
  if (input.prefectureIndex >= 0) return input.prefectureIndex;
  bool ok = false;
  int v = QString::fromStdString(input.prefectureText).trimmed().toInt(&ok);
  return ok ? v : 0;
}

RegistrationField CheckRegistrationPage(const RegistrationInput& in, std::uint32_t mask,
                                        const RegistrationRules& rules) {
  const bool isNew = mask & UserFieldMask::Add;
  // Shows the message and returns the field, so a check can end the function in one statement.
  auto refuse = [&](const std::string& text, RegistrationField field) {
    ShowNotice(MessageText(isNew ? kNewTitle : kChangeTitle, text));
    return field;
  };

  if (mask & UserFieldMask::Name) {
    const std::string name = NormalizeNameBlanks(in.name);
    // Must come before the blank check: a name of blanks alone then gets the request to enter one,
    // not the message about forbidden characters.
    if (Trim(name).empty()) return refuse("名前を入力して下さい。", RegistrationField::Name);
    if (HasBlankOrComma(name)) return refuse(kBlankOrComma, RegistrationField::Name);
    // Comparing both sides after HalfWidthOf also refuses spellings that differ only in what that
    // function folds.
    if (name == kBlankPlayerName || HalfWidthOf(name) == HalfWidthOf(kBlankPlayerName))
      return refuse("名前を，\"プレイヤー選択\" にすることはできません。", RegistrationField::Name);
    for (const char* y : YearNames)
      if (name == y) return refuse("名前を，「学年」と同じにすることはできません。", RegistrationField::Name);
    for (const char* r : ReadingRowNames)
      if (name == r)
        return refuse("名前を，「名前の読み」と同じにすることはできません。", RegistrationField::Name);
    if (name == "0") return refuse("名前を，\"0\" にすることはできません。", RegistrationField::Name);
    // The word may not occur anywhere in the name, so "ぺるも太郎2" is refused as well.
    for (const auto& word : ReservedNameWords)
      if (name.find(word) != std::string::npos)
        return refuse(
            "プレイヤー名に \"" + word + "\" を含むことはできません。\r\n別の名前を入力して下さい。",
            RegistrationField::Name);
    // This search runs the other way round: the name is looked for inside the comma text, so even
    // a part of a reserved name is refused. The name holds no comma by now, so a match cannot span
    // two entries.
    if (ReservedNamesText().find(name) != std::string::npos)
      return refuse("プレイヤー名に \"" + name + "\" を使うことはできません。\r\n別の名前を入力して下さい。",
                    RegistrationField::Name);
    // An empty entry is skipped because find would match it in every name and refuse them all.
    for (const auto& player : rules.computerPlayers)
      if (!player.empty() && name.find(player) != std::string::npos)
        return refuse("プレイヤー名に自動プレイヤー名 \"" + player +
                          "\" を使うことはできません。\r\n別の名前を入力して下さい。",
                      RegistrationField::Name);
    // A change skips this search, since the player's own unchanged name would be found as a
    // duplicate.
    if (isNew && rules.registeredNames) {
      for (const auto& existing : rules.registeredNames())
        if (existing == name)
          return refuse("すでに同じ名前の人がいます。\r\n\r\n別の名前を入力して下さい。",
                        RegistrationField::Name);
    }
  }
  if ((mask & UserFieldMask::ReadingRow) && in.readingRow <= 0)
    return refuse("名前の読みを選択して下さい。", RegistrationField::ReadingRow);
  if ((mask & UserFieldMask::Year) && in.year <= 0)
    return refuse("学年を選択して下さい。", RegistrationField::Year);
  if ((mask & UserFieldMask::ClassNumber) && in.classNumber <= 0)
    return refuse("組を選択して下さい。", RegistrationField::ClassNumber);
  if (mask & UserFieldMask::Prefecture) {
    const std::string range = std::to_string(kTypedAddressMax);
    if (Trim(in.prefectureText).empty() && in.prefectureIndex <= 0)
      return refuse("住所を選択して下さい。\r\n\r\n該当する項目がない場合は，100 ～ " + range +
                        " の範囲で\r\n適当な数字を入力して下さい。",
                    RegistrationField::Prefecture);
    // Only typed text needs the range check: 100 and 199 pass, while 99 and text that is no number
    // are refused.
    if (in.prefectureIndex < 0) {
      int n = AddressNumber(in);
      if (n < kTypedAddressMin || n > kTypedAddressMax)
        return refuse("住所には，100 ～ " + range + " の範囲の数字を入力して下さい。",
                      RegistrationField::Prefecture);
    }
  }
  // An empty birthday is accepted; other text must be a date NormalizeDate can read.
  if ((mask & UserFieldMask::Birth) && !in.birth.empty() && NormalizeDate(in.birth).empty()) {
    ShowNotice(kBadDate);
    return RegistrationField::Birth;
  }
  if (mask & UserFieldMask::PassWord) {
    // An empty password is refused when the rules require one; otherwise the user is asked, and a
    // No sends the focus back to the field.
    if (Trim(in.password).empty()) {
      if (rules.passwordRequired) return refuse("パスワードを入力して下さい。", RegistrationField::PassWord);
      if (in.password.empty() || Trim(in.password).empty()) {
        if (!AskYesNo(
                "パスワードを省略してもいいですか。\r\n\r\n※パスワードを省略すると，他の人が\r\nあなたの名前でプレイするかもしれません。"))
          return RegistrationField::PassWord;
      }
    }
    if (HasBlankOrComma(NormalizeNameBlanks(in.password)))
      return refuse(kBlankOrComma, RegistrationField::PassWord);
  }
  return RegistrationField::None;
}

}  // namespace pm
