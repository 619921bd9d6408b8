#pragma once
// The line jump of the program's rich edits other than the editor's test
// page (the records page, the news page, the class-name list): the number
// is a line number of the text.
class QTextEdit;

namespace pm {

// Puts the caret at the start of line `line` (0-based) and scrolls it into
// view; with mode 1 or more the line's text and `mode` further characters
// are selected. A line past the end goes to the last line. Always true.
bool JumpToQuestion(QTextEdit& edit, int line, int mode);

}  // namespace pm
