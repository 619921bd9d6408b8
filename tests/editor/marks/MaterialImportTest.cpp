/*
 * Checks how a picture or sound from elsewhere gets into the materials folder: saving with or
 * without conversion, naming a clipboard picture, telling kinds apart and the dialogue with the
 * user. Each test works in its own temporary folder. Message boxes and file dialogs are answered
 * from two separate queues, which must be filled before the import call that uses them, and their
 * records show afterwards what was asked.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QImageReader>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "editor/marks/MaterialImport.h"
#include "foundation/controls/FileDialogs.h"
#include "foundation/datastore/DataFileStore.h"
#include "foundation/platform/Messages.h"
#include "support/TestSupport.h"

namespace pm {
namespace {

class MaterialImportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DataStore().MarkerCheckOff = true;
    side_.materialsFolder = Path("テスト素材");
    QDir().mkpath(QString::fromStdString(side_.materialsFolder + "/画像/sub"));
    QDir().mkpath(QString::fromStdString(side_.materialsFolder + "/音声"));
    QDir().mkpath(QString::fromStdString(Path("outside")));
  }
  std::string Path(const std::string& name) {
    return dir_.filePath(QString::fromStdString(name)).toStdString();
  }
  // The format is passed explicitly, so the content does not hang on the extension. QImage::save
  // creates no folders, so SetUp has to make them first.
  std::string Picture(const std::string& name, const char* format) {
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(QColor(200, 40, 40));
    const std::string path = Path(name);
    image.save(QString::fromStdString(path), format);
    return path;
  }
  QTemporaryDir dir_;
  MaterialImportSide side_;
  MessageTestHook boxes_;
  FileDialogTestHook dialogs_;
};

TEST_F(MaterialImportTest, SaveCopiesOrConverts) {
  const std::string jpg = Picture("outside/a.jpg", "JPG");
  EXPECT_EQ(SaveMaterialPicture(jpg, Path("b.jpg"), {}), "copied");
  // Equal bytes prove a plain copy; encoding the JPEG again could change them.
  EXPECT_EQ(test::ReadBytes(Path("b.jpg")), test::ReadBytes(jpg));
  // Upper-case extensions count as the same.
  EXPECT_EQ(SaveMaterialPicture(jpg, Path("c.JPG"), {}), "copied");
  const std::string bmp = Picture("outside/a.bmp", "BMP");
  EXPECT_EQ(SaveMaterialPicture(bmp, Path("d.jpg"), {}), "converted");
  // The reader tests the content too, so a bitmap merely copied under a .jpg name would not pass
  // as jpeg.
  EXPECT_EQ(QImageReader(QString::fromStdString(Path("d.jpg"))).format(), QByteArray("jpeg"));
  // A target without extension takes the default one; the clipboard's
  // picture as a bitmap.
  QImage clip(10, 10, QImage::Format_ARGB32);
  clip.fill(Qt::blue);
  // With an empty source path the picture comes from the image argument, and "e" becomes "e.bmp".
  EXPECT_EQ(SaveMaterialPicture("", Path("e"), clip, "bmp"), "converted");
  EXPECT_EQ(QImageReader(QString::fromStdString(Path("e.bmp"))).format(), QByteArray("bmp"));
  EXPECT_EQ(SaveMaterialPicture(Path("missing.bmp"), Path("f.jpg"), {}), "");
}

TEST_F(MaterialImportTest, ClipboardNameAndKinds) {
  const std::string name = ClipboardPictureName(QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7)), 'K');
  EXPECT_EQ(name, "260304-050607K.bmp");
  // The closing letter may be any capital except O.
  EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{6}-\\d{6}[A-NP-Z]\\.bmp$"))
                  .match(QString::fromStdString(name))
                  .hasMatch());
  EXPECT_EQ(MaterialKindOf("x.JPG", false), "画像");
  EXPECT_EQ(MaterialKindOf("x.wav", false), "音声");
  EXPECT_EQ(MaterialKindOf("x.txt", false), "");
  EXPECT_EQ(MaterialKindOf("", true), "画像");
  EXPECT_EQ(MaterialKindOf("", false), "");
  // The result is relative to the kind folder, and "/" turns into a backslash.
  EXPECT_EQ(MarkRelativePath(side_.materialsFolder + "/画像", side_.materialsFolder + "/画像/sub/cat.jpg"),
            "sub\\cat.jpg");
}

TEST_F(MaterialImportTest, ImportAsksAndInsistsOnTheKindFolder) {
  // A file in the kind folder is used in place, without a question.
  const std::string inside = Picture("テスト素材/画像/sub/cat.jpg", "JPG");
  EXPECT_EQ(ImportMaterialFile(inside, side_), inside);
  EXPECT_TRUE(boxes_.records().empty());
  // Unusable kinds are refused.
  EXPECT_EQ(ImportMaterialFile(Path("outside/notes.txt"), side_), "");
  EXPECT_TRUE(boxes_.saw("ぺるもらでは使用できないファイルです。"));
  // Outside: the question, then a save dialog that insists on the folder.
  const std::string outside = Picture("outside/dog.bmp", "BMP");
  // Dropping the earlier refusal lets the record counts below start from zero.
  boxes_.clear();
  boxes_.answer(MsgResult::Yes);
  dialogs_.answer(Path("outside/dog.jpg"));  // refused: outside the folder
  boxes_.answer(MsgResult::Ok);              // 再試行
  dialogs_.answer(side_.materialsFolder + "/画像/dog.jpg");
  const std::string got = ImportMaterialFile(outside, side_);
  EXPECT_EQ(got, side_.materialsFolder + "/画像/dog.jpg");
  // The source was a bitmap; the .jpg name chosen in the dialog made the import convert it.
  EXPECT_EQ(QImageReader(QString::fromStdString(got)).format(), QByteArray("jpeg"));
  // One box for the question and one for the refused folder; likewise one refused and one accepted
  // save dialog.
  ASSERT_EQ(boxes_.records().size(), 2u);
  EXPECT_NE(boxes_.records()[1].text.find("「テスト素材/画像」フォルダの中に保存して下さい。"),
            std::string::npos);
  ASSERT_EQ(dialogs_.records().size(), 2u);
  EXPECT_EQ(dialogs_.records()[0].title, "「テスト素材/画像」フォルダに，画像ファイルを保存");
  // No to the question, or 中止, inserts nothing.
  boxes_.answer(MsgResult::No);
  EXPECT_EQ(ImportMaterialFile(outside, side_), "");
  boxes_.answer(MsgResult::Yes);
  dialogs_.answer(Path("outside/x.jpg"));
  // Cancel answers the retry box, which ends the import instead of opening the dialog again.
  boxes_.answer(MsgResult::Cancel);
  EXPECT_EQ(ImportMaterialFile(outside, side_), "");
}

}  // namespace
}  // namespace pm
