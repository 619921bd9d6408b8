#pragma once
// The main screen's built-in pictures, drawn by the program itself: the
// character frames, the title, the item pictures, the roulette, the result
// banners and the background colours. A file of the same role in the
// pictures and sounds folder "画像と音声" takes the place of each.
#include <QImage>
#include <string>

namespace pm {

// The built-in picture of a resource name ("MAIN_CHARA" 140 x 70,
// "MAIN_TITLE" 790 x 130, "MAIN_FRUIT" 660 x 30, "MAIN_RURET" 30 x 30,
// "MAIN_FINISH", "MAIN_JIKOBEST", "MAIN_SINKIROKU" 630 x 110); a null
// image for an unknown name.
QImage BuiltinPicture(const std::string& resourceName);

// The file when it can be read, else the built-in picture of the name.
QImage LoadPictureOrResource(const std::string& path, const std::string& resourceName);

}  // namespace pm
