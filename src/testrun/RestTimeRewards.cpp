#include "testrun/RestTimeRewards.h"

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QString>

#include "foundation/text/Cp932.h"

namespace pm {

void RestTimeRewardsStandIn::ClearQuestionItems(bool blank, TestRunState& run) {
  ++itemClears;
  if (blank) ++blankedClears;
  run.ItemHitCount = 0;
}

int RestTimeRewardsStandIn::DrawRouletteCount() {
  if (!random_) return 0;
  if (random_(100) < 85) return 0;
  const int r = random_(100);
  if (r < 75) return 1;
  if (r < 95) return 2;
  return 3;
}

int RestTimeRewardsStandIn::DrawFramedTitle(QImage& picture, int size, const std::string& text,
                                            std::uint32_t background, std::uint32_t box,
                                            std::uint32_t textColour, int top) {
  QPainter painter(&picture);
  QFont font = painter.font();
  font.setPointSize(size > 0 ? size : 12);
  painter.setFont(font);
  const QString caption = QString::fromStdString(text);
  const QFontMetrics metrics(font);
  const int width = metrics.horizontalAdvance(caption) + 20;
  const int height = metrics.height() + 10;
  const int left = (picture.width() - width) / 2;
  painter.fillRect(0, top, picture.width(), height, QColor::fromRgb(background));
  painter.setPen(QColor::fromRgb(box));
  painter.setBrush(QColor::fromRgb(box));
  painter.drawRect(left, top, width, height);
  painter.setPen(QColor::fromRgb(textColour));
  painter.drawText(left + 10, top + 5 + metrics.ascent(), caption);
  return top + height + 1;
}

int RestTimeRewardsStandIn::PlainTextLength(const std::string& text) const {
  // Until the mark-up removal is wired in: the text's Shift-JIS length
  // without any brace group.
  std::string plain;
  int depth = 0;
  for (char c : text) {
    if (c == '{') ++depth;
    else if (c == '}' && depth > 0) --depth;
    else if (depth == 0) plain.push_back(c);
  }
  return static_cast<int>(SjisByteLength(plain));
}

}  // namespace pm
