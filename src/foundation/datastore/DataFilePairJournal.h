#pragma once
// The journal of two files updated as one: both new texts are written whole
// into a journal beside them before either file changes, so that a writer
// killed in between leaves the journal, and the next access to either file
// makes both writes before it reads.
#include <functional>
#include <string>

#include "foundation/platform/FileLocks.h"

namespace pm::datafile {

inline constexpr const char* kPairJournalName = ".pmpair.journal";

struct PairJournal {
  std::string names[2];
  std::string bytes[2];
};

// The name of the file at `path`, and its folder with the last "/".
std::string FilePart(const std::string& path);
std::string FolderOf(const std::string& path);

std::string FormatJournal(const PairJournal& j);
// The journal's index of the file at `path` (-1 when no journal names it).
int JournalIndexOf(const std::string& path, PairJournal& j);
// Written whole in a hidden sibling, flushed and renamed in place: a
// journal is there with both texts or not at all.
void WriteJournal(const std::string& path, const std::string& data);
// Makes the writes of a journal a killed writer left: both files taken
// (queueing for them with `wait`, else only when free at once), the
// journal's texts written and the journal removed. True when no journal is
// left to make; false (with the layer's last error) when the files could
// not be taken or written, or when `heldHere` tells that this process holds
// one of them.
bool RollJournalForward(const std::string& folder, const LockWait* wait,
                        const std::function<bool(const std::string&)>& heldHere);

}  // namespace pm::datafile
