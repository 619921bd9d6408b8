#pragma once
// The operation guide's pictures, drawn in code: the markers' number badges
// (`imlWelcome`) and the guide button's beginner mark (`imlBeginner`).
#include <QImage>

namespace pm {

// Picture kind + 4 × (number − 1) of `imlWelcome`: 44 × 44, transparent, the
// badge of number 1-15 with its point toward the control: kind 0 up (the
// marker sits below), 1 right (left of it), 2 down (above it), 3 left (right
// of it).
QImage GuideMarkPicture(int index);
constexpr int kGuideMarkPictureCount = 60;
constexpr int kGuideMarkPictureSize = 44;

// Picture 0 or 1 of `imlBeginner` (14 × 18): 0 while a task runs (the mark
// lit, a click ends the guide), 1 otherwise.
QImage GuideBeginnerPicture(int index);

}  // namespace pm
