// The toolkit's own words in Japanese: the default locale, and the context
// menus of the text boxes (their items come from the toolkit's translation).
#include <gtest/gtest.h>

#include <QAction>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTextEdit>
#include <memory>

#include "foundation/platform/PelmoraApplication.h"

namespace pm {
namespace {

// A caption with Latin letters outside its accelerator mark "(&C)" and its
// shortcut ("\tCtrl+C") still speaks the toolkit's English.
bool SpeaksEnglish(QString text) {
  text = text.section(QLatin1Char('\t'), 0, 0);
  text.remove(QRegularExpression(QStringLiteral("\\(&.\\)")));
  return text.contains(QRegularExpression(QStringLiteral("[A-Za-z]")));
}

QStringList EnglishItems(QMenu* menu) {
  QStringList english;
  for (QAction* a : menu->actions())
    if (!a->isSeparator() && (a->text().isEmpty() || SpeaksEnglish(a->text()))) english << a->text();
  return english;
}

TEST(Translations, JapaneseIsTheDefaultLocaleAndLoadingTwiceIsHarmless) {
  EXPECT_EQ(QLocale().language(), QLocale::Japanese);
  EXPECT_TRUE(LoadJapaneseTranslations());
  EXPECT_EQ(QLocale().language(), QLocale::Japanese);
}

TEST(Translations, TextBoxContextMenusSpeakJapanese) {
  QLineEdit line(QStringLiteral("こたえ"));
  std::unique_ptr<QMenu> lineMenu(line.createStandardContextMenu());
  ASSERT_FALSE(lineMenu->actions().isEmpty());
  EXPECT_EQ(EnglishItems(lineMenu.get()), QStringList());

  QTextEdit rich(QStringLiteral("もんだい"));
  std::unique_ptr<QMenu> richMenu(rich.createStandardContextMenu());
  EXPECT_EQ(EnglishItems(richMenu.get()), QStringList());

  QPlainTextEdit plain(QStringLiteral("もんだい"));
  std::unique_ptr<QMenu> plainMenu(plain.createStandardContextMenu());
  EXPECT_EQ(EnglishItems(plainMenu.get()), QStringList());
}

}  // namespace
}  // namespace pm
