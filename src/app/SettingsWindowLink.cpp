/*
 * Connects the settings window to the main window. MakeSettingsWindowHost fills a table of folders
 * and callbacks through which the window reads and changes the main state and reaches the
 * services. JoinSettingsWindow installs an opener that asks for the window and then its file
 * chooser on demand, while CreateSettingsWindow builds the window and installs an opener bound to
 * it. Many callbacks hold references to the form or its state, so both must outlive the window.
 */
#include "app/SettingsWindowLink.h"

#include <QApplication>
#include <QFile>
#include <QMainWindow>
#include <QStatusBar>

#include "app/LoadSettings.h"
#include "app/MainState.h"
#include "app/MainWindowHost.h"
#include "app/StartupWindows.h"
#include "foundation/datastore/DataFileStore.h"
#include "foundation/services/HelpContext.h"
#include "neighbours/Neighbours.h"
#include "players/ClassNames.h"
#include "players/PlayerWindow.h"
#include "settings/window/SettingsFileChoiceDialog.h"
#include "settings/window/SettingsWindow.h"

namespace pm {
namespace {

// Both the object name and the type must fit: a widget of that name but another class is passed
// over and the search goes on. The result is null when none fits.
template <class Window>
Window* FindTopLevel(const char* name) {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == QLatin1String(name))
      if (auto* window = qobject_cast<Window*>(w)) return window;
  return nullptr;
}

}  // namespace

SettingsWindowHost MakeSettingsWindowHost(ShellHost& form) {
  MainState& s = form.State();
  SettingsWindowHost h;
  // These folders and the two window colours further down are copied now and do not follow later
  // changes; the callbacks read the state each time they are called.
  h.programFolder = s.Paths.ProgramFolder;
  h.standardSettingsFile = s.Paths.StandardSettingsFile;
  h.settingsFolder = s.Paths.ProgramFolder + "/設定";
  h.picturesSoundsFolder = s.Paths.PicturesSoundsFolder;
  h.testsFolder = s.Paths.TestsFolder;
  h.mapFilesFolder = s.Paths.MapFilesFolder;
  h.restTimeFolder = s.Paths.RestTimeFolder;
  h.currentSettingsFile = [&s] { return s.CurrentSettingsFile; };
  h.setCurrentSettingsFile = [&s](const std::string& file) { s.CurrentSettingsFile = file; };
  h.teacherEditMode = [&s] { return s.TeacherEditMode; };
  h.serverFlag = [&s] { return s.ServerFlag; };
  h.today = [] { return QDate::currentDate(); };
  h.bgmFolder = [&s] { return s.Settings.BgmStandardFolder; };
  h.studentFolder = [&s] { return s.Settings.StudentSaveFolder; };
  h.talkFolder = [&s] { return s.Settings.ChatterFolder; };
  h.folderCreateAllowed = [&s] { return s.Settings.FolderCreateButton; };
  const LoadSettingsEnvironment env = LoadSettingsEnvironment::System();
  h.windowTextColour = env.windowTextColour;
  h.windowColour = env.windowColour;
  h.mainGeometry = [&form] { return form.Window().frameGeometry(); };
  h.mainStatusBarHeight = [&form] {
    return form.HintBar() && form.HintBar()->isVisible() ? form.HintBar()->height() : 0;
  };
  h.guideTask = [&s] { return s.GuideTask; };
  h.showHelp = [&s](const std::string& page) {
    ShowHelpContext(s.Paths.ProgramFolder, HelpContextId({.activeWindow = "TFormEditorIni", .page = page}),
                    s.ServerFlag);
  };
  h.reloadSchoolList = [&s] {
    auto* players = FindTopLevel<PlayerWindow>("TForm4");
    if (!players) return;
    const std::string list = s.Paths.SettingsPrefix + "組名リスト.txt";
    // A missing file still leads to a call, with an empty list; without a player window nothing is
    // read.
    players->LoadSchoolList(QFile::exists(QString::fromStdString(list)) ? SplitFileLines(ReadCryptFile(list))
                                                                        : std::vector<std::string>{});
  };
  h.mousikomiValues = [&s] {
    MousikomiValues v;
    v.service = s.Settings.WebService;
    v.version = s.Install.DataVersion;
    v.installCode = s.Install.Code;
    v.zenCode = s.Settings.ParticipationCode;
    v.contestState = s.ContestState;
    return v;
  };
  h.loadSettings = [&form] { form.LoadSettings(); };
  h.setContestData = [&s](bool participation, const std::string& code, const std::string& mail) {
    // Changes the loaded settings in memory; no file is written here.
    s.Settings.ContestParticipation = participation;
    s.Settings.ParticipationCode = code;
    s.Settings.MailAddress = mail;
  };
  h.closeLeagueSeason = [&form] { form.Services().rewards->CloseLeagueSeason(); };
  // The standings keep their result as OwnLineShown of the league file.
  h.showLeagueStandings = [&form] { form.Services().rewards->ShowLeagueStandings(0, 0); };
  h.zenkokuRegisterPlayer = [&form](int checkMode) {
    // checkMode chooses the field that takes the first part of the result: 0 writes ContestState,
    // any other value PlayerContestState. The user is the one current at the call, not when the
    // window was made.
    const auto result = form.Services().exchange->RegisterContestPlayer(form.State().CurrentUser, checkMode);
    (checkMode == 0 ? form.State().ContestState : form.State().PlayerContestState) =
        static_cast<std::uint8_t>(result.first);
  };
  h.updateZenkokuButton = [&form] { form.Services().exchange->UpdateContestButton(); };
  return h;
}

void JoinSettingsWindow(ShellHost& form) {
  // The settings window and its file chooser are made at the first showing,
  // the window first, so that the chooser joins it as at a start that made both.
  form.Services().editor->showSettingsWindow = [] {
    auto* window = qobject_cast<SettingsWindow*>(StartupWindow(kSettingsWindowOrder));
    StartupWindow(kSettingsChooserOrder);
    // The cast gives null when there is no window of this type; the caller then gets 2 instead of
    // the window's own result.
    return window ? window->ShowSettingsWindow() : 2;
  };
}

QWidget* CreateSettingsWindow(ShellHost& form) {
  auto* window = new SettingsWindow(MakeSettingsWindowHost(form));
  // Replaces any opener set before. The raw pointer is captured, so the window must live as long
  // as this opener can be called.
  form.Services().editor->showSettingsWindow = [window] { return window->ShowSettingsWindow(); };
  return window;
}

QWidget* CreateSettingsChooser(ShellHost& form) {
  auto* chooser = new SettingsFileChoiceDialog(form.State().Paths.StandardSettingsFile);
  // The window is looked up by name, so it must already exist; otherwise the chooser is returned
  // without being joined to it.
  if (auto* window = FindTopLevel<SettingsWindow>("TFormEditorIni")) window->SetSelectIni(chooser);
  return chooser;
}

}  // namespace pm
