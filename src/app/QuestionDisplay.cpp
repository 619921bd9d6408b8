/*
 * Turns a position in the run into a question, and its mark-up into the picture in the question
 * view. ShowQuestion leads: it picks the question, gets its text with frames or answers in place
 * of the brackets, lays out question and explanation on the typesetter's bitmap, copies the
 * visible part to the view, then sets up the answer box and the sound. Random draws and the
 * split-off explanation are kept per question index, so a question shown again with its answers
 * has the same numbers and choices. The layout steps share the typesetter's next line position, so
 * their order matters.
 */
#include "app/QuestionDisplay.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "app/AnswerBoxFont.h"
#include "app/MainScreen.h"
#include "app/QuestionMedia.h"
#include "foundation/controls/ValueGauge.h"
#include "foundation/platform/Messages.h"
#include "foundation/random/SimpleRandom.h"
#include "foundation/text/Fields.h"
#include "foundation/text/Utf8.h"
#include "markup/AnswerFrameSetting.h"
#include "markup/ExpansionHooks.h"
#include "markup/InternalMarkers.h"
#include "markup/LoadedTest.h"
#include "markup/ResolvePath.h"
#include "markup/typeset/AnswerText.h"
#include "markup/typeset/ChoiceLists.h"
#include "settings/DataPaths.h"
#include "settings/SettingsValues.h"
#include "testrun/RunState.h"

namespace pm {
namespace {

using namespace marker;

// "{RET}" in any letter case becomes a line break.
void ReplaceReturnMarks(std::string& text) {
  // After a replacement pos stands on the new "\r", which is no brace, so the search moves on by
  // itself. Near the end substr gives fewer than 5 bytes, which cannot match. The cast to unsigned
  // char is needed because toupper is undefined for the negative char values that UTF-8 bytes can
  // have.
  for (std::size_t pos = 0; (pos = text.find('{', pos)) != std::string::npos;) {
    std::string word = text.substr(pos, 5);
    for (char& c : word) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (word == "{RET}")
      text.replace(pos, 5, "\r");
    else
      ++pos;
  }
}

// Removes the first mark that starts with `head`, up to its "}" (to the end
// without one); returns the mark's text.
std::string TakeMark(std::string& text, const std::string& head) {
  // For example "x{SND,a.wav,11}y" leaves "xy" in the text and returns "{SND,a.wav,11". Later
  // marks with the same head stay, as one call takes one mark.
  const auto pos = text.find(head);
  if (pos == std::string::npos) return {};
  const auto end = text.find('}', pos);
  const auto length = end == std::string::npos ? std::string::npos : end - pos + 1;
  std::string mark = text.substr(pos, length);
  text.erase(pos, length);
  if (!mark.empty() && mark.back() == '}') mark.pop_back();  // the fields end before the brace
  return mark;
}

// True only when the whole trimmed text is a number. "12px" returns false but has already set
// value to 12, so a caller that goes on after false must set its own default again. Empty text and
// numbers beyond int leave value as it was.
bool ParseInt(const std::string& s, int& value) {
  const std::string t = TrimBlanks(s);
  if (t.empty()) return false;
  try {
    std::size_t used = 0;
    value = std::stoi(t, &used);
    return used == t.size();
  } catch (...) {
    return false;
  }
}

QColor Or(const QColor& c, const QColor& fallback) { return c.isValid() ? c : fallback; }
QString Or(const std::string& name, const QString& fallback) {
  return name.empty() ? fallback : QString::fromStdString(name);
}

// Furigana readings out of an answer entry: a reading runs from the comma
// after 0x06 to the next 0x07 (double-quoted stretches skipped); the
// markers go too.
std::string RemoveReadings(const std::string& entry) {
  // A byte-wise walk works on UTF-8 because the bytes of a multi-byte character are all 0x80 or
  // above and cannot pass for a quote, comma or marker. 0x06 漢字,かんじ 0x07 gives 漢字; a comma outside
  // such a group is kept.
  std::string out;
  bool inGroup = false, inReading = false, quoted = false;
  for (char ch : entry) {
    if (ch == '"') quoted = !quoted;
    if (!quoted && ch == kReadingOpen) {
      inGroup = true;
      continue;
    }
    // A closing marker with no group open is kept as an ordinary character.
    if (!quoted && ch == kReadingClose && inGroup) {
      inGroup = inReading = false;
      continue;
    }
    if (!quoted && inGroup && ch == ',') inReading = true;
    if (!inReading) out += ch;
  }
  return out;
}

// The function-local static is built on first use and lives on, so the reference that Settings()
// hands out stays valid.
const SettingsValues& DefaultSettings() {
  static const SettingsValues values;
  return values;
}

}  // namespace

// Works on a copy: strips the marks and operators that say nothing about typing, then looks for a
// character that a half-width keyboard cannot give. "12＋3" becomes "123" and gives false, "3こ"
// gives true, and empty text gives false.
bool NeedsJapaneseInput(const std::string& input, const std::string& forcedHalfWidthChars) {
  std::string text = input;
  for (const char* mark : {"{解説}", "{暗記}", "{必答}", "{タイピング}"}) ReplaceAllIn(text, mark, "");
  for (const char* head : {"{順不同", "{ヒント", "{並べ替え", "{誕生日", "{文字列", "{年齢", "{現在"}) {
    // Only the mark's name goes; its arguments stay.
    ReplaceAllIn(text, head, "");
  }
  // The mark goes together with its file name, which may hold Japanese letters though nobody types
  // it as an answer.
  TakeMark(text, "{PIC");
  TakeMark(text, "{SND");
  for (const char* op : {"＝", "＋", "－", "×", "÷"}) ReplaceAllIn(text, op, "");
  const std::u32string forced = Utf8ToCodePoints(forcedHalfWidthChars);
  for (char32_t c : Utf8ToCodePoints(text)) {
    // Tested before the range check, so a character listed as forced half-width never calls for
    // Japanese input, whatever its code.
    if (forced.find(c) != std::u32string::npos) continue;
    // Half-width katakana are single bytes in Shift-JIS.
    if (c >= 0x80 && !(c >= 0xFF61 && c <= 0xFF9F)) return true;
  }
  return false;
}

// Text counts as a formula when it needs no Japanese input and has no Latin letters: "3＋4" does,
// "3a" does not, and empty text does. The calculation error text is taken out first so that it
// cannot decide the result.
bool IsFormulaText(const std::string& input, const std::string& forcedHalfWidthChars) {
  std::string text = input;
  ReplaceAllIn(text, std::string(kCalcErrorText), "");
  if (NeedsJapaneseInput(text, forcedHalfWidthChars)) return false;
  return std::none_of(text.begin(), text.end(),
                      [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); });
}

