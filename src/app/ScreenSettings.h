#pragma once
// Applying the settings to the main screen: fonts, hints, the background,
// title, character and item pictures, the result banners, the clock fonts,
// the view state and the layout. Runs once at start and again after each
// reload of the settings.
#include <QImage>
#include <functional>
#include <string>
#include <vector>

namespace pm {

class MainScreen;

// The six pairs of character frames from a character picture: n = the
// picture's width / 70 / 2 poses; max(n, 6) entries i mod n, shuffled with
// `randomBelow`, the first six give frames 2k and 2k+1 each. A picture
// narrower than two frames, or a null one, is replaced by `fallback`.
std::vector<QImage> MakeCharacterFrames(const QImage& picture, const QImage& fallback,
                                        const std::function<int(int)>& randomBelow);

// The banner of a result: with an empty colour text the string names a
// picture file of the pictures folder (the built-in `resource` when it is
// missing); otherwise the string (or `defaultText` when empty) drawn in the
// main font at size 80 in the colour (window-text colour when invalid).
QImage MakeResultBanner(const std::string& text, const std::string& colourText,
                        const std::string& picturesFolder, const std::string& resource,
                        const std::string& defaultText, const std::string& fontName);

// The background without "ぺるもら_背景.bmp": 850 x 290 in one of two colours.
QImage MakePlainBackground(const std::function<int(int)>& randomBelow);

// Applies the host's settings to the screen.
void ApplySettingsToScreen(MainScreen& screen);

}  // namespace pm
