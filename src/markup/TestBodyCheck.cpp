#include "markup/TestBodyCheck.h"

#include <algorithm>

#include "foundation/services/TestTextFindings.h"
#include "foundation/text/Utf8.h"
#include "markup/FunctionArgumentCheck.h"

namespace pm {

namespace {

// A place of misuse: its range, and where the first of its ranges stood in
// the list.
struct MisusePlace {
  std::size_t first;
  std::pair<int, int> range;
};

// Merges the ranges taken in the order of their starts (the k-th taken is
// ranges[indexAt(k)]) into places. The place being grown stays in plain
// numbers apart from those closed: a line of thousands of misused brackets
// merges into one place range after range.
template <typename IndexAt>
std::vector<MisusePlace> MergedByStart(const std::vector<std::pair<int, int>>& ranges, IndexAt&& indexAt) {
  std::vector<MisusePlace> places;
  std::size_t first = indexAt(0);
  int from = ranges[first].first, to = ranges[first].second;
  for (std::size_t taken = 1; taken < ranges.size(); ++taken) {
    const std::size_t k = indexAt(taken);
    const auto [start, end] = ranges[k];
    if (start < to) {
      to = std::max(to, end);
      first = std::min(first, k);
    } else {
      places.push_back(MisusePlace{first, {from, to}});
      first = k;
      from = start;
      to = end;
    }
  }
  places.push_back(MisusePlace{first, {from, to}});
  return places;
}

}  // namespace

std::vector<std::pair<int, int>> MisusePlaces(const std::vector<std::pair<int, int>>& ranges) {
  // Ranges that overlap, taken in the order of their starts, make one place
  // from the first start to the last end; each place stands where the first
  // of its ranges stood in the list.
  if (ranges.empty()) return {};
  // Brackets misused inside one another are listed innermost first (starts
  // falling): their order by start is the list backwards.
  auto startsFall = [&] {
    for (std::size_t k = 1; k < ranges.size(); ++k)
      if (ranges[k].first >= ranges[k - 1].first) return false;
    return true;
  };
  std::vector<MisusePlace> places;
  if (startsFall()) {
    const std::size_t last = ranges.size() - 1;
    places = MergedByStart(ranges, [last](std::size_t taken) { return last - taken; });
  } else {
    std::vector<std::size_t> byStart(ranges.size());
    for (std::size_t k = 0; k < byStart.size(); ++k) byStart[k] = k;
    std::stable_sort(byStart.begin(), byStart.end(),
                     [&](std::size_t a, std::size_t b) { return ranges[a].first < ranges[b].first; });
    places = MergedByStart(ranges, [&byStart](std::size_t taken) { return byStart[taken]; });
  }
  std::sort(places.begin(), places.end(),
            [](const MisusePlace& a, const MisusePlace& b) { return a.first < b.first; });
  std::vector<std::pair<int, int>> out;
  out.reserve(places.size());
  for (const MisusePlace& place : places) out.push_back(place.range);
  return out;
}

std::vector<std::string> CheckQuestionLine(std::string_view line, int testVersion) {
  return CheckQuestionLine(Utf8ToCodePoints(line), line, testVersion);
}

std::vector<std::string> CheckQuestionLine(std::u32string_view text, std::string_view line, int testVersion,
                                           bool mayHoldArgumentMarks) {
  std::vector<std::string> faults;
  BracketFinding finding;
  std::vector<int> lines;
  bool bracketFault = false;
  // The bracket check and the misuse scan in one walk over the line.
  const MisuseFindings misuse = CheckMarkupAndMisuse(text, testVersion, finding, lines, bracketFault);
  if (bracketFault) {
    switch (finding.kind) {
      case BracketFindingKind::AnswerBracket:
        faults.push_back("解答カッコ「[ ]」が閉じていません。");
        break;
      case BracketFindingKind::FunctionBracket:
        faults.push_back("機能カッコ「{ }」が閉じていません。");
        break;
      case BracketFindingKind::CalcBracket:
        faults.push_back("計算カッコ「( )」が閉じていません。");
        break;
      case BracketFindingKind::Quote:
        faults.push_back("機能文字の中の「\"」が閉じていません。");
        break;
      case BracketFindingKind::Crossed:
        faults.push_back("カッコが交差しています。");
        break;
      case BracketFindingKind::None:
        break;
    }
  }
  // A message names the place of the misuse (its first and last character
  // on the line), never a copy of its text: a mark may hold the rest of a
  // long line, and a line may hold thousands of them.
  if (!misuse.ranges.empty())
    for (const auto& [from, to] : MisusePlaces(misuse.ranges))
      faults.push_back("機能文字の使い方に誤りがあります（" + std::to_string(from + 1) + "〜" +
                       std::to_string(to) + "文字目）。");
  // The arguments of the dynamic functions.
  if (mayHoldArgumentMarks)
    if (std::string fault = FunctionArgumentFault(line); !fault.empty()) faults.push_back(fault);
  return faults;
}

}  // namespace pm
