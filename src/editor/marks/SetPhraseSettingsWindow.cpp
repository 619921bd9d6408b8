/*
 * Lets the user arrange a list of fixed phrases or of enclosure marks, with a small second dialog
 * for the two parts of one entry. Prepare sets the kind and fills the list, and Entries gives the
 * result back. The list widget is the only store: its items show a readable text and carry the raw
 * entry under Qt::UserRole, and a change reads out the entries, alters that vector and fills the
 * list anew. Tag carries the kind, in the entry dialog also whether it adds or edits, so it must
 * be set before either window is shown.
 */
#include "editor/marks/SetPhraseSettingsWindow.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>

#include "foundation/platform/Messages.h"
#include "foundation/text/QtText.h"

namespace pm {

namespace {

// The entries are shown with their control separators as visible bars.
QString Shown(const std::string& entry) {
  QString s = Q(entry);
  // Three 0x08 in a row become the bar and three 0x07 the wave; a shorter run stays as it is. The
  // result is for display only, since a bar typed by the user could not be told from a separator
  // afterwards.
  s.replace(QString(3, QChar(0x08)), QStringLiteral(" ｜ "));
  s.replace(QString(3, QChar(0x07)), QStringLiteral(" ～ "));
  return s;
}

// The up and down arrows of the order buttons.
QIcon ArrowIcon(bool up) {
  QPixmap pm(16, 16);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(30, 90, 170));
  // Corner points on the 16 by 16 pixmap. y grows downwards, so the tip of the up arrow is the
  // point with y 2 and that of the down arrow the one with y 14.
  const QPolygonF tri = up ? QPolygonF({QPointF(8, 2), QPointF(14, 12), QPointF(2, 12)})
                           : QPolygonF({QPointF(2, 4), QPointF(14, 4), QPointF(8, 14)});
  p.drawPolygon(tri);
  return QIcon(pm);
}

void Warn(const char* text) { ShowNotice(text); }

}  // namespace

// --- the entry dialog -----------------------------------------------------------------

