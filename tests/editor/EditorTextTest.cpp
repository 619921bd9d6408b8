// The editor's small routines: shortcut texts, file-name repairs,
// program-relative paths, captions, the status line and the tab order.
#include <gtest/gtest.h>

#include "editor/EditorText.h"

namespace pm {
namespace {

// Shift is written before Ctrl whatever the order given, Return is written as Enter, and an empty
// shortcut gives an empty text.
TEST(EditorText, ShortCutKeyTextWritesEachPartInBrackets) {
  const struct {
    const char* shortcut;
    const char* expected;
  } cases[] = {
      {"Ctrl+N", "<Ctrl>+<N>"},
      {"Ctrl+Shift+S", "<Shift>+<Ctrl>+<S>"},
      {"F4", "<F4>"},
      {"Alt+Del", "<Alt>+<Del>"},
      {"Ctrl+Return", "<Ctrl>+<Enter>"},
      {"Shift+F4", "<Shift>+<F4>"},
      {"", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ShortCutKeyText(QKeySequence::fromString(QString::fromUtf8(c.shortcut))).toStdString(),
              c.expected)
        << c.shortcut;
  // More than three parts: the rest stays inside the third.
  EXPECT_EQ(ShortCutKeyText(QKeySequence::fromString(QStringLiteral("Ctrl+Alt+Shift+X"))).toStdString(),
            "<Shift>+<Ctrl>+<Alt+X>");
}

// The type number counts from 1: 1 takes the first extension, 2 the second, and 3 leaves the name
// alone. A name without an extension gets one added, and an empty name stays empty.
TEST(EditorText, SaveDialogTypeChangesTheExtension) {
  EXPECT_EQ(NameForFileType("a.bmp", 2, ".bmp", ".jpg"), "a.jpg");
  EXPECT_EQ(NameForFileType("a.jpg", 1, ".bmp", ".jpg"), "a.bmp");
  EXPECT_EQ(NameForFileType("dir/song", 2, ".mp3", ".wav"), "dir/song.wav");
  EXPECT_EQ(NameForFileType("a.bmp", 3, ".bmp", ".jpg"), "a.bmp");
  EXPECT_EQ(NameForFileType("", 1, ".bmp", ".jpg"), "");
}

// Letter case does not matter, and a dot in a folder name does not count as the file's own.
// "picpng" stays because png is in neither list; "a/bmp" and "mp3" stay because nothing would be
// left before the dot.
TEST(EditorText, RestoreExtensionDotOnlyForKnownExtensionsWithoutADot) {
  const struct {
    const char* name;
    const char* expected;
  } cases[] = {
      {"picjpg", "pic.jpg"},   {"pic.jpg", "pic.jpg"}, {"picpng", "picpng"},
      {"SongWAV", "Song.wav"}, {"a/bmp", "a/bmp"},     {"dir.x/catmp3", "dir.x/cat.mp3"},
      {"mp3", "mp3"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(RestoreExtensionDot(c.name, "jpg,bmp", "mp3,wav"), c.expected) << c.name;
  EXPECT_EQ(RemoveAmpersands(QStringLiteral("開く (&O)")), QStringLiteral("開く (O)"));
}

// True makes a path relative to the program folder, climbing with ".." when the file lies outside;
// false makes it absolute again, turning backslashes into slashes and leaving a path that is
// already absolute.
TEST(EditorText, ConvertProgramRelativePathBothWays) {
  const std::string program = "/opt/ぺるもら";
  EXPECT_EQ(ConvertProgramRelativePath(program, "/opt/ぺるもら/テスト/a.txt", true), "テスト/a.txt");
  EXPECT_EQ(ConvertProgramRelativePath(program, "/opt/other/b.txt", true), "../other/b.txt");
  EXPECT_EQ(ConvertProgramRelativePath(program, "テスト/a.txt", false), "/opt/ぺるもら/テスト/a.txt");
  EXPECT_EQ(ConvertProgramRelativePath(program, "テスト\\サブ\\a.txt", false),
            "/opt/ぺるもら/テスト/サブ/a.txt");
  EXPECT_EQ(ConvertProgramRelativePath(program, "/elsewhere/c.txt", false), "/elsewhere/c.txt");
}

TEST(EditorText, Captions) {
  EXPECT_EQ(EditorCaption(false, 2, {}).toStdString(), "生徒用編集モード ～ （ちょい置き-2） ");
  EXPECT_EQ(EditorCaption(true, 0, {}).toStdString(), "先生用編集モード");
  EXPECT_EQ(EditorCaption(true, 0, QStringLiteral("テスト/a.txt")).toStdString(),
            "先生用編集モード ～ テスト/a.txt");
  EXPECT_EQ(EditorCaption(false, 3, QStringLiteral("ちょい置き/b.txt")).toStdString(),
            "生徒用編集モード ～ （ちょい置き-3） ちょい置き/b.txt");
  // The last character is either the star or a blank, so a caption keeps its length when the page
  // changes.
  EXPECT_EQ(TabCaption(RefPageCaption(1), true).toStdString(), " ちょい置き-1*");
  EXPECT_EQ(TabCaption(RefPageCaption(1), false).toStdString(), " ちょい置き-1 ");
}

// The facts carry over from step to step, so each check also depends on the fields set earlier.
TEST(EditorText, StatusTexts) {
  StatusFacts f;
  f.version = 0;
  f.counted = true;
  f.line = 18;
  f.column = 2;
  f.question = 4;
  f.role = 2;
  EXPECT_EQ(StatusText(f).toStdString(), "変更なし：　18行 2列　問題（4）:画像");
  f.version = 2;
  f.changed = true;
  f.undoIndex = QStringLiteral("3");
  // The role is still 2 but is no longer shown with version 2; the undo index follows the word for
  // a changed text.
  EXPECT_EQ(StatusText(f).toStdString(), "変更あり3：　18行 2列　問題（4）");
  f.counted = false;
  f.readOnly = true;
  // Read-only wins over changed, which is still set, and an uncounted line shows as empty in place
  // of its question.
  EXPECT_EQ(StatusText(f).toStdString(), "編集不可：　18行 2列　空行");
  f.readOnly = false;
  f.testPage = false;
  // Off the test page the undo index 3 is left out.
  EXPECT_EQ(StatusPrefix(f).toStdString(), "変更あり");
}

// Index 0 is the test page, and -1 means that no move is possible.
TEST(EditorText, TabOrderRules) {
  EXPECT_EQ(NewPageIndex(0), 1);  // a page opened from the test page goes first
  EXPECT_EQ(NewPageIndex(3), 4);
  EXPECT_EQ(MoveLeftIndex(1, 4), -1);  // the test page stays first
  EXPECT_EQ(MoveLeftIndex(0, 4), -1);
  EXPECT_EQ(MoveLeftIndex(3, 4), 2);
  EXPECT_EQ(MoveRightIndex(3, 4), -1);  // the last tab
  EXPECT_EQ(MoveRightIndex(0, 4), -1);
  EXPECT_EQ(MoveRightIndex(1, 4), 2);
  // The second number is the count of tabs left after closing, the test page included.
  EXPECT_EQ(ActiveIndexAfterClose(1, 3), 1);  // the next tab takes the place
  EXPECT_EQ(ActiveIndexAfterClose(3, 3), 2);  // past the end: wraps to the test tab, then the last page
  EXPECT_EQ(ActiveIndexAfterClose(1, 1), 0);  // the last page closed: the test page
  // Neighbours wrap at both ends: back from 0 of 3 gives 2, and forward from 2 gives 0.
  EXPECT_EQ(NeighbourPageIndex(0, 3, false), 2);
  EXPECT_EQ(NeighbourPageIndex(2, 3, true), 0);
  EXPECT_TRUE(CanDockAt(10, 24));
  EXPECT_FALSE(CanDockAt(200, 24));
}

}  // namespace
}  // namespace pm
