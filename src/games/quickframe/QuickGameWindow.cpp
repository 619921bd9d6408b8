/*
 * Drives a small game whose rules, drawing and result come from a subclass through virtual hooks.
 * The first show starts the game and the timer; a tick then steps the game, repaints the scene and
 * may hold the timer for a while. The flags for pause, hold and reported result together decide
 * whether the timer may start again. Both the normal end and an early close set the reported flag
 * before telling the hub, so that one run yields one result.
 */
#include "games/quickframe/QuickGameWindow.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>
#include <QWheelEvent>

#include "foundation/platform/Messages.h"
#include "games/GameHubState.h"
#include "games/GamePlacement.h"
#include "games/hub/GameHubWindow.h"
#include "games/hub/GameWindowParts.h"

namespace pm::games {

// The subclass is not yet built while this runs, so its hooks cannot be called from here;
// StartGame waits for showEvent.
QuickGameWindow::QuickGameWindow(GameHubWindow& hub, QSize client, QSize scene, int intervalMs,
                                 QWidget* parent)
    : QDialog(parent ? parent : &hub), hub_(hub), sounds_(hub.MakeGameSounds()) {
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint & ~Qt::WindowMaximizeButtonHint &
                 ~Qt::WindowMinimizeButtonHint);
  setFixedSize(client);
  setFont(GameWindowFont("ＭＳ ゴシック", 12));
  scene_ = QImage(scene, QImage::Format_RGB32);
  scene_.fill(Qt::white);
  scenePanel = new ScenePaintBox(scene_, this);
  scenePanel->setObjectName("imOmote");
  scenePanel->setGeometry(QRect(QPoint(0, 0), scene));
  scenePanel->installEventFilter(this);
  tickTimer = new QTimer(this);
  tickTimer->setObjectName("Timer1");
  tickTimer->setInterval(intervalMs);
  connect(tickTimer, &QTimer::timeout, this, &QuickGameWindow::Tick);
}

QuickGameWindow::~QuickGameWindow() = default;

void QuickGameWindow::SetOptionList(QComboBox* list, std::string lockedMessage) {
  optionList_ = list;
  lockedMessage_ = std::move(lockedMessage);
  // Tag holds the last accepted index, which OptionClicked goes back to. The list must therefore
  // have its starting index selected before it is passed in.
  list->setProperty("Tag", list->currentIndex());
  list->installEventFilter(this);
  // The open list is a widget of its own and gets the arrow keys itself, so it needs the filter as
  // well.
  list->view()->installEventFilter(this);
  // activated comes from a user's choice and not from setCurrentIndex, so putting the old index
  // back does not call OptionClicked again.
  connect(list, &QComboBox::activated, this, &QuickGameWindow::OptionClicked);
}

void QuickGameWindow::SetAutoBox(QCheckBox* box) {
  autoBox_ = box;
  box->installEventFilter(this);
  connect(box, &QCheckBox::toggled, this, [this](bool on) { AutoChanged(on); });
}

bool QuickGameWindow::OptionListOpen() const { return optionList_ && optionList_->view()->isVisible(); }

// With index 2 accepted, picking 4 after the opening sets the list back to 2 and shows the notice;
// during the opening, 4 becomes the accepted index.
void QuickGameWindow::OptionClicked(int index) {
  if (!InOpening()) {
    // The option belongs to the opening; afterwards the game goes on as it
    // was chosen.
    optionList_->setCurrentIndex(optionList_->property("Tag").toInt());
    ShowNotice(lockedMessage_);
    return;
  }
  optionList_->setProperty("Tag", index);
  OptionAccepted(index);
}

void QuickGameWindow::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (started_) return;
  started_ = true;
  keptCaption_ = windowTitle();
  // Covers the controls a subclass has added by now, so eventFilter can offer their keys to the
  // window first. Installing the filter twice on one widget does not make it run twice.
  for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
  StartGame();
  PlaceWindow();
  DrawScene();
  ShowScene();
  tickTimer->start();
  // Comes last, when the scene is already drawn and the timer runs behind the open list.
  if (openSettingsAtStart_ && optionList_) {
    optionList_->setFocus();
    optionList_->showPopup();
  }
}

void QuickGameWindow::PlaceWindow() {
  CenterAboveTaskbar(*this);
  if (QScreen* s = screen())
    move(s->geometry().left() + (s->geometry().width() - frameGeometry().width()) / 2, y());
}

void QuickGameWindow::ShowScene() { scenePanel->update(); }

void QuickGameWindow::AppendContestCaption() {
  keptCaption_ += " ～ 全国大会対象試合";
  // During a pause the title keeps its pause mark, and TogglePause shows the longer caption on
  // leaving.
  if (!paused_) setWindowTitle(keptCaption_);
}

// holding_ stops TogglePause from cutting the wait short: pausing and resuming within a 2000 ms
// hold leaves the timer stopped until the hold is over. If the hold runs out during the pause,
// resuming starts the timer.
void QuickGameWindow::Hold(int ms) {
  if (ms <= 0) return;
  tickTimer->stop();
  holding_ = true;
  QTimer::singleShot(ms, this, [this] {
    holding_ = false;
    if (!paused_ && !reported_) tickTimer->start();
  });
}

void QuickGameWindow::Tick() {
  if (reported_) return;
  const QuickTick r = TickGame();
  if (r.ended) {
    EndGame();
    return;
  }
  if (r.intervalMs > 0) tickTimer->setInterval(r.intervalMs);
  DrawScene();
  ShowScene();
  Hold(r.holdMs);
}

