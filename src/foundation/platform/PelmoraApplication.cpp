#include "foundation/platform/PelmoraApplication.h"

#include <QFont>
#include <QFontDatabase>
#include <QLibraryInfo>
#include <QLocale>
#include <QPalette>
#include <QPointer>
#include <QScreen>
#include <QWindow>
#include <QStyle>
#include <QStyleFactory>
#include <QTranslator>
#include <QWidget>
#include <algorithm>
#include <cstring>
#include <exception>
#include <future>
#include <system_error>

#include <fontconfig/fontconfig.h>

#include "foundation/platform/Messages.h"
#include "foundation/platform/ProgramIcon.h"

namespace pm {

void ReadSystemLocaleAsJapanese() {
  const bool had = qEnvironmentVariableIsSet("LC_ALL");
  const QByteArray before = qgetenv("LC_ALL");
  qputenv("LC_ALL", "ja_JP.UTF-8");
  (void)QLocale::system();
  if (had) qputenv("LC_ALL", before);
  else qunsetenv("LC_ALL");
}

namespace {

int& WithJapaneseSystemLocale(int& argc) {
  ReadSystemLocaleAsJapanese();
  return argc;
}

}  // namespace

PelmoraApplication::PelmoraApplication(int& argc, char** argv, Fonts fonts)
    : QApplication(WithJapaneseSystemLocale(argc), argv) {
  if (fonts == Fonts::SetUpNow) SetUpProgramFonts();
  SetUpProgramLook();
  LoadJapaneseTranslations();
  // Every window carries the program's icon (drawn when a window first asks);
  // the desktop matches the windows with the menu entry (pelmora.desktop)
  // and its icon by this name, a Wayland desktop by it alone.
  setWindowIcon(ProgramIcon());
  setDesktopFileName(QStringLiteral("pelmora"));
}

bool PelmoraApplication::notify(QObject* receiver, QEvent* event) {
  try {
    const bool shown = event->type() == QEvent::Show && receiver->isWidgetType();
    const bool result = QApplication::notify(receiver, event);
    // After the window's own show handling, which may have placed it.
    if (shown && static_cast<QWidget*>(receiver)->isWindow()) KeepOnScreen(static_cast<QWidget*>(receiver));
    return result;
  } catch (const std::exception& e) {
    ShowFailure(MessageText("予期しないエラーが発生しました。", e.what()));
  } catch (...) {
    ShowFailure("予期しないエラーが発生しました。");
  }
  return false;
}

void KeepOnScreen(QWidget* window) {
  if (!window || !window->isWindow()) return;
  const Qt::WindowType type = window->windowType();
  if (type != Qt::Window && type != Qt::Dialog && type != Qt::SplashScreen) return;
  if (window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized)) return;
  QScreen* screen = window->screen();
  if (!screen) return;
  const QRect room = screen->availableGeometry();
  // The frame is known once the window manager has framed the window; until
  // then the frame of a window shown before stands in for it.
  static QMargins lastFrame;
  QMargins frame;
  if (const QWindow* handle = window->windowHandle()) frame = handle->frameMargins();
  if (frame.isNull() && !(window->windowFlags() & Qt::FramelessWindowHint)) frame = lastFrame;
  else if (!frame.isNull()) lastFrame = frame;
  const QRect inner = window->geometry();
  const QRect outer = inner.marginsAdded(frame);
  const int x = std::max(room.left(), std::min(outer.left(), room.right() + 1 - outer.width()));
  const int y = std::max(room.top(), std::min(outer.top(), room.bottom() + 1 - outer.height()));
  if (x != outer.left() || y != outer.top()) window->move(window->pos() + QPoint(x - outer.left(), y - outer.top()));
}

namespace {

// Text is drawn from the faces' outlines as designed, without hinting. The
// widths the windows lay out by are the designed ones in either case, so
// nothing moves; but a hinted glyph is run through the face's hinting program
// when it is first drawn, and the first paint of the main window, all of its
// Japanese text new, spent a good part of its time there.
// The font configuration being read ahead, until SetUpProgramFonts waits for it.
std::future<void> fontsAhead;

void DrawTextUnhinted() {
  static bool added = false;
  if (added) return;
  // Read by one thread only: a second reader would read it all over again.
  if (fontsAhead.valid()) fontsAhead.get();
  static const char kRule[] =
      "<?xml version=\"1.0\"?><fontconfig><match target=\"font\">"
      "<edit name=\"hinting\" mode=\"assign\"><bool>false</bool></edit>"
      "<edit name=\"hintstyle\" mode=\"assign\"><const>hintnone</const></edit>"
      "</match></fontconfig>";
  added = FcConfigParseAndLoadFromMemory(FcConfigGetCurrent(), reinterpret_cast<const FcChar8*>(kRule), FcFalse) ==
          FcTrue;
}

}  // namespace

void LoadFontConfigurationAhead() {
  if (fontsAhead.valid()) return;
  try {
    fontsAhead = std::async(std::launch::async, [] { FcConfigGetCurrent(); });
  } catch (const std::system_error&) {
    // No thread to be had: the configuration is read at its first use.
  }
}

