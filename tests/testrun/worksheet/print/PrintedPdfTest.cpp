// Worksheets printed to a PDF file and read back by a real renderer
// (poppler's pdftotext and pdftoppm): every glyph on the paper and inside
// the margins, the page count of the built sheets, each printed page the
// same as the preview's picture of it, the same page at any printer
// resolution, and a question with random numbers showing the same numbers
// on the test and the answer sheet.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QPageSize>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <set>

#include "foundation/platform/Messages.h"
#include "testrun/worksheet/WorksheetTestSupport.h"
#include "testrun/worksheet/print/WorksheetPrintWindow.h"
#include "testrun/worksheet/print/WorksheetPrinter.h"

namespace pm {
namespace {
namespace pdfcheck {

// A word of the printed text and its box in points from the paper's corner.
struct PdfWord {
  QString text;
  QRectF box;
};

struct PdfPage {
  QSizeF size;  // points
  std::vector<PdfWord> words;
};

QString Tool(const char* name) { return QStandardPaths::findExecutable(QString::fromLatin1(name)); }

QByteArray Run(const QString& program, const QStringList& arguments) {
  QProcess process;
  process.start(program, arguments);
  if (!process.waitForFinished(120000) || process.exitCode() != 0) return {};
  return process.readAllStandardOutput();
}

QString Unescape(QString text) {
  text.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
  text.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
  text.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
  text.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
  return text;
}

// The pages and words of a PDF file as pdftotext reads them.
std::vector<PdfPage> ReadWords(const QString& pdf) {
  const QString xhtml = QString::fromUtf8(Run(Tool("pdftotext"), {"-bbox", pdf, "-"}));
  std::vector<PdfPage> pages;
  static const QRegularExpression pageTag(
      QString::fromLatin1(R"re(<page width="([\d.]+)" height="([\d.]+)">)re"));
  static const QRegularExpression wordTag(QString::fromLatin1(
      R"re(<word xMin="([-\d.]+)" yMin="([-\d.]+)" xMax="([-\d.]+)" yMax="([-\d.]+)">([^<]*)</word>)re"));
  for (const QString& chunk : xhtml.split(QStringLiteral("</page>"))) {
    const QRegularExpressionMatch page = pageTag.match(chunk);
    if (!page.hasMatch()) continue;
    PdfPage p;
    p.size = QSizeF(page.captured(1).toDouble(), page.captured(2).toDouble());
    for (auto it = wordTag.globalMatch(chunk); it.hasNext();) {
      const QRegularExpressionMatch w = it.next();
      p.words.push_back(
          {Unescape(w.captured(5)), QRectF(QPointF(w.captured(1).toDouble(), w.captured(2).toDouble()),
                                           QPointF(w.captured(3).toDouble(), w.captured(4).toDouble()))});
    }
    pages.push_back(std::move(p));
  }
  return pages;
}

// Every page of the file as a picture at `dpi` dots per inch.
std::vector<QImage> Rasterise(const QString& pdf, int dpi, const QString& folder) {
  const QString prefix = QDir(folder).filePath(QStringLiteral("page%1").arg(dpi));
  Run(Tool("pdftoppm"), {"-r", QString::number(dpi), "-gray", "-png", pdf, prefix});
  QStringList names =
      QDir(folder).entryList({QStringLiteral("page%1-*.png").arg(dpi)}, QDir::Files, QDir::Name);
  std::vector<QImage> pages;
  for (const QString& name : names) pages.push_back(QImage(QDir(folder).filePath(name)));
  return pages;
}

bool Ink(const QImage& image, int x, int y) { return qGray(image.pixel(x, y)) < 160; }

// The blocks of ink on a page: runs of rows holding ink (gaps of fewer than
// three blank rows joined), each with the horizontal extent of its ink.
std::vector<QRect> InkBlocks(const QImage& image) {
  std::vector<QRect> blocks;
  int top = -1, left = image.width(), right = -1, lastInk = -10;
  auto close = [&] {
    if (top >= 0) blocks.push_back(QRect(QPoint(left, top), QPoint(right, lastInk)));
    top = -1;
    left = image.width();
    right = -1;
  };
  for (int y = 0; y < image.height(); ++y) {
    int rowLeft = -1, rowRight = -1;
    for (int x = 0; x < image.width(); ++x) {
      if (!Ink(image, x, y)) continue;
      if (rowLeft < 0) rowLeft = x;
      rowRight = x;
    }
    if (rowLeft < 0) continue;
    if (top >= 0 && y - lastInk > 3) close();
    if (top < 0) top = y;
    left = std::min(left, rowLeft);
    right = std::max(right, rowRight);
    lastInk = y;
  }
  close();
  return blocks;
}

// The share of inked pixels of `a` with ink of `b` within `reach` pixels.
double InkCovered(const QImage& a, const QImage& b, int reach) {
  long inked = 0, covered = 0;
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) {
      if (!Ink(a, x, y)) continue;
      ++inked;
      bool found = false;
      for (int dy = -reach; dy <= reach && !found; ++dy)
        for (int dx = -reach; dx <= reach && !found; ++dx) {
          const int bx = x + dx, by = y + dy;
          found = bx >= 0 && by >= 0 && bx < b.width() && by < b.height() && Ink(b, bx, by);
        }
      covered += found ? 1 : 0;
    }
  }
  return inked == 0 ? 1.0 : static_cast<double>(covered) / inked;
}

// Two pictures of one page show the same blocks of text, each edge within
// `slack` pixels, and nearly all ink of each lies near ink of the other.
void ExpectSamePage(const QImage& printed, const QImage& preview, int slack, const std::string& what) {
  // The renderer rounds the paper's size up to whole pixels, the page down.
  ASSERT_LE(std::abs(printed.width() - preview.width()), 1) << what;
  ASSERT_LE(std::abs(printed.height() - preview.height()), 1) << what;
  const std::vector<QRect> a = InkBlocks(printed), b = InkBlocks(preview);
  ASSERT_EQ(a.size(), b.size()) << what;
  ASSERT_FALSE(a.empty()) << what;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const QRect& p = a[i];
    const QRect& q = b[i];
    EXPECT_LE(std::abs(p.left() - q.left()), slack) << what << " block " << i;
    EXPECT_LE(std::abs(p.right() - q.right()), slack) << what << " block " << i;
    EXPECT_LE(std::abs(p.top() - q.top()), slack) << what << " block " << i;
    EXPECT_LE(std::abs(p.bottom() - q.bottom()), slack) << what << " block " << i;
  }
  EXPECT_GT(InkCovered(printed, preview, slack), 0.98) << what;
  EXPECT_GT(InkCovered(preview, printed, slack), 0.98) << what;
}