// A count of zero or below gives an empty string.
std::string RepeatText(const std::string& text, int count) {
  std::string out;
  for (int i = 0; i < count; ++i) out += text;
  return out;
}

QuestionDisplay::QuestionDisplay(MainScreen& screen) : screen_(screen) {
  // The draws for brackets, choices, reordering and shuffled hints go through this member, so
  // replacing it controls them together. For n of 1 or less the answer is 0 without a draw, as
  // there is nothing to choose between.
  random = [](int n) { return n <= 1 ? 0 : Random(n); };
}

// The host's settings are looked up anew on each call, so a replaced settings object takes effect
// at the next use.
const SettingsValues& QuestionDisplay::Settings() const {
  const SettingsValues* s = screen_.Host().settings;
  return s ? *s : DefaultSettings();
}

// Callers append "画像/" or "音声/" with no separator, so a folder given here must end in a slash.
// Without paths the result is empty and the names become relative.
std::string QuestionDisplay::MaterialFolder() const {
  const DataPaths* p = screen_.Host().paths;
  return p ? p->MaterialsFolderSlash : std::string();
}

QColor QuestionDisplay::BackgroundColor() const { return Or(Settings().QuestionBackColour, Qt::white); }

// Makes the next showing run PrepareQuestion again, with new random draws. The kept preparation is
// recognised by index alone, so a change of the question's text under the same index goes
// unnoticed until this is called.
void QuestionDisplay::ForgetPrepared() {
  PreparedQuestionIndex = -1;
  PreparedQuestionText.clear();
  PreparedExplanationText.clear();
}

// A number of -1 blanks both labels. RoundCount starts at zero, so the first round is shown as
// 1巡目; without a run it is taken as zero too.
void QuestionDisplay::ShowQuestionIndex(int number, int total) {
  if (number == -1) {
    screen_.questionNumberLabel->clear();
    screen_.roundLabel->clear();
    return;
  }
  screen_.questionNumberLabel->setText(QStringLiteral("%1 / %2").arg(number).arg(total));
  const int round = screen_.Host().run ? screen_.Host().run->RoundCount : 0;
  screen_.roundLabel->setText(QString::number(round + 1) + QStringLiteral("巡目"));
}

void QuestionDisplay::ParseSoundTag(std::string& text) {
  const std::string mark = TakeMark(text, "{SND");
  // Without a mark the sound fields keep the cleared values that PrepareQuestion gave them just
  // before.
  if (mark.empty()) return;
  QuestionSoundFile = StripQuotes(TrimBlanks(GetTopLevelField(2, U',', mark, 1)));
  int b = 1;
  // A missing or unreadable field counts as 1: the sound plays by itself and does not repeat. The
  // reset is needed because ParseInt may have stored a partial number.
  if (!ParseInt(GetTopLevelField(2, U',', mark, 2), b)) b = 1;
  // The tens digit is the repeat switch and the units digit the automatic start: 11 sets both, 10
  // only the repeat. A digit above 1 counts as 0, so 25 sets neither.
  SoundRepeat = b / 10 > 1 ? 0 : b / 10;
  SoundAutoPlay = b % 10 > 1 ? 0 : b % 10;
  int c = 0;
  if (!ParseInt(GetTopLevelField(2, U',', mark, 3), c)) c = 0;
  SoundUsePlayer = c > 1 ? 0 : c;
}

// Index 0 is the question's picture and 1 the explanation's. The tag is taken out of the text and
// its fields are left in members for LoadQuestionPicture, which has to run before the next tag is
// parsed.
void QuestionDisplay::ParsePictureTag(std::string& text, int index) {
  const std::string mark = TakeMark(text, "{PIC");
  if (mark.empty()) return;
  PictureNames[index] = StripQuotes(TrimBlanks(GetTopLevelField(2, U',', mark, 1)));
  const std::string width = TrimBlanks(GetTopLevelField(2, U',', mark, 2));
  // An absent or zero width leaves the limit alone. LayOutQuestion sets it once per showing, so an
  // explanation picture without a width of its own inherits the limit that the question's tag
  // gave.
  if (!width.empty() && width != "0") {
    int w = 0;
    pictureWidthLimit_ = ParseInt(width, w) ? w : Settings().MaxPictureWidth;
  }
  const std::string place = TrimBlanks(GetTopLevelField(2, U',', mark, 3));
  picturePlacement_ = 0;
  if (!place.empty() && !ParseInt(place, picturePlacement_)) MediaErrorText = "<Pic Error>";
}

