/*
 * Gives the game windows their shared paint box, font and drawing helpers; the two caption
 * painters measure with the font already set on the painter, so callers set it first.
 */
#include "games/hub/GameWindowParts.h"

#include <QPainter>

namespace pm::games {

ScenePaintBox::ScenePaintBox(const QImage& scene, QWidget* parent) : QWidget(parent), scene_(scene) {
  // Without tracking, moves would arrive only while a mouse button is held.
  setMouseTracking(true);
}

void ScenePaintBox::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.drawImage(0, 0, scene_);
}

QFont GameWindowFont(const QString& face, int points) {
  QFont font(face);
  // Whole-number division drops the fraction: 9 points give 12 pixels, 10 give 13.
  font.setPixelSize(points * 96 / 72);
  return font;
}

void DrawSpriteAt(QPainter& p, const std::vector<QImage>& list, int index, int x, int y) {
  if (index >= 0 && index < static_cast<int>(list.size()))
    p.drawImage(x, y, list[static_cast<std::size_t>(index)]);
}

void DrawContestLabel(QPainter& p, int width, int bottom) {
  const QString text = "全国大会対象試合";
  const int tw = p.fontMetrics().horizontalAdvance(text), th = p.fontMetrics().height();
  const int x = (width - tw) / 2;
  p.fillRect(QRect(QPoint(x - 2, bottom - 2 - th), QPoint(x + tw + 2, bottom + 2)), QColor(0xFF, 0, 0));
  p.setPen(Qt::white);
  p.drawText(x, bottom - th + p.fontMetrics().ascent(), text);
}

void DrawRimmedCaption(QPainter& p, int width, const QString& caption, int top) {
  const int x = (width - p.fontMetrics().horizontalAdvance(caption)) / 2;
  const int ascent = p.fontMetrics().ascent();
  p.setPen(QColor(0xFF, 0xFF, 0));
  // Four yellow copies, shifted diagonally, form the rim; the blue text has to follow to stay on
  // top.
  for (int dx : {-2, 2})
    for (int dy : {-2, 2}) p.drawText(x + dx, top + dy + ascent, caption);
  p.setPen(QColor(0, 0, 0xFF));
  p.drawText(x, top + ascent, caption);
}

}  // namespace pm::games
