#pragma once
// <F1> help: the context id of the window and page the user is in, and the
// opening of its help page.
//
// The help is installed beside the program as the folder "ぺるもらヘルプ" with
// one page "<id>.html" per context id (the place of the help file
// "ぺるもらヘルプ.chm"); the page opens in the system browser.
#include <string>

namespace pm {

// Where the user is when <F1> is pressed. Window and page names are the
// class names and page names of the program's windows.
struct HelpState {
  std::string activeWindow;                // class name of the active window, e.g. "PlayerWindow"
  std::string page;                        // object name of the page shown in that window, e.g. "TabSheet6"
  bool guideListActive = false;            // the operation guide's task list is active
  int guideListIndex = -1;                 // its selected task, -1 for none
  int guideTask = 0;                       // the running guide task (1 = the opening hop)
  bool downloadFromTestSelection = false;  // the download window was opened for a test
  bool editorHasTestFile = false;          // the editor's test page holds a file
  bool editorOnReferencePage = false;
  bool printButtonFocused = false;
  bool contestInfoWindowExists = false;
  bool bgmControlFocused = false;
  bool recordsPanelShown = false;
  bool fruitPanelShown = false;  // the rest-time panel of the records page
  std::string fruitPage;         // its page name, e.g. "tsNews"
  bool stopwatchActive = false;  // the stopwatch button has the focus or is running
  bool checkOrPracticeMode = false;
};

// The context id (0-255) of the state.
int HelpContextId(const HelpState& state);

// Opens the help page of the id; without installed help shows the message
// that names the help folder "ぺるもらヘルプ" and the program folder where it
// belongs. programFolder is where the help is looked for; serverFlag no
// longer changes anything (server and client share the folder). Returns true
// when a page was opened.
bool ShowHelpContext(const std::string& programFolder, int contextId, bool serverFlag);

// The help page of an id (whether or not it exists).
std::string HelpPagePath(const std::string& programFolder, int contextId);

}  // namespace pm
