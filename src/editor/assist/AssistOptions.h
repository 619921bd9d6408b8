#pragma once
// The editor's options both input assists mirror: when the assist is shown
// and how the enclosing commands work, with the player's two symbol texts.
#include <string>

namespace pm {

struct AssistOptions {
  bool always = false;                      // tbpAssistAlways "いつも"
  bool paraOnly = false;                    // tbpAssistParaOnly "引数のみ"
  bool caretIn = false;                     // tbpCaretIn
  bool halfWidth = false;                   // tbpKigouHankaku
  bool split = false;                       // tbpKigouBunkatu
  std::string halfWidthSymbols = "，、；";  // the player's HalfWidthSymbols
  std::string splitSymbols = " ,.!?\";:";   // the player's SplitSymbols
};

}  // namespace pm
