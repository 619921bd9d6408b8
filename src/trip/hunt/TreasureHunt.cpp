/*
 * Connects the world trip's parts with the main window: the map page, the story window, the radar
 * exchange, the treasure ranking and the talk settings. The host supplies settings, points and
 * controls as callbacks, many of them optional, so they are tested before use. The map page is
 * made on first need and wired with hooks that lead back here. The trip record is shared by all
 * these parts; it has to be loaded before it is saved, and marking it as not loaded makes the next
 * load read the file again. Windows are modal, and their result decides how codes and points are
 * booked afterwards.
 */
#include "trip/hunt/TreasureHunt.h"

#include <QFileInfo>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>
#include <exception>

#include "foundation/datastore/DataFileStore.h"
#include "foundation/platform/Messages.h"
#include "foundation/random/SimpleRandom.h"
#include "foundation/services/DatesAndPoints.h"
#include "foundation/sound/EffectSound.h"
#include "rewards/News.h"
#include "rewards/panel/ItemsPage.h"
#include "trip/ChatterSettingsWindow.h"
#include "trip/MapPlay.h"
#include "trip/PlayersAtPlaceWindow.h"
#include "trip/RadarBonusWindow.h"
#include "trip/RadarExchange.h"
#include "trip/RadarWindow.h"
#include "trip/StoryText.h"
#include "trip/TripCityWindow.h"

