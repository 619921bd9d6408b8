#pragma once
// The content of the operation guide: the eighteen tasks of the task list,
// how each is divided into steps, in which window each step's markers
// appear, which control each marker points at, what it says when clicked and
// which controls hop. Data only; the engine (GuideEngine.h) numbers the
// markers and the window side (OperationGuide.h) puts them up.
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace pm {

// Where a marker sits beside its control (the control's bounds in its
// window's client coordinates).
enum class GuidePlace {
  Above,              // centred above, `gap` pixels apart
  Below,              // centred below
  LeftOf,             // to the left, centred vertically
  RightOf,            // to the right, centred vertically
  BelowRightEnd,      // under the right end (the password boxes)
  ToolBarBelow,       // below the editor's tool bar at the control's left
  ToolBarRightEnd,    // at the right end of the editor's tool bar, top 0
  OnTab,              // over the tab of a page (the target is the page)
  SameRowAsPrevious,  // centred over the control at the height of the marker before
  TextArea,           // centred on the control, tool-bar height + 145 from the top
};

// One piece of a marker's text: fixed text, the caption a control of the
// marker's window shows at that moment, or the number of the marker that
// follows in the same step.
struct GuideTextPiece {
  enum class Kind { Text, Caption, NextMarkerNumber };
  Kind kind = Kind::Text;
  std::string value;  // the text, or the control's object name
};

// One marker of the table.
struct GuideMark {
  int task = 0;
  int step = 0;        // 0: every step (task 4)
  std::string window;  // the window class ("MainWindow", "TestSelectionWindow", ...)
  std::string target;  // object name; "a|b": the bounds of both
  int kind = 2;        // picture variant: 0 below, 1 left of, 2 above, 3 right of the control
  GuidePlace place = GuidePlace::Above;
  int gap = 5;
  int dx = 0;  // horizontal shift from the common placement
  std::vector<GuideTextPiece> text;
};

// The controls that hop while a step waits.
struct GuideHopRow {
  int task = 0;
  int step = 0;  // 0: every step (tasks 1 and 4)
  std::string window;
  std::vector<std::string> controls;
};

// One entry of the task list, in list order.
struct GuideTaskEntry {
  std::string listText;
  int task = 0;
  int markerTotal = 0;
};

const std::vector<GuideMark>& GuideMarkTable();
const std::vector<GuideHopRow>& GuideHopTable();
const std::vector<GuideTaskEntry>& GuideTaskList();

// The markers of a task's step in table order (task 4: the same four at
// every step).
std::vector<const GuideMark*> GuideMarksOf(int task, int step);
// The hopping controls of a task's step; nullptr when none hop.
const GuideHopRow* GuideHopsOf(int task, int step);
// The marker total set by step 1 of a task (0 for a task not in the list).
int GuideMarkerTotal(int task);
// The number the first marker of a step must carry whatever came before
// (task 13's rest-time page markers start at 4); nullopt for the others.
std::optional<int> GuideFixedFirstNumber(int task, int step);

// The caption a control shows, looked up in a window: nullopt when the
// window or the control does not exist.
using GuideCaptionLookup =
    std::function<std::optional<std::string>(const std::string& window, const std::string& control)>;
// A marker's text with its pieces joined; `nextNumber` is the number of the
// marker that follows it. A caption that cannot be read stands as the
// control's object name.
std::string ComposeGuideText(const GuideMark& mark, int nextNumber, const GuideCaptionLookup& caption);

}  // namespace pm
