#pragma once
// The enclosure engine of the editor's mark commands: a selection wrapped in
// a pair of marks, or a pair already around it removed; the answer bracket
// with its half-width symbols and its split at the split symbols. Works on
// the selected text alone, so the page command and pelmora-dev share it.
#include <QString>

namespace pm {

struct EncloseOptions {
  bool shift = false;      // <Shift> held when the command started
  bool caretIn = false;    // tbpCaretIn
  bool halfWidth = false;  // tbpKigouHankaku
  bool split = false;      // tbpKigouBunkatu
  QString halfWidthSymbols = QStringLiteral("，、；");
  QString splitSymbols = QStringLiteral(" ,.!?\":");
};

struct EncloseResult {
  QString text;      // replaces the selection
  int selStart = 0;  // the selection afterwards, from the start of `text`
  int selLength = 0;
  bool removed = false;  // a pair was taken off (the rest is left selected)
};

// The nesting balance of a selection between a pair of marks: the marks
// turned into 0x11 and 0x12, the first and last character dropped, counted
// from the start until the count goes below zero.
int EnclosureBalance(const QString& selection, const QString& left, const QString& right);

EncloseResult EncloseSelection(const QString& selection, const QString& left, const QString& right,
                               const EncloseOptions& options);

}  // namespace pm
