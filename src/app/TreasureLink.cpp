#include "app/TreasureLink.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <optional>
#include <typeinfo>

#include "app/ContestLink.h"
#include "app/LeagueLink.h"
#include "app/MainScreen.h"
#include "app/MainState.h"
#include "app/MainWindowHost.h"
#include "app/QuestionMedia.h"
#include "app/TestChoice.h"
#include "foundation/services/HelpContext.h"
#include "foundation/services/WebPages.h"
#include "foundation/sound/MediaPlayer.h"
#include "league/standings/WinnersPage.h"
#include "neighbours/Neighbours.h"
#include "rewards/MainRewards.h"
#include "rewards/panel/RestTimePanel.h"
#include "trip/MapData.h"
#include "trip/MapPage.h"
#include "trip/MapWalk.h"
#include "trip/hunt/TalkValues.h"
#include "trip/hunt/TreasureHunt.h"
#include "workstate/WorkState.h"

namespace pm {
namespace {

// The talk settings travel with the player's operation state: the state's
// values become the chatter's after every load (or when the map page is
// made, with the last load's values), and the window's OK writes them back
// for the next save.
void LinkTalkSettings(MainWindowHost& form, TreasureHunt& hunt) {
  WorkingState& w = form.WorkState();
  w.resolveTalkFile = [&hunt](const std::string& text, bool mascot) {
    TripMapPage* page = hunt.MapPage();
    return ChatterFilePath(mascot ? ChatterEdit::Ruma : ChatterEdit::Main, text,
                           page ? page->Chatter().PathContext() : ChatterPathContext{});
  };
  auto apply = [&w](ChatterBalloons& c, bool creating) {
    LoadTalkValues(w.Values, c, creating);
    w.Values.MainTalkFile = c.Main.FileName;
    w.Values.MascotTalkFile = c.Ruma.FileName;
  };
  // Until a load, the values in effect are the chatter's start values.
  auto loaded = std::make_shared<std::optional<bool>>();
  w.talkValuesLoaded = [&hunt, apply, loaded](bool creating) {
    *loaded = creating;
    if (TripMapPage* page = hunt.MadeMapPage()) apply(page->Chatter(), creating);
  };
  hunt.WhenMapPageMade([&w, apply, loaded](TripMapPage& page) {
    if (*loaded)
      apply(page.Chatter(), **loaded);
    else
      StoreTalkValues(w.Values, page.Chatter());
  });
  if (!hunt.MadeMapPage()) {
    // The start values of a page not made yet: those of a new chatter on
    // the standard files.
    ChatterBalloons start;
    start.Main.FileName = hunt.ChatterFiles().standardMain;
    start.Ruma.FileName = hunt.ChatterFiles().standardRuma;
    StoreTalkValues(w.Values, start);
  }
}

// Makes the world-trip page when its tab is first shown.
class MapPageOnShow : public QObject {
 public:
  MapPageOnShow(QWidget* tab, TreasureHunt* hunt) : QObject(tab), hunt_(hunt) {
    tab->installEventFilter(this);
  }
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show) {
      watched->removeEventFilter(this);
      hunt_->MapPage();
      deleteLater();
    }
    return false;
  }

 private:
  TreasureHunt* hunt_;
};

