#include <gtest/gtest.h>

#include <QDir>
#include <QString>
#include <QTemporaryDir>
#include <random>

#include "foundation/text/Utf8.h"
#include "markup/MarkupTestHelpers.h"
#include "markup/QuestionConverter.h"
#include "markup/calc/StripFunctionMarks.h"

namespace pm {
namespace {

using test::Visible;

struct ConvertCase {
  const char* written;
  const char* internal;  // markers as <NN>
};

class ConvertQuestionLineTest : public ::testing::Test {
 protected:
  ConvertQuestionLineTest() : furigana_({"かんじ,漢字", "みず,水", "\"{ベンゼン環.jpg,20}\",環"}) {
    context_.materialFolder = test::MaterialFixture();
    context_.furigana = &furigana_;
  }

  void Check(const ConvertCase* cases, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
      SCOPED_TRACE(cases[i].written);
      const std::string out = ConvertQuestionLine(cases[i].written, CalcMode::Load, context_);
      EXPECT_EQ(Visible(out), cases[i].internal);
      for (char transient : {'\x11', '\x12', '\x13'}) EXPECT_EQ(out.find(transient), std::string::npos);
    }
  }

  FuriganaTable furigana_;
  ConversionContext context_;
};

TEST_F(ConvertQuestionLineTest, AnswerBracketsAndOptions) {
  const ConvertCase cases[] = {
      {"[光;日光;太陽光]です;はい", "[光<1B>日光<1B>太陽光]です;はい"},
      {"光合成には[{必答}日[光]]が必要です。", "光合成には[<1A>日<0B>光<0C>]が必要です。"},
      {"[375,[593],645]年，聖徳太子が摂政となる。",
       "<14>375<14><03>593<04><14>645<15>年，聖徳太子が摂政となる。"},
      {"[1,[2],[3]]", "<14>1<14><03>2<04><14><03>3<04><15>"},
      {"日本の国旗の色は[{順不同,2}赤]と[白]です。", "日本の国旗の色は[<18>,2<19>赤]と[白]です。"},
      {"[{ヒント,-1}apple]", "[<1C>,-1<1D>apple]"},
      {"[{並べ替え,3,1}I][am][Tom]", "[<1E>,3,1<1F>I][am][Tom]"},
      {"{タイピング}apple", "<10>apple"},
      {"{B}T{/B}om", "<16>2T<17>2om"},
      {"{WEB}光合成{/WEB}", "<16>3光合成<17>3"},
      {"[a]", "[a]"},
  };
  Check(cases, std::size(cases));
}

TEST_F(ConvertQuestionLineTest, ChoiceSeparatorsRespectOptionArgumentsAndQuotes) {
  const ConvertCase cases[] = {
      // The commas of an option mark's arguments are no choice separators.
      {"[[{ヒント,2}ab],cd]", "<14><03><1C>,2<1D>ab<04><14>cd<15>"},
      {"[{並べ替え,2,1}x,[y]]", "<14><1E>,2,1<1F>x<14><03>y<04><15>"},
      // A quoted choice keeps its comma; the quotes go.
      {"[\"1,000\",[\"2,000\"]]", "<14>1,000<14><03>2,000<04><15>"},
  };
  Check(cases, std::size(cases));
}

TEST_F(ConvertQuestionLineTest, PictureCharactersReadingsAndFormulaBraces) {
  const ConvertCase cases[] = {
      {"{ベンゼン環.jpg,25}の構造", "<0E>ベンゼン環.jpg,25<0F>の構造"},
      {"{ベンゼン環.jpg}", "<0E>ベンゼン環.jpg,0<0F>"},
      {"{ベンゼン環.jpg,大}", "<Param Error>"},
      {"{ない.jpg,2}です", "<No Picture>です"},
      {"{sakura.jpg,3}", "<0E>sakura.jpg,3<0F>"},  // the file is "Sakura.JPG"
      {"{漢字,かんじ}", "<06>漢字,かんじ<07>"},
      {"{漢字,かんじ,カンジ}", "<06>漢字,かんじ,カンジ<07>"},
      {"{漢字}を読む", "<06>漢字,かんじ<07>を読む"},  // from the furigana file
      {"{漢字,\"\"}", "<06>漢字,<07>"},               // no reading, file not consulted
      {"{環}", "<06>環,<0E>ベンゼン環.jpg,20<0F><07>"},
      {"{火星}", "{火星}"},
      {"{2+3}/5", "{2+3}/5"},
      {"1cm^{3}とH_{2}O", "1cm^{3}とH_{2}O"},
      {"{PIC,a.jpg}問題{RET}次", "{PIC,a.jpg}問題{RET}次"},
      {"{SND,a.mp3,1}と{a.mp3}", "{SND,a.mp3,1}と{a.mp3}"},
      {"{RND,1,9}+{RND,10,19}={CAL}", "{RND,1,9}+{RND,10,19}={CAL}"},
      {"{水}と{漢字,かんじ}", "<06>水,みず<07>と<06>漢字,かんじ<07>"},
  };
  Check(cases, std::size(cases));
}

// A picture character whose file is there but cannot be shown (no picture
// behind its name, or one too large for the memory as its header says) shows
// the mark of a missing picture, as a missing file does; a small picture and
// an empty file (a picture still to come) stay picture characters.
TEST_F(ConvertQuestionLineTest, APictureThatCannotBeReadShowsTheMissingPictureMark) {
  QTemporaryDir folder;
  ASSERT_TRUE(QDir(folder.path()).mkpath("画像"));
  const std::string pictures = folder.path().toStdString() + "/画像/";
  // A bitmap header declaring 60000 x 60000 pixels of 24 bits.
  std::string bmp = "BM";
  auto le32 = [&bmp](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) bmp.push_back(static_cast<char>(v >> (8 * i)));
  };
  le32(54 + 64), le32(0), le32(54), le32(40), le32(60000), le32(60000);
  bmp += std::string("\x01\x00\x18\x00", 4);
  for (int i = 0; i < 6; ++i) le32(0);
  bmp += std::string(64, '\x7f');
  test::WriteBytes(pictures + "huge.bmp", bmp);
  // A real small JPEG whose frame header is changed to 30000 x 30000.
  std::string jpeg = test::ReadBytes(test::MaterialFixture() + "/画像/Sakura.JPG");
  const std::size_t frame = jpeg.find("\xFF\xC0");
  ASSERT_NE(frame, std::string::npos);
  jpeg.replace(frame + 5, 4, "\x75\x30\x75\x30");
  test::WriteBytes(pictures + "wide.jpg", jpeg);
  test::WriteBytes(pictures + "false.bmp", "this is no picture, only its name says so");
  test::WriteBytes(pictures + "small.jpg", test::ReadBytes(test::MaterialFixture() + "/画像/Sakura.JPG"));
  test::WriteBytes(pictures + "empty.jpg", "");
  context_.materialFolder = folder.path().toStdString();
  const ConvertCase cases[] = {
      {"{huge.bmp,2}です", "<No Picture>です"}, {"{wide.jpg}", "<No Picture>"},
      {"a{false.bmp,3}b", "a<No Picture>b"},    {"{small.jpg,3}", "<0E>small.jpg,3<0F>"},
      {"{empty.jpg,3}", "<0E>empty.jpg,3<0F>"},
  };
  Check(cases, std::size(cases));
}

