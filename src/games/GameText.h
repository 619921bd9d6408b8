#pragma once
// Small text routines of the games: comma items and the forced extension of
// a picture or replay file name.
#include <string>

namespace pm::games {

// Item n (0-based) of a text cut at `separator`: n times everything up to
// and including the first separator is cut off (or everything, when none is
// left); the item is what stands before the next separator. Blanks are kept.
std::string GetCsvItem(const std::string& separator, const std::string& text, int n);
// 0 for a text of blanks only; else 1 + the separators found left to right
// without overlap.
int CountCsvItems(const std::string& separator, const std::string& text);
// A name without extension (judged on its last path component) gets one:
// when its last three characters are one of the allowed extensions ("bmp,jpg",
// compared without regard to case) a "." goes before them and they become
// lower case, else "." and the first allowed extension are appended. An empty
// name and a name with an extension come back unchanged.
std::string ForceExtension(const std::string& name, const std::string& allowed);

}  // namespace pm::games
