#pragma once
// The working state of the main window: data paths, flags, the current and
// previous player and every settings value. A plain structure owned by
// MainWindow, so that the start-up logic that reads and changes it runs and is
// tested without the window.
#include <QColor>
#include <cstdint>
#include <string>

#include "players/User.h"
#include "settings/DataPaths.h"
#include "settings/SettingsValues.h"

namespace pm {

// Contest states of the run and of the current player.
enum class ContestStateValue : std::uint8_t { Ready = 0, Error = 1, NotTakingPart = 2 };

struct MainState {
  DataPaths Paths;
  std::string CurrentSettingsFile;  // the settings file in effect (the standard one at start)

  User CurrentUser;
  User PreviousUser;
  bool TeacherEditMode = false;
  bool ServerFlag = false;
  bool StartupFlag = false;
  bool LoadingAtStart = false;
  bool FirstShowPending = false;
  std::uint8_t ContestState = 2;
  std::uint8_t PlayerContestState = 2;

  std::uint32_t StartTick = 0;
  std::string StartDirectory;
  int OsMajorVersion = 0;
  bool NumLockAtStart = false;
  int MasterVolumeAtStart = 0;
  bool FirstRun = false;
  bool StopwatchMode = true;
  bool CheckMode = false;
  bool PracticeMode = false;
  bool Inactive = false;  // the program is not the active application
  std::string BannerText = "ぺるもらランド";
  QColor BannerColour = QColor(0xA0, 0x90, 0x90);
  std::string AboutMessage;
  int LatestVersion = 0;
  std::string KeptEditPassword;
  std::string EditorLoadedPlayerCode = "00000000000000000000";
  int GuideTask = 0;

  // The path of the test open in the main mode; empty when none.
  std::string OpenTestPath;

  // What LoadSettings read.
  InstallInfo Install;
  SettingsValues Settings;
  bool SettingsRead = false;
  // The About box's web label: the home page up to its last "/" (set on a reload).
  std::string AboutWebCaption;
  // The main window's remembered position on the news and ranking boards;
  // -1 when none. A change of the board's line count clears it.
  int BoardPosition = -1;
  // The BGM path the main window holds (the BGM controls set it).
  std::string BgmPath;
};

// "ぺるもら", with " - Server" on the server.
std::string MainCaption(const MainState& state);

}  // namespace pm
