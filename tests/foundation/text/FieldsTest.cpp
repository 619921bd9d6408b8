/*
 * Compares literal inputs with literal results for functions that cut text at separators, write
 * and read quoted comma lists, trim blanks and replace substrings. Field indexes count from 0, and
 * an index outside the fields gives an empty text instead of an error. The plain functions are
 * given UTF-8 here and their sjis counterparts raw CP932 bytes; one test sends the same line
 * through both, so the two have to agree on where a field ends. The tests share no state and can
 * run in any order.
 */
#include <gtest/gtest.h>

#include "foundation/text/Cp932.h"
#include "foundation/text/Fields.h"
#include "support/TestSupport.h"

using namespace pm;

namespace {
struct FieldCase {
  char sep;
  const char* text;
  int n;
  const char* expected;
};
}  // namespace

TEST(GetField, TableOfCases) {
  // An empty result has two meanings: "a,b,c" at 3 lies past the end, while "a,,c" at 1 is a field
  // that is there but empty.
  const FieldCase cases[] = {
      {',', "a,b,c", 0, "a"},
      {',', "a,b,c", 1, "b"},
      {',', "a,b,c", 2, "c"},
      {',', "a,b,c", 3, ""},
      {',', "abc", 0, "abc"},
      {',', "abc", 1, ""},
      {',', "a,,c", 1, ""},
      {',', "a,,c", 2, "c"},
      {',', "a,b,", 2, ""},
      {',', "", 0, ""},
      {',', ",", 0, ""},
      {',', "a,b", -1, ""},
      {'\t', "名前\tなまえ\t", 1, "なまえ"},
      {'\t', "名前\tなまえ\t", 2, ""},
      {'\\', "C:\\テスト\\ソフト\\a.txt", 2, "ソフト"},
      {'\\', "C:\\テスト\\ソフト\\a.txt", 3, "a.txt"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(GetField(c.sep, c.text, c.n), c.expected) << c.text << " field " << c.n;
}

TEST(GetField, NeverCutsInsideATwoByteCharacterOfAShiftJisLine) {
  // The fixture is CP932: "C:\テスト\ソフト\ソ.txt"; the second byte of "ソ"
  // is 0x5C, the byte of "\".
  std::string line = test::ReadBytes(test::FixturePath("text/sjis_path.txt"));
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
  // Guards the fixture: without this byte pair the checks below would also pass for a splitter
  // that looks at single bytes. Such a splitter would cut inside both "ソ" and count 6 fields
  // instead of 4.
  ASSERT_NE(line.find("\x83\x5C"), std::string::npos);
  EXPECT_EQ(sjis::CountFields('\\', line), 4);
  EXPECT_EQ(Cp932ToUtf8(sjis::GetField('\\', line, 2)), "ソフト");
  EXPECT_EQ(Cp932ToUtf8(sjis::GetField('\\', line, 3)), "ソ.txt");
  EXPECT_EQ(Cp932ToUtf8(sjis::FieldsFrom('\\', line, 2)), "ソフト\\ソ.txt");
  auto parts = sjis::SplitFields('\\', line);
  // Must stop the test on failure, since parts[1] below would read outside a shorter vector.
  ASSERT_EQ(parts.size(), 4u);
  EXPECT_EQ(Cp932ToUtf8(parts[1]), "テスト");
  // The same line converted to the program's text splits the same way.
  std::string utf8 = Cp932ToUtf8(line);
  // In UTF-8 every byte of a multi-byte character is 0x80 or above, so the byte 0x5C can only be a
  // real separator here.
  EXPECT_EQ(GetField('\\', utf8, 3), "ソ.txt");
  EXPECT_EQ(CountFields('\\', utf8), 4);
}

TEST(CountFields, TrimsBeforeCounting) {
  // The trailing tab is itself white space and is trimmed away before counting, so the count is 2,
  // although SplitFields keeps an empty item after a trailing comma.
  EXPECT_EQ(CountFields('\t', "a\tb\t"), 2);
  EXPECT_EQ(GetField('\t', "a\tb\t", 2), "");
  EXPECT_EQ(CountFields(',', ""), 0);
  EXPECT_EQ(CountFields(',', "  \t "), 0);
  EXPECT_EQ(CountFields(',', "a,b,c"), 3);
  EXPECT_EQ(CountFields(',', " a,,c "), 3);
}

TEST(SplitFields, TrailingSeparatorGivesEmptyLastItem) {
  EXPECT_EQ(SplitFields(',', "a,b,"), (std::vector<std::string>{"a", "b", ""}));
  EXPECT_TRUE(SplitFields(',', "").empty());
  EXPECT_EQ(SplitFields(',', "abc"), (std::vector<std::string>{"abc"}));
}

TEST(FieldsFrom, TextAfterTheNthSeparator) {
  EXPECT_EQ(FieldsFrom(',', "a,b,c,d", 2), "c,d");
  EXPECT_EQ(FieldsFrom(',', "a,b", 1), "b");
  EXPECT_EQ(FieldsFrom(',', "a,b", 2), "");
  EXPECT_EQ(FieldsFrom(',', "a,b,", 2), "");
}

TEST(DelimitedItems, MultiByteSeparatorText) {
  EXPECT_EQ(GetDelimitedItem(", ", "赤, 青, 黄", 1), "青");
  EXPECT_EQ(GetDelimitedItem(", ", "赤, 青, 黄", 0), "赤");
  EXPECT_EQ(GetDelimitedItem(", ", "赤, 青, 黄", 2), "黄");
  EXPECT_EQ(GetDelimitedItem(", ", "赤, 青, 黄", 5), "");
  EXPECT_EQ(GetDelimitedItem(", ", "", 0), "");
  // An empty separator matches nowhere: the whole text is item 0, and the count below is 1.
  EXPECT_EQ(GetDelimitedItem("", "abc", 0), "abc");
  EXPECT_EQ(CountDelimitedItems(", ", "赤, 青, 黄"), 3);
  EXPECT_EQ(CountDelimitedItems(", ", "  "), 0);
  // The match at offset 0 uses up two characters and leaves "a", hence one separator and two
  // items; overlapping matches would give three.
  EXPECT_EQ(CountDelimitedItems("aa", "aaa"), 2);  // non-overlapping
  EXPECT_EQ(CountDelimitedItems("", "abc"), 1);
  // Only the first separator cuts; a separator that does not occur gives an empty text, not the
  // whole one.
  EXPECT_EQ(TextAfter("=", "key=a=b"), "a=b");
  EXPECT_EQ(TextAfter("#", "key=a=b"), "");
}

TEST(GetTopLevelField, SkipsSeparatorsInsideQuotesBracketsAndBraces) {
  const std::string text = "a,(b,c),\"d,e\",{f,g},h";
  EXPECT_EQ(GetTopLevelField(1, U',', text, 0), "a");
  EXPECT_EQ(GetTopLevelField(1, U',', text, 1), "(b,c)");
  EXPECT_EQ(GetTopLevelField(1, U',', text, 2), "\"d,e\"");
  EXPECT_EQ(GetTopLevelField(1, U',', text, 3), "{f,g}");
  EXPECT_EQ(GetTopLevelField(1, U',', text, 4), "h");
  EXPECT_EQ(GetTopLevelField(1, U',', text, 5), "");
  // Start position 2 skips an opening mark; positions count characters.
  EXPECT_EQ(GetTopLevelField(2, U',', "［甲,乙", 0), "甲");
  EXPECT_EQ(GetTopLevelField(1, U' ', "x (1 2) y", 1), "(1 2)");
  EXPECT_EQ(GetTopLevelField(1, U',', "", 0), "");
  // An empty field, and a close without its open: the separators after it
  // are inside no bracket, yet not at top level either.
  EXPECT_EQ(GetTopLevelField(1, U',', "a,,b", 1), "");
  EXPECT_EQ(GetTopLevelField(1, U',', "a,,b", 2), "b");
  EXPECT_EQ(GetTopLevelField(1, U',', "a),b,c", 0), "a),b,c");
  EXPECT_EQ(GetTopLevelField(1, U',', "a),b,c", 1), "");
  EXPECT_EQ(GetTopLevelField(9, U',', "a,b", 0), "");
  // The field of a text of characters is the part of that text.
  const std::u32string chars = U"{CAL,1+2,3}";
  // Starting at position 2 drops the "{", which would otherwise enclose every comma. The fields
  // are then CAL, 1+2 and 3.
  const std::u32string_view field = TopLevelFieldChars(2, U',', chars, 1);
  EXPECT_EQ(field, U"1+2");
  // The result is a view into chars, not a copy, so chars must outlive it. Field 1 begins at index
  // 5, after "{CAL,".
  EXPECT_EQ(field.data(), chars.data() + 5);
}

TEST(KeyValuePart, TrimsKeyAndValue) {
  EXPECT_EQ(KeyValuePart("  名前 =  たろう  ", true), "名前");
  EXPECT_EQ(KeyValuePart("  名前 =  たろう  ", false), "たろう");
  EXPECT_EQ(KeyValuePart("a=b=c", false), "b=c");
  // Without an "=" both parts are the whole text, and its blanks stay.
  EXPECT_EQ(KeyValuePart(" no equals ", true), " no equals ");
  EXPECT_EQ(KeyValuePart(" no equals ", false), " no equals ");
}

TEST(TrimWideSpaces, OnlyTheAsciiBlankGoes) {
  EXPECT_EQ(TrimWideSpaces("  あ い  "), "あ い");
  // The ideographic space and the tab both survive; only the final ASCII blank is removed.
  EXPECT_EQ(TrimWideSpaces("　あ\t "), "　あ\t");
  EXPECT_EQ(TrimWideSpaces("   "), "");
}

TEST(CommaText, WriterQuotesWhatTheReaderWouldSplit) {
  EXPECT_EQ(MakeCommaText({"a", "b c", "d,e", "say \"hi\"", "", "f\tg"}),
            "a,\"b c\",\"d,e\",\"say \"\"hi\"\"\",,\"f\tg\"");
  // A lone empty field needs the quotes, because an empty text reads back as no fields at all.
  // Beside other fields, an empty one is written as nothing between its commas.
  EXPECT_EQ(MakeCommaText({""}), "\"\"");
  EXPECT_EQ(MakeCommaText({}), "");
  EXPECT_EQ(MakeCommaText({"山田", "小３"}), "山田,小３");
  const std::vector<std::vector<std::string>> roundTrips = {
      {"a", "b c", "d,e", "say \"hi\"", "", "x"}, {"名前", "", ""}, {""}, {"  lead", "trail  "}};
  for (const auto& fields : roundTrips) EXPECT_EQ(SplitCommaText(MakeCommaText(fields)), fields);
}

TEST(CommaText, ReaderSplitsAtBlanksOutsideQuotes) {
  EXPECT_EQ(SplitCommaText("a b,c"), (std::vector<std::string>{"a", "b", "c"}));
  // Blanks around a comma merge with it into one separator, whereas two commas in a row keep an
  // empty field between them.
  EXPECT_EQ(SplitCommaText(" a , b "), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(SplitCommaText("a,,b"), (std::vector<std::string>{"a", "", "b"}));
  EXPECT_EQ(SplitCommaText("a,"), (std::vector<std::string>{"a", ""}));
  EXPECT_EQ(SplitCommaText("\"12, 34\",x"), (std::vector<std::string>{"12, 34", "x"}));
  // A quote that is never closed runs to the end of the text.
  EXPECT_EQ(SplitCommaText("\"open"), (std::vector<std::string>{"open"}));
  EXPECT_TRUE(SplitCommaText("").empty());
}

TEST(ReplaceAll, ReplacesLeftToRightAndNeverRescansTheInsertedText) {
  EXPECT_EQ(pm::ReplaceAll("a b  c", " ", "%20"), "a%20b%20%20c");
  // Each of the three letters doubles, giving six; scanning the inserted text again would never
  // finish.
  EXPECT_EQ(pm::ReplaceAll("aaa", "a", "aa"), "aaaaaa");
  EXPECT_EQ(pm::ReplaceAll("{解説}本文{解説}", "{解説}", ""), "本文");
  EXPECT_EQ(pm::ReplaceAll("same", "", "x"), "same");
  std::string text = "x,y";
  pm::ReplaceAllIn(text, ",", "，");
  EXPECT_EQ(text, "x，y");
}
