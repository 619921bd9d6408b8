#pragma once
// The material name written at a position of a test's text: what the
// editor's material-file command, its outside tools and the material manager
// read at the caret.
#include <QString>

namespace pm {

// Positions are the edit control's (characters of the text, a line ending
// with CR LF). versionAboveZero (one question a line): the function mark
// around pos on its line: the text between the nearest "{" or "}" left of
// pos and the next one; for "PIC" and "SND" its second field (the file), for
// any other mark its first field, or the mark's text without commas when
// that field is empty; quotes removed and blanks trimmed. Empty when a line
// end or the start of the text comes before a brace, or a line end or the
// end of the text before the closing one. pos moves to where the name starts
// (just after the brace, 4 further for "PIC" and "SND").
// Version 0 (five lines a question): the whole line holding pos without
// surrounding quotes and blanks; pos moves to the start of that line (the
// first line of the text is read like the others).
QString GetMarkArgumentAt(bool versionAboveZero, const QString& text, int& pos);

}  // namespace pm
