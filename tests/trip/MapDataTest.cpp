/*
 * Checks how map data is read, first from user map files and then from the map built into the
 * program. The user map tests generate a correct list of lines, spoil or vary it, write it to a
 * temporary folder as CP932 and load it back, while a message hook records the notices shown.
 * LoadMapData fills the points, colours and picture count, and ReadMapPlace then reads the texts
 * of one place from the same path. The built-in map is tested as content: its line layout, the
 * marks in its stories, and its points against the pixels of its picture.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>
#include <map>
#include <regex>
#include <set>

#include "foundation/platform/Messages.h"
#include "foundation/sound/BuiltinMedia.h"
#include "foundation/text/Cp932.h"
#include "foundation/text/Fields.h"
#include "support/TestSupport.h"
#include "trip/MapData.h"

namespace pm {
namespace {

// A small well-formed user map: header, 62 places, the treasure pictures.
std::vector<std::string> UserMap(int extraRare = 11) {
  std::vector<std::string> lines = {"\"10,20\",\"30,40\",\"50,60\",world.bmp"};
  // Place n lies at (10n, n + 100), so a wrong index shows up in the point: place 61 must read
  // (610, 161). The pair is quoted because it holds a comma itself.
  for (int n = 0; n < 62; ++n)
    lines.push_back("\"" + std::to_string(n * 10) + "," + std::to_string(n + 100) + "\",場所" +
                    std::to_string(n) + ",国,pic.jpg,うた1,うた2,おはなし" + std::to_string(n));
  lines.push_back("t01.bmp");
  lines.push_back("t02.bmp");
  // The file has 1 + 62 + 2 + extraRare lines: 76 with the default 11, 80 with 15.
  for (int k = 1; k <= extraRare; ++k) lines.push_back("r" + std::to_string(k) + ".bmp");
  return lines;
}

class MapFiles : public ::testing::Test {
 protected:
  // Lines end in CR LF and the text is converted from UTF-8 to CP932, the encoding the loader is
  // given here. Writing the same name twice in one test replaces the earlier file.
  std::string Write(const std::vector<std::string>& lines, const std::string& name = "user.map") {
    std::string text;
    for (const std::string& l : lines) text += l + "\r\n";
    const std::string path = dir.path().toStdString() + "/" + name;
    test::WriteBytes(path, Utf8ToCp932(text));
    return path;
  }
  QTemporaryDir dir;
  MessageTestHook hook;
};

TEST_F(MapFiles, UserMapHeaderPointsColoursAndRareCount) {
  std::vector<std::string> lines = UserMap();
  MapData map;
  LoadMapData(map, Write(lines));
  EXPECT_FALSE(map.builtin);
  EXPECT_EQ(map.islands[1], QPoint(30, 40));
  EXPECT_EQ(map.pictureName, "world.bmp");
  EXPECT_FALSE(map.colours.has_value());
  EXPECT_EQ(map.places[61], QPoint(610, 161));
  EXPECT_EQ(map.RarePictureCount, 11);  // 76 lines

  // 70 record lines: 11 at least; 80: 15.
  lines.resize(70);
  // The first 65 lines are header, places and the two t pictures, so 70 lines leave only 5 rare
  // ones and the count still reads 11. With 80 lines, 80 - 65 = 15 is taken as it is.
  LoadMapData(map, Write(lines, "70.map"));
  EXPECT_EQ(map.RarePictureCount, 11);
  LoadMapData(map, Write(UserMap(15), "80.map"));
  EXPECT_EQ(map.RarePictureCount, 15);

  // A point that is not a number reads -999; colours by number or name.
  lines = UserMap();
  // A bad number in a header point is tolerated, unlike one in a place record. Colours keep red in
  // the low byte, so 255 and clRed are the same value, while $FF0000 is blue.
  lines[0] = "\"abc,12\",\" 7 , 8 \",\"1,2\",world.bmp,255,$FF0000,clRed";
  LoadMapData(map, Write(lines, "colours.map"));
  EXPECT_EQ(map.islands[0], QPoint(-999, 12));
  EXPECT_EQ(map.islands[1], QPoint(7, 8));
  ASSERT_TRUE(map.colours.has_value());
  EXPECT_EQ(*map.colours, (std::array<std::int32_t, 3>{255, 0xFF0000, 0x0000FF}));
  EXPECT_TRUE(hook.records().empty());
}

TEST_F(MapFiles, BlankLinesAreNoRecords) {
  std::vector<std::string> plain = UserMap();
  plain[8] = "\"3,4\",はまべ,国,p.jpg,,,\"Hello, world  and \"\"you\"\"\\nまた来てね\"";
  std::vector<std::string> spaced;
  for (std::size_t i = 0; i < plain.size(); ++i) {
    spaced.push_back(plain[i]);
    // The first blank falls between header and places, so a reader counting raw lines would be off
    // from the start. Odd i gives an empty line, even i one of spaces and a tab.
    if (i % 5 == 0) spaced.push_back(i % 2 ? "" : " \t ");
  }
  MapData a, b;
  const std::string pa = Write(plain, "plain.map");
  const std::string pb = Write(spaced, "spaced.map");
  LoadMapData(a, pa);
  LoadMapData(b, pb);
  EXPECT_EQ(a.places, b.places);
  EXPECT_EQ(a.RarePictureCount, b.RarePictureCount);
  ReadMapPlace(a, pa, 7);
  ReadMapPlace(b, pb, 7);
  EXPECT_EQ(b.title, "はまべ");
  EXPECT_EQ(b.phrase1, "");
  EXPECT_EQ(b.story, "Hello, world  and \"you\"\\nまた来てね");
  EXPECT_EQ(a.story, b.story);
  // Thirteen blanks, after records 0, 5 and so on to 60, precede this place, so an error in
  // skipping them would add up here.
  ReadMapPlace(b, pb, 61);
  EXPECT_EQ(b.title, "場所61");
  EXPECT_EQ(b.phrase2, "うた2");
}

TEST_F(MapFiles, AMapThatIsNotWellFormedFallsBackToTheBuiltInMapWithOneNotice) {
  // Each case spoils one thing in an otherwise correct map: too few lines, a place point that is
  // no number, missing fields, or one unknown colour name among three.
  struct Case {
    const char* name;
    std::function<void(std::vector<std::string>&)> spoil;
  } cases[] = {
      {"short.map", [](auto& l) { l.resize(50); }},
      {"point.map", [](auto& l) { l[5] = "\"x,1\",a,b,c,d,e,f"; }},
      {"fields.map", [](auto& l) { l[5] = "\"1,1\",a,b"; }},
      {"colour.map", [](auto& l) { l[0] += ",clRed,clNoSuchColour,1"; }},
  };
  for (const Case& c : cases) {
    std::vector<std::string> lines = UserMap();
    c.spoil(lines);
    const std::string path = Write(lines, c.name);
    // The hook is shared by all cases, so it is emptied here; the single record expected below
    // then covers the load and the place read together.
    hook.clear();
    MapData map;
    LoadMapData(map, path);
    ReadMapPlace(map, path, 3);
    EXPECT_TRUE(map.builtin) << c.name;
    EXPECT_EQ(map.pictureName, "map.bmp") << c.name;
    EXPECT_EQ(map.title, "西安") << c.name;
    ASSERT_EQ(hook.records().size(), 1u) << c.name;  // once, not at every read
    EXPECT_NE(hook.records()[0].text.find(path), std::string::npos);
  }
  // A missing file is no failure: the built-in map without a word.
  hook.clear();
  MapData map;
  LoadMapData(map, dir.path().toStdString() + "/missing.map");
  EXPECT_TRUE(map.builtin);
  EXPECT_TRUE(hook.records().empty());
}

TEST(MapPictureFile, FindsBitmapThenJpegElseTheBuiltName) {
  QTemporaryDir dir;
  const std::string folder = dir.path().toStdString();
  QDir().mkpath(dir.path() + "/europe");
  EXPECT_EQ(FindMapPictureFile(folder, "europe.map", ""), "");
  EXPECT_EQ(FindMapPictureFile(folder, "europe.map", "03.bmp"), folder + "/europe/03.bmp");
  // The order of the writes matters: the JPEG must be found while no bitmap exists, and the bitmap
  // added afterwards must win even when the JPEG is asked for by name. The folder comes from the
  // map's base name, without its directory or extension.
  test::WriteBytes(folder + "/europe/03.jpg", "x");
  EXPECT_EQ(FindMapPictureFile(folder, "sub/europe.map", "03.bmp"), folder + "/europe/03.jpg");
  test::WriteBytes(folder + "/europe/03.bmp", "x");
  EXPECT_EQ(FindMapPictureFile(folder, "europe.map", "03.jpg"), folder + "/europe/03.bmp");
}

// ---- the built-in map ------------------------------------------------------

bool IsSea(QRgb c) { return qBlue(c) > qGreen(c) && qBlue(c) > qRed(c); }

// Searches a disc, not a square, around p. Any pixel that is not mainly blue counts as land.
bool LandNear(const QImage& image, QPoint p, int radius) {
  for (int dy = -radius; dy <= radius; ++dy)
    for (int dx = -radius; dx <= radius; ++dx) {
      if (dx * dx + dy * dy > radius * radius) continue;
      // The map wraps from east to west but not from north to south: at width 960, x = 2 with dx =
      // -5 looks at column 957, while rows outside the picture are skipped. Adding the width keeps
      // the remainder from going negative.
      const QPoint q((p.x() + dx + image.width()) % image.width(), p.y() + dy);
      if (q.y() >= 0 && q.y() < image.height() && !IsSea(image.pixel(q))) return true;
    }
  return false;
}

TEST(BuiltinMap, SeventySixLinesOfSixtyTwoDistinctPlaces) {
  const std::vector<std::string> lines = BuiltinMapLines();
  ASSERT_EQ(lines.size(), 76u);
  EXPECT_EQ(Cp932ToUtf8(BuiltinMapText()).substr(0, 1), "\"");
  EXPECT_EQ(MapProblem(lines), "");
  const std::vector<std::string> header = SplitCommaText(lines[0]);
  EXPECT_EQ(header.size(), 4u);  // no colours
  EXPECT_EQ(header[3], "map.bmp");
  std::set<std::string> titles;
  int emptyPhrases = 0;
  char buf[16];
  for (int n = 0; n < 62; ++n) {
    const std::vector<std::string> f = SplitCommaText(lines[1 + n]);
    ASSERT_EQ(f.size(), 7u) << n;
    titles.insert(f[1]);
    EXPECT_FALSE(f[2].empty()) << n;
    std::snprintf(buf, sizeof buf, "%02d.jpg", n);
    EXPECT_EQ(f[3], buf);
    EXPECT_EQ(f[4].empty(), f[5].empty()) << n;  // both song lines or neither
    if (f[4].empty()) ++emptyPhrases;
    // A character CP932 lacks would not survive the way there and back, so the texts would differ.
    EXPECT_EQ(Cp932ToUtf8(Utf8ToCp932(f[6])), f[6]) << n;  // CP932 holds every character
  }
  // The set drops duplicates, so 62 entries prove that no title occurs twice.
  EXPECT_EQ(titles.size(), 62u);
  EXPECT_GE(emptyPhrases, 8);
  EXPECT_LE(emptyPhrases, 13);
  EXPECT_EQ(lines[63], "t01.bmp");
  EXPECT_EQ(lines[64], "t02.bmp");
  EXPECT_EQ(lines[75], "r11.bmp");
  MapData map;
  LoadMapData(map, "");
  EXPECT_EQ(map.RarePictureCount, 11);
  EXPECT_FALSE(map.colours.has_value());
}

TEST(BuiltinMap, StoriesUseEveryMarkBalancedAndNested) {
  const std::vector<std::string> lines = BuiltinMapLines();
  std::map<char, int> storiesWith;
  int nested = 0, backgrounds = 0;
  // The second group is the mark's letter and stays empty for a background mark, which has no
  // closing form and so never enters the stack.
  const std::regex mark("<(/?)([wurgb])>|<bg=[0-9A-Fa-f]{6}>");
  for (int n = 0; n < 62; ++n) {
    const std::string story = SplitCommaText(lines[1 + n])[6];
    std::string stack;
    bool wasNested = false;
    // A set, so that a story using the same mark several times counts once for that letter.
    std::set<char> kinds;
    for (auto it = std::sregex_iterator(story.begin(), story.end(), mark); it != std::sregex_iterator();
         ++it) {
      const std::smatch& m = *it;
      if (m[2].length() == 0) {
        ++backgrounds;
        continue;
      }
      const char k = m[2].str()[0];
      if (m[1].length() == 0) {
        if (!stack.empty()) wasNested = true;
        stack.push_back(k);
        kinds.insert(k);
      } else {
        // This must stop the test, since back() on an empty string is undefined. For example,
        // <w><r></r></w> passes and counts as nested, while <w><r></w> fails at </w> because r is
        // still on top.
        ASSERT_FALSE(stack.empty()) << "place " << n;
        ASSERT_EQ(stack.back(), k) << "place " << n;
        stack.pop_back();
      }
    }
    EXPECT_TRUE(stack.empty()) << "place " << n;
    for (char k : kinds) ++storiesWith[k];
    if (wasNested) ++nested;
    // 2 to 5 sentences, one line each.
    const int sentences = CountDelimitedItems("\\n", story);
    EXPECT_GE(sentences, 2) << n;
    EXPECT_LE(sentences, 5) << n;
  }
  for (char k : std::string("wurgb")) EXPECT_GE(storiesWith[k], 3) << k;
  EXPECT_GE(nested, 1);
  EXPECT_EQ(backgrounds, 1);
  EXPECT_NE(SplitCommaText(lines[1])[6].find("世界一周"), std::string::npos);
}

TEST(BuiltinMap, PlacesLieOnLandAndTheIslandPointsAtSea) {
  RegisterTripPictures();
  const QImage image = BuiltinPictureResource("BMP_MAP");
  ASSERT_EQ(image.size(), QSize(960, 435));
  MapData map;
  LoadMapData(map, "");
  // Places on small islands may lie up to 5 px off land.
  const std::set<int> islands = {9, 21, 39, 42, 52, 53, 56, 57, 58};
  for (int n = 0; n < 62; ++n) {
    const QPoint p = map.places[n];
    // A point outside the picture ends the test here, before its pixel is read.
    ASSERT_TRUE(image.rect().contains(p)) << n;
    if (islands.count(n))
      EXPECT_TRUE(LandNear(image, p, 5)) << "place " << n;
    else
      EXPECT_FALSE(IsSea(image.pixel(p))) << "place " << n << " at " << p.x() << "," << p.y();
  }
  for (const QPoint& p : map.islands) {
    ASSERT_TRUE(image.rect().contains(p));
    // Unlike places, these points need a clear disc of 15 px, also across the left and right edges
    // of the map.
    EXPECT_FALSE(LandNear(image, p, 15)) << p.x() << "," << p.y();
  }
  // Japan: Tokyo on land, the Pacific east of it at sea.
  EXPECT_TRUE(IsSea(image.pixel(map.places[0] + QPoint(12, 4))));
}

}  // namespace
}  // namespace pm
