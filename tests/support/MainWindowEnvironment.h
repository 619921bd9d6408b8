#pragma once
// The fixed PC of the main-window tests (for test programs that link the
// main window): its name, network address, clock and code suffix, and no
// fonts installed.
#include <QDate>
#include <QDateTime>
#include <QTime>
#include <string>

#include "app/LoadSettings.h"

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

}  // namespace pm::test
