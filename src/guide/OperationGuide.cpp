/*
 * Puts the markers of the current guide step into the program's windows and makes the step's
 * controls hop. Starting a task or moving a step goes through WelcomeGuideStep, which asks the
 * engine, clears the old step and places what it can in windows already visible. An
 * application-wide event filter does the rest: it fills windows as they appear, takes markers back
 * when they hide and places them anew on resize. placedIn_ records the window of each marker,
 * hopsIn_ that of the hopping controls, and both count only while stepUp_ is set. CloseGuideMarks
 * must run before a new step is set up.
 */
#include "guide/OperationGuide.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QWidget>

#include "guide/GuideMarker.h"
#include "guide/GuidePictures.h"
#include "guide/WelcomeWindow.h"

namespace pm {
namespace {

// A window matches by object name, by object name with a "T" in front, or by its class in pm. So
// "TForm1" finds a window named either TForm1 or Form1.
bool IsClass(const QWidget* w, const std::string& windowClass) {
  const QString cls = QString::fromStdString(windowClass);
  const QString name = w->objectName();
  if (name == cls || QStringLiteral("T") + name == cls) return true;
  return QString::fromLatin1(w->metaObject()->className()) == QStringLiteral("pm::") + cls;
}

// The page's tab widget and its index, when `page` is a page of one.
QTabWidget* TabOf(QWidget* page, int& index) {
  // QTabWidget keeps its pages in an inner stacked widget, so the walk may pass through that kind
  // of parent only. A control lying deeper inside a page stops it and is not taken for the page.
  for (QWidget* w = page ? page->parentWidget() : nullptr; w; w = w->parentWidget()) {
    if (auto* tabs = qobject_cast<QTabWidget*>(w)) {
      index = tabs->indexOf(page);
      return index >= 0 ? tabs : nullptr;
    }
    if (!qobject_cast<QStackedWidget*>(w)) break;
  }
  return nullptr;
}

QRect BoundsIn(QWidget* window, QWidget* control) {
  return QRect(control->mapTo(window, QPoint(0, 0)), control->size());
}

}  // namespace

// engine_ is built from host_, as the parameter has been moved from by then; host_ must therefore
// be declared before engine_ in the class.
OperationGuide::OperationGuide(GuideHost host, QObject* parent)
    : QObject(parent), host_(std::move(host)), engine_(host_.guideTask) {
  tmWelcome_ = new QTimer(this);
  tmWelcome_->setObjectName(QStringLiteral("tmWelcome"));
  tmWelcome_->setInterval(200);
  connect(tmWelcome_, &QTimer::timeout, this, [this] { tmWelcomeTimer(); });
  for (int tag = 1; tag <= 15; ++tag) markers_[tag - 1] = new GuideMarker(tag, host_.mainWindow);

  SetBeginnerPicture(1);
  qApp->installEventFilter(this);
}

OperationGuide::~OperationGuide() {
  qApp->removeEventFilter(this);
  // Controls that hop go back to their places; markers lent to other
  // windows go with those windows or with the main window.
  for (GuideHopEntry& e : hops_)
    if (e.control) e.control->move(e.control->x(), e.place.y());
}

WelcomeWindow* OperationGuide::MakeTaskList(QWidget* owner) {
  WelcomeHost w;
  w.setHopHeight = [this](int h) { GuideHopHeight = h; };
  w.startTask = [this](int task) { StartTask(task); };
  w.stopGuide = [this] {
    CloseGuideMarks();
    engine_.End();
  };
  // Task 1, the opening hop, is below 2 and so leaves the button's picture at 1.
  w.refreshButton = [this] { SetBeginnerPicture(engine_.GuideTask() >= 2 ? 0 : 1); };
  w.showHelp = [this] {
    if (host_.showTaskListHelp) host_.showTaskListHelp();
  };
  auto* list = new WelcomeWindow(std::move(w), owner);
  list->MainKeyUp = [this](QKeyEvent* e) {
    if (host_.mainKeyUp) host_.mainKeyUp(e);
  };
  return list;
}

WelcomeWindow* OperationGuide::TaskList() {
  if (!welcome_) welcome_ = MakeTaskList(host_.mainWindow);
  return welcome_;
}

WelcomeWindow* OperationGuide::AdoptTaskList() {
  if (!welcome_)
    welcome_ = MakeTaskList(nullptr);
  else if (welcome_->parentWidget())
    welcome_->setParent(nullptr, welcome_->windowFlags());
  // Once it has no parent, the list is no longer deleted with the main window. The flags are
  // passed again above because setParent without them would reset the window's type.
  return welcome_;
}

GuideMarker* OperationGuide::Marker(int tag) {
  if (tag < 1 || tag > 15) return nullptr;
  QPointer<GuideMarker>& m = markers_[tag - 1];
  // A marker lent to another window is destroyed along with it, which empties the QPointer; a
  // fresh one then takes its place.
  if (!m) m = new GuideMarker(tag, host_.mainWindow);
  return m;
}

void OperationGuide::SetBeginnerPicture(int index) {
  beginnerPicture_ = index;
  if (!host_.beginnerButton) return;
  host_.beginnerButton->setIcon(QIcon(QPixmap::fromImage(GuideBeginnerPicture(index))));
  host_.beginnerButton->setIconSize(QSize(14, 18));
}

void OperationGuide::WelcomeGuideStep(std::uint32_t tasks, int step) {
  const GuideOutcome outcome = engine_.WelcomeGuideStep(tasks, step);
  // An ignored call must leave the present step standing, so this test comes before anything is
  // cleared.
  if (outcome == GuideOutcome::Ignored) return;
  CloseGuideMarks();
  if (outcome == GuideOutcome::Ended) {
    if (welcome_ && welcome_->isVisible()) welcome_->btCancelClick();
    SetBeginnerPicture(1);
    return;
  }
  if (outcome != GuideOutcome::Shown) return;
  // One empty slot per marker. PlaceVisible goes no further than this size, so it has to be set
  // first.
  placedIn_.assign(engine_.Marks().size(), nullptr);
  stepUp_ = true;
  PlaceVisible();
  tmWelcome_->start();
}

void OperationGuide::CloseGuideMarks() {
  // place holds the only record of where a control rests, so the controls go back before the list
  // is emptied.
  for (GuideHopEntry& e : hops_)
    if (e.control) e.control->move(e.control->x(), e.place.y());
  hops_.clear();
  hopsIn_ = nullptr;
  for (QPointer<GuideMarker>& m : markers_) {
    if (!m) continue;
    m->hide();
    if (host_.mainWindow && m->parentWidget() != host_.mainWindow) m->setParent(host_.mainWindow);
  }
  placedIn_.clear();
  stepUp_ = false;
  tmWelcome_->stop();
}

// The geometry saved here becomes the resting place, so the control must not be in mid-hop when it
// is added.
void OperationGuide::AddGuideHopControl(QWidget* control) {
  if (control) hops_.push_back({control, false, control->geometry()});
}

void OperationGuide::AddGuideHopGraphic(QWidget* control) {
  if (control) hops_.push_back({control, true, control->geometry()});
}

void OperationGuide::tmWelcomeTimer() {
  for (GuideHopEntry& e : hops_) {
    if (!e.control || !e.control->window()->isVisible()) continue;
    // Phase switches between 0 and 1: with a resting y of 100 and a hop height of 4, the control
    // stands at 100, 96, 100 and so on. x is read afresh, so a sideways move is kept.
    e.control->move(e.control->x(), e.place.y() - GuideHopHeight * phase_);
    if (e.graphic) e.control->update();
  }
  phase_ = (phase_ + 1) % 2;
}

// Moves the saved resting place when the guide button itself is shifted; otherwise the next tick
// would pull it back to its old height.
void OperationGuide::ShiftGuideHops(QWidget* control, int delta) {
  if (!control || control != host_.beginnerButton || delta == 0) return;
  for (GuideHopEntry& e : hops_)
    if (e.control == control) e.place.translate(0, delta);
}

void OperationGuide::bbBeginnerClick() {
  if (host_.stopQuestionSound) host_.stopQuestionSound();
  // From task 2 up a click ends the guide. During the opening hop, task 1, it opens the task list
  // instead.
  if (engine_.GuideTask() >= 2) {
    EndGuide();
    return;
  }
  WelcomeWindow* list = TaskList();
  if (host_.fontName) list->SetFontName(host_.fontName());
  list->OkFlag = 0;
  list->exec();
}

void OperationGuide::GuideButtonMouseDown(Qt::MouseButton button) {
  if (button == Qt::RightButton) EndGuide();
}

void OperationGuide::EndGuide() {
  CloseGuideMarks();
  engine_.End();
  if (welcome_ && welcome_->isVisible()) welcome_->btCancelClick();
  SetBeginnerPicture(1);
}

void OperationGuide::StartTask(int task) {
  // Step, marker number and task are set before the call, so the engine sees step 1 of the new
  // task whatever ran before.
  engine_.State.Step = 1;
  engine_.State.MarkerNo = 1;
  engine_.GuideTask() = task;
  WelcomeGuideStep(GuideTaskBits({task}), 1);
}

void OperationGuide::StartOpeningHop() {
  // Starts only when no task is set, so it cannot displace a running one.
  if (engine_.GuideTask() != 0) return;
  engine_.GuideTask() = 1;
  WelcomeGuideStep(GuideTaskBits({1}), 1);
}

// Prefers a visible window and otherwise returns the first hidden match, so callers that need it
// on screen must check that themselves.
QWidget* OperationGuide::FindGuideWindow(const std::string& windowClass) {
  QWidget* hidden = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (!IsClass(w, windowClass)) continue;
    if (w->isVisible()) return w;
    if (!hidden) hidden = w;
  }
  return hidden;
}

