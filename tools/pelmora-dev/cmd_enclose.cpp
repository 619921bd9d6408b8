// enclose LEFT RIGHT [--shift] [--caret-in] [--halfwidth] [--split]
//         [--split-symbols S] [--halfwidth-symbols S]
// stdin TSV text\tstart\tlength (the selection) → text\tstart\tlength after
// the editor's enclosure (length 0: the caret).
#include <QString>
#include <iostream>

#include "Command.h"
#include "editor/marks/EncloseSelection.h"
#include "foundation/text/Cp932.h"
#include "foundation/text/Fields.h"

namespace {

int RunEnclose(pmdev::Args& args) {
  const QString left = QString::fromStdString(args.at(0));
  const QString right = QString::fromStdString(args.at(1));
  pm::EncloseOptions o;
  o.shift = args.has("shift");
  o.caretIn = args.has("caret-in");
  o.halfWidth = args.has("halfwidth");
  o.split = args.has("split");
  // The symbol sets are assigned only when their options are given; otherwise the defaults of
  // EncloseOptions stay in force.
  if (args.has("split-symbols")) o.splitSymbols = QString::fromStdString(args.get("split-symbols"));
  if (args.has("halfwidth-symbols"))
    o.halfWidthSymbols = QString::fromStdString(args.get("halfwidth-symbols"));
  for (const std::string& line : pmdev::ReadInputLines(args)) {
    const std::vector<std::string> f = pm::SplitFields('\t', line);
    if (f.size() < 3) throw pmdev::UsageError("each line is text\\tstart\\tlength");
    const QString text = QString::fromStdString(f[0]);
    // Positions count UTF-16 units of the QString, not UTF-8 bytes. start is clamped first because
    // the limit for length depends on it, which keeps that limit from going negative: with 5
    // units, start 3 and length 9 give length 2, and start 8 gives start 5 and length 0.
    const int start = std::clamp(pmdev::IntArgument(f[1], "start"), 0, static_cast<int>(text.size()));
    const int length =
        std::clamp(pmdev::IntArgument(f[2], "length"), 0, static_cast<int>(text.size()) - start);
    const pm::EncloseResult r = pm::EncloseSelection(text.mid(start, length), left, right, o);
    // Only the selected span is replaced. r.selStart counts from the start of the enclosed piece,
    // so start is added to make it a position in the whole line: start 3 and selStart 1 give 4.
    const QString after = text.left(start) + r.text + text.mid(start + length);
    pmdev::WriteFields(
        args, {after.toStdString(), std::to_string(start + r.selStart), std::to_string(r.selLength)});
  }
  return 0;
}

}  // namespace

// The braces list the options tested by presence alone; the two symbol options, which carry a
// value, stay out.
PELMORA_DEV_COMMAND("enclose",
                    "enclose LEFT RIGHT [--shift] [--caret-in] [--halfwidth] [--split] [--split-symbols S] "
                    "[--halfwidth-symbols S]",
                    "the editor's enclosure of a selection (stdin text\\tstart\\tlength)",
                    pmdev::AppKind::Core, {"shift", "caret-in", "halfwidth", "split"}, RunEnclose);
