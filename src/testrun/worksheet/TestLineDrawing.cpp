#include "testrun/worksheet/TestLineDrawing.h"

#include <QFileInfo>
#include <QPainter>
#include <algorithm>
#include <cctype>
#include <cmath>

#include "foundation/random/SimpleRandom.h"
#include "foundation/text/Fields.h"
#include "markup/AnswerFrameSetting.h"
#include "markup/ExpansionHooks.h"
#include "markup/InternalMarkers.h"
#include "markup/ResolvePath.h"
#include "markup/typeset/AnswerText.h"
#include "markup/typeset/ChoiceLists.h"
#include "markup/typeset/TypesetLimits.h"

namespace pm {
namespace {

using namespace marker;

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
  if (from.empty()) return;
  for (std::size_t pos = 0; (pos = text.find(from, pos)) != std::string::npos; pos += to.size())
    text.replace(pos, from.size(), to);
}

// "{RET}" in any letter case becomes a line break.
void ReturnMarksToBreaks(std::string& text) {
  for (std::size_t pos = 0; (pos = text.find('{', pos)) != std::string::npos;) {
    std::string word = text.substr(pos, 5);
    for (char& c : word) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (word == "{RET}")
      text.replace(pos, 5, "\r");
    else
      ++pos;
  }
}

// Removes the first mark beginning with head up to its "}"; returns it.
std::string TakeMark(std::string& text, const std::string& head) {
  const auto pos = text.find(head);
  if (pos == std::string::npos) return {};
  const auto end = text.find('}', pos);
  const auto length = end == std::string::npos ? std::string::npos : end - pos + 1;
  std::string mark = text.substr(pos, length);
  text.erase(pos, length);
  return mark;
}

std::string PictureNameOf(std::string mark) {
  if (!mark.empty() && mark.back() == '}') mark.pop_back();
  std::string name = TrimBlanks(GetTopLevelField(2, U',', mark, 1));
  if (name.size() >= 2 && name.front() == '"' && name.back() == '"') name = name.substr(1, name.size() - 2);
  return name;
}

// The answers of the brackets: hidden behind empty frames, or shown between
// the highlight markers. Fills the answers list as the frames' parts need.
// With numberRoom (printed frames with numbers), a frame that holds a
// choice list begins with blank room for its number, which would otherwise
// stand on the first choice.
std::string BuildAnswerText(std::string text, bool hide, bool typing, bool numberRoom,
                            std::vector<std::string>& answers, int& frameInset) {
  const std::string emptyFrame{kFrameOpen, kFrameBlank, kFrameBlank, kFrameClose};
  frameInset = 3;
  if (typing) {
    answers.push_back(text);
    if (hide) text = std::string(1, kFrameOpen) + "下の本文をタイプして下さい。" + kFrameClose + "\r" + text;
    return text;
  }
  std::size_t from = 0;
  for (;;) {
    const auto open = text.find('[', from);
    if (open == std::string::npos) break;
    const auto close = text.find(']', open + 1);
    if (close == std::string::npos) break;
    const std::string c = text.substr(open + 1, close - open - 1);
    std::string shown;
    if (c.find(kCorrectOpen) != std::string::npos) {
      frameInset = 1;
      std::vector<std::string> texts;
      std::string bare;
      for (std::size_t k = 0; k < c.size();) {
        const auto s = c.find(kCorrectOpen, k);
        if (s == std::string::npos) break;
        const auto e = c.find(kCorrectClose, s + 1);
        const std::string part = c.substr(s + 1, e == std::string::npos ? std::string::npos : e - s - 1);
        texts.push_back(part.find(kChoiceClose) != std::string::npos ? GetField(kChoiceClose, part, 1)
                                                                     : part);
        k = e == std::string::npos ? c.size() : e + 1;
      }
      for (char ch : c)
        if (ch != kCorrectOpen && ch != kCorrectClose) bare += ch;
      std::string entry;
      for (std::size_t k = 0; k < texts.size(); ++k) entry += (k ? " " : "") + texts[k];
      answers.push_back(entry);
      if (hide) {
        std::string room;
        if (numberRoom) room.assign(answers.size() >= 10 ? 2 : 1, kFrameBlank);
        shown = kFrameOpen + room + bare + kFrameClose;
      } else {
        for (std::size_t k = 0; k < texts.size(); ++k)
          shown += (k ? "," : "") + (kCorrectOpen + texts[k] + kCorrectClose);
      }
    } else {
      std::string rest = c;
      GetMarkArgument(rest, kHintOpen, true, 1, kHintClose);  // a hint is no part of the printed answer
      const std::string plain = MakePlainAnswer(rest, false, false, false);
      answers.push_back(plain);
      shown = hide ? emptyFrame : std::string(1, kCorrectOpen) + plain + kCorrectClose;
    }
    text.replace(open, close - open + 1, shown);
    from = open + shown.size();
  }
  return text;
}

struct PreparedLine {
  std::string question;
  std::string explanation;
  int explanationMarkKind = 0;  // 1 "{解説}{RET}", 2 "{暗記}{RET}"
  std::vector<std::string> answers;
  int frameInset = 3;
};

// The preparation of the question display for one line.
// TODO(pelmora): the main window's question display stages (preparation,
// answer brackets, choice numbers) take this over once they run without the
// screen, so that a printed line, a balloon and the screen share one code.
PreparedLine PrepareLine(const std::string& line, bool hide, bool numberRoom, TestLineEnvironment& env) {
  PreparedLine p;
  std::string text = line;
  const int symbols = env.test ? env.test->choiceSymbols : 0;
  const RandomBelow draw =
      env.random ? RandomBelow(env.random) : RandomBelow([](int n) { return Random(n); });
  ExpandRandomValues(text, env);
  const auto at = std::min(text.find("{解説}"), text.find("{暗記}"));
  if (at != std::string::npos) {
    p.explanation = text.substr(at);
    if (p.explanation.rfind("{解説}{RET}", 0) == 0)
      p.explanationMarkKind = 1;
    else if (p.explanation.rfind("{暗記}{RET}", 0) == 0)
      p.explanationMarkKind = 2;
    if (p.explanationMarkKind == 1) ReplaceAll(p.explanation, "{解説}{RET}", "");
    if (p.explanationMarkKind == 2) ReplaceAll(p.explanation, "{暗記}{RET}", "");
    text.erase(at);
  }
  const bool typing = text.find(kTyping) != std::string::npos;
  if (typing) FillAnswerBrackets(text);
  if (text.find(kReorderOpen) != std::string::npos && text.find(kReorderClose) != std::string::npos) {
    std::vector<ReorderWord> words;
    BuildReorderWordGroup(words, text, symbols, draw);
  }
  if (text.find(kChoiceOpen) != std::string::npos) BuildChoiceList(text, symbols, draw);
  TakeMark(text, "{SND");  // sounds are not printed
  ReturnMarksToBreaks(text);
  text = BuildAnswerText(text, hide, typing, numberRoom, p.answers, p.frameInset);
  ReplaceAll(text, std::string(1, kChoiceClose),
             symbols >= 1 && symbols <= 4 ? "." : (symbols >= 5 && symbols <= 8 ? ")" : ""));
  p.question = text;
  return p;
}

void Include(QRect& box, const QRect& r) {
  if (r.width() <= 0 || r.height() <= 0) return;
  box = box.united(r);
}

}  // namespace