QWidget* OperationGuide::FindGuideControl(QWidget* window, const std::string& name) {
  if (!window) return nullptr;
  QWidget* found = nullptr;
  for (QWidget* w : window->findChildren<QWidget*>(QString::fromStdString(name))) {
    // findChildren also descends into dialogs owned by this window; their controls belong to
    // another window and are passed over.
    if (w->window() != window) continue;
    // isVisibleTo asks whether the control would show if the window did, so this works while the
    // window is still hidden.
    if (w->isVisibleTo(window)) return w;
    if (!found) found = w;
  }
  return found;
}

std::optional<std::string> OperationGuide::ControlCaption(const std::string& windowClass,
                                                          const std::string& name) {
  QWidget* c = FindGuideControl(FindGuideWindow(windowClass), name);
  if (!c) return std::nullopt;
  int index = -1;
  // Tab pages come first, as their caption is the text on the tab. A control of any other kind
  // than those tested here gives nullopt, and its object name is used.
  if (QTabWidget* tabs = TabOf(c, index)) return tabs->tabText(index).toStdString();
  if (auto* b = qobject_cast<QAbstractButton*>(c)) return b->text().toStdString();
  if (auto* l = qobject_cast<QLabel*>(c)) return l->text().toStdString();
  if (auto* g = qobject_cast<QGroupBox*>(c)) return g->title().toStdString();
  return std::nullopt;
}

