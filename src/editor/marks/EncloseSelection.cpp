/*
 * Wraps a selected text in a pair of marks or takes the pair off, and reports the new text with
 * the selection to set. EncloseSelection treats an empty selection, a general pair and the answer
 * pair "[" "]" separately. EnclosureBalance guards removal for general pairs, while the two local
 * helpers prepare only answers.
 */
#include "editor/marks/EncloseSelection.h"

#include "foundation/text/JapaneseText.h"

namespace pm {

// Each mark becomes one character, so dropping the two ends removes whole marks. "(a(b))" gives 0,
// but "(a)(b)" leaves "a)(b" and gives -1: its outer marks are no pair.
int EnclosureBalance(const QString& selection, const QString& left, const QString& right) {
  QString work = selection;
  if (!left.isEmpty()) work.replace(left, QString(QChar(0x11)));
  if (!right.isEmpty()) work.replace(right, QString(QChar(0x12)));
  work = work.size() >= 2 ? work.mid(1, work.size() - 2) : QString();
  int count = 0;
  for (QChar c : work) {
    if (c == QChar(0x11)) ++count;
    if (c == QChar(0x12)) --count;
    if (count < 0) break;
  }
  return count;
}

namespace {

// Each listed symbol replaced everywhere by its half-width form (a symbol
// without one stays as it is).
QString HalfWidthSymbolsOf(QString text, const QString& symbols) {
  for (QChar c : symbols) {
    const QString half = QString::fromStdString(HalfWidthOf(QString(c).toStdString()));
    if (!half.isEmpty() && half != QString(c)) text.replace(c, half);
  }
  return text;
}

// "]" before and "[" after every split symbol met outside brackets, walked
// from the end.
QString SplitAnswer(QString text, const QString& symbols) {
  int depth = 0;
  // Going backwards keeps the insertions behind the positions still to visit. "a,b" becomes
  // "a],[b", and the caller adds the outer brackets.
  for (int i = text.size() - 1; i >= 0; --i) {
    const QChar c = text[i];
    if (c == QLatin1Char('}') || c == QLatin1Char(']') || c == QLatin1Char(')')) {
      ++depth;
    } else if (c == QLatin1Char('{') || c == QLatin1Char('[') || c == QLatin1Char('(')) {
      --depth;
    } else if (depth == 0 && symbols.contains(c)) {
      text.insert(i + 1, QLatin1Char('['));
      text.insert(i, QLatin1Char(']'));
    }
  }
  return text;
}

}  // namespace

EncloseResult EncloseSelection(const QString& selection, const QString& left, const QString& right,
                               const EncloseOptions& options) {
  EncloseResult r;
  if (selection.isEmpty()) {
    r.text = left + right;
    r.selStart = options.caretIn ? left.size() : r.text.size();
    return r;
  }
  const bool answer = left == QLatin1String("[") && right == QLatin1String("]");
  if (!answer) {
    // The size test keeps one mark from counting as both ends, as with "*" selected and "*" on
    // both sides.
    if (!options.shift && selection.startsWith(left) && selection.endsWith(right) &&
        selection.size() >= left.size() + right.size() && EnclosureBalance(selection, left, right) == 0) {
      r.text = selection.mid(left.size(), selection.size() - left.size() - right.size());
      r.selLength = r.text.size();
      r.removed = true;
      return r;
    }
    r.text = left + selection + right;
    r.selStart = r.text.size();
    return r;
  }
  if (!options.shift && selection.size() >= 2 && selection.front() == QLatin1Char('[') &&
      selection.back() == QLatin1Char(']')) {
    QString inner = selection.mid(1, selection.size() - 2);
    // Removes inner brackets too, so a split answer "[a],[b]" returns to "a,b".
    inner.remove(QLatin1Char('['));
    inner.remove(QLatin1Char(']'));
    r.text = inner;
    r.selLength = inner.size();
    r.removed = true;
    return r;
  }
  QString s = selection;
  // Runs before the split so that a symbol just made half-width can match splitSymbols.
  if (options.halfWidth) s = HalfWidthSymbolsOf(s, options.halfWidthSymbols);
  // Shift reverses the split option: it splits when the option is off and prevents it when on.
  if (options.shift != options.split) s = SplitAnswer(s, options.splitSymbols);
  r.text = QLatin1Char('[') + s + QLatin1Char(']');
  r.selStart = r.text.size();
  return r;
}

}  // namespace pm
