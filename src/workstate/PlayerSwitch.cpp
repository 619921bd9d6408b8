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

void PlayerSwitcher::btPlayerClick() {
  PlayerSwitchHost& h = host_;
  // 1-4.
  Call(h.stopQuestionSound);
  if (!Ask(h.dataPathAlive, true)) return;
  Call(h.checkModeWithoutSender);
  if (!Ask(h.confirmSaveEditorTest, true)) return;

  // 5-7: the player window.
  Call(h.guideStep, std::vector<int>{2}, 2);
  Call(h.guideStep, std::vector<int>{4}, 0);
  User chosen = *h.currentUser;
  std::array<int, 3> filter = h.filter ? *h.filter : std::array<int, 3>{0, 0, 0};
  const PlayerWindowResult result =
      h.showPlayerWindow ? h.showPlayerWindow(chosen, filter) : PlayerWindowResult::Cancelled;
  Call(h.guideStep, std::vector<int>{2}, 1);
  Call(h.guideStep, std::vector<int>{4}, 1);

  // 8.
  if (result == PlayerWindowResult::Cancelled) {
    Call(h.cancelled);
    return;
  }
  // 9-11.
  Call(h.leaveClockView);
  if (h.filter) *h.filter = filter;
  *h.previousUser = *h.currentUser;
  *h.currentUser = chosen;
  // 12.
  if (result == PlayerWindowResult::Left && h.playerContestState) *h.playerContestState = 2;

  // 13: the per-player state goes over only when the name changes.
  if (h.currentUser->Name != h.previousUser->Name) {
    Call(h.clearEditorDialogFileNames);
    Call(h.saveTreasureData);
    Call(h.setPlayerCaption, h.currentUser->Name);
    std::string yearName;
    if (result != PlayerWindowResult::Left && h.schoolYearNameOf)
      yearName = h.schoolYearNameOf(*h.currentUser);
    Call(h.setSchoolYearName, yearName);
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
    if (h.zenkokuRegisterPlayer) {
      const int state = h.zenkokuRegisterPlayer(*h.currentUser);
      if (h.playerContestState) *h.playerContestState = static_cast<std::uint8_t>(state);
    }
    Call(h.updateZenkokuButton);
    Call(h.repaint);
  }

  // 14.
  Call(h.resetPlayerView);
  // 15.
  if (Ask(h.testOpen, false) && Ask(h.enterSpecialTrainingFolder, false) &&
      Ask(h.openTestOutsideSelection, false))
    Call(h.closeTestWithMessage, std::string(kTrainingCloseMessage));
  // 16.
  Call(h.resetWindowTags);
  // 17.
  if (Ask(h.clockViewUp, false))
    Call(h.focusAnswerBox);
  else if (Ask(h.testOpen, false))
    Call(h.setUpModeAgain);
  else
    Call(h.closeTestAndReturn);
  // 18.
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
