// The catalogue of the download window: the tree built from the list reply,
// the rows of a folder, the code search and the texts of the information
// reply.
#include <gtest/gtest.h>

#include "parcels/download/ParcelCatalogue.h"

namespace pm {
namespace {

// Each node as level dashes + text, in display order.
std::vector<std::string> Outline(const ParcelCatalogue& c) {
  std::vector<std::string> out;
  for (const auto& n : c.Nodes()) out.push_back(std::string(static_cast<std::size_t>(n.Level), '-') + n.Text);
  return out;
}

std::vector<std::string> RowNames(const ParcelCatalogue& c, int node) {
  std::vector<std::string> names;
  for (const auto& r : c.RowsOf(node)) names.push_back(r.FileName + "@" + r.Code);
  return names;
}

TEST(ParcelCatalogue, SameNamedFoldersUnderTwoParentsStayApartAndRootFilesGoToNodeZero) {
  const std::string reply =
      "./download/中学校/算数/261214-0002-2002;日本地図.clz\r\n"
      "./DOWNLOAD/小学校/算数/261214-0001-1001;九九.clz\r\n"
      "./download/261214-0003-1003;ばらばら.clz\r\n"
      "./download/小学校/算数/261214-0004-1004;readme.txt\r\n"
      "./download/小学校/261214-0005-3005;絵.clz\r\n";
  ParcelCatalogue c;
  c.Build(PrepareParcelList(reply));
  // Sorted by the Shift-JIS text: digits first, then 小 (0x8FAC) before 中 (0x9286).
  EXPECT_EQ(Outline(c), (std::vector<std::string>{"小学校", "-算数", "中学校", "-算数"}));
  EXPECT_EQ(RowNames(c, 1), (std::vector<std::string>{"九九.clz@261214-0001-1001"}));
  EXPECT_EQ(RowNames(c, 3), (std::vector<std::string>{"日本地図.clz@261214-0002-2002"}));
  // The file outside any folder is listed under the first node, with the
  // folder's own file.
  EXPECT_EQ(RowNames(c, 0),
            (std::vector<std::string>{"ばらばら.clz@261214-0003-1003", "絵.clz@261214-0005-3005"}));
  EXPECT_EQ(c.FolderPathOf(3), (std::vector<std::string>{"中学校", "算数"}));
  EXPECT_EQ(DownloadSourcePath(c.FolderPathOf(3), "261214-0002-2002", "日本地図.clz"),
            "中学校/算数/261214-0002-2002;日本地図.clz");

  // The search finds the file even when it is no parcel (its folder only).
  const int readme = c.FindCode("261214-0004-1004");
  ASSERT_GE(readme, 0);
  EXPECT_EQ(c.Files()[static_cast<std::size_t>(readme)].NodeIndex, 1);
  EXPECT_EQ(c.FindCode("261214-0004"), -1);  // the whole code, up to ";"
  EXPECT_EQ(c.FindCode("261214-0004-1004;"), -1);
}

TEST(ParcelCatalogue, AFolderReturnedToLaterKeepsItsFilesWhereTheyBelong) {
  // "A" and "a" share a sort key, so lines of A come back after a's.
  ParcelCatalogue c;
  c.Build("A\\x\\c1;one.clz\na\\y\\c2;two.clz\nA\\z\\c3;three.clz\n");
  EXPECT_EQ(Outline(c), (std::vector<std::string>{"A", "-x", "-z", "a", "-y"}));
  EXPECT_EQ(RowNames(c, 4), (std::vector<std::string>{"two.clz@c2"}));
  EXPECT_EQ(RowNames(c, 2), (std::vector<std::string>{"three.clz@c3"}));
  EXPECT_EQ(c.FolderPathOf(4), (std::vector<std::string>{"a", "y"}));
}

TEST(ParcelCatalogue, AnEmptyListIsNoList) {
  EXPECT_EQ(PrepareParcelList(""), "");
  EXPECT_EQ(PrepareParcelList("./download/\r\n./Download/"), "");
  EXPECT_EQ(PrepareParcelList("./download/a/b;c.clz"), "a\\b;c.clz");
}

TEST(ParcelCatalogue, OnlyPlainParcelNamesAreListed) {
  struct Case {
    const char* name;
    bool listed;
  } cases[] = {
      {"九九.clz", true},
      {"a b&c#.clz", true},
      {"x.CLZ", false},
      {".clz", false},
      {"..", false},
      {".", false},
      {"", false},
      {"a:b.clz", false},
      {"a*b.clz", false},
      {"a?b.clz", false},
      {"a\"b.clz", false},
      {"a<b>.clz", false},
      {"a|b.clz", false},
      {"a\\b.clz", false},
      {"a/b.clz", false},
      {"a\x01"
       "b.clz",
       false},
      {"a\tb.clz", false},
      {"a\x7f.clz", false},
      {"a\u0085b.clz", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsListableParcelName(c.name), c.listed) << c.name;

  ParcelCatalogue catalogue;
  catalogue.Build("f\\c1;a:b.clz\nf\\c2;ok.clz\nf\\c3;bad\x01.clz\nf\\c4;no*.clz\nf\\c5\n");
  EXPECT_EQ(RowNames(catalogue, 0), (std::vector<std::string>{"ok.clz@c2"}));
}

TEST(ParcelCatalogue, TheDescriptionOfEachKind) {
  const std::string entry1 =
      "2AAA\t小包ファイル\\テスト\\算数\\九九.txt\t20\t18\t1\t3\t2\t0000\t0009\t小学校\t２年\t算数\t\t\tよく%20でる?";
  const std::string entry2 =
      "2BBB\t小包ファイル\\テスト\\算数\\わり算.txt\t10\t10\t0\t0\t0\t0002\t0009\t(指定なし)\t(指定なし)\t(指定なし)\t261201-0001-1001\t3\t";
  const std::string tests =
      "\tせんせい\t\t\t1\t1\t2026/12/14 10:00\n九九の%20小包%0D%0A２行目\n" + entry1 + "\n" + entry2 + "\n";
  const std::vector<std::string> lines = ParcelInfoMemoLines(tests);
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(
      lines[0],
      "【小包ファイル情報】\r\n〔テスト数〕 2 　〔登録日時〕 2026/12/14 10:00　〔パスワード〕必要 　〔登録者〕 せんせい");
  EXPECT_EQ(lines[1], "●九九の 小包\r\n２行目\r\n");
  EXPECT_EQ(lines[2], "【展開先フォルダ】\r\n\"小包ファイル\\テスト\\算数\"\r\n\r\n【取り込まれるテスト】");
  EXPECT_EQ(
      lines[3],
      "〓1〓 \"九九.txt\"  ●問題数=全20,回答18　●素材ファイル（画像=3個，音声=2個，ふりがな=1個） ●Status=0009 ●分類（小学校・２年・算数）　●よく でる?");
  EXPECT_EQ(
      lines[4],
      "〓2〓 \"わり算.txt\"  ●問題数=全10,回答10　●素材ファイル（画像=0個，音声=0個，ふりがな=0個） ●Status=0009 ●分類（(指定なし)・(指定なし)・(指定なし)）　★差し替えファイルです。（小包コード：261201-0001-1001，ファイル番号：3）");

  const std::vector<std::string> maps =
      ParcelInfoMemoLines("\ta\t\t\t0\t2\tday\n\nx\t画像と音声\\マップファイル\\japan.map\t4\t\t\t7\n");
  ASSERT_EQ(maps.size(), 4u);
  EXPECT_EQ(
      maps[0],
      "【小包ファイル情報】\r\n〔マップファイル数〕 1 　〔登録日時〕 day　〔パスワード〕なし 　〔登録者〕 a");
  EXPECT_EQ(maps[1], "");
  EXPECT_EQ(maps[2],
            "【展開先フォルダ】\r\n\"画像と音声\\マップファイル\"\r\n\r\n【取り込まれるマップファイル】");
  EXPECT_EQ(maps[3], "〓1〓 \"japan.map\"  ●画像（地図画像=4個，旅行地+宝物画像=7個）");

  const std::vector<std::string> files = ParcelInfoMemoLines("\ta\t\t\t0\t3\tday\nd\nx\t画像と音声\\a.jpg\n");
  EXPECT_EQ(
      files[0],
      "【小包ファイル情報】\r\n〔ファイル数〕 1個 　〔登録日時〕 day　〔パスワード〕なし 　〔登録者〕 a");
  EXPECT_EQ(files.back(), "〓1〓 \"a.jpg\"");

  // An unknown kind shows the lines as received; no data says so.
  EXPECT_EQ(ParcelInfoMemoLines("\ta\t\t\t0\t7\tday\nline\n"),
            (std::vector<std::string>{"\ta\t\t\t0\t7\tday", "line"}));
  EXPECT_EQ(ParcelInfoMemoLines(""), (std::vector<std::string>{"ファイル情報がありません。"}));
  // A header alone (no entries) still gets the folder line.
  EXPECT_EQ(ParcelInfoMemoLines("\ta\t\t\t0\t1\tday\n").size(), 2u);
}

TEST(ParcelCatalogue, DownloadTexts) {
  EXPECT_TRUE(IsTestParcelCode("220721-0008-1714"));
  EXPECT_FALSE(IsTestParcelCode("220721-0008-2714"));
  EXPECT_FALSE(IsTestParcelCode("220721-0008-"));
  EXPECT_EQ(ParcelInfoTitle("九九.clz", "220721-0008-1714"),
            "\"九九.clz\" の内容　（小包ｺｰﾄﾞ:220721-0008-1714）");
  EXPECT_EQ(
      DownloadCompletionText("九九_001.clz", true),
      "\r\n\r\n【小包ファイル名】 九九_001.clz\r\n（同名の小包ファイルが存在したため，ナンバリングしました。）\r\n\r\n ※ダウンロードした小包ファイルは，「小包ファイル/ダウンロード」フォルダに保存されています。");
  EXPECT_EQ(DownloadCompletionText("a.clz", false).find("ナンバリング"), std::string::npos);
  // Query values are percent-encoded, so a name with "&", "#" or blanks
  // still names its parcel.
  EXPECT_EQ(ParcelIntroductionPageUrl("http://www.pelmora.example/top/index.html", "220721-0008-1714",
                                      "a&b #1.clz"),
            "http://www.pelmora.example/top/room2/showinfo.php?code=220721-0008-1714&fn=a%26b%20%231.clz");
}

}  // namespace
}  // namespace pm