// Draws one picture on the typesetter's bitmap and sets where the text after it starts
// (LineStartX, NextLineTop). pictureTop goes in as the upper edge and, when a picture is drawn,
// comes out as the first free row below it. With lock the picture is also held to the height of
// the panel.
void QuestionDisplay::LoadQuestionPicture(int index, bool lock, int& pictureTop) {
  QuestionTypesetter& t = typesetter;
  auto drawText = [&](const std::string& s, int x, int y) {
    QPainter p(&t.QuestionBitmap);
    p.setFont(TypesetCanvas::fontOf(t.fontName, t.fontSize));
    p.setPen(Or(Settings().QuestionTextColour, Qt::black));
    p.drawText(x, y + p.fontMetrics().ascent(), QString::fromStdString(s));
  };
  // MediaErrorText may also come from the sound lookup in PrepareQuestion, so a question whose
  // sound file is missing shows that text here even if it names no picture.
  if (!MediaErrorText.empty()) {
    PictureNames[index].clear();
    drawText(MediaErrorText, t.SideMargin, t.TopMargin);
    t.LineStartX = Settings().MaxPictureWidth + t.SideMargin;
    return;
  }
  if (PictureNames[index].empty()) return;
  const std::string path = ResolvePath(MaterialFolder() + "画像/", PictureNames[index]);
  // In the question view's pixel format; halves round to the even number.
  const QImage picture = QImage(QString::fromStdString(path)).convertToFormat(t.QuestionBitmap.format());
  // QImage is null when the file is missing or cannot be decoded. The name is cleared so that the
  // picture counts as not shown, and the text still starts to the right of the error words.
  if (picture.isNull()) {
    PictureNames[index].clear();
    drawText(std::string(kNoPictureText), t.SideMargin, t.SideMargin);
    t.LineStartX = pictureWidthLimit_ + t.SideMargin;
    return;
  }
  int w = picture.width();
  int h = picture.height();
  // The room from the top of the question panel down to the gauge.
  const int heightLimit = screen_.progressGauge->y() - screen_.questionViewPanel->y() - 3;
  // Scales down only, keeping the proportions: with a limit of 420 and a margin of 20, an 800 x
  // 600 picture becomes 400 x 300. The lower bound of 1 keeps the width positive when the limit is
  // smaller than the margin.
  if (w > pictureWidthLimit_ - t.SideMargin) {
    const int limit = std::max(1, pictureWidthLimit_ - t.SideMargin);
    h = static_cast<int>(std::nearbyint(static_cast<double>(limit) * h / picture.width()));
    w = limit;
  }
  // Works on the size already fitted to the width: with 240 rows of room, 400 x 300 becomes 320 x
  // 240. When the panel leaves no room at all the height is not limited, which keeps zero and
  // negative sizes out.
  if (lock && h > heightLimit - t.TopMargin && heightLimit - t.TopMargin > 0) {
    w = static_cast<int>(std::nearbyint(static_cast<double>(w) * (heightLimit - t.TopMargin) / h));
    h = heightLimit - t.TopMargin;
  }
  int top = pictureTop;
  if (index == 1 && ExplanationMarkKind != 0 && picturePlacement_ != 2) top += t.TopMargin / 2;
  QRect rect;
  // Placement 2 centres the picture and starts the text below it. Any other value puts it at the
  // left, with the text beginning beside it at the same height.
  if (picturePlacement_ == 2) {
    rect = QRect((t.QuestionBitmap.width() - w) / 2, top, w, h);
    // QRect::bottom() is the last row inside the rectangle, hence the + 1 to reach the first row
    // below it.
    pictureTop = rect.bottom() + 1 + t.TopMargin / 2;
    t.LineStartX = t.SideMargin;
    t.NextLineTop = rect.bottom() + 1 + t.TopMargin;
  } else {
    rect = QRect(t.SideMargin / 2, top, w, h);
    pictureTop = rect.bottom() + 1 + t.TopMargin / 2;
    t.LineStartX = w + 2 * t.SideMargin;
    t.NextLineTop = rect.top();
  }
  PictureRects[index] = rect;
  t.sidePicture.named = true;
  t.sidePicture.placement = picturePlacement_;
  t.sidePicture.bottom = rect.bottom() + 1;
  // A QImage cannot grow in place, so the old content is copied onto a taller one. This has to
  // come before the painter below is opened, because a painter must not be active on an image that
  // is being replaced. The temporary painter ends with its own statement, before taller is
  // assigned.
  if (t.QuestionBitmap.height() < pictureTop + t.TopMargin / 2) {
    QImage taller(t.QuestionBitmap.width(), pictureTop + t.TopMargin / 2, t.QuestionBitmap.format());
    taller.fill(BackgroundColor());
    QPainter(&taller).drawImage(0, 0, t.QuestionBitmap);
    t.QuestionBitmap = taller;
  }
  QPainter p(&t.QuestionBitmap);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  p.drawImage(rect, picture);
  if (index == 1) {
    p.setPen(Qt::gray);
    // drawRect with a one-pixel pen covers one column and one row more than the rectangle's size.
    // Moving only the left and top edges out by one therefore puts the line just outside the
    // picture on all four sides.
    p.drawRect(rect.adjusted(-1, -1, 0, 0));
  }
}

