#include "clock/ClockFigures.h"

namespace pm {

namespace {

// The loop of pattern 0 for one figure: right along the top row, down the
// right edge, left along the bottom row, up the left edge.
void LoopStep(ClockFigure& f) {
  if (f.x >= 721) {
    f.y += 15;
    if (f.y >= kClockFigureLowerRow) {
      f.y = kClockFigureLowerRow;
      f.x = 720;
    }
  } else if (f.x <= 59) {
    f.y -= 13;
    if (f.y <= 70) {
      f.y = 70;
      f.x = 60;
    }
  } else if (f.y < 135) {
    f.x += 20;
  } else {
    f.x -= 20;
  }
}

void Pattern1(ClockFigureState& s) {
  if (s.c3 < 0) {
    // Everybody rests in the row; after a while the round starts again.
    if (--s.c3 <= -5) {
      s.c1 = 0;
      s.c2 = 5;
      s.c3 = 5;
    }
    return;
  }
  for (int i = s.c2; i <= s.c3; ++i) LoopStep(s.figures[static_cast<std::size_t>(i)]);
  if (s.c2 > 0) {
    // The runners leave the row one by one, the last first.
    if (s.figures[static_cast<std::size_t>(s.c2)].x > 720 - 90 * s.c1) {
      --s.c2;
      s.c1 = (s.c1 + 1) % 5;
    }
  } else {
    // All run: they stop again in the row, the last first.
    const ClockFigure& f = s.figures[static_cast<std::size_t>(s.c3)];
    if (f.y < 135 && f.x > 660 - 110 * s.c1) {
      --s.c3;
      ++s.c1;
    }
  }
}

void Pattern3(ClockFigureState& s) {
  if (s.c3 != 0) {
    s.c3 = (s.c3 + 1) % 5;  // a pause of four steps
    return;
  }
  const std::size_t lead = static_cast<std::size_t>(s.c1);
  const std::size_t next = (lead + 1) % 6;
  ClockFigure& l = s.figures[lead];
  if (l.x >= 60 || s.figures[next].x - l.x > 130) {
    l.x += 10;
  } else {
    for (ClockFigure& f : s.figures) f.x += 10;
  }
  if (s.c1 != s.c2) {
    if (s.figures[next].x - l.x < 60) s.c1 = static_cast<int>(next);
  } else if (l.x > 858) {
    l.x = -60;
  } else if (s.figures[next].x > l.x && l.x >= 60) {
    s.c3 = 1;
    s.c2 = (s.c2 + 5) % 6;
  }
}

}  // namespace

ClockFigureState PlaceClockFigures(int pattern) {
  ClockFigureState s;
  s.pattern = pattern;
  for (int i = 0; i < 6; ++i) {
    ClockFigure& f = s.figures[static_cast<std::size_t>(i)];
    if (pattern == 2 || pattern == 3) {
      f = {60 + 130 * i, 210};
    } else {
      f = {110 + 110 * i, 70};
    }
  }
  s.c1 = 0;
  s.c2 = 5;
  s.c3 = (pattern == 2 || pattern == 3) ? 0 : 5;
  return s;
}

void StepClockFigures(ClockFigureState& s) {
  switch (s.pattern) {
    case 0:
      for (ClockFigure& f : s.figures) LoopStep(f);
      break;
    case 1:
      Pattern1(s);
      break;
    case 2:
      for (ClockFigure& f : s.figures) {
        f.x += 10;
        if (f.x > 858) f.x = -60;
      }
      break;
    case 3:
      Pattern3(s);
      break;
    default:
      break;
  }
}

}  // namespace pm
