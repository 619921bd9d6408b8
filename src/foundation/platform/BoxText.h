#pragma once
// Line breaks of the texts of message boxes.
//
// The toolkit wraps a Japanese line wherever it reaches the box's edge, in
// the middle of a word ("い／いですか", "テスト／が"). The boxes take their
// lines broken here instead, at the places a Japanese reader breaks a line:
// after punctuation and closing brackets, before opening brackets, and where
// a phrase begins (kanji, katakana or Latin letters after kana). Nothing is
// broken before a closing mark, a small kana or the long-vowel mark.
#include <QString>
#include <string>

#include "foundation/platform/Messages.h"

class QFontMetrics;
class QMessageBox;
class QWidget;

namespace pm {

// Whether a line may be broken before text[pos] (0 < pos < size) without
// cutting a word.
bool IsPhraseBreakBefore(const QString& text, int pos);

// The text with its lines that are wider than `width` broken at phrase
// boundaries ("\n"); a phrase wider than the width alone is broken between
// characters, still never before a closing mark or a small kana.
QString BreakLinesAtPhrases(const QString& text, const QFontMetrics& metrics, int width);

// The box ShowMessage shows (not yet shown), over the window `over`, its
// lines broken at phrases within the room the toolkit leaves the text before
// it wraps it itself.
QMessageBox* MakeMessageBox(MsgKind kind, const std::string& caption, const std::string& text,
                            MsgButtons buttons, QWidget* over);

}  // namespace pm
