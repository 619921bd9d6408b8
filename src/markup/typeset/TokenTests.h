#pragma once
// Small tests on tokens, and the rounding, that the layout and painting
// passes share.
#include <cmath>
#include <string>

#include "markup/calc/CalcToken.h"

namespace pm::typeset {

// round() of the layout: halves go to the even neighbour.
inline int RoundEven(double x) { return static_cast<int>(std::nearbyint(x)); }

// The kind of the line-break tokens the layout inserts ("\r" between lines,
// a tab inside a reading).
inline constexpr int kBreakKind = 23;

inline bool IsChar(const CalcToken& m, char c) { return m.Text.size() == 1 && m.Text[0] == c; }

inline bool IsLineBreak(const CalcToken& m) { return IsChar(m, '\r'); }
inline bool IsReadingBreak(const CalcToken& m) { return IsChar(m, '\t') && m.Kind == kBreakKind; }

// Reading groups: 0x06 (20) opens the word, 0x06 (-20) ends it and opens the
// reading above, 0x07 (-20) ends that; 0x06 (21) opens the reading below and
// 0x07 (-21) ends it.
inline bool IsBaseOpener(const CalcToken& m) { return IsChar(m, '\x06') && m.Kind == 20; }
inline bool IsUpperOpener(const CalcToken& m) { return IsChar(m, '\x06') && m.Kind == -20; }
inline bool IsLowerOpener(const CalcToken& m) { return IsChar(m, '\x06') && m.Kind == 21; }
inline bool IsReadingEnd(const CalcToken& m) { return IsChar(m, '\x07'); }

// Answer spans: 0x01 ... 0x02, continued on a later line as 0x12 ... 0x13.
inline bool IsSpanOpener(const CalcToken& m) { return IsChar(m, '\x01') || IsChar(m, '\x12'); }
inline bool IsSpanCloser(const CalcToken& m) { return IsChar(m, '\x02') || IsChar(m, '\x13'); }

inline bool IsWebLinkOpen(const CalcToken& m) {
  return m.Text == std::string(
                       "\x16"
                       "3");
}
inline bool IsWebLinkClose(const CalcToken& m) {
  return m.Text == std::string(
                       "\x17"
                       "3");
}

// Numerator and denominator braces of a fraction.
inline bool IsNumeratorOpener(const CalcToken& m) { return m.Kind == 7; }
inline bool IsDenominatorOpener(const CalcToken& m) { return m.Kind == 8 && m.Text != "/"; }

}  // namespace pm::typeset