// Shows the scene once, after the last step. An ended game leaves reported_ false, so closing the
// window later still reports the result.
void QuickGameWindow::RunTicks(int n) {
  for (int i = 0; i < n && !reported_; ++i) {
    const QuickTick r = TickGame();
    if (r.ended) break;
    DrawScene();
  }
  ShowScene();
}

void QuickGameWindow::EndGame() {
  tickTimer->stop();
  // Set before done, so that a close arriving later does not report a second time.
  reported_ = true;
  const bool won = Won();
  hub_.Hub.ResultDigits = ResultDigits();
  hub_.ReportGameResult(ResultCode());
  done(won ? kQuickModalYes : kQuickModalNo);
}

void QuickGameWindow::closeEvent(QCloseEvent* event) {
  tickTimer->stop();
  if (!reported_) {
    // Leaving before the end is a loss unless the game was already won.
    reported_ = true;
    const bool won = Won();
    hub_.Hub.ResultDigits = ResultDigits();
    hub_.ReportGameResult(ResultCode());
    // done() rather than the dialog's own close, which would answer
    // Rejected.
    done(won ? kQuickModalYes : kQuickModalNo);
    event->accept();
    return;
  }
  QDialog::closeEvent(event);
}

void QuickGameWindow::TogglePause() {
  paused_ = !paused_;
  if (paused_) {
    tickTimer->stop();
    setWindowTitle(keptCaption_ + "  ※Pause※");
  } else {
    setWindowTitle(keptCaption_);
    if (!reported_ && !holding_) tickTimer->start();
  }
}

void QuickGameWindow::MoveOpenList(int step) {
  const int n = optionList_->count();
  if (n == 0) return;
  // Starts from the row highlighted in the open list, or from the selected one if there is no
  // highlight.
  const int at = optionList_->view()->currentIndex().isValid() ? optionList_->view()->currentIndex().row()
                                                               : optionList_->currentIndex();
  // Adding n keeps the row from going negative, since % keeps the sign in C++. With 5 entries, row
  // 0 and step -1 give (-1 + 5) % 5 = 4; row 4 and step 1 give 0.
  const int next = ((at + step) % n + n) % n;
  optionList_->view()->setCurrentIndex(optionList_->model()->index(next, 0));
}

void QuickGameWindow::wheelEvent(QWheelEvent* event) { event->accept(); }

bool QuickGameWindow::eventFilter(QObject* watched, QEvent* event) {
  // The wheel never changes the option list or anything else.
  if (event->type() == QEvent::Wheel) return true;
  if (watched == scenePanel) {
    if (event->type() == QEvent::MouseButtonPress) {
      SceneMouseDown(static_cast<QMouseEvent*>(event));
      return true;
    }
    if (event->type() == QEvent::MouseMove) {
      SceneMouseMove(static_cast<QMouseEvent*>(event));
      return true;
    }
    if (event->type() == QEvent::MouseButtonRelease) {
      SceneMouseUp(static_cast<QMouseEvent*>(event));
      return true;
    }
  }
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (optionList_ && watched == optionList_->view()) {
      // The open list: the arrows wrap round; Space closes it.
      switch (key->key()) {
        case Qt::Key_Left:
        case Qt::Key_Up:
          MoveOpenList(-1);
          return true;
        case Qt::Key_Right:
        case Qt::Key_Down:
          MoveOpenList(1);
          return true;
        case Qt::Key_Space: {
          // The row is read before the list is hidden. setCurrentIndex does not emit activated, so
          // OptionClicked is called directly, and choosing the selected row again does nothing.
          const QModelIndex at = optionList_->view()->currentIndex();
          optionList_->hidePopup();
          if (at.isValid() && at.row() != optionList_->currentIndex()) {
            optionList_->setCurrentIndex(at.row());
            OptionClicked(at.row());
          }
          return true;
        }
        default:
          return false;
      }
    }
    // Keys that keyPressEvent leaves ignored return false and go on to the control that has the
    // focus.
    if (watched != this && watched->isWidgetType() && static_cast<QWidget*>(watched)->window() == this) {
      // The window sees every key first.
      keyPressEvent(key);
      return key->isAccepted();
    }
  }
  return QDialog::eventFilter(watched, event);
}

void QuickGameWindow::keyPressEvent(QKeyEvent* event) {
  const bool shift = event->modifiers() & Qt::ShiftModifier;
  event->accept();
  switch (event->key()) {
    case Qt::Key_Escape:
      TogglePause();
      return;
    case Qt::Key_Space:
      // Without the focus on the option list, Space falls through to GameKey and belongs to the
      // game.
      if (optionList_ && focusWidget() == optionList_) {
        if (OptionListOpen())
          optionList_->hidePopup();
        else
          optionList_->showPopup();
        return;
      }
      break;
    case Qt::Key_F1:
      hub_.ShowGameHelp();
      return;
    case Qt::Key_F2:
      if (shift) {
        hub_.ToggleBgmPause();
      } else if (optionList_) {
        optionList_->setFocus();
        if (OptionListOpen())
          optionList_->hidePopup();
        else
          optionList_->showPopup();
      }
      return;
    case Qt::Key_F3:
      if (autoBox_ && !shift) {
        autoBox_->setChecked(!autoBox_->isChecked());
        return;
      }
      break;
    case Qt::Key_F5:
    case Qt::Key_F6:
      // Without Shift these keys are still taken, because the event was accepted above.
      if (shift) hub_.FormKeyDown(*event);
      return;
    default:
      break;
  }
  // Gets the keys left over by the cases above, including F3 when there is no automatic box or
  // Shift is held.
  if (GameKey(event)) return;
  // Everything else goes on to the focused control.
  event->ignore();
}

}  // namespace pm::games
