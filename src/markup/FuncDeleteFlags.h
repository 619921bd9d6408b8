#pragma once
// The function-mark deletion settings: 60 flags that tell the eraser which
// marks to remove (★ 0-24), whether the answer bracket holding such a mark
// goes too (☆ 25-49, the ★ index + 25), which marks leave their content or
// value behind (50-57), and the scope of the editor's deletion command
// (58-59). Written as a settings text of four numbers (★ mask, ☆ mask,
// option mask, scope) and kept with the named settings in
// "<prefix>機能文字削除設定.txt".
#include <array>
#include <string>
#include <vector>

namespace pm {

using FunctionMarkEraseFlags = std::array<bool, 60>;

enum DeleteFlag : int {
  dfMarkUnordered = 0,
  dfMarkReorder = 1,
  dfMarkHint = 2,
  dfMarkRequired = 3,
  dfMarkSubscript = 4,
  dfMarkAlternative = 5,
  dfMarkTyping = 6,
  dfMarkChoice = 7,
  dfMarkFurigana = 8,
  dfMarkCal = 9,
  dfMarkBirthday = 10,
  dfMarkString = 11,
  dfMarkNow = 12,
  dfMarkAge = 13,
  dfMarkPic = 15,
  dfMarkWeb = 16,
  dfMarkCapsFixed = 17,
  dfMarkPicChar = 18,
  dfMarkSuperscript = 19,
  dfMarkRnd = 20,
  dfMarkSnd = 21,
  dfMarkRet = 22,
  dfMarkExplain = 23,
  dfMarkMemorize = 24,
  dfBracketUnordered = 25,
  dfBracketReorder = 26,
  dfBracketHint = 27,
  dfBracketRequired = 28,
  dfBracketSubscript = 29,
  dfBracketAlternative = 30,
  dfBracketChoice = 32,
  dfBracketFurigana = 33,
  dfBracketCal = 34,
  dfBracketBirthday = 35,
  dfBracketString = 36,
  dfBracketNow = 37,
  dfBracketAge = 38,
  dfBracketPlain = 39,
  dfBracketWeb = 41,
  dfBracketCapsFixed = 42,  // kept and encoded; the eraser reads no such flag
  dfBracketSuperscript = 44,
  dfBracketRnd = 45,
  dfKeepAlternativeInParens = 50,
  dfKeepFuriganaInParens = 51,
  dfKeepCalResult = 52,
  dfConvertBirthday = 53,
  dfConvertString = 54,
  dfConvertNow = 55,
  dfConvertAge = 56,
  dfKeepRndResult = 57,
  dfWholeText = 58,
  dfIgnoreAtCaret = 59,
};

// One row of the settings dialog: a mark with its ★ box, its option box and
// its ☆ box (a box name of nullptr: the row has none) and their factory
// states. Rows are in page order.
struct DeleteRow {
  const char* caption;
  int page;  // 1 or 2
  int markFlag;
  const char* markBox;
  bool markFactory;
  int optionFlag;  // -1 for none
  const char* optionBox;
  const char* optionCaption;
  bool optionFactory;
  int bracketFlag;
  const char* bracketBox;
  bool bracketFactory;
};
const std::vector<DeleteRow>& DeleteRows();

// The flags of the factory states (whole-text scope off, ignore-at-caret on).
FunctionMarkEraseFlags FactoryDeleteFlags();
// "-1," and the settings text of the factory states.
std::string FactoryDeleteSettings();

// The four numbers of a flag set, joined by ",".
std::string EncodeDeleteSettings(const FunctionMarkEraseFlags& flags);
// Fields 1-3 of a comma text (field 0, the name, skipped) as the three masks,
// field 4 as the scope; a mask that is no number reads as 0, a scope that is
// missing or no number as 2. Every flag is set from the bits.
void DecodeDeleteSettings(const std::string& text, FunctionMarkEraseFlags& flags);

// The settings file as the program reads it at start and writes it at its
// end: line 1 the selected list index and the current settings, then the
// named settings ("name,numbers").
struct FuncDeleteSettingsFile {
  std::string path;
  std::vector<std::string> list;  // the named settings
  int selected = -1;              // -1 for none
  // What was read at start (empty: no file or an empty one).
  std::string textAtStart;

  // Reads the file: true when it held at least one line, and then `current`
  // is decoded from line 1; otherwise `current` is left alone.
  bool Load(const std::string& filePath, FunctionMarkEraseFlags& current);
  // The text the program end writes.
  std::string TextToSave(const FunctionMarkEraseFlags& current) const;
  // Writes the file at program end, but only when there was no file (or an
  // empty one) at start or the text has changed since, so that a PC that
  // changed nothing leaves alone what another PC saved meanwhile. False when
  // the write failed.
  bool SaveAtEnd(const FunctionMarkEraseFlags& current) const;
};

}  // namespace pm
