/*
 * Tests the furigana file by adding entries, reading them back and looking words up. Files are
 * written into a temporary folder, then parsed lines, raw bytes or lookup results are compared.
 * Adding takes the word first, while the stored line puts the reading first.
 */
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QTemporaryDir>

#include "editor/marks/FuriganaFile.h"
#include "foundation/datastore/DataFileStore.h"
#include "foundation/platform/Messages.h"
#include "support/TestSupport.h"

namespace pm {
namespace {

class FuriganaFileTest : public ::testing::Test {
 protected:
  void SetUp() override { DataStore().MarkerCheckOff = true; }
  std::string Path(const char* name) { return dir_.filePath(QString::fromUtf8(name)).toStdString(); }
  // gtest builds a new fixture for each test, so the folder starts empty and a name not yet
  // written, such as none.fri, is a missing file.
  QTemporaryDir dir_;
  MessageTestHook boxes_;
};

TEST_F(FuriganaFileTest, AddWritesSortedQuotedLines) {
  const std::string path = Path("test.fri");
  // A missing file is made with the first word.
  EXPECT_EQ(AddFuriganaEntry(path, "東京", "とうきょう"), FuriganaAdd::Written);
  EXPECT_EQ(ReadFuriganaFile(path).size(), 1u);
  EXPECT_EQ(FuriganaLineText(ReadFuriganaFile(path)[0]), "とうきょう,東京");
  // Quotes removed; commas and blanks quoted, so the parts read back whole.
  EXPECT_EQ(AddFuriganaEntry(path, "New York", "\"にゅー\"よーく"), FuriganaAdd::Written);
  EXPECT_EQ(AddFuriganaEntry(path, "a,b", "えー,びー"), FuriganaAdd::Written);
  const std::vector<FuriganaLine> lines = ReadFuriganaFile(path);
  ASSERT_EQ(lines.size(), 3u);
  bool newYork = false, comma = false;
  for (const FuriganaLine& l : lines) {
    // Entries are found by content, so this check does not depend on the sort order; |= keeps a
    // hit from an earlier line.
    newYork |= l.word == "New York" && l.reading == "にゅーよーく";
    comma |= l.word == "a,b" && l.reading == "えー,びー";
  }
  EXPECT_TRUE(newYork);
  EXPECT_TRUE(comma);
  const std::string bytes = test::ReadBytes(path);
  EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
  EXPECT_NE(bytes.find("\"New York\""), std::string::npos);
  // Registering the same reading again writes nothing.
  const QDateTime before = QFileInfo(QString::fromStdString(path)).lastModified();
  EXPECT_EQ(AddFuriganaEntry(path, "東京", "とうきょう"), FuriganaAdd::Unchanged);
  EXPECT_EQ(test::ReadBytes(path), bytes);
  // Equal bytes would also result from rewriting the same content; the unchanged time helps rule
  // that out.
  EXPECT_EQ(QFileInfo(QString::fromStdString(path)).lastModified(), before);
  // Another reading changes the word's line.
  EXPECT_EQ(AddFuriganaEntry(path, "東京", "トウキョウ"), FuriganaAdd::Written);
  EXPECT_EQ(FindFuriganaEntry(path, "東京", "").registered, "トウキョウ");
  // No file named.
  EXPECT_EQ(AddFuriganaEntry("", "x", "y"), FuriganaAdd::Failed);
  EXPECT_TRUE(boxes_.saw("ふりがなを登録できませんでした。"));
}

// The readings lead the lines, and their mixed case matters: a bytewise sort would put "B" and "C"
// before "a" and give b, c, a.
TEST_F(FuriganaFileTest, SortedIgnoringCase) {
  const std::string path = Path("s.fri");
  AddFuriganaEntry(path, "b", "B");
  AddFuriganaEntry(path, "a", "a");
  AddFuriganaEntry(path, "c", "C");
  const std::vector<FuriganaLine> lines = ReadFuriganaFile(path);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].word, "a");
  EXPECT_EQ(lines[1].word, "b");
  EXPECT_EQ(lines[2].word, "c");
}

TEST_F(FuriganaFileTest, ElevenStates) {
  const std::string path = Path("t.fri");
  // The second entry has an empty reading, which the state 4 row needs: the word is found but has
  // nothing to show.
  test::WriteBytes(
      path,
      "\x82\xc6\x82\xa4\x82\xab\x82\xe5\x82\xa4,\x93\x8c\x8b\x9e\r\n,\x8b\xf3\r\n");  // とうきょう,東京 / ,空
  struct Case {
    const char *file, *word, *reading;
    int state;
    const char* symbol;
    bool red;
  };
  // A reading of two quote characters differs from an empty one: for 大阪, which the file lacks,
  // they give states 7 and 8. Red appears only where the reading is empty and the file supplies
  // none, as in states 4, 8 and 10.
  const Case cases[] = {
      {"none.fri", "東京", "とうきょう", 0, "×", false},
      {"t.fri", "大阪", "おおさか", 1, "×", false},
      {"t.fri", "東京", "\"\"", 2, "●", false},
      {"t.fri", "東京", "", 3, "●", false},
      {"t.fri", "空", "", 4, "▲", true},
      {"t.fri", "東京", "とうきょう", 5, "●", false},
      {"t.fri", "東京", "ときょ", 6, "▲", false},
      {"t.fri", "大阪", "\"\"", 7, "×", false},
      {"t.fri", "大阪", "", 8, "×", true},
      {"none.fri", "東京", "\"\"", 9, "×", false},
      {"none.fri", "東京", "", 10, "×", true},
  };
  for (const Case& c : cases) {
    const FuriganaLookup r = FindFuriganaEntry(Path(c.file), c.word, c.reading);
    EXPECT_EQ(r.state, c.state) << c.word << " " << c.reading;
    EXPECT_EQ(r.symbol, c.symbol) << c.state;
    EXPECT_EQ(r.red, c.red) << c.state;
  }
  EXPECT_EQ(FindFuriganaEntry(Path("t.fri"), "東京", "").registered, "とうきょう");
  // An empty path gives the same state as a named file that does not exist.
  EXPECT_EQ(FindFuriganaEntry("", "東京", "").state, 10);
}

}  // namespace
}  // namespace pm
