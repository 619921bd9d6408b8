#pragma once
// The print preview: the built pages one by one, the page list, and the
// enlargement in the picture viewer. The pages belong to the caller and are
// freed when the preview closes.
#include <QDialog>
#include <functional>
#include <string>
#include <vector>

#include "testrun/worksheet/WorksheetPages.h"

class QLabel;
class QListWidget;
class QPushButton;

namespace pm {

class PrintPreviewWindow : public QDialog {
  Q_OBJECT
 public:
  PrintPreviewWindow(PageImages& pages, std::vector<std::string>& items, QWidget* owner = nullptr);

  QLabel* pageImage = nullptr;
  QListWidget* pageList = nullptr;
  QPushButton* bbUp = nullptr;
  QPushButton* bbDown = nullptr;
  QPushButton* bbEnlarge = nullptr;
  QPushButton* btClose = nullptr;

  // The picture viewer: shows the file; ShowPrevPreviewPage and
  // ShowNextPreviewPage step through the pages while it is open.
  std::function<void(const std::string& path)> ShowPictureViewer;
  // The main window's key-up handler.
  std::function<void(QKeyEvent*)> MainKeyUp;

  void pageListClick();
  void bbUpClick();
  void bbDownClick();
  // The page in the picture viewer, through a private temporary file that is
  // deleted afterwards.
  void bbEnlargeClick();
  void ShowPrevPreviewPage();
  void ShowNextPreviewPage();
  int CurrentPage() const;
  const PageImages& Pages() const { return pages_; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void done(int result) override;

 private:
  void SelectPage(int index);
  void ShowInViewer();
  PageImages& pages_;
  std::vector<std::string>& items_;
};

}  // namespace pm
