#pragma once
// Hide and seek's pictures, drawn by the program: the seeker's sheet (the
// shipped "サンプル選手画像03.bmp"), the bird (the shipped
// "かくれんぼ_鳥.bmp"), two flowers and the warp mark.
#include <QImage>
#include <QString>

namespace pm::games {

// Four seekers of two walking frames each, 560 x 70, facing right, on exact
// white.
QImage HideAndSeekSeekerSheet();
// A bird with spread wings, 140 x 90, on exact white.
QImage HideAndSeekBirdPicture();
// The flowers of the field (index 0: 37 x 47, 1: 36 x 44) and the warp mark
// (60 x 60), transparent.
QImage HideAndSeekFlower(int index);
QImage HideAndSeekWarpMark();

// Writes the seeker's sheet and the bird into the picture folder "画像と音声"
// of a program folder; false when a file cannot be written.
bool WriteHideAndSeekPictures(const QString& pictureFolder);

// The seeker's sheet of a path (".jpg" read as JPEG, else as a bitmap); a
// null image when the file is missing, unreadable or narrower than one
// character.
QImage LoadSeekerSheet(const QString& path);
// The bird file stretched to 140 x 90 with white transparent; a null image
// when it cannot be read.
QImage LoadBirdPicture(const QString& path);

}  // namespace pm::games
