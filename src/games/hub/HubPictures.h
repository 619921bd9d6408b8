#pragma once
// The hub's own pictures, drawn in code: a small scene for each game button,
// the stop mark over a game that is not enabled, the result window's three
// backgrounds and the picture tool question's icon.
#include <QImage>

namespace pm::games {

inline constexpr int kButtonPictureWidth = 64;
inline constexpr int kButtonPictureHeight = 48;

// The scene of a game kind 1-9 (64 x 48).
QImage GameButtonPicture(int kind);
// The stop mark drawn over a disabled game's scene (64 x 48, transparent
// around the mark).
QImage StopGamePicture();
// The result window's backgrounds (340 x 240): 0 won, 1 lost, 2 the match
// goes on.
QImage WinMesBackground(int outcome);
// The icon of the picture tool's question (48 x 48).
QImage PictureToolIcon();

}  // namespace pm::games
