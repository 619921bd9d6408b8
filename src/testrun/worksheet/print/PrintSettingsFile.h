#pragma once
// Each player's print settings in the shared file "設定/ぺるもらプリント印刷設定.txt"
// (scrambled data form): one comma-text line of 15 items per player, keyed
// by the player name. Both routines act only on a PC that may print.
#include <string>
#include <vector>

namespace pm {

// The print window's values that are kept per player, with their defaults.
struct PrintSettings {
  int testCopies = 0;    // 0-999
  int answerCopies = 0;  // 0-999
  bool underline = true;
  bool explanations = false;
  int fontSize = 12;      // 5-100
  int lineSpacing = 100;  // 0-500
  int gap = 0;            // 0-10
  bool deleteReturns = false;
  bool resizeByLimits = true;  // else by percentage
  int maxWidth = 400;          // 0-9999
  int maxHeight = 300;         // 0-9999
  int percent = 70;            // 10-300
  bool numbering = true;
  std::string printer;  // empty: the default printer
};

// The settings-folder prefix of the installation ("E/設定/ぺるもら") +
// "プリント印刷設定.txt".
std::string PrintSettingsFilePath(const std::string& settingsPrefix);

// The 15 items of a player's line, and back: items that are missing or not
// numbers take their defaults, numbers are held within the controls' ranges,
// a flag is on when its number is not 0.
std::string PrintSettingsLine(const std::string& name, const PrintSettings& settings);
PrintSettings PrintSettingsFromItems(const std::vector<std::string>& items);

// The first line of the name, or the defaults; nothing read unless mayPrint.
PrintSettings LoadPrintSettings(const std::string& path, const std::string& name, bool mayPrint);
// Replaces the name's first line (or appends one) under the file lock;
// false when nothing was written.
bool SavePrintSettings(const std::string& path, const std::string& name, const PrintSettings& settings,
                       bool mayPrint);

}  // namespace pm
