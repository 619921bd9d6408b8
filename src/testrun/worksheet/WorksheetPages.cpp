#include "testrun/worksheet/WorksheetPages.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QTimer>
#include <cmath>

#include "foundation/datastore/DataFileStore.h"
#include "foundation/platform/Messages.h"
#include "foundation/random/SimpleRandom.h"
#include "foundation/services/SystemFacts.h"
#include "markup/TestCode.h"
#include "markup/TestFile.h"
#include "markup/typeset/TokenTests.h"
#include "markup/typeset/TypesetLimits.h"
#include "testrun/worksheet/WorksheetNumbering.h"

namespace pm {
namespace {

// The temporary copy of the editor's text, removed on every path.
struct TempTextFile {
  std::string path;
  ~TempTextFile() {
    if (!path.empty()) QFile::remove(QString::fromStdString(path));
  }
};

// Halves go to the even neighbour.
int RoundEven(double value) { return static_cast<int>(std::nearbyint(value)); }

bool IsChar(const CalcToken& m, char c) { return m.Text.size() == 1 && m.Text[0] == c; }

// Answer numbers restart at 1 for each question of the frame-count list.
class AnswerNumbers {
 public:
  explicit AnswerNumbers(const std::vector<int>& counts) : counts_(counts) {}
  int Next() {
    while (entry_ < counts_.size() && counted_ >= counts_[entry_] && counts_[entry_] > 0) {
      ++entry_;
      counted_ = 0;
    }
    return ++counted_;
  }

 private:
  const std::vector<int>& counts_;
  std::size_t entry_ = 0;
  int counted_ = 0;
};

struct SheetPainter {
  const PrintOptions& options;
  const WorksheetContext& context;
  QuestionTypesetter& t;
  bool answerSheet;

  QFont NumberFont() const {
    return TypesetCanvas::fontOf(context.formulaFontName, std::max(8, t.fontSize * 2 / 3));
  }

  void DrawNumber(QPainter& p, int number, int x, int y) const {
    p.save();
    p.setFont(NumberFont());
    p.setPen(Qt::black);
    p.setBackgroundMode(Qt::TransparentMode);
    p.drawText(QPoint(x, y + p.fontMetrics().ascent()), QString::number(number));
    p.restore();
  }

  void PaintTokens(QPainter& p, const TokenList& tokens, AnswerNumbers& numbers) const {
    bool underline = false, bold = false, inAnswer = false;
    // Inside a numerator the underline would run into the fraction's bar:
    // a fraction is underlined below its denominator only.
    int numerators = 0;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
      const CalcToken& m = tokens[i];
      if (typeset::IsNumeratorOpener(m)) ++numerators;
      if (typeset::IsDenominatorOpener(m) && numerators > 0) --numerators;
      if (IsChar(m, '\x03')) {
        if (options.numbering) DrawNumber(p, numbers.Next(), m.Left + m.Width / 6, m.Top - m.Height / 8);
        bold = true;
        inAnswer = true;
        if (answerSheet && options.underline) underline = true;
        continue;
      }
      if (IsChar(m, '\x04')) {
        bold = underline = inAnswer = false;
        continue;
      }
      // A reading inside a shown answer is not underlined.
      if (inAnswer && answerSheet && options.underline) {
        if ((IsChar(m, '\x06') && (m.Kind == -20 || m.Kind == 21))) underline = false;
        if (IsChar(m, '\x07')) underline = true;
      }
      if (m.Text.empty()) continue;
      bool drawn = false;
      if (m.Kind == 0 || m.Kind == 24) {
        drawn = m.Text != "(" && m.Text != ")";
      } else if (m.Kind == 22) {
        const int index = std::atoi(m.Text.c_str());
        if (index >= 0 && index < static_cast<int>(t.PictureChars.size()) && m.Width > 0 && m.Height > 0) {
          const QImage& picture = t.PictureChars[static_cast<std::size_t>(index)].picture;
          if (!picture.isNull()) p.drawImage(QRect(m.Left, m.Top, m.Width, m.Height), picture);
        }
        continue;
      } else if (m.Kind != 5 && m.Text != "(" && m.Text != ")" && m.Text != "\t" && m.Text != "\v" &&
                 m.Text != "\f") {
        drawn = m.Kind == 25 || ((m.Kind == 9 || m.Kind == -9) && m.Text != "&");
      }
      if (!drawn || static_cast<unsigned char>(m.Text[0]) < 0x20) continue;
      QFont font = TypesetCanvas::fontOf(context.textFontName, m.FontSize);
      font.setUnderline(underline && numerators == 0);
      p.setFont(font);
      p.setPen(Qt::black);
      const QPoint at(m.Left, m.Top + QFontMetrics(font).ascent());
      const QString text = QString::fromStdString(m.Text);
      p.drawText(at, text);
      // Bold is struck twice, a little apart: the same on every printer and
      // in the preview at any scale, whatever faces the font has. The second
      // stroke is drawn as outlines, so that the text of a PDF file reads
      // each letter once.
      if (bold) {
        font.setUnderline(false);
        QPainterPath outline;
        outline.addText(at + QPointF(std::max(1.0, std::round(font.pixelSize() / 24.0)), 0), font, text);
        p.fillPath(outline, Qt::black);
      }
    }
  }