void OperationGuide::PlaceVisible(QWidget* showing) {
  if (!stepUp_) return;
  const std::vector<ShownGuideMark>& marks = engine_.Marks();
  // The window whose Show event is being handled counts as visible even if isVisible does not say
  // so yet.
  auto shown = [showing](QWidget* w) { return w && (w->isVisible() || w == showing); };
  for (std::size_t i = 0; i < marks.size() && i < placedIn_.size(); ++i) {
    // Markers already in place are skipped, so repeated calls only fill the gaps.
    if (placedIn_[i]) continue;
    QWidget* window = FindGuideWindow(marks[i].mark->window);
    if (shown(window)) PlaceMark(i, window);
  }
  const GuideHopRow* row = engine_.Hops();
  if (row && !hopsIn_) {
    QWidget* window = FindGuideWindow(row->window);
    if (shown(window)) {
      // Set before the controls are looked up, so the search is made once per showing, even if it
      // finds none.
      hopsIn_ = window;
      for (const std::string& name : row->controls) {
        QWidget* c = FindGuideControl(window, name);
        if (!c) continue;
        if (qobject_cast<QToolButton*>(c))
          AddGuideHopGraphic(c);
        else
          AddGuideHopControl(c);
      }
    }
  }
}

bool OperationGuide::PlaceMark(std::size_t i, QWidget* window) {
  const ShownGuideMark& shown = engine_.Marks()[i];
  const GuideMark& m = *shown.mark;
  // The tag is the position within the step plus one, not the number on the badge, which comes
  // from shown.number.
  GuideMarker* marker = Marker(static_cast<int>(i) + 1);
  if (!marker) return false;

  // The bounds of the target (both controls of a pair; the tab of a page).
  QRect b;
  bool found = false;
  for (const QString& name : QString::fromStdString(m.target).split(QLatin1Char('|'))) {
    QWidget* c = FindGuideControl(window, name.toStdString());
    if (!c) continue;
    QRect r = BoundsIn(window, c);
    int index = -1;
    if (m.place == GuidePlace::OnTab) {
      QTabWidget* tabs = TabOf(c, index);
      if (!tabs) continue;
      const QRect tab = tabs->tabBar()->tabRect(index);
      r = QRect(tabs->tabBar()->mapTo(window, tab.topLeft()), tab.size());
    }
    b = found ? b.united(r) : r;
    found = true;
  }
  // The slot stays empty, so the next window shown brings another attempt.
  if (!found) return false;

  const int mw = GuideMarker::kWidth;
  const int mh = GuideMarker::kHeight;
  QWidget* toolBar = FindGuideControl(window, "pnToolBar");
  // Without a tool bar an empty strip at the top stands in for it, so TextArea then places the
  // marker at just its gap.
  const QRect bar = toolBar ? BoundsIn(window, toolBar) : QRect(0, 0, window->width(), 0);
  const int centredLeft = b.left() + (b.width() - mw) / 2 + m.dx;
  int x = centredLeft;
  int y = b.top() - mh - m.gap;
  switch (m.place) {
    case GuidePlace::Above:
      break;
    case GuidePlace::Below:
      // QRect's bottom is the last row inside: a control at y 100 and 20 high ends at 119, so with
      // a gap of 5 the marker starts at 125.
      y = b.bottom() + 1 + m.gap;
      break;
    case GuidePlace::LeftOf:
      x = b.left() - mw - m.gap;
      y = b.top() + (b.height() - mh) / 2;
      break;
    case GuidePlace::RightOf:
      x = b.right() + 1 + m.gap;
      y = b.top() + (b.height() - mh) / 2;
      break;
    case GuidePlace::BelowRightEnd:
      // The badge's point (pointing left) meets the box's lower right end.
      x = b.right() + 3;
      y = b.bottom() - (GuideMarker::kTitleHeight + 2 + 22) + m.gap;
      break;
    case GuidePlace::ToolBarBelow:
      x = b.left() + m.dx;
      y = (toolBar ? bar.bottom() + 1 : b.bottom() + 1) + m.gap;
      break;
    case GuidePlace::ToolBarRightEnd:
      x = bar.right() + 1 - mw - 2;
      y = bar.top();
      break;
    case GuidePlace::OnTab:
      // Above the tab is the first choice; if that would leave the window's top, the marker goes
      // below.
      if (y < 0) y = b.bottom() + 1 + m.gap;
      break;
    case GuidePlace::SameRowAsPrevious:
      // Counts down from i - 1 to 0 without letting the unsigned index wrap; for i = 0 the loop
      // does not run.
      for (std::size_t k = i; k-- > 0;)
        if (placedIn_[k] == window) {
          y = Marker(static_cast<int>(k) + 1)->y();
          break;
        }
      break;
    case GuidePlace::TextArea:
      y = bar.height() + m.gap;
      break;
  }
  // The marker stays inside its window.
  x = std::clamp(x, 0, std::max(0, window->width() - mw));
  // std::clamp needs an upper bound not below the lower one, so max keeps it at 0 when the window
  // is smaller than the marker.
  y = std::clamp(y, 0, std::max(0, window->height() - mh));

  const std::string text = ComposeGuideText(
      m, engine_.NextNumber(i),
      [](const std::string& cls, const std::string& name) { return ControlCaption(cls, name); });
  // A change of parent hides the widget and gives move() a new origin, so it comes before both
  // move and show.
  if (marker->parentWidget() != window) marker->setParent(window);
  marker->ShowGuideMark(shown.number, engine_.State.MarkerTotal, m.kind, text);
  marker->move(x, y);
  marker->show();
  marker->raise();
  placedIn_[i] = window;
  return true;
}

