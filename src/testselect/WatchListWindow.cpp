/*
 * Shows the entries in a modal dialog where they are reordered and deleted. The list widget's item
 * texts are the only copy of the data: a move reads them with Items, lets the WatchList functions
 * change the vector, refills the widget with SetItems and selects the moved row. Mouse events on
 * the list's viewport are caught in eventFilter, which runs its own drag through BeginDragAt,
 * DragOverAt and DropAt, with dragSource_ holding the picked-up row or -1. Cancel does not restore
 * the old order, so a caller must look at the result of ShowModal before it uses Items.
 */
#include "testselect/WatchListWindow.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QVBoxLayout>

#include "foundation/controls/KeyPreviewDialog.h"
#include "foundation/platform/Messages.h"
#include "testselect/WatchList.h"

namespace pm {

namespace {

// The arrow pictures of the two order buttons, drawn here: a green arrow
// with a darker outline, pointing up or down.
QIcon ArrowIcon(bool up) {
  QPixmap pm(24, 24);
  // A new pixmap has undefined content, so it is cleared before the arrow is drawn.
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  QPainterPath arrow;
  arrow.moveTo(12, 2);
  arrow.lineTo(22, 12);
  arrow.lineTo(16, 12);
  arrow.lineTo(16, 22);
  arrow.lineTo(8, 22);
  arrow.lineTo(8, 12);
  arrow.lineTo(2, 12);
  arrow.closeSubpath();
  // Mirrors the arrow top to bottom, y becoming 24 - y, so the tip at (12, 2) lands on (12, 22).
  // Points are scaled first and translated second, although the calls stand the other way round.
  if (!up) {
    QTransform flip;
    flip.translate(0, 24);
    flip.scale(1, -1);
    arrow = flip.map(arrow);
  }
  QLinearGradient fill(0, 0, 24, 24);
  fill.setColorAt(0, QColor(0x7C, 0xD9, 0x5C));
  fill.setColorAt(1, QColor(0x2E, 0x9A, 0x3A));
  p.setPen(QPen(QColor(0x1E, 0x6B, 0x28), 1.2));
  p.setBrush(fill);
  p.drawPath(arrow);
  return QIcon(pm);
}

// The delete button's picture: a red cross.
QIcon CrossIcon() {
  QPixmap pm(20, 20);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(0xD0, 0x20, 0x20), 4, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(4, 4, 16, 16);
  p.drawLine(16, 4, 4, 16);
  return QIcon(pm);
}

void Hint(QWidget* w, const char* text) {
  w->setToolTip(QString::fromUtf8(text));
  w->setStatusTip(QString::fromUtf8(text));
}

}  // namespace

// One static hook serves all windows, and callers set it through the returned reference. While it
// is empty, ShowModal runs the real dialog.
std::function<int(WatchListWindow&)>& WatchListWindow::ShowHook() {
  static std::function<int(WatchListWindow&)> hook;
  return hook;
}

WatchListWindow::WatchListWindow(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("TFormTyuumokuSeiri"));
  setWindowTitle(QStringLiteral("注目フォルダの整理"));
  setModal(true);
  setFixedSize(409, 366);

  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(10, 10, 10, 10);
  outer->setSpacing(8);
  auto* title = new QLabel(QStringLiteral("［注目リスト］の項目"));
  title->setStyleSheet(QStringLiteral("QLabel { font-weight: bold; color: #1F4E79; }"));
  outer->addWidget(title);

  auto* middle = new QHBoxLayout;
  list = new QListWidget;
  list->setObjectName(QStringLiteral("lbox5_10"));
  list->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  list->setSelectionMode(QAbstractItemView::SingleSelection);
  list->setAlternatingRowColors(true);
  list->setStyleSheet(
      QStringLiteral("QListWidget { background: #FFFFF4; alternate-background-color: #F3F8FF; }"
                     "QListWidget::item { padding: 2px 4px; }"
                     "QListWidget::item:selected { background: #3A7BD5; color: white; }"));
  middle->addWidget(list, 1);

