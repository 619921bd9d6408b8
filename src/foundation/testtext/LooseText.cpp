#include "foundation/testtext/LooseText.h"

#include <unordered_map>

#include "foundation/text/Cp932.h"
#include "foundation/text/JapaneseText.h"

namespace pm {
namespace {

// The half-width form of one character, lower-cased when case is ignored.
// Cached: a search looks at every character of the text.
const QString& HalfForm(QChar c, bool matchCase) {
  static std::unordered_map<char32_t, QString> cache[2];
  auto& map = cache[matchCase ? 1 : 0];
  const char32_t key = c.unicode();
  auto it = map.find(key);
  if (it != map.end()) return it->second;
  QString half = QString::fromStdString(HalfWidthOf(QString(c).toStdString()));
  if (!matchCase) {
    // Only ASCII letters have a case here; half-width katakana stay as they are.
    for (QChar& h : half)
      if (h >= QLatin1Char('A') && h <= QLatin1Char('Z')) h = QChar(h.unicode() + 32);
  }
  return map.emplace(key, half).first->second;
}

QString HalfText(const QString& s, bool matchCase) {
  QString out;
  out.reserve(s.size());
  for (QChar c : s) out += HalfForm(c, matchCase);
  return out;
}

int MatchAt(const QString& text, int pos, const QString& half, bool matchCase, int limit) {
  if (half.isEmpty()) return 0;
  int have = 0;  // characters of half matched so far
  for (int n = 0; pos + n < limit; ++n) {
    const QString& h = HalfForm(text[pos + n], matchCase);
    if (have + h.size() > half.size()) return 0;
    if (QStringView(half).mid(have, h.size()) != h) return 0;
    have += static_cast<int>(h.size());
    if (have == half.size()) return n + 1;
  }
  return 0;
}

}  // namespace

QString KeepCp932Characters(const QString& text) {
  // A lone surrogate half, or a character without a CP932 code, is not kept.
  auto kept = [](QChar c) {
    return c.unicode() < 0x80 || (!c.isSurrogate() && Cp932CodeOf(c.unicode()) >= 0);
  };
  const qsizetype size = text.size();
  const QChar* in = text.constData();
  qsizetype i = 0;
  while (i < size && kept(in[i])) ++i;
  // A text of CP932 characters only (nearly every text) is shared, not copied.
  if (i == size) return text;
  QString out = text;
  QChar* c = out.data();
  for (; i < size; ++i)
    if (!kept(c[i])) c[i] = QLatin1Char('?');
  return out;
}

int LooseMatchLength(const QString& text, int pos, const QString& find, bool matchCase) {
  if (pos < 0 || pos >= text.size()) return 0;
  return MatchAt(text, pos, HalfText(find, matchCase), matchCase, static_cast<int>(text.size()));
}

int FindLoose(const QString& text, const QString& find, int from, int to, bool matchCase, int* length) {
  const QString half = HalfText(find, matchCase);
  if (half.isEmpty()) return -1;
  from = std::max(from, 0);
  to = std::min(to, static_cast<int>(text.size()));
  for (int p = from; p < to; ++p) {
    if (const int n = MatchAt(text, p, half, matchCase, to); n > 0) {
      if (length) *length = n;
      return p;
    }
  }
  return -1;
}

int FindLooseBackward(const QString& text, const QString& find, int start, int length, bool matchCase) {
  int last = -1;
  int n = 0;
  for (int p = FindLoose(text, find, start, start + length, matchCase, &n); p >= 0;
       p = FindLoose(text, find, p + 1, start + length, matchCase, &n))
    last = p;
  return last;
}

}  // namespace pm
