/*
 * Decides what a key press means without carrying anything out: a snapshot of the window's state
 * and the key go in, and a list of actions with a consumed flag comes out. DecideFormKey chooses
 * one table by the page that is open (rest time, records or main) and asks FunctionKeys when that
 * table did not consume the key, so a page can override the common meaning of a key.
 * DecideAnswerBoxKey is a separate entry for keys in the answer box and does not use those tables.
 * The tables write their result through Builder.
 */
#include "app/MainKeyMap.h"

namespace pm {
namespace {

// The modifiers make no difference. Qt reports the plus of the numeric pad and that of the main
// keys both as Key_Plus and tells them apart by the keypad modifier, so either one counts here.
bool IsPlusKey(int key, Qt::KeyboardModifiers shift) {
  // Back Space, the numeric-pad plus and the ";"/"+" key.
  if (key == Qt::Key_Backspace || key == Qt::Key_Semicolon) return true;
  if (key == Qt::Key_Plus) return true;
  (void)shift;
  return false;
}

// Collects one decision in three ways: take adds an action and consumes the key, pass adds an
// action but leaves the key unconsumed, and consume swallows the key with no action. In
// DecideFormKey an unconsumed key still goes on to FunctionKeys, so choosing between take and pass
// also decides whether a second table sees it.
struct Builder {
  KeyDecision d;
  void take(KeyAction a) {
    d.actions.push_back(a);
    d.consumed = true;
  }
  void pass(KeyAction a) { d.actions.push_back(a); }
  void consume() { d.consumed = true; }
};

// F7 and F11 mean the same on every rest-time page and are settled first; their shifted forms are
// swallowed. The other keys depend on the page shown, and what is not taken here, such as F1 to
// F6, falls through to FunctionKeys.
void RestTimeKeys(const KeyMapState& s, int key, bool shifted, Qt::KeyboardModifiers shift, Builder& b) {
  if (key == Qt::Key_F7) {
    if (shifted)
      b.consume();
    else
      b.take(KeyAction::PersonalRecords);
    return;
  }
  if (key == Qt::Key_F11) {
    if (shifted)
      b.consume();
    else
      b.take(KeyAction::RestTime);
    return;
  }
  switch (s.fruitPage) {
    // Up and Down step the ranking just while memoFruit has the focus; otherwise they stay
    // unconsumed. Control is the key that asks for that focus.
    case FruitPage::Items:
      if (key == Qt::Key_Up && s.memoFruitFocused)
        b.take(KeyAction::ItemRankingPrevious);
      else if (key == Qt::Key_Down && s.memoFruitFocused)
        b.take(KeyAction::ItemRankingNext);
      else if (IsPlusKey(key, shift))
        b.take(KeyAction::ItemRate);
      else if (key == Qt::Key_Control)
        b.take(KeyAction::FocusMemoFruit);
      else if (key == Qt::Key_Alt && s.memoSpRuleVisible)
        b.take(KeyAction::FocusMemoSpRule);
      break;
    case FruitPage::Bonus:
      if (key == Qt::Key_Up)
        b.take(KeyAction::TournamentPointsUp);
      else if (key == Qt::Key_Down)
        b.take(KeyAction::TournamentPointsDown);
      else if (IsPlusKey(key, shift))
        b.take(KeyAction::LeagueView);
      else if (key == Qt::Key_Control)
        b.take(KeyAction::LeagueGameAsk);
      else if (key == Qt::Key_Alt) {
        // Alt leads on step by step: with the points box enabled but not focused it asks for the
        // focus, and with the focus there it asks for the entry. With the box disabled it goes
        // straight to the game.
        if (!s.tournamentPointsEnabled)
          b.take(KeyAction::TournamentGame);
        else if (s.tournamentPointsFocused)
          b.take(KeyAction::TournamentEntryAsk);
        else
          b.take(KeyAction::FocusTournamentPoints);
      }
      break;
    case FruitPage::Map:
      // Just the states 0, 1 and 3 have keys; in any other state nothing is taken.
      if (s.mapState == 0) {
        if (key == Qt::Key_Alt && s.radarVisible)
          b.take(KeyAction::FocusRadar);
        else if (key == Qt::Key_Escape) {
          // In state 0 Escape is consumed even with no radar to close; in state 1 it is then left
          // unconsumed.
          if (s.radarVisible)
            b.take(KeyAction::CloseRadar);
          else
            b.consume();
        }
      } else if (s.mapState == 1) {
        // An open radar has priority in this state: it blocks the story on Control and turns Alt
        // from a map click into a move of the focus.
        if (key == Qt::Key_Control && !s.radarVisible)
          b.take(KeyAction::TripStory);
        else if (key == Qt::Key_Alt)
          b.take(s.radarVisible ? KeyAction::FocusRadar : KeyAction::MapClick);
        else if (key == Qt::Key_Escape && s.radarVisible)
          b.take(KeyAction::CloseRadar);
      } else if (s.mapState == 3) {
        if (key == Qt::Key_Control)
          b.take(KeyAction::ClickAtPointer);
        else if (key == Qt::Key_Alt && s.radarVisible)
          b.take(KeyAction::FocusRadar);
      }
      break;
    case FruitPage::Winners:
      if (key == Qt::Key_Control)
        b.take(KeyAction::WinnerTreasureSort);
      else if (key == Qt::Key_Alt)
        b.take(KeyAction::WinnerTitle);
      else if (IsPlusKey(key, shift))
        b.take(KeyAction::WinnerLists);
      break;
    case FruitPage::News:
      if (IsPlusKey(key, shift)) b.take(KeyAction::NewsTitle);
      break;
  }
}

// Shift with F3 is deliberately not taken, so that FunctionKeys can turn it into ToggleBgm. F11
// differs from the main page: here it opens the rest time, or all results with Shift.
void RecordsPageKeys(const KeyMapState& s, int key, bool shifted, Builder& b) {
  switch (key) {
    case Qt::Key_F3:
      if (!shifted) b.take(KeyAction::TeacherEditMode);
      break;
    case Qt::Key_F7:
      if (shifted)
        b.consume();
      else
        b.take(KeyAction::PersonalRecords);
      break;
    case Qt::Key_F11:
      b.take(shifted ? KeyAction::AllResults : KeyAction::RestTime);
      break;
    case Qt::Key_Control:
      b.take(KeyAction::SwitchTestPage);
      break;
    case Qt::Key_Alt:
      // On test page 0 Alt switches the graph view and Shift is ignored; on the others Alt moves
      // the focus through the ranking and Shift starts again at the first.
      if (s.testPage == 0)
        b.take(KeyAction::GraphViewToggle);
      else
        b.take(shifted ? KeyAction::RankingFocusFirst : KeyAction::RankingFocusNext);
      break;
    default:
      break;
  }
}

// Control and Escape are passed and not taken, so their actions run while the key remains
// unconsumed. Shifted F3 and F4 are left for FunctionKeys, where they mean ToggleBgm and NextBgm.
void MainPageKeys(const KeyMapState& s, int key, bool shifted, Builder& b) {
  switch (key) {
    case Qt::Key_Control:
      if (!s.memoAnsFocused) {
        // The first Control brings the focus to the answer box; with the focus there, a further
        // one cycles the media. That needs check or practice mode, or a running test clock with
        // bbSWTag at 0.
        b.pass(KeyAction::FocusAnswerBox);
      } else if ((s.checkMode || s.practiceMode || (s.bbSWTag == 0 && s.testClockRunning)) &&
                 !s.bannerRunning) {
        b.pass(KeyAction::MediaCycle);
      }
      break;
    case Qt::Key_Alt: {
      // In the clock view <Alt> only switches the clock; the test behind it
      // stays where it was.
      if (s.bbSWTag == 1) {
        b.take(KeyAction::ClockStopwatchSwitch);
        break;
      }
      // Test mode has no flag of its own: it is the absence of both check and practice mode.
      // answerMode 1 leads back to the start just in test mode, while 2 and 3 do so in any mode,
      // always with a test open and a player chosen.
      const bool testMode = !s.checkMode && !s.practiceMode;
      if (s.testOpen && s.playerChosen &&
          (s.answerMode == 2 || s.answerMode == 3 || (s.answerMode == 1 && testMode))) {
        b.take(KeyAction::BackToTestStart);
      }
      break;
    }
    case Qt::Key_Backspace:
      if (s.bbSWTag == 1) b.take(KeyAction::AlarmReset);
      break;
    case Qt::Key_Escape:
      b.pass(KeyAction::CloseViewers);
      break;
    case Qt::Key_F3:
      if (!shifted) b.take(KeyAction::TeacherEditMode);
      break;
    case Qt::Key_F4:
      if (!shifted) b.take(KeyAction::CloseMainWindow);
      break;
    case Qt::Key_F7:
      b.take(shifted ? KeyAction::DropDownQuestionCount : KeyAction::PersonalRecords);
      break;
    case Qt::Key_F8:
      if (!shifted)
        b.take(KeyAction::Contest);
      else if (s.askInOrderEnabled)
        b.take(KeyAction::ToggleContentOrder);
      else
        b.consume();
      break;
    case Qt::Key_F9:
      b.take(shifted ? KeyAction::TogglePicLock : KeyAction::ToggleCheckMode);
      break;
    case Qt::Key_F10:
      b.take(shifted ? KeyAction::ToggleNumLockBox : KeyAction::TogglePracticeMode);
      break;
    case Qt::Key_F11:
      b.take(shifted ? KeyAction::TogglePasswordKeep : KeyAction::Editor);
      break;
    case Qt::Key_F12:
      b.take(shifted ? KeyAction::BigClock : KeyAction::Print);
      break;
    default:
      break;
  }
}

// The common meanings, reached just for keys the page's table left unconsumed. Plain F4 is
// swallowed here; on the main page it never gets this far, because MainPageKeys has already taken
// it as CloseMainWindow.
void FunctionKeys(int key, bool shifted, Builder& b) {
  switch (key) {
    case Qt::Key_F1:
      b.take(shifted ? KeyAction::About : KeyAction::Help);
      break;
    case Qt::Key_F2:
      b.take(shifted ? KeyAction::BgmFolder : KeyAction::Hints);
      break;
    case Qt::Key_F3:
      b.take(shifted ? KeyAction::ToggleBgm : KeyAction::TeacherEditMode);
      break;
    case Qt::Key_F4:
      if (shifted)
        b.take(KeyAction::NextBgm);
      else
        b.consume();
      break;
    case Qt::Key_F5:
      b.take(shifted ? KeyAction::VolumeDown : KeyAction::TestChoice);
      break;
    case Qt::Key_F6:
      b.take(shifted ? KeyAction::VolumeUp : KeyAction::PlayerChoice);
      break;
    default:
      break;
  }
}

}  // namespace

// The banner's block is lifted while the editor is active or for the key release at the end of a
// test, which is why MainPageKeys still tests bannerRunning itself. restTimeShown counts just
// while the records are open.
KeyDecision DecideFormKey(const KeyMapState& s, int key, Qt::KeyboardModifiers shift) {
  Builder b;
  // While the new-record banner runs every key is left alone.
  if (s.bannerRunning && !s.editorActive && !s.endOfTestKeyUp) return b.d;
  const bool shifted = shift.testFlag(Qt::ShiftModifier);
  if (s.recordsOpen && s.restTimeShown)
    RestTimeKeys(s, key, shifted, shift, b);
  else if (s.recordsOpen)
    RecordsPageKeys(s, key, shifted, b);
  else
    MainPageKeys(s, key, shifted, b);
  // Tests the consumed flag and not the list of actions, so a key swallowed without an action does
  // not reach the common table either.
  if (!b.d.consumed) FunctionKeys(key, shifted, b);
  return b.d;
}

// Two sets of rules, chosen by whether the answer is shown in the wrong colour. In that colour a
// key such as Left does nothing but restore the normal colour; the next press then has its usual
// meaning.
KeyDecision DecideAnswerBoxKey(const KeyMapState& s, int key, Qt::KeyboardModifiers shift, bool answerEmpty,
                               bool wrongColour, bool viewerVisible) {
  Builder b;
  const bool shifted = shift.testFlag(Qt::ShiftModifier);
  const bool checkOrPractice = s.checkMode || s.practiceMode;
  if (wrongColour) {
    if (key == Qt::Key_Alt && !s.recordsOpen) b.take(KeyAction::ShowAnswer);
    // Passed, so the same key press can still edit the text. Enter and Alt leave the colour as it
    // is.
    if (key != Qt::Key_Return && key != Qt::Key_Enter && key != Qt::Key_Alt)
      b.pass(KeyAction::AnswerColourNormal);
  } else {
    // The arrows belong to the text cursor as long as there is text: with "12" in the box, Left
    // stays unconsumed, while Shift+Left goes to the previous question. An empty box needs no
    // Shift.
    const bool free = answerEmpty || shifted;
    switch (key) {
      case Qt::Key_Alt:
        if (!s.recordsOpen) b.take(viewerVisible ? KeyAction::FocusViewer : KeyAction::ShowAnswer);
        break;
      case Qt::Key_Left:
        if (checkOrPractice && free) b.take(KeyAction::PreviousQuestion);
        break;
      case Qt::Key_Right:
        if (checkOrPractice && free) b.take(KeyAction::NextQuestion);
        break;
      case Qt::Key_Up:
        if (free) b.take(KeyAction::ScrollQuestionUp);
        break;
      case Qt::Key_Down:
        if (free) b.take(KeyAction::ScrollQuestionDown);
        break;
      case Qt::Key_PageDown:
        // The range keys work whether or not the box is empty; Shift is used here to choose the
        // end of the range instead of its start.
        if (checkOrPractice) b.take(shifted ? KeyAction::RangeEndDown : KeyAction::RangeStartDown);
        break;
      case Qt::Key_PageUp:
        if (checkOrPractice) b.take(shifted ? KeyAction::RangeEndUp : KeyAction::RangeStartUp);
        break;
      default:
        break;
    }
  }
  // Stands after both branches, so in the wrong colour Num Lock yields two actions,
  // AnswerColourNormal and then NumLockOn. The key itself is not consumed.
  if (key == Qt::Key_NumLock) b.pass(KeyAction::NumLockOn);
  return b.d;
}

// The macro turns each enumerator into its own spelling, so KeyAction::RestTime gives "RestTime"
// and renaming one changes the text as well. A new action needs its line here, or it comes out as
// "?". The list also holds actions that neither decision function produces, such as
// ClockViewReset.
std::string KeyActionName(KeyAction a) {
  switch (a) {
#define PM_NAME(x)   \
  case KeyAction::x: \
    return #x
    PM_NAME(PersonalRecords);
    PM_NAME(RestTime);
    PM_NAME(ItemRankingPrevious);
    PM_NAME(ItemRankingNext);
    PM_NAME(ItemRate);
    PM_NAME(FocusMemoFruit);
    PM_NAME(FocusMemoSpRule);
    PM_NAME(TournamentPointsUp);
    PM_NAME(TournamentPointsDown);
    PM_NAME(LeagueView);
    PM_NAME(LeagueGameAsk);
    PM_NAME(LeagueGame);
    PM_NAME(TournamentEntryAsk);
    PM_NAME(TournamentEntry);
    PM_NAME(FocusTournamentPoints);
    PM_NAME(TournamentGame);
    PM_NAME(FocusRadar);
    PM_NAME(CloseRadar);
    PM_NAME(TripStory);
    PM_NAME(MapClick);
    PM_NAME(ClickAtPointer);
    PM_NAME(WinnerTreasureSort);
    PM_NAME(WinnerTitle);
    PM_NAME(WinnerLists);
    PM_NAME(NewsTitle);
    PM_NAME(TeacherEditMode);
    PM_NAME(AllResults);
    PM_NAME(SwitchTestPage);
    PM_NAME(GraphViewToggle);
    PM_NAME(RankingFocusNext);
    PM_NAME(RankingFocusFirst);
    PM_NAME(FocusAnswerBox);
    PM_NAME(MediaCycle);
    PM_NAME(ClockStopwatchSwitch);
    PM_NAME(BackToTestStart);
    PM_NAME(AlarmReset);
    PM_NAME(CloseViewers);
    PM_NAME(CloseMainWindow);
    PM_NAME(DropDownQuestionCount);
    PM_NAME(Contest);
    PM_NAME(ToggleContentOrder);
    PM_NAME(ToggleCheckMode);
    PM_NAME(TogglePicLock);
    PM_NAME(TogglePracticeMode);
    PM_NAME(ToggleNumLockBox);
    PM_NAME(Editor);
    PM_NAME(TogglePasswordKeep);
    PM_NAME(Print);
    PM_NAME(BigClock);
    PM_NAME(ClockViewReset);
    PM_NAME(Help);
    PM_NAME(About);
    PM_NAME(Hints);
    PM_NAME(BgmFolder);
    PM_NAME(ToggleBgm);
    PM_NAME(NextBgm);
    PM_NAME(TestChoice);
    PM_NAME(VolumeDown);
    PM_NAME(VolumeUp);
    PM_NAME(PlayerChoice);
    PM_NAME(ShowAnswer);
    PM_NAME(FocusViewer);
    PM_NAME(AnswerColourNormal);
    PM_NAME(PreviousQuestion);
    PM_NAME(NextQuestion);
    PM_NAME(ScrollQuestionUp);
    PM_NAME(ScrollQuestionDown);
    PM_NAME(RangeStartDown);
    PM_NAME(RangeStartUp);
    PM_NAME(RangeEndDown);
    PM_NAME(RangeEndUp);
    PM_NAME(NumLockOn);
    PM_NAME(FocusPictureViewer);
    PM_NAME(ClosePictureViewer);
    PM_NAME(FocusSoundViewer);
    PM_NAME(CloseSoundViewer);
#undef PM_NAME
  }
  return "?";
}

}  // namespace pm
