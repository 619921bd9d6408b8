/*
 * Shows worksheet pages in a fixed-size dialog: a fitted picture of one page, a list to pick it
 * from, and an enlargement in a picture viewer. The list's current row is the only record of the
 * chosen page. Buttons and stepping methods move that row, and the row change then draws the page
 * through pageListClick. Pages and items are references to the caller's containers, matched by
 * index, so both must outlive the window.
 */
#include "testrun/worksheet/print/PrintPreviewWindow.h"

#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QWheelEvent>
#include <cmath>

#include "foundation/services/SystemFacts.h"

namespace pm {

PrintPreviewWindow::PrintPreviewWindow(PageImages& pages, std::vector<std::string>& items, QWidget* owner)
    : QDialog(owner), pages_(pages), items_(items) {
  setObjectName(QStringLiteral("FormPreview"));
  setWindowTitle(QStringLiteral("印刷プレビュー"));
  setFixedSize(560, 572);

  pageImage = new QLabel(this);
  pageImage->setObjectName(QStringLiteral("im1"));
  pageImage->setGeometry(0, 0, 560, 460);
  pageImage->setToolTip(QStringLiteral("プリントの印刷イメージです。"));
  // A QLabel has no clicked signal, so a mouse release on the picture is caught in eventFilter.
  pageImage->installEventFilter(this);

  pageList = new QListWidget(this);
  pageList->setObjectName(QStringLiteral("lb1"));
  pageList->setGeometry(8, 468, 300, 96);
  pageList->setToolTip(QStringLiteral("表示するページを選択します。　【ｷｰﾎﾞｰﾄﾞ】<↑><↓>"));
  pageList->viewport()->installEventFilter(this);
  for (const std::string& item : items_) pageList->addItem(QString::fromStdString(item));
  connect(pageList, &QListWidget::currentRowChanged, this, [this](int) { pageListClick(); });

  bbUp = new QPushButton(QStringLiteral("▲"), this);
  bbUp->setObjectName(QStringLiteral("bbUp"));
  bbUp->setGeometry(316, 468, 40, 44);
  bbDown = new QPushButton(QStringLiteral("▼"), this);
  bbDown->setObjectName(QStringLiteral("bbDown"));
  bbDown->setGeometry(316, 520, 40, 44);
  for (QPushButton* b : {bbUp, bbDown}) b->setToolTip(QStringLiteral("表示するページを選択します。"));
  bbEnlarge = new QPushButton(QStringLiteral("拡大"), this);
  bbEnlarge->setObjectName(QStringLiteral("bbKakudai"));
  bbEnlarge->setGeometry(372, 468, 86, 44);
  bbEnlarge->setToolTip(QStringLiteral("印刷イメージを画像拡大フォームで表示します。　【ｷｰﾎﾞｰﾄﾞ】<Ctrl>"));
  btClose = new QPushButton(QStringLiteral("閉じる"), this);
  btClose->setObjectName(QStringLiteral("btClose"));
  btClose->setGeometry(466, 520, 86, 44);
  btClose->setToolTip(QStringLiteral("フォームを閉じます。　【ｷｰﾎﾞｰﾄﾞ】<Esc>"));
  // With auto-default off, Enter in the dialog does not press one of these buttons.
  for (QPushButton* b : {bbUp, bbDown, bbEnlarge, btClose}) b->setAutoDefault(false);
  connect(bbUp, &QPushButton::clicked, this, &PrintPreviewWindow::bbUpClick);
  connect(bbDown, &QPushButton::clicked, this, &PrintPreviewWindow::bbDownClick);
  connect(bbEnlarge, &QPushButton::clicked, this, &PrintPreviewWindow::bbEnlargeClick);
  connect(btClose, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });

  if (pageList->count() > 0) pageList->setCurrentRow(0);
  // An empty list changes no row and so sends no signal; this call still paints the plain silver
  // background then.
  pageListClick();
}

int PrintPreviewWindow::CurrentPage() const { return pageList->currentRow(); }

