#pragma once
// The checks of tests by their test key without the window: pairs of tests
// that share a key, the new code of one of them, and the tests without a
// result file beside the result files that no test owns.
//
// Paths at the file system are UTF-8 with "/"; names in the lists are
// relative to their folder and use "\". A pair line is the first name,
// " === " and the second name.
#include <functional>
#include <string>
#include <vector>

namespace pm {

inline constexpr const char* kPairSeparator = " === ";

// Reports the running number and the count after each step of a scan.
using ScanProgress = std::function<void(int done, int total)>;

// The ".txt" files (extension exactly "txt", case ignored) of the folder and
// its sub-folders, sorted by full path without regard to case.
std::vector<std::string> SortedTestFiles(const std::string& folder, bool withSubfolders);

// The first `count` bytes of a file (less when it is shorter; empty when it
// cannot be read).
std::string LeadingBytes(const std::string& path, std::size_t count);

// Every pair i < j of tests below testsFolder whose first 40 bytes are equal
// byte for byte: into sameName when the two file names are equal without
// regard to case, else into differentName.
struct DuplicatePairs {
  std::vector<std::string> differentName;  // list A
  std::vector<std::string> sameName;       // list B
};
DuplicatePairs FindDuplicatePairs(const std::string& testsFolder, const ScanProgress& progress = {});

// The tests below testsFolder sharing the key of `test` (not the test itself),
// relative to testsFolder. `test` may lie elsewhere (a work-in-progress test).
std::vector<std::string> FindTwinsOf(const std::string& testsFolder, const std::string& test,
                                     const ScanProgress& progress = {});

// Splits a pair line into its two names; false when it is no pair.
bool SplitPairLine(const std::string& line, std::string& first, std::string& second);

// The first line with the new code: characters 1-3 and 41 on are kept,
// 4-40 become newCode (37 characters).
std::string FirstLineWithCode(const std::string& firstLine, const std::string& newCode);

// The tests without a result file, or (pairs) each test with each of its
// result files, and the result files directly in recordsFolder that no test
// owns. A test whose answerable count is "0" is passed over. A result file
// belongs to a test when its name up to the first "_" equals the test's
// first 40 characters without regard to case.
struct ResultScan {
  std::vector<std::string> listA;
  std::vector<std::string> listB;  // bare file names
};
ResultScan ScanResultFileLists(const std::string& testsFolder, const std::string& recordsFolder, bool pairs,
                               const ScanProgress& progress = {});

// The answerable count of a property line: comma field 1 of the text between
// the first and the second ":".
std::string AnswerableCountText(const std::string& firstLine);

}  // namespace pm