void SetUpProgramFonts() {
  DrawTextUnhinted();
  const QStringList gothic = {"IPAGothic", "IPAゴシック", "Noto Sans CJK JP", "Noto Sans JP"};
  const QStringList pgothic = {"IPAPGothic", "IPA Pゴシック", "Noto Sans CJK JP", "Noto Sans JP"};
  const QStringList mincho = {"IPAMincho", "IPA明朝", "Noto Serif CJK JP", "Noto Sans CJK JP"};
  const QStringList pmincho = {"IPAPMincho", "IPA P明朝", "Noto Serif CJK JP", "Noto Sans CJK JP"};
  // Only a name no installed face carries is mapped: a font with
  // substitutes is given a list of fallback faces, which the toolkit sorts
  // out of the whole font list for every size of it that is made.
  const auto substitute = [](const char* name, const QStringList& faces) {
    const QString family = QString::fromUtf8(name);
    if (!QFontDatabase::hasFamily(family)) QFont::insertSubstitutions(family, faces);
  };
  substitute("ＭＳ ゴシック", gothic);
  substitute("ＭＳ Ｐゴシック", pgothic);
  substitute("ＭＳ 明朝", mincho);
  substitute("ＭＳ Ｐ明朝", pmincho);
  substitute("MS Gothic", gothic);
  substitute("MS PGothic", pgothic);
  substitute("MS Mincho", mincho);
  substitute("MS PMincho", pmincho);
  substitute("MS UI Gothic", pgothic);
}

QPalette ProgramPalette() {
  const QColor face(0xef, 0xef, 0xef);
  QPalette p(Qt::black, face, Qt::white, QColor(0x9f, 0x9f, 0x9f), QColor(0xb8, 0xb8, 0xb8), Qt::black, Qt::white,
             Qt::white, face);
  p.setColor(QPalette::Midlight, QColor(0xca, 0xca, 0xca));
  p.setColor(QPalette::Shadow, QColor(0x76, 0x76, 0x76));
  p.setColor(QPalette::Highlight, QColor(0x30, 0x8c, 0xc6));
  p.setColor(QPalette::HighlightedText, Qt::white);
  p.setColor(QPalette::Link, Qt::blue);
  p.setColor(QPalette::LinkVisited, Qt::magenta);
  p.setColor(QPalette::AlternateBase, QColor(0xf7, 0xf7, 0xf7));
  p.setColor(QPalette::NoRole, Qt::black);
  p.setColor(QPalette::ToolTipBase, QColor(0xff, 0xff, 0xdc));
  p.setColor(QPalette::ToolTipText, Qt::black);
  p.setColor(QPalette::PlaceholderText, QColor(0, 0, 0, 0x80));
  const QColor grey(0xbe, 0xbe, 0xbe);
  for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::Dark})
    p.setColor(QPalette::Disabled, role, grey);
  p.setColor(QPalette::Disabled, QPalette::Base, face);
  p.setColor(QPalette::Disabled, QPalette::Shadow, QColor(0xb1, 0xb1, 0xb1));
  p.setColor(QPalette::Disabled, QPalette::Highlight, QColor(0x91, 0x91, 0x91));
  return p;
}

void SetUpProgramLook() {
  if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion"))) QApplication::setStyle(fusion);
  // Set after the style: a style brings its own palette along.
  QApplication::setPalette(ProgramPalette());
  QApplication::setFont(QFont(QStringLiteral("MS UI Gothic"), 9));
  QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
}

namespace {

// Words of the toolkit's dialogs its Japanese translation lacks.
class ToolkitWordsJapanese : public QTranslator {
 public:
  using QTranslator::QTranslator;
  bool isEmpty() const override { return false; }
  QString translate(const char* context, const char* source, const char*, int) const override {
    struct Word {
      const char* context;
      const char* source;
      const char* japanese;
    };
    static const Word kWords[] = {
        // The print dialog's printer properties: the tab of the printer's
        // own options.
        {"QPrintPropertiesWidget", "Advanced", "詳細設定"},
        // The type column of the file dialogs.
        {"QAbstractFileIconProvider", "Folder", "フォルダー"},
        {"QAbstractFileIconProvider", "File", "ファイル"},
        {"QAbstractFileIconProvider", "%1 File", "%1 ファイル"},
        {"QAbstractFileIconProvider", "Drive", "ドライブ"},
        {"QAbstractFileIconProvider", "Shortcut", "ショートカット"},
    };
    if (!context || !source) return {};
    for (const Word& w : kWords)
      if (std::strcmp(context, w.context) == 0 && std::strcmp(source, w.source) == 0)
        return QString::fromUtf8(w.japanese);
    return {};
  }
};

}  // namespace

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
  // Consulted after the toolkit's translation (the last installed is asked
  // first).
  QCoreApplication::installTranslator(new ToolkitWordsJapanese(loaded));
  QCoreApplication::installTranslator(loaded);
  translator = loaded;
  return true;
}

}  // namespace pm
