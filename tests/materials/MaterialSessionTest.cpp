// The material manager window driven through `pelmora-dev materials`: the
// flag byte, the page commands, the selection rules, the wheel, the status
// bits, the file and folder operations and the undo with the correction of
// material names.
#include <gtest/gtest.h>

#include "materials/MaterialsTestSupport.h"

namespace pm {
namespace {

using test::Has;
using test::HasPrefix;
using test::MaterialFolder;
using test::RunSession;

// Two processes share one program folder, so the second can learn the flags only from what the
// first left on disk. Inside the first, the close and open steps also check that the boxes survive
// the window being rebuilt.
TEST(MaterialSession, FlagsDefaultAndComeBackAfterARestart) {
  MaterialFolder f;
  auto out = RunSession(
      f,
      "print flags\nprint checked cbEditTest\nprint checked cbSameCode\nprint checked cbRendouA\n"
      "print checked cbRendouB\nprint checked cbShowAllFiles1\ncheck cbRendouA 1\ncheck cbRendouB 1\n"
      "print checked cbRendouA\ncheck cbShowAllFiles2 1\nclose\nopen\nprint checked cbRendouB\n"
      "print checked cbShowAllFiles2\n",
      {"--player", "たろう"});
  // The seventh entry is cbRendouA read after both Rendou boxes were checked: checking cbRendouB
  // has cleared it, so the two exclude each other. The last two are read after the window was
  // closed and reopened.
  EXPECT_EQ(out, (std::vector<std::string>{"flags=31", "checked=1", "checked=1", "checked=0", "checked=0",
                                           "checked=0", "checked=0", "checked=1", "checked=1"}));
  out = RunSession(f, "print flags\nprint checked cbRendouB\n", {"--player", "たろう"});
  // The byte is printed in hex. 31 with 88 ORed in gives B9: the two boxes left checked, cbRendouB
  // and cbShowAllFiles2, account for two new bits, and cbRendouA, cleared again, adds none.
  EXPECT_EQ(out, (std::vector<std::string>{"flags=B9", "checked=1"}));
}

TEST(MaterialSession, EachPageEnablesItsCommands) {
  MaterialFolder f;
  // This is the full set asked on each page, so a command missing from a page's enabled list is
  // tested as disabled, not skipped. A new command belongs here as well as in the rows of the
  // pages that offer it.
  const char* commands[] = {"btFileMove",   "btFileCopy", "btFileRename",  "btFileDelete", "btTestImport",
                            "btTestExport", "btKakidasi", "btCorrectTest", "btCodeChange", "btDownload",
                            "btUpload",     "btUpdate",   "btHanei"};
  struct Page {
    const char* name;
    std::vector<std::string> enabled;
  } pages[] = {
      {"ts5",
       {"btFileMove", "btFileCopy", "btFileRename", "btFileDelete", "btTestImport", "btTestExport",
        "btKakidasi", "btDownload", "btUpload", "btUpdate"}},
      // A parcel in the test list is imported from testCheckPage as from a pane.
      {"tsK", {"btKakidasi", "btTestExport", "btTestImport", "btUpdate", "btHanei"}},
      {"ts2", {"btFileRename", "btFileDelete", "btCorrectTest", "btUpdate", "btHanei"}},
      {"ts4", {"btFileRename", "btFileDelete", "btCodeChange", "btUpdate", "btHanei"}},
      {"ts3", {"btFileRename", "btFileDelete", "btUpdate", "btHanei"}},
  };
  for (const Page& page : pages) {
    // ts5 is entered by way of tsK, where btFileMove and others are disabled, so its row proves
    // that commands come back on after another page has turned them off.
    std::string steps =
        std::string("page ") + (std::string(page.name) == "ts5" ? "tsK\npage ts5" : page.name) + "\n";
    for (const char* c : commands) steps += std::string("print enabled ") + c + "\n";
    const auto out = RunSession(f, steps);
    // One printed line per command is what lets out[i] be matched with commands[i]. An extra or
    // lost line would shift the pairs or read past the end, so the test stops here.
    ASSERT_EQ(out.size(), std::size(commands)) << page.name;
    for (std::size_t i = 0; i < out.size(); ++i) {
      const bool expected =
          std::find(page.enabled.begin(), page.enabled.end(), commands[i]) != page.enabled.end();
      EXPECT_EQ(out[i], expected ? "enabled=1" : "enabled=0") << page.name << " " << commands[i];
    }
  }
}

TEST(MaterialSession, FolderRadioLeavesNoFileList) {
  MaterialFolder f;
  f.Touch("A/a.jpg");
  // The delete click comes while the folder list is entered, so it must answer with the request to
  // select files. The colours are read before and after entering mflb1: the highlight leaves
  // rb5_1, which returns to the window colour, while the list entered last has #ffffc8.
  const auto out =
      RunSession(f,
                 "enter mdlb1\nprint enabled bbOpen\nprint enabled btSelectAll\nprint enabled "
                 "btSelectClearAll\nclick btFileDelete\nprint color rb5_1\nprint color mdlb1\n"
                 "enter mflb1\nprint enabled btSelectAll\nprint color rb5_1\nprint color mflb1\n");
  EXPECT_EQ(out, (std::vector<std::string>{"enabled=0", "enabled=0", "enabled=0",
                                           "box=ファイルを選択して下さい。", "color=#ffff00", "color=#ffffc8",
                                           "enabled=1", "color=window", "color=#ffffc8"}));
}

TEST(MaterialSession, CheckFileSelectionInOrder) {
  MaterialFolder f;
  f.Touch("テスト/t1.txt");
  f.Touch("テスト/t2.txt");
  // The session prints a line break inside a box as the visible characters \x0D\x0A, hence the
  // doubled backslashes. A box thus stays on one output line, which the splitting in RunPelmoraDev
  // relies on.
  const std::string focusText =
      "box=ファイルをフォーカス選択して下さい。\\x0D\\x0A\\x0D\\x0A※フォーカス選択とは．．．";
  // The three digits switch on separate rules: the first allows a single file only, the second
  // wants a selected focus, the third refuses the unsaved test open in the editor, here t2.txt.
  // With 0 0 0 the same two files pass, in either order of selection.
  const auto out = RunSession(f,
                              "pane A テスト\nenter mflb1\ncheckselection 0 0 0\n"
                              "select mflb1 t1.txt\nselect mflb1 t2.txt\ncheckselection 1 0 0\n"
                              "checkselection 0 0 1\nclear mflb1\nselect mflb1 t2.txt\nselect mflb1 t1.txt\n"
                              "checkselection 0 0 0\n",
                              {"--editor", "テスト\\t2.txt", "--unsaved"});
  // Three refusals print a box and then selection=0, and the final success prints selection=1
  // alone: 3 * 2 + 1 = 7 lines. The indexes below depend on this layout.
  ASSERT_EQ(out.size(), 7u);
  EXPECT_EQ(out[0], "box=ファイルを選択して下さい。");
  EXPECT_EQ(out[1], "selection=0");
  EXPECT_EQ(out[2], "box=処理できるファイルは１つだけです。");
  EXPECT_EQ(
      out[4],
      "box=現在編集中で保存されていないテストが含まれています。\\x0D\\x0A\\x0D\\x0A編集中のテストを保存した後，再度実行して下さい。");
  EXPECT_EQ(out[6], "selection=1");
  // The focused item must be selected when asked: a focused row outside the
  // selection is refused with the focus text.
  const auto focus =
      RunSession(f,
                 "check cbClickMultiSelect 1\npane A テスト\nenter mflb1\nselect mflb1 t1.txt\n"
                 "select mflb1 t2.txt\ncheckselection 0 1 0\nkey Space\nprint mflb1\n"
                 "checkselection 0 1 0\n");
  ASSERT_EQ(focus.size(), 4u);
  EXPECT_EQ(focus[0], "selection=1");
  // A star marks a selected row and > the focused one. Space took t2.txt out of the selection but
  // left the focus on it, which is the state the next check must refuse.
  EXPECT_EQ(focus[1], "mflb1=*t1.txt|>t2.txt");
  // Only the start of the box is compared, since the explanation that follows in it is not part of
  // focusText.
  EXPECT_EQ(focus[2].rfind(focusText, 0), 0u);
  EXPECT_EQ(focus[3], "selection=0");
}

TEST(MaterialSession, WheelScrollsTheListUnderThePointer) {
  MaterialFolder f;
  // Sixty files and forty folders make both lists long enough to scroll.
  for (int i = 0; i < 60; ++i) f.Touch("A/f" + std::to_string(100 + i) + ".txt");
  for (int i = 0; i < 40; ++i) QDir().mkpath(QString::fromStdString(f.file("A/d" + std::to_string(100 + i))));
  const auto out = RunSession(f,
                              "pane A A\nwheel mflb1 -3\nprint top mflb1\nwheel mdlb1 -3\nprint top mdlb1\n"
                              "wheel lbMes -3\nprint top mflb1\nwheel mflb1 5\nprint top mflb1\n");
  // Three notches down move mflb1 nine rows, three per notch, and mdlb1 six. Turning the wheel
  // over lbMes leaves mflb1 at 9. Five notches up would be fifteen rows, more than the nine above,
  // so the top stops at 0.
  EXPECT_EQ(out, (std::vector<std::string>{"top=9", "top=6", "top=9", "top=0"}));
}

TEST(MaterialSession, StatusBitsAreOredIntoTheTest) {
  MaterialFolder f;
  f.WriteTest("テスト/s.txt", "2AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA,t:3,2,0010,7\r\nq\r\n");
  RunSession(f, "statusbits テスト\\s.txt 4\nstatusbits テスト\\none.txt 4\n");
  // 0010 with 4 ORed in becomes 0014, and the field after the status, ",7", is dropped when the
  // header is written back. The body stays as it was. ReadTest unscrambles the file first, so
  // texts are compared here, not scrambled bytes.
  EXPECT_EQ(f.ReadTest("テスト/s.txt"), "2AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA,t:3,2,0014\r\nq\r\n");
  // Setting bits on a test that does not exist must not create it.
  EXPECT_FALSE(f.Exists("テスト/none.txt"));
}

TEST(MaterialSession, MoveNumbersAndReports) {
  MaterialFolder f;
  f.Touch("A/a.jpg", "new");
  f.Touch("B/a.jpg");
  f.Touch("B/a_001.jpg");
  // Two answers are queued because the click asks twice: once for the move itself, once whether to
  // show the list of numbered files. Without the second yes no TFormShowRes would open.
  const auto out = RunSession(f,
                              "pane A A\npane B B\nenter mflb1\nselect mflb1 a.jpg\nanswer yes\nanswer yes\n"
                              "click btFileMove\nprint mflb2\nprint undo\n");
  EXPECT_TRUE(Has(
      out,
      "box=同名ファイルが存在したので，1個のファイルをナンバリングしました。\\x0D\\x0A\\x0D\\x0Aナンバリングしたファイルを表示しますか。"));
  EXPECT_TRUE(Has(out, "dialog=TFormShowRes"));
  EXPECT_TRUE(Has(out, "res=ファイルの移動|ナンバリングしたファイル"));
  EXPECT_TRUE(Has(out, "resline=B/a_002.jpg"));  // shown with "/"
  // a.jpg and a_001.jpg are both taken in B, so the first free number is 002. The star shows that
  // the moved file ends up selected in the target pane.
  EXPECT_TRUE(Has(out, "mflb2=a.jpg|a_001.jpg|*a_002.jpg"));
  EXPECT_TRUE(Has(out, "undo=0x1"));
  // The files already in B hold a one-pixel picture, so the bytes "new" prove that a_002.jpg is
  // the file from A and not a renamed older one.
  EXPECT_EQ(test::ReadBytes(f.file("B/a_002.jpg")), "new");
  EXPECT_FALSE(f.Exists("A/a.jpg"));
}

TEST(MaterialSession, MoveWithinOneFolderIsRefusedCopyNumbers) {
  MaterialFolder f;
  f.Touch("A/a.jpg");
  // Both panes show folder A. The move has nothing to do there and is refused, while the copy
  // makes a second file and takes the next free name, a_001.jpg.
  const auto out =
      RunSession(f,
                 "pane A A\npane B A\nenter mflb1\nselect mflb1 a.jpg\nanswer yes\nclick btFileMove\n"
                 "answer yes\nclick btFileCopy\n");
  EXPECT_TRUE(Has(out, "box=同じフォルダ内での移動になるので，移動できません。"));
  EXPECT_TRUE(f.Exists("A/a_001.jpg"));
}

TEST(MaterialSession, DeletesGoToTheJunkYardAndInsideItToTheTrash) {
  MaterialFolder f;
  f.Touch("A/x.txt", "first");
  f.Touch("B/x.txt", "second");
  // Unlike a move between panes, a delete does not number a clash in the junk yard: the newer file
  // takes the name and the older one is pushed on to the trash.
  RunSession(f,
             "pane A A\nenter mflb1\nselect mflb1 x.txt\nanswer yes\nclick btFileDelete\n"
             "pane B B\nenter mflb2\nselect mflb2 x.txt\nanswer yes\nclick btFileDelete\n");
  // The first x.txt went to the trash when the second replaced it.
  EXPECT_EQ(test::ReadBytes(f.file("がらくた置き場/x.txt")), "second");
  // RunSession points XDG_DATA_HOME at the fixture's own folder, so the trash belongs to f, is
  // kept between its sessions and is separate from the user's.
  EXPECT_EQ(test::ReadBytes(f.trashFile("x.txt")), "first");
  const auto out =
      RunSession(f,
                 "pane A がらくた置き場\nenter mflb1\nselect mflb1 x.txt\nanswer yes\n"
                 "click btFileDelete\nprint undo\nanswer yes\nclick btUndo\nprint enabled btUndo\n");
  EXPECT_TRUE(Has(
      out,
      "box=選択しているファイルを削除します。いいですか。\\x0D\\x0A\\x0D\\x0A※Windows通常の削除（ごみ箱に移動）になります。"));
  // A delete into the trash arms the undo with its own code, 0x3. Undoing it does not bring the
  // file back: the session prints a "trash=" line, the button goes off, and x.txt stays out of the
  // junk yard.
  EXPECT_TRUE(Has(out, "undo=0x3"));
  EXPECT_TRUE(HasPrefix(out, "trash="));
  EXPECT_TRUE(Has(out, "enabled=0"));
  EXPECT_FALSE(f.Exists("がらくた置き場/x.txt"));
}

TEST(MaterialSession, RenameToTheOwnNameArmsNothing) {
  MaterialFolder f;
  f.Touch("A/Cat.jpg");
  // The name is typed without its extension. "cat" differs from Cat.jpg only in case, so it counts
  // as the same name and the undo code stays 0x0. The second input is refused for its leading
  // "00".
  const auto out = RunSession(f,
                              "pane A A\nenter mflb1\nselect mflb1 Cat.jpg\ninput cat\nclick btFileRename\n"
                              "print undo\ninput 00cat\nclick btFileRename\n");
  EXPECT_TRUE(Has(out, "dialog=TFormInputStr"));
  EXPECT_TRUE(Has(out, "undo=0x0"));
  EXPECT_TRUE(Has(out, "box=\"00\" で始まる名前を指定することはできません。"));
  EXPECT_TRUE(f.Exists("A/Cat.jpg"));
}

TEST(MaterialSession, FolderOperations) {
  MaterialFolder f;
  f.Touch("テスト素材/画像/inner/p.jpg");
  f.Touch("A/copy/c.txt");
  QDir().mkpath(QString::fromStdString(f.file("B/copy")));
  // The data folder テスト素材 itself may not be moved, but a folder deeper inside it may. After the
  // move pane B stands in the moved folder, B/inner.
  auto out = RunSession(f,
                        "pane A テスト素材\npane B B\nenter mdlb1\nanswer yes\nclick btFolderMove\n"
                        "pane A テスト素材/画像/inner\nenter mdlb1\nanswer yes\nclick btFolderMove\n"
                        "print folder B\n");
  EXPECT_TRUE(Has(out, "box=「テスト素材」フォルダは移動できません。"));
  EXPECT_TRUE(f.Exists("B/inner/p.jpg"));
  EXPECT_FALSE(f.Exists("テスト素材/画像/inner"));
  EXPECT_TRUE(Has(out, "folderB=B/inner"));
  // The empty B/copy made above is enough for a name clash, so the copy becomes copy_001 and the
  // source stays. The deleted folder "new" lands in the junk yard, as a deleted file does.
  out =
      RunSession(f,
                 "pane A A/copy\npane B B\nenter mdlb1\nanswer yes\nclick btFolderCopy\n"
                 "pane A A\nenter mdlb1\ninput 00abc\nclick btFolderCreate\ninput new\nclick btFolderCreate\n"
                 "pane A A/new\nenter mdlb1\nanswer yes\nclick btFolderDelete\n");
  EXPECT_TRUE(Has(out, "box=同名フォルダが存在したので，ナンバリングしました。"));
  EXPECT_TRUE(f.Exists("B/copy_001/c.txt"));
  EXPECT_TRUE(f.Exists("A/copy/c.txt"));
  EXPECT_TRUE(Has(out, "box=\"00\" で始まる名前を指定することはできません。"));
  EXPECT_FALSE(f.Exists("A/00abc"));
  EXPECT_TRUE(f.Exists("がらくた置き場/new"));
  EXPECT_FALSE(f.Exists("A/new"));
}

TEST(MaterialSession, LinkInsideAMovedFolderStaysALink) {
  MaterialFolder f;
  f.Touch("A/target/keep.txt", "keep");
  f.Touch("A/box/in.txt");
  ASSERT_TRUE(
      QFile::link(QString::fromStdString(f.file("A/target")), QString::fromStdString(f.file("A/box/link"))));
  RunSession(f, "pane A A/box\nenter mdlb1\nanswer yes\nclick btFolderDelete\n");
  // A folder copied through the link would also exist at this path, so the link itself is asked
  // for. The target must keep its file, since only the link belongs to the moved folder.
  EXPECT_TRUE(QFileInfo(QString::fromStdString(f.file("がらくた置き場/box/link"))).isSymLink());
  EXPECT_EQ(test::ReadBytes(f.file("A/target/keep.txt")), "keep");
}

TEST(MaterialSession, RenameCorrectsTestsAndUndoRestoresThemByteForByte) {
  MaterialFolder f;
  const std::string head = "2AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA,t:1,1,0000\r\n";
  f.Touch("テスト素材/画像/cat.jpg");
  f.WriteTest("テスト/one.txt", head + "{PIC,cat.jpg}\r\n");
  // The name is matched without regard to case, so Cat.JPG becomes dog.jpg, and the arguments
  // after it, ",,2", are kept.
  f.WriteTest("テスト/sub/two.txt", head + "{PIC,Cat.JPG,,2}\r\n");
  // The whole file name must match: bigcat.jpg merely ends in cat.jpg and stays.
  f.WriteTest("テスト/three.txt", head + "{PIC,bigcat.jpg}\r\n");
  f.WriteTest("作りかけテスト/w.txt", head + "{PIC,cat.jpg}\r\n");
  f.WriteTest("ちょい置き/c.txt", head + "{PIC,cat.jpg}\r\n");
  auto out =
      RunSession(f,
                 "pane A テスト素材/画像\nenter mflb1\nselect mflb1 cat.jpg\ninput dog\nclick btFileRename\n"
                 "print undo\nprint enabled btUndo\n");
  EXPECT_TRUE(Has(out, "undo=0x4"));
  // Of the five tests only one.txt and sub/two.txt are corrected. The half-made tests and the
  // put-aside ones name cat.jpg too, but their folders are left out of the correction.
  EXPECT_TRUE(Has(out, "corrected=2"));
  EXPECT_TRUE(f.Exists("テスト素材/画像/dog.jpg"));
  EXPECT_EQ(f.ReadTest("テスト/one.txt"), head + "{PIC,dog.jpg}\r\n");
  EXPECT_EQ(f.ReadTest("テスト/sub/two.txt"), head + "{PIC,dog.jpg,,2}\r\n");
  EXPECT_EQ(f.ReadTest("テスト/three.txt"), head + "{PIC,bigcat.jpg}\r\n");
  EXPECT_EQ(f.ReadTest("作りかけテスト/w.txt"), head + "{PIC,cat.jpg}\r\n");
  EXPECT_EQ(f.ReadTest("ちょい置き/c.txt"), head + "{PIC,cat.jpg}\r\n");

  // The undo within the same session: the file and the texts come back.
  MaterialFolder g;
  g.Touch("テスト素材/画像/cat.jpg");
  g.WriteTest("テスト/one.txt", head + "{PIC,cat.jpg}\r\n");
  g.WriteTest("テスト/sub/two.txt", head + "{PIC,cat.jpg,,2}\r\n");
  out = RunSession(
      g,
      "pane A テスト素材/画像\nenter mflb1\nselect mflb1 cat.jpg\ninput dog\nclick btFileRename\n"
      "answer no\nclick btUndo\nprint enabled btUndo\nanswer yes\nclick btUndo\nprint enabled btUndo\n"
      "print mflb1\n");
  // The question appears once per click. Answering no leaves the undo armed, hence enabled=1 after
  // it, and the second click with yes carries it out.
  EXPECT_EQ(std::count(out.begin(), out.end(),
                       "box=最後に実行した操作［ファイル名を変更］を取り消します。いいですか。"),
            2);
  EXPECT_TRUE(Has(out, "enabled=1"));
  EXPECT_EQ(out.back(), "mflb1=*>cat.jpg");
  EXPECT_TRUE(g.Exists("テスト素材/画像/cat.jpg"));
  EXPECT_EQ(g.ReadTest("テスト/one.txt"), head + "{PIC,cat.jpg}\r\n");
  EXPECT_EQ(g.ReadTest("テスト/sub/two.txt"), head + "{PIC,cat.jpg,,2}\r\n");
}

TEST(MaterialSession, WithoutAutoCorrectionNothingIsCorrected) {
  MaterialFolder f;
  const std::string head = "2AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA,t:1,1,0000\r\n";
  f.Touch("テスト素材/画像/cat.jpg");
  f.WriteTest("テスト/one.txt", head + "{PIC,cat.jpg}\r\n");
  const auto out =
      RunSession(f,
                 "check cbEditTest 0\npane A テスト素材/画像\nenter mflb1\nselect mflb1 cat.jpg\n"
                 "input dog\nclick btFileRename\nprint undo\nanswer yes\nclick btUndo\n");
  // With cbEditTest off the rename still goes through and still reports a count, here 0. The undo
  // then has only the file name to restore.
  EXPECT_TRUE(Has(out, "corrected=0"));
  EXPECT_EQ(f.ReadTest("テスト/one.txt"), head + "{PIC,cat.jpg}\r\n");
  EXPECT_TRUE(f.Exists("テスト素材/画像/cat.jpg"));
}

TEST(MaterialSession, UndoTable) {
  MaterialFolder f;
  f.Touch("A/a.jpg", "moved");
  f.Touch("B/a.jpg", "there");
  // A numbered move goes back under the old name.
  RunSession(f,
             "pane A A\npane B B\nenter mflb1\nselect mflb1 a.jpg\nanswer yes\nclick btFileMove\n"
             "answer yes\nclick btUndo\n");
  EXPECT_EQ(test::ReadBytes(f.file("A/a.jpg")), "moved");
  EXPECT_FALSE(f.Exists("B/a_001.jpg"));
  // A copy undone leaves no copy but the copy in the trash.
  f.Touch("A/c.jpg", "copy");
  RunSession(f,
             "pane A A\npane B B\nenter mflb1\nselect mflb1 c.jpg\nanswer yes\nclick btFileCopy\n"
             "answer yes\nclick btUndo\n");
  EXPECT_FALSE(f.Exists("B/c.jpg"));
  EXPECT_EQ(test::ReadBytes(f.trashFile("c.jpg")), "copy");
  EXPECT_TRUE(f.Exists("A/c.jpg"));
  // A created folder holding a new file is undone into the trash.
  RunSession(f, "pane A A\nenter mdlb1\ninput made\nclick btFolderCreate\n");
  EXPECT_TRUE(f.Exists("A/made"));
  f.Touch("A/made/new.txt", "new");
  auto out = RunSession(f, "pane A A\nenter mdlb1\ninput made2\nclick btFolderCreate\nprint undo\n");
  // Creating a folder has its own undo code, 0x1005, beside 0x1 for a file move, 0x3 for a delete
  // into the trash and 0x4 for a file rename.
  EXPECT_TRUE(Has(out, "undo=0x1005"));
  RunSession(f, "pane A A\nenter mdlb1\ninput made3\nclick btFolderCreate\nanswer yes\nclick btUndo\n");
  EXPECT_FALSE(f.Exists("A/made3"));
  // The undone folder is not simply removed but moved into the trash as a folder, where it can
  // still be found.
  EXPECT_TRUE(QFileInfo(QString::fromStdString(f.trashFile("made3"))).isDir());
}

}  // namespace
}  // namespace pm
