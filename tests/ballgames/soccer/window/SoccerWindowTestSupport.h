#pragma once
// What the soccer window's tests share.
#include <gtest/gtest.h>

#include "ballgames/soccer/window/SoccerWindow.h"

namespace pm::soccer {

// Runs the loop past the opening.
inline void PastOpening(SoccerWindow& w) {
  for (int i = 0; i < 200 && w.Match().Opening; ++i) w.RunTicks(1);
  ASSERT_EQ(w.Match().Opening, 0);
}

}  // namespace pm::soccer