// Does the work that must happen once per question: random numbers, choice order, splitting off
// the explanation and finding the sound. The brackets stay in the kept text, because BuildAnswers
// turns them into frames or answers at each showing.
void QuestionDisplay::PrepareQuestion(int index) {
  const LoadedTest& test = *screen_.Host().test;
  std::string text(test.questionTable.at(index));
  PreparedQuestionIndex = index;
  // -1 means that no bracket has been drawn yet. BuildAnswers draws one at the first showing and
  // keeps it, so the same bracket is asked when the answers are shown.
  RandomBracket = -1;
  WebLinkWords.clear();
  // Web-linked words.
  const std::string open{kRangeOpen, kRangeWebLink}, close{kRangeClose, kRangeWebLink};
  // The markers are two bytes long, hence the + 2 steps. The words are only copied and the text
  // keeps its markers. As the explanation has not been cut off yet, its linked words are collected
  // too; a range that is not closed runs to the end of the text.
  for (std::size_t pos = 0; (pos = text.find(open, pos)) != std::string::npos;) {
    const auto end = text.find(close, pos + 2);
    WebLinkWords.push_back(
        text.substr(pos + 2, end == std::string::npos ? std::string::npos : end - pos - 2));
    if (end == std::string::npos) break;
    pos = end + 2;
  }
  // Expanding before the explanation is split off lets one call cover both parts.
  if (text.find("{RND") != std::string::npos) {
    ExpansionContext context;
    context.calcOff = test.calcOff;
    context.questionIndex = index;
    context.randomBelow = [this](std::uint32_t n) {
      return static_cast<std::uint32_t>(random(static_cast<int>(n)));
    };
    ExpandCalcBrackets(text, context);
  }
  // The explanation part.
  ExplanationMarkKind = 0;
  std::string explanation;
  // npos is the largest value, so min gives the earlier of the two marks, or npos when neither is
  // there.
  const auto at = std::min(text.find("{解説}"), text.find("{暗記}"));
  if (at != std::string::npos) {
    explanation = text.substr(at);
    // A mark followed directly by a line break becomes a heading of its own: it is taken out here,
    // and LayOutExplanation lays it out separately according to ExplanationMarkKind. A mark
    // without the break stays in the text and is replaced there by the wording from the settings.
    if (explanation.rfind("{解説}{RET}", 0) == 0)
      ExplanationMarkKind = 1;
    else if (explanation.rfind("{暗記}{RET}", 0) == 0)
      ExplanationMarkKind = 2;
    if (ExplanationMarkKind == 1) ReplaceAllIn(explanation, "{解説}{RET}", "");
    if (ExplanationMarkKind == 2) ReplaceAllIn(explanation, "{暗記}{RET}", "");
    // From here on text is the question alone, so typing, reorder, choice and sound marks inside
    // the explanation have no effect on the steps below.
    text.erase(at);
  }
  const RandomBelow draw = [this](int n) { return random(n); };
  TypingQuestion = text.find(kTyping) != std::string::npos;
  if (TypingQuestion) FillAnswerBrackets(text);
  ReorderQuestion =
      text.find(kReorderOpen) != std::string::npos && text.find(kReorderClose) != std::string::npos;
  if (ReorderQuestion) {
    std::vector<ReorderWord> words;
    BuildReorderWordGroup(words, text, test.choiceSymbols, draw);
  }
  if (text.find(kChoiceOpen) != std::string::npos) BuildChoiceList(text, test.choiceSymbols, draw);
  // The question's sound, looked up in the material folder.
  QuestionSoundFile.clear();
  // ParseSoundTag changes nothing when there is no tag, so without this clearing the previous
  // question's sound would carry over.
  QuestionSoundPath.clear();
  SoundAutoPlay = SoundRepeat = SoundUsePlayer = 0;
  MediaErrorText.clear();
  ParseSoundTag(text);
  if (!QuestionSoundFile.empty()) {
    const std::string path = ResolvePath(MaterialFolder() + "音声/", QuestionSoundFile);
    // When the file is missing, QuestionSoundPath stays empty. That hides the sound button and
    // keeps StartQuestionSound silent, while the error text appears in the picture's place.
    if (QFileInfo::exists(QString::fromStdString(path))) {
      QuestionSoundPath = path;
    } else {
      MediaErrorText = "<No Sound>";
      QuestionSoundFile.clear();
    }
  }
  PreparedQuestionText = text;
  PreparedExplanationText = explanation;
}

