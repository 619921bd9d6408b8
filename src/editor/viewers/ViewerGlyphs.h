#pragma once
// The pictures of the viewers' buttons and the zoom cursors, drawn in code.
#include <QCursor>
#include <QIcon>

namespace pm {

enum class ViewerGlyph { ZoomIn, ZoomOut, Reset, PageUp, PageDown, Play, Pause, Stop, Back, Step };

QIcon ViewerGlyphIcon(ViewerGlyph glyph);

// The magnifier cursors "ZOOMIN" (a plus in the glass) and "ZOOMOUT" (a
// minus), their hot spot at the glass's centre.
QCursor ZoomCursor(bool zoomIn);

}  // namespace pm
