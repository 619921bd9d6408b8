/*
 * Loads the two teams' picture sheets and turns them into sprites. LoadTeamSheet takes the user's
 * file or falls back to the built-in sheet; SheetFrame then cuts one cell and makes its white
 * transparent. MirrorBitmap and RotateBitmap return new images and leave their source unchanged.
 */
#include "games/TeamSheets.h"

#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <cmath>
#include <numbers>

#include "games/GameHubState.h"
#include "games/GamePictures.h"

namespace pm::games {

int SheetPlayers(const QImage& sheet) { return sheet.isNull() ? 0 : sheet.width() / kSheetFrame / 2; }

TeamSheet LoadTeamSheet(const std::string& path, TeamSide side) {
  TeamSheet sheet;
  const QString file = QString::fromStdString(path);
  if (!path.empty() && QFileInfo(file).isFile()) {
    // The extension decides the kind, as the file's own content is not
    // trusted to say it: ".jpg" is JPEG, anything else a bitmap file.
    const bool jpeg = QFileInfo(file).suffix().toLower() == "jpg";
    QImageReader reader(file, jpeg ? "JPG" : "BMP");
    QImage image = reader.read();
    // All three tests must pass before the file replaces the built-in sheet; a 139-pixel-wide
    // picture has 139 / 70 / 2 = 0 players and is refused.
    if (!image.isNull() && SheetPlayers(image) > 0 && image.height() >= kSheetFrame) {
      sheet.image = image.convertToFormat(QImage::Format_RGB32);
      sheet.fromFile = true;
    }
  }
  if (!sheet.fromFile) sheet.image = GameBuiltinPicture(side == TeamSide::Own ? "PLAYER0" : "PLAYER1");
  // Counted from the image finally chosen, so the number also fits the built-in sheet.
  sheet.players = SheetPlayers(sheet.image);
  return sheet;
}

void LoadTeamPictures(const GameHubState& hub, QImage& own, QImage& opponent) {
  own = LoadTeamSheet(hub.MyPicturePath, TeamSide::Own).image;
  opponent = LoadTeamSheet(hub.OpponentPicturePath, TeamSide::Opponent).image;
}

QImage WhiteTransparent(const QImage& picture) {
  // The loop below treats each row as 32-bit pixels, which this format guarantees.
  QImage out = picture.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < out.height(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(out.scanLine(y));
    for (int x = 0; x < out.width(); ++x) {
      const QRgb rgb = row[x] & 0xFFFFFF;
      // Any alpha of the source is dropped. Only exact white goes, so a near-white such as
      // 0xFEFEFE stays visible.
      row[x] = rgb == 0xFFFFFF ? 0 : (0xFF000000u | rgb);
    }
  }
  return out;
}

QImage SheetFrame(const QImage& sheet, int frame) {
  const QRect cell(frame * kSheetFrame, 0, kSheetFrame, kSheetFrame);
  if (frame < 0 || sheet.isNull() || !sheet.rect().contains(cell)) {
    QImage empty(kSheetFrame, kSheetFrame, QImage::Format_ARGB32);
    empty.fill(Qt::transparent);
    return empty;
  }
  return WhiteTransparent(sheet.copy(cell));
}

QImage MirrorBitmap(const QImage& source) { return source.mirrored(true, false); }

// Works backwards: each result pixel is turned back into the source, which leaves no holes.
// Positive degrees turn clockwise on screen: at 90 the top left pixel of a 70 x 70 result comes
// from source (0, 69), the bottom left.
QImage RotateBitmap(const QImage& source, int degrees, QRgb background) {
  const QImage src = source.convertToFormat(QImage::Format_ARGB32);
  const int w = src.width(), h = src.height();
  const double theta = degrees * std::numbers::pi / 180.0;
  const double c = std::cos(theta), s = std::sin(theta);
  // 70 x 70 at 45 degrees needs 49.5 + 49.5, so 99 pixels each way.
  const int w2 = static_cast<int>(std::lround(std::fabs(w * c) + std::fabs(h * s)));
  const int h2 = static_cast<int>(std::lround(std::fabs(w * s) + std::fabs(h * c)));
  QImage out(std::max(w2, 0), std::max(h2, 0), QImage::Format_ARGB32);
  // The half pixel makes the turn run through pixel centres.
  const double cx = w2 / 2.0 - 0.5, cy = h2 / 2.0 - 0.5;
  const QRgb fill = 0xFF000000u | (background & 0xFFFFFF);
  for (int y = 0; y < out.height(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(out.scanLine(y));
    for (int x = 0; x < out.width(); ++x) {
      const double sx = w / 2.0 + c * (x - cx) + s * (y - cy);
      const double sy = h / 2.0 - s * (x - cx) + c * (y - cy);
      const double fx = std::floor(sx), fy = std::floor(sy);
      if (fx >= 0 && fy >= 0 && fx < w && fy < h)
        row[x] = src.pixel(static_cast<int>(fx), static_cast<int>(fy));
      else
        row[x] = fill;
    }
  }
  return out;
}

}  // namespace pm::games