  void PaintFrames(QPainter& p, const DrawnTestLine& d, int y, AnswerNumbers& numbers) const {
    const int pen = 3;
    p.save();
    p.setPen(QPen(Qt::black, pen));
    p.setBrush(Qt::NoBrush);
    for (std::size_t i = 0; i < d.answerFrames.size(); ++i) {
      const AnswerFrame& f = d.answerFrames[i];
      if (f.LeftX < 0) continue;
      if (static_cast<int>(i) < d.answerFrameCount) {
        const QPoint left[4] = {{f.LeftEndX, f.LeftTop + y},
                                {f.LeftX, f.LeftTop + y},
                                {f.LeftX, f.LeftBottom + y},
                                {f.LeftEndX, f.LeftBottom + y}};
        p.drawPolyline(left, 4);
        if (f.RightX >= 0) {
          const QPoint right[4] = {{f.RightStartX, f.RightTop + y},
                                   {f.RightX, f.RightTop + y},
                                   {f.RightX, f.RightBottom + y},
                                   {f.RightStartX, f.RightBottom + y}};
          p.drawPolyline(right, 4);
        }
        if (options.numbering) DrawNumber(p, numbers.Next(), f.LeftX + 2 * pen, f.LeftTop + y + 2 * pen / 3);
        if (i < d.answerFrameParts.size() && d.answerFrameParts[i].second > d.answerFrameParts[i].first)
          p.fillRect(
              QRect(QPoint(f.LeftX, f.LeftBottom + y - 3 * pen), QPoint(f.LeftX + 4 * pen, f.LeftBottom + y)),
              Qt::black);
      } else {
        // A middle piece of an answer that runs over several lines.
        p.drawLine(f.LeftX, f.LeftTop + y, f.LeftEndX, f.LeftTop + y);
        p.drawLine(f.LeftX, f.LeftBottom + y, f.LeftEndX, f.LeftBottom + y);
      }
    }
    p.restore();
  }
};

// What the draws of a job depend on: the text (the file as it stands on
// disk, or the editor's text itself) and the options that choose and order
// its lines. The layout options and the printer do not change them.
std::string DrawsKey(const PrintOptions& options, const WorksheetSource& source,
                     const std::optional<std::string>& editorText) {
  std::string key = std::to_string(options.first) + ',' + std::to_string(options.last) + ',' +
                    std::to_string(options.randomOrder) + ',' + std::to_string(options.randomCount) + ',' +
                    std::to_string(options.deleteReturns) + ',';
  if (editorText) return key + "editor:" + std::to_string(std::hash<std::string>{}(*editorText));
  const QFileInfo file(QString::fromStdString(source.testPath));
  return key + "file:" + source.testPath + ',' + std::to_string(file.size()) + ',' +
         std::to_string(file.lastModified().toMSecsSinceEpoch());
}

}  // namespace

void WorksheetDraws::Begin(const std::string& key) {
  if (key == key_) return;
  key_ = key;
  streams_.clear();
}

int WorksheetDraws::Draw(int stream, std::size_t index, int n, const std::function<int(int)>& random) {
  std::vector<int>& kept = streams_[stream];
  if (index < kept.size() && kept[index] >= 0 && kept[index] < std::max(1, n)) return kept[index];
  const int drawn = random(n);
  if (index >= kept.size()) kept.resize(index + 1, -1);
  kept[index] = drawn;
  return drawn;
}

void WorksheetDraws::Clear() {
  key_.clear();
  streams_.clear();
}

void PageImages::Store(int index, const QPicture& page) {
  if (index < 0) return;
  if (static_cast<std::size_t>(index) >= pages_.size()) pages_.resize(static_cast<std::size_t>(index) + 1);
  pages_[static_cast<std::size_t>(index)] = page;
}