void PrintPreviewWindow::pageListClick() {
  QImage view(pageImage->size(), QImage::Format_RGB32);
  view.fill(QColor(0xC0, 0xC0, 0xC0));  // silver
  const int index = pageList->currentRow();
  if (index >= 0 && index < pages_.Count()) {
    const QSize page = pages_.PageSize();
    int w = 0, h = 0;
    // The longer side gets the label's length less 30 pixels and the other side follows in
    // proportion. A page of 4960 x 7016 dots becomes 430 high and 304 wide, and is drawn centred
    // at (128, 15).
    if (page.width() > page.height()) {
      w = pageImage->width() - 30;
      h = static_cast<int>(std::lround(static_cast<double>(page.height()) * w / page.width()));
    } else {
      h = pageImage->height() - 30;
      w = static_cast<int>(std::lround(static_cast<double>(page.width()) * h / page.height()));
    }
    // Rendering straight at the fitted scale (304 / 4960 in that example) avoids making a full
    // printer-resolution image for each row change.
    const QImage shown = RenderPage(pages_, index, static_cast<double>(w) / std::max(1, page.width()));
    QPainter p(&view);
    p.drawImage(QRect((pageImage->width() - w) / 2, (pageImage->height() - h) / 2, w, h), shown);
  }
  pageImage->setPixmap(QPixmap::fromImage(view));
}

void PrintPreviewWindow::SelectPage(int index) {
  if (index < 0 || index >= pageList->count()) return;  // not beyond the ends
  pageList->setCurrentRow(index);
}

void PrintPreviewWindow::bbUpClick() { SelectPage(pageList->currentRow() - 1); }

void PrintPreviewWindow::bbDownClick() { SelectPage(pageList->currentRow() + 1); }

void PrintPreviewWindow::ShowInViewer() {
  const int index = pageList->currentRow();
  if (index < 0 || index >= pages_.Count() || !ShowPictureViewer) return;
  // A private, uniquely named file: no other user can read or replace it,
  // and it is gone again on every path.
  const std::string path = TempFileName(items_.at(static_cast<std::size_t>(index)) + ".png", {});
  if (path.empty()) return;
  // The destructor deletes the file when ShowInViewer returns, a failed save included, so
  // ShowPictureViewer must have read it before it returns.
  struct Remove {
    std::string path;
    ~Remove() { QFile::remove(QString::fromStdString(path)); }
  } remove{path};
  // Without a scale the page is rendered at the printer's resolution, which gives the viewer far
  // more detail than the fitted picture.
  if (!RenderPage(pages_, index).save(QString::fromStdString(path), "PNG")) return;
  ShowPictureViewer(path);
}

void PrintPreviewWindow::bbEnlargeClick() { ShowInViewer(); }

void PrintPreviewWindow::ShowPrevPreviewPage() {
  // SelectPage would ignore the step as well, but without this test the viewer would be handed the
  // first page again.
  if (pageList->currentRow() <= 0) return;
  bbUpClick();
  ShowInViewer();
}

void PrintPreviewWindow::ShowNextPreviewPage() {
  if (pageList->currentRow() + 1 >= pageList->count()) return;
  bbDownClick();
  ShowInViewer();
}

bool PrintPreviewWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == pageImage && event->type() == QEvent::MouseButtonRelease) {
    bbEnlargeClick();
    return true;
  }
  if (watched == pageList->viewport() && event->type() == QEvent::Wheel) {
    // The wheel moves the list's top row by one.
    auto* wheel = static_cast<QWheelEvent*>(event);
    QScrollBar* bar = pageList->verticalScrollBar();
    // Any wheel event counts as one row, whatever its angle. Returning true keeps the list from
    // scrolling a second time by its own rule.
    bar->setValue(std::max(0, bar->value() + (wheel->angleDelta().y() > 0 ? -1 : 1)));
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

void PrintPreviewWindow::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Control:
      bbEnlargeClick();
      return;
    case Qt::Key_Escape:
    case Qt::Key_F4:
      done(QDialog::Rejected);
      return;
    default:
      QDialog::keyPressEvent(event);
  }
}

void PrintPreviewWindow::keyReleaseEvent(QKeyEvent* event) {
  if (MainKeyUp) MainKeyUp(event);
}

// Escape, F4, the close button and QDialog's own reject all end here, so the page recordings are
// freed on each of these ways out. Pages and items are emptied together to keep their indexes
// matched.
void PrintPreviewWindow::done(int result) {
  // Closing frees the pages.
  pages_.Clear();
  items_.clear();
  QDialog::done(result);
}

}  // namespace pm
