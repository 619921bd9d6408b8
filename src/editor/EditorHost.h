#pragma once
// What the test editor needs of the main window, handed in when the editor
// is made (as the player window gets PlayerWindowHost). The editor knows
// nothing of the shell: every value and operation of the main window comes
// through here, and each has a harmless default so that the editor runs on
// its own (pelmora-dev, tests).
#include <QPoint>
#include <QRect>
#include <functional>
#include <string>
#include <vector>

#include "settings/DataPaths.h"
#include "settings/SettingsValues.h"

namespace pm {

struct EditorHost {
  // The program's folders.
  DataPaths paths;
  // The settings values in effect (read at every use: the settings window
  // may change them).
  std::function<SettingsValues()> settings = [] { return SettingsValues(); };
  // Teacher edit mode ("先生用編集モード") is on.
  std::function<bool()> teacherEditMode = [] { return false; };
  // The main window's edit button shows the teacher (true) or the student
  // picture.
  std::function<void(bool teacher)> setEditorButtonGlyph = [](bool) {};
  // Leaving teacher edit mode, the main window's part: the player's
  // operation state saved, the flag cleared, the kept edit password reset.
  std::function<void()> leaveTeacherEditMode = [] {};
  // <F3> in the editor: teacher edit mode on or off with its confirmations.
  std::function<void()> toggleTeacherEditMode = [] {};
  // The main window's place on the screen; the editor covers it.
  std::function<QRect()> mainWindowGeometry = [] { return QRect(0, 0, 1024, 740); };
  // The window state changed to minimised: the whole application goes.
  std::function<void()> minimizeApplication = [] {};

  // The current player's name (empty without a player).
  std::function<std::string()> currentPlayerName = [] { return std::string(); };
  // The player chooser with registration off: the chosen name, empty when
  // cancelled.
  std::function<std::string()> choosePlayer = [] { return std::string(); };
  // The material information window of the edited test, modally.
  std::function<void()> showMaterialInfo = [] {};
  // The main window's school years without "全学年" (empty: the program's
  // own list).
  std::function<std::vector<std::string>()> schoolYears;
  // The width of the main window's question picture.
  std::function<int()> pictureAreaWidth = [] { return 999; };
  // The current player's code (twenty "0" without a player).
  std::function<std::string()> currentPlayerCode = [] { return std::string(20, '0'); };
  // The test selection rereads its list at its next showing.
  std::function<void()> refreshTestSelection = [] {};

  // The player's persistent editor values of the operation state.
  std::function<int()> highlightBits = [] { return 15; };
  std::function<void(int)> setHighlightBits = [](int) {};
  std::function<int()> editorOptionBits = [] { return 61; };
  std::function<void(int)> setEditorOptionBits = [](int) {};

  // OpenTest with the editor's text (property line, CR LF, body) and the
  // 0-based questions the editor's checks found faulty; false when the load
  // refused it.
  std::function<bool(const std::string& text, const std::vector<int>& errorQuestions)> openTest =
      [](const std::string&, const std::vector<int>&) { return true; };
  // The main mode's test path (`TestPath`).
  std::function<void(const std::string&)> setTestPath = [](const std::string&) {};
  // The main mode's position from the caret's question
  // (`HandOverCaretQuestion`); gives the gauge's current question.
  std::function<int(int question)> handOverCaretQuestion = [](int question) { return question; };
  // Check mode on and practice off (a text without question lines), or
  // both off.
  std::function<void(bool checkMode, bool practiceMode)> setModes = [](bool, bool) {};
  // The answer box's entry set-up, emptied and in its colour.
  std::function<void()> prepareAnswerBox = [] {};
  // The test selection remembers this test (empty: forgets).
  std::function<void(const std::string&)> rememberSelectedTest = [](const std::string&) {};
  // The progress message over the editor; nullptr text closes it.
  std::function<void(const std::string& text)> showProgress = [](const std::string&) {};
  std::function<void()> closeProgress = [] {};
  // CloseTest without a message, the mode reset.
  std::function<void()> closeTest = [] {};
  // When the main mode's or the editor's test has gone from the disk, both
  // are reset after a notice.
  std::function<void()> checkOpenTestExists = [] {};
  // The settings window, modally: 1 after a completed OK.
  std::function<int()> showSettingsWindow = [] { return 2; };
  // The help page of a context (the window's class name).
  std::function<void(const std::string& windowClass)> showHelp = [](const std::string&) {};
  // Opens a web page (http and https only) with its title.
  std::function<void(const std::string& address, const std::string& title)> openWebPage =
      [](const std::string&, const std::string&) {};
  // The version box of the main window.
  std::function<void()> showAbout = [] {};
  // The main window's current furigana file (empty: none).
  std::function<void(const std::string&)> setFuriganaFile = [](const std::string&) {};
  // The operation guide is told of a step (event, kind).
  std::function<void(int event, int kind)> welcomeGuideStep = [](int, int) {};
  // The class names read again and the main window's class boxes refilled.
  std::function<void()> reloadClassNames = [] {};
  // Puts the mouse pointer on a screen point where the platform allows it.
  std::function<void(QPoint)> setCursorPos;
};

}  // namespace pm
