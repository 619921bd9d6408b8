/*
 * Turns watch-list rows into folders and tests and rearranges the rows, keeping no state: each
 * function works on the vectors and strings passed in. Position carries the meaning, so the target
 * lookup and the adding code take the last two items as the fixed entries whatever their text. The
 * move and drop functions know nothing of fixed entries, so a list given to them should hold user
 * entries alone.
 */
#include "testselect/WatchList.h"

#include <QDir>
#include <QFileInfo>
#include <QString>

#include "foundation/services/FileNameRules.h"
#include "foundation/text/QtText.h"
#include "testselect/TestSelectPaths.h"

namespace pm {

namespace {

QString Slashed(const std::string& entry) { return Q(entry).replace(QLatin1Char('\\'), QLatin1Char('/')); }

// Both sides get the same slash change and cleanPath before the comparison, so "A\b" and "a/./b"
// count as one entry.
bool SameEntry(const std::string& a, const std::string& b) {
  return QDir::cleanPath(Slashed(a)).compare(QDir::cleanPath(Slashed(b)), Qt::CaseInsensitive) == 0;
}

}  // namespace

bool IsWatchTestEntry(const std::string& entry) { return Q(entry).endsWith(".txt", Qt::CaseInsensitive); }

std::string WatchEntryPath(const std::string& testsFolder, const std::string& entry) {
  return testsFolder + "/" + Slashed(entry).toStdString();
}

std::string WatchEntryOf(const std::string& testsFolder, const std::string& path) {
  return RelativeToFolder(testsFolder, path, '\\');
}

WatchTarget WatchEntryTarget(const std::vector<std::string>& items, int index, const std::string& testsFolder,
                             const std::string& lastChosenTest) {
  WatchTarget t;
  const int n = static_cast<int>(items.size());
  // Rows are told apart from the end: with 5 items, index 3 is the last chosen test, 4 the whole
  // test folder, and 0 to 2 are user entries.
  if (index == n - 2) {
    t.test = lastChosenTest;
    t.folder = lastChosenTest.empty() ? testsFolder : FolderOf(lastChosenTest);
  } else if (index < 0 || index >= n - 1) {
    t.folder = testsFolder;
  } else {
    const std::string& entry = items[static_cast<std::size_t>(index)];
    const std::string path = WatchEntryPath(testsFolder, entry);
    // An absolute entry is no place below the test folder.
    if (Slashed(entry).startsWith(QLatin1Char('/'))) {
      // Once joined, "/x" would read as the test folder plus "//x" and look like a place inside
      // it, so the entry itself is tested before the check at the end.
      t.folder = testsFolder;
      return t;
    }
    if (IsWatchTestEntry(entry)) {
      t.test = path;
      t.folder = FolderOf(path);
    } else {
      t.folder = QDir::cleanPath(Q(path)).toStdString();
    }
  }
  // The tree only ever shows the test folder or a folder inside it.
  if (!IsPathInFolder(testsFolder, t.folder, true) ||
      (!t.test.empty() && !IsPathInFolder(testsFolder, t.test, false))) {
    // Both are reset together, so a rejected test does not leave its folder behind.
    t.folder = testsFolder;
    t.test.clear();
  }
  return t;
}

std::vector<std::string> AddWatchEntry(const std::vector<std::string>& items, const std::string& relative,
                                       const std::string& /*testsFolder*/) {
  std::vector<std::string> out{relative};
  // Written as i + 2 < size because size - 2 would wrap around for a list of fewer than two items.
  for (std::size_t i = 0; i + 2 < items.size(); ++i)
    if (!SameEntry(items[i], relative)) out.push_back(items[i]);
  // The cut comes before the fixed two are added: 10 old entries and a new one make 11, are cut to
  // 10 by losing the last, and end as 12 items.
  if (static_cast<int>(out.size()) > kMaxWatchEntries) out.resize(kMaxWatchEntries);
  out.push_back(kWatchLastChosen);
  out.push_back(kWatchAllTests);
  return out;
}

int MoveWatchEntryUp(std::vector<std::string>& items, int selected) {
  if (selected <= 0 || selected >= static_cast<int>(items.size())) return selected;
  std::swap(items[static_cast<std::size_t>(selected)], items[static_cast<std::size_t>(selected - 1)]);
  return selected - 1;
}

int MoveWatchEntryDown(std::vector<std::string>& items, int selected) {
  if (selected < 0 || selected + 1 >= static_cast<int>(items.size())) return selected;
  std::swap(items[static_cast<std::size_t>(selected)], items[static_cast<std::size_t>(selected + 1)]);
  return selected + 1;
}

int DropWatchEntry(std::vector<std::string>& items, int source, int target) {
  const int n = static_cast<int>(items.size());
  if (source < 0 || source >= n) return source;
  if (target == source) return source;
  // A copy is needed, as the erase destroys the item.
  const std::string moved = items[static_cast<std::size_t>(source)];
  if (target < 0 || target >= n) {
    items.erase(items.begin() + source);
    items.push_back(moved);
    return n - 1;
  }
  items.erase(items.begin() + source);
  // After removing the source a later target has moved up by one: inserting
  // at its old index puts the source right after it.
  items.insert(items.begin() + target, moved);
  // From A B C D, source 0 dropped on 2 gives B C A D, and source 3 dropped on 1 gives A D B C;
  // the moved item ends at the target's old index both times.
  return target;
}

}  // namespace pm
