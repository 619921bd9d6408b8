#include "workstate/PlayerSwitch.h"

#include "workstate/OperationState.h"

namespace pm {

namespace {
template <class F, class... A>
void Call(const F& f, A&&... a) {
  if (f) f(std::forward<A>(a)...);
}
template <class F>
bool Ask(const F& f, bool fallback) {
  return f ? f() : fallback;
}
}  // namespace

void PlayerSwitcher::ChoosePlayer() {
  if (!ReadyForPlayerWindow()) return;
  User chosen;
  std::array<int, 3> filter{0, 0, 0};
  const PlayerWindowResult result = ShowPlayerWindow(chosen, filter);
  if (result == PlayerWindowResult::Cancelled) {
    Call(host_.cancelled);
    return;
  }
  TakeChosenPlayer(result, chosen, filter);
  // The per-player state goes over only when the name changes.
  if (host_.currentUser->Name != host_.previousUser->Name) ChangePlayerState(result);
  SetUpMainWindowForPlayer();
}

bool PlayerSwitcher::ReadyForPlayerWindow() {
  PlayerSwitchHost& h = host_;
  Call(h.stopQuestionSound);
  if (!Ask(h.dataPathAlive, true)) return false;
  Call(h.checkModeWithoutSender);
  return Ask(h.confirmSaveEditorTest, true);
}

PlayerWindowResult PlayerSwitcher::ShowPlayerWindow(User& chosen, std::array<int, 3>& filter) {
  PlayerSwitchHost& h = host_;
  Call(h.guideStep, std::vector<int>{2}, 2);
  Call(h.guideStep, std::vector<int>{4}, 0);
  // The window starts from the current player and the kept filters.
  chosen = *h.currentUser;
  filter = h.filter ? *h.filter : std::array<int, 3>{0, 0, 0};
  const PlayerWindowResult result =
      h.showPlayerWindow ? h.showPlayerWindow(chosen, filter) : PlayerWindowResult::Cancelled;
  Call(h.guideStep, std::vector<int>{2}, 1);
  Call(h.guideStep, std::vector<int>{4}, 1);
  return result;
}

void PlayerSwitcher::TakeChosenPlayer(PlayerWindowResult result, const User& chosen,
                                      const std::array<int, 3>& filter) {
  PlayerSwitchHost& h = host_;
  Call(h.leaveClockView);
  if (h.filter) *h.filter = filter;
  *h.previousUser = *h.currentUser;
  *h.currentUser = chosen;
  // A player who left is no longer registered for the contest.
  if (result == PlayerWindowResult::Left && h.playerContestState) *h.playerContestState = 2;
}

void PlayerSwitcher::ChangePlayerState(PlayerWindowResult result) {
  PlayerSwitchHost& h = host_;
  Call(h.clearEditorDialogFileNames);
  Call(h.saveTreasureData);
  Call(h.setPlayerCaption, h.currentUser->Name);
  std::string yearName;
  if (result != PlayerWindowResult::Left && h.schoolYearNameOf) yearName = h.schoolYearNameOf(*h.currentUser);
  Call(h.setSchoolYearName, yearName);
  // A player just registered starts the operation guide (when the settings
  // ask for it); choosing a registered player ends the guide's first task.
  if (h.guideTask) {
    if (result == PlayerWindowResult::ChosenJustRegistered && *h.guideTask == 0 &&
        Ask(h.guideOnRegistration, false)) {
      *h.guideTask = 1;
      Call(h.guideStep, std::vector<int>{1}, 1);
    } else if (result == PlayerWindowResult::Chosen && *h.guideTask == 1) {
      *h.guideTask = 0;
      Call(h.guideStep, std::vector<int>{0}, -1);
    }
  }
  Call(h.stopBgm);
  Call(h.saveOperationState, h.previousUser->Name);
  if (Ask(h.teacherEditMode, false)) Call(h.saveHistoryFiles);
  Call(h.loadOperationState, h.currentUser->Name);
  if (h.registerPlayerForContest) {
    const int state = h.registerPlayerForContest(*h.currentUser);
    if (h.playerContestState) *h.playerContestState = static_cast<std::uint8_t>(state);
  }
  Call(h.updateContestButton);
  Call(h.repaint);
}

void PlayerSwitcher::SetUpMainWindowForPlayer() {
  PlayerSwitchHost& h = host_;
  Call(h.resetPlayerView);
  // The new player's special training may hide the open test.
  if (Ask(h.testOpen, false) && Ask(h.enterSpecialTrainingFolder, false) &&
      Ask(h.openTestOutsideSelection, false))
    Call(h.closeTestWithMessage, std::string(kTrainingCloseMessage));
  Call(h.resetWindowTags);
  // The focus goes back where the player works: the clock view's answer
  // box, the open test's mode, or the test choice.
  if (Ask(h.clockViewUp, false))
    Call(h.focusAnswerBox);
  else if (Ask(h.testOpen, false))
    Call(h.setUpModeAgain);
  else
    Call(h.closeTestAndReturn);
  // Without a test (or without a player) the start prompt shows.
  if (Ask(h.testOpen, false) && h.currentUser->Name != kBlankPlayerName) return;
  if (!Ask(h.checkOrPracticeMode, false)) {
    Call(h.drawSelectPrompt);
    Call(h.updateTitleAnimation);
  }
}

void PlayerSwitcher::SwitchCurrentUser(const User& user) {
  Call(host_.setChosenUser, user);
  *host_.previousUser = *host_.currentUser;
  *host_.currentUser = user;
  Call(host_.saveTreasureData);
}

void ResetPlayerView(const ResetPlayerViewHost& host) {
  Call(host.resetRights);
  Call(host.resetBgmChooser);
  Call(host.resetRecords);
  Call(host.resetRun);
  Call(host.resetRestTime);
}

}  // namespace pm
