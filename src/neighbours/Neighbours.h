#pragma once
// What the main window's start-up calls in the subsystems above the shell,
// one narrow interface each. Every operation has a stand-in (the default
// implementation) that does nothing harmful, so the program starts before
// those subsystems exist; a subsystem replaces its stand-in by handing its
// own implementation to MainWindow (StartOptions::neighbours), and the caller
// does not change.
//
// Only the operations the start-up and the settings load call are here; the
// rest of each subsystem's services join when their callers are built.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "foundation/services/WebPages.h"
#include "players/User.h"
#include "testrun/RestTimeRewards.h"

namespace pm {

// Test mark-up and calculation (question display).
class MarkupServices {
 public:
  virtual ~MarkupServices() = default;
  // Clears the question index labels (called with -1, -1 when no test is open).
  virtual void ShowQuestionIndex(int /*index*/, int /*pass*/) {}
};

// Test runs, records and printing.
class TestRunServices {
 public:
  enum class ModeButton { Check, Practice };
  virtual ~TestRunServices() = default;
  // Draws the caption of a mode button lit or unlit.
  virtual void DrawModeButtonCaption(ModeButton /*button*/, bool /*lit*/) {}
  // Puts the list's values into random order with the simple generator:
  // each draw takes a random remaining entry and moves the last remaining
  // entry into its place.
  virtual void ShuffleDataList(std::vector<int>& list);
  // The test selection forgets the main mode's test (no message).
  virtual void ClearMainTest() {}
  // The test selection refreshes its folder tree at its next showing.
  virtual void MarkFolderTreeRefresh() {}
};

// Test editor.
class EditorServices {
 public:
  virtual ~EditorServices() = default;
  // Takes the default web browser's icon for the editor's web-site menu item.
  virtual void LoadBrowserMenuIcon() {}
  // The path of the test open in the editor; empty when none.
  virtual std::string EditedFilePath() { return editedFilePath ? editedFilePath() : std::string(); }
  // True when the editor is the active window.
  virtual bool IsActiveWindow() { return isActiveWindow && isActiveWindow(); }
  // The editor closes its test and shows its empty state.
  virtual void ClearEditedTest() {
    if (clearEditedTest) clearEditedTest();
  }
  // The edit button opens the editor modally. Without the editor window,
  // the stand-in opens only what a teacher reaches from it: the settings
  // window.
  virtual void OpenEditor(bool teacherEditMode) {
    if (openEditor) return openEditor(teacherEditMode);
    if (teacherEditMode && showSettingsWindow) showSettingsWindow();
  }

  // The editor window's own operations, set when it is made at start-up
  // (app/EditorLink); the stand-ins above answer while they are empty.
  std::function<void(bool teacherEditMode)> openEditor;
  std::function<std::string()> editedFilePath;
  std::function<bool()> isActiveWindow;
  std::function<void()> clearEditedTest;

  // The editor's settings command: shows the settings window modally and
  // returns its result (1 after a completed OK, 2 otherwise). The main
  // window sets it when the settings window is made.
  std::function<int()> showSettingsWindow;
};

// Rest-time rewards.
class RewardServices {
 public:
  virtual ~RewardServices() = default;
  // Draws one frame of the title animation.
  virtual void UpdateTitleAnimation() {}
  // Ends the current league season (the settings window's "新しく始める").
  virtual void CloseLeagueSeason() {}
  // Rebuilds the league standings of a view (0 = the first); the result is
  // the view's state byte.
  virtual std::uint8_t ShowLeagueStandings(int /*view*/, int /*value*/) { return 0; }
  // The news title's click (`imNewsTitleClick`, also the key map's NewsTitle).
  virtual void NewsTitleClick() {}
  // The rewards' share of a player change: the remembered item-file ages,
  // the news cache and the news title's tag.
  virtual void ResetForPlayer() {}
  // The rest-time button `bbYasumijikan` (also the key map's RestTime).
  virtual void RestTimeClick() {}
  // The roulette chance after the key that ended a run (the answer box's
  // key release while the chance is pending).
  virtual void RunRouletteChance() {}
  // The items page's page buttons and its "確率" label (also the key map's
  // ItemRankingPrevious, ItemRankingNext and ItemRate).
  virtual void ItemRankingStep(int /*step*/) {}
  virtual void ItemRateClick() {}
  // The bonus-games page's "順位表" (`bbLgGameDataClick`): the league table
  // window of the game results.
  virtual void ShowGameData() {}
  // A game result was written to the game record file: the league table
  // opened next shows that game (`ShowAfterGame`).
  virtual void MarkGameDataAfterGame() {}
};

// Parcels and web exchange.
class ExchangeServices {
 public:
  virtual ~ExchangeServices() = default;
  // The contest player check; the pair starts as (2, 0) and stays so while
  // the contest cannot be reached. first: 0 ready, 1 error, 2 not taking part.
  virtual std::pair<int, int> RegisterContestPlayer(const User& /*user*/, int /*checkMode*/) {
    return {2, 0};
  }
  // Sets the contest button's picture.
  virtual void UpdateContestButton() {}
  // Queues and sends a contest record; kind 2 is the test division (the
  // clock text followed by the record counts).
  virtual void SendContestRecord(int /*kind*/, const std::string& /*text*/) {}
  // True when the contest can be used now; the messages of its two refusals
  // when `message` is set. contestParticipation is the setting "全国大会参加".
  virtual bool CheckContestAvailable(bool contestRequired, bool message, bool contestParticipation);
  // The built-in browser window, shown modally. The stand-in opens the page
  // in the system browser instead.
  virtual void ShowBrowser(const WebPageRequest& request);
  // The test feedback window "テストの感想" for the open test, shown modally
  // with the main window's font (the records panel's "テスト感想" button).
  // Nothing until the feedback window is built.
  virtual void ShowTestFeedback(const std::string& /*fontName*/, const std::string& /*testFileName*/) {}

