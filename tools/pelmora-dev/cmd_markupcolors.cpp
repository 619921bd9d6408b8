// markup-colors: the colouring ranges of the test-text control for each
// standard-input line `text \t version \t switches`.
#include <iostream>
#include <sstream>

#include "Command.h"
#include "foundation/services/TestTextFindings.h"
#include "foundation/text/Utf8.h"

namespace {

// The ranges come by value, so sorting them leaves the caller's list alone. Order is by start,
// then by end: (5,8) and (1,3) give "1-3,5-8", and no ranges give an empty string.
std::string JoinRanges(std::vector<std::pair<int, int>> ranges) {
  std::sort(ranges.begin(), ranges.end());
  std::string out;
  for (const auto& [from, to] : ranges) {
    if (!out.empty()) out += ',';
    out += std::to_string(from) + '-' + std::to_string(to);
  }
  return out;
}

int RunMarkupColors(pmdev::Args&) {
  std::string line;
  while (std::getline(std::cin, line)) {
    // getline removes only the LF, so the CR of a CR LF line would otherwise stick to the last
    // field and spoil the switches check.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::vector<std::string> fields;
    std::stringstream in(line);
    for (std::string f; std::getline(in, f, '\t');) fields.push_back(f);
    // An empty line yields no field at all; the added one makes fields[0] valid, and the line
    // still gets its line of output.
    if (fields.empty()) fields.emplace_back();
    const std::string text = pmdev::UnescapeControls(fields[0]);
    const int version =
        fields.size() > 1 && !fields[1].empty() ? pmdev::IntArgument(fields[1], "version") : 2;
    const std::string switches = fields.size() > 2 && !fields[2].empty() ? fields[2] : "111";
    // The length is checked before the three characters are indexed, and "11" or "1x1" is refused.
    if (switches.size() != 3 || switches.find_first_not_of("01") != std::string::npos)
      throw pmdev::UsageError("switches must be three digits 0 or 1: " + switches);
    const pm::MarkupColorSwitches on{switches[0] == '1', switches[1] == '1', switches[2] == '1'};
    // The scanner is given code points instead of UTF-8 bytes, so a kana counts as one element and
    // not three.
    const pm::MarkupColorRanges r = pm::ScanMarkupColors(pm::Utf8ToCodePoints(text), version, on);
    std::cout << "answer=" << JoinRanges(r.answers) << " function=" << JoinRanges(r.functions)
              << " misuse=" << JoinRanges(r.misuse.ranges) << '\n';
  }
  return 0;
}

}  // namespace

PELMORA_DEV_COMMAND("markup-colors", "markup-colors",
                    "stdin TSV text, version (2), switches (111: answer, function, misuse) -> the "
                    "coloured ranges of the test-text control",
                    pmdev::AppKind::None, {}, RunMarkupColors);
