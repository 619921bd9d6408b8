#pragma once
// The pictures of digging, drawn in code: the radar screens and arrows of
// the radar window, the radar's head (7 frames) and body (2 frames) of the
// radar check, the treasure chest and the flash of a find, eleven rare
// treasures, the big hit mark of a find and the dig cursor.
#include <QCursor>
#include <QImage>
#include <string>

class QPainter;

namespace pm {

// The radar window's screens, 190 × 190.
inline constexpr int kRadarScreenSize = 190;
enum class RadarScreenKind { Empty, Found, Failed, Sudden };
QImage RadarScreenPicture(RadarScreenKind kind);
// imArrow0-3: left, right, up, down (56 × 16 or 16 × 56, transparent).
QImage RadarArrowPicture(int direction);

// "RADAR_HEAD" (7 frames of 32 × 30 in one row) and "RADAR_BODY" (2 frames
// of 66 × 44); white is the transparent colour.
QImage RadarHeadSheet();
QImage RadarBodySheet();

// "BMP_T01" the treasure chest, "BMP_T02" the flash, "BMP_R01"-"BMP_R11"
// the rare treasures: 200 × 160 on white (white is transparent).
QImage TreasurePicture(const std::string& name);
// imHakMark2: the big hit mark of a find, 40 × 40 with alpha.
QImage BigHitMarkPicture();
// The dig cursor: a little shovel with its point as the hot spot.
QCursor DigCursor();

// The mascot vu without arms, a snowman with a red cap in a 60 × 70 box at
// the painter's origin (the dig view's balloon and the living map share it).
void DrawMascotVuBody(QPainter& p);

// The built-in picture of one of the names above; a null image otherwise.
QImage DigPictureResource(const std::string& name);

}  // namespace pm
