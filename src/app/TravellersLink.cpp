/*
 * Hands the computer players' round and the news drawing to the timers and pages that trigger
 * them. One closure advances the computer players and goes to the map page's timer and the title
 * animation. The other draws the news and goes to the map page's timer and the items page. Both
 * read the live rest-time state and settings on each call, so they need no relinking when a
 * setting changes. The hunt and the rewards must already be in the window's services, because they
 * are looked up once, by type.
 */
#include "app/TravellersLink.h"

#include <QMainWindow>
#include <QPalette>
#include <QTextEdit>
#include <memory>

#include "app/MainScreen.h"
#include "app/MainState.h"
#include "app/MainWindowHost.h"
#include "neighbours/Neighbours.h"
#include "rewards/MainRewards.h"
#include "rewards/News.h"
#include "rewards/panel/ItemsPage.h"
#include "rewards/panel/RestTimePanel.h"
#include "rewards/title/TitleAnimation.h"
#include "trip/ComTeamTrip.h"
#include "trip/MapPage.h"
#include "trip/MascotRemarks.h"
#include "trip/TripNews.h"
#include "trip/hunt/TreasureHunt.h"
#include "workstate/WorkState.h"

namespace pm {

void LinkOtherTravellers(ShellHost& form) {
  auto hunt = std::dynamic_pointer_cast<TreasureHunt>(form.Services().treasure);
  auto* rewards = dynamic_cast<MainRewards*>(form.Services().runRewards.get());
  if (!hunt || !rewards) return;

  // One round of the computer players; the items page calls it at tick 0,
  // the map page every 100th tick of a stay, the title timer every 100th
  // event while no test clock runs.
  auto comStep = [&form, rewards] {
    // Settings and date are read anew each round, so a changed option or a passed midnight counts
    // from the next round on.
    const MainState& s = form.State();
    ComTripSettings settings = ComTripSettingsFrom(s.Settings, s.ServerFlag, QDate::currentDate());
    if (rewards->Animation()) settings.home.news.itemWeights = rewards->Animation()->Tables.weights;
    StepComTeamTrip(form.WorkState().RestTime, settings);
  };
  hunt->WhenMapPageMade([comStep](TripMapPage& page) { page.Timer().hooks.computerStep = comStep; });
  if (rewards->Animation()) rewards->Animation()->Host().stepComTeamTrip = comStep;

  ItemsPage* items = rewards->ItemsTab();
  MainScreen* screen = form.Screen();
  // The computer players' round stays linked when this returns; just the news needs the screen,
  // the items page and the panel.
  if (!items || !screen || !rewards->Panel()) return;
  auto news = std::make_shared<TripNews>();
  // The news band follows the map page's arrival walk and clock: the page is
  // made for it.
  TreasureHunt* trip = hunt.get();
  // A plain pointer to the hunt is captured because this closure is handed back to the hunt, where
  // a shared pointer could make it keep itself alive.
  auto frame = [&form, items, screen, trip, news] {
    TripMapPage* page = trip->MapPage();
    if (!page) return;
    const SettingsValues& v = form.State().Settings;
    ItemsPageNewsFacts facts;
    facts.restTimeFeatureOn = v.RouletteChance || v.TreasureHunt || v.BonusGames;
    facts.arrival = &page->ArrivalWalk();
    facts.recordsColour = screen->personalRecordsText->palette().color(QPalette::Base);
    facts.fontName = form.Window().font().family().toStdString();
    ShowTripNews(*items, *news, page->Timer().MapTick, facts);
  };
  hunt->WhenMapPageMade([frame](TripMapPage& page) { page.Timer().hooks.showTripNews = frame; });
  items->Host().showTripNews = frame;
  rewards->Panel()->Host().itemsPageShown = [&form, hunt, rewards, news, frame] {
    // The order matters: the page is made before the record is read, and the remarks are set
    // before frame() draws them.
    hunt->MapPage();  // the trip as the page loads it
    const RestTimeState& rest = form.WorkState().RestTime;
    const SettingsValues& v = form.State().Settings;
    const TripRecord& record = hunt->Trip().record;
    MascotRemarkFacts f;
    f.radars = record.Radars;
    f.code = record.CurrentCode();
    f.points = rest.fruits[16].Count;
    f.travelPoints = v.TravelPoints;
    f.digPoints = v.DigPoints;
    f.itemWeights = rewards->Animation()
                        ? rewards->Animation()->Tables.weights
                        : MakeItemTables(kDefaultItemWeightText, kDefaultItemValueText).weights;
    for (std::size_t k = 0; k < 17; ++k) f.holders[k] = rest.fruits[k].Holders;
    f.newsTalkPath = rest.restTimeFolder + kNewsTalkFileName;
    news->SetMascotRemarks(MakeMascotRemarks(f));
    frame();
  };
}

}  // namespace pm