// Replaces each bracket by what the view shows, a frame when hide is set and the marked answer
// otherwise, and appends an entry to answers for each bracket that is asked. The entries come out
// the same for both values of hide. The text is passed by value, so the caller's copy keeps its
// brackets.
std::string QuestionDisplay::BuildAnswers(std::string text, bool hide, bool checkOnly,
                                          std::vector<std::string>& answers) {
  const int symbols = screen_.Host().test->choiceSymbols;
  const std::string emptyFrame{kFrameOpen, kFrameBlank, kFrameBlank, kFrameClose};
  frameInset_ = 3;
  // A typing question has no brackets to ask: the whole text is both the one answer and what is
  // shown, with the instruction in a frame above it when hidden.
  if (TypingQuestion) {
    answers.push_back(text);
    if (hide) text = std::string(1, kFrameOpen) + "下の本文をタイプして下さい。" + kFrameClose + "\r" + text;
    return text;
  }
  // Counted before the loop, which removes the brackets as it goes.
  const int brackets = static_cast<int>(std::count(text.begin(), text.end(), '['));
  const AnswerFrameSetting frames = ReadAnswerFrameSetting(screen_.Host().test->answerFrameSetting, brackets);
  // Both ends are included: first 2 and last 4 give 2 + random(3), so 2, 3 or 4. A bracket drawn
  // at an earlier showing of the same preparation is kept.
  if (frames.DrawsOne() && RandomBracket < 0)
    RandomBracket = frames.first + random(frames.last - frames.first + 1);
  auto asked = [&](int i) { return frames.Asks(i, RandomBracket); };
  std::size_t from = 0;
  for (int i = 0;; ++i) {
    const auto open = text.find('[', from);
    if (open == std::string::npos) break;
    const auto close = text.find(']', open + 1);
    // The exception ends in ShowQuestion's catch, which shows the error text instead of the
    // question.
    if (close == std::string::npos) throw std::runtime_error("unclosed answer bracket");
    const std::string c = text.substr(open + 1, close - open - 1);
    std::string shown;
    // With choice symbols in use, the part before the closing mark is the expected answer and the
    // part after it is the word shown: "3", mark, "blue" expects 3 and shows blue. The frame
    // setting is not consulted, so each bracket of a reorder question is asked.
    if (ReorderQuestion) {
      std::string answer = symbols != 0 ? GetField(kChoiceClose, c, 0) : c;
      ReplaceAllIn(answer, "(", "");
      answers.push_back(answer);
      const std::string second = GetField(kChoiceClose, c, 1);
      const std::string plain =
          MakePlainAnswer(symbols != 0 && !second.empty() ? second : c, false, false, false);
      shown = hide ? emptyFrame : std::string(1, kCorrectOpen) + plain + kCorrectClose;
    } else if (c.find(kCorrectOpen) != std::string::npos) {
      // One choice bracket is enough to give the frames of the whole question the narrower inset;
      // LayOutQuestion passes it on to the typesetter.
      frameInset_ = 1;
      std::vector<std::string> partAnswers, texts;
      std::string bare;
      // Collects the correct choices one by one; a choice without a closing mark runs to the end
      // of the bracket.
      for (std::size_t k = 0; k < c.size();) {
        const auto s = c.find(kCorrectOpen, k);
        if (s == std::string::npos) break;
        const auto e = c.find(kCorrectClose, s + 1);
        const std::string part = c.substr(s + 1, e == std::string::npos ? std::string::npos : e - s - 1);
        const bool hasSymbol = part.find(kChoiceClose) != std::string::npos;
        const std::string partText = hasSymbol ? GetField(kChoiceClose, part, 1) : part;
        // The symbol is the expected answer when symbols are in use, except in a pure check, where
        // the choice's own wording is expected.
        std::string answer =
            symbols != 0 && hasSymbol && !checkOnly ? GetField(kChoiceClose, part, 0) : partText;
        ReplaceAllIn(answer, "(", "");
        partAnswers.push_back(answer);
        texts.push_back(partText);
        k = e == std::string::npos ? c.size() : e + 1;
      }
      // The choice list without its correct marks, so that the hidden form does not give away
      // which choices are right.
      for (char ch : c)
        if (ch != kCorrectOpen && ch != kCorrectClose) bare += ch;
      // The entry starts with the number of correct choices. Two answers 2 and 4 give "2", closing
      // mark, "2", opening mark, "4".
      std::string entry = std::to_string(partAnswers.size()) + kChoiceClose;
      for (std::size_t k = 0; k < partAnswers.size(); ++k)
        entry += (k ? std::string(1, kChoiceOpen) : "") + partAnswers[k];
      // A bracket that is not asked adds no entry and shows its correct choices as plain text, so
      // the entries stay in step with the frames.
      if (asked(i)) {
        answers.push_back(entry);
        if (hide) {
          shown = kFrameOpen + bare + kFrameClose;
        } else {
          for (std::size_t k = 0; k < texts.size(); ++k)
            shown += (k ? "," : "") + (kCorrectOpen + texts[k] + kCorrectClose);
        }
      } else {
        for (std::size_t k = 0; k < texts.size(); ++k) shown += (k ? "," : "") + texts[k];
      }
    } else if (asked(i)) {
      answers.push_back(c);
      std::string rest = c;
      int hint = GetMarkArgument(rest, kHintOpen, true, 1, kHintClose);
      if (hint == 9999) hint = 1;  // a missing or non-numeric argument
      const bool hasHint = c.find(kHintOpen) != std::string::npos;
      if (!hasHint) hint = 0;
      // Without a hint mark, or with a hint of 0, the default of the frame setting applies; if
      // that is 0 too, the frame stays empty.
      if (hint == 0) hint = frames.defaultHint;
      const std::string plain = MakePlainAnswer(rest, false, false, false);
      if (!hide) {
        shown = kCorrectOpen + plain + kCorrectClose;
      } else if (hint == 0) {
        shown = emptyFrame;
      } else {
        // Letters are handled as code points, because shuffling or cutting the UTF-8 bytes would
        // break Japanese characters apart.
        std::u32string letters = Utf8ToCodePoints(plain);
        std::u32string inner;
        if (hint == -1) {
          // A Fisher-Yates shuffle: k runs down to 2 and the last open place swaps with one of the
          // places 0 to k - 1. It is drawn anew at each showing, since BuildAnswers' result is not
          // kept, and it may return the original order.
          for (std::size_t k = letters.size(); k > 1; --k)
            std::swap(letters[k - 1], letters[random(static_cast<int>(k))]);
          inner = letters;
        } else if (hint == -2) {
          inner.assign(letters.size(), U'●');
        } else {
          // A positive hint shows that many leading letters: 2 with りんご gives りん followed by two
          // 0x05 marks. A hint longer than the answer shows all of it, as substr stops at the end.
          inner = letters.substr(0, static_cast<std::size_t>(std::max(0, hint))) + U"\x05\x05";
        }
        shown = kFrameOpen + CodePointsToUtf8(inner) + kFrameClose;
      }
    } else {
      shown = MakePlainAnswer(c, false, false, false);
    }
    text.replace(open, close - open + 1, shown);
    // The search goes on after the inserted text, so a "[" inside an answer is not taken for
    // another bracket.
    from = open + shown.size();
  }
  // A question without brackets has its whole text as the only answer.
  if (brackets == 0) answers.push_back(text);
  return text;
}

// Draws straight on the view's image and leaves the typesetter's bitmap aside, which may be half
// laid out when an exception arrives.
void QuestionDisplay::ShowDisplayErrorText() {
  const SettingsValues& s = Settings();
  QImage& view = screen_.QuestionViewPicture();
  view.fill(BackgroundColor());
  QPainter p(&view);
  p.setFont(TypesetCanvas::fontOf(Or(s.TextFontName, QStringLiteral("ＭＳ ゴシック")), s.TextFontSize));
  p.setPen(Or(s.QuestionTextColour, Qt::black));
  p.drawText(typesetter.SideMargin, typesetter.TopMargin + p.fontMetrics().ascent(),
             QString::fromUtf8(kDisplayErrorText));
  p.end();
  screen_.RepaintQuestionView();
}

// With the editor visible no message box appears and the result is 5; otherwise the user is warned
// and the result is 1. Positions count from zero, so the message adds 1.
int QuestionDisplay::ReportDisplayError(int position) {
  if (screen_.Mode().editorVisible) return 5;
  const std::string text =
      "メインモードでの表示でエラーが発生しました。　問題番号(" + std::to_string(position + 1) +
      ")\r\n\r\n\r\n【考えられる原因】\r\n・半角で記述すべき文字が全角文字になっている。\r\n"
      "・カッコが閉じていない。\r\n・機能文字の記述に誤使用がある。\r\nなど。";
  ShowMessage(MsgKind::Warning, text, MsgButtons::Ok, Beep::Information);
  return 1;
}

void QuestionDisplay::CopyToView() {
  QImage& view = screen_.QuestionViewPicture();
  const QImage& b = typesetter.QuestionBitmap;
  view.fill(BackgroundColor());
  QPainter p(&view);
  p.drawImage(QPoint(0, 0), b, QRect(0, QuestionScrollTop, view.width(), view.height()));
  // At the top, a bitmap that is taller by no more than the margin shows no arrow: with a view of
  // 400 and a margin of 20, 415 rows show none and 425 do. Once scrolled, any row below the view
  // counts.
  if (b.height() > QuestionScrollTop + view.height() + (QuestionScrollTop == 0 ? typesetter.TopMargin : 0)) {
    // The "more" arrow: the scroll-down button's picture in the lower right corner.
    const int x = view.width() - 12, y = view.height() - 12;
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x20, 0x60, 0xE0));
    const QPointF arrow[3] = {QPointF(x - 8, y - 6), QPointF(x + 8, y - 6), QPointF(x, y + 6)};
    p.drawPolygon(arrow, 3);
  }
  // The painter has to let go of the image before the widget repaints from it.
  p.end();
  screen_.RepaintQuestionView();
}

