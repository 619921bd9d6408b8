// PrintTest over a recording printer (copies on the printer or repeated
// documents, a failing page) and over the real PDF printer.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>

#include "foundation/platform/Messages.h"
#include "testrun/worksheet/WorksheetTestSupport.h"
#include "testrun/worksheet/print/WorksheetPrinter.h"

namespace pm {
namespace {

// Stands in for a printer: it keeps one record per document begun and paints into a small image,
// so a test can read back how the job was divided. Page turns can be made to fail.
class RecordingTarget : public PrintTarget {
 public:
  RecordingTarget(bool copies, int failAtPage = -1)
      : copies_(copies), failAtPage_(failAtPage), image_(100, 100, QImage::Format_RGB32) {}
  PrinterPage Page() const override {
    // 827 by 1169 dots at 100 dpi is 8.27 by 11.69 inches, an A4 sheet.
    PrinterPage p;
    p.pageDots = QSize(827, 1169);
    p.dpiX = p.dpiY = 100;
    return p;
  }
  bool SupportsCopies() const override { return copies_; }
  int CopyCount() const override { return copyCount; }
  void SetCopyCount(int c) override { copyCount = c; }
  bool BeginDocument(const QString& title) override {
    // The copy count is captured here, so a later SetCopyCount does not alter this record. Pages
    // start at 1 because NewPage reports only the turns after the first page.
    documents.push_back({title.toStdString(), copyCount, 1});
    painter_ = std::make_unique<QPainter>(&image_);
    return true;
  }
  QPainter* Canvas() override { return painter_.get(); }
  bool NewPage() override {
    // pagesSeen starts at 1 and runs on across documents, so failAtPage 2 fails the first turn of
    // the whole job; the default -1 never matches. A failed turn is not added to the document's
    // pages.
    if (++pagesSeen == failAtPage_) return false;
    ++documents.back().pages;
    return true;
  }
  bool EndDocument() override {
    // Ending the painter frees the image for the next document: a paint device takes one active
    // painter at a time.
    painter_->end();
    return true;
  }
  void Abort() override {
    aborted = true;
    if (painter_ && painter_->isActive()) painter_->end();
  }
  struct Document {
    std::string title;
    int copies;
    int pages;
  };
  std::vector<Document> documents;
  // Differs from both copy counts the fixture asks for, so a count left unrestored shows.
  int copyCount = 7;
  int pagesSeen = 1;
  bool aborted = false;

 private:
  bool copies_;
  int failAtPage_;
  QImage image_;
  // Declared after image_ so that it is destroyed first; a painter must not outlive its device.
  std::unique_ptr<QPainter> painter_;
};

class Printing : public ::testing::Test {
 protected:
  Printing() {
    context.converted.test = &state;
    context.wait = [](int) {};
    std::vector<std::string> body;
    // Forty questions at font size 24 take more than one page, which the page-failure test needs
    // to reach a page turn.
    for (int i = 1; i <= 40; ++i)
      body.push_back("問題" + std::to_string(i) + "の答えは[" + std::to_string(i) + "]です");
    source.testPath = files.Write("九九.txt", body);
    options.testCopies = 2;
    options.answerCopies = 1;
    options.fontSize = 24;
  }
  test::SheetFiles files;
  LoadedTest state;
  WorksheetContext context;
  WorksheetSource source;
  PrintOptions options;
  MessageTestHook hook;
};

TEST_F(Printing, CopiesGoToThePrinterThatCountsThem) {
  RecordingTarget target(true);
  const PrintJobResult r = PrintTest(options, target, source, context);
  ASSERT_TRUE(r.printed);
  ASSERT_EQ(target.documents.size(), 2u);
  EXPECT_EQ(target.documents[0].title, "九九.txt");
  EXPECT_EQ(target.documents[0].copies, 2);
  EXPECT_EQ(target.documents[1].copies, 1);
  EXPECT_GT(target.documents[0].pages, 1);
  EXPECT_EQ(target.copyCount, 7);  // put back afterwards
  EXPECT_EQ(hook.texts(), std::vector<std::string>{"印刷しました。"});
}

TEST_F(Printing, WithoutCopySupportTheDocumentRepeats) {
  RecordingTarget target(false);
  // With no path the text comes from editorText, and the title falls back to the one checked
  // below.
  source.testPath.clear();
  source.editorText = [] {
    return std::optional<std::string>(test::SheetProperty() + "\r\n一つだけ[1]\r\n");
  };
  const PrintJobResult r = PrintTest(options, target, source, context);
  ASSERT_TRUE(r.printed);
  ASSERT_EQ(target.documents.size(), 3u);  // the test sheet twice, the answer sheet once
  for (const auto& d : target.documents) EXPECT_EQ(d.title, "テスト名未設定");
  // Each sheet fits one page: 2 test copies + 1 answer copy = 3.
  EXPECT_EQ(r.pagesPrinted, 3);
}

TEST_F(Printing, APrinterErrorAbortsTheDocumentAndIsShown) {
  RecordingTarget target(false, 2);
  const PrintJobResult r = PrintTest(options, target, source, context);
  EXPECT_FALSE(r.printed);
  EXPECT_TRUE(target.aborted);
  EXPECT_FALSE(hook.saw("印刷しました。"));
  EXPECT_TRUE(hook.saw("印刷できませんでした。"));
}

TEST_F(Printing, ThePdfFileHoldsEveryDocumentInOrder) {
  const QString pdf = files.dir.filePath("sheets.pdf");
  QtPrintTarget target(QString::fromUtf8(kPdfPrinterName), pdf);
  EXPECT_FALSE(target.SupportsCopies());
  PageImages pages;
  std::vector<std::string> items;
  // Building the pages separately with the same options and page size gives the counts the printed
  // job is checked against.
  const PageResult built = MakePrintPages(options, target.Page(), source, context, pages, items);
  ASSERT_GT(built.testPages, 0);
  const PrintJobResult r = PrintTest(options, target, source, context);
  ASSERT_TRUE(r.printed);
  EXPECT_EQ(r.pagesPrinted, 2 * built.testPages + built.answerPages);
  QFile file(pdf);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray bytes = file.readAll();
  // The character after "/Page" is part of each pattern so that the page tree's "/Type /Pages" is
  // not counted.
  const qsizetype pageObjects = bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r") +
                                bytes.count("/Type /Page ") + bytes.count("/Type /Page/") +
                                bytes.count("/Type /Page>");
  EXPECT_EQ(pageObjects, r.pagesPrinted);
  const std::vector<QString> names = PrinterNames();
  EXPECT_EQ(names.back(), QString::fromUtf8(kPdfPrinterName));
}

}  // namespace
}  // namespace pm
