/*
 * Steps the judging scene by hand and checks where the ball goes, who catches it, and which lines
 * and sounds come out; a table of guidance texts follows. Judging holds the scene and the
 * service's answer, and each Step feeds both to StepScene and gathers the effects over all steps.
 * Tests change answer or scene.target between steps to force a course. The loops stop after 200
 * steps, so a ball that never arrives fails an expectation instead of hanging.
 */
#include <gtest/gtest.h>

#include <set>

#include "contest/ContestScene.h"

namespace pm {
namespace {

struct Judging {
  ContestScene scene;
  SceneAnswer answer;
  std::vector<std::string> sounds;
  bool entryBack = false;
  Judging() {
    scene.mode = 2;
    ResetJudging(scene);
  }
  // The picker returns the highest value below its bound, which makes each draw repeatable. Sounds
  // are appended in order, and entryBack stays true once any step has reported it, so a test may
  // look at it later.
  void Step(int n = 1) {
    for (int i = 0; i < n; ++i) {
      const SceneEffects fx = StepScene(scene, answer, [](int m) { return m - 1; });
      sounds.insert(sounds.end(), fx.sounds.begin(), fx.sounds.end());
      entryBack = entryBack || fx.giveEntryBack;
    }
  }
};

TEST(ContestScene, RankInReachesTheBasketWithItsLines) {
  Judging j;
  j.answer = {true, true, false, "m1", "m2", "m3"};
  for (int i = 0; i < 200 && j.scene.result != 0; ++i) j.Step();
  EXPECT_EQ(j.scene.target, 7);
  EXPECT_EQ(j.scene.result, 0);
  EXPECT_GT(j.scene.ballX, 490);
  EXPECT_EQ(j.scene.lines, (std::vector<std::string>{"祝・全国大会ランクイン！", "m1", "m2",
                                                     "(ランクイン記録は m3 です。)"}));
  EXPECT_TRUE(j.entryBack);
  // Guards the index below: size() is unsigned, so size() - 2 would wrap around with fewer than
  // two sounds.
  ASSERT_GE(j.sounds.size(), 2u);
  EXPECT_EQ(j.sounds[j.sounds.size() - 2], "PIYO6");
  EXPECT_EQ(j.sounds.back(), "FAN3");
}

TEST(ContestScene, TargetThreeIsCaughtByThatChildEitherWay) {
  // Forward: the answer is there before the ball gets to child 3.
  {
    Judging j;
    j.answer = {true, false, false, "a", "b", ""};
    j.Step();
    // Set only after a step with the answer present, so that a target drawn in that step is
    // replaced by 3.
    j.scene.target = 3;
    for (int i = 0; i < 200 && !j.scene.caught; ++i) j.Step();
    ASSERT_TRUE(j.scene.caught);
    EXPECT_EQ(j.scene.current, 3);
    EXPECT_FALSE(j.scene.backward);
    EXPECT_EQ(j.scene.lines,
              (std::vector<std::string>{"全国大会ランクインならず...", "a", "b"}));  // no fourth line
    EXPECT_TRUE(j.entryBack);
    EXPECT_EQ(j.sounds.back(), "SUCHA1");
    const int y = j.scene.ballY;
    j.Step(3);
    // Three steps move the ball 15 down, 5 a step on average.
    EXPECT_EQ(j.scene.ballY, y + 15);  // the ball drops out of the picture
  }
  // Backward: the answer comes while the ball travels back from child 5.
  {
    Judging j;
    for (int i = 0; i < 200 && !j.scene.backward; ++i) j.Step();
    ASSERT_TRUE(j.scene.backward);
    EXPECT_EQ(j.scene.current, 5);
    // The answer is held back until the ball has turned at child 5, so the catch at 3 must happen
    // on the way back.
    j.answer = {true, false, false, "a", "b", ""};
    j.scene.target = 3;
    for (int i = 0; i < 200 && !j.scene.caught; ++i) j.Step();
    ASSERT_TRUE(j.scene.caught);
    EXPECT_EQ(j.scene.current, 3);
    EXPECT_TRUE(j.scene.backward);
  }
}

TEST(ContestScene, WithoutAnAnswerTheBallPassesBetweenTheEndsAndTheDotsCycle) {
  Judging j;
  std::set<int> holders;
  std::set<std::size_t> dots;
  int minX = 1000, maxX = 0;
  for (int i = 0; i < 200; ++i) {
    j.Step();
    // A negative current means that no child holds the ball, so it is not counted as a holder.
    if (j.scene.current >= 0) holders.insert(j.scene.current);
    minX = std::min(minX, j.scene.ballX);
    maxX = std::max(maxX, j.scene.ballX);
    const std::string title = j.scene.lines[0];
    // The test for a longer title comes first because the unsigned difference would wrap. Sizes
    // are in bytes: ten dots give 10.
    if (title.size() > std::string(kJudgingTitle).size())
      dots.insert(title.size() - std::string(kJudgingTitle).size());
    EXPECT_FALSE(j.scene.caught);
  }
  EXPECT_EQ(holders, (std::set<int>{0, 1, 2, 3, 4, 5}));
  EXPECT_LE(maxX, 490);
  EXPECT_GE(minX, 25);
  EXPECT_EQ(dots, (std::set<std::size_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
  // Still -1 after 200 steps: no target is drawn before an answer is there.
  EXPECT_EQ(j.scene.target, -1);
  // Child 0 never catches: no target below 1 is ever drawn.
  ContestScene s;
  s.mode = 2;
  ResetJudging(s);
  // This picker gives 1 for a bound of 2 and otherwise 0, the lowest draw; the target still comes
  // out as 1.
  StepScene(s, {true, false, false, "", "", ""}, [](int n) { return n == 2 ? 1 : 0; });
  EXPECT_EQ(s.target, 1);
}

TEST(ContestScene, TargetSixDropsBehindTheRow) {
  Judging j;
  j.answer = {true, false, false, "x", "y", "z"};
  j.Step();
  j.scene.target = 6;
  for (int i = 0; i < 200 && !j.entryBack; ++i) j.Step();
  EXPECT_TRUE(j.entryBack);
  EXPECT_GT(j.scene.ballX, 490);
  EXPECT_LE(j.scene.ballX, 520);
  EXPECT_EQ(j.scene.lines, (std::vector<std::string>{"全国大会ランクインならず...", "x", "y",
                                                     "(ランクイン記録は z です。)"}));
  j.Step(3);
  EXPECT_GT(j.scene.ballX, 519);  // the catch marks then show at every child
}

TEST(ContestScene, GuidanceTable) {
  GuidanceFacts f;
  f.online = false;
  EXPECT_EQ(MakeGuidanceLines(f)[0], "■ コンピュータのインターネット接続 ■");
  f.online = true;
  f.participation = false;
  auto lines = MakeGuidanceLines(f);
  EXPECT_EQ(lines[0], "■ 全国大会に参加しよう ■");
  EXPECT_EQ(lines[3], " [11.全国大会に参加する]を選択して下さい。");
  f.participation = true;
  f.contestState = 0;
  f.playerFlag = 1;
  lines = MakeGuidanceLines(f);
  EXPECT_EQ(lines[0], "■ ■ ■ 全国大会に参加する準備 ■ ■ ■");
  EXPECT_EQ(lines[2], "\"ＮＧ\"の場合は，環境設定の[全国大会の参加コードを取得]");
  // The hex escapes end here because a full-width space is no hex digit; an ASCII digit or a
  // letter from A to F after them would be read as part of the number.
  EXPECT_EQ(lines[9], "\x08\x08　くわしい手順については，ヘルプ<F1>や，操作案内  をご覧下さい。");
  f.playerFlag = 0;
  f.tests = f.items = f.treasure = f.games = true;
  lines = MakeGuidanceLines(f);
  EXPECT_EQ(lines[0], "■ ■ 全国大会に記録を送信 ■ ■ ■");
  EXPECT_EQ(lines[1], "●テスト部門…ON  ●アイテム部門…ON");
  EXPECT_EQ(lines[8], "\x08※テスト部門では，「90 全国大会」のテストを選択して下さい。");
  // One division switched off is enough to replace the closing hint with the note about OFF.
  f.games = false;
  lines = MakeGuidanceLines(f);
  EXPECT_EQ(lines[5], "●宝探し部門…ON  ●リーグ戦部門…OFF");
  EXPECT_EQ(lines[8], "\x08※\"OFF\"になっている部門は，現在，全国大会に参加しない設定のため，");
}

}  // namespace
}  // namespace pm
