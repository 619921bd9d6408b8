#include <gtest/gtest.h>

#include <QString>
#include <random>

#include "foundation/platform/Messages.h"
#include "markup/ExpansionHooks.h"
#include "markup/MarkupTestHelpers.h"
#include "markup/TestLoader.h"

namespace pm {
namespace {

// Texts made of comment marks, brackets and dynamic-function marks in any
// order: every load ends, and every question of the table is either listed
// as faulty or converted without a transient marker.
TEST(LoadTestRobustness, AnyMixOfMarksLoadsAndEnds) {
  const std::u32string pieces[] = {U"{*",       U"*}",        U"//", U"{現在",  U"{年齢,", U"{文字列,",
                                   U"{誕生日,", U"[",         U"]",  U"{",      U"}",      U"(",
                                   U")",        U",",         U"\"", U"漢字",   U"a",      U"\r\n",
                                   U"{CAL}",    U"{RND,1,3}", U";",  U"{必答}", U"^"};
  std::mt19937 random(7);
  MessageTestHook quiet;
  ExpansionContext clock;
  clock.now = [] { return QDateTime(QDate(2026, 12, 14), QTime(9, 0)); };
  clock.randomBelow = [&random](std::uint32_t n) { return static_cast<std::uint32_t>(random() % n); };
  const std::string property =
      "200" + std::string("26CD90507") + std::string(28, 'H') + ",0,0,0,0,0,0,0,0,0,0:0,0,0000\r\n";
  for (int n = 0; n < 400; ++n) {
    std::u32string body;
    const int length = 1 + static_cast<int>(random() % 30);
    for (int i = 0; i < length; ++i) body += pieces[random() % std::size(pieces)];
    LoadTestSource source;
    source.text = property + QString::fromStdU32String(body).toStdString();
    source.expansion = &clock;
    LoadedTest test;
    ASSERT_TRUE(LoadTest(test, TestLoadSettings{}, source)) << source.text;
    for (const std::string_view q : test.questionTable)
      for (char transient : {'\x11', '\x12', '\x13'})
        ASSERT_EQ(q.find(transient), std::string::npos)
            << test::Visible(q) << " from " << test::Visible(source.text);
  }
}

}  // namespace
}  // namespace pm
