/*
 * Connects the version window to the main window. An event filter on the close button turns a
 * right press into ShowAboutBox, which finds or makes the single box, fills it from the current
 * main state and runs it modally. The box's own actions reach back to the main window through
 * callbacks set in CreateAboutBox.
 */
#include "app/AboutLink.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPushButton>

#include "about/AboutBox.h"
#include "app/MainScreen.h"
#include "app/MainState.h"
#include "app/MainWindowHost.h"
#include "app/StartupWindows.h"
#include "foundation/services/HelpContext.h"
#include "foundation/services/SystemFacts.h"
#include "foundation/services/WebPages.h"

namespace pm {

namespace {

AboutBox* FindAboutBox() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* box = qobject_cast<AboutBox*>(w)) return box;
  return nullptr;
}

// The right button on "終 了" opens the version window; the left one still
// closes the program.
class CloseButtonRightClick : public QObject {
 public:
  CloseButtonRightClick(ShellHost& form, QObject* parent) : QObject(parent), form_(form) {}
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
      ShowAboutBox(form_);
      // Returning true keeps the right press from the button itself; left presses pass through and
      // work as usual.
      return true;
    }
    return false;
  }

 private:
  ShellHost& form_;
};

}  // namespace

void JoinAboutBox(ShellHost& form) {
  // The filter is a child of the button, so it is deleted together with it.
  if (form.Screen() && form.Screen()->bbClose)
    form.Screen()->bbClose->installEventFilter(new CloseButtonRightClick(form, form.Screen()->bbClose));
}

QWidget* CreateAboutBox(ShellHost& form) {
  auto* box = new AboutBox;
  // The callbacks hold the form by reference and read its settings when used, so a changed home
  // page takes effect without a new box. The form must outlive the box.
  box->openSite = [&form] {
    WebPageRequest request;
    request.builtInAllowed = true;
    request.address = form.State().Settings.HomePage;
    request.title = "ぺるもらランド";
    form.OpenWebPage(request);
  };
  box->ShowHelp = [&form] {
    ShowHelpContext(form.State().Paths.ProgramFolder, HelpContextId({.activeWindow = "TAboutBox"}),
                    form.State().ServerFlag);
  };
  return box;
}

void ShowAboutBox(ShellHost& form) {
  AboutBox* box = FindAboutBox();
  if (!box) box = qobject_cast<AboutBox*>(StartupWindow(kAboutBoxOrder));
  if (!box) return;
  const MainState& s = form.State();
  AboutFacts facts;
  facts.internetConnected = IsInternetConnected();
  facts.contestState = s.ContestState;
  facts.aboutMessage = s.AboutMessage;
  facts.latestVersion = s.LatestVersion;
  facts.homePage = s.Settings.HomePage;
  // Filled again at each opening, since the connection and the state may have changed while the
  // box was kept.
  box->Fill(MakeAboutTexts(facts));
  box->exec();
}

}  // namespace pm
