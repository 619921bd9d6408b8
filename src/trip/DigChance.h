#pragma once
// A dig chance on the world map: the start (the treasure spot, the storms,
// the tries), each try with its measurement, the dig timer's rings, wave and
// storms, the radar window's measuring and verdict, the find with its
// counters, points and news, the sudden find and the forced end.
//
// Everything here is free of windows: the map page draws the chance from
// this state (DigView.h) and the radar window (RadarWindow) shows its share
// of it. What reaches outside the trip (points, news, the contest, sounds,
// the map state) goes through DigHooks, whose empty members do nothing.
#include <QPoint>
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "trip/DigMeasure.h"
#include "trip/MapWalk.h"
#include "trip/StormStep.h"
#include "trip/TripRecord.h"

namespace pm {

// The radar window's state (its fields in the window's order, with the
// counts the storms share).
struct RadarWindowState {
  RadarCounts radar;  // Counts (radars, measurements 1-4), Selected, Broken, Shielded, classes
  int Dx = 10000, Dy = 10000;
  int ChanceTries = 0, TriesLeft = 0;
  std::array<std::string, 4> Names{"時短測定", "３軸測定", "距離測定", "広範囲発掘"};
  int Progress = 0;
  std::string Pattern = "* * * * * *";
  bool Flash = false;
  bool RareDraw = false;
  int timerTag = 0;          // Timer1's tag: analysis frames after the measurement
  bool panelEnabled = true;  // pnRadar
  std::string lbChance;
  std::string headline;  // "測定中", "解析中" or "" on the screen
  // What the screen shows.
  enum class Screen { Empty, Arrows, Found, Failed, Sudden, Unmeasurable, Measuring } screen = Screen::Empty;
  std::string arrows;  // letters of "LRUD", or "inward"
};

// One earlier try of the chance, drawn on the map.
struct DigTryMark {
  QPoint click, reference;
  bool arrows = true;
  int half = 15;
};

struct DigRing {
  int radius = -1;  // -1 off
  bool reached = false;
  bool justReached = false;
};

struct DigSettings {
  int digPoints = 5000;     // 宝探し条件, second value
  int bonusPoints = 10000;  // 宝探しボーナス条件, first value
  int triesPerChance = 4;
  int stormMin = 3, stormMax = 10;
  int rarePictureCount = 11;
  bool searchHint = true;  // the search box while no treasure was found yet
  std::array<std::string, 4> names{"時短測定", "３軸測定", "距離測定", "広範囲発掘"};
};

struct DigHooks {
  std::function<int(int)> random;                 // draw below n (the simple generator)
  std::function<void(const std::string&)> sound;  // an effect resource, not stopping, asynchronous
  std::function<void()> findSound;                // "MAPTREFIND", as if synchronously
  std::function<void()> stopSounds;               // the radar's music and every sound
  std::function<void(MapStateKind)> setMapState;
  std::function<void()> stopWalk;
  std::function<void()> endIdleEvent;
  std::function<void()> spendDigPoints;        // points − dig points, saved, ranking redrawn
  std::function<void(std::int64_t)> payBonus;  // both point totals + gain (capped), saved
  std::function<void(const std::string& text, const std::string& talk)> news;
  std::function<void(int treasures, int tries, int place, int kind, int rare, int sudden)> queueContest;
  std::function<void()> sendContest;
  std::function<bool()> contestTreasure;  // the contest's treasure division is on
  std::function<void(const std::string& tag)> recordPlayStart;
  std::function<void()> saveTrip;
  std::function<void()> drawPlaceMarks;  // the place's mark on the base map
  // The map's own picture of a name without extension ("r03", "t01"): the
  // file found with ".bmp", else ".jpg"; empty when the map has none.
  std::function<std::string(const std::string& name)> mapPictureFile;
};

class DigChance {
 public:
  DigChance(TripRecord& record, int mapWidth, int mapHeight);

  // The chance start after the place window's "宝を発掘する".
  void Start();
  // A click while digging (the radar window not measuring).
  void Try(QPoint click);
  // One event of tmHakTre (100 ms).
  void HakTreTick();
  // One event of the radar window's Timer1 (100 ms).
  void RadarTick();
  // The verdict for the radar's current state: screen and DigResult.
  void ShowRadarResult();
  // The outcome of a measurement by DigResult.
  void FindTreasure();
  void StartSuddenFind();
  // The forced end of a chance; `mapInView` whether the map page is in
  // front and `radarShown` whether the radar window is still shown.
  void EndExcavationChance(bool mapInView, bool radarShown, MapStateKind state);
  // The radar window's closing: `confirm` asks the question (true: Yes).
  // False when the window stays open.
  bool CloseRadar(const std::function<bool(const std::string&)>& confirm, MapStateKind state);
  // An extended measurement box toggled (kind 1-4); the message for a
  // kind with none left goes through `refuse`. Returns the selection.
  int ToggleMeasurement(int kind, bool checked, const std::function<void()>& refuse);
  // The radar's counts back into the trip record.
  void CopyCountsBack();

  int Draw(int n);
  std::int64_t BonusGain() const;

  DigHooks hooks;
  DigSettings settings;
  RadarWindowState win;

  QPoint TreasureSpot;
  QPoint lower, click, upper;
  DigMeasurement measure;
  std::vector<DigTryMark> tries;
  SearchBox box;
  std::array<DigRing, 3> rings{};
  int ringIndex = 0;
  int wave = -1, waveSpeed = 10;
  std::vector<StormCircle> storms;
  int digAnime = -1;  // ticks of the current ring (-1 off)
  int findTick = -1;  // -1 the intro before the first click
  int found = 0;
  int triesUsed = 0;
  int pictureKind = 1;  // 1 normal, 2 rare, 2-5 the rare multiplier
  int flashLength = 0;
  int showVariant = 0;
  // A file of the map's pictures or a built-in name ("BMP_T01", "BMP_R03").
  std::string treasurePicture, firstPicture;
  int DigResult = 0;
  int ExtraTryStep = 0;
  bool extraTryAdded = false;  // the chance got one more try
  int failedSpot = 0;          // the "ここだったか～" picture is due
  bool hakTreRunning = false;
  bool radarMeasuring = false;  // the radar window's Timer1
  bool radarShown = false;
  int endCode = PlaceCode::Digging;  // the code the place window ended with

 private:
  void MakeStorms();
  void PutLeaders(int leaders);
  TripRecord& record_;
  int width_, height_;
};

}  // namespace pm
