// upload --data DIR PARCEL: the parcel upload window over the program folder
// DIR (its "ホームページ" names the service) for PARCEL, driven by steps on
// standard input:
//   check               both contest checks: state= and flag=
//   player NAME PASSWORD the uploading player (from the user file) and the
//                       typed password
//   intro TEXT          the parcel's introduction ("\x0D\x0A" for breaks)
//   entry N             shows entry N (from 1)
//   category A|B|C      the three categories, items chosen by their texts
//                       (a text that is no item is typed freely)
//   describe TEXT       the shown entry's description
//   replace CODE NUMBER ticks the replacement and fills code and number
//   sasicheck           the replacement check
//   print               the entries: entry=N main|mid|sub replace=CODE/N ok=0|1
//   upload              the upload (its question answered Yes)
// Every box is printed as box= in order.
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTimer>

#include "Command.h"
#include "ads/SiteFileDownload.h"
#include "app/LoadSettings.h"
#include "app/MainState.h"
#include "contest/ContestClient.h"
#include "exchange/parcels/ParcelFile.h"
#include "foundation/datastore/DataFileStore.h"
#include "foundation/platform/Messages.h"
#include "foundation/services/SystemFacts.h"
#include "parcels/upload/UploadWindow.h"
#include "players/UserRegistry.h"

