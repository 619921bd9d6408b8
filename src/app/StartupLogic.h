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

// The folders an account must be able to write for the program to run: the
// program folder and those of its data folders that exist. Every data file
// lies in them; an account without the right would meet one access box after
// another. False names the first folder found unwritable (`refused`).
bool MayWriteDataFolders(const DataPaths& paths, std::string* refused = nullptr);

// The start's refusal when the account may not write the program folder:
// the folder, and what to do. When the folder's group may write it, the
// account is to join that group (the package makes the group "pelmora") and
// log in again; otherwise the folder is to be opened to the account.
std::string ProgramFolderRefusalMessage(const std::string& programFolder);

// The players and modes of a new main window: no teacher edit mode, the
// previous player empty, the current one the blank player.
void ResetPlayersAtStart(MainState& state);

}  // namespace pm
