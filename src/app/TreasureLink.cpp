#include "app/TreasureLink.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <typeinfo>

#include "app/ContestLink.h"
#include "app/LeagueLink.h"
#include "app/MainScreen.h"
#include "app/QuestionMedia.h"
#include "app/TForm1.h"
#include "foundation/services/HelpContext.h"
#include "foundation/services/WebPages.h"
#include "foundation/sound/MediaPlayer.h"
#include "league/standings/WinnersPage.h"
#include "rewards/MainRewards.h"
#include "rewards/panel/RestTimePanel.h"
#include "trip/MapData.h"
#include "trip/MapPage.h"
#include "trip/MapWalk.h"
#include "trip/hunt/TreasureHunt.h"
#include "workstate/WorkState.h"

namespace pm {

void LinkTreasureHunt(TForm1& form) {
  Neighbours& n = form.Services();
  if (typeid(*n.treasure) != typeid(TreasureHuntServices)) return;
  TripHost host;
  host.rest = [&form]() -> RestTimeState& { return form.WorkState().RestTime; };
  host.settings = [&form]() -> const SettingsValues& { return form.State().Settings; };
  host.mapFile = [&form] {
    const MainState& s = form.State();
    if (s.Settings.MapFile.empty()) return std::string();
    // The setting names the file relative to the map folder, written with "\".
    std::string relative = s.Settings.MapFile;
    for (char& c : relative)
      if (c == '\\') c = '/';
    return s.Paths.MapFilesFolder + "/" + relative;
  };
  // The key map reads the map state from the main window's mode.
  host.mapStateChanged = [&form](int state) {
    if (form.Screen()) form.Screen()->Mode().mapState = state;
  };
  host.pauseBgm = [&form] {
    MediaPlayer* bgm = form.Media().mpBGM.get();
    if (!bgm || !bgm->IsOpen() || bgm->Mode() != MediaMode::Playing) return false;
    bgm->Pause();
    return true;
  };
  host.resumeBgm = [&form] {
    MediaPlayer* bgm = form.Media().mpBGM.get();
    if (bgm && bgm->IsOpen() && bgm->Mode() == MediaMode::Paused) bgm->Play();
  };
  host.teacherEditMode = [&form] { return form.State().TeacherEditMode; };
  host.openWebPage = [&form](const std::string& address, const std::string& title) {
    form.OpenWebPage(WebPageRequest{.address = address, .title = title});
  };
  host.findMapPicture = [&form](const std::string& name) {
    const MainState& s = form.State();
    return FindMapPictureFile(s.Paths.MapPicturesFolder, s.Settings.MapFile, name);
  };
  host.restTimeReload = [&form] { form.Services().rewards->RestTimeClick(); };
  host.mapTimerRunning = [&form](bool on) {
    auto* rewards = dynamic_cast<TMainRewards*>(form.Services().runRewards.get());
    if (!rewards || !rewards->Panel() || !rewards->Panel()->tmMap()) return;
    if (on)
      rewards->Panel()->tmMap()->start();
    else
      rewards->Panel()->tmMap()->stop();
  };
  host.showHelp = [&form](const std::string& window) {
    const MainState& s = form.State();
    ShowHelpContext(s.Paths.ProgramFolder, HelpContextId({.activeWindow = window}), s.ServerFlag);
  };
  // The winners page's treasure list, found by its controls' names; its
  // selected and own rows live with the winners page (lists 3 and 4).
  host.rankingControls = [&form](TreasureRankingControls& c) {
    if (TWinnersPage* winners = WinnersPageOf(form)) {
      auto copy = [](const auto& from, auto& to) {
        to.Page = from.Page;
        to.Line = from.Line;
        to.Name = from.Name;
        to.Key2 = from.Key2;
        to.Key3 = from.Key3;
      };
      c.readRows = [winners, copy](bool history, TreasureRankingRow& selected, TreasureRankingRow& own) {
        copy(winners->TreasureSelectedRow(history), selected);
        copy(winners->TreasureOwnRow(history), own);
      };
      c.writeRows = [winners, copy](bool history, const TreasureRankingRow& selected,
                                    const TreasureRankingRow& own) {
        copy(selected, winners->TreasureSelectedRow(history));
        copy(own, winners->TreasureOwnRow(history));
      };
    }
    c.lbWinnerTre = form.findChild<QLabel*>(QStringLiteral("lbWinnerTre"));
    c.btWinnerTre = form.findChild<QPushButton*>(QStringLiteral("btWinnerTre"));
    c.memoWinnerTre = form.findChild<QPlainTextEdit*>(QStringLiteral("memoWinnerTre"));
    c.memoWinnerTreT = form.findChild<QPlainTextEdit*>(QStringLiteral("memoWinnerTreT"));
    c.rbTreKako = form.findChild<QRadioButton*>(QStringLiteral("rbTreKako"));
    if (form.Screen()) c.playerName = form.Screen()->btPlayer->text().toStdString();
    if (auto* lbLg = form.findChild<QLabel*>(QStringLiteral("lbLg")))
      c.leagueTitleHint = lbLg->statusTip().toStdString();
    return c.btWinnerTre != nullptr && c.memoWinnerTre != nullptr;
  };
  host.itemPicture = [&form](int kind) {
    const std::vector<QImage>* items = form.Screen() ? &form.Screen()->imlFruit : nullptr;
    const std::size_t i = static_cast<std::size_t>(kind) * 2;
    return items && kind >= 0 && i < items->size() ? (*items)[i] : QImage();
  };
  host.rankingSettings = [&form] {
    const SettingsValues& v = form.State().Settings;
    TreasureRankingSettings r;
    r.LinesPerPage = v.NewsCount > 0 ? v.NewsCount : 100;
    r.RankLimit = v.PlaceLimitRestTime;
    r.HistoryCount = v.TreasureHistoryCount;
    return r;
  };
  host.mainKeyUp = [&form](QKeyEvent* event) {
    if (form.Screen()) form.Screen()->FormKeyUp(nullptr, event->key(), event->modifiers());
  };
  auto hunt = std::make_shared<TTreasureHunt>(host, MakeContestTripRecords(form));
  n.treasure = hunt;

  // The world-trip page on the rest-time panel's tab, ticked by its map
  // timer with the page in front.
  TMainScreen* screen = form.Screen();
  auto* rewards = dynamic_cast<TMainRewards*>(n.runRewards.get());
  if (!screen || !screen->tsMap || !rewards || !rewards->Panel()) return;
  TMapPage* page = hunt->CreateMapPage(screen->tsMap);
  screen->Mode().mapState = hunt->MapState();
  auto* layout = new QVBoxLayout(screen->tsMap);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(page);
  // Leaving the page or the panel ends a dig chance.
  rewards->Panel()->Host().endExcavationChance = [hunt] { hunt->EndExcavationChance(); };
  QObject::connect(rewards->Panel()->tmMap(), &QTimer::timeout, page, [screen, page] {
    QWidget* front = screen->pcFruit->currentWidget();
    const RestPage shown = front == screen->tsMap      ? RestPage::Map
                           : front == screen->tsFruit  ? RestPage::Items
                           : front == screen->tsLg     ? RestPage::Games
                           : front == screen->tsWinner ? RestPage::Winners
                           : front == screen->tsNews   ? RestPage::News
                                                       : RestPage::Other;
    page->Tick(shown);
  });
}

}  // namespace pm
