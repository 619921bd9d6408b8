#include "foundation/platform/PelmoraApplication.h"

#include <QFont>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QTranslator>
#include <exception>

#include <fontconfig/fontconfig.h>

#include "foundation/platform/Messages.h"
#include "foundation/platform/ProgramIcon.h"

namespace pm {

PelmoraApplication::PelmoraApplication(int& argc, char** argv) : QApplication(argc, argv) {
  SetUpProgramFonts();
  LoadJapaneseTranslations();
  // Every window carries the program's icon (drawn when a window first asks);
  // the desktop matches the windows with the menu entry (pelmora.desktop)
  // and its icon by this name, a Wayland desktop by it alone.
  setWindowIcon(ProgramIcon());
  setDesktopFileName(QStringLiteral("pelmora"));
}

bool PelmoraApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (const std::exception& e) {
    ShowFailure(MessageText("予期しないエラーが発生しました。", e.what()));
  } catch (...) {
    ShowFailure("予期しないエラーが発生しました。");
  }
  return false;
}

namespace {

// Text is drawn from the faces' outlines as designed, without hinting. The
// widths the windows lay out by are the designed ones in either case, so
// nothing moves; but a hinted glyph is run through the face's hinting program
// when it is first drawn, and the first paint of the main window, all of its
// Japanese text new, spent a good part of its time there.
void DrawTextUnhinted() {
  static bool added = false;
  if (added) return;
  static const char kRule[] =
      "<?xml version=\"1.0\"?><fontconfig><match target=\"font\">"
      "<edit name=\"hinting\" mode=\"assign\"><bool>false</bool></edit>"
      "<edit name=\"hintstyle\" mode=\"assign\"><const>hintnone</const></edit>"
      "</match></fontconfig>";
  added = FcConfigParseAndLoadFromMemory(FcConfigGetCurrent(), reinterpret_cast<const FcChar8*>(kRule), FcFalse) ==
          FcTrue;
}

}  // namespace

void SetUpProgramFonts() {
  DrawTextUnhinted();
  const QStringList gothic = {"IPAGothic", "IPAゴシック", "Noto Sans CJK JP", "Noto Sans JP"};
  const QStringList pgothic = {"IPAPGothic", "IPA Pゴシック", "Noto Sans CJK JP", "Noto Sans JP"};
  const QStringList mincho = {"IPAMincho", "IPA明朝", "Noto Serif CJK JP", "Noto Sans CJK JP"};
  const QStringList pmincho = {"IPAPMincho", "IPA P明朝", "Noto Serif CJK JP", "Noto Sans CJK JP"};
  QFont::insertSubstitutions(QStringLiteral("ＭＳ ゴシック"), gothic);
  QFont::insertSubstitutions(QStringLiteral("ＭＳ Ｐゴシック"), pgothic);
  QFont::insertSubstitutions(QStringLiteral("ＭＳ 明朝"), mincho);
  QFont::insertSubstitutions(QStringLiteral("ＭＳ Ｐ明朝"), pmincho);
  QFont::insertSubstitutions(QStringLiteral("MS Gothic"), gothic);
  QFont::insertSubstitutions(QStringLiteral("MS PGothic"), pgothic);
  QFont::insertSubstitutions(QStringLiteral("MS Mincho"), mincho);
  QFont::insertSubstitutions(QStringLiteral("MS PMincho"), pmincho);
  QFont::insertSubstitutions(QStringLiteral("MS UI Gothic"), pgothic);
}

bool LoadJapaneseTranslations() {
  const QLocale japanese(QLocale::Japanese, QLocale::Japan);
  QLocale::setDefault(japanese);
  // One translator for the life of the process: the toolkit's own dialogs,
  // context menus and standard buttons look their words up in it.
  static QPointer<QTranslator> translator;  // gone with its application
  if (translator) return true;
  auto* loaded = new QTranslator(QCoreApplication::instance());
  if (!loaded->load(japanese, QStringLiteral("qtbase"), QStringLiteral("_"),
                    QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    delete loaded;
    return false;
  }
  QCoreApplication::installTranslator(loaded);
  translator = loaded;
  return true;
}

}  // namespace pm
