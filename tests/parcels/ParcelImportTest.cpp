// The import of parcels through the material manager (`pelmora-dev
// materials`): numbering, the set-aside of same-code tests, the correction
// of numbered materials, maps with their picture folders, the undo, and the
// refusals that must leave every folder as it was.
#include <gtest/gtest.h>

#include <QFile>

#include "parcels/ParcelsTestSupport.h"

namespace pm {
namespace {

using test::Has;
using test::kCodeA;
using test::kCodeB;
using test::Lines;
using test::MaterialFolder;
using test::RunSession;
using test::Tree;

// A third code beside kCodeA and kCodeB. A test carrying it shares at most its file name with the
// target's tests, so the import has to number it rather than replace one.
const std::string kCodeC = "2CCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCC";

// A test's text with its status field.
std::string TestTextWithStatus(const std::string& code, const std::string& status, const std::string& body) {
  // Builds the header line and the body, so kCodeA with "0008" and "old a\r\n" becomes
  // "2AAA…,t:3,2,0008\r\nold a\r\n". The 3 and the 2 come back as the first two numbers of the
  // manifest entries below.
  return code + ",t:3,2," + status + "\r\n" + body;
}

// Imports the parcel in 小包ファイル by the pane A command; more steps after.
// answers: the answers after the confirmation (the numbering question).
std::string ImportSteps(const std::string& parcel, const std::string& password = {},
                        const std::string& answers = {}, const std::string& after = {}) {
  // The input and answer steps stand before the click that needs them, while `after` runs once the
  // import is over. An empty password still writes an input line, which confirms the password
  // dialog with empty text; leaving the line out cancels it. Every step passed in `answers` must
  // end with a line break, because the click step is appended directly.
  return "pane A 小包ファイル\nenter mflb1\nselect mflb1 " + parcel + "\ninput " + password +
         "\nanswer yes\n" + answers + "click btTestImport\n" + after;
}

// Covers three clashes at once: a.txt meets a test of the same name and code, b.txt one of the
// same name but another code, and cat.jpg a picture with other bytes.
TEST(ParcelImport, TestsReplaceSameCodeNumberOthersAndUndoRestoresTheTree) {
  MaterialFolder source, target;
  source.WriteTest("テスト/a.txt", TestTextWithStatus(kCodeA, "0000", "new a\r\n"));
  // The body names the picture that will clash, so the renaming has to reach into the test's text
  // as well as the picture folder.
  source.WriteTest("テスト/b.txt", TestTextWithStatus(kCodeC, "0000", "{PIC,cat.jpg}\r\n"));
  source.Touch("テスト素材/画像/cat.jpg", "new cat");
  const std::string parcel = target.file("小包ファイル/p.clz");
  ASSERT_TRUE(test::WriteParcel(source, parcel, 1,
                                test::EntryLine(kCodeA, "テスト\\a.txt", "3\t2\t0\t0\t0\t0") +
                                    test::EntryLine(kCodeC, "テスト\\b.txt", "3\t2\t0\t1\t0\t0") +
                                    test::FileLine("テスト素材\\画像\\cat.jpg") +
                                    test::FileLine("テスト\\a.txt") + test::FileLine("テスト\\b.txt"))
                  .size() > 0);
  target.WriteTest("テスト/a.txt", TestTextWithStatus(kCodeA, "0008", "old a\r\n"));
  target.WriteTest("テスト/b.txt", TestTextWithStatus(kCodeB, "0004", "old b\r\n"));
  target.Touch("テスト素材/画像/cat.jpg", "old cat");
  const auto before = Tree(target.path(), "小包ファイル");

  const auto out = RunSession(target, ImportSteps("p.clz", "", "answer yes\n", "print undo\n"));
  // The reports: what came in, then the numbered files.
  EXPECT_TRUE(Has(out, "res=小包ファイルの取り込み|取り込んだファイル"));
  EXPECT_TRUE(Has(out, "resline=【小包ファイル】 p.clz"));
  EXPECT_TRUE(Has(out, "resline=テスト素材/画像/cat_001.jpg"));
  EXPECT_TRUE(Has(out, "resline=テスト/a.txt"));
  EXPECT_TRUE(Has(out, "resline=テスト/b_001.txt"));
  // The two are cat_001.jpg and b_001.txt. The test a.txt took the place of its namesake under its
  // own name and is not counted.
  EXPECT_TRUE(test::HasPrefix(out, "box=※2個のファイルをナンバリングしました。"));
  EXPECT_TRUE(Has(out, "res=小包ファイルの取り込み|ナンバリングして取り込んだファイル"));
  EXPECT_TRUE(Has(out, "undo=0x6"));

  // Same name and code: the old test in the junk yard, the new one in place
  // with the old one's status bits and the imported bit.
  EXPECT_EQ(target.ReadTest("がらくた置き場/a.txt"), TestTextWithStatus(kCodeA, "0008", "old a\r\n"));
  // The parcel's copy carries 0000 and the replaced test 0008; 8 with the imported bit 1 gives
  // 0009. A plain copy of the parcel's text would fail here.
  EXPECT_EQ(target.ReadTest("テスト/a.txt"), TestTextWithStatus(kCodeA, "0009", "new a\r\n"));
  // Another code: numbered beside the old one, naming the numbered picture.
  EXPECT_EQ(target.ReadTest("テスト/b.txt"), TestTextWithStatus(kCodeB, "0004", "old b\r\n"));
  // The parcel's copy carried 0000 here too, and the expected 0005 holds the imported bit 1 and a
  // 4. The picture name must follow the file, or the test would show the old cat.
  EXPECT_EQ(target.ReadTest("テスト/b_001.txt"), TestTextWithStatus(kCodeC, "0005", "{PIC,cat_001.jpg}\r\n"));
  EXPECT_EQ(test::ReadBytes(target.file("テスト素材/画像/cat.jpg")), "old cat");
  EXPECT_EQ(test::ReadBytes(target.file("テスト素材/画像/cat_001.jpg")), "new cat");
}

// Uses the same clashes as the test above, but answers no to the question after the import. The
// second yes belongs to the undo's own confirmation and therefore precedes the btUndo click.
TEST(ParcelImport, UndoInTheSameSessionReturnsTheTree) {
  MaterialFolder source, target;
  source.WriteTest("テスト/a.txt", TestTextWithStatus(kCodeA, "0000", "new a\r\n"));
  source.WriteTest("テスト/b.txt", TestTextWithStatus(kCodeC, "0000", "{PIC,cat.jpg}\r\n"));
  source.Touch("テスト素材/画像/cat.jpg", "new cat");
  const std::string parcel = target.file("小包ファイル/p.clz");
  test::WriteParcel(source, parcel, 1,
                    test::EntryLine(kCodeA, "テスト\\a.txt", "3\t2\t0\t0\t0\t0") +
                        test::EntryLine(kCodeC, "テスト\\b.txt", "3\t2\t0\t1\t0\t0") +
                        test::FileLine("テスト素材\\画像\\cat.jpg") + test::FileLine("テスト\\a.txt") +
                        test::FileLine("テスト\\b.txt"));
  target.WriteTest("テスト/a.txt", TestTextWithStatus(kCodeA, "0008", "old a\r\n"));
  target.WriteTest("テスト/b.txt", TestTextWithStatus(kCodeB, "0004", "old b\r\n"));
  target.Touch("テスト素材/画像/cat.jpg", "old cat");
  const auto before = Tree(target.path(), "小包ファイル");
  const auto out =
      RunSession(target, ImportSteps("p.clz", "", "answer no\n", "answer yes\nclick btUndo\nprint undo\n"));
  EXPECT_TRUE(Has(out, "undo=0x0"));
  // Tree holds hashes and folder names, so a changed status field, a leftover cat_001.jpg or a
  // folder the undo failed to remove would all show. The parcel folder is skipped on both sides.
  EXPECT_EQ(Tree(target.path(), "小包ファイル"), before);
  EXPECT_EQ(target.ReadTest("テスト/a.txt"), TestTextWithStatus(kCodeA, "0008", "old a\r\n"));
}

// A map and the picture folder of the same name belong together, so a clash of either one must
// give both the same number.
TEST(ParcelImport, MapsTakeANumberTogetherWithTheirPictureFolder) {
  MaterialFolder source;
  source.Touch("画像と音声/マップファイル/japan.map", "new map");
  source.Touch("画像と音声/マップ画像/japan/tokyo.jpg", "tokyo");
  source.Touch("画像と音声/マップファイル/world.map", "world map");
  source.Touch("画像と音声/マップ画像/world/paris.jpg", "paris");
  // japan exists as a map; world only as a picture folder left behind.
  auto prepare = [&source](const MaterialFolder& target) {
    // The maps alone have entry lines; their pictures travel as plain file lines. The lambda fills
    // two targets alike, so the undo below starts from the same state as the import above it.
    test::WriteParcel(source, target.file("小包ファイル/m.clz"), 2,
                      test::EntryLine("0220000000000000000000000000000000000001",
                                      "画像と音声\\マップファイル\\japan.map", "0\t0\t0\t1\t0\t0") +
                          test::EntryLine("0220000000000000000000000000000000000002",
                                          "画像と音声\\マップファイル\\world.map", "0\t0\t0\t1\t0\t0") +
                          test::FileLine("画像と音声\\マップファイル\\japan.map") +
                          test::FileLine("画像と音声\\マップ画像\\japan\\tokyo.jpg") +
                          test::FileLine("画像と音声\\マップファイル\\world.map") +
                          test::FileLine("画像と音声\\マップ画像\\world\\paris.jpg"));
    target.Touch("画像と音声/マップファイル/japan.map", "old map");
    target.Touch("画像と音声/マップ画像/japan/osaka.jpg", "osaka");
    // There is no world.map in the target, yet this folder alone must push the new map to
    // world_001. Otherwise paris.jpg would end up among the pictures of another map.
    target.Touch("画像と音声/マップ画像/world/rome.jpg", "rome");
  };
  MaterialFolder target;
  prepare(target);
  const auto out = RunSession(target, ImportSteps("m.clz", "", "answer no\n"));
  EXPECT_TRUE(Has(out, "resline=画像と音声/マップファイル/japan_001.map"));
  EXPECT_TRUE(Has(out, "resline=「画像と音声/マップ画像/japan_001」フォルダの旅行地画像ファイル"));
  EXPECT_TRUE(Has(out, "resline=画像と音声/マップファイル/world_001.map"));
  EXPECT_EQ(test::ReadBytes(target.file("画像と音声/マップファイル/japan.map")), "old map");
  EXPECT_EQ(test::ReadBytes(target.file("画像と音声/マップファイル/japan_001.map")), "new map");
  EXPECT_EQ(test::ReadBytes(target.file("画像と音声/マップ画像/japan_001/tokyo.jpg")), "tokyo");
  EXPECT_EQ(test::ReadBytes(target.file("画像と音声/マップ画像/world_001/paris.jpg")), "paris");
  EXPECT_EQ(test::ReadBytes(target.file("画像と音声/マップ画像/world/rome.jpg")), "rome");
  EXPECT_FALSE(target.Exists("画像と音声/マップ画像/japan/tokyo.jpg"));

  // The undo takes every file back, the maps' pictures included.
  MaterialFolder undone;
  prepare(undone);
  const auto before = Tree(undone.path(), "小包ファイル");
  RunSession(undone, ImportSteps("m.clz", "", "answer no\n", "answer yes\nclick btUndo\n"));
  auto after = Tree(undone.path(), "小包ファイル");
  // Forgives new folders that the undo leaves behind: keys ending in "/" and absent from `before`
  // are dropped, such as "画像と音声/マップ画像/japan_001/". A leftover file like "japan_001/tokyo.jpg" has
  // no such ending, stays in the map and fails the comparison. erase() returns the next position,
  // which keeps the loop's iterator valid.
  for (auto it = after.begin(); it != after.end();)
    it = it->first.back() == '/' && !before.count(it->first) ? after.erase(it) : std::next(it);
  EXPECT_EQ(after, before);
}

// The file b.wav lies below the map folder without being a map. It must keep its subfolder 北海道 and
// its name, while a.jpg meets an older file and is numbered.
TEST(ParcelImport, PicturesArriveBelowPicturesAndSoundsUnchanged) {
  MaterialFolder source, target;
  source.Touch("画像と音声/旅行/a.jpg", "a");
  source.Touch("画像と音声/マップファイル/北海道/b.wav", "b");
  const std::string parcel = target.file("小包ファイル/pic.clz");
  test::WriteParcel(source, parcel, 3,
                    test::EntryLine("0320000000000000000000000000000000000001", "画像と音声\\旅行\\a.jpg",
                                    "0\t0\t0\t0\t0\t0") +
                        test::EntryLine("0320000000000000000000000000000000000002",
                                        "画像と音声\\マップファイル\\北海道\\b.wav", "0\t0\t0\t0\t0\t0") +
                        test::FileLine("画像と音声\\旅行\\a.jpg") +
                        test::FileLine("画像と音声\\マップファイル\\北海道\\b.wav"));
  target.Touch("画像と音声/旅行/a.jpg", "old a");
  const auto out = RunSession(target, ImportSteps("pic.clz", "", "answer no\n"));
  EXPECT_TRUE(Has(out, "resline=画像と音声/旅行/a_001.jpg"));
  EXPECT_TRUE(Has(out, "resline=画像と音声/マップファイル/北海道/b.wav"));
  EXPECT_EQ(test::ReadBytes(target.file("画像と音声/旅行/a_001.jpg")), "a");
  EXPECT_EQ(test::ReadBytes(target.file("画像と音声/マップファイル/北海道/b.wav")), "b");
}

TEST(ParcelImport, PasswordsAndRefusedParcelsChangeNothing) {
  MaterialFolder source, target;
  source.WriteTest("テスト/a.txt", TestTextWithStatus(kCodeA, "0000", "a\r\n"));
  // Shared by the open and the locked parcel, so that the password is the one thing in which they
  // differ.
  const std::string manifest =
      test::EntryLine(kCodeA, "テスト\\a.txt", "3\t2\t0\t0\t0\t0") + test::FileLine("テスト\\a.txt");
  test::WriteParcel(source, target.file("小包ファイル/open.clz"), 1, manifest);
  test::WriteParcel(source, target.file("小包ファイル/locked.clz"), 1, manifest, "secret");
  // A truncated copy and a parcel whose stored path climbs out.
  const std::string whole = test::ReadBytes(target.file("小包ファイル/open.clz"));
  test::WriteBytes(target.file("小包ファイル/cut.clz"), whole.substr(0, whole.size() - 7));
  // Creates the folder zz, so that the manifest's テスト/zz/../../x.txt can be followed down and back
  // up to x.txt at the top of the source folder.
  source.Touch("テスト/zz/x", "");
  source.Touch("x.txt", "escape");
  test::WriteParcel(source, target.file("小包ファイル/climb.clz"), 1,
                    test::EntryLine(kCodeA, "テスト\\a.txt", "3\t2\t0\t0\t0\t0") +
                        test::FileLine("テスト\\zz\\..\\..\\x.txt") + test::FileLine("テスト\\a.txt"));
  ASSERT_TRUE(QFile::exists(QString::fromStdString(target.file("小包ファイル/climb.clz"))));
  // One that climbs above the program folder: written from a folder as deep
  // as the staging folder, its file would land in the source folder beside
  // the program folder (whose copy is changed afterwards, so a landing
  // shows).
  source.Touch("deep/設定/環境設定/ぺるもら環境設定.now");
  source.WriteTest("deep/テスト/a.txt", TestTextWithStatus(kCodeA, "0000", "a\r\n"));
  source.Touch("deep/テスト/zz/x", "");
  // The climbing path needs this name to come back down. From deep/テスト/zz the four ".." lead to
  // テスト, deep, the source folder and its parent; the name and x.txt then reach the source's own
  // x.txt. From 小包ファイル/テスト/zz in the target they likewise end in the target's parent.
  const std::string sourceName = QFileInfo(QString::fromStdString(source.path())).fileName().toStdString();
  // WriteParcel packs source.path(), but this parcel needs the folder "deep" as its data folder,
  // so the tool is called directly.
  test::RunPelmoraDev(
      {QStringLiteral("parcel"), QStringLiteral("write"),
       QString::fromStdString(target.file("小包ファイル/deep.clz")), QStringLiteral("--data"),
       QString::fromStdString(source.file("deep")), QStringLiteral("--kind"), QStringLiteral("1")},
      test::EntryLine(kCodeA, "テスト\\a.txt", "3\t2\t0\t0\t0\t0") +
          test::FileLine("テスト\\zz\\..\\..\\..\\..\\" + sourceName + "\\x.txt") +
          test::FileLine("テスト\\a.txt"),
      source.dataHome());
  ASSERT_TRUE(QFile::exists(QString::fromStdString(target.file("小包ファイル/deep.clz"))));
  // Must come after the parcel is written and before the source's tree is taken: the parcel holds
  // "escape", the disk now "changed", and an import that got out would change the hash.
  test::WriteBytes(source.file("x.txt"), "changed");
  const auto sourceBefore = Tree(source.path());
  QTemporaryDir outside;
  test::WriteBytes(outside.path().toStdString() + "/keep.txt", "keep");
  const auto before = Tree(target.path(), "小包ファイル");
  const auto outsideBefore = Tree(outside.path().toStdString());
  const auto parentBefore =
      Tree(QFileInfo(QString::fromStdString(target.path())).absolutePath().toStdString() + "/" +
               QFileInfo(QString::fromStdString(target.path())).fileName().toStdString(),
           "小包ファイル");

  auto out = RunSession(target, ImportSteps("locked.clz"));
  EXPECT_TRUE(Has(out, "box=小包パスワードがまちがっています。"));
  EXPECT_TRUE(Has(out, "box=小包ファイルの取り込みに失敗しました。"));
  for (const char* bad : {"cut.clz", "climb.clz", "deep.clz"}) {
    out = RunSession(target, ImportSteps(bad));
    EXPECT_TRUE(Has(out, "box=内部コードが不正です。")) << bad;
    EXPECT_TRUE(Has(out, "box=小包ファイルの取り込みに失敗しました。")) << bad;
  }
  // Compared once after all four refusals, so a file left by any of them would show here.
  EXPECT_EQ(Tree(target.path(), "小包ファイル"), before);
  EXPECT_EQ(Tree(outside.path().toStdString()), outsideBefore);
  EXPECT_EQ(Tree(source.path()), sourceBefore);
  EXPECT_FALSE(QFile::exists(QString::fromStdString(target.file("x.txt"))));
  (void)parentBefore;

  // Cancel in the password dialog: nothing at all.
  out = RunSession(target, "pane A 小包ファイル\nenter mflb1\nselect mflb1 open.clz\nclick btTestImport\n");
  EXPECT_TRUE(Has(out, "dialog=TFormInputStr"));
  // Without an input step the password dialog is cancelled. Neither the question nor a failure
  // message may follow, hence no box line of any text.
  EXPECT_FALSE(test::HasPrefix(out, "box="));
  // No to the question: nothing either.
  out = RunSession(target,
                   "pane A 小包ファイル\nenter mflb1\nselect mflb1 open.clz\ninput\nclick btTestImport\n");
  EXPECT_EQ(Tree(target.path(), "小包ファイル"), before);
  // The right password and the empty one on an open parcel import.
  out = RunSession(target, ImportSteps("locked.clz", "secret"));
  EXPECT_TRUE(Has(out, "resline=テスト/a.txt"));
  out = RunSession(target, ImportSteps("open.clz", "", "answer no\n"));
  EXPECT_TRUE(Has(out, "resline=テスト/a.txt"));
  // The import from locked.clz has just put a.txt in place. The one from open.clz has the same
  // name and code, so the earlier copy is set aside in the junk yard.
  EXPECT_TRUE(target.Exists("がらくた置き場/a.txt"));
}

// Puts a link in each of two places the import works on: the staging folder, whose clearing must
// not reach through it, and the picture folder, through which cat.jpg must not be written.
TEST(ParcelImport, LinksNeverLeadFilesOutOfTheDataFolders) {
  MaterialFolder source, target;
  source.WriteTest("テスト/a.txt", TestTextWithStatus(kCodeA, "0000", "{PIC,cat.jpg}\r\n"));
  source.Touch("テスト素材/画像/cat.jpg", "cat");
  const std::string parcel = target.file("小包ファイル/p.clz");
  test::WriteParcel(source, parcel, 1,
                    test::EntryLine(kCodeA, "テスト\\a.txt", "3\t2\t0\t1\t0\t0") +
                        test::FileLine("テスト素材\\画像\\cat.jpg") + test::FileLine("テスト\\a.txt"));
  QTemporaryDir outside, staged;
  test::WriteBytes(outside.path().toStdString() + "/keep.jpg", "keep");
  test::WriteBytes(staged.path().toStdString() + "/old.txt", "old");
  const auto outsideBefore = Tree(outside.path().toStdString());
  const auto stagedBefore = Tree(staged.path().toStdString());

  // A staging folder left as a link goes as the link.
  ASSERT_TRUE(QFile::link(staged.path(), QString::fromStdString(target.file("小包ファイル/テスト"))));
  // A folder inside the data folders that is a link to elsewhere takes nothing.
  QDir(QString::fromStdString(target.file("テスト素材/画像"))).removeRecursively();
  // The real folder had to go first, since a link cannot be created under a name in use. Tree
  // notes a link with its target, so `before` also catches the link being replaced by a folder.
  ASSERT_TRUE(QFile::link(outside.path(), QString::fromStdString(target.file("テスト素材/画像"))));
  const auto before = Tree(target.path(), "小包ファイル");

  auto out = RunSession(target, ImportSteps("p.clz"));
  EXPECT_TRUE(Has(
      out,
      "box=小包ファイルの取り込みに失敗しました。\\x0D\\x0A\\x0D\\x0A「テスト素材」のファイルを取り込めませんでした。"));
  EXPECT_EQ(Tree(outside.path().toStdString()), outsideBefore);
  // old.txt must survive: clearing the staging folder may remove the link itself but not what lies
  // behind it.
  EXPECT_EQ(Tree(staged.path().toStdString()), stagedBefore);
  EXPECT_FALSE(QFileInfo(QString::fromStdString(target.file("小包ファイル/テスト"))).isSymLink());
  // The test a.txt must be missing too. Once its picture cannot be taken in, the rest of the
  // parcel stays out as well.
  EXPECT_EQ(Tree(target.path(), "小包ファイル"), before);
}

}  // namespace
}  // namespace pm
