#pragma once
// The operation guide's engine, apart from any window: the running task, the
// step shown and the numbering of its markers. Windows report what the user
// did (a window opened or closed, a page or mode chosen) with the tasks the
// event concerns and the step reached; the engine decides what to show. It
// never looks for itself whether a step is done.
//
// Numbering: MarkerNo is the number of the first marker of the step shown.
// Going forward the next step starts after that step's last marker; a step
// jumped over (the password step when the kept password is used) lowers the
// total by one, so the count still ends at "最後"; going back shows the
// numbers the step had when it was entered.
#include <array>
#include <bitset>
#include <cstdint>
#include <string>
#include <vector>

#include "guide/GuideTable.h"

namespace pm {

struct GuideState {
  int Step = 1;                        // the step shown
  int MarkerNo = 1;                    // the number of the first marker of that step
  int MarkerTotal = 0;                 // the number after the slash
  std::array<int, 16> StepMarkerNo{};  // MarkerNo as each step 1-15 was entered
  std::bitset<256> SkippedSteps;       // steps jumped over
};

// One marker of the step shown, numbered.
struct ShownGuideMark {
  const GuideMark* mark = nullptr;
  int number = 0;
  std::string caption;  // "n/total" or "最後"
};

enum class GuideOutcome {
  Ignored,  // a report for other tasks: nothing changed
  Hidden,   // step 0: the markers hidden, nothing hops
  Ended,    // the guide ended
  Shown,    // a step put up (possibly with no marker)
};

// The task set of a report: bit n stands for task n; bit 0 ends the guide.
std::uint32_t GuideTaskBits(const std::vector<int>& tasks);

class GuideEngine {
 public:
  // `guideTask` is the main window's GuideTask, which other windows read;
  // without it the engine keeps its own.
  explicit GuideEngine(int* guideTask = nullptr);

  int& GuideTask() { return *task_; }
  int GuideTask() const { return *task_; }
  GuideState State;

  // The report of a window (algorithm of WelcomeGuideStep): Tasks a set of
  // task bits, Step the step reached (0 hides, -1 ends).
  GuideOutcome WelcomeGuideStep(std::uint32_t tasks, int step);
  // The task list's OK: Step and MarkerNo 1, the task, and its step 1.
  GuideOutcome StartTask(int task);
  // Ends whatever runs (the guide button, the list's stop button, a right
  // click on the guide or hint button).
  void End();

  // What the step shown puts up; empty when nothing is shown.
  const std::vector<ShownGuideMark>& Marks() const { return marks_; }
  const GuideHopRow* Hops() const { return hops_; }
  // The number of the marker that follows marker i of the step shown.
  int NextNumber(std::size_t i) const;

  void ResetGuideSteps();
  // "最後" for the last marker, else "n/total".
  static std::string MarkCaption(int number, int total);

 private:
  void PutUp();
  int CountOf(int step) const;

  int ownTask_ = 0;
  int* task_;
  std::vector<ShownGuideMark> marks_;
  const GuideHopRow* hops_ = nullptr;
};

}  // namespace pm
