/*
 * Builds four modal input forms in code, with controls at fixed pixel positions, and turns keys
 * and button clicks into an OK or Cancel result. A caller sets a dialog's inputs first. FormShow
 * then centres the form, sets the focus and, where the form needs it, fills controls from those
 * inputs. FormKey sees keys ahead of the controls and returns true for those it deals with. The
 * calendar and the tool entry check their values before they close with OK, while the two text
 * forms close at once. The values stay in the controls, to be read after the close.
 */
#include "settings/window/SmallInputDialogs.h"

#include <QAction>
#include <QCalendarWidget>
#include <QComboBox>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>

#include "foundation/controls/SmallControls.h"
#include "foundation/platform/Messages.h"
#include "foundation/services/FileNameRules.h"
#include "foundation/text/Fields.h"

namespace pm {

namespace {

// The size is given in pixels, not points, because the controls sit at fixed pixel positions: the
// text keeps its proportion to them whatever the screen's point scaling is.
void SetDialogFont(QWidget* w) {
  QFont font(QStringLiteral("ＭＳ ゴシック"));
  font.setPixelSize(14);
  w->setFont(font);
}

// Upper-case MM is the month; lower-case mm would be minutes in Qt. 5 March 2024 shows as
// 2024/03/05.
const QString kDateFormat = QStringLiteral("yyyy/MM/dd");

}  // namespace

// --- CalendarDialog -------------------------------------------------------------

CalendarDialog::CalendarDialog(QWidget* owner) : KeyPreviewDialog(owner) {
  setObjectName(QStringLiteral("FormCalendar"));
  setWindowTitle(QStringLiteral("リーグ戦　次回期限の設定"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                 Qt::MSWindowsFixedSizeDialogHint);
  SetDialogFont(this);
  setToolTip(QStringLiteral("【ｷｰﾎﾞｰﾄﾞ】月の変更=<↑><↓>，日の変更=<←><→>，確定=<Enter>，ｷｬﾝｾﾙ=<Esc> "));
  edDate = new QLineEdit(this);
  edDate->setObjectName(QStringLiteral("edDate"));
  edDate->setReadOnly(true);
  edDate->setAttribute(Qt::WA_InputMethodEnabled, false);
  edDate->setAlignment(Qt::AlignCenter);
  edDate->setGeometry(92, 10, 140, 28);
  udMonth = new SpinButton(this);
  udMonth->setObjectName(QStringLiteral("udMonth"));
  udMonth->setGeometry(234, 10, 20, 28);
  Calendar1 = new QCalendarWidget(this);
  Calendar1->setObjectName(QStringLiteral("Calendar1"));
  Calendar1->setGeometry(10, 46, 320, 220);
  Calendar1->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
  Calendar1->setLocale(QLocale(QLocale::Japanese, QLocale::Japan));
  // Without the focus the calendar cannot use the arrow keys for its own navigation, which would
  // move by weeks and across month ends. FormKey gives those keys their meaning here.
  Calendar1->setFocusPolicy(Qt::NoFocus);
  btOK = DialogButton(this, "btOK", QStringLiteral("OK"), {130, 276, 96, 30});
  btCancel = DialogButton(this, "btCancel", QStringLiteral("ｷｬﾝｾﾙ"), {234, 276, 96, 30});
  // A mouse choice in the calendar reaches the date box through this signal; SetDate writes the
  // box itself as well.
  connect(Calendar1, &QCalendarWidget::selectionChanged, this, &CalendarDialog::ShowDateText);
  // Activating a day, as by a double click, goes through the same check for a past date as the OK
  // button. The lambda drops the signal's date, since btOKClick reads the selection.
  connect(Calendar1, &QCalendarWidget::activated, this, [this] { btOKClick(); });
  connect(udMonth, &SpinButton::Up, this, [this] { StepMonth(1); });
  connect(udMonth, &SpinButton::Down, this, [this] { StepMonth(-1); });
  connect(btOK, &QPushButton::clicked, this, &CalendarDialog::btOKClick);
  connect(btCancel, &QPushButton::clicked, this, [this] { done(kModalCancel); });
  PreviewKeysOfChildren();
  setFixedSize(340, 316);
}

// A null or otherwise invalid date becomes today, so the calendar is not handed one. The explicit
// ShowDateText is needed: the calendar sends no selectionChanged when the date is already
// selected, and a new dialog asked for the current date would otherwise keep an empty date box.
void CalendarDialog::SetDate(QDate date) {
  if (!date.isValid()) date = today();
  Calendar1->setSelectedDate(date);
  Calendar1->setCurrentPage(date.year(), date.month());
  ShowDateText();
}

QDate CalendarDialog::Date() const { return Calendar1->selectedDate(); }

void CalendarDialog::ShowDateText() { edDate->setText(Date().toString(kDateFormat)); }

// The cut day is not remembered: from 2023/01/31 one step gives 2023/02/28, and the next gives
// 2023/03/28, not the 31st.
void CalendarDialog::StepMonth(int months) {
  // QDate::addMonths keeps the day where it can and cuts it to the last day
  // of a shorter month.
  SetDate(Date().addMonths(months));
}

// The calendar lets past days be selected; they are refused only here. Today itself passes, and
// after a refusal the dialog stays open with the date unchanged. The limit is asked for at each
// click, so a dialog left open past midnight uses the new day.
void CalendarDialog::btOKClick() {
  if (Date() < today()) {
    ShowNotice("今日よりも前の日付は指定できません。");
    return;
  }
  done(kModalOk);
}

void CalendarDialog::FormShow() {
  // rect() starts at 0,0, so its centre is half the form's size. With a free screen area of 1920 x
  // 1040 at the origin, the centres are (959, 519) and (169, 157), and the form goes to (790,
  // 362).
  if (QScreen* s = screen()) move(s->availableGeometry().center() - rect().center());
  edDate->setFocus();
}

bool CalendarDialog::FormKey(QKeyEvent* event, QObject*) {
  const QDate d = Date();
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      btOKClick();
      return true;
    case Qt::Key_Escape:
      done(kModalCancel);
      return true;
    case Qt::Key_Left:
      // Within the month shown: nothing at its first day.
      if (d.day() > 1) SetDate(d.addDays(-1));
      return true;
    case Qt::Key_Right:
      // Stops at the last day of the month: on the 30th of April nothing happens, and the month
      // changes only through StepMonth.
      if (d.day() < d.daysInMonth()) SetDate(d.addDays(1));
      return true;
    // Up means a later month, the same direction as the Up side of udMonth.
    case Qt::Key_Up:
      StepMonth(1);
      return true;
    case Qt::Key_Down:
      StepMonth(-1);
      return true;
    default:
      return false;
  }
}

// --- CommaListInputDialog ----------------------------------------------------------

CommaListInputDialog::CommaListInputDialog(QWidget* owner) : KeyPreviewDialog(owner) {
  setObjectName(QStringLiteral("FormInputCommaText"));
  setWindowTitle(QStringLiteral("テキストデータ入力"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  SetDialogFont(this);
  lbCounter = new QLabel(this);
  lbCounter->setObjectName(QStringLiteral("lbCounter"));
  lbCounter->setGeometry(12, 8, 400, 20);
  textEdit = new QPlainTextEdit(this);
  textEdit->setObjectName(QStringLiteral("Memo1"));
  textEdit->setGeometry(12, 32, 556, 150);
  textEdit->setToolTip(QStringLiteral(
      "\"キャレット位置までのデータ個数/全データ個数\" が上に表示されます。　【ｷｰﾎﾞｰﾄﾞ】<Enter>=[OK]，<Esc>=[ｷｬﾝｾﾙ]"));
  // A text edit receives its mouse events on the viewport, not on the widget itself, so
  // eventFilter would miss the releases if it were installed on textEdit.
  textEdit->viewport()->installEventFilter(this);
  sb4 = DialogButton(this, "sb4", QStringLiteral("機能せりふ(&M)"), {12, 192, 150, 30});
  PopupMenu1 = new QMenu(this);
  PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
  const char* const phrases[] = {"{日付}", "{曜日}", "{時刻}", "{プレイヤー名}", "{年齢}", "{正解率}"};
  // The bound must match the number of phrases. The index also forms the object names pm0 to pm5
  // that PhraseItem searches for, so reordering the phrases changes what each number returns.
  for (int i = 0; i < 6; ++i) {
    QAction* item = PopupMenu1->addAction(QString::fromUtf8(phrases[i]));
    item->setObjectName(QStringLiteral("pm%1").arg(i));
    connect(item, &QAction::triggered, this, [this, item] {
      // textCursor() returns a copy, but inserting through it edits the shared document. The
      // phrase lands at the caret and replaces selected text if there is some.
      textEdit->textCursor().insertText(item->text());
      UpdateCounter();
    });
  }
  btOK = DialogButton(this, "btOK", QStringLiteral("OK"), {368, 192, 96, 30},
                      "操作を確定して，このフォームを閉じます。　【ｷｰﾎﾞｰﾄﾞ】<F4>, 入力後<Enter>");
  btCancel = DialogButton(this, "btCancel", QStringLiteral("ｷｬﾝｾﾙ"), {472, 192, 96, 30},
                          "操作を破棄して，このフォームを閉じます。　【ｷｰﾎﾞｰﾄﾞ】<Esc>");
  connect(textEdit, &QPlainTextEdit::textChanged, this, &CommaListInputDialog::UpdateCounter);
  connect(textEdit, &QPlainTextEdit::cursorPositionChanged, this, &CommaListInputDialog::UpdateCounter);
  connect(sb4, &QPushButton::clicked, this, &CommaListInputDialog::sb4Click);
  connect(btOK, &QPushButton::clicked, this, [this] { done(kModalOk); });
  connect(btCancel, &QPushButton::clicked, this, [this] { done(kModalCancel); });
  PreviewKeysOfChildren();
  resize(580, 232);
}

// Works because addAction made the menu the parent of each item. An index outside 0 to 5 finds
// nothing and gives null.
QAction* CommaListInputDialog::PhraseItem(int i) const {
  return PopupMenu1->findChild<QAction*>(QStringLiteral("pm%1").arg(i));
}

// The item number is the count of separators before the caret plus one. For "a,b,c" with the caret
// at 2, the left part "a," holds one separator, so the label shows item 2 of 3. An empty text
// counts as one item, giving 1 of 1.
QString CommaListInputDialog::CounterText(const QString& text, int caret, QChar separator) {
  // Counted in characters: a full-width comma is no separator.
  const int before = static_cast<int>(text.left(caret).count(separator));
  const int all = static_cast<int>(text.count(separator));
  return QStringLiteral("%1 個目のデータ / 全データ %2 個").arg(before + 1).arg(all + 1);
}

// The caret position and the QString both count UTF-16 units, so the position can cut the text
// directly. Separator is a single char read as Latin-1, so a full-width separator cannot be set.
void CommaListInputDialog::UpdateCounter() {
  lbCounter->setText(
      CounterText(textEdit->toPlainText(), textEdit->textCursor().position(), QChar::fromLatin1(Separator)));
}

void CommaListInputDialog::sb4Click() {
  // popup returns at once; the chosen phrase arrives later through the triggered handlers. The
  // position is converted to screen coordinates, since a menu is a window of its own.
  PopupMenu1->popup(mapToGlobal(QPoint(sb4->geometry().right() + 12, sb4->y() - 10)));
}

void CommaListInputDialog::FormShow() {
  if (QScreen* s = screen()) move(s->availableGeometry().center() - rect().center());
  textEdit->setFocus();
  // The label needs this first fill: an empty text sends no change signal, and Separator may have
  // been set after the constructor ran.
  UpdateCounter();
}

bool CommaListInputDialog::FormKey(QKeyEvent* event, QObject*) {
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // The list takes no line breaks: Enter is OK.
      done(kModalOk);
      return true;
    case Qt::Key_F4:
      // Alt+F4 is left alone so that it still closes the window as usual instead of counting as
      // OK.
      if (event->modifiers() & Qt::AltModifier) return false;
      done(kModalOk);
      return true;
    case Qt::Key_Escape:
      done(kModalCancel);
      return true;
    default:
      return false;
  }
}

// The event is only observed. It still goes to the base class, whose answer is returned, so the
// click works normally in the text box.
bool CommaListInputDialog::eventFilter(QObject* watched, QEvent* event) {
  if (watched == textEdit->viewport() && event->type() == QEvent::MouseButtonRelease) UpdateCounter();
  return KeyPreviewDialog::eventFilter(watched, event);
}

// --- MultiLineInputDialog ---------------------------------------------------------

MultiLineInputDialog::MultiLineInputDialog(QWidget* owner) : KeyPreviewDialog(owner) {
  setObjectName(QStringLiteral("FormInputReturnText"));
  setWindowTitle(QStringLiteral("特別イベント文入力"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                 Qt::MSWindowsFixedSizeDialogHint);
  SetDialogFont(this);
  Label1 = new QLabel(QStringLiteral("改行は<Enter>ｷｰを入力して下さい。"), this);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label1->setTextFormat(Qt::PlainText);
  Label1->setGeometry(12, 8, 400, 20);
  Label2 = new QLabel(QStringLiteral("\"\\n\" を記述する必要はありません。"), this);
  Label2->setObjectName(QStringLiteral("Label2"));
  Label2->setTextFormat(Qt::PlainText);
  Label2->setGeometry(12, 28, 400, 20);
  textEdit = new QPlainTextEdit(this);
  textEdit->setObjectName(QStringLiteral("Memo1"));
  textEdit->setGeometry(12, 54, 556, 170);
  textEdit->setToolTip(QStringLiteral("【ｷｰﾎﾞｰﾄﾞ】<F4>=[OK]，<Esc>=[ｷｬﾝｾﾙ]"));
  btOK = DialogButton(this, "btOK", QStringLiteral("OK"), {368, 234, 96, 30},
                      "操作を確定して，このフォームを閉じます。　【ｷｰﾎﾞｰﾄﾞ】<F4>，<Enter>");
  btCancel = DialogButton(this, "btCancel", QStringLiteral("ｷｬﾝｾﾙ"), {472, 234, 96, 30},
                          "操作を破棄して，このフォームを閉じます。　【ｷｰﾎﾞｰﾄﾞ】<Esc>");
  connect(btOK, &QPushButton::clicked, this, [this] { done(kModalOk); });
  connect(btCancel, &QPushButton::clicked, this, [this] { done(kModalCancel); });
  PreviewKeysOfChildren();
  setFixedSize(580, 274);
}

// The marker is two characters, a backslash and an n, and each pair becomes one line break for the
// editor. It has no escape form, so such a pair typed by hand also comes back as a line break.
QString MultiLineInputDialog::FromSettingText(const QString& text) {
  QString out = text;
  out.replace(QStringLiteral("\\n"), QStringLiteral("\n"));
  return out;
}

QString MultiLineInputDialog::ToSettingText(const QString& text) {
  QString out = text;
  // This must run before the next replacement. Otherwise "A\r\nB" would keep its carriage return
  // in front of the marker; this way it becomes A, backslash, n, B on a single line.
  out.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  out.replace(QStringLiteral("\n"), QStringLiteral("\\n"));
  return out;
}

void MultiLineInputDialog::FormShow() {
  if (QScreen* s = screen()) move(s->availableGeometry().center() - rect().center());
  textEdit->setFocus();
}

bool MultiLineInputDialog::FormKey(QKeyEvent* event, QObject*) {
  switch (event->key()) {
    case Qt::Key_F4:
      if (event->modifiers() & Qt::AltModifier) return false;
      done(kModalOk);
      return true;
    case Qt::Key_Escape:
      done(kModalCancel);
      return true;
    default:
      return false;  // Enter makes a new line
  }
}

// --- OutsideToolInputDialog -------------------------------------------------------------------

OutsideToolInputDialog::OutsideToolInputDialog(QWidget* owner) : KeyPreviewDialog(owner) {
  setObjectName(QStringLiteral("FormInputTool"));
  setWindowTitle(QStringLiteral("外部ツールの追加"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                 Qt::MSWindowsFixedSizeDialogHint);
  SetDialogFont(this);
  Label1 = new QLabel(this);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label1->setGeometry(12, 14, 110, 22);
  Edit1 = new QLineEdit(this);
  Edit1->setObjectName(QStringLiteral("Edit1"));
  Edit1->setGeometry(126, 12, 330, 26);
  Label2 = new QLabel(this);
  Label2->setObjectName(QStringLiteral("Label2"));
  Label2->setGeometry(12, 50, 110, 22);
  Edit2 = new QLineEdit(this);
  Edit2->setObjectName(QStringLiteral("Edit2"));
  // The path is not typed: it comes from btSansyouClick or from the edited entry.
  Edit2->setReadOnly(true);
  Edit2->setGeometry(126, 48, 264, 26);
  btSansyou = DialogButton(this, "btSansyou", QStringLiteral("参照"), {396, 47, 60, 28});
  Label3 = new QLabel(this);
  Label3->setObjectName(QStringLiteral("Label3"));
  Label3->setGeometry(12, 86, 110, 22);
  ComboBox1 = new QComboBox(this);
  ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
  ComboBox1->setGeometry(126, 84, 180, 26);
  // The items follow the order of kOutsideToolKinds, so index 0, the preset for a new entry, is
  // its first kind.
  for (const char* kind : kOutsideToolKinds) ComboBox1->addItem(QString::fromUtf8(kind));
  ComboBox1->setCurrentIndex(0);
  btOK = DialogButton(this, "btOK", QStringLiteral("OK"), {256, 124, 96, 30});
  btCancel = DialogButton(this, "btCancel", QStringLiteral("ｷｬﾝｾﾙ"), {360, 124, 96, 30});
  connect(btSansyou, &QPushButton::clicked, this, &OutsideToolInputDialog::btSansyouClick);
  connect(btOK, &QPushButton::clicked, this, &OutsideToolInputDialog::btOKClick);
  connect(btCancel, &QPushButton::clicked, this, [this] { done(kModalCancel); });
  PreviewKeysOfChildren();
  setFixedSize(468, 166);
}

// Tag and editedEntry must be set before the dialog is shown, because the controls are filled
// here. keptKind_ is cleared first so that a kind kept from an earlier showing of the same object
// cannot get into this entry.
void OutsideToolInputDialog::FormShow() {
  keptKind_.clear();
  if (Tag == 0) {
    setWindowTitle(QStringLiteral("外部ツールの追加"));
    Edit1->clear();
    Edit2->clear();
    ComboBox1->setCurrentIndex(0);
  } else {
    setWindowTitle(QStringLiteral("外部ツールの編集"));
    const std::string entry = editedEntry.toStdString();
    Edit1->setText(QString::fromStdString(GetDelimitedItem("｜", entry, 0)));
    // The stored order is name, kind, program, while the form shows the program second; hence
    // index 2 here and index 1 for the kind.
    Edit2->setText(QString::fromStdString(GetDelimitedItem("｜", entry, 2)));
    const QString kind = QString::fromStdString(GetDelimitedItem("｜", entry, 1));
    // findText gives -1 for a kind that is not in the list, which leaves the box with no choice.
    // The text then goes to keptKind_, so editing only the name does not lose it.
    ComboBox1->setCurrentIndex(ComboBox1->findText(kind));
    if (ComboBox1->currentIndex() < 0) keptKind_ = kind;
  }
  Label1->setText(QStringLiteral("項目名"));
  Label2->setText(QStringLiteral("実行ファイル名"));
  Label3->setText(QStringLiteral("用途"));
  Edit1->setToolTip(QStringLiteral(
      "選択メニューに表示される項目の見出しです。省略したときは［実行ファイル名］と同じになります。"));
  Edit2->setToolTip(QStringLiteral("項目を選択したときに実行される実行ファイルです。"));
  btOK->setToolTip(
      QStringLiteral("設定を確定して，このフォームを閉じます。　【ｷｰﾎﾞｰﾄﾞ】<F4>, 入力後<Enter>"));
  btCancel->setToolTip(QStringLiteral("設定を破棄して，このフォームを閉じます。　【ｷｰﾎﾞｰﾄﾞ】<Esc>"));
  if (QScreen* s = screen()) move(s->availableGeometry().center() - rect().center());
  Edit1->setFocus();
}

// With no chooser set the button does nothing, and a cancelled choice leaves the former path in
// place. Otherwise the box takes the result of RelativeToFolder for programFolder, not the chosen
// path as it came.
void OutsideToolInputDialog::btSansyouClick() {
  if (!chooseProgram) return;
  const std::string chosen = chooseProgram();
  if (chosen.empty()) return;
  Edit2->setText(QString::fromStdString(RelativeToFolder(programFolder, chosen)));
}

// A program is required and a name is optional. Both missing gives the longer notice, a missing
// program the short one, and a missing name a question. Text of blanks alone counts as missing;
// the trimmed copies serve these tests and the derived name, while Entry reads the boxes as they
// stand.
void OutsideToolInputDialog::btOKClick() {
  const QString name = Edit1->text().trimmed(), program = Edit2->text().trimmed();
  if (name.isEmpty() && program.isEmpty()) {
    ShowNotice(
        "［項目名］と［実行ファイル名］を指定して下さい。\r\n\r\n［項目名］を省略したときは，［実行ファイル名］の\r\n"
        "ファイル名部分と同じになります。");
    Edit2->setFocus();
    return;
  }
  if (program.isEmpty()) {
    ShowNotice("［実行ファイル名］を指定して下さい。");
    Edit2->setFocus();
    return;
  }
  if (!name.isEmpty()) {
    done(kModalOk);
    return;
  }
  if (AskYesNo(
          "［項目名］を省略したときは，［実行ファイル名］の\r\nファイル名部分と同じになります。いいですか。")) {
    // Backslashes are changed first because QFileInfo splits at them only on Windows.
    // "tools\memo.exe" gives the name "memo.exe", extension included. The name must be in Edit1
    // before the close, since Entry reads it from there.
    QString file = program;
    file.replace(QLatin1Char('\\'), QLatin1Char('/'));
    Edit1->setText(QFileInfo(file).fileName());
    done(kModalOk);
  } else {
    // A No leaves the dialog open with the focus on the name, so that one can be typed.
    Edit1->setFocus();
  }
}

// For an edited entry "Memo｜other｜memo.exe" the box has no choice and "other" is written back
// unchanged. Once a listed kind is chosen, it replaces the kept text.
QString OutsideToolInputDialog::Entry() const {
  const QString kind = ComboBox1->currentIndex() >= 0 ? ComboBox1->currentText() : keptKind_;
  return Edit1->text() + QStringLiteral("｜") + kind + QStringLiteral("｜") + Edit2->text();
}

bool OutsideToolInputDialog::FormKey(QKeyEvent* event, QObject* target) {
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // Enter confirms only from the two text boxes. On a button or in the kind list it is passed
      // on, so that, for instance, Enter on btSansyou is not taken as OK.
      if (target != Edit1 && target != Edit2) return false;
      btOKClick();
      return true;
    case Qt::Key_F4:
      if (event->modifiers() & Qt::AltModifier) return false;
      btOKClick();
      return true;
    case Qt::Key_Escape:
      done(kModalCancel);
      return true;
    default:
      return false;
  }
}

}  // namespace pm
