#pragma once
// TestTextEdit: the text control in which tests are written and shown as
// mark-up (the editor's test page, the reference pages, the text viewer).
//
// It is a QTextEdit with the mark-up colouring of answer brackets, function
// marks and misused marks, marks at the line ends, inner margins, the
// question-number gutter, the snapshot undo ring with redo, bookmarks and a
// saved copy against which a change of the text is told.
//
// Positions: every position of this interface is a character offset into
// Text(), in which a line ends with CR LF (counting 2) and a lone LF stays in
// its line (shown with a down arrow). Every character a test file can hold is
// one UTF-16 unit, so these positions agree with the findings and the scans.
// Text that enters the control keeps only characters CP932 holds; any other
// becomes "?". Lines are display lines (a wrapped line is several).
//
// Ctrl with A, C, V, X or Z never acts in the control: those keys go on to
// the window that holds it, whose commands record the undo step first.
#include <QColor>
#include <QImage>
#include <QTextEdit>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "foundation/controls/DataList.h"
#include "foundation/services/TestTextFindings.h"
#include "foundation/testtext/QuestionMap.h"
#include "foundation/testtext/RichUndoRing.h"

namespace pm {

// The colours of the mark-up and their switches. At creation every colour is
// black and every switch on.
struct MarkupColours {
  QColor Color1 = Qt::black;  // body text (the control paints it in its font colour)
  bool Color1Enabled = true;
  QColor Color2 = Qt::black;  // answer brackets, bold
  bool Color2Enabled = true;
  QColor Color3 = Qt::black;  // function marks, bold
  bool Color3Enabled = true;
  QColor Color4 = Qt::black;  // misused marks, not bold; the switch turns the misuse rules on
  bool Color4Enabled = true;
  QColor ColorCR = Qt::black;  // line-end marks
  bool ColorCREnabled = true;
};

// What PasteKind finds on the clipboard.
enum class ClipboardContent { None = 0, Text = 1, Picture = 2, Files = 15 };

// Text that comes from outside (the clipboard, a drop, a text file) with
// its line ends made CR LF, as typed Enter keys make them: other programs
// end lines with LF (or CR), which the control would keep as characters
// inside one line.
QString WithTypedLineEnds(const QString& text);

class TestTextEdit : public QTextEdit, private UndoRingHost {
  Q_OBJECT
 public:
  explicit TestTextEdit(QWidget* parent = nullptr);
  ~TestTextEdit() override;

  // --- properties ----------------------------------------------------------
  int IndentLeft() const { return indentLeft_; }
  void SetIndentLeft(int pixels);
  int IndentTop() const { return indentTop_; }
  void SetIndentTop(int pixels);
  MarkupColours StrColor;
  bool ShowStrColor = false;
  int TestVersion = 0;  // 0 = five lines a question, 1 to 9 = one line a question
  int MaxLength = 999999999;
  // The editor sets it to the caret position at each mouse release.
  int ClickCaretPos = 0;
  // The caret line and its start at a left press on a selection; -1 unset.
  int DragLine = -1;
  int DragLineStart = -1;

  // --- text ----------------------------------------------------------------
  // The text is kept in this form through every change of the document, so
  // reading it costs nothing.
  QString Text() const { return text_; }
  // length characters of the text from start.
  QString TextMid(int start, int length) const;
  // Sets the whole text as a file load does: caret at the start, no undo
  // step, colours recoloured when colouring is on.
  void SetText(const QString& text);
  int TextLength() const;
  int SelStart() const;
  int SelLength() const;
  void SetSel(int start, int length = 0);
  QString SelText() const;
  // Replaces the selection with text as typing would (CP932 kept).
  void ReplaceSel(const QString& text);
  bool Composing() const { return composing_; }