  auto* side = new QVBoxLayout;
  upButton = new QPushButton(ArrowIcon(true), QStringLiteral("上へ"));
  upButton->setObjectName(QStringLiteral("bb10_Up"));
  downButton = new QPushButton(ArrowIcon(false), QStringLiteral("下へ"));
  downButton->setObjectName(QStringLiteral("bb10_Down"));
  deleteButton = new QPushButton(CrossIcon(), QStringLiteral("削除"));
  deleteButton->setObjectName(QStringLiteral("bt10_Del"));
  for (QPushButton* b : {upButton, downButton, deleteButton}) {
    b->setIconSize(QSize(22, 22));
    b->setMinimumSize(84, 34);
    // In a QDialog an auto-default button can be pressed by the Enter key, which must not move or
    // delete an entry by accident.
    b->setAutoDefault(false);
  }
  side->addWidget(upButton);
  side->addWidget(downButton);
  side->addSpacing(18);
  side->addWidget(deleteButton);
  side->addStretch(1);
  middle->addLayout(side);
  outer->addLayout(middle, 1);

  auto* note = new QLabel(QStringLiteral("ドラッグ＆ドロップでも順序を入れかえられます。"));
  note->setStyleSheet(QStringLiteral("QLabel { color: #555555; }"));
  outer->addWidget(note);

  outer->addLayout(OkCancelRow(btOK, btCancel));

  Hint(list, "項目の一覧です。選択メニューには，ここに表示されている順序で表示されます。");
  Hint(upButton,
       "項目を表示する順序を，上に移動します。（ドラッグ＆ドロップでも，順序を入れかえることができます。）");
  Hint(downButton,
       "項目を表示する順序を，下に移動します。（ドラッグ＆ドロップでも，順序を入れかえることができます。）");
  Hint(deleteButton, "項目を削除します。");
  Hint(btOK, "設定を確定して，このフォームを閉じます。　【ｷｰﾎﾞｰﾄﾞ】<F4>");
  Hint(btCancel, "設定を破棄して，このフォームを閉じます。　【ｷｰﾎﾞｰﾄﾞ】<Esc>");

  connect(upButton, &QPushButton::clicked, this, [this] { MoveUpClicked(); });
  connect(downButton, &QPushButton::clicked, this, [this] { MoveDownClicked(); });
  connect(deleteButton, &QPushButton::clicked, this, [this] { DeleteClicked(); });
  connect(btOK, &QPushButton::clicked, this, [this] { done(1); });
  connect(btCancel, &QPushButton::clicked, this, [this] { done(2); });
  list->viewport()->installEventFilter(this);
  // This has to come after the layouts are filled, since findChildren sees only widgets that
  // already belong to the dialog. With the filter on each of them, F4 and Esc work whichever
  // control has the focus.
  for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
}

// Replaces the whole content and leaves no row selected, so code that wants to keep a selection
// calls SelectRow afterwards, as the move buttons and the drop do.
void WatchListWindow::SetItems(const std::vector<std::string>& items) {
  list->clear();
  for (const std::string& s : items) list->addItem(QString::fromStdString(s));
  list->setCurrentRow(-1);
  FitScrollWidth();
}

std::vector<std::string> WatchListWindow::Items() const {
  std::vector<std::string> out;
  for (int i = 0; i < list->count(); ++i) out.push_back(list->item(i)->text().toStdString());
  return out;
}

int WatchListWindow::ShowModal() {
  // The same window can be shown again, and a drag cut short by closing it must not go on in the
  // next showing.
  dragSource_ = -1;
  if (ShowHook()) return ShowHook()(*this);
  // Closing by the title bar ends in QDialog's reject with 0, so every result other than 1 counts
  // as Cancel.
  return exec() == 1 ? 1 : 2;
}

