#pragma once
// The editor's width conversion (全角→半角変換 Ctrl+H, 半角→全角変換
// Shift+Ctrl+H) on one page: the selection, or after a question the whole
// text, converted by the player's settings with marks, calls and the chosen
// brackets left as written. What the editor provides comes in as
// WidthConvPage.
#include <cstdint>
#include <functional>
#include <string>

#include "markup/WidthConversion.h"

namespace pm {

class TestTextEdit;

struct WidthConvPage {
  TestTextEdit* edit = nullptr;
  // The editor's editing check (read-only pages give its message).
  std::function<bool()> canEdit;
  // Set while a jump by question number is under way: no conversion then.
  bool jumpedByNumber = false;
  std::function<void()> saveUndoStep;
  // Runs the work with the progress message "機能文字を確認しています" shown.
  std::function<void(const std::function<void()>&)> withCheckingMessage;
  std::function<void()> refreshGutter;
};

// False when nothing was converted (refused, or the whole-text question
// answered No).
bool RunWidthConversion(WidthConvPage& page, WidthDirection direction, std::uint8_t bits,
                        const std::string& noConvert);

}  // namespace pm