SetPhraseInputDialog::SetPhraseInputDialog(QWidget* owner) : KeyPreviewDialog(owner) {
  setObjectName(QStringLiteral("FormInputTeikei"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                 Qt::MSWindowsFixedSizeDialogHint);
  QFont font(QStringLiteral("ＭＳ ゴシック"));
  font.setPixelSize(13);
  setFont(font);
  setFixedSize(420, 150);
  lbHeadingOrLeft = new QLabel(this);
  lbHeadingOrLeft->setGeometry(12, 12, 140, 22);
  edHeadingOrLeft = new QLineEdit(this);
  edHeadingOrLeft->setObjectName(QStringLiteral("Edit1"));
  edHeadingOrLeft->setGeometry(150, 12, 258, 24);
  lbContentOrRight = new QLabel(this);
  lbContentOrRight->setGeometry(12, 48, 140, 22);
  edContentOrRight = new QLineEdit(this);
  edContentOrRight->setObjectName(QStringLiteral("Edit2"));
  edContentOrRight->setGeometry(150, 48, 258, 24);
  btOK = DialogButton(this, "btOK", QStringLiteral("OK"), {214, 104, 94, 30},
                      "設定を確定して，このフォームを閉じます。　【ｷｰﾎﾞｰﾄﾞ】<F4>, 入力後<Enter>");
  btCancel = DialogButton(this, "btCancel", QStringLiteral("ｷｬﾝｾﾙ"), {314, 104, 94, 30},
                          "設定を破棄して，このフォームを閉じます。　【ｷｰﾎﾞｰﾄﾞ】<Esc>");
  connect(btOK, &QPushButton::clicked, this, [this] { btOKClick(); });
  connect(btCancel, &QPushButton::clicked, this, [this] { done(kModalCancel); });
  PreviewKeysOfChildren();
}

// One dialog serves adding and editing for both kinds, so captions, tooltips and boxes are set
// from Tag here and not in the constructor.
void SetPhraseInputDialog::FormShow() {
  const bool phrase = Tag == 10 || Tag == 11;
  const PhraseListKind kind = phrase ? PhraseListKind::FixedPhrases : PhraseListKind::EnclosureMarks;
  static const char* captions[] = {"定型文の追加", "定型文の編集", "囲み記号の追加", "囲み記号の編集"};
  // The tens of Tag choose the pair and the last digit the caption in it: 21 gives 2 + 1 = 3, the
  // last caption, and 10 gives 0. Only 10, 11, 20 and 21 are valid; a larger last digit would run
  // past the four captions.
  setWindowTitle(QString::fromUtf8(captions[(phrase ? 0 : 2) + (Tag % 10)]));
  lbHeadingOrLeft->setText(phrase ? QStringLiteral("項目名（見出し）") : QStringLiteral("左側"));
  lbContentOrRight->setText(phrase ? QStringLiteral("内容") : QStringLiteral("右側"));
  edHeadingOrLeft->setToolTip(
      phrase ? QStringLiteral("選択メニューに表示される見出しです。省略したときは［内容］と同じになります。")
             : QStringLiteral("囲む範囲の左側につく記号です。"));
  edContentOrRight->setToolTip(
      phrase ? QStringLiteral("定型文として入力される文字列です。省略したときは［項目名］と同じになります。")
             : QStringLiteral("囲む範囲の右側につく記号です。"));
  // A last digit of 1 means editing: EditedEntry is split by the rules of its kind. Otherwise the
  // boxes are emptied of what the previous use left in them.
  if (Tag % 10 == 1) {
    const auto [a, b] = SplitEntry(EditedEntry, kind);
    edHeadingOrLeft->setText(Q(a));
    edContentOrRight->setText(Q(b));
  } else {
    edHeadingOrLeft->clear();
    edContentOrRight->clear();
  }
  // Cleared so that the result of an earlier use cannot be taken for this one's.
  Entry.clear();
  edHeadingOrLeft->setFocus();
}

// Has MakePhraseEntry build the entry from both boxes. If it returns a message, the dialog stays
// open, shows it and puts the focus in the box concerned: focus 1 is the first box, any other
// value the second.
void SetPhraseInputDialog::btOKClick() {
  const bool phrase = Tag == 10 || Tag == 11;
  const PhraseEntryCheck r =
      MakePhraseEntry(edHeadingOrLeft->text().toStdString(), edContentOrRight->text().toStdString(),
                      phrase ? PhraseListKind::FixedPhrases : PhraseListKind::EnclosureMarks);
  if (!r.message.empty()) {
    Warn(r.message.c_str());
    (r.focus == 1 ? edHeadingOrLeft : edContentOrRight)->setFocus();
    return;
  }
  // Stored before done(), because the list window reads Entry as soon as exec() returns.
  Entry = r.entry;
  done(kModalOk);
}

bool SetPhraseInputDialog::FormKey(QKeyEvent* event, QObject* target) {
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // Enter confirms only from one of the two boxes. On a button it is left alone, so that Enter
      // on the cancel button does not store the entry.
      if (target != edHeadingOrLeft && target != edContentOrRight) return false;
      btOKClick();
      return true;
    case Qt::Key_F4:
      btOKClick();
      return true;
    case Qt::Key_Escape:
      done(kModalCancel);
      return true;
    default:
      return false;
  }
}

// --- the list window -----------------------------------------------------------------