void SavePageImage(PageImages& pages, const QPicture& page, int index) { pages.Store(index, page); }

void PaintPage(QPainter& painter, const PageImages& pages, int index, double scaleX, double scaleY) {
  const QPicture& page = pages.Page(index);
  const QPaintDevice* device = painter.device();
  if (!device) return;
  // A picture plays back scaled by the device's resolution over its own;
  // its page is in page dots already.
  painter.save();
  painter.scale(scaleX * page.logicalDpiX() / std::max(1, device->logicalDpiX()),
                scaleY * page.logicalDpiY() / std::max(1, device->logicalDpiY()));
  painter.drawPicture(0, 0, page);
  painter.restore();
}

QImage RenderPage(const PageImages& pages, int index, double scale) {
  if (scale <= 0) scale = static_cast<double>(pages.PrinterDotsPerInch().width()) / kPageDotsPerInch;
  const QSize size = pages.PageSize();
  QImage image(std::max(1, static_cast<int>(std::lround(size.width() * scale))),
               std::max(1, static_cast<int>(std::lround(size.height() * scale))), QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter p(&image);
  PaintPage(p, pages, index, scale, scale);
  return image;
}

namespace {
void ShowTooManyQuestions() {
  ShowMessage(
      MsgKind::Warning,
      "印刷する問題が多すぎます。\r\n\r\n※一度に印刷できるのは2000問までです。問題範囲を狭めて下さい。",
      MsgButtons::Ok, Beep::Information);
}
void ShowLineTooLong() {
  ShowMessage(MsgKind::Warning,
              "印刷する問題の1行が長すぎます。\r\n\r\n※1行に印刷できるのは300000文字までです。",
              MsgButtons::Ok, Beep::Information);
}

// Characters of a UTF-8 line: every byte but the continuation bytes.
std::size_t CharacterCount(const std::string& line) {
  std::size_t n = 0;
  for (const char c : line) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return n;
}
// The questions of the range, converted and in print order; false after its
// message when the range or a line is more than a job takes.
bool LoadPrintedLines(const PrintOptions& options, const std::string& path, WorksheetContext& context,
                      const std::function<int(int)>& jobRandom, std::vector<std::string>& lines) {
  const int first = options.first - 1;
  const int count = options.last - options.first + 1;
  // A range given as "to the end" (the last number past the test's end) is
  // refused once the text holds more than the most questions a job takes:
  // no more than one question past them is converted to find it.
  if (count > 0)
    LoadConvertedText(path, lines, first, std::min(count, kMostPrintedQuestions + 1), context.converted);
  if (static_cast<int>(lines.size()) > kMostPrintedQuestions) {
    ShowTooManyQuestions();
    return false;
  }
  for (const std::string& line : lines) {
    if (line.size() <= kLongestPrintedLine || CharacterCount(line) <= kLongestPrintedLine) continue;
    ShowLineTooLong();
    return false;
  }
  if (options.deleteReturns) RemoveReturnMarks(lines);
  if (options.randomOrder) {
    std::vector<std::string> order;
    while (!lines.empty()) {
      const int k = jobRandom(static_cast<int>(lines.size()));
      order.push_back(std::move(lines[static_cast<std::size_t>(k)]));
      lines.erase(lines.begin() + k);
    }
    lines = std::move(order);
    while (static_cast<int>(lines.size()) > std::max(0, options.randomCount)) lines.pop_back();
  }
  return true;
}

// The environment the lines are drawn in: the typesetter, the test's
// settings, the marks and the picture limits of the job.
void SetUpPrintEnvironment(TestLineEnvironment& env, QuestionTypesetter& t, const PrintOptions& options,
                           const WorksheetContext& context) {
  env.typesetter = &t;
  env.test = context.converted.test;
  env.materialFolder = context.converted.settings.materialFolder;
  env.explanationMark = context.explanationMark;
  env.memoriseMark = context.memoriseMark;
  env.pictureMaxWidth = options.maxWidth;
  env.pictureMaxHeight = options.maxHeight;
  env.picturePercent = options.resizeByLimits ? 0 : options.percent;
  t.settings.formulaFontName = context.formulaFontName;
  t.settings.printNumbering = options.numbering;
}

// The balloon a printed line is laid out in: the page's size, white, the
// chosen font.
BalloonPicture PageBalloon(const PrintOptions& options, const WorksheetContext& context,
                           const QSize& pageSize) {
  BalloonPicture balloon;
  balloon.Width = pageSize.width();
  balloon.Height = pageSize.height();
  balloon.PenColor = Qt::white;
  balloon.BrushColor = Qt::white;
  balloon.FontSize = options.fontSize;
  balloon.FontName = context.textFontName;
  balloon.Flag = options.underline;
  return balloon;
}

// Paints one drawn part at y on the page: its tokens, its pictures, its
// strokes in black and, on a test sheet, its answer frames.
void PaintLinePart(QPainter& p, const SheetPainter& painter, QuestionTypesetter& t, const DrawnTestLine& d,
                   int y, const std::vector<int>& frameCounts, bool answerSheet) {
  TokenList tokens = d.tokens;
  // The part stands at y below the top margin: a reading above its
  // first line stays out of the margin and off the line before.
  const int shift = y + std::max(0, t.TopMargin - d.box.top());
  for (CalcToken& m : tokens) m.Top += shift;
  AnswerNumbers numbers(frameCounts);
  painter.PaintTokens(p, tokens, numbers);
  for (int slot = 0; slot < 2; ++slot) {
    if (d.pictureFiles[slot].isEmpty()) continue;
    const QImage image(d.pictureFiles[slot]);
    if (!image.isNull()) p.drawImage(d.pictureAreas[slot].translated(0, shift), image);
  }
  t.Tokens = tokens;
  t.TokenIndex = 0;
  p.save();
  p.setPen(QPen(Qt::black, 5));
  // Paper takes one black pen: the strokes (fraction bars, roots) of
  // answers and questions alike, whatever colours the screen uses.
  const QColor answerColor = t.settings.answerColor, questionColor = t.settings.questionColor;
  t.settings.answerColor = t.settings.questionColor = Qt::black;
  t.PaintTokenList(p);
  t.settings.answerColor = answerColor;
  t.settings.questionColor = questionColor;
  p.restore();
  if (!answerSheet) {
    AnswerNumbers frameNumbers(frameCounts);
    painter.PaintFrames(p, d, shift, frameNumbers);
  }
}

}  // namespace

bool PrintRangeRefused(const PrintOptions& options) {
  if (options.last - options.first + 1 <= kMostPrintedQuestions) return false;
  ShowTooManyQuestions();
  return true;
}

PageResult MakePrintPages(const PrintOptions& options, const PrinterPage& printer,
                          const WorksheetSource& source, WorksheetContext& context, PageImages& pages,
                          std::vector<std::string>& previewItems, std::vector<std::string>* numberedLines,
                          WorksheetDraws* draws) {
  PageResult result;
  pages.Clear();
  previewItems.clear();
  const std::function<int(int)> random = context.random ? context.random : [](int n) { return Random(n); };

  // The source: the editor's text goes through a private temporary file.
  TempTextFile temp;
  std::string path = source.testPath;
  const std::optional<std::string> editorText = source.editorText ? source.editorText() : std::nullopt;
  WorksheetDraws ownDraws;
  WorksheetDraws& kept = draws ? *draws : ownDraws;
  kept.Begin(DrawsKey(options, source, editorText));
  // Stream 0 holds the job's draws (the order, the "{RND" values); each part
  // of a line has a stream of its own, drawn again from its start for each
  // sheet, so that both sheets show a line's choices in one order.
  std::size_t jobDraws = 0;
  const std::function<int(int)> jobRandom = [&kept, &random, &jobDraws](int n) {
    return kept.Draw(0, jobDraws++, n, random);
  };
  if (editorText) {
    const std::string& text = *editorText;
    const std::string fallback = context.fallbackTempFolder.empty()
                                     ? std::string{}
                                     : context.fallbackTempFolder + "/PrintTempText.tmp";
    temp.path = TempFileName("PrintTempText.tmp", fallback);
    const std::string line1 = text.substr(0, text.find_first_of("\r\n"));
    if (temp.path.empty() ||
        !WriteCryptFile(temp.path, text, CryptForm::Test, GetTestCreatorClass(PropertyTextOf(line1))))
      return result;
    path = temp.path;
  }

  struct ProgressGuard {
    WorksheetContext& c;
    ~ProgressGuard() {
      if (c.closeProgress) c.closeProgress();
    }
  } progressGuard{context};
  if (context.showProgress) context.showProgress("プレビューを作成中");

  std::vector<std::string> lines;
  if (!LoadPrintedLines(options, path, context, jobRandom, lines)) {
    result.refused = true;
    return result;
  }
  QuestionTypesetter ownTypesetter;
  QuestionTypesetter& t = context.typesetter ? *context.typesetter : ownTypesetter;
  TestLineEnvironment env;
  env.test = context.converted.test;
  env.random = jobRandom;
  // The random values of a question are drawn once for the whole job: its
  // test line, its answer line and their explanations show the same
  // numbers, and the answers fit them.
  for (std::string& line : lines) ExpandRandomValues(line, env);
  const std::vector<std::vector<int>> frameCounts = NumberWorksheetLines(lines);
  if (numberedLines) *numberedLines = lines;

  SetUpPrintEnvironment(env, t, options, context);

  // The printer's page in page dots.
  const QSize printerPage = printer.PageSize();
  const int dpiX = std::max(1, printer.dpiX), dpiY = std::max(1, printer.dpiY);
  const QSize pageSize(
      static_cast<int>(static_cast<long long>(printerPage.width()) * kPageDotsPerInch / dpiX),
      static_cast<int>(static_cast<long long>(printerPage.height()) * kPageDotsPerInch / dpiY));
  pages.SetPageSize(pageSize);
  pages.SetPrinterDotsPerInch(QSize(dpiX, dpiY));
  BalloonPicture balloon = PageBalloon(options, context, pageSize);
  const PrinterScale scale{kPageDotsPerInch, kPageDotsPerInch, printer.scalePercent};

  int pageIndex = 0;
  for (int sheet = 0; sheet < 2; ++sheet) {
    const bool answerSheet = sheet == 1;
    if ((answerSheet ? options.answerCopies : options.testCopies) <= 0) continue;
    const SheetPainter painter{options, context, t, answerSheet};
    int sheetPages = 0;
    QPicture picture;
    auto painterOn = std::make_unique<QPainter>(&picture);
    painterOn->setClipRect(QRect(QPoint(0, 0), pageSize));
    int y = 0;
    auto storePage = [&] {
      painterOn->end();
      picture.setBoundingRect(QRect(QPoint(0, 0), pageSize));
      SavePageImage(pages, picture, pageIndex++);
      ++sheetPages;
      char item[64];
      std::snprintf(item, sizeof item, "%03d", sheetPages);
      previewItems.push_back(std::string("プレビュー") + (answerSheet ? "解答" : "問題") + "　ページ" + item);
      picture = QPicture();
      painterOn = std::make_unique<QPainter>(&picture);
      painterOn->setClipRect(QRect(QPoint(0, 0), pageSize));
      y = 0;
    };
    const int lineCount = static_cast<int>(lines.size());
    for (int li = 0; li < lineCount; ++li) {
      const std::string& line = lines[static_cast<std::size_t>(li)];
      const bool withExplanation = answerSheet && options.explanations && !ExplanationPartOf(line).empty();
      for (int part = 0; part < (withExplanation ? 2 : 1); ++part) {
        std::size_t lineDraws = 0;
        const int stream = 1 + 2 * li + part;
        env.random = [&kept, &random, &lineDraws, stream](int n) {
          return kept.Draw(stream, lineDraws++, n, random);
        };
        DrawnTestLine d;
        try {
          d = DrawTestLine(balloon, line, !answerSheet, part == 1, true, env, scale);
        } catch (const TypesetLimitError&) {
          // A line beyond what the typesetter takes prints as the mark-up
          // error, once for the line.
          if (part == 1) continue;
          d = DrawTestLine(balloon, kMarkupErrorText, false, false, true, env, scale);
        }
        if (d.empty && part == 1) continue;
        // A part that does not fit starts a new page only when this page
        // already holds something: no page goes out blank.
        // The bottom keeps the top's margin from the paper's edge.
        if (d.height + y + 2 * t.TopMargin > pageSize.height() && y > 0) storePage();
        PaintLinePart(*painterOn, painter, t, d, y, frameCounts[static_cast<std::size_t>(li)], answerSheet);
        y += d.height + RoundEven((t.TopMargin / 2) * options.lineSpacing / 100.0);
      }
      if (options.gap > 0) y += RoundEven((t.TopMargin / 10) * options.gap * options.lineSpacing / 100.0);
      if (context.updateProgress)
        context.updateProgress(std::string(answerSheet ? "解答" : "テスト") + " " + std::to_string(li + 1) +
                               "/" + std::to_string(lineCount));
    }
    if (y > 0) storePage();
    painterOn->end();
    if (context.wait) {
      context.wait(500);
    } else {
      QEventLoop loop;
      QTimer::singleShot(500, &loop, &QEventLoop::quit);
      loop.exec();
    }
    (answerSheet ? result.answerPages : result.testPages) = sheetPages;
  }
  result.testCopies = options.testCopies;
  result.answerCopies = options.answerCopies;
  return result;
}

}  // namespace pm
