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
  for (const auto& [from, to] : misuse.ranges)
    faults.push_back("機能文字の使い方に誤りがあります：" +
                     CodePointsToUtf8(std::u32string_view(text).substr(from, to - from)));
  // The arguments of the dynamic functions.
  if (std::string fault = FunctionArgumentFault(std::string(line)); !fault.empty()) faults.push_back(fault);
  return faults;
}

}  // namespace pm
