#pragma once
// Opening and closing the main mode's test: the test-choice button
// `testChoiceButton`, `OpenTest` (a file, or the editor's text) and
// `CloseTest`. The main window owns one TestChooser; the selection window and
// the editor are reached through their neighbour interfaces.
#include <functional>
#include <optional>
#include <string>

namespace pm {

class MainWindowHost;
struct MainState;
struct TestLoadSettings;

// What loading a test for the main mode takes from the settings (the
// material folder and the question counts).
TestLoadSettings LoadSettingsOf(const MainState& state);

// GetEditPermission's owner check of a chosen test (apart, since the test
// code's header names its own random source).
bool TestOwnerMatches(const std::string& path, bool teacherEditMode, const std::string& playerCode);

class TestChooser {
 public:
  explicit TestChooser(MainWindowHost& form) : form_(form) {}

  // The test-choice button (also <F5> of the keyboard map).
  void TestChoiceClicked();
  // Loads the file `testPath` (text empty) or the editor's text; with
  // reapplyMode the current mode is applied again. False when the load
  // refused the test.
  bool OpenTest(const std::string& text, bool reapplyMode);
  // Forgets the current test after showing `message` (when not empty); with
  // resetMode the window returns to test mode with no test.
  void CloseTest(const std::string& message, bool resetMode);
  // Applies the current mode to a freshly opened test: the test-mode start
  // screen, or a check or practice run over the whole range.
  void ApplyCurrentMode();

  // The selection window `TestSelectionWindow` shown modally: the chosen test's path
  // (`SelectedTest`), or nothing on Cancel. Until the window exists the
  // stand-in cancels.
  std::function<std::optional<std::string>()> showTestSelection = [] { return std::optional<std::string>(); };
  // The editor's save question (`ConfirmSaveIfModified`: 6 go on, 7
  // discarded, 2 cancel) and whether its text is modified; the stand-ins
  // have nothing modified.
  std::function<int(const std::string& question, bool hasFileName)> confirmSaveIfModified =
      [](const std::string&, bool) { return 6; };
  std::function<bool()> editorTextModified = [] { return false; };
  std::function<bool()> editorHasFileName = [] { return false; };
  // The mode buttons' handler `ModeButtonClicked`: sender 0 none (only ends an
  // excavation chance and the auto-progress pause), 1 `checkModeButton`, 2
  // `practiceModeButton`, 3 the editor (acts as `checkModeButton`). Empty: the plain run of
  // ApplyCurrentMode.
  std::function<void(int sender)> modeButtonClick;
  // Idle work after the first paint: what the first choice of a test would
  // do once (see PrepareFirstChoice); the selection window's part.
  void PrepareFirstChoice();
  std::function<void()> prepareSelection;
  // The print window's range after a file was loaded (N questions).
  std::function<void(int count)> setPrintRange;

 private:
  MainWindowHost& form_;
  // The test (path and question count) the range boxes and the print range
  // were last set for: an unchanged text of that test handed over by the
  // editor keeps the ranges the user chose, any other test sets them.
  std::string rangeTestPath_;
  int rangeTestCount_ = -1;
};

}  // namespace pm
