/*
 * Finds the material name written around a byte position in a test's text, tests a name for ways
 * out of its folder, and saves a bitmap as JPEG. The parcel build passes the position of a found
 * extension, then checks the returned name before it opens any file by it. Nothing is kept between
 * calls.
 */
#include "parcels/MaterialMarks.h"

#include <QImage>
#include <QString>
#include <QStringList>

namespace pm {

namespace {

bool IsLineBreak(char c) { return c == '\r' || c == '\n'; }

// Comma fields of a mark's text; a double-quoted field may hold commas.
QStringList MarkFields(const QString& text) {
  // Quotes stay in the fields, and an empty text still gives one empty field, so front() on the
  // result always exists.
  QStringList fields;
  QString field;
  bool quoted = false;
  for (const QChar c : text) {
    if (c == u'"') quoted = !quoted;
    if (c == u',' && !quoted) {
      fields << field;
      field.clear();
    } else {
      field += c;
    }
  }
  fields << field;
  return fields;
}

QString WithoutQuotesAndBlanks(QString s) {
  s.remove(u'"');
  return s.trimmed();
}

}  // namespace

// Scanning bytes cannot split a UTF-8 character, since braces and line breaks are ASCII. For
// {PIC,"a,b.jpg",3} with pos at ".jpg" the result is a,b.jpg and pos becomes 1.
std::string GetMarkArgumentAt(int testVersion, const std::string& text, std::size_t& pos) {
  if (pos > text.size()) pos = text.size();
  if (testVersion == 0) {
    std::size_t start = pos;
    while (start > 0 && !IsLineBreak(text[start - 1])) --start;
    std::size_t end = pos;
    while (end < text.size() && !IsLineBreak(text[end])) ++end;
    pos = start > 0 ? start : 1;
    return QString::fromStdString(text.substr(start, end - start)).trimmed().toStdString();
  }
  std::size_t start = pos;
  while (start > 0 && text[start - 1] != '{' && text[start - 1] != '}') {
    if (IsLineBreak(text[start - 1])) return {};
    --start;
  }
  if (start == 0) return {};
  std::size_t end = pos;
  while (end < text.size() && text[end] != '{' && text[end] != '}') {
    if (IsLineBreak(text[end])) return {};
    ++end;
  }
  if (end >= text.size()) return {};
  pos = start > 0 ? start : 1;
  const QString mark = QString::fromStdString(text.substr(start, end - start));
  const QStringList fields = MarkFields(mark);
  const QString head = fields.front().trimmed().toUpper();
  if (head == QStringLiteral("PIC") || head == QStringLiteral("SND"))
    return fields.size() > 1 ? WithoutQuotesAndBlanks(fields[1]).toStdString() : std::string();
  const QString first = WithoutQuotesAndBlanks(fields.front());
  if (!first.isEmpty()) return first.toStdString();
  // With an empty first field, ",a.jpg" gives "a.jpg".
  QString all = mark;
  all.remove(u',');
  return WithoutQuotesAndBlanks(all).toStdString();
}

bool IsClimbingMaterialName(const std::string& name) {
  const QString n = QString::fromStdString(name);
  if (n.startsWith(u'\\') || n.startsWith(u'/') || n.contains(u':')) return true;
  // Both slashes separate parts, so "a/..\b" is caught while "a..b.jpg" passes.
  for (const QString& part : QString(n).replace(u'/', u'\\').split(u'\\'))
    if (part.trimmed() == QStringLiteral("..")) return true;
  return false;
}

bool ConvertBitmapToJpeg(const std::string& bitmap, const std::string& target) {
  QImage image;
  if (!image.load(QString::fromStdString(bitmap), "BMP") && !image.load(QString::fromStdString(bitmap)))
    return false;
  QString out = QString::fromStdString(target);
  const qsizetype dot = out.lastIndexOf(u'.');
  const qsizetype slash = out.lastIndexOf(u'/');
  // A dot in a folder name is no extension: "x.y/pic" becomes "x.y/pic.jpg".
  if (dot > slash) out.truncate(dot);
  out += QStringLiteral(".jpg");
  // An existing target is overwritten, so the caller tests for one first.
  return image.convertToFormat(QImage::Format_RGB32).save(out, "JPG", 90);
}

}  // namespace pm
