// The program's font names mapped onto installed faces, with the fonts'
// helper thread or without it, and the helper ended in each of the ways a
// start ends it.
#include <gtest/gtest.h>

#include <QFont>
#include <QFontDatabase>
#include <QStringList>

#include "foundation/platform/ProgramFonts.h"

namespace pm {
namespace {

const QStringList kProgramNames = {"ＭＳ ゴシック", "ＭＳ Ｐゴシック", "ＭＳ 明朝",
                                   "ＭＳ Ｐ明朝",   "MS Gothic",       "MS PGothic",
                                   "MS Mincho",     "MS PMincho",      "MS UI Gothic"};

void ForgetMappings() {
  for (const QString& name : kProgramNames) QFont::removeSubstitutions(name);
}

// A name is mapped exactly when no installed face carries it, and a mapped
// name leads to the Japanese faces.
void ExpectMappedWhereMissing() {
  for (const QString& name : kProgramNames) {
    SCOPED_TRACE(name.toStdString());
    const QStringList faces = QFont::substitutes(name);
    EXPECT_EQ(faces.isEmpty(), QFontDatabase::hasFamily(name));
    if (!faces.isEmpty()) EXPECT_TRUE(faces.front().startsWith(QStringLiteral("IPA")));
  }
}

TEST(ProgramFonts, TheHelpersAnswersMapTheNamesAsTheToolkitWould) {
  ForgetMappings();
  LoadFontConfigurationAhead();
  AskFontsAheadOfTheToolkit();
  SetUpProgramFonts();
  ExpectMappedWhereMissing();
}

// Each way returns (none waits for a notice that never comes), and the
// set-up after it maps the names itself.
TEST(ProgramFonts, EveryEndOfTheHelperReturns) {
  struct Case {
    const char* what;
    void (*end)();
  };
  const Case cases[] = {
      {"set up without the notice (the application made with its fonts)", [] { SetUpProgramFonts(); }},
      {"ended before the notice (a second copy of the program)", [] { EndFontsAhead(); }},
      {"ended after the notice",
       [] {
         AskFontsAheadOfTheToolkit();
         EndFontsAhead();
       }},
      {"a second notice changes nothing",
       [] {
         AskFontsAheadOfTheToolkit();
         AskFontsAheadOfTheToolkit();
         SetUpProgramFonts();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ForgetMappings();
    LoadFontConfigurationAhead();
    c.end();
    EndFontsAhead();  // nothing left to wait for
    SetUpProgramFonts();
    ExpectMappedWhereMissing();
  }
}

}  // namespace
}  // namespace pm
