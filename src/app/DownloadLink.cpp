/*
 * Builds the download window and wires it to the main window and the material manager.
 * CreateDownloadWindow fills a DownloadHost mostly with callbacks that look up the main window's
 * state when they run, then marks the window with its main window in a property. DownloadWindowOf
 * searches the top-level windows for that mark, so no pointer is kept here, and DownloadTestParcel
 * relies on the same search.
 */
#include "app/DownloadLink.h"

#include <QApplication>
#include <QMainWindow>
#include <QPushButton>

#include "app/MainScreen.h"
#include "app/MainState.h"
#include "app/MainWindowHost.h"
#include "foundation/services/HelpContext.h"
#include "foundation/services/WebPages.h"
#include "materials/MaterialManagerWindow.h"
#include "neighbours/Neighbours.h"
#include "parcels/download/DownloadCommand.h"
#include "parcels/download/DownloadWindow.h"

namespace pm {

namespace {

MaterialManagerWindow* MaterialManager() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* manager = dynamic_cast<MaterialManagerWindow*>(w)) return manager;
  return nullptr;
}

}  // namespace

QWidget* CreateDownloadWindow(ShellHost& form) {
  DownloadHost host;
  MainState& s = form.State();
  // Read at each call, so a changed home page reaches the next request; it is set on a copy, and
  // the stored WebService keeps its own value.
  host.service = [&s] {
    WebServiceConfig service = s.Settings.WebService;
    service.homePage = s.Settings.HomePage;
    return service;
  };
  host.macKey = [&s] { return s.Install.ServerMac; };
  host.teacherEditMode = [&s] { return s.TeacherEditMode; };
  host.downloadFolder = s.Paths.DownloadFolder;
  host.openWebPage = [&form](const WebPageRequest& r) { form.OpenWebPage(r); };
  host.showHelp = [&s] {
    HelpState help;
    help.activeWindow = "TFormDownload";
    ShowHelpContext(s.Paths.ProgramFolder, HelpContextId(help), s.ServerFlag);
  };
  host.mainKeyUp = [&form](QKeyEvent* event) {
    if (form.Screen()) form.Screen()->FormKeyUp(nullptr, event->key(), event->modifiers());
  };
  host.showInFolderPanes = [](int kind, const std::string& path) {
    if (MaterialManagerWindow* manager = MaterialManager()) manager->ShowInFolderPanes(kind, path);
  };
  host.mainWindow = [&form]() -> QWidget* { return &form.Window(); };
  host.materialManager = []() -> QWidget* { return MaterialManager(); };
  auto* window = new DownloadWindow(std::move(host));
  // DownloadWindowOf compares this pointer with its own main window; without the property it would
  // pass this window over.
  window->setProperty("mainWindow", QVariant::fromValue(static_cast<QObject*>(&form.Window())));
  // The material manager is made before this window: its download button
  // opens it.
  if (MaterialManagerWindow* manager = MaterialManager())
    QObject::connect(manager->btDownload, &QPushButton::clicked, window, [&form, manager, window] {
      // The contest check is handed over as a callback, so it takes the participation setting of
      // the moment it is called.
      DownloadIntoMaterialManager(*manager, *window, [&form] {
        return form.Services().exchange->CheckContestAvailable(false, true,
                                                               form.State().Settings.ContestParticipation);
      });
    });
  return window;
}

DownloadWindow* DownloadWindowOf(ShellHost& form) {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* window = qobject_cast<DownloadWindow*>(w))
      if (window->property("mainWindow").value<QObject*>() == &form.Window()) return window;
  return nullptr;
}

std::optional<std::string> DownloadTestParcel(ShellHost& form) {
  DownloadWindow* window = DownloadWindowOf(form);
  // A window not made yet gives nullopt; none is created here.
  if (!window) return std::nullopt;
  return DownloadTestParcel(*window);
}

}  // namespace pm
