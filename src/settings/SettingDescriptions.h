#pragma once
// Every setting of the settings file, described once: its section and key,
// the value the program takes when the key is missing, the page and the
// control of the settings window that show it, its help line, its line in
// the initial settings file, and the value of SettingsValues it fills.
//
// Made from this one list: the reading of the main window's values
// (ReadSettingsValues and the defaults of SettingsValues), the settings
// window's loading and saving of its controls (settings/window
// SettingsForm.h), the keys every settings file holds
// (EveryWrittenSettingsKey) and the initial settings file
// (InitialSettingsText, kept in resources/initial-settings/).
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "settings/IniText.h"
#include "settings/SettingsValues.h"

namespace pm {

// How the settings window shows a key, and how its value is read and written.
enum class FormControlKind {
  Check,              // flag
  CheckField,         // flag as one field of a comma list ("1"/"0", read: not 0)
  List,               // item index
  Edit,               // text
  Number,             // text written as an integer
  ParticipationCode,  // shown in groups of four, written without "-"
  Mail,               // text read only from the standard file
  BackColour,         // colour text; the background of other colour edits
  TextColour,         // colour text of a text on a background edit
  AnswerBoxColour,
  BannerColour,      // colour text or empty (empty: the banner is a picture)
  Baseline,          // the three radio buttons of "画像文字のベースライン"
  SoundBit,          // one mode bit of a sound bit set
  GameList,          // the game check list, bit i for item i
  AbbreviationMemo,  // section "テスト省略語句", one key line a line
  ToolList,          // section "外部ツール"
  NoControl,         // a key the window does not show
};

// The page of the settings window a control is on.
enum class SettingsPage {
  None,           // not shown
  Other,          // " その他 "
  RestTime,       // " 休み時間 "
  EditMode,       // " 編集モード "
  Question,       // " 問題表示 "
  MainScreen,     // " メイン画面 "
  MainCharacter,  // " メインキャラ "
  Judging,        // " テスト判定 "
};

// The value of SettingsValues a key (or one field of its comma list) is read
// into as it is, with the key's default.
using SettingsValueField = std::variant<std::monostate, bool SettingsValues::*, int SettingsValues::*,
                                        std::uint16_t SettingsValues::*, std::string SettingsValues::*>;

// Where a key stands in the initial settings file.
enum class InitialLine {
  Default,  // written with its default (the colour default of a colour)
  Value,    // written with initialValue
  Absent,   // not in the initial file
};

struct SettingDescription {
  const char* control = "";  // object name of the window's control ("" for none)
  FormControlKind kind = FormControlKind::NoControl;
  const char* section = "";
  const char* key = "";
  int field = -1;                       // field of a comma list, -1 for the whole value
  const char* fileDefault = "";         // the key's default ("" also for none)
  const char* windowDefault = nullptr;  // the window's own default where it differs
  // Colour edits: the default colour as a colour text, or "" for the system
  // colour named by systemColour. SoundBit: the bit. Baseline: unused.
  const char* colourDefault = "";
  int systemColour = 0;         // 1 window text, 2 window
  const char* background = "";  // TextColour: the background edit
  int bit = 0;
  SettingsPage page = SettingsPage::None;
  // The help line of the control; nullptr where the window composes it from
  // other controls' captions. A colour input's line ends with the sentence
  // every colour input shares (added by the window).
  const char* help = nullptr;
  InitialLine initial = InitialLine::Default;
  const char* initialValue = "";  // InitialLine::Value
  // While the contest is taken part in, read from section "zアイテム"
  // instead (the window always shows and writes "アイテム").
  bool contestSection = false;
  SettingsValueField value;  // filled as read; monostate where derived
};

// Every setting in the order the window writes the keys: pages "その他",
// "休み時間", "編集モード", "問題表示", "メイン画面", "メインキャラ",
// "テスト判定", the two sections written anew, then the keys no control
// shows.
const std::vector<SettingDescription>& SettingDescriptions();

// The description of a key (its first row when the key is a comma list);
// throws std::out_of_range for a key not described.
const SettingDescription& DescriptionOf(std::string_view section, std::string_view key);

// The initial settings file a new program folder starts with, as UTF-8 text
// with "\n" line ends: every described key but the Absent ones, section by
// section in table order, each comma list once.
std::string InitialSettingsText();

// Reads the value a description fills (if any) from `section` of the text,
// with the description's default.
void ReadDescribedValue(const IniText& ini, const SettingDescription& description, const char* section,
                        SettingsValues& values);
// Sets every value the table fills to its key's default (SettingsValues()).
void SetDescribedDefaults(SettingsValues& values);

}  // namespace pm