TEST_F(ConvertQuestionLineTest, FuriganaModes) {
  struct ModeCase {
    int mode;
    const char* written;
    const char* internal;
  };
  const ModeCase cases[] = {
      {3, "{漢字,かんじ}", "漢字"},
      {1, "{漢字,かんじ,カンジ}", "<06>漢字,かんじ<07>"},
      {2, "{漢字,かんじ,カンジ}", "<06>漢字,,カンジ<07>"},
      {0, "{漢字,かんじ,カンジ}", "<06>漢字,かんじ,カンジ<07>"},
  };
  for (const auto& c : cases) {
    context_.furiganaMode = c.mode;
    EXPECT_EQ(Visible(ConvertQuestionLine(c.written, CalcMode::Load, context_)), c.internal)
        << c.mode << " " << c.written;
  }
}

TEST_F(ConvertQuestionLineTest, FormatChanges) {
  struct FormatCase {
    std::uint8_t bits;
    const char* written;
    const char* internal;
  };
  const FormatCase cases[] = {
      {kFormatChoicesOff, "[375,[593],645]年", "[593]年"},
      {kFormatChoicesOff, "[a]と[1,[2]]", "[a]と[2]"},
      {kFormatTypingOff, "{タイピング}apple", "apple"},
      {kFormatReorderOff, "[{並べ替え,0}a][b]", "[a][b]"},
      {kFormatHintsOff, "[{ヒント,1}abc]", "[abc]"},
      {kFormatTypingOn, "[a]b", "<10>[a]b"},
      {kFormatTypingOn, "{タイピング}x", "<10>x"},
      {kFormatReorderOn, "[a]", "[<1E><1F>a]"},
      {kFormatReorderOn | kFormatReorderLowerCase, "[a] and [b]", "[<1E>,0<1F>a] and [b]"},
      {kFormatReorderOn, "[{並べ替え,2}a][b]", "[<1E><1F>a][b]"},
      {kFormatReorderOn, "no answer", "no answer"},
  };
  for (const auto& c : cases) {
    context_.formatChanges = c.bits;
    EXPECT_EQ(Visible(ConvertQuestionLine(c.written, CalcMode::Load, context_)), c.internal)
        << int(c.bits) << " " << c.written;
  }
}

