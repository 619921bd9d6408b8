// The window-free logic of the test-text control: the loose search, the
// question map of the gutter and the undo ring with its bookmarks.
#include <gtest/gtest.h>

#include <QStringList>

#include "foundation/testtext/LooseText.h"
#include "foundation/testtext/QuestionMap.h"
#include "foundation/testtext/RichUndoRing.h"

namespace pm {
namespace {

TEST(LooseText, KeepsOnlyCp932Characters) {
  EXPECT_EQ(KeepCp932Characters(QStringLiteral("漢字ｶﾅ\r\n[a]")), QStringLiteral("漢字ｶﾅ\r\n[a]"));
  // An em space, an emoji (two halves) and a Hangul syllable have no CP932 code.
  EXPECT_EQ(KeepCp932Characters(QString::fromUtf8("a\u2003b😀c한")), QStringLiteral("a?b??c?"));
}

TEST(LooseText, MatchesWidthAndCase) {
  struct Case {
    const char* text;
    const char* find;
    bool matchCase;
    int pos;
    int length;
  } cases[] = {
      {"xABCx", "ABC", false, 1, 3},      {"xabcx", "ABC", false, 1, 3}, {"xＡＢＣx", "ABC", false, 1, 3},
      {"xａｂｃx", "ABC", false, 1, 3},   {"xabcx", "ABC", true, -1, 0}, {"xＡＢＣx", "ABC", true, 1, 3},
      {"ガッコウ", "ｶﾞｯｺｳ", false, 0, 4},  // voiced half-width kana are two characters
      {"ｶﾞｯｺｳ", "ガッコウ", false, 0, 5}, {"abc", "", false, -1, 0},
  };
  for (const Case& c : cases) {
    int length = 0;
    const QString text = QString::fromUtf8(c.text);
    const int pos =
        FindLoose(text, QString::fromUtf8(c.find), 0, static_cast<int>(text.size()), c.matchCase, &length);
    EXPECT_EQ(pos, c.pos) << c.text << " / " << c.find;
    if (pos >= 0) {
      EXPECT_EQ(length, c.length) << c.text;
      EXPECT_EQ(LooseMatchLength(text, pos, QString::fromUtf8(c.find), c.matchCase), c.length);
    }
  }
}

TEST(LooseText, SearchStaysInsideItsRange) {
  const QString text = QStringLiteral("ab ab ab");
  EXPECT_EQ(FindLoose(text, QStringLiteral("ab"), 1, 5, false), 3);
  EXPECT_EQ(FindLoose(text, QStringLiteral("ab"), 4, 7, false), -1);  // "ab" at 6 ends at 8
  EXPECT_EQ(FindLooseBackward(text, QStringLiteral("AB"), 0, 8, false), 6);
  EXPECT_EQ(FindLooseBackward(text, QStringLiteral("AB"), 0, 7, false), 3);
  EXPECT_EQ(FindLooseBackward(text, QStringLiteral("AB"), 0, 8, true), -1);
}

// --- question map --------------------------------------------------------------

// One display line per text line (CR LF), or the wrap given per line.
QuestionMap MapOf(const QString& text, int version, std::vector<int> wraps = {}) {
  std::vector<int> lineStarts{0};
  for (int i = 0; i + 1 < text.size(); ++i)
    if (text[i] == QLatin1Char('\r') && text[i + 1] == QLatin1Char('\n')) lineStarts.push_back(i + 2);
  wraps.resize(lineStarts.size(), 1);
  std::vector<int> firstDisplay;
  int total = 0;
  for (int w : wraps) {
    firstDisplay.push_back(total);
    total += w;
  }
  auto lineOf = [&](int pos) {
    int line =
        static_cast<int>(std::upper_bound(lineStarts.begin(), lineStarts.end(), pos) - lineStarts.begin()) -
        1;
    // Wrapped lines: every 2 characters a new display line.
    const int offset = std::min((pos - lineStarts[line]) / 2, wraps[line] - 1);
    return firstDisplay[line] + offset;
  };
  return BuildQuestionMap(text, version, lineOf, total);
}

// The lines kept through changes against a scan of the whole text after
// each change: random edits of texts made of the characters that decide
// lines (line ends, comments, "//", blanks), each edit one replacement as a
// key, a paste or a deletion makes, and several merged into one range.
TEST(QuestionLines, EveryChangeGivesTheLinesOfAWholeScan) {
  const QString pieces[] = {QStringLiteral("a"),  QStringLiteral(" "),  QStringLiteral("/"),
                            QStringLiteral("{"),  QStringLiteral("*"),  QStringLiteral("}"),
                            QStringLiteral("{*"), QStringLiteral("*}"), QStringLiteral("\r\n"),
                            QStringLiteral("\n"), QStringLiteral("//"), QStringLiteral("問")};
  std::uint32_t seed = 12345;
  auto next = [&seed](int n) {
    seed = seed * 1103515245u + 12345u;
    return static_cast<int>((seed >> 8) % static_cast<std::uint32_t>(n));
  };
  auto piece = [&] {
    QString s;
    const int count = next(4) == 0 ? next(12) : next(3);
    for (int i = 0; i < count; ++i) s += pieces[next(12)];
    return s;
  };
  // A position that does not split a CR LF.
  auto position = [&](const QString& text) {
    int p = next(static_cast<int>(text.size()) + 1);
    if (p > 0 && p < text.size() && text[p - 1] == QLatin1Char('\r') && text[p] == QLatin1Char('\n')) --p;
    return p;
  };
  long long largestUpdate = 0;
  for (int round = 0; round < 300; ++round) {
    QString text;
    for (int i = 0; i < 40; ++i) text += piece();
    QuestionLines kept;
    kept.Rebuild(text);
    for (int step = 0; step < 40; ++step) {
      // One to three changes merged into one changed range, as the control
      // gathers the changes between two scans.
      int from = -1, to = -1, delta = 0;
      for (int change = 1 + next(3); change > 0; --change) {
        const int at = position(text);
        int end = std::min(at + (next(3) == 0 ? next(20) : next(3)), static_cast<int>(text.size()));
        if (end > at && end < text.size() && text[end - 1] == QLatin1Char('\r') &&
            text[end] == QLatin1Char('\n'))
          ++end;
        const QString added = piece();
        text.replace(at, end - at, added);
        const int d = static_cast<int>(added.size()) - (end - at);
        if (from < 0) {
          from = at;
          to = at + static_cast<int>(added.size());
        } else {
          to = to <= at ? to : (to >= end ? to + d : at + static_cast<int>(added.size()));
          to = std::max(to, at + static_cast<int>(added.size()));
          from = std::min(from, at);
        }
        delta += d;
      }
      kept.Update(text, from, to, delta);
      QuestionLines whole;
      whole.Rebuild(text);
      ASSERT_EQ(kept.lines(), whole.lines())
          << "round " << round << " step " << step << ": "
          << QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("|")).toStdString();
      largestUpdate = std::max(largestUpdate, kept.scannedLines());
    }
  }
  EXPECT_GT(largestUpdate, 0);
}

TEST(QuestionLines, ATypedKeyScansItsLinesOnly) {
  QString text;
  for (int i = 0; i < 5000; ++i) text += QStringLiteral("首都は[東京|とうきょう]。%1\r\n").arg(i);
  QuestionLines kept;
  kept.Rebuild(text);
  EXPECT_EQ(kept.countedLineCount(), 5000);
  const int middle = static_cast<int>(text.indexOf(QStringLiteral("。2500")));
  struct Edit {
    const char* what;
    int at, removed;
    QString added;
    int counted;
  } edits[] = {
      {"a letter", middle, 0, QStringLiteral("x"), 5000},
      {"a line break", middle, 0, QStringLiteral("\r\n"), 5001},
      {"the break again", middle, 2, QString(), 5000},
      {"a line emptied", 0, static_cast<int>(text.indexOf(QStringLiteral("\r\n"))), QString(), 4999},
      {"a comment opened", middle, 0, QStringLiteral("//"), 4999},
      {"the last line", static_cast<int>(text.size()) - 2, 0, QStringLiteral("y"), 4999},
  };
  for (const Edit& e : edits) {
    text.replace(e.at, e.removed, e.added);
    kept.Update(text, e.at, e.at + static_cast<int>(e.added.size()),
                static_cast<int>(e.added.size()) - e.removed);
    EXPECT_LE(kept.scannedLines(), 6) << e.what;
    EXPECT_EQ(kept.countedLineCount(), e.counted) << e.what;
    QuestionLines whole;
    whole.Rebuild(text);
    EXPECT_EQ(kept.lines(), whole.lines()) << e.what;
  }
  // A block comment opened far above closes at a "*}" typed below: every
  // line between joins, and the lines after it agree again.
  text.replace(10, 0, QStringLiteral("{*"));
  kept.Update(text, 10, 12, 2);
  const int close = static_cast<int>(text.indexOf(QStringLiteral("。100")));
  text.replace(close, 0, QStringLiteral("*}"));
  kept.Update(text, close, close + 2, 2);
  QuestionLines whole;
  whole.Rebuild(text);
  EXPECT_EQ(kept.lines(), whole.lines());
  EXPECT_LT(kept.countedLineCount(), 4999 - 90);
}

TEST(QuestionMap, FiveLineTestLabelsEachRole) {
  QStringList lines;
  for (int i = 0; i < 10; ++i) lines << QStringLiteral("line%1").arg(i);
  const QuestionMap map = MapOf(lines.join(QStringLiteral("\r\n")), 0);
  EXPECT_EQ(map.questionCount, 2);
  EXPECT_EQ(map.countedLineCount, 10);
  EXPECT_EQ(map.questionOfLine, (std::vector<int>{1, 1, 1, 1, 1, 2, 2, 2, 2, 2}));
  const std::vector<QString> labels = {"(1)", "解答", "画像", "音声", "", "(2)", "解答", "画像", "音声", ""};
  EXPECT_EQ(map.labels, labels);
  EXPECT_EQ(map.questionLines, (std::vector<int>{0, 5}));
}

TEST(QuestionMap, CountsTheLinesTheMainModeCounts) {
  // Comment lines, a blank line, a line of blanks, a note after leading
  // blanks and text before a closed comment at the line end.
  const QString text = QStringLiteral(
      "q1\r\n"
      "//note\r\n"
      "\r\n"
      "   \r\n"
      "  //indented note\r\n"
      "q2{*c*}\r\n"
      "{*a\r\nb*}\r\n"
      "q3{*x\r\ny*}tail\r\n"
      "q4");
  const QuestionMap map = MapOf(text, 2);
  EXPECT_EQ(map.questionCount, 4);
  // The comment over two lines joins them: "q3" and "tail" are one question.
  EXPECT_EQ(map.questionOfLine, (std::vector<int>{1, -1, -1, -1, -1, 2, -2, -2, 3, 3, 4}));
  EXPECT_EQ(map.labels[5], QStringLiteral("(2)"));
  EXPECT_EQ(map.labels[8], QStringLiteral("(3)"));
  EXPECT_EQ(map.labels[9], QString());
}

TEST(QuestionMap, LinesBeforeTheFirstQuestionAndWrappedLines) {
  const QuestionMap map = MapOf(QStringLiteral("//head\r\nabcdef\r\nxy"), 1, {1, 3, 1});
  EXPECT_EQ(map.questionOfLine, (std::vector<int>{0, 1, 1, 1, 2}));
  EXPECT_TRUE(MapOf(QString(), 0).questionOfLine.empty());
}

// --- undo ring ---------------------------------------------------------------------

// A control without a window: the text, a selection, lines at CR LF.
class FakeControl : public UndoRingHost {
 public:
  QString text;
  int selStart = 0;
  int selLength = 0;
  bool readOnly = false;
  bool coloring = false;
  int recolors = 0;
  int bookmarkMoves = 0;

