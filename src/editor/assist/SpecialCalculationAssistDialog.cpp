/*
 * Turns a chosen calculation and up to three typed arguments into the text of a call, in a modal
 * dialog that is built once and shown many times. Each showing goes through FormShow, which
 * settles SpecialCalcKind and hands over to ShowCalculation to fill the widgets from that kind's
 * table entry. A change of calculation first puts the boxes back into the entry they belong to,
 * then moves the index, then refills. Focus and resize events only redraw the sample. The caller
 * reads AssistResult after Execute returns.
 */
#include "editor/assist/SpecialCalculationAssistDialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "editor/assist/AssistDialogText.h"
#include "editor/assist/FunctionMarkAssistDialog.h"
#include "foundation/text/Fields.h"
#include "foundation/text/QtText.h"

namespace pm {

SpecialCalculationAssistDialog::SpecialCalculationAssistDialog(QWidget* owner) : KeyPreviewDialog(owner) {
  setObjectName(QStringLiteral("FormSpeCalAssist"));
  setWindowTitle(QStringLiteral("入力アシスト ～ 特殊計算"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  QFont font(QStringLiteral("ＭＳ ゴシック"));
  font.setPixelSize(13);
  setFont(font);
  setSizeGripEnabled(true);
  setMinimumSize(500, 450);
  // The table has to exist before the button loop below, which takes its captions from it.
  SpecialCalcTable = MakeSpecialCalcTable();

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(8, 8, 8, 8);
  layout->setSpacing(6);

  // The calculations: the functions in one row, the division operators
  // after "わり算：" in a second.
  pnCalculations = new QFrame(this);
  pnCalculations->setObjectName(QStringLiteral("Panel1"));
  pnCalculations->setFrameShape(QFrame::Panel);
  pnCalculations->setFrameShadow(QFrame::Sunken);
  pnCalculations->setToolTip(QStringLiteral("ここで，特殊計算を選択できます。"));
  auto* rows = new QVBoxLayout(pnCalculations);
  rows->setContentsMargins(6, 4, 6, 4);
  auto* row1 = new QHBoxLayout;
  auto* row2 = new QHBoxLayout;
  row2->addWidget(new QLabel(QStringLiteral("わり算："), pnCalculations));
  // The group is exclusive across both rows, so checking one button unchecks the former one; no
  // code here clears a button itself.
  auto* group = new QButtonGroup(this);
  for (int k = 0; k < kSpecialCalcKinds; ++k) {
    rb[k] = new QRadioButton(Q(SpecialCalcTable[k].Button), pnCalculations);
    rb[k]->setObjectName(QStringLiteral("rb%1").arg(k));
    rb[k]->setProperty("Tag", k);
    group->addButton(rb[k], k);
    (k <= 8 ? row1 : row2)->addWidget(rb[k]);
    // clicked comes from a click and not from setChecked, so the setChecked calls in
    // ShowCalculation do not lead back into ChooseCalculation. A click on the calculation already
    // shown is dropped, which leaves the typed arguments alone.
    connect(rb[k], &QRadioButton::clicked, this, [this, k] {
      if (k != SpecialCalcKind) ChooseCalculation(k);
    });
  }
  row1->addStretch(1);
  row2->addStretch(1);
  rows->addLayout(row1);
  rows->addLayout(row2);
  layout->addWidget(pnCalculations);

  auto* frame = new QFrame(this);
  frame->setFrameShape(QFrame::Panel);
  frame->setFrameShadow(QFrame::Sunken);
  auto* frameLayout = new QVBoxLayout(frame);
  frameLayout->setContentsMargins(2, 2, 2, 2);
  imSample = new QLabel(frame);
  imSample->setObjectName(QStringLiteral("im1"));
  imSample->setMinimumSize(10, 52);
  // The pixmap is drawn as wide as the label. Ignoring its width as a size hint lets the layout
  // make the label narrower again.
  imSample->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  imSample->setToolTip(QStringLiteral("上で選択した特殊計算の書式です。"));
  frameLayout->addWidget(imSample);
  layout->addWidget(frame);

  reHelp = assistui::MakeHelpBox(this);
  reHelp->setToolTip(QStringLiteral("上で選択した特殊計算の説明です。"));
  layout->addWidget(reHelp, 1);

  auto* grid = new QGridLayout;
  const char* boxNames[3] = {"ed1", "ed2", "ed3"};
  const char* labelTexts[3] = {"引数 A", "引数 B", "引数 C"};
  QLineEdit** boxes[3] = {&edArgumentA, &edArgumentB, &edArgumentC};
  QLabel** labels[3] = {&lbA, &lbB, &lbC};
  // Pointers to the member pointers let one loop create all three pairs. The Tag runs from 1 to 3,
  // and eventFilter reads it back as CurrentArg, so argument numbers are 1-based in DrawSample.
  for (int i = 0; i < 3; ++i) {
    *labels[i] = new QLabel(QString::fromUtf8(labelTexts[i]), this);
    *boxes[i] = new QLineEdit(this);
    (*boxes[i])->setObjectName(QString::fromUtf8(boxNames[i]));
    (*boxes[i])->setProperty("Tag", i + 1);
    (*boxes[i])->setToolTip(QStringLiteral("ここで，特殊計算の引数を入力できます。"));
    grid->addWidget(*labels[i], i, 0);
    grid->addWidget(*boxes[i], i, 1);
  }
  grid->setColumnStretch(1, 1);
  layout->addLayout(grid);

  cbAddBraces = new QCheckBox(QStringLiteral("特殊計算の式を{ }で囲む"), this);
  cbAddBraces->setObjectName(QStringLiteral("cbAddKakko"));
  cbAddBraces->setChecked(true);
  cbAddBraces->setToolTip(QStringLiteral(
      "特殊計算式が編集中の本文に書き込まれるときに，式全体を機能カッコで囲みます。 ※わり算では無効です。"));
  layout->addWidget(cbAddBraces);
  // Only the user's change while a function is shown is remembered.
  connect(cbAddBraces, &QCheckBox::clicked, this, [this](bool on) {
    // setChecked does not emit clicked, so clearing the box for a division operator leaves
    // BraceOption as it was, ready for the next function.
    if (IsSpecialFunction(SpecialCalcKind)) BraceOption = on;
  });

  auto* bottom = new QHBoxLayout;
  btOK = DialogButton(this, "btOK", QStringLiteral("OK"), {},
                      "設定を確定して，このフォームを閉じます。　【ｷｰﾎﾞｰﾄﾞ】<F4>, 引数入力後<Enter>");
  btCancel = DialogButton(this, "btCancel", QStringLiteral("ｷｬﾝｾﾙ"), {},
                          "設定を破棄して，このフォームを閉じます。　【ｷｰﾎﾞｰﾄﾞ】<Esc>");
  btOK->setFixedSize(90, 28);
  btCancel->setFixedSize(90, 28);
  bottom->addWidget(btOK);
  bottom->addWidget(btCancel);
  bottom->addStretch(1);
  layout->addLayout(bottom);
  connect(btOK, &QPushButton::clicked, this, [this] { btOKClick(); });
  connect(btCancel, &QPushButton::clicked, this, [this] { done(kModalCancel); });

  resize(560, 500);
  // This comes after resize(), because rect() must already have the final size for the centring.
  if (QScreen* screen = this->screen()) move(screen->availableGeometry().center() - rect().center());
  PreviewKeysOfChildren();
  // Wheel events arrive at the viewport and not at the text box itself, so the filter has to sit
  // there.
  reHelp->viewport()->installEventFilter(this);
  imSample->installEventFilter(this);
}

// After a cancelled showing AssistResult is empty: ShowCalculation clears it and only btOKClick
// fills it.
int SpecialCalculationAssistDialog::Execute() {
  exec();
  return ModalResult();
}

void SpecialCalculationAssistDialog::SetArguments(const std::string& a, const std::string& b,
                                                  const std::string& c) {
  edArgumentA->setText(Q(a));
  edArgumentB->setText(Q(b));
  edArgumentC->setText(Q(c));
}

// BeforeShow runs ahead of everything that reads the dialog's state, so what it sets counts for
// this showing. The range check follows it because SpecialCalcKind indexes both rb and the table;
// a kind outside the range becomes 0.
void SpecialCalculationAssistDialog::FormShow() {
  if (BeforeShow) BeforeShow();
  if (SpecialCalcKind < 0 || SpecialCalcKind >= kSpecialCalcKinds) SpecialCalcKind = 0;
  // An existing call of another calculation than the one set: setting its
  // button is a change of calculation, so the caller's arguments become
  // that calculation's Values.
  if (EditExisting && !rb[SpecialCalcKind]->isChecked()) {
    // SpecialCalcKind is already the caller's kind here, so with kind 3 set while button 0 is
    // checked, the boxes go into entry 3 and entry 0 keeps its own arguments.
    StoreBoxes();
    rb[SpecialCalcKind]->setChecked(true);
    if (IsSpecialFunction(SpecialCalcKind)) {
      cbAddBraces->setChecked(BraceOption);
      cbAddBraces->setEnabled(true);
    } else {
      cbAddBraces->setChecked(false);
      cbAddBraces->setEnabled(false);
    }
  }
  ShowCalculation();
}

void SpecialCalculationAssistDialog::ShowCalculation() {
  AssistEntry& entry = SpecialCalcTable[SpecialCalcKind];
  for (QLineEdit* box : {edArgumentA, edArgumentB, edArgumentC}) assistui::SetBoxEnabled(box, nullptr, true);
  reHelp->setPlainText(Q(entry.Help));
  btOK->setText(QStringLiteral("OK"));
  // For an existing call the boxes are left as the caller filled them; otherwise the entry's
  // remembered Values overwrite them.
  if (EditExisting) {
    rb[SpecialCalcKind]->setChecked(true);
    rb[SpecialCalcKind]->setFocus();
  } else {
    // The state is asked before it is set: a button not yet checked gets no focus here.
    // ChooseCalculation checks its button before calling, so a chosen calculation does get it.
    if (rb[SpecialCalcKind]->isChecked()) rb[SpecialCalcKind]->setFocus();
    rb[SpecialCalcKind]->setChecked(true);
    SetArguments(entry.Values[0], entry.Values[1], entry.Values[2]);
  }
  // With an ArgCount of 2, C is disabled while A and B stay enabled.
  assistui::SetBoxEnabled(edArgumentC, lbC, entry.ArgCount > 2);
  assistui::SetBoxEnabled(edArgumentB, lbB, entry.ArgCount > 1);
  assistui::SetBoxEnabled(edArgumentA, lbA, entry.ArgCount > 0);
  // This must follow SetArguments, which would otherwise overwrite the notice in box A.
  if (entry.ArgCount == 0) edArgumentA->setText(QString::fromUtf8(kNoArguments));
  if (SampleFontName) imSample->setProperty("fontName", SampleFontName());
  if (BodyColour) SampleColor = BodyColour();
  // The member FormatParts hides the function of the same name inside the class, so the call needs
  // the pm:: prefix.
  FormatParts = pm::FormatParts(entry.Format);
  setWindowTitle(QStringLiteral("特殊計算の入力　●") + Q(entry.Title));
  AssistResult.clear();
  CurrentArg = 1;
  DrawSample(CurrentArg);
}

// Call this while SpecialCalcKind still names the calculation whose arguments are in the boxes;
// after the index has moved, the texts would land in the wrong entry.
void SpecialCalculationAssistDialog::StoreBoxes() {
  AssistEntry& shown = SpecialCalcTable[SpecialCalcKind];
  shown.Values = {TrimBlanks(S(edArgumentA->text())), TrimBlanks(S(edArgumentB->text())),
                  TrimBlanks(S(edArgumentC->text()))};
}

// Going from kind 0 to 4 stores the boxes in entry 0 and then loads entry 4. While EditExisting is
// true ShowCalculation does not reload the boxes, so their texts carry over to the new
// calculation.
void SpecialCalculationAssistDialog::ChooseCalculation(int kind) {
  if (kind < 0 || kind >= kSpecialCalcKinds) return;
  StoreBoxes();
  SpecialCalcKind = kind;
  rb[kind]->setChecked(true);
  ShowCalculation();
  if (IsSpecialFunction(kind)) {
    cbAddBraces->setChecked(BraceOption);
    cbAddBraces->setEnabled(true);
  } else {
    cbAddBraces->setChecked(false);
    cbAddBraces->setEnabled(false);
  }
}

void SpecialCalculationAssistDialog::DrawSample(int n) {
  const AssistEntry& entry = SpecialCalcTable[SpecialCalcKind];
  AssistSampleLook look;
  look.fontName = imSample->property("fontName").toString();
  if (look.fontName.isEmpty()) look.fontName = QStringLiteral("ＭＳ ゴシック");
  look.textColour = SampleColor;
  look.background = PageBackground ? PageBackground() : QColor(Qt::white);
  // Defaults is 0-based while n is 1-based. An n outside 1 to 3, or a calculation without
  // arguments, gives an empty default text.
  const QString def = entry.ArgCount > 0 && n >= 1 && n <= 3 ? Q(entry.Defaults[n - 1]) : QString();
  sample_ = DrawAssistSample(imSample->size(), SpecialSamplePieces(entry, n), def, look, &layout_);
  imSample->setPixmap(QPixmap::fromImage(sample_));
  // Each redraw also returns the help to its top, so entering another argument box or resizing the
  // sample undoes any scrolling.
  reHelp->verticalScrollBar()->setValue(0);
}

void SpecialCalculationAssistDialog::btOKClick() {
  AssistEntry& entry = SpecialCalcTable[SpecialCalcKind];
  AssistResult = BuildSpecialCall(entry, SpecialCalcKind, S(edArgumentA->text()), S(edArgumentB->text()),
                                  S(edArgumentC->text()), cbAddBraces->isChecked());
  // Both results are set before done() ends the modal loop. LastSpecialCall changes only here, so
  // cancelling keeps the earlier one.
  LastSpecialCall = BareSpecialCall(entry, SpecialCalcKind);
  done(kModalOk);
}

bool SpecialCalculationAssistDialog::FormKey(QKeyEvent* event, QObject*) {
  return assistui::HandleAssistKey(
      event, reHelp, [this] { btOKClick(); }, [this] { done(kModalCancel); },
      [this] {
        // ShowHelp is optional, and calling an empty std::function would throw.
        if (ShowHelp) ShowHelp();
      });
}

bool SpecialCalculationAssistDialog::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusIn) {
    if (watched == edArgumentA || watched == edArgumentB || watched == edArgumentC) {
      CurrentArg = watched->property("Tag").toInt();
      DrawSample(CurrentArg);
    }
  } else if (event->type() == QEvent::Wheel && watched == reHelp->viewport()) {
    // One notch is 120 units: a delta of 240 gives 2 and scrolls by -2, while 60 divides to 0 and
    // scrolls nothing. The event is consumed in both cases, so the box does not scroll by its own
    // amount as well.
    const int notches = static_cast<QWheelEvent*>(event)->angleDelta().y() / 120;
    if (notches != 0) assistui::ScrollHelpLine(reHelp, -notches);
    return true;
  } else if (event->type() == QEvent::Resize && watched == imSample) {
    // The label already has its new size when this event arrives, so the image is drawn to fit it.
    DrawSample(CurrentArg);
  }
  return KeyPreviewDialog::eventFilter(watched, event);
}

void SpecialCalculationAssistDialog::resizeEvent(QResizeEvent* event) {
  KeyPreviewDialog::resizeEvent(event);
  reHelp->viewport()->update();
}

}  // namespace pm
