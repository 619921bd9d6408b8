#pragma once
// Special-training tests "特訓テスト": copies of tests kept per school year
// in "91 特訓テスト" inside the test folder, with a master switch and one
// switch per grade in the scrambled list file of the settings folder. While
// training is in force for a player's grade, the test selection shows only
// that grade's folder. Everything here is apart from the window.
#include <cstdint>
#include <string>
#include <vector>

namespace pm {

inline constexpr const char* kSpecialTrainingFolderName = "91 特訓テスト";

struct SpecialTrainingFolderEntry {
  std::string Name;
  std::uint8_t Enabled = 0;  // non-zero = on
};

// The table with its file: entry 0 the master switch "91 特訓テスト", then one
// entry per item of the records grade list ("全学年", "小１" ... "一般").
struct SpecialTrainingTable {
  std::vector<SpecialTrainingFolderEntry> Folders;
  // The file's age when it was last read (-1 missing; never read: -2).
  long long ListAge = -2;
  bool Changed = false;
};

SpecialTrainingTable MakeSpecialTrainingTable(const std::vector<std::string>& gradeNames);

// The file's age in milliseconds of its last write, -1 when missing.
long long SpecialTrainingFileAge(const std::string& path);
// The list's plain text: one comma-text line per entry ("\"91 特訓テスト\",1",
// "小１,0", ...), each ended by CR LF.
std::string SpecialTrainingText(const SpecialTrainingTable& table);
// Sets the entries from a text: line i sets entry i; lines past the table
// are ignored; the second item's low byte is the flag (0 when no number).
void ApplySpecialTrainingText(SpecialTrainingTable& table, const std::string& text);

// Reads the file when its age differs from the age last read.
void LoadSpecialTrainingList(SpecialTrainingTable& table, const std::string& path);
// Writes the table when a flag changed since the last showing.
bool SaveSpecialTrainingList(SpecialTrainingTable& table, const std::string& path);

// The folder the player's grade trains in, or empty: the master switch and
// the grade's switch on and the grade folder present. An empty grade name
// (no player) matches nothing.
std::string SpecialTrainingRoot(const SpecialTrainingTable& table, const std::string& trainingFolder,
                                const std::string& gradeName);

// The first entry named as the last part of `folder` gets the flag.
bool SetSpecialTrainingFlag(SpecialTrainingTable& table, const std::string& folder, int value);

// Copies the test into each grade's folder (made when missing, a file of the
// same name overwritten). True when a folder was made.
bool DesignateSpecialTrainingTest(const std::string& test, const std::string& trainingFolder,
                                  const std::vector<std::string>& grades);

// What a release did to the folder of the selected test.
enum class TrainingRelease { Nothing, FileDeleted, FolderRemoved };

// "このテストだけを解除する": the test deleted, its folder removed when empty
// (its flag then cleared).
TrainingRelease ReleaseTrainingTest(SpecialTrainingTable& table, const std::string& test,
                                    const std::string& trainingFolder);
// "全学年で同じテストを解除する": the file of the test's name deleted in every
// grade folder, each emptied grade folder removed with its flag cleared; the
// result is judged for the selected test's folder.
TrainingRelease ReleaseTrainingTestInAllGrades(SpecialTrainingTable& table, const std::string& test,
                                               const std::string& trainingFolder,
                                               const std::vector<std::string>& grades);
// "この学年のすべてのテストを解除する": every file of the test's folder deleted
// and the folder removed (its flag cleared).
TrainingRelease ReleaseTrainingGrade(SpecialTrainingTable& table, const std::string& test,
                                     const std::string& trainingFolder);

}  // namespace pm
