/*
 * Collects the print job's choices in a dialog and runs the preview or the printing with them. The
 * widgets themselves hold the state; Options takes a snapshot of them for each job, and the load
 * and save methods copy the lasting part to and from the player's settings. The printer list is
 * read late, with wantedPrinter_ standing in for the choice until then. Set-ups accepted in the
 * printer dialog are kept by printer name and applied to each new print target. Preview and
 * printing share busy_, which admits one job at a time, and draws_, which gives both the same
 * random values.
 */
#include "testrun/worksheet/print/WorksheetPrintWindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include "foundation/platform/Messages.h"

namespace pm {
namespace {

// The range has to be set before the value: a new QSpinBox only goes to 99, so a start value such
// as 400 would be cut to that.
QSpinBox* Spin(QWidget* parent, const char* name, int low, int high, int value, QRect at, const char* hint) {
  auto* s = new QSpinBox(parent);
  s->setObjectName(QString::fromUtf8(name));
  s->setRange(low, high);
  s->setValue(value);
  s->setGeometry(at);
  s->setToolTip(QString::fromUtf8(hint));
  return s;
}

QLabel* Label(QWidget* parent, const char* text, QRect at) {
  auto* l = new QLabel(QString::fromUtf8(text), parent);
  l->setGeometry(at);
  return l;
}

QCheckBox* Check(QWidget* parent, const char* name, const char* text, bool on, QRect at, const char* hint) {
  auto* c = new QCheckBox(QString::fromUtf8(text), parent);
  c->setObjectName(QString::fromUtf8(name));
  c->setChecked(on);
  c->setGeometry(at);
  c->setToolTip(QString::fromUtf8(hint));
  return c;
}

QPushButton* Button(QWidget* parent, const char* name, const char* text, QRect at, const char* hint) {
  auto* b = new QPushButton(QString::fromUtf8(text), parent);
  b->setObjectName(QString::fromUtf8(name));
  b->setGeometry(at);
  b->setToolTip(QString::fromUtf8(hint));
  // Keeps Enter, pressed to finish a number in a spin box, from also pressing a button.
  b->setAutoDefault(false);
  return b;
}

}  // namespace

WorksheetPrintWindow::WorksheetPrintWindow(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("FormPrint"));
  setWindowTitle(QStringLiteral("プリント印刷"));
  setFixedSize(504, 606);
  const char* range1 = "印刷する問題範囲の最初を，問題番号で指定します。";
  const char* range2 = "印刷する問題範囲の最後を，問題番号で指定します。";
  Label(this, "●問題範囲", {16, 10, 200, 20});
  firstQuestionSpin = Spin(this, "ud1", 1, 9999, 1, {32, 34, 80, 26}, range1);
  Label(this, "～", {118, 36, 20, 20});
  lastQuestionSpin = Spin(this, "ud2", 1, 9999, 1, {140, 34, 80, 26}, range2);
  btRangeDefault = Button(this, "bt1", "初期値", {232, 34, 80, 26},
                          "問題範囲を，テストを選択した直後の初期値に戻します。");
  cbRandom = Check(this, "cbRandom", "●順序をランダムにする", false, {16, 68, 220, 22},
                   "印刷する問題の出題順序をランダムに並び替えます。");
  lbRandom = Label(this, "出題数", {240, 70, 60, 20});
  const char* randomHint = "問題の順序をランダムにしたとき，そのうち何問を出題するかを指定します。";
  udRandom = Spin(this, "udRandom", 1, 9999, 1, {300, 66, 80, 26}, randomHint);
  btRandom = Button(this, "btRandom", "範囲すべて", {388, 66, 100, 26},
                    "問題の順序をランダムにしたときの出題数を，問題範囲のすべての問題にします。");

  Label(this, "●印刷部数", {16, 104, 200, 20});
  Label(this, "テスト", {32, 130, 60, 20});
  udTest = Spin(this, "udTest", 0, 999, 0, {92, 126, 70, 26},
                "テストプリント（解答が解答枠になります）の印刷部数を指定します。");
  Label(this, "解答", {182, 130, 40, 20});
  udAns = Spin(this, "udAns", 0, 999, 0, {222, 126, 70, 26}, "解答プリントの印刷部数を指定します。");

