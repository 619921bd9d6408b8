#include "foundation/platform/BoxText.h"

#include <QFontMetrics>
#include <QStringList>

namespace pm {
namespace {

enum class PhraseScript { Hiragana, Katakana, Kanji, Latin, Other };

bool PhraseIn(char16_t c, const char16_t* set) {
  for (const char16_t* p = set; *p; ++p)
    if (*p == c) return true;
  return false;
}

// Punctuation and closing brackets: a phrase ends after them.
bool PhraseClosing(char16_t c) {
  return PhraseIn(c, u"、。，．）」』】〕〉》］｝！？：；・…‥％’”),.!?:;%]}");
}

// What no line begins with: the closing marks, small kana, the long-vowel
// and repetition marks.
bool PhraseNoLineStart(char16_t c) {
  return PhraseClosing(c) ||
         PhraseIn(c, u"ぁぃぅぇぉっゃゅょゎゕゖァィゥェォッャュョヮヵヶｧｨｩｪｫｯｬｭｮｰﾞﾟー～ゝゞヽヾ々");
}

// Marks that open a phrase: no line ends with one.
bool PhraseOpening(char16_t c) { return PhraseIn(c, u"（「『【〔〈《［｛‘“([{"); }

PhraseScript PhraseScriptOf(char16_t c) {
  if ((c >= 0x3041 && c <= 0x309F)) return PhraseScript::Hiragana;
  if ((c >= 0x30A0 && c <= 0x30FF) || (c >= 0xFF66 && c <= 0xFF9F)) return PhraseScript::Katakana;
  if ((c >= 0x4E00 && c <= 0x9FFF) || (c >= 0x3400 && c <= 0x4DBF) || c == 0x3005 || c == 0x3006)
    return PhraseScript::Kanji;
  if ((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') ||
      (c >= 0xFF10 && c <= 0xFF19) || (c >= 0xFF21 && c <= 0xFF3A) || (c >= 0xFF41 && c <= 0xFF5A))
    return PhraseScript::Latin;
  return PhraseScript::Other;
}

}  // namespace

bool IsPhraseBreakBefore(const QString& text, int pos) {
  if (pos <= 0 || pos >= text.size()) return false;
  const char16_t a = text.at(pos - 1).unicode();
  const char16_t b = text.at(pos).unicode();
  if (b == u' ' || b == 0x3000 || PhraseNoLineStart(b) || PhraseOpening(a)) return false;
  if (a == u' ' || a == 0x3000 || PhraseClosing(a) || PhraseOpening(b)) return true;
  const PhraseScript sa = PhraseScriptOf(a), sb = PhraseScriptOf(b);
  // A phrase ends with its kana (particles, endings): a new one begins with
  // kanji, katakana or Latin letters.
  if (sa == PhraseScript::Other || sb == PhraseScript::Other || sb == PhraseScript::Hiragana) return false;
  return sa != sb;
}

QString BreakLinesAtPhrases(const QString& text, const QFontMetrics& metrics, int width) {
  QStringList out;
  for (const QString& line : text.split(QLatin1Char('\n'))) {
    QString rest = line;
    while (metrics.horizontalAdvance(rest) > width) {
      // The last phrase boundary that keeps the line within the width.
      int cut = 0;
      int anyCut = 0;
      for (int i = 1; i < rest.size(); ++i) {
        if (metrics.horizontalAdvance(rest.left(i)) > width) break;
        if (IsPhraseBreakBefore(rest, i)) cut = i;
        if (!PhraseNoLineStart(rest.at(i).unicode()) && !rest.at(i).isLowSurrogate() &&
            !PhraseOpening(rest.at(i - 1).unicode()))
          anyCut = i;
      }
      if (cut == 0) cut = anyCut;
      if (cut == 0) break;
      QString head = rest.left(cut);
      while (head.endsWith(QLatin1Char(' '))) head.chop(1);
      out << head;
      rest = rest.mid(cut);
      while (rest.startsWith(QLatin1Char(' '))) rest.remove(0, 1);
    }
    out << rest;
  }
  return out.join(QLatin1Char('\n'));
}

}  // namespace pm
