// render TESTFILE N OUT.png [--mode check|practice|test] [--hide] [--seed S]
//        [--width W] [--height H]
// Question N of a test typeset as the main window shows it, saved as PNG.
//
// The question is prepared here the way the question display prepares it
// (answer frames or shown answers, hints, choice lists, word groups, the
// explanation part in check mode) with the settings' defaults, then laid out
// and painted by the typesetter. Question pictures and sounds are left out:
// their marks are removed and no side picture is placed.
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <algorithm>
#include <iostream>
#include <random>

#include "Command.h"
#include "foundation/datastore/DataFileStore.h"
#include "foundation/platform/Messages.h"
#include "foundation/text/Fields.h"
#include "foundation/text/Utf8.h"
#include "markup/ExpansionHooks.h"
#include "markup/InternalMarkers.h"
#include "markup/TestLoader.h"
#include "markup/AnswerFrameSetting.h"
#include "markup/typeset/AnswerText.h"
#include "markup/typeset/ChoiceLists.h"
#include "markup/typeset/QuestionTypesetter.h"

namespace {

using namespace pm;

// "{RET}" in any letter case becomes a line break.
void ReplaceReturnMarks(std::string& text) {
  for (std::size_t pos = 0; (pos = text.find('{', pos)) != std::string::npos;) {
    std::string word = text.substr(pos, 5);
    for (char& c : word) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (word == "{RET}")
      text.replace(pos, 5, "\r");
    else
      ++pos;
  }
}

// Removes every mark that starts with `head` up to its "}".
void RemoveMarks(std::string& text, const std::string& head) {
  for (std::size_t pos; (pos = text.find(head)) != std::string::npos;) {
    const auto end = text.find('}', pos);
    text.erase(pos, end == std::string::npos ? std::string::npos : end - pos + 1);
  }
}

struct Prepared {
  std::string question;
  std::string explanation;
  int explanationKind = 0;  // 1 "{解説}{RET}", 2 "{暗記}{RET}"
  std::vector<std::string> answers;
  int frameInset = 3;
};

Prepared Prepare(const LoadedTest& test, int index, bool hide, bool checkOnly, std::mt19937& rng) {
  Prepared p;
  const RandomBelow random = [&rng](int n) {
    return n <= 1 ? 0 : static_cast<int>(rng() % static_cast<unsigned>(n));
  };
  std::string text = test.questionTable[index];

  if (text.find("{RND") != std::string::npos) {
    ExpansionContext context;
    context.calcOff = test.calcOff;
    context.questionIndex = index;
    context.randomBelow = [&rng](std::uint32_t n) {
      return n <= 1 ? 0u : static_cast<std::uint32_t>(rng() % n);
    };
    ExpandCalcBrackets(text, context);
  }
  const auto a = text.find("{解説}"), b = text.find("{暗記}");
  const auto at = std::min(a, b);
  if (at != std::string::npos) {
    std::string explanation = text.substr(at);
    if (explanation.rfind("{解説}{RET}", 0) == 0) p.explanationKind = 1;
    if (explanation.rfind("{暗記}{RET}", 0) == 0) p.explanationKind = 2;
    if (p.explanationKind == 1) ReplaceAllIn(explanation, "{解説}{RET}", "");
    if (p.explanationKind == 2) ReplaceAllIn(explanation, "{暗記}{RET}", "");
    p.explanation = explanation;
    text = text.substr(0, at);
  }
  const bool typing = text.find(marker::kTyping) != std::string::npos;
  const bool reorder = text.find(marker::kReorderOpen) != std::string::npos &&
                       text.find(marker::kReorderClose) != std::string::npos;
  if (typing) FillAnswerBrackets(text);
  if (reorder) {
    std::vector<ReorderWord> words;
    BuildReorderWordGroup(words, text, test.choiceSymbols, random);
  }
  if (text.find(marker::kChoiceOpen) != std::string::npos) BuildChoiceList(text, test.choiceSymbols, random);
  RemoveMarks(text, "{SND");
  RemoveMarks(text, "{PIC");
  ReplaceReturnMarks(text);

  const std::string emptyFrame = {marker::kFrameOpen, marker::kFrameBlank, marker::kFrameBlank,
                                  marker::kFrameClose};
  if (typing) {
    p.answers.push_back(text);
    if (hide)
      text = std::string(1, marker::kFrameOpen) + "下の本文をタイプして下さい。" + marker::kFrameClose +
             "\r" + text;
  } else {
    const int brackets = static_cast<int>(std::count(text.begin(), text.end(), '['));
    const AnswerFrameSetting frames = ReadAnswerFrameSetting(test.answerFrameSetting, brackets);
    const int drawn =
        frames.DrawsOne() ? frames.first + static_cast<int>(rng() % (frames.last - frames.first + 1)) : 0;
    std::size_t from = 0;
    for (int i = 0;; ++i) {
      const auto open = text.find('[', from);
      if (open == std::string::npos) break;
      const auto close = text.find(']', open + 1);
      if (close == std::string::npos) break;
      std::string c = text.substr(open + 1, close - open - 1);
      std::string shown;
      if (reorder) {
        p.answers.push_back(test.choiceSymbols != 0 ? GetField(marker::kChoiceClose, c, 0) : c);
        ReplaceAllIn(p.answers.back(), "(", "");
        const std::string second = GetField(marker::kChoiceClose, c, 1);
        const std::string plain =
            MakePlainAnswer(test.choiceSymbols != 0 && !second.empty() ? second : c, false, false, false);
        shown = hide ? emptyFrame : std::string(1, marker::kCorrectOpen) + plain + marker::kCorrectClose;
      } else if (c.find(marker::kCorrectOpen) != std::string::npos) {
        p.frameInset = 1;
        std::vector<std::string> answers, texts;
        std::string bare;
        for (std::size_t k = 0; k < c.size();) {
          const auto s = c.find(marker::kCorrectOpen, k);
          if (s == std::string::npos) break;
          const auto e = c.find(marker::kCorrectClose, s + 1);
          const std::string part = c.substr(s + 1, e == std::string::npos ? std::string::npos : e - s - 1);
          const bool hasSymbol = part.find(marker::kChoiceClose) != std::string::npos;
          const std::string symbol = GetField(marker::kChoiceClose, part, 0);
          const std::string partText = hasSymbol ? GetField(marker::kChoiceClose, part, 1) : part;
          std::string answer = test.choiceSymbols != 0 && hasSymbol && !checkOnly ? symbol : partText;
          ReplaceAllIn(answer, "(", "");
          answers.push_back(answer);
          texts.push_back(partText);
          k = e == std::string::npos ? c.size() : e + 1;
        }
        for (char ch : c) {
          if (ch != marker::kCorrectOpen && ch != marker::kCorrectClose) bare += ch;
        }
        std::string entry = std::to_string(answers.size()) + marker::kChoiceClose;
        for (std::size_t k = 0; k < answers.size(); ++k)
          entry += (k ? std::string(1, marker::kChoiceOpen) : "") + answers[k];
        if (frames.Asks(i, drawn)) {
          p.answers.push_back(entry);
          if (hide) {
            shown = marker::kFrameOpen + bare + marker::kFrameClose;
          } else {
            for (std::size_t k = 0; k < texts.size(); ++k)
              shown += (k ? "," : "") + (marker::kCorrectOpen + texts[k] + marker::kCorrectClose);
          }
        } else {
          for (std::size_t k = 0; k < texts.size(); ++k) shown += (k ? "," : "") + texts[k];
        }
      } else if (frames.Asks(i, drawn)) {
        p.answers.push_back(c);
        std::string rest = c;
        int hint = GetMarkArgument(rest, marker::kHintOpen, true, 1, marker::kHintClose);
        if (hint == 9999) hint = 1;
        if (hint == 0) hint = frames.defaultHint;
        const std::string plain = MakePlainAnswer(rest, false, false, false);
        if (!hide) {
          // Shown answers keep their formula marks, so that they are typeset.
          shown = marker::kCorrectOpen + MakePlainAnswer(rest, true, false, false) + marker::kCorrectClose;
        } else if (hint == 0) {
          shown = emptyFrame;
        } else {
          std::u32string letters = Utf8ToCodePoints(plain);
          std::u32string inner;
          if (hint == -1) {
            for (std::size_t k = 0; k < letters.size(); ++k)
              std::swap(letters[k], letters[rng() % letters.size()]);
            inner = letters;
          } else if (hint == -2) {
            inner.assign(letters.size(), U'●');
          } else {
            inner = letters.substr(0, std::max(0, hint)) + U"\x05\x05";
          }
          shown = marker::kFrameOpen + CodePointsToUtf8(inner) + marker::kFrameClose;
        }
      } else {
        shown = MakePlainAnswer(c, false, false, false);
      }
      text.replace(open, close - open + 1, shown);
      from = open + shown.size();
    }
    if (brackets == 0) p.answers.push_back(text);
  }
  // The symbol ends of choices.
  const int style = test.choiceSymbols;
  ReplaceAllIn(text, std::string(1, marker::kChoiceClose),
             style >= 1 && style <= 4 ? "." : (style >= 5 && style <= 8 ? ")" : ""));
  p.question = text;
  return p;
}

std::string MaterialFolderNear(const std::string& testPath) {
  QDir dir = QFileInfo(QString::fromStdString(testPath)).absoluteDir();
  for (int up = 0; up < 4; ++up) {
    if (dir.exists(QStringLiteral("テスト素材")))
      return dir.filePath(QStringLiteral("テスト素材")).toStdString();
    if (!dir.cdUp()) break;
  }
  return {};
}

int RunRender(pmdev::Args& args) {
  const std::string testPath = args.at(0);
  const long long number = std::stoll(args.at(1));
  const std::string out = args.at(2);
  const std::string mode = args.get("mode", "check");
  if (mode != "check" && mode != "practice" && mode != "test")
    throw pmdev::UsageError("--mode is check, practice or test");
  const bool checkOnly = mode == "check";
  const bool hide = args.has("hide") || !checkOnly;
  const int width = static_cast<int>(args.getInt("width", 800));
  const int height = static_cast<int>(args.getInt("height", 420));
  if (width < 100 || height < 50)
    throw pmdev::UsageError("--width must be at least 100 and --height at least 50");
  std::mt19937 rng(static_cast<std::uint32_t>(args.getInt("seed", 1)));

  DataStore().MarkerCheckOff = true;
  TestLoadSettings settings;
  settings.materialFolder = MaterialFolderNear(testPath);
  LoadedTest test;
  test.testPath = testPath;
  // Boxes go to standard error, as everywhere in this tool.
  MessageTestHook boxes;
  const bool loaded = LoadTest(test, settings);
  for (const std::string& box : boxes.texts()) std::cerr << pmdev::EscapeControls(box) << "\n";
  for (const BodyError& e : test.bodyErrors)
    std::cerr << "question " << e.question + 1 << ": " << e.message << "\n";
  if (!loaded) return 1;
  if (number < 1 || number > static_cast<long long>(test.questionTable.size())) {
    std::cerr << "pelmora-dev render: the test has " << test.questionTable.size() << " questions\n";
    return 1;
  }
  const int index = static_cast<int>(number - 1);
  // Each question starts from the test's values.
  test.displayFormat = test.testDisplayFormat;
  test.questionFontSize = test.testFontSize;
  test.answerFrameSetting = test.testAnswerFrameSetting;
  test.choiceSymbols = test.testChoiceSymbols;
  const Prepared prepared = Prepare(test, index, hide, checkOnly, rng);

  QuestionTypesetter t;
  t.settings.forcedHalfWidthChars = test.forcedHalfWidthChars;
  t.settings.calcOff = test.calcOff;
  t.DisplayFormat = test.displayFormat == 2 ? 2 : 1;
  const bool formula = t.DisplayFormat == 2;
  t.fontName = formula ? t.settings.formulaFontName : QStringLiteral("ＭＳ ゴシック");
  t.QuestionFontSize = test.questionFontSize > 0 ? test.questionFontSize : (formula ? 48 : 24);
  t.fontSize = t.QuestionFontSize;
  t.QuestionBitmap = QImage(width, height, QImage::Format_RGB32);
  t.QuestionBitmap.fill(t.settings.backgroundColor);
  const std::string materials = settings.materialFolder;
  t.pictureLoader = [materials](const std::string& name) {
    return QImage(QDir(QString::fromStdString(materials))
                      .filePath(QStringLiteral("画像/") + QString::fromStdString(name)));
  };
  t.FrameInset = prepared.frameInset;
  t.PrepareAnswerFrames(static_cast<int>(prepared.answers.size()), 0);
  // The parts of each frame: as many as its answer has words.
  int part = 0;
  t.AnswerFrameParts.clear();
  for (const std::string& answer : prepared.answers) {
    std::string first = GetField(marker::kAltSeparator, answer, 0);
    ReplaceAllIn(first, "　", " ");
    const int n = CountFields(' ', first);
    t.AnswerFrameParts.push_back({part, part + std::max(0, n - 1)});
    part += n;
  }
  t.CurrentAnswerPart = 0;
  t.LayoutQuestionText(prepared.question, t.settings.questionColor, true, t.settings.backgroundColor);
  if (hide) t.DrawAnswerFrames();

  if (!hide && !prepared.explanation.empty()) {
    std::string explanation = prepared.explanation;
    ReplaceAllIn(explanation, "{解説}", "【解説】");
    ReplaceAllIn(explanation, "{暗記}", "【暗記】");
    ReplaceReturnMarks(explanation);
    t.DisplayFormat = 1;
    t.centringSuppressed = true;
    t.fontName = QStringLiteral("ＭＳ ゴシック");
    t.fontSize = std::min(24, t.QuestionFontSize);
    t.LineStartX = t.SideMargin;
    t.NextLineTop += t.TopMargin / 2;
    t.PrepareAnswerFrames(0, 0);
    if (prepared.explanationKind != 0) {
      t.LayoutQuestionText(prepared.explanationKind == 1 ? "【解説】" : "【暗記】",
                           t.settings.explanationColor, true, t.settings.backgroundColor);
    }
    t.LayoutQuestionText(explanation, t.settings.explanationColor, true, t.settings.backgroundColor);
  }
  if (!t.QuestionBitmap.save(QString::fromStdString(out), "PNG")) {
    std::cerr << "pelmora-dev render: cannot write " << out << "\n";
    return 1;
  }
  return 0;
}

}  // namespace

PELMORA_DEV_COMMAND(
    "render",
    "render TESTFILE N OUT.png [--mode check|practice|test] [--hide] [--seed S] [--width W] [--height H]",
    "question N of a test typeset as the main window shows it, as PNG", pmdev::AppKind::Gui, {"hide"},
    RunRender);
