/*
 * Puts an OperationGuide behind the main window's guide service. LinkGuide builds the guide on
 * callbacks into the main window, names it so that GuideOf can find it again, and installs
 * GuideNeighbour to forward steps and clicks to it. StartGuideAtFirstShow and CreateGuideTaskList
 * go through GuideOf, so they have no effect until LinkGuide has run.
 */
#include "app/GuideLink.h"

#include <QEvent>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMouseEvent>
#include <QPushButton>
#include <typeinfo>

#include "app/MainScreen.h"
#include "app/MainState.h"
#include "app/MainWindowHost.h"
#include "foundation/services/HelpContext.h"
#include "guide/OperationGuide.h"
#include "guide/WelcomeWindow.h"
#include "neighbours/Neighbours.h"

namespace pm {
namespace {

// The guide neighbour: every window's report reaches the guide.
class GuideNeighbour : public GuideServices {
 public:
  explicit GuideNeighbour(OperationGuide* guide) : guide_(guide) {}
  using GuideServices::WelcomeGuideStep;
  // The using line above keeps the base class's other overloads callable, which this override
  // would otherwise hide. The cast wraps a negative task: -1 arrives as 4294967295.
  void WelcomeGuideStep(int task, int step) override {
    if (guide_) guide_->WelcomeGuideStep(static_cast<std::uint32_t>(task), step);
  }
  void bbBeginnerClick() override {
    if (guide_) guide_->bbBeginnerClick();
  }
  // The opening hop is the guide's welcome: the title greets a beginner.
  bool WelcomeState() override { return guide_ && guide_->Engine().GuideTask() == 1; }

 private:
  // The window owns the guide and the services share this object, so the guide may go first; the
  // pointer then turns null and calls do nothing.
  QPointer<OperationGuide> guide_;
};

// The shared mouse-down handler of the guide and hint buttons.
class GuideButtonsMouse : public QObject {
 public:
  GuideButtonsMouse(OperationGuide* guide, QObject* parent) : QObject(parent), guide_(guide) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    // Reports a press of any button and leaves the choice to the guide. The base filter returns
    // false, so the button still gets the press and can emit its click.
    if (event->type() == QEvent::MouseButtonPress && guide_)
      guide_->GuideButtonMouseDown(static_cast<QMouseEvent*>(event)->button());
    return QObject::eventFilter(watched, event);
  }

 private:
  QPointer<OperationGuide> guide_;
};

}  // namespace

OperationGuide* GuideOf(MainWindowHost& form) {
  return form.Window().findChild<OperationGuide*>(QStringLiteral("OperationGuide"));
}

void LinkGuide(MainWindowHost& form) {
  Neighbours& n = form.Services();
  // Compares the exact dynamic type, so any derived service stays in place. This also makes a
  // second call return here, since GuideNeighbour is then installed. n.guide must be set.
  if (typeid(*n.guide) != typeid(GuideServices)) return;
  MainScreen* screen = form.Screen();
  GuideHost host;
  // A pointer and not a copy: the guide works on the same task number that StartGuideAtFirstShow
  // tests.
  host.guideTask = &form.State().GuideTask;
  host.mainWindow = &form.Window();
  host.beginnerButton = screen ? screen->bbBeginner : nullptr;
  host.fontName = [&form] { return QString::fromStdString(form.State().Settings.MainFontName); };
  host.stopQuestionSound = [&form] { form.StopQuestionSound(); };
  host.showTaskListHelp = [&form] {
    const MainState& s = form.State();
    ShowHelpContext(s.Paths.ProgramFolder, HelpContextId({.activeWindow = "TFormWelcome"}), s.ServerFlag);
  };
  // The screen is looked up at each key, so a key that comes while there is none is dropped.
  host.mainKeyUp = [&form](QKeyEvent* key) {
    if (form.Screen()) form.Screen()->FormKeyUp(nullptr, key->key(), key->modifiers());
  };
  auto* guide = new OperationGuide(std::move(host), &form.Window());
  // GuideOf searches by this name; the two strings must stay the same.
  guide->setObjectName(QStringLiteral("OperationGuide"));
  n.guide = std::make_shared<GuideNeighbour>(guide);
  // Without a screen the guide and its service are still in place; only the button wiring is left
  // out.
  if (!screen) return;

  screen->bbBeginner->setText(QString());
  // With the guide as context object, the connection ends when the guide is destroyed.
  QObject::connect(screen->bbBeginner, &QPushButton::clicked, guide, [guide] { guide->bbBeginnerClick(); });
  auto* mouse = new GuideButtonsMouse(guide, guide);
  screen->bbBeginner->installEventFilter(mouse);
  screen->bbHint->installEventFilter(mouse);
  // The layout placed the guide button: its hop entries follow.
  screen->ShiftGuideHops = [guide](QWidget* control, int delta) { guide->ShiftGuideHops(control, delta); };
}

void StartGuideAtFirstShow(MainWindowHost& form) {
  OperationGuide* guide = GuideOf(form);
  // A running task is left alone: with GuideTask at 1, for example, the opening hop is not started
  // again.
  if (!guide || form.State().GuideTask != 0 || !form.State().Settings.GuideAtStart) return;
  guide->StartOpeningHop();
}

QWidget* CreateGuideTaskList(MainWindowHost& form) {
  OperationGuide* guide = GuideOf(form);
  return guide ? guide->AdoptTaskList() : nullptr;
}

}  // namespace pm