void ExpandRandomValues(std::string& line, const TestLineEnvironment& env) {
  if (line.find("{RND") == std::string::npos) return;
  const RandomBelow draw =
      env.random ? RandomBelow(env.random) : RandomBelow([](int n) { return Random(n); });
  ExpansionContext context;
  context.calcOff = env.test && env.test->calcOff;
  context.randomBelow = [&draw](std::uint32_t n) {
    return static_cast<std::uint32_t>(draw(static_cast<int>(n)));
  };
  ExpandCalcBrackets(line, context);
}

double PrintScale(int dpi, int scalePercent) {
  const int percent = scalePercent > 0 ? scalePercent : 100;
  return static_cast<double>(dpi * 100 / percent) / 96.0;
}

std::string ExplanationPartOf(const std::string& line) {
  const auto at = std::min(line.find("{解説}"), line.find("{暗記}"));
  return at == std::string::npos ? std::string{} : line.substr(at);
}

namespace {

// The laying out of one line's part on the typesetter: the tokens and their
// bounding box, and the picture beside the text.
struct TestLineLayout {
  QuestionTypesetter& t;
  TestLineEnvironment& env;
  DrawnTestLine& out;
  bool printing;
  double hs, vs;  // printer dots per screen pixel, across and down
  std::string pictureFolder;
  std::string pictureNames[2];  // the question's and the explanation's picture
  QRect box;

