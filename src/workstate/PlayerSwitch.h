#pragma once
// Switching the current player: the player button's handler in its steps,
// SwitchCurrentUser for the contest registration, and ResetPlayerView, the
// reset of the main window's per-player working state after a change.
//
// PlayerSwitcher holds the order of the steps; what each step does to a
// window or a neighbour comes in through PlayerSwitchHost (every hook may be
// empty: that step has nothing to do yet).
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "players/User.h"

namespace pm {

// Results of the player window (PlayerWindow).
enum class PlayerWindowResult { Chosen = 1, Cancelled = 2, ChosenJustRegistered = 6, Left = 7 };

struct PlayerSwitchHost {
  User* currentUser = nullptr;
  User* previousUser = nullptr;
  std::uint8_t* playerContestState = nullptr;
  int* guideTask = nullptr;
  std::array<int, 3>* filter = nullptr;  // school year, class, reading row kept from the player window

  // Before the player window.
  std::function<void()> stopQuestionSound;
  std::function<bool()> dataPathAlive;
  std::function<void()> checkModeWithoutSender;
  // The editor's test: false when the user cancelled the save question.
  std::function<bool()> confirmSaveEditorTest;
  // The player window prepared for full use and shown modally; gives
  // its result, its chosen player and its three filter indexes.
  std::function<PlayerWindowResult(User& chosen, std::array<int, 3>& filter)> showPlayerWindow;
  std::function<void(const std::vector<int>& tasks, int step)> guideStep;
  // After Cancel.
  std::function<void()> cancelled;
  // A player was chosen: the big clock view is left; without a test the focus goes to the
  // test-choice button.
  std::function<void()> leaveClockView;
  // A player of another name: the per-player state goes over.
  std::function<void()> clearEditorDialogFileNames;
  std::function<void()> saveTreasureData;  // when trip data is loaded
  std::function<void(const std::string& name)> setPlayerCaption;
  std::function<void(const std::string& yearName)> setSchoolYearName;
  std::function<std::string(const User& user)> schoolYearNameOf;
  std::function<bool()> guideOnRegistration;  // "登録時の操作案内表示"
  std::function<void()> stopBgm;              // a playing BGM stopped, closed and forgotten
  std::function<void(const std::string& name)> saveOperationState;
  std::function<bool()> teacherEditMode;
  std::function<void()> saveHistoryFiles;
  std::function<void(const std::string& name)> loadOperationState;
  std::function<int(const User& user)> registerPlayerForContest;  // check mode 2
  std::function<void()> updateContestButton;
  std::function<void()> repaint;
  // Then, for any choice: the main window's per-player view reset.
  std::function<void()> resetPlayerView;
  // The test selection shows the new player's special-training folder
  // (true) and the open test is not inside what it now shows.
  std::function<bool()> testOpen;
  std::function<bool()> enterSpecialTrainingFolder;
  std::function<bool()> openTestOutsideSelection;
  std::function<void(const std::string& message)> closeTestWithMessage;
  std::function<void()> resetWindowTags;
  // Where the focus goes, and the start prompt without a test.
  std::function<bool()> clockViewUp;
  std::function<void()> focusAnswerBox;
  std::function<void()> setUpModeAgain;
  std::function<void()> closeTestAndReturn;
  std::function<bool()> checkOrPracticeMode;
  std::function<void()> drawSelectPrompt;
  std::function<void()> updateTitleAnimation;
  // SwitchCurrentUser: the player window's ChosenUser.
  std::function<void(const User& user)> setChosenUser;
};

// The parts of ResetPlayerView, in order.
struct ResetPlayerViewHost {
  std::function<void()> resetRights;      // no teacher edit mode, student glyph, nothing kept
  std::function<void()> resetBgmChooser;  // the chooser sets up its drives again at its next showing
  std::function<void()> resetRecords;     // the record graph emptied, the records panel closed
  std::function<void()> resetRun;         // position 0, run list rebuilt, answer box emptied
  std::function<void()> resetRestTime;    // item page, caches, file ages, trip data
};

class PlayerSwitcher {
 public:
  explicit PlayerSwitcher(PlayerSwitchHost host) : host_(std::move(host)) {}
  PlayerSwitchHost& Host() { return host_; }

  // The player button: the player window shown, and the chosen player made
  // the current one.
  void ChoosePlayer();
  // The record becomes the current player; the old one the previous.
  void SwitchCurrentUser(const User& user);

 private:
  // The steps of ChoosePlayer.
  bool ReadyForPlayerWindow();
  PlayerWindowResult ShowPlayerWindow(User& chosen, std::array<int, 3>& filter);
  void TakeChosenPlayer(PlayerWindowResult result, const User& chosen, const std::array<int, 3>& filter);
  void ChangePlayerState(PlayerWindowResult result);
  void SetUpMainWindowForPlayer();
  PlayerSwitchHost host_;
};

void ResetPlayerView(const ResetPlayerViewHost& host);

inline constexpr const char* kTrainingCloseMessage =
    "選択したプレイヤーの学年に特訓テストが設定されているので，\r\n現在開いているテストを閉じます。";

}  // namespace pm
