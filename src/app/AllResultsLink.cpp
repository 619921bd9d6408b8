/*
 * Opens the report of all results from the main window, by button or by key. Both ways end in
 * AllResultsClicked, which gets the one window belonging to this main window, prepares it with the
 * current player filter and runs it modally. The window knows the main program only through the
 * AllResultsHost built here.
 */
#include "app/AllResultsLink.h"

#include <QApplication>
#include <QMainWindow>
#include <QPushButton>

#include "app/MainScreen.h"
#include "app/MainState.h"
#include "app/MainWindowHost.h"
#include "app/StartupWindows.h"
#include "foundation/services/HelpContext.h"
#include "players/ClassNames.h"
#include "records/allresults/AllResultsWindow.h"
#include "workstate/WorkState.h"

namespace pm {

namespace {

constexpr const char* kCaption = "実施したすべてのテストの成績";

AllResultsHost MakeObserveHost(ShellHost& form) {
  MainState& s = form.State();
  AllResultsHost h;
  // The folders are copied once when the window is made, while player and edit mode are asked for
  // at each use, so a kept window follows a change of player. The callbacks refer to the form and
  // its state, which must outlive them.
  h.settingsFolder = s.Paths.ProgramFolder + "/設定";
  h.testsFolder = s.Paths.TestsFolder;
  h.recordsFolder = s.Paths.RecordsFolder;
  h.playerName = [&s] { return s.CurrentUser.Name; };
  h.playerYear = [&s] { return s.CurrentUser.Year; };
  h.playerClass = [&s] { return s.CurrentUser.ClassNumber; };
  h.teacherEditMode = [&s] { return s.TeacherEditMode; };
  h.mainKeyDown = [&form](int key, Qt::KeyboardModifiers shift) {
    form.Screen()->FormKeyDown(nullptr, key, shift);
  };
  h.mainKeyUp = [&form](int key, Qt::KeyboardModifiers shift) {
    form.Screen()->FormKeyUp(nullptr, key, shift);
  };
  h.showHelp = [&s] {
    ShowHelpContext(s.Paths.ProgramFolder, HelpContextId({.activeWindow = "TFormObserve"}), s.ServerFlag);
  };
  return h;
}

}  // namespace

QWidget* CreateAllResultsWindow(ShellHost& form) {
  auto* window = new AllResultsWindow(MakeObserveHost(form));
  // Marks which main window this one belongs to; FindAllResultsWindow compares this property, so
  // several main windows would not share a report.
  window->setProperty("mainWindow", QVariant::fromValue(static_cast<QObject*>(&form.Window())));
  return window;
}

AllResultsWindow* FindAllResultsWindow(ShellHost& form) {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* window = qobject_cast<AllResultsWindow*>(w))
      if (window->property("mainWindow").value<QObject*>() == &form.Window()) return window;
  // Left by the start for its first opening.
  if (auto* window = qobject_cast<AllResultsWindow*>(StartupWindow(kAllResultsOrder))) return window;
  // Without the start-up windows the window is made now and lives as long
  // as the main window.
  auto* window = static_cast<AllResultsWindow*>(CreateAllResultsWindow(form));
  // The window has no parent, so its deletion is tied to the main window by this connection. Later
  // calls find it among the top-level widgets and make no second one.
  QObject::connect(&form.Window(), &QObject::destroyed, window, &QObject::deleteLater);
  return window;
}

void AllResultsClicked(ShellHost& form) {
  AllResultsWindow* window = FindAllResultsWindow(form);
  const std::array<int, 3>& filter = form.WorkState().PlayerFilter;
  // Prepared before every opening, because the window is kept and would otherwise show the earlier
  // player.
  window->Prepare(filter[0], filter[1], filter[2], form.State().TeacherEditMode,
                  form.Screen()->allResultsButton->text().toStdString());
  window->ShowModal();
}

void AttachAllResults(ShellHost& form) {
  QPushButton* button = form.Screen()->allResultsButton;
  button->setText(QString::fromUtf8(kCaption));
  // Widens the button for the caption but never narrows it: a hint of 200 makes a button of 150
  // grow to 208, while one of 240 stays.
  button->resize(std::max(button->width(), button->sizeHint().width() + 8), button->height());
  QObject::connect(button, &QPushButton::clicked, &form.Window(), [&form] { AllResultsClicked(form); });
  // <Shift>+<F11> through the key map.
  auto previous = form.FeatureKeyActions();
  // The earlier handler is copied before it is replaced, so other actions still reach it and the
  // new handler does not call itself. With no earlier handler the result is false.
  form.FeatureKeyActions() = [&form, previous](KeyAction action, Qt::KeyboardModifiers shift) {
    if (action == KeyAction::AllResults) {
      AllResultsClicked(form);
      return true;
    }
    return previous && previous(action, shift);
  };
}

}  // namespace pm