  // The tokens of the text just laid out join the line's, and its box.
  void TakeTokens() {
    const int n = static_cast<int>(t.Tokens.size());
    for (int i = 0; i + 1 < n; ++i) {
      const CalcToken& m = t.Tokens[static_cast<std::size_t>(i)];
      Include(box, QRect(m.Left, m.Top, std::max(1, m.Width), std::max(1, m.Height)));
    }
    out.tokens.insert(out.tokens.end(), t.Tokens.begin(), t.Tokens.end());
    out.empty = out.empty && n == 0;
  }

  // The picture beside the text: scaled by the print limits and the scale,
  // the text starting to its right.
  void PlacePicture(int slot, int top) {
    if (pictureNames[slot].empty()) return;
    const QString path = QString::fromStdString(ResolvePath(pictureFolder, pictureNames[slot]));
    const QImage picture(path);
    if (picture.isNull()) return;  // a missing picture is skipped
    double w = picture.width(), h = picture.height();
    if (env.picturePercent > 0) {
      w = w * env.picturePercent / 100.0;
      h = h * env.picturePercent / 100.0;
    } else {
      const double fit = std::min({1.0, env.pictureMaxWidth > 0 ? env.pictureMaxWidth / w : 1.0,
                                   env.pictureMaxHeight > 0 ? env.pictureMaxHeight / h : 1.0});
      w *= fit;
      h *= fit;
    }
    const QRect area(t.SideMargin, top, std::max(1, static_cast<int>(std::lround(w * hs))),
                     std::max(1, static_cast<int>(std::lround(h * vs))));
    out.pictureFiles[slot] = path;
    out.pictureAreas[slot] = area;
    Include(box, area);
    t.LineStartX = area.right() + 1 + t.SideMargin / 2;
    t.sidePicture.named = true;
    t.sidePicture.placement = 0;
    t.sidePicture.bottom = area.bottom() + 1;
    if (!printing) {
      QPainter painter(&t.QuestionBitmap);
      if (t.QuestionBitmap.height() > area.bottom()) painter.drawImage(area, picture);
    }
  }

  // The question part, its answers behind frames when they are hidden.
  void LayOutQuestion(PreparedLine& p, const BalloonPicture& balloon, bool hideAnswers) {
    int part = 0;
    t.AnswerFrameParts.clear();
    for (std::string entry : p.answers) {
      std::string first = GetField(kAltSeparator, entry, 0);
      ReplaceAll(first, "　", " ");
      const int n = CountFields(' ', first);
      t.AnswerFrameParts.push_back({part, part + std::max(0, n - 1)});
      part += std::max(n, 0);
    }
    t.CurrentAnswerPart = 0;
    PlacePicture(0, t.TopMargin);
    t.LayoutQuestionText(p.question, Qt::black, balloon.Flag, balloon.BrushColor);
    if (!printing && hideAnswers) t.DrawAnswerFrames();
    TakeTokens();
    out.answerFrameCount = t.AnswerFrameCount;
    out.answerFrames = t.AnswerFrames;
    out.answerFrameParts = t.AnswerFrameParts;
  }

