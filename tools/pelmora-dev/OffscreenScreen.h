// The offscreen platform with one screen of a given size, as a school PC's
// screen, for the commands that show the program's windows (drive, layout).
#pragma once

#include <QTemporaryDir>

namespace pmdev {

class OffscreenScreen {
 public:
  // Before the application object is made: when the platform is the
  // offscreen one (or none is set), its screen gets width x height. False
  // when another platform is set (its own screen is used then).
  bool Use(int width, int height);
  // Once the application object is made and no other process is started
  // with this screen: the description is no longer needed.
  void Release() { folder_.remove(); }

 private:
  QTemporaryDir folder_;  // holds the screen's description while the program runs
};

}  // namespace pmdev
