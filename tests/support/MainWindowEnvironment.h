#pragma once
// The fixed PC of the main-window tests (for test programs that link the
// main window): its name, network address, clock and code suffix, and no
// fonts installed; and the settings file of an installed program folder.
#include <QDate>
#include <QDateTime>
#include <QTime>
#include <string>

#include "app/LoadSettings.h"
#include "foundation/datastore/DataFileStore.h"
#include "foundation/text/Cp932.h"
#include "settings/SettingsFile.h"
#include "settings/window/SettingsForm.h"

namespace pm::test {

inline LoadSettingsEnvironment FixedTestEnvironment() {
  LoadSettingsEnvironment env;
  env.computerName = [] { return std::string("TESTPC"); };
  env.macAddress = [] { return std::string("0011223344AA"); };
  env.now = [] { return QDateTime(QDate(2026, 12, 14), QTime(10, 20, 30)); };
  env.randomCodeSuffix = [] { return std::string("ABCDEFGH"); };
  env.isFontInstalled = [](const std::string&) { return false; };
  return env;
}

// A settings text (UTF-8, lines ending CR LF) completed to a whole settings
// file (AddMissingWrittenKeys): a test names only the keys it is about, and
// the program reads the rest as it would without them.
inline IniText WholeSettings(const std::string& text) {
  IniText ini = IniText::FromBytes(Utf8ToCp932(text));
  AddMissingWrittenKeys(ini);
  return ini;
}

// The settings file of an installed program folder (its install keys, the
// keys every settings file holds at their defaults), which is also the
// folder's data marker. "設定/環境設定" must exist.
inline void WriteInstalledSettings(const std::string& programFolder) {
  const std::string settings = programFolder + "/設定/環境設定/ぺるもら環境設定.now";
  DataStore().DataMarkerPath = settings;
  DataStore().MarkerCheckOff = true;
  WriteSettingsFile(
      settings,
      WholeSettings(
          "[編集モード]\r\n先生用編集パスワード=\r\n[ぺるもら情報]\r\nコード=251201123000ABCDEFGH\r\nバージョン=200\r\n"));
  DataStore().MarkerCheckOff = false;
}

}  // namespace pm::test
