#pragma once
// The world map of the trip: a map file (the built-in "TXT_MAP" or a user's
// file of the map files folder) and what the main window keeps of it.
//
// A map file is CP932 comma text: line 0 the header (three sea points, the
// map picture's name, optionally three colours), lines 1-62 the places in
// travel order (point, title, region, picture, two song lines, story), then
// the two treasure pictures and the rare-treasure pictures. Empty and blank
// lines of a user file are no records. A user file that is not well formed
// is passed over for the built-in map, with one notice naming it.
#include <QImage>
#include <QPoint>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace pm {

inline constexpr int kMapPlaces = 62;
inline constexpr int kMapWidth = 960;
inline constexpr int kMapHeight = 435;

struct MapData {
  std::array<QPoint, 3> islands{};
  std::string picture;      // the map picture file (FindMapPictureFile of header field 3)
  std::string pictureName;  // header field 3 as written
  // The three map colours (0xBBGGRR) when the header gives them.
  std::optional<std::array<std::int32_t, 3>> colours;
  std::array<QPoint, kMapPlaces> places{};
  int RarePictureCount = 11;
  bool builtin = true;  // the built-in map was read

  // The place last read by ReadMapPlace.
  int placeIndex = -1;
  std::string title;
  std::string region;
  std::string phrase1;
  std::string phrase2;
  std::string story;
};

// The picture file of a map item: FindMapPictureFile of the settings.
using MapPictureFinder = std::function<std::string(const std::string& name)>;

// The built-in map text "TXT_MAP" as CP932 bytes, and its lines as UTF-8.
const std::string& BuiltinMapText();
std::vector<std::string> BuiltinMapLines();
// The built-in world map picture "BMP_MAP" (960 × 435).
QImage BuiltinMapPicture();
// Adds the trip's built-in pictures to the picture providers ("BMP_MAP").
void RegisterTripPictures();

// The record lines of a map: the user file when `path` names an existing
// file (empty and blank lines dropped), else the built-in map. A user file
// that is not well formed gives the built-in lines and, once per file, a
// notice naming it; `builtin` tells which was taken.
std::vector<std::string> MapFileLines(const std::string& path, bool* builtin = nullptr);
// Why the lines of a map are not well formed; empty when they are.
std::string MapProblem(const std::vector<std::string>& lines);

// Reads the header, the 62 points and RarePictureCount.
void LoadMapData(MapData& map, const std::string& path, const MapPictureFinder& find = {});
// Reads the texts of place n (0-61) into the map data.
void ReadMapPlace(MapData& map, const std::string& path, int n);
// The same on the record lines of a map that is well formed (MapProblem
// empty).
void LoadMapLines(MapData& map, const std::vector<std::string>& lines, const MapPictureFinder& find = {});
void ReadMapPlaceLines(MapData& map, const std::vector<std::string>& lines, int n);

// A colour as the toolkit's colour conversion reads it: a name ("clRed"),
// a decimal number or a hexadecimal one ("$FF0000", "0xFF0000"); 0xBBGGRR.
std::optional<std::int32_t> MapColourFromText(const std::string& text);

// The picture file of a world-trip map item: the map pictures folder, the
// map file's name without its extension, the item's name; with ".bmp" or
// ".jpg" when such a file exists, else as built. Empty for an empty name.
std::string FindMapPictureFile(const std::string& mapPicturesFolder, const std::string& mapFileSetting,
                               const std::string& name);

}  // namespace pm
