#pragma once
// Team picture sheets: one row of 70 x 70 frames, two per player, facing
// right, exact white transparent. The games cut them into sprites, mirrored
// and rotated.
#include <QImage>
#include <string>

namespace pm::games {

struct GameHubState;

inline constexpr int kSheetFrame = 70;

// Which side a sheet belongs to; its built-in sheet is "PLAYER0" or "PLAYER1".
enum class TeamSide { Own = 0, Opponent = 1 };

struct TeamSheet {
  QImage image;
  bool fromFile = false;  // false: the built-in sheet
  int players = 0;
};

// The players of a sheet: width div 70 div 2.
int SheetPlayers(const QImage& sheet);

// The sheet of a path: a ".jpg" file (extension compared in lower case) is
// read as JPEG, any other as a bitmap file. A missing file, one that cannot
// be read, and one without a complete player (under 140 x 70) give the
// built-in sheet of the side, so a game never starts without players.
TeamSheet LoadTeamSheet(const std::string& path, TeamSide side);
// Both sheets of the hub's picture paths.
void LoadTeamPictures(const GameHubState& hub, QImage& own, QImage& opponent);

// Frame `frame` of a sheet (70 x 70, ARGB) with exact white made transparent;
// a frame outside the sheet is fully transparent.
QImage SheetFrame(const QImage& sheet, int frame);
// Exact white (0xFFFFFF) made transparent, every other pixel opaque.
QImage WhiteTransparent(const QImage& picture);

// The left-right mirror image (column x lands in column width - 1 - x).
QImage MirrorBitmap(const QImage& source);
// The source turned by whole degrees with nearest-pixel sampling; the result
// is round(|W cos| + |H sin|) x round(|W sin| + |H cos|), and points that
// fall outside the source take the background.
QImage RotateBitmap(const QImage& source, int degrees, QRgb background);

}  // namespace pm::games