// Returns false, without redrawing, when the position does not change. A bitmap of 900 rows in a
// view of 400 scrolls to 500 at most, so a step of 50 from 480 stops there. The bound is kept at 0
// or more because clamp needs an ordered range.
bool QuestionDisplay::ScrollQuestion(int step) {
  const int most = std::max(0, typesetter.QuestionBitmap.height() - screen_.QuestionViewPicture().height());
  const int next = std::clamp(QuestionScrollTop + step, 0, most);
  if (next == QuestionScrollTop) return false;
  QuestionScrollTop = next;
  CopyToView();
  return true;
}

// Returns false without a test or run, for a position the run does not have, and when the display
// failed. True can also mean that an automatic run is waiting and the view was left as it was.
// answerList is emptied only after the question is picked, so an early return leaves the caller's
// list alone.
bool QuestionDisplay::ShowQuestion(std::vector<std::string>& answerList, int position, bool update, bool hide,
                                   int gaugePosition) {
  MainScreenHost& host = screen_.Host();
  if (!host.test || !host.run) return false;
  StartShowing();
  bool waiting = false;
  const std::optional<int> index = PickQuestion(position, update, gaugePosition, waiting);
  if (waiting) return true;
  if (!index) return false;
  ShownIndex = *index;
  StartFromTestValues(answerList);

  bool failed = false;
  try {
    std::string text = DisplayText(*index, hide, answerList);
    // Copied before the layout, which removes the picture tag from text.
    ShownText = text;
    const bool lock = screen_.cbPicLock->isChecked();
    const int pictureTop = LayOutQuestion(text, answerList, hide, lock);
    // Must follow the question's layout, since it continues from the line position, picture edge
    // and font size left there. It is shown only together with the answers.
    if (!hide && !PreparedExplanationText.empty()) LayOutExplanation(pictureTop, lock);
    if (Settings().WebLinkedDisplay && !WebLinkWords.empty()) typesetter.DrawWebLinkUnderlines();
    MediaCycleItem = 255;
  } catch (...) {
    failed = true;  // whatever the mark-up did, the view shows the error text
  }

  if (failed) {
    ++DisplayErrorCount;
    ShowDisplayErrorText();
    if (DisplayErrorCount == 1) ReportDisplayError(position);
  } else {
    QuestionScrollTop = 0;
    CopyToView();
  }
  // Runs after a failed display too, with whatever entries were gathered before the exception.
  SetUpAnswerBox(answerList);
  StartQuestionSound(hide);
  return !failed;
}

// The previous question's sound and other media are stopped before a new question is picked, so
// this happens even when picking then finds nothing.
void QuestionDisplay::StartShowing() {
  typesetter.outputTarget = OutputTarget::QuestionView;
  typesetter.SideMargin = 20;
  typesetter.TopMargin = 20;
  SoundStarted = false;
  screen_.Actions().StopQuestionMedia();
}

// Gives the index into the question table and, with update set, moves the gauge and the number
// labels. The position means something different in each mode: an offset from the range start in a
// check, a place in RunList in practice, and a place in OrderList otherwise or when TestPosition
// is set.
std::optional<int> QuestionDisplay::PickQuestion(int position, bool update, int gaugePosition,
                                                 bool& waiting) {
  const ScreenModeState& mode = screen_.Mode();
  TestRunState& run = *screen_.Host().run;
  ValueGauge& gauge = *screen_.progressGauge;
  int a = 0;
  const bool check = mode.checkMode;
  const bool practice = mode.practiceMode;
  try {
    if (check) {
      if (run.TestPosition == -1) {
        const int start = screen_.checkRangeStartSpin->value();
        // The spin box counts from 1 and position from 0: start 3 with position 0 gives index 2,
        // shown as number 3.
        a = start + position - 1;
        if (update) {
          gauge.SetValuePos(gaugePosition != -1 ? gaugePosition : start + position);
          ShowQuestionIndex(start + position, gauge.ValueMax);
        }
        // A given gaugePosition shows a question without recording it as the run's current one.
        if (gaugePosition == -1) run.ShownQuestion = a;
      } else {
        a = run.OrderList.at(position);
        if (update) {
          gauge.SetValuePos(a + 1);
          ShowQuestionIndex(gauge.ValuePos(), gauge.ValueMax);
        }
      }
      screen_.showAnswerButton->setText(practice ? QStringLiteral("解答") : QStringLiteral("答え"));
      screen_.showAnswerButton->setProperty("tag", 0);
      // The automatic progress of a check-practice run waits: nothing more
      // is shown.
      if (mode.autoProgressRunning && mode.autoProgressWaiting) waiting = true;
    } else if (practice) {
      if (run.TestPosition == -1) {
        a = run.RunList.at(position);
        if (update) {
          // Questions without an answer are left out of both numbers: a list of 20 with 2 of them
          // and 7 done states shows 5 / 18.
          const int noAnswer = run.CountQuestionStates(qstate::kNoAnswer, true);
          const int done = run.CountQuestionStates(qstate::kDoneMask, true) - noAnswer;
          gauge.SetValuePos(gaugePosition != -1 ? gaugePosition : gauge.ValueMin + done);
          ShowQuestionIndex(done, static_cast<int>(run.RunList.size()) - noAnswer);
        }
        if (gaugePosition == -1) run.ShownQuestion = a;
      } else {
        a = run.OrderList.at(position);
        if (update) {
          gauge.SetValuePos(a + 1);
          ShowQuestionIndex(gauge.ValuePos(), static_cast<int>(run.OrderList.size()));
        }
      }
      screen_.showAnswerButton->setText(QStringLiteral("解答"));
      screen_.showAnswerButton->setProperty("tag", 0);
    } else {
      if (update) {
        gauge.SetValuePos(position);
        ShowQuestionIndex(position, gauge.ValueMax);
      }
      if (run.OrderList.empty()) return std::nullopt;
      a = run.OrderList.at(position);
    }
  } catch (const std::out_of_range&) {
    // The gauge and labels may already have moved by then, as some modes update them before the
    // lookup.
    return std::nullopt;  // no such position in the run
  }
  return a;
}

