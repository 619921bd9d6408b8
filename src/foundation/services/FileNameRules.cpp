#include "foundation/services/FileNameRules.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>
#include <filesystem>

#include "foundation/platform/Messages.h"

namespace pm {
namespace {

bool IsForbidden(char c) {
  return std::string_view(kForbiddenFileNameChars).find(c) != std::string_view::npos;
}

}  // namespace

bool CheckNoDoubleZeroFolder(std::string_view path) {
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = path.find_first_of("/\\", start);
    if (end == std::string_view::npos) end = path.size();
    if (path.substr(start, end - start).starts_with("00")) return false;
    start = end + 1;
  }
  return true;
}

bool CheckFileNameChars(std::string_view name, bool wildcardsAllowed) {
  for (char forbidden : std::string_view(kForbiddenFileNameChars)) {
    if (wildcardsAllowed && (forbidden == '*' || forbidden == '?')) continue;
    // The forbidden characters are ASCII; in UTF-8 an ASCII byte is always a
    // character of its own, so a byte search is a whole-character search.
    if (name.find(forbidden) == std::string_view::npos) continue;
    std::string list;
    for (char c : std::string_view(kForbiddenFileNameChars)) list += std::string(" ") + c;
    ShowNotice("ファイル名に，文字 " + std::string(1, forbidden) + " を使うことはできません。\r\n\r\n" +
               "【ファイル名に使えない文字】" + list);
    return false;
  }
  return true;
}

std::string CleanFileNameText(std::string_view text) {
  std::string dots;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '.' && i + 1 < text.size() && text[i + 1] == '.') {
      dots += '.';
      ++i;
    } else {
      dots += text[i];
    }
  }
  // The forbidden characters are ASCII, and an ASCII byte is always a
  // character of its own in UTF-8, so dropping bytes never cuts a character.
  std::string out;
  for (char c : dots)
    if (!IsForbidden(c)) out += c;
  return out;
}

bool IsPathInFolder(const std::string& folder, const std::string& path, bool resultForFolder) {
  namespace fs = std::filesystem;
  if (path.empty() || folder.empty()) return false;
  const fs::path p = fs::u8path(path);
  const fs::path f = fs::u8path(folder);
  if (!p.is_absolute() || !f.is_absolute()) return false;
  std::error_code ec;
  fs::path cp = fs::weakly_canonical(p, ec);
  if (ec) return false;
  fs::path cf = fs::weakly_canonical(f, ec);
  if (ec) return false;
  // weakly_canonical keeps a trailing separator as an empty last part.
  auto parts = [](const fs::path& x) {
    std::vector<fs::path> out;
    for (const auto& part : x)
      if (!part.empty()) out.push_back(part);
    return out;
  };
  const auto pp = parts(cp);
  const auto fp = parts(cf);
  if (pp.size() < fp.size()) return false;
  for (std::size_t i = 0; i < fp.size(); ++i)
    if (pp[i] != fp[i]) return false;
  if (pp.size() == fp.size()) return resultForFolder;
  return true;
}

std::string RelativeToFolder(const std::string& folder, const std::string& path, char separator) {
  const QString p = QString::fromStdString(path);
  if (p.isEmpty()) return path;
  // The volume of a path that may not exist yet is the one of its nearest
  // existing folder.
  auto volumeOf = [](QString at) {
    QFileInfo info(at);
    while (!info.exists() && info.absolutePath() != info.absoluteFilePath())
      info = QFileInfo(info.absolutePath());
    return QStorageInfo(info.absoluteFilePath()).rootPath();
  };
  const QString f = QString::fromStdString(folder);
  if (volumeOf(f) != volumeOf(p)) return path;
  QString relative = QDir(f).relativeFilePath(p);
  if (separator != '/') relative.replace(QLatin1Char('/'), QLatin1Char(separator));
  return relative.toStdString();
}

}  // namespace pm
