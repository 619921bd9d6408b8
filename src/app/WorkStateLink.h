#pragma once
// The player's working state on the main window: the mixer behind the
// volume box, the operation-state files, the edit button and <F3> with
// their passwords, the progress message and the player button.
// The rules live in src/workstate; this file connects them to TForm1's
// controls and neighbours.
#include <array>
#include <functional>
#include <memory>
#include <string>

#include "workstate/WorkState.h"

class QWidget;

namespace pm {

class TForm1;
class TFormSelectDir;
class TForm4;

// Made by the main window's creation: reads the master volume, wires the
// controls and loads the blank player's state.
std::unique_ptr<TWorkState> AttachWorkState(TForm1& form);

// SaveOperationState / LoadOperationState of the main window.
bool SaveOperationStateOf(TForm1& form, const std::string& name);
void LoadOperationStateOf(TForm1& form, const std::string& name, bool creating = false);

// The edit button "編 集" and <F11>.
void btEditorClick(TForm1& form);
// <F3> and a right click on the edit button.
void ToggleTeacherEditMode(TForm1& form, int reportFailure);
// The edit button's glyph: 0 student, 1 teacher.
void SetEditorButtonGlyph(TForm1& form, int index);
// The player button and <F12>.
void btPlayerClick(TForm1& form);
// The contest registration puts back a player record.
void SwitchCurrentUser(TForm1& form, const TUser& user);

// The progress message over a window of the main window's (piece of work
// that runs without letting events in).
void ShowProgressMessage(TForm1& form, QWidget* parent, const std::string& text, int tag = 0);
void UpdateProgressMessage(TForm1& form, const std::string& text);
void CloseProgressMessage(TForm1& form);

// The volume box (udVolumeClick) and the mixer's report of a change.
void udVolumeClick(TForm1& form);
void Mixer1ControlChange(TForm1& form, TMixerItem* item, TMixerCtrl* ctrl);

// The BGM folder chooser: start-up window 32, and the right click on
// "ＢＧＭ" that opens it (cbBGMMouseDown).
QWidget* CreateBgmChooser(TForm1& form);
TFormSelectDir* CreateBgmChooserWindow(TForm1& form);
void cbBGMMouseDown(TForm1& form);

// A player's lines across the data files: the rename after a change of
// registration, and the player window's delete button.
void RenamePlayerFiles(TForm1& form, const std::string& oldName, const std::string& newName);
void btPlayerDeleteClick(TForm1& form, TForm4& window);

// Tests answer the player window without showing it: the result, and the
// chosen player and filter for a choice.
using PlayerWindowHook = std::function<PlayerWindowResult(TUser& chosen, std::array<int, 3>& filter)>;
PlayerWindowHook& PlayerWindowTestHook();

// The player window as a plain chooser for another window (no
// registration), shown modally: the name of the player picked with OK or
// Yes, or empty. Tests pick in the prepared window through the hook, which
// returns the window's result in place of showing it.
std::string ChoosePlayerName(TForm1& form);
std::function<int(TForm4&)>& PlayerChooserShowHook();

}  // namespace pm