// The working values are copied afresh from the test's own, because a showing changes them:
// SetUpTypesetter fills in a missing font size, which must not stick when the settings change.
void QuestionDisplay::StartFromTestValues(std::vector<std::string>& answerList) {
  LoadedTest& test = *screen_.Host().test;
  test.displayFormat = test.testDisplayFormat;
  test.questionFontSize = test.testFontSize;
  test.answerFrameSetting = test.testAnswerFrameSetting;
  test.choiceSymbols = test.testChoiceSymbols;
  DisplayErrorCount = 0;
  answerList.clear();
}

// Errors are reported by exception, which ShowQuestion catches. errorQuestionList must be sorted
// in ascending order, as it is searched by halving.
std::string QuestionDisplay::DisplayText(int index, bool hide, std::vector<std::string>& answerList) {
  const LoadedTest& test = *screen_.Host().test;
  const ScreenModeState& mode = screen_.Mode();
  // A question the body check found faulty fails at once.
  if (index < 0 || index >= static_cast<int>(test.questionTable.size()) ||
      std::binary_search(test.errorQuestionList.begin(), test.errorQuestionList.end(), index))
    throw std::runtime_error("faulty question");
  // So does a line beyond what the typesetter takes, before anything
  // walks it (TypesetLimits.h).
  CheckTypesetBounds(test.questionTable[static_cast<std::size_t>(index)]);
  // The preparation is kept while the same question is shown again.
  if (index != PreparedQuestionIndex || PreparedQuestionText.empty()) PrepareQuestion(index);
  // A copy, so that the kept text still has its brackets for the next showing.
  std::string text = PreparedQuestionText;
  // The button appears only for a sound that was found and that does not use the player.
  screen_.bbSnd->setVisible(!QuestionSoundPath.empty() && SoundUsePlayer == 0);
  ReplaceReturnMarks(text);
  // The answer brackets become frames or answers, and give the answer list.
  const bool checkOnly = mode.checkMode && !mode.practiceMode;
  text = BuildAnswers(text, hide, checkOnly, answerList);
  // The choice numbers' closing mark.
  const int symbols = test.choiceSymbols;
  // Has to come after BuildAnswers, which splits symbols from words at this mark. The entries in
  // answerList keep the raw mark.
  ReplaceAllIn(text, std::string(1, kChoiceClose),
               symbols >= 1 && symbols <= 4 ? "." : (symbols >= 5 && symbols <= 8 ? ")" : ""));
  return text;
}

void QuestionDisplay::SetUpTypesetter() {
  const SettingsValues& s = Settings();
  LoadedTest& test = *screen_.Host().test;
  QuestionTypesetter& t = typesetter;
  // At least 1 x 1, since an image of zero size is null and cannot be painted on.
  const QSize view = screen_.questionView->size().expandedTo(QSize(1, 1));
  t.QuestionBitmap = QImage(view, QImage::Format_RGB32);
  const bool formula = test.displayFormat == 2;
  const QString formulaFont = Or(s.FormulaFontName, QStringLiteral("ＭＳ Ｐゴシック"));
  t.settings.formulaFontName = formulaFont;
  t.settings.questionColor = Or(s.QuestionTextColour, Qt::black);
  t.settings.answerColor = Or(s.AnswerColour, Qt::red);
  t.settings.explanationColor = Or(s.ExplanationColour, Qt::blue);
  t.settings.backgroundColor = BackgroundColor();
  t.settings.subSupRatio = s.SuperSubPercent;
  t.settings.readingRatio = s.FuriganaPercent;
  t.settings.lineGapRatio = s.LineSpacingPercent;
  t.settings.readingNoOverlap = s.FuriganaClear;
  t.settings.pictureCharBaseline = s.PictureBaseline;
  t.settings.lineStartForbidden = s.LineStartForbidden;
  t.settings.lineEndForbidden = s.LineEndForbidden;
  t.settings.webLinkDisplay = s.WebLinkedDisplay;
  t.settings.forcedHalfWidthChars = test.forcedHalfWidthChars;
  t.settings.calcOff = test.calcOff;
  t.fontName = formula ? formulaFont : TextFontName();
  // The chosen size is written back to the test because LayOutExplanation and SetUpAnswerBox read
  // it from there later in the same showing.
  if (test.questionFontSize <= 0) test.questionFontSize = formula ? s.FormulaFontSize : s.TextFontSize;
  t.fontSize = test.questionFontSize;
  t.QuestionFontSize = test.questionFontSize;
  t.DisplayFormat = formula ? 2 : 1;
  t.QuestionBitmap.fill(BackgroundColor());
  // Undoes what LayOutExplanation set in the previous showing.
  t.centringSuppressed = false;
  t.PictureChars.clear();
  const std::string materials = MaterialFolder();
  // The folder is captured by value, so the loader does not depend on this object's lifetime.
  t.pictureLoader = [materials](const std::string& name) {
    return QImage(QString::fromStdString(ResolvePath(materials + "画像/", name)));
  };
}

QString QuestionDisplay::TextFontName() const {
  return Or(Settings().TextFontName, QStringLiteral("ＭＳ ゴシック"));
}

