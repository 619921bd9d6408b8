#pragma once
// What the link files of this folder see of the main window: they hold one
// of these, never the main window's class, and MainWindow implements both.
// The subsystems they attach never see either: each declares the host
// interface it needs in its own folder (RunModesHost, RecordsPageHost,
// ContestHost, …) and the link implements it over these.
//
// ShellHost: the window as a widget, the program's working state, the
// services, the pupil's screen and the player's working state (operation
// state, edit modes, progress message, player switch). MainWindowHost adds
// the run of a test: the loaded test, its run state and modes, the course
// of a run, the test choice and the question media.
#include <Qt>
#include <functional>

#include "app/MainKeyMap.h"
#include "players/PlayerWindowHost.h"

class QMainWindow;
class QStatusBar;
class QWidget;

namespace pm {

struct MainState;
struct Neighbours;
struct WebPageRequest;
struct LoadedTest;
class TestRunState;
struct ScreenModeState;
struct WorkingState;
class MainScreen;
class KeyboardState;
class RunCourse;
class TestChooser;
class QuestionMedia;

class ShellHost {
 public:
  // The main window as a widget: the parent of its dialogs, its geometry,
  // its children and its caption.
  virtual QMainWindow& Window() = 0;
  virtual MainState& State() = 0;
  virtual const MainState& State() const = 0;
  virtual Neighbours& Services() = 0;
  // The pupil's screen: every control of the main window, the question
  // picture and the keyboard map.
  virtual MainScreen* Screen() const = 0;
  virtual KeyboardState& KeyboardInfo() = 0;
  virtual QStatusBar* HintBar() const = 0;
  // Sets the caption: "ぺるもら", " - Server" on the server.
  virtual void SetCaption() = 0;
  // Reads the current settings file again (after the settings window's OK).
  virtual void LoadSettings() = 0;
  // Opens a web page as the browser setting says.
  virtual void OpenWebPage(const WebPageRequest& request) = 0;
  // Every dialog calls this from its show handler.
  virtual bool DialogShown(QWidget* dialog) = 0;
  // Registers this PC in the connected-PC list of the kind (2-5) and returns
  // the number of PCs in it (1 for other kinds).
  virtual int RegisterConnectedPC(int kind) = 0;
  virtual void DeleteConnectedPCList(int kind) = 0;
  // The keyboard map's actions of features that attach themselves to the
  // window (the mode handling, ...): true when the action was carried out.
  virtual std::function<bool(KeyAction, Qt::KeyboardModifiers)>& FeatureKeyActions() = 0;
  // The player's working state: mixer, operation state, edit modes,
  // progress message, player switch (app/WorkStateLink.h).
  virtual WorkingState& WorkState() = 0;

 protected:
  ~ShellHost() = default;
};

class MainWindowHost : public ShellHost {
 public:
  virtual LoadedTest& Test() = 0;
  virtual TestRunState& Run() = 0;
  virtual ScreenModeState& Mode() = 0;
  // The course of a run: the answer box, the clock strip, the end of a run
  // and the ranking combo.
  virtual RunCourse& Course() = 0;
  // Opening and closing the main mode's test.
  virtual TestChooser& TestChoice() = 0;
  // The question sound, the BGM and the personal-best player.
  virtual QuestionMedia& Media() = 0;
  // What the player window needs of the main window.
  virtual PlayerWindowHost PlayerHost() = 0;
  // Stops the question sound and closes the sound player and the picture
  // viewer when they are shown.
  virtual void StopQuestionSound() = 0;
  // When the main mode's or the editor's test has gone from the disk, both
  // are closed after a notice; nothing while the start-up loads.
  virtual void CheckOpenTestExists() = 0;
  // Work the window's first paint does not need (pictures and pages not
  // shown at the start): when the window paints first (the process start),
  // it runs right after the first paint, in the order it was handed in;
  // otherwise, and once that has run, at once.
  virtual void AfterFirstPaint(std::function<void()> work) = 0;
  // Work that makes parts with a first use of their own, which makes them
  // when they are not made yet (a page's showing, a banner's drawing): when
  // the window paints first, it is left to that use (the start makes only
  // what its first screen shows); otherwise it runs at once.
  virtual void AtFirstUse(std::function<void()> work) = 0;

 protected:
  ~MainWindowHost() = default;
};

}  // namespace pm
