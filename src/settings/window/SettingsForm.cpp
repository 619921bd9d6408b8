/*
 * Moves settings between an ini file and a map from control name to text, guided by one table of
 * control descriptions. LoadSettingsForm walks the table and turns each key, comma list field or
 * bit into the text of its control; SaveSettingsFormValues does the reverse inside the callback of
 * UpdateSettingsFile. The table's order matters when saving: entries that share a key must stand
 * side by side, and the game list entry marks where the contest step comes in. The abbreviation
 * and tool sections are handled apart, as whole sections of lines.
 */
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

// An invalid date gives an empty text, as QDate::toString does.
std::string DateText(const QDate& d) { return d.toString(QStringLiteral("yyyy/MM/dd")).toStdString(); }

// Undoes JoinLines and also accepts "\r\n": "a\r\nb" gives "a" and "b". Empty text gives no lines
// at all, but a final newline gives an empty last line, so "a\n" gives "a" and "".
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

// Index 0 to 2 stands for the stored baseline value 1 to 3.
const char* const kBaselineRadios[3] = {"rb1_1", "rb1_2", "rb1_3"};

// Built once, on the first call, and never changed, so pointers to its entries stay valid for the
// whole run; FindFormControl and WriteKeys rely on that. The order of SettingDescriptions is kept.
const std::vector<FormControlEntry>& SettingsFormTable() {
  static const std::vector<FormControlEntry> table = [] {
    std::vector<FormControlEntry> shown;
    for (const SettingDescription& d : SettingDescriptions())
      if (d.kind != K::NoControl) shown.push_back(d);
    return shown;
  }();
  return table;
}

const FormControlEntry* FindFormControl(std::string_view control) {
  for (const auto& e : SettingsFormTable())
    if (control == e.control) return &e;
  return nullptr;
}

// The first table entry with the section and key supplies the value; for a comma list that is
// enough, because each of its entries holds the default of the whole list. A key that no control
// shows is added with an empty value. The windowDefault that LoadSettingsForm prefers is not used
// here.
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

// For systemColour 1 and 2 the colour comes from the context, so it follows what the caller
// supplies rather than the table's text.
QColor DefaultColourOf(const FormControlEntry& entry, const SettingsFormContext& context) {
  if (entry.systemColour == 1) return context.windowTextColour;
  if (entry.systemColour == 2) return context.windowColour;
  return SettingTextToColor(entry.colourDefault, context.windowTextColour);
}

// Looks at the end of the path alone: "a.NOW" counts, "a.now.ini" does not.
bool IsStandardSettingsName(const std::string& path) {
  return QString::fromStdString(path).endsWith(QStringLiteral(".now"), Qt::CaseInsensitive);
}

