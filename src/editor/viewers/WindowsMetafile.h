#pragma once
// Windows metafiles (".wmf"): the drawings older picture collections and
// word processors saved, as a list of drawing records. The program plays the
// records itself onto a picture: pens, brushes and fonts, lines, shapes,
// polygons, text (Shift-JIS or Latin), embedded bitmaps, the window mapping,
// clipping and saved states. Records it does not know are passed over.
//
// A placeable metafile gives its size in its first header (units per inch,
// shown at 96 dots per inch); a plain one is sized by the window extent it
// sets. Anything that is no metafile, or whose records run past the end of
// the file, gives no picture, never a part of one.
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QSize>

namespace pm {

// The largest side of a picture made from a metafile; a larger drawing is
// scaled down to it.
inline constexpr int kMetafileMaxSide = 6000;

// The size the metafile is shown at, or an empty size when the bytes are no
// metafile the program can draw.
QSize WindowsMetafileSize(const QByteArray& bytes);

// The metafile drawn on a picture of its size filled with `background`;
// a null picture when the bytes are no metafile the program can draw.
QImage RenderWindowsMetafile(const QByteArray& bytes, QColor background = Qt::white);

}  // namespace pm
