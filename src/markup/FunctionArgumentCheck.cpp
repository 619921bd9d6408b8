/*
 * Checks the arguments of the birthday, string and age marks in a text of question lines and
 * describes a fault by its place and message. The text is split into lines, and each of the three
 * checks runs over them until its first fault, which is then turned into positions in the whole
 * text. With messages on, the user's answer decides whether the next check still runs; with
 * messages off, the first fault ends the work. The single-line functions use the silent form and
 * return just the headline. Offsets count UTF-16 units of the QString, not bytes of the UTF-8
 * input.
 */
#include "markup/FunctionArgumentCheck.h"

#include <QString>
#include <QStringList>
#include <stdexcept>

#include "foundation/platform/Messages.h"
#include "foundation/services/DatesAndPoints.h"
#include "foundation/services/TestTextFindings.h"
#include "foundation/text/Cp932.h"
#include "foundation/text/Fields.h"
#include "markup/FindBraceMark.h"
#include "markup/calc/CalcDecimal.h"
#include "markup/calc/CalcRandom.h"
#include "markup/calc/Calculator.h"

namespace pm {

namespace {

const char* const kDateCauses =
    "\r\n\r\n【考えられる原因】\r\n・記述がまちがっている。\r\n・うるう年ではないのに，2月29日が指定された。\r\n"
    "など。\r\n\r\n【正しい記述例】\r\n2005/03/15, 2005/3/15, 05/03/15, 5/3/15 など。\r\n"
    "（年を省略したときは，現在の年になります。）";

struct Line {
  QString text;
  int start = 0;  // offset of the line in the whole text
};

// The offset becomes a position in the whole text when CheckFunctionArguments adds the start of
// the line.
struct Fault {
  int line = 0;    // 0-based
  int offset = 0;  // within the line
  std::string headline;
  bool dateCauses = false;
};

// One mark of a line: where it starts, its text (up to the first "}" after
// its head; empty without one) and its arguments A and B.
struct Mark {
  int at = -1;
  QString text;
  QString a;
  QString b;
};

// The first mark of that head before the line's "//"; at -1 when none.
Mark FindMark(const QString& line, const QString& head) {
  // For "{年齢,2005/3/15}" the text is "{年齢,2005/3/15", without the brace, and A is "2005/3/15". A
  // mark that follows the first "//" counts as absent.
  Mark m;
  const int at = line.indexOf(head);
  const int comment = line.indexOf(QStringLiteral("//"));
  if (at < 0 || (comment >= 0 && at > comment)) return m;
  m.at = at;
  const int close = line.indexOf(u'}', at + static_cast<int>(head.size()));
  if (close >= 0) m.text = line.mid(at, close - at);
  const std::string text = m.text.toStdString();
  m.a = QString::fromStdString(GetField(',', text, 1));
  m.b = QString::fromStdString(GetTopLevelField(2, U',', text, 2));
  return m;
}

bool IsDateError(const QString& a, QDate today) {
  try {
    // Era years are converted first, and an empty result of NormalizeDate means the date could not
    // be read.
    return NormalizeDate(ConvertEraDate(a.toStdString()), today).empty();
  } catch (const std::invalid_argument&) {
    // An era year whose rest is no number.
    return true;
  }
}

// B as a calculation read as a whole number; false when it is none.
bool IntegerArgument(const QString& b, bool& negative, long long& value) {
  // B may be a formula. Draws that give 0 each time make the check repeatable and leave the shared
  // generator untouched.
  struct NoDraws : CalcRandom {
    std::uint32_t Below(std::uint32_t) override { return 0; }
  } random;
  std::string result;
  try {
    result = CalculateFormula(b.toStdString(), 0, false, random);
  } catch (const std::exception&) {
    return false;
  }
  const auto v = CalcDecimal::Parse(result);
  if (!v || !v->IsInteger()) return false;
  negative = v->IsNegative();
  const auto i = v->ToInt64();
  // A whole number too large for 64 bits becomes plus or minus 2^62. Its sign survives, so the
  // callers' lower limits still decide correctly.
  value = i ? *i : (negative ? -(1LL << 62) : (1LL << 62));
  return true;
}

bool CheckBirthday(const std::vector<Line>& lines, int k, QDate today, Fault& f) {
  const QString head = QStringLiteral("{誕生日");
  const QString& line = lines[k].text;
  const Mark m = FindMark(line, head);
  if (m.at < 0) return false;
  // The 1 is the comma after the head. For "{誕生日,3/15,7}" at offset 0 the head has 4 units, so A
  // starts at 5 and B at 5 + 4 + 1 = 10.
  const int aStart = m.at + static_cast<int>(head.size()) + 1;
  if (IsDateError(m.a, today)) {
    f = {k, aStart, "｛誕生日｝の引数A（日付）に誤りがあります。", true};
    return true;
  }
  if (!m.b.isEmpty()) {
    bool negative = false;
    long long value = 0;
    const int bStart = aStart + static_cast<int>(m.a.size()) + 1;
    if (!IntegerArgument(m.b, negative, value)) {
      f = {k, bStart, "｛誕生日｝の引数Bに誤りがあります。", false};
      return true;
    }
    if (value < 0) {
      f = {k, bStart, "｛誕生日｝の引数Bは，0 以上でなければなりません。", false};
      return true;
    }
  }
  // A second birthday on the line: the first is blanked with its length.
  QString copy = line;
  // Equal length keeps the offsets of the copy valid in the original line, so second.at can be
  // reported as it is.
  copy.replace(m.at, head.size(), QString(head.size(), u'Z'));
  const Mark second = FindMark(copy, head);
  if (second.at >= 0) {
    f = {k, second.at, "｛誕生日｝を指定できるのは，１問につき１つまでです。", false};
    return true;
  }
  return false;
}

// The date parameter goes unused, but the signature must match the Check pointer type. A is
// required here, while B may be left out.
bool CheckString(const std::vector<Line>& lines, int k, QDate, Fault& f) {
  const QString head = QStringLiteral("{文字列");
  const Mark m = FindMark(lines[k].text, head);
  if (m.at < 0) return false;
  const int aStart = m.at + static_cast<int>(head.size()) + 1;
  if (m.a.isEmpty()) {
    f = {k, aStart, "｛文字列｝の引数Aは省略できません。", false};
    return true;
  }
  if (!m.b.isEmpty()) {
    bool negative = false;
    long long value = 0;
    const int bStart = aStart + static_cast<int>(m.a.size()) + 1;
    if (!IntegerArgument(m.b, negative, value)) {
      f = {k, bStart, "｛文字列｝の引数Bに誤りがあります。", false};
      return true;
    }
    if (value < -1) {
      f = {k, bStart, "｛文字列｝の引数Bは，-1 以上でなければなりません。", false};
      return true;
    }
  }
  return false;
}

bool CheckAge(const std::vector<Line>& lines, int k, QDate today, Fault& f) {
  const QString head = QStringLiteral("{年齢");
  const Mark m = FindMark(lines[k].text, head);
  // An empty A passes here, whereas CheckBirthday hands it to the date test.
  if (m.at < 0 || m.a.isEmpty() || !IsDateError(m.a, today)) return false;
  f = {k, m.at + static_cast<int>(head.size()) + 1, "｛年齢｝の引数A（日付）に誤りがあります。", true};
  return true;
}

std::vector<Line> SplitLines(const QString& text) {
  std::vector<Line> lines;
  int start = 0;
  for (const QString& part : text.split(QStringLiteral("\r\n"))) {
    lines.push_back({part, start});
    // The 2 stands for the "\r\n" removed by the split: "ab\r\ncd" gives starts 0 and 4. A bare
    // "\n" does not end a line.
    start += static_cast<int>(part.size()) + 2;
  }
  return lines;
}

}  // namespace

ArgumentCheckResult CheckFunctionArguments(const std::string& text, bool showMessages, QDate today) {
  const QString whole = QString::fromStdString(text);
  const std::vector<Line> lines = SplitLines(whole);
  using Check = bool (*)(const std::vector<Line>&, int, QDate, Fault&);
  std::vector<int> faultQuestions;
  for (Check check : {Check{CheckBirthday}, Check{CheckString}, Check{CheckAge}}) {
    Fault f;
    bool found = false;
    for (int k = 0; k < static_cast<int>(lines.size()) && !found; ++k) found = check(lines, k, today, f);
    if (!found) continue;
    const Line& line = lines[static_cast<std::size_t>(f.line)];
    ArgumentCheckResult r;
    r.error = true;
    r.position = line.start + f.offset;
    r.lineEnd = line.start + static_cast<int>(line.text.size());
    r.line = f.line + 1;
    // The column counts CP932 bytes from 1, so a full-width character takes two. A fault right
    // after "{誕生日," has 1 + 6 + 1 = 8 bytes before it and is in column 9.
    r.column = static_cast<int>(Utf8ToCp932(line.text.left(f.offset).toStdString()).size()) + 1;
    // The number of question lines before this one serves as its 0-based question index.
    r.questionIndex = CountQuestionLines(whole.left(line.start).toStdString());
    r.headline = f.headline;
    r.message = f.headline + " (" + std::to_string(r.line) + "行" + std::to_string(r.column) + "列)" +
                (f.dateCauses ? kDateCauses : "");
    faultQuestions.push_back(r.questionIndex);
    r.faultQuestions = faultQuestions;
    if (!showMessages) return r;
    // はい reports the fault; 無視 lets it pass and the next check runs.
    if (ShowMessage(MsgKind::Warning, r.message, MsgButtons::YesNo, Beep::Information) == MsgResult::Yes)
      return r;
  }
  // Reached when no check found a fault or the user let each one pass; the questions of the passed
  // faults are still handed back.
  ArgumentCheckResult none;
  none.faultQuestions = faultQuestions;
  return none;
}

namespace {
// A cheap search that spares lines without these marks the conversion to QString and the three
// checks.
bool HoldsCheckedMark(std::string_view line) {
  return HoldsBraceMark(line, "{誕生日") || HoldsBraceMark(line, "{文字列") || HoldsBraceMark(line, "{年齢");
}
}  // namespace

std::string FunctionArgumentFault(const std::string& line, QDate today) {
  if (!HoldsCheckedMark(line)) return {};
  return CheckFunctionArguments(line, false, today).headline;
}

// Takes today from the system clock, where the other overload leaves the date to the caller.
std::string FunctionArgumentFault(std::string_view line) {
  if (!HoldsCheckedMark(line)) return {};
  return CheckFunctionArguments(std::string(line), false, QDate::currentDate()).headline;
}

}  // namespace pm
