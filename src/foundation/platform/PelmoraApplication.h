#pragma once
// The program's QApplication: no exception escapes an event handler. An
// unexpected one is shown in a warning box and the program goes on. It sets
// up the fonts, the toolkit's Japanese and the windows' icon.
#include <QApplication>

namespace pm {

class PelmoraApplication : public QApplication {
 public:
  PelmoraApplication(int& argc, char** argv);
  bool notify(QObject* receiver, QEvent* event) override;
};

// The program's fonts, set up before the first text is measured: the font
// names that settings and layouts use ("ＭＳ ゴシック", "ＭＳ 明朝", ...) are
// mapped onto the installed Japanese fonts, and text is drawn unhinted.
void SetUpProgramFonts();

// Japanese as the default locale, and the toolkit's own Japanese translation
// (qtbase_ja from the system's Qt translations folder) installed, so that file,
// print, colour and font dialogs, standard buttons and context menus speak
// Japanese. False when the translation is not installed (the toolkit's English
// stays). Needs the application object.
bool LoadJapaneseTranslations();

}  // namespace pm
