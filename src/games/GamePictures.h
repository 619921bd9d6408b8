#pragma once
// The games' built-in pictures, drawn by the program itself under their
// resource names. A file of the same name in "画像と音声" takes the place of
// each (GamePictureOrResource).
#include <QImage>
#include <string>
#include <vector>

namespace pm::games {

// "PLAYER0", "PLAYER1": team sheets of 1260 x 70, nine players of two
// running frames each, facing right, on exact white.
// "GOALBMP": 320 x 200, the word GOAL on exact white (drawn transparent).
// "GAME_EFFECT": 40 x 30, two 20 x 30 frames: 0 a drop, 1 musical notes.
// "GAME_FIRE": 60 x 30, two 30 x 30 fire frames.
// "GAME_STARS": 30 x 30, the stars of a stumble.
// "GAME_DUST": 60 x 30, two 30 x 30 frames: dust behind a runner facing
// right, then facing left.
// "ASIMOTOABMP", "ASIMOTOBBMP": 160 x 100 close-ups of the finish line with
// the player's (A) or the opponent's (B) foot ahead.
// A null image for an unknown name.
QImage GameBuiltinPicture(const std::string& resourceName);

// The picture of the name through the media layer: the file name + ".bmp"
// of "画像と音声" when it can be read, else the built-in picture.
QImage GamePictureOrResource(const std::string& resourceName);
// Makes the games' pictures known to the media layer's built-in pictures.
void AddGamePictureProvider();

// Cells of `width` pixels of a strip, left to right.
std::vector<QImage> CutStrip(const QImage& strip, int width);

}  // namespace pm::games
