#pragma once
// The user's orders to team 0 from the mouse on the pitch: the hover of the
// two on-pitch buttons and of the choices while the user is asked, and the
// click that springs the offside trap, orders a shot, a pass, a through pass
// or keeping the ball, or takes a set piece at once. The window passes its
// mouse events and the keys' simulated clicks here.
#include <functional>

#include "ballgames/soccer/SoccerMatch.h"
#include "ballgames/soccer/window/SoccerSceneRules.h"

namespace pm::soccer {

class SoccerOrders {
 public:
  explicit SoccerOrders(SoccerMatch& match) : m_(match), buttons_(SoccerButtonRects(match.P)) {}

  // The pitch cursor: the "no" cursor when blocked.
  std::function<void(bool block)> setPitchCursor;

  void MouseMove(int x, int y);
  // A left click at (x, y); `order` is the last drawing's depth order.
  void MouseDown(int x, int y, const DrawOrderList& order);

  const SoccerButtons& Buttons() const { return buttons_; }

  // Window fields the drawing reads.
  bool TrapButtonHover = false, PowerShotButtonHover = false;
  bool PrevTrapButtonHover = false, PrevPowerShotButtonHover = false;
  bool ShotOrdered = false;
  int LastClickedPlayer = -1;
  int ClickRepeat = -1;

 private:
  SoccerMatch& m_;
  SoccerButtons buttons_;
};

}  // namespace pm::soccer
