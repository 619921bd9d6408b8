/*
 * Builds the text report of one player's runs. BuildAllResultsReport walks the test folder, takes
 * the first 40 characters of a test's first line as its code, finds the record files whose names
 * begin with that code, and has AllResultsForRecordFile turn each into a block of lines. The
 * record folder is listed and sorted once per report, so finding a test's files is a binary search
 * and not a new directory read. Both folders are ordered by code points, which fixes the order of
 * the blocks and with it their numbers. Nothing is kept between calls.
 */
#include "records/allresults/AllResults.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

#include "foundation/datastore/DataFileStore.h"
#include "foundation/text/QtText.h"
#include "testrun/RecordFile.h"

namespace pm {

namespace {

bool IsTestKey(const std::string& code) {
  if (code.size() != 40) return false;
  return std::all_of(code.begin(), code.end(),
                     [](char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z'); });
}

void Walk(const QString& folder, std::vector<std::string>& out, int depth) {
  // The test folder itself is depth 0, so files nested more than 64 folders deep are left out and
  // the recursion stays bounded.
  if (depth > 64) return;
  // Code-point order of the names, the same on every PC whatever the locale.
  std::vector<std::pair<std::u32string, QFileInfo>> entries;
  for (const QFileInfo& e :
       QDir(folder).entryInfoList(QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot | QDir::Hidden)) {
    const auto u = e.fileName().toUcs4();
    entries.emplace_back(std::u32string(u.begin(), u.end()), e);
  }
  // Just the names are compared, because QFileInfo has no ordering of its own. Files and folders
  // are sorted together, so a folder's tests land between those of its neighbours.
  std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& [key, e] : entries) {
    if (e.isDir()) {
      // A link to a folder could lead back up the tree: not entered.
      if (!e.isSymLink()) Walk(e.absoluteFilePath(), out, depth + 1);
    } else if (e.fileName().endsWith(QStringLiteral(".txt"), Qt::CaseInsensitive)) {
      out.push_back(e.absoluteFilePath().toStdString());
    }
  }
}

// The width counts QString characters and not UTF-8 bytes; longer text comes back uncut. "12.34"
// at width 7 gets two leading blanks.
std::string PadLeft(const std::string& s, int width) {
  const int n = QString::fromStdString(s).size();
  return n >= width ? s : std::string(static_cast<std::size_t>(width - n), ' ') + s;
}

}  // namespace

std::string AllResultsCountCaption(int index) {
  if (index < 0 || index >= kAllResultsCountChoices) return {};
  if (index == kAllResultsCountChoices - 1) return "全件";
  return std::to_string(kAllResultsCounts[index]) + "件";
}

// An index outside the list falls back to one record. The last choice is an ordinary number too,
// so "全件" means at most 99999 records per file.
int AllResultsLimit(int index) {
  if (index < 0 || index >= kAllResultsCountChoices) return 1;
  return kAllResultsCounts[index];
}

std::vector<std::string> ListTestFilesInOrder(const std::string& testsFolder) {
  std::vector<std::string> out;
  // An empty path has to stop here, since QDir would take it as the current directory.
  if (!testsFolder.empty()) Walk(Q(testsFolder), out, 0);
  return out;
}

namespace {

// The names of the record folder's files in code-point order, listed once
// per report.
struct RecordFolderListing {
  QString folder;
  std::vector<std::u32string> keys;  // the names as code points, sorted
  std::vector<QString> names;
};

RecordFolderListing ListRecordFolder(const std::string& recordsFolder) {
  RecordFolderListing l;
  l.folder = Q(recordsFolder);
  std::vector<std::pair<std::u32string, QString>> entries;
  for (const QFileInfo& f : QDir(l.folder).entryInfoList(QDir::Files | QDir::Hidden)) {
    const auto u = f.fileName().toUcs4();
    entries.emplace_back(std::u32string(u.begin(), u.end()), f.fileName());
  }
  std::sort(entries.begin(), entries.end());
  // Both lists grow in step, so one index means the same file in each; FilesOfCode turns a
  // position in the keys into a name that way.
  for (auto& [key, name] : entries) {
    l.keys.push_back(std::move(key));
    l.names.push_back(std::move(name));
  }
  return l;
}

std::vector<std::string> FilesOfCode(const RecordFolderListing& l, const std::string& code) {
  std::vector<std::string> out;
  // Without this check a short or empty code would act as a loose prefix and collect the record
  // files of other tests.
  if (!IsTestKey(code)) return out;
  // Every name beginning with the code lies in one run of the sorted list.
  const std::u32string prefix(code.begin(), code.end());
  auto it = std::lower_bound(l.keys.begin(), l.keys.end(), prefix);
  for (; it != l.keys.end() && it->compare(0, prefix.size(), prefix) == 0; ++it) {
    const QString& name = l.names[static_cast<std::size_t>(it - l.keys.begin())];
    if (name.endsWith(QStringLiteral(".txt"), Qt::CaseInsensitive))
      out.push_back((l.folder + QLatin1Char('/') + name).toStdString());
  }
  return out;
}

}  // namespace

std::vector<std::string> RecordFilesOfCode(const std::string& recordsFolder, const std::string& code) {
  if (!IsTestKey(code)) return {};
  return FilesOfCode(ListRecordFolder(recordsFolder), code);
}

std::vector<std::string> AllResultsForRecordFile(const std::string& recordText, const std::string& playerName,
                                                 int limit, int k, const std::string& testName,
                                                 const std::string& recordBaseName, const std::string& code) {
  std::vector<std::string> lines;
  const std::vector<std::string> records = SplitRecordLines(recordText);
  int standing = 0, shown = 0;
  std::string previous;
  bool first = true;
  // As wide as the header's "(k) ", so the lines below start under the test name: k = 7 gives 4
  // blanks, k = 12 gives 5.
  const std::string pad(std::to_string(k).size() + 3, ' ');
  for (std::size_t i = 0; i < records.size(); ++i) {
    const RecordLine r = ParseRecordLine(records[i]);
    if (r.name != playerName) continue;
    if (first) {
      first = false;
      // R: the file's name without the code and its "_": a count, or a
      // count + "_a" for a file of content order.
      std::string rest = recordBaseName;
      const std::string lead = code + "_";
      // With the code taken off, "<code>_20_a" leaves "20_a", which is split into the count "20"
      // and the content-order mark; "<code>_20" leaves just the count.
      if (const auto at = rest.find(lead); at != std::string::npos) rest.erase(at, lead.size());
      const bool contentOrder = rest.size() >= 2 && rest.compare(rest.size() - 2, 2, "_a") == 0;
      const std::string count = contentOrder ? rest.substr(0, rest.size() - 2) : rest;
      lines.push_back("(" + std::to_string(k) + ") " + testName);
      lines.push_back(pad + "(出題数=" + count + (contentOrder ? "問, 内容順)" : "問)"));
    }
    if (r.time != previous) {
      standing = static_cast<int>(i) + 1;
      previous = r.time;
    }
    lines.push_back(pad + PadLeft(r.time, 7) + "  " + PadLeft(r.date, 8) + "  " + PadLeft(r.timeOfDay, 8) +
                    "  " + std::to_string(standing) + "位");
    // The count is tested after the line is added, so even a limit of 0 lets one record through.
    if (++shown >= limit) break;
  }
  return lines;
}

std::vector<std::string> BuildAllResultsReport(const AllResultsInput& input) {
  std::vector<std::string> memo;
  int k = 0;
  const RecordFolderListing records = ListRecordFolder(input.recordsFolder);
  for (const std::string& test : ListTestFilesInOrder(input.testsFolder)) {
    const std::string text = input.readTest ? input.readTest(test) : ReadCryptFile(test);
    const std::vector<std::string> testLines = SplitRecordLines(text);
    if (testLines.empty()) continue;
    // The first line may be shorter than 40 characters; substr then returns what there is and
    // FilesOfCode finds nothing for it.
    const std::string code = testLines.front().substr(0, 40);
    const std::string testName = QFileInfo(Q(test)).completeBaseName().toStdString();
    for (const std::string& file : FilesOfCode(records, code)) {
      const std::string base = QFileInfo(Q(file)).completeBaseName().toStdString();
      std::string recordText;
      try {
        recordText = ReadRawFile(file);
      } catch (...) {
        continue;  // a file that cannot be read adds nothing
      }
      // The number is offered as k + 1 but taken over only when the block has lines, so files
      // without a run of this player leave no gap in the numbering. A test with two record files
      // uses two numbers.
      const std::vector<std::string> lines =
          AllResultsForRecordFile(recordText, input.playerName, input.limit, k + 1, testName, base, code);
      if (lines.empty()) continue;
      if (!memo.empty()) memo.emplace_back();
      ++k;
      memo.insert(memo.end(), lines.begin(), lines.end());
    }
  }
  if (!memo.empty()) {
    memo.emplace_back();
    memo.push_back("－－－ ここまで －－－");
  } else {
    memo.push_back("記録はありません。");
  }
  return memo;
}

}  // namespace pm
