#pragma once
// The argument checks of three dynamic functions: "{誕生日" (a date, a
// number of days of at least 0, once per question), "{文字列" (a text that
// may not be empty, a count of at least -1) and "{年齢" (a date when given).
// Only the first mark of each kind on a line is checked, and only before the
// line's "//". Run before a test leaves the editor (with messages) and for
// every question when a test is loaded (without).
#include <QDate>
#include <string>
#include <string_view>
#include <vector>

namespace pm {

struct ArgumentCheckResult {
  bool error = false;
  // Where the faulty argument starts and where its line ends, in characters
  // (UTF-16 units, a line end counting 2), so that the editor can select it.
  int position = 0;
  int lineEnd = 0;
  int line = 0;           // 1-based
  int column = 0;         // 1-based, in Shift-JIS bytes as the user sees columns
  int questionIndex = 0;  // the question of the faulty line (empty and comment lines not counted)
  std::string headline;
  std::string message;  // the box text: headline, place and, for dates, the causes
  // The questions of every fault found, also those let pass with 無視 (the
  // error list of the caller).
  std::vector<int> faultQuestions;
};

// Checks birthday, then string, then age marks over the whole text (lines
// split at CR LF); each check stops at its first fault. With messages each
// fault is shown with "はい" and "無視": はい reports it, 無視 lets the next
// check run. Without messages the first fault is reported.
ArgumentCheckResult CheckFunctionArguments(const std::string& text, bool showMessages,
                                           QDate today = QDate::currentDate());

// The headline of the first faulty argument of one question line; empty for
// none (the loader's per-question check). Without a date, today's is read
// only for a line that holds a mark to check (reading the clock costs more
// than checking a line without marks).
std::string FunctionArgumentFault(const std::string& line, QDate today);
std::string FunctionArgumentFault(std::string_view line);

}  // namespace pm