  Label(this, "●解答の書式", {16, 164, 120, 20});
  Label(this, "(印刷部数-解答が1以上で有効)", {136, 164, 300, 20});
  cbUnderLine = Check(this, "cbUnderLine", "アンダーラインを付ける", true, {32, 188, 220, 22},
                      "解答を印刷する際，答え部分にアンダーラインを付けます。");
  cbNumbering = Check(this, "cbNumbering", "連番を付ける", true, {260, 188, 200, 22},
                      "解答枠と解答に，番号を付けます。");
  cbExplanation = Check(this, "cbKaisetu", "解説も印刷する", false, {32, 214, 220, 22},
                        "解答を印刷する際，解説もいっしょに印刷します。");

  Label(this, "●レイアウト", {16, 248, 200, 20});
  Label(this, "フォントサイズ", {32, 276, 120, 20});
  udFontSize =
      Spin(this, "udFontSize", 5, 100, 12, {152, 272, 70, 26}, "文字を印刷する際のフォントサイズです。");
  Label(this, "改行幅(％)", {250, 276, 100, 20});
  udLineSpacing = Spin(this, "udKaigyou", 0, 500, 100, {350, 272, 70, 26},
                       "文字を印刷する際の改行幅を，標準の何％にするかを指定します。");
  Label(this, "問題と問題の間隔を空ける", {32, 310, 220, 20});
  udWide = Spin(this, "udWide", 0, 10, 0, {252, 306, 70, 26},
                "問題と問題の間に，すき間を入れます。 0=すき間なし，10=１行分のすき間");
  cbDelRet = Check(this, "cbDelRet", "機能文字{RET}を消去する", false, {32, 340, 300, 22},
                   "本文にある機能文字{RET}を消去します。");

  Label(this, "●画像の縮小", {16, 372, 200, 20});
  const char* resize1 =
      "画像の縮小を，横と縦の長さ(ドット数)で指定します。　（※画像のドット数は，確認モードで画像をクリックすると確認できます。）";
  rbResizeBySize = new QRadioButton(QStringLiteral("画像の横と縦の長さで指定"), this);
  rbResizeBySize->setObjectName(QStringLiteral("rbResize1"));
  rbResizeBySize->setGeometry(32, 394, 210, 22);
  rbResizeBySize->setToolTip(QString::fromUtf8(resize1));
  rbResizeByPercent = new QRadioButton(QStringLiteral("割合(％)で指定"), this);
  rbResizeByPercent->setObjectName(QStringLiteral("rbResize2"));
  rbResizeByPercent->setGeometry(250, 394, 200, 22);
  rbResizeByPercent->setToolTip(QStringLiteral("画像の縮小を，元画像に対する大きさの割合で指定します。"));
  rbResizeBySize->setChecked(true);
  auto* lbA = Label(this, "→ 横:", {44, 420, 50, 20});
  udParamA = Spin(this, "udParamA", 0, 9999, 400, {94, 416, 70, 26}, resize1);
  auto* lbB = Label(this, "ﾄﾞｯﾄ以下，縦:", {168, 420, 110, 20});
  udParamB = Spin(this, "udParamB", 0, 9999, 300, {278, 416, 70, 26}, resize1);
  auto* lbC = Label(this, "ﾄﾞｯﾄ以下にする。", {352, 420, 140, 20});
  // The percentage row lies over the same strip of the window as the size limits, so only one of
  // the two may be visible. Its widgets share a panel and are shown or hidden with it.
  pnResizeByPercent = new QWidget(this);
  pnResizeByPercent->setObjectName(QStringLiteral("pnResize2"));
  pnResizeByPercent->setGeometry(44, 416, 440, 28);
  Label(pnResizeByPercent, "→ すべての画像を", {0, 4, 140, 20});
  udParamC = Spin(pnResizeByPercent, "udParamC", 10, 300, 70, {140, 0, 70, 26},
                  "画像の縮小を，元画像に対する大きさの割合で指定します。");
  Label(pnResizeByPercent, "％の大きさにする。", {214, 4, 200, 20});
  // The three labels are local variables, so the lambda copies their pointers; it is called long
  // after the constructor has returned.
  auto resizeVisibility = [=, this] {
    const bool first = rbResizeBySize->isChecked();
    for (QWidget* w : {static_cast<QWidget*>(udParamA), static_cast<QWidget*>(udParamB),
                       static_cast<QWidget*>(lbA), static_cast<QWidget*>(lbB), static_cast<QWidget*>(lbC)})
      w->setVisible(first);
    pnResizeByPercent->setVisible(!first);
  };
  // Listening to one radio button is enough: the two have the same parent and exclude each other,
  // so choosing either toggles this one.
  connect(rbResizeBySize, &QRadioButton::toggled, this, resizeVisibility);
  resizeVisibility();