  // The explanation part below its mark, left-aligned, with its own picture.
  void LayOutExplanation(const PreparedLine& p, const BalloonPicture& balloon, int fontSize) {
    int explanationStart = t.TopMargin;
    std::string explanation = p.explanation;
    ReplaceAll(explanation, "{解説}", env.explanationMark);
    ReplaceAll(explanation, "{暗記}", env.memoriseMark);
    ReturnMarksToBreaks(explanation);
    pictureNames[1] = PictureNameOf(TakeMark(explanation, "{PIC"));
    t.DisplayFormat = 1;
    t.centringSuppressed = true;
    t.fontName = balloon.FontName;
    t.fontSize = fontSize;
    t.PrepareAnswerFrames(0, 0);
    t.AnswerFrameParts.clear();
    t.sidePicture = SidePicture{};
    t.LineStartX = t.SideMargin;
    if (p.explanationMarkKind != 0) {
      t.LayoutQuestionText(p.explanationMarkKind == 1 ? env.explanationMark : env.memoriseMark, Qt::black,
                           true, balloon.BrushColor);
      TakeTokens();
      explanationStart = std::max(explanationStart, t.NextLineTop + t.TopMargin / 2);
    }
    PlacePicture(1, std::max(explanationStart, t.NextLineTop));
    t.LayoutQuestionText(explanation, Qt::black, true, balloon.BrushColor);
    TakeTokens();
  }
};

// The typesetter made ready for the line: the bitmap (a printed line needs
// no page-sized one: only its width counts for the layout, and the page is
// painted from the tokens), font, colours, the test's own settings and the
// answer frames.
void SetUpTypesetter(QuestionTypesetter& t, const BalloonPicture& balloon, const TestLineEnvironment& env,
                     bool printing, int fontSize) {
  const QImage::Format format = printing ? QImage::Format_Grayscale8 : QImage::Format_RGB16;
  t.QuestionBitmap = QImage(std::max(1, balloon.Width), std::max(1, printing ? 1 : balloon.Height), format);
  t.QuestionBitmap.fill(balloon.BrushColor);
  t.fontName = balloon.FontName;
  t.fontSize = fontSize;
  t.QuestionFontSize = fontSize;
  t.DisplayFormat = env.test && env.test->displayFormat == 2 ? 2 : 1;
  t.settings.questionColor = balloon.PenColor;
  t.settings.backgroundColor = balloon.BrushColor;
  if (env.test) {
    t.settings.forcedHalfWidthChars = env.test->forcedHalfWidthChars;
    t.settings.calcOff = env.test->calcOff;
  }
  t.centringSuppressed = false;
  // A printed line is painted onto its page from the tokens.
  t.layoutOnly = printing;
  t.PictureChars.clear();
}

// The line's picture: the region of its box, the left margin kept, from the
// box's top; none for a printed line (its page is painted from the tokens).
void CropLinePicture(BalloonPicture& balloon, QuestionTypesetter& t, DrawnTestLine& out, const QRect& box,
                     bool printing) {
  out.box = box;
  int regionTop = box.top();
  int height = box.bottom() + 1 - box.top();
  if (box.top() < 0) {
    height = box.bottom() + 1 - t.TopMargin - box.top();
    regionTop = t.TopMargin + box.top();
  }
  out.regionTop = regionTop;
  out.height = std::max(1, height);
  const int width = box.right() + 1;
  if (printing) {
    balloon.Bitmap = QImage();
  } else if (const QRect crop(0, regionTop, width, out.height);
             !t.QuestionBitmap.hasAlphaChannel() && t.QuestionBitmap.rect().contains(crop)) {
    // The region lies within the question's bitmap: its pixels as they are.
    // A region of most of the bitmap (a long text) takes the bitmap itself,
    // which the typesetter gives up (the next line makes its own), instead
    // of a copy of many megabytes.
    const qint64 area = static_cast<qint64>(t.QuestionBitmap.width()) * t.QuestionBitmap.height();
    if (2 * static_cast<qint64>(crop.width()) * crop.height() >= area) {
      auto* owner = new QImage(std::move(t.QuestionBitmap));
      t.QuestionBitmap = QImage();
      const qsizetype line = owner->bytesPerLine();
      balloon.Bitmap = QImage(
          owner->bits() + regionTop * line, crop.width(), crop.height(), line, owner->format(),
          [](void* image) { delete static_cast<QImage*>(image); }, owner);
    } else {
      balloon.Bitmap = t.QuestionBitmap.copy(crop);
    }
  } else {
    balloon.Bitmap = QImage(width, out.height, t.QuestionBitmap.format());
    balloon.Bitmap.fill(balloon.BrushColor);
    QPainter painter(&balloon.Bitmap);
    painter.drawImage(QPoint(0, 0), t.QuestionBitmap, crop);
  }
}

}  // namespace

