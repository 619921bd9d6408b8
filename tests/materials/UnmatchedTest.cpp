// The page of unmatched materials: the tests naming a material that does not
// exist, found by their marks and the furigana file of line 1.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <algorithm>

#include "foundation/platform/Messages.h"
#include "materials/FolderPanes.h"
#include "materials/MaterialsTestSupport.h"
#include "materials/TestMaterialCount.h"
#include "materials/TestMaterialFixDialog.h"

namespace pm {
namespace {

using test::Has;
using test::MaterialFolder;
using test::RunSession;

using test::kKey;

// Tests naming materials that are there and ones that are not.
void WriteTestsWithMissingMaterials(const MaterialFolder& f) {
  f.Touch("テスト素材/画像/a.jpg");
  f.Touch("テスト素材/音声/s.wav");
  f.Touch("テスト素材/ふりがな/f.fri");
  f.WriteTest("テスト/good.txt", kKey + ",t,\"f.fri\":1,1,0\r\n{PIC,a.jpg}{SND,s.wav}\r\n");
  f.WriteTest("テスト/sub/badpic.txt", kKey + ",t:1,1,0\r\n{PIC,a.jpg}\r\n{PIC,b.jpg}\r\n");
  f.WriteTest("テスト/badfuri.txt", kKey + ",t,\"g.fri\":1,1,0\r\nq\r\n");
  // A name without a mark around it is passed over; the next one still counts.
  f.WriteTest("テスト/nomark.txt", kKey + ",t:1,1,0\r\nsee x.jpg\r\n{SND,s.wav}\r\n");
  f.WriteTest("テスト/nomark2.txt", kKey + ",t:1,1,0\r\nsee x.jpg\r\n{SND,t.mp3}\r\n");
  // ".fri" counts in line 1 only, before a closing quote.
  f.WriteTest("テスト/fribody.txt", kKey + ",t:1,1,0\r\n,\"g.fri\"\r\n");
  f.Touch("ちょい置き/memo.txt", "{PIC,zz.bmp}\r\n");
}

TEST(Unmatched, TestsNamingMissingMaterials) {
  MaterialFolder f;
  WriteTestsWithMissingMaterials(f);
  const DataPaths paths = DataPaths::ForProgramFolder(f.path());
  EXPECT_EQ(TestsWithMissingMaterials(paths.TestsFolder, CheckedFileKind::Test, paths, 2),
            (std::vector<std::string>{"badfuri.txt", "nomark2.txt", "sub\\badpic.txt"}));
  EXPECT_EQ(TestsWithMissingMaterials(paths.ScratchFolder, CheckedFileKind::Scratch, paths, 2),
            std::vector<std::string>{"memo.txt"});

  const auto out = RunSession(f, "page ts2\nprint lbox2Test\nprint text rb2Test\n");
  // The list may show its focused row marked.
  EXPECT_TRUE(Has(out, "lbox2Test=badfuri.txt|nomark2.txt|sub\\badpic.txt") ||
              Has(out, "lbox2Test=>badfuri.txt|nomark2.txt|sub\\badpic.txt"));
  EXPECT_TRUE(Has(out, "text=Ａ.素材ファイルが見つからないテスト"));
}

TEST(Unmatched, MaterialsNoTestUses) {
  MaterialFolder f;
  WriteTestsWithMissingMaterials(f);
  f.Touch("テスト素材/画像/c,d.jpg");
  f.Touch("テスト素材/画像/old/unused.jpg");
  f.Touch("テスト素材/ふりがな/h.fri");
  f.Touch("テスト素材/音声/only1.mp3");
  f.WriteTest("テスト/quoted.txt", kKey + ",t:1,1,0\r\n{PIC,\"c,d.jpg\"}\r\n");
  // A name in line 1 only, or behind no brace or comma, is no use.
  f.WriteTest("テスト/line1.txt", kKey + ",only1.mp3:1,1,0\r\nx only1.mp3\r\n");
  // Only the first place of a name counts: one in line 1 hides a later mark.
  f.Touch("テスト素材/画像/first1.jpg");
  f.WriteTest("テスト/first1.txt", kKey + ",first1.jpg:1,1,0\r\n{PIC,first1.jpg}\r\n");
  const DataPaths paths = DataPaths::ForProgramFolder(f.path());
  std::vector<std::string> unused = UnusedMaterials(paths);
  std::sort(unused.begin(), unused.end());
  EXPECT_EQ(unused, (std::vector<std::string>{"ふりがな\\h.fri", "画像\\first1.jpg", "画像\\old\\unused.jpg",
                                              "音声\\only1.mp3"}));

  // Shown whole, then for one chosen test by the file names it mentions.
  f.WriteTest("テスト/mentions.txt", kKey + ",t:1,1,0\r\n{PIC,elsewhere\\unused.jpg}\r\n");
  const auto out = RunSession(
      f,
      "page ts2\nprint lbox2B\nenter lbox2Test\nselect lbox2Test mentions.txt\nclick bt2B\nprint lbox2B\n");
  auto listed = [&](const std::string& line) {
    return std::any_of(out.begin(), out.end(), [&](const std::string& l) {
      return l.rfind("lbox2B=", 0) == 0 && l.find(line) != std::string::npos;
    });
  };
  EXPECT_TRUE(listed("ふりがな\\h.fri"));
  EXPECT_TRUE(Has(out, "lbox2B=画像\\old\\unused.jpg") || Has(out, "lbox2B=>画像\\old\\unused.jpg"));
}

TEST(Unmatched, NameMatchedMaterialsOfAChosenTest) {
  MaterialFolder f;
  WriteTestsWithMissingMaterials(f);
  f.Touch("テスト素材/画像/new/b.jpg");
  const auto out = RunSession(f,
                              "page ts2\nenter lbox2Test\nselect lbox2Test sub\\badpic.txt\ncheck cb2B 1\n"
                              "print lbox2B\nprint text rb2B\n");
  EXPECT_TRUE(std::any_of(out.begin(), out.end(), [](const std::string& l) {
    return l.rfind("lbox2B=", 0) == 0 && l.find("画像\\new\\b.jpg") != std::string::npos &&
           l.find("h.fri") == std::string::npos;
  }));
  EXPECT_TRUE(Has(out, "text=Ｂ.［Ａ.…］に記述されている素材ファイル名と，名前が同じ素材ファイル"));
}

TEST(Unmatched, CorrectionOfOneMaterial) {
  MaterialFolder f;
  const std::string line1 = kKey + ",t,\"old\\f.fri\":1,1,0\\x0D\\x0A";
  struct Case {
    const char* what;
    std::string material, text, expected;
  } cases[] = {
      {"another sub-folder, every mention, any letter case", "画像\\sub\\cat.jpg",
       line1 + "{PIC,x\\cat.jpg}\\x0D\\x0A{PIC,X\\Cat.JPG,,2}",
       line1 + "{PIC,sub\\cat.jpg}\\x0D\\x0A{PIC,sub\\cat.jpg,,2}"},
      {"a quoted name keeps its quotes", "画像\\sub\\c,d.jpg", line1 + "{PIC,\"c,d.jpg\"}",
       line1 + "{PIC,\"sub\\c,d.jpg\"}"},
      {"the furigana field of line 1 only, once", "ふりがな\\new\\f.fri", line1 + "f.fri q",
       kKey + ",t,\"new\\f.fri\":1,1,0\\x0D\\x0Af.fri q"},
      {"a name first met in line 1 is left", "画像\\sub\\t.jpg", kKey + ",t.jpg:1\\x0D\\x0A{PIC,t.jpg}",
       kKey + ",t.jpg:1\\x0D\\x0A{PIC,t.jpg}"},
      {"a name with no brace or comma before it is left", "画像\\sub\\cat.jpg", line1 + "see cat.jpg",
       line1 + "see cat.jpg"},
      {"named twice: one folder part", "画像\\sub\\cat.jpg", line1 + "{PIC,cat.jpg}{PIC,cat.jpg}",
       line1 + "{PIC,sub\\cat.jpg}{PIC,sub\\cat.jpg}"},
      {"a longer name stays", "画像\\sub\\cat.jpg", line1 + "{PIC,bigcat.jpg}{PIC,cat.jpg}",
       line1 + "{PIC,bigcat.jpg}{PIC,sub\\cat.jpg}"},
  };
  std::string input;
  for (const Case& c : cases) input += c.material + "\t" + c.text + "\n";
  const auto out = test::RunPelmoraDev(
      {"materials", "correct-text", "--ts2", "--data", QString::fromStdString(f.path())}, input);
  ASSERT_EQ(out.size(), std::size(cases));
  for (std::size_t i = 0; i < out.size(); ++i) EXPECT_EQ(out[i], cases[i].expected) << cases[i].what;
}

TEST(Unmatched, CorrectChosenTestsAndUndo) {
  MaterialFolder f;
  f.Touch("テスト素材/画像/new/b.jpg");
  const std::string one = kKey + ",t:1,1,0\r\n{PIC,b.jpg}いぬ\r\n{PIC,b.jpg,,2}\r\n";
  const std::string two = "2BBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBB,t:1,1,0\r\n{PIC,b.jpg}\r\n";
  f.WriteTest("テスト/one.txt", one);
  f.WriteTest("テスト/two.txt", two);
  const std::string before1 = test::ReadBytes(f.file("テスト/one.txt"));
  const std::string choose =
      "page ts2\nenter lbox2Test\nselect lbox2Test one.txt\nselect lbox2Test two.txt\nenter lbox2B\n"
      "select lbox2B 画像\\new\\b.jpg\n";
  // No to the question changes nothing and arms nothing.
  auto out = RunSession(f, choose + "answer no\nclick btCorrectTest\nprint undo\n");
  EXPECT_TRUE(Has(out, "undo=0x0"));
  EXPECT_EQ(test::ReadBytes(f.file("テスト/one.txt")), before1);

  // Both tests corrected, the material recorded once; the undo gives both
  // their texts back exactly.
  out = RunSession(f, choose +
                          "answer yes\nanswer no\nclick btCorrectTest\nprint undo\nanswer yes\n"
                          "click btUndo\nprint undo\n");
  EXPECT_TRUE(Has(out, "undo=0xA"));
  EXPECT_TRUE(Has(out, "corrected=2"));
  EXPECT_TRUE(Has(out, "undosources=テスト素材/画像/b.jpg"));
  EXPECT_TRUE(Has(out, "undotargets=テスト素材/画像/new/b.jpg"));
  EXPECT_TRUE(Has(
      out,
      "box=次のテストの素材ファイル名の記述を修正しました。\\x0D\\x0A\\x0D\\x0Aこのページを更新しますか。\\x0D\\x0A\\x0D\\x0Aone.txt\\x0D\\x0Atwo.txt\\x0D\\x0A"));
  EXPECT_TRUE(Has(out, "undo=0x0"));
  EXPECT_EQ(f.ReadTest("テスト/one.txt"), one);
  EXPECT_EQ(f.ReadTest("テスト/two.txt"), two);
}

TEST(Unmatched, TestsAddedByHandAndTheListLastActive) {
  MaterialFolder f;
  WriteTestsWithMissingMaterials(f);
  // "追加" opens in the kind's folder; the chosen files join list A
  // selected, list A active; the cache keeps the scanned list only.
  auto out = RunSession(f,
                        "page ts2\nopendialog テスト/good.txt|テスト/sub/badpic.txt\nclick btForceOpen\n"
                        "print lbox2Test\nprint checked rb2Test\npage tsK\npage ts2\nprint lbox2Test\n");
  EXPECT_TRUE(Has(out, "dialog=TMyOpenDialog|テスト"));
  EXPECT_TRUE(std::any_of(out.begin(), out.end(), [](const std::string& l) {
    return l.rfind("lbox2Test=", 0) == 0 && l.find("|*good.txt|*sub\\badpic.txt") != std::string::npos;
  }));
  EXPECT_TRUE(Has(out, "checked=1"));
  EXPECT_FALSE(std::any_of(out.end() - 1, out.end(),
                           [](const std::string& l) { return l.find("good.txt") != std::string::npos; }));

  // The page comes back with the list that was active on leaving it.
  out = RunSession(f,
                   "page ts2\nprint checked rb2Test\nenter lbox2B\npage tsK\npage ts2\nprint checked rb2B\n"
                   "enter lbox2Test\npage ts4\npage ts2\nprint checked rb2Test\n");
  EXPECT_EQ(std::count(out.begin(), out.end(), std::string("checked=1")), 3);
}

// The one-test correction of the test check page: a test naming a missing
// picture in a sub-folder, another missing picture, and a longer name that
// must stay.
TEST(Unmatched, CorrectionOfTheShownTestInItsDialog) {
  MaterialFolder f;
  f.Touch("テスト素材/画像/bigcat.jpg");
  f.Touch("テスト素材/画像/new/cat.jpg");
  f.Touch("テスト素材/画像/new/dog.jpg");
  const std::string text =
      kKey +
      ",t:2,2,0\r\n{PIC,bigcat.jpg}{PIC,sub\\cat.jpg}ねこ\r\n{PIC,Sub\\Cat.jpg,,2}{PIC,dog.jpg}いぬ\r\n";
  f.WriteTest("テスト/miss.txt", text);
  const std::string show = "page tsK\nenter mflbK1\nselect mflbK1 miss.txt\n";
  // OK with a line not applied keeps the dialog on that line; applied and
  // OK with Yes, the test names the found files.
  auto out = RunSession(f, show +
                               "correctdlg print\ncorrectdlg 0 画像\\new\\cat.jpg\ncorrectdlg ok\n"
                               "correctdlg print\ncorrectdlg 1 画像\\new\\dog.jpg\ncorrectdlg print\n"
                               "correctdlg ok\nclick btCorrectTest\nprint undo\nprint info\n");
  EXPECT_TRUE(Has(out, "dialog=TFormCorrectTest"));
  EXPECT_TRUE(Has(out, "edTest=miss.txt"));
  EXPECT_TRUE(Has(out, "lbox2=>◆NG◆画像\\sub\\cat.jpg"));
  EXPECT_TRUE(Has(out, "edSearch=cat"));
  EXPECT_TRUE(Has(
      out,
      "box=［修正する素材ファイル名の記述］に，［対応する可能性のある素材ファイル］を適用していない項目があります。"));
  EXPECT_TRUE(Has(out, "lbox2=>◆NG◆画像\\dog.jpg"));
  EXPECT_TRUE(Has(out, "lbox2=◆NG◆画像\\sub\\cat.jpg ==> 画像\\new\\cat.jpg"));
  EXPECT_TRUE(Has(out, "lbox2=>◆NG◆画像\\dog.jpg ==> 画像\\new\\dog.jpg"));
  EXPECT_TRUE(Has(out, "box=テストに記述されている素材ファイル名を修正します。いいですか。"));
  EXPECT_TRUE(Has(out, "box=テスト素材の記述を修正しました。"));
  EXPECT_TRUE(Has(out, "undo=0xA"));
  EXPECT_TRUE(Has(out, "page=tsK"));
  EXPECT_TRUE(Has(out, "undosources=テスト素材/画像/sub/cat.jpg|テスト素材/画像/dog.jpg"));
  EXPECT_TRUE(Has(out, "lbPic=画像ファイル：OK=3 (NG=0)"));
  EXPECT_EQ(
      f.ReadTest("テスト/miss.txt"),
      kKey +
          ",t:2,2,0\r\n{PIC,bigcat.jpg}{PIC,new\\cat.jpg}ねこ\r\n{PIC,new\\cat.jpg,,2}{PIC,new\\dog.jpg}いぬ\r\n");

  // The undo names the old files again.
  out = RunSession(f, show +
                          "correctdlg 0 画像\\new\\cat.jpg\ncorrectdlg 1 画像\\new\\dog.jpg\n"
                          "correctdlg ok\nclick btCorrectTest\nanswer yes\nclick btUndo\nprint undo\n");
  EXPECT_TRUE(Has(out, "undo=0x0"));
}

TEST(Unmatched, CorrectionOfTheTestBeingEdited) {
  MaterialFolder f;
  f.Touch("テスト素材/画像/new/cat.jpg");
  // The test open in the editor: its page and its file both name the new
  // place, line 1 kept from the editor's property and counts texts.
  f.WriteTest("テスト/miss.txt", kKey + ",t:1,1,0\r\n{PIC,cat.jpg}\r\n");
  const auto out =
      RunSession(f,
                 "page tsK\nenter mflbK1\nselect mflbK1 miss.txt\ncorrectdlg 0 画像\\new\\cat.jpg\n"
                 "correctdlg ok\nclick btCorrectTest\nprint editor\n",
                 {QStringLiteral("--editor"), QStringLiteral("テスト/miss.txt")});
  EXPECT_TRUE(Has(out, "editor={PIC,new\\cat.jpg}\\x0D\\x0A"));
  EXPECT_EQ(f.ReadTest("テスト/miss.txt"), kKey + ",t:1,1,0\r\n{PIC,new\\cat.jpg}\r\n");
}

TEST(Unmatched, CorrectionDialogCancelledOrAnsweredNo) {
  MaterialFolder f;
  f.Touch("テスト素材/画像/new/cat.jpg");
  f.WriteTest("テスト/miss.txt", kKey + ",t:1,1,0\r\n{PIC,cat.jpg}\r\n");
  const std::string before = test::ReadBytes(f.file("テスト/miss.txt"));
  for (const char* end : {"correctdlg cancel\n", "correctdlg no\n"}) {
    const auto out =
        RunSession(f, std::string("page tsK\nenter mflbK1\nselect mflbK1 miss.txt\n") +
                          "correctdlg 0 画像\\new\\cat.jpg\n" + end + "click btCorrectTest\nprint undo\n");
    EXPECT_TRUE(Has(out, "undo=0x0")) << end;
    EXPECT_FALSE(Has(out, "box=テスト素材の記述を修正しました。")) << end;
    EXPECT_EQ(test::ReadBytes(f.file("テスト/miss.txt")), before) << end;
  }
}

// The dialog by itself: the search (exact case, whole characters, nothing
// for an empty text), Enter in the search box, the keys, the closing check.
TEST(Unmatched, CorrectionDialogSearchAndKeys) {
  MaterialFolder f;
  for (const char* m :
       {"テスト素材/画像/cat.jpg", "テスト素材/画像/どうぶつ/bigcat.jpg", "テスト素材/音声/Cat.mp3",
        "テスト素材/ふりがな/ねこ.fri", "テスト素材/画像/こねこ.bmp"})
    f.Touch(m);
  const DataPaths paths = DataPaths::ForProgramFolder(f.path());
  auto sorted = [&](const std::string& text) {
    std::vector<std::string> found = SearchMaterialFiles(paths, text);
    std::sort(found.begin(), found.end());
    return found;
  };
  EXPECT_EQ(sorted("cat"), (std::vector<std::string>{"画像\\cat.jpg", "画像\\どうぶつ\\bigcat.jpg"}));
  EXPECT_EQ(sorted("Cat"), std::vector<std::string>{"音声\\Cat.mp3"});
  EXPECT_EQ(sorted("ねこ"), (std::vector<std::string>{"ふりがな\\ねこ.fri", "画像\\こねこ.bmp"}));
  EXPECT_EQ(sorted("どうぶつ\\big"), std::vector<std::string>{"画像\\どうぶつ\\bigcat.jpg"});
  EXPECT_TRUE(sorted("").empty());
  EXPECT_EQ(CorrectLineName("◆NG◆画像\\sub\\cat.jpg ==> 画像\\cat.jpg"), "画像\\sub\\cat.jpg");
  EXPECT_EQ(CorrectLineMaterial("◆NG◆画像\\sub\\cat.jpg ==> 画像\\cat.jpg"), "画像\\cat.jpg");
  EXPECT_EQ(CorrectLineMaterial("◆NG◆画像\\sub\\cat.jpg"), "");

  TestMaterialFixDialog dialog(paths);
  dialog.Prepare("t.txt", {"◆NG◆画像\\sub\\cat.jpg", "◆NG◆音声\\meow.mp3"});
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  EXPECT_EQ(dialog.edSearch->text(), QStringLiteral("cat"));
  MessageTestHook boxes;
  boxes.answerQuestionsOnly(true);
  // Apply without a found file: refused.
  dialog.btApply->click();
  EXPECT_TRUE(boxes.saw("「対応する可能性のある素材ファイル」の項目を選択して下さい。"));
  dialog.edSearch->setFocus();
  QTest::keyClick(dialog.edSearch, Qt::Key_Return);
  ASSERT_EQ(dialog.candidatesList->count(), 2);
  dialog.candidatesList->setCurrentRow(dialog.candidatesList->IndexOfText("画像\\cat.jpg"));
  dialog.btApply->click();
  EXPECT_EQ(dialog.missingNamesList->ItemText(0), "◆NG◆画像\\sub\\cat.jpg ==> 画像\\cat.jpg");
  EXPECT_EQ(dialog.missingNamesCaption->text(),
            QStringLiteral("修正する素材ファイル名の記述 ==> 対応する素材ファイル"));
  // The second line, made current by the keys, fills the search box.
  dialog.missingNamesList->setFocus();
  QTest::keyClick(dialog.missingNamesList, Qt::Key_Down);
  EXPECT_EQ(dialog.edSearch->text(), QStringLiteral("meow"));
  // F4 with a line not applied: the warning, and the dialog stays on it.
  dialog.missingNamesList->setCurrentRow(0);
  QTest::keyClick(dialog.missingNamesList, Qt::Key_F4);
  EXPECT_TRUE(boxes.saw(
      "［修正する素材ファイル名の記述］に，［対応する可能性のある素材ファイル］を適用していない項目"));
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_EQ(dialog.missingNamesList->FocusedRow(), 1);
  EXPECT_EQ(dialog.ModalResult(), -1);
  // Applied; Cancel to the question keeps it open, Yes closes with OK.
  dialog.edSearch->setText(QStringLiteral("Cat"));
  dialog.btSearch->click();
  dialog.candidatesList->setCurrentRow(0);
  dialog.btApply->click();
  boxes.answer(MsgResult::Cancel);
  dialog.btOK->click();
  EXPECT_TRUE(dialog.isVisible());
  boxes.answer(MsgResult::Yes);
  QTest::keyClick(dialog.edSearch, Qt::Key_F4);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.ModalResult(), static_cast<int>(QDialog::Accepted));
  // Esc is Cancel.
  dialog.Prepare("t.txt", {"◆NG◆画像\\x.jpg"});
  dialog.show();
  QTest::keyClick(dialog.missingNamesList, Qt::Key_Escape);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.ModalResult(), static_cast<int>(QDialog::Rejected));
}

}  // namespace
}  // namespace pm