// Full-width digits and signs read as their plain forms.
QString Plain(QString text) {
  for (QChar& c : text) {
    if (c.unicode() >= 0xFF01 && c.unicode() <= 0xFF5E) c = QChar(c.unicode() - 0xFEE0);
  }
  return text;
}

// The text of a page in reading order, the words of a line joined.
QString PageText(const PdfPage& page) {
  std::vector<PdfWord> words = page.words;
  std::sort(words.begin(), words.end(), [](const PdfWord& a, const PdfWord& b) {
    if (std::abs(a.box.center().y() - b.box.center().y()) > 3) return a.box.center().y() < b.box.center().y();
    return a.box.left() < b.box.left();
  });
  QString text;
  for (const PdfWord& w : words) text += Plain(w.text) + QLatin1Char(' ');
  return text;
}

// A test of forty questions of every kind the samples use: choices,
// readings, alternatives, fractions and calculations, random numbers,
// hints, word order, typing, explanations and long text that wraps.
std::vector<std::string> FortyQuestions() {
  const std::vector<std::string> kinds = {
      "[375,[593],645]年，{聖徳太子,しょうとくたいし}が{摂政,せっしょう}となる。",
      "{大化,たいか}の改新は[645;六四五]年に始まった。",
      "[鎌倉;かまくら]{幕府,ばくふ}を開いたのは[源頼朝;みなもとのよりとも]。{解説}1192年に征夷大将軍となった。",
      "3+4=[7]",
      "{2+3}/5=[1]",
      "1/2+1/3=[5/6]",
      "{RND,1,9}+{RND,10,19}=[{CAL}]",
      "植物が光合成でつくる気体は[{ヒント,1}酸素]です。",
      "光合成に使う材料は[{順不同,2}二酸化炭素]と[水]です。",
      "H_{2}Oは[水]の化学式です。",
      "「ねこ」は英語で[dog,[cat],bird]です。",
      "長い文章の問題です。ここでは行を折り返すだけの長さの文章を置いて，そのあとに[答え]を書きます。文章はまだ続き，紙の右の端で折り返されて次の行に入ります。{解説}{RET}折り返しの説明も紙の中に収まります。",
  };
  std::vector<std::string> body;
  for (int i = 0; i < 40; ++i) body.push_back(kinds[static_cast<std::size_t>(i) % kinds.size()]);
  return body;
}

