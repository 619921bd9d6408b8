/*
 * Word-wraps the texts down plain pages, each recorded in a QPicture of its own, so no pixels are
 * filled. One running y goes down the page, and a text whose measured box would pass the bottom
 * margin starts a new page first. The count begins at one, so an empty list also gives 1.
 */
#include "PlainPages.h"

#include <QFont>
#include <QPainter>
#include <QPicture>
#include <memory>

namespace pmbench {

int DrawPlainPages(const std::vector<QString>& texts, QSize pageSize) {
  // The worksheet's margins and question gap at 600 dots a inch.
  constexpr int kMargin = 125;
  constexpr int kGap = 62;
  int pages = 1;
  auto picture = std::make_unique<QPicture>();
  auto painter = std::make_unique<QPainter>(picture.get());
  QFont font(QStringLiteral("ＭＳ ゴシック"));
  font.setPixelSize(100);  // 12 points at 600 dots per inch
  int y = kMargin;
  for (const QString& text : texts) {
    painter->setFont(font);
    const QRect column(kMargin, y, pageSize.width() - 2 * kMargin, pageSize.height());
    const QRect box = painter->boundingRect(column, Qt::TextWordWrap, text);
    if (box.bottom() > pageSize.height() - kMargin) {
      // The painter must end before the picture it paints on is replaced.
      painter->end();
      ++pages;
      picture = std::make_unique<QPicture>();
      painter = std::make_unique<QPainter>(picture.get());
      y = kMargin;
    }
    painter->drawText(QRect(kMargin, y, column.width(), pageSize.height()), Qt::TextWordWrap, text);
    y += box.height() + kGap;
  }
  painter->end();
  return pages;
}

}  // namespace pmbench