namespace pm {

// Nothing is sent: the call is noted as text in the list, for example "QueueTreasureRecord 0 0 5 1
// 0 0" for an arrival at place 5.
void TripContest::QueueTreasureRecord(int treasures, int tries, int place, int kind, int rare, int sudden) {
  calls.push_back("QueueTreasureRecord " + std::to_string(treasures) + " " + std::to_string(tries) + " " +
                  std::to_string(place) + " " + std::to_string(kind) + " " + std::to_string(rare) + " " +
                  std::to_string(sudden));
}

void TripContest::SendTreasureRecord() { calls.push_back("SendTreasureRecord"); }

TreasureHunt::TreasureHunt(TripHost host, std::shared_ptr<TripContest> contest)
    : host_(std::move(host)), contest_(std::move(contest)) {}

// Without a map page the state is reported as 1.
int TreasureHunt::MapState() { return page_ ? static_cast<int>(page_->Timer().mapState) : 1; }

// There is at most one page: a second call returns the first and ignores its parent. The hooks set
// here capture this object, so it must outlive the page.
TripMapPage* TreasureHunt::CreateMapPage(QWidget* parent) {
  if (page_) return page_;
  MapPageHost h;
  h.trip = [this]() -> TripState& { return trip_; };
  h.rest = [this]() -> const RestTimeState& { return host_.rest(); };
  // Without settings from the host the treasure hunt counts as switched on.
  h.treasureHuntOn = [this] { return !host_.settings || host_.settings().TreasureHunt; };
  h.showTripStory = [this](int place) { return ShowTripStory(place); };
  h.timerHooks.today = host_.today;
  h.timerHooks.mapStateChanged = [this](MapStateKind state) {
    if (host_.mapStateChanged) host_.mapStateChanged(static_cast<int>(state));
  };
  h.timerHooks.arrived = [this](int place) {
    // The contest's arrival event (kind 1).
    contest_->QueueTreasureRecord(0, 0, place, 1, 0, 0);
    contest_->SendTreasureRecord();
  };
  h.digSettings = [this] {
    DigSettings d;
    if (host_.settings) {
      const SettingsValues& v = host_.settings();
      d.digPoints = v.DigPoints;
      d.bonusPoints = v.DigBonusPoints;
      d.triesPerChance = v.DigChanceTries;
      d.stormMin = v.StormMin;
      d.stormMax = v.StormMax;
      // An empty name in the settings leaves the default name in place.
      for (std::size_t k = 0; k < 4; ++k)
        if (!v.Radars[k].Name.empty()) d.names[k] = v.Radars[k].Name;
    }
    d.rarePictureCount = map_.RarePictureCount;
    d.searchHint = searchHint;
    return d;
  };
  h.digHooks.spendDigPoints = [this] {
    RestTimeState& rest = host_.rest();
    const int cost = host_.settings ? host_.settings().DigPoints : 5000;
    FruitData& points = rest.fruits[16];
    // Computed in 64 bits and stopped at 0: 3000 points less a cost of 5000 leave 0, not a
    // negative balance.
    points.Count = static_cast<std::int32_t>(std::max<std::int64_t>(0, std::int64_t{points.Count} - cost));
    SaveRestPoints(rest);
    if (host_.pointsChanged) host_.pointsChanged();
  };
  // A gain raises both the balance and the cumulative total, so both are saved. Spending above
  // lowers the balance alone and needs only the one save.
  h.digHooks.payBonus = [this](std::int64_t gain) {
    RestTimeState& rest = host_.rest();
    FruitData& points = rest.fruits[16];
    points.Count = AddPointsCapped(points.Count, gain);
    points.Total = AddPointsCapped(points.Total, gain);
    SaveRestPointsBoth(rest);
    if (host_.pointsChanged) host_.pointsChanged();
  };
  h.digHooks.news = [this](const std::string& text, const std::string& talk) {
    NewsSettings cfg;
    if (host_.settings) cfg.newsCount = host_.settings().NewsCount;
    NewsEvent e;
    e.kind = 6;
    e.text = text;
    AddNews(host_.rest(), cfg, e);
    // The same event is used again with the talk's wording, so news and talk share kind and name.
    e.text = talk;
    AddNewsTalk(host_.rest(), cfg, e);
  };
  h.digHooks.queueContest = [this](int treasures, int tries, int place, int kind, int rare, int sudden) {
    contest_->QueueTreasureRecord(treasures, tries, place, kind, rare, sudden);
  };
  h.digHooks.sendContest = [this] { contest_->SendTreasureRecord(); };
  h.digHooks.saveTrip = [this] { SaveTreasureData(); };
  h.digHooks.mapPictureFile = [this](const std::string& name) {
    // The finder tries ".bmp", then ".jpg", and names the file it built
    // when neither exists.
    const std::string file = host_.findMapPicture ? host_.findMapPicture(name + ".bmp") : std::string();
    // A name the finder only built is not passed on; the page gets an empty text when no such file
    // exists.
    return !file.empty() && QFileInfo(QString::fromStdString(file)).isFile() ? file : std::string();
  };
  h.pauseBgm = host_.pauseBgm;
  h.resumeBgm = host_.resumeBgm;
  // The special character's catch: the exchange opens at the next map tick.
  h.timerHooks.exchangeDue = [this] { return exchangePending_; };
  h.timerHooks.runExchange = [this] { RunRadarExchange(); };
  page_ = new TripMapPage(parent, h);
  // The catch only sets a flag; the timer hooks above read it and open the window later, outside
  // the handling of the catch. Set here because the hook belongs to the page just made.
  page_->Play().hooks.exchangeDue = [this] { exchangePending_ = true; };
  // The chatter balloons read the settings' files and the main window's
  // display settings; until the player's operation state names other files
  // they read the standard ones.
  ChatterBalloons& chatter = page_->Chatter();
  if (host_.random) chatter.host.random = host_.random;
  chatter.host.places = [this] { return ChatterFiles(); };
  chatter.host.fontName = host_.fontName;
  chatter.host.loadSettings = host_.lineSettings;
  chatter.host.textFontSize = [this] { return host_.settings ? host_.settings().TextFontSize : 24; };
  chatter.host.anime = host_.animeImage;
  chatter.host.testChoiceCaption = host_.testChoiceCaption;
  chatter.host.openTest = host_.openTest;
  chatter.host.teacherEditMode = host_.teacherEditMode;
  // A file name already set is kept, so this only fills the gap until the player's state is
  // loaded.
  if (chatter.Main.FileName.empty()) chatter.Main.FileName = ChatterFiles().standardMain;
  if (chatter.Ruma.FileName.empty()) chatter.Ruma.FileName = ChatterFiles().standardRuma;
  // The place list of this user and installation: the program folder is the
  // one above the rest-time folder.
  std::string folder = host_.rest().restTimeFolder;
  while (!folder.empty() && folder.back() == '/') folder.pop_back();
  // Trailing slashes were removed first, as otherwise the last part would be empty: "a/b/" becomes
  // "a/b" and then "a". A folder without a slash is used as it is.
  const std::size_t slash = folder.rfind('/');
  page_->Players().placeListPath =
      PlaceListPath(slash == std::string::npos ? folder : folder.substr(0, slash));
  // The page pointer is already set at this point, so a load made now also reaches the page. If
  // the record was loaded earlier this does nothing, and the guide is switched off further down
  // instead.
  LoadTripIfNeeded();
  LoadMap();
  page_->LoadMap(map_, map_.builtin ? BuiltinMapPicture() : QImage(QString::fromStdString(map_.picture)));
  // Made after the trip was loaded: a player with a trip line needs no
  // guide to the start, as at the load.
  if (trip_.TripLineLoaded) page_->Play().startGuide = false;
  // The list is moved out before it is run: a join that registers another one finds the page made
  // and has it run at once, without changing the list under the loop.
  const std::vector<std::function<void(TripMapPage&)>> joins = std::move(pageJoins_);
  pageJoins_.clear();
  for (const auto& join : joins) join(*page_);
  return page_;
}

void TreasureHunt::PlaceMapPage(std::function<QWidget*()> parent) { pageParent_ = std::move(parent); }

// May still return null, when no parent was given or the parent is not there yet, so callers test
// the result.
TripMapPage* TreasureHunt::MapPage() {
  if (!page_ && pageParent_)
    if (QWidget* parent = pageParent_()) CreateMapPage(parent);
  return page_;
}

// Runs the join at once when the page exists, otherwise keeps it until the page is made; either
// way it runs once.
void TreasureHunt::WhenMapPageMade(std::function<void(TripMapPage&)> join) {
  if (page_)
    join(*page_);
  else
    pageJoins_.push_back(std::move(join));
}

namespace {

// The phrase pairs that stand in for a place's empty song lines.
const char* const kStoryPhrases[18] = {
    "自分のペースで～", "ひとつずつ～", "コツコツ～",       "ミラクル～",   "発掘チャンス～",
    "あるかな～",       "休み時間～",   "ワクワク～",       "ときどきは～", "レーダーチェック～",
    "いろんな国に～",   "行きたいな～", "やっぱり基本は～", "たいせつだ～", "ろうか走ると～",
    "けがのもと～",     "栄養マンテン", "給食サイコー"};

// Counts from the earlier to the later date, negative when they are the wrong way round. An
// unreadable date gives 0 with ok false, so that 0 days can be told from no answer.
int DaysBetween(const std::string& later, const std::string& earlier, bool* ok) {
  const QDate a = QDate::fromString(QString::fromStdString(later), QStringLiteral("yyyy/MM/dd"));
  const QDate b = QDate::fromString(QString::fromStdString(earlier), QStringLiteral("yyyy/MM/dd"));
  *ok = a.isValid() && b.isValid();
  return *ok ? static_cast<int>(b.daysTo(a)) : 0;
}

}  // namespace

// Returns false when the request is refused (the idle counter is running, the hunt is off or the
// place is negative) and true when something was shown. The story itself runs modally in here: the
// window is filled from the record and the map data, and its result then decides about points,
// codes and the next move.
bool TreasureHunt::ShowTripStory(int place) {
  MapPage();  // the story changes the map's state
  if (page_ && page_->Timer().idle.counter > 0) return false;
  if (page_ && page_->Radar() && page_->Radar()->isVisible()) page_->Radar()->CloseRadar();
  if (host_.settings && !host_.settings().TreasureHunt) {
    ShowNotice("現在，世界一周★宝探しはできません。");
    return false;
  }
  if (place < 0) return false;
  // Brings the index into 0 to 61, so that 62, one past the last place, means home.
  place %= kTripPlaces;
  TripRecord& r = trip_.record;
  // A place not yet visited has no story to show; only the players staying there are listed.
  if (r.PlaceCodes[place] == PlaceCode::NotVisited) {
    ShowPlayersAtPlace(ListPlayersAtPlace(TripFilePath(host_.rest()), place, r, host_.rest().playerName),
                       QString(), 11);
    return true;
  }
  auto draw = [this](int n) { return host_.random ? host_.random(n) : Random(std::max(n, 1)); };
  if (page_) page_->Play().startGuide = false;
  const bool windowsHidden = !(page_ && page_->Radar() && page_->Radar()->isVisible()) && !cityShown_;
  // At the current place, except at home, a prepared find takes the place of the story one time in
  // four. It must not start while a story window is open.
  if (place == r.PlaceIndex && r.PreparedFind > 0 && draw(4) == 0 && windowsHidden && r.PlaceIndex > 0) {
    if (page_) page_->StartSuddenFind();
    return true;
  }
  storiesShown.push_back(place);
  // The marker is stopped and the map set idle before the window opens, so that no walk goes on
  // behind it.
  if (page_) {
    page_->imMap->setCursor(Qt::PointingHandCursor);
    page_->Timer().SetMapState(MapStateKind::Idle);
    page_->Walk().Active = 0;
  }
  if (host_.mapFile)
    ReadMapPlace(map_, host_.mapFile(), place);
  else
    ReadMapPlaceLines(map_, BuiltinMapLines(), place);
  // A named object, because the reference below is used until the end of the method.
  const SettingsValues defaults;
  const SettingsValues& v = host_.settings ? host_.settings() : defaults;
  RestTimeState& rest = host_.rest();
  const int points = rest.fruits[16].Count;

  CityHost ch;
  ch.random = draw;
  ch.record = [this]() -> TripRecord& { return trip_.record; };
  ch.saveTrip = [this] { SaveTreasureData(); };
  ch.listPlayers = [this](int at) {
    ShowPlayersAtPlace(
        ListPlayersAtPlace(TripFilePath(host_.rest()), at, trip_.record, host_.rest().playerName), QString(),
        11);
  };
  ch.radarGuide = [this] {
    // Remembered here as well as on the page, so the request is kept even when no page can be
    // made.
    radarGuide = true;
    if (TripMapPage* page = MapPage()) page->Play().radarGuide = true;
  };
  ch.departureSeen = [this] { DepartureStorySeen = true; };
  ch.showHelp = [this] {
    if (host_.showHelp) host_.showHelp("TFormCity");
  };
  ch.mainKeyUp = host_.mainKeyUp;
  ch.bonusPercent = v.DigBonusPercent;
  ch.teacherEditMode = host_.teacherEditMode && host_.teacherEditMode();
  ch.openWebPage = [this](const std::string& address) {
    if (host_.openWebPage) host_.openWebPage(address, "ウェブ検索");
  };
  for (std::size_t k = 0; k < 4; ++k)
    if (!v.Radars[k].Name.empty()) ch.measurementNames[k] = v.Radars[k].Name;
  TripCityWindow city(ch, page_ ? page_->window() : nullptr);
  // This tag has two uses: normally it holds the points a won bonus pays, while −1 marks the
  // departure from home and −2 the return.
  city.TitleTag = v.DigBonusPoints;
  QString caption = QStringLiteral("世界一周★宝探し　ストーリー　（%1番目の旅行地）").arg(place);
  if (place == 0) {
    if (r.PlaceCodes[0] == PlaceCode::Done) {
      city.TitleTag = -1;
      caption = QStringLiteral("世界一周★宝探し　ストーリー　（宝探しに出発）");
    } else if (r.PlaceCodes[0] != 1 || !r.PlaceDates[0].empty()) {
      // Setting the code back to 900 makes the return story draw a fresh variant below. The map
      // timer stops for the return and is started again once the trip has been ended.
      r.PlaceCodes[0] = PlaceCode::Reached;
      city.TitleTag = -2;
      if (host_.mapTimerRunning) host_.mapTimerRunning(false);
      caption = QStringLiteral("世界一周★宝探し　ストーリー　（宝探しから帰国）");
    } else {
      caption = QStringLiteral("世界一周★宝探し　ストーリー　（宝探しに出発）");
    }
  }
  city.setWindowTitle(caption);
  // Fast-forward is offered only to a player whose trip line was found in the file or who has
  // already seen the departure story. Otherwise the same button lists the players, and is hidden
  // at home.
  if (city.TitleTag == -1 && r.PlaceIndex == 0 && (trip_.TripLineLoaded || DepartureStorySeen)) {
    city.bbCity->setText(QStringLiteral("早送り"));
    city.bbCity->setToolTip(QStringLiteral("ストーリーを早送りします。　【ｷｰﾎﾞｰﾄﾞ】<F5>"));
    city.bbCity->setVisible(true);
  } else {
    city.bbCity->setText(QStringLiteral("プレイヤー"));
    city.bbCity->setToolTip(QStringLiteral("この旅行地にいるプレイヤーを表示します。　【ｷｰﾎﾞｰﾄﾞ】<F5>"));
    city.bbCity->setVisible(place != 0);
  }
  city.lbCityTitle->setText(QString::fromStdString(map_.title));
  city.lbCountryTitle->setText(QString::fromStdString(map_.region));
  std::string phrase1 = map_.phrase1, phrase2 = map_.phrase2;
  if (phrase1.empty() || phrase2.empty()) {
    // One draw picks a matching pair: 4 gives entries 8 and 9. A line the map does provide is
    // kept, and only the empty one is replaced.
    const int k = draw(9);
    if (phrase1.empty()) phrase1 = kStoryPhrases[2 * k];
    if (phrase2.empty()) phrase2 = kStoryPhrases[2 * k + 1];
  }
  city.FlyLine1 = "♪" + phrase1 + "♪";
  city.FlyLine2 = "♪" + phrase2 + "♪";
  ShowCityStoryText(city.memoCity, map_.story);
  city.PointTag = points;
  city.ShowRestPoints(points);
  // Dates or costs.
  if (city.TitleTag == -2) {
    bool ok = false;
    const int days = DaysBetween(r.PlaceDates[0], r.PlaceDates[1], &ok);
    city.lbCityMes1->setText(QString::fromStdString("●到着日 " + r.PlaceDates[0]));
    city.lbCityMes2->setText(QString::fromStdString("●出発日 " + r.PlaceDates[1]));
    // A code below 900 belongs to a place already left. Its departure date is the arrival date of
    // the next place, and for place 61 that is home.
    city.Mes1Tag = days;
  } else if (r.PlaceCodes[place] < PlaceCode::Reached) {
    const std::string& next = r.PlaceDates[(place + 1) % kTripPlaces];
    std::string stay;
    if (!next.empty()) {
      bool ok = false;
      const int days = DaysBetween(next, r.PlaceDates[place], &ok);
      if (ok) stay = " （滞在日数 " + std::to_string(days) + "日）";
      city.lbCityMes1->setText(QString::fromStdString("●出発日 " + next + stay));
    } else {
      city.lbCityMes1->setText(QStringLiteral("●出発日           "));
    }
    const std::string arrived = r.PlaceDates[place].empty() ? std::string("          ") : r.PlaceDates[place];
    // As many spaces as the stay text has characters are added, so that both lines have the same
    // length.
    city.lbCityMes2->setText(QString::fromStdString("●到着日 " + arrived) +
                             QString(QString::fromStdString(stay).size(), QLatin1Char(' ')));
  } else {
    city.lbCityMes1->setText(QStringLiteral("※次の旅行地に行くには，%1pt必要です。").arg(v.TravelPoints));
    city.lbCityMes2->setText(QStringLiteral("※宝の発掘を行うには，%1pt必要です。").arg(v.DigPoints));
    // The costs also go into tags as numbers, so the window need not read them out of its
    // captions.
    city.Mes1Tag = v.TravelPoints;
    city.Mes2Tag = v.DigPoints;
  }
  city.lbRadar->setText(QStringLiteral("%1個").arg(r.Radars));
  const int code = r.PlaceCodes[place];
  const int k = code / 100;
  QString treasure;
  // The order matters. 305 gives k = 3 and so three treasures, 805 a failed dig. 928 is a failure
  // only without a running sudden find; with one it falls through to the last case, which shows
  // the sudden treasures alone. 922 with 1 sudden treasure shows 3.
  if (k == 8 || (code == PlaceCode::Digging && r.SuddenFindNow == 0))
    treasure = QStringLiteral("発掘失敗");
  else if (k >= 1 && k <= 7)
    treasure = QStringLiteral("%1個の宝物を発見").arg(k);
  else if (code >= 921 && code <= 923)
    treasure = QStringLiteral("%1個の宝物を発見").arg(code % 10 + r.SuddenFindNow);
  else if (code >= 900 && code <= 931 && r.SuddenFindNow >= 1)
    treasure = QStringLiteral("%1個の宝物を発見").arg(r.SuddenFindNow);
  city.lbTre->setText(treasure);
  city.lbTre->setVisible(place != 0 && !treasure.isEmpty());
  city.ActionTag = r.Radars < 1 ? 1 : 0;
  char pictureName[16];
  // Two digits with a leading zero: place 7 asks for "07.bmp".
  std::snprintf(pictureName, sizeof pictureName, "%.2d.bmp", place);
  city.PicturePath = host_.findMapPicture ? host_.findMapPicture(pictureName) : std::string();
  city.PlaceIndex = place;
  // A place just reached gets one of the codes 901 to 906 by chance. It is set in the window
  // first; the record takes it over when the window closes, so the same variant appears the next
  // time.
  city.PlaceCode = static_cast<std::uint16_t>(code == PlaceCode::Reached ? 901 + draw(6) : code);
  // The music is paused only for codes 901 to 930, and whether that really happened is remembered,
  // so that closing the window does not resume music that was not playing.
  const bool bgmPaused = city.PlaceCode >= 901 && city.PlaceCode <= 930 && host_.pauseBgm && host_.pauseBgm();
  cityShown_ = true;
  int result = kCityCancel;
  // A hook, when set, replaces the modal loop and supplies the result itself; the window is
  // prepared explicitly for it.
  if (CityShowHook()) {
    city.Prepare();
    result = CityShowHook()(city);
  } else {
    result = city.exec();
  }
  cityShown_ = false;
  StopEffectSound();
  if (result == kCityTravel) {
    // A won bonus counts for the cumulative points too: that file holds
    // every gain, also the one taken on the way to the next place.
    const bool bonus = city.PlaceCode == PlaceCode::BonusWon;
    if (bonus) {
      // The bonus is booked before the travel cost, so it can help to pay it: 300 points and a
      // bonus of 500 cover a cost of 800.
      rest.fruits[16].Count = AddPointsCapped(rest.fruits[16].Count, city.TitleTag);
      rest.fruits[16].Total = AddPointsCapped(rest.fruits[16].Total, city.TitleTag);
      city.PlaceCode = PlaceCode::Done;
    }
    rest.fruits[16].Count = static_cast<std::int32_t>(
        std::max<std::int64_t>(0, std::int64_t{rest.fruits[16].Count} - v.TravelPoints));
    if (bonus)
      SaveRestPointsBoth(rest);
    else
      SaveRestPoints(rest);
    if (host_.pointsChanged) host_.pointsChanged();
    // The code is stored before the walk starts, as that works on the same record.
    r.PlaceCodes[place] = city.PlaceCode;
    if (r.PreparedFind < 1) {
      if (page_) {
        // The walk is started through the map's own click handler, which is why the state is set
        // to ready first. With a prepared find the sudden find comes before the walk.
        page_->Timer().SetMapState(MapStateKind::Ready);
        page_->imMapMouseDown(0, 0, true);
      }
    } else if (page_) {
      page_->StartSuddenFind();
    }
  } else if (result == kCityDig) {
    if (page_) page_->StartDigChance();
  } else if (city.TitleTag == -2) {
    ReturnHome();
    if (host_.restTimeReload) host_.restTimeReload();
    if (host_.mapTimerRunning) host_.mapTimerRunning(true);
  } else {
    // The bonus is also paid when the window is merely closed. The code then becomes 930 and not
    // 931, so opening the story again cannot pay it twice.
    if (city.PlaceCode == PlaceCode::BonusWon) {
      rest.fruits[16].Count = AddPointsCapped(rest.fruits[16].Count, city.TitleTag);
      rest.fruits[16].Total = AddPointsCapped(rest.fruits[16].Total, city.TitleTag);
      SaveRestPointsBoth(rest);
      if (host_.pointsChanged) host_.pointsChanged();
      city.PlaceCode = PlaceCode::Done;
    }
    r.PlaceCodes[place] = city.PlaceCode;
    if (bgmPaused && host_.resumeBgm) host_.resumeBgm();
  }
  return true;
}

namespace {

// The sort button's right button: pressed, it marks the previous key;
// released, it clicks the button (instead of the left click the toolkit
// would make of it).
class RightClickBack : public QObject {
 public:
  RightClickBack(QObject* parent, std::function<void()> mark, std::function<void()> click)
      : QObject(parent), mark_(std::move(mark)), click_(std::move(click)) {}

