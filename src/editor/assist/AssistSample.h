#pragma once
// The drawn format sample of the two input assists: the mark or call in the
// editor's font at size 16 on a filled picture, the argument being entered
// underlined in red, and "※省略時=" with its default at size 12 on the same
// baseline after it.
#include <QColor>
#include <QImage>
#include <QRect>
#include <QString>
#include <vector>

#include "editor/assist/AssistTables.h"

namespace pm {

struct AssistSampleLook {
  QString fontName;
  QColor textColour;
  QColor background;
};

// Where the drawing put its parts (for the dialogs' tests and shots).
struct AssistSampleLayout {
  QRect underline;      // empty when no argument is underlined
  QString defaultText;  // "※省略時=…", empty when none was drawn
  QPoint defaultAt;     // its left end on the baseline
  int baseline = 0;
};

// Draws the pieces on a picture of the given size; defaultValue is the
// default of the argument being entered (empty: none).
QImage DrawAssistSample(QSize size, const std::vector<SamplePiece>& pieces, const QString& defaultValue,
                        const AssistSampleLook& look, AssistSampleLayout* layout = nullptr);

}  // namespace pm
