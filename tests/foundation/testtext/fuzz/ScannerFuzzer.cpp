// libFuzzer target of the mark-up scan of the test-text control: any text,
// every format version and switch; no crash, and every range it gives lies
// inside the text, starts before it ends, and comes with its line.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "foundation/services/TestTextFindings.h"

namespace {

void CheckRanges(const std::vector<std::pair<int, int>>& ranges, std::size_t size) {
  for (const auto& [from, to] : ranges)
    if (from < 0 || to <= from || static_cast<std::size_t>(to) > size) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // The first byte picks the version (0 to 9) and the three switches.
  const int version = data[0] % 10;
  const pm::MarkupColorSwitches switches{(data[0] & 0x10) != 0, (data[0] & 0x20) != 0, (data[0] & 0x40) != 0};
  // The rest is the text: the mark-up characters are dense in the input, so
  // each byte is a character of a small alphabet or itself.
  static const char32_t kAlphabet[] = {U'[', U']', U'{',  U'}',  U'(',  U')',  U'"', U',',
                                       U'*', U'/', U'\r', U'\n', U'P',  U'I',  U'C', U'R',
                                       U'N', U'D', U'解', U'説', U'必', U'答', U'.', U'j'};
  std::u32string text;
  for (std::size_t i = 1; i < size; ++i)
    text += data[i] < 0xC0 ? kAlphabet[data[i] % std::size(kAlphabet)] : char32_t(data[i]);
  const pm::MarkupColorRanges r = pm::ScanMarkupColors(text, version, switches);
  CheckRanges(r.answers, text.size());
  CheckRanges(r.functions, text.size());
  CheckRanges(r.misuse.ranges, text.size());
  if (r.misuse.lines.size() != r.misuse.ranges.size()) std::abort();
  // The question lines cover the text in order.
  int last = -1;
  for (const pm::QuestionLineSpan& span : pm::QuestionLineSpans(text)) {
    if (span.start < last || span.end < span.start || static_cast<std::size_t>(span.end) > text.size())
      std::abort();
    last = span.end;
  }
  return 0;
}