TEST_F(ConvertQuestionLineTest, ExtensionListsComeFromTheSettings) {
  // Without "jpg" in the list the group is an ordinary reading group.
  context_.pictureExtensions = "png";
  EXPECT_EQ(Visible(ConvertQuestionLine("{ベンゼン環.jpg,25}", CalcMode::Load, context_)),
            "<06>ベンゼン環.jpg,25<07>");
  EXPECT_TRUE(IsPictureFile("\"a.PNG\"", "jpg, png"));
  EXPECT_FALSE(IsPictureFile("a.png.txt", "png"));
  EXPECT_TRUE(IsSoundFile("x.WAV", "mp3,wav"));
  EXPECT_FALSE(IsSoundFile("wav", "mp3,wav"));
}

// The steps pass over what a line cannot hold: the required groups without a
// "{必答}", the choice groups without brackets inside brackets, the transient
// marks and the CR LF of a line given without them. Lines on both sides of
// each of these, and lines given with the control characters themselves.
TEST_F(ConvertQuestionLineTest, StepsLeftOutOnlyWhereTheyChangeNothing) {
  const ConvertCase cases[] = {
      {"[a][b]と[c]", "[a][b]と[c]"},
      {"[1,[2],3]と[x]", "<14>1<14><03>2<04><14>3<15>と[x]"},
      {"[x]と[y,[z]]", "[x]と<14>y<14><03>z<04><15>"},
      {"[{必答}日[光]][a,[b]]", "[<1A>日<0B>光<0C>]<14>a<14><03>b<04><15>"},
      {"[{必答}[a][b]]c[d]", "[<1A><0B>a<0C><0B>b<0C>]c[d]"},
      {"{必答}[x][y]", "<1A><0B>x<0C><0B>y<0C>"},
      {"\x1A[a][b]", "<1A><0B>a<0C><0B>b<0C>"},
      {"\x1A\x1A[[a]]", "<1A><1A><0B><0B>a<0C>]"},
      {"\x0B[a]\x0C", "<0B>[a]<0C>"},
      // Marks seen more than once, and one that loses its "}" to an option
      // mark before it.
      {"{順不同{B}x{/B}", "<18>{B<19>x<17>2"},
      {"{順不同,2}{順不同,3}[a][b]", "<18>,2<19><18>,3<19>[a][b]"},
      {"{B}a{/B}{B}b{/B}{WEB}c{/WEB}{/WEB}", "<16>2a<17>2<16>2b<17>2<16>3c<17>3<17>3"},
      {"{タイピング}a{タイピング}b", "<10>a<10>b"},
      {"{ヒント,1}[a]{必答}[{ヒント,2}b]", "<1C>,1<1D>[a]<1A><0B><1C>,2<1D>b<0C>"},
      {"[a;b]{並べ替え,0}{並べ替え,1}[c]", "[a<1B>b]<1E>,0<1F><1E>,1<1F>[c]"},
      // Groups left after the marks: one whose mark lost its "}" (its "{"
      // is no mark's now), and none.
      {"{順不同{B},x}", "<18><06>B<19>,x<07>"},
      {"{順不同,1}{B}x{/B}[a]", "<18>,1<19><16>2x<17>2[a]"},
      {"{x}{y}[a.jpg]", "{x}{y}[a.jpg]"},
      // Groups kept whole beside a formula's brace, a nested group, a brace
      // left over and a "." outside any group.
      {"{a}^{b}[c]", "{a}^{b}[c]"},
      {"{a}{b{c}}[d]", "{a}{b{c}}[d]"},
      {"{a}}{b}[c]", "{a}}{b}[c]"},
      {"{B}{a}{/B}.x", "<16>2{a}<17>2.x"},
      {"1+2=[{CAL}]", "1+2=[3]"},
      {"{RND,1,3}", "{RND,1,3}"},
      // Transient marks in the line as given become written ones, and a
      // calculation mark made of them is one.
      {"\x11"
       "CAL\x12 1+1=[\x11"
       "CAL\x12]",
       "<CAL Error> 1+1=[2]"},
      {"\x11"
       "a\x13"
       "b\x12[c]",
       "{a,b}[c]"},
      {"{B\x11}", "{B{}"},
      // Only a CR LF goes, and only the first.
      {"a\r\nb[c]", "ab[c]"},
      {"[{必答}x]\r\n[y]", "[<1A>x][y]"},
      {"a\rb[c]", "a<0D>b[c]"},
      {"[a]\r", "[a]<0D>"},
  };
  Check(cases, std::size(cases));
}