  // --- geometry and lines ----------------------------------------------------
  QRect ApplyMargins();
  QRect GetFormatRect() const;
  int FirstVisibleLine() const override;
  void ScrollToLine(int line);
  int GetVScrollPos() const;
  void SetVScrollPos(int pos) override;
  // Every line laid out to count them.
  int LineCount() const;
  int LineIndex(int line) const;  // start of a display line; -1 past the end
  int LineFromChar(int pos) const;
  int CaretLineIndex() const { return LineIndex(CaretLine()); }
  int CaretLine() const override;
  int CaretColumn() const;
  void PosToColLine(int pos, int& column, int& line) const;
  int CharFromPos(int x, int y) const;
  // The top-left corner (viewport coordinates) of the character at pos.
  QPoint PosFromChar(int pos) const;
  int CaretLineStart(bool atCr) const;
  int CaretLineEnd(bool atCr) const;
  int LineEndFrom(int pos, bool atCr) const;
  // The start of the text line (after the last CR LF) that holds a position.
  int LineStartFrom(int pos) const;
  // The text line (from 0: the CR LF before it) that holds a position.
  int TextLineOf(int pos) const;
  void SaveCaretState();
  void RestoreCaretState(bool withLength);
  void SaveView();
  void RestoreView(bool withLength);
  // Number of whole text lines that fit in the formatting rectangle.
  int VisibleLineCount() const;
  // The visible range from a visible "{*" (remembered, and given once more
  // after the "{*" has gone), which a range recolouring adds; false when
  // there is none.
  bool WidenToVisibleComment(int& start, int& end);

  // --- colouring -------------------------------------------------------------
  void RecolorAll();
  void RecolorRange(int start, int end);
  void RecolorCaretLine() override;
  void RecolorAfterDrag();
  // Every character in the plain attributes, without the control's change
  // and selection events (the colouring switched off).
  void ShowPlainAttributes();
  DataListBox AnswerRanges, FunctionRanges, MisuseRanges;  // start/end pairs
  DataListBox MisuseLines;
  static int FunctionNameIndex(const QString& name);
  // The format of the character at a position (for tests and the driver).
  bool IsBoldAt(int pos) const;
  QColor ColorAt(int pos) const;

  // --- editing operations ----------------------------------------------------
  ClipboardContent PasteKind() const;
  int FindTextBackward(const QString& text, int start, int length, bool matchCase) const;
  // Replaces every loose match of find inside [start, start + length); one
  // undo step of kind 7 first. Returns the number of replacements.
  long long ReplaceAllLoose(const QString& find, const QString& replacement, bool matchCase, int start,
                            int length);

  // --- question-number gutter --------------------------------------------------
  // The question map is kept by text position (the lines of the text), so
  // that it needs no layout: only the lines in view are laid out to place
  // their labels, and a long test opens without laying out every line.
  bool Numbering() const { return numbering_; }
  void SetNumbering(bool on);
  QColor NumberingColor;
  // The gutter picture: the strip beside the view, drawn at the scroll
  // position NumberingTop, as high as the view.
  QImage NumberingBmp;
  int NumberingTop = 0;
  int GutterLineHeight = 0;
  int QuestionCount = 0;
  int CountedLineCount = 0;
  // Of the last DrawNumbering: the question of the line that holds a text
  // position (+n on a counted line of question n, -n on another line after
  // question n, 0 before the first question); role receives the counted
  // line's place in its question (0 the question, 1 解答, 2 画像, 3 音声,
  // 4 the fifth line; always 0 in a one-line-a-question test).
  int QuestionAt(int pos, int* role = nullptr) const;
  // Whether the last DrawNumbering found any line (the text was not empty).
  bool HasQuestionMap() const { return mapped_; }
  // The question lines of the last DrawNumbering; it scans again only the
  // lines that changed since the one before.
  const QuestionLines& QuestionLineMap() const { return questionLines_; }
  // The text lines DrawNumbering has scanned in all (a check of its work).
  long long QuestionLinesScanned() const { return linesScanned_; }
  // The first display line that belongs to question n (from 1); -1 when none.
  int QuestionDisplayLine(int question) const;
  // The top (document coordinates) of question n's number in the gutter
  // (n from 1) while it is in view; -1 when it has none or is out of view
  // (a question out of view is not laid out to find it).
  int QuestionTop(int question) const;
  // The whole map by display line (every line laid out: for small texts,
  // the driver and checks): the question of each display line and its label.
  std::vector<int> DisplayLineQuestions() const;
  std::vector<QString> DisplayLineLabels() const;
  void PrepareNumbering();
  int NumberingWidth() const;
  void DrawNumbering(int unused = 0);
  // Draws the strip again (after a scroll) from the last DrawNumbering.
  void PaintNumberingStrip();
  // Whether the strip stands beside the view as it is now.
  bool NumberingStripCurrent() const;
  void ClearNumberingBmp();

