// The test check page and the material count: what a test, work-in-progress
// test or scratch page names, found or missing, in the count itself, through
// `pelmora-dev materials count`, on the page of the window and in the
// editor's material check.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "foundation/datastore/DataFileStore.h"
#include "foundation/platform/Messages.h"
#include "materials/MaterialInfoWindow.h"
#include "materials/MaterialManagerWindow.h"
#include "materials/MaterialsTestSupport.h"
#include "materials/TestMaterialCount.h"
#include "parcels/ParcelCommands.h"
#include "parcels/ParcelsTestSupport.h"
#include "testrun/RecordFile.h"
#include "testselect/TestSelectionWindow.h"

namespace pm {
namespace {

using test::Has;
using test::HasPrefix;
using test::MaterialFolder;
using test::RunSession;

using test::kKey;
// A property part with twelve fields, field 11 quoted.
std::string Property(const std::string& field11) { return kKey + ",t,,,,,,,,,," + field11; }

// The materials that exist: one picture, one sound, one furigana file.
void WriteMaterials(const MaterialFolder& f) {
  f.Touch("テスト素材/画像/a.jpg");
  // This picture lies in a subfolder, so it is found only through the name sub\c.jpg; a plain
  // c.jpg counts as missing.
  f.Touch("テスト素材/画像/sub/c.jpg");
  f.Touch("テスト素材/音声/s.wav");
  f.Touch("テスト素材/ふりがな/f.fri");
}

// One text to count and what must come out. A row that leaves out its last strings expects empty
// texts there, because members without an initializer become empty strings. Furigana names go to
// names0, pictures to names1 and sounds to names2.
struct CountCase {
  const char* what;
  std::string text;  // lines joined by CR LF
  // Cast to CheckedFileKind for the call. The scratch page rows use 2, the same number the session
  // command "kind 2" takes.
  int kind;
  std::vector<int> counts;  // questions, answerable, status, furigana OK NG, pictures OK NG, sounds OK NG
  std::string names0, names1, names2;
};

// Puts the result into one vector in the order of CountCase::counts, so that a failed comparison
// prints all the numbers at once. Both orders must be changed together.
std::vector<int> Counts(const TestMaterialCounts& c) {
  return {c.questions,  c.answerable, static_cast<int>(c.status),
          c.furiganaOK, c.furiganaNG, c.picturesOK,
          c.picturesNG, c.soundsOK,   c.soundsNG};
}

TEST(TestMaterialCount, EdgeCasesOfTheCount) {
  MaterialFolder f;
  WriteMaterials(f);
  const DataPaths paths = DataPaths::ForProgramFolder(f.path());
  // The end of a property line: 12 questions, 10 answerable and the status. The status digits are
  // read as hexadecimal, so 0010 becomes the 16 expected in the rows below.
  const std::string counts = ":12,10,0010,7\r\n";
  // Points that the rows depend on: numbers that cannot be read give -1 for both question counts
  // but 0 for the status. A name is counted once whatever its letter case, so a.jpg and A.jpg with
  // sub\c.jpg make 2 found. A bare x.jpg ends the picture search, yet s.wav is still found. In the
  // last row x.mp3 comes before s.wav although the text has them the other way round, so the list
  // does not follow the text's order there.
  const CountCase cases[] = {
      {"fewer than 12 property fields",
       kKey + ",t,\"f.fri\"" + counts + "q",
       0,
       {12, 10, 16, 0, 0, 0, 0, 0, 0}},
      {"field 11 not quoted", Property("f.fri") + counts + "q", 0, {12, 10, 16, 0, 0, 0, 0, 0, 0}},
      {"furigana found",
       Property("\"f.fri\"") + counts + "q",
       0,
       {12, 10, 16, 1, 0, 0, 0, 0, 0},
       "\"◇OK◇f.fri\""},
      {"furigana missing",
       Property("\"g.fri\"") + ":x,y,z\r\nq",
       1,
       {-1, -1, 0, 0, 1, 0, 0, 0, 0},
       "\"◆NG◆g.fri\""},
      {"one picture twice, also in other letter case, a missing one, capitals never",
       Property("") + counts +
           "{PIC,a.jpg}\r\n{PIC,A.jpg}\r\n{PIC,b.jpg}\r\n{PIC,CAT.JPG}\r\n{PIC,sub\\c.jpg,,2}",
       0,
       {12, 10, 16, 0, 0, 2, 1, 0, 0},
       "",
       "\"◇OK◇a.jpg\",\"◆NG◆b.jpg\",\"◇OK◇sub\\c.jpg\","},
      {"comments of a test are not looked at",
       Property("") + counts + "{* {PIC,b.jpg}\r\n{SND,t.wav} *}\r\nq // {PIC,d.jpg}\r\n{PIC,a.jpg}",
       0,
       {12, 10, 16, 0, 0, 1, 0, 0, 0},
       "",
       "\"◇OK◇a.jpg\","},
      {"comments of a scratch page are",
       "{* {PIC,b.jpg}\r\n{SND,t.wav} *}\r\nq // {PIC,d.jpg}\r\n{PIC,a.jpg}",
       2,
       {0, 0, 0, 0, 0, 1, 2, 0, 1},
       "",
       "\"◆NG◆b.jpg\",\"◆NG◆d.jpg\",\"◇OK◇a.jpg\",",
       "\"◆NG◆t.wav\","},
      {"a name without a mark ends its extension only",
       Property("") + counts + "see x.jpg here\r\n{PIC,b.jpg}\r\n{SND,s.wav}",
       0,
       {12, 10, 16, 0, 0, 0, 0, 1, 0},
       "",
       "",
       "\"◇OK◇s.wav\","},
      {"a stray end of a comment stays",
       Property("") + counts + "a *} b\r\n{PIC,a.jpg}\r\n{* c",
       0,
       {12, 10, 16, 0, 0, 1, 0, 0, 0},
       "",
       "\"◇OK◇a.jpg\","},
      {"a scratch page has no counts",
       "{SND,s.wav}\r\n{SND,x.mp3}",
       2,
       {0, 0, 0, 0, 0, 0, 0, 1, 1},
       "",
       "",
       "\"◆NG◆x.mp3\",\"◇OK◇s.wav\","},
  };
  for (const CountCase& c : cases) {
    std::vector<std::string> lines = SplitRecordLines(c.text);
    // Old text in all four entries shows that a successful count overwrites each of them, also
    // where no name of that sort is found.
    MaterialNameTexts names{"old", "old", "old", "old"};
    TestMaterialCounts result;
    // The assertion ends the whole test on the first failing row, since the comparisons below mean
    // nothing without a result. The row's description tells which one it was.
    ASSERT_TRUE(CountTestMaterials(lines, static_cast<CheckedFileKind>(c.kind), names, result, paths, 2))
        << c.what;
    EXPECT_EQ(Counts(result), c.counts) << c.what;
    EXPECT_EQ(names[0], c.names0) << c.what;
    EXPECT_EQ(names[1], c.names1) << c.what;
    EXPECT_EQ(names[2], c.names2) << c.what;
    EXPECT_EQ(names[3], "") << c.what;
  }
  // An empty test leaves everything as it was.
  std::vector<std::string> empty{""};
  // A value set beforehand shows that the refused call writes nothing. Callers have to look at the
  // return value, because the arguments may still hold an earlier result.
  MaterialNameTexts names{"kept"};
  TestMaterialCounts result;
  result.questions = 7;
  EXPECT_FALSE(CountTestMaterials(empty, CheckedFileKind::Test, names, result, paths, 2));
  EXPECT_EQ(names[0], "kept");
  EXPECT_EQ(result.questions, 7);
  // What test selection marks as faulty: a missing sound.
  EXPECT_EQ(CountMissingTestMaterials(SplitRecordLines(Property("") + counts + "{SND,t.wav}"), paths, 2), 1);
  // The same text with a sound that exists gives 0, so the function counts missing names only, not
  // all names.
  EXPECT_EQ(CountMissingTestMaterials(SplitRecordLines(Property("") + counts + "{SND,s.wav}"), paths, 2), 0);
}

// A picture the question cannot show (a file that is no picture, a header
// declaring more pixels than a picture may take) is named with the missing
// ones: the question shows "<No Picture>" for it.
TEST(TestMaterialCount, APictureThatCannotBeShownIsNamedAsMissing) {
  MaterialFolder f;
  WriteMaterials(f);
  std::string huge = MaterialFolder::OnePixelPicture();
  // In a bitmap header the width and height are four-byte little-endian numbers at offsets 18 and
  // 22; 60 EA 00 00 is 0xEA60, or 60000. The explicit length 8 is needed because the literal
  // contains zero bytes and would otherwise end after the second byte. Eight bytes replace eight,
  // so the file's size does not change.
  huge.replace(18, 8, std::string("\x60\xea\0\0\x60\xea\0\0", 8));  // 60000 x 60000
  f.Touch("テスト素材/画像/huge.bmp", huge);
  f.Touch("テスト素材/画像/false.bmp", "only its name says it is a picture");
  const DataPaths paths = DataPaths::ForProgramFolder(f.path());
  // The last picture is named by braces alone, without PIC, and still has to be counted. All three
  // files exist on disk, so only their content can tell the good one from the other two.
  std::vector<std::string> lines = {Property("") + ":3,3,0000", "{PIC,a.jpg}", "{PIC,huge.bmp}",
                                    "{false.bmp}[x]"};
  MaterialNameTexts names;
  TestMaterialCounts counts;
  ASSERT_TRUE(CountTestMaterials(lines, CheckedFileKind::Test, names, counts, paths, 2));
  EXPECT_EQ(counts.picturesOK, 1);
  EXPECT_EQ(counts.picturesNG, 2);
  EXPECT_EQ(names[1], "\"◇OK◇a.jpg\",\"◆NG◆huge.bmp\",\"◆NG◆false.bmp\",");
}

TEST(TestMaterialCount, VersionZeroReadsWholeLines) {
  MaterialFolder f;
  WriteMaterials(f);
  // The first character of the key is replaced by 0, which selects the oldest way of reading.
  // There a line that consists of a bare file name counts as a material, whereas in the table
  // above a bare name stops the picture search.
  std::vector<std::string> lines = SplitRecordLines("0" + kKey.substr(1) + ",t:2,2,0\r\nq\r\na.jpg\r\nb.bmp");
  MaterialNameTexts names;
  TestMaterialCounts result;
  CountTestMaterials(lines, CheckedFileKind::Test, names, result, DataPaths::ForProgramFolder(f.path()), 2);
  EXPECT_EQ(names[1], "\"◇OK◇a.jpg\",\"◆NG◆b.bmp\",");
}

TEST(TestMaterialCount, CountCommand) {
  MaterialFolder f;
  WriteMaterials(f);
  // The file name of each sort is chosen so that found and missing both occur: f.fri and a.jpg
  // exist, x.mp3 does not.
  f.WriteTest("テスト/t.txt", Property("\"f.fri\"") + ":3,2,0010,7\r\n{PIC,a.jpg}\r\n{SND,x.mp3}\r\n");
  const auto lines =
      test::RunPelmoraDev({"materials", "count", QString::fromStdString(f.file("テスト/t.txt")), "--data",
                           QString::fromStdString(f.path())});
  // The numbers come in the same order as in Counts above, again with the status 0010 shown as 16.
  // The furigana text has no comma at its end, unlike the picture and sound lists, where each name
  // is followed by one.
  EXPECT_EQ(lines, (std::vector<std::string>{"counts=3,2,16,1,0,1,0,0,1", "names0=\"◇OK◇f.fri\"",
                                             "names1=\"◇OK◇a.jpg\",", "names2=\"◆NG◆x.mp3\","}));
}

// The check page on a folder of tests: one naming a missing picture, one
// without materials, two sharing a key, a scratch page.
void WritePageFixture(const MaterialFolder& f) {
  // The pages need real material files as well, or a.jpg and s.wav would count as missing.
  WriteMaterials(f);
  f.WriteTest("テスト/miss.txt", Property("") + ":2,2,0\r\n{PIC,a.jpg}ねこ\r\n{PIC,b.jpg}いぬ\r\n");
  f.WriteTest("テスト/plain.txt", "2BBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBB,t:1,1,0\r\nq[a]\r\n");
  f.WriteTest("テスト/twin1.txt", "2CCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCC,t:1,1,0\r\nq[a]\r\n");
  // Shares its key with twin1.txt but lies in a subfolder under another name, so the search for
  // twins has to go through the whole tests tree and compare keys, not names.
  f.WriteTest("テスト/sub/twin2.txt", "2CCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCC,u:1,1,0\r\nq[b]\r\n");
  f.Touch("ちょい置き/memo.txt", "{SND,s.wav}\r\nメモ\r\n");
}

TEST(TestCheckPage, InformationAreaOfATest) {
  MaterialFolder f;
  WritePageFixture(f);
  // The script prints the information first and clicks btPic afterwards, because the click turns
  // the same area into the list of picture names. rbShowInfo changes its caption at that moment,
  // which the last text line shows.
  const auto out = RunSession(f,
                              "page tsK\nenter mflbK1\nselect mflbK1 miss.txt\nprint info\nprint enabled "
                              "btCorrectTest\nclick btPic\nprint lboxK2\nprint text rbShowInfo\n"
                              "enter lboxK2\nselect lboxK2 ◆NG◆b.jpg\nprint checked rbShowInfo\n");
  EXPECT_TRUE(Has(out, "lbFN2=テスト名 = miss  ")) << out.size();
  EXPECT_TRUE(HasPrefix(out, "lbCreate=作成日時 = "));
  EXPECT_TRUE(HasPrefix(out, "lbLastWrite=更新日時 = "));
  EXPECT_TRUE(Has(out, "lbMon=問題数 = 全 2，回答 2"));
  EXPECT_TRUE(Has(out, "lbFuri=ふりがなファイル：OK=0 (NG=0)"));
  EXPECT_TRUE(Has(out, "lbPic=画像ファイル：OK=1 (NG=1)"));
  EXPECT_TRUE(Has(out, "lbSnd=音声ファイル：OK=0 (NG=0)"));
  EXPECT_TRUE(Has(out, "lbCode=テストコード重複 = なし"));
  // Only the material sorts that the test names get a button. Furigana and sounds are both 0 here,
  // found and missing, and the key has no twin.
  EXPECT_TRUE(Has(out, "buttons=btPic"));
  // This colour marks the missing b.jpg; the test without materials below shows the normal
  // clBtnFace instead.
  EXPECT_TRUE(Has(out, "color=A0A0FF"));
  EXPECT_TRUE(Has(out, "enabled=1"));
  // The list keeps the found and missing marks in its rows, so a script has to select a row by its
  // full text, mark included.
  EXPECT_TRUE(Has(out, "lboxK2=◇OK◇a.jpg|◆NG◆b.jpg"));
  EXPECT_TRUE(Has(out, "text=記述されている画像ファイル名"));
}

TEST(TestCheckPage, NoMaterialsTwinsAndScratchPages) {
  MaterialFolder f;
  WritePageFixture(f);
  auto out = RunSession(
      f, "page tsK\nenter mflbK1\nselect mflbK1 plain.txt\nprint info\nprint enabled btCorrectTest\n");
  // Nothing follows the equals sign: with no materials and no twin, no button is offered.
  EXPECT_TRUE(Has(out, "buttons="));
  EXPECT_TRUE(Has(out, "color=clBtnFace"));
  EXPECT_TRUE(Has(out, "enabled=0"));
  EXPECT_TRUE(Has(out, "lbPic=画像ファイル：OK=0 (NG=0)"));

  out = RunSession(f,
                   "page tsK\nenter mflbK1\nselect mflbK1 twin1.txt\nprint info\nclick btCode\nprint "
                   "lboxK2\nprint info\n");
  EXPECT_TRUE(Has(out, "lbCode=テストコード重複 = あり"));
  EXPECT_TRUE(Has(out, "buttons=btCode"));
  // The selected test itself is left out of its list of twins. The name is relative to the folder
  // printed as infofolder, which is the tests folder.
  EXPECT_TRUE(Has(out, "lboxK2=sub\\twin2.txt"));
  EXPECT_TRUE(Has(out, "infofolder=テスト"));

  // A scratch page: read as plain text, no key, no counts.
  out = RunSession(f,
                   "page tsK\nkind 2\nenter mflbK1\nselect mflbK1 memo.txt\nprint info\nprint text "
                   "rbTest\nprint text lbTest\nprint text bbTestEdit\n");
  // A scratch page has no property line and so no key that could be compared; a dash is shown
  // instead of a yes or no.
  EXPECT_TRUE(Has(out, "lbCode=-"));
  EXPECT_TRUE(Has(out, "lbMon=問題数 = 全 0，回答 0"));
  // Materials are still looked up for a scratch page, although its question counts are 0.
  EXPECT_TRUE(Has(out, "lbSnd=音声ファイル：OK=1 (NG=0)"));
  EXPECT_TRUE(Has(out, "text=ちょい置き"));
  EXPECT_TRUE(Has(out, "text=ちょい置きの情報"));
  EXPECT_TRUE(Has(out, "text=このちょい置きを開く"));
}

TEST(TestCheckPage, OpenInEditorAndShowInPane) {
  MaterialFolder f;
  WritePageFixture(f);
  // A file in the tests folder that is no test, to see that the editor button refuses it with a
  // message.
  f.Touch("テスト/pic.jpg");
  // The selection is cleared between the two attempts, as otherwise pic.jpg would still be
  // selected along with miss.txt. The second half takes the found picture from the list and shows
  // it in a pane.
  const auto out = RunSession(
      f,
      "page tsK\nenter mflbK1\nselect mflbK1 pic.jpg\nclick bbTestEdit\nclear mflbK1\nselect mflbK1 miss.txt\nclick bbTestEdit\nprint opened\nclick btPic\nenter lboxK2\nselect lboxK2 ◇OK◇a.jpg\n"
      "check cbRendouA 1\nclick btHanei\nprint folder B\nprint mflb2\n");
  EXPECT_TRUE(Has(out, "box=開くことができません。"));
  EXPECT_TRUE(Has(out, "opened=テスト/miss.txt|0"));
  EXPECT_TRUE(Has(out, "box=［フォルダＢ］に反映させました。"));
  // The pane has moved to the folder of the picture, not to the folder of the test that names it,
  // and the picture is the row selected there.
  EXPECT_TRUE(Has(out, "folderB=テスト素材/画像"));
  EXPECT_TRUE(HasPrefix(out, "mflb2=*>a.jpg"));
}

TEST(TestCheckPage, ParcelImportedFromTheTestList) {
  // The parcel is packed from one folder tree and written into the other. The target therefore has
  // no new.txt before the import, and finding it afterwards proves that it came out of the parcel.
  MaterialFolder source, target;
  source.WriteTest("テスト/new.txt", "2DDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDD,t:1,1,0\r\nq[a]\r\n");
  test::WriteParcel(
      source, target.file("テスト/p.clz"), 1,
      test::EntryLine("2DDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDD", "テスト\\new.txt", "1\t1\t0\t0\t0\t0") +
          test::FileLine("テスト\\new.txt"));
  ASSERT_TRUE(target.Exists("テスト/p.clz"));
  const auto before = test::Tree(target.path(), "小包ファイル");
  // The bare "input" line enters an empty password and "answer yes" confirms the import. Both are
  // queued before the click that uses them.
  auto out = RunSession(target,
                        "page tsK\nenter mflbK1\nselect mflbK1 p.clz\nprint enabled btTestImport\ninput\n"
                        "answer yes\nclick btTestImport\nprint mflbK1\nprint undo\n");
  EXPECT_TRUE(Has(out, "enabled=1"));
  EXPECT_TRUE(target.Exists("テスト/new.txt"));
  // As from a pane: the password, the question, the report and the undo of
  // kind 6; the test list shows the imported test.
  EXPECT_TRUE(Has(out, "dialog=TFormInputStr"));
  EXPECT_TRUE(Has(out, "res=小包ファイルの取り込み|取り込んだファイル"));
  EXPECT_TRUE(Has(out, "resline=テスト/new.txt"));  // shown with "/"
  EXPECT_TRUE(Has(out, "undo=0x6"));
  EXPECT_TRUE(Has(out, "page=tsK"));
  // Searches for the line by its start and the name inside it, because the row may carry selection
  // marks and stands next to p.clz.
  EXPECT_TRUE(std::any_of(out.begin(), out.end(), [](const std::string& l) {
    return l.rfind("mflbK1=", 0) == 0 && l.find("new.txt") != std::string::npos;
  }));

  // Imported and undone from the page: the tree as it was.
  MaterialFolder again;
  test::WriteParcel(
      source, again.file("テスト/p.clz"), 1,
      test::EntryLine("2DDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDD", "テスト\\new.txt", "1\t1\t0\t0\t0\t0") +
          test::FileLine("テスト\\new.txt"));
  const auto beforeAgain = test::Tree(again.path(), "小包ファイル");
  // The first yes is for the import and the second for the undo; the order of the answers has to
  // follow the order of the questions.
  out = RunSession(again,
                   "page tsK\nenter mflbK1\nselect mflbK1 p.clz\ninput\nanswer yes\nclick btTestImport\n"
                   "answer yes\nclick btUndo\nprint undo\n");
  // Undoing uses up the stored operation, so the kind goes from 6 back to 0.
  EXPECT_TRUE(Has(out, "undo=0x0"));
  EXPECT_EQ(test::Tree(again.path(), "小包ファイル"), beforeAgain);
  (void)before;
}

// Test selection's download imports through the manager's ImportParcel and
// selects the imported test in its list.
TEST(TestCheckPage, TestSelectionImportsADownloadedParcel) {
  MaterialFolder source, f;
  source.WriteTest("テスト/算数/九九.txt", "2DDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDD,t:1,1,0\r\n1×1=[1]\r\n");
  // The download folder is created by hand, as the temporary tree does not have it yet and the
  // parcel is written straight into it.
  QDir().mkpath(QString::fromStdString(f.file("小包ファイル/ダウンロード")));
  test::WriteParcel(source, f.file("小包ファイル/ダウンロード/九九.clz"), 1,
                    test::EntryLine("2DDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDD", "テスト\\算数\\九九.txt",
                                    "1\t1\t0\t0\t0\t0") +
                        test::FileLine("テスト\\算数\\九九.txt"));
  ASSERT_TRUE(f.Exists("小包ファイル/ダウンロード/九九.clz"));
  // Gives the arithmetic folder a test of its own, so the imported one has to be picked out of a
  // list that has another entry.
  f.Touch("テスト/算数/たしざん.txt", "x");
  MaterialManagerHost managerHost;
  managerHost.paths = DataPaths::ForProgramFolder(f.path());
  DataStore().DataMarkerPath = managerHost.paths.StandardSettingsFile;
  // The manager is declared before the selection window and so outlives it. The import callback
  // given to that window works on this manager.
  MaterialManagerWindow manager(managerHost, nullptr);
  // Returning true means that the dialog was confirmed, here with an empty password.
  manager.InputHook = [](std::string& password) {  // no password
    password.clear();
    return true;
  };
  // Does nothing, so the report after the import opens no window that would hold up the test.
  manager.ShowResultHook = [](const std::string&, const std::string&, const std::vector<std::string>&) {};
  ParcelCommands* commands = AttachParcelCommands(manager);
  manager.FormShow();

  TestSelectionHost host;
  host.testsFolder = f.file("テスト");
  host.contestFolder = f.file("テスト/90 全国大会");
  host.teacherEditMode = [] { return true; };
  host.internetAvailable = [] { return true; };
  // Stands in for the network: the path of the parcel prepared above is returned as if it had just
  // been downloaded.
  host.downloadTestParcel = [&f] {
    return std::optional<std::string>(f.file("小包ファイル/ダウンロード/九九.clz"));
  };
  host.importParcel = [commands](const std::string& parcel) { return commands->ImportParcel(parcel); };
  MessageTestHook boxes;
  // One Yes is queued for the import's confirmation and further questions get No, so an extra
  // question would not be agreed to by accident.
  boxes.answerQuestionsOnly(true);
  boxes.answer(MsgResult::Yes);  // the import's confirmation
  boxes.answerUnansweredWith(MsgResult::No);
  TestSelectionWindow w(host);
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  w.bbTestDL->click();
  EXPECT_TRUE(f.Exists("テスト/算数/九九.txt"));
  // Asserted, not just expected, because the next lines use the pointer.
  ASSERT_NE(w.testList->currentItem(), nullptr);
  EXPECT_EQ(w.testList->currentItem()->text(), QStringLiteral("九九.txt"));
  EXPECT_TRUE(w.testList->currentItem()->isSelected());
  // The same kind that the session above prints as undo=0x6, so an import started from test
  // selection can be undone in the manager too.
  EXPECT_EQ(manager.UndoKind, 6);
}

TEST(TestCheckPage, TestSelectionMarksAMissingSound) {
  MaterialFolder f;
  WriteMaterials(f);
  const std::string line1 = kKey + ",0,0,0,0,0,0,1,0,0,0:2,2,0000\r\n";
  // The two tests differ only in their sound name, s.wav existing and t.wav not. Any difference in
  // colour therefore comes from the material check.
  f.WriteTest("テスト/10/ok.txt", line1 + "{SND,s.wav}1+1=[2]\r\n2+3=[5]\r\n");
  f.WriteTest("テスト/10/ng.txt", line1 + "{SND,t.wav}1+1=[2]\r\n2+3=[5]\r\n");
  const DataPaths paths = DataPaths::ForProgramFolder(f.path());
  TestSelectionHost host;
  host.testsFolder = f.file("テスト");
  host.contestFolder = f.file("テスト/90 全国大会");
  host.playerChosen = [] { return true; };
  host.contestParticipation = [] { return false; };
  // What the main window's link hands the window.
  host.countMissingMaterials = [&paths](const std::vector<std::string>& lines) {
    return CountMissingTestMaterials(lines, paths, 2);
  };
  MessageTestHook boxes;
  TestSelectionWindow w(host);
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  ASSERT_TRUE(w.SelectFolderInTree(f.file("テスト/10")));
  // The box is ticked before any test is chosen, since the marking happens while a test is being
  // chosen.
  w.materialCheck->setChecked(true);
  const QColor faulty(255, 160, 160);
  for (const char* name : {"ok.txt", "ng.txt"}) {
    const auto found = w.testList->findItems(QString::fromUtf8(name), Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << name;
    w.testList->setCurrentItem(found.front());
    w.TestClick();
    // Compares two truth values, so one line checks both directions: ng.txt must have the faulty
    // colour and ok.txt must not.
    EXPECT_EQ(w.chosenTestNameEdit->palette().color(QPalette::Base) == faulty, std::string(name) == "ng.txt")
        << name;
  }
}

TEST(TestCheckPage, EditorMaterialCheck) {
  MaterialFolder f;
  WriteMaterials(f);
  // This file names f.fri, which exists, and declares one question. The source below deliberately
  // says otherwise, to show which of the two the dialog uses.
  f.WriteTest("テスト/t.txt", Property("\"f.fri\"") + ":1,1,0\r\nq\r\n");
  MaterialInfoWindow dialog(DataPaths::ForProgramFolder(f.path()));
  MaterialCheckSource source;
  // Comments count in the editor's check; the name without a brace stops
  // the picture search there.
  source.pageText = "{PIC,a.jpg}ねこ[ねこ]\r\n// {PIC,b.jpg}\r\nx.jpg\r\n{PIC,c.jpg}\r\n{SND,s.wav}";
  // The name handed over by the editor counts, not the one in the saved file: g.fri does not
  // exist, hence OK=0 (NG=1) below.
  source.furiganaName = "g.fri";
  source.testFile = f.file("テスト/t.txt");
  dialog.FormShow(source);
  EXPECT_EQ(dialog.testNameLabel->text(), QStringLiteral("テスト名  t"));
  // The number comes from the page text and not from the file, which declares 1. The page has five
  // lines and one of them is a comment.
  EXPECT_EQ(dialog.questionCountLabel->text(), QStringLiteral("問題数  4"));
  // Only the caption and its two blanks are compared, six characters in all; the number after them
  // is left open.
  EXPECT_EQ(dialog.charCountLabel->text().left(6), QStringLiteral("総文字数  "));
  EXPECT_EQ(dialog.furiganaLabel->text(), QStringLiteral("ふりがなファイル  OK=0 (NG=1)"));
  // a.jpg is found and b.jpg, in the comment, is missing. c.jpg is missing too, but it comes after
  // the bare x.jpg and is not counted, otherwise NG would be 2.
  EXPECT_EQ(dialog.picturesLabel->text(), QStringLiteral("画像ファイル  OK=1 (NG=1)"));
  EXPECT_EQ(dialog.soundsLabel->text(), QStringLiteral("音声ファイル  OK=1 (NG=0)"));
  // The label's width changes with its text, so the button has to be placed after the text is set,
  // 10 pixels to the right of it.
  EXPECT_EQ(dialog.picturesButton->x(), dialog.picturesLabel->x() + dialog.picturesLabel->width() + 10);
  dialog.show();
  QTest::mouseClick(dialog.picturesButton, Qt::LeftButton);
  // Asserted because the next lines take rows 0 and 1 from the list without a check.
  ASSERT_EQ(dialog.entryList->count(), 2);
  EXPECT_EQ(dialog.entryList->item(0)->text(), QStringLiteral("◇OK◇a.jpg"));
  EXPECT_EQ(dialog.entryList->item(1)->text(), QStringLiteral("◆NG◆b.jpg"));
  EXPECT_EQ(dialog.detailsLabel->text(), QStringLiteral("「テスト素材/画像」フォルダ"));
  EXPECT_EQ(dialog.detailsCaption->text(), QStringLiteral("画像ファイルの確認"));

  // "ファイルを表示" hands the picture to the built-in viewer.
  std::string shown;
  // Replacing the viewer records the request as text and keeps a real viewer window from opening.
  dialog.Viewers.showPictureViewer = [&](const BuiltinViewerRequest& r) { shown = r.file + "|" + r.caption; };
  dialog.entryList->setCurrentRow(0);
  QTest::mouseClick(dialog.btOpen, Qt::LeftButton);
  // The file is a full path without the mark, while the caption keeps the row's text with it. The
  // mark has to be removed before the path is built.
  EXPECT_EQ(shown, f.file("テスト素材/画像/a.jpg") + "|テストの参照 ～ ◇OK◇a.jpg");

  // A new test has no dates; Esc closes.
  source.testFile.clear();
  dialog.FormShow(source);
  EXPECT_EQ(dialog.testNameLabel->text(), QStringLiteral("テスト名  ---"));
  // Showing the dialog again empties the list that the picture button filled before, so no names
  // of the previous test remain.
  EXPECT_EQ(dialog.entryList->count(), 0);
  QTest::keyClick(&dialog, Qt::Key_Escape);
  EXPECT_FALSE(dialog.isVisible());
}

}  // namespace
}  // namespace pm