// What the trip reads of the main window and asks of it: the points, the
// settings and the map, the BGM, the web pages, the rest-time page, help.
void AddMainWindowSeams(MainWindowHost& form, TripHost& host) {
  // The rest-time state the items page loads the player's points and items
  // into, and the award books them in: the trip spends and adds points on
  // the same values (a copy of its own would write zero points over the
  // player's line).
  host.rest = [&form]() -> RestTimeState& {
    if (auto* rewards = dynamic_cast<MainRewards*>(form.Services().runRewards.get())) return rewards->State();
    return form.WorkState().RestTime;
  };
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
  // The rest-time page again without switching the panel (no sender).
  host.restTimeReload = [&form] {
    auto* rewards = dynamic_cast<MainRewards*>(form.Services().runRewards.get());
    if (rewards && rewards->Panel()) rewards->Panel()->bbRestTimeClick(false);
  };
  host.mapTimerRunning = [&form](bool on) {
    auto* rewards = dynamic_cast<MainRewards*>(form.Services().runRewards.get());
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
}

void AddTreasureRanking(MainWindowHost& form, TripHost& host) {
  // The winners page's treasure list, found by its controls' names; its
  // selected and own rows live with the winners page (lists 3 and 4).
  host.rankingControls = [&form](TreasureRankingControls& c) {
    if (WinnersPage* winners = WinnersPageOf(form)) {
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
    c.lbWinnerTre = form.Window().findChild<QLabel*>(QStringLiteral("lbWinnerTre"));
    c.btWinnerTre = form.Window().findChild<QPushButton*>(QStringLiteral("btWinnerTre"));
    c.memoWinnerTre = form.Window().findChild<QPlainTextEdit*>(QStringLiteral("memoWinnerTre"));
    c.memoWinnerTreT = form.Window().findChild<QPlainTextEdit*>(QStringLiteral("memoWinnerTreT"));
    c.rbTreKako = form.Window().findChild<QRadioButton*>(QStringLiteral("rbTreKako"));
    if (form.Screen()) c.playerName = form.Screen()->btPlayer->text().toStdString();
    if (auto* lbLg = form.Window().findChild<QLabel*>(QStringLiteral("lbLg")))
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
}

// The chatter balloons of the map.
void AddChatter(MainWindowHost& form, TripHost& host) {
  host.testsFolder = [&form] { return form.State().Paths.TestsFolder; };
  host.fontName = [&form] { return form.State().Settings.MainFontName; };
  host.lineSettings = [&form] { return LoadSettingsOf(form.State()); };
  host.animeImage = [&form](int index) {
    const MainScreen* screen = form.Screen();
    if (!screen || index < 0 || index >= static_cast<int>(screen->imlAnime.size())) return QImage();
    return screen->imlAnime[static_cast<std::size_t>(index)];
  };
  host.testChoiceCaption = [&form] {
    return form.Screen() ? form.Screen()->testChoiceButton->text().toStdString() : std::string("テスト選択");
  };
  host.openTest = [&form] { return form.State().OpenTestPath; };
  host.checkOpenTestExists = [&form] { form.CheckOpenTestExists(); };
}

// The world-trip page on the rest-time panel's tab, ticked by its map
// timer with the page in front. It is made on first use (the panel's
// first tick, a click, a story, the talk settings): the start does not
// show it.
void PlaceMapPage(MainWindowHost& form, const std::shared_ptr<TreasureHunt>& hunt) {
  MainScreen* screen = form.Screen();
  auto* rewards = dynamic_cast<MainRewards*>(form.Services().runRewards.get());
  if (!screen || !screen->tsMap || !rewards || !rewards->Panel()) return;
  hunt->PlaceMapPage([screen] { return screen->tsMap; });
  hunt->WhenMapPageMade([screen](TripMapPage& page) {
    auto* layout = new QVBoxLayout(screen->tsMap);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(&page);
    if (screen->tsMap->isVisible()) page.show();
  });
  new MapPageOnShow(screen->tsMap, hunt.get());
  LinkTalkSettings(form, *hunt);
  QObject::connect(screen->bbTalk, &QPushButton::clicked, screen, [hunt] { hunt->btTalkClick(); });
  screen->Mode().mapState = hunt->MapState();
  // Leaving the page or the panel ends a dig chance.
  rewards->Panel()->Host().endExcavationChance = [hunt] { hunt->EndExcavationChance(); };
  rewards->Panel()->Host().reloadTrip = [hunt](bool marked) { hunt->ReloadTrip(marked); };
  TreasureHunt* trip = hunt.get();
  QObject::connect(rewards->Panel()->tmMap(), &QTimer::timeout, screen, [screen, trip] {
    QWidget* front = screen->pcFruit->currentWidget();
    const RestPage shown = front == screen->tsMap      ? RestPage::Map
                           : front == screen->tsFruit  ? RestPage::Items
                           : front == screen->tsLg     ? RestPage::Games
                           : front == screen->tsWinner ? RestPage::Winners
                           : front == screen->tsNews   ? RestPage::News
                                                       : RestPage::Other;
    if (TripMapPage* page = trip->MapPage()) page->Tick(shown);
  });
}

}  // namespace

void LinkTreasureHunt(MainWindowHost& form) {
  Neighbours& n = form.Services();
  if (typeid(*n.treasure) != typeid(TreasureHuntServices)) return;
  TripHost host;
  AddMainWindowSeams(form, host);
  AddTreasureRanking(form, host);
  AddChatter(form, host);
  auto made = std::make_shared<TreasureHunt*>(nullptr);
  host.talkSettingsChanged = [&form, made] {
    if (*made)
      if (TripMapPage* page = (*made)->MadeMapPage())
        StoreTalkValues(form.WorkState().Values, page->Chatter());
  };
  auto hunt = std::make_shared<TreasureHunt>(host, MakeContestTripRecords(form));
  *made = hunt.get();
  n.treasure = hunt;
  PlaceMapPage(form, hunt);
}

}  // namespace pm
