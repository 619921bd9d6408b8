/*
 * Takes a word with an upper and a lower reading, and fills in the upper one from what the user
 * typed before the kana-to-kanji conversion. The caller sets the boxes, the path and the flags,
 * calls Execute and reads the boxes back after kModalOk; writing the mark is the caller's part.
 * KanaEdit watches the input method and hands the kana to WordReadingTyped. The word and the
 * reading are compared with the furigana file on showing and after the file buttons, and the
 * result appears as a coloured symbol. The window has no frame, so its own mouse handlers move and
 * cancel it.
 */
#include "editor/marks/FuriganaInputDialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSizeGrip>

#include "editor/marks/FuriganaCommands.h"
#include "editor/marks/FuriganaFile.h"
#include "editor/marks/FuriganaFileCheckWindow.h"
#include "foundation/platform/Messages.h"
#include "foundation/text/JapaneseText.h"

namespace pm {

namespace {

constexpr int kDesignWidth = 470;
constexpr int kDesignHeight = 118;

bool IsKana(char16_t c) {
  // The katakana range stops at 30FA and 30FC is tested by itself, which leaves out the middle dot
  // ・ (30FB) between them. The last range is the half-width kana.
  return (c >= 0x3041 && c <= 0x3096) || (c >= 0x309B && c <= 0x309E) || (c >= 0x30A1 && c <= 0x30FA) ||
         c == 0x30FC || (c >= 0xFF66 && c <= 0xFF9F);
}

QPushButton* Button(QWidget* parent, const char* name, const QString& caption, const char* hint) {
  auto* b = new QPushButton(caption, parent);
  b->setObjectName(QString::fromUtf8(name));
  // Without this a button could take Enter as the dialog's default; FormKey decides what Enter
  // does. Focus comes by Tab only, so a click leaves the caret in the text box.
  b->setAutoDefault(false);
  b->setFocusPolicy(Qt::TabFocus);
  if (hint) b->setToolTip(QString::fromUtf8(hint));
  return b;
}

// Must be the same text that FindFuriganaEntry compares with, since the marker is passed on simply
// as the content of the reading box.
const QString kStop = QStringLiteral("\"\"");

}  // namespace

bool IsKanaOnly(const QString& text) {
  // An empty composition is not kana, so the events that end one cannot overwrite the remembered
  // reading.
  if (text.isEmpty()) return false;
  for (QChar c : text)
    if (!IsKana(c.unicode())) return false;
  return true;
}

// --- KanaEdit ---------------------------------------------------------------------

KanaEdit::KanaEdit(QWidget* parent) : QLineEdit(parent) {}

void KanaEdit::inputMethodEvent(QInputMethodEvent* event) {
  // The reading is what the composition held before the conversion: the
  // last composition made of kana only.
  const QString preedit = event->preeditString();
  // Typing か, かん, かんじ leaves かんじ here. The converted 漢字 is not kana and leaves it alone, so the
  // commit of 漢字 reports かんじ.
  if (IsKanaOnly(preedit)) lastKana_ = preedit;
  if (!event->commitString().isEmpty()) {
    const QString kana = lastKana_;
    // Cleared before the call, so one composition's reading cannot be reported again for the next
    // commit.
    lastKana_.clear();
    if (!kana.isEmpty() && OnFurigana) OnFurigana(this, kana);
  } else if (preedit.isEmpty()) {
    lastKana_.clear();  // the composition was cancelled
  }
  // The base class runs last, so during OnFurigana the box does not hold the committed text yet.
  QLineEdit::inputMethodEvent(event);
}

// --- FuriganaInputDialog ------------------------------------------------------------------

FuriganaInputDialog::FuriganaInputDialog(QWidget* owner) : KeyPreviewDialog(owner) {
  setObjectName(QStringLiteral("FormInputFuri"));
  setWindowTitle(QStringLiteral("ふりがなアシスト"));
  // Without a frame there is no title bar to drag or border to pull; the mouse handlers and the
  // size grip take over.
  setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
  QFont font(QStringLiteral("ＭＳ ゴシック"));
  font.setPixelSize(13);
  setFont(font);
  setMinimumWidth(kDesignWidth);
  // Equal minimum and maximum heights fix the height, while the width has only a lower limit and
  // can grow.
  setMinimumHeight(kDesignHeight);
  setMaximumHeight(kDesignHeight);
  resize(kDesignWidth, kDesignHeight);
  setToolTip(
      QStringLiteral("ふりがなアシストフォームの位置や大きさは，マウスドラッグで変えることができます。"));

  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(8, 8, 8, 8);
  grid->setHorizontalSpacing(6);
  grid->setVerticalSpacing(5);
  lbWord = new QLabel(QStringLiteral("語句"), this);
  lbWord->setObjectName(QStringLiteral("lbWord"));
  lbExample = new QLabel(QStringLiteral("ふりがな"), this);
  lbExample->setObjectName(QStringLiteral("lbExample"));
  lbLower = new QLabel(QStringLiteral("下ふりがな"), this);
  lbLower->setObjectName(QStringLiteral("lbLower"));
  edWord = new KanaEdit(this);
  edWord->setObjectName(QStringLiteral("EditKana1"));
  edWord->setToolTip(QStringLiteral("語句 … ふりがなをつける語句を入力します。"));
  edReading = new QLineEdit(this);
  edReading->setObjectName(QStringLiteral("Edit1"));
  edReading->setToolTip(QStringLiteral("ふりがな … ふりがなを入力します。"));
  edLowerReading = new QLineEdit(this);
  edLowerReading->setObjectName(QStringLiteral("Edit2"));
  edLowerReading->setToolTip(QStringLiteral("下ふりがな … 語句の下につけるふりがなを入力します。"));
  cbTakeConversion = new QCheckBox(QStringLiteral("日本語変換反映"), this);
  cbTakeConversion->setObjectName(QStringLiteral("cb1"));
  cbTakeConversion->setChecked(true);
  cbTakeConversion->setFocusPolicy(Qt::TabFocus);
  cbTakeConversion->setToolTip(QStringLiteral(
      "日本語変換反映 … 日本語変換して語句を入力したとき，変換前の文字列をふりがなにします。"));
  bbStopFile = Button(
      this, "bbStopFile", kStop,
      "ふりがなファイル読み込み禁止 … ふりがなをふりがなファイルから読み込まないようにします。　【ｷｰﾎﾞｰﾄﾞ】<F7>");
  bbLookUpSymbol = Button(
      this, "bbFuriMes", QStringLiteral("○"),
      "ふりがなファイル確認（表示なし） … 記号の意味：　●：語句はふりがなファイルに登録されている。▲：語句は登録されているが，ふりがながちがう。×：語句もふりがなも登録されていない。　【ｷｰﾎﾞｰﾄﾞ】<F6>");
  bbShowFuriganaFile = Button(
      this, "bbCheckFuriFile", QStringLiteral("ふりがなファイル表示"),
      "ふりがなファイル確認 … 語句がふりがなファイルに登録されているかを確認して表示します。　【ｷｰﾎﾞｰﾄﾞ】<F5>");
  for (QPushButton* b : {bbStopFile, bbLookUpSymbol}) b->setFixedSize(30, 24);
  QFont symbol = bbLookUpSymbol->font();
  symbol.setBold(true);
  bbLookUpSymbol->setFont(symbol);
  bbShowFuriganaFile->setFixedHeight(24);
  btOK = Button(this, "btOK", QStringLiteral("OK"),
                "設定を確定して，このフォームを閉じます。　【ｷｰﾎﾞｰﾄﾞ】<F4>, 入力後<Enter>");
  btCancel = Button(this, "btCancel", QStringLiteral("ｷｬﾝｾﾙ"),
                    "設定を破棄して，このフォームを閉じます。　【ﾏｳｽ】フォームを右クリック 【ｷｰﾎﾞｰﾄﾞ】<Esc>");
  for (QPushButton* b : {btOK, btCancel}) b->setFixedSize(72, 24);

  grid->addWidget(lbWord, 0, 0);
  grid->addWidget(edWord, 0, 1);
  grid->addWidget(cbTakeConversion, 0, 2);
  grid->addWidget(lbExample, 1, 0);
  grid->addWidget(edReading, 1, 1);
  auto* fileRow = new QHBoxLayout;
  fileRow->setSpacing(3);
  fileRow->addWidget(bbStopFile);
  fileRow->addWidget(bbLookUpSymbol);
  fileRow->addWidget(bbShowFuriganaFile, 1);
  grid->addLayout(fileRow, 1, 2);
  grid->addWidget(lbLower, 2, 0);
  grid->addWidget(edLowerReading, 2, 1);
  auto* okRow = new QHBoxLayout;
  okRow->setSpacing(4);
  okRow->addStretch(1);
  okRow->addWidget(btOK);
  okRow->addWidget(btCancel);
  grid->addLayout(okRow, 2, 2);
  // Only the column with the text boxes takes up extra width.
  grid->setColumnStretch(1, 1);
  // The width changes at the grip; the height stays.
  auto* grip = new QSizeGrip(this);
  grid->addWidget(grip, 2, 3, Qt::AlignBottom | Qt::AlignRight);

  connect(btOK, &QPushButton::clicked, this, [this] { btOKClick(); });
  connect(btCancel, &QPushButton::clicked, this, [this] { done(kModalCancel); });
  connect(bbStopFile, &QPushButton::clicked, this, [this] { bbStopFileClick(); });
  connect(bbLookUpSymbol, &QPushButton::clicked, this, [this] { bbLookUpSymbolClick(); });
  connect(bbShowFuriganaFile, &QPushButton::clicked, this, [this] { bbShowFuriganaFileClick(); });
  edWord->OnFurigana = [this](KanaEdit*, const QString& kana) { WordReadingTyped(kana); };
  // Lets eventFilter catch a right click on the check box, which then cancels like one on the form
  // itself.
  cbTakeConversion->installEventFilter(this);
  PreviewKeysOfChildren();
}

int FuriganaInputDialog::Execute() { return exec(); }

void FuriganaInputDialog::FormShow() {
  lbExample->setText(Hiragana ? QStringLiteral("ふりがな") : QStringLiteral("フリガナ"));
  bbShowFuriganaFile->setEnabled(CanEdit);
  // The dialog is reused, so the toggle of bbStopFile is put back to its first state here.
  // Otherwise a run closed while the marker was on would start with the arrow and the previous
  // word's saved reading.
  SavedReading = edReading->text();
  bbStopFile->setText(kStop);
  StopFileTag = 0;
  // The symbol is worked out from the word and reading the caller has just set, so both must be
  // filled in before Execute.
  bbLookUpSymbolClick();
  (edWord->text().isEmpty() ? static_cast<QLineEdit*>(edWord) : edReading)->setFocus();
}

void FuriganaInputDialog::WordReadingTyped(const QString& kana) {
  if (!cbTakeConversion->isChecked()) return;
  QString reading = QString::fromStdString(FullWidthOf(kana.toStdString()));
  // With Hiragana set, a composition in katakana such as カンジ ends up as かんじ.
  if (Hiragana) reading = KatakanaToHiragana(reading);
  // The kana is appended, because a word may be committed in pieces: 漢字 and then 変換 collect
  // かんじへんかん.
  edReading->setText(edReading->text() + reading);
}

void FuriganaInputDialog::btOKClick() {
  const QString word = edWord->text().trimmed();
  if (word.isEmpty()) {
    ShowNotice("語句を入力して下さい。");
    edWord->setFocus();
    return;
  }
  // The trimmed texts are put back so that the boxes hold what was accepted. Nothing is registered
  // here; RunFuriganaAssist does that after the dialog has closed.
  edWord->setText(word);
  edReading->setText(edReading->text().trimmed());
  done(kModalOk);
}

void FuriganaInputDialog::bbStopFileClick() {
  // A two-state toggle: the first press saves the reading and puts the marker in its place, the
  // second brings the saved one back. With かんじ in the box, it shows "" and then かんじ again;
  // anything typed in between is dropped.
  if (StopFileTag == 0) {
    SavedReading = edReading->text();
    edReading->setText(kStop);
    bbStopFile->setText(QStringLiteral("←"));
    StopFileTag = 1;
  } else {
    edReading->setText(SavedReading);
    bbStopFile->setText(kStop);
    StopFileTag = 0;
  }
  // The marker changes which state applies, so the symbol has to be worked out again.
  bbLookUpSymbolClick();
}

void FuriganaInputDialog::bbLookUpSymbolClick() {
  // Trimmed as on OK, so the symbol shows the state of what would be accepted. It changes only
  // when this runs, not with each key typed.
  const FuriganaLookup r = FindFuriganaEntry(FuriganaPath, edWord->text().trimmed().toStdString(),
                                             edReading->text().trimmed().toStdString());
  SymbolState = r.state;
  bbLookUpSymbol->setText(QString::fromStdString(r.symbol));
  QPalette p = bbLookUpSymbol->palette();
  p.setColor(QPalette::ButtonText, r.red ? QColor(Qt::red) : QColor(0, 128, 0));
  bbLookUpSymbol->setPalette(p);
}

void FuriganaInputDialog::bbShowFuriganaFileClick() {
  const std::string word = edWord->text().trimmed().toStdString();
  if (word.empty()) {
    ShowNotice("語句を入力して下さい。");
    edWord->setFocus();
    return;
  }
  const FuriganaLookup r = FindFuriganaEntry(FuriganaPath, word, edReading->text().trimmed().toStdString());
  // Without a check window nothing is shown, and only the symbol is refreshed below.
  if (CheckWindow) {
    CheckWindow->Fill(FuriganaPath, word, r);
    CheckWindow->CanEdit = CanEdit;
    if (CheckWindow->Execute() == kModalOk) {
      edReading->setText(QString::fromStdString(CheckWindow->RegisteredReading));
      // The new reading is stored at once, so it stays in the file even if the assist itself is
      // cancelled afterwards.
      if (AddFuriganaEntry(FuriganaPath, word, CheckWindow->RegisteredReading) == FuriganaAdd::Failed)
        ShowNotice("ふりがなを変更できませんでした。");
    }
  }
  // Both the file and the reading box may have changed, so the old symbol could be out of date.
  bbLookUpSymbolClick();
}

bool FuriganaInputDialog::FormKey(QKeyEvent* event, QObject* target) {
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // Enter confirms only from the text boxes or the form itself. On a button or the check box
      // the key is left to that control, so Enter on the cancel button does not act as OK.
      if (target != edWord && target != edReading && target != edLowerReading && target != this) return false;
      btOKClick();
      return true;
    case Qt::Key_F4:
      btOKClick();
      return true;
    case Qt::Key_Escape:
      done(kModalCancel);
      return true;
    case Qt::Key_F1:
      if (ShowHelp) ShowHelp();
      return true;
    case Qt::Key_F5:
      bbShowFuriganaFileClick();
      return true;
    case Qt::Key_F6:
      bbLookUpSymbolClick();
      return true;
    case Qt::Key_F7:
      bbStopFileClick();
      return true;
    default:
      return false;
  }
}

