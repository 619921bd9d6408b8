#pragma once
// The engine of the editor's "機能文字を削除": every function mark of a text
// removed, turned into plain text or kept, as the 60 deletion flags say
// (markup/FuncDeleteFlags.h). Each line is converted to its internal form,
// worked mark by mark, and what no chosen flag removes is written back in
// its written form, so that unchosen marks survive unchanged.
#include <string>

#include "markup/FuncDeleteFlags.h"

namespace pm {

class FuriganaTable;
struct ExpansionContext;

struct EraseContext {
  // The test's furigana file, used when readings are removed or kept in
  // parentheses (flags 8 and 51).
  const FuriganaTable* furigana = nullptr;
  // The material folder "テスト素材" of the test.
  std::string materialFolder;
  // The clock and random source of the dynamic functions and calculations;
  // none: the system clock and the program's generator.
  ExpansionContext* expansion = nullptr;
};

void EraseFunctionMarks(std::string& text, const FunctionMarkEraseFlags& flags,
                        const EraseContext& context = {});

}  // namespace pm