SetPhraseSettingsWindow::SetPhraseSettingsWindow(QWidget* owner) : KeyPreviewDialog(owner) {
  setObjectName(QStringLiteral("FormTeikeiSettei"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                 Qt::MSWindowsFixedSizeDialogHint);
  QFont font(QStringLiteral("ＭＳ ゴシック"));
  font.setPixelSize(13);
  setFont(font);
  setFixedSize(560, 400);
  lbNote = new QLabel(this);
  lbNote->setObjectName(QStringLiteral("Label1"));
  lbNote->setGeometry(12, 8, 440, 20);
  lboxEntries = new QListWidget(this);
  lboxEntries->setObjectName(QStringLiteral("lbox5_10"));
  lboxEntries->setGeometry(12, 30, 420, 320);
  lboxEntries->setUniformItemSizes(true);
  lboxEntries->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  lboxEntries->setToolTip(
      QStringLiteral("項目の一覧です。選択メニューには，ここに表示されている順序で表示されます。"));
  btAdd =
      DialogButton(this, "bt10_Add", QStringLiteral("追加"), {444, 30, 104, 28}, "新しい項目を登録します。");
  btEdit = DialogButton(this, "bt10_Edit", QStringLiteral("編集"), {444, 64, 104, 28},
                        "項目の内容を編集（変更）します。");
  btDelete = DialogButton(this, "bt10_Del", QStringLiteral("削除"), {444, 98, 104, 28}, "項目を削除します。");
  btSeparator =
      DialogButton(this, "bt10_Sepa", QStringLiteral("区切りを挿入"), {444, 142, 104, 28},
                   "項目を表示するときの区切りを登録します。（左の一覧表と同じ位置に区切りが入ります。）");
  bbUp = DialogButton(
      this, "bb10_Up", QString(), {444, 186, 50, 28},
      "項目を表示する順序を，上に移動します。（ドラッグ＆ドロップでも，順序を入れかえることができます。）");
  bbDown = DialogButton(
      this, "bb10_Down", QString(), {498, 186, 50, 28},
      "項目を表示する順序を，下に移動します。（ドラッグ＆ドロップでも，順序を入れかえることができます。）");
  bbUp->setIcon(ArrowIcon(true));
  bbDown->setIcon(ArrowIcon(false));
  btOK = DialogButton(this, "btOK", QStringLiteral("OK"), {338, 362, 100, 30},
                      "設定を確定して，このフォームを閉じます。　【ｷｰﾎﾞｰﾄﾞ】<F4>");
  btCancel = DialogButton(this, "btCancel", QStringLiteral("ｷｬﾝｾﾙ"), {448, 362, 100, 30},
                          "設定を破棄して，このフォームを閉じます。　【ｷｰﾎﾞｰﾄﾞ】<Esc>");
  connect(btAdd, &QPushButton::clicked, this, [this] { btAddClick(); });
  connect(btEdit, &QPushButton::clicked, this, [this] { btEditClick(); });
  connect(btDelete, &QPushButton::clicked, this, [this] { btDeleteClick(); });
  connect(btSeparator, &QPushButton::clicked, this, [this] { btSeparatorClick(); });
  connect(bbUp, &QPushButton::clicked, this, [this] { bbUpClick(); });
  connect(bbDown, &QPushButton::clicked, this, [this] { bbDownClick(); });
  connect(btOK, &QPushButton::clicked, this, [this] { done(kModalOk); });
  connect(btCancel, &QPushButton::clicked, this, [this] { done(kModalCancel); });
  // A single entry dialog, owned by this window and used again for each adding and editing.
  input_ = new SetPhraseInputDialog(this);
  PreviewKeysOfChildren();
  // The list's mouse events arrive at its viewport, so the dragging in eventFilter needs the
  // filter there and not on the list itself.
  lboxEntries->viewport()->installEventFilter(this);
}

// To be called before the window is shown, since FormShow and the buttons go by Tag. The
// comparisons of Tag with 2 rely on EnclosureMarks having that value in PhraseListKind.
void SetPhraseSettingsWindow::Prepare(PhraseListKind kind, const std::vector<std::string>& entries) {
  Tag = static_cast<int>(kind);
  const bool phrase = kind == PhraseListKind::FixedPhrases;
  setWindowTitle(phrase ? QStringLiteral("定型文の設定") : QStringLiteral("囲み記号の設定"));
  // The separator is shown as the bar the list draws for it.
  lbNote->setText(phrase ? QStringLiteral("\"｜\" の左側は見出し，右側が入力される内容です。")
                         : QStringLiteral(" \"～\" の両側が囲み記号です。"));
  SetEntries(entries);
}

// Takes the raw entries from the items' data and not their visible text, whose separators have
// been replaced.
std::vector<std::string> SetPhraseSettingsWindow::Entries() const {
  std::vector<std::string> entries;
  for (int i = 0; i < lboxEntries->count(); ++i)
    entries.push_back(lboxEntries->item(i)->data(Qt::UserRole).toString().toStdString());
  return entries;
}

// Clearing the list also drops the current row, so callers that want a row selected must set it
// after this call.
void SetPhraseSettingsWindow::SetEntries(const std::vector<std::string>& entries) {
  lboxEntries->clear();
  for (const std::string& e : entries) {
    auto* item = new QListWidgetItem(Shown(e));
    item->setData(Qt::UserRole, Q(e));
    // The list takes ownership of the item and deletes it at the next clear().
    lboxEntries->addItem(item);
  }
  FitScrollExtent();
}

void SetPhraseSettingsWindow::FitScrollExtent() {
  // The widest entry plus 20 pixels.
  const QFontMetrics fm(lboxEntries->font());
  int widest = 0;
  for (int i = 0; i < lboxEntries->count(); ++i)
    widest = std::max(widest, fm.horizontalAdvance(lboxEntries->item(i)->text()));
  // The range is what does not fit in the viewport: a widest entry of 500 pixels in a viewport of
  // 400 gives 520 - 400 = 120, and entries that fit give 0.
  lboxEntries->setProperty("scrollExtent", widest + 20);
  lboxEntries->horizontalScrollBar()->setRange(0,
                                               std::max(0, widest + 20 - lboxEntries->viewport()->width()));
}

// Replaces the general tooltip from the constructor by the one for the kind in Tag.
void SetPhraseSettingsWindow::FormShow() {
  lboxEntries->setToolTip(
      Tag == 2
          ? QStringLiteral(
                "囲み記号（選択した範囲を囲む記号や文字列）の一覧です。選択メニューで表示される順になっています。")
          : QStringLiteral(
                "定型文（クリックだけで入力できる文字列）の一覧です。選択メニューで表示される順になっています。"));
}

// Opens the entry dialog empty, appends its entry at the end of the list and makes it the current
// row.
void SetPhraseSettingsWindow::btAddClick() {
  input_->Tag = Tag == 2 ? 20 : 10;
  // Given up only if neither the return value nor ModalResult says OK; one of them is enough to go
  // on.
  if (input_->exec() != kModalOk && input_->ModalResult() != kModalOk) return;
  std::vector<std::string> entries = Entries();
  entries.push_back(input_->Entry);
  SetEntries(entries);
  lboxEntries->setCurrentRow(static_cast<int>(entries.size()) - 1);
}

void SetPhraseSettingsWindow::btEditClick() {
  const int row = lboxEntries->currentRow();
  // The row has to be tested first, because currentItem() is null when there is no current row. A
  // row that is current but not selected counts as no choice.
  if (row < 0 || !lboxEntries->currentItem()->isSelected()) {
    Warn("項目を選択して下さい。");
    return;
  }
  std::vector<std::string> entries = Entries();
  // A separator has no two parts that the entry dialog could show, so it is turned away before the
  // dialog opens.
  if (entries[row] == kSeparatorEntry) {
    Warn("「区切り」は編集できません。");
    return;
  }
  // Tag and EditedEntry must both be set before exec(), since the dialog's FormShow fills the
  // boxes from them.
  input_->Tag = Tag == 2 ? 21 : 11;
  input_->EditedEntry = entries[row];
  if (input_->exec() != kModalOk && input_->ModalResult() != kModalOk) return;
  entries[row] = input_->Entry;
  SetEntries(entries);
  lboxEntries->setCurrentRow(row);
}

void SetPhraseSettingsWindow::btDeleteClick() {
  const int row = lboxEntries->currentRow();
  if (row < 0 || !lboxEntries->currentItem()->isSelected()) {
    Warn("項目を選択して下さい。");
    return;
  }
  if (!AskYesNo("削除します。いいですか。")) return;
  std::vector<std::string> entries = Entries();
  entries.erase(entries.begin() + row);
  // No row is set afterwards, so a second click on delete does not remove the neighbouring entry
  // unasked.
  SetEntries(entries);
}

// Inserts the separator in front of the selected entry, or at the end without a selection. In a
// list of five with row 2 selected it becomes row 2 and the old entry row 3; with none selected it
// becomes row 5.
void SetPhraseSettingsWindow::btSeparatorClick() {
  std::vector<std::string> entries = Entries();
  int row = lboxEntries->currentRow();
  if (row < 0 || !lboxEntries->currentItem()->isSelected()) {
    entries.push_back(kSeparatorEntry);
    row = static_cast<int>(entries.size()) - 1;
  } else {
    entries.insert(entries.begin() + row, kSeparatorEntry);
  }
  SetEntries(entries);
  lboxEntries->setCurrentRow(row);
}

// Exchanges two entries and makes b the current row, so that the moved entry stays current and can
// be moved on with further clicks. Both indexes must be valid; the two callers check them.
void SetPhraseSettingsWindow::Swap(int a, int b) {
  std::vector<std::string> entries = Entries();
  std::swap(entries[a], entries[b]);
  SetEntries(entries);
  lboxEntries->setCurrentRow(b);
}

void SetPhraseSettingsWindow::bbUpClick() {
  const int row = lboxEntries->currentRow();
  // This one test covers the top row as well as the missing current row, which is -1.
  if (row > 0) Swap(row, row - 1);
}

void SetPhraseSettingsWindow::bbDownClick() {
  const int row = lboxEntries->currentRow();
  // Without the first test a missing row would get through, since -1 + 1 is below the count of any
  // list that has entries.
  if (row >= 0 && row + 1 < lboxEntries->count()) Swap(row, row + 1);
}

// MoveDraggedEntry reorders the vector and gives the entry's new index. A negative index means
// that there is nothing to take over, and the list keeps its contents and its current row.
void SetPhraseSettingsWindow::DropEntry(int from, int onto) {
  std::vector<std::string> entries = Entries();
  const int at = MoveDraggedEntry(entries, from, onto);
  if (at < 0) return;
  SetEntries(entries);
  lboxEntries->setCurrentRow(at);
}

// Moves entries by dragging: the press notes the row, the move marks the row under the pointer and
// scrolls, and the release carries out the drop. DragFromIndex is -1 while no drag is on.
bool SetPhraseSettingsWindow::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (watched == lboxEntries->viewport() &&
      (type == QEvent::MouseButtonPress || type == QEvent::MouseMove || type == QEvent::MouseButtonRelease)) {
    auto* m = static_cast<QMouseEvent*>(event);
    switch (type) {
      case QEvent::MouseButtonPress:
        // Off the entries itemAt() gives null and row() then -1, so such a press starts no drag.
        if (m->button() == Qt::LeftButton)
          DragFromIndex = lboxEntries->row(lboxEntries->itemAt(m->position().toPoint()));
        break;
      case QEvent::MouseMove:
        if ((m->buttons() & Qt::LeftButton) && DragFromIndex >= 0) {
          const QPoint at = m->position().toPoint();
          QListWidgetItem* item = lboxEntries->itemAt(at);
          if (item) lboxEntries->setCurrentItem(item);
          // Scrolling near the edges while dragging.
          const int rowHeight = std::max(1, lboxEntries->sizeHintForRow(0));
          QScrollBar* bar = lboxEntries->verticalScrollBar();
          // The list scrolls by items, the default, so this value is the index of the first
          // visible row and can be compared with row numbers.
          const int top = bar->value();
          const int hovered = item ? lboxEntries->row(item) : -1;
          // With row 5 on top, a pointer on row 7 or later within the lowest row's height scrolls
          // to 6, and one on row 5 or 6 scrolls to 4. Beside the entries only the strip at the
          // upper edge scrolls.
          if (hovered > top + 1 && at.y() > lboxEntries->viewport()->height() - rowHeight)
            bar->setValue(top + 1);
          else if ((hovered >= 0 && hovered <= top + 1 && top > 0) ||
                   (!item && top > 0 && at.y() < rowHeight))
            bar->setValue(top - 1);
          // Keeps the move from the list's own handling, which would otherwise select by dragging
          // at the same time.
          return true;
        }
        break;
      case QEvent::MouseButtonRelease:
        if (m->button() == Qt::LeftButton && DragFromIndex >= 0) {
          const int onto = lboxEntries->row(lboxEntries->itemAt(m->position().toPoint()));
          const int from = DragFromIndex;
          // Ended before DropEntry rebuilds the list, so that no later move event continues the
          // old drag. A release on the starting row changes nothing.
          DragFromIndex = -1;
          if (onto != from) DropEntry(from, onto);
        }
        break;
      default:
        break;
    }
  }
  return KeyPreviewDialog::eventFilter(watched, event);
}

// Unlike in the entry dialog, Enter is not taken here; only F4 confirms from the keyboard.
bool SetPhraseSettingsWindow::FormKey(QKeyEvent* event, QObject*) {
  switch (event->key()) {
    case Qt::Key_Escape:
      done(kModalCancel);
      return true;
    case Qt::Key_F4:
      done(kModalOk);
      return true;
    default:
      return false;
  }
}

}  // namespace pm
