#pragma once
// The pictures on the material manager's buttons, drawn in code.
#include <QIcon>

namespace pm {

enum class MaterialGlyphKind { ShowFile, Folder, Web, Undo, Close, EditTest, EditDraftTest, EditScratchPage };

// A 24 x 24 picture of the kind (EditTest-2: a test, a test being written
// and a scratch page, each with a pencil).
QIcon MaterialGlyph(MaterialGlyphKind kind);

}  // namespace pm