  void Type(const QString& s) {
    text.insert(selStart, s);
    selStart += static_cast<int>(s.size());
  }

  RichUndoMemory CaptureSnapshot() const override {
    RichUndoMemory m;
    m.text = text;
    m.selStart = selStart;
    m.selLength = selLength;
    m.showStrColor = coloring;
    return m;
  }
  void ShowSnapshot(const RichUndoMemory& m) override {
    text = m.text;
    selStart = m.selStart;
    selLength = m.selLength;
    coloring = m.showStrColor;
  }
  QString CurrentText() const override { return text; }
  bool IsReadOnly() const override { return readOnly; }
  bool ColoringOn() const override { return coloring; }
  void RecolorCaretLine() override { ++recolors; }
  int SelectionStart() const override { return selStart; }
  int SelectionLength() const override { return selLength; }
  int CaretLine() const override { return LineOfPosition(selStart); }
  int FirstVisibleLine() const override { return 0; }
  int VScrollPos() const override { return 0; }
  void SetSelectionStart(int pos) override { selStart = pos, selLength = 0; }
  void SetVScrollPos(int) override {}
  int LineOfPosition(int pos) const override {
    return static_cast<int>(text.left(pos).count(QStringLiteral("\r\n")));
  }
  int LineStart(int line) const override {
    int at = 0;
    for (int i = 0; i < line; ++i) at = static_cast<int>(text.indexOf(QStringLiteral("\r\n"), at)) + 2;
    return at;
  }
  int LaidOutLineCount() const override { return LineOfPosition(static_cast<int>(text.size())) + 1; }
  void BookmarksMoved() override { ++bookmarkMoves; }
};

class UndoRing : public ::testing::Test {
 protected:
  FakeControl control;
  RichUndoRing ring{control};

