#pragma once
// LoadSettings: reads the current settings file into the main window's
// state. While the main window is being created it can refuse the start
// (a newer data version on the server, no installation code on a client, a
// settings file that is missing, cannot be read or holds no settings text);
// on the server it fills in the missing installation data once and writes
// the file back.
#include <QDateTime>
#include <functional>
#include <string>

#include "app/MainState.h"
#include "neighbours/Neighbours.h"

namespace pm {

// The data version this program writes and accepts.
inline constexpr int kDataVersion = 200;

// Facts of the computer and the screen that the load takes in.
struct LoadSettingsEnvironment {
  std::function<std::string()> computerName;
  std::function<std::string()> macAddress;  // 12 hexadecimal digits
  std::function<QDateTime()> now;
  std::function<std::string()> randomCodeSuffix;  // 8 characters of 0-9, A-Z without O
  std::function<bool(const std::string&)> isFontInstalled;
  QColor windowTextColour = Qt::black;
  QColor windowColour = Qt::white;
  // Redraws the main window from the values (after a load that read them).
  std::function<void()> applySettingsToScreen;
  EditorServices* editor = nullptr;

  // The computer's own facts, the installed fonts and the MT19937 id strings.
  static LoadSettingsEnvironment System();
};

void LoadSettings(MainState& state, const LoadSettingsEnvironment& environment);

// Only the derivation of the values from a file, as LoadSettings does it
// (no refusal, nothing written, no folder made). False when the file does
// not exist.
bool ReadSettingsInto(MainState& state, const std::string& settingsFile,
                      const LoadSettingsEnvironment& environment);

// True when a font of this family is installed.
bool IsFontInstalled(const std::string& name);

}  // namespace pm
