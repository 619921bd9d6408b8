// Hostile tests in the main window: a test file is outside input, and
// whatever its nesting, line length or count of marks, a pupil who chooses
// it (test choice, the test, OK) and shows it in check, practice or test
// mode, and a teacher who prints it, meet either the question or the
// mark-up error the program shows for any question it cannot display. What
// the typesetter holds afterwards stays within its bounds: no layout grows
// with the file, and none recurses as deep as the file nests.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "TestSelectFixture.h"
#include "app/MainScreen.h"
#include "app/MainWindow.h"
#include "app/PrintLink.h"
#include "app/QuestionDisplay.h"
#include "foundation/platform/Messages.h"
#include "foundation/text/Cp932.h"
#include "markup/typeset/TypesetLimits.h"
#include "support/MainWindowEnvironment.h"
#include "support/TestSupport.h"
#include "testrun/worksheet/print/PrintPreviewWindow.h"
#include "testrun/worksheet/print/WorksheetPrintWindow.h"
#include "testselect/TestSelectionWindow.h"

namespace pm {
namespace {

std::string Nested(std::string_view opener, std::string_view closer, int depth, std::string_view inner) {
  std::string s;
  s.reserve((opener.size() + closer.size()) * static_cast<std::size_t>(depth) + inner.size());
  for (int i = 0; i < depth; ++i) s += opener;
  s += inner;
  for (int i = 0; i < depth; ++i) s += closer;
  return s;
}

std::string Times(std::string_view piece, int n) {
  std::string s;
  s.reserve(piece.size() * static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) s += piece;
  return s;
}

// The text of the tokens the typesetter laid out last, without its markers.
std::string LaidOutText(const QuestionTypesetter& t) {
  std::string text;
  for (const CalcToken& m : t.Tokens)
    if (!m.Text.empty() && static_cast<unsigned char>(m.Text[0]) >= 0x20) text += m.Text;
  return text;
}

// A program folder with one test in "テスト/10 さんすう" and the main window
// on it, player たろう (小１) chosen, the print window made as at the start.
class HostileWindow {
 public:
  explicit HostileWindow(const std::string& body) {
    QDir root(dir.path());
    root.mkpath("テスト/10 さんすう");
    root.mkpath("画像と音声");
    root.mkpath("設定/環境設定");
    test::WriteInstalledSettings(Path());
    testPath = Path() + "/テスト/10 さんすう/hostile.txt";
    test::WriteBytes(
        testPath, Utf8ToCp932(std::string(test::kKey) + ",0,0,0,0,0,0,1,0,0,0:1,1,0000\r\n" + body + "\r\n"));
    StartOptions o;
    o.programFolder = Path();
    o.server = true;
    o.environment = test::FixedTestEnvironment();
    form = std::make_unique<MainWindow>(o);
    form->Course().Host().random = [](int) { return 0; };
    print.reset(CreatePrintWindow(*form));
    form->show();
    form->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
    Screen().btPlayer->setText(QStringLiteral("たろう"));
    form->State().CurrentUser.Name = "たろう";
    form->State().CurrentUser.Year = 1;
    form->State().CurrentUser.ClassNumber = 1;
  }

  std::string Path() const { return dir.path().toStdString(); }
  MainScreen& Screen() { return *form->Screen(); }
  const QuestionTypesetter& Typesetter() { return Screen().Display().typesetter; }

  // Answers the modal window of type W that `click` opens with `answer`.
  template <typename W>
  void AnswerModal(const std::function<void()>& click, const std::function<void(W&)>& answer) {
    bool answered = false;
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
      auto* window = qobject_cast<W*>(QApplication::activeModalWidget());
      if (!window || !window->isVisible()) return;
      poll.stop();
      answered = true;
      answer(*window);
    });
    poll.start();
    click();
    poll.stop();
    EXPECT_TRUE(answered);
    form->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
  }

  // The test choice: the test's folder, the test, OK.
  void Choose() {
    AnswerModal<TestSelectionWindow>([&] { QTest::mouseClick(Screen().testChoiceButton, Qt::LeftButton); },
                                     [&](TestSelectionWindow& w) {
                                       w.SelectFolderInTree(Path() + "/テスト/10 さんすう");
                                       w.testList->setCurrentRow(0);
                                       w.testList->item(0)->setSelected(true);
                                       QTest::mouseClick(w.btOK, Qt::LeftButton);
                                     });
  }

