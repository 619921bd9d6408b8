#pragma once
// What the contest needs of the main window and its neighbours, passed in as
// functions so that the contest runs (and is tested) without the main
// window. Empty functions stand for "nothing there": no player, no test, the
// sounds silent, the record routines of the games and the trip absent.
#include <QDateTime>
#include <QImage>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/services/WebPages.h"
#include "players/User.h"
#include "settings/SettingsValues.h"

class QKeyEvent;
class QWidget;

namespace pm {

// The current test of the main window as a test record names it.
struct ContestTestInfo {
  std::string path;       // the test file
  std::string code;       // its 40-character test code
  int questionCount = 0;  // questions of the run
};

// The records the contest's answers bring back: the game statistics and the
// trip. The stand-in ignores them.
class ContestRecordServices {
 public:
  virtual ~ContestRecordServices() = default;
  // The data part of a games answer (kind 4).
  virtual void SaveLocalGameRanking(const std::string& /*data*/) {}
  // The data part of a treasure answer (kind 5).
  virtual void SyncTreasureWithContest(const std::string& /*data*/) {}
};

struct ContestHost {
  std::function<const SettingsValues&()> settings;
  std::function<std::string()> installCode;  // "コード" of "ぺるもら情報"
  std::function<std::string()> macAddress;   // 12 hexadecimal digits
  std::function<User()> currentUser;
  // The main window's contest state and player flag (0 ready, 1 refused, 2 not checked).
  std::function<std::uint8_t&()> contestState;
  std::function<std::uint8_t&()> playerFlag;
  std::function<std::string()> contestFolder;  // ".../休み時間/全国大会"
  std::function<ContestTestInfo()> currentTest;
  std::function<QDateTime()> now;
  // The internet test; empty: the service's host on loopback counts as
  // online, anything else asks the system.
  std::function<bool()> online;
  // The settings window's participation caption "11." + "全国大会に参加する".
  std::function<std::string()> participationCaption;
  std::function<void()> playChanceSound;
  // A socket error of a games record stops the result window's timer, one of
  // a treasure record the dig animation.
  std::function<void()> stopGameResultTimer;
  std::function<void()> stopDigTimer;
  std::function<void()> clearPendingTreasure;
  // The contest's settings line of an installation check.
  std::function<void(const std::string& data)> applyContestSettings;
  std::shared_ptr<ContestRecordServices> records = std::make_shared<ContestRecordServices>();
  // Key-ups of the contest windows go to the main window.
  std::function<void(QKeyEvent*)> mainKeyUp;
  std::function<QWidget*()> mainWindow;

  // What the contest window uses besides: the program folder's "設定" (the
  // user file), the player switch, the browser, the main window's font,
  // background picture and character frames, the operation guide's reports,
  // the help page, and the glyph update of the main window's contest buttons.
  std::function<std::string()> settingsFolder;
  std::function<void(const User&)> switchCurrentUser;
  std::function<void(const WebPageRequest&)> openWebPage;
  std::function<std::string()> fontName;
  std::function<QImage()> background;
  std::function<std::vector<QImage>()> characterFrames;
  std::function<void(int step)> guideStep;  // the contest task (event bits 0x10000)
  std::function<void(const std::string& window)> showHelp;
  std::function<void()> updateContestButtons;
};

}  // namespace pm
