/*
 * Turns item texts into rename items, edits their names and builds numbered new names from them,
 * without renaming anything on the disk. LoadRenameItem cuts a text into folder, name and
 * extension; sorting, replacement and undo then work on the item list in place. SerialNewName
 * takes the current name of an item, cuts it into head, content and numbering, drops digits with
 * StripDigitRuns and fills the patterns with ApplySerialPattern.
 */
#include "materials/SerialRenameNames.h"

#include <QDateTime>
#include <QFileInfo>
#include <QString>
#include <algorithm>

#include "foundation/text/QtText.h"

namespace pm {

namespace {

// Counts just the ASCII digits, so full-width digits stay in a name.
bool IsDigit(QChar c) { return c >= u'0' && c <= u'9'; }

std::int64_t Ms(const QDateTime& t) { return t.isValid() ? t.toMSecsSinceEpoch() : 0; }

}  // namespace

RenameItem LoadRenameItem(const std::string& folder, const std::string& itemText) {
  RenameItem item;
  item.itemText = itemText;
  const QString text = Q(itemText);
  // Without a separator this is -1, so the folder part becomes empty and the file part the whole
  // text.
  const qsizetype slash = std::max(text.lastIndexOf(u'\\'), text.lastIndexOf(u'/'));
  item.path = text.left(slash + 1).toStdString();
  const QString file = text.mid(slash + 1);
  // The last dot decides: "a.b.txt" gives the name "a.b" and the extension ".txt".
  const qsizetype dot = file.lastIndexOf(u'.');
  item.name = (dot < 0 ? file : file.left(dot)).toStdString();
  item.extension = dot < 0 ? std::string() : file.mid(dot).toStdString();
  item.nameBefore = item.name;
  QString full = Q(folder) + text;
  full.replace(u'\\', u'/');
  const QFileInfo info(full);
  if (info.exists()) {
    item.size = info.size();
    // Not every file system knows a birth time; the time of the last change stands in for it.
    item.created = Ms(info.birthTime().isValid() ? info.birthTime() : info.lastModified());
    item.written = Ms(info.lastModified());
    item.accessed = Ms(info.lastRead());
  }
  return item;
}

std::string StripDigitRuns(const std::string& part, bool left, bool inner, bool right) {
  QString s = Q(part);
  if (left) {
    qsizetype i = 0;
    while (i < s.size() && IsDigit(s[i])) ++i;
    s = s.mid(i);
  }
  if (right) {
    qsizetype i = s.size();
    while (i > 0 && IsDigit(s[i - 1])) --i;
    s = s.left(i);
  }
  // Runs last, on what the other two steps left: "01a02b03" with all three flags becomes "a02b03",
  // "a02b" and then "ab". A run at an end is kept here, so a part of digits alone stays whole.
  if (inner) {
    QString out;
    for (qsizetype i = 0; i < s.size();) {
      if (!IsDigit(s[i])) {
        out += s[i++];
        continue;
      }
      qsizetype j = i;
      while (j < s.size() && IsDigit(s[j])) ++j;
      const bool inside = i > 0 && j < s.size();
      if (!inside) out += s.mid(i, j - i);
      i = j;
    }
    s = out;
  }
  return s.toStdString();
}

int FindStarRun(const std::string& text) {
  int best = 0, run = 0;
  for (char c : text) {
    run = c == '*' ? run + 1 : 0;
    best = std::max(best, run);
  }
  return std::min(best, 99);
}

std::string ApplySerialPattern(const std::string& pattern, const std::string& oldPart, int k) {
  QString s = Q(pattern);
  s.replace(u'?', Q(oldPart));
  // The run is counted in the pattern, not in the text with the old part put in. With "**" the
  // number 7 becomes "07" and 123 stays "123", as the width is a minimum.
  const int stars = FindStarRun(pattern);
  if (stars > 0) s.replace(QString(stars, u'*'), QStringLiteral("%1").arg(k, stars, 10, QChar(u'0')));
  return s.toStdString();
}

std::string SerialNewName(const RenameItem& item, int k, const std::string& headPatternEdit,
                          const std::string& bodyPatternEdit, const std::string& numberingPatternEdit,
                          const SerialDigitBoxes& boxes) {
  const QString name = Q(item.name);
  QString oldHead, rest = name;
  // The first blank ends the head, and text after a second blank is dropped: "02 九州地方_001" gives
  // "02", "九州地方" and "001". Without a blank the head is empty.
  const qsizetype blank = name.indexOf(u' ');
  if (blank >= 0) {
    oldHead = name.left(blank);
    rest = name.mid(blank + 1);
    const qsizetype second = rest.indexOf(u' ');
    if (second >= 0) rest = rest.left(second);
  }
  const auto strip = [&boxes](const QString& part, int row) {
    return StripDigitRuns(part.toStdString(), boxes.box[row][0], boxes.box[row][1], boxes.box[row][2]);
  };
  const qsizetype under = rest.indexOf(u'_');
  const QString contentPart = under < 0 ? rest : rest.left(under);
  QString numberingPart;
  if (under >= 0) {
    numberingPart = rest.mid(under + 1);
    const qsizetype second = numberingPart.indexOf(u'_');
    if (second >= 0) numberingPart = numberingPart.left(second);
  }
  std::string head = ApplySerialPattern(headPatternEdit, strip(oldHead, 0), k);
  // The separators are added after the patterns are filled, so an empty head or numbering leaves
  // no stray " " or "_".
  if (!head.empty()) head += " ";
  const std::string content = ApplySerialPattern(bodyPatternEdit, strip(contentPart, 1), k);
  std::string numbering = ApplySerialPattern(numberingPatternEdit, strip(numberingPart, 2), k);
  if (!numbering.empty()) numbering = "_" + numbering;
  return item.path + head + content + numbering + item.extension;
}

void SortRenameItems(std::vector<RenameItem>& items, RenameSortKey by) {
  if (items.size() < 2) return;
  auto text = [by](const RenameItem& r) {
    switch (by) {
      case RenameSortKey::ItemName:
        return Q(r.path + r.name);
      case RenameSortKey::FileName:
        return Q(r.name);
      default:
        return Q(r.extension);
    }
  };
  // Created is compared as a number before text() is asked. std::sort promises no order for items
  // with equal keys.
  std::sort(items.begin(), items.end(), [&](const RenameItem& a, const RenameItem& b) {
    if (by == RenameSortKey::Created) return a.created < b.created;
    return text(a).compare(text(b), Qt::CaseInsensitive) < 0;
  });
}

std::string RenameRowText(const RenameItem& item) { return item.path + item.name + item.extension; }

void ReplaceInNames(std::vector<RenameItem>& items, const std::string& from, const std::string& to,
                    int only) {
  // An empty search text must stop here, since QString::replace would insert the new text between
  // the letters.
  if (only == -2 || from.empty()) return;
  for (int i = 0; i < static_cast<int>(items.size()); ++i) {
    if (only >= 0 && i != only) continue;
    // Set also when the name does not hold the text, so the undo goes back one replacement and no
    // further.
    items[i].nameBefore = items[i].name;
    items[i].name = Q(items[i].name).replace(Q(from), Q(to), Qt::CaseSensitive).toStdString();
  }
}

void UndoReplaceInNames(std::vector<RenameItem>& items) {
  for (RenameItem& item : items) item.name = item.nameBefore;
}

}  // namespace pm
