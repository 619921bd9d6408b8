#pragma once
// The operation guide's window side: the fifteen markers, the hop list and
// its timer, the task list, and the guide button. Reports go to the engine
// (GuideEngine.h); the markers of the step shown are put into the windows
// that hold their controls, found by window class and object name among the
// windows that exist. A window that is not shown yet gets its markers when it
// shows; one that hides gives them back.
#include <QObject>
#include <QPointer>
#include <QRect>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "guide/GuideEngine.h"

class QAbstractButton;
class QKeyEvent;
class QTimer;
class QWidget;

namespace pm {

class GuideMarker;
class WelcomeWindow;

struct GuideHost {
  int* guideTask = nullptr;                   // the main window's GuideTask
  QWidget* mainWindow = nullptr;              // owns the markers and the task list
  QAbstractButton* beginnerButton = nullptr;  // `bbBeginner`
  std::function<QString()> fontName;
  std::function<void()> stopQuestionSound;
  std::function<void()> showTaskListHelp;
  std::function<void(QKeyEvent*)> mainKeyUp;
};

// One control that hops: the control and its place when it was added.
struct GuideHopEntry {
  QPointer<QWidget> control;
  bool graphic = false;  // repainted after each move
  QRect place;
};

class OperationGuide : public QObject {
  Q_OBJECT
 public:
  explicit OperationGuide(GuideHost host, QObject* parent = nullptr);
  ~OperationGuide() override;

  GuideEngine& Engine() { return engine_; }
  int GuideHopHeight = 2;

  // A window's report (tasks as bits, bit 0 ends the guide; step 0 hides,
  // -1 ends).
  void WelcomeGuideStep(std::uint32_t tasks, int step);
  // Hides every marker, puts every hopped control back at its recorded top,
  // empties the hop list and stops the hop.
  void CloseGuideMarks();
  void AddGuideHopControl(QWidget* control);
  void AddGuideHopGraphic(QWidget* control);
  const std::vector<GuideHopEntry>& GuideHops() const { return hops_; }

  // The hop: every 200 ms each visible entry goes to its recorded top minus
  // GuideHopHeight × phase, then the phase turns.
  QTimer* tmWelcome() const { return tmWelcome_; }
  int HopPhase() const { return phase_; }
  void tmWelcomeTimer();

  // The guide button: ends a running task, else opens the task list.
  void bbBeginnerClick();
  // The mouse-down handler of the guide and hint buttons: the right button
  // ends the guide.
  void GuideButtonMouseDown(Qt::MouseButton button);
  // The main window's layout moved `control` by delta: the recorded top of
  // the guide button's hop entries follows it (the button itself stays where
  // the layout put it).
  void ShiftGuideHops(QWidget* control, int delta);
  // The task list's OK with `task`.
  void StartTask(int task);
  // The opening hop of the guide button, when no task runs.
  void StartOpeningHop();
  // Ends the guide: markers down, no task, the task list closed.
  void EndGuide();

  GuideMarker* Marker(int tag);  // 1-15
  // The task list, made on first use (owned by the main window) unless the
  // start-up made it in its place of the window order (AdoptTaskList: a
  // window of its own, owned by the start-up).
  WelcomeWindow* TaskList();
  WelcomeWindow* AdoptTaskList();
  // Picture 0 (a task runs) or 1 of `imlBeginner` on the guide button.
  void SetBeginnerPicture(int index);
  int BeginnerPicture() const { return beginnerPicture_; }

  // The window of a class among the windows that exist (a shown one first).
  static QWidget* FindGuideWindow(const std::string& windowClass);
  // The control of that name in the window (not in a window it owns).
  static QWidget* FindGuideControl(QWidget* window, const std::string& name);
  // The caption a control of a window shows now.
  static std::optional<std::string> ControlCaption(const std::string& windowClass, const std::string& name);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void PlaceVisible(QWidget* showing = nullptr);
  bool PlaceMark(std::size_t i, QWidget* window);
  void ReturnMarkersOf(QWidget* window);

  GuideHost host_;
  GuideEngine engine_;
  std::array<QPointer<GuideMarker>, 15> markers_{};
  std::vector<GuideHopEntry> hops_;
  QTimer* tmWelcome_ = nullptr;
  int phase_ = 0;
  WelcomeWindow* MakeTaskList(QWidget* owner);
  QPointer<WelcomeWindow> welcome_;
  int beginnerPicture_ = 1;
  // The step shown: which markers are in their windows, and where.
  std::vector<QPointer<QWidget>> placedIn_;
  QPointer<QWidget> hopsIn_;
  bool stepUp_ = false;
};

}  // namespace pm
