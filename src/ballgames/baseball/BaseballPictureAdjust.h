#pragma once
// The picture adjustments of the baseball players: the glove, bat and ball
// offsets of each team picture, kept one comma-text line per picture in
// "野球_選手画像の調節.txt" of the player's picture folder.
#include <array>
#include <string>

#include "ballgames/baseball/BaseballField.h"

namespace pm::baseball {

inline constexpr const char* kPictureAdjustFileName = "野球_選手画像の調節.txt";

// The file's fields 1-18 of a team's offsets: glove x, y of frames 0-3, bat
// x, y, ball x, y of frames 0-3.
std::array<int, 18> OffsetFields(const PictureOffsets& offsets);
PictureOffsets OffsetsFromFields(const std::array<int, 18>& fields);

// The name of a team picture in the file: its path relative to the picture
// folder; a path elsewhere stays as it is; no picture (the built-in sheet)
// gives "".
std::string PictureAdjustName(const std::string& picturePath, const std::string& pictureFolder);

// One line of the file: well formed when it holds 19 fields and fields
// 1-18 are whole numbers.
struct PictureAdjustLine {
  bool wellFormed = false;
  std::string name;
  std::array<int, 18> fields{};
};
PictureAdjustLine ParsePictureAdjustLine(const std::string& line);
std::string MakePictureAdjustLine(const std::string& name, const PictureOffsets& offsets);

// The offsets of the two teams' pictures (team 0 the opponent's, team 1 the
// own) from the file's text: the first well-formed line whose name matches
// (ASCII case ignored); a team without one keeps the defaults.
std::array<PictureOffsets, 2> LoadPictureAdjust(const std::string& text,
                                                const std::array<std::string, 2>& names);
// The file's text after a save: for team 0 and then team 1 the first
// well-formed line of the picture is replaced, or the line appended; every
// other line stays as it was. Two teams with one picture leave one line with
// team 1's values.
std::string SavePictureAdjust(const std::string& text, const std::array<std::string, 2>& names,
                              const std::array<PictureOffsets, 2>& offsets);

// The same on the file (missing: the defaults; written whole).
std::array<PictureOffsets, 2> LoadPictureAdjustFile(const std::string& path,
                                                    const std::array<std::string, 2>& names);
bool SavePictureAdjustFile(const std::string& path, const std::array<std::string, 2>& names,
                           const std::array<PictureOffsets, 2>& offsets);

}  // namespace pm::baseball