  // One key of a kind: the ring first, then the change.
  void Key(UndoChangeKind kind, const QString& typed) {
    ring.PushUndo(kind);
    control.Type(typed);
  }
  void TypeText(const QString& s) {
    for (QChar c : s) Key(UndoChangeKind::Typing, QString(c));
  }
  std::vector<QString> WalkBack() {
    std::vector<QString> seen{control.text};
    while (ring.CanUndo()) {
      ring.UndoStep();
      seen.push_back(control.text);
    }
    return seen;
  }
};

TEST_F(UndoRing, TypingEnterTypingUndoesInThreeSteps) {
  ring.ResetUndo();
  EXPECT_FALSE(ring.CanUndo());
  TypeText("a");
  EXPECT_TRUE(ring.CanUndo());  // before a second snapshot exists
  TypeText("bc");
  Key(UndoChangeKind::Enter, "\r\n");
  TypeText("de");
  EXPECT_EQ(ring.UndoNewest(), 2);
  ring.UndoStep();
  EXPECT_EQ(control.text, "abc\r\n");
  EXPECT_TRUE(ring.CanRedo());
  ring.UndoStep();
  EXPECT_EQ(control.text, "abc");
  ring.UndoStep();
  EXPECT_EQ(control.text, "");
  EXPECT_FALSE(ring.CanUndo());
  ring.RedoStep();
  ring.RedoStep();
  ring.RedoStep();
  EXPECT_EQ(control.text, "abc\r\nde");
  EXPECT_FALSE(ring.CanRedo());
}

TEST_F(UndoRing, UndoneStatesComeBackBeforeTheNewState) {
  ring.ResetUndo();
  // Snapshots 0 to 3: "", "1", "12", "123" (each kind change records).
  Key(UndoChangeKind::Typing, "1");
  Key(UndoChangeKind::Paste, "2");
  Key(UndoChangeKind::Typing, "3");
  ring.PushUndo(UndoChangeKind::Paste);
  ASSERT_EQ(ring.UndoNewest(), 3);
  ring.UndoStep();
  ring.UndoStep();
  EXPECT_EQ(control.text, "1");
  TypeText("x");
  EXPECT_TRUE(ring.CanRedo());  // the first change after an undo records nothing
  Key(UndoChangeKind::Enter, "\r\n");
  EXPECT_FALSE(ring.CanRedo());
  EXPECT_EQ(WalkBack(), (std::vector<QString>{"1x\r\n", "1x", "1", "12", "123", "12", "1", ""}));
}

TEST_F(UndoRing, ManyUndoneStatesSurviveTheWrapOfTheRing) {
  // 21 slots: 15 states, 14 undone, then a change appends 14 copies and the
  // new state; reading the copies after writing would show wrong states.
  ring.ResetUndo();
  std::vector<QString> states{""};
  for (int i = 0; i < 14; ++i) {
    Key(i % 2 ? UndoChangeKind::Typing : UndoChangeKind::Paste, QString(QChar('a' + i)));
    states.push_back(control.text);
  }
  ring.PushUndo(UndoChangeKind::Paste);
  for (int i = 0; i < 14; ++i) ring.UndoStep();
  ASSERT_EQ(control.text, "");
  Key(UndoChangeKind::Paste, "z");  // records nothing: the first change after undo
  ring.PushUndo(UndoChangeKind::MousePress);
  // The history now ends ..., states 13 down to 0, "z": the ring holds the
  // newest 21 of them, all as they were.
  std::vector<QString> expected{"z"};
  for (int i = 0; i <= 13; ++i) expected.push_back(states[static_cast<std::size_t>(i)]);
  for (int i = 14; i >= 9; --i) expected.push_back(states[static_cast<std::size_t>(i)]);
  EXPECT_EQ(WalkBack(), expected);
}

TEST_F(UndoRing, UndoMaxTwentyReachesTwentyStepsBack) {
  ring.SetUndoMax(20);
  EXPECT_EQ(ring.UndoMax(), 21);
  ring.ResetUndo();
  for (int i = 0; i < 30; ++i)
    Key(i % 2 ? UndoChangeKind::Typing : UndoChangeKind::Paste, QString(QChar('a' + i % 26)));
  const std::vector<QString> walked = WalkBack();
  ASSERT_EQ(walked.size(), 21u);  // the present state and 20 steps back
  EXPECT_EQ(walked.front().size(), 30);
  EXPECT_EQ(walked.back().size(), 10);
}

TEST_F(UndoRing, UnchangedTextRefreshesTheCurrentSnapshot) {
  control.text = "abc";
  ring.ResetUndo();
  control.selStart = 2;
  ring.PushUndo(UndoChangeKind::MousePress);
  EXPECT_EQ(ring.UndoNewest(), 0);
  EXPECT_EQ(ring.Snapshot(0).selStart, 2);
  control.readOnly = true;
  control.Type("x");
  ring.PushUndo(UndoChangeKind::Paste);
  EXPECT_EQ(ring.UndoNewest(), 0);  // a read-only control records nothing
}

TEST_F(UndoRing, RecordingRecoloursTheCaretLineFirstExceptForAMousePress) {
  control.coloring = true;
  ring.ResetUndo();
  Key(UndoChangeKind::MousePress, "a");
  ring.PushUndo(UndoChangeKind::MousePress);
  EXPECT_EQ(control.recolors, 0);
  ring.PushUndo(UndoChangeKind::Paste);
  control.Type("b");
  ring.PushUndo(UndoChangeKind::HolderChange);
  EXPECT_EQ(control.recolors, 1);
}

TEST_F(UndoRing, SavedCheckTellsEveryChangeOfTheText) {
  control.text = "[abc]";
  EXPECT_FALSE(ring.SavedCheck(0));
  EXPECT_FALSE(ring.SavedCheck(1));
  control.text = "[Abc]";  // a change of case only is a change
  EXPECT_TRUE(ring.SavedCheck(1));
  EXPECT_FALSE(ring.SavedCheck(2));
  EXPECT_EQ(ring.UndoIndexText(), "0");
}

// --- bookmarks -------------------------------------------------------------------------

TEST_F(UndoRing, OneBookmarkALine) {
  control.text = "one\r\ntwo\r\nthree";
  control.selStart = 5;
  ring.SetBookmark(0);
  ring.SetBookmark(2);  // the line holds bookmark 0 already
  EXPECT_TRUE(ring.Bookmarks()[0].IsSet());
  EXPECT_FALSE(ring.Bookmarks()[2].IsSet());
  control.selStart = 10;
  ring.SetBookmark(2);
  EXPECT_EQ(ring.Bookmarks()[2], (Bookmark{10, 2, 0, 0}));
  control.selStart = 0;
  ring.GoToBookmark(2);
  EXPECT_EQ(control.selStart, 10);
  ring.GoToBookmark(3);  // clear: nothing happens
  EXPECT_EQ(control.selStart, 10);
}

TEST_F(UndoRing, ABookmarkMovesWithItsLineAndUndoBringsBackEachTable) {
  control.text = "one\r\ntwo\r\nthree";
  ring.ResetUndo();
  ring.NotePreviousText();
  control.selStart = 10;  // "three"
  ring.SetBookmark(1);
  // A line break typed in the first line, above the bookmark.
  ring.PushUndo(UndoChangeKind::Enter);
  control.selStart = 1;
  control.Type("\r\n");
  ring.UpdateBookmarksAfterChange(-1);
  EXPECT_EQ(ring.Bookmarks()[1], (Bookmark{12, 3, 0, 0}));
  EXPECT_EQ(control.bookmarkMoves, 1);
  ring.PushUndo(UndoChangeKind::HolderChange);
  ring.UndoStep();
  EXPECT_EQ(control.text, "one\r\ntwo\r\nthree");
  EXPECT_EQ(ring.Bookmarks()[1].position, 10);
  ring.RedoStep();
  EXPECT_EQ(ring.Bookmarks()[1].position, 12);
  // Cleared in the table and in every snapshot.
  ring.ClearBookmark(1);
  ring.UndoStep();
  EXPECT_FALSE(ring.Bookmarks()[1].IsSet());
  // Typing in the line above moves the bookmark's position along.
  ring.NotePreviousText();  // as the holder does after an undo
  ring.SetBookmark(0);
  ASSERT_EQ(ring.Bookmarks()[0].position, 10);
  control.selStart = 0;
  control.Type("!");
  ring.UpdateBookmarksAfterChange(-1);
  EXPECT_EQ(ring.Bookmarks()[0], (Bookmark{11, 2, 0, 0}));
  // An empty text clears every bookmark.
  control.text.clear();
  ring.UpdateBookmarksAfterChange(-1);
  for (const Bookmark& m : ring.Bookmarks()) EXPECT_FALSE(m.IsSet());
}

TEST_F(UndoRing, ADraggedBlockCarriesItsBookmark) {
  control.text = "a\r\nb\r\nc\r\nd";
  ring.ResetUndo();
  ring.NotePreviousText();
  control.selStart = 3;  // "b"
  ring.SetBookmark(1);
  // The line "b\r\n" (from line 1) is dragged below "c": it now starts at 6.
  control.text = "a\r\nc\r\nb\r\nd";
  control.selStart = 6;
  control.selLength = 3;
  ring.UpdateBookmarksAfterChange(1);
  EXPECT_EQ(ring.Bookmarks()[1].line, 2);
  EXPECT_EQ(ring.Bookmarks()[1].position, 6);
}

TEST_F(UndoRing, UndoMaxAndBookmarkMaxClearTheBookmarks) {
  control.text = "abc";
  ring.SetBookmark(3);
  ring.SetUndoMax(0);  // ignored
  EXPECT_TRUE(ring.Bookmarks()[3].IsSet());
  ring.SetUndoMax(5);
  EXPECT_EQ(ring.UndoMax(), 6);
  EXPECT_FALSE(ring.Bookmarks()[3].IsSet());
  ring.SetBookmarkMax(5);
  EXPECT_EQ(ring.Bookmarks().size(), 6u);
}

}  // namespace
}  // namespace pm
