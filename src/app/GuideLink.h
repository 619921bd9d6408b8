#pragma once
// The operation guide as the main window reaches it: the guide replaces the
// guide neighbour's stand-ins, the guide button and the right button of the
// guide and hint buttons end it, and the layout tells it where the guide
// button went.
class QWidget;

namespace pm {

class MainWindowHost;
class OperationGuide;

// Replaces the stand-in neighbour (a caller's own stays), at the creation.
void LinkGuide(MainWindowHost& form);
// The guide of the main window; nullptr before LinkGuide or with a caller's
// own neighbour.
OperationGuide* GuideOf(MainWindowHost& form);
// The first showing: the opening hop of the guide button when no task runs
// and "起動時の操作案内表示" is on.
void StartGuideAtFirstShow(MainWindowHost& form);
// The task list "操作案内" in its place of the start-up order.
QWidget* CreateGuideTaskList(MainWindowHost& form);

}  // namespace pm