  // The setting "ホームページ" (the main window sets it): a service on this
  // machine needs no internet connection.
  std::function<std::string()> serviceHomePage;
};

// The advertisement frames beside the records view and the banner of the
// clock strip (app/AdsLink.h).
class AdServices {
 public:
  virtual ~AdServices() = default;
  // The settings were loaded: the list and pictures fetched again, the frames
  // of the page in front shown, the banner timer started or stopped.
  virtual void SettingsLoaded() {}
  // The records page in front changed: its frames.
  virtual void ShowFramesForPage() {}
  // The banner timer `tmCM` runs when advertisements are on, the banner is
  // shown and no run is active (answer mode 0); else it stops.
  virtual void UpdateBannerTimer() {}
  virtual void StopBannerTimer() {}
  // One step of the banner (or the item row) drawn into the clock strip now.
  virtual void DrawBannerOnce() {}
};

// The operation guide: reports of the steps the pupil took.
class GuideServices {
 public:
  virtual ~GuideServices() = default;
  // A step of a guide task was done: `task` holds the task bits (bit n for
  // task n, bit 0 ends the guide); step 0 hides the markers, -1 ends.
  virtual void WelcomeGuideStep(int /*task*/, int /*step*/) {}
  // The form with a third argument (a redraw flag) that some windows pass.
  void WelcomeGuideStep(int task, int step, int /*redraw*/) { WelcomeGuideStep(task, step); }
  // The guide button `bbBeginner` (ends a running task).
  virtual void bbBeginnerClick() {}
  // The welcome state of the guide (the opening frame shows its welcome box).
  virtual bool WelcomeState() { return false; }
};

// World-trip treasure hunt: what the shell, the key map and the player change
// call. The stand-in has no trip: nothing is pending and nothing is shown.
class TreasureHuntServices {
 public:
  virtual ~TreasureHuntServices() = default;
  // True while a trip record of the current player is loaded (the close, the
  // player button and the teacher's data editor then call SaveTreasureData).
  virtual bool TripRecordLoaded() { return false; }
  // Writes the current player's trip line when it changed.
  virtual void SaveTreasureData() {}
  // The forced end of a running dig chance (the check button, the records
  // panel's close, the rest-time button).
  virtual void EndExcavationChance() {}
  // Settles the dig in progress (the close, while the map page digs).
  virtual void FindTreasure() {}
  // The trip's part of a player change (ages, loaded flags, the walk).
  virtual void ResetPlayerState() {}
  // The world-trip map's state byte (0 walking, 1 at a place, 2 ready to
  // walk, 3 digging) and the current place.
  virtual int MapState() { return 0; }
  virtual int CurrentPlace() { return 0; }
  // The story of a place; false when nothing was shown.
  virtual bool ShowTripStory(int /*place*/) { return false; }
  // A click on the map (with the main window as sender: x = y = 0).
  virtual void MapClick(int /*x*/, int /*y*/) {}
  // A dig click at the keyboard's dig position (<Ctrl> while digging).
  virtual void ClickAtPointer() {}
  // The radar window: shown, focused, closed.
  virtual bool RadarVisible() { return false; }
  virtual void FocusRadar() {}
  virtual void CloseRadar() {}
  // The treasure ranking's sort button.
  virtual void btWinnerTreClick() {}
  // The treasure ranking of the winners page (`ShowTreasureRanking`): step 0
  // redraws, -1 and +1 page. The stand-in leaves the list as it is.
  virtual void ShowTreasureRanking(int /*step*/) {}
};

// The rest-time rewards as a run sees them: the stand-in with the simple
// generator's draws.
std::shared_ptr<RestTimeRewards> MakeRunRewardsStandIn();

struct Neighbours {
  std::shared_ptr<MarkupServices> markup = std::make_shared<MarkupServices>();
  std::shared_ptr<TestRunServices> testRun = std::make_shared<TestRunServices>();
  std::shared_ptr<EditorServices> editor = std::make_shared<EditorServices>();
  std::shared_ptr<RewardServices> rewards = std::make_shared<RewardServices>();
  std::shared_ptr<ExchangeServices> exchange = std::make_shared<ExchangeServices>();
  std::shared_ptr<GuideServices> guide = std::make_shared<GuideServices>();
  std::shared_ptr<TreasureHuntServices> treasure = std::make_shared<TreasureHuntServices>();
  std::shared_ptr<AdServices> ads = std::make_shared<AdServices>();
  std::shared_ptr<RestTimeRewards> runRewards = MakeRunRewardsStandIn();
};

}  // namespace pm
