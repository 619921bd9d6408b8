#pragma once
// The program's own shell file operation: move, copy, rename and delete of
// files and folders with the flag values the callers know from the system's
// shell, so that a caller states what it wants the way it always has.
//
// Sources and targets are full paths with "/". With FOF_MULTIDESTFILES each
// source has its own target (the lists have the same length); without it one
// target stands for the single source. Missing folders above a target are
// made. A target folder that exists takes the source folder's content (the
// two merge). Links are moved, copied and deleted as links and never followed.
//
// A delete with FOF_ALLOWUNDO goes to the system trash; when the trash cannot
// take an item the delete fails and nothing is destroyed. Without
// FOF_NOCONFIRMATION a file that would be replaced is asked about first (Yes
// replaces, No leaves that file alone, Cancel ends the operation).
#include <functional>
#include <string>
#include <vector>

namespace pm {

enum class ShellFunction { Move = 1, Copy = 2, Delete = 3, Rename = 4 };

inline constexpr unsigned FOF_MULTIDESTFILES = 0x1;
inline constexpr unsigned FOF_NOCONFIRMATION = 0x10;
inline constexpr unsigned FOF_ALLOWUNDO = 0x40;
inline constexpr unsigned FOF_NOCONFIRMMKDIR = 0x200;

// Results other than 0.
inline constexpr int kShellCancelled = 1223;     // the user chose Cancel
inline constexpr int kShellNotFound = 2;         // a source does not exist
inline constexpr int kShellFailed = 0x7C;        // the file system refused
inline constexpr int kShellBadArguments = 0x57;  // lists that do not fit

// Progress of a long operation: called with the items done and the total;
// returns false to stop. Set by a window that shows a progress bar; unset
// by default.
using ShellProgress = std::function<bool(int done, int total)>;
void SetShellProgress(ShellProgress progress);

// Runs the operation; 0 when everything asked was done (a file the user
// declined to replace counts as done), else one of the codes above. Every
// failure is reported in a warning box through the message module.
int ShellFileOperation(ShellFunction function, const std::vector<std::string>& sources,
                       const std::vector<std::string>& targets, unsigned flags);

// Moves one file, link or folder into the system trash; false when the
// trash cannot take it (nothing is removed then).
bool MoveToSystemTrash(const std::string& path);

}  // namespace pm
