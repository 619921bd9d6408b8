// The picture adjustment file: loading by picture name and saving without
// losing the lines it does not understand.
#include <gtest/gtest.h>

#include "ballgames/baseball/BaseballPictureAdjust.h"
#include "foundation/text/Cp932.h"

using namespace pm::baseball;

namespace {
// Gives the eighteen offsets consecutive values, so a swapped or shifted field shows at once.
// Numbered(100) holds 100 to 117 in field order.
PictureOffsets Numbered(int base) {
  std::array<int, 18> f{};
  for (int i = 0; i < 18; ++i) f[static_cast<std::size_t>(i)] = base + i;
  return OffsetsFromFields(f);
}
std::string Line(const std::string& name, int base) { return MakePictureAdjustLine(name, Numbered(base)); }
bool Same(const PictureOffsets& a, const PictureOffsets& b) { return OffsetFields(a) == OffsetFields(b); }
}  // namespace

// Pins the order of the eighteen fields with the default offsets, whose mixed values would expose
// most exchanges of two fields.
TEST(PictureAdjust, FieldsKeepTheirOrder) {
  const PictureOffsets d;
  EXPECT_EQ(OffsetFields(d), (std::array<int, 18>{19, -23, 22, -34, 22, -24, 23, -38, -70, -67, -31, -23, -31,
                                                  -32, -28, -23, -30, -29}));
  EXPECT_EQ(MakePictureAdjustLine("自分チーム.bmp", d),
            "自分チーム.bmp,19,-23,22,-34,22,-24,23,-38,-70,-67,-31,-23,-31,-32,-28,-23,-30,-29");
  // An empty picture name still writes its comma, so the numbers stay in the same columns as on a
  // line with a name.
  EXPECT_EQ(MakePictureAdjustLine("", d).substr(0, 4), ",19,");
  // The folder is cut off only where the path begins with it. A subfolder stays in the name, and a
  // path outside the folder is kept whole.
  EXPECT_EQ(PictureAdjustName("/p/ゲームの選手画像/a/b.bmp", "/p/ゲームの選手画像/"), "a/b.bmp");
  EXPECT_EQ(PictureAdjustName("/elsewhere/b.bmp", "/p/ゲームの選手画像/"), "/elsewhere/b.bmp");
  EXPECT_EQ(PictureAdjustName("", "/p/"), "");
}

TEST(PictureAdjust, LoadTakesTheFirstWellFormedLineOfEachPicture) {
  struct Case {
    const char* name;
    std::string text;
    std::array<std::string, 2> names;
    // Because 0 selects the defaults, a row cannot expect Numbered(0).
    int base0, base1;  // 0: the defaults
  };
  // The rows end their last line in CR LF, in LF alone or in nothing, and the loader has to take
  // all three.
  const Case cases[] = {
      {"no file", "", {"a.bmp", "b.bmp"}, 0, 0},
      {"no line for the pictures", Line("c.bmp", 100) + "\r\n", {"a.bmp", "b.bmp"}, 0, 0},
      {"ASCII case is ignored",
       Line("A.BMP", 100) + "\r\n" + Line("b.Bmp", 200) + "\r\n",
       {"a.bmp", "B.bmp"},
       100,
       200},
      {"a quoted name with a blank",
       "\"my team.bmp\",1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18\r\n",
       {"x.bmp", "my team.bmp"},
       0,
       1},
      {"the first matching line counts",
       Line("a.bmp", 100) + "\r\n" + Line("a.bmp", 300) + "\r\n",
       {"a.bmp", "z"},
       100,
       0},
      {"the built-in picture's empty name", Line("", 400) + "\r\n", {"", "b.bmp"}, 400, 0},
      {"a Japanese name", Line("ぼくのチーム.bmp", 500) + "\n", {"ぼくのチーム.bmp", ""}, 500, 0},
      {"three fields are passed over", "a.bmp,1,2\r\n" + Line("a.bmp", 600), {"a.bmp", ""}, 600, 0},
      {"a letter among the numbers is passed over",
       "a.bmp,1,2,3,4,5,6,7,8,9,x,11,12,13,14,15,16,17,18\r\n" + Line("a.bmp", 700),
       {"a.bmp", ""},
       700,
       0},
  };
  for (const Case& c : cases) {
    const std::array<PictureOffsets, 2> o = LoadPictureAdjust(c.text, c.names);
    EXPECT_TRUE(Same(o[0], c.base0 ? Numbered(c.base0) : PictureOffsets{})) << c.name;
    EXPECT_TRUE(Same(o[1], c.base1 ? Numbered(c.base1) : PictureOffsets{})) << c.name;
  }
}

// A line that matches without regard to ASCII case is rewritten where it stands, in the spelling
// passed in, so B.BMP becomes b.bmp. Pictures without a usable line are added at the end.
TEST(PictureAdjust, SaveReplacesInPlaceAndKeepsWhatItDoesNotUnderstand) {
  struct Case {
    const char* name;
    std::string before;
    std::array<std::string, 2> names;
    std::string after;
  };
  // The two teams get different numbers so the result shows whose offsets were written. When both
  // use the same picture there is one line, and the second team's 20 to 37 win.
  const std::array<PictureOffsets, 2> values{Numbered(10), Numbered(20)};
  const Case cases[] = {
      {"a new file", "", {"a.bmp", "b.bmp"}, Line("a.bmp", 10) + "\r\n" + Line("b.bmp", 20) + "\r\n"},
      {"a present picture in place",
       Line("x.bmp", 1) + "\r\n" + Line("B.BMP", 2) + "\r\n" + Line("y.bmp", 3) + "\r\n",
       {"a.bmp", "b.bmp"},
       Line("x.bmp", 1) + "\r\n" + Line("b.bmp", 20) + "\r\n" + Line("y.bmp", 3) + "\r\n" +
           Line("a.bmp", 10) + "\r\n"},
      {"one picture for both teams", "", {"", ""}, Line("", 20) + "\r\n"},
      {"a passed-over line stays",
       "a.bmp,1,2\r\n",
       {"a.bmp", "a.bmp"},
       "a.bmp,1,2\r\n" + Line("a.bmp", 20) + "\r\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(SavePictureAdjust(c.before, c.names, values), c.after) << c.name;
}
