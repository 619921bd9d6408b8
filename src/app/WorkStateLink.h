#pragma once
// The player's working state on the main window: the mixer behind the
// volume box, the operation-state files, the edit button and <F3> with
// their passwords, the progress message and the player button.
// The rules live in src/workstate; this file connects them to MainWindow's
// controls and neighbours.
#include <array>
#include <functional>
#include <memory>
#include <string>

#include "workstate/WorkState.h"

class QWidget;

namespace pm {

class MainWindowHost;
class BgmFolderDialog;
class PlayerWindow;

// Made by the main window's creation: reads the master volume, wires the
// controls and loads the blank player's state.
std::unique_ptr<WorkingState> AttachWorkState(MainWindowHost& form);

// SaveOperationState / LoadOperationState of the main window.
bool SaveOperationStateOf(MainWindowHost& form, const std::string& name);
void LoadOperationStateOf(MainWindowHost& form, const std::string& name, bool creating = false);

// The edit button "編 集" and <F11>.
void btEditorClick(MainWindowHost& form);
// <F3> and a right click on the edit button.
void ToggleTeacherEditMode(MainWindowHost& form, int reportFailure);
// The edit button's glyph: 0 student, 1 teacher.
void SetEditorButtonGlyph(MainWindowHost& form, int index);
// The player button and <F12>.
void btPlayerClick(MainWindowHost& form);
// The contest registration puts back a player record.
void SwitchCurrentUser(MainWindowHost& form, const User& user);

// The progress message over a window of the main window's (piece of work
// that runs without letting events in).
void ShowProgressMessage(MainWindowHost& form, QWidget* parent, const std::string& text, int tag = 0);
void UpdateProgressMessage(MainWindowHost& form, const std::string& text);
void CloseProgressMessage(MainWindowHost& form);

// The volume box (udVolumeClick) and the mixer's report of a change.
void udVolumeClick(MainWindowHost& form);
void Mixer1ControlChange(MainWindowHost& form, MixerItem* item, MixerControl* ctrl);

// The BGM folder chooser: start-up window 32, and the right click on
// "ＢＧＭ" that opens it (cbBGMMouseDown).
QWidget* CreateBgmChooser(MainWindowHost& form);
BgmFolderDialog* CreateBgmChooserWindow(MainWindowHost& form);
void cbBGMMouseDown(MainWindowHost& form);

// A player's lines across the data files: the rename after a change of
// registration, and the player window's delete button.
void RenamePlayerFiles(MainWindowHost& form, const std::string& oldName, const std::string& newName);
void btPlayerDeleteClick(MainWindowHost& form, PlayerWindow& window);

// Tests answer the player window without showing it: the result, and the
// chosen player and filter for a choice.
using PlayerWindowHook = std::function<PlayerWindowResult(User& chosen, std::array<int, 3>& filter)>;
PlayerWindowHook& PlayerWindowTestHook();

// The player window as a plain chooser for another window (no
// registration), shown modally: the name of the player picked with OK or
// Yes, or empty. Tests pick in the prepared window through the hook, which
// returns the window's result in place of showing it.
std::string ChoosePlayerName(MainWindowHost& form);
std::function<int(PlayerWindow&)>& PlayerChooserShowHook();

}  // namespace pm
