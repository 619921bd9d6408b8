#pragma once
// The world-trip page of the rest-time panel: the map `imMap` with the
// route, the place circles and marks, the number of players at each place,
// the markers and the children beside the player, and its clock.
//
// The rest-time panel plugs the page into its tab "世界旅行" (tsMap) and
// hands it MapPageHost; the panel's tmMap calls Tick with the page in front.
// What the page cannot do yet by itself (the place story, the dig, the
// players' list, the computer players) goes through the host, whose empty
// hooks do nothing.
#include <QImage>
#include <QLabel>
#include <QScrollArea>
#include <QTimer>
#include <QWidget>
#include <functional>

#include "trip/DigChance.h"
#include "trip/DigView.h"
#include "trip/MapData.h"
#include "trip/MapPlay.h"
#include "trip/MapView.h"
#include "trip/MapWalk.h"
#include "trip/PlayersPerPlace.h"
#include "trip/TripStore.h"

namespace pm {

struct MapPageHost {
  std::function<TripState&()> trip;              // the current player's trip
  std::function<const RestTimeState&()> rest;    // folders and the player
  std::function<bool()> treasureHuntOn;          // "zavaruzを実行する"
  std::function<int()> timerInterval;            // tmMap's interval (ms)
  std::function<bool(int place)> showTripStory;  // the place story (false: nothing shown)
  std::function<void(int x, int y)> digTry;      // a click while digging
  std::function<void(int place)> listPlayers;    // the players at a place not visited
  MapTimerHooks timerHooks;                      // computer players, news, sounds, ...
  // A dig chance: the settings, and points, news and the contest (the page
  // fills the map's own hooks).
  std::function<DigSettings()> digSettings;
  DigHooks digHooks;
  std::function<bool()> mapInView;  // the map page, the rest-time and records panels in view
  std::function<bool()> pauseBgm;   // the main BGM paused while the radar plays its music
  std::function<void()> resumeBgm;
  std::function<std::string()> playerName;  // the guide names the player
};

class RadarWindow;

class TripMapPage : public QWidget {
 public:
  TripMapPage(QWidget* parent, MapPageHost host);

  // The map of the map data (its picture or "BMP_MAP") and the route of
  // the loaded trip; the players counted without animation.
  void LoadMap(const MapData& map, const QImage& picture);
  void LoadTrip();
  // The names of the past trips' top three written at the map's island
  // points on the working picture.
  void DrawIslandNames(const std::array<std::string, 3>& names, const std::array<QPoint, 3>& at);
  // One event of tmMap.
  void Tick(RestPage page);
  // A click on the map at (x, y); the keyboard and the place story call it
  // with the main window as sender (`keyboard`).
  void imMapMouseDown(int x, int y, bool keyboard = false);

  // The dig position of the keyboard while digging: the arrow keys move it
  // by 5 pixels (the pointer follows where the platform lets a program move
  // it), <Ctrl> digs there. The pointer's moves over the map set it too.
  void MoveDigPosition(int dx, int dy);
  void ClickAtPointer();
  QPoint DigPosition() const { return digPosition_; }

  // A dig chance at the current place (the place window's "宝を発掘する").
  void StartDigChance();
  // The sudden find of an idle event or of a click on the own place.
  void StartSuddenFind();
  // One event of tmHakTre (100 ms; a test calls it by hand).
  void HakTreTimer();
  // The chance ends without a find (closing the program, leaving the page).
  void EndExcavationChance();
  DigChance& Dig() { return *dig_; }
  // The living map of a stay (TreasurePlayStep), one frame a map tick.
  MapPlay& Play() { return *play_; }
  // The chatter balloons of the living map (their settings window and the
  // player's operation state set them).
  ChatterBalloons& Chatter() { return *chatter_; }
  void TreasurePlayStep();
  RadarWindow* Radar() { return radar_; }
  QTimer* tmHakTre = nullptr;

  MapTimer& Timer() { return *timer_; }
  MapPictures& Pictures() { return pictures_; }
  PlayersPerPlace& Players() { return players_; }
  MarkerWalk& Walk() { return walk_; }
  MarkerWalk& ArrivalWalk() { return arrival_; }
  const PlacePoints& Places() const { return places_; }
  QLabel* imMap = nullptr;
  QScrollArea* sbMap = nullptr;

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ShowWork();
  void CountPlayers(bool animate);
  void DrawDig();
  void StartDigChanceWindowOnly();
  void ShowBaseWithGroup();
  DigViewFacts Facts() const;
  std::int64_t NowMs() const;

  MapPageHost host_;
  PlacePoints places_{};
  MapPictures pictures_;
  PlayersPerPlace players_;
  MarkerWalk walk_;
  MarkerWalk arrival_;
  std::unique_ptr<MapTimer> timer_;
  TripRecord scratch_;
  QPoint digPosition_;
  std::unique_ptr<DigChance> dig_;
  std::unique_ptr<MapPlay> play_;
  std::unique_ptr<ChatterBalloons> chatter_;
  RadarWindow* radar_ = nullptr;
  std::int64_t findHoldUntil_ = 0;
};

}  // namespace pm
