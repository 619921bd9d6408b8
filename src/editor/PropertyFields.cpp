/*
 * Converts control values to the short text fields of a property line and back, and derives test,
 * furigana and record file names. The functions share no state, so each encoder and its decoder
 * must agree on digit positions and letter codes. Sizes and frame numbers are zero-padded because
 * the decoders cut them out by position. Only the record copy changes files on disk.
 */
#include "editor/PropertyFields.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

namespace pm {

namespace {

// A number in a text, or fallback when it cannot be read.
int NumberOr(const std::string& text, int fallback) {
  bool ok = false;
  const int value = QString::fromStdString(text).trimmed().toInt(&ok);
  return ok ? value : fallback;
}

std::string Digits(int value, int width) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%0*d", width, value);
  return buffer;
}

}  // namespace

// The size comes first and the letter last: size 12 in 2 digits with letter 3 gives "12c", the
// letter alone gives "c", and neither gives "0".
std::string EncodeSizeAndLetter(bool custom, int size, int digits, int letter) {
  std::string out;
  if (custom) out = Digits(size, digits);
  if (letter > 0) out += static_cast<char>(96 + letter);
  return out.empty() ? "0" : out;
}

SizeAndLetter DecodeSizeAndLetter(const std::string& field, int digits, int fallback) {
  SizeAndLetter out;
  const std::string f = QString::fromStdString(field).trimmed().toStdString();
  // A single character means no custom size: "0" stands for no letter either, and "c" gives 99 -
  // 96 = 3.
  if (f.size() == 1) {
    out.size = fallback;
    if (f != "0") out.letter = static_cast<unsigned char>(f[0]) - 96;
    return out;
  }
  out.custom = true;
  out.size = NumberOr(f.substr(0, digits), fallback);
  if (f.size() > static_cast<std::size_t>(digits))
    out.letter = static_cast<unsigned char>(f[static_cast<std::size_t>(digits)]) - 96;
  return out;
}

// The parts share one decimal number, so count and order must stay within 0 to 9 and wrong within
// 0 to 1, or they spill into the next part. Count 3, order 2, wrong 1 and items 1 give 3 + 20 +
// 100 + 200 = "323".
std::string EncodeOrderField(int count, int order, int wrong, int items) {
  return std::to_string(count + 10 * order + 100 * wrong + 200 * items);
}

OrderField DecodeOrderField(const std::string& field) {
  const int v = NumberOr(field, 0);
  // For 323 this yields 3, 32 % 10 = 2, 3 % 2 = 1 and 3 / 2 = 1.
  return {v % 10, (v / 10) % 10, (v / 100) % 2, (v / 100) / 2};
}

std::string EncodeFrameField(int kind, const std::string& m, const std::string& n, const std::string& hint) {
  std::string frame = "0";
  if (kind == 1 || kind == 2)
    frame = (kind == 1 ? "a" : "b") + Digits(NumberOr(m, 0), 2) + Digits(NumberOr(n, 0), 2);
  const int h = NumberOr(hint, 0);
  // For hints up to 99 this part is three characters long, which puts the frame part at index 3
  // for the decoder. Hint 3 with kind 1, m 2 and n 5 gives "h03a0205"; kind 0 leaves "h03".
  const std::string hintPart = h >= 1 ? "h" + Digits(h, 2) : h == -1 ? "h-1" : h == -2 ? "h-2" : "h00";
  return frame == "0" ? hintPart : hintPart + frame;
}

FrameField DecodeFrameField(const std::string& field) {
  FrameField out;
  auto part = [&](std::size_t from, std::size_t count) {
    // substr throws when the start lies past the end, so a short field yields empty text here and
    // the fallbacks apply.
    return from < field.size() ? field.substr(from, count) : std::string();
  };
  auto kindOf = [](const std::string& c) { return c == "a" ? 1 : c == "b" ? 2 : 0; };
  // Five characters are a frame part without a hint, such as "a0205". In the other form the hint
  // comes first and shifts each frame position by three.
  if (field.size() == 5) {
    out.m = NumberOr(part(1, 2), 1);
    out.n = NumberOr(part(3, 2), 1);
    out.kind = kindOf(part(0, 1));
  } else {
    out.hint = NumberOr(part(1, 2), 0);
    out.m = NumberOr(part(4, 2), 1);
    out.n = NumberOr(part(6, 2), 1);
    out.kind = kindOf(part(3, 1));
  }
  return out;
}

std::string EncodeFormatChanges(const bool (&boxes)[7]) {
  int v = 0;
  // Box i sets bit i, so boxes 0 and 2 alone give 1 + 4 = "5".
  for (int i = 0; i < 7; ++i)
    if (boxes[i]) v |= 1 << i;
  return std::to_string(v);
}

std::string RelativeTestFolder(const std::string& testsFolder, const std::string& path) {
  if (path.empty()) return {};
  const QString folder = QFileInfo(QString::fromStdString(path)).absolutePath();
  QString relative = QDir(QString::fromStdString(testsFolder)).relativeFilePath(folder);
  if (relative == QStringLiteral(".")) relative.clear();
  if (!relative.isEmpty() && !relative.endsWith(QLatin1Char('/'))) relative += QLatin1Char('/');
  return relative.toStdString();
}

std::string TestNameOfPath(const std::string& path) {
  return QFileInfo(QString::fromStdString(path)).completeBaseName().toStdString();
}

std::string FuriganaFileName(const std::string& typed) {
  const QString name = QString::fromStdString(typed).trimmed();
  if (name.isEmpty()) return {};
  const QFileInfo info(name);
  // ".fri" in any case is kept as typed.
  if (info.suffix().compare(QStringLiteral("fri"), Qt::CaseInsensitive) == 0 &&
      !info.completeBaseName().isEmpty())
    return name.toStdString();
  if (info.suffix().isEmpty()) return (name + QStringLiteral(".fri")).toStdString();
  // The suffix starts after the last dot, so the dot stays: "a.b.txt" loses three characters and
  // becomes "a.b.fri".
  return (name.left(name.size() - info.suffix().size()) + QStringLiteral("fri")).toStdString();
}

std::vector<std::string> CopyRecordFilesToNewKey(const std::string& recordsFolder, const std::string& oldKey,
                                                 const std::string& newKey) {
  std::vector<std::string> copies;
  // An empty old key would match every file name. With equal keys the target would be the source
  // itself, and the remove below would delete it before the copy.
  if (oldKey.empty() || oldKey == newKey) return copies;
  const QDir dir(QString::fromStdString(recordsFolder));
  const QString key = QString::fromStdString(oldKey);
  for (const QFileInfo& info : dir.entryInfoList(QDir::Files, QDir::Name)) {
    const QString name = info.fileName();
    if (!name.startsWith(key, Qt::CaseInsensitive)) continue;
    if (info.suffix().compare(QStringLiteral("txt"), Qt::CaseInsensitive) != 0) continue;
    QString target = name;
    target.replace(target.indexOf(key, 0, Qt::CaseInsensitive), key.size(), QString::fromStdString(newKey));
    const QString to = dir.filePath(target);
    // QFile::copy does not overwrite, so an existing target has to go first.
    QFile::remove(to);
    if (QFile::copy(info.absoluteFilePath(), to)) copies.push_back(to.toStdString());
  }
  return copies;
}

}  // namespace pm
