/*
 * Paints the tabs and turns mouse events into a tab change, a move of the page or a floating page.
 * A left press arms the drag, a move of 20 pixels starts it and the release ends it. The target is
 * kept in the editor's DragTargetTab, from which paintEvent draws the mark. Tab 0 can be neither
 * dragged nor a target.
 */
#include "editor/EditTabBar.h"

#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionTab>

#include "editor/EditorWindow.h"
#include "editor/ReferencePageWindow.h"

namespace pm {

EditTabBar::EditTabBar(EditorWindow& editor, QWidget* parent) : QTabBar(parent), editor_(editor) {
  setObjectName(QStringLiteral("pcEditTabs"));
  setDrawBase(true);
  setExpanding(false);
  setElideMode(Qt::ElideNone);
}

void EditTabBar::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QPalette pal = palette();
  for (int i = 0; i < count(); ++i) {
    const QRect r = tabRect(i);
    const bool active = i == currentIndex();
    const bool lit = active && !editor_.FloatingPageActive;
    p.setPen(pal.color(QPalette::Mid));
    p.setBrush(lit ? pal.color(QPalette::Highlight)
                   : (active ? pal.color(QPalette::Base) : pal.color(QPalette::Button)));
    p.drawRect(r.adjusted(0, active ? 0 : 2, -1, -1));
    QFont f = font();
    f.setBold(lit);
    p.setFont(f);
    p.setPen(lit ? pal.color(QPalette::HighlightedText) : pal.color(QPalette::ButtonText));
    // Centred with the width of the text and one letter more; a tab that is
    // not active sits 2 pixels lower.
    const QString text = tabText(i);
    const QFontMetrics fm(f);
    // With a tab from 0 to 99, a text of 50 and a letter of 10, w is 60 and x is 19; half a letter
    // more starts the text at 24.
    const int w = fm.horizontalAdvance(text + QLatin1Char('A'));
    const int x = (r.left() + r.right() - w) / 2;
    int y = (r.top() + r.bottom() - fm.height()) / 2;
    if (!active) y += 2;
    p.save();
    p.setClipRect(r);
    p.drawText(x + fm.horizontalAdvance(QLatin1Char('A')) / 2, y + fm.ascent(), text);
    p.restore();
  }
  // The place a dragged tab would go.
  if (dragging_ && editor_.DragTargetTab >= 1 && editor_.DragTargetTab < count()) {
    const QRect r = tabRect(editor_.DragTargetTab);
    // The mark stands on the far side of the target: from tab 1 to tab 3 it is at the right edge
    // of tab 3, from 3 to 1 at the left edge of tab 1.
    const int x = currentIndex() < editor_.DragTargetTab ? r.right() - 2 : r.left() + 1;
    p.fillRect(QRect(x, r.top(), 2, r.height()), Qt::black);
  }
}

void EditTabBar::mousePressEvent(QMouseEvent* e) {
  if (e->button() == Qt::RightButton) {
    const int t = tabAt(e->position().toPoint());
    if (t >= 0) setCurrentIndex(t);
    // Called directly, because setCurrentIndex emits no signal when the tab is already current.
    editor_.pcEditChange();
    if (QMenu* menu = editor_.Menu(QStringLiteral("pmEdit")))
      menu->popup(e->globalPosition().toPoint() + QPoint(0, 12));
    return;
  }
  QTabBar::mousePressEvent(e);
  editor_.pcEditChange();
  pressed_ = e->button() == Qt::LeftButton && currentIndex() > 0;
  dragging_ = false;
  pressAt_ = e->position().toPoint();
}

void EditTabBar::mouseMoveEvent(QMouseEvent* e) {
  if (!pressed_) return;
  const QPoint at = e->position().toPoint();
  // Distance across and down are added: 12 and 7 is still a click, 12 and 8 starts the drag. Once
  // started, going back near the start does not end it.
  if (!dragging_ && (at - pressAt_).manhattanLength() < 20) return;
  dragging_ = true;
  const int t = tabAt(at);
  if (t >= 1 && t != editor_.DragTargetTab) editor_.DragTargetTab = t;
  if (t < 1) editor_.DragTargetTab = -1;
  update();
}

void EditTabBar::mouseReleaseEvent(QMouseEvent* e) {
  const bool wasDragging = dragging_;
  pressed_ = dragging_ = false;
  if (!wasDragging) return QTabBar::mouseReleaseEvent(e);
  const QPoint at = e->position().toPoint();
  const int t = tabAt(at);
  if (rect().contains(at)) {
    // A release in the row beside the tabs gives -1 here and moves nothing.
    if (t >= 1 && t != currentIndex()) editor_.MoveActiveTabTo(t);
  } else if (ReferencePageWindow* page = editor_.ActivePageForm()) {
    // Dragged out of the row: the page floats where it was let go.
    editor_.FloatPage(page, e->globalPosition().toPoint());
  }
  editor_.DragTargetTab = -1;
  update();
}

EditPageControl::EditPageControl(EditorWindow& editor, QWidget* parent) : QTabWidget(parent) {
  setObjectName(QStringLiteral("pcEdit"));
  bar_ = new EditTabBar(editor, this);
  setTabBar(bar_);
}

}  // namespace pm
