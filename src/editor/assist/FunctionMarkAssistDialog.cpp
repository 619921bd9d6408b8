/*
 * Builds and runs the modal dialog that turns an entry of the function-mark table into finished
 * mark text. The caller sets the kind, the edit flag and the callbacks, then calls Execute;
 * FormShow fills the widgets from the entry, and focus changes or resizing redraw the sample for
 * the current argument. OK passes the boxes to BuildFuncMark and keeps the text in AssistResult,
 * while Cancel leaves that empty. Both ways end in done, which hands the options back to the
 * editor. The table lives as long as the dialog, so values accepted for a kind return at its next
 * showing.
 */
#include "editor/assist/FunctionMarkAssistDialog.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "editor/assist/AssistDialogText.h"
#include "foundation/text/QtText.h"

namespace pm {

namespace {

// UTF-8 text shared by the three argument boxes, which is why it goes through QString::fromUtf8
// where it is used.
const char kArgHint[] =
    "機能文字の引数を入力して下さい。書式見本の下線部で示されている引数を指定できます。　【ｷｰﾎﾞｰﾄﾞ】<Tab>で入力枠移動";

}  // namespace

// The sources are needed only while the constructor runs: the table is made from them and the
// hints are fetched here, and no reference to them is kept. The editor callbacks are members set
// later, so nothing here may count on them.
FunctionMarkAssistDialog::FunctionMarkAssistDialog(const FuncTableSources& sources, QWidget* owner)
    : KeyPreviewDialog(owner) {
  setObjectName(QStringLiteral("FormFuncAssist"));
  setWindowTitle(QStringLiteral("入力アシスト"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  QFont font(QStringLiteral("ＭＳ ゴシック"));
  font.setPixelSize(13);
  setFont(font);
  setSizeGripEnabled(true);
  setMinimumSize(500, 450);

  FuncTable = MakeFuncTable(sources);
  auto hintOf = [&sources](const char* name) {
    return sources.commandHint ? Q(sources.commandHint(name)) : QString();
  };

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(8, 8, 8, 8);
  layout->setSpacing(6);

  // The sample in its frame across the width.
  auto* frame = new QFrame(this);
  frame->setObjectName(QStringLiteral("Panel1"));
  frame->setFrameShape(QFrame::Panel);
  frame->setFrameShadow(QFrame::Sunken);
  auto* frameLayout = new QVBoxLayout(frame);
  frameLayout->setContentsMargins(2, 2, 2, 2);
  imSample = new QLabel(frame);
  imSample->setObjectName(QStringLiteral("im1"));
  imSample->setMinimumSize(10, 52);
  // The layout alone decides the label's width, not the size hint of its pixmap. DrawSample then
  // makes the picture to whatever size the label has got.
  imSample->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  imSample->setToolTip(QStringLiteral("入力しようとしている機能文字の書式の見本です。"));
  frameLayout->addWidget(imSample);
  layout->addWidget(frame);

  reHelp = assistui::MakeHelpBox(this);
  reHelp->setToolTip(QStringLiteral("機能文字の説明です。　【ｷｰﾎﾞｰﾄﾞ】<↑><↓>でスクロール表示"));
  layout->addWidget(reHelp, 1);

  // The argument rows.
  auto* grid = new QGridLayout;
  grid->setHorizontalSpacing(6);
  grid->setVerticalSpacing(4);
  const char* boxNames[3] = {"ed1", "ed2", "ed3"};
  const char* labelTexts[3] = {"引数 A", "引数 B", "引数 C"};
  // Pointers to the member pointers let one loop create the widgets and fill the members. Each box
  // also gets a Tag of 1 to 3, the argument number that eventFilter reads when the box takes the
  // focus.
  QLineEdit** boxes[3] = {&edArgumentA, &edArgumentB, &edArgumentC};
  QLabel** labels[3] = {&lbA, &lbB, &lbC};
  for (int i = 0; i < 3; ++i) {
    *labels[i] = new QLabel(QString::fromUtf8(labelTexts[i]), this);
    *boxes[i] = new QLineEdit(this);
    (*boxes[i])->setObjectName(QString::fromUtf8(boxNames[i]));
    (*boxes[i])->setProperty("Tag", i + 1);
    (*boxes[i])->setToolTip(QString::fromUtf8(kArgHint));
    grid->addWidget(*labels[i], i, 0);
    grid->addWidget(*boxes[i], i, 1);
  }
  bbShowFile = DialogButton(this, "bbOpenFN", QStringLiteral("表示"), {},
                            "素材ファイルを表示します。編集画面の「素材ファイル表示」と同じものです。");
  // Reachable with Tab, but a mouse click does not take the focus away from the argument box being
  // filled in.
  bbShowFile->setFocusPolicy(Qt::TabFocus);
  grid->addWidget(bbShowFile, 0, 2);
  grid->setColumnStretch(1, 1);
  layout->addLayout(grid);

  // The enclosing options.
  auto* rule = new QHBoxLayout;
  rule->addWidget(new QLabel(QStringLiteral("【囲み系オプション】"), this));
  auto* line = new QFrame(this);
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Sunken);
  rule->addWidget(line, 1);
  layout->addLayout(rule);
  // The check box and the edit are references to the member pointers, so each call creates the two
  // widgets and stores them in the dialog.
  auto optionRow = [&](QCheckBox*& box, const char* name, const char* caption, QLineEdit*& edit,
                       const char* editName, const char* editHint) {
    auto* row = new QHBoxLayout;
    box = new QCheckBox(QString::fromUtf8(caption), this);
    box->setObjectName(QString::fromUtf8(name));
    row->addWidget(box);
    edit = new QLineEdit(this);
    edit->setObjectName(QString::fromUtf8(editName));
    edit->setToolTip(QString::fromUtf8(editHint));
    edit->setFixedWidth(120);
    row->addWidget(edit);
    row->addStretch(1);
    layout->addLayout(row);
  };
  optionRow(cbHalfWidthSymbols, "cbKigouHankaku", "解答カッコで囲むとき，指定全角文字を半角にする",
            edHalfWidthSymbols, "edKigouHankaku", "ここに，全角文字を指定して下さい。");
  optionRow(cbSplitAtSymbols, "cbKigouBunkatu", "解答カッコで囲むとき，指定記号の位置で分割する",
            edSplitSymbols, "edKigouBunkatu", "ここに，記号を指定して下さい。");
  // Starting texts only; LoadOptions replaces both when the dialog is prepared for showing.
  edHalfWidthSymbols->setText(QStringLiteral("，、；"));
  edSplitSymbols->setText(QStringLiteral(" ,.!?\";:"));
  cbCaretIn = new QCheckBox(QStringLiteral("囲み系はキャレット・イン"), this);
  cbCaretIn->setObjectName(QStringLiteral("cbCaretIn"));
  layout->addWidget(cbCaretIn);
  cbHalfWidthSymbols->setToolTip(hintOf("tbpKigouHankaku"));
  cbSplitAtSymbols->setToolTip(hintOf("tbpKigouBunkatu"));
  cbCaretIn->setToolTip(hintOf("tbpCaretIn"));

  // OK, Cancel and the assist's own display options.
  auto* bottom = new QHBoxLayout;
  btOK = DialogButton(this, "btOK", QStringLiteral("OK"), {},
                      "設定を確定して，このフォームを閉じます。　【ｷｰﾎﾞｰﾄﾞ】<F4>, 引数入力後<Enter>");
  btCancel = DialogButton(this, "btCancel", QStringLiteral("ｷｬﾝｾﾙ"), {},
                          "設定を破棄して，このフォームを閉じます。　【ｷｰﾎﾞｰﾄﾞ】<Esc>");
  btOK->setFixedSize(90, 28);
  btCancel->setFixedSize(90, 28);
  bottom->addWidget(btOK, 0, Qt::AlignBottom);
  bottom->addWidget(btCancel, 0, Qt::AlignBottom);
  bottom->addStretch(1);
  gbAssist = new QGroupBox(QStringLiteral("入力アシストの表示"), this);
  gbAssist->setObjectName(QStringLiteral("gbAssist"));
  auto* gl = new QHBoxLayout(gbAssist);
  cbAlways = new QCheckBox(QStringLiteral("いつも"), gbAssist);
  cbAlways->setObjectName(QStringLiteral("cb2"));
  cbAlways->setToolTip(QStringLiteral("機能文字を入力するときは，つねに入力アシストを表示します。"));
  cbArgumentsOnly = new QCheckBox(QStringLiteral("引数のみ"), gbAssist);
  cbArgumentsOnly->setObjectName(QStringLiteral("cb1"));
  cbArgumentsOnly->setToolTip(
      QStringLiteral("引数の指定が必要な機能文字を入力するときだけ，入力アシストを表示します。"));
  gl->addWidget(cbAlways);
  gl->addWidget(cbArgumentsOnly);
  bottom->addWidget(gbAssist);
  layout->addLayout(bottom);

  // "いつも" and "引数のみ" exclude each other; both may be clear.
  connect(cbArgumentsOnly, &QCheckBox::toggled, this, [this](bool on) {
    // Clearing the other box fires its toggled signal with false, which its handler ignores, so
    // the two handlers cannot call each other endlessly.
    if (on) cbAlways->setChecked(false);
  });
  connect(cbAlways, &QCheckBox::toggled, this, [this](bool on) {
    if (on) cbArgumentsOnly->setChecked(false);
  });
  connect(btOK, &QPushButton::clicked, this, [this] { btOKClick(); });
  connect(btCancel, &QPushButton::clicked, this, [this] { done(kModalCancel); });
  // The callback is tested at the click and not at the connection, because the editor sets it
  // after construction.
  connect(bbShowFile, &QPushButton::clicked, this, [this] {
    if (OpenMaterialFile) OpenMaterialFile();
  });

  // The size has to be set before the move, since the position is the screen centre less the
  // dialog's own centre. With an available area of 1920 by 1040 at the origin, (959, 519) less
  // (279, 259) puts the corner at (680, 260).
  resize(560, 520);
  if (QScreen* screen = this->screen()) move(screen->availableGeometry().center() - rect().center());
  PreviewKeysOfChildren();
  // These two filters feed the wheel and resize branches of eventFilter.
  reHelp->viewport()->installEventFilter(this);
  imSample->installEventFilter(this);
}

int FunctionMarkAssistDialog::Execute() {
  exec();
  return ModalResult();
}

// Call this before Execute. The texts of all three boxes survive FormShow only with EditExisting
// set; otherwise B and C are replaced by the remembered values, and so is A unless the kind takes
// a file name. A kind without arguments overwrites A in either case.
void FunctionMarkAssistDialog::SetArguments(const std::string& a, const std::string& b,
                                            const std::string& c) {
  edArgumentA->setText(Q(a));
  edArgumentB->setText(Q(b));
  edArgumentC->setText(Q(c));
}

// Brings the widgets in line with AssistKind, EditExisting and the editor's present settings. A
// kind outside the table falls back to 0 first, so the indexing below stays in range.
void FunctionMarkAssistDialog::FormShow() {
  if (AssistKind < 0 || AssistKind >= kFuncKinds) AssistKind = 0;
  AssistEntry& entry = FuncTable[AssistKind];
  for (int i = 0; i < 3; ++i) assistui::SetBoxEnabled(Boxes()[i], nullptr, true);
  // The table was made once in the constructor, but the marks quoted in the help may have changed
  // since, so the entry's text is renewed here.
  if (CurrentMarks) {
    const auto [explanation, memorise] = CurrentMarks();
    entry.Help = FuncHelpText(AssistKind, explanation, memorise);
  }
  reHelp->setPlainText(Q(entry.Help));
  if (EditExisting) {
    // An existing mark without arguments has nothing to edit, so the button offers to erase it.
    // The click still runs btOKClick and ends with kModalOk; only the caption differs.
    btOK->setText(entry.ArgCount > 0 ? QStringLiteral("OK") : QStringLiteral("消去"));
  } else {
    btOK->setText(QStringLiteral("OK"));
    // A file name the caller gave stays in box A.
    if (!FuncKindTakesFileName(AssistKind)) edArgumentA->setText(Q(entry.Values[0]));
    edArgumentB->setText(Q(entry.Values[1]));
    edArgumentC->setText(Q(entry.Values[2]));
  }
  // With ArgCount 2, for example, C is greyed while B and A stay enabled.
  assistui::SetBoxEnabled(edArgumentC, lbC, entry.ArgCount > 2);
  assistui::SetBoxEnabled(edArgumentB, lbB, entry.ArgCount > 1);
  assistui::SetBoxEnabled(edArgumentA, lbA, entry.ArgCount > 0);
  lbA->setEnabled(entry.ArgCount > 0);
  // This has to follow the filling of the boxes above, which would otherwise overwrite the notice.
  // The notice does not reach the result, because such a kind yields its bare text.
  if (entry.ArgCount == 0) edArgumentA->setText(QString::fromUtf8(kNoArguments));
  if (SampleFontName) {
    // The sample shows the mark in the editor's font.
    imSample->setProperty("fontName", SampleFontName());
  }
  if (BodyColour) SampleColor = BodyColour();
  // The pm:: is required: inside the class the member FormatParts hides the function of that name.
  FormatParts = pm::FormatParts(entry.Format);
  setWindowTitle(QStringLiteral("機能文字の入力　●") + Q(entry.Title));
  // Removes the result of the previous showing, so after Cancel the caller finds an empty string.
  AssistResult.clear();
  if (FuncKindHasArguments(AssistKind)) edArgumentA->setFocus();
  CurrentArg = 1;
  DrawSample(CurrentArg);
  bbShowFile->setEnabled(FuncKindTakesFileName(AssistKind));
  LoadOptions();
}

// Draws the sample with argument n underlined at the label's present size. The image and its
// layout are kept in sample_ and layout_, which the public accessors return.
void FunctionMarkAssistDialog::DrawSample(int n) {
  if (AssistKind < 0 || AssistKind >= kFuncKinds) return;
  const AssistEntry& entry = FuncTable[AssistKind];
  AssistSampleLook look;
  look.fontName = imSample->property("fontName").toString();
  if (look.fontName.isEmpty()) look.fontName = QStringLiteral("ＭＳ ゴシック");
  look.textColour = SampleColor;
  look.background = QColor(255, 255, 144);
  // Arguments count from 1 and the array from 0, so n = 2 takes Defaults[1]. A kind without
  // arguments, or an n outside 1 to 3, gives an empty text.
  const QString def = entry.ArgCount > 0 && n >= 1 && n <= 3 ? Q(entry.Defaults[n - 1]) : QString();
  sample_ = DrawAssistSample(imSample->size(), FuncSamplePieces(entry, n), def, look, &layout_);
  imSample->setPixmap(QPixmap::fromImage(sample_));
}

// BuildFuncMark also stores the trimmed boxes in the table entry, and FormShow offers them again
// next time. The result must be set before done, which ends the modal run.
void FunctionMarkAssistDialog::btOKClick() {
  if (AssistKind < 0 || AssistKind >= kFuncKinds) return;
  AssistResult = BuildFuncMark(FuncTable[AssistKind], AssistKind, S(edArgumentA->text()),
                               S(edArgumentB->text()), S(edArgumentC->text()));
  done(kModalOk);
}

// Without a ReadOptions callback the widgets show the defaults of AssistOptions.
void FunctionMarkAssistDialog::LoadOptions() {
  const AssistOptions o = ReadOptions ? ReadOptions() : AssistOptions();
  cbAlways->setChecked(o.always);
  // When both flags arrive set, always wins. Passing paraOnly alone would check this box second,
  // and its toggled handler would clear cbAlways again.
  cbArgumentsOnly->setChecked(o.paraOnly && !o.always);
  cbCaretIn->setChecked(o.caretIn);
  cbHalfWidthSymbols->setChecked(o.halfWidth);
  cbSplitAtSymbols->setChecked(o.split);
  edHalfWidthSymbols->setText(Q(o.halfWidthSymbols));
  edSplitSymbols->setText(Q(o.splitSymbols));
}

// The toggled handlers keep the two display boxes from being checked together, so at most one of
// always and paraOnly is written as true.
void FunctionMarkAssistDialog::StoreOptions() {
  if (!WriteOptions) return;
  AssistOptions o;
  o.always = cbAlways->isChecked();
  o.paraOnly = cbArgumentsOnly->isChecked();
  o.caretIn = cbCaretIn->isChecked();
  o.halfWidth = cbHalfWidthSymbols->isChecked();
  o.split = cbSplitAtSymbols->isChecked();
  o.halfWidthSymbols = S(edHalfWidthSymbols->text());
  o.splitSymbols = S(edSplitSymbols->text());
  WriteOptions(o);
}

// OK, the Cancel button and the Esc key all come through here. Storing precedes the base call, so
// the editor has the new options before Execute returns.
void FunctionMarkAssistDialog::done(int result) {
  // The options go back to the editor however the dialog closes.
  StoreOptions();
  KeyPreviewDialog::done(result);
}

// F1 counts as handled even when no ShowHelp callback is set.
bool FunctionMarkAssistDialog::FormKey(QKeyEvent* event, QObject*) {
  return assistui::HandleAssistKey(
      event, reHelp, [this] { btOKClick(); }, [this] { done(kModalCancel); },
      [this] {
        if (ShowHelp) ShowHelp();
      });
}

// Of the events watched here only the wheel is swallowed; focus and resize events are acted on and
// then passed to the base class.
bool FunctionMarkAssistDialog::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusIn) {
    // Entering an argument box underlines its argument in the sample.
    const int tag = watched->property("Tag").toInt();
    // A widget without the Tag property reads as 0 and drops out; the comparison with the three
    // boxes also rules out a foreign widget that happens to carry such a tag.
    if (tag >= 1 && tag <= 3 &&
        (watched == edArgumentA || watched == edArgumentB || watched == edArgumentC)) {
      CurrentArg = tag;
      DrawSample(CurrentArg);
    }
  } else if (event->type() == QEvent::Wheel && watched == reHelp->viewport()) {
    // One line per notch, away from the user scrolling up.
    const int notches = static_cast<QWheelEvent*>(event)->angleDelta().y() / 120;
    // A notch is 120 units of angle: a delta of 240 gives 2 and scrolls by -2, two lines up.
    // Returning true afterwards keeps the help box from adding its own wheel step.
    if (notches != 0) assistui::ScrollHelpLine(reHelp, -notches);
    return true;
  } else if (event->type() == QEvent::Resize && watched == imSample) {
    // The picture is made to the label's size, so a new size needs a new drawing, with the same
    // argument still underlined.
    DrawSample(CurrentArg);
  }
  return KeyPreviewDialog::eventFilter(watched, event);
}

void FunctionMarkAssistDialog::resizeEvent(QResizeEvent* event) {
  KeyPreviewDialog::resizeEvent(event);
  reHelp->viewport()->update();
}

}  // namespace pm
