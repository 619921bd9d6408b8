#pragma once
// The program's icon: the orange one of the splash's six characters on a
// sky-blue tile with a green hill, and the red flower circle a teacher draws
// on a good answer. Small sizes (below 32 pixels) show the character's face
// alone, bolder, so that it still reads in a task bar.
//
// The windows take it from the application (PelmoraApplication sets it);
// the desktop's menu takes the same drawing as files the build writes
// (tools/program-icon).
#include <QIcon>
#include <QImage>

namespace pm {

// The icon drawn now at `size` x `size` pixels, on a transparent ground.
QImage DrawProgramIcon(int size);

// The icon as the windows carry it: drawn at each size the platform asks
// for, when it first asks, and kept.
QIcon ProgramIcon();

// The sizes the desktop's icon theme holds the icon in.
inline constexpr int kProgramIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

}  // namespace pm
