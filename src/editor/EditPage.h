#pragma once
// One page of the editor: a test-text control with its question-number
// gutter and the page's own status, search and key state. The test page
// (`TabSheet1` with `MyRichEdit2`) and every reference page hold one.
#include <QLabel>
#include <QWidget>

#include "editor/EditorText.h"
#include "foundation/testtext/TestTextEdit.h"

namespace pm {

class EditPage : public QWidget {
 public:
  EditPage(bool testPage, const QString& editName, QWidget* parent = nullptr);

  bool IsTestPage() const { return testPage_; }
  TestTextEdit* Edit() const { return edit_; }
  QWidget* pnNumbering() const { return pnNumbering_; }
  QLabel* imNumbering() const { return imNumbering_; }

  // The gutter shown or hidden (`mmNumbering`).
  void ShowGutter(bool visible);
  bool GutterVisible() const { return !pnNumbering_->isHidden(); }
  // Redraws the numbers and the red caret question, then shows the strip
  // beside the visible lines.
  void RefreshGutter();
  // The visible strip of the gutter picture beside the text.
  void ShowGutterStrip();

  // The facts of the status line at the caret; fills CaretLineCounted and
  // CaretQuestionIndex from the question map.
  StatusFacts CaretFacts();
  // Draws the marked question's number plain again and the caret
  // question's in red (on a counted line), into the gutter picture.
  void MarkGutterQuestion();

  // The page's own state of the status, search and keys.
  bool CaretLineCounted = false;
  int CaretQuestionIndex = 0;
  int MarkedGutterQuestion = 0;
  bool FindHitSelected = false;
  bool JumpedByNumber = false;
  bool DialogKeyHandled = false;

 protected:
  void resizeEvent(QResizeEvent* e) override;

 private:
  // A question's number in the gutter strip, in a colour.
  void DrawGutterQuestion(int question, const QColor& colour);

  bool testPage_;
  bool markedRed_ = false;  // MarkedGutterQuestion is drawn in red
  TestTextEdit* edit_;
  QWidget* pnNumbering_;
  QLabel* imNumbering_;
};

}  // namespace pm
