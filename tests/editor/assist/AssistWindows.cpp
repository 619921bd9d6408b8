// The two input assists driven with keys and clicks: the mirrored options,
// the erase button of an existing mark, the underline following the box
// entered and the brace box of the special calculations.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>

#include "editor/assist/FunctionMarkAssistDialog.h"
#include "editor/assist/SpecialCalculationAssistDialog.h"

using namespace pm;

namespace {

// Whether the picture holds a clearly red pixel inside the rectangle.
bool HasRed(const QImage& image, const QRect& r) {
  // QRect's right() and bottom() name the last pixel inside the rectangle, so both loops include
  // them.
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x) {
      const QColor c = image.pixelColor(x, y);
      if (c.red() > 200 && c.green() < 60 && c.blue() < 60) return true;
    }
  return false;
}

// The horizontal extent of the dark (text) pixels of the sample.
int TextRight(const QImage& image) {
  // Stays -1 when nothing is dark. A pure red pixel has a qGray of 87 and counts as dark too, so a
  // caller must make sure that the underline cannot be the rightmost find.
  int right = -1;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (qGray(image.pixel(x, y)) < 100) right = std::max(right, x);
  return right;
}

}  // namespace

// Each slot drives a dialog of its own, while the options live here in place of the program's
// settings. The function mark dialog reaches them only through the callbacks set by Wire, so a
// slot can prepare stored_ before opening and inspect it after closing.
class AssistWindowsTest : public QObject {
  Q_OBJECT

  AssistOptions stored_;
  // Counts the calls of WriteOptions, which tells one write at closing from a write at each click.
  int writes_ = 0;

  // The callbacks look at stored_ when they are called, not when they are set, so a test may still
  // change the options between Wire and Open.
  void Wire(FunctionMarkAssistDialog& d) {
    d.ReadOptions = [this] { return stored_; };
    d.WriteOptions = [this](const AssistOptions& o) {
      stored_ = o;
      ++writes_;
    };
    d.BodyColour = [] { return QColor(Qt::black); };
  }

