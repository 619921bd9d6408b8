// The flow of a game with the end of each play supplied by the test: the
// end rules, extra innings, fouls, side changes, the start inning, the
// opening and the own choice.
#include <gtest/gtest.h>

#include "ballgames/baseball/BaseballSounds.h"
#include "ballgames/baseball/BaseballTestSupport.h"

namespace pm::baseball {
namespace {

using test::ScriptedGame;

// The play in front of the game ends as the fielding would end it: the
// batter has finished his run and the outs of the play are counted.
void EndPlay(BaseballGame& g, int verdict) {
  // The verdict has to be in place before FinishPlay counts the outs: with 2 outs, bvOut makes 3
  // and ends the half inning. No actor runs in these tests, so the batter's `done` is set by hand.
  g.swingStep = 7;
  g.verdict = verdict;
  g.FinishPlay();
  g.actors[kBatter].done = true;
}

// The flow ticks up to the next plate appearance (or the end of the game).
void RunFlowToNext(BaseballGame& g) {
  // Calls RunFlow alone, so neither ball nor actors move. It stops when the end of the play has
  // been dealt with or when the end countdown has left -1, its value while the game goes on; the
  // limit of 100 keeps a stuck flow from hanging the test.
  for (int i = 0; i < 100 && g.endProcessed && g.endGameCountdown == -1; ++i) g.RunFlow();
}

// Adds one out. Tests set `outs` to 2 first when they want the half inning to end.
void PlayOut(BaseballGame& g) {
  EndPlay(g, bvOut);
  RunFlowToNext(g);
}

// Skips the opening by clearing its flag. What the game does when the opening runs out by itself
// is tested by stepping through it instead.
void StartAfterOpening(ScriptedGame& s, int item, bool automatic = false) {
  s.game.Start(item, automatic);
  s.game.opening = false;
}

TEST(BaseballFlow, TeamOneLeadingAfterTheTopOfTheNinthWins) {
  ScriptedGame s;
  StartAfterOpening(s, 5);
  BaseballGame& g = s.game;
  // Cells and totals are set together, since the test writes the score directly and no play
  // produces it.
  g.cells[3][1] = 2;
  g.runs = {0, 2};
  g.outs = 2;
  PlayOut(g);
  EXPECT_EQ(g.winner, 1);
  EXPECT_EQ(g.cells[8][0], 0);
  // The half that is not played is closed at 0 and does not keep its marker of -2.
  EXPECT_EQ(g.cells[8][1], 0);
  EXPECT_EQ(g.endGameCountdown, 0);
  EXPECT_EQ(g.batting, 0);  // the bottom half is not played
  // The winner is known at once, but `finished` and the result code come after the countdown,
  // which needs further ticks.
  for (int i = 0; i < 60 && !g.finished; ++i) g.Step();
  ASSERT_TRUE(g.finished);
  ASSERT_EQ(s.host.codes.size(), 1u);
  EXPECT_EQ(s.host.codes[0], 0x2007 + 0x0500);  // played by hand, started "９回から"
  EXPECT_EQ(s.hub.ResultDigits.substr(0, 8), "00000002");
}

TEST(BaseballFlow, ClosingDuringTheOpeningReportsALoss) {
  ScriptedGame s;
  BaseballGame& g = s.game;
  g.Start(2, false);
  // 10 ticks stay well inside the opening, which lasts 40.
  for (int i = 0; i < 10; ++i) g.Step();
  g.CloseEarly();
  ASSERT_EQ(s.host.codes.size(), 1u);
  EXPECT_EQ(s.host.codes[0], 0x1007 + 0x0200);
  EXPECT_EQ(g.records[0].plateAppearances, 2);  // the first showing's entry and the one as it stands
  EXPECT_EQ(g.records[1].everyInning, 0);
  EXPECT_EQ(s.hub.ResultDigits.substr(13 * 8, 8), "00000000");
  // Neither a second close nor a later tick may report again, so the count of codes stays at 1.
  g.CloseEarly();
  g.Step();
  EXPECT_EQ(s.host.codes.size(), 1u);
}

// Closing normally counts as a loss, but here the winner was settled before the countdown, and the
// close must report that result.
TEST(BaseballFlow, ClosingAfterTeamOneWonStillReportsTheWin) {
  ScriptedGame s;
  StartAfterOpening(s, 5);
  BaseballGame& g = s.game;
  g.runs = {0, 1};
  g.cells[0][1] = 1;
  g.outs = 2;
  PlayOut(g);
  ASSERT_EQ(g.winner, 1);
  g.Step();  // the final entry at the start of the end countdown
  g.CloseEarly();
  ASSERT_EQ(s.host.codes.size(), 1u);
  EXPECT_EQ(s.host.codes[0], 0x2007 + 0x0500);
  EXPECT_EQ(g.records[1].everyInning, 1);
}

TEST(BaseballFlow, TeamZeroLeadingAfterABottomHalfFromTheNinthWins) {
  ScriptedGame s;
  StartAfterOpening(s, 5);
  BaseballGame& g = s.game;
  g.runs = {1, 0};
  g.cells[0][0] = 1;
  g.outs = 2;
  PlayOut(g);  // top of the ninth: team 1 bats on
  // Team 0 leads after the top half, but team 1 still has its turn, so there is no winner before
  // the second PlayOut.
  EXPECT_EQ(g.winner, 255);
  EXPECT_EQ(g.batting, 1);
  g.outs = 2;
  PlayOut(g);
  EXPECT_EQ(g.winner, 0);
  EXPECT_EQ(g.cells[8][1], 0);
}

TEST(BaseballFlow, ATieAfterNineGoesOnAndTheEleventhStartsAClearedBoard) {
  ScriptedGame s;
  StartAfterOpening(s, 5);
  BaseballGame& g = s.game;
  g.runs = {1, 1};
  g.cells[2][0] = 1;
  g.cells[5][1] = 1;
  // Four halves: top and bottom of the ninth and of the tenth. The inning index goes from 8 to 10,
  // and the full board moves to `extraInnings`.
  for (int half = 0; half < 4; ++half) {
    g.outs = 2;
    PlayOut(g);
    ASSERT_EQ(g.winner, 255) << "half " << half;
  }
  EXPECT_EQ(g.inning, 10);
  EXPECT_EQ(g.batting, 0);
  ASSERT_EQ(g.extraInnings.size(), 10u);
  EXPECT_EQ(g.extraInnings[2][0], 1);
  EXPECT_EQ(g.extraInnings[5][1], 1);
  EXPECT_EQ((g.extraInnings[8]), (std::array<int, 2>{0, 0}));
  EXPECT_EQ((g.extraInnings[9]), (std::array<int, 2>{0, 0}));
  // On the new board -1 marks the half under way and -2 those still to come.
  EXPECT_EQ(g.cells[0][0], -1);
  for (int c = 0; c < 10; ++c) {
    if (c != 0) EXPECT_EQ(g.cells[c][0], -2);
    EXPECT_EQ(g.cells[c][1], -2);
  }
}

TEST(BaseballFlow, AFoulKeepsTheBatterHisPowerAndTheCounter) {
  ScriptedGame s;
  StartAfterOpening(s, 0);
  BaseballGame& g = s.game;
  g.batterCounter[0] = 4;
  g.outs = 1;
  g.bases = {true, false, true};
  g.SetUpAtBat();
  // Set after SetUpAtBat, which would replace it. The batter's entry in `powers` is given a
  // different value, 2, so that loading the power again after the foul would show.
  g.currentPower = 7;
  g.powers[0][4] = 2;
  g.foul = 3;
  EndPlay(g, bvFoul);
  RunFlowToNext(g);
  EXPECT_EQ(g.batterCounter[0], 4);
  EXPECT_EQ(g.currentPower, 7);
  EXPECT_EQ(g.outs, 1);
  EXPECT_EQ(g.bases, (std::array<bool, 3>{true, false, true}));
  EXPECT_EQ(g.records[0].plateAppearances, 1);  // the entry made at the first showing only
  EXPECT_EQ(g.foul, 0);
}

TEST(BaseballFlow, TheSideChangeAfterABottomHalfClearsTheFieldAndDrawsNewPowers) {
  ScriptedGame s;
  StartAfterOpening(s, 0);
  BaseballGame& g = s.game;
  g.batting = 1;
  g.fielding = 0;
  g.cells[0] = {0, -1};
  g.batterCounter = {5, 2};
  g.outs = 2;
  g.bases = {true, true, true};
  // Two requests are refused and the third is taken, which makes the 3 counted at the end.
  s.host.busyRequests = 2;
  s.draws.game.clear();
  // 18 pairs serve two teams of nine. The power expected afterwards is the second number of the
  // pair, 10.
  for (int i = 0; i < 18; ++i) {
    s.draws.game.push_back(4);
    s.draws.game.push_back(10);
  }
  PlayOut(g);
  EXPECT_EQ(g.inning, 1);
  EXPECT_EQ(g.batting, 0);
  EXPECT_EQ(g.outs, 0);
  EXPECT_TRUE(g.outMarks.empty());
  EXPECT_EQ(g.bases, (std::array<bool, 3>{false, false, false}));
  EXPECT_EQ(g.baseBits, 0);
  for (int t = 0; t < 2; ++t)
    for (int j = 0; j < 9; ++j) EXPECT_EQ(g.powers[t][j], 10);
  // The counter rises for the team that comes to bat, 5 to 6; the side that has just made its
  // third out keeps its 2.
  EXPECT_EQ(g.batterCounter[0], 6);
  EXPECT_EQ(g.batterCounter[1], 2);
  EXPECT_EQ(g.cells[0][1], 0);
  EXPECT_EQ(g.cells[1][0], -1);
  // A busy device is asked again until it takes the sound.
  EXPECT_EQ(s.host.Count("CHANGE"), 3);
}

// A sound output whose device is busy for the first requests of "start only
// when free".
class BusyOutput final : public pm::games::GameSoundOutput {
 public:
  // Records the request before deciding, so refused ones are listed too. Requests of a way other
  // than IfFree start at once and leave `busy` as it is.
  pm::games::SoundStart Play(const std::string& name, pm::games::SoundWay way) override {
    requests.push_back(name);
    pm::games::SoundStart start;
    if (way == pm::games::SoundWay::IfFree && busy > 0) {
      --busy;
      start.started = false;
    }
    return start;
  }
  // Refusals still to be given.
  int busy = 0;
  std::vector<std::string> requests;
};

TEST(BaseballSounds, TheSideChangeSoundWithAndWithoutADevice) {
  // Without a device the request counts as played at once.
  pm::games::SilentSoundOutput silent;
  pm::games::GameSounds quiet(silent, false, false);
  EXPECT_TRUE(PlayBaseballSound(quiet, "CHANGE"));
  // A busy device is asked again until it takes the sound.
  BusyOutput busy;
  busy.busy = 2;
  pm::games::GameSounds sounds(busy, false, false);
  EXPECT_FALSE(PlayBaseballSound(sounds, "CHANGE"));
  EXPECT_FALSE(PlayBaseballSound(sounds, "CHANGE"));
  EXPECT_TRUE(PlayBaseballSound(sounds, "CHANGE"));
  // Effects switched off count as played without a request.
  BusyOutput off;
  off.busy = 5;
  pm::games::GameSounds noEffects(off, true, false);
  EXPECT_TRUE(PlayBaseballSound(noEffects, "CHANGE"));
  EXPECT_TRUE(off.requests.empty());
  // This sound is requested although effects are off, so that switch does not govern it.
  EXPECT_TRUE(PlayBaseballSound(noEffects, "KANSEI"));
  EXPECT_EQ(off.requests, std::vector<std::string>{"KANSEI"});
}

TEST(BaseballFlow, WithFewerThanThreeOutsTheOutMarksShow) {
  ScriptedGame s;
  StartAfterOpening(s, 0);
  BaseballGame& g = s.game;
  g.outs = 1;
  PlayOut(g);
  EXPECT_EQ(g.outs, 2);
  EXPECT_EQ(g.outMarks, "●●");
  EXPECT_EQ(g.batterCounter[0], 1);
  // The same side bats on, so no side change sound is asked for.
  EXPECT_EQ(s.host.Count("CHANGE"), 0);
}

TEST(BaseballFlow, StartInningSetsTheCells) {
  for (int item = 0; item < 6; ++item) {
    SCOPED_TRACE(item);
    ScriptedGame s;
    s.game.Start(item, false);
    const BaseballGame& g = s.game;
    int start = kStartInnings[item];
    EXPECT_EQ(g.inning, start);
    EXPECT_EQ(s.hub.OptionIndex, item);
    EXPECT_EQ(g.lateStart, item == 5);
    for (int c = 0; c < 10; ++c) {
      if (c < start) {
        EXPECT_EQ(g.cells[c][0], 0);
        EXPECT_EQ(g.cells[c][1], 0);
      } else {
        // The top half of the start inning is open at -1. Its bottom half and the later innings
        // wait at -2, while the skipped ones above are closed at 0.
        EXPECT_EQ(g.cells[c][0], c == start ? -1 : -2);
        EXPECT_EQ(g.cells[c][1], -2);
      }
    }
  }
}

TEST(BaseballFlow, TheStartInningCanChangeOnlyDuringTheOpening) {
  ScriptedGame s;
  BaseballGame& g = s.game;
  g.Start(2, false);
  EXPECT_TRUE(g.ApplyStartInning(4));
  EXPECT_EQ(g.inning, 7);
  // One tick more than the 40 of the opening. After that a change is refused and leaves inning,
  // start item and hub as they were.
  for (int i = 0; i < 41; ++i) g.Step();
  ASSERT_FALSE(g.opening);
  EXPECT_FALSE(g.ApplyStartInning(0));
  EXPECT_EQ(g.inning, 7);
  EXPECT_EQ(g.startItem, 4);
  EXPECT_EQ(s.hub.OptionIndex, 4);
}

TEST(BaseballFlow, LateInningBoost) {
  // A team that is behind gets draw + 1 on top of a power of at most 5, from inning index 4 on: 5
  // + 1 + 1 = 7 and 3 + 0 + 1 = 4. Power 6, index 3 and a level score each leave the power
  // unchanged.
  struct Case {
    int inning, runs0, runs1, power;
    std::deque<int> draws;
    int current;
  } cases[] = {
      {4, 0, 2, 5, {1}, 7}, {4, 0, 2, 3, {0}, 4}, {4, 0, 2, 6, {1}, 6},
      {3, 0, 2, 5, {1}, 5}, {6, 2, 2, 5, {1}, 5}, {8, 0, 9, 0, {1}, 2},
  };
  for (const Case& c : cases) {
    ScriptedGame s;
    StartAfterOpening(s, 0);
    BaseballGame& g = s.game;
    g.inning = c.inning;
    g.runs = {c.runs0, c.runs1};
    g.powers[0][0] = c.power;
    s.draws.game = c.draws;
    g.SetUpAtBat();
    EXPECT_EQ(g.currentPower, c.current) << c.inning << " " << c.power;
    EXPECT_LE(g.currentPower, 10);
  }
}

TEST(BaseballFlow, OpeningEndsAfterFortyTicksWithTheListClosed) {
  ScriptedGame s;
  s.hub.ContestGame = true;
  BaseballGame& g = s.game;
  g.Start(2, true);
  g.startListOpen = true;
  // The open list holds the opening past its 40 ticks. The count is over by then, so the first
  // tick after closing the list ends it.
  for (int i = 0; i < 60; ++i) g.Step();
  EXPECT_TRUE(g.opening);
  g.startListOpen = false;
  g.Step();
  EXPECT_FALSE(g.opening);
  EXPECT_EQ(s.hub.ManualPlay, 0);
  EXPECT_EQ(s.hub.OptionIndex, 2);
  ASSERT_EQ(s.host.starts.size(), 1u);
  EXPECT_EQ(s.host.starts[0], "4GAME07_21");
}

TEST(BaseballFlow, AutomaticPlayOnceUsedLeavesTheManualFlagCleared) {
  ScriptedGame s;
  BaseballGame& g = s.game;
  g.Start(0, false);
  for (int i = 0; i < 41; ++i) g.Step();
  EXPECT_EQ(s.hub.ManualPlay, 1);
  g.SetAutomatic(true);
  EXPECT_EQ(s.hub.ManualPlay, 0);
  // Switching back does not restore the flag: a game with some automatic play in it no longer
  // counts as played by hand.
  g.SetAutomatic(false);
  EXPECT_EQ(s.hub.ManualPlay, 0);
  EXPECT_FALSE(g.automatic);
}

TEST(BaseballFlow, ThePitchWaitsForTheOwnChoice) {
  ScriptedGame s;
  BaseballGame& g = s.game;
  g.Start(0, false);
  // Past the opening by 40 ticks, enough for a pitch to begin if it did not wait.
  for (int i = 0; i < 80; ++i) g.Step();
  EXPECT_EQ(g.ownChoice, kUnsetCell);
  EXPECT_NE(g.actors[kPitcher].action, acPitching);
  // The cell is pending until the next tick makes it the own choice. A second cell in between is
  // dropped, which is why 5 and not 7 is found below.
  g.ChoosePendingCell(5);
  EXPECT_EQ(g.gridPhase, 1);
  g.ChoosePendingCell(7);  // a choice is pending: ignored
  g.Step();
  EXPECT_EQ(g.ownChoice, 5);
  EXPECT_EQ(g.actors[kPitcher].action, acPitching);
}

TEST(BaseballFlow, AutomaticPlayTurnedOffBeforeTheWindUpLetsThePlayerChoose) {
  for (int ticks : {3, 13}) {
    SCOPED_TRACE(ticks);
    ScriptedGame s;
    BaseballGame& g = s.game;
    s.draws.plainAfter = 4;
    g.Start(0, true);
    for (int i = 0; i < 41; ++i) g.Step();
    for (int i = 0; i < ticks; ++i) g.Step();
    ASSERT_EQ(g.actors[kPitcher].action, acPitching);
    // Read before automatic play is switched off, as that may send the pitcher back. A counter
    // above 10 means the wind-up has begun and the choice stands; up to 10 it is withdrawn and the
    // player chooses.
    bool woundUp = g.actors[kPitcher].counter > 10;
    g.SetAutomatic(false);
    if (woundUp) {
      EXPECT_NE(g.ownChoice, kUnsetCell);
      EXPECT_EQ(g.actors[kPitcher].action, acPitching);
    } else {
      EXPECT_EQ(g.ownChoice, kUnsetCell);
      EXPECT_EQ(g.pendingChoice, kUnsetCell);
      // Time enough to show that the pitcher waits again and does not resume the withdrawn pitch.
      for (int i = 0; i < 30; ++i) g.Step();
      EXPECT_NE(g.actors[kPitcher].action, acPitching);
      EXPECT_EQ(g.ball.holder, kPitcher);
    }
  }
}

TEST(BaseballFlow, InAutomaticPlayTheCellsOfThePlayerAreIgnored) {
  ScriptedGame s;
  BaseballGame& g = s.game;
  s.draws.plainAfter = 3;
  g.Start(0, true);
  std::uint8_t pending = g.pendingChoice;
  EXPECT_NE(pending, kUnsetCell);
  g.ChoosePendingCell(0);
  EXPECT_EQ(g.pendingChoice, pending);
}

TEST(BaseballFlow, AnAutomaticTagUpChangeDelaysTheCommitment) {
  ScriptedGame s;
  BaseballGame& g = s.game;
  g.Start(0, true);
  for (int i = 0; i < 41; ++i) g.Step();
  ASSERT_FALSE(g.opening);
  // Team 1 bats with a runner on third; the decision changes its flag.
  g.batting = 1;
  g.fielding = 0;
  g.bases = {false, false, true};
  g.tagUpFlags[1] = 0;
  // Set before SetUpAtBat, where the tag-up decision is drawn; with 0 the flag turns from 0 to 1.
  s.draws.gameAfter = 0;
  g.SetUpAtBat();
  ASSERT_EQ(g.tagUpFlags[1], 1);
  EXPECT_EQ(g.commitCounter, 0);
  // The change starts the commit counter at 0, so two ticks pass without a choice and the third
  // makes it.
  g.Step();
  g.Step();
  EXPECT_EQ(g.ownChoice, kUnsetCell);
  g.Step();
  EXPECT_NE(g.ownChoice, kUnsetCell);
}

}  // namespace
}  // namespace pm::baseball
