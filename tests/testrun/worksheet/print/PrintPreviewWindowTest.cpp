// The preview window: stepping through the pages stops at the ends, the page
// handed to the picture viewer lives in a private file that is gone
// afterwards, and closing frees the pages.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "foundation/services/SystemFacts.h"
#include "testrun/worksheet/WorksheetTestSupport.h"
#include "testrun/worksheet/print/PrintPreviewWindow.h"

namespace pm {
namespace {

// Forty questions in a large font on both sheets give at least three pages, so the page before the
// last is neither the first nor the last and each step can be told apart.
TEST(PrintPreviewWindow, StepsStopAtTheEndsAndTheViewerFileIsGoneAfterwards) {
  test::SheetFiles files;
  LoadedTest state;
  WorksheetContext context;
  context.converted.test = &state;
  // An empty wait keeps the building of the pages from pausing the test.
  context.wait = [](int) {};
  std::vector<std::string> body;
  for (int i = 1; i <= 40; ++i) body.push_back("問題" + std::to_string(i) + "は[" + std::to_string(i) + "]");
  WorksheetSource source;
  source.testPath = files.Write("preview.txt", body);
  PrintOptions options;
  options.testCopies = 1;
  options.answerCopies = 1;
  options.fontSize = 24;
  PrinterPage printer;
  printer.pageDots = QSize(827, 1169);
  printer.dpiX = printer.dpiY = 100;
  PageImages pages;
  std::vector<std::string> items;
  MakePrintPages(options, printer, source, context, pages, items);
  ASSERT_GE(pages.Count(), 3);
  const int last = pages.Count() - 1;

  // The window works on the caller's own pages and items, which is why the checks at the end can
  // look at these two variables.
  PrintPreviewWindow preview(pages, items);
  std::vector<std::string> shownFiles;
  std::vector<bool> existed;
  // Whether the file exists must be noted inside the call, because the window removes it once the
  // viewer returns.
  preview.ShowPictureViewer = [&](const std::string& path) {
    shownFiles.push_back(path);
    existed.push_back(QFileInfo::exists(QString::fromStdString(path)));
  };
  preview.open();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&preview));
  EXPECT_EQ(preview.windowTitle(), QStringLiteral("印刷プレビュー"));
  EXPECT_EQ(preview.pageList->count(), pages.Count());
  EXPECT_EQ(preview.CurrentPage(), 0);
  // The page stands centred on silver.
  const QImage view = preview.pageImage->pixmap().toImage();
  // One point near the corner lies outside the page and shows the background; the other lies on
  // the paper.
  EXPECT_EQ(view.pixelColor(2, 2), QColor(0xC0, 0xC0, 0xC0));
  EXPECT_EQ(view.pixelColor(280, 30), QColor(Qt::white));

  QTest::mouseClick(preview.bbUp, Qt::LeftButton);
  EXPECT_EQ(preview.CurrentPage(), 0);
  // Three clicks more than there are steps, so the extra ones must leave the last page in place.
  for (int i = 0; i < last + 3; ++i) QTest::mouseClick(preview.bbDown, Qt::LeftButton);
  EXPECT_EQ(preview.CurrentPage(), last);
  preview.ShowNextPreviewPage();  // at the end: nothing
  EXPECT_TRUE(shownFiles.empty());

  // Enlarging hands over the current page, and ShowPrevPreviewPage steps back and hands over that
  // page too: two files in all, whereas the up and down buttons handed over none.
  QTest::mouseClick(preview.bbEnlarge, Qt::LeftButton);
  preview.ShowPrevPreviewPage();
  ASSERT_EQ(shownFiles.size(), 2u);
  EXPECT_EQ(preview.CurrentPage(), last - 1);
  const std::string privateFolder = PrivateTempFolder();
  for (std::size_t i = 0; i < shownFiles.size(); ++i) {
    EXPECT_TRUE(existed[i]);
    EXPECT_EQ(shownFiles[i].rfind(privateFolder, 0), 0u) << shownFiles[i];
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(shownFiles[i]))) << shownFiles[i];
  }
  // Each showing uses a new file name, even within one window.
  EXPECT_NE(shownFiles[0], shownFiles[1]);

  QTest::keyClick(&preview, Qt::Key_Escape);
  EXPECT_FALSE(preview.isVisible());
  EXPECT_EQ(pages.Count(), 0);  // closing frees the pages
  EXPECT_TRUE(items.empty());
}

}  // namespace
}  // namespace pm
