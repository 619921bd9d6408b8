// The building of parcels through the material manager (`pelmora-dev
// materials`): the kind by the folder, the materials a test names packed
// once, the refusals, the bitmap conversion, the overwrite and the undo.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>

#include "parcels/ParcelsTestSupport.h"

namespace pm {
namespace {

using test::Has;
using test::HasPrefix;
using test::kCodeA;
using test::kCodeB;
using test::MaterialFolder;
using test::RunPelmoraDev;
using test::RunSession;

// A code whose 26th character marks a test made on the web service.
const std::string kCodeWeb = "2AAAAAAAAAAAAAAAAAAAAAAAAPAAAAAAAAAAAAAA";

// A test's text: property part (field 11 the furigana file when given),
// counts and the body.
std::string TestText(const std::string& code, const std::string& body, const std::string& furigana = {}) {
  std::string property = code + ",t,,,,,,,,,";
  if (!furigana.empty()) property += ",\"" + furigana + "\"";
  return property + ":3,2,0001\r\n" + body;
}

// Builds from the files selected in pane A's folder; more steps after.
// answers: the answers after the build's question (the existing name, the
// missing files, the upload offer).
std::string BuildSteps(const std::string& folder, const std::vector<std::string>& files,
                       const std::string& name, const std::string& answers = {},
                       const std::string& after = {}) {
  std::string steps = "pane A " + folder + "\nenter mflb1\n";
  for (const std::string& f : files) steps += "select mflb1 " + f + "\n";
  return steps + "answer yes\n" + answers + "clzname " + name + "\nclick btTestExport\n" + after;
}

std::vector<std::string> ListParcel(const MaterialFolder& f, const std::string& parcel, bool raw = false) {
  QStringList args = {QStringLiteral("parcel"), QStringLiteral("list"),
                      QString::fromStdString(f.file(parcel))};
  if (raw) args << QStringLiteral("--raw");
  return RunPelmoraDev(args);
}

bool Contains(const std::vector<std::string>& lines, const std::string& part) {
  for (const std::string& l : lines)
    if (l.find(part) != std::string::npos) return true;
  return false;
}

TEST(ParcelBuild, ATestWithItsMaterialsPackedOnceAndUndone) {
  MaterialFolder f;
  f.WriteTest("テスト/one.txt", TestText(kCodeA, "{PIC,a.jpg}\r\n{PIC,B.jpg}{PIC,a.jpg}\r\n", "one.fri"));
  f.WriteTest("テスト/two.txt", TestText(kCodeB, "{* {PIC,c.jpg} *}\r\n{PIC,A.JPG} // {PIC,d.jpg}\r\n"));
  f.Touch("テスト素材/画像/a.jpg");
  f.Touch("テスト素材/画像/B.jpg");
  f.Touch("テスト素材/ふりがな/one.fri");
  const auto out = RunSession(f, BuildSteps("テスト", {"one.txt", "two.txt"}, "pack - 0"));
  EXPECT_TRUE(Has(out, "dialog=TFormInputClzName"));
  EXPECT_TRUE(HasPrefix(out, "box=小包ファイルを作成しました。"));
  const auto listing = ListParcel(f, "小包ファイル/pack.clz");
  EXPECT_TRUE(Contains(listing, "（テスト数=2）"));
  EXPECT_TRUE(Contains(listing, "画像=2, 音声=0, ふりがな=1"));
  // The second test's picture was packed for the first: not counted again.
  EXPECT_TRUE(Contains(listing, "画像=0, 音声=0, ふりがな=0"));
  // Only the raw entries and the stored files: two tests, two pictures, one furigana file.
  const auto staged = RunPelmoraDev({QStringLiteral("parcel"), QStringLiteral("extract"),
                                     QString::fromStdString(f.file("小包ファイル/pack.clz")),
                                     QStringLiteral("--data"), QString::fromStdString(f.path())});
  EXPECT_EQ(test::Lines(staged, "staged=").size(), 5u);
  // Packed: status bit 4.
  EXPECT_NE(f.ReadTest("テスト/one.txt").find(":3,2,0005\r\n"), std::string::npos);

  const auto undo = RunSession(
      f, BuildSteps("テスト", {"one.txt"}, "undo - 0", "answer no\n", "answer yes\nclick btUndo\n"));
  EXPECT_TRUE(HasPrefix(undo, "box=小包ファイルを作成しました。"));
  EXPECT_FALSE(f.Exists("小包ファイル/undo.clz"));
}

TEST(ParcelBuild, APlainTestKeepsItsTextWhenMarkedPacked) {
  MaterialFolder f;
  const std::string plain = kCodeA + ",t:3,2,0000\r\n{PIC,a.jpg}\r\nline two\r\n";
  f.Touch("テスト/plain.txt", plain);
  f.Touch("テスト素材/画像/a.jpg");
  const auto out = RunSession(f, BuildSteps("テスト", {"plain.txt"}, "plain - 0"));
  EXPECT_TRUE(HasPrefix(out, "box=小包ファイルを作成しました。"));
  // Its picture was found in its plain text and packed.
  EXPECT_TRUE(Contains(ListParcel(f, "小包ファイル/plain.clz"), "画像=1, 音声=0, ふりがな=0"));
  EXPECT_EQ(test::ReadBytes(f.file("テスト/plain.txt")),
            kCodeA + ",t:3,2,0004\r\n{PIC,a.jpg}\r\nline two\r\n");
}

TEST(ParcelBuild, MissingMaterialsAndRefusedTestsWriteNoParcel) {
  MaterialFolder f;
  f.WriteTest("テスト/test.txt", TestText(kCodeA, "{PIC,x.jpg}\r\n{PIC,..\\..\\設定\\x.bmp}\r\n"));
  f.Touch("設定/x.bmp");
  auto out = RunSession(f, BuildSteps("テスト", {"test.txt"}, "p - 0", "answer yes\n"));
  EXPECT_TRUE(HasPrefix(out, "box=存在しない素材ファイルが記述されているため"));
  EXPECT_TRUE(Has(out, "res=小包ファイルの作成|存在しないファイル"));
  // The paths listed show with "/", as every path on screen does.
  EXPECT_TRUE(Has(out, "resline=テスト素材/画像/x.jpg「test.txt」"));
  EXPECT_TRUE(Has(out, "resline=テスト素材/画像/../../設定/x.bmp「test.txt」"));
  EXPECT_FALSE(f.Exists("小包ファイル/p.clz"));

  struct Refusal {
    const char* folder;
    const char* file;
    std::string code;
    const char* text;
    const char* shown;  // the refused test as the box names it
  } refusals[] = {
      {"テスト", "web.txt", kCodeWeb, "ぺるもらランドで作成されたテストを", "テスト/web.txt"},
      {"テスト/00 old", "old.txt", kCodeB, "名前が \"00\" で始まるフォルダやテストを",
       "テスト/00 old/old.txt"},
  };
  for (const Refusal& r : refusals) {
    f.WriteTest(std::string(r.folder) + "/" + r.file, TestText(r.code, "q\r\n"));
    out = RunSession(f, BuildSteps(r.folder, {r.file}, "p - 0"));
    EXPECT_TRUE(Contains(out, r.text)) << r.file;
    EXPECT_TRUE(Contains(out, r.shown)) << r.file;
    EXPECT_FALSE(f.Exists("小包ファイル/p.clz")) << r.file;
  }
}

TEST(ParcelBuild, TheFolderDecidesTheKind) {
  MaterialFolder f;
  f.Touch("画像と音声/マップファイル/japan.map",
          "header\r\n1,2,3,tokyo.jpg\r\n1,2,3,osaka.jpg\r\n1,2,3,tokyo.jpg\r\n");
  f.Touch("画像と音声/マップ画像/japan/map.bmp");
  f.Touch("画像と音声/マップ画像/japan/tokyo.jpg");
  f.Touch("画像と音声/マップ画像/japan/osaka.jpg");
  f.Touch("画像と音声/マップファイル/extra/a.wav");
  auto out = RunSession(f, BuildSteps("画像と音声/マップファイル", {"japan.map"}, "maps - 0"));
  auto raw = ListParcel(f, "小包ファイル/maps.clz", true);
  EXPECT_TRUE(Has(raw, "flags=20"));
  EXPECT_TRUE(Contains(ListParcel(f, "小包ファイル/maps.clz"), "●画像数（地図=1, 旅行地+宝物=2)"));
  out = RunSession(f, BuildSteps("画像と音声/マップファイル/extra", {"a.wav"}, "pics - 0"));
  raw = ListParcel(f, "小包ファイル/pics.clz", true);
  EXPECT_TRUE(Has(raw, "flags=30"));
  // A folder outside the packable ones is refused.
  f.Touch("A/x.txt");
  out = RunSession(f, BuildSteps("A", {"x.txt"}, "no - 0"));
  EXPECT_TRUE(HasPrefix(out, "box=小包ファイルを作成できません。"));
}

TEST(ParcelBuild, NamesOverwriteAndBitmapConversion) {
  MaterialFolder f;
  QImage picture(8, 8, QImage::Format_RGB32);
  picture.fill(Qt::red);
  ASSERT_TRUE(picture.save(QString::fromStdString(f.file("テスト素材/画像/x.bmp")), "BMP"));
  ASSERT_TRUE(picture.save(QString::fromStdString(f.file("テスト素材/画像/y.bmp")), "BMP"));
  f.Touch("テスト素材/画像/y.jpg", "keep");
  f.WriteTest("テスト/t.txt", TestText(kCodeA, "{PIC,x.bmp}\r\n{PIC,y.bmp}\r\n"));
  f.Touch("小包ファイル/name.clz", "old parcel");

  // "name.clz" typed names name.clz; No to the question overwrites, the old
  // one into the junk yard; the undo brings it back.
  auto out = RunSession(f, BuildSteps("テスト", {"t.txt"}, "name.clz - 1", "answer no\nanswer no\n",
                                      "answer yes\nclick btUndo\n"));
  EXPECT_TRUE(HasPrefix(out, "box=入力した小包ファイル名はすでに存在します。"));
  EXPECT_TRUE(HasPrefix(out, "box=小包ファイルを作成しました。"));
  EXPECT_EQ(test::ReadBytes(f.file("小包ファイル/name.clz")), "old parcel");
  EXPECT_FALSE(f.Exists("がらくた置き場/name.clz"));
  // The conversion stays: x.jpg beside x.bmp and named by the test; the
  // existing y.jpg untouched and y.bmp still named.
  EXPECT_TRUE(QImage(QString::fromStdString(f.file("テスト素材/画像/x.jpg"))).width() == 8);
  EXPECT_EQ(test::ReadBytes(f.file("テスト素材/画像/y.jpg")), "keep");
  EXPECT_NE(f.ReadTest("テスト/t.txt").find("{PIC,x.jpg}\r\n{PIC,y.bmp}"), std::string::npos);

  out = RunSession(f, BuildSteps("テスト", {"t.txt"}, "name - 1", "answer no\nanswer no\n"));
  EXPECT_TRUE(f.Exists("がらくた置き場/name.clz"));
  const auto staged = RunPelmoraDev({QStringLiteral("parcel"), QStringLiteral("extract"),
                                     QString::fromStdString(f.file("小包ファイル/name.clz")),
                                     QStringLiteral("--data"), QString::fromStdString(f.path())});
  EXPECT_TRUE(Has(staged, "staged=小包ファイル/テスト素材/画像/x.jpg"));
  EXPECT_TRUE(Has(staged, "staged=小包ファイル/テスト素材/画像/y.bmp"));
}

}  // namespace
}  // namespace pm
