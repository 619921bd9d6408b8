#pragma once
// The main window's per-player working state, held together: the mixer
// `Mixer`, the operation-state values, the edit modes with their kept
// password, the progress message, the player switch and the rewards' share
// of the main window (RestTimeState). The main window owns one; the link in
// app/WorkStateLink wires it to the window's controls and neighbours.
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bgm/BgmControls.h"
#include "foundation/mixer/Mixer.h"
#include "rewards/RestPoints.h"
#include "workstate/EditModes.h"
#include "workstate/HistoryFiles.h"
#include "workstate/OperationState.h"
#include "workstate/PlayerSwitch.h"
#include "workstate/ProgressMessage.h"

namespace pm {

class BgmFolderDialog;

struct WorkingState {
  std::unique_ptr<AudioMixer> Mixer;
  // The system's mixer is opened once the window has been painted; until
  // then Mixer has no device, and the volume and mute an operation state
  // gives wait here for the opened mixer.
  bool MixerOpen = false;
  bool VolumeBeforeMixer = false;
  std::optional<bool> MuteBeforeMixer;
  OperationStateValues Values;
  ProgressMessage Progress;
  std::unique_ptr<EditModeSwitch> EditModes;
  std::unique_ptr<PlayerSwitcher> PlayerSwitch;
  // The BGM controls of the tool strip.
  std::unique_ptr<BgmControls> Bgm;
  // The BGM folder chooser (start-up window 32, or made at its first use).
  BgmFolderDialog* Chooser = nullptr;
  RestTimeState RestTime;
  // True while a volume the mixer reported is copied into udVolume.
  bool VolumeUpdating = false;
  // The edit button's glyph: 0 student, 1 teacher.
  int EditorButtonGlyph = 0;
  // The player window's filter (school year, class, reading row) kept by
  // the main window, and the current player's school-year name.
  std::array<int, 3> PlayerFilter{0, 0, 0};
  std::string SchoolYearName;
  // The test selection's starting test, set by the operation-state load
  // for the test selection window to take.
  std::string SelectedTest;
  // The BGM folder chooser sets up its drive list again at its next showing.
  bool ChooserDrivesReset = false;
  // The edit button hands the main window's test to the editor, which
  // loads it under the progress message (the editor sets this).
  std::function<void(const std::string& path)> loadTestIntoEditor;
  // The editor's three recent-file menus (the editor hands them over).
  std::function<RecentFileMenus()> recentFileMenus;
  // The test selection window's share, set when the window is made: its
  // watch list's own entries (read for a save, replaced by a load) and its
  // starting test.
  std::function<std::vector<std::string>()> watchEntries;
  std::function<void(const std::vector<std::string>& entries)> setWatchEntries;
  std::function<void(const std::string& path)> setSelectionTest;
  // The world trip's chatter, set when its map page is made: the talk file a
  // talk settings edit's text names, and the chatter taking the loaded talk
  // values (at the main window's creation the typed files are not used).
  std::function<std::string(const std::string& editText, bool mascot)> resolveTalkFile;
  std::function<void(bool creating)> talkValuesLoaded;
};

// The mixer the main window makes: the system's, unless a test or a driver
// set a maker of fake devices here.
std::function<std::unique_ptr<MixerDevices>()>& MainWindowMixerDevices();

// The volume box's rule (udVolumeClick): the master volume becomes the
// position and the master mute is on exactly at 0.
void ApplyVolumeToMixer(AudioMixer& mixer, int position);

}  // namespace pm
