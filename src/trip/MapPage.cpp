/*
 * Drives the world-trip page: timer events, clicks and arrow keys become steps of a walk, a dig or
 * the living map, whose result is painted into one working picture and shown by a label. The
 * timer, dig and play objects reach the page through hooks, which the constructor fills with
 * lambdas, partly wrapped round those of the host. Painters write to pictures_.work, and ShowWork
 * then hands it to the label. LoadMap must come before any drawing, because LoadTrip returns at
 * once while there is no clean map. Without a host trip the page works on its own scratch_ record.
 */
#include "trip/MapPage.h"

#include <QApplication>
#include <QCursor>
#include <QDateTime>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

#include "foundation/platform/Messages.h"
#include "foundation/sound/EffectSound.h"
#include "trip/DigPictures.h"
#include "trip/DigView.h"
#include "trip/MapPlay.h"
#include "trip/RadarWindow.h"
#include "trip/TripSounds.h"

namespace pm {

// Fetches the trip record once for the timer, the dig and the living map, so host_.trip must
// already work here. The drawing methods ask the host again on each call, so it has to keep
// returning the same record for both sides to agree. Host hooks are copied in first and then
// defaulted or wrapped; assigned later, they would wipe out the page's own lambdas.
TripMapPage::TripMapPage(QWidget* parent, MapPageHost host) : QWidget(parent), host_(std::move(host)) {
  setObjectName(QStringLiteral("tsMapPage"));
  sbMap = new QScrollArea(this);
  sbMap->setObjectName(QStringLiteral("sbMap"));
  sbMap->setFrameShape(QFrame::NoFrame);
  sbMap->setAlignment(Qt::AlignCenter);
  imMap = new QLabel;
  imMap->setObjectName(QStringLiteral("imMap"));
  imMap->setFixedSize(kMapWidth, kMapHeight);
  imMap->setCursor(Qt::PointingHandCursor);
  imMap->installEventFilter(this);
  imMap->setMouseTracking(true);
  qApp->installEventFilter(this);
  sbMap->setWidget(imMap);
  TripRecord& record = host_.trip ? host_.trip().record : scratch_;
  timer_ = std::make_unique<MapTimer>(record, walk_, places_);
  MapTimerHooks& h = timer_->hooks;
  h = host_.timerHooks;
  if (!h.playWalkSound) h.playWalkSound = [] { PlayMapWalkSound(); };
  if (!h.playWalkStart) h.playWalkStart = [] { return PlayMapWalkStartSound(); };
  if (!h.modalWindowOpen) h.modalWindowOpen = [] { return QApplication::activeModalWidget() != nullptr; };
  // The page's own share of a step and an arrival.
  auto userArrived = h.arrived;
  // Runs the page's share before the host's hook, so the host finds the circle painted, the
  // players counted and the trip saved.
  h.arrived = [this, userArrived](int place) {
    TripRecord& r = host_.trip ? host_.trip().record : scratch_;
    if (r.PlaceCodes[place] == PlaceCode::Reached)
      pictures_.DrawPlaceCircle(places_[place], pictures_.CurrentPlaceColour);
    CountPlayers(false);
    if (host_.trip && host_.rest) SaveTreasureData(host_.trip(), host_.rest());
    if (userArrived) userArrived(place);
  };
  // Replaces a drawFrame given by the host instead of wrapping it; the same goes for showTripStory
  // and startSuddenFind below.
  h.drawFrame = [this](const MarkerWalk& w) {
    const TripRecord& r = host_.trip ? host_.trip().record : scratch_;
    pictures_.DrawFrame(r, places_, players_.counts, w, arrival_, w.Active != 0);
    ShowWork();
  };
  h.showTripStory = [this](int place) {
    if (host_.showTripStory) host_.showTripStory(place);
  };
  h.startSuddenFind = [this] { StartSuddenFind(); };
  h.windowsHidden = [this, userHidden = h.windowsHidden] {
    if (radar_ && radar_->isVisible()) return false;
    return userHidden ? userHidden() : true;
  };

  // The dig chance and its timer.
  dig_ = std::make_unique<DigChance>(record, kMapWidth, kMapHeight);
  tmHakTre = new QTimer(this);
  tmHakTre->setInterval(100);
  connect(tmHakTre, &QTimer::timeout, this, &TripMapPage::HakTreTimer);
  DigHooks& d = dig_->hooks;
  d = host_.digHooks;
  if (!d.random) d.random = h.random;
  if (!d.sound) d.sound = [](const std::string& name) { PlayTripEffect(name == "Ruret" ? "RURET" : name); };
  // Notes until when the find sound lasts. HakTreTimer makes no dig step before that moment; a
  // hold of 0 or less means no waiting.
  if (!d.findSound)
    d.findSound = [this] {
      const int hold = PlayTripSoundHeld("MapTreFind.wav", "MAPTREFIND");
      findHoldUntil_ = hold > 0 ? NowMs() + hold : 0;
    };
  auto userStop = d.stopSounds;
  d.stopSounds = [userStop] {
    StopEffectSound();
    if (userStop) userStop();
  };
  d.setMapState = [this](MapStateKind state) { timer_->SetMapState(state); };
  d.stopWalk = [this] { walk_.Active = 0; };
  d.endIdleEvent = [this] { timer_->idle = IdleEventState{0, 0, false}; };
  // The host's save takes the place of the page's own here, unlike stopSounds above, where both
  // run.
  d.saveTrip = [this, userSave = d.saveTrip] {
    if (userSave)
      userSave();
    else if (host_.trip && host_.rest)
      SaveTreasureData(host_.trip(), host_.rest());
  };
  d.drawPlaceMarks = [this] {
    const TripRecord& r = host_.trip ? host_.trip().record : scratch_;
    pictures_.DrawTripRoute(r, places_);
    ShowBaseWithGroup();
  };

  // The living map of a stay.
  play_ = std::make_unique<MapPlay>(record, *dig_);
  play_->hooks.random = d.random;
  play_->hooks.sound = [](const std::string& name) { PlayTripEffect(name); };
  chatter_ = std::make_unique<ChatterBalloons>();
  chatter_->host.random = d.random;
  play_->chatter = chatter_.get();
  // The special character's catch makes the exchange of items for extended
  // measurements due; the treasure hunt sets this hook, and its map timer
  // opens RadarBonusWindow.
  play_->hooks.exchangeDue = [] {};
  play_->hooks.restartDig = [this] {
    // The radar window shown again (its showing draws the music and the
    // rare flag anew) with the label of the extra try.
    if (!radar_) StartDigChanceWindowOnly();
    // The window is shown first, then the label is written and Refresh called, so the label of the
    // extra try is what the refreshed window has to show.
    radar_->ShowForChance();
    dig_->win.lbChance = "発掘トライ もう１回";
    radar_->Refresh();
    tmHakTre->start();
    imMap->setCursor(DigCursor());
    DrawDig();
  };
  if (!h.treasurePlayStep) h.treasurePlayStep = [this] { TreasurePlayStep(); };

  auto userRefresh = h.refreshMapPlayers;
  h.refreshMapPlayers = [this, userRefresh] {
    if (host_.treasureHuntOn && !host_.treasureHuntOn()) return;
    // Keeps the count at about the same pace for other timer intervals: 100 ms gives n = 1 and a
    // count each 40th tick, 200 ms gives n = 2 and each 20th, 4 seconds in both cases at one tick
    // per interval. The lower bound of 1 keeps intervals under 100 ms from dividing by zero.
    const int n = std::max((host_.timerInterval ? host_.timerInterval() : 100) / 100, 1);
    const int every = std::max(400 / (10 * n), 1);
    if (timer_->MapTick % every == 0) CountPlayers(true);
    if (arrival_.Active && timer_->MapTick % 4 == 0 && StepArrivalWalk(arrival_, places_, n))
      arrival_.Active = 0;
    if (userRefresh) userRefresh();
  };
}

void TripMapPage::resizeEvent(QResizeEvent*) {
  // Scroll bars only where the page is smaller than the map.
  const bool wide = width() >= kMapWidth, tall = height() >= kMapHeight;
  sbMap->setHorizontalScrollBarPolicy(wide ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
  sbMap->setVerticalScrollBarPolicy(tall ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
  sbMap->setGeometry(rect());
}

void TripMapPage::LoadMap(const MapData& map, const QImage& picture) {
  places_ = map.places;
  if (map.colours) {
    // 0xBBGGRR values of the map header: the route and the current place.
    auto colour = [](std::int32_t v) { return QColor(v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF); };
    // The lowest byte is red, so 0x0000FF becomes pure red and 0xFF0000 pure blue.
    pictures_.RouteColour = colour((*map.colours)[0]);
    pictures_.CurrentPlaceColour = colour((*map.colours)[1]);
  }
  // The clean map and the places must be set before LoadTrip, which draws the route from them.
  pictures_.SetCleanMap(picture.isNull() ? BuiltinMapPicture() : picture, places_);
  LoadTrip();
}

void TripMapPage::LoadTrip() {
  // Before its map is loaded the page has nothing to draw on; loading the
  // map loads the trip.
  if (pictures_.clean.isNull()) return;
  const TripRecord& r = host_.trip ? host_.trip().record : scratch_;
  // PlaceIndex is used unchecked as an index here, so a loaded record must hold a place of the
  // trip.
  digPosition_ = places_[r.PlaceIndex];
  pictures_.DrawTripRoute(r, places_);
  walk_ = MarkerWalk();
  walk_.FromPlace = r.PlaceIndex;
  // The modulo leads from the last place back to place 0.
  walk_.ToPlace = (r.PlaceIndex + 1) % kTripPlaces;
  players_.rememberedAge = -2;
  CountPlayers(false);
  pictures_.DrawFrame(r, places_, players_.counts, walk_, arrival_, false);
  ShowWork();
}

void TripMapPage::CountPlayers(bool animate) {
  if (!host_.rest) return;
  const RestTimeState& rest = host_.rest();
  CountPlayersPerPlace(players_, TripFilePath(rest), animate, arrival_, places_, rest.playerName);
}

// Writes on the working picture alone, so the names last until the next frame is painted over it;
// LivingMap, for one, starts from a fresh copy of the base picture.
void TripMapPage::DrawIslandNames(const std::array<std::string, 3>& names, const std::array<QPoint, 3>& at) {
  QPainter p(&pictures_.work);
  QFont font = p.font();
  font.setPointSize(9);
  p.setFont(font);
  p.setBrush(Qt::NoBrush);
  p.setPen(Qt::black);
  for (std::size_t i = 0; i < 3; ++i) p.drawText(at[i], QString::fromStdString(names[i]));
  p.end();
  ShowWork();
}

// Gathers what one frame of the living map needs. The pointers lead to the page's own members, so
// Step moves the real state, and a hunt without a host hook counts as switched on.
void TripMapPage::TreasurePlayStep() {
  MapPlayFrame f;
  f.places = &places_;
  f.counts = &players_.counts;
  f.walk = &walk_;
  f.arrival = &arrival_;
  f.arrivalText = arrival_.Names;
  f.mapTick = timer_->MapTick;
  f.idle = timer_->idle;
  f.radarShown = radar_ && radar_->isVisible();
  f.treasureHuntOn = !host_.treasureHuntOn || host_.treasureHuntOn();
  f.playerName =
      host_.playerName ? host_.playerName() : (host_.rest ? host_.rest().playerName : std::string());
  play_->Step(pictures_, f);
  ShowWork();
}

void TripMapPage::ShowWork() { imMap->setPixmap(QPixmap::fromImage(pictures_.work)); }

void TripMapPage::Tick(RestPage page) { timer_->Tick(page); }

void TripMapPage::imMapMouseDown(int x, int y, bool keyboard) {
  if (host_.treasureHuntOn && !host_.treasureHuntOn()) {
    ShowNotice("現在，世界一周★宝探しはできません。");
    return;
  }
  const QPoint at(x, y);
  int hit = -1;
  // The first place in travel order whose box holds the click wins where boxes overlap. From the
  // keyboard hit stays -1, so no story opens that way.
  if (!keyboard)
    for (int i = 0; i < kTripPlaces && hit < 0; ++i)
      if (WithinBox(at, places_[i], 10)) hit = i;
  switch (timer_->mapState) {
    case MapStateKind::Idle:
      // A ready "レーダー下さ～い" flies off (a click on it, or <Alt>).
      if (keyboard ? play_->FireReady(places_) : play_->ClickRequest(at, places_)) break;
      // A click on a flying mascot makes it talk.
      if (!keyboard) play_->ClickMascot(at);
      // Reached also after a click on a mascot, whose result is ignored, so a place lying under
      // the mascot still opens its story. A request that was launched has left the switch before.
      if (hit >= 0 && host_.showTripStory) host_.showTripStory(hit);
      break;
    case MapStateKind::Ready:
      if (!walk_.Active) timer_->BeginWalk();
      break;
    case MapStateKind::Digging:
      // A host hook takes over the click completely. Otherwise a try counts only while no
      // measurement runs and the chance is undecided (DigResult 0); clicks in between are dropped.
      if (host_.digTry) {
        host_.digTry(x, y);
      } else if (!dig_->radarMeasuring && dig_->DigResult == 0) {
        dig_->Try(QPoint(x, y));
        if (radar_) radar_->Refresh();
        tmHakTre->start();
        DrawDig();
      }
      break;
    default:
      break;
  }
}

void TripMapPage::MoveDigPosition(int dx, int dy) {
  // Moves in steps of 5 pixels and stops at the edges, so x stays within 0 to 959 and y within 0
  // to 434.
  digPosition_ = QPoint(std::clamp(digPosition_.x() + 5 * dx, 0, kMapWidth - 1),
                        std::clamp(digPosition_.y() + 5 * dy, 0, kMapHeight - 1));
  // Only a real desktop lets a program move the pointer.
  const QString platform = QGuiApplication::platformName();
  if (platform != QLatin1String("offscreen") && platform != QLatin1String("minimal") && imMap->isVisible())
    QCursor::setPos(imMap->mapToGlobal(digPosition_));
}

// Passes as a mouse click, not as a keyboard call, so places and flying mascots under the position
// are hit too.
void TripMapPage::ClickAtPointer() { imMapMouseDown(digPosition_.x(), digPosition_.y()); }

bool TripMapPage::eventFilter(QObject* watched, QEvent* event) {
  // While digging, the arrow keys of the main window move the dig position
  // whichever of its controls has the focus (before a tab bar or a list
  // takes them).
  if (event->type() == QEvent::KeyPress && timer_->mapState == MapStateKind::Digging && isVisible()) {
    // The application filter also sees the key event on its way to the native window object, which
    // is no QWidget. The cast drops that one, so a key press moves the position once.
    auto* widget = qobject_cast<QWidget*>(watched);
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (widget && widget->window() == window()) {
      const int dx = key == Qt::Key_Left ? -1 : key == Qt::Key_Right ? 1 : 0;
      const int dy = key == Qt::Key_Up ? -1 : key == Qt::Key_Down ? 1 : 0;
      if (dx != 0 || dy != 0) {
        MoveDigPosition(dx, dy);
        return true;
      }
    }
  }
  if (watched == imMap && event->type() == QEvent::MouseMove)
    digPosition_ = static_cast<QMouseEvent*>(event)->position().toPoint();
  // Both the application filter and the label's own filter lead here. Returning true ends the
  // delivery at the first, or one click would be handled twice.
  if (watched == imMap && event->type() == QEvent::MouseButtonPress) {
    auto* e = static_cast<QMouseEvent*>(event);
    if (e->button() == Qt::LeftButton) {
      imMapMouseDown(e->position().toPoint().x(), e->position().toPoint().y());
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void TripMapPage::mousePressEvent(QMouseEvent* event) { QWidget::mousePressEvent(event); }

}  // namespace pm

namespace pm {

std::int64_t TripMapPage::NowMs() const {
  return timer_->hooks.clock ? timer_->hooks.clock() : QDateTime::currentMSecsSinceEpoch();
}

DigViewFacts TripMapPage::Facts() const {
  const TripRecord& r = host_.trip ? host_.trip().record : scratch_;
  DigViewFacts f;
  f.storeHint = r.Treasures == 0 && dig_->settings.searchHint;
  f.contestTreasure = dig_->hooks.contestTreasure && dig_->hooks.contestTreasure();
  f.chances = r.Chances;
  f.triesPerChance = dig_->settings.triesPerChance;
  f.bonusPoints = dig_->settings.bonusPoints;
  return f;
}

// Reads the settings anew for each chance and puts the keyboard position in the middle of the map
// (480, 217). The dig is started before the radar window shows it.
void TripMapPage::StartDigChance() {
  if (host_.digSettings) dig_->settings = host_.digSettings();
  if (!radar_) StartDigChanceWindowOnly();
  imMap->setCursor(DigCursor());
  digPosition_ = QPoint(kMapWidth / 2, kMapHeight / 2);
  dig_->Start();
  radar_->ShowForChance();
  tmHakTre->start();
  DrawDig();
}

void TripMapPage::StartSuddenFind() {
  if (host_.digSettings) dig_->settings = host_.digSettings();
  if (!radar_) StartDigChanceWindowOnly();
  dig_->StartSuddenFind();
  radar_->ShowForChance();
  radar_->Refresh();
  tmHakTre->start();
  DrawDig();
}

// Makes the radar window once; callers test radar_ first. Its parent is the main window, which
// deletes it, and its callbacks hold this page.
void TripMapPage::StartDigChanceWindowOnly() {
  radar_ = new RadarWindow(*dig_, window());
  radar_->mapState = [this] { return timer_->mapState; };
  radar_->pauseBgm = host_.pauseBgm;
  radar_->resumeBgm = host_.resumeBgm;
  radar_->focusMain = [this] {
    window()->activateWindow();
    imMap->setFocus();
  };
  radar_->measured = [this] { DrawDig(); };
  radar_->closed = [this] {
    // While a find is being shown by the running timer, HakTreTimer goes on painting it, so
    // closing the radar must not put the plain map over it.
    if (dig_->findTick < 0 || !tmHakTre->isActive()) ShowBaseWithGroup();
  };
}

void TripMapPage::HakTreTimer() {
  const std::int64_t now = NowMs();
  // The find sound plays to its end before the find shows.
  if (dig_->findTick >= 0 && now < findHoldUntil_) return;
  dig_->HakTreTick();
  if (radar_) radar_->Refresh();
  // The dig itself tells when its animation is over. The timer is stopped here and not in the dig,
  // so whoever sets hakTreRunning again must also start tmHakTre.
  if (!dig_->hakTreRunning) {
    tmHakTre->stop();
    imMap->setCursor(Qt::PointingHandCursor);
    ShowBaseWithGroup();
    return;
  }
  DrawDig();
}

void TripMapPage::DrawDig() {
  const TripRecord& r = host_.trip ? host_.trip().record : scratch_;
  // The order of the tests decides the scene: a running dig animation comes first, then the intro
  // (findTick -1, no tries yet), then the bonus of a find (findTick 0 or more with DigResult 1),
  // then the plain radar while digging. Outside these the normal map returns.
  if (dig_->digAnime >= 0 || (timer_->mapState == MapStateKind::Digging && dig_->findTick < -1))
    DrawRadar(pictures_.work, pictures_.clean, *dig_, false, Facts());
  else if (dig_->findTick == -1 && dig_->DigResult == 0 && dig_->tries.empty() && !dig_->radarMeasuring &&
           dig_->win.Dx > 9999)
    DrawDigIntro(pictures_.work, pictures_.clean, *dig_, Facts());
  else if (dig_->findTick >= 0 && dig_->DigResult == 1)
    ShowTreasureBonus(pictures_.work, pictures_.clean, pictures_.base, *dig_, r.SuddenFindNow > 0, Facts());
  else if (timer_->mapState == MapStateKind::Digging)
    DrawRadar(pictures_.work, pictures_.clean, *dig_, false, Facts());
  else
    return ShowBaseWithGroup();
  ShowWork();
}

void TripMapPage::ShowBaseWithGroup() {
  const TripRecord& r = host_.trip ? host_.trip().record : scratch_;
  pictures_.DrawFrame(r, places_, players_.counts, walk_, arrival_, false);
  ShowWork();
}

// Visibility and the running state are read before ForceClose, since closing changes them.
// DigResult is set to 2 first, so that the window closes on a decided chance.
void TripMapPage::EndExcavationChance() {
  const bool radarShown = radar_ && radar_->isVisible();
  // A chance still running ends as if its radar were closed: no find.
  const bool running = radarShown && dig_->DigResult == 0 && timer_->mapState == MapStateKind::Digging;
  if (running) dig_->DigResult = 2;
  if (radarShown) radar_->ForceClose();
  const bool inView = host_.mapInView ? host_.mapInView() : isVisible();
  dig_->EndExcavationChance(inView, false, timer_->mapState);
  // The closed radar sends the chance's record, as its own closing would.
  if (radarShown && dig_->hooks.sendContest) dig_->hooks.sendContest();
  // The dig may still have an animation to finish; the timer and the cursor are left alone then,
  // and HakTreTimer resets them at the end.
  if (!dig_->hakTreRunning) {
    tmHakTre->stop();
    imMap->setCursor(Qt::PointingHandCursor);
  }
  ShowBaseWithGroup();
}

}  // namespace pm