// The characters the walks act on (the first walk's, and the brackets of a
// choice group) are found wherever they stand, at every place of lines of
// every length up to three blocks of sixteen: in the line itself, and in a
// line read from another text whose next line holds such characters too
// (the walk reads past the line's end there).
TEST_F(ConvertQuestionLineTest, MarkCharactersFoundAtEveryPlaceOfAnyLength) {
  const struct {
    std::u32string mark;
    std::string internal;
  } marks[] = {{U"[;]", "[<1B>]"},
               {U"{B}", "<16>2"},
               {U"\x1A[a]", "<1A><0B>a<0C>"},
               {U"[a,[b]]", "<14>a<14><03>b<04><15>"}};
  std::u32string line;
  for (const auto& mark : marks) {
    for (std::size_t length = mark.mark.size(); length <= 48; ++length) {
      for (std::size_t at = 0; at + mark.mark.size() <= length; ++at) {
        std::u32string written(length, U'あ');
        written.replace(at, mark.mark.size(), mark.mark);
        std::string expected = CodePointsToUtf8(written.substr(0, at)) + mark.internal +
                               CodePointsToUtf8(written.substr(at + mark.mark.size()));
        SCOPED_TRACE(CodePointsToUtf8(written));
        EXPECT_EQ(Visible(ConvertQuestionLine(written, CalcMode::Load, context_)), expected);
        const std::u32string text = written + U"\r[;]{B}\x1A" + std::u32string(kSourceReadAhead, U'[');
        ConvertQuestionLineChars(line, std::u32string_view(text).substr(0, length), CalcMode::Load, context_);
        EXPECT_EQ(Visible(CodePointsToUtf8(line)), expected);
      }
    }
  }
}

// Lines of random mark characters: every conversion ends and leaves no
// transient marker behind, however unbalanced the line is.
TEST_F(ConvertQuestionLineTest, UnbalancedLinesNeverHangOrLeakTransientMarkers) {
  const std::u32string alphabet = U"[]{},;\"^_/漢字aRNDCAL必答ヒント順不同.jpg";
  std::mt19937 random(20261214);
  for (int n = 0; n < 3000; ++n) {
    std::u32string line;
    const int length = 1 + static_cast<int>(random() % 24);
    for (int i = 0; i < length; ++i) line += alphabet[random() % alphabet.size()];
    const std::string written = QString::fromStdU32String(line).toStdString();
    const std::string out = ConvertQuestionLine(written, CalcMode::Load, context_);
    for (char transient : {'\x11', '\x12', '\x13'})
      ASSERT_EQ(out.find(transient), std::string::npos) << written;
  }
}

// The fields at top level, whatever the separator: one above every other
// character looked for ("、", "~") as well as ",", and none counted inside
// quotes, parentheses or braces (transient ones too).
TEST(TopLevelField, CountsOnlySeparatorsAtTopLevel) {
  const struct {
    std::u32string text;
    char32_t sep;
    int n;
    std::u32string field;
  } cases[] = {
      {U"漢字,かんじ,下", U',', 1, U"かんじ"},
      {U"a{b,c},\"d,e\",(f,g),h", U',', 3, U"h"},
      {U"a\x11"
       U"b,c\x12,d",
       U',', 1, U"d"},
      {U"甲、乙{丙、丁}、戊", U'、', 1, U"乙{丙、丁}"},
      {U"甲、乙{丙、丁}、戊", U'、', 2, U"戊"},
      {U"甲,乙、丙", U'、', 0, U"甲,乙"},
      {U"x~\"y~z\"~w", U'~', 2, U"w"},
      {U"x~{y~z}", U'~', 1, U"{y~z}"},
      {U"一つ", U'、', 1, U""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(QString::fromStdU32String(c.text).toStdString());
    EXPECT_EQ(TopLevelField(c.text, c.sep, c.n), c.field);
  }
}

TEST(StripFunctionMarks, RemovesMarksAndTurnsAnswersIntoBraces) {
  const struct {
    const char* in;
    bool answers;
    const char* out;
  } cases[] = {
      {"{必答}a{RET}b{解説}c{暗記}d{タイピング}{B}e{/B}{WEB}f{/WEB}", false, "abcdef"},
      {"x{RND,1,{CAL,2}}y{PIC,a.jpg}z", false, "xyz"},
      {"x{CAL,1+1", false, "x{CAL,1+1"},  // no closing brace: stays
      {"[a]と[b]", true, "{a}と{b}"},
      {"[a]と[b]", false, "[a]と[b]"},
      {"\x14"
       "375\x14\x03"
       "593\x04\x14"
       "645\x15年",
       true, "{593}年"},
      {"\x14\x03"
       "1\x04\x14\x03"
       "2\x04\x15",
       true, "{1}{2}"},
  };
  for (const auto& c : cases) EXPECT_EQ(Visible(StripFunctionMarks(c.in, c.answers)), c.out) << c.in;
}

}  // namespace
}  // namespace pm