// Lays out the picture first and the text after it, because the picture decides where the text
// begins. Returns the first free row below the picture for LayOutExplanation. Both arguments
// change: text loses its picture tag and the answer entries lose their readings.
int QuestionDisplay::LayOutQuestion(std::string& text, std::vector<std::string>& answerList, bool hide,
                                    bool lock) {
  const SettingsValues& s = Settings();
  const LoadedTest& test = *screen_.Host().test;
  QuestionTypesetter& t = typesetter;
  SetUpTypesetter();
  t.PrepareAnswerFrames(static_cast<int>(answerList.size()), static_cast<int>(WebLinkWords.size()));
  // The question's picture.
  PictureNames[0].clear();
  PictureNames[1].clear();
  PictureRects[0] = PictureRects[1] = QRect();
  // The test's own limit comes before the one in the settings, and a width in the picture tag
  // overrides either.
  pictureWidthLimit_ = test.pictureMaxWidth > 0 ? test.pictureMaxWidth : s.MaxPictureWidth;
  t.sidePicture = SidePicture{};
  ParsePictureTag(text, 0);
  // Starting values for a question without a picture; LoadQuestionPicture replaces them when it
  // draws one.
  t.LineStartX = t.SideMargin;
  t.NextLineTop = t.TopMargin;
  t.FrameInset = frameInset_;
  int pictureTop = t.TopMargin;
  LoadQuestionPicture(0, lock, pictureTop);
  // The parts of each frame: as many as the answer has words.
  t.AnswerFrameParts.clear();
  int part = 0;
  for (std::string& entry : answerList) {
    entry = RemoveReadings(entry);
    // Only the first of several accepted answers decides the number of parts, and full-width
    // blanks separate words like half-width ones.
    std::string first = GetField(kAltSeparator, entry, 0);
    ReplaceAllIn(first, "　", " ");
    const int n = CountFields(' ', first);
    // First and last part number of this frame, counted through the whole question: "red blue"
    // followed by "7" gives 0 to 1, then 2 to 2. An entry with no words takes up no number.
    t.AnswerFrameParts.push_back({part, part + std::max(0, n - 1)});
    part += std::max(n, 0);
  }
  t.CurrentAnswerPart = 0;
  t.LayoutQuestionText(text, t.settings.questionColor, true, BackgroundColor());
  FramesShown = hide;
  // The frames come after the text, whose layout settles where they stand.
  if (hide) t.DrawAnswerFrames();
  return pictureTop;
}

// Continues on the question's bitmap, below its text and picture. The heading, if there is one,
// comes first, then the explanation's picture, then its text.
void QuestionDisplay::LayOutExplanation(int pictureTop, bool lock) {
  const SettingsValues& s = Settings();
  const LoadedTest& test = *screen_.Host().test;
  QuestionTypesetter& t = typesetter;
  std::string explanation = PreparedExplanationText;
  ReplaceAllIn(explanation, "{解説}", s.ExplanationMark);
  ReplaceAllIn(explanation, "{暗記}", s.MemoriseMark);
  ReplaceReturnMarks(explanation);
  // The explanation is ordinary text even when the question is a formula.
  t.DisplayFormat = 1;
  t.centringSuppressed = true;
  ParsePictureTag(explanation, 1);
  t.fontName = TextFontName();
  // The explanation is never larger than the question.
  t.fontSize = std::min(s.TextFontSize, test.questionFontSize);
  // Below the question and below its picture.
  const int explanationStart = std::max(t.TopMargin, pictureTop);
  // Needed when a picture beside the text reaches further down than the text; otherwise the
  // explanation would run into it.
  if (t.NextLineTop < explanationStart) {
    t.LineStartX = t.SideMargin;
    t.NextLineTop = explanationStart;
  }
  t.NextLineTop += t.TopMargin / 2;
  // The explanation has no answers to ask, and the question's frames are already on the bitmap.
  t.PrepareAnswerFrames(0, 0);
  t.AnswerFrameParts.clear();
  t.sidePicture = SidePicture{};
  t.LineStartX = t.SideMargin;
  if (ExplanationMarkKind != 0) {
    t.LayoutQuestionText(ExplanationMarkKind == 1 ? s.ExplanationMark : s.MemoriseMark,
                         t.settings.explanationColor, true, BackgroundColor());
    // Brings the picture closer to its heading. With a margin of 20 and the next line at 240 it
    // becomes 220, and LoadQuestionPicture adds 10 for a picture at the side. The max below keeps
    // it from rising into the question.
    if (!PictureNames[1].empty()) t.NextLineTop -= t.TopMargin;
  }
  int explanationPictureTop = std::max(explanationStart, t.NextLineTop);
  if (!PictureNames[1].empty()) LoadQuestionPicture(1, lock, explanationPictureTop);
  t.LayoutQuestionText(explanation, t.settings.explanationColor, true, BackgroundColor());
}

void QuestionDisplay::SetUpAnswerBox(const std::vector<std::string>& answerList) {
  const SettingsValues& s = Settings();
  const LoadedTest& test = *screen_.Host().test;
  // Japanese input where the test asks for it, or where an answer needs it.
  if (test.answerInputMode == 1)
    AnswerJapaneseInput = true;
  else if (test.answerInputMode == 2)
    AnswerJapaneseInput = false;
  else
    AnswerJapaneseInput = std::any_of(answerList.begin(), answerList.end(), [&](const std::string& e) {
      return NeedsJapaneseInput(e, test.forcedHalfWidthChars);
    });
  // Only a hint to the input method; it does not reject characters. An empty answer list gives
  // Latin input unless the test's mode asks for Japanese.
  screen_.memoAns->setInputMethodHints(AnswerJapaneseInput ? Qt::ImhNone : Qt::ImhLatinOnly);
  int size = test.answerFontSize > 0 ? test.answerFontSize
                                     : (test.questionFontSize > 0 ? test.questionFontSize : s.TextFontSize);
  // The cap comes before the lower bound, so the text size from the settings wins: 80 becomes 60,
  // 9 with a setting of 14 becomes 14, and a setting of 72 gives 72.
  if (size >= 61) size = 60;
  if (size < s.TextFontSize) size = s.TextFontSize;
  AnswerBoxFontSize = size;
  SetAnswerBoxFont(*screen_.memoAns, PointSizeToPixels(size));
}

void QuestionDisplay::StartQuestionSound(bool hide) {
  // The sound starts when the answers are hidden or it asks to.
  if (!QuestionSoundPath.empty() && (hide || SoundAutoPlay == 1)) {
    SoundStarted = true;
    screen_.Actions().OpenMedia(SoundUsePlayer ? 1 : 3, QuestionSoundPath);
    // ShowQuestion sets this to 255 while laying out, so the sound has to be started after that
    // for the 1 to stay.
    if (SoundUsePlayer) MediaCycleItem = 1;
  }
}

}  // namespace pm
