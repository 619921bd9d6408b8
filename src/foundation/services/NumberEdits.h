#pragma once
// Number edit boxes: an edit box that holds a whole number not below 0, with
// spin buttons that step the digit at the caret. All number edit boxes share
// one "last accepted text", put back when a box's text is not a number.
#include <optional>
#include <string>
#include <string_view>

class QWidget;
class QLineEdit;

namespace pm {

// The text a number edit box shows after a check: "" stays "", a whole
// number is written back plainly with negatives as "0"; nullopt when the text
// is not a whole number (32-bit).
std::optional<std::string> CheckedNumberText(std::string_view text);

// The shared last accepted text of the number edit boxes.
std::string& LastAcceptedNumberText();

// The result of a spin step on a number edit box's text.
struct SpinEditResult {
  std::string text;
  int caret = 0;  // characters before the caret
};
// One step of the digit at the caret (`caret` characters before it) by
// direction +1 or -1: the first digit when the caret is at the start, else the
// digit left of the caret. A step down that would remove the leading digit
// steps the next digit instead. The result has passed the number check
// (against `lastAccepted`, which becomes the result's text when accepted).
SpinEditResult SpinEditDigitText(std::string_view text, int caret, int direction, std::string& lastAccepted);

// For an edit box (QLineEdit; other controls are left alone): writes the
// checked number back and keeps it as the last accepted text, or puts the
// last accepted text back when the text is not a number.
void ValidateNumberEdit(QWidget* control);
// Makes the control's text the last accepted text.
void RememberEditText(QWidget* control);
// Steps the digit at the caret of a number edit box (direction +1 or -1).
void SpinEditDigit(QLineEdit* edit, int direction);

}  // namespace pm
