// expand [--now YYYY-MM-DDTHH:MM] [--seed S]: stdin question lines -> the
// lines with every dynamic function ("{現在", "{年齢", "{誕生日", "{文字列")
// and every random-number and calculation bracket ("{RND", "{CAL") expanded,
// in written mark-up, as loading a test does. A line whose expansion fails
// stays as it was (the reason goes to standard error).
#include <QDateTime>
#include <iostream>
#include <memory>

#include "Command.h"
#include "markup/calc/CalcBrackets.h"
#include "markup/calc/CalcRandom.h"
#include "markup/calc/DynamicFunctions.h"

namespace {

int RunExpand(pmdev::Args& args) {
  QDateTime now = QDateTime::currentDateTime();
  if (args.has("now")) {
    now = QDateTime::fromString(QString::fromStdString(args.get("now")), "yyyy-MM-dd'T'HH:mm");
    if (!now.isValid()) throw pmdev::UsageError("--now must be YYYY-MM-DDTHH:MM");
  }
  std::unique_ptr<pm::SeededRandom> seeded;
  if (args.has("seed")) {
    const long long seed = args.getInt("seed", -1);
    if (seed < 0 || seed > 0xFFFFFFFFLL) throw pmdev::UsageError("--seed must be 0 to 4294967295");
    seeded = std::make_unique<pm::SeededRandom>(static_cast<std::uint32_t>(seed));
  }
  pm::CalcRandom& random = seeded ? static_cast<pm::CalcRandom&>(*seeded) : pm::SharedCalcRandom();

  int number = 0;
  for (const std::string& input : pmdev::ReadInputLines(args)) {
    ++number;
    std::string line = input;
    try {
      const pm::DynamicOptions options;
      std::string out = line;
      if (out.find("{現在") != std::string::npos) out = pm::ExpandNowFunction(out, options, now);
      if (out.find("{年齢") != std::string::npos) out = pm::ExpandAgeFunction(out, options, now.date());
      if (out.find("{誕生日") != std::string::npos)
        out = pm::ExpandBirthdayFunction(out, options, now.date());
      if (out.find("{文字列") != std::string::npos) out = pm::ExpandStringFunction(out, options, random);
      line = out;
    } catch (const pm::DynamicFunctionError& e) {
      std::cerr << "line " << number << ": " << e.what() << '\n';
    }
    if (line.find("{RND") != std::string::npos || line.find("{CAL") != std::string::npos) {
      const pm::CalcBracketResult r = pm::ExpandCalcBrackets(line, random);
      if (r.failed) std::cerr << "line " << number << ": " << r.problem << '\n';
    }
    pmdev::WriteOutputLine(args, line);
  }
  return 0;
}

}  // namespace

PELMORA_DEV_COMMAND("expand", "expand [--now YYYY-MM-DDTHH:MM] [--seed S]",
                    "stdin question lines -> the lines after dynamic functions and calculation and "
                    "random-number brackets, in written mark-up",
                    pmdev::AppKind::Core, {}, RunExpand);
