/*
 * Searches the chosen folders for tests containing a text and turns a result line back into a
 * path. SearchTests applies CheckTestSearch itself and returns no lines for a refused request.
 * Each folder is listed, read and reported before the next, so its hits or its no-hit line stay
 * together.
 */
#include "editor/files/TestSearch.h"

#include <QDir>
#include <QString>

#include "foundation/datastore/DataFileStore.h"
#include "foundation/sound/PicturesAndSounds.h"

namespace pm {

namespace {

std::string FolderName(const std::string& folder) {
  return QDir(QString::fromStdString(folder)).dirName().toStdString();
}

std::string RelativeLine(const std::string& programFolder, const std::string& path) {
  return QDir(QString::fromStdString(programFolder))
      .relativeFilePath(QString::fromStdString(path))
      .toStdString();
}

}  // namespace

TestSearchRefusal CheckTestSearch(const TestSearchRequest& request) {
  if (!request.testFolder && !request.wipFolderToo) return TestSearchRefusal::NoFolder;
  if (!request.txt && !request.bak) return TestSearchRefusal::NoFile;
  if (QString::fromStdString(request.text).trimmed().isEmpty()) return TestSearchRefusal::EmptyText;
  return TestSearchRefusal::None;
}

std::string TestSearchRefusalText(TestSearchRefusal refusal) {
  switch (refusal) {
    case TestSearchRefusal::NoFolder:
      return "検索するフォルダを選択して下さい。";
    case TestSearchRefusal::NoFile:
      return "検索するファイルを選択して下さい。";
    // EmptyText has no message, so a blank text is refused silently.
    default:
      return {};
  }
}

std::vector<std::string> SearchTests(const TestSearchRequest& request,
                                     const std::function<void(int, int)>& progress) {
  std::vector<std::string> lines;
  if (CheckTestSearch(request) != TestSearchRefusal::None) return lines;
  const std::string extensions = request.txt && request.bak ? "txt,bak" : request.txt ? "txt" : "bak";
  std::vector<std::string> folders;
  if (request.testFolder) folders.push_back(request.testsFolder);
  if (request.wipFolderToo) folders.push_back(request.wipFolder);
  for (const std::string& folder : folders) {
    std::vector<std::string> files;
    ListFilesRecursive(folder, extensions, files, true);
    std::vector<bool> keep(files.size(), false);
    const int total = static_cast<int>(files.size());
    int done = 0;
    // Files are read from last to first, but the flags in keep let the lines come out in listing
    // order.
    for (int i = total - 1; i >= 0; --i) {
      const std::string content = ReadCryptFile(files[static_cast<std::size_t>(i)]);
      ++done;
      if (content.empty()) {
        // A file that could not be read stays, so that it can be looked at.
        keep[static_cast<std::size_t>(i)] = true;
        // The file counts in done without a progress call, so the next reported number can jump,
        // say from 3 to 5.
        continue;
      }
      // The match is exact, including case and any blanks around the text; trimming serves only
      // the check for a blank request.
      keep[static_cast<std::size_t>(i)] = content.find(request.text) != std::string::npos;
      if (progress) progress(done, total);
    }
    bool any = false;
    for (std::size_t i = 0; i < files.size(); ++i)
      if (keep[i]) {
        lines.push_back(RelativeLine(request.programFolder, files[i]));
        any = true;
      }
    // Files kept because they read as empty count as hits here and suppress this line.
    if (!any)
      lines.push_back("「" + FolderName(folder) + "」フォルダには，検索文字列を含むテストはありません。");
  }
  return lines;
}

std::string TestSearchLinePath(const TestSearchRequest& request, const std::string& line) {
  QString l = QString::fromStdString(line);
  l.replace(u'\\', u'/');
  const QString first = l.section(u'/', 0, 0);
  if (l.count(u'/') == 0) return {};
  // Only the first part is compared: "テスト/a.txt" passes when testsFolder ends in "テスト", and the
  // program folder is put in front.
  if (first.toStdString() != FolderName(request.testsFolder) &&
      first.toStdString() != FolderName(request.wipFolder))
    return {};
  return request.programFolder + "/" + l.toStdString();
}

}  // namespace pm
