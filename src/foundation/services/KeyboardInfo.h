#pragma once
// The state of the keyboard's lock and modifier keys.
//
// Read and set through the X server's keyboard extension, loaded at run time
// so that the program also runs where there is no X server (Wayland-only,
// offscreen): there every key reads 0 and setting does nothing.
namespace pm {

class KeyboardState {
 public:
  enum Key { CapsLock = 0, NumLock = 1, ScrollLock = 2, Alt = 3, Ctrl = 4, Shift = 5 };

  // 1 when the lock key (0-2) is on or the key (3-5) is held down, else 0;
  // 0 for other numbers.
  int KeyState(int key) const;
  // Turns a lock key (0-2) on or off when it is not in that state already.
  void SetLockKey(int key, bool on);
  // True when the keyboard can be read here.
  static bool Available();
};

}  // namespace pm
