#include "foundation/testtext/TestTextDocumentForm.h"

#include <QMimeData>
#include <QUrl>
#include <algorithm>

#include "foundation/testtext/LooseText.h"

namespace pm::documentform {

QString ToDocument(const QString& text) {
  const qsizetype size = text.size();
  // One character is written for each one or two read, so the input's size is enough: "a\r\nb"
  // fills 3 of 4 places and truncate drops the rest.
  QString s(size, Qt::Uninitialized);
  const QChar* c = text.constData();
  QChar* out = s.data();
  qsizetype n = 0;
  for (qsizetype i = 0; i < size; ++i) {
    if (c[i] == QLatin1Char('\r')) {
      out[n++] = QLatin1Char('\n');
      if (i + 1 < size && c[i + 1] == QLatin1Char('\n')) ++i;
    } else if (c[i] == QLatin1Char('\n')) {
      // Left as '\n', it would split the line into two paragraphs on insertion.
      out[n++] = kLoneLf;
    } else if (c[i] == kParagraph) {
      out[n++] = QLatin1Char('\n');
    } else {
      out[n++] = c[i];
    }
  }
  s.truncate(n);
  return s;
}

QString Entering(const QString& text) {
  QString kept = KeepCp932Characters(text);
  const qsizetype size = kept.size();
  const QChar* c = kept.constData();
  const auto loneCrAt = [c, size](qsizetype i) {
    return c[i] == QLatin1Char('\r') && (i + 1 == size || c[i + 1] != QLatin1Char('\n'));
  };
  qsizetype loneCr = 0;
  for (qsizetype i = 0; i < size; ++i) loneCr += loneCrAt(i);
  if (loneCr == 0) return kept;
  // Exact size, as nothing is truncated later: "a\rb" needs 3 + 1 places.
  QString s(size + loneCr, Qt::Uninitialized);
  QChar* out = s.data();
  qsizetype n = 0;
  for (qsizetype i = 0; i < size; ++i) {
    out[n++] = c[i];
    if (loneCrAt(i)) out[n++] = QLatin1Char('\n');
  }
  return s;
}

bool HoldsFiles(const QMimeData* data) {
  if (!data->hasUrls()) return false;
  const QList<QUrl> urls = data->urls();
  // One local file among the URLs is enough; web links alone give false.
  return std::any_of(urls.begin(), urls.end(), [](const QUrl& u) { return u.isLocalFile(); });
}

QString FromDocument(QString raw) {
  raw.replace(kParagraph, QStringLiteral("\r\n"));
  raw.replace(kLoneLf, QLatin1Char('\n'));
  return raw;
}

}  // namespace pm::documentform
