#include "markup/TestBodyCheck.h"

#include "foundation/services/TestTextFindings.h"
#include "foundation/text/Utf8.h"
#include "markup/FunctionArgumentCheck.h"

namespace pm {

std::vector<std::string> CheckQuestionLine(std::string_view line, int testVersion) {
  std::vector<std::string> faults;
  const std::u32string text = Utf8ToCodePoints(line);
  BracketFinding finding;
  std::vector<int> lines;
  if (CheckMarkupBrackets(text, finding, lines)) {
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
  const MisuseFindings misuse = ScanMarkupMisuse(text, testVersion);
  // A message names the place of the misused mark (its first and last
  // character on the line), never a copy of its text: a mark may hold the
  // rest of a long line, and a line may hold thousands of them.
  for (const auto& [from, to] : misuse.ranges)
    faults.push_back("機能文字の使い方に誤りがあります（" + std::to_string(from + 1) + "〜" + std::to_string(to) +
                     "文字目）。");
  // The arguments of the dynamic functions.
  if (std::string fault = FunctionArgumentFault(std::string(line)); !fault.empty()) faults.push_back(fault);
  return faults;
}

}  // namespace pm
