#pragma once
// What the data-file store makes ready before an access takes its file, so
// that an update holds its file no longer than it must while other PCs wait.
#include <string>

namespace pm::datafile {

// Check: an update of a file that will most likely only be read
// (PushLockedFileToCheck).
enum class AccessKind { Read, Update, Check };

// What an access makes ready before it takes its file (the size is looked
// up once for all). Only an update is made ready for: a read keeps nobody
// waiting.
void PrepareAccess(const std::string& path, AccessKind kind);
// What the process makes ready once for updates, for the file's size as it
// is now (PrepareForUpdate).
void PrepareProcessForUpdate(const std::string& path);

}  // namespace pm::datafile