  // --- undo ring and bookmarks -------------------------------------------------
  RichUndoRing& Undo() { return ring_; }
  const RichUndoRing& Undo() const { return ring_; }
  int UndoMax() const { return ring_.UndoMax(); }
  void SetUndoMax(int v) { ring_.SetUndoMax(v); }
  void PushUndo(UndoChangeKind kind) { ring_.PushUndo(kind); }
  void UndoStep() { ring_.UndoStep(); }
  void RedoStep() { ring_.RedoStep(); }
  bool CanUndo() const { return ring_.CanUndo(); }
  bool CanRedo() const { return ring_.CanRedo(); }
  QString UndoIndexText() const { return ring_.UndoIndexText(); }
  void ResetUndo() { ring_.ResetUndo(); }
  void StartHistory() { ring_.StartHistory(); }
  bool SavedCheck(int mode) { return ring_.SavedCheck(mode); }
  int BookmarkMax() const { return ring_.BookmarkMax(); }
  void SetBookmarkMax(int v) { ring_.SetBookmarkMax(v); }
  const std::vector<Bookmark>& Bookmarks() const { return ring_.Bookmarks(); }
  void SetBookmark(int n) { ring_.SetBookmark(n); }
  void GoToBookmark(int n) { ring_.GoToBookmark(n); }
  void ClearBookmark(int n) { ring_.ClearBookmark(n); }
  void ClearAllBookmarks() { ring_.ClearAllBookmarks(); }
  void UpdateBookmarksAfterChange() { ring_.UpdateBookmarksAfterChange(DragLine); }

 signals:
  void OnChange();
  void OnSelectionChange();
  void OnScroll(int scrollCode, int pos);
  void OnScrollH(int scrollCode, int pos);
  void OnPaint();

