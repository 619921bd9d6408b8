#pragma once
// The title frames of the winners board "み ん な の 成 績": the board's
// background strip, the title in yellow with a red outline between two
// travel logos, four trophies and three pale mascots on each side; the
// second frame sits 5 pixels higher, so the two frames make the title hop.
#include <QColor>
#include <QImage>
#include <QSize>
#include <array>
#include <string>
#include <vector>

namespace pm {

struct BoardTitleParts {
  QImage background;            // imNewsHaikei: its part (0, 0)-(961, 70) is used
  QImage travelLogo;            // imTravelLogo
  QImage trophy;                // imTrophy (shown at 55 %)
  std::vector<QImage> mascots;  // imlAnime: twelve frames of 70 x 70
  std::string fontName;         // the main window's font
  QColor windowColour = Qt::white;
};

// The two frames of `size` (the size of imWinnerTitle).
std::array<QImage, 2> MakeWinnerTitleFrames(QSize size, const BoardTitleParts& parts);

// The board's own pictures, drawn by the program: a sky strip with hills
// and clouds (961 x 70 and more), the travel logo (a small globe, 24 x 24).
QImage DrawBoardBackground();
QImage DrawTravelLogo();
// A picture in the image list's disabled look: grey and pale.
QImage DisabledLook(const QImage& image);

}  // namespace pm