  // Prints questions 1 to `last` (one test and one answer copy) as far as
  // the preview, laid out by `typesetter`; the preview's page list.
  std::vector<std::string> Print(int last, QuestionTypesetter& typesetter) {
    std::vector<std::string> pages;
    auto* window = static_cast<WorksheetPrintWindow*>(print.get());
    window->previewShown = [&pages](PrintPreviewWindow& preview) {
      for (int i = 0; i < preview.pageList->count(); ++i)
        pages.push_back(preview.pageList->item(i)->text().toStdString());
    };
    AnswerModal<WorksheetPrintWindow>([&] { QTest::mouseClick(Screen().bbPrint, Qt::LeftButton); },
                                      [&](WorksheetPrintWindow& w) {
                                        w.context->wait = [](int) {};
                                        w.context->typesetter = &typesetter;
                                        w.firstQuestionSpin->setValue(1);
                                        w.lastQuestionSpin->setValue(last);
                                        w.udTest->setValue(1);
                                        w.udAns->setValue(1);
                                        QTest::mouseClick(w.btPreview, Qt::LeftButton);
                                        w.close();
                                      });
    return pages;
  }

  QTemporaryDir dir;
  std::string testPath;
  std::unique_ptr<MainWindow> form;
  std::unique_ptr<QWidget> print;
};

