/*
 * Reads and sets keyboard states by asking the X server anew on each call; only the connection is
 * kept. A single X11 object holds the connection and the library functions, and its non-null
 * display is the sign that all of them are usable. The methods therefore test display before they
 * touch a function pointer.
 */
#include "foundation/services/KeyboardInfo.h"

#include <X11/XKBlib.h>
#include <X11/keysym.h>
#include <dlfcn.h>

namespace pm {
namespace {

// The few functions of libX11 the keyboard state needs.
struct X11 {
  // Stays null unless the library, all seven functions and the server connection were obtained.
  Display* display = nullptr;
  Atom (*internAtom)(Display*, const char*, Bool) = nullptr;
  Bool (*getNamedIndicator)(Display*, Atom, int*, Bool*, XkbIndicatorMapPtr, Bool*) = nullptr;
  Status (*getState)(Display*, unsigned int, XkbStatePtr) = nullptr;
  Bool (*lockModifiers)(Display*, unsigned int, unsigned int, unsigned int) = nullptr;
  unsigned int (*keysymToModifiers)(Display*, KeySym) = nullptr;
  int (*flush)(Display*) = nullptr;

  X11() {
    void* lib = dlopen("libX11.so.6", RTLD_LAZY | RTLD_LOCAL);
    if (!lib) return;
    auto open = reinterpret_cast<Display* (*)(const char*)>(dlsym(lib, "XOpenDisplay"));
    internAtom = reinterpret_cast<decltype(internAtom)>(dlsym(lib, "XInternAtom"));
    getNamedIndicator = reinterpret_cast<decltype(getNamedIndicator)>(dlsym(lib, "XkbGetNamedIndicator"));
    getState = reinterpret_cast<decltype(getState)>(dlsym(lib, "XkbGetState"));
    lockModifiers = reinterpret_cast<decltype(lockModifiers)>(dlsym(lib, "XkbLockModifiers"));
    keysymToModifiers = reinterpret_cast<decltype(keysymToModifiers)>(dlsym(lib, "XkbKeysymToModifiers"));
    flush = reinterpret_cast<decltype(flush)>(dlsym(lib, "XFlush"));
    // One missing function is enough to leave display null, which spares the callers a test of
    // each pointer. The null argument makes Xlib take the server's name from the DISPLAY variable.
    if (open && internAtom && getNamedIndicator && getState && lockModifiers && keysymToModifiers && flush)
      display = open(nullptr);
  }
};

// The object is built at the first call and then kept, so a failed connection is not tried again.
X11& Xlib() {
  static X11 x;
  return x;
}

const char* IndicatorName(int key) {
  switch (key) {
    case KeyboardState::CapsLock:
      return "Caps Lock";
    case KeyboardState::NumLock:
      return "Num Lock";
    case KeyboardState::ScrollLock:
      return "Scroll Lock";
    default:
      return nullptr;
  }
}

}  // namespace

bool KeyboardState::Available() { return Xlib().display != nullptr; }

int KeyboardState::KeyState(int key) const {
  X11& x = Xlib();
  if (!x.display || key < 0 || key > 5) return 0;
  if (key <= 2) {
    Bool on = False;
    // True asks for an existing atom only: an indicator name the server does not know gives None,
    // and the key reads 0.
    Atom atom = x.internAtom(x.display, IndicatorName(key), True);
    if (atom == None || !x.getNamedIndicator(x.display, atom, nullptr, &on, nullptr, nullptr)) return 0;
    return on ? 1 : 0;
  }
  XkbStateRec state{};
  if (x.getState(x.display, XkbUseCoreKbd, &state) != Success) return 0;
  const unsigned mods = state.mods;
  // Alt is taken to be the first modifier, Mod1.
  const unsigned mask = key == Alt ? Mod1Mask : key == Ctrl ? ControlMask : ShiftMask;
  return (mods & mask) ? 1 : 0;
}

void KeyboardState::SetLockKey(int key, bool on) {
  X11& x = Xlib();
  if (!x.display || key < 0 || key > 2) return;
  // A lock that cannot be read counts as off, so switching it off ends here.
  if ((KeyState(key) != 0) == on) return;
  const KeySym sym = key == CapsLock ? XK_Caps_Lock : key == NumLock ? XK_Num_Lock : XK_Scroll_Lock;
  // Caps Lock has a fixed modifier bit in the X protocol, while the bit of Num Lock depends on the
  // keymap and has to be looked up.
  unsigned mask = key == CapsLock ? static_cast<unsigned>(LockMask) : x.keysymToModifiers(x.display, sym);
  // Scroll Lock has no modifier on most keymaps; it cannot be set then.
  if (mask == 0) return;
  // The first mask names the bits to change and the second their new values, so other locked
  // modifiers keep their state.
  x.lockModifiers(x.display, XkbUseCoreKbd, mask, on ? mask : 0);
  // Xlib buffers requests; without the flush the change could wait until some later call.
  x.flush(x.display);
}

}  // namespace pm
