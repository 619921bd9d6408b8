/*
 * Finds tests whose files begin with the same bytes, and matches tests to result files by
 * comparing the start of a test's first line with the start of a result's file name. Each scan
 * takes its files from SortedTestFiles, so the reported lines come in a repeatable order. Pairs
 * are reported as one line joined by kPairSeparator, which SplitPairLine takes apart again. No
 * state is kept between calls, and the progress callback may be empty.
 */
#include "materials/TestCodeChecks.h"

#include <QFile>
#include <QString>
#include <algorithm>

#include "foundation/datastore/DataFileStore.h"
#include "foundation/sound/PicturesAndSounds.h"
#include "foundation/text/QtText.h"
#include "markup/TestCode.h"
#include "materials/MaterialNames.h"

namespace pm {

namespace {

// "sub/a.txt" below "folder" as "sub\a.txt".
std::string RelativeShown(const std::string& folder, const std::string& path) {
  // Trailing slashes are cut and exactly one is put back, so "tests" and "tests//" both give
  // "tests/", and "tests2/a.txt" does not count as lying below "tests". A path outside the folder
  // is shown whole.
  std::string base = folder;
  while (!base.empty() && base.back() == '/') base.pop_back();
  base += "/";
  const std::string rel = path.size() > base.size() && SameNameText(path.substr(0, base.size()), base)
                              ? path.substr(base.size())
                              : path;
  return ShownPath(rel);
}

// Stops at one character, so the root "/" does not become an empty path.
std::string NoSlashEnd(std::string s) {
  while (s.size() > 1 && s.back() == '/') s.pop_back();
  return s;
}

// The first line of a file read as plain text (the property line of a test
// is plain in both forms).
std::string PlainFirstLine(const std::string& path) {
  const std::string text = ReadTextFile(path);
  return text.substr(0, text.find_first_of("\r\n"));
}

// The first 40 characters of a line.
std::string KeyOfLine(const std::string& line) { return Q(line).left(kTestKeyLength).toStdString(); }

// The key of a result file: its name up to the first "_".
std::string ResultKey(const std::string& path) {
  // Without a "_" find returns npos, and the whole name is the key.
  const std::string name = FileNamePart(path);
  return name.substr(0, name.find('_'));
}

}  // namespace

std::vector<std::string> SortedTestFiles(const std::string& folder, bool withSubfolders) {
  std::vector<std::string> files;
  ListFilesRecursive(NoSlashEnd(folder), "txt", files, withSubfolders);
  // Names that differ only in case compare as equal and keep the order of the listing.
  std::stable_sort(files.begin(), files.end(), [](const std::string& a, const std::string& b) {
    return Q(a).compare(Q(b), Qt::CaseInsensitive) < 0;
  });
  return files;
}

// Counts bytes, whereas KeyOfLine counts characters, so the two keys can differ for non-ASCII
// text. A shorter file gives what it has.
std::string LeadingBytes(const std::string& path, std::size_t count) {
  QFile file(Q(path));
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.read(static_cast<qint64>(count)).toStdString();
}

DuplicatePairs FindDuplicatePairs(const std::string& testsFolder, const ScanProgress& progress) {
  const std::vector<std::string> files = SortedTestFiles(testsFolder, true);
  std::vector<std::string> keys;
  keys.reserve(files.size());
  // Each file is read once here; the nested loops below then compare only strings in memory.
  for (const std::string& f : files) keys.push_back(LeadingBytes(f, kTestKeyLength));
  DuplicatePairs pairs;
  const int total = static_cast<int>(files.size());
  for (int i = 0; i < total; ++i) {
    // Starting after i reports each pair once and no file with itself: three files with equal keys
    // give 0-1, 0-2 and 1-2.
    for (int j = i + 1; j < total; ++j) {
      if (keys[i] != keys[j]) continue;
      const std::string line =
          RelativeShown(testsFolder, files[i]) + kPairSeparator + RelativeShown(testsFolder, files[j]);
      if (SameNameText(FileNamePart(files[i]), FileNamePart(files[j])))
        pairs.sameName.push_back(line);
      else
        pairs.differentName.push_back(line);
    }
    if (progress) progress(i + 1, total);
  }
  return pairs;
}

std::vector<std::string> FindTwinsOf(const std::string& testsFolder, const std::string& test,
                                     const ScanProgress& progress) {
  std::vector<std::string> twins;
  if (test.empty() || !QFile::exists(Q(test))) return twins;
  const std::vector<std::string> files = SortedTestFiles(testsFolder, true);
  const std::string key = LeadingBytes(test, kTestKeyLength);
  const int total = static_cast<int>(files.size());
  for (const std::string& f : files)
    if (!SameNameText(f, test) && LeadingBytes(f, kTestKeyLength) == key)
      twins.push_back(RelativeShown(testsFolder, f));
  if (progress) progress(1, total + 1);
  return twins;
}

bool SplitPairLine(const std::string& line, std::string& first, std::string& second) {
  // The first separator splits the line; without one, both outputs stay untouched.
  const auto at = line.find(kPairSeparator);
  if (at == std::string::npos) return false;
  first = line.substr(0, at);
  second = line.substr(at + std::string(kPairSeparator).size());
  return true;
}

std::string FirstLineWithCode(const std::string& firstLine, const std::string& newCode) {
  const QString line = Q(firstLine);
  // Replaces the characters from index 3 up to kTestKeyLength, so the rest of the line keeps its
  // position only if newCode has kTestKeyLength - 3 characters.
  return (line.left(3) + Q(newCode) + line.mid(kTestKeyLength)).toStdString();
}

// Takes the second comma-separated value between the first two colons: "k:20,5,1:x" gives counts
// "20,5,1" and the result "5". A missing colon or comma gives an empty text, which the scan below
// does not treat as "0".
std::string AnswerableCountText(const std::string& firstLine) {
  const auto a = firstLine.find(':');
  if (a == std::string::npos) return {};
  const auto b = firstLine.find(':', a + 1);
  const std::string counts = firstLine.substr(a + 1, b == std::string::npos ? std::string::npos : b - a - 1);
  const auto comma = counts.find(',');
  if (comma == std::string::npos) return {};
  const auto next = counts.find(',', comma + 1);
  return counts.substr(comma + 1, next == std::string::npos ? std::string::npos : next - comma - 1);
}

// With pairs, listA gets a line for each test and result that match; otherwise it gets the tests
// without a result. listB is filled the same way in both modes.
ResultScan ScanResultFileLists(const std::string& testsFolder, const std::string& recordsFolder, bool pairs,
                               const ScanProgress& progress) {
  ResultScan scan;
  const std::vector<std::string> results = SortedTestFiles(recordsFolder, false);
  const std::vector<std::string> tests = SortedTestFiles(testsFolder, true);
  std::vector<bool> owned(results.size(), false);
  const int total = static_cast<int>(tests.size());
  for (int t = 0; t < total; ++t) {
    const std::string line = PlainFirstLine(tests[t]);
    // Skipped before matching, so this test claims no results; they land in listB unless another
    // test has the same key.
    if (AnswerableCountText(line) == "0") continue;
    const QString key = Q(KeyOfLine(line));
    bool found = false;
    // Runs on after a match, because one test can own several results and each must be marked.
    for (std::size_t r = 0; r < results.size(); ++r) {
      if (Q(ResultKey(results[r])).compare(key, Qt::CaseInsensitive) != 0) continue;
      owned[r] = true;
      if (pairs)
        scan.listA.push_back(RelativeShown(testsFolder, tests[t]) + kPairSeparator +
                             RelativeShown(recordsFolder, results[r]));
      found = true;
    }
    if (!pairs && !found) scan.listA.push_back(RelativeShown(testsFolder, tests[t]));
    if (progress) progress(t + 1, total);
  }
  for (std::size_t r = 0; r < results.size(); ++r)
    if (!owned[r]) scan.listB.push_back(FileNamePart(results[r]));
  return scan;
}

}  // namespace pm
