/*
 * Checks the user's lists of fixed phrases and enclosure marks from the entry dialog to the file
 * and the menu. An entry is one string whose two halves are joined by three control characters,
 * \x08 for phrases and \x07 for enclosures. The tests cover turning entries into menu items, the
 * bytes on disk, the checks on typed text and reordering by dragging.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "editor/marks/PhraseLists.h"
#include "foundation/datastore/DataFileStore.h"
#include "foundation/platform/Messages.h"
#include "support/TestSupport.h"

namespace pm {
namespace {

class PhraseListsTest : public ::testing::Test {
 protected:
  void SetUp() override { DataStore().MarkerCheckOff = true; }
  MessageTestHook boxes_;
  std::string Path(const char* name) { return dir_.filePath(QString::fromUtf8(name)).toStdString(); }
  QTemporaryDir dir_;
};

TEST_F(PhraseListsTest, PhraseMenuItemsAndSeparators) {
  const std::vector<std::string> entries = {"見出し\x08\x08\x08本文", "(区切り)", "-\x08\x08\x08x", "のみ"};
  const std::vector<PhraseMenuItem> items = PhraseMenuItems(entries, PhraseListKind::FixedPhrases);
  // Four entries give five items, because a filled list gets a closing separator.
  ASSERT_EQ(items.size(), 5u);
  EXPECT_EQ(items[0].caption, "見出し");
  EXPECT_EQ(items[0].hint, "本文");
  EXPECT_TRUE(items[1].separator);
  // A caption of "-" makes a separator too, and its text "x" is not used.
  EXPECT_TRUE(items[2].separator);
  // A line without the separator is its own caption and inserts nothing else.
  EXPECT_EQ(items[3].caption, "のみ");
  EXPECT_TRUE(items[4].separator);
  // An empty list: no separator before the settings item.
  EXPECT_TRUE(PhraseMenuItems({}, PhraseListKind::FixedPhrases).empty());
  const auto enclosures = PhraseMenuItems({"【\x07\x07\x07】", "(区切り)"}, PhraseListKind::EnclosureMarks);
  EXPECT_EQ(enclosures[0].caption, "【\x07\x07\x07】");
  // An enclosure is not split: the whole entry, control characters included, serves as caption and
  // hint.
  EXPECT_EQ(enclosures[0].hint, enclosures[0].caption);
  EXPECT_TRUE(enclosures[1].separator);
}

TEST_F(PhraseListsTest, FileRoundTripAndMissingFile) {
  const std::string path = Path("ぺるもら定型文.txt");
  // A file that does not exist reads as an empty list.
  EXPECT_TRUE(ReadPhraseList(path).empty());
  ASSERT_TRUE(WritePhraseList(path, {}));
  EXPECT_EQ(test::ReadBytes(path), "");
  ASSERT_TRUE(WritePhraseList(path, {"答\x08\x08\x08[ ]", "(区切り)"}));
  // CP932 with CR LF after each entry.
  EXPECT_EQ(test::ReadBytes(path), "\x93\x9a\x08\x08\x08[ ]\r\n(\x8b\xe6\x90\xd8\x82\xe8)\r\n");
  EXPECT_EQ(ReadPhraseList(path), (std::vector<std::string>{"答\x08\x08\x08[ ]", "(区切り)"}));
}

TEST_F(PhraseListsTest, EntryDialogChecks) {
  struct Case {
    const char *first, *second;
    PhraseListKind kind;
    const char *entry, *message;
    int focus;
  };
  // A half of blanks counts as empty, and a phrase then uses the other half for both. Otherwise
  // blanks are kept, as in " a" and "b ". That literal is split because "\x08b" would read as one
  // longer hex escape. Focus 1 or 2 names the half to correct, 0 none.
  const Case cases[] = {
      {"見出し", "", PhraseListKind::FixedPhrases, "見出し\x08\x08\x08見出し", "", 0},
      {" ", "本文", PhraseListKind::FixedPhrases, "本文\x08\x08\x08本文", "", 0},
      {"", " ", PhraseListKind::FixedPhrases, "", "［項目名］または［内容］を指定して下さい。", 2},
      {" a", "b ", PhraseListKind::FixedPhrases,
       " a\x08\x08\x08"
       "b ",
       "", 0},
      {"", "】", PhraseListKind::EnclosureMarks, "", "［左側］を指定して下さい。", 1},
      {"【", "", PhraseListKind::EnclosureMarks, "", "［右側］を指定して下さい。", 2},
      {"【", "】", PhraseListKind::EnclosureMarks, "【\x07\x07\x07】", "", 0},
  };
  for (const Case& c : cases) {
    const PhraseEntryCheck r = MakePhraseEntry(c.first, c.second, c.kind);
    EXPECT_EQ(r.entry, c.entry) << c.first << "|" << c.second;
    EXPECT_EQ(r.message, c.message) << c.first << "|" << c.second;
    EXPECT_EQ(r.focus, c.focus);
  }
}

TEST_F(PhraseListsTest, DraggedEntries) {
  // Each call goes on from the order the last one left and returns the dragged entry's new index.
  std::vector<std::string> e = {"a", "b", "c", "d"};
  EXPECT_EQ(MoveDraggedEntry(e, 0, 1), 1);  // onto the entry below: after it
  EXPECT_EQ(e, (std::vector<std::string>{"b", "a", "c", "d"}));
  EXPECT_EQ(MoveDraggedEntry(e, 3, 1), 1);  // onto an entry above: before it
  EXPECT_EQ(e, (std::vector<std::string>{"b", "d", "a", "c"}));
  EXPECT_EQ(MoveDraggedEntry(e, 0, -1), 3);  // outside: to the end
  EXPECT_EQ(e, (std::vector<std::string>{"d", "a", "c", "b"}));
}

}  // namespace
}  // namespace pm