bool FuriganaInputDialog::eventFilter(QObject* watched, QEvent* event) {
  if (watched == cbTakeConversion && event->type() == QEvent::MouseButtonRelease &&
      static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
    // Returning true keeps the release from reaching the check box after the dialog has been
    // ended.
    done(kModalCancel);
    return true;
  }
  return KeyPreviewDialog::eventFilter(watched, event);
}

// A left press anywhere on the form (the labels too) drags it; a right
// release cancels.
void FuriganaInputDialog::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    dragging_ = true;
    // The distance from the window's corner to the pointer stays constant while dragging. A press
    // at 130, 210 on a window at 100, 200 gives 30, 10; moving to 150, 240 puts the window at 120,
    // 230.
    dragOffset_ = event->globalPosition().toPoint() - frameGeometry().topLeft();
  }
  KeyPreviewDialog::mousePressEvent(event);
}

void FuriganaInputDialog::mouseMoveEvent(QMouseEvent* event) {
  // The button state is tested too, so the window stops following the pointer if the release never
  // arrived here.
  if (dragging_ && (event->buttons() & Qt::LeftButton)) move(event->globalPosition().toPoint() - dragOffset_);
  KeyPreviewDialog::mouseMoveEvent(event);
}

void FuriganaInputDialog::mouseReleaseEvent(QMouseEvent* event) {
  // Any button's release ends the drag, also the right one that cancels.
  dragging_ = false;
  if (event->button() == Qt::RightButton) {
    done(kModalCancel);
    return;
  }
  KeyPreviewDialog::mouseReleaseEvent(event);
}

// The thin frame of the popup window.
void FuriganaInputDialog::paintEvent(QPaintEvent* event) {
  KeyPreviewDialog::paintEvent(event);
  QPainter p(this);
  p.setPen(palette().color(QPalette::Dark));
  // A one-pixel outline is drawn one pixel beyond the rectangle's width and height. Without the
  // reduction, the right and bottom lines would fall outside the window.
  p.drawRect(rect().adjusted(0, 0, -1, -1));
}

}  // namespace pm
