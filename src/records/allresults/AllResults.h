#pragma once
// The all-results report of one player: for every test below the test
// folder and every record file of it, the player's runs with time, date,
// time of day and standing. Apart from the window, so that the report is
// the same text wherever it is built.
#include <functional>
#include <string>
#include <vector>

namespace pm {

// The records-per-test choices of the window: "1件" ... "100件", "全件".
inline constexpr int kAllResultsCounts[] = {1, 3, 5, 10, 20, 30, 50, 100, 99999};
inline constexpr int kAllResultsCountChoices = 9;
std::string AllResultsCountCaption(int index);
int AllResultsLimit(int index);

// Every ".txt" file below the folder, in name order (code points; a folder
// entered where it stands among the names), without following symbolic
// links to folders.
std::vector<std::string> ListTestFilesInOrder(const std::string& testsFolder);

// The record files of a test code in the record folder: names that begin
// with the code and end with ".txt" (without case), in name order. A code
// that is no test key (40 characters of 0-9 and A-Z) has none.
std::vector<std::string> RecordFilesOfCode(const std::string& recordsFolder, const std::string& code);

struct AllResultsInput {
  std::string testsFolder;
  std::string recordsFolder;
  std::string playerName;
  int limit = 1;  // records per record file
  // Reads a test (the data store's ReadCryptFile by default).
  std::function<std::string(const std::string& path)> readTest;
};

// The report's lines (without the line ends): headers, records, empty lines
// between files, "－－－ ここまで －－－" after the last, or the one line
// "記録はありません。".
std::vector<std::string> BuildAllResultsReport(const AllResultsInput& input);
// The lines of one record file's text for the player, the k-th header first
// (empty when the player holds no run there).
std::vector<std::string> AllResultsForRecordFile(const std::string& recordText, const std::string& playerName,
                                                 int limit, int k, const std::string& testName,
                                                 const std::string& recordBaseName, const std::string& code);

}  // namespace pm
