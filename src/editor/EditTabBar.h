#pragma once
// The tab row of the editor's page control: owner-drawn tabs (the change
// star, the highlight of the active tab unless a floating page was activated
// last) and the drag of a reference tab to a new place or out of the row.
#include <QTabBar>
#include <QTabWidget>

namespace pm {

class EditorWindow;

class EditTabBar : public QTabBar {
 public:
  EditTabBar(EditorWindow& editor, QWidget* parent);

 protected:
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;

 private:
  EditorWindow& editor_;
  QPoint pressAt_;
  bool pressed_ = false;
  bool dragging_ = false;
};

// The page control: a tab widget whose tab row is a EditTabBar.
class EditPageControl : public QTabWidget {
 public:
  EditPageControl(EditorWindow& editor, QWidget* parent);
  EditTabBar* Bar() const { return bar_; }

 private:
  EditTabBar* bar_;
};

}  // namespace pm
