#pragma once
// What the settings window needs of the main window and of the subsystems
// around it, passed in so that this library does not depend on the shell.
// Every member may be left empty; the window then does without it.
#include <QColor>
#include <QDate>
#include <QRect>
#include <functional>
#include <string>

#include "settings/contestcode/ContestEntryRequest.h"

class QKeyEvent;

namespace pm {

struct SettingsWindowHost {
  std::string programFolder;
  std::string standardSettingsFile;  // ".../設定/環境設定/ぺるもら環境設定.now"
  std::string settingsFolder;        // ".../設定" (the class-name list lies there)
  std::string picturesSoundsFolder;  // with a trailing "/"
  std::string testsFolder;           // without one
  std::string mapFilesFolder;        // without one
  std::string restTimeFolder;        // with a trailing "/"

  // The main window's settings file in effect, read and set.
  std::function<std::string()> currentSettingsFile;
  std::function<void(const std::string&)> setCurrentSettingsFile;
  std::function<bool()> teacherEditMode;
  std::function<bool()> serverFlag;
  std::function<QDate()> today;
  // The system colours as the settings load takes them.
  QColor windowTextColour = Qt::black;
  QColor windowColour = Qt::white;

  // The folders in effect that the pickers start in.
  std::function<std::string()> bgmFolder;
  std::function<std::string()> studentFolder;
  std::function<std::string()> talkFolder;
  // The editor's shared dialog handlers: the setting "フォルダ作成ボタン使用可能"
  // for the dialogs' switches, and what follows every dialog's close (the
  // open test checked, the status bar refreshed).
  std::function<bool()> folderCreateAllowed;
  std::function<void()> dialogClosed;
  // The height of the main window's clock picture (the stopwatch font must
  // fit it).
  int clockPictureHeight = 100;

  // The main window's frame and its status bar's height (for centring).
  std::function<QRect()> mainGeometry;
  std::function<int()> mainStatusBarHeight;
  // Key releases go on to the main window.
  std::function<void(QKeyEvent*)> mainKeyUp;
  // The operation guide: the running task and a step report.
  std::function<int()> guideTask;
  std::function<void(int step)> welcomeGuideStep;
  // <F1> on a page: the help page of that page's object name.
  std::function<void(const std::string& page)> showHelp;
  // The player window reloads its school list after the class-name list changed.
  std::function<void()> reloadSchoolList;
  // What the participation-code request sends: the web service, the
  // installation's version and code, the code in effect, the contest state.
  std::function<MousikomiValues()> mousikomiValues;

  // --- what the OK carries out
  // The main window reads its settings file again and applies it.
  std::function<void()> loadSettings;
  // The main window's contest data: participation, code without "-", mail.
  std::function<void(bool participation, const std::string& code, const std::string& mail)> setContestData;
  // Rest-time rewards: the league season closes and the first standings view
  // is rebuilt.
  std::function<void()> closeLeagueSeason;
  std::function<void()> showLeagueStandings;
  // The contest player check for the current player with a check mode; its
  // result is stored by the host as the contest state of that mode.
  std::function<void(int checkMode)> zenkokuRegisterPlayer;
  std::function<void()> updateZenkokuButton;
};

}  // namespace pm
