/*
 * Checks how a selection is wrapped in a pair of marks, or has that pair taken off again, by
 * running one table of cases through EncloseSelection. Each row gives the input, the options, and
 * the text and selection expected back. A second test calls EnclosureBalance directly on texts
 * that begin and end with marks.
 */
#include <gtest/gtest.h>

#include "editor/marks/EncloseSelection.h"

namespace pm {
namespace {

struct Case {
  const char* name;
  const char* selection;
  const char* left;
  const char* right;
  // Shift reverses the split setting for plain text: "cat dog" is split with shift or split alone,
  // but not with both. On text already enclosed, shift adds another pair instead of removing the
  // one there.
  bool shift, caretIn, halfWidth, split;
  const char* text;
  // Offsets count QString's UTF-16 units, not UTF-8 bytes, so the caret inside "【】" is at 1. A
  // removal selects the bare text; a wrap leaves only a caret.
  int selStart, selLength;
};

TEST(EncloseSelection, Table) {
  const Case cases[] = {
      {"split answer", "cat dog", "[", "]", false, false, false, true, "[cat] [dog]", 11, 0},
      {"answer removed", "[cat] [dog]", "[", "]", false, false, false, true, "cat dog", 0, 7},
      {"no split without option", "cat dog", "[", "]", false, false, false, false, "[cat dog]", 9, 0},
      {"shift inverts split (on)", "cat dog", "[", "]", true, false, false, false, "[cat] [dog]", 11, 0},
      {"shift inverts split (off)", "cat dog", "[", "]", true, false, false, true, "[cat dog]", 9, 0},
      {"shift wraps an answer", "[a]", "[", "]", true, false, false, false, "[[a]]", 5, 0},
      {"split outside brackets", "x (a b) y", "[", "]", false, false, false, true, "[x] [(a b)] [y]", 15, 0},
      {"split symbols", "a,b.c", "[", "]", false, false, false, true, "[a],[b].[c]", 11, 0},
      {"half-width symbols", "a，b；c", "[", "]", false, false, true, false, "[a,b;c]", 7, 0},
      {"half-width then split", "a，b", "[", "]", false, false, true, true, "[a],[b]", 7, 0},
      {"pair removed", "{B}abc{/B}", "{B}", "{/B}", false, false, false, false, "abc", 0, 3},
      {"pair wrapped with shift", "{B}abc{/B}", "{B}", "{/B}", true, false, false, false, "{B}{B}abc{/B}{/B}",
       17, 0},
      {"balance below zero", "{a}{b}", "{", "}", false, false, false, false, "{{a}{b}}", 8, 0},
      {"nested kept", "{a{b}}", "{", "}", false, false, false, false, "a{b}", 0, 4},
      {"empty, caret in", "", "[", "]", false, true, false, false, "[]", 1, 0},
      {"empty, caret behind", "", "[", "]", false, false, false, false, "[]", 2, 0},
      {"empty web, caret in", "", "{WEB}", "{/WEB}", false, true, false, false, "{WEB}{/WEB}", 5, 0},
      {"double-width right mark", "", "【", "】", false, true, false, false, "【】", 1, 0},
  };
  for (const Case& c : cases) {
    EncloseOptions o;
    o.shift = c.shift;
    o.caretIn = c.caretIn;
    o.halfWidth = c.halfWidth;
    o.split = c.split;
    const EncloseResult r = EncloseSelection(QString::fromUtf8(c.selection), QString::fromUtf8(c.left),
                                             QString::fromUtf8(c.right), o);
    EXPECT_EQ(r.text.toStdString(), c.text) << c.name;
    EXPECT_EQ(r.selStart, c.selStart) << c.name;
    EXPECT_EQ(r.selLength, c.selLength) << c.name;
  }
}

TEST(EncloseSelection, Balance) {
  EXPECT_EQ(EnclosureBalance("{B}abc{/B}", "{B}", "{/B}"), 0);
  // Between the outer characters stands "a}{b": the count falls to -1 and returns to 0, yet -1 is
  // reported, so a later opening mark does not cancel the dip.
  EXPECT_EQ(EnclosureBalance("{a}{b}", "{", "}"), -1);
  // The first and last characters are not counted.
  EXPECT_EQ(EnclosureBalance("{{a}", "{", "}"), 1);
  EXPECT_EQ(EnclosureBalance("{a}}", "{", "}"), -1);
}

}  // namespace
}  // namespace pm
