#pragma once
// Text rules of the test-text control that need no window: the characters a
// test file can keep, and the loose search of find and replace-all, which
// matches full- and half-width forms alike (and, without match case, upper
// and lower case).
//
// Positions are offsets into the control's text (UTF-16 units; every
// character a test can hold is one unit, and a CR LF counts 2).
#include <QString>

namespace pm {

// The text with every character that CP932 has no code for replaced by "?",
// so that what the control shows is what the test file will keep.
QString KeepCp932Characters(const QString& text);

// Length in the text of the loose match of find that starts at pos: the
// smallest number of characters whose half-width form equals the half-width
// form of find (case by matchCase); 0 when none does.
int LooseMatchLength(const QString& text, int pos, const QString& find, bool matchCase);

// The first loose match of find that starts at or after from and ends at or
// before to; -1 when there is none. length receives its length.
int FindLoose(const QString& text, const QString& find, int from, int to, bool matchCase,
              int* length = nullptr);

// The last loose match inside [start, start + length); -1 when none.
int FindLooseBackward(const QString& text, const QString& find, int start, int length, bool matchCase);

}  // namespace pm