void OperationGuide::ReturnMarkersOf(QWidget* window) {
  for (std::size_t i = 0; i < placedIn_.size(); ++i) {
    if (placedIn_[i] != window) continue;
    if (GuideMarker* m = Marker(static_cast<int>(i) + 1)) {
      m->hide();
      m->setParent(host_.mainWindow);
    }
    // The emptied slot lets PlaceVisible put the marker up again when the window returns.
    placedIn_[i] = nullptr;
  }
  if (hopsIn_ == window) {
    for (GuideHopEntry& e : hops_)
      if (e.control) e.control->move(e.control->x(), e.place.y());
    hops_.clear();
    hopsIn_ = nullptr;
  }
}

bool OperationGuide::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  // Sees the events of the whole application, so the cheap tests come first. Each path returns
  // false, so no event is held back.
  if (!stepUp_ || (type != QEvent::Show && type != QEvent::Hide && type != QEvent::Resize)) return false;
  if (!watched->isWidgetType()) return false;
  auto* w = static_cast<QWidget*>(watched);
  if (!w->isWindow() || qobject_cast<GuideMarker*>(w)) return false;
  const bool holds = std::find(placedIn_.begin(), placedIn_.end(), w) != placedIn_.end() || hopsIn_ == w;
  switch (type) {
    case QEvent::Show:
      PlaceVisible(w);
      break;
    case QEvent::Hide:
      // A window that closes gives its markers back before it may be freed.
      if (holds) ReturnMarkersOf(w);
      break;
    case QEvent::Resize:
      if (holds && w->isVisible()) {
        // Goes in ascending order, so a SameRowAsPrevious marker reads the new height of the one
        // before it.
        for (std::size_t i = 0; i < placedIn_.size(); ++i)
          if (placedIn_[i] == w) PlaceMark(i, w);
      }
      break;
    default:
      break;
  }
  return false;
}

}  // namespace pm