// Every shape through the window: chosen, shown in the three modes and
// printed. A shape beyond the typesetter's bounds shows the mark-up error
// (the display's warning, once a question) and prints it in the question's
// place; one within them shows and prints its question.
TEST(HostileShapesOnScreen, ShowAndPrintWithinTheBounds) {
  const std::string display = "メインモードでの表示でエラーが発生しました。　問題番号(1)";
  struct Case {
    const char* name;
    std::string body;
    bool shown;                 // within the bounds: the question shows
    std::string text;           // what a shown question lays out (its first characters)
    int printed = 1;            // the questions printed
    bool printRefused = false;  // a line longer than a print job takes: refused with a box
  } cases[] = {
      {"100,000 braces nested", Nested("{", "}", 100000, ""), false, ""},
      {"20,000 fractions nested", Nested("{1/", "}", 20000, "1"), false, ""},
      {"1,000 fractions nested", Nested("{1/", "}", 1000, "1"), false, ""},
      {"3,000 fractions nested", Nested("{1/", "}", 3000, "1"), false, ""},
      {"10,000 fractions nested", Nested("{1/", "}", 10000, "1"), false, ""},
      {"a line of 5 MB", Times("あ", 2500000) + "=[あ]", false, "", 1, true},
      {"100,000 roots", Times("@", 100000) + "2", false, ""},
      {"20,000 powers nested", Nested("2^{", "}", 20000, "2"), false, ""},
      {"20,000 subscripts nested", Nested("H_{", "}", 20000, "2"), false, ""},
      {"a date of 100,000 letters", "{現在," + Times("y", 100000) + "}", false, ""},
      {"3,000 formula marks", Times("1/2+", 3000) + "1=[x]", false, ""},
      // Within the bounds.
      {"fractions 8 deep", Nested("{1/", "}", 8, "1") + "=[x]", true, "{{1}/{{{1}/"},
      // A root of a root is laid out as one group in another: roots do not
      // nest further, and as many as the marks allow are within the bounds.
      {"500 roots", Times("@", static_cast<int>(kMaxTypesetFormulaMarks)) + "2", true, "@{@{}}@{@{}}"},
      {"a passage of 5,000 characters", Times("あいうえお", 1000) + "[か]", true, "あいうえお"},
      {"50,000 questions with calculations", Times("1+2=[{CAL}]\r\n", 49999) + "1+2=[{CAL}]", true, "1＋2＝",
       3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HostileWindow w(c.body);
    MessageTestHook boxes;
    w.Choose();
    ASSERT_EQ(w.form->Test().testPath, w.testPath);
    boxes.clear();

    // Check mode, practice mode (check mode left), test mode (practice left).
    const std::vector<std::function<void()>> modes = {
        [&] { QTest::mouseClick(w.Screen().checkModeButton, Qt::LeftButton); },
        [&] { QTest::mouseClick(w.Screen().practiceModeButton, Qt::LeftButton); },
        [&] {
          QTest::mouseClick(w.Screen().checkModeButton, Qt::LeftButton);
          QTest::mouseClick(w.Screen().practiceModeButton, Qt::LeftButton);
          w.Screen().memoAns->setFocus();
          QTest::keyClick(w.Screen().memoAns, Qt::Key_Return);
        },
    };
    for (std::size_t m = 0; m < modes.size(); ++m) {
      SCOPED_TRACE("mode " + std::to_string(m));
      boxes.clear();
      modes[m]();
      const QuestionTypesetter& t = w.Typesetter();
      if (c.shown) {
        EXPECT_FALSE(boxes.saw(display));
        EXPECT_EQ(LaidOutText(t).rfind(c.text, 0), 0u) << LaidOutText(t).substr(0, 60);
      } else {
        EXPECT_TRUE(boxes.saw(display)) << ::testing::PrintToString(boxes.texts());
      }
      // What the layout holds stays within the bounds, whatever the file.
      EXPECT_LE(t.Tokens.size(), 4 * kMaxTypesetCharacters);
      EXPECT_LE(t.QuestionBitmap.height(), kMaxTypesetHeight + t.TopMargin);
    }

    // Printed: one page of questions and one of answers; a shape beyond the
    // bounds as the mark-up error in its question's place, a line longer
    // than a print job takes refused before it is laid out.
    w.form->State().TeacherEditMode = true;  // the teacher has logged in
    boxes.clear();
    QuestionTypesetter sheet;
    const std::vector<std::string> pages = w.Print(c.printed, sheet);
    if (c.printRefused) {
      EXPECT_TRUE(pages.empty());
      EXPECT_TRUE(boxes.saw("印刷する問題の1行が長すぎます。")) << ::testing::PrintToString(boxes.texts());
      continue;
    }
    EXPECT_EQ(pages, (std::vector<std::string>{"プレビュー問題　ページ001", "プレビュー解答　ページ001"}))
        << ::testing::PrintToString(boxes.texts());
    // The last line laid out: the answer sheet's last question.
    const std::string printed = LaidOutText(sheet);
    if (c.shown)  // numbered as the question it is
      EXPECT_EQ(printed.rfind("(" + std::to_string(c.printed) + ") " + c.text, 0), 0u)
          << printed.substr(0, 60);
    else
      EXPECT_EQ(printed.rfind(kMarkupErrorText, 0), 0u) << printed.substr(0, 60);
  }
}

// The bound of the nesting holds for the groups the mark-up implies as
// well as for the braces written: a group as deep as allowed is laid out,
// one more is the mark-up error, written or implied.
TEST(HostileShapesOnScreen, TheNestingBoundIsExact) {
  QuestionTypesetter t;
  auto layout = [&t](const std::string& text) {
    t.QuestionBitmap = QImage(760, 400, QImage::Format_RGB32);
    t.LineStartX = t.SideMargin;
    t.NextLineTop = t.TopMargin;
    t.PrepareAnswerFrames(0, 0);
    try {
      t.LayoutQuestionText(text, Qt::black, true, Qt::white);
      return true;
    } catch (const TypesetLimitError&) {
      return false;
    }
  };
  const int n = kMaxTypesetNesting;
  struct Case {
    const char* name;
    std::string text;
    bool laidOut;
  } cases[] = {
      {"braces as deep as allowed", Nested("(", ")", n, "1"), true},
      {"braces one deeper", Nested("(", ")", n + 1, "1"), false},
      {"subscripts as deep as allowed", Times("H_", n) + "2", true},
      {"subscripts one deeper", Times("H_", n + 1) + "2", false},
      {"powers as deep as allowed", Times("2^", n) + "2", true},
      {"powers one deeper", Times("2^", n + 1) + "2", false},
      {"as many characters as allowed", Times("a ", static_cast<int>(kMaxTypesetCharacters) / 2), true},
      {"one character more", Times("a ", static_cast<int>(kMaxTypesetCharacters) / 2) + "a", false},
      {"as many formula marks as allowed", Times("a^2", static_cast<int>(kMaxTypesetFormulaMarks)), true},
      {"one formula mark more", Times("a^2", static_cast<int>(kMaxTypesetFormulaMarks)) + "^", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(layout(c.text), c.laidOut) << c.name;
    // A refused text leaves the walk's depth where it was: the next text is
    // laid out as if nothing had been refused before it.
    EXPECT_TRUE(layout("1/2+@3")) << c.name;
  }
}

}  // namespace
}  // namespace pm
