#include "games/hub/GameWindowParts.h"

#include <QPainter>

namespace pm::games {

ScenePaintBox::ScenePaintBox(const QImage& scene, QWidget* parent) : QWidget(parent), scene_(scene) {
  setMouseTracking(true);
}

void ScenePaintBox::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.drawImage(0, 0, scene_);
}

QFont GameWindowFont(const QString& face, int points) {
  QFont font(face);
  font.setPixelSize(points * 96 / 72);
  return font;
}

void DrawSpriteAt(QPainter& p, const std::vector<QImage>& list, int index, int x, int y) {
  if (index >= 0 && index < static_cast<int>(list.size()))
    p.drawImage(x, y, list[static_cast<std::size_t>(index)]);
}

}  // namespace pm::games
