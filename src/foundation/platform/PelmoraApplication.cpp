#include "foundation/platform/PelmoraApplication.h"

#include <QFont>
#include <QLibraryInfo>
#include <QLocale>
#include <QPalette>
#include <QPointer>
#include <QScreen>
#include <QStyle>
#include <QStyleFactory>
#include <QTranslator>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cstring>
#include <exception>
#include <optional>

#include "foundation/platform/Messages.h"
#include "foundation/platform/ProgramIcon.h"
#include "foundation/platform/ScreenFit.h"

namespace pm {

void ReadSystemLocaleAsJapanese() {
  const bool had = qEnvironmentVariableIsSet("LC_ALL");
  const QByteArray before = qgetenv("LC_ALL");
  qputenv("LC_ALL", "ja_JP.UTF-8");
  (void)QLocale::system();
  if (had)
    qputenv("LC_ALL", before);
  else
    qunsetenv("LC_ALL");
}

namespace {

int& WithJapaneseSystemLocale(int& argc) {
  ReadSystemLocaleAsJapanese();
  // The desktop's fonts and colours are not taken: the program's windows
  // were laid out in its own font. A platform theme that sets its font as
  // the application's once the loop runs (qt6ct) leaves it alone then.
  QGuiApplication::setDesktopSettingsAware(false);
  return argc;
}

// The program's window font, once SetUpProgramLook has set it.
std::optional<QFont>& ProgramLookFont() {
  static std::optional<QFont> font;
  return font;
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
  // The toolkit is set up: the fonts' helper may ask it which font names are
  // installed, while the caller shows its splash.
  if (fonts == Fonts::SetUpByCaller) AskFontsAheadOfTheToolkit();
}

PelmoraApplication::~PelmoraApplication() { EndFontsAhead(); }

bool PelmoraApplication::event(QEvent* event) {
  // A platform theme (qt6ct, a desktop's own) may set its font as the
  // application's at any time, also when its settings change: the
  // program's font is set again, so that no window or dialog that takes the
  // application's font (menus, lists, the file dialogs) is drawn in another.
  static bool restoring = false;
  if (event->type() == QEvent::ApplicationFontChange && ProgramLookFont() && !restoring &&
      QApplication::font() != *ProgramLookFont()) {
    restoring = true;
    QApplication::setFont(*ProgramLookFont());
    restoring = false;
  }
  return QApplication::event(event);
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
  const QRect room = WorkArea(screen);
  // The frame is known once the window manager has framed the window; until
  // then the frame of a window shown before stands in for it.
  static QMargins lastFrame;
  QMargins frame;
  if (const QWindow* handle = window->windowHandle()) frame = handle->frameMargins();
  if (frame.isNull() && !(window->windowFlags() & Qt::FramelessWindowHint))
    frame = lastFrame;
  else if (!frame.isNull())
    lastFrame = frame;
  const QRect inner = window->geometry();
  const QRect outer = inner.marginsAdded(frame);
  const int x = std::max(room.left(), std::min(outer.left(), room.right() + 1 - outer.width()));
  const int y = std::max(room.top(), std::min(outer.top(), room.bottom() + 1 - outer.height()));
  if (x != outer.left() || y != outer.top())
    window->move(window->pos() + QPoint(x - outer.left(), y - outer.top()));
}

QPalette ProgramPalette() {
  const QColor face(0xef, 0xef, 0xef);
  QPalette p(Qt::black, face, Qt::white, QColor(0x9f, 0x9f, 0x9f), QColor(0xb8, 0xb8, 0xb8), Qt::black,
             Qt::white, Qt::white, face);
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
  for (QPalette::ColorRole role :
       {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::Dark})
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
  ProgramLookFont() = QFont(QStringLiteral("MS UI Gothic"), 9);
  // Also drops the fonts a platform theme gave single kinds of widget
  // (menus, item views, message boxes).
  QApplication::setFont(*ProgramLookFont());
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
