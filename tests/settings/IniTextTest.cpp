/*
 * Checks the ini text class by reading, changing and writing small texts, and the helpers that
 * turn its values into flags, numbers, lists and colours. Parse converts UTF-8 literals to CP932
 * first, the form the class holds, so the cases with byte limits and trail bytes count CP932
 * bytes. Reads go by section and key without regard to case, and writes are judged by the whole
 * text that comes out.
 */
#include <gtest/gtest.h>

#include "IniTestSupport.h"
#include "foundation/text/Cp932.h"
#include "settings/IniText.h"
#include "settings/SettingsColors.h"

namespace pm {
namespace {

using test::Parse;

TEST(IniText, ReadsCaseInsensitiveTrimmedFirstOccurrence) {
  IniText ini = Parse(
      "; comment\r\n[Other]\r\n  Key = value one  \r\nkey=second\r\n[その他]\r\nホームページ=http://a/b/\r\n"
      "[other]\r\nextra=1\r\n");
  // Both "Key" and "key" match; the first line wins, with the spaces around name and value
  // removed.
  EXPECT_EQ(ini.Value("OTHER", "KEY"), "value one");
  EXPECT_EQ(ini.Value("その他", "ホームページ"), "http://a/b/");
  EXPECT_FALSE(ini.Value("Other", "missing"));
  EXPECT_FALSE(ini.Value("none", "Key"));
  // "[other]" is the same section as "[Other]", so it is listed once, in its first spelling.
  EXPECT_EQ(ini.Sections(), (std::vector<std::string>{"Other", "その他"}));
}

TEST(IniText, TrailByteThatLooksLikeBracketDoesNotEndSectionName) {
  // "‐" is 0x81 0x5D: its second byte is "]" in ASCII.
  IniText ini = IniText::FromBytes("[A\x81\x5D]\r\nk=v\r\n");
  // A plain byte search for "]" would stop at the trail byte and leave a name with half a
  // character.
  EXPECT_EQ(ini.Value("A‐", "k"), "v");
}

TEST(IniText, LongValueIsCutAtCharacterBoundary) {
  // 2046 one-byte characters and then two-byte ones: byte 2047 would split "あ".
  std::string value = std::string(2046, 'a') + "ああ";
  IniText ini = Parse("[s]\r\nk=" + value + "\r\n");
  std::string read = *ini.Value("s", "k");
  EXPECT_EQ(read, std::string(2046, 'a'));
  // With one-byte characters the cut falls exactly at the limit: 3000 bytes become 2047.
  IniText plain = Parse("[s]\r\nk=" + std::string(3000, 'b') + "\r\n");
  EXPECT_EQ(plain.Value("s", "k")->size(), 2047u);
}

TEST(IniText, WritesInPlaceAtSectionEndAndNewSectionLeavingOtherLinesIdentical) {
  const std::string original =
      "[その他]\r\n広告表示 = 0\r\n\r\n[ぺるもら情報]\r\nコード=\r\n\r\n[zアイテム]\n宝探し条件=1,2\n";
  IniText ini = IniText::FromBytes(Utf8ToCp932(original));
  // The key exists with an empty value, so its line is rewritten where it stands.
  ini.WriteString("ぺるもら情報", "コード", "2512011230ABCDEFGH");
  // A new key goes after the section's last filled line, before the blank line that sets off the
  // next section.
  ini.WriteString("その他", "参加コード", "X1");
  // A new section goes to the end, with CRLF, although the lines before it end in a bare LF and
  // keep that.
  ini.WriteString("新しい", "キー", "値");
  EXPECT_EQ(
      Cp932ToUtf8(ini.ToBytes()),
      "[その他]\r\n広告表示 = 0\r\n参加コード=X1\r\n\r\n[ぺるもら情報]\r\nコード=2512011230ABCDEFGH\r\n\r\n"
      "[zアイテム]\n宝探し条件=1,2\n[新しい]\r\nキー=値\r\n");
  EXPECT_TRUE(ini.DeleteKey("その他", "参加コード"));
  EXPECT_FALSE(ini.DeleteKey("その他", "参加コード"));
}

TEST(IniText, ReadsFollowWritesAndDeletes) {
  IniText ini = Parse("[Ａｂｃ]\r\nＫｅｙ=1\r\n[b]\r\nk=2\r\n");
  // Full-width letters compare without regard to case too.
  EXPECT_EQ(ini.Value("ａＢＣ", "ｋＥＹ"), "1");
  ini.WriteString("ａｂｃ", "ＫＥＹ", "3");  // the line it names, rewritten
  ini.WriteString("ａｂｃ", "new", "4");     // a line added to the section
  ini.WriteString("c", "x", "5");            // a section added
  EXPECT_EQ(ini.Value("Ａｂｃ", "ｋｅｙ"), "3");
  EXPECT_EQ(ini.Value("Ａｂｃ", "NEW"), "4");
  EXPECT_EQ(ini.Value("b", "k"), "2");
  EXPECT_EQ(ini.Value("C", "X"), "5");
  EXPECT_TRUE(ini.DeleteKey("ＡＢＣ", "new"));
  EXPECT_FALSE(ini.Value("Ａｂｃ", "new"));
  // Removing a section shifts the lines after it; the last check makes sure that the remaining
  // keys are still found.
  EXPECT_TRUE(ini.EraseSection("B"));
  EXPECT_FALSE(ini.Value("b", "k"));
  EXPECT_EQ(ini.Value("ａｂｃ", "ｋｅｙ"), "3");
}

TEST(IniText, WriteToEmptyTextAndToTextWithoutFinalLineEnd) {
  IniText empty;
  empty.WriteString("a", "k", "1");
  EXPECT_EQ(empty.ToBytes(), "[a]\r\nk=1\r\n");
  // The last line has no line end. One must be added before the new key, or both would run
  // together as "k=1j=2".
  IniText open = IniText::FromBytes("[a]\r\nk=1");
  open.WriteString("a", "j", "2");
  EXPECT_EQ(open.ToBytes(), "[a]\r\nk=1\r\nj=2\r\n");
}

TEST(IniText, ValueForms) {
  IniText ini =
      Parse("[s]\r\nflag2=2\r\nyes=yes\r\nhex=0x1F\r\nHEX=0X10\r\nzerox=0x\r\nbig=99999999999\r\nneg=-5\r\n");
  // Any number other than zero is true; a text that is no number gives the default, whichever that
  // is.
  EXPECT_TRUE(ini::ReadFlag(ini, "s", "flag2", false));
  EXPECT_FALSE(ini::ReadFlag(ini, "s", "yes", false));
  EXPECT_TRUE(ini::ReadFlag(ini, "s", "yes", true));
  // "HEX" is the same key as "hex", so the first line is read: 0x1F is 31.
  EXPECT_EQ(ini::ReadInteger(ini, "s", "hex", 0), 31);
  // A prefix without digits, or a number too large for an int, gives the default.
  EXPECT_EQ(ini::ReadInteger(ini, "s", "zerox", 7), 7);
  EXPECT_EQ(ini::ReadInteger(ini, "s", "big", 7), 7);
  EXPECT_EQ(ini::ReadInteger(ini, "s", "neg", 7), -5);
  auto fields = ini::SplitList("1, x ,,4");
  EXPECT_EQ(ini::ListInteger(fields, 0), 1);
  // Unlike ReadInteger, a list has no default: "x", the empty field and an index past the end all
  // give 0.
  EXPECT_EQ(ini::ListInteger(fields, 1), 0);
  EXPECT_EQ(ini::ListInteger(fields, 2), 0);
  EXPECT_EQ(ini::ListInteger(fields, 3), 4);
  EXPECT_EQ(ini::ListInteger(fields, 9), 0);
}

TEST(SettingsColors, ValidTextsAndDefaults) {
  const QColor fallback(1, 2, 3);
  struct Case {
    const char* text;
    bool valid;
    QRgb rgb;
  } cases[] = {{"ff0000", true, qRgb(255, 0, 0)},
               {"0000FF", true, qRgb(0, 0, 255)},
               {"1FFFF80", true, qRgb(255, 255, 128)},
               {"red", false, 0},
               {"", false, 0},
               {"FFFFFFFF", false, 0},
               {"1FFFFFFFF", false, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    QColor got = SettingTextToColor(c.text, fallback);
    // A text that is no colour gives the caller's colour unchanged. In "1FFFF80" the last six
    // digits count, which gives 255, 255, 128.
    EXPECT_EQ(got, c.valid ? QColor(c.rgb) : fallback);
  }
  // A valid text comes back in upper case; an invalid one is replaced by the colour given.
  EXPECT_EQ(ColorToSettingText("ff0000", Qt::green), "FF0000");
  EXPECT_EQ(ColorToSettingText("red", QColor(0x12, 0x34, 0x56)), "123456");
  // Each channel becomes 255 minus itself, so 128 turns into 127.
  EXPECT_EQ(InvertColor(QColor(0, 128, 255)), QColor(255, 127, 0));
}

}  // namespace
}  // namespace pm
