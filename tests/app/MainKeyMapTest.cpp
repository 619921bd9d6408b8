/*
 * Checks which action a key gives in each state of the main screen. Two tables test the decision
 * functions alone: one reads the state from a real screen's controls and mode switches, the other
 * fills it in by hand. The later tests send real keys and wheel turns and look at what the screen
 * did itself and what it handed to the recording actions. The state is taken at the moment of the
 * key, so a setup must be complete, focus included, before the key is decided.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <functional>

#include "app/MainScreenTestSupport.h"

namespace pm {
namespace {

using screentest::ScreenFixture;

// Qt reports a focus widget just for the active window, so without the activation the rows that
// depend on the answer box or the memo having the focus would not see it.
void ShowAndActivate(MainScreen& s) {
  s.show();
  QApplication::setActiveWindow(&s);
}

void OpenRecords(ScreenFixture& f) { f.screen->recordsPanel->setVisible(true); }
// The rest-time page lies on top of the records page, so both panels are made visible. The page
// numbers follow the tabs: 0 items, 1 bonus, 2 map, 3 winners, 4 news.
void OpenRestTime(ScreenFixture& f, int page) {
  OpenRecords(f);
  f.screen->restTimePanel->setVisible(true);
  f.screen->pcFruit->setCurrentIndex(page);
}

// Joins the actions with commas, so one string compares both their number and their order. No
// action gives the empty string, which the tables use for a key that does nothing.
std::string Names(const KeyDecision& d) {
  std::string out;
  for (KeyAction a : d.actions) out += (out.empty() ? "" : ",") + KeyActionName(a);
  return out;
}

struct Row {
  const char* name;
  std::function<void(ScreenFixture&)> setup;
  int key;
  Qt::KeyboardModifiers shift;
  const char* expected;
  // Separate from the action: F4 on the records page is consumed without doing anything, while
  // Ctrl moves the focus to the answer box and is still passed on.
  bool consumed;
};

// The map read from a real screen: the state comes from its controls and
// the host's mode switches.
TEST(MainKeyMap, StateAndKeyGiveTheAction) {
  const auto none = [](ScreenFixture&) {};
  const auto shift = Qt::ShiftModifier;
  const auto plain = Qt::NoModifier;
  // A row with the empty setup runs on the main page in test mode, with no test loaded and no
  // player chosen. Neighbouring rows often differ in one condition, to show that this condition
  // decides.
  const Row rows[] = {
      {"F5 opens the test choice", none, Qt::Key_F5, plain, "TestChoice", true},
      {"banner: F5 ignored", [](ScreenFixture& f) { f.mode.bannerRunning = true; }, Qt::Key_F5, plain, "",
       false},
      {"banner with the editor active",
       [](ScreenFixture& f) {
         // A running banner alone blocks F5 and leaves the key unconsumed, as the row before
         // shows; an active editor lifts the block.
         f.mode.bannerRunning = true;
         f.mode.editorActive = true;
       },
       Qt::Key_F5, plain, "TestChoice", true},
      {"banner after the last Enter",
       [](ScreenFixture& f) {
         f.mode.bannerRunning = true;
         // The second way past the banner: once this is set, the function keys work again although
         // the banner still runs.
         f.mode.endOfTestKeyUp = true;
       },
       Qt::Key_F6, plain, "PlayerChoice", true},
      {"Shift+F7 main page drops the count down", none, Qt::Key_F7, shift, "DropDownQuestionCount", true},
      {"Shift+F7 records pages nothing", OpenRecords, Qt::Key_F7, shift, "", true},
      {"Shift+F7 rest-time pages nothing", [](ScreenFixture& f) { OpenRestTime(f, 0); }, Qt::Key_F7, shift,
       "", true},
      {"F4 main page closes", none, Qt::Key_F4, plain, "CloseMainWindow", true},
      {"F4 records open only consumed", OpenRecords, Qt::Key_F4, plain, "", true},
      {"Shift+F4 next BGM", none, Qt::Key_F4, shift, "NextBgm", true},
      {"F3 teacher edit mode", none, Qt::Key_F3, plain, "TeacherEditMode", true},
      {"Shift+F3 BGM on or off", none, Qt::Key_F3, shift, "ToggleBgm", true},
      {"Shift+F3 on the records pages too", OpenRecords, Qt::Key_F3, shift, "ToggleBgm", true},
      {"F1 help, Shift+F1 about", none, Qt::Key_F1, shift, "About", true},
      {"Shift+F5 volume down", none, Qt::Key_F5, shift, "VolumeDown", true},
      {"Shift+F6 volume up", none, Qt::Key_F6, shift, "VolumeUp", true},
      {"F9 check mode", none, Qt::Key_F9, plain, "ToggleCheckMode", true},
      {"Shift+F9 picture lock", none, Qt::Key_F9, shift, "TogglePicLock", true},
      {"Shift+F10 NumLock box", none, Qt::Key_F10, shift, "ToggleNumLockBox", true},
      {"F11 editor", none, Qt::Key_F11, plain, "Editor", true},
      {"Shift+F12 big clock", none, Qt::Key_F12, shift, "BigClock", true},
      {"Shift+F8 content order", none, Qt::Key_F8, shift, "ToggleContentOrder", true},
      {"Shift+F8 with the box disabled",
       [](ScreenFixture& f) { f.screen->askInOrderCheck->setEnabled(false); }, Qt::Key_F8, shift, "", true},
      {"Ctrl focuses the answer box", none, Qt::Key_Control, plain, "FocusAnswerBox", false},
      {"Ctrl in the answer box, practice: media",
       [](ScreenFixture& f) {
         // Both conditions count. Without the focus Ctrl would fetch it, and in test mode, as in
         // the next row, Ctrl in the answer box gives nothing.
         f.mode.practiceMode = true;
         f.screen->memoAns->setFocus();
       },
       Qt::Key_Control, plain, "MediaCycle", false},
      {"Ctrl in the answer box, test mode before the clock",
       [](ScreenFixture& f) { f.screen->memoAns->setFocus(); }, Qt::Key_Control, plain, "", false},
      {"Alt back to the test start",
       [](ScreenFixture& f) {
         f.test.testPath = "/t.txt";
         // The caption of the player button is what tells that a player is chosen. The next row
         // differs just in leaving it out, and Alt then does nothing and is passed on.
         f.screen->btPlayer->setText(QStringLiteral("たろう"));
         f.mode.answerMode = 2;
       },
       Qt::Key_Alt, plain, "BackToTestStart", true},
      {"Alt without a player",
       [](ScreenFixture& f) {
         f.test.testPath = "/t.txt";
         f.mode.answerMode = 2;
       },
       Qt::Key_Alt, plain, "", false},
      {"Alt on the big clock", [](ScreenFixture& f) { f.screen->bbSW->setProperty("tag", 1); }, Qt::Key_Alt,
       plain, "ClockStopwatchSwitch", true},
      {"Back Space on the big clock", [](ScreenFixture& f) { f.screen->bbSW->setProperty("tag", 1); },
       Qt::Key_Backspace, plain, "AlarmReset", true},
      {"Back Space otherwise passes", none, Qt::Key_Backspace, plain, "", false},
      {"Esc closes the viewers", none, Qt::Key_Escape, plain, "CloseViewers", false},
      {"records: F11 rest time", OpenRecords, Qt::Key_F11, plain, "RestTime", true},
      {"records: Shift+F11 all results", OpenRecords, Qt::Key_F11, shift, "AllResults", true},
      {"records: Ctrl switches the page", OpenRecords, Qt::Key_Control, plain, "SwitchTestPage", true},
      {"records: Alt on the graph", OpenRecords, Qt::Key_Alt, plain, "GraphViewToggle", true},
      {"records: Alt on the ranking",
       [](ScreenFixture& f) {
         OpenRecords(f);
         // Tab 1 is the ranking. The graph row before it sets no tab and so relies on the one the
         // page opens with.
         f.screen->pcTest->setCurrentIndex(1);
       },
       Qt::Key_Alt, plain, "RankingFocusNext", true},
      {"records: Shift+Alt on the ranking",
       [](ScreenFixture& f) {
         OpenRecords(f);
         f.screen->pcTest->setCurrentIndex(1);
       },
       Qt::Key_Alt, shift, "RankingFocusFirst", true},
      {"items: Up outside the memo passes", [](ScreenFixture& f) { OpenRestTime(f, 0); }, Qt::Key_Up, plain,
       "", false},
      {"items: Up in the memo",
       [](ScreenFixture& f) {
         OpenRestTime(f, 0);
         // Up belongs to the item ranking while the memo has the focus; with the same page open
         // and the focus elsewhere the key passes.
         f.screen->memoFruit->setFocus();
       },
       Qt::Key_Up, plain, "ItemRankingPrevious", true},
      {"items: Back Space", [](ScreenFixture& f) { OpenRestTime(f, 0); }, Qt::Key_Backspace, plain,
       "ItemRate", true},
      {"items: Alt without the event text", [](ScreenFixture& f) { OpenRestTime(f, 0); }, Qt::Key_Alt, plain,
       "", false},
      {"bonus: Ctrl asks for the league", [](ScreenFixture& f) { OpenRestTime(f, 1); }, Qt::Key_Control,
       plain, "LeagueGameAsk", true},
      {"bonus: Alt focuses the points", [](ScreenFixture& f) { OpenRestTime(f, 1); }, Qt::Key_Alt, plain,
       "FocusTournamentPoints", true},
      {"bonus: Alt while the tournament runs",
       [](ScreenFixture& f) {
         OpenRestTime(f, 1);
         // A disabled points box is how the map recognises a running tournament, so Alt plays on
         // instead of going to the box.
         f.screen->tournamentPointsEdit->setEnabled(false);
       },
       Qt::Key_Alt, plain, "TournamentGame", true},
      {"map at a place: Alt clicks the map",
       [](ScreenFixture& f) {
         OpenRestTime(f, 2);
         // State 1 stands for being at a place. The next row keeps the starting state, walking,
         // where Esc is swallowed, and state 2 lets the key through.
         f.mode.mapState = 1;
       },
       Qt::Key_Alt, plain, "MapClick", true},
      {"map walking: Esc consumed", [](ScreenFixture& f) { OpenRestTime(f, 2); }, Qt::Key_Escape, plain, "",
       true},
      {"map ready: no key",
       [](ScreenFixture& f) {
         OpenRestTime(f, 2);
         f.mode.mapState = 2;
       },
       Qt::Key_Control, plain, "", false},
      {"winners: Back Space", [](ScreenFixture& f) { OpenRestTime(f, 3); }, Qt::Key_Backspace, plain,
       "WinnerLists", true},
      {"news: plus key", [](ScreenFixture& f) { OpenRestTime(f, 4); }, Qt::Key_Plus, plain, "NewsTitle",
       true},
      {"rest time: F5 still opens the test choice", [](ScreenFixture& f) { OpenRestTime(f, 4); }, Qt::Key_F5,
       plain, "TestChoice", true},
  };
  for (const Row& row : rows) {
    // A new screen for each row, so that no mode switch, open panel or focus carries over from the
    // row before.
    ScreenFixture f;
    ShowAndActivate(*f.screen);
    // Runs after the screen is shown and active, because several setups set the focus.
    row.setup(f);
    // The key is only decided here, not carried out, so a row cannot start an action or open a
    // question box.
    const KeyDecision d = DecideFormKey(f.screen->CurrentKeyState(), row.key, row.shift);
    EXPECT_EQ(Names(d), row.expected) << row.name;
    EXPECT_EQ(d.consumed, row.consumed) << row.name;
  }
}

TEST(MainKeyMap, AnswerBoxKeys) {
  struct Case {
    const char* name;
    // Practice and check both false mean test mode. Empty tells whether the answer box holds text,
    // and wrong whether it shows the wrong-answer colour.
    bool practice, check, empty, wrong;
    int key;
    Qt::KeyboardModifiers shift;
    const char* expected;
  };
  // Left and Right are shared between the caret and the questions. With text in the box they stay
  // with the caret unless Shift is held; in an empty box they change the question, but not in test
  // mode. Up scrolls even in test mode.
  const Case cases[] = {
      {"Left with a typed answer moves the caret", true, false, false, false, Qt::Key_Left, Qt::NoModifier,
       ""},
      {"Shift+Left goes to the previous question", true, false, false, false, Qt::Key_Left, Qt::ShiftModifier,
       "PreviousQuestion"},
      {"Right in an empty box", false, true, true, false, Qt::Key_Right, Qt::NoModifier, "NextQuestion"},
      {"Right in test mode", false, false, true, false, Qt::Key_Right, Qt::NoModifier, ""},
      {"Up scrolls the question", false, false, true, false, Qt::Key_Up, Qt::NoModifier, "ScrollQuestionUp"},
      {"PageUp moves the range start", false, true, true, false, Qt::Key_PageUp, Qt::NoModifier,
       "RangeStartUp"},
      {"Shift+PageDown moves the range end", true, false, true, false, Qt::Key_PageDown, Qt::ShiftModifier,
       "RangeEndDown"},
      {"Alt shows the answer", true, false, true, false, Qt::Key_Alt, Qt::AltModifier, "ShowAnswer"},
      {"wrong colour: a letter restores the colour", true, false, false, true, Qt::Key_A, Qt::NoModifier,
       "AnswerColourNormal"},
      {"wrong colour: Enter keeps it", true, false, false, true, Qt::Key_Return, Qt::NoModifier, ""},
  };
  for (const Case& c : cases) {
    KeyMapState s;
    s.practiceMode = c.practice;
    s.checkMode = c.check;
    // An empty result leaves the key to the box itself, as for the caret or for Enter on a wrong
    // answer.
    EXPECT_EQ(Names(DecideAnswerBoxKey(s, c.key, c.shift, c.empty, c.wrong, false)), c.expected) << c.name;
  }
}

// Real key presses on the screen.
TEST(MainKeyMap, KeysSentToTheScreen) {
  ScreenFixture f;
  MainScreen& s = *f.screen;
  ShowAndActivate(s);
  s.memoAns->setFocus();
  ASSERT_EQ(QApplication::focusWidget(), s.memoAns);

  // Shift+F9 toggles the picture lock; F5 goes to the test choice.
  const bool lock = s.cbPicLock->isChecked();
  QTest::keyClick(s.memoAns, Qt::Key_F9, Qt::ShiftModifier);
  // Compared with the state before the key, so the test does not depend on whether the lock starts
  // on or off.
  EXPECT_NE(s.cbPicLock->isChecked(), lock);
  QTest::keyClick(s.memoAns, Qt::Key_F5);
  // Stops the test here if nothing was recorded, since back() on an empty vector is undefined.
  ASSERT_FALSE(f.actions->names.empty());
  EXPECT_EQ(f.actions->names.back(), "TestChoice");

  // Ctrl from another control comes to the answer box.
  s.btPlayer->setFocus();
  QTest::keyClick(s.btPlayer, Qt::Key_Control);
  EXPECT_EQ(QApplication::focusWidget(), s.memoAns);

  // The league question: No does nothing, Yes starts the game.
  OpenRestTime(f, 1);
  s.tournamentPointsEdit->setFocus();
  {
    // The hook answers the question in place of a user, who would otherwise have to close the box
    // before keyClick returned. Each answer is set before its key press, as the question is asked
    // during the press.
    MessageTestHook hook;
    hook.answer(MsgResult::No);
    // Emptied first, so that the check after No sees just what this key press added.
    f.actions->names.clear();
    QTest::keyClick(s.tournamentPointsEdit, Qt::Key_Control);
    EXPECT_TRUE(hook.saw("リーグ戦のゲーム対決を始めます。いいですか。"));
    EXPECT_TRUE(f.actions->names.empty());
    hook.answer(MsgResult::Yes);
    QTest::keyClick(s.tournamentPointsEdit, Qt::Key_Control);
    // The map decides on LeagueGameAsk, but the screen asks the question itself and hands on
    // LeagueGame after Yes. Comparing the whole list also shows that the game is started once.
    EXPECT_EQ(f.actions->names, std::vector<std::string>{"LeagueGame"});
  }
}

TEST(MainKeyMap, WheelOverTheQuestionScrollsIt) {
  ScreenFixture f;
  MainScreen& s = *f.screen;
  ShowAndActivate(s);
  // The focus is put elsewhere on purpose: the place of the pointer decides, not the focus.
  s.btPlayer->setFocus();
  const QPoint overQuestion = s.questionViewPanel->mapToGlobal(QPoint(10, 10));
  // One notch of a wheel is 120, negative when turned toward the user, which scrolls down. The
  // result tells whether the screen used the turn.
  EXPECT_TRUE(s.MouseWheel(-120, overQuestion));
  EXPECT_EQ(f.actions->names.back(), "ScrollQuestionDown");
  EXPECT_TRUE(s.MouseWheel(120, overQuestion));
  EXPECT_EQ(f.actions->names.back(), "ScrollQuestionUp");
  EXPECT_FALSE(s.MouseWheel(120, s.btPlayer->mapToGlobal(QPoint(2, 2))));
  OpenRecords(f);
  // The same point as before, but with the records page open the turn is no longer taken for the
  // question.
  EXPECT_FALSE(s.MouseWheel(120, overQuestion));
}

TEST(MainKeyMap, TabRulePutsThePointerOnTheFocus) {
  ScreenFixture f;
  MainScreen& s = *f.screen;
  ShowAndActivate(s);
  // A page control: 8 pixels inside the lower right corner of the active tab.
  OpenRecords(f);
  QTabBar* bar = s.pcTest->tabBar();
  const QRect tab = bar->tabRect(bar->currentIndex());
  // QRect's right() and bottom() are the last pixels inside, so 1 is added to reach the edge
  // before going 8 back. A tab from 0 to 99 gives 92. Only the target is worked out; the pointer
  // is not moved.
  EXPECT_EQ(MainScreen::CursorTargetFor(s.pcTest),
            bar->mapToGlobal(QPoint(tab.right() + 1 - 8, tab.bottom() + 1 - 8)));
  // Any other control: its centre.
  EXPECT_EQ(MainScreen::CursorTargetFor(s.checkModeButton),
            s.checkModeButton->mapToGlobal(
                QPoint(s.checkModeButton->width() / 2, s.checkModeButton->height() / 2)));
}

}  // namespace
}  // namespace pm
