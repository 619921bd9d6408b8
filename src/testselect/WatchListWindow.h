#pragma once
// The organiser of the watch list "注目フォルダの整理": the user entries in
// their order, moved up and down by the buttons or by drag and drop, and
// deleted after a question. Made once and shown modally by the test
// selection window, which fills the list and takes it back on OK.
#include <QDialog>
#include <functional>
#include <string>
#include <vector>

class QListWidget;
class QPushButton;
class QTimer;

namespace pm {

class WatchListWindow : public QDialog {
  Q_OBJECT
 public:
  explicit WatchListWindow(QWidget* parent = nullptr);

  // The list's items; setting them fits the horizontal extent.
  void SetItems(const std::vector<std::string>& items);
  std::vector<std::string> Items() const;
  // Shown modally (or handed to ShowHook): 1 OK, 2 Cancel.
  int ShowModal();

  void MoveUpClicked();
  void MoveDownClicked();
  void DeleteClicked();
  // The drag and drop of the list, by row: the left button on `row` starts
  // (no row: no drag), `DragOverAt` follows the mouse, `DropAt` ends.
  void BeginDragAt(const QPoint& viewportPos);
  void DragOverAt(const QPoint& viewportPos);
  void DropAt(const QPoint& viewportPos);
  bool Dragging() const { return dragSource_ >= 0; }

  // The main window's shared key-up handler.
  std::function<void(int key, Qt::KeyboardModifiers)> formKeyUp;
  // Instead of the modal showing, for tests and drivers: the hook gets the
  // filled window and returns the modal result.
  static std::function<int(WatchListWindow&)>& ShowHook();

  QListWidget* list;
  QPushButton* upButton;
  QPushButton* downButton;
  QPushButton* deleteButton;
  QPushButton* btOK;
  QPushButton* btCancel;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void FitScrollWidth();
  void SelectRow(int row);
  int RowAt(const QPoint& viewportPos) const;
  int dragSource_ = -1;
};

}  // namespace pm