class PrintedSheets : public ::testing::Test {
 protected:
  PrintedSheets() {
    context.converted.test = &state;
    context.wait = [](int) {};
    // A fixed, varied series of draws, the same for every build.
    context.random = [this](int n) {
      seed = seed * 1103515245u + 12345u;
      return n > 0 ? static_cast<int>((seed >> 16) % static_cast<unsigned>(n)) : 0;
    };
    options.testCopies = 1;
    options.answerCopies = 1;
    options.explanations = true;
  }
  static void SetUpTestSuite() {
    ASSERT_FALSE(Tool("pdftotext").isEmpty()) << "poppler-utils is needed (scripts/setup installs it)";
    ASSERT_FALSE(Tool("pdftoppm").isEmpty()) << "poppler-utils is needed (scripts/setup installs it)";
  }

  // Prints to a PDF file at `dpi` and builds the preview's pages of the same
  // draws.
  QString Print(int dpi, PageImages& preview, PageResult& built, unsigned startSeed) {
    seed = startSeed;
    const QString pdf = files.dir.filePath(QStringLiteral("sheets%1.pdf").arg(dpi));
    QtPrintTarget target(QString::fromUtf8(kPdfPrinterName), pdf);
    target.SetResolution(dpi);
    const unsigned start = seed;
    std::vector<std::string> items;
    built = MakePrintPages(options, target.Page(), source, context, preview, items);
    seed = start;
    const PrintJobResult r = PrintTest(options, target, source, context);
    EXPECT_TRUE(r.printed) << r.error;
    return pdf;
  }

  unsigned seed = 7;
  test::SheetFiles files;
  LoadedTest state;
  WorksheetContext context;
  WorksheetSource source;
  PrintOptions options;
  MessageTestHook hook;
};

