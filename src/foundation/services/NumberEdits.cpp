/*
 * Checks and steps the text of number boxes. The rules work on plain strings in CheckedNumberText
 * and SpinEditDigitText; the functions at the end carry text and caret between a QLineEdit and
 * those rules. They share one last accepted text, so a rejected entry can bring back a number
 * accepted in another box.
 */
#include "foundation/services/NumberEdits.h"

#include <QLineEdit>
#include <cstdint>
#include <limits>

namespace pm {
namespace {

// A whole number in the 32-bit range: optional leading blanks, optional sign,
// digits.
std::optional<std::int64_t> ReadInt32(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  if (i == text.size()) return std::nullopt;
  std::int64_t value = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
    value = value * 10 + (text[i] - '0');
    // Testing after each digit keeps the 64-bit value from overflowing. The limit is one above the
    // largest positive number so that "-2147483648" passes; the range test below rejects the same
    // digits without the minus.
    if (value > 2147483648LL) return std::nullopt;
  }
  if (negative) value = -value;
  if (value > std::numeric_limits<std::int32_t>::max() || value < std::numeric_limits<std::int32_t>::min())
    return std::nullopt;
  return value;
}

// A negative n, as for an empty text, gives 0; the cap at 18 keeps the result within 64 bits.
std::int64_t PowerOfTen(int n) {
  if (n < 0) return 0;
  if (n > 18) n = 18;
  std::int64_t v = 1;
  while (n-- > 0) v *= 10;
  return v;
}

}  // namespace

std::optional<std::string> CheckedNumberText(std::string_view text) {
  if (text.empty()) return std::string();
  std::optional<std::int64_t> value = ReadInt32(text);
  if (!value) return std::nullopt;
  // For example "007" becomes "7" and "-5" becomes "0".
  return std::to_string(*value < 0 ? 0 : *value);
}

std::string& LastAcceptedNumberText() {
  static std::string text;
  return text;
}

SpinEditResult SpinEditDigitText(std::string_view text, int caret, int direction, std::string& lastAccepted) {
  int length = 0;  // in characters, as the caret counts
  for (char c : text)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++length;
  const int s = caret < 0 ? 0 : (caret > length ? length : caret);
  int n = length - s;
  // `n` counts the characters right of the caret. In "345" with the caret after the 3, n is 2 and
  // the unit 100; a caret at the start gives the same unit through n - 1.
  const std::int64_t unit = s == 0 ? PowerOfTen(n - 1) : PowerOfTen(n);
  const std::int64_t value = ReadInt32(text).value_or(0);
  std::int64_t step = unit;
  if (direction == -1 && value - unit < unit) {
    // "100" with the caret after the 1 steps by 10 to "90" instead of dropping to 0. With the
    // caret at the start, "150" may lose its whole 100, because the 50 left still fills the next
    // place, while "105" steps to "95". Testing unit > 0 first prevents a division by zero on
    // empty text.
    step = (s == 0 && unit > 0 && value % unit >= unit / 10) ? unit : unit / 10;
    n -= 1;
  }
  // Dividing a unit of 1 by 10 gives 0, so the last digit still needs a step: "1" goes down to
  // "0".
  if (step == 0) step = 1;
  std::string written = std::to_string(value + step * direction);
  SpinEditResult result;
  if (std::optional<std::string> checked = CheckedNumberText(written)) {
    lastAccepted = *checked;
    result.text = *checked;
  } else {
    result.text = lastAccepted;
  }
  const int newLength = static_cast<int>(result.text.size());
  if (s == 0) {
    result.caret = 0;
  } else {
    int keepAfter = n < 0 ? 0 : n;
    // Counting from the right keeps the caret beside the same digit when the length changes: "95"
    // with the caret after the 9 becomes "105" with the caret after the 0.
    result.caret = newLength - keepAfter < 0 ? 0 : newLength - keepAfter;
  }
  return result;
}

void ValidateNumberEdit(QWidget* control) {
  auto* edit = qobject_cast<QLineEdit*>(control);
  if (!edit) return;
  std::optional<std::string> checked = CheckedNumberText(edit->text().toStdString());
  if (checked) {
    // Setting the text moves the cursor to the end, so an unchanged text is left alone.
    if (edit->text() != QString::fromStdString(*checked)) edit->setText(QString::fromStdString(*checked));
    LastAcceptedNumberText() = *checked;
  } else {
    edit->setText(QString::fromStdString(LastAcceptedNumberText()));
  }
}

void RememberEditText(QWidget* control) {
  if (auto* edit = qobject_cast<QLineEdit*>(control)) LastAcceptedNumberText() = edit->text().toStdString();
}

void SpinEditDigit(QLineEdit* edit, int direction) {
  if (!edit) return;
  SpinEditResult r = SpinEditDigitText(edit->text().toStdString(), edit->cursorPosition(), direction,
                                       LastAcceptedNumberText());
  edit->setText(QString::fromStdString(r.text));
  // Has to follow setText, which moves the cursor.
  edit->setCursorPosition(r.caret);
}

}  // namespace pm
