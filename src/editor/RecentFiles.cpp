/*
 * Handles recent-file lists kept as text with one path per line, and writes the body of a test to
 * a file for viewing. Entries stay in their stored form, relative inside the program folder, and
 * are expanded to full paths just for comparison. AddRecentEntry changes the caller's vector and
 * leaves the list file alone.
 */
#include "editor/RecentFiles.h"

#include <QDir>
#include <QFileInfo>

#include "editor/EditorText.h"
#include "foundation/datastore/DataFileStore.h"
#include "foundation/services/FileNameRules.h"

namespace pm {

std::string RecentListFile(const std::string& settingsPrefix, RecentKind kind) {
  switch (kind) {
    case RecentKind::Tests:
      return settingsPrefix + "ファイル履歴.txt";
    case RecentKind::WorkInProgress:
      return settingsPrefix + "作りかけ履歴.txt";
    case RecentKind::Reference:
      break;
  }
  return settingsPrefix + "ちょい置き履歴.txt";
}

std::vector<std::string> ReadRecentList(const std::string& file) {
  std::vector<std::string> entries;
  if (!QFileInfo::exists(QString::fromStdString(file))) return entries;
  const QString text = QString::fromStdString(ReadRawFile(file));
  for (QString line : text.split(QLatin1Char('\n'))) {
    // The split at "\n" leaves the "\r" of a CRLF line, which would otherwise become part of the
    // path. Trimming only decides whether a line counts as blank; a kept line keeps its spaces.
    if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
    if (!line.trimmed().isEmpty()) entries.push_back(line.toStdString());
  }
  return entries;
}

std::string StoredRecentPath(const std::string& programFolder, const std::string& path) {
  if (!IsPathInFolder(programFolder, path, false)) return path;
  QString relative = QString::fromStdString(ConvertProgramRelativePath(programFolder, path, true));
  relative.replace(QLatin1Char('/'), QLatin1Char('\\'));
  return relative.toStdString();
}

std::string AbsoluteRecentPath(const std::string& programFolder, const std::string& entry) {
  return ConvertProgramRelativePath(programFolder, entry, false);
}

void AddRecentEntry(std::vector<std::string>& entries, const std::string& programFolder,
                    const std::string& path, int cap, bool lastDuplicate) {
  const QString wanted = QString::fromStdString(path);
  auto same = [&](const std::string& entry) {
    return QString::fromStdString(AbsoluteRecentPath(programFolder, entry))
               .compare(wanted, Qt::CaseInsensitive) == 0;
  };
  if (lastDuplicate) {
    for (auto it = entries.rbegin(); it != entries.rend(); ++it)
      if (same(*it)) {
        // base() of a reverse iterator points one element past the one it names, so stepping on by
        // one first gives the forward iterator of the match itself.
        entries.erase(std::next(it).base());
        break;
      }
  } else {
    for (auto it = entries.begin(); it != entries.end(); ++it)
      if (same(*it)) {
        entries.erase(it);
        break;
      }
  }
  entries.insert(entries.begin(), StoredRecentPath(programFolder, path));
  // With a cap of 10, a new path makes a full list 11 long and the last entry goes. A path already
  // listed was erased above, so the count runs 10, 9, 10 and nothing is dropped.
  if (static_cast<int>(entries.size()) > cap) entries.pop_back();
}

std::string ExportTestBodyToTemp(const std::string& materialsFolder, const std::string& path,
                                 const std::string& prefix) {
  const QFileInfo info(QString::fromStdString(path));
  if (!info.exists()) return {};
  const std::string target = materialsFolder + "/" + prefix + info.fileName().toStdString();
  const std::string text = ReadCryptFile(path);
  const std::size_t cut = text.find("\r\n");
  // The 2 skips the line break itself. A text without one is all first line, so an empty body is
  // written and the path is still returned.
  const std::string body = cut == std::string::npos ? std::string() : text.substr(cut + 2);
  if (!WriteRawFile(target, body)) return {};
  return target;
}

}  // namespace pm
