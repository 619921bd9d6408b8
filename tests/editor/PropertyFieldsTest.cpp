// The property dialog's field rules apart from the window: the encoders and
// decoders of each field, the names it shows and the record files that
// follow a new key.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <fstream>

#include "editor/PropertyFields.h"

namespace pm {
namespace {

// A size is written only when custom is set, and letters count from 1 for a, so size 30 with
// letter 5 gives "30e". Without custom the size is dropped: letter 2 gives "b", and no letter
// gives a bare "0".
TEST(PropertyFields, SizeAndLetterFields) {
  const struct {
    bool custom;
    int size, digits, letter;
    const char* expected;
  } cases[] = {
      {false, 24, 2, 0, "0"},  {false, 24, 2, 2, "b"},    {true, 30, 2, 0, "30"},   {true, 30, 2, 5, "30e"},
      {false, 400, 3, 4, "d"}, {true, 250, 3, 5, "250e"}, {true, 250, 3, 0, "250"}, {false, 24, 2, 1, "a"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(EncodeSizeAndLetter(c.custom, c.size, c.digits, c.letter), c.expected) << c.expected;
  // Decoding gives the same values back; a single character takes the default size.
  const SizeAndLetter d = DecodeSizeAndLetter("250e", 3, 400);
  EXPECT_TRUE(d.custom);
  EXPECT_EQ(d.size, 250);
  EXPECT_EQ(d.letter, 5);
  const SizeAndLetter s = DecodeSizeAndLetter("d", 3, 400);
  EXPECT_FALSE(s.custom);
  EXPECT_EQ(s.size, 400);
  EXPECT_EQ(s.letter, 4);
  EXPECT_EQ(DecodeSizeAndLetter("0", 2, 24).letter, 0);
  // Two digits fill the width of 2, so 30 is read as a size and replaces the default 24.
  EXPECT_EQ(DecodeSizeAndLetter("30", 2, 24).size, 30);
}

// The field is h, a two-character hint, a letter for the kind (1 is a, 2 is b) and two two-digit
// numbers. Kind 0 ends after the hint, so its m and n are not written. A hint that is no number,
// such as "7x", is written as 00.
TEST(PropertyFields, FrameAndHintField) {
  const struct {
    int kind;
    const char *m, *n, *hint, *expected;
  } cases[] = {
      {1, "3", "5", "0", "h00a0305"},  {1, "3", "5", "-1", "h-1a0305"}, {0, "1", "1", "4", "h04"},
      {2, "1", "3", "-2", "h-2b0103"}, {0, "1", "1", "0", "h00"},       {0, "1", "1", "7x", "h00"},
  };
  for (const auto& c : cases) EXPECT_EQ(EncodeFrameField(c.kind, c.m, c.n, c.hint), c.expected) << c.expected;
  const FrameField a = DecodeFrameField("h-1a0103");
  EXPECT_EQ(a.hint, -1);
  EXPECT_EQ(a.kind, 1);
  EXPECT_EQ(a.m, 1);
  EXPECT_EQ(a.n, 3);
  // A field without the h part is still read, with hint 0.
  const FrameField b = DecodeFrameField("b0204");
  EXPECT_EQ(b.hint, 0);
  EXPECT_EQ(b.kind, 2);
  EXPECT_EQ(b.m, 2);
  EXPECT_EQ(b.n, 4);
  // A bare "0" gives m and n the value 1, not 0.
  const FrameField zero = DecodeFrameField("0");
  EXPECT_EQ(zero.kind, 0);
  EXPECT_EQ(zero.m, 1);
  EXPECT_EQ(zero.n, 1);
  // Decoded and encoded again, a field comes back as it was.
  for (const char* field : {"h-1a0103", "h04", "h12b0299"}) {
    // For "h04" the numbers do not come from the text: m and n are passed on, but kind 0 leaves
    // them out again.
    const FrameField f = DecodeFrameField(field);
    EXPECT_EQ(EncodeFrameField(f.kind, std::to_string(f.m), std::to_string(f.n), std::to_string(f.hint)),
              field);
  }
}

TEST(PropertyFields, OrderAndFormatChanges) {
  // Four values are packed into three digits, so decoding "312" has to bring back all four.
  EXPECT_EQ(EncodeOrderField(2, 1, 1, 1), "312");
  const OrderField o = DecodeOrderField("312");
  EXPECT_EQ(o.count, 2);
  EXPECT_EQ(o.order, 1);
  EXPECT_EQ(o.wrong, 1);
  EXPECT_EQ(o.items, 1);
  // Each flag adds the power of two of its index, and the sum is written in decimal: indexes 2, 5
  // and 6 give 4 + 32 + 64 = 100.
  const bool choiceOrderLower[7] = {false, false, true, false, false, true, true};
  EXPECT_EQ(EncodeFormatChanges(choiceOrderLower), "100");
  const bool none[7] = {};
  EXPECT_EQ(EncodeFormatChanges(none), "0");
}

TEST(PropertyFields, NamesShownAndFuriganaFiles) {
  // The result keeps its closing slash, and a file directly in the root gives an empty string.
  EXPECT_EQ(RelativeTestFolder("/p/テスト", "/p/テスト/国語/漢字.txt"), "国語/");
  EXPECT_EQ(RelativeTestFolder("/p/テスト", "/p/テスト/漢字.txt"), "");
  EXPECT_EQ(RelativeTestFolder("/p/テスト", ""), "");
  EXPECT_EQ(TestNameOfPath("/p/テスト/国語/漢字.txt"), "漢字");
  // Blanks at both ends go before the extension is set.
  EXPECT_EQ(FuriganaFileName(" kanji "), "kanji.fri");
  EXPECT_EQ(FuriganaFileName("sub/a.txt"), "sub/a.fri");
  // An existing fri extension is recognised in any of these letter cases and keeps its spelling.
  // FRIX below is a different extension and is replaced.
  EXPECT_EQ(FuriganaFileName("a.FRI"), "a.FRI");
  EXPECT_EQ(FuriganaFileName("b.Fri "), "b.Fri");
  EXPECT_EQ(FuriganaFileName("c.FRIX"), "c.fri");
  EXPECT_EQ(FuriganaFileName(""), "");
}

TEST(PropertyFields, RecordFilesFollowANewKeyAndTheOldOnesStay) {
  QTemporaryDir dir;
  const std::string root = dir.path().toStdString();
  for (const char* name : {"K_20.txt", "k_a.TXT", "K_b.dat", "X_K.txt"})
    std::ofstream(root + "/" + name) << name;
  // The key matches in either letter case but only at the start of the name, and only for txt
  // files. That leaves K_20.txt and k_a.TXT; the rest of each name, with its extension, is kept.
  const auto copies = CopyRecordFilesToNewKey(root, "K", "N");
  EXPECT_EQ(copies.size(), 2u);
  for (const char* name : {"N_20.txt", "N_a.TXT", "K_20.txt", "k_a.TXT", "K_b.dat", "X_K.txt"})
    EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(root + "/" + name))) << name;
  EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(root + "/N_b.dat")));
  QFile f(QString::fromStdString(root + "/N_20.txt"));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  // Each source file holds its own name, so this content shows which file the copy came from.
  EXPECT_EQ(f.readAll(), QByteArray("K_20.txt"));
}

}  // namespace
}  // namespace pm
