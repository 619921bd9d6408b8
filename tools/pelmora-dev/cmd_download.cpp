// download --data DIR [--import]: the parcel download window over the
// program folder DIR (its "ホームページ" names the service, the stand-in on
// loopback in tests), driven by steps on standard input:
//   getlist       fetches the folder list
//   tree          node= per folder node, indented by two blanks per level
//   folder PATH   selects the folder (parts joined by "\" or "/")
//   list          row= per parcel of the folder
//   row NAME      clicks the row (its description is fetched)
//   info          memo= per line of the description
//   search CODE   the code search
//   webinfo       url= the introduction page opened
//   download      the download (its question answered Yes)
//   close         result=ok|cancel, downloaded=0|1, target=PATH
// Every box is printed as box= in order.
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>
#include <iostream>

#include "Command.h"
#include "app/LoadSettings.h"
#include "app/MainState.h"
#include "foundation/datastore/DataFileStore.h"
#include "foundation/platform/Messages.h"
#include "parcels/download/DownloadWindow.h"

namespace {

using pmdev::Args;
using pmdev::UsageError;

int RunDownload(Args& args) {
  const std::string dir = args.get("data");
  if (dir.empty()) throw UsageError("--data DIR is required");
  pmdev::UseDataOptionMarker(args);
  pm::MainState state;
  state.Paths = pm::DataPaths::ForProgramFolder(dir);
  state.LoadingAtStart = true;
  pm::ReadSettingsInto(state, state.Paths.StandardSettingsFile, pm::LoadSettingsEnvironment::System());

  auto print = [&args](const std::string& line) { pmdev::WriteOutputLine(args, line); };
  pm::MessageTestHook hook;
  std::size_t shownBoxes = 0;
  auto flushBoxes = [&] {
    for (; shownBoxes < hook.records().size(); ++shownBoxes)
      print("box=" + pmdev::EscapeControls(hook.records()[shownBoxes].text));
  };

  pm::DownloadHost host;
  host.service = [&state] {
    pm::WebServiceConfig service = state.Settings.WebService;
    service.homePage = state.Settings.HomePage;
    return service;
  };
  host.macKey = [&state] { return state.Install.ServerMac; };
  host.teacherEditMode = [] { return true; };
  host.downloadFolder = state.Paths.DownloadFolder;
  host.openWebPage = [&print](const pm::WebPageRequest& r) { print("url=" + r.address); };
  pm::DownloadWindow window(host);
  window.ImportAfterwards = args.has("import");
  window.show();

  auto waitIdle = [&window] {
    const QDeadlineTimer cap(60000);
    while (window.Kind() != pm::DownloadWindow::RequestKind::None && !cap.hasExpired())
      QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    QCoreApplication::processEvents();
  };

  for (const std::string& raw : pmdev::ReadInputLines(args)) {
    const auto blank = raw.find(' ');
    const std::string verb = raw.substr(0, blank);
    const std::string rest = blank == std::string::npos ? std::string() : raw.substr(blank + 1);
    if (verb == "getlist") {
      window.bbGetList->click();
      waitIdle();
    } else if (verb == "tree") {
      for (const pm::ParcelFolderNode& node : window.Catalogue().Nodes())
        print("node=" + std::string(2 * static_cast<std::size_t>(node.Level), ' ') + node.Text);
    } else if (verb == "folder") {
      std::string path = rest;
      for (char& c : path)
        if (c == '/') c = '\\';
      const auto& nodes = window.Catalogue().Nodes();
      int found = -1;
      for (std::size_t i = 0; i < nodes.size() && found < 0; ++i) {
        std::string full;
        for (const std::string& part : window.Catalogue().FolderPathOf(static_cast<int>(i)))
          full += (full.empty() ? "" : "\\") + part;
        if (full == path) found = static_cast<int>(i);
      }
      if (found < 0) throw UsageError("no folder " + rest);
      window.SelectNode(found);
    } else if (verb == "list") {
      for (int i = 0; i < window.parcelList->count(); ++i)
        print("row=" + window.parcelList->item(i)->text().toStdString());
    } else if (verb == "row") {
      const auto items = window.parcelList->findItems(QString::fromStdString(rest), Qt::MatchExactly);
      if (items.isEmpty()) throw UsageError("no row " + rest);
      window.parcelList->setCurrentItem(items.front());
      emit window.parcelList->itemClicked(items.front());
      waitIdle();
    } else if (verb == "info") {
      for (const QString& line : window.descriptionMemo->toPlainText().split(QLatin1Char('\n')))
        print("memo=" + line.toStdString());
    } else if (verb == "search") {
      window.edCodeSearch->setText(QString::fromStdString(rest));
      window.btCodeSearch->click();
      waitIdle();
    } else if (verb == "webinfo") {
      window.bbShowWebInfo->click();
    } else if (verb == "download") {
      window.btOK->click();
      waitIdle();
    } else if (verb == "close") {
      if (window.isVisible()) window.btClose->click();
      print(std::string("result=") + (window.result() == QDialog::Accepted ? "ok" : "cancel"));
      print(std::string("downloaded=") + (window.Downloaded ? "1" : "0"));
      print("target=" + window.TargetPath);
    } else if (!verb.empty()) {
      throw pmdev::UnknownWord(
          "step", verb,
          {"getlist", "tree", "folder", "list", "row", "info", "search", "webinfo", "download", "close"});
    }
    flushBoxes();
  }
  return 0;
}

}  // namespace

PELMORA_DEV_COMMAND(
    "download", "download --data DIR [--import]",
    "the parcel download window driven by steps (getlist, tree, folder, list, row, info, search, "
    "webinfo, download, close)",
    pmdev::AppKind::Gui, {"import"}, RunDownload);
