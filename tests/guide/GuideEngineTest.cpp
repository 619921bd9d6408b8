// The operation guide's engine: report sequences and the numbers and
// captions of the markers they put up.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "guide/GuideEngine.h"
#include "guide/GuideTable.h"

namespace pm {
namespace {

std::vector<std::string> Captions(const GuideEngine& e) {
  std::vector<std::string> out;
  for (const ShownGuideMark& m : e.Marks()) out.push_back(m.caption);
  return out;
}

using V = std::vector<std::string>;

int LastStep(int task) {
  int last = 1;
  for (const GuideMark& m : GuideMarkTable())
    if (m.task == task) last = std::max(last, m.step);
  return last;
}

TEST(GuideEngine, EveryTaskCountsThroughToItsLastMarker) {
  ASSERT_EQ(GuideTaskList().size(), 18u);
  for (const GuideTaskEntry& entry : GuideTaskList()) {
    GuideEngine e;
    e.StartTask(entry.task);
    std::vector<std::string> all = Captions(e);
    for (int step = 2; step <= LastStep(entry.task); ++step) {
      ASSERT_EQ(e.WelcomeGuideStep(GuideTaskBits({entry.task}), step), GuideOutcome::Shown);
      for (const std::string& c : Captions(e)) all.push_back(c);
    }
    ASSERT_EQ(static_cast<int>(all.size()), entry.markerTotal) << entry.listText;
    for (int n = 1; n < entry.markerTotal; ++n)
      EXPECT_EQ(all[n - 1], std::to_string(n) + "/" + std::to_string(entry.markerTotal)) << entry.listText;
    EXPECT_EQ(all.back(), "最後") << entry.listText;
  }
}

TEST(GuideEngine, MakeATestWithAndWithoutTheKeptPassword) {
  const std::uint32_t editorTasks = GuideTaskBits({8, 9, 10, 14, 15, 17, 19});
  GuideEngine e;
  e.StartTask(8);
  EXPECT_EQ(Captions(e), V({"1/7"}));
  e.WelcomeGuideStep(editorTasks, 2);  // the password window
  EXPECT_EQ(Captions(e), V({"2/7"}));
  e.WelcomeGuideStep(editorTasks, 3);  // the editor
  EXPECT_EQ(Captions(e), V({"3/7", "4/7", "5/7", "6/7", "最後"}));
  // The text-area marker names the answer-button marker that follows it.
  const std::string text = ComposeGuideText(*e.Marks()[1].mark, e.NextNumber(1), nullptr);
  EXPECT_NE(text.find("手順 5 の説明"), std::string::npos) << text;
  e.WelcomeGuideStep(editorTasks, 1);  // the editor closed
  EXPECT_EQ(Captions(e), V({"1/7"}));

  // The kept password: the editor follows the edit button at once.
  e.WelcomeGuideStep(editorTasks, 3);
  EXPECT_EQ(Captions(e), V({"2/6", "3/6", "4/6", "5/6", "最後"}));
  EXPECT_NE(ComposeGuideText(*e.Marks()[1].mark, e.NextNumber(1), nullptr).find("手順 4 の説明"),
            std::string::npos);
  e.WelcomeGuideStep(editorTasks, 1);
  EXPECT_EQ(Captions(e), V({"1/7"}));
  EXPECT_EQ(e.State.MarkerTotal, 7);
}

TEST(GuideEngine, TaskFourShowsItsFourMarkersAtEveryStep) {
  GuideEngine e;
  e.StartTask(4);
  const V four = {"1/4", "2/4", "3/4", "最後"};
  EXPECT_EQ(Captions(e), four);
  for (int step : {2, 1, 3, 2}) {
    e.WelcomeGuideStep(GuideTaskBits({4}), step);
    EXPECT_EQ(Captions(e), four) << step;
  }
  EXPECT_EQ(e.WelcomeGuideStep(GuideTaskBits({4}), 0), GuideOutcome::Hidden);
  EXPECT_TRUE(e.Marks().empty());
  e.WelcomeGuideStep(GuideTaskBits({4}), 1);
  EXPECT_EQ(Captions(e), four);
}

TEST(GuideEngine, RestTimeMarkersStartAtFourWhateverCameBefore) {
  const V fromFour = {"4/10", "5/10", "6/10", "7/10", "8/10", "9/10", "最後"};
  GuideEngine e;
  e.StartTask(13);
  e.WelcomeGuideStep(GuideTaskBits({11, 12, 13}), 2);
  EXPECT_EQ(Captions(e), V({"3/10"}));
  e.WelcomeGuideStep(GuideTaskBits({13}), 3);
  EXPECT_EQ(Captions(e), fromFour);
  // Rest time entered straight from step 1.
  e.StartTask(13);
  e.WelcomeGuideStep(GuideTaskBits({13}), 3);
  EXPECT_EQ(Captions(e), fromFour);
}

TEST(GuideEngine, BackFromTheGameHubShowsTheEarlierNumbers) {
  GuideEngine e;
  e.StartTask(11);
  EXPECT_EQ(Captions(e), V({"1/8", "2/8"}));
  for (int step : {2, 3, 4}) e.WelcomeGuideStep(GuideTaskBits({11, 12}), step);
  EXPECT_EQ(Captions(e), V({"5/8", "6/8", "7/8"}));
  e.WelcomeGuideStep(GuideTaskBits({11}), 5);
  EXPECT_EQ(Captions(e), V({"最後"}));
  e.WelcomeGuideStep(GuideTaskBits({11}), 4);
  EXPECT_EQ(Captions(e), V({"5/8", "6/8", "7/8"}));
  e.WelcomeGuideStep(GuideTaskBits({11, 12}), 3);  // another rest-time page
  EXPECT_EQ(Captions(e), V({"4/8"}));
}

TEST(GuideEngine, DownloadATestSkipsAndRestoresThePasswordStep) {
  const std::uint32_t selection = GuideTaskBits({3, 18});
  const std::uint32_t download = GuideTaskBits({18});
  GuideEngine e;
  e.StartTask(18);
  e.WelcomeGuideStep(selection, 2);
  EXPECT_EQ(Captions(e), V({"2/10"}));
  e.WelcomeGuideStep(download, 4);  // the kept password: no password window
  EXPECT_EQ(Captions(e), V({"3/9", "4/9", "5/9", "6/9"}));
  e.WelcomeGuideStep(download, 2);  // the download cancelled
  EXPECT_EQ(Captions(e), V({"2/10"}));
  e.WelcomeGuideStep(download, 3);  // now the password window shows
  EXPECT_EQ(Captions(e), V({"3/10"}));
  e.WelcomeGuideStep(download, 4);
  e.WelcomeGuideStep(download, 5);
  EXPECT_EQ(Captions(e), V({"8/10", "9/10"}));
  e.WelcomeGuideStep(download, 6);
  EXPECT_EQ(Captions(e), V({"最後"}));
}

TEST(GuideEngine, AStepOneForgetsTheSkipsOfAnEarlierPass) {
  const std::uint32_t selection = GuideTaskBits({3, 18});
  const std::uint32_t download = GuideTaskBits({18});
  GuideEngine e;
  e.StartTask(18);
  e.WelcomeGuideStep(selection, 2);
  e.WelcomeGuideStep(download, 4);   // the password step jumped over
  e.WelcomeGuideStep(selection, 1);  // the selection window closed meanwhile
  EXPECT_EQ(Captions(e), V({"1/10"}));
  // A second pass with the password window counts to "最後" again.
  for (int step : {2, 3, 4, 5, 6}) e.WelcomeGuideStep(step == 2 ? selection : download, step);
  EXPECT_EQ(Captions(e), V({"最後"}));
  EXPECT_EQ(e.State.MarkerTotal, 10);
}

TEST(GuideEngine, OtherTasksHiddenStepsAndEnds) {
  GuideEngine e;
  EXPECT_EQ(e.WelcomeGuideStep(GuideTaskBits({3, 18}), 2), GuideOutcome::Ignored);  // no guide runs
  e.StartTask(3);
  // Opening the records panel during task 3 concerns other tasks.
  EXPECT_EQ(e.WelcomeGuideStep(GuideTaskBits({11, 12, 13}), 2), GuideOutcome::Ignored);
  EXPECT_EQ(e.WelcomeGuideStep(0xAC700, 0), GuideOutcome::Ignored);
  EXPECT_EQ(Captions(e), V({"1/4"}));
  EXPECT_EQ(e.State.Step, 1);

  EXPECT_EQ(e.WelcomeGuideStep(GuideTaskBits({3}), 0), GuideOutcome::Hidden);
  EXPECT_TRUE(e.Marks().empty());
  EXPECT_EQ(e.GuideTask(), 3);
  EXPECT_EQ(e.WelcomeGuideStep(GuideTaskBits({3}), -1), GuideOutcome::Ended);
  EXPECT_EQ(e.GuideTask(), 0);

  e.StartTask(3);
  EXPECT_EQ(e.WelcomeGuideStep(GuideTaskBits({0}), 5), GuideOutcome::Ended);  // bit 0 ends any task
  EXPECT_EQ(e.GuideTask(), 0);

  // The opening hop: no marker, the guide button hops.
  int task = 1;
  GuideEngine opening(&task);
  EXPECT_EQ(opening.WelcomeGuideStep(GuideTaskBits({1}), 1), GuideOutcome::Shown);
  EXPECT_TRUE(opening.Marks().empty());
  ASSERT_NE(opening.Hops(), nullptr);
  EXPECT_EQ(opening.Hops()->controls, std::vector<std::string>({"bbBeginner"}));
  opening.WelcomeGuideStep(GuideTaskBits({0}), -1);  // an existing player chosen
  EXPECT_EQ(task, 0);
}

TEST(GuideTable, CompositeTextsReadTheCaptionsAsShown) {
  const GuideMark* tab = GuideMarksOf(9, 4).at(0);
  const auto caption = [](const std::string& window,
                          const std::string& control) -> std::optional<std::string> {
    if (window == "TFormFolderSeiri" && control == "ts5") return std::string(" ファイルやフォルダの操作 ");
    return std::nullopt;
  };
  EXPECT_EQ(ComposeGuideText(*tab, 0, caption), "［ ファイルやフォルダの操作 ］ページを選択して下さい。");
  // A window not built yet: the control's name stands in.
  EXPECT_EQ(ComposeGuideText(*tab, 0, nullptr), "［ts5］ページを選択して下さい。");
  // The password step of every task: one marker of kind 3 in the password window.
  for (int task : {8, 9, 10, 14, 15, 17, 19}) {
    const std::vector<const GuideMark*> marks = GuideMarksOf(task, 2);
    ASSERT_EQ(marks.size(), 1u) << task;
    EXPECT_EQ(marks[0]->window, "TFormPW");
    EXPECT_EQ(marks[0]->kind, 3);
    EXPECT_NE(
        ComposeGuideText(*marks[0], 0, nullptr).find("”7305”は，先生用編集パスワードの見本用初期値です"),
        std::string::npos);
  }
}

}  // namespace
}  // namespace pm
