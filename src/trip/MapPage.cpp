#include "trip/MapPage.h"

#include <QCursor>
#include <QGuiApplication>
#include <QMouseEvent>
#include <algorithm>

#include "foundation/platform/Messages.h"
#include "trip/TripSounds.h"

namespace pm {

TMapPage::TMapPage(QWidget* parent, MapPageHost host) : QWidget(parent), host_(std::move(host)) {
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
  sbMap->setWidget(imMap);
  TripRecord& record = host_.trip ? host_.trip().record : scratch_;
  timer_ = std::make_unique<TMapTimer>(record, walk_, places_);
  MapTimerHooks& h = timer_->hooks;
  h = host_.timerHooks;
  if (!h.playWalkSound) h.playWalkSound = [] { PlayMapWalkSound(); };
  if (!h.playWalkStart) h.playWalkStart = [] { return PlayMapWalkStartSound(); };
  // The page's own share of a step and an arrival.
  auto userArrived = h.arrived;
  h.arrived = [this, userArrived](int place) {
    TripRecord& r = host_.trip ? host_.trip().record : scratch_;
    if (r.PlaceCodes[place] == PlaceCode::Reached)
      pictures_.DrawPlaceCircle(places_[place], pictures_.CurrentPlaceColour);
    CountPlayers(false);
    if (host_.trip && host_.rest) SaveTreasureData(host_.trip(), host_.rest());
    if (userArrived) userArrived(place);
  };
  h.drawFrame = [this](const TWalk& w) {
    const TripRecord& r = host_.trip ? host_.trip().record : scratch_;
    pictures_.DrawFrame(r, places_, players_.counts, w, arrival_, w.Active != 0);
    ShowWork();
  };
  h.showTripStory = [this](int place) {
    if (host_.showTripStory) host_.showTripStory(place);
  };
  auto userRefresh = h.refreshMapPlayers;
  h.refreshMapPlayers = [this, userRefresh] {
    if (host_.treasureHuntOn && !host_.treasureHuntOn()) return;
    const int n = std::max((host_.timerInterval ? host_.timerInterval() : 100) / 100, 1);
    const int every = std::max(400 / (10 * n), 1);
    if (timer_->MapTick % every == 0) CountPlayers(true);
    if (arrival_.Active && timer_->MapTick % 4 == 0 && StepArrivalWalk(arrival_, places_, n))
      arrival_.Active = 0;
    if (userRefresh) userRefresh();
  };
}

void TMapPage::resizeEvent(QResizeEvent*) {
  // Scroll bars only where the page is smaller than the map.
  const bool wide = width() >= kMapWidth, tall = height() >= kMapHeight;
  sbMap->setHorizontalScrollBarPolicy(wide ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
  sbMap->setVerticalScrollBarPolicy(tall ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
  sbMap->setGeometry(rect());
}

void TMapPage::LoadMap(const TMapData& map, const QImage& picture) {
  places_ = map.places;
  if (map.colours) {
    // 0xBBGGRR values of the map header: the route and the current place.
    auto colour = [](std::int32_t v) { return QColor(v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF); };
    pictures_.RouteColour = colour((*map.colours)[0]);
    pictures_.CurrentPlaceColour = colour((*map.colours)[1]);
  }
  pictures_.SetCleanMap(picture.isNull() ? BuiltinMapPicture() : picture, places_);
  LoadTrip();
}

void TMapPage::LoadTrip() {
  const TripRecord& r = host_.trip ? host_.trip().record : scratch_;
  digPosition_ = places_[r.PlaceIndex];
  pictures_.DrawTripRoute(r, places_);
  walk_ = TWalk();
  walk_.FromPlace = r.PlaceIndex;
  walk_.ToPlace = (r.PlaceIndex + 1) % kTripPlaces;
  players_.rememberedAge = -2;
  CountPlayers(false);
  pictures_.DrawFrame(r, places_, players_.counts, walk_, arrival_, false);
  ShowWork();
}

void TMapPage::CountPlayers(bool animate) {
  if (!host_.rest) return;
  const RestTimeState& rest = host_.rest();
  CountPlayersPerPlace(players_, TripFilePath(rest), animate, arrival_, places_, rest.playerName);
}

void TMapPage::ShowWork() { imMap->setPixmap(QPixmap::fromImage(pictures_.work)); }

void TMapPage::Tick(RestPage page) { timer_->Tick(page); }

void TMapPage::imMapMouseDown(int x, int y, bool keyboard) {
  if (host_.treasureHuntOn && !host_.treasureHuntOn()) {
    ShowNotice("現在，zavaruzはできません。");
    return;
  }
  const QPoint at(x, y);
  int hit = -1;
  if (!keyboard)
    for (int i = 0; i < kTripPlaces && hit < 0; ++i)
      if (WithinBox(at, places_[i], 10)) hit = i;
  switch (timer_->mapState) {
    case MapStateKind::Idle:
      if (hit >= 0 && host_.showTripStory) host_.showTripStory(hit);
      break;
    case MapStateKind::Ready:
      if (!walk_.Active) timer_->BeginWalk();
      break;
    case MapStateKind::Digging:
      if (host_.digTry) host_.digTry(x, y);
      break;
    default:
      break;
  }
}

void TMapPage::MoveDigPosition(int dx, int dy) {
  digPosition_ = QPoint(std::clamp(digPosition_.x() + 5 * dx, 0, kMapWidth - 1),
                        std::clamp(digPosition_.y() + 5 * dy, 0, kMapHeight - 1));
  // Only a real desktop lets a program move the pointer.
  const QString platform = QGuiApplication::platformName();
  if (platform != QLatin1String("offscreen") && platform != QLatin1String("minimal") && imMap->isVisible())
    QCursor::setPos(imMap->mapToGlobal(digPosition_));
}

void TMapPage::ClickAtPointer() { imMapMouseDown(digPosition_.x(), digPosition_.y()); }

bool TMapPage::eventFilter(QObject* watched, QEvent* event) {
  if (watched == imMap && event->type() == QEvent::MouseMove)
    digPosition_ = static_cast<QMouseEvent*>(event)->position().toPoint();
  if (watched == imMap && event->type() == QEvent::MouseButtonPress) {
    auto* e = static_cast<QMouseEvent*>(event);
    if (e->button() == Qt::LeftButton) {
      imMapMouseDown(e->position().toPoint().x(), e->position().toPoint().y());
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void TMapPage::mousePressEvent(QMouseEvent* event) { QWidget::mousePressEvent(event); }

}  // namespace pm