void WatchListWindow::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Centres the window in the free screen area at each showing. For an area of 1920 by 1040 at (0,
  // 0) the centres are (959, 519) and (204, 182), which puts the corner at (755, 337).
  if (QScreen* s = screen()) move(s->availableGeometry().center() - rect().center());
}

void WatchListWindow::FitScrollWidth() {
  // The horizontal extent is the widest item + 20 pixels.
  const QFontMetrics m(list->font());
  int widest = 0;
  for (int i = 0; i < list->count(); ++i)
    widest = std::max(widest, m.horizontalAdvance(list->item(i)->text()));
  list->setProperty("scrollWidth", widest + 20);
}

// Qt keeps the current row and the selection apart, so both are set or cleared together here. A
// row outside the list, such as the -1 of RowAt, clears them.
void WatchListWindow::SelectRow(int row) {
  if (row < 0 || row >= list->count()) {
    list->setCurrentRow(-1);
    list->clearSelection();
    return;
  }
  list->setCurrentRow(row);
  list->item(row)->setSelected(true);
}

void WatchListWindow::MoveUpClicked() {
  std::vector<std::string> items = Items();
  // A row counts only when it is both current and selected, because an item can stay current after
  // its selection has gone.
  const int sel = list->currentItem() && list->currentItem()->isSelected() ? list->currentRow() : -1;
  // Covers no selection (-1) and the top row (0) alike, and leaves the list as it is without a
  // refill.
  if (sel <= 0) return;
  const int moved = MoveWatchEntryUp(items, sel);
  SetItems(items);
  SelectRow(moved);
}

void WatchListWindow::MoveDownClicked() {
  std::vector<std::string> items = Items();
  const int sel = list->currentItem() && list->currentItem()->isSelected() ? list->currentRow() : -1;
  if (sel < 0 || sel + 1 >= list->count()) return;
  const int moved = MoveWatchEntryDown(items, sel);
  SetItems(items);
  SelectRow(moved);
}

void WatchListWindow::DeleteClicked() {
  const int sel = list->currentItem() && list->currentItem()->isSelected() ? list->currentRow() : -1;
  if (sel < 0) {
    ShowNotice("項目を選択して下さい。");
    return;
  }
  if (!AskYesNo("削除します。いいですか。")) return;
  // takeItem hands the item over to its caller, so it has to be deleted here.
  delete list->takeItem(sel);
  // Qt may make a neighbouring row current after the removal. Clearing it means a second click on
  // the button asks for a selection instead of offering the next entry.
  list->setCurrentRow(-1);
  list->clearSelection();
  FitScrollWidth();
}

// The -1 for empty space has two readings: BeginDragAt takes it as no drag, and DropWatchEntry
// takes it as the end of the list.
int WatchListWindow::RowAt(const QPoint& viewportPos) const {
  QListWidgetItem* item = list->itemAt(viewportPos);
  return item ? list->row(item) : -1;
}

void WatchListWindow::BeginDragAt(const QPoint& viewportPos) { dragSource_ = RowAt(viewportPos); }

void WatchListWindow::DragOverAt(const QPoint& viewportPos) {
  if (dragSource_ < 0) return;
  const int row = RowAt(viewportPos);
  // Selecting follows the mouse without scrolling: the edges scroll below.
  const int before = list->verticalScrollBar()->value();
  SelectRow(row);
  list->verticalScrollBar()->setValue(before);
  // Near the edges the list scrolls one row: up while the row is one of
  // the first two shown and the list is scrolled, down within one row of
  // the bottom edge.
  QScrollBar* bar = list->verticalScrollBar();
  // The bar's value is compared with row numbers, so it is read as the first row shown. With top
  // at 5, rows 5 and 6 scroll the list to 4; with top at 0 nothing scrolls up.
  const int top = bar->value();
  // An empty list has no row to measure, so 20 pixels are used.
  const int rowHeight = list->count() > 0 ? list->sizeHintForRow(0) : 20;
  if (row >= 0 && row < top + 2 && top > 0) {
    bar->setValue(top - 1);
  } else if (viewportPos.y() > list->viewport()->height() - rowHeight) {
    // With a viewport 200 pixels high and rows of 20, a y above 180 scrolls down, and setValue
    // keeps the bar within its range at the end. The list scrolls once for each mouse move, so a
    // resting mouse does not scroll it.
    bar->setValue(top + 1);
  }
}

