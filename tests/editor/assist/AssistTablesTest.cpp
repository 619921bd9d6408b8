/*
 * Checks the two tables behind the input assists, one of function marks and one of special
 * calculations. Each test makes its own table and hands an entry, its kind number and three box
 * texts to a builder, which returns the text to insert and stores the trimmed boxes in the entry.
 * Because the builders write to the entry, those tests hold a non-const table and look at Values
 * only after building. The sample functions just read an entry and return its pattern in pieces,
 * with at most one argument underlined.
 */
#include <gtest/gtest.h>

#include "editor/assist/AssistTables.h"

namespace pm {
namespace {

// These values must turn up in the table: 320 as the second default of kind 2, and 《解》 inside the
// help of kind 13. Commands other than the two named get an empty hint.
FuncTableSources Sources() {
  FuncTableSources s;
  s.commandHint = [](const std::string& command) -> std::string {
    if (command == "tbtRND") return "乱数 … 乱数の機能文字を入れます。　【ｷｰﾎﾞｰﾄﾞ】<Alt>+<D>";
    if (command == "tbtKakomiSet") return "囲み記号の設定 … 登録します。";
    return "";
  };
  s.maxPictureWidth = 320;
  s.explanationMark = "《解》";
  return s;
}

TEST(FuncTable, TitlesDefaultsAndHelpFromTheProgram) {
  const std::vector<AssistEntry> table = MakeFuncTable(Sources());
  ASSERT_EQ(table.size(), 27u);
  // The caption part and the key part of the command's hint.
  EXPECT_EQ(table[0].Title, "乱数 {RND}    【ｷｰﾎﾞｰﾄﾞ】<Alt>+<D>");
  // A hint without keys is taken whole.
  EXPECT_EQ(table[24].Title, "囲み記号    囲み記号の設定 … 登録します。");
  EXPECT_EQ(table[2].Defaults[1], "320");
  EXPECT_EQ(table[0].Defaults[2], "1");
  EXPECT_NE(table[13].Help.find("《表示》《解》593年"), std::string::npos);
  EXPECT_NE(table[14].Help.find("《表示》【暗記】聖徳太子"), std::string::npos);
  const int argCounts[27] = {3, 2, 3, 3, 1, 1, 2, 3, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 1, 2, 0, 0, 0};
  for (int k = 0; k < 27; ++k) {
    EXPECT_EQ(table[k].ArgCount, argCounts[k]) << "kind " << k;
    // This answer comes from a separate function that sees only the kind number, so it is held
    // against the same list to keep the two in step.
    EXPECT_EQ(FuncKindHasArguments(k), argCounts[k] > 0) << "kind " << k;
  }
}

TEST(FuncTable, MarksBuiltByOk) {
  std::vector<AssistEntry> table = MakeFuncTable(Sources());
  struct Case {
    int kind;
    const char *a, *b, *c, *want;
  };
  // Empty boxes at the end vanish with their commas, while an empty box before a filled one keeps
  // its comma: "", "2", "" gives {CAL,,2}. Blanks are trimmed first, so "  cat.jpg ", " ", "\t1"
  // gives {PIC,cat.jpg,,1}.
  const Case cases[] = {
      {0, "1", "9", "", "{RND,1,9}"},
      {0, "", "", "", "{RND}"},
      {1, "", "2", "", "{CAL,,2}"},
      {7, "2008/3/12", "", "%age歳おめでとう！", "{誕生日,2008/3/12,,%age歳おめでとう！}"},
      {8, "ベンゼン環.jpg", "25", "", "{ベンゼン環.jpg,25}"},
      {8, "ベンゼン環.jpg", "", "", "{ベンゼン環.jpg}"},
      {2, "  cat.jpg ", " ", "\t1", "{PIC,cat.jpg,,1}"},
      // A disabled box takes part as it stands.
      {22, "yyyy", "", "", "{現在,yyyy}"},
      // Kinds without arguments give their bare mark whatever the boxes hold.
      {9, "引数はありません。", "", "", "{RET}"},
      {10, "", "", "", ";"},
      {15, "", "", "", "[]"},
      {16, "", "", "", "_{}"},
      {20, "", "", "", "{B}{/B}"},
      {25, "", "", "", "定型文"},
      {26, "", "", "", "{WEB}{/WEB}"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(BuildFuncMark(table[c.kind], c.kind, c.a, c.b, c.c), c.want) << "kind " << c.kind;
  // The trimmed boxes are what the kind shows next time.
  const std::array<std::string, 3> remembered{"cat.jpg", "", "1"};
  EXPECT_EQ(table[2].Values, remembered);
  // A kind without arguments remembers nothing.
  EXPECT_EQ(table[9].Values[0], "");
}

TEST(FuncTable, SamplePiecesUnderlineOneArgument) {
  const std::vector<AssistEntry> table = MakeFuncTable(Sources());
  // Puts the whole sample before the bar and the underlined text after it, so nothing after the
  // bar means that no piece is underlined.
  auto joined = [](const std::vector<SamplePiece>& pieces) {
    std::string s, under;
    for (const SamplePiece& p : pieces) {
      s += p.text;
      if (p.underlined) under += p.text;
    }
    return s + "|" + under;
  };
  EXPECT_EQ(joined(FuncSamplePieces(table[0], 3)), "{RND,A,B,C}|C");
  // The picture character has no name, so no comma before its first argument.
  EXPECT_EQ(joined(FuncSamplePieces(table[8], 1)), "{A,B}|A");
  EXPECT_EQ(joined(FuncSamplePieces(table[9], 1)), "{RET}|");
}

TEST(SpecialCalcTable, CallsBuiltByOk) {
  std::vector<AssistEntry> table = MakeSpecialCalcTable();
  ASSERT_EQ(table.size(), 14u);
  struct Case {
    int kind;
    const char *a, *b, *c;
    bool braces;
    const char *want, *bare;
  };
  // Here too an inner gap keeps its comma, as in PRI(10,,3). The bare form has neither arguments
  // nor braces, so {FRA(13/3,2)} goes with FRA().
  const Case cases[] = {
      {0, "13/3", "2", "", true, "{FRA(13/3,2)}", "FRA()"},
      {2, "67.89", "-2", "", false, "ROU(67.89,-2)", "ROU()"},
      {4, "10", "", "3", false, "PRI(10,,3)", "PRI()"},
      {5, "5,12,10,3,8", "x", "y", true, "{MIN(5,12,10,3,8)}", "MIN()"},
      {8, " 12,18,24 ", "", "", false, "GCD(12,18,24)", "GCD()"},
      {1, "", "", "", false, "NUM()", "NUM()"},
      // The operators return themselves alone, braces or not.
      {9, "引数はありません。", "", "", true, "#D", "#D"},
      {13, "", "", "", false, "#K", "#K"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(BuildSpecialCall(table[c.kind], c.kind, c.a, c.b, c.c, c.braces), c.want) << "kind " << c.kind;
    EXPECT_EQ(BareSpecialCall(table[c.kind], c.kind), c.bare);
  }
  // The list functions ignore boxes B and C.
  const std::array<std::string, 3> list{"5,12,10,3,8", "", ""};
  EXPECT_EQ(table[5].Values, list);
  EXPECT_EQ(table[1].Defaults[1], "0");
}

TEST(SpecialCalcTable, SamplePieces) {
  const std::vector<AssistEntry> table = MakeSpecialCalcTable();
  auto text = [](const std::vector<SamplePiece>& pieces) {
    std::string s;
    for (const SamplePiece& p : pieces) s += p.underlined ? "_" + p.text + "_" : p.text;
    return s;
  };
  EXPECT_EQ(text(SpecialSamplePieces(table[0], 2)), "FRA(A,_B_)");
  EXPECT_EQ(text(SpecialSamplePieces(table[9], 1)), "#D");
  EXPECT_EQ(text(SpecialSamplePieces(table[5], 1)), "MIN(_A_)");
}

}  // namespace
}  // namespace pm