// Values are overwritten one by one, so entries of the map that the table does not name, or that
// the kind of file leaves out, keep their old text.
bool LoadSettingsForm(PageValues& values, const std::string& path, const SettingsFormContext& context) {
  auto read = ReadSettingsFile(path);
  if (!read) return false;
  const IniText& ini = *read;
  const bool standard = IsStandardSettingsName(path);
  for (const auto& e : SettingsFormTable()) {
    // windowDefault, where present, takes precedence over fileDefault. For List and Number entries
    // without a field, and for SoundBit, the chosen default goes through std::stoi even when the
    // key exists, so it must be numeric or the load throws.
    const std::string def = e.windowDefault ? e.windowDefault : e.fileDefault;
    switch (e.kind) {
      case K::Check:
        values[e.control] = ini::ReadFlag(ini, e.section, e.key, def == "1") ? "1" : "0";
        break;
      case K::List:
      case K::Number:
        // A negative field means that the control owns the whole key; otherwise the key is a comma
        // list and field counts from 0. With "7,1", field 1 gives "1".
        if (e.field < 0) {
          values[e.control] = std::to_string(ini::ReadInteger(ini, e.section, e.key, std::stoi(def)));
        } else {
          auto fields = ini::SplitList(ini::ReadString(ini, e.section, e.key, def));
          values[e.control] = std::to_string(ini::ListInteger(fields, static_cast<std::size_t>(e.field)));
        }
        break;
      case K::CheckField: {
        auto fields = ini::SplitList(ini::ReadString(ini, e.section, e.key, def));
        // Any number other than 0 counts as checked, but EntryText writes back just "1" or "0".
        values[e.control] = ini::ListInteger(fields, static_cast<std::size_t>(e.field)) != 0 ? "1" : "0";
        break;
      }
      case K::Edit:
        if (e.field >= 0) {
          auto fields = ini::SplitList(ini::ReadString(ini, e.section, e.key, def));
          values[e.control] = ini::ListField(fields, static_cast<std::size_t>(e.field));
        } else if (std::string_view(e.control) == "edP_1") {
          // The default here is the current day, which the table cannot hold as fixed text.
          values[e.control] = ini::ReadString(ini, e.section, e.key, DateText(context.today));
        } else {
          values[e.control] = ini::ReadString(ini, e.section, e.key, def);
        }
        break;
      case K::ParticipationCode:
        // From a named ".ini" file nothing is read, so the code already on the page stays.
        // EntryText takes the "-" separators out again before writing.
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
        // All three radios are cleared first, so that exactly one ends up set. Any value other
        // than 1 or 3, such as 7, selects "rb1_2", the same as a missing key.
        for (int i = 0; i < 3; ++i) values[kBaselineRadios[i]] = "0";
        values[kBaselineRadios[v == 1 ? 0 : v == 3 ? 2 : 1]] = "1";
        break;
      }
      case K::SoundBit:
        // Several boxes share one number and each takes its own bit: a stored 5 sets the boxes of
        // bits 1 and 4 and clears that of bit 2.
        values[e.control] = (ini::ReadInteger(ini, e.section, e.key, std::stoi(def)) & e.bit) ? "1" : "0";
        break;
      case K::GameList:
        // A missing key means every bit set, hence all games. The mask keeps 16 bits, so a stored
        // -1 also becomes 65535.
        values[e.control] = std::to_string(ini::ReadInteger(ini, e.section, e.key, 65535) & 0xFFFF);
        break;
      case K::AbbreviationMemo: {
        std::vector<std::string> lines;
        // The defaults replace a section that is absent, not one that is present but empty; the
        // latter gives an empty memo.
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
        // The keys are dropped because the save numbers the tools anew from their position.
        for (const auto& [k, v] : ini.KeyLines(e.section)) lines.push_back(v);
        values[e.control] = JoinLines(lines);
        break;
      }
      case K::NoControl:
        break;
    }
  }
  return true;
}

