#pragma once
// The settings window's pages as plain values, and LoadSettingsForm /
// SaveSettingsForm between them and a settings file.
//
// One table (SettingsFormTable, the settings with a control of the table of
// setting descriptions) names every control that shows a key: its kind,
// section, key, field of a comma list and defaults, in the order in which
// the keys are written. The window copies its controls into a
// PageValues map and back, so the file logic runs and is tested without it.
//
// Values by control kind: a check or radio button "1"/"0", a list its item
// index, the game check list its bit set, an edit its text, the two memo
// sections and the tool list their lines joined by "\n".
#include <QColor>
#include <QDate>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "settings/SettingDescriptions.h"

namespace pm {

class IniText;

using PageValues = std::map<std::string, std::string>;

// Each control that shows a key is described in the table of setting
// descriptions (settings/SettingDescriptions.h).
using FormControlEntry = SettingDescription;

// The descriptions of the settings that a control shows, in write order:
// pages "その他", "休み時間", "編集モード", "問題表示", "メイン画面",
// "メインキャラ", "テスト判定", then the two sections written anew.
const std::vector<FormControlEntry>& SettingsFormTable();
const FormControlEntry* FindFormControl(std::string_view control);

// Adds each key every settings file holds (EveryWrittenSettingsKey) that the
// text lacks, at the end of its section, with the value the program takes
// when the key is missing; so the program reads the text as before, from a
// whole settings file. For the scratch program folders of the tools.
void AddMissingWrittenKeys(IniText& ini);

// The three radio buttons of the baseline: "rb1_1", "rb1_2", "rb1_3".
extern const char* const kBaselineRadios[3];

struct SettingsFormContext {
  QDate today;
  QColor windowTextColour = Qt::black;
  QColor windowColour = Qt::white;
  // The contest box as it was when the window was shown (the contest step).
  bool zenkokuAtShow = false;
};

// The default colour of a colour edit.
QColor DefaultColourOf(const FormControlEntry& entry, const SettingsFormContext& context);

// True for a file of the extension ".now" (any case): mail and participation
// code are read only from it.
bool IsStandardSettingsName(const std::string& path);

// Fills the values from the file. False (values unchanged) when the file does
// not exist.
bool LoadSettingsForm(PageValues& values, const std::string& path, const SettingsFormContext& context);

// Number controls whose text is not a whole number, in table order.
std::vector<std::string> InvalidNumberControls(const PageValues& values);

// The message of a text that is not a whole number / not a date.
std::string IntegerConversionMessage(const std::string& text);
std::string DateConversionMessage(const std::string& text);

enum class SaveFormResult { Written, InvalidNumber, AccessFailed };
struct SaveFormOutcome {
  SaveFormResult result = SaveFormResult::AccessFailed;
  std::string invalidControl;  // InvalidNumber: the first such control
};
// Writes the values into the file under the lock stack; a missing file is
// made. The contest step may change edP_1, edP_2, cbLimitP and cbP in
// `values` (on screen only). A number control without a whole number stops
// it before anything is written; the caller shows the message (after the
// lock is released).
SaveFormOutcome SaveSettingsFormValues(PageValues& values, const std::string& path,
                                       const SettingsFormContext& context);

// The summary of the game list: "全種目", "なし" or "%d種目".
std::string GameListSummary(unsigned bits);
// The names of the nine games, item 0 first.
const std::vector<std::string>& LeagueGameNames();

}  // namespace pm
