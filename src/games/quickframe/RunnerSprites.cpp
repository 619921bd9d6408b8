/*
 * Puts two neighbouring cells of a team sheet on white tiles and derives the mirrored and turned
 * frames from those tiles before white is made transparent.
 */
#include "games/quickframe/RunnerSprites.h"

#include <QPainter>

#include "games/TeamSheets.h"

namespace pm::games {

namespace {
// Column `column` of the sheet on a white tile (white outside the sheet).
QImage WhiteTile(const QImage& sheet, int column) {
  QImage tile(kSheetFrame, kSheetFrame, QImage::Format_RGB32);
  tile.fill(Qt::white);
  QPainter p(&tile);
  p.drawImage(0, 0, sheet, column * kSheetFrame, 0, kSheetFrame, kSheetFrame);
  return tile;
}
}  // namespace

// One character owns columns 2c and 2c + 1, so c = 3 reads columns 6 and 7.
std::vector<QImage> RunnerFrames(const QImage& sheet, int c) {
  const QImage a = WhiteTile(sheet, 2 * c);
  const QImage b = WhiteTile(sheet, 2 * c + 1);
  const QRgb white = qRgb(0xFF, 0xFF, 0xFF);
  return {WhiteTransparent(a),
          WhiteTransparent(b),
          WhiteTransparent(MirrorBitmap(a)),
          WhiteTransparent(MirrorBitmap(b)),
          WhiteTransparent(RotateBitmap(a, 90, white)),
          WhiteTransparent(RotateBitmap(b, 90, white))};
}

}  // namespace pm::games
