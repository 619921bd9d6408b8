#pragma once
// The program's QApplication: no exception escapes an event handler. An
// unexpected one is shown in a warning box and the program goes on. It sets
// up the fonts, the toolkit's Japanese and the windows' icon; every window it
// shows opens inside its screen's free area (KeepOnScreen).
#include <QApplication>

#include "foundation/platform/ProgramFonts.h"

namespace pm {

class PelmoraApplication : public QApplication {
 public:
  // The fonts are set up at once, or by the caller with SetUpProgramFonts
  // before the first text is measured (the start shows its splash first,
  // which has none, while the font configuration is still being read).
  enum class Fonts { SetUpNow, SetUpByCaller };
  PelmoraApplication(int& argc, char** argv, Fonts fonts = Fonts::SetUpNow);
  // Waits for the fonts' helper thread (LoadFontConfigurationAhead), which
  // may still be asking the toolkit when a start ends early.
  ~PelmoraApplication() override;
  bool notify(QObject* receiver, QEvent* event) override;

 protected:
  bool event(QEvent* event) override;
};

// The toolkit formats sizes and dates in its file dialogs by the system's
// locale, which it reads once from the environment at its first use. Read
// here as Japanese whatever the desktop's language, before the application
// object is made (the PelmoraApplication does it itself); the environment
// is left as it was, so the C library and the programs started keep the
// machine's locale.
void ReadSystemLocaleAsJapanese();

// Moves a window that reaches outside its screen's available area (the
// screen less its panels) back inside it, its frame included, so that its
// title bar can be reached at any scale. A window larger than that area is
// put at the area's top-left corner and can be moved from there. Maximised,
// full-screen, pop-up and tool-tip windows are left alone.
void KeepOnScreen(QWidget* window);

// The look the program's windows were laid out for, whatever the desktop's
// theme: the Fusion style, its light palette, the Japanese desktop's window
// font ("MS UI Gothic", 9 points, a Japanese face) as the application's
// font, and the toolkit's own file, colour and
// font dialogs instead of the desktop's. A dark or coloured desktop theme
// would otherwise give the windows' fixed light backgrounds white text.
void SetUpProgramLook();
// The light palette of that look.
QPalette ProgramPalette();

// Japanese as the default locale, and the toolkit's own Japanese translation
// (qtbase_ja from the system's Qt translations folder) installed, so that file,
// print, colour and font dialogs, standard buttons and context menus speak
// Japanese. False when the translation is not installed (the toolkit's English
// stays). Needs the application object.
bool LoadJapaneseTranslations();

}  // namespace pm
