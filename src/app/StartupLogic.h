#pragma once
// The parts of the main window's creation that work on the state and the
// disk only: the server test, the data folders and the players at start.
#include <optional>
#include <string>

#include "app/MainState.h"

namespace pm {

// The program folder on a local file system makes this PC the server; on a
// network file system (NFS, SMB/CIFS) it is a client.
bool IsServerFolder(const std::string& programFolder);

// Creates the missing data folders one level at a time, in order; a folder
// that cannot be made is skipped without a message. Returns true when the
// test records folder had to be made (a first run).
bool CreateDataFolders(const DataPaths& paths);

// The players and modes of a new main window: no teacher edit mode, the
// previous player empty, the current one the blank player.
void ResetPlayersAtStart(MainState& state);

}  // namespace pm
