/*
 * Checks which mark the caret stands on and what can be read out of it. A table runs texts through
 * FindMarkAtCaret with one user enclosure and one fixed phrase, then hands the result to
 * ReadMarkFields and ReAssistKind. Two further tests look at the split fields and at the forward
 * search for a brace group. Positions count UTF-16 units, so a kana is one.
 */
#include <gtest/gtest.h>

#include "editor/marks/MarkFinder.h"

namespace pm {
namespace {

struct Case {
  const char* text;
  int position;
  int start, length;
  // A built-in bracket's mark leaves out its closer, though length counts it: "{RND,1,10" has 9
  // characters and length 10.
  const char *prefix, *mark;
  int source, kind, assist;
};

TEST(MarkFinder, Table) {
  const std::vector<UserEnclosure> enclosures = {{QStringLiteral("「"), QStringLiteral("」"), 5}};
  const std::vector<UserPhrase> phrases = {{QStringLiteral("答えなさい。"), 0}};
  const Case cases[] = {
      {"x{RND,1,10}y", 4, 1, 10, "", "{RND,1,10", 0, -1, 0},
      {"[cat;dog]", 3, 0, 9, "", "[cat;dog", 0, -1, 10},
      {"H_{2}O", 4, 2, 3, "_", "{2", 0, -1, 16},
      {"11#D2", 2, 2, 2, "", "#D", 0, 9, 101},
      {"11#D2", 3, 2, 2, "", "#D", 0, 9, 101},
      {"11#D2", 4, 0, 0, "", "", 0, -1, 0},  // after the operator: not on it
      {"{CAL,LCM(4,6)}", 9, 8, 5, "LCM", "(4,6", 0, 7, 100},
      // The innermost bracket.
      {"[a {RET}b]", 7, 3, 5, "", "{RET", 0, -1, 9},
      {"[a {RET}b]", 2, 0, 10, "", "[a {RET}b", 0, -1, 15},
      // A user enclosure against a {RET} inside it: the nearer opener wins.
      {"「a{RET}b」", 5, 2, 5, "", "{RET", 0, -1, 9},
      {"「ab{RET}」", 2, 0, 9, "", "「ab{RET}」", 1, -1, 24},
      // A fixed phrase is a group of its own.
      {"問1 答えなさい。", 6, 3, 6, "", "答えなさい。", 2, -1, 25},
      {"{B}Ken{/B}ji", 4, 0, 10, "", "{B}Ken{/B}", 0, -1, 20},
      {"{WEB}ASEAN{/WEB}", 7, 0, 16, "", "{WEB}ASEAN{/WEB}", 0, -1, 26},
      {"{ベンゼン環.jpg,25}", 3, 0, 14, "", "{ベンゼン環.jpg,25", 0, -1, 8},
      {"{}", 1, 0, 2, "", "{", 0, -1, 18},
      {"(2+3)/5", 2, 0, 5, "", "(2+3", 0, -1, 19},
      // Nothing: plain text, a mark that closed before the click, the next line.
      {"plain", 2, 0, 0, "", "", 0, -1, 0},
      {"{RET} x", 6, 0, 0, "", "", 0, -1, 0},
      {"{RE\r\nT}", 6, 0, 0, "", "", 0, -1, 0},
  };
  for (const Case& c : cases) {
    // The finder may move the caret it is given, so it gets a copy.
    int p = c.position;
    const QString text = QString::fromUtf8(c.text);
    const FoundMark f = FindMarkAtCaret(text, p, enclosures, phrases);
    EXPECT_EQ(f.length, c.length) << c.text << " @" << c.position;
    // Length 0 means no mark, so the row's other columns are not compared.
    if (f.length == 0) continue;
    EXPECT_EQ(f.start, c.start) << c.text;
    EXPECT_EQ(f.prefix.toStdString(), c.prefix) << c.text;
    EXPECT_EQ(f.mark.toStdString(), c.mark) << c.text;
    EXPECT_EQ(f.source, c.source) << c.text;
    EXPECT_EQ(f.kind, c.kind) << c.text;
    EXPECT_EQ(ReAssistKind(f, ReadMarkFields(f), QStringLiteral("jpg,bmp")), c.assist) << c.text;
  }
}

TEST(MarkFinder, FieldsOfTheReAssist) {
  int p = 9;
  FoundMark f = FindMarkAtCaret(QStringLiteral("{CAL,LCM(4,6)}"), p);
  EXPECT_EQ(p, 9);
  EXPECT_EQ(ReadMarkFields(f).fields[0], QStringLiteral("4,6"));
  p = 3;
  // Arguments after the head count from index 1, an empty one keeps its place, and a comma inside
  // quotes does not split.
  f = FindMarkAtCaret(QStringLiteral("{誕生日,2008/3/12,,\"a,b\"}"), p);
  const MarkFields fields = ReadMarkFields(f);
  EXPECT_EQ(fields.head, QStringLiteral("{誕生日"));
  EXPECT_EQ(fields.fields[1], QStringLiteral("2008/3/12"));
  EXPECT_EQ(fields.fields[2], QString());
  EXPECT_EQ(fields.fields[3], QStringLiteral("\"a,b\""));
  // A click on a special calculation's name steps into its parentheses.
  p = 5;
  // The "(" is at 8, so the caret moves from 5 to 9, the first place inside.
  f = FindMarkAtCaret(QStringLiteral("{CAL,FRA(13/3,2)}"), p);
  EXPECT_EQ(p, 9);
  EXPECT_EQ(f.kind, 0);
  EXPECT_EQ(f.prefix, QStringLiteral("FRA"));
}

TEST(MarkFinder, ForwardBraceGroup) {
  // The group {x} is passed over; the braces at 5 and 10 give length 6, with {z} kept inside the
  // mark.
  const FoundMark f = FindBraceGroup(QStringLiteral("a{x}b{y{z}}c"), 0, {}, {}, 8);
  EXPECT_EQ(f.start, 5);
  EXPECT_EQ(f.length, 6);
  EXPECT_EQ(f.mark, QStringLiteral("{y{z}"));
  EXPECT_EQ(f.prefix, QStringLiteral("b"));
}

}  // namespace
}  // namespace pm
