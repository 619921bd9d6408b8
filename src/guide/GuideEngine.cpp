#include "guide/GuideEngine.h"

namespace pm {

std::uint32_t GuideTaskBits(const std::vector<int>& tasks) {
  std::uint32_t bits = 0;
  for (int t : tasks)
    if (t >= 0 && t < 32) bits |= 1u << t;
  return bits;
}

GuideEngine::GuideEngine(int* guideTask) : task_(guideTask ? guideTask : &ownTask_) {}

std::string GuideEngine::MarkCaption(int number, int total) {
  if (number == total) return "最後";
  return std::to_string(number) + "/" + std::to_string(total);
}

int GuideEngine::CountOf(int step) const { return static_cast<int>(GuideMarksOf(GuideTask(), step).size()); }

void GuideEngine::ResetGuideSteps() {
  State.StepMarkerNo.fill(0);
  State.SkippedSteps.reset();
}

void GuideEngine::End() {
  marks_.clear();
  hops_ = nullptr;
  GuideTask() = 0;
}

GuideOutcome GuideEngine::StartTask(int task) {
  State.Step = 1;
  State.MarkerNo = 1;
  GuideTask() = task;
  return WelcomeGuideStep(GuideTaskBits({task}), 1);
}

GuideOutcome GuideEngine::WelcomeGuideStep(std::uint32_t tasks, int step) {
  const int task = GuideTask();
  const bool endAll = (tasks & 1u) != 0;
  if (!endAll && (task <= 0 || task > 31 || (tasks & (1u << task)) == 0)) return GuideOutcome::Ignored;
  // Whatever follows, the markers of the step shown come down first.
  marks_.clear();
  hops_ = nullptr;
  if (step == 0) return GuideOutcome::Hidden;
  if (step < 0 || endAll) {
    End();
    return GuideOutcome::Ended;
  }

  GuideState& g = State;
  const int shown = g.Step;
  auto entered = [&g](int s) -> int& {
    static int spare = 0;
    return s >= 1 && s <= 15 ? g.StepMarkerNo[s] : spare;
  };
  if (step > shown) {
    // The next step starts after the last marker of the step shown.
    g.MarkerNo = g.MarkerNo + CountOf(shown);
    if (step > shown + 1) {
      g.MarkerTotal -= 1;
      if (shown + 1 < 256) g.SkippedSteps.set(shown + 1);
      entered(shown + 1) = g.MarkerNo;
    } else if (step - 1 < 256 && g.SkippedSteps.test(step - 1)) {
      g.MarkerTotal += 1;
      g.SkippedSteps.reset(step - 1);
    }
    entered(step) = g.MarkerNo;
  } else if (step < shown) {
    int back = entered(step);
    if (back <= 0) {
      // A step never entered (two steps jumped at once): count the markers
      // of the steps before it.
      back = 1;
      for (int s = 1; s < step; ++s)
        if (!(s < 256 && g.SkippedSteps.test(s))) back += CountOf(s);
    }
    g.MarkerNo = back;
    if (step + 1 < 256 && g.SkippedSteps.test(step + 1)) {
      g.MarkerTotal += 1;
      g.SkippedSteps.reset(step + 1);
    }
  }
  if (step == 1) {
    g.MarkerNo = 1;
    entered(1) = 1;
    // Step 1 sets the task's total afresh, and with it forgets the steps an
    // earlier pass jumped over: a skip left over would raise the total later.
    g.MarkerTotal = GuideMarkerTotal(task);
    g.SkippedSteps.reset();
  }
  g.Step = step;
  PutUp();
  return GuideOutcome::Shown;
}

void GuideEngine::PutUp() {
  GuideState& g = State;
  const int task = GuideTask();
  if (const std::optional<int> fixed = GuideFixedFirstNumber(task, g.Step)) {
    g.MarkerNo = *fixed;
    // These markers count from a fixed number whatever came before, so the
    // total is the task's own.
    g.MarkerTotal = GuideMarkerTotal(task);
  }
  int number = g.MarkerNo;
  for (const GuideMark* m : GuideMarksOf(task, g.Step)) {
    marks_.push_back({m, number, MarkCaption(number, g.MarkerTotal)});
    ++number;
  }
  hops_ = GuideHopsOf(task, g.Step);
}

int GuideEngine::NextNumber(std::size_t i) const {
  if (i < marks_.size()) return marks_[i].number + 1;
  return 0;
}

}  // namespace pm
