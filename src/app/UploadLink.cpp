/*
 * Builds the upload window by filling a host of callbacks into the main window and then joins the
 * window to the material manager. The callbacks read the settings, the contest state and the
 * current player when they are called, while the two folder paths are copied once at creation. A
 * player is chosen through the program's player window, borrowed in chooser mode for the length of
 * one dialog. The material manager has to exist before this runs, or its button and its command
 * stay unconnected.
 */
#include "app/UploadLink.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMainWindow>
#include <QPushButton>

#include "ads/SiteFileDownload.h"
#include "app/MainScreen.h"
#include "app/MainState.h"
#include "app/MainWindowHost.h"
#include "foundation/services/HelpContext.h"
#include "foundation/text/Cp932.h"
#include "materials/MaterialManagerWindow.h"
#include "neighbours/Neighbours.h"
#include "parcels/ParcelCommands.h"
#include "parcels/upload/UploadCommand.h"
#include "parcels/upload/UploadWindow.h"
#include "players/PlayerWindow.h"

namespace pm {

namespace {

// The player window of the start-up (or one the main window holds).
PlayerWindow* FindPlayerWindow(ShellHost& form) {
  // Top-level windows are tried first, then the main window's children. With neither the result is
  // null, which choosePlayer reports as no choice.
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* window = qobject_cast<PlayerWindow*>(w)) return window;
  for (PlayerWindow* window : form.Window().findChildren<PlayerWindow*>()) return window;
  return nullptr;
}

MaterialManagerWindow* MaterialManager() {
  // Searched again at each call, so showing the window later finds a manager made in the meantime.
  // Null when there is none.
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* manager = dynamic_cast<MaterialManagerWindow*>(w)) return manager;
  return nullptr;
}

}  // namespace

QWidget* CreateUploadWindow(ShellHost& form) {
  UploadHost host;
  MainState& s = form.State();
  host.service = [&s] {
    // A copy of the service settings gets the home page from its separate setting; the stored
    // settings stay as they are.
    WebServiceConfig service = s.Settings.WebService;
    service.homePage = s.Settings.HomePage;
    return service;
  };
  host.mailSetting = [&s] { return s.Settings.MailAddress; };
  host.participationCode = [&s] { return s.Settings.ParticipationCode; };
  host.installContestCode = [&s] { return s.Install.Code; };
  host.macAddress = [&s] { return s.Install.ServerMac; };
  host.contestState = [&s] { return static_cast<int>(s.ContestState); };
  host.currentUser = [&s] { return s.CurrentUser; };
  host.contestReachable = [&form] {
    return form.Services().exchange->CheckContestAvailable(true, false,
                                                           form.State().Settings.ContestParticipation);
  };
  // The list goes through a local file of the settings folder. It is the
  // list of the service the parcel goes to ("ホームページ"), not of the
  // site-file host the advertisements come from.
  host.fetchCategoryList = [&s](const std::string& local) {
    WebServiceConfig service = s.Settings.WebService;
    service.homePage = s.Settings.HomePage;
    return DownloadServiceFile("room2/upload_bunrui.txt", local, service, DownloadErrors::Quiet);
  };
  host.settingsFolder = s.Paths.SettingsFolder;
  host.choosePlayer = [&form]() -> std::optional<User> {
    PlayerWindow* window = FindPlayerWindow(form);
    if (!window) return std::nullopt;
    window->SetChooserMode(true);
    // The last pick is cleared before the dialog opens, and chooser mode is switched off right
    // after it closes, because the same window also serves the ordinary player switch.
    window->PickedUser = User{};
    const int result = window->exec();
    window->SetChooserMode(false);
    if (result != PlayerWindow::Chosen && result != PlayerWindow::ChosenJustRegistered) return std::nullopt;
    return window->PickedUser;
  };
  host.playerRegistered = [&form](const User& user) {
    // The exchange returns a pair whose first part is the result code; 0 counts as registered.
    return form.Services().exchange->RegisterContestPlayer(user, 2).first == 0;
  };
  host.programFolder = s.Paths.ProgramFolder;
  host.guideStep = [&form](int event, int step) { form.Services().guide->WelcomeGuideStep(event, step); };
  host.showHelp = [&s] {
    HelpState help;
    help.activeWindow = "TFormUpload";
    ShowHelpContext(s.Paths.ProgramFolder, HelpContextId(help), s.ServerFlag);
  };
  host.mainKeyUp = [&form](QKeyEvent* event) {
    if (form.Screen()) form.Screen()->FormKeyUp(nullptr, event->key(), event->modifiers());
  };
  host.mainWindow = [&form]() -> QWidget* { return &form.Window(); };
  host.materialManager = []() -> QWidget* { return MaterialManager(); };
  auto* window = new UploadWindow(std::move(host));
  if (MaterialManagerWindow* manager = MaterialManager()) {
    UploadCommandContext context;
    context.available = [&form] {
      return form.Services().exchange->CheckContestAvailable(true, true,
                                                             form.State().Settings.ContestParticipation);
    };
    context.playerState = [&s] { return static_cast<int>(s.PlayerContestState); };
    context.currentUser = [&s] { return s.CurrentUser; };
    auto run = [manager, window, context] { UploadFromMaterialManager(*manager, *window, context); };
    // The upload window is the context of the connection, so Qt drops the connection when that
    // window is destroyed and the button can't reach it afterwards. The same closure serves the
    // offer after a parcel was built.
    QObject::connect(manager->btUpload, &QPushButton::clicked, window, run);
    if (ParcelCommands* commands = ParcelCommandsOf(*manager)) commands->UploadCommand = run;
  }
  return window;
}

}  // namespace pm
