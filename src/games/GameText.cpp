/*
 * Cuts separated lists into items and uses them to complete file names. ForceExtension reads its
 * allowed list through CountCsvItems and GetCsvItem, so an empty or blank list leaves the name as
 * it is.
 */
#include "games/GameText.h"

#include <QString>

namespace pm::games {

std::string GetCsvItem(const std::string& separator, const std::string& text, int n) {
  std::string rest = text;
  for (int i = 0; i < n && !rest.empty(); ++i) {
    // An empty separator counts as not found: item 0 is then the whole text and later items are
    // empty. For "a,b,c" and n = 1 the loop leaves "b,c", and the item is "b".
    std::size_t at = separator.empty() ? std::string::npos : rest.find(separator);
    if (at == std::string::npos)
      rest.clear();
    else
      rest.erase(0, at + separator.size());
  }
  std::size_t at = separator.empty() ? std::string::npos : rest.find(separator);
  return at == std::string::npos ? rest : rest.substr(0, at);
}

int CountCsvItems(const std::string& separator, const std::string& text) {
  std::size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return 0;
  std::size_t last = text.find_last_not_of(" \t\r\n");
  std::string trimmed = text.substr(first, last - first + 1);
  int count = 1;
  // Searching for an empty separator would match at the same place forever.
  if (separator.empty()) return count;
  for (std::size_t at = trimmed.find(separator); at != std::string::npos;
       at = trimmed.find(separator, at + separator.size()))
    ++count;
  return count;
}

std::string ForceExtension(const std::string& name, const std::string& allowed) {
  if (name.empty()) return name;
  const QString full = QString::fromStdString(name);
  const qsizetype slash = std::max(full.lastIndexOf(u'/'), full.lastIndexOf(u'\\'));
  const QString last = full.mid(slash + 1);
  if (last.contains(u'.')) return name;
  const int count = CountCsvItems(",", allowed);
  // Shorter last components are skipped, so the three characters compared never reach into the
  // folder part. "photoBMP" becomes "photo.bmp".
  if (last.size() >= 3) {
    const QString tail = full.right(3).toLower();
    for (int i = 0; i < count; ++i) {
      const QString ext = QString::fromStdString(GetCsvItem(",", allowed, i)).trimmed().toLower();
      if (!ext.isEmpty() && tail == ext) return (full.left(full.size() - 3) + u'.' + tail).toStdString();
    }
  }
  if (count == 0) return name;
  return name + "." + GetCsvItem(",", allowed, 0);
}

}  // namespace pm::games
