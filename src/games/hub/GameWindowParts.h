#pragma once
// Pieces every game window of the hub uses: the box that shows the scene the
// window paints into, fonts sized in points at 96 dots per inch, and drawing
// one cell of a sprite list.
#include <QFont>
#include <QImage>
#include <QWidget>
#include <vector>

class QPainter;

namespace pm::games {

// Shows `scene` (owned by the window, repainted by it) and reports mouse
// moves to its event filters.
class ScenePaintBox : public QWidget {
 public:
  ScenePaintBox(const QImage& scene, QWidget* parent);

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  const QImage& scene_;
};

// A font of `points` at 96 dots per inch, as a pixel size so every screen
// agrees.
QFont GameWindowFont(const QString& face, int points);

// The opening's "全国大会対象試合" in white on red, centred across `width`, in
// the painter's font, the box ending two dots below `bottom`.
void DrawContestLabel(QPainter& p, int width, int bottom);

// The opening's caption in blue with a yellow rim two dots wide, centred
// across `width`, its top at `top`, in the painter's font.
void DrawRimmedCaption(QPainter& p, int width, const QString& caption, int top);

// Draws cell `index` of `list` at (x, y); an index outside the list draws
// nothing.
void DrawSpriteAt(QPainter& p, const std::vector<QImage>& list, int index, int x, int y);

}  // namespace pm::games