  // Uses show() instead of exec(), so the test keeps control and can send keys and clicks. The
  // window must be active before that, because focus changes depend on it. A failing QVERIFY
  // leaves only this helper; the calling test is marked failed but runs on.
  void Open(QDialog& d) {
    d.show();
    d.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&d));
  }

 private slots:
  // Qt Test calls init() before each test slot, so options written by one test do not reach the
  // next.
  void init() {
    stored_ = AssistOptions();
    writes_ = 0;
  }

  void optionsMirroredAndWrittenBackOnCancel() {
    FunctionMarkAssistDialog d({});
    Wire(d);
    stored_.paraOnly = true;
    stored_.caretIn = true;
    stored_.halfWidthSymbols = "，";
    d.AssistKind = 0;
    Open(d);
    QVERIFY(d.cbArgumentsOnly->isChecked());
    QVERIFY(!d.cbAlways->isChecked());
    QCOMPARE(d.edHalfWidthSymbols->text(), QStringLiteral("，"));
    // Setting one clears the other; clearing both is allowed.
    QTest::mouseClick(d.cbAlways, Qt::LeftButton);
    QVERIFY(d.cbAlways->isChecked());
    QVERIFY(!d.cbArgumentsOnly->isChecked());
    QTest::mouseClick(d.cbArgumentsOnly, Qt::LeftButton);
    QVERIFY(d.cbArgumentsOnly->isChecked() && !d.cbAlways->isChecked());
    QTest::mouseClick(d.cbArgumentsOnly, Qt::LeftButton);
    QVERIFY(!d.cbArgumentsOnly->isChecked() && !d.cbAlways->isChecked());
    QTest::mouseClick(d.cbAlways, Qt::LeftButton);
    d.edSplitSymbols->setText(QStringLiteral(" ;"));
    // The key goes to a text box, yet it is the dialog that closes with Cancel.
    QTest::keyClick(d.edArgumentA, Qt::Key_Escape);
    QCOMPARE(d.ModalResult(), KeyPreviewDialog::kModalCancel);
    QVERIFY(d.AssistResult.empty());
    // Four clicks and an edit lead to a single write, and Cancel does not suppress it. The last
    // click set cbAlways, hence always without paraOnly below.
    QCOMPARE(writes_, 1);
    QVERIFY(stored_.always);
    QVERIFY(!stored_.paraOnly);
    QVERIFY(stored_.caretIn);
    QCOMPARE(stored_.splitSymbols, std::string(" ;"));
  }

  void existingMarkWithoutArgumentsIsErased() {
    FunctionMarkAssistDialog d({});
    Wire(d);
    d.AssistKind = 12;
    d.EditExisting = true;
    Open(d);
    QCOMPARE(d.btOK->text(), QStringLiteral("消去"));
    QCOMPARE(d.edArgumentA->text(), QStringLiteral("引数はありません。"));
    QVERIFY(!d.edArgumentA->isEnabled() && !d.edArgumentB->isEnabled() && !d.lbA->isEnabled());
    // The erase button also closes with Ok and leaves the mark in AssistResult, so a caller has to
    // tell the cases apart by its own EditExisting.
    QTest::mouseClick(d.btOK, Qt::LeftButton);
    QCOMPARE(d.ModalResult(), KeyPreviewDialog::kModalOk);
    QCOMPARE(d.AssistResult, std::string("{タイピング}"));
    // An existing mark with arguments keeps OK and the caller's boxes.
    d.AssistKind = 0;
    // EditExisting is still true from above. The arguments are set before opening and must survive
    // it; the empty third one then drops out of {RND,1,10}.
    d.SetArguments("1", "10", "");
    Open(d);
    QCOMPARE(d.btOK->text(), QStringLiteral("OK"));
    QCOMPARE(d.edArgumentB->text(), QStringLiteral("10"));
    QTest::keyClick(d.edArgumentB, Qt::Key_Return);
    QCOMPARE(d.AssistResult, std::string("{RND,1,10}"));
  }

  void enteringBoxCUnderlinesItAndResizeKeepsIt() {
    FunctionMarkAssistDialog d({});
    Wire(d);
    d.AssistKind = 0;
    d.EditExisting = false;
    Open(d);
    // Only the first 11 characters are compared, up to and including 乱数; what the title holds
    // after them is left open.
    QCOMPARE(d.windowTitle().left(11), QStringLiteral("機能文字の入力　●乱数"));
    QCOMPARE(d.CurrentArg, 1);
    // Positions depend on the font, so the test compares rectangles with each other instead of
    // with fixed numbers.
    const QRect underA = d.SampleLayout().underline;
    QVERIFY(d.SampleLayout().defaultText.isEmpty());
    QTest::mouseClick(d.edArgumentC, Qt::LeftButton);
    QCOMPARE(d.CurrentArg, 3);
    const QRect underC = d.SampleLayout().underline;
    QVERIFY(underC.left() > underA.right());
    QVERIFY(HasRed(d.SampleImage(), underC));
    QVERIFY(!HasRed(d.SampleImage(), underA));
    QCOMPARE(d.SampleLayout().defaultText, QStringLiteral("※省略時=1"));
    // The default's small text stands after the sample, on its baseline.
    QVERIFY(d.SampleLayout().defaultAt.x() >= underC.right() + 30);
    QVERIFY(TextRight(d.SampleImage()) > d.SampleLayout().defaultAt.x());
    // The sample's background.
    QCOMPARE(d.SampleImage().pixelColor(2, 2), QColor(255, 255, 144));
    const int oldWidth = d.SampleImage().width();
    d.resize(d.width() + 120, d.height() + 40);
    // The new size reaches the sample through the layout, which may need the event loop, so the
    // check is retried. The underline must not move, which means that the extra width is added to
    // the right of it.
    QTRY_COMPARE(d.SampleImage().width(), oldWidth + 120);
    QCOMPARE(d.CurrentArg, 3);
    QCOMPARE(d.SampleLayout().underline, underC);
    QVERIFY(HasRed(d.SampleImage(), underC));
    d.reject();
  }

  // The file name box keeps what the caller put there before opening, even when that is nothing,
  // while the other boxes are filled from the last accepted values: 200 returns in box B, but
  // cat.jpg does not return in box A.
  void valuesComeBackExceptFileNames() {
    FunctionMarkAssistDialog d({});
    Wire(d);
    d.AssistKind = 2;
    d.edArgumentA->setText(QStringLiteral("cat.jpg"));
    Open(d);
    QVERIFY(d.bbShowFile->isEnabled());
    d.edArgumentB->setText(QStringLiteral(" 200 "));
    // F4 accepts like OK, and the blanks around 200 are trimmed.
    QTest::keyClick(d.edArgumentB, Qt::Key_F4);
    QCOMPARE(d.AssistResult, std::string("{PIC,cat.jpg,200}"));
    d.AssistKind = 2;
    d.edArgumentA->clear();
    Open(d);
    QCOMPARE(d.edArgumentA->text(), QString());
    QCOMPARE(d.edArgumentB->text(), QStringLiteral("200"));
    d.reject();
    d.AssistKind = 21;
    Open(d);
    QVERIFY(!d.bbShowFile->isEnabled());
    QVERIFY(d.edArgumentB->isEnabled() && !d.edArgumentC->isEnabled() && !d.lbC->isEnabled());
    d.reject();
  }

  void helpScrollsByKeysAndWheel() {
    FunctionMarkAssistDialog d({});
    Wire(d);
    d.AssistKind = 22;  // the longest help
    Open(d);
    QScrollBar* bar = d.reHelp->verticalScrollBar();
    QCOMPARE(bar->value(), 0);
    QTest::keyClick(d.edArgumentA, Qt::Key_Down);
    QTest::keyClick(d.edArgumentA, Qt::Key_Down);
    QCOMPARE(bar->value(), 2);
    QTest::keyClick(d.edArgumentA, Qt::Key_Up);
    QCOMPARE(bar->value(), 1);
    // A wheel notch is 120 units and a negative delta scrolls down, so -240 is two notches. The
    // bar goes from 1 to 3, one step per notch like the arrow keys.
    QWheelEvent wheel(QPointF(10, 10), d.reHelp->viewport()->mapToGlobal(QPointF(10, 10)), QPoint(),
                      QPoint(0, -240), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(d.reHelp->viewport(), &wheel);
    QCOMPARE(bar->value(), 3);
    d.reject();
  }

  void specialBraceBoxFollowsTheCalculation() {
    SpecialCalculationAssistDialog d;
    Open(d);
    QVERIFY(d.rb[0]->isChecked());
    QCOMPARE(d.windowTitle(), QStringLiteral("特殊計算の入力　●分数 FRA"));
    QVERIFY(d.cbAddBraces->isChecked() && d.cbAddBraces->isEnabled());
    QVERIFY(!d.edArgumentC->isEnabled());
    // The index in rb is the kind number, and kind 9 is an operator, which takes neither arguments
    // nor braces.
    QTest::mouseClick(d.rb[9], Qt::LeftButton);
    QVERIFY(!d.cbAddBraces->isChecked());
    QVERIFY(!d.cbAddBraces->isEnabled());
    QCOMPARE(d.edArgumentA->text(), QStringLiteral("引数はありません。"));
    // Back to a function: the box from BraceOption, clear until the user
    // changed it while a function was shown.
    QTest::mouseClick(d.rb[2], Qt::LeftButton);
    QVERIFY(!d.cbAddBraces->isChecked() && d.cbAddBraces->isEnabled());
    d.cbAddBraces->click();
    QVERIFY(d.BraceOption);
    // Passing through an operator clears the box, but that must not count as the user's choice:
    // BraceOption stays true and the box is checked again at kind 7.
    QTest::mouseClick(d.rb[10], Qt::LeftButton);
    QTest::mouseClick(d.rb[7], Qt::LeftButton);
    QVERIFY(d.cbAddBraces->isChecked());
    d.edArgumentA->setText(QStringLiteral("6,8,12"));
    QTest::mouseClick(d.btOK, Qt::LeftButton);
    QCOMPARE(d.AssistResult, std::string("{LCM(6,8,12)}"));
    // The remembered call leaves out braces and arguments, although AssistResult has both.
    QCOMPARE(d.LastSpecialCall, std::string("LCM()"));
    // The next opening shows the calculation chosen last with its arguments;
    // Cancel keeps LastSpecialCall.
    Open(d);
    QVERIFY(d.rb[7]->isChecked());
    QCOMPARE(d.edArgumentA->text(), QStringLiteral("6,8,12"));
    QTest::mouseClick(d.rb[4], Qt::LeftButton);
    QTest::keyClick(d.edArgumentA, Qt::Key_Escape);
    QCOMPARE(d.LastSpecialCall, std::string("LCM()"));
    // Unlike LastSpecialCall, the kind follows the radio button at once and is kept after Cancel.
    QCOMPARE(d.SpecialCalcKind, 4);
  }

  void specialSampleUnderlinesTheBoxEntered() {
    SpecialCalculationAssistDialog d;
    // Set before opening, so that the first sample is already painted on this colour.
    d.PageBackground = [] { return QColor(250, 240, 220); };
    d.SpecialCalcKind = 1;
    Open(d);
    QCOMPARE(d.SampleImage().pixelColor(2, 2), QColor(250, 240, 220));
    QTest::mouseClick(d.edArgumentB, Qt::LeftButton);
    QCOMPARE(d.CurrentArg, 2);
    QCOMPARE(d.SampleLayout().defaultText, QStringLiteral("※省略時=0"));
    QVERIFY(HasRed(d.SampleImage(), d.SampleLayout().underline));
    d.reject();
  }
};

// QTEST_MAIN supplies main() with the application object. The moc file has to be included below
// because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(AssistWindowsTest)
#include "AssistWindows.moc"
