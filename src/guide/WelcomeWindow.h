#pragma once
// The task list of the operation guide ("操作案内"): the user picks one of the
// eighteen tasks and how far the controls hop; OK starts the task. Created
// once and reused; what it starts and stops goes through its host.
#include <functional>

#include "foundation/controls/KeyPreviewDialog.h"

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace pm {

struct WelcomeHost {
  // The hop box's index (0, 1 or 2 pixels) becomes GuideHopHeight.
  std::function<void(int)> setHopHeight;
  // OK with a task chosen: the task starts at step 1.
  std::function<void(int task)> startTask;
  // "操作案内を終了する": the guide ends.
  std::function<void()> stopGuide;
  // The window closed with its OK flag set: the guide button's picture.
  std::function<void()> refreshButton;
  // <F1>: the window's help page.
  std::function<void()> showHelp;
};

class WelcomeWindow : public KeyPreviewDialog {
  Q_OBJECT
 public:
  explicit WelcomeWindow(WelcomeHost host, QWidget* owner = nullptr);

  QLabel* lbTitle = nullptr;
  QLabel* lbList = nullptr;
  QListWidget* taskList = nullptr;
  QComboBox* hopHeightCombo = nullptr;
  QPushButton* bbStop = nullptr;
  QPushButton* btOK = nullptr;
  QPushButton* btCancel = nullptr;

  // The task of the clicked item (0: none yet) and the OK flag.
  int ChosenTask = 0;
  int OkFlag = 0;

  // Gives the window, its title, stop button and list heading a font name.
  void SetFontName(const QString& name);

  void btOKClick();
  void btCancelClick();
  void bbStopClick();

 protected:
  bool FormKey(QKeyEvent* event, QObject* target) override;
  void done(int result) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void BuildControls();
  WelcomeHost host_;
};

}  // namespace pm
