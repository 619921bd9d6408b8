#pragma once
// Material names as tests write them, found around a position of the text:
// what the parcel building packs with a test.
#include <cstddef>
#include <string>

namespace pm {

// The material name written in the function mark around pos: the text from
// the nearest "{" or "}" before pos on the same line to the next one after
// it; for "PIC" and "SND" marks their first argument without quotes and
// blanks, for other marks their first field (or the mark's text without
// commas when that is empty); empty when a line break or the text's edge
// comes first. Test version 0 writes names as whole lines. pos moves to the
// start of the mark (never below 1).
std::string GetMarkArgumentAt(int testVersion, const std::string& text, std::size_t& pos);

// A written material name that could lead outside its folder: absolute,
// naming a drive, or with a ".." part.
bool IsClimbingMaterialName(const std::string& name);

// Saves the bitmap as a JPEG file of the target name (".jpg"); false when the
// bitmap cannot be read or the picture cannot be written.
bool ConvertBitmapToJpeg(const std::string& bitmap, const std::string& target);

}  // namespace pm
