// The window-free rules of the parcel upload and the stand-in's keeping of
// an uploaded parcel's descriptions.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "StandInService.h"
#include "foundation/text/Cp932.h"
#include "parcels/download/ParcelCatalogue.h"
#include "parcels/upload/UploadTexts.h"

namespace pm {
namespace {

using Strings = std::vector<std::string>;

// An empty text, the built-in line and a text of nothing but line ends must parse to the same
// lists, so the window still has one main, one middle and thirteen sub-categories to offer when
// the service sends nothing usable.
TEST(UploadCategories, TheBuiltInLineAndAnEmptyList) {
  for (const std::string& text :
       {std::string(), std::string(kBuiltInUploadCategories), std::string("\r\n\r\n")}) {
    const UploadCategories c = ParseUploadCategories(text);
    EXPECT_EQ(c.Main, Strings{"(指定なし)"});
    EXPECT_EQ(c.MidItemsOf(0), Strings{"(指定なし)"});
    const Strings subs = c.SubItemsOf(0, 0);
    ASSERT_EQ(subs.size(), 13u);
    EXPECT_EQ(subs.front(), "(指定なし)");
    EXPECT_EQ(subs[5], "算数");
    EXPECT_EQ(subs.back(), "保健体育");
  }
}

TEST(UploadCategories, MainCategoriesWithSharedMiddlesAndTheContestSkipped) {
  // The two 小学校 lines become one main category whose middle items are joined in line order, with
  // the repeated ２年 kept. The position therefore tells which line an item came from: item 1 (１年)
  // leads to 国語 and 算数, item 3 (the second ２年) to 理科 and 社会. (指定なし) moves to the front of a list
  // wherever it stood, and is added where it was absent.
  const UploadCategories c = ParseUploadCategories(
      "(指定なし);(指定なし);国語,算数\r\n"
      "全国大会;(指定なし);(指定なし)\r\n"
      "小学校; １年 ,２年;国語,算数\r\n"
      "小学校;２年,３年;理科,(指定なし),社会\r\n"
      "中学校;(指定なし),１年;数学\r\n");
  EXPECT_EQ(c.Main, (Strings{"(指定なし)", "小学校", "中学校"}));
  EXPECT_EQ(c.MidItemsOf(1), (Strings{"(指定なし)", "１年", "２年", "２年", "３年"}));
  EXPECT_EQ(c.MidItemsOf(2), (Strings{"(指定なし)", "１年"}));
  // Item 0 of any middle list: the first line's sub-categories.
  EXPECT_EQ(c.SubItemsOf(1, 0), (Strings{"(指定なし)", "国語", "算数"}));
  EXPECT_EQ(c.SubItemsOf(1, 1), (Strings{"(指定なし)", "国語", "算数"}));
  EXPECT_EQ(c.SubItemsOf(1, 3), (Strings{"(指定なし)", "理科", "社会"}));
  EXPECT_EQ(c.SubItemsOf(2, 1), (Strings{"(指定なし)", "数学"}));
  // Positions past the end give an empty list: 中学校 has two middle items, and there are three main
  // categories.
  EXPECT_TRUE(c.SubItemsOf(2, 5).empty());
  EXPECT_TRUE(c.MidItemsOf(7).empty());
}

TEST(UploadTexts, ReplacementReferencesAndCategoryCharacters) {
  // Blanks around either value are ignored. "2207210008-17145" has the 16 characters of a valid
  // code, so it shows that the length alone is not enough and the hyphens must stand in their
  // places. A middle group of 0000 and a file number of 0 are refused as well.
  struct Case {
    const char* code;
    const char* number;
    bool valid;
  } cases[] = {
      {"220721-0008-1714", "3", true},  {" 220721-0008-1714 ", " 1 ", true},
      {"22072-0008-1714", "3", false},  {"220721-0008-17145", "3", false},
      {"220721-0000-1714", "3", false}, {"220721-0008-1714", "0", false},
      {"220721-0008-1714", "", false},  {"220721-0008-1714", "x", false},
      {"220721+0008-1714", "3", false}, {"2207210008-17145", "3", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(IsValidReplacementRef(c.code, c.number), c.valid) << c.code << "/" << c.number;
  // The index -1, which a combo box reports when nothing is selected, gives the same character as
  // item 0. From 10 on the letters take over, so the position still fits in one character.
  EXPECT_EQ(CategoryIndexChar(-1), '0');
  EXPECT_EQ(CategoryIndexChar(0), '0');
  EXPECT_EQ(CategoryIndexChar(9), '9');
  EXPECT_EQ(CategoryIndexChar(10), 'a');
  EXPECT_EQ(CategoryIndexChar(11), 'b');
}

TEST(UploadTexts, EntryFieldsDescriptionsAndRefusals) {
  // The raw line and the description are trimmed first and the description is escaped afterwards,
  // so its outer blanks vanish while the inner one becomes %20 and the line break %0D%0A.
  EXPECT_EQ(
      UploadTestInfo(" 2A\tテスト\\a.txt\t3\t2\t0\t1\t0\t0000\t0009 ", "小学校", "２年", "算数",
                     "220721-0008-1714", 3, " よく でる?\r\n問題 "),
      "2A\tテスト\\a.txt\t3\t2\t0\t1\t0\t0000\t0009\t小学校\t２年\t算数\t220721-0008-1714\t3\tよく%20でる%3F%0D%0A問題");
  // A line holding just blanks, a full-width blank or a tab is dropped, but a line that stays
  // keeps its own leading and trailing blanks.
  EXPECT_EQ(RemoveEmptyDescriptionLines(" \r\n　\r\nひとこと\r\n\t\r\n  二行目 \r\n"),
            "ひとこと\r\n  二行目 \r\n");
  EXPECT_EQ(RemoveEmptyDescriptionLines(" \r\n　　\r\n"), "");
  EXPECT_EQ(
      MissingCategoryMessage(2, 2),
      "2番目のテストの「小分類」が指定されていません。\r\n\r\n適当な分類項目がない場合は，分類名を自由に決めて入力することもできます。");
}

TEST(UploadTexts, TheStandInDescribesAnUploadedParcelInTheDownloadLayout) {
  QTemporaryDir dir;
  pmws::StandInService service(dir.path());
  pmws::HttpRequest request;
  request.method = "POST";
  request.path = "/room2/upguitarload.php";
  // Values go out in code page 932, and the reply and the stored description are converted back
  // before they are compared.
  auto field = [&request](const std::string& name, const std::string& value) {
    pmws::FormPart part;
    part.name = name;
    part.value = Utf8ToCp932(value);
    request.parts.push_back(part);
  };
  field("testinfo0", UploadTestInfo("2A\t小包ファイル\\テスト\\算数\\九九.txt\t20\t18\t0\t1\t0\t0000\t0009",
                                    "小学校", "２年", "算数", "", 0, "九九 です"));
  // No window escapes the text here, so the request carries it already escaped; the description
  // read back below shows a plain blank.
  field("clzsyoukai", "九九の%20小包");
  field("clzname", "九九.clz");
  field("playername", "せんせい");
  field("pw", service.Config().uploadAccessValue);
  field("uploadkind", "1");
  pmws::FormPart file;
  file.name = "upfile";
  file.fileName = "九九.clz";
  file.isFile = true;
  file.value = "pelmora2 bytes";
  request.parts.push_back(file);
  const std::string reply = Cp932ToUtf8(service.Answer(request));
  ASSERT_NE(reply.find("DADIDEDI0小包ファイルをアップロードしました。"), std::string::npos) << reply;

  // The service chooses the stored name itself, so the file is found by its ending, and the count
  // is asserted before info[0] is read.
  QStringList info = QDir(dir.filePath("parcels/アップロード")).entryList({"*.info"});
  ASSERT_EQ(info.size(), 1);
  QFile f(dir.filePath("parcels/アップロード/" + info[0]));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const std::vector<std::string> memo = ParcelInfoMemoLines(Cp932ToUtf8(f.readAll().toStdString()));
  ASSERT_EQ(memo.size(), 4u);
  EXPECT_EQ(memo[1], "●九九の 小包\r\n");
  EXPECT_EQ(memo[2], "【展開先フォルダ】\r\n\"小包ファイル\\テスト\\算数\"\r\n\r\n【取り込まれるテスト】");
  EXPECT_EQ(
      memo[3],
      "〓1〓 \"九九.txt\"  ●問題数=全20,回答18　●素材ファイル（画像=1個，音声=0個，ふりがな=0個） ●Status=0009 ●分類（小学校・２年・算数）　●九九 です");
}

}  // namespace
}  // namespace pm
