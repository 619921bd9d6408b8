// The linked lists: a folder list that never leaves its root, the drive box
// with its extra entry and a drive that is not ready, click toggling and
// the keyboard selection of the file list.
#include <gtest/gtest.h>

#include <QDir>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

#include "foundation/controls/FolderLists.h"
#include "support/TestSupport.h"

namespace pm {
namespace {

// A small folder tree on disk that disappears with the object. "outside" lies beside "data", which
// serves as the root in the tests, so leaving the root would lead to a folder that really exists.
class Tree {
 public:
  Tree() {
    QDir root(dir.path());
    for (const char* f : {"data/曲/春", "data/曲/夏", "data/効果音", "outside"}) root.mkpath(f);
    for (const char* f : {"data/曲/a.wav", "data/曲/b.wav", "data/曲/c.mp3", "data/曲/memo.txt"})
      test::WriteBytes(Path(f), "x");
  }
  std::string Path(const std::string& rel = {}) const {
    // Cleaning removes doubled and trailing slashes, so the result can be compared as text with
    // the paths the lists report; Path() gives the temporary folder without a slash at its end.
    return QDir::cleanPath(dir.path() + "/" + QString::fromStdString(rel)).toStdString();
  }
  QTemporaryDir dir;
};

// Each row is tested twice, by the list's own IsInRoot and by a plain comparison of the path's
// beginning, so an error in IsInRoot alone cannot hide a stray entry. An empty list passes.
bool AllInside(const DirectoryListBox& list, const std::string& root) {
  for (int i = 0; i < list.count(); ++i)
    if (!list.IsInRoot(list.FolderPathAt(i)) || list.FolderPathAt(i).rfind(root, 0) != 0) return false;
  return true;
}

TEST(FolderLists, FolderListNeverLeavesItsRoot) {
  Tree t;
  DirectoryListBox list;
  FileListBox files;
  QLabel label;
  list.MyFileList = &files;
  list.MyDirLabel = &label;
  list.ClickMode = DirectoryListBox::cmDblClick;
  list.resize(300, 300);
  list.show();
  list.SetRootDirectory(t.Path("data"));
  EXPECT_EQ(list.FolderPathAt(0), t.Path("data"));
  EXPECT_TRUE(AllInside(list, t.Path("data")));
  list.setFocus();
  // The list already stands at its root, so even the first Left has nowhere to go.
  for (int i = 0; i < 5; ++i) {
    QTest::keyClick(&list, Qt::Key_Left);
    EXPECT_TRUE(AllInside(list, t.Path("data")));
  }
  // Into "曲", then double clicks on the current folder go up, never above.
  list.SetDirectory(t.Path("data/曲"));
  EXPECT_EQ(list.Directory(), t.Path("data/曲"));
  // From data/曲 one double click reaches the root; the other three must leave it there. The row is
  // looked up in each pass because it depends on the folder then shown.
  for (int i = 0; i < 4; ++i) {
    const int current = list.IndexOfFolder(list.Directory());
    ASSERT_GE(current, 0);
    const QRect r = list.visualItemRect(list.item(current));
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, r.center());
    EXPECT_TRUE(AllInside(list, t.Path("data")));
  }
  EXPECT_EQ(list.Directory(), t.Path("data"));
  // A folder outside is never taken.
  list.SetDirectory(t.Path("outside"));
  EXPECT_EQ(list.Directory(), t.Path("data"));
}

TEST(FolderLists, RootTestComparesWholeComponents) {
  Tree t;
  QDir(t.dir.path()).mkpath("data2");
  DirectoryListBox list;
  list.SetRootDirectory(t.Path("data"));
  EXPECT_TRUE(list.IsInRoot(t.Path("data/曲")));
  EXPECT_TRUE(list.IsInRoot(t.Path("data")));
  EXPECT_FALSE(list.IsInRoot(t.Path("data2")));         // the root's text is a prefix only
  EXPECT_FALSE(list.IsInRoot(t.Path("outside/data")));  // the root's name elsewhere in the path
  // Begins with the root's full text and a slash, and turns out to be outside only once the ".."
  // is resolved.
  EXPECT_FALSE(list.IsInRoot(t.Path("data") + "/../outside"));
  EXPECT_EQ(list.ParentInRoot(t.Path("data/曲/春")), t.Path("data/曲"));
  // The root counts as its own parent, so going up stops there without a special case in the
  // caller.
  EXPECT_EQ(list.ParentInRoot(t.Path("data")), t.Path("data"));
}

TEST(FolderLists, OpenFolderShowsFilesOrNotReady) {
  Tree t;
  DirectoryListBox list;
  FileListBox files;
  QLabel label;
  label.resize(600, 20);
  files.Extensions = "wav,mp3";
  list.MyFileList = &files;
  list.MyDirLabel = &label;
  list.SetRootDirectory(t.Path("data"));
  list.OpenFolder(t.Path("data/曲"), true);
  // Four files are in the folder, but memo.txt does not match the extensions.
  ASSERT_EQ(files.count(), 3);
  EXPECT_EQ(files.item(0)->text(), QStringLiteral("a.wav"));
  EXPECT_GT(files.HorizontalExtent(), 20);
  EXPECT_EQ(list.CurrentFolder, t.Path("data/曲"));
  // A folder that cannot be opened empties both lists, so the rows of the previous folder do not
  // stay beside the notice.
  list.OpenFolder(t.Path("missing"), true);
  EXPECT_EQ(label.text(), QStringLiteral("準備ができていません。"));
  EXPECT_EQ(files.count(), 0);
  EXPECT_EQ(list.count(), 0);
}

TEST(FolderLists, DriveBoxExtraEntryAndANotReadyDrive) {
  Tree t;
  DriveComboBox drives;
  DirectoryListBox list;
  QLabel label;
  list.MyDirLabel = &label;
  drives.DirList = &list;
  // Stands in for the real drive test: only "outside" counts as ready, and "cdrom" is never
  // created.
  drives.DriveReady = [&](const std::string& d) { return d == t.Path("outside"); };
  drives.SetDrives({t.Path("outside"), t.Path("cdrom")});
  drives.SetSpecialEntry("ぺるもらフォルダ", t.Path("data"));
  ASSERT_EQ(drives.count(), 3);
  EXPECT_EQ(drives.itemText(2), QStringLiteral("ぺるもらフォルダ"));
  // A path below the extra entry's folder belongs to that entry, which comes after the two drives
  // at index 2.
  EXPECT_EQ(drives.DriveComboIndexOf(t.Path("data/曲")), 2);
  EXPECT_EQ(drives.DriveComboIndexOf(t.Path("outside")), 0);
  drives.ChooseEntry(2);
  EXPECT_EQ(list.RootDirectory(), t.Path("data"));
  EXPECT_EQ(list.FolderPathAt(0), t.Path("data"));
  // A drive that is not ready: the label says so and the entry goes back.
  drives.ChooseEntry(1);
  EXPECT_EQ(label.text(), QStringLiteral("準備ができていません。"));
  EXPECT_EQ(drives.currentIndex(), 2);
}

TEST(FolderLists, DriveBoxAsksForThePassword) {
  DriveComboBox drives;
  drives.SetDrives({"/"});
  drives.MyCheckChangePW = true;
  int asked = 0;
  // Always refuses. The key and the direct call must each ask, giving two, so an earlier answer is
  // not remembered.
  drives.ConfirmPassword = [&] {
    ++asked;
    return false;
  };
  drives.show();
  QTest::keyClick(&drives, Qt::Key_Right);
  drives.showPopup();
  EXPECT_EQ(asked, 2);
}

TEST(FolderLists, ClickTogglesItems) {
  KeyListBox multi;
  multi.addItems({"a", "b", "c", "d"});
  // In this mode a plain click normally replaces the selection. With MySelectOK it toggles, so
  // three clicks select three rows and a second click on row 1 leaves two.
  multi.setSelectionMode(QAbstractItemView::ExtendedSelection);
  multi.MySelectOK = true;
  multi.resize(200, 200);
  multi.show();
  auto click = [&](QListWidget& l, int row) {
    QTest::mouseClick(l.viewport(), Qt::LeftButton, {}, l.visualItemRect(l.item(row)).center());
  };
  for (int r : {0, 1, 2}) click(multi, r);
  EXPECT_EQ(multi.selectedItems().size(), 3);
  click(multi, 1);
  EXPECT_EQ(multi.selectedItems().size(), 2);
  EXPECT_FALSE(multi.item(1)->isSelected());

  FileListBox single;
  single.addItems({"a.wav", "b.wav"});
  single.setSelectionMode(QAbstractItemView::SingleSelection);
  single.MySelectOK = true;
  single.resize(200, 200);
  single.show();
  click(single, 1);
  EXPECT_TRUE(single.item(1)->isSelected());
  click(single, 1);  // the selected file clicked again: nothing selected
  EXPECT_TRUE(single.selectedItems().isEmpty());
}

TEST(FolderLists, HandleSelectKeyTable) {
  FileListBox list;
  list.addItems({"0", "1", "2", "3", "4"});
  list.setSelectionMode(QAbstractItemView::ExtendedSelection);
  list.MySelectOK = true;
  list.show();
  list.setFocus();
  list.activateWindow();
  QTest::qWaitFor([&] { return list.hasFocus(); });
  if (!list.hasFocus()) GTEST_SKIP() << "no focus on this platform";
  // Moves the focus without selecting, so the first Space in the table starts from an empty
  // selection.
  list.setCurrentRow(1, QItemSelectionModel::NoUpdate);
  auto selected = [&] {
    std::string s;
    for (int i = 0; i < list.count(); ++i) s += list.item(i)->isSelected() ? '1' : '0';
    return s;
  };
  // Steps build on one another: each starts from the state the previous one left. The text has a 1
  // for each selected row, and focus is the expected current row.
  struct Step {
    int key;
    Qt::KeyboardModifiers mods;
    const char* after;
    int focus;
  } steps[] = {
      {Qt::Key_Space, {}, "01000", 1},              // toggles the focused item
      {Qt::Key_Right, {}, "01000", 1},              // selects it (already)
      {Qt::Key_Down, {}, "01000", 2},               // moves the focus only
      {Qt::Key_Right, {}, "01100", 2},              // selects the focused item
      {Qt::Key_Left, {}, "01000", 2},               // deselects it
      {Qt::Key_Shift, {}, "01000", 2},              // anchor 2, states noted
      {Qt::Key_Up, Qt::ShiftModifier, "00000", 1},  // above the anchor: the anchor's state
      {Qt::Key_Up, Qt::ShiftModifier, "00000", 0},
      {Qt::Key_Up, Qt::ShiftModifier, "00000", 0},  // the first item: no move
      {Qt::Key_Return, {}, "10000", 0},
  };
  for (const auto& s : steps) {
    EXPECT_TRUE(list.HandleSelectKey(s.key, s.mods));
    EXPECT_EQ(selected(), s.after) << s.key;
    EXPECT_EQ(list.currentRow(), s.focus) << s.key;
  }
  // A key outside the table is reported as not handled, so the caller can pass it on.
  EXPECT_FALSE(list.HandleSelectKey(Qt::Key_A, {}));
}

TEST(FolderLists, PartsAndExtent) {
  EXPECT_EQ(CountPathParts('/', "  "), 0);
  EXPECT_EQ(CountPathParts('/', "a"), 1);
  EXPECT_EQ(CountPathParts('/', "a/b/c"), 3);
  // levels 1: round(1.5) = 2 (to even); levels 3: round(2.5) = 2; levels 2: 2.
  EXPECT_EQ(FolderListExtent(10, 1, 100), 10 * 2 + 100 + 25);
  EXPECT_EQ(FolderListExtent(10, 3, 100), 10 * 2 + 100 + 25);
  // Five levels: 5 / 2 + 1 = 3.5 rounds to 4, giving 40 + 100 + 25 = 165, against 145 for both
  // calls above.
  EXPECT_EQ(FolderListExtent(10, 5, 100), 10 * 4 + 100 + 25);
}

}  // namespace
}  // namespace pm
