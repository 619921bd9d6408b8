// argcheck [--today YYYY/MM/DD]
// Each standard-input line is one page text (its line breaks written
// \x0D\x0A): the argument checks of "{誕生日", "{文字列" and "{年齢" without
// messages. Prints 0, or 1 with the fault's line, column (Shift-JIS bytes),
// question index and headline, TAB-separated.
#include <QDate>
#include <iostream>

#include "Command.h"
#include "markup/FunctionArgumentCheck.h"

namespace {

int RunArgCheck(pmdev::Args& args) {
  QDate today = QDate::currentDate();
  if (args.has("today")) {
    today = QDate::fromString(QString::fromStdString(args.get("today")), QStringLiteral("yyyy/M/d"));
    if (!today.isValid()) throw pmdev::UsageError("--today is YYYY/MM/DD");
  }
  for (const std::string& text : pmdev::ReadInputLines(args)) {
    const pm::ArgumentCheckResult r = pm::CheckFunctionArguments(text, false, today);
    if (!r.error) {
      std::cout << "0\n";
      continue;
    }
    std::cout << "1\t" << r.line << "\t" << r.column << "\t" << r.questionIndex << "\t"
              << pmdev::EscapeControls(r.headline) << "\n";
  }
  return 0;
}

}  // namespace

PELMORA_DEV_COMMAND(
    "argcheck", "argcheck [--today YYYY/MM/DD]",
    "the argument checks of 誕生日, 文字列 and 年齢 marks on each page text of standard input",
    pmdev::AppKind::None, {}, RunArgCheck);