void WatchListWindow::DropAt(const QPoint& viewportPos) {
  if (dragSource_ < 0) return;
  std::vector<std::string> items = Items();
  // Refilling the list loses the scroll position, so it is read before SetItems and put back
  // before the moved row is selected.
  const int top = list->verticalScrollBar()->value();
  const int moved = DropWatchEntry(items, dragSource_, RowAt(viewportPos));
  SetItems(items);
  list->verticalScrollBar()->setValue(top);
  SelectRow(moved);
  dragSource_ = -1;
}

bool WatchListWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == list->viewport()) {
    switch (event->type()) {
      case QEvent::MouseButtonPress: {
        auto* e = static_cast<QMouseEvent*>(event);
        if (e->button() == Qt::LeftButton) {
          // The left press is kept from the list, so the widget's own selecting and dragging do
          // not start. A press on empty space clears the selection and leaves Dragging false, and
          // the later move and release then pass through.
          BeginDragAt(e->position().toPoint());
          SelectRow(RowAt(e->position().toPoint()));
          return true;
        }
        break;
      }
      case QEvent::MouseMove: {
        auto* e = static_cast<QMouseEvent*>(event);
        if ((e->buttons() & Qt::LeftButton) && Dragging()) {
          DragOverAt(e->position().toPoint());
          list->viewport()->setCursor(Qt::DragMoveCursor);
          return true;
        }
        break;
      }
      case QEvent::MouseButtonRelease: {
        auto* e = static_cast<QMouseEvent*>(event);
        if (e->button() == Qt::LeftButton && Dragging()) {
          list->viewport()->unsetCursor();
          // A click without a move leaves the order as it was.
          if (RowAt(e->position().toPoint()) == dragSource_) {
            dragSource_ = -1;
            SelectRow(RowAt(e->position().toPoint()));
          } else {
            DropAt(e->position().toPoint());
          }
          return true;
        }
        break;
      }
      default:
        break;
    }
    // Mouse events not taken above go on to the list as usual, and the key handling below does not
    // apply to the viewport.
    return false;
  }
  if (event->type() == QEvent::KeyPress) {
    // Keys reach the focused child before the dialog, so the closing keys are caught on the way;
    // returning true stops them from being handled a second time.
    auto* e = static_cast<QKeyEvent*>(event);
    if (e->key() == Qt::Key_Escape) {
      done(2);
      return true;
    }
    if (e->key() == Qt::Key_F4) {
      done(1);
      return true;
    }
    // No incremental search: typed characters go.
    if (!e->text().isEmpty() && e->text().at(0).isPrint() && watched == list) return true;
  } else if (event->type() == QEvent::KeyRelease && watched == QApplication::focusWidget()) {
    // An unhandled key-up climbs from the focused control to its parents, which carry this filter
    // too. The test for the focus widget makes formKeyUp run once for a key, and the event still
    // goes on.
    auto* e = static_cast<QKeyEvent*>(event);
    if (formKeyUp) formKeyUp(e->key(), e->modifiers());
  }
  return false;
}

// Takes the closing keys that arrive at the dialog itself, as the filter sits only on its
// children. Esc gives 2 here instead of the 0 of QDialog's own handling.
void WatchListWindow::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    done(2);
    return;
  }
  if (event->key() == Qt::Key_F4) {
    done(1);
    return;
  }
  QDialog::keyPressEvent(event);
}

void WatchListWindow::keyReleaseEvent(QKeyEvent* event) {
  // The focused control's key-up went to the shared handler already.
  QDialog::keyReleaseEvent(event);
}

}  // namespace pm