DrawnTestLine DrawTestLine(BalloonPicture& balloon, const std::string& line, bool hideAnswers,
                           bool explanationPart, bool printing, TestLineEnvironment& env,
                           const PrinterScale& printer) {
  QuestionTypesetter& t = *env.typesetter;
  DrawnTestLine out;
  // Printing scales the margins and the font from screen pixels to dots.
  const double hs = printing ? PrintScale(printer.dpiX, printer.scalePercent) : 1.0;
  const double vs = printing ? PrintScale(printer.dpiY, printer.scalePercent) : 1.0;
  t.outputTarget = printing ? OutputTarget::Printer : OutputTarget::ConvertedBitmap;
  t.SideMargin = static_cast<int>(std::ceil(hs * 20 - 1e-9));
  t.TopMargin = static_cast<int>(std::ceil(vs * 20 - 1e-9));
  const int fontSize = static_cast<int>(std::ceil(balloon.FontSize * vs - 1e-9));

  // The line prepared with its answers, when the typesetter takes it
  // (TypesetLimitError before anything walks one beyond its bounds).
  CheckTypesetBounds(line);
  PreparedLine p = PrepareLine(line, hideAnswers, printing && t.settings.printNumbering, env);

  SetUpTypesetter(t, balloon, env, printing, fontSize);
  TestLineLayout layout{t, env, out, printing, hs, vs, env.materialFolder, {}, {}};
  if (!layout.pictureFolder.empty() && layout.pictureFolder.back() != '/') layout.pictureFolder += '/';
  layout.pictureFolder += "画像/";
  const std::string pictureFolder = layout.pictureFolder;
  t.pictureLoader = [pictureFolder](const std::string& name) {
    return QImage(QString::fromStdString(ResolvePath(pictureFolder, name)));
  };
  t.PrepareAnswerFrames(static_cast<int>(p.answers.size()), 0);
  t.sidePicture = SidePicture{};
  layout.pictureNames[0] = PictureNameOf(TakeMark(p.question, "{PIC"));
  t.LineStartX = t.SideMargin;
  t.NextLineTop = t.TopMargin;
  t.FrameInset = (printing ? 5 : 3) - (p.frameInset < 3 ? 2 : 0);
  layout.box = QRect(QPoint(t.SideMargin, t.TopMargin), QSize(1, 1));

  if (!explanationPart)
    layout.LayOutQuestion(p, balloon, hideAnswers);
  else if (!p.explanation.empty())
    layout.LayOutExplanation(p, balloon, fontSize);
  // The typesetter is left drawing again, for the next line.
  t.outputTarget = printing ? OutputTarget::Printer : OutputTarget::ConvertedBitmap;
  t.layoutOnly = false;

  CropLinePicture(balloon, t, out, layout.box, printing);
  return out;
}

}  // namespace pm
