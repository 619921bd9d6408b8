#pragma once
// The pictures of the editor's tool buttons, drawn in code: file pictures
// for the file commands, a magnifier for the searches, and the mark glyphs
// ("RND", "[ ]", "CAL" ...) for the mark commands.
#include <QIcon>
#include <QString>

namespace pm {

// The picture of a tool button by its object name; a null icon for a
// button that shows only its caption.
QIcon ToolGlyph(const QString& buttonName);
// The small drop-down arrow of the buttons that open a menu of variants.
QIcon DropGlyph();
// The furigana button's tile with its caption ("かな" or "カナ"), underlined
// while the assist registers words.
QIcon FuriganaGlyph(const QString& caption, bool underline);

}  // namespace pm