 protected:
  // Returning true keeps the right button's events from the button itself; everything else goes on
  // to normal handling. The mark is set at the press, so it is there when the release triggers the
  // click.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease) {
      auto* e = static_cast<QMouseEvent*>(event);
      if (e->button() == Qt::RightButton) {
        if (event->type() == QEvent::MouseButtonPress)
          mark_();
        else
          click_();
        return true;
      }
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  std::function<void()> mark_, click_;
};

}  // namespace

// Draws the ranking anew from the controls' present state: the tags hold the sort key and the
// follow modes, the radio button chooses current trips or history. The selected and own rows are
// read before the calculation and written back after it. Without the button or the list nothing is
// done.
void TreasureHunt::ShowTreasureRanking(int step) {
  TreasureRankingControls c;
  if (!host_.rankingControls || !host_.rankingControls(c) || !c.btWinnerTre || !c.memoWinnerTre) return;
  if (!c.btWinnerTre->property("pmRightClickBack").toBool()) {
    // The property notes that the filter is installed, so repeated drawing does not add further
    // ones and make a single right click count several times.
    c.btWinnerTre->setProperty("pmRightClickBack", true);
    c.btWinnerTre->installEventFilter(new RightClickBack(
        c.btWinnerTre, [this] { ranking_.PreviousKeyMark = true; }, [this] { btWinnerTreClick(); }));
  }
  const bool history = c.rbTreKako && c.rbTreKako->isChecked();
  // Current trips and history keep their rows apart, under index 0 and 1.
  const std::size_t L = history ? 1 : 0;
  ranking_.Key = std::clamp(c.btWinnerTre->property("tag").toInt(), 0, kTreasureKeys - 1);
  if (c.readRows) c.readRows(history, ranking_.SelectedRow[L], ranking_.OwnRow[L]);
  TreasureRankingSettings settings =
      host_.rankingSettings ? host_.rankingSettings() : TreasureRankingSettings();
  settings.LeagueTitleHint = c.leagueTitleHint;
  TreasureRankingAsk ask;
  ask.Step = step;
  ask.History = history;
  ask.OwnLineMode = c.lbWinnerTre && c.lbWinnerTre->property("tag").toInt() == 1;
  ask.FocusMode = c.memoWinnerTre->property("tag").toInt() == 1;
  ask.PlayerName = c.playerName;
  const std::string folder = host_.rest ? host_.rest().restTimeFolder : std::string();
  auto path = [folder](bool h) { return folder + (h ? kTripHistoryFileName : kTripFileName); };
  // A negative age means there is no file and is passed on as no value.
  ask.FileAge = [path](bool h) -> std::optional<std::int64_t> {
    const std::int64_t age = FileAge(path(h));
    return age >= 0 ? std::optional<std::int64_t>(age) : std::nullopt;
  };
  ask.ReadFile = [path](bool h) { return ReadCryptFile(path(h)); };
  // The prefix is needed: without it the name would mean this method and not the function that
  // computes the view.
  const TreasureRankingView v = pm::ShowTreasureRanking(ranking_, settings, ask);
  if (c.writeRows) c.writeRows(history, ranking_.SelectedRow[L], ranking_.OwnRow[L]);
  // Kept for the dig settings, which hand this hint to the dig.
  searchHint = ranking_.NewcomerHint;

  auto q = [](const std::string& s) { return QString::fromStdString(s); };
  if (c.lbWinnerTre) {
    c.lbWinnerTre->setText(q(v.Title));
    c.lbWinnerTre->setStatusTip(q(v.TitleHint));
  }
  c.btWinnerTre->setText(q(v.Button));
  c.memoWinnerTre->setStatusTip(q(v.MemoHint));
  if (c.memoWinnerTreT) {
    c.memoWinnerTreT->setStatusTip(q(v.HeaderHint));
    if (!v.Header.empty()) c.memoWinnerTreT->setPlainText(q(v.Header));
  }
  QString text;
  for (std::size_t i = 0; i < v.Lines.size(); ++i) {
    if (i > 0) text += QLatin1Char('\n');
    text += q(v.Lines[i]);
  }
  // Painting is held back while the text is replaced and the cursor goes to the top, so the list
  // does not flicker.
  c.memoWinnerTre->setUpdatesEnabled(false);
  c.memoWinnerTre->setPlainText(text);
  c.memoWinnerTre->moveCursor(QTextCursor::Start);
  c.memoWinnerTre->setUpdatesEnabled(true);
  // Done after the new text is in, because setting the text drops the selection; a negative line
  // means none.
  if (v.SelectLine >= 0) SelectMemoLine(*c.memoWinnerTre, v.SelectLine);
  if (v.IslandsDue)
    if (TripMapPage* page = MapPage()) page->DrawIslandNames(v.Islands, map_.islands);
}

void TreasureHunt::btWinnerTreClick() {
  TreasureRankingControls c;
  if (!host_.rankingControls || !host_.rankingControls(c) || !c.btWinnerTre) return;
  ranking_.Key = std::clamp(c.btWinnerTre->property("tag").toInt(), 0, kTreasureKeys - 1);
  pm::btWinnerTreClick(ranking_);
  // The new key must be in the tag before the redraw, which takes its key from there and would
  // otherwise show the old order.
  c.btWinnerTre->setProperty("tag", ranking_.Key);
  ShowTreasureRanking(0);
}

std::function<int(RadarBonusWindow&)>& GetRadarShowHook() {
  static std::function<int(RadarBonusWindow&)> hook;
  return hook;
}

void TreasureHunt::RunRadarExchange() {
  // The window's modal loop lets map ticks through while the exchange is still pending; this test
  // keeps them from opening a second window.
  if (exchangeShown_ || !host_.rest) return;
  PlayEffectResource("PIN1", SndAsync);
  const SettingsValues defaults;
  const SettingsValues& v = host_.settings ? host_.settings() : defaults;
  RestTimeState& rest = host_.rest();
  TripRecord& r = trip_.record;
  auto draw = [this](int n) { return host_.random ? host_.random(n) : Random(std::max(n, 1)); };
  RadarBonusWindow::Host wh;
  wh.itemPicture = host_.itemPicture;
  wh.showHelp = [this] {
    if (host_.showHelp) host_.showHelp("TFormGetRadar");
  };
  wh.mainKeyUp = host_.mainKeyUp;
  wh.measurements = [this] {
    std::array<int, 4> counts{};
    for (std::size_t k = 0; k < 4; ++k) counts[k] = trip_.record.Measurements[k];
    return counts;
  };
  RadarBonusWindow window(wh, page_ ? page_->window() : nullptr);
  // The offer is drawn once for this window, and the same offer is applied after it is accepted.
  window.ShowRadarItemExchange(OpenRadarExchange(draw, v, r.Measurements), rest.fruits,
                               rest.pointsLimitReached, r.Radars);
  exchangeShown_ = true;
  const int result = GetRadarShowHook() ? GetRadarShowHook()(window) : window.exec();
  exchangeShown_ = false;
  // Points and measurements change only on acceptance, and the display is refreshed only when the
  // exchange went through.
  if (result == QDialog::Accepted && ApplyRadarExchange(window.Offer(), rest.fruits, r.Measurements,
                                                        [&rest] { return SaveRestPoints(rest); })) {
    if (host_.pointsChanged) host_.pointsChanged();
  }
  // The hit is settled whatever the result.
  exchangePending_ = false;
}

std::function<int(TripCityWindow&)>& CityShowHook() {
  static std::function<int(TripCityWindow&)> hook;
  return hook;
}

void TreasureHunt::FindTreasure() {
  // Closing the program while digging: the chance ends without a find.
  if (!page_ || page_->Timer().mapState != MapStateKind::Digging) return;
  // The result is set before the dig is finished, so the normal closing path runs with the outcome
  // already decided.
  page_->Dig().DigResult = 2;
  page_->Dig().FindTreasure();
}

bool TreasureHunt::RadarVisible() { return page_ && page_->Radar() && page_->Radar()->isVisible(); }

void TreasureHunt::FocusRadar() {
  if (!RadarVisible()) return;
  page_->Radar()->activateWindow();
  page_->Radar()->raise();
}

void TreasureHunt::CloseRadar() {
  if (RadarVisible()) page_->Radar()->CloseRadar();
}

void TreasureHunt::MapClick(int x, int y) {
  if (TripMapPage* page = MapPage()) page->imMapMouseDown(x, y, true);
}

void TreasureHunt::SaveTreasureData() {
  if (!trip_.RecordLoaded() || !host_.rest) return;
  const RestTimeState& rest = host_.rest();
  // An exception from reading or writing ends here in a message naming the file, so a failed save
  // does not break off the map or story action that asked for it.
  try {
    pm::SaveTreasureData(trip_, rest);
  } catch (const std::exception&) {
    ShowFailure("次のデータを，保存できませんでした。\r\n\r\n\"" + TripFilePath(rest) + "\"");
  }
}

void TreasureHunt::ResetPlayerState() {
  // Marks the record as not loaded without clearing it. Until the next load its contents still
  // belong to the previous player, and saving is blocked.
  if (host_.rest) ResetTripForPlayer(trip_, host_.rest());
  ranking_.ResetForPlayer();
  if (page_) page_->Play().startGuide = true;
  if (page_) {
    // The walk starts over from home towards place 1, and the guide is shown until a load finds a
    // trip line.
    page_->Walk() = MarkerWalk();
    page_->Walk().FromPlace = 0;
    page_->Walk().ToPlace = 1;
  }
}

void TreasureHunt::LoadTripIfNeeded() {
  if (trip_.RecordLoaded() || !host_.rest) return;
  LoadTripRecord(trip_, host_.rest(), host_.today());
  if (page_) {
    // A player with a trip line needs no guide to the start.
    if (trip_.TripLineLoaded) page_->Play().startGuide = false;
    page_->LoadTrip();
  }
  // The ranking by treasures (MakeTreasureWinners, mode 0) finds the
  // player's line for the story's fast-forward and the dig's search hint;
  // then the list shows its first key with both follow modes off.
  TreasureRankingControls c;
  if (host_.rankingControls && host_.rankingControls(c) && c.btWinnerTre) {
    // The sort key is set back before the drawing, which reads it; the follow modes are cleared
    // after it, so they still apply to this one drawing.
    c.btWinnerTre->setProperty("tag", 0);
    ShowTreasureRanking(0);
    if (c.lbWinnerTre) c.lbWinnerTre->setProperty("tag", 0);
    if (c.memoWinnerTre) c.memoWinnerTre->setProperty("tag", 0);
  }
}

void TreasureHunt::ReloadTrip(bool marked) {
  // The save has to come first: once the code is −1 the record counts as not loaded and saving
  // would do nothing.
  if (marked && trip_.RecordLoaded()) {
    SaveTreasureData();
    trip_.snapshot.code = -1;
  }
  LoadTripIfNeeded();
}

ReturnHomeResult TreasureHunt::ReturnHome() {
  ReturnHomeSettings settings;
  if (host_.settings) {
    settings.historyCount = host_.settings().TreasureHistoryCount;
    settings.news.newsCount = host_.settings().NewsCount;
  }
  // The ranking goes back to its first key and is drawn again.
  settings.resetTreasureRanking = [this] {
    TreasureRankingControls c;
    if (host_.rankingControls && host_.rankingControls(c) && c.btWinnerTre) {
      c.btWinnerTre->setProperty("tag", 0);
      ShowTreasureRanking(0);
    }
    if (host_.resetTreasureRanking) host_.resetTreasureRanking();
  };
  const ReturnHomeResult result = TreasureReturnHome(host_.rest(), std::nullopt, trip_.record, settings);
  // Done whatever the result: no later save can write the ended trip back, and after a failure the
  // next load reads the line that is still in the file.
  trip_.snapshot.code = -1;
  return result;
}

void TreasureHunt::LoadMap() { LoadMapData(map_, host_.mapFile ? host_.mapFile() : std::string()); }

std::function<int(ChatterSettingsWindow&)>& TalkSettingsShowHook() {
  static std::function<int(ChatterSettingsWindow&)> hook;
  return hook;
}

// Worked out anew at each call, so that changed settings or another tests folder take effect
// without making the page again.
ChatterPlaces TreasureHunt::ChatterFiles() const {
  const SettingsValues defaults;
  return ChatterPlacesOf(host_.settings ? host_.settings() : defaults,
                         host_.testsFolder ? host_.testsFolder() : std::string());
}

void TreasureHunt::btTalkClick() {
  if (!MapPage()) return;
  ChatterBalloons& chatter = page_->Chatter();
  ChatterSettingsWindow::Host fh;
  fh.places = [this] { return ChatterFiles(); };
  fh.teacherEditMode = host_.teacherEditMode;
  fh.checkOpenTestExists = host_.checkOpenTestExists;
  fh.showHelp = [this] {
    if (host_.showHelp) host_.showHelp("TFormTalkSettei");
  };
  ChatterSettingsWindow form(fh, page_->window());
  form.MainKeyUp = host_.mainKeyUp;
  // The form works on copies: the balloons change only after OK, and cancelling leaves them as
  // they were. The host is told last, when the new values are already in the balloons.
  FillTalkSettings(form, chatter);
  // The window is made anew for each showing: its answer-frame box starts
  // from the value in effect.
  form.cbMondai->setChecked(chatter.Main.AnswerFrames);
  const int result = TalkSettingsShowHook() ? TalkSettingsShowHook()(form) : form.exec();
  if (result != ChatterSettingsWindow::kModalOk) return;
  ApplyTalkSettings(form, chatter);
  if (host_.talkSettingsChanged) host_.talkSettingsChanged();
}

}  // namespace pm