 protected:
  bool event(QEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void keyReleaseEvent(QKeyEvent* e) override;
  void inputMethodEvent(QInputMethodEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void paintEvent(QPaintEvent* e) override;
  void insertFromMimeData(const QMimeData* source) override;
  QMimeData* createMimeDataFromSelection() const override;
  bool canInsertFromMimeData(const QMimeData* source) const override;

 private:
  // UndoRingHost
  RichUndoMemory CaptureSnapshot() const override;
  void ShowSnapshot(const RichUndoMemory& memory) override;
  QString CurrentText() const override { return Text(); }
  long long TextRevision() const override { return textRevision_; }
  bool IsReadOnly() const override { return isReadOnly(); }
  bool ColoringOn() const override { return ShowStrColor; }
  int SelectionStart() const override { return SelStart(); }
  int SelectionLength() const override { return SelLength(); }
  int VScrollPos() const override { return GetVScrollPos(); }
  void SetSelectionStart(int pos) override { SetSel(pos); }
  int LineOfPosition(int pos) const override { return LineFromChar(pos); }
  int LineStart(int line) const override { return LineIndex(line); }
  void BookmarksMoved() override { DrawNumbering(); }
  int LaidOutLineCount() const override;

  int DocPos(int pos, bool roundUp = false) const;
  int CtrlPos(int docPos) const;
  // Display lines are counted from the top with the layout of the lines
  // above only (the document lays out the rest while the window idles):
  // the first display line of each block is kept for a prefix of the
  // blocks, forgotten from a block that changes.
  int FirstLineOfBlock(const QTextBlock& block) const;
  // The block holding display line line (and the line's index in it); an
  // invalid block past the last line.
  QTextBlock BlockOfLine(int line, int* inBlock) const;
  void ForgetLinesFrom(int docPos);
  int DisplayLineOfDoc(int docPos) const;
  // Top (document coordinates) and height of a display line; {-1, 0} past the last.
  std::pair<int, int> LineGeometry(int line) const;
  // Runs change with the layout set aside: the document is laid out anew
  // afterwards a part at a time while the window idles (the lines in view
  // first), rather than at once for every line the change touched.
  void WithLayoutDeferred(const std::function<void()>& change);
  void RecolorSpan(int start, int end);
  // Forgets the colour ranges found so far, then colours the whole text anew.
  void ClearColorRanges();
  void RecolorWholeText();
  void UnwrapLongLines();
  // Sets text (in the control's form, as it entered) with its colours.
  void SetColouredText(const QString& text);
  // Adds the colour ranges of the text from start to those found so far.
  void NoteColorRanges(int start, const MarkupColorRanges& ranges);
  // Gives the characters of part, the text from start, the formats of its
  // colour ranges, changing only those whose format differs.
  void ApplyMarkupColors(int start, const QString& part, const MarkupColorRanges& ranges);
  void ResetTypingFormat();
  void KeyUpWork();
  void InsertPlain(const QString& text);
  void Mute() { ++muted_; }
  void Unmute() { --muted_; }
  void DrawLineEndMarks(QPainter& p);

  // The text's document: the control's own, also while the window holds
  // the stand-in during WithLayoutDeferred.
  QTextDocument* Doc() const { return doc_; }
  QTextDocument* doc_ = nullptr;
  QTextDocument* standIn_ = nullptr;
  bool deferring_ = false;
  int indentLeft_ = 10;
  int indentTop_ = 0;
  bool numbering_ = false;
  int muted_ = 0;
  bool recolorFlag_ = false;
  bool numberingFlag_ = false;
  bool composing_ = false;
  int lastVAction_ = 0;
  int lastHAction_ = 0;
  // The text in the control's form, changed with the document at each of
  // its changes; the document's characters it stands for; a count of the
  // changes of the text (formats alone do not count).
  QString text_;
  int textDocLength_ = 0;
  long long textRevision_ = 0;
  void TakeDocumentChange(int from, int removed, int added);
  void ReadWholeText();
  // The document's bold or coloured runs (text positions, in order), kept
  // through its changes as the text is, so that a snapshot takes them at no
  // cost: the runs of the characters [from, to) of the document appended;
  // the runs of a change put in.
  QList<FormatRun> runs_;
  // A text being set, known before the document tells its change: the
  // control's text, the length of its document form and, when it is
  // coloured, its runs from its inks (read from the document otherwise).
  struct SettingText {
    QString text;
    int docLength = 0;
    std::optional<QList<FormatRun>> runs;
  };
  std::optional<SettingText> setting_;
  void AppendFormatRuns(int from, int to, QList<FormatRun>& runs) const;
  void TakeFormatRuns(int at, int oldEnd, int delta, int from, int added);
  // The document's characters [from, from + count) as they are stored.
  QString DocRaw(int from, int count) const;
  // The question lines of the last DrawNumbering, and the part of the text
  // changed since ([dirtyFrom_, dirtyTo_) of the text now, its length
  // changed by dirtyDelta_; a whole scan when linesWhole_).
  QuestionLines questionLines_;
  bool linesWhole_ = true;
  int dirtyFrom_ = -1;
  int dirtyTo_ = -1;
  int dirtyDelta_ = 0;
  long long linesScanned_ = 0;
  bool mapped_ = false;
  int numberingCycle_ = 1;
  void TakeQuestionLines();
  // The entry of a question line: +n on a counted line of question n, -n
  // on another line after question n, 0 before the first question.
  int EntryOf(std::size_t line) const;
  QString LabelOf(std::size_t span) const;
  // The display lines of span i: [first line of its range, last]; first is
  // where its label goes.
  void SpanLines(std::size_t i, int& next, int& first, int& last) const;
  std::size_t SpanAt(int pos) const;
  mutable std::vector<int> blockFirstLines_;  // a prefix of the blocks
  mutable qreal linesWidth_ = -1;
  mutable QFont linesFont_;
  int widenFrom_ = -1;
  int widenTo_ = -1;
  struct CaretState {
    int selStart = 0, selLength = 0, firstLine = 0, firstLinePos = 0, scroll = 0;
  } caretState_, view_;
  RichUndoRing ring_;
};

}  // namespace pm
