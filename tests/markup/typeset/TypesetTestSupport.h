#pragma once
// A typesetter on an off-screen bitmap with the installed fonts, as the
// question view sets it up.
#include <QImage>
#include <string>

#include "markup/typeset/QuestionTypesetter.h"

namespace pm::test {

inline void SetUpTypesetter(QuestionTypesetter& t, int width, int height, int displayFormat, int size = 24) {
  t.QuestionBitmap = QImage(width, height, QImage::Format_RGB32);
  t.QuestionBitmap.fill(Qt::white);
  t.DisplayFormat = displayFormat;
  t.fontName = displayFormat == 2 ? QStringLiteral("ＭＳ Ｐゴシック") : QStringLiteral("ＭＳ ゴシック");
  t.fontSize = size;
  t.QuestionFontSize = size;
  t.LineStartX = t.SideMargin;
  t.NextLineTop = t.TopMargin;
}

// Index of the first token whose text is `text`, from `from`.
inline int FindToken(const TokenList& list, const std::string& text, int from = 0) {
  for (int i = from; i < static_cast<int>(list.size()); ++i) {
    if (list[i].Text == text) return i;
  }
  return -1;
}

}  // namespace pm::test
