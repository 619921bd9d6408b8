/*
 * Runs one dig chance on the map, from the hidden spot to the find or the failure. Start draws the
 * spot and the storms and Try measures a click. Then two ticks work together: HakTreTick grows the
 * rings and fills the six places of the pattern, and RadarTick waits for the sixth before
 * ShowRadarResult judges and FindTreasure books the outcome. DigResult carries the verdict: 0
 * open, 1 found, 2 failed. The radar counts live in win meanwhile and return to the record through
 * CopyCountsBack. StartSuddenFind enters at the judging step, without a measurement.
 */
#include "trip/DigChance.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "foundation/random/SimpleRandom.h"
#include "foundation/services/DatesAndPoints.h"

namespace pm {

namespace {
// The first 21 symbols of 0-9, A-Z: what the radar writes while measuring.
char MeasuredSymbol(int i) {
  static const char kSymbols[] = "0123456789ABCDEFGHIJK";
  return kSymbols[std::clamp(i, 0, 20)];
}
}  // namespace

DigChance::DigChance(TripRecord& record, int mapWidth, int mapHeight)
    : record_(record), width_(mapWidth), height_(mapHeight) {}

int DigChance::Draw(int n) {
  // A draw range below 1 (a small user map) counts as 1.
  n = std::max(n, 1);
  return hooks.random ? hooks.random(n) : Random(n);
}

// pictureKind doubles as the multiplier: 1 for an ordinary find, 2 to 5 for a rare one. With
// 10,000 points, 3 found and kind 2 the gain is 60,000.
std::int64_t DigChance::BonusGain() const {
  // In 64 bits: a large bonus setting times found times the multiplier
  // passes 32 bits.
  return static_cast<std::int64_t>(settings.bonusPoints) * found * pictureKind;
}

void DigChance::Start() {
  if (hooks.contestTreasure && hooks.contestTreasure() && hooks.recordPlayStart) {
    char tag[16];
    std::snprintf(tag, sizeof tag, "TRESURE%.2d", record_.PlaceIndex);
    hooks.recordPlayStart(tag);
  }
  if (hooks.setMapState) hooks.setMapState(MapStateKind::Digging);
  // Counted before the extra-try draw below and the shield draw in Try: both ask for more than one
  // chance, so a count that has just become 1 gets neither.
  ++record_.Chances;
  // Drawn in its own statement, so X comes before Y in the random sequence. On a map 600 wide it
  // falls in 20 to 599.
  const int spotX = Draw(width_ - 20) + 20;
  TreasureSpot = QPoint(spotX, Draw(height_ - 20) + 20);
  digAnime = -1;
  findTick = -1;
  found = 0;
  DigResult = 0;
  flashLength = 0;
  ExtraTryStep = 0;
  failedSpot = 0;
  endCode = PlaceCode::Digging;
  win.Names = settings.names;
  win.ChanceTries = settings.triesPerChance;
  extraTryAdded = false;
  if (Draw(100) < 15 && record_.Chances > 1) {
    ++win.ChanceTries;
    extraTryAdded = true;
  }
  win.TriesLeft = win.ChanceTries;
  tries.clear();
  win.radar.Counts[0] = record_.Radars;
  for (int k = 0; k < 4; ++k) win.radar.Counts[k + 1] = record_.Measurements[k];
  radarMeasuring = false;
  wave = -1;
  win.radar.Broken = false;
  win.radar.Shielded = false;
  win.radar.Selected = 0;
  box = SearchBox{-1, width_, -1, height_};
  // 10000 means not measured yet: ShowRadarResult shows the empty screen for values above 9999, so
  // this must be set before the call below.
  win.Dx = win.Dy = 10000;
  win.lbChance = "発掘トライ " + std::to_string(win.TriesLeft) + "回";
  win.radar.lbMes = "レーダー個数 " + std::to_string(win.radar.Counts[0]) + "個";
  win.panelEnabled = true;
  radarShown = true;
  ShowRadarResult();
  MakeStorms();
  if (hooks.spendDigPoints) hooks.spendDigPoints();
  hakTreRunning = true;
}

// The followers number more than the smaller setting and at most the larger, whichever way round
// they are: 4 and 8 give 5 to 8. Equal positive settings give one more than the setting, equal
// zeros none. Of the 3 to 7 leaders, 5 is the likeliest number, at 4 in 10.
void DigChance::MakeStorms() {
  const int m = settings.stormMin, M = settings.stormMax;
  int followers = 0;
  if (m < M)
    followers = Draw(M - m) + m + 1;
  else if (m > M)
    followers = Draw(m - M) + M + 1;
  else if (m > 0)
    followers = m + 1;
  const int r = Draw(10);
  const int leaders = r == 0 ? 3 : r <= 2 ? 4 : r <= 6 ? 5 : r <= 8 ? 6 : 7;
  storms.assign(static_cast<std::size_t>(leaders + followers), StormCircle());
  // Must come before the loop, where followers copy the position of a random leader.
  PutLeaders(leaders);
  for (int i = 0; i < leaders + followers; ++i) {
    StormCircle& s = storms[static_cast<std::size_t>(i)];
    if (i >= leaders) {
      const StormCircle& lead = storms[static_cast<std::size_t>(Draw(leaders))];
      s.X = lead.X;
      s.Y = lead.Y;
    }
    s.Kind = i < leaders ? 0 : 1;
    s.Radius = i < leaders ? Draw(20) + 10 : Draw(10) + 10;
    s.RadiusStep = i < leaders ? Draw(3) + 2 : 1;
    s.Speed = i < leaders ? 0 : Draw(6) + 8;
    s.MinX = s.Radius;
    s.MaxX = width_ - s.Radius;
    s.MinY = s.Radius;
    s.MaxY = height_ - s.Radius;
  }
}

void DigChance::PutLeaders(int leaders) {
  // The leaders take the cells 0 .. leaders − 1 in random order.
  std::vector<int> cells(static_cast<std::size_t>(leaders));
  std::iota(cells.begin(), cells.end(), 0);
  for (int i = leaders - 1; i > 0; --i)
    std::swap(cells[static_cast<std::size_t>(i)], cells[static_cast<std::size_t>(Draw(i + 1))]);
  // Six or seven leaders take the grid of 3 × 2 cells; fewer take it or the one of 2 × 2 by a coin
  // toss. With five leaders on 2 × 2, number 4 has no cell of its own and shares one.
  const bool wide = leaders > 5 || Draw(2) == 1;
  const int columns = wide ? 3 : 2;
  const int cellCount = wide ? 6 : 4;
  for (int i = 0; i < leaders; ++i) {
    int c = cells[static_cast<std::size_t>(i)];
    // A leader whose number has no cell takes a random cell of the grid.
    if (c >= cellCount) c = Draw(cellCount);
    const int k = c % columns, row = c / columns;
    StormCircle& s = storms[static_cast<std::size_t>(i)];
    // A column 200 wide gives offsets of 40 to 159, which keeps the centre at least 40 from the
    // column's edges.
    s.X = k * (width_ / columns) + Draw(width_ / columns - 80) + 40;
    s.Y = row == 0 ? Draw(height_ / 2 - 80) + 40 : height_ / 2 + Draw(height_ - 80) + 40;
  }
}

void DigChance::Try(QPoint at) {
  if (radarMeasuring) return;
  // The previous try is listed before click, measure and the radar flags are overwritten; the
  // first try has none to keep.
  if (win.ChanceTries - win.TriesLeft > 0)
    tries.push_back({click, measure.reference, !win.radar.Broken || win.radar.Shielded, measure.half});
  digAnime = 0;
  rings = {};
  ringIndex = 0;
  rings[0].radius = 0;
  ExtraTryStep = 0;
  hakTreRunning = true;
  click = at;
  measure = MeasureDig(TreasureSpot, at, win.radar.Selected);
  lower = win.radar.Selected == 2 ? at - QPoint(20, 20) : at - QPoint(99999, 99999);
  upper = win.radar.Selected == 2 ? at + QPoint(20, 20) : at + QPoint(99999, 99999);
  if (win.radar.Selected >= 1 && win.radar.Selected <= 4) ++record_.MeasureUses[win.radar.Selected - 1];
  win.radar.HorzClass = measure.xside;
  win.radar.VertClass = measure.yside;
  win.Dx = measure.dx;
  win.Dy = measure.dy;
  radarMeasuring = true;
  win.radar.Measuring = true;
  win.timerTag = 0;
  wave = 0;
  waveSpeed = 10;
  win.radar.Broken = false;
  // The draws 0 to 19, 20 in 100, shield the radar for this try; shielded, it counts as working
  // even when Broken.
  win.radar.Shielded = Draw(100) <= 19 && record_.Chances > 1;
  win.Progress = 0;
  win.Pattern = "* * * * * *";
  win.Flash = false;
  // First try only, and tested before TriesLeft drops, since the two counts are compared. More
  // than two storms keep n / 2 at 1 or above; nine storms give n = 8 and steps of 45 degrees from
  // the random start b.
  if (win.TriesLeft == win.ChanceTries && storms.size() > 2) {
    const int b = Draw(360);
    const int n = static_cast<int>(storms.size()) - 1;
    for (std::size_t j = 0; j < storms.size(); ++j)
      storms[j].Direction = static_cast<double>(j) * M_PI / (n / 2) + b * M_PI / 180.0;
  }
  // The extra try granted by CloseRadar can take this to −1: the label shows 0, while FindTreasure
  // counts 4 − (−1) = 5 tries.
  --win.TriesLeft;
  win.lbChance = "発掘トライ 残り" + std::to_string(std::max(0, win.TriesLeft)) + "回";
  win.panelEnabled = false;
  win.screen = RadarWindowState::Screen::Measuring;
  win.headline = "測定中";
}

// While digAnime runs, rings and wave move; with neither a dig nor a find, the storms alone are
// shown; after a find, findTick counts until the radar is closed.
void DigChance::HakTreTick() {
  const bool works = !win.radar.Broken || win.radar.Shielded;
  if (digAnime >= 0) {
    ++digAnime;
    for (DigRing& r : rings)
      if (r.radius >= 0) r.radius += 30;
    // Every sixteenth tick fills measure.step more places of the pattern, so a step of 2 needs
    // three rounds for all six. The three ring slots are reused in turn.
    if (digAnime > 15) {
      if (hooks.sound) hooks.sound("Ruret");
      wave = 0;
      waveSpeed = 10;
      const int before = win.Progress;
      win.Progress = std::min(6, win.Progress + measure.step);
      for (int i = before; i < win.Progress; ++i)
        win.Pattern[static_cast<std::size_t>(2 * i)] = works ? MeasuredSymbol(Draw(21)) : '-';
      for (int i = 0; i < before; ++i)
        if (win.Pattern[static_cast<std::size_t>(2 * i)] == '*')
          win.Pattern[static_cast<std::size_t>(2 * i)] = MeasuredSymbol(Draw(21));
      ringIndex = (ringIndex + 1) % 3;
      rings[static_cast<std::size_t>(ringIndex)] = DigRing{0, false, false};
      digAnime = 0;
    }
    if (works && wave >= 0) {
      // The wave goes 10, 20, 30, 40, is held at 40 on the tick that would reach 50, then runs
      // back and is switched off with −1. Once the measurement is over it no longer turns and
      // stays at 40 until the next round.
      wave += waveSpeed;
      if (wave > 40) {
        if (radarMeasuring) {
          waveSpeed = -waveSpeed;
        }
        wave = 40;
      } else if (wave < 0) {
        wave = -1;
      }
    }
    ShowRadarCount(storms, click, wave, win.radar, [this] {
      if (hooks.sound) hooks.sound("TACKLE");
    });
    bool just = false;
    // Asked again instead of using works, because ShowRadarCount was just handed win.radar and may
    // have changed it.
    if (!win.radar.Broken || win.radar.Shielded)
      for (DigRing& r : rings) {
        r.justReached = false;
        if (r.radius >= 0 && r.radius >= measure.reach) {
          if (!r.reached) r.justReached = just = true;
          r.reached = true;
        }
      }
    win.Flash = just;
    return;
  }
  if (findTick == -1) {
    // A throwaway count and a point far off the map keep this call away from the player's own
    // radar counts.
    RadarCounts calm;
    ShowRadarCount(storms, QPoint(-1000, -1000), -1, calm);
    return;
  }
  ++findTick;
  if (!radarShown) {
    hakTreRunning = false;
    if (hooks.setMapState) hooks.setMapState(MapStateKind::Idle);
    if (hooks.stopSounds) hooks.stopSounds();
    if (hooks.drawPlaceMarks) hooks.drawPlaceMarks();
  }
}

// Depends on HakTreTick, which alone moves Progress up to 6. Then eleven ticks raise timerTag from
// 0 to 11, with the sound at 0, 3, 6 and 9, and the next tick gives the result.
void DigChance::RadarTick() {
  if (!radarMeasuring) return;
  if (win.Progress != 6) {
    if (hooks.sound) hooks.sound("Ruret");
    win.screen = RadarWindowState::Screen::Measuring;
    win.headline = "測定中";
    const std::size_t at = static_cast<std::size_t>(2 * win.Progress);
    if (at < win.Pattern.size()) win.Pattern[at] = MeasuredSymbol(Draw(21));
    return;
  }
  if (win.timerTag > 10) {
    radarMeasuring = false;
    win.radar.Measuring = false;
    // Without radars the chance ends here, so TriesLeft must be 0 before ShowRadarResult decides
    // whether a miss is a failure.
    if (win.radar.Counts[0] <= 0) {
      win.TriesLeft = 0;
      win.radar.Counts[0] = 0;
    }
    ShowRadarResult();
    FindTreasure();
    if (win.radar.Selected != 0) UseExtendedMeasurement(win.radar);
    win.panelEnabled = true;
    return;
  }
  if (win.timerTag % 3 == 0) {
    if (hooks.sound) hooks.sound("Ruret");
    win.screen = RadarWindowState::Screen::Measuring;
    win.headline = "解析中";
  }
  ++win.timerTag;
}

// The order of the tests decides: a hit comes before the check for used-up tries, so the last try
// can still find, and it does not ask whether the radar works. For the arrows, half = 20 with Dx =
// −35 and Dy = 5 gives L alone; within both limits, but without both classes at 1, it gives
// inward.
void DigChance::ShowRadarResult() {
  const int h = measure.half;
  using S = RadarWindowState::Screen;
  win.headline.clear();
  win.arrows.clear();
  if (win.Dx > 9999 || win.Dy > 9999) {
    win.screen = S::Empty;
    win.Progress = 0;
    win.Pattern = "* * * * * *";
  } else if (win.radar.HorzClass == 1 && win.radar.VertClass == 1 && std::abs(win.Dx) <= h &&
             std::abs(win.Dy) <= h) {
    win.screen = S::Found;
    DigResult = 1;
  } else if (win.Dx == -10000 && win.Dy == -10000 && record_.SuddenFindNow > 0) {
    win.screen = S::Sudden;
    DigResult = 1;
  } else if (win.TriesLeft <= 0 && ExtraTryStep == 0) {
    win.screen = S::Failed;
    win.lbChance = "発掘チャンス終了";
    DigResult = 2;
  } else if (!win.radar.Broken || win.radar.Shielded) {
    win.screen = S::Arrows;
    if (win.Dx < -h) win.arrows += 'L';
    if (win.Dx > h) win.arrows += 'R';
    if (win.Dy < -h) win.arrows += 'U';
    if (win.Dy > h) win.arrows += 'D';
    if (win.arrows.empty()) win.arrows = "inward";
  } else {
    win.screen = S::Unmeasurable;
  }
  win.timerTag = 0;
}

void DigChance::CopyCountsBack() {
  record_.Radars = win.radar.Counts[0];
  for (int k = 0; k < 4; ++k) record_.Measurements[k] = win.radar.Counts[k + 1];
}

void DigChance::FindTreasure() {
  const bool works = !win.radar.Broken || win.radar.Shielded;
  if (DigResult == 0) {
    // A radar that is broken and not shielded tells nothing about the spot, so the box stays as it
    // was.
    if (works) NarrowSearchBox(box, measure, TreasureSpot);
    CopyCountsBack();
    return;
  }
  if (DigResult == 2) {
    digAnime = -1;
    hakTreRunning = false;
    if (hooks.setMapState) hooks.setMapState(MapStateKind::Idle);
    if (hooks.stopSounds) hooks.stopSounds();
    if (ExtraTryStep == 0) {
      record_.PlaceCodes[record_.PlaceIndex] = PlaceCode::Digging;
      CopyCountsBack();
      if (hooks.saveTrip) hooks.saveTrip();
      if (hooks.drawPlaceMarks) hooks.drawPlaceMarks();
      if (hooks.queueContest) hooks.queueContest(0, 0, record_.PlaceIndex, 0, 0, 0);
    }
    CopyCountsBack();
    return;
  }
  // Found.
  digAnime = -1;
  // Leaving the Digging state also protects the find's code: EndExcavationChance writes endCode in
  // the states Digging and Ready only.
  if (hooks.setMapState) hooks.setMapState(MapStateKind::Walking);
  const bool sudden = record_.SuddenFindNow > 0;
  if (sudden) {
    found = record_.SuddenFindNow;
    record_.SuddenTreasures += found;
    ++record_.SuddenFinds;
    // No tries were made, so a sudden find stays out of the successes, the total and the minimum.
    triesUsed = 0;
  } else {
    triesUsed = win.ChanceTries - win.TriesLeft;
    found = RandomTreasureClass(triesUsed, [this](int n) { return Draw(n); });
    ++record_.Successes;
    record_.TotalTries += triesUsed;
    if (triesUsed < record_.MinTries) {
      record_.MinTries = triesUsed;
      record_.MinTriesCount = 1;
    } else if (triesUsed == record_.MinTries) {
      ++record_.MinTriesCount;
    }
  }
  record_.Treasures += found;
  // The map's own pictures come first; the built-in ones stand in for them.
  auto mapPicture = [this](const char* format, int k, const char* builtinFormat, int builtinK) {
    char name[16];
    std::snprintf(name, sizeof name, format, k);
    std::string file = hooks.mapPictureFile ? hooks.mapPictureFile(name) : std::string();
    if (!file.empty()) return file;
    if (builtinK < 0) builtinK = Draw(11) + 1;
    std::snprintf(name, sizeof name, builtinFormat, builtinK);
    return std::string(name);
  };
  if (win.RareDraw) {
    const int k = Draw(std::max(1, settings.rarePictureCount)) + 1;
    treasurePicture = mapPicture("r%.2d", k, "BMP_R%.2d", -1);
    pictureKind = 2;
    record_.RareTreasures += found;
    // Five rare finds in six count double; the sixth draws from 2 to 5, so 2 can come out here as
    // well.
    if (Draw(6) == 0) pictureKind = Draw(4) + 2;
  } else {
    treasurePicture = mapPicture("t%.2d", 1, "BMP_T%.2d", 1);
    pictureKind = 1;
  }
  const std::string flashPicture = mapPicture("t%.2d", 2, "BMP_T%.2d", 2);
  const std::string chestPicture = mapPicture("t%.2d", 1, "BMP_T%.2d", 1);
  if (pictureKind == 1) {
    if (Draw(3) != 0) {
      flashLength = 0;
      firstPicture = treasurePicture;
    } else {
      flashLength = 50;
      firstPicture = Draw(3) == 0 ? flashPicture : treasurePicture;
    }
  } else if (Draw(2) != 0) {
    flashLength = 0;
    firstPicture = treasurePicture;
  } else {
    flashLength = 50;
    firstPicture = Draw(3) != 0 ? flashPicture : chestPicture;
  }
  if (hooks.stopSounds) hooks.stopSounds();
  if (hooks.findSound) hooks.findSound();
  if (hooks.sound) hooks.sound("MAPTRESHOW");
  findTick = 0;
  showVariant = record_.Successes > 3 ? Draw(2) : 0;
  if (!sudden || record_.PreparedFind <= 0)
    record_.PlaceCodes[record_.PlaceIndex] = static_cast<std::uint16_t>(PlaceCode::Found + found);
  // Cleared after the test above, which needs the old value to leave the place's code alone for a
  // prepared find.
  if (sudden) record_.PreparedFind = 0;
  CopyCountsBack();
  if (hooks.saveTrip) hooks.saveTrip();
  if (hooks.queueContest)
    hooks.queueContest(found, triesUsed, record_.PlaceIndex, 0, pictureKind > 1 ? 1 : 0, sudden ? 1 : 0);
  if (hooks.payBonus) hooks.payBonus(BonusGain());
  if (hooks.news) {
    const std::string n = std::to_string(record_.PlaceIndex + 1);
    const std::string f = std::to_string(found);
    if (sudden)
      hooks.news(
          n + "番目の旅行地で，いきなり" + f + "個を発見，合計" + std::to_string(record_.Treasures) + "個に",
          "いきなり" + f + "個を発見！");
    else
      hooks.news(
          n + "番目の旅行地で，" + f + "個の宝物を発見，合計" + std::to_string(record_.Treasures) + "個に",
          "宝物を" + f + "個発見！");
    if (pictureKind > 1)
      hooks.news(n + "番目の旅行地で，" + f + "個のレア宝物を発見，レア合計" +
                     std::to_string(record_.RareTreasures) + "個に",
                 "レア宝物を" + f + "個発見！");
  }
}

// Distances of −10000 together with SuddenFindNow above 0 select the sudden branch of
// ShowRadarResult, which sets DigResult to 1 for FindTreasure. PreparedFind must therefore be
// above 0 on entry. No chance is counted and no dig points are spent.
void DigChance::StartSuddenFind() {
  record_.SuddenFindNow = record_.PreparedFind;
  if (hooks.endIdleEvent) hooks.endIdleEvent();
  if (hooks.stopWalk) hooks.stopWalk();
  if (hooks.setMapState) hooks.setMapState(MapStateKind::Walking);
  win.ChanceTries = win.TriesLeft = settings.triesPerChance;
  win.radar.Counts[0] = record_.Radars;
  for (int k = 0; k < 4; ++k) win.radar.Counts[k + 1] = record_.Measurements[k];
  radarMeasuring = false;
  win.radar.Measuring = false;
  win.radar.Broken = false;
  win.Dx = win.Dy = -10000;
  win.lbChance = "「ただ落ちてました～」";
  const int r = Draw(3);
  win.radar.lbMes = r == 0   ? "「なんてこったー！」"
                    : r == 1 ? "「ビックリした～♪」"
                             : "「もらってやるか～♪」";
  radarShown = true;
  hakTreRunning = true;
  digAnime = -1;
  ExtraTryStep = 0;
  DigResult = 0;
  ShowRadarResult();
  FindTreasure();
}

// radarShown drops even when nothing else is done, because HakTreTick waits for that to end the
// showing of a find.
void DigChance::EndExcavationChance(bool mapInView, bool radarStillShown, MapStateKind state) {
  radarShown = false;
  const bool acts = (state == MapStateKind::Digging && (!mapInView || !radarStillShown)) ||
                    (state == MapStateKind::Ready && !mapInView);
  if (!acts) return;
  hakTreRunning = false;
  digAnime = -1;
  radarMeasuring = false;
  if (hooks.setMapState) hooks.setMapState(MapStateKind::Idle);
  if (hooks.stopWalk) hooks.stopWalk();
  if (hooks.stopSounds) hooks.stopSounds();
  record_.PlaceCodes[record_.PlaceIndex] = static_cast<std::uint16_t>(endCode);
  if (DigResult == 2 && hooks.queueContest) hooks.queueContest(0, 0, record_.PlaceIndex, 0, 0, 0);
  if (hooks.drawPlaceMarks) hooks.drawPlaceMarks();
}

bool DigChance::CloseRadar(const std::function<bool(const std::string&)>& confirm, MapStateKind state) {
  if (DigResult == 0) {
    const std::string question = win.TriesLeft == win.ChanceTries
                                     ? "まだ一回も発掘していませんが，終了してもいいですか。"
                                     : "発掘の途中ですが，終了してもいいですか。";
    const std::string text =
        "レーダーを閉じると，宝物の発掘が終了します。\r\n（いま発掘を終了すると，発掘失敗となります。）\r\n\r\n" +
        question;
    // A missing confirm counts as a refusal, and the chance goes on unchanged.
    if (!confirm || !confirm(text)) return false;
  }
  if (hooks.stopSounds) hooks.stopSounds();
  radarShown = false;
  if (DigResult != 0) {
    // After a failure with a radar left, one closing in four grants another try: ExtraTryStep 1
    // keeps ShowRadarResult from judging a failure until Try sets it back to 0. The contest is not
    // sent yet, as the chance goes on.
    if (DigResult == 2 && win.radar.Counts[0] > 0 && win.TriesLeft < 1 && Draw(100) < 25) {
      ExtraTryStep = 1;
      return true;
    }
    if (DigResult == 2) failedSpot = 1;
  } else {
    radarMeasuring = false;
    win.radar.Measuring = false;
    // Set before the call, since EndExcavationChance queues the failure for the contest only when
    // DigResult is 2.
    DigResult = 2;
    EndExcavationChance(true, false, state);
  }
  if (hooks.sendContest) hooks.sendContest();
  return true;
}

// Returns the selection in force, so the caller can see that a kind with no count left was not
// taken. Unchecking a kind that is not selected changes nothing.
int DigChance::ToggleMeasurement(int kind, bool checked, const std::function<void()>& refuse) {
  if (kind < 1 || kind > 4) return win.radar.Selected;
  if (checked) {
    if (win.radar.Counts[kind] == 0) {
      if (refuse) refuse();
      return win.radar.Selected;
    }
    win.radar.Selected = kind;
  } else if (win.radar.Selected == kind) {
    win.radar.Selected = 0;
  }
  return win.radar.Selected;
}

}  // namespace pm