TEST_F(PrintedSheets, FortyQuestionsPrintOnThePaperAsThePreviewShowsThemAtAnyResolution) {
  source.testPath = files.Write("forty.txt", FortyQuestions());
  PageImages preview300, preview600;
  PageResult built300, built600;
  // Both jobs draw the same random values.
  const QString pdf300 = Print(300, preview300, built300, 7);
  const QString pdf600 = Print(600, preview600, built600, 7);
  ASSERT_GT(built300.testPages, 1);
  ASSERT_GT(built300.answerPages, built300.testPages - 1);  // the explanations add lines
  EXPECT_EQ(built600.testPages, built300.testPages);
  EXPECT_EQ(built600.answerPages, built300.answerPages);

  const std::vector<PdfPage> pages = ReadWords(pdf300);
  ASSERT_EQ(static_cast<int>(pages.size()), built300.testPages + built300.answerPages);
  // 20 pixels of the screen from every edge of the paper: 15 points.
  const double margin = 20.0 * 72 / 96;
  int words = 0;
  for (std::size_t i = 0; i < pages.size(); ++i) {
    const PdfPage& page = pages[i];
    EXPECT_NEAR(page.size.width(), 595.3, 1.0) << "A4 paper, page " << i;
    EXPECT_NEAR(page.size.height(), 841.9, 1.0) << "A4 paper, page " << i;
    ASSERT_FALSE(page.words.empty()) << "page " << i;
    for (const PdfWord& w : page.words) {
      ++words;
      EXPECT_GE(w.box.left(), margin - 1.5) << w.text.toStdString() << " page " << i;
      EXPECT_GE(w.box.top(), margin - 1.5) << w.text.toStdString() << " page " << i;
      EXPECT_LE(w.box.right(), page.size.width() - margin + 1.5) << w.text.toStdString() << " page " << i;
      EXPECT_LE(w.box.bottom(), page.size.height() - margin + 1.5) << w.text.toStdString() << " page " << i;
    }
  }
  EXPECT_GT(words, 400);
  // 12-point text stands about 12 points high, whatever the resolution.
  const std::vector<PdfPage> pages600 = ReadWords(pdf600);
  ASSERT_EQ(pages600.size(), pages.size());
  for (const PdfPage& page : {pages.front(), pages600.front()}) {
    std::vector<double> heights;
    for (const PdfWord& w : page.words) heights.push_back(w.box.height());
    std::nth_element(heights.begin(), heights.begin() + heights.size() / 2, heights.end());
    EXPECT_NEAR(heights[heights.size() / 2], 12.0, 3.0);
  }
  for (std::size_t i = 0; i < pages.size(); ++i) EXPECT_EQ(PageText(pages600[i]), PageText(pages[i])) << i;

  // Each printed page, rasterised at 150 dots per inch, is the preview's
  // page; the 600 dpi printer prints the same page.
  const std::vector<QImage> printed300 = Rasterise(pdf300, 150, files.dir.path());
  const std::vector<QImage> printed600 = Rasterise(pdf600, 150, files.dir.path());
  ASSERT_EQ(printed300.size(), pages.size());
  ASSERT_EQ(printed600.size(), pages.size());
  for (int i = 0; i < static_cast<int>(pages.size()); ++i) {
    const std::string page = "page " + std::to_string(i + 1);
    ExpectSamePage(printed300[static_cast<std::size_t>(i)],
                   RenderPage(preview300, i, 150.0 / kPageDotsPerInch), 2, page + " at 300 dpi");
    ExpectSamePage(printed600[static_cast<std::size_t>(i)],
                   RenderPage(preview600, i, 150.0 / kPageDotsPerInch), 2, page + " at 600 dpi");
    ExpectSamePage(printed600[static_cast<std::size_t>(i)], printed300[static_cast<std::size_t>(i)], 2,
                   page + ", 600 dpi against 300 dpi");
  }
}

TEST_F(PrintedSheets, RandomNumbersAreTheSameOnTheTestAndTheAnswerSheet) {
  source.testPath = test::FixturePath("../../programfolder/テスト/10 サンプル/02 算数 たし算とひき算.txt");
  options.numbering = false;  // only the question's own numbers on the paper
  static const QRegularExpression asked(QString::fromLatin1(R"re(\(5\)(\d+)\+(\d+)=)re"));
  static const QRegularExpression answered(QString::fromLatin1(R"re(\(5\)(\d+)\+(\d+)=(\d+))re"));
  auto joined = [](const PdfPage& page) { return PageText(page).remove(QLatin1Char(' ')); };
  std::set<int> firstOperands;
  for (int job = 0; job < 4; ++job) {
    PageImages preview;
    PageResult built;
    const std::vector<PdfPage> pages = ReadWords(Print(300, preview, built, seed));
    ASSERT_EQ(built.testPages, 1);
    ASSERT_EQ(built.answerPages, 1);
    ASSERT_EQ(pages.size(), 2u);
    const QRegularExpressionMatch test = asked.match(joined(pages[0]));
    const QRegularExpressionMatch answer = answered.match(joined(pages[1]));
    ASSERT_TRUE(test.hasMatch()) << joined(pages[0]).toStdString();
    ASSERT_TRUE(answer.hasMatch()) << joined(pages[1]).toStdString();
    EXPECT_EQ(test.captured(1), answer.captured(1));
    EXPECT_EQ(test.captured(2), answer.captured(2));
    const int a = answer.captured(1).toInt(), b = answer.captured(2).toInt();
    EXPECT_TRUE(a >= 1 && a <= 9 && b >= 10 && b <= 19) << a << "+" << b;
    EXPECT_EQ(answer.captured(3).toInt(), a + b);
    firstOperands.insert(a);
  }
  EXPECT_GT(firstOperands.size(), 1u) << "each print job draws afresh";
}

