/*
 * Finds the name written around a caret position and moves the position to its start. Version 0
 * takes the whole line; otherwise the enclosing braces are searched outwards, the mark is split
 * into fields, and the chosen field is stripped of quotes and blanks. When no mark is found, pos
 * is only clamped to the text.
 */
#include "editor/files/MaterialArgument.h"

#include <QStringList>

namespace pm {

namespace {

bool IsLineEnd(QChar c) { return c == u'\r' || c == u'\n'; }

// The comma fields of a mark at the top level: commas inside double quotes
// or inside round brackets do not split.
QStringList TopLevelFields(const QString& text) {
  QStringList fields;
  QString field;
  bool quoted = false;
  int depth = 0;
  for (const QChar c : text) {
    // For PIC,"a,b.bmp",3 this gives three fields, the quoted comma staying in the second.
    if (c == u'"') quoted = !quoted;
    if (!quoted) {
      if (c == u'(') ++depth;
      if (c == u')' && depth > 0) --depth;
    }
    if (c == u',' && !quoted && depth == 0) {
      fields << field;
      field.clear();
    } else {
      field += c;
    }
  }
  // The last field is added even when empty, so the list has at least one entry and front() is
  // valid.
  fields << field;
  return fields;
}

QString WithoutQuotesAndBlanks(QString s) {
  s = s.trimmed();
  if (s.size() >= 2 && s.startsWith(u'"') && s.endsWith(u'"')) s = s.mid(1, s.size() - 2);
  s.remove(u'"');
  // Full-width blanks are blanks of a written name as well.
  while (!s.isEmpty() && (s.front().isSpace() || s.front() == QChar(0x3000))) s.remove(0, 1);
  while (!s.isEmpty() && (s.back().isSpace() || s.back() == QChar(0x3000))) s.chop(1);
  return s;
}

}  // namespace

QString GetMarkArgumentAt(bool versionAboveZero, const QString& text, int& pos) {
  pos = qBound(0, pos, static_cast<int>(text.size()));
  if (!versionAboveZero) {
    int start = pos;
    while (start > 0 && text[start - 1] != u'\r' && text[start - 1] != u'\n') --start;
    int end = pos;
    while (end < text.size() && !IsLineEnd(text[end])) ++end;
    pos = start;
    return WithoutQuotesAndBlanks(text.mid(start, end - start));
  }
  // The search starts left of pos, so a caret directly before "{" is outside that mark.
  int brace = pos - 1;
  while (brace >= 0 && text[brace] != u'{' && text[brace] != u'}') {
    if (IsLineEnd(text[brace])) return {};
    --brace;
  }
  if (brace < 0) return {};
  const int start = brace + 1;
  int end = start;
  while (end < text.size() && text[end] != u'{' && text[end] != u'}') {
    if (IsLineEnd(text[end])) return {};
    ++end;
  }
  if (end >= text.size()) return {};
  const QString mark = text.mid(start, end - start);
  const QStringList fields = TopLevelFields(mark);
  const QString head = fields.front().trimmed().toUpper();
  if (head == QStringLiteral("PIC") || head == QStringLiteral("SND")) {
    // Three letters and the comma are skipped: in "{PIC,a.bmp}" start is 1 and pos becomes 5, the
    // "a".
    pos = start + 4;
    return fields.size() > 1 ? WithoutQuotesAndBlanks(fields[1]) : QString();
  }
  pos = start;
  const QString first = WithoutQuotesAndBlanks(fields.front());
  if (!first.isEmpty()) return first;
  QString all = mark;
  all.remove(u',');
  return WithoutQuotesAndBlanks(all);
}

}  // namespace pm