  Label(this, "●プリンタ", {16, 458, 200, 20});
  printerCombo = new QComboBox(this);
  printerCombo->setObjectName(QStringLiteral("MyComboBox1"));
  printerCombo->setGeometry(32, 482, 330, 28);
  printerCombo->setToolTip(QStringLiteral("印刷に使用するプリンタを選択します。"));
  btSetUp = Button(this, "btSetUp", "プリンタ設定", {372, 482, 116, 28}, "プリンタの設定をします。");
  btPreview = Button(this, "btPreview", "ﾌﾟﾚﾋﾞｭｰ", {32, 548, 140, 40},
                     "印刷イメージを表示します。　【ｷｰﾎﾞｰﾄﾞ】<Ctrl>");
  btOK = Button(this, "btOK", "印刷", {190, 548, 140, 40}, "印刷を実行します。　【ｷｰﾎﾞｰﾄﾞ】<F4>");
  btCancel = Button(this, "btCancel", "閉じる", {348, 548, 140, 40},
                    "操作を破棄して，このフォームを閉じます。　【ｷｰﾎﾞｰﾄﾞ】<Esc>");

  // Range and random count.
  connect(firstQuestionSpin, &QSpinBox::valueChanged, this, [this](int v) {
    // The two range boxes limit each other: the first question becomes the last box's minimum, and
    // the last question the first box's maximum. Each accepted change also sets the random count
    // back to the whole range, so a smaller count has to be entered after the range.
    if (v <= lastQuestionSpin->value()) {
      lastQuestionSpin->setMinimum(v);
      UpdateRandomMaximum();
      udRandom->setValue(udRandom->maximum());
    }
  });
  connect(lastQuestionSpin, &QSpinBox::valueChanged, this, [this](int v) {
    if (v >= firstQuestionSpin->value()) {
      firstQuestionSpin->setMaximum(v);
      UpdateRandomMaximum();
      udRandom->setValue(udRandom->maximum());
    }
  });
  connect(firstQuestionSpin, &QSpinBox::editingFinished, this, &WorksheetPrintWindow::firstQuestionSpinExit);
  connect(lastQuestionSpin, &QSpinBox::editingFinished, this, &WorksheetPrintWindow::ed2Exit);
  connect(btRangeDefault, &QPushButton::clicked, this, [this] {
    // Lifts the limits the boxes have put on each other before setting the full range. With 100
    // questions this ends at 1 to 100, and the value handlers then tie the boxes together again.
    lastQuestionSpin->setMinimum(1);
    firstQuestionSpin->setMaximum(lastQuestionSpin->maximum());
    firstQuestionSpin->setValue(1);
    lastQuestionSpin->setValue(lastQuestionSpin->maximum());
  });
  connect(btRandom, &QPushButton::clicked, this, [this] { udRandom->setValue(udRandom->maximum()); });
  auto randomEnabled = [this] {
    for (QWidget* w :
         {static_cast<QWidget*>(lbRandom), static_cast<QWidget*>(udRandom), static_cast<QWidget*>(btRandom)})
      w->setEnabled(cbRandom->isChecked());
  };
  connect(cbRandom, &QCheckBox::toggled, this, randomEnabled);
  randomEnabled();
  // Disabling leaves the check marks as they are, so they are still there when answer copies are
  // asked for again. Numbering stays enabled because it also applies to the frames of the test
  // sheet.
  auto answerFormat = [this] {
    cbUnderLine->setEnabled(udAns->value() > 0);
    cbExplanation->setEnabled(cbUnderLine->isEnabled());
  };
  connect(udAns, &QSpinBox::valueChanged, this, answerFormat);
  answerFormat();
  connect(btPreview, &QPushButton::clicked, this, &WorksheetPrintWindow::btPreviewClick);
  connect(btOK, &QPushButton::clicked, this, &WorksheetPrintWindow::btOKClick);
  connect(btCancel, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
  connect(btSetUp, &QPushButton::clicked, this, &WorksheetPrintWindow::btSetUpClick);
}

void WorksheetPrintWindow::btSetUpClick() {
  // The print dialog of the printer chosen in the list; the list is read
  // again afterwards.
  const QString name = ChosenPrinter();
  QtPrintTarget target(name);
  // Starts the dialog from what was accepted earlier for this printer. The lookup creates an empty
  // set-up the first time, which stays in place if the dialog is cancelled.
  target.ApplySetup(setups_[name]);
  // printDialog, when set, takes the place of Qt's own dialog.
  const bool accepted = printDialog ? printDialog(target) : target.RunSetupDialog(this);
  // The paper and resolution chosen there hold for the preview and the
  // printing on that printer until the window closes.
  if (accepted) {
    setups_[name] = target.Setup();
    RefreshPrinters();
  }
}

// Uses find because the method is const and must not add entries; a printer never set up gets a
// default PrinterSetup.
PrinterSetup WorksheetPrintWindow::SetupOf(const QString& printerName) const {
  const auto found = setups_.find(printerName);
  return found == setups_.end() ? PrinterSetup{} : found->second;
}

// Fits both range boxes to the test and selects all its questions. A count of 0 or less is treated
// as 1, which leaves both boxes and the random count at 1.
void WorksheetPrintWindow::SetQuestionCount(int n) {
  const int most = std::max(1, n);
  lastQuestionSpin->setMinimum(1);
  firstQuestionSpin->setMaximum(most);
  lastQuestionSpin->setMaximum(most);
  firstQuestionSpin->setValue(1);
  lastQuestionSpin->setValue(most);
  // Needed when both boxes already held these values: Qt then sends no valueChanged, and a smaller
  // random count would remain from before.
  UpdateRandomMaximum();
  udRandom->setValue(udRandom->maximum());
}

void WorksheetPrintWindow::firstQuestionSpinExit() {
  // A first question above the last puts the first box's maximum back.
  if (firstQuestionSpin->value() > lastQuestionSpin->value())
    firstQuestionSpin->setValue(firstQuestionSpin->maximum());
  UpdateRandomMaximum();
}

// An end before the start falls back to the last box's minimum, which the first box's handler
// raises to the first question.
void WorksheetPrintWindow::ed2Exit() {
  if (lastQuestionSpin->value() < firstQuestionSpin->value())
    lastQuestionSpin->setValue(lastQuestionSpin->minimum());
  UpdateRandomMaximum();
}

void WorksheetPrintWindow::UpdateRandomMaximum() {
  // While the range is reversed the old maximum is kept, since the count would come out as 0 or
  // less.
  if (lastQuestionSpin->value() < firstQuestionSpin->value()) return;
  // Both ends count, so questions 5 to 20 allow 16. Lowering the maximum also pulls down a random
  // count above it.
  udRandom->setMaximum(lastQuestionSpin->value() - firstQuestionSpin->value() + 1);
}

// Rereads the printers without losing the choice. The name must be taken before clear() empties
// the box; on the first reading there is no choice in the box yet, so the name left by
// LoadPrintSettings is used.
void WorksheetPrintWindow::RefreshPrinters() {
  const QString current = printersRead_ ? printerCombo->currentText() : wantedPrinter_;
  printersRead_ = true;
  printerCombo->clear();
  for (const QString& name : PrinterNames()) printerCombo->addItem(name);
  ChoosePrinter(current);
}

void WorksheetPrintWindow::ChoosePrinter(const QString& name) {
  // A printer that is gone (or none named) gives way to the default printer.
  const int at = printerCombo->findText(name);
  // If the default printer is not in the list either, findText gives -1 and max turns that into
  // the first entry.
  printerCombo->setCurrentIndex(at >= 0 ? at : std::max(0, printerCombo->findText(DefaultPrinterName())));
}

// Reads the printer list if that has not happened yet, so callers get a real choice and not the
// text of an unfilled box.
QString WorksheetPrintWindow::ChosenPrinter() {
  if (!printersRead_) RefreshPrinters();
  return printerCombo->currentText();
}

void WorksheetPrintWindow::LoadPrintSettings(const std::string& name) {
  if (!mayPrint) return;
  // The pm:: prefix is required: inside the class the plain name means this method, which hides
  // the free function.
  const PrintSettings s = pm::LoadPrintSettings(settingsFile, name, true);
  udTest->setValue(s.testCopies);
  udAns->setValue(s.answerCopies);
  cbUnderLine->setChecked(s.underline);
  cbExplanation->setChecked(s.explanations);
  udFontSize->setValue(s.fontSize);
  udLineSpacing->setValue(s.lineSpacing);
  udWide->setValue(s.gap);
  cbDelRet->setChecked(s.deleteReturns);
  // Both buttons have to be set. Qt ignores unchecking the checked button of an exclusive pair, so
  // for a percentage setting it is the second call that makes the switch.
  rbResizeBySize->setChecked(s.resizeByLimits);
  rbResizeByPercent->setChecked(!s.resizeByLimits);
  udParamA->setValue(s.maxWidth);
  udParamB->setValue(s.maxHeight);
  udParamC->setValue(s.percent);
  cbNumbering->setChecked(s.numbering);
  // The window's making loads the blank player's settings: until the list
  // is first read (which loads the print device), the player's printer
  // waits for it, where a gone printer gives way to the default one too.
  const QString printer = QString::fromStdString(s.printer);
  if (!printersRead_) {
    wantedPrinter_ = printer;
    return;
  }
  // The refresh keeps the previous player's printer selected, so the loaded one has to be chosen
  // after it.
  RefreshPrinters();
  ChoosePrinter(printer);
}

// The question range and the random order are not part of PrintSettings, so they are not carried
// over to the player's next session.
void WorksheetPrintWindow::SavePrintSettings(const std::string& name) {
  if (!mayPrint) return;
  PrintSettings s;
  s.testCopies = udTest->value();
  s.answerCopies = udAns->value();
  s.underline = cbUnderLine->isChecked();
  s.explanations = cbExplanation->isChecked();
  s.fontSize = udFontSize->value();
  s.lineSpacing = udLineSpacing->value();
  s.gap = udWide->value();
  s.deleteReturns = cbDelRet->isChecked();
  s.resizeByLimits = rbResizeBySize->isChecked();
  s.maxWidth = udParamA->value();
  s.maxHeight = udParamB->value();
  s.percent = udParamC->value();
  s.numbering = cbNumbering->isChecked();
  // ChosenPrinter may load the list first, which turns a waiting printer name into one that is
  // really listed.
  s.printer = ChosenPrinter().toStdString();
  pm::SavePrintSettings(settingsFile, name, s, true);
}

// Check boxes are read by their marks even while disabled, so underline and explanations can be on
// in a job without answer copies.
PrintOptions WorksheetPrintWindow::Options() const {
  PrintOptions o;
  o.first = firstQuestionSpin->value();
  o.last = lastQuestionSpin->value();
  o.randomOrder = cbRandom->isChecked();
  o.randomCount = udRandom->value();
  o.testCopies = udTest->value();
  o.answerCopies = udAns->value();
  o.underline = cbUnderLine->isChecked();
  o.numbering = cbNumbering->isChecked();
  o.explanations = cbExplanation->isChecked();
  o.fontSize = udFontSize->value();
  o.lineSpacing = udLineSpacing->value();
  o.gap = udWide->value();
  o.deleteReturns = cbDelRet->isChecked();
  o.resizeByLimits = rbResizeBySize->isChecked();
  o.maxWidth = udParamA->value();
  o.maxHeight = udParamB->value();
  o.percent = udParamC->value();
  return o;
}

// One sheet with at least one copy is enough. The preview asks for this too, not just the
// printing.
bool WorksheetPrintWindow::CopiesGiven() {
  if (udTest->value() < 1 && udAns->value() < 1) {
    ShowNotice("印刷部数を指定して下さい。");
    return false;
  }
  return true;
}

void WorksheetPrintWindow::btPreviewClick() {
  if (!CopiesGiven()) return;
  // preview.exec() runs its own event loop, so a further request can arrive while the first is
  // still in progress.
  if (busy_) {
    ShowNotice("すでにプレビュー中，または，印刷中です。");
    return;
  }
  if (!context) return;
  // Checked before busy_ is set and before a printer is opened, so a refusal has nothing to undo.
  if (PrintRangeRefused(Options())) return;
  busy_ = true;
  const QString printer = ChosenPrinter();
  QtPrintTarget target(printer);
  // The set-up must be applied before Page() is asked, because the pages are made for the page it
  // reports.
  target.ApplySetup(SetupOf(printer));
  // The draws go in here and again in btOKClick, so a print that follows with the same text and
  // range repeats the order and values seen in the preview.
  if (!MakePrintPages(Options(), target.Page(), source, *context, pages_, items_, nullptr, &draws_).refused) {
    PrintPreviewWindow preview(pages_, items_, this);
    if (previewShown)
      previewShown(preview);
    else
      preview.exec();
  }
  // The preview empties these when it closes, but a refused job or a previewShown that leaves the
  // window open would otherwise keep them in memory.
  pages_.Clear();
  items_.clear();
  busy_ = false;
}

void WorksheetPrintWindow::btOKClick() {
  if (!CopiesGiven()) return;
  if (busy_) {
    ShowNotice("すでに印刷中，または，プレビュー中です。");
    return;
  }
  if (!context) return;
  // A range beyond what one job prints is refused before the file is asked.
  if (PrintRangeRefused(Options())) return;
  const QString printer = ChosenPrinter();
  QString pdf;
  if (printer == QString::fromUtf8(kPdfPrinterName)) {
    pdf = pdfFileName ? QString::fromStdString(pdfFileName()) : QString();
    // No file name, or no way to ask for one, ends the job before busy_ is set, so the next
    // attempt is not turned away.
    if (pdf.isEmpty()) return;
  }
  busy_ = true;
  QtPrintTarget target(printer, pdf);
  target.ApplySetup(SetupOf(printer));
  PrintTest(Options(), target, source, *context, &draws_);
  // Settings are stored by printing alone; neither a preview nor closing the window saves them.
  // Without currentPlayerName they go under the fixed name given here.
  SavePrintSettings(currentPlayerName ? currentPlayerName() : std::string("プレイヤー選択"));
  busy_ = false;
}

void WorksheetPrintWindow::showEvent(QShowEvent* event) {
  busy_ = false;
  // Clears the mark left by the last closing; otherwise keyPressEvent would go on dropping typed
  // characters in the reopened window.
  resultSet_ = false;
  // Each opening of the window draws its random values afresh.
  draws_.Clear();
  RefreshPrinters();  // no change notice exists: the list is read at every showing
  QDialog::showEvent(event);
}

void WorksheetPrintWindow::done(int result) {
  // Set before QDialog::done so that characters arriving while the window is being hidden are
  // already dropped.
  resultSet_ = true;
  QDialog::done(result);
}

// The main window's handler sees the key first, and the dialog still gets its normal handling
// afterwards.
void WorksheetPrintWindow::keyReleaseEvent(QKeyEvent* event) {
  if (MainKeyUp) MainKeyUp(event);
  QDialog::keyReleaseEvent(event);
}

void WorksheetPrintWindow::keyPressEvent(QKeyEvent* event) {
  // Once closed, a typed character that still arrives goes nowhere.
  if (resultSet_ && !event->text().isEmpty()) return;
  switch (event->key()) {
    case Qt::Key_F1:
      if (ShowHelp) ShowHelp();
      return;
    // Ctrl acts as soon as it is pressed, without a second key, so combinations with Ctrl that
    // reach the dialog start a preview too.
    case Qt::Key_Control:
      btPreviewClick();
      return;
    case Qt::Key_Escape:
      done(QDialog::Rejected);
      return;
    // F4 prints here, whereas in the preview window the same key closes the window.
    case Qt::Key_F4:
      btOKClick();
      return;
    default:
      QDialog::keyPressEvent(event);
  }
}

}  // namespace pm
