/*
 * Builds the settings dialog and carries its values between two public fields and the controls.
 * FormShow spreads WidthConvBits over the check boxes and puts NoConvertChars in the memo;
 * StoreSettings gathers both again just before OK or a run button closes the dialog. Until then
 * edits live in the controls alone, so cancelling leaves the caller's values as they were. The
 * handlers also set run_, which tells the caller what to run afterwards; no text is converted
 * here.
 */
#include "editor/widthconv/WidthConversionDialog.h"

#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

namespace pm {

namespace {

// The rectangle is relative to the parent: cbAlpha at (14, 24) in the group box at (12, 8) stands
// at (26, 32) in the dialog. The parent owns the box and deletes it. The object name can differ
// from the member, as cbSuuji does for cbDigits.
QCheckBox* Box(QWidget* parent, const char* name, const char* caption, const QRect& at, const char* hint) {
  auto* box = new QCheckBox(QString::fromUtf8(caption), parent);
  box->setObjectName(QString::fromUtf8(name));
  box->setGeometry(at);
  if (hint) box->setToolTip(QString::fromUtf8(hint));
  return box;
}

}  // namespace

WidthConversionDialog::WidthConversionDialog(QWidget* owner) : KeyPreviewDialog(owner) {
  setObjectName(QStringLiteral("FormHanZenSettei"));
  setWindowTitle(QStringLiteral("全角・半角変換の設定"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                 Qt::MSWindowsFixedSizeDialogHint);
  setToolTip(QStringLiteral(
      "※解答カッコ，計算カッコ，機能カッコ，機能カッコ内の語句は，このフォームでは変換しません。置換操作で対応して下さい。"));
  QFont font(QStringLiteral("ＭＳ ゴシック"));
  font.setPixelSize(14);
  setFont(font);

  auto* kinds = new QGroupBox(QStringLiteral("変換する文字"), this);
  kinds->setObjectName(QStringLiteral("gbKinds"));
  kinds->setGeometry(12, 8, 436, 58);
  cbAlpha = Box(kinds, "cbAlpha", "英字", {14, 24, 90, 24}, "A～Z，a～z のアルファベットを変換します。");
  cbDigits = Box(kinds, "cbSuuji", "数字", {114, 24, 90, 24}, "0～9 の数字を変換します。");
  cbSymbol = Box(kinds, "cbSymbol", "記号", {214, 24, 90, 24}, "記号を変換します。");
  cbKana = Box(kinds, "cbKana", "カタカナ", {314, 24, 110, 24}, "カタカナを変換します。");

  cbAll = Box(
      this, "cbAll", "文字列を範囲選択している場合，", {20, 76, 420, 22},
      "文字列が範囲選択されている場合，本文中に同じ文字列があれば，すべて同じように変換します。 ※通常は，範囲選択した文字列だけが変換されます。");
  // Carries on the caption of cbAll on a second row; as a plain label it does not toggle the box
  // when clicked.
  auto* allLabel = new QLabel(QStringLiteral("本文中の同じ文字列をすべて変換する"), this);
  allLabel->setObjectName(QStringLiteral("lbAll"));
  allLabel->setGeometry(44, 98, 396, 20);
  cbInAnswerBrackets = Box(this, "cbKaitou", "解答カッコ内の文字も変換する", {20, 124, 420, 22},
                           "解答カッコ（半角）の中に記述された語句を変換するかしないか選択できます。");
  cbInCalcBrackets = Box(this, "cbKakko", "計算カッコ内の文字も変換する", {20, 150, 420, 22},
                         "計算カッコ（半角）の中に記述された語句を変換するかしないか選択できます。");
  cbNoChange = Box(this, "cbNoChange", "下記の文字は変換しない", {20, 176, 300, 22},
                   "下に入力した変換禁止文字を有効にします。");
  memoNoChange = new QPlainTextEdit(this);
  memoNoChange->setObjectName(QStringLiteral("memoNoChange"));
  memoNoChange->setGeometry(20, 202, 340, 52);
  memoNoChange->setToolTip(
      QStringLiteral("ここに入力した文字は変換禁止になります。全角と半角は区別されます。"));
  // Tab moves to the next control instead of typing a tab among the characters to keep.
  memoNoChange->setTabChangesFocus(true);
  btNoChange =
      DialogButton(this, "btNoChange", "初期値", {370, 202, 78, 28}, "初期値には，記号が登録されています。");

  // The yellow note without a border.
  lbNote = new QLabel(this);
  lbNote->setObjectName(QStringLiteral("lbNote"));
  lbNote->setText(QStringLiteral(
      "解答カッコ，計算カッコ，機能カッコそのものや，\n機能カッコ内の語句については，このフォームでは\n"
      "変換できないので，文字の置換操作で対応して下さい。"));
  lbNote->setFrameShape(QFrame::NoFrame);
  // Without this the label would not paint the yellow set in its palette.
  lbNote->setAutoFillBackground(true);
  QPalette yellow = lbNote->palette();
  yellow.setColor(QPalette::Window, QColor(0xFF, 0xFF, 0x80));
  yellow.setColor(QPalette::WindowText, Qt::black);
  lbNote->setPalette(yellow);
  lbNote->setMargin(6);
  lbNote->setGeometry(12, 264, 436, 64);

  btToHalfWidth = DialogButton(this, "btZenToHan", "設定して，全角→半角変換を実行する", {12, 338, 436, 30},
                               "設定を確定してフォームを閉じた後，全角→半角変換を実行します。");
  btToFullWidth = DialogButton(this, "btHanToZen", "設定して，半角→全角変換を実行する", {12, 374, 436, 30},
                               "設定を確定してフォームを閉じた後，半角→全角変換を実行します。");
  btOK = DialogButton(this, "btOK", "設定OK", {232, 416, 104, 32},
                      "設定を確定して，このフォームを閉じます。　【ｷｰﾎﾞｰﾄﾞ】<F4>, <Enter>");
  btCancel = DialogButton(this, "btCancel", "ｷｬﾝｾﾙ", {344, 416, 104, 32},
                          "設定を破棄して，このフォームを閉じます。　【ｷｰﾎﾞｰﾄﾞ】<Esc>");

  connect(btOK, &QPushButton::clicked, this, &WidthConversionDialog::btOKClick);
  connect(btToHalfWidth, &QPushButton::clicked, this, &WidthConversionDialog::btToHalfWidthClick);
  connect(btToFullWidth, &QPushButton::clicked, this, &WidthConversionDialog::btToFullWidthClick);
  connect(btCancel, &QPushButton::clicked, this, &WidthConversionDialog::btCancelClick);
  connect(btNoChange, &QPushButton::clicked, this, &WidthConversionDialog::btNoChangeClick);

  PreviewKeysOfChildren();
  setFixedSize(460, 460);
}

// Resetting run_ here lets a close by the title bar, which passes through none of the button
// handlers, report no conversion. Each box tests its own bit: kAlpha | kKana ticks cbAlpha and
// cbKana and clears the other six.
void WidthConversionDialog::FormShow() {
  run_ = Run::None;
  const std::uint8_t b = WidthConvBits;
  cbAlpha->setChecked(b & widthbits::kAlpha);
  cbDigits->setChecked(b & widthbits::kDigits);
  cbSymbol->setChecked(b & widthbits::kSymbols);
  cbKana->setChecked(b & widthbits::kKana);
  cbAll->setChecked(b & widthbits::kAllCopies);
  cbInAnswerBrackets->setChecked(b & widthbits::kInAnswers);
  cbInCalcBrackets->setChecked(b & widthbits::kInCalc);
  cbNoChange->setChecked(b & widthbits::kKeepChars);
  memoNoChange->setPlainText(QString::fromStdString(NoConvertChars));
}

// The byte is built up from zero, so a bit without a box here would be lost. The memo's text is
// stored even when cbNoChange is off, which keeps the list while kKeepChars is clear.
void WidthConversionDialog::StoreSettings() {
  WidthConvBits = static_cast<std::uint8_t>(
      (cbAlpha->isChecked() ? widthbits::kAlpha : 0) | (cbDigits->isChecked() ? widthbits::kDigits : 0) |
      (cbSymbol->isChecked() ? widthbits::kSymbols : 0) | (cbKana->isChecked() ? widthbits::kKana : 0) |
      (cbAll->isChecked() ? widthbits::kAllCopies : 0) |
      (cbInAnswerBrackets->isChecked() ? widthbits::kInAnswers : 0) |
      (cbInCalcBrackets->isChecked() ? widthbits::kInCalc : 0) |
      (cbNoChange->isChecked() ? widthbits::kKeepChars : 0));
  NoConvertChars = memoNoChange->toPlainText().toStdString();
}

void WidthConversionDialog::btOKClick() {
  StoreSettings();
  run_ = Run::None;
  done(kModalOk);
}

// Closes with the same result as OK, so the caller needs Conversion() to tell the two apart.
void WidthConversionDialog::btToHalfWidthClick() {
  StoreSettings();
  run_ = Run::ToHalf;
  done(kModalOk);
}

void WidthConversionDialog::btToFullWidthClick() {
  StoreSettings();
  run_ = Run::ToFull;
  done(kModalYes);
}

void WidthConversionDialog::btCancelClick() {
  run_ = Run::None;
  done(kModalCancel);
}

// Changes the memo alone: NoConvertChars follows when a storing button is pressed, and cbNoChange
// keeps its state.
void WidthConversionDialog::btNoChangeClick() {
  memoNoChange->setPlainText(QString::fromUtf8(kDefaultNoConvertChars));
}

bool WidthConversionDialog::FormKey(QKeyEvent* event, QObject* target) {
  switch (event->key()) {
    case Qt::Key_Escape:
      btCancelClick();
      return true;
    case Qt::Key_F4:
      // Alt+F4 is the system's close command and must not store the settings as plain F4 does.
      if (event->modifiers() & Qt::AltModifier) return false;
      btOKClick();
      return true;
    // The memo is a scroll area, so its keys can be aimed at it or at its viewport. With any other
    // target Enter is reported as not handled.
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // Enter in the memo confirms instead of starting a line.
      if (target != memoNoChange && target != memoNoChange->viewport()) return false;
      btOKClick();
      return true;
    default:
      return false;
  }
}

}  // namespace pm
