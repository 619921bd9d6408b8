// furigana add FILE WORD READING → written | unchanged (failure: the message
// on standard error, status 1); furigana find FILE WORD [READING] →
// state=N symbol=S colour=green|red reading=R.
#include <iostream>

#include "Command.h"
#include "editor/marks/FuriganaFile.h"

namespace {

// Turns a verb and its operands into one call on a furigana file and prints the outcome as a
// single line. A failed add prints nothing to standard output and returns 1, while a find returns
// 0 whatever state it reports.
int RunFurigana(pmdev::Args& args) {
  pmdev::UseDataOptionMarker(args);
  const std::string verb = args.at(0);
  if (verb == "add") {
    const pm::FuriganaAdd r = pm::AddFuriganaEntry(args.at(1), args.at(2), args.at(3));
    if (r == pm::FuriganaAdd::Failed) return 1;
    std::cout << (r == pm::FuriganaAdd::Written ? "written" : "unchanged") << "\n";
    return 0;
  }
  if (verb == "find") {
    // The positional words include the verb, so "find FILE WORD READING" makes four and a reading
    // exists only above three. Without one, the lookup gets an empty string.
    const std::string reading = args.positional().size() > 3 ? args.at(3) : std::string();
    const pm::FuriganaLookup r = pm::FindFuriganaEntry(args.at(1), args.at(2), reading);
    std::cout << "state=" << r.state << " symbol=" << r.symbol << " colour=" << (r.red ? "red" : "green")
              << " reading=" << r.registered << "\n";
    return 0;
  }
  throw pmdev::UsageError("furigana add FILE WORD READING | furigana find FILE WORD [READING]");
}

}  // namespace

PELMORA_DEV_COMMAND("furigana", "furigana add FILE WORD READING | find FILE WORD [READING]",
                    "registers a word in a furigana file or looks it up as the editor does",
                    pmdev::AppKind::Core, {}, RunFurigana);
