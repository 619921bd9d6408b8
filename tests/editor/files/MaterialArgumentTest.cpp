/*
 * Checks how a material's name is picked out of the text around a position, from the enclosing
 * mark or, with the version flag false, from a line, and where the position is moved.
 */
#include <gtest/gtest.h>

#include "editor/files/MaterialArgument.h"

namespace pm {
namespace {

struct ArgumentCase {
  const char* text;
  const char* at;  // the position is just before this piece of the text
  bool versionAboveZero;
  const char* name;
  int movedTo;  // -1: the position stays
};

TEST(GetMarkArgumentAt, ReadsTheNameAroundThePosition) {
  // movedTo is where the raw argument begins, before blanks and quotes are stripped: in {SND, "a
  // b.wav" ,1} it is 5, just after the comma. In the last case the four lines before "five" take
  // 5+5+7+6 = 23 characters.
  const ArgumentCase cases[] = {
      {"問題{PIC,cat.jpg,80}です", "cat", true, "cat.jpg", 7},
      {"問題{PIC,cat.jpg,80}です", "80", true, "cat.jpg", 7},
      {"{SND, \"a b.wav\" ,1}", "b.", true, "a b.wav", 5},
      {"x{RET}y", "ET", true, "RET", 2},
      {"{ ,x,y}", "y", true, "xy", 1},
      {"{かな}ひらがな", "ひら", true, "", -1},  // the brace to the left closes a mark
      {"abc\r\n{PIC,a.jpg}", "abc", true, "", -1},
      {"a{PIC,\r\nb.jpg}", "b.jpg", true, "", -1},
      {"{PIC,a.jpg", "a.", true, "", -1},
      {"(1)\r\n\"dog.jpg\"\r\n3\r\n4\r\n5", "g.jpg", false, "dog.jpg", 5},
      {"  first.jpg  \r\nsecond", "st", false, "first.jpg", 0},
      {"one\r\ntwo\r\nthree\r\nfour\r\nfive", "ive", false, "five", 23},
  };
  for (const ArgumentCase& c : cases) {
    const QString text = QString::fromUtf8(c.text);
    // Positions count QString characters, not UTF-8 bytes, so 問題 takes up two.
    const int at = static_cast<int>(text.indexOf(QString::fromUtf8(c.at)));
    ASSERT_GE(at, 0) << c.text;
    int pos = at;
    EXPECT_EQ(GetMarkArgumentAt(c.versionAboveZero, text, pos).toStdString(), c.name) << c.text;
    EXPECT_EQ(pos, c.movedTo < 0 ? at : c.movedTo) << c.text;
  }
}

TEST(GetMarkArgumentAt, APositionOutsideTheTextIsKeptInside) {
  int pos = 99;
  EXPECT_EQ(GetMarkArgumentAt(true, QStringLiteral("{RET}"), pos).toStdString(), "");
  pos = -3;
  EXPECT_EQ(GetMarkArgumentAt(false, QStringLiteral("a.wav"), pos).toStdString(), "a.wav");
  EXPECT_EQ(pos, 0);
}

}  // namespace
}  // namespace pm