// Covers the Number kind alone; List and GameList texts that are not numbers have fallbacks when
// they are written.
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
      // Dereferences without a test, so InvalidNumberControls must have found nothing before this
      // runs; SaveSettingsFormValues checks that ahead of its first WriteKeys.
      return std::to_string(*ini::ParseInteger(v));
    case K::List: {
      auto n = ini::ParseInteger(v);
      // Text that is not a number is written as -1, the index Qt uses for no current row.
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

// Writes the entries from begin up to, but not including, end. Entries sharing a key must be
// adjacent within the range and start with bit 1 or field 0, because the whole group is written at
// that first entry and the others are skipped. Groups are told apart by key alone, so neighbours
// from two sections must not carry the same key.
void WriteKeys(IniText& ini, const PageValues& values, const FormControlEntry* begin,
               const FormControlEntry* end) {
  for (const FormControlEntry* p = begin; p != end; ++p) {
    const FormControlEntry& e = *p;
    switch (e.kind) {
      case K::Baseline: {
        // With no radio set, 2 is written, matching the default of the load.
        const int v = On(values, "rb1_1") ? 1 : On(values, "rb1_3") ? 3 : 2;
        ini::WriteInteger(ini, e.section, e.key, v);
        break;
      }
      case K::SoundBit: {
        // The four boxes of one key are written together at the first.
        if (e.bit != 1) break;
        // Collects the bits of the group: boxes 1 and 4 checked give 5.
        int bits = 0;
        for (const FormControlEntry* q = p; q != end && std::string_view(q->key) == e.key; ++q)
          if (On(values, q->control)) bits |= q->bit;
        ini::WriteInteger(ini, e.section, e.key, bits);
        break;
      }
      case K::GameList: {
        auto n = ini::ParseInteger(Get(values, e.control));
        // Text that is not a number is stored as 0, no game at all, unlike a missing key, which
        // loads as all games.
        ini::WriteInteger(ini, e.section, e.key, n ? *n : 0);
        break;
      }
      case K::AbbreviationMemo:
      // Left to SaveSettingsFormValues, which rewrites these two sections as a whole.
      case K::ToolList:
        break;
      default:
        if (e.field > 0) break;  // written with field 0
        if (e.field == 0) {
          // The texts are joined in table order and the field numbers are not consulted, so the
          // entries must stand as field 0, 1, 2 without gaps: "7" and "1" become "7,1".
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
  // The result starts as AccessFailed, so an update that fails without reaching the callback, or
  // after it returned true, is reported as such.
  SaveFormOutcome outcome;
  const auto& table = SettingsFormTable();
  const FormControlEntry* begin = table.data();
  const FormControlEntry* end = table.data() + table.size();
  // Splits the table so that the contest step can run after the game list is written. The table
  // must contain a GameList entry, because gameList + 1 is used as a bound below.
  const FormControlEntry* gameList = begin;
  while (gameList != end && gameList->kind != K::GameList) ++gameList;
  // True just for the change from off to on while the window was open; a contest that was already
  // on does not reset the season fields.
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
      // Reads from the ini text that the first WriteKeys has just filled, so the number of days is
      // the one being saved now.
      auto fields = ini::SplitList(ini::ReadString(ini, "zアイテム", "リーグ戦自動更新", "7,1"));
      const int d = ini::ListInteger(fields, 0);
      // Today counts as the first day: 7 gives the date six days ahead, while 1 or less is added
      // unchanged. This date hides the outer pointer named end within the block; the WriteKeys
      // call after the block uses the pointer again.
      const QDate end = context.today.addDays(d > 1 ? d - 1 : d);
      // The computed date is a fallback for a missing key; a deadline already in the ini text
      // wins.
      values["edP_1"] = ini::ReadString(ini, "zアイテム", "リーグ戦期限", DateText(end));
      values["edP_2"] = ini::ListField(fields, 0);
      values["cbLimitP"] = ini::ListInteger(fields, 1) != 0 ? "1" : "0";
    }
    WriteKeys(ini, values, gameList + 1, end);
    // The two free sections are erased and written anew, so they end the file.
    ini.EraseSection("テスト省略語句");
    for (const std::string& line : SplitLines(Get(values, "memo3_2"))) {
      // Key and value are trimmed, and a line without a key is dropped, so blank lines of the memo
      // are not saved.
      const std::string key = ini::Trim(KeyValuePart(line, true));
      if (key.empty()) continue;
      ini.WriteString("テスト省略語句", key, ini::Trim(KeyValuePart(line, false)));
    }
    ini.EraseSection("外部ツール");
    const auto tools = SplitLines(Get(values, "lbox6_5"));
    for (std::size_t i = 0; i < tools.size(); ++i) {
      // The name is the part before the first "｜"; a line without that sign counts as a name in
      // full.
      const std::string name = tools[i].substr(0, tools[i].find("｜"));
      if (name.empty()) continue;
      // The number follows the position in the list, skipped lines included: if the second of
      // three lines has no name, "ツール1" and "ツール3" are written. The load ignores the keys, so the
      // gap does no harm there.
      ini.WriteString("外部ツール", "ツール" + std::to_string(i + 1), tools[i]);
    }
    return true;
  });
  // Reached with ok set only when the callback returned true and the update succeeded; otherwise
  // InvalidNumber or AccessFailed stands.
  if (ok) outcome.result = SaveFormResult::Written;
  return outcome;
}

// Counts the lowest nine bits and ignores the rest, so the default 65535 reads as all games, and 5
// (bits 0 and 2) gives "2種目".
std::string GameListSummary(unsigned bits) {
  const int count = std::popcount(bits & 0x1FFu);
  if (count == 9) return "全種目";
  if (count == 0) return "なし";
  return std::to_string(count) + "種目";
}

// The nine names match the nine bits that GameListSummary counts; a further game also needs a
// wider mask and a new full count there.
const std::vector<std::string>& LeagueGameNames() {
  static const std::vector<std::string> names = {"ＰＫ",     "ハードル", "まと当て", "ゴルフ",  "かくれんぼ",
                                                 "かけっこ", "野球",     "サッカー", "三本勝負"};
  return names;
}

}  // namespace pm
