#include "markup/FuncDeleteFlags.h"

#include <QFile>
#include <QSaveFile>
#include <cstdint>

#include "foundation/text/Cp932.h"
#include "foundation/text/Fields.h"

namespace pm {

namespace {

constexpr const char* kKeepInParens = "(　)に入れて残す";
constexpr const char* kCalculateAndKeep = "計算して残す";
constexpr const char* kConvertAndKeep = "変換して残す";

// A mask field: a whole number, 0 when it is none.
std::int64_t MaskField(const std::string& text, int n) {
  // Items count from 0, and item 0 is the name or list index, so the masks are items 1 to 3. Text
  // such as "12x" is no number as a whole and gives 0, not 12.
  const std::string field = TrimBlanks(GetDelimitedItem(",", text, n));
  bool ok = false;
  const qlonglong value = QString::fromStdString(field).toLongLong(&ok);
  return ok ? value : 0;
}

}  // namespace

// The table is built on the first call and shared by later ones. A row without a box still carries
// a flag number, such as 31 for タイピング, so code must test the box pointer before it uses the flag.
const std::vector<DeleteRow>& DeleteRows() {
  // The row of plain answer brackets has no ★ box: its one box cb200 stands
  // in the ★ column but is kept as the ☆ flag 39.
  static const std::vector<DeleteRow> rows = {
      {"解答カッコ [ ]", 1, 14, nullptr, false, -1, nullptr, nullptr, false, dfBracketPlain, "cb200", true},
      {"別解", 1, dfMarkAlternative, "cb000", false, dfKeepAlternativeInParens, "cb001", kKeepInParens, true,
       dfBracketAlternative, "cb002", true},
      {"必答", 1, dfMarkRequired, "cb010", true, -1, nullptr, nullptr, false, dfBracketRequired, "cb012",
       true},
      {"順不同", 1, dfMarkUnordered, "cb020", true, -1, nullptr, nullptr, false, dfBracketUnordered, "cb022",
       true},
      {"ヒント", 1, dfMarkHint, "cb030", true, -1, nullptr, nullptr, false, dfBracketHint, "cb032", true},
      {"並べ替え", 1, dfMarkReorder, "cb040", true, -1, nullptr, nullptr, false, dfBracketReorder, "cb042",
       true},
      {"選択問題", 1, dfMarkChoice, "cb060", true, -1, nullptr, nullptr, false, dfBracketChoice, "cb062",
       true},
      {"タイピング", 1, dfMarkTyping, "cb050", true, -1, nullptr, nullptr, false, 31, nullptr, false},
      {"計算 {CAL}", 1, dfMarkCal, "cb090", false, dfKeepCalResult, "cb091", kCalculateAndKeep, true,
       dfBracketCal, "cb092", true},
      {"乱数 {RND}", 1, dfMarkRnd, "cb150", false, dfKeepRndResult, "cb151", kCalculateAndKeep, true,
       dfBracketRnd, "cb152", true},
      {"問題画像 {PIC}", 1, dfMarkPic, "cb300", true, -1, nullptr, nullptr, false, 40, nullptr, false},
      {"問題音声 {SND}", 1, dfMarkSnd, "cb310", true, -1, nullptr, nullptr, false, 46, nullptr, false},
      {"ふりがな", 2, dfMarkFurigana, "cb070", true, dfKeepFuriganaInParens, "cb071", kKeepInParens, false,
       dfBracketFurigana, "cb072", true},
      {"画像文字", 2, dfMarkPicChar, "cb160", true, -1, nullptr, nullptr, false, 43, nullptr, false},
      {"文字列", 2, dfMarkString, "cb110", false, dfConvertString, "cb111", kConvertAndKeep, true,
       dfBracketString, "cb112", true},
      {"現在", 2, dfMarkNow, "cb120", false, dfConvertNow, "cb121", kConvertAndKeep, true, dfBracketNow,
       "cb122", true},
      {"年齢", 2, dfMarkAge, "cb130", false, dfConvertAge, "cb131", kConvertAndKeep, true, dfBracketAge,
       "cb132", true},
      {"誕生日", 2, dfMarkBirthday, "cb100", false, dfConvertBirthday, "cb101", kConvertAndKeep, true,
       dfBracketBirthday, "cb102", true},
      {"下付文字 _{ }", 2, dfMarkSubscript, "cb080", true, -1, nullptr, nullptr, false, dfBracketSubscript,
       "cb082", true},
      {"上付文字 ^{ }", 2, dfMarkSuperscript, "cb170", true, -1, nullptr, nullptr, false,
       dfBracketSuperscript, "cb172", true},
      {"大文字固定 {B}", 2, dfMarkCapsFixed, "cb180", true, -1, nullptr, nullptr, false, dfBracketCapsFixed,
       "cb182", true},
      {"ｳｪﾌﾞ連動 {WEB}", 2, dfMarkWeb, "cb140", true, -1, nullptr, nullptr, false, dfBracketWeb, "cb142",
       true},
      {"改行 {RET}", 2, dfMarkRet, "cb400", false, -1, nullptr, nullptr, false, 47, nullptr, false},
      {"解説マーク", 2, dfMarkExplain, "cb410", false, -1, nullptr, nullptr, false, 48, nullptr, false},
      {"暗記マーク", 2, dfMarkMemorize, "cb420", false, -1, nullptr, nullptr, false, 49, nullptr, false},
  };
  return rows;
}

// Flags that no box controls, such as 14, 31 and 40, stay false. The box tests also keep the
// option index -1 from being used as an array index. The two scope flags have no row and are set
// by hand.
FunctionMarkEraseFlags FactoryDeleteFlags() {
  FunctionMarkEraseFlags flags{};
  for (const DeleteRow& row : DeleteRows()) {
    if (row.markBox) flags[row.markFlag] = row.markFactory;
    if (row.optionBox) flags[row.optionFlag] = row.optionFactory;
    if (row.bracketBox) flags[row.bracketFlag] = row.bracketFactory;
  }
  flags[dfWholeText] = false;
  flags[dfIgnoreAtCaret] = true;
  return flags;
}

std::string FactoryDeleteSettings() { return "-1," + EncodeDeleteSettings(FactoryDeleteFlags()); }

// The lowest flag of each group takes the highest bit: flag 0 is bit 24 of the first mask, flag 25
// is bit 24 of the second, and flag 50 is bit 7 of the third. The factory options have all eight
// bits but that of flag 51, which is 64, and so give 255 - 64 = 191. This bit order is the file
// format, and DecodeDeleteSettings must mirror it.
std::string EncodeDeleteSettings(const FunctionMarkEraseFlags& flags) {
  std::int64_t marks = 0, brackets = 0, options = 0;
  for (int i = 0; i < 25; ++i) {
    if (flags[i]) marks |= std::int64_t{1} << (24 - i);
    if (flags[25 + i]) brackets |= std::int64_t{1} << (24 - i);
  }
  for (int i = 0; i < 8; ++i)
    if (flags[50 + i]) options |= std::int64_t{1} << (7 - i);
  const int scope = (flags[dfWholeText] ? 1 : 0) | (flags[dfIgnoreAtCaret] ? 2 : 0);
  return std::to_string(marks) + "," + std::to_string(brackets) + "," + std::to_string(options) + "," +
         std::to_string(scope);
}

void DecodeDeleteSettings(const std::string& text, FunctionMarkEraseFlags& flags) {
  const std::int64_t marks = MaskField(text, 1), brackets = MaskField(text, 2), options = MaskField(text, 3);
  bool ok = false;
  int scope = QString::fromStdString(TrimBlanks(GetDelimitedItem(",", text, 4))).toInt(&ok);
  // The fallback 2 sets ignore-at-caret alone, the same scope as the factory state.
  if (!ok) scope = 2;
  for (int i = 0; i < 25; ++i) {
    flags[i] = (marks >> (24 - i)) & 1;
    flags[25 + i] = (brackets >> (24 - i)) & 1;
  }
  for (int i = 0; i < 8; ++i) flags[50 + i] = (options >> (7 - i)) & 1;
  flags[dfWholeText] = scope & 1;
  flags[dfIgnoreAtCaret] = scope & 2;
}

bool FuncDeleteSettingsFile::Load(const std::string& filePath, FunctionMarkEraseFlags& current) {
  // Everything is reset before the file is opened, so a failed load leaves an empty list and an
  // empty textAtStart, and the latter makes SaveAtEnd write.
  path = filePath;
  list.clear();
  selected = -1;
  textAtStart.clear();
  QFile file(QString::fromStdString(filePath));
  if (!file.open(QIODevice::ReadOnly)) return false;
  textAtStart = Cp932ToUtf8(file.readAll().toStdString());
  std::vector<std::string> lines;
  std::string line;
  for (char c : textAtStart) {
    if (c == '\n') {
      // Lines may end in "\r\n" or a bare "\n". Blank lines are kept as entries.
      if (!line.empty() && line.back() == '\r') line.pop_back();
      lines.push_back(line);
      line.clear();
    } else {
      line += c;
    }
  }
  // A file that ends with a line break leaves nothing here, so no extra blank entry is added; a
  // last line without a break is still taken.
  if (!line.empty()) lines.push_back(line);
  if (lines.empty()) return false;
  bool ok = false;
  selected = QString::fromStdString(TrimBlanks(GetDelimitedItem(",", lines[0], 0))).toInt(&ok);
  if (!ok) selected = -1;
  DecodeDeleteSettings(lines[0], current);
  // Named settings stay undecoded. Each has its name in item 0, so DecodeDeleteSettings can be
  // given the line as it stands.
  list.assign(lines.begin() + 1, lines.end());
  // An index beyond the list selects nothing.
  if (selected < -1 || selected >= static_cast<int>(list.size())) selected = -1;
  return true;
}

std::string FuncDeleteSettingsFile::TextToSave(const FunctionMarkEraseFlags& current) const {
  std::string text = std::to_string(selected) + "," + EncodeDeleteSettings(current) + "\r\n";
  for (const std::string& line : list) text += line + "\r\n";
  return text;
}

bool FuncDeleteSettingsFile::SaveAtEnd(const FunctionMarkEraseFlags& current) const {
  const std::string text = TextToSave(current);
  // Both sides are UTF-8 here. The comparison covers the selected index and the line ends as well,
  // so a file with bare "\n" counts as changed.
  if (!textAtStart.empty() && text == textAtStart) return true;
  // QSaveFile replaces the old file only at commit, so a failure leaves that file as it was. A
  // failed write also makes commit return false, which is why the result of write is not tested.
  QSaveFile file(QString::fromStdString(path));
  if (!file.open(QIODevice::WriteOnly)) return false;
  const std::string bytes = Utf8ToCp932(text);
  file.write(bytes.data(), static_cast<qint64>(bytes.size()));
  return file.commit();
}

}  // namespace pm
