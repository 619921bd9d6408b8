/*
 * Keeps the on/off switches of the training folders in a table matched to its list file by line
 * position, and copies or deletes the test files in those folders. Loading fills entries that
 * already exist, so the table has to come from MakeSpecialTrainingTable first. SpecialTrainingRoot
 * then weighs the switches against the folders on disk. The release functions delete files, remove
 * a folder left empty and clear its flag in the table only; the list file follows when
 * SaveSpecialTrainingList is called.
 */
#include "testselect/SpecialTraining.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "foundation/datastore/DataFileStore.h"
#include "foundation/services/FileNameRules.h"
#include "foundation/text/Fields.h"
#include "foundation/text/QtText.h"
#include "testselect/TestSelectPaths.h"

namespace pm {

namespace {

// Empty lines are kept, since a line's position decides which entry it sets. A last line without a
// line end counts too.
std::vector<std::string> TextLines(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      lines.push_back(line);
      line.clear();
      // CR LF is one line end; taken as two it would add an empty line and shift all later
      // entries.
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      line += c;
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

// The whole trimmed text has to be a number: "12" gives 12, but "12a" gives 0.
int LeadingNumber(const std::string& text) {
  bool ok = false;
  const int v = Q(text).trimmed().toInt(&ok);
  return ok ? v : 0;
}

// A folder is removed by its absolute path and only when it is empty; the
// special-training folder itself is never removed.
bool RemoveEmptyFolder(const std::string& folder, const std::string& trainingFolder) {
  if (!IsPathInFolder(trainingFolder, folder, false)) return false;
  return QDir().rmdir(QDir::cleanPath(Q(folder)));
}

}  // namespace

// The order of gradeNames fixes which line of the file belongs to which grade. All switches start
// off.
SpecialTrainingTable MakeSpecialTrainingTable(const std::vector<std::string>& gradeNames) {
  SpecialTrainingTable t;
  t.Folders.push_back({kSpecialTrainingFolderName, 0});
  for (const std::string& g : gradeNames) t.Folders.push_back({g, 0});
  return t;
}

long long SpecialTrainingFileAge(const std::string& path) {
  const QFileInfo info(Q(path));
  // A folder at this path counts as missing too. The result is a point in time, so a newer file
  // gives a larger number.
  if (!info.isFile()) return -1;
  return info.lastModified().toMSecsSinceEpoch();
}

std::string SpecialTrainingText(const SpecialTrainingTable& table) {
  std::string text;
  for (const SpecialTrainingFolderEntry& f : table.Folders)
    text += MakeCommaText({f.Name, std::to_string(static_cast<int>(f.Enabled))}) + "\r\n";
  return text;
}

void ApplySpecialTrainingText(SpecialTrainingTable& table, const std::string& text) {
  const std::vector<std::string> lines = TextLines(text);
  // A text with fewer lines than entries leaves the remaining entries as they were. Names are
  // taken from the text as well, so later lookups by name go by what the file says.
  for (std::size_t i = 0; i < lines.size() && i < table.Folders.size(); ++i) {
    const std::vector<std::string> items = SplitCommaText(lines[i]);
    SpecialTrainingFolderEntry& f = table.Folders[i];
    f.Name = items.empty() ? std::string() : items[0];
    // Only the low byte counts: 257 gives 1 and 256 gives 0, which is off.
    f.Enabled = static_cast<std::uint8_t>(items.size() > 1 ? LeadingNumber(items[1]) & 0xFF : 0);
  }
}

void LoadSpecialTrainingList(SpecialTrainingTable& table, const std::string& path) {
  const long long age = SpecialTrainingFileAge(path);
  // Any difference counts, so an older file put back is read as well. The initial -2 matches no
  // result for a missing file, and a file that disappears leaves the entries alone but is read
  // again once it returns.
  if (age == table.ListAge) return;
  if (age != -1) ApplySpecialTrainingText(table, ReadCryptFile(path));
  table.ListAge = age;
}

bool SaveSpecialTrainingList(SpecialTrainingTable& table, const std::string& path) {
  // Changed stays set after writing, and ListAge is not updated, so the next load reads the file
  // back if its time has moved on.
  if (!table.Changed || path.empty()) return false;
  return WriteCryptFile(path, SpecialTrainingText(table), CryptForm::Data);
}

std::string SpecialTrainingRoot(const SpecialTrainingTable& table, const std::string& trainingFolder,
                                const std::string& gradeName) {
  if (table.Folders.empty() || gradeName.empty()) return {};
  // Entry 0 is the master switch and no grade, so the search starts at 1.
  for (std::size_t i = 1; i < table.Folders.size(); ++i) {
    const SpecialTrainingFolderEntry& f = table.Folders[i];
    if (f.Name != gradeName) continue;
    const std::string folder = trainingFolder + "/" + f.Name;
    if (table.Folders[0].Enabled && f.Enabled && QFileInfo(Q(folder)).isDir()) return folder;
  }
  return {};
}

bool SetSpecialTrainingFlag(SpecialTrainingTable& table, const std::string& folder, int value) {
  // cleanPath drops a trailing slash, which would otherwise leave fileName() empty. Entry 0 is
  // searched too, so passing the training folder itself sets the master switch.
  const std::string last = QFileInfo(QDir::cleanPath(Q(folder))).fileName().toStdString();
  for (SpecialTrainingFolderEntry& f : table.Folders) {
    if (f.Name != last) continue;
    f.Enabled = static_cast<std::uint8_t>(value);
    table.Changed = true;
    return true;
  }
  return false;
}

bool DesignateSpecialTrainingTest(const std::string& test, const std::string& trainingFolder,
                                  const std::vector<std::string>& grades) {
  // Tells only whether a folder was made, so the caller can act on it; the switches are not
  // touched here.
  bool made = false;
  const QString name = QFileInfo(Q(test)).fileName();
  for (const std::string& g : grades) {
    if (g.empty() || g == "-") continue;
    const QString folder = Q(trainingFolder + "/" + g);
    if (!QFileInfo(folder).isDir()) {
      if (!QDir().mkpath(folder)) continue;
      made = true;
    }
    const QString target = folder + "/" + name;
    // When the test already lies in this grade's folder, the removal below would delete the very
    // file to be copied.
    if (QFileInfo(target).absoluteFilePath() == QFileInfo(Q(test)).absoluteFilePath()) continue;
    // QFile::copy does not overwrite, so a file of the same name has to go first.
    QFile::remove(target);
    QFile::copy(Q(test), target);
  }
  return made;
}

TrainingRelease ReleaseTrainingTest(SpecialTrainingTable& table, const std::string& test,
                                    const std::string& trainingFolder) {
  // If the test is missing or cannot be deleted, the folder and its flag are left alone.
  if (!QFileInfo(Q(test)).isFile() || !QFile::remove(Q(test))) return TrainingRelease::Nothing;
  const std::string g0 = FolderOf(test);
  if (RemoveEmptyFolder(g0, trainingFolder)) {
    SetSpecialTrainingFlag(table, g0, 0);
    return TrainingRelease::FolderRemoved;
  }
  return TrainingRelease::FileDeleted;
}

TrainingRelease ReleaseTrainingTestInAllGrades(SpecialTrainingTable& table, const std::string& test,
                                               const std::string& trainingFolder,
                                               const std::vector<std::string>& grades) {
  const QString name = QFileInfo(Q(test)).fileName();
  const std::string g0 = FolderOf(test);
  bool g0Removed = false;
  for (const std::string& g : grades) {
    if (g.empty() || g == "-") continue;
    const std::string folder = trainingFolder + "/" + g;
    const QString file = Q(folder) + "/" + name;
    if (QFileInfo(file).isFile()) QFile::remove(file);
    // This does not depend on the test having been found, so a grade folder that was already empty
    // is removed as well.
    if (QFileInfo(Q(folder)).isDir() && RemoveEmptyFolder(folder, trainingFolder)) {
      SetSpecialTrainingFlag(table, folder, 0);
      // Both paths are cleaned so that different spellings of the same folder, such as a doubled
      // slash, compare equal.
      if (QDir::cleanPath(Q(folder)) == QDir::cleanPath(Q(g0))) g0Removed = true;
    }
  }
  if (g0Removed) return TrainingRelease::FolderRemoved;
  return QFileInfo(Q(test)).exists() ? TrainingRelease::Nothing : TrainingRelease::FileDeleted;
}

TrainingRelease ReleaseTrainingGrade(SpecialTrainingTable& table, const std::string& test,
                                     const std::string& trainingFolder) {
  const std::string g0 = FolderOf(test);
  // Hidden and system files are listed as well, because a single one left behind would keep the
  // folder from being removed.
  for (const QFileInfo& f : QDir(Q(g0)).entryInfoList(QDir::Files | QDir::Hidden | QDir::System))
    QFile::remove(f.absoluteFilePath());
  // Nothing means here that the folder is still there, for example because it holds a subfolder;
  // its flag then stays as it was.
  if (!RemoveEmptyFolder(g0, trainingFolder)) return TrainingRelease::Nothing;
  SetSpecialTrainingFlag(table, g0, 0);
  return TrainingRelease::FolderRemoved;
}

}  // namespace pm
