// The program's windows look and speak the same on any desktop: a dark or
// coloured desktop theme, another style or a desktop language other than
// Japanese change nothing the pupil sees.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDate>
#include <QLabel>
#include <QLocale>
#include <QRawFont>
#include <QStyle>
#include <QStyleFactory>
#include <QVBoxLayout>
#include <QWidget>

#include "foundation/platform/PelmoraApplication.h"

namespace pm {
namespace {

struct DesktopCase {
  const char* what;
  QPalette palette;
  const char* style;
};

TEST(DesktopLook, TheProgramsLookReplacesTheDesktopTheme) {
  QPalette dark(QColor(0x32, 0x32, 0x32), QColor(0x32, 0x32, 0x32));
  dark.setColor(QPalette::WindowText, QColor(0xf0, 0xf0, 0xf0));
  dark.setColor(QPalette::Base, QColor(0x24, 0x24, 0x24));
  QPalette blue(QColor(0x20, 0x40, 0x90), QColor(0x10, 0x20, 0x60));
  const DesktopCase cases[] = {
      {"dark theme", dark, "Windows"},
      {"coloured theme", blue, "Fusion"},
  };
  for (const DesktopCase& c : cases) {
    SCOPED_TRACE(c.what);
    // The desktop's theme, as the platform gives it to the toolkit ...
    QApplication::setStyle(QStyleFactory::create(QString::fromLatin1(c.style)));
    QApplication::setPalette(c.palette);
    QApplication::setFont(QFont(QStringLiteral("Sans"), 11));
    // ... and the program's start over it.
    SetUpProgramLook();
    EXPECT_EQ(QApplication::style()->name(), QStringLiteral("fusion"));
    EXPECT_EQ(QApplication::font().pointSize(), 9);
    QWidget window;
    auto* label = new QLabel(QStringLiteral("テスト名"), &window);
    auto* check = new QCheckBox(QStringLiteral("BGM"), &window);
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(label);
    layout->addWidget(check);
    window.show();
    EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(Qt::black));
    EXPECT_EQ(check->palette().color(QPalette::WindowText), QColor(Qt::black));
    EXPECT_EQ(check->palette().color(QPalette::Base), QColor(Qt::white));
    // What is drawn: the window's face is the light one.
    const QImage shot = window.grab().toImage();
    EXPECT_EQ(QColor(shot.pixel(1, 1)), ProgramPalette().color(QPalette::Window));
    EXPECT_EQ(ProgramPalette().color(QPalette::Window), QColor(0xef, 0xef, 0xef));
  }
  EXPECT_TRUE(QCoreApplication::testAttribute(Qt::AA_DontUseNativeDialogs));
}

// The font names of the settings and layouts, and the windows' own font,
// are faces that carry Japanese themselves: a caption is drawn in Japanese
// letter forms by its own face, not by a fallback face the toolkit looks for
// (which might be a Chinese one on some desktops).
TEST(DesktopLook, TheProgramsFontNamesAreJapaneseFaces) {
  const char32_t hiragana = U'あ', kanji = U'漢';
  for (const char* name : {"ＭＳ ゴシック", "ＭＳ Ｐゴシック", "ＭＳ 明朝", "ＭＳ Ｐ明朝", "MS UI Gothic"}) {
    SCOPED_TRACE(name);
    const QRawFont face = QRawFont::fromFont(QFont(QString::fromUtf8(name), 12));
    ASSERT_TRUE(face.isValid());
    EXPECT_TRUE(face.supportsCharacter(hiragana)) << face.familyName().toStdString();
    EXPECT_TRUE(face.supportsCharacter(kanji)) << face.familyName().toStdString();
  }
  const QRawFont windows = QRawFont::fromFont(QApplication::font());
  EXPECT_TRUE(windows.supportsCharacter(hiragana)) << windows.familyName().toStdString();
}

TEST(DesktopLook, TheToolkitsDialogsSpeakJapaneseWhateverTheDesktopsLanguage) {
  // The test process keeps the machine's LANG (C in CI): the file dialogs'
  // sizes and dates still come out Japanese.
  EXPECT_EQ(QLocale::system().language(), QLocale::Japanese);
  EXPECT_EQ(QLocale::system().formattedDataSize(722), QStringLiteral("722 バイト"));
  EXPECT_EQ(QLocale::system().toString(QDate(2026, 12, 16), QLocale::ShortFormat),
            QStringLiteral("2026/12/16"));
  // The words the toolkit's translation lacks.
  EXPECT_EQ(QCoreApplication::translate("QPrintPropertiesWidget", "Advanced"), QStringLiteral("詳細設定"));
  EXPECT_EQ(QCoreApplication::translate("QAbstractFileIconProvider", "Folder", "All other platforms"),
            QStringLiteral("フォルダー"));
}

}  // namespace
}  // namespace pm
