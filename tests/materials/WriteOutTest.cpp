// The write-out to the editor's test page and the pane commands: test bodies
// and material marks appended and undone, the refusals, files and folders
// shown, the panes swapped and matched.
#include <gtest/gtest.h>

#include "materials/MaterialsTestSupport.h"
#include "parcels/ParcelsTestSupport.h"

namespace pm {
namespace {

using test::Has;
using test::HasPrefix;
using test::MaterialFolder;
using test::RunSession;

// The first line shared by several fixture files: a code, a title and the counts, closed by CR LF.
// It is no part of the body, so a.txt below is expected on the editor's page as q1[a] alone.
const std::string kLine1 = "2AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA,t:1,1,0\r\n";

// The endings matter here. b.bak closes with two spaces and an empty line, and e.txt, the test
// open in the editor, with an empty line, so the tests can see what a write-out trims and what an
// undo restores.
void WriteFixture(const MaterialFolder& f) {
  f.WriteTest("テスト/a.txt", kLine1 + "q1[a]\r\n");
  f.WriteTest("テスト/b.bak", "2BBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBB,t:1,1,0\r\nq2[b]  \r\n\r\n");
  f.WriteTest("テスト/X.TXT", kLine1 + "big\r\n");
  f.Touch("テスト/notes", kLine1 + "bytes of no test\r\n");
  f.WriteTest("作りかけテスト/sub/e.txt", "2EEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEE,t:1,1,0\r\n既存\r\n\r\n");
  f.Touch("テスト素材/画像/sub/cat.jpg");
  f.Touch("テスト素材/音声/bell.wav");
}

// Arguments that open e.txt in the editor for a session. Version 2 writes marks to the page;
// version 0 is the case that leaves it as it was.
QStringList Editor(int version = 2) {
  return {"--editor", "作りかけテスト/sub/e.txt", "--version", QString::number(version)};
}

TEST(WriteOut, TestBodiesAppendedAndUndone) {
  MaterialFolder f;
  WriteFixture(f);
  // Answers are queued ahead of the click that asks for them: two for the write-out, one for the
  // undo. The page is printed after each, so both states are in the same output.
  const auto out = RunSession(
      f,
      "pane A テスト\ncheck cbShowAllFiles1 1\nenter mflb1\nselect mflb1 a.txt\nselect mflb1 b.bak\nanswer ok\n"
      "answer yes\nclick btKakidasi\nprint editor\nprint undo\nanswer yes\nclick btUndo\n"
      "print editor\n",
      Editor());
  EXPECT_TRUE(Has(out, "box=テストの本文を書き出しました。"));
  // Each body comes under a "// name" line. The empty line that ended the page is dropped before
  // the first one, and b.bak's "q2[b]  " loses its spaces and the empty line after it.
  EXPECT_TRUE(
      Has(out, "editor=既存\\x0D\\x0A// a.txt\\x0D\\x0Aq1[a]\\x0D\\x0A// b.bak\\x0D\\x0Aq2[b]\\x0D\\x0A"));
  EXPECT_TRUE(Has(out, "undo=0x8"));
  // The empty line trimmed by the write-out is back, so the undo restores the former text and
  // doesn't merely cut off what was added.
  EXPECT_TRUE(Has(out, "editor=既存\\x0D\\x0A\\x0D\\x0A"));
}

TEST(WriteOut, OnlyWholeTestExtensionsAreTests) {
  MaterialFolder f;
  WriteFixture(f);
  // Each item is selected alone here, so no accepted test stands beside it and the whole command
  // is refused.
  for (const char* item : {"X.TXT", "notes"}) {
    const auto out =
        RunSession(f,
                   std::string("pane A テスト\ncheck cbShowAllFiles1 1\nenter mflb1\nselect mflb1 ") + item +
                       "\nanswer ok\nclick btKakidasi\nprint editor\n",
                   Editor());
    EXPECT_TRUE(Has(out, "box=テスト（*.txt または *.bak）を選択して下さい。")) << item;
    EXPECT_TRUE(Has(out, "editor=既存\\x0D\\x0A\\x0D\\x0A")) << item;
  }
  // Beside a test, a capital extension is read like a small one and a file
  // without one is reported, never written.
  const auto out = RunSession(
      f,
      "pane A テスト\ncheck cbShowAllFiles1 1\nenter mflb1\nselect mflb1 notes\nselect mflb1 a.txt\nanswer ok\n"
      "answer yes\nclick btKakidasi\nprint editor\n",
      Editor());
  EXPECT_TRUE(Has(out, "box=次のテストは書き出すことができませんでした。\\x0D\\x0A\\x0D\\x0Anotes"));
  // The skipped file leaves no trace on the page, not even a "// notes" line.
  EXPECT_TRUE(Has(out, "editor=既存\\x0D\\x0A// a.txt\\x0D\\x0Aq1[a]\\x0D\\x0A"));
}

TEST(WriteOut, MaterialMarksPlainAndPlaced) {
  MaterialFolder f;
  WriteFixture(f);
  struct Case {
    const char* folder;
    const char* item;
    const char* answer;  // the three-way question: yes plain, ok placed
    int version;
    // The page as printed, CR LF spelled out. A mark names the file from its kind's folder:
    // cat.jpg in 画像/sub becomes sub\cat.jpg, bell.wav directly in 音声 stays bare. Placed, a picture
    // gains ",,2" and a sound is followed by its name.
    std::string editor;
  } cases[] = {
      {"テスト素材/画像/sub", "cat.jpg", "ok", 2, "既存\\x0D\\x0A{PIC,sub\\cat.jpg,,2}\\x0D\\x0A"},
      {"テスト素材/画像/sub", "cat.jpg", "yes", 2, "既存\\x0D\\x0A{PIC,sub\\cat.jpg}\\x0D\\x0A"},
      {"テスト素材/音声", "bell.wav", "ok", 2, "既存\\x0D\\x0A{SND,bell.wav}bell.wav\\x0D\\x0A"},
      {"テスト素材/音声", "bell.wav", "yes", 2, "既存\\x0D\\x0A{SND,bell.wav}\\x0D\\x0A"},
      {"テスト素材/画像/sub", "cat.jpg", "ok", 0, "既存\\x0D\\x0A\\x0D\\x0A"},
  };
  // The cases share one folder, yet each expects 既存 followed by at most its own mark: a session's
  // write-out must not reach e.txt on disk, or the next case would start from a changed page.
  for (const Case& c : cases) {
    const auto out =
        RunSession(f,
                   std::string("pane A ") + c.folder + "\nenter mflb1\nselect mflb1 " + c.item +
                       "\nanswer ok\nanswer " + c.answer + "\nclick btKakidasi\nprint editor\nprint undo\n",
                   Editor(c.version));
    EXPECT_TRUE(Has(out, "editor=" + c.editor)) << c.item << " " << c.answer << " " << c.version;
    // Expected for version 0 too, although its page stays the same.
    EXPECT_TRUE(Has(out, "undo=0x8")) << c.item;
    // Compared with a condition so that version 0 also proves the closing box absent.
    EXPECT_EQ(Has(out, "box=ファイルを書き出しました。"), c.version != 0) << c.item;
  }
  // No to the three-way question: nothing written, no undo.
  const auto out = RunSession(
      f,
      "pane A テスト素材/音声\nenter mflb1\nselect mflb1 bell.wav\nanswer ok\nanswer no\nclick btKakidasi\nprint undo\n",
      Editor());
  EXPECT_TRUE(Has(out, "undo=0x0"));
  // Without an editor window the page lives in memory.
  const auto bare = RunSession(
      f,
      "pane A テスト素材/音声\nenter mflb1\nselect mflb1 bell.wav\nanswer ok\nanswer yes\nclick btKakidasi\nprint editor\n");
  // The page starts empty here, so the mark stands without any text before it.
  EXPECT_TRUE(Has(bare, "editor={SND,bell.wav}\\x0D\\x0A"));
}

TEST(PaneCommands, SwapTwiceAndMatch) {
  MaterialFolder f;
  WriteFixture(f);
  // Each swap exchanges folders and selections. The folders aren't printed before the first click,
  // so the lines showing the starting layout can come from the second swap only.
  auto out = RunSession(
      f,
      "pane A テスト\npane B テスト素材/画像/sub\nenter mflb1\nselect mflb1 a.txt\nenter mflb2\n"
      "select mflb2 cat.jpg\nclick btAToB\nprint folder A\nprint folder B\nprint mflb1\nprint mflb2\n"
      "click btAToB\nprint folder A\nprint folder B\nprint mflb1\nprint mflb2\n");
  EXPECT_TRUE(Has(out, "folderA=テスト素材/画像/sub"));
  EXPECT_TRUE(Has(out, "folderB=テスト"));
  // "*" marks a selected row and ">" the focused one; both must travel with the file to the other
  // pane.
  EXPECT_TRUE(Has(out, "mflb1=*>cat.jpg"));
  // The テスト folder holds further files, so the row is searched for within the line instead of
  // comparing the whole list.
  EXPECT_TRUE(std::any_of(out.begin(), out.end(), [](const std::string& l) {
    return l.rfind("mflb2=", 0) == 0 && l.find("*>a.txt") != std::string::npos;
  }));
  EXPECT_TRUE(Has(out, "folderA=テスト"));
  EXPECT_TRUE(Has(out, "folderB=テスト素材/画像/sub"));
  EXPECT_TRUE(Has(out, "mflb2=*>cat.jpg"));

  // btAisB gives pane A the folder and selection of pane B. btTestA then moves pane A to the
  // edited test and selects it, which is why this session needs the editor arguments.
  out = RunSession(
      f,
      "pane A テスト\npane B テスト素材/画像/sub\nenter mflb2\nselect mflb2 cat.jpg\nclick btAisB\n"
      "print folder A\nprint mflb1\nclick btTestA\nprint folder A\nprint mflb1\nprint checked rb5_2\n",
      Editor());
  EXPECT_TRUE(Has(out, "folderA=テスト素材/画像/sub"));
  EXPECT_TRUE(Has(out, "mflb1=*>cat.jpg"));
  EXPECT_TRUE(Has(out, "folderA=作りかけテスト/sub"));
  EXPECT_TRUE(Has(out, "mflb1=*>e.txt"));
  EXPECT_TRUE(Has(out, "checked=1"));
}

TEST(PaneCommands, ShowFilesAndFolders) {
  MaterialFolder f;
  WriteFixture(f);
  auto out = RunSession(
      f,
      "page ts2\nclick bbOpenFolder\npage ts5\npane A テスト素材/画像/sub\nenter mflb1\nclick bbOpenFolder\nclick bbWeb\nselect mflb1 cat.jpg\nclick bbOpen\npane A テスト\nclear mflb1\n"
      "select mflb1 a.txt\nclick bbOpen\n");
  EXPECT_TRUE(Has(out, "open=."));
  EXPECT_TRUE(Has(out, "open=テスト素材/画像/sub"));
  EXPECT_TRUE(Has(out, "open=http://127.0.0.1/|ぺるもらランド"));
  EXPECT_TRUE(Has(out, "viewer=picture テスト素材/画像/sub/cat.jpg|テストの参照 ～ cat.jpg"));
  // A picture is viewed from its own path, but a test through a text copy in テスト素材, named like the
  // viewer's title.
  EXPECT_TRUE(Has(out, "viewer=text テスト素材/テストの参照 ～ a.txt|テストの参照 ～ a.txt"));
  // The reference copy is gone again after the viewer.
  EXPECT_FALSE(f.Exists("テスト素材/テストの参照 ～ a.txt"));

  // A parcel shows its listing.
  MaterialFolder source;
  // Built in a separate folder, so p.txt never lies in the session's own テスト and its name in the
  // box must come from the parcel.
  source.WriteTest("テスト/p.txt", kLine1 + "q\r\n");
  test::WriteParcel(
      source, f.file("小包ファイル/p.clz"), 1,
      test::EntryLine("2AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA", "テスト\\p.txt", "1\t1\t0\t0\t0\t0") +
          test::FileLine("テスト\\p.txt"));
  out = RunSession(f, "pane A 小包ファイル\nenter mflb1\nselect mflb1 p.clz\nclick bbOpen\n");
  EXPECT_TRUE(std::any_of(out.begin(), out.end(), [](const std::string& l) {
    return l.rfind("box=", 0) == 0 && l.find("p.txt") != std::string::npos;
  }));

  f.Touch("テスト/gone.txt");
  // The file is removed between the selection and the click, so the list still holds a row whose
  // file is gone.
  out = RunSession(
      f,
      "pane A テスト\ncheck cbShowAllFiles1 1\nenter mflb1\nselect mflb1 gone.txt\nremove テスト/gone.txt\nclick bbOpen\n");
  EXPECT_TRUE(Has(out, "box=ファイルが見つかりません。"));
}

}  // namespace
}  // namespace pm
