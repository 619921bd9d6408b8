#pragma once
// The test sheet (every answer an empty numbered frame) and the answer sheet
// (answers bold, optionally underlined and explained) laid out page by page
// at printer resolution, ready for the preview and the printer. Pages are
// kept as QPicture recordings in memory: a form of this program only, never
// stored or exchanged.
#include <QPainter>
#include <QPicture>
#include <QPoint>
#include <QSize>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "testrun/worksheet/ConvertedText.h"
#include "testrun/worksheet/TestLineDrawing.h"

namespace pm {

// The print window's values.
struct PrintOptions {
  int first = 1;  // question range, 1-based
  int last = 9999;
  bool randomOrder = false;
  int randomCount = 1;
  int testCopies = 0;
  int answerCopies = 0;
  bool underline = true;
  bool numbering = true;
  bool explanations = false;
  int fontSize = 12;
  int lineSpacing = 100;  // percent
  int gap = 0;            // 0-10
  bool deleteReturns = false;
  bool resizeByLimits = true;  // else by percentage
  int maxWidth = 400;
  int maxHeight = 300;
  int percent = 70;
};

// The printer's page: its size in dots, resolution, physical offset and
// scale percentage.
struct PrinterPage {
  QSize pageDots{2480, 3508};
  int dpiX = 300;
  int dpiY = 300;
  QPoint physicalOffset;
  int scalePercent = 100;
  QSize PageSize() const {
    return {pageDots.width() - physicalOffset.x(), pageDots.height() - physicalOffset.y()};
  }
};

struct PageResult {
  int testPages = 0;
  int answerPages = 0;
  int testCopies = 0;
  int answerCopies = 0;
  bool refused = false;  // beyond kMostPrintedQuestions or kLongestPrintedLine (box shown)
};

// The most questions one print job takes (hundreds of pages): a larger range
// is refused at once with a box that says so, as the typesetter refuses what
// is beyond its bounds (the print window before anything is read,
// MakePrintPages once the range holds more). Laying out a question
// of a sheet takes a tenth of a millisecond and more; a whole test of many
// thousands would keep the window busy for minutes.
inline constexpr int kMostPrintedQuestions = 2000;
// The longest question line a job takes, in characters, as the editor's
// longest line: a line of megabytes would keep the window busy for seconds
// to lay out one question that no sheet can hold.
inline constexpr std::size_t kLongestPrintedLine = 300000;
// True, with the box shown, when the options' range is beyond it.
bool PrintRangeRefused(const PrintOptions& options);

// Pages are laid out in dots of this resolution whatever the printer, and
// drawn scaled to the printer's: every printer, and the preview, gets the
// same page (the same lines on it, the same breaks between pages).
inline constexpr int kPageDotsPerInch = 600;

// The page pictures in order: every test-sheet page, then every answer-sheet
// page.
class PageImages {
 public:
  int Count() const { return static_cast<int>(pages_.size()); }
  const QPicture& Page(int index) const { return pages_.at(static_cast<std::size_t>(index)); }
  // The page's size in its own dots (kPageDotsPerInch).
  QSize PageSize() const { return size_; }
  void SetPageSize(QSize size) { size_ = size; }
  // The resolution of the printer the pages were made for.
  QSize PrinterDotsPerInch() const { return printerDpi_; }
  void SetPrinterDotsPerInch(QSize dpi) { printerDpi_ = dpi; }
  // Replaces the page at index, growing the list.
  void Store(int index, const QPicture& page);
  void Clear() { pages_.clear(); }

 private:
  std::vector<QPicture> pages_;
  QSize size_;
  QSize printerDpi_{kPageDotsPerInch, kPageDotsPerInch};
};

// Stores one finished page at that index of the page images.
void SavePageImage(PageImages& pages, const QPicture& page, int index);

// Draws page `index` with its corner at the painter's origin, scaleX and
// scaleY device pixels a page dot. The printer and the preview draw pages
// only through here.
void PaintPage(QPainter& painter, const PageImages& pages, int index, double scaleX, double scaleY);

// A page drawn onto an image, `scale` pixels a page dot; 0: at the
// resolution of the printer the pages were made for (preview, tests).
QImage RenderPage(const PageImages& pages, int index, double scale = 0);

// Where the text comes from: the open test, or the editor's text when it
// hands one (property line, CR LF, the body).
struct WorksheetSource {
  std::string testPath;
  std::function<std::optional<std::string>()> editorText;
};

struct WorksheetContext {
  ConvertedTextContext converted;                               // the display state and settings
  QString textFontName = QStringLiteral("ＭＳ ゴシック");       // "文章フォント名"
  QString formulaFontName = QStringLiteral("ＭＳ Ｐゴシック");  // "数式フォント名"
  std::string explanationMark = "【解説】";
  std::string memoriseMark = "【暗記】";
  std::string fallbackTempFolder;  // "画像と音声", when there is no private folder
  // Draws of the random order and of the lines' choices; none: the simple
  // generator.
  std::function<int(int n)> random;
  // The main window's progress message over the print window.
  std::function<void(const std::string&)> showProgress;
  std::function<void(const std::string&)> updateProgress;
  std::function<void()> closeProgress;
  // The pause after each sheet (500 ms); none: a real pause.
  std::function<void(int ms)> wait;
  // The typesetter whose state the drawing overwrites; none: a private one.
  QuestionTypesetter* typesetter = nullptr;
};

// The random draws of a print job (the random order, the "{RND" values, the
// order of choices and word groups), kept for the jobs after it: a preview
// and the print that follows it show the same values, and so do the test
// and the answer sheet of one job. The draws hold while the text and the
// question range they were drawn for stay the same; any other text or
// range draws afresh.
class WorksheetDraws {
 public:
  // Keeps the draws made for `key`; another key forgets them.
  void Begin(const std::string& key);
  // Draw `index` (0 ≤ result < n) of one stream of draws: the kept one, or
  // a new one from `random`, kept.
  int Draw(int stream, std::size_t index, int n, const std::function<int(int)>& random);
  void Clear();

 private:
  std::string key_;
  std::map<int, std::vector<int>> streams_;
};

// Builds the pages of both sheets into `pages` and their preview items
// ("プレビュー問題　ページ001" …). `numberedLines`, when given, receives the
// lines as numbered. `draws`, when given, holds the random draws from one
// job to the next (a preview and its print); without it, the job's own.
PageResult MakePrintPages(const PrintOptions& options, const PrinterPage& printer,
                          const WorksheetSource& source, WorksheetContext& context, PageImages& pages,
                          std::vector<std::string>& previewItems,
                          std::vector<std::string>* numberedLines = nullptr, WorksheetDraws* draws = nullptr);

}  // namespace pm