namespace {

using pmdev::Args;
using pmdev::UsageError;

// The contest client of the window, on the settings and state of the run.
pm::ContestHost UploadContestHost(pm::MainState& state) {
  pm::ContestHost ch;
  ch.settings = [&state]() -> const pm::SettingsValues& { return state.Settings; };
  ch.installCode = [&state] { return state.Install.Code; };
  ch.macAddress = [] { return pm::GetMacAddress(false); };
  ch.currentUser = [&state] { return state.CurrentUser; };
  ch.contestState = [&state]() -> std::uint8_t& { return state.ContestState; };
  ch.playerFlag = [&state]() -> std::uint8_t& { return state.PlayerContestState; };
  ch.contestFolder = [&state] { return state.Paths.ContestQueueFolder; };
  ch.now = [] { return QDateTime::currentDateTime(); };
  ch.settingsFolder = [&state] { return state.Paths.ProgramFolder + "/設定"; };
  return ch;
}

// The window's view of the program: the service, the player and the contest.
pm::UploadHost UploadWindowHost(pm::MainState& state, pm::NationalContest& contest) {
  pm::UploadHost host;
  host.service = [&state] {
    pm::WebServiceConfig service = state.Settings.WebService;
    service.homePage = state.Settings.HomePage;
    return service;
  };
  host.mailSetting = [&state] { return state.Settings.MailAddress; };
  host.participationCode = [&state] { return state.Settings.ParticipationCode; };
  host.installContestCode = [&state] { return state.Install.Code; };
  host.macAddress = [&state] { return state.Install.ServerMac; };
  host.contestState = [&state] { return static_cast<int>(state.ContestState); };
  host.currentUser = [&state] { return state.CurrentUser; };
  host.playerRegistered = [&contest](const pm::User& u) {
    return contest.RegisterContestPlayer(u, 2).first == 0;
  };
  host.programFolder = state.Paths.ProgramFolder;
  // The category list of the service, as the program fetches it.
  host.contestReachable = [&contest] { return contest.CheckContestAvailable(true, false); };
  host.fetchCategoryList = [&state](const std::string& local) {
    pm::WebServiceConfig service = state.Settings.WebService;
    service.homePage = state.Settings.HomePage;
    return pm::DownloadServiceFile("room2/upload_bunrui.txt", local, service, pm::DownloadErrors::Quiet);
  };
  host.settingsFolder = state.Paths.SettingsFolder;
  return host;
}

// "check": both contest checks, as the program makes them before the window.
void UploadCheckContest(pm::MainState& state, pm::NationalContest& contest, pm::UploadWindow& window,
                        const std::function<void(const std::string&)>& print) {
  state.ContestState = static_cast<std::uint8_t>(contest.RegisterContestPlayer(state.CurrentUser, 0).first);
  QEventLoop pause;
  QTimer::singleShot(300, &pause, &QEventLoop::quit);
  pause.exec();
  state.PlayerContestState =
      static_cast<std::uint8_t>(contest.RegisterContestPlayer(state.CurrentUser, 2).first);
  window.PlayerFlag = state.PlayerContestState == 0;
  window.DrawUploadReadiness();
  print("state=" + std::to_string(state.ContestState));
  print("flag=" + std::to_string(state.PlayerContestState));
}

// "player NAME PASSWORD": the uploading player from the user file.
void UploadChoosePlayer(pm::MainState& state, const pm::UploadHost& host, pm::UploadWindow& window,
                        const QString& text) {
  const QStringList words = text.split(u' ');
  pm::UserRegistry registry(state.Paths.ProgramFolder + "/設定");
  bool found = false;
  for (const std::string& userLine : registry.AllLines()) {
    pm::User user;
    pm::UserFromLine(userLine, user);
    if (QString::fromStdString(user.Name) == words.value(0)) {
      state.CurrentUser = window.Player = user;
      found = true;
    }
  }
  if (!found) throw UsageError("no player named " + words.value(0).toStdString());
  window.PlayerFlag = host.playerRegistered(window.Player);
  window.edPlayer->setText(words.value(0));
  window.edPW->setText(words.value(1));
}

// "print": every entry's categories and replacement.
void UploadPrintEntries(pm::UploadWindow& window, const std::function<void(const std::string&)>& print) {
  window.StoreUploadInfo(window.lboxTest->currentRow(), true, true, true);
  for (std::size_t i = 0; i < window.Infos().size(); ++i) {
    const pm::UploadInfo& info = window.Infos()[i];
    print("entry=" + std::to_string(i + 1) + " " + info.MainCategoryText + "|" + info.MidCategoryText + "|" +
          info.SubCategoryText + " replace=" + (info.Replace ? info.ReplaceParcelCode : "") + "/" +
          std::to_string(info.ReplaceFileNumber) + " ok=" + (info.ReplaceConfirmation.empty() ? "0" : "1"));
  }
}

int RunUpload(Args& args) {
  const std::string dir = args.get("data");
  if (dir.empty()) throw UsageError("--data DIR is required");
  const std::string parcel = args.at(0);
  pmdev::UseDataOptionMarker(args);
  pm::MainState state;
  state.Paths = pm::DataPaths::ForProgramFolder(dir);
  state.LoadingAtStart = true;
  pm::ReadSettingsInto(state, state.Paths.StandardSettingsFile, pm::LoadSettingsEnvironment::System());
  state.CurrentUser = pm::BlankPlayer();

  auto print = [&args](const std::string& line) { pmdev::WriteOutputLine(args, line); };
  pm::MessageTestHook hook;
  std::size_t shownBoxes = 0;
  auto flushBoxes = [&] {
    for (; shownBoxes < hook.records().size(); ++shownBoxes)
      print("box=" + pmdev::EscapeControls(hook.records()[shownBoxes].text));
  };

  pm::NationalContest contest(UploadContestHost(state));

  const pm::UploadHost host = UploadWindowHost(state, contest);
  pm::UploadWindow window(host);
  std::vector<std::string> raw;
  bool password = false;
  std::int32_t flags = 0;
  if (!pm::ListParcelContents(1, parcel, raw, password, flags)) {
    flushBoxes();
    return 1;
  }
  window.ParcelPath = parcel;
  window.RawLines = raw;
  window.Kind = (flags >> 4) & 0x0F;
  window.PasswordRequired = password;
  window.show();

  auto waitIdle = [&window] {
    const QDeadlineTimer cap(60000);
    while (window.Request() != pm::UploadWindow::RequestKind::None && !cap.hasExpired())
      QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    QCoreApplication::processEvents();
  };
  auto choose = [](QComboBox* box, const QString& text) {
    const int i = box->findText(text);
    if (i >= 0)
      box->setCurrentIndex(i);
    else
      box->setEditText(text);
  };

  for (const std::string& line : pmdev::ReadInputLines(args)) {
    const auto blank = line.find(' ');
    const std::string verb = line.substr(0, blank);
    const std::string rest = blank == std::string::npos ? std::string() : line.substr(blank + 1);
    const QString text = QString::fromStdString(pmdev::UnescapeControls(rest));
    if (verb == "check") {
      UploadCheckContest(state, contest, window, print);
    } else if (verb == "player") {
      UploadChoosePlayer(state, host, window, text);
    } else if (verb == "intro") {
      window.parcelDescriptionMemo->setPlainText(text);
    } else if (verb == "entry") {
      window.lboxTest->setCurrentRow(text.toInt() - 1);
      window.lboxTestClick();
    } else if (verb == "category") {
      const QStringList parts = text.split(u'|');
      choose(window.mainCategoryCombo, parts.value(0));
      window.mainCategoryComboChange();
      choose(window.middleCategoryCombo, parts.value(1));
      window.middleCategoryComboChange();
      choose(window.subCategoryCombo, parts.value(2));
    } else if (verb == "describe") {
      window.entryDescriptionMemo->setPlainText(text);
    } else if (verb == "replace") {
      const QStringList words = text.split(u' ');
      window.cbReplace->setChecked(true);
      window.cbReplaceClick();
      window.edReplaceCode->setText(words.value(0));
      window.udReplaceIndex->setValue(words.value(1).toInt());
    } else if (verb == "sasicheck") {
      window.btReplaceCheckClick();
      waitIdle();
    } else if (verb == "print") {
      UploadPrintEntries(window, print);
    } else if (verb == "upload") {
      window.btOKClick();
      waitIdle();
    } else if (!verb.empty()) {
      throw pmdev::UnknownWord("step", verb,
                               {"check", "player", "intro", "entry", "category", "describe", "replace",
                                "sasicheck", "print", "upload"});
    }
    flushBoxes();
  }
  return 0;
}

}  // namespace

PELMORA_DEV_COMMAND(
    "upload", "upload --data DIR PARCEL",
    "the parcel upload window driven by steps (check, player, intro, entry, category, describe, "
    "replace, sasicheck, print, upload)",
    pmdev::AppKind::Gui, {}, RunUpload);
