#pragma once
// Parcels for the tests: a source program folder packed by `pelmora-dev
// parcel write`, and the listing of a program folder's files with their
// bytes, to compare a tree before and after an operation.
#include <QCryptographicHash>
#include <QDirIterator>
#include <map>
#include <string>
#include <vector>

#include "materials/MaterialsTestSupport.h"

namespace pm::test {

// Two test codes of the parcels' tests.
inline const std::string kCodeA = "2AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA";
inline const std::string kCodeB = "2BBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBB";

// One entry line of the parcel writer's manifest.
inline std::string EntryLine(const std::string& code, const std::string& path, const std::string& numbers) {
  return "entry\t" + code + "\t" + path + "\t" + numbers + "\n";
}
inline std::string FileLine(const std::string& path) { return "file\t" + path + "\n"; }

// Writes a parcel of the source folder with the manifest; the writer's
// output lines.
inline std::vector<std::string> WriteParcel(const MaterialFolder& source, const std::string& out, int kind,
                                            const std::string& manifest, const std::string& password = {}) {
  QStringList args = {QStringLiteral("parcel"),
                      QStringLiteral("write"),
                      QString::fromStdString(out),
                      QStringLiteral("--data"),
                      QString::fromStdString(source.path()),
                      QStringLiteral("--kind"),
                      QString::number(kind)};
  if (!password.empty()) args << QStringLiteral("--password") << QString::fromStdString(password);
  return RunPelmoraDev(args, manifest, source.dataHome());
}

// Every file and link below the folder (relative path → hash of the bytes or
// "link:" target), folders as "path/".
inline std::map<std::string, std::string> Tree(const std::string& folder, const std::string& skip = {}) {
  std::map<std::string, std::string> tree;
  QDirIterator it(QString::fromStdString(folder),
                  QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                  QDirIterator::Subdirectories);
  const QDir base(QString::fromStdString(folder));
  while (it.hasNext()) {
    const QString path = it.next();
    const QFileInfo info = it.fileInfo();
    const std::string rel = base.relativeFilePath(path).toStdString();
    if (!skip.empty() && rel.rfind(skip, 0) == 0) continue;
    if (info.isSymLink())
      tree[rel] = "link:" + info.symLinkTarget().toStdString();
    else if (info.isDir())
      tree[rel + "/"] = "";
    else
      tree[rel] = QCryptographicHash::hash(QByteArray::fromStdString(ReadBytes(path.toStdString())),
                                           QCryptographicHash::Md5)
                      .toHex()
                      .toStdString();
  }
  return tree;
}

inline std::vector<std::string> Lines(const std::vector<std::string>& out, const std::string& prefix) {
  std::vector<std::string> lines;
  for (const std::string& l : out)
    if (l.rfind(prefix, 0) == 0) lines.push_back(l.substr(prefix.size()));
  return lines;
}

}  // namespace pm::test