// The print window: what its preview shows is what its print puts on the
// paper: the same random numbers, the same random order of the questions
// and the same order of every choice list, page for page.
TEST_F(PrintedSheets, ThePrintWindowPrintsWhatItsPreviewShowed) {
  std::vector<std::string> body;
  for (int i = 0; i < 10; ++i) {
    body.push_back("{RND,1,9}+{RND,10,99}=[{CAL}]");
    body.push_back("「ねこ」は英語で[dog,[cat],bird,fish,cow]です。");
  }
  source.testPath = files.Write("preview.txt", body);
  WorksheetPrintWindow w;
  w.context = &context;
  w.source = source;
  w.SetQuestionCount(static_cast<int>(body.size()));
  w.udTest->setValue(1);
  w.udAns->setValue(1);
  w.cbRandom->setChecked(true);
  w.udRandom->setValue(16);
  w.RefreshPrinters();
  w.ChoosePrinter(QString::fromUtf8(kPdfPrinterName));
  const QString previewPdf = files.dir.filePath(QStringLiteral("preview.pdf"));
  const QString printedPdf = files.dir.filePath(QStringLiteral("printed.pdf"));
  w.pdfFileName = [&] { return printedPdf.toStdString(); };
  // The preview's pages, drawn as they are into a PDF file of their own.
  int previewPages = 0;
  w.previewShown = [&](PrintPreviewWindow& preview) {
    const PageImages& pages = preview.Pages();
    previewPages = pages.Count();
    QPdfWriter writer(previewPdf);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setResolution(300);
    QPainter painter(&writer);
    for (int i = 0; i < pages.Count(); ++i) {
      if (i > 0) writer.newPage();
      PaintPage(painter, pages, i, 300.0 / kPageDotsPerInch, 300.0 / kPageDotsPerInch);
    }
  };
  w.show();
  QTest::keyClick(&w, Qt::Key_Control);  // the preview
  ASSERT_GT(previewPages, 1);
  QTest::keyClick(&w, Qt::Key_F4);  // the print
  ASSERT_TRUE(hook.saw("印刷しました。"));
  const std::vector<PdfPage> previewed = ReadWords(previewPdf), printed = ReadWords(printedPdf);
  ASSERT_EQ(printed.size(), previewed.size());
  ASSERT_EQ(static_cast<int>(printed.size()), previewPages);
  for (std::size_t i = 0; i < printed.size(); ++i) {
    ASSERT_FALSE(printed[i].words.empty()) << "page " << i + 1;
    EXPECT_EQ(PageText(printed[i]), PageText(previewed[i])) << "page " << i + 1;
  }
  // A second opening of the window draws afresh.
  w.hide();
  w.show();
  std::vector<PdfPage> again;
  w.previewShown = [&](PrintPreviewWindow&) {};
  QTest::keyClick(&w, Qt::Key_F4);
  again = ReadWords(printedPdf);
  ASSERT_EQ(again.size(), printed.size());
  bool differs = false;
  for (std::size_t i = 0; i < again.size(); ++i)
    differs = differs || PageText(again[i]) != PageText(printed[i]);
  EXPECT_TRUE(differs);
}

}  // namespace pdfcheck
}  // namespace
}  // namespace pm
