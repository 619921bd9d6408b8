// The pictures of the place window, drawn in code: one picture of every
// place of the built-in map (its sky and ground in the colours of its
// climate, its landmark as a clear silhouette, its name) and the character
// sheet of the arrival scenes.
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>

#include "trip/DigPictures.h"
#include "trip/MapData.h"
#include "trip/TripCityWindow.h"

namespace pm {

namespace {

// Selects the drawing in DrawLandmark, which has a case for each value. Two values serve several
// places: Waterfall three and Ship two.
enum class Landmark {
  Tower,
  Palace,
  Wall,
  Warriors,
  Karst,
  Lanterns,
  Temple,
  Stupa,
  Twin,
  Merlion,
  Pagoda,
  Himalaya,
  TajMahal,
  Gate,
  BlueDome,
  Needle,
  RockFacade,
  Pyramids,
  Highlands,
  Savanna,
  SnowPeak,
  Baobab,
  Waterfall,
  TableMountain,
  Dunes,
  PalmCoast,
  MudMosque,
  Minaret,
  Alhambra,
  Spires,
  Colosseum,
  Parthenon,
  Gondola,
  Matterhorn,
  Eiffel,
  Windmill,
  BigBen,
  Fjord,
  Aurora,
  Liberty,
  StepPyramid,
  Ship,
  Jungle,
  Sugarloaf,
  Obelisk,
  Glacier,
  SaltMirror,
  Ruins,
  Tortoise,
  Moai,
  Canyon,
  Bridge,
  Volcano,
  Lagoon,
  Geyser,
  Opera,
  BigRock,
  Reef,
  OldCar
};

// The colours of one place. PlacePicture blends skyTop into skyBottom and fills the foreground
// with ground; DrawLandmark chooses the drawing by mark and uses the colours for its parts.
struct Place {
  QColor skyTop, skyBottom, ground;
  Landmark mark;
  // What the tint colours depends on the mark: the roof of Palace, the walls of Alhambra, the
  // upper edge of the falls in Waterfall.
  QColor accent;
};

// Travel order of the built-in map.
const Place kPlaces[62] = {
    {{90, 160, 240}, {200, 230, 255}, {120, 170, 90}, Landmark::Tower, {230, 60, 40}},      // 東京
    {{120, 180, 240}, {230, 240, 250}, {150, 130, 100}, Landmark::Palace, {40, 120, 90}},   // ソウル
    {{150, 190, 230}, {240, 230, 200}, {110, 140, 80}, Landmark::Wall, {160, 140, 110}},    // 北京
    {{200, 170, 120}, {250, 230, 180}, {170, 130, 90}, Landmark::Warriors, {120, 90, 60}},  // 西安
    {{140, 200, 200}, {220, 240, 230}, {80, 150, 140}, Landmark::Karst, {60, 120, 80}},     // 桂林
    {{250, 170, 90}, {255, 230, 180}, {160, 110, 80}, Landmark::Lanterns, {230, 50, 50}},   // ハノイ
    {{250, 150, 100}, {255, 220, 160}, {90, 130, 80}, Landmark::Temple, {90, 80, 70}},  // アンコールワット
    {{100, 180, 240}, {210, 240, 255}, {200, 170, 90}, Landmark::Stupa, {235, 180, 40}},  // バンコク
    {{40, 50, 110}, {120, 90, 160}, {40, 40, 60}, Landmark::Twin, {200, 210, 230}},  // クアラルンプール
    {{80, 170, 230}, {190, 235, 250}, {60, 140, 180}, Landmark::Merlion, {240, 240, 240}},  // シンガポール
    {{250, 190, 100}, {255, 240, 200}, {120, 150, 70}, Landmark::Pagoda, {240, 190, 40}},    // ヤンゴン
    {{70, 130, 220}, {200, 225, 250}, {110, 120, 90}, Landmark::Himalaya, {250, 250, 255}},  // カトマンズ
    {{250, 200, 150}, {255, 240, 220}, {120, 160, 110}, Landmark::TajMahal, {250, 250, 245}},  // アグラ
    {{240, 120, 80}, {255, 200, 140}, {70, 110, 150}, Landmark::Gate, {200, 170, 120}},        // ムンバイ
    {{100, 190, 240}, {230, 240, 240}, {210, 190, 140}, Landmark::BlueDome, {40, 150, 200}},  // サマルカンド
    {{60, 120, 200}, {250, 210, 150}, {230, 200, 140}, Landmark::Needle, {200, 220, 240}},     // ドバイ
    {{240, 170, 120}, {255, 220, 180}, {200, 120, 90}, Landmark::RockFacade, {190, 100, 80}},  // ペトラ
    {{250, 200, 110}, {255, 240, 190}, {230, 190, 120}, Landmark::Pyramids, {210, 170, 100}},  // ギザ
    {{110, 170, 230}, {220, 240, 250}, {90, 150, 70}, Landmark::Highlands, {120, 80, 50}},  // アディスアベバ
    {{250, 160, 60}, {255, 220, 120}, {200, 160, 80}, Landmark::Savanna, {40, 30, 20}},  // ナイロビ
    {{100, 160, 230}, {230, 240, 250}, {150, 160, 90}, Landmark::SnowPeak, {90, 90, 110}},  // キリマンジャロ
    {{240, 140, 90}, {255, 210, 150}, {170, 110, 70}, Landmark::Baobab, {90, 60, 40}},  // マダガスカル
    {{120, 190, 230},
     {230, 245, 250},
     {70, 140, 70},
     Landmark::Waterfall,
     {240, 250, 255}},  // ビクトリアの滝
    {{60, 150, 230},
     {200, 230, 250},
     {60, 120, 170},
     Landmark::TableMountain,
     {110, 100, 90}},                                                                   // ケープタウン
    {{240, 120, 70}, {255, 190, 120}, {220, 110, 60}, Landmark::Dunes, {180, 70, 40}},  // ナミブ砂漠
    {{80, 180, 230}, {220, 245, 250}, {230, 210, 150}, Landmark::PalmCoast, {40, 130, 60}},  // アクラ
    {{250, 210, 120}, {255, 245, 210}, {60, 140, 190}, Landmark::Ship, {220, 60, 50}},       // ダカール
    {{240, 200, 140}, {255, 240, 210}, {220, 180, 120}, Landmark::MudMosque, {170, 120, 70}},  // トンブクトゥ
    {{240, 130, 90}, {255, 200, 160}, {200, 110, 80}, Landmark::Minaret, {180, 90, 60}},    // マラケシュ
    {{90, 140, 220}, {240, 220, 200}, {150, 140, 90}, Landmark::Alhambra, {200, 120, 90}},  // グラナダ
    {{100, 180, 240}, {230, 245, 255}, {200, 180, 140}, Landmark::Spires, {190, 150, 100}},  // バルセロナ
    {{250, 180, 110}, {255, 230, 190}, {160, 140, 100}, Landmark::Colosseum, {200, 160, 110}},  // ローマ
    {{40, 130, 220}, {200, 230, 255}, {170, 160, 120}, Landmark::Parthenon, {240, 235, 220}},   // アテネ
    {{230, 150, 140}, {255, 220, 200}, {60, 130, 140}, Landmark::Gondola, {30, 30, 40}},  // ベネチア
    {{60, 110, 200},
     {200, 220, 250},
     {90, 150, 80},
     Landmark::Matterhorn,
     {240, 245, 250}},                                                                // マッターホルン
    {{40, 40, 90}, {110, 100, 170}, {50, 60, 50}, Landmark::Eiffel, {250, 200, 80}},  // パリ
    {{120, 180, 240}, {230, 240, 250}, {90, 170, 70}, Landmark::Windmill, {230, 70, 80}},  // アムステルダム
    {{150, 160, 180}, {220, 225, 230}, {90, 100, 110}, Landmark::BigBen, {200, 170, 100}},  // ロンドン
    {{100, 160, 220},
     {210, 230, 240},
     {50, 110, 150},
     Landmark::Fjord,
     {60, 110, 60}},  // ガイランゲルフィヨルド
    {{10, 20, 50}, {30, 60, 90}, {220, 230, 240}, Landmark::Aurora, {80, 250, 150}},  // レイキャビク
    {{110, 170, 230}, {230, 240, 250}, {70, 120, 160}, Landmark::Liberty, {110, 180, 160}},  // ニューヨーク
    {{90, 160, 220}, {220, 240, 250}, {80, 140, 90}, Landmark::Waterfall, {210, 240, 250}},  // ナイアガラの滝
    {{250, 180, 120}, {255, 230, 190}, {120, 190, 200}, Landmark::OldCar, {240, 80, 120}},  // ハバナ
    {{100, 190, 240},
     {225, 245, 250},
     {70, 150, 70},
     Landmark::StepPyramid,
     {190, 180, 150}},  // チチェン・イッツァ
    {{90, 170, 230}, {220, 240, 250}, {60, 140, 180}, Landmark::Ship, {240, 200, 40}},    // パナマ運河
    {{150, 200, 180}, {220, 240, 220}, {120, 100, 60}, Landmark::Jungle, {30, 120, 50}},  // マナウス
    {{80, 170, 240},
     {220, 240, 255},
     {60, 150, 190},
     Landmark::Sugarloaf,
     {60, 130, 70}},  // リオデジャネイロ
    {{130, 200, 230}, {230, 245, 240}, {40, 130, 60}, Landmark::Waterfall, {230, 200, 150}},  // イグアスの滝
    {{240, 140, 110},
     {255, 210, 180},
     {110, 110, 120},
     Landmark::Obelisk,
     {230, 230, 230}},  // ブエノスアイレス
    {{100, 150, 210}, {220, 235, 250}, {90, 110, 120}, Landmark::Glacier, {170, 220, 250}},  // パタゴニア
    {{120, 180, 240}, {240, 245, 255}, {235, 240, 250}, Landmark::SaltMirror, {120, 180, 240}},  // ウユニ塩湖
    {{140, 190, 220}, {230, 240, 240}, {70, 130, 60}, Landmark::Ruins, {140, 140, 130}},  // マチュピチュ
    {{90, 190, 230}, {220, 245, 250}, {50, 140, 180}, Landmark::Tortoise, {100, 90, 70}},  // ガラパゴス諸島
    {{250, 150, 90}, {255, 215, 160}, {90, 140, 70}, Landmark::Moai, {80, 75, 70}},  // イースター島
    {{250, 170, 90}, {255, 225, 160}, {200, 100, 60}, Landmark::Canyon, {170, 80, 50}},  // グランドキャニオン
    {{150, 190, 230}, {235, 240, 245}, {60, 120, 170}, Landmark::Bridge, {210, 70, 40}},  // サンフランシスコ
    {{70, 180, 240}, {210, 245, 255}, {40, 150, 190}, Landmark::Volcano, {70, 70, 60}},     // ハワイ
    {{90, 200, 240}, {220, 250, 250}, {60, 200, 200}, Landmark::Lagoon, {40, 140, 60}},     // タヒチ
    {{170, 190, 210}, {235, 240, 240}, {110, 150, 90}, Landmark::Geyser, {245, 245, 250}},  // ロトルア
    {{60, 130, 220}, {200, 230, 250}, {40, 100, 170}, Landmark::Opera, {250, 250, 245}},    // シドニー
    {{240, 110, 60}, {255, 190, 120}, {200, 110, 60}, Landmark::BigRock, {200, 80, 40}},    // ウルル
    {{60, 190, 230}, {210, 245, 250}, {30, 170, 190}, Landmark::Reef, {250, 120, 90}},      // ケアンズ
};

// Joins the points in order and closes the outline. The path keeps Qt's odd-even fill, so an
// outline that crosses itself would leave holes, and the order of the points matters.
QPainterPath Polygon(std::initializer_list<QPointF> points) {
  QPainterPath path;
  bool first = true;
  for (const QPointF& p : points) {
    if (first)
      path.moveTo(p);
    else
      path.lineTo(p);
    first = false;
  }
  path.closeSubpath();
  return path;
}

// Draws a palm whose foot is at (x, base) and whose crown is h above it, 4 to the right. The
// leaves have a fixed size, so h changes only the trunk. It leaves the painter without a pen and
// with the leaf brush.
void Palm(QPainter& p, double x, double base, double h, const QColor& leaf) {
  p.setPen(QPen(QColor(110, 70, 30), 5, Qt::SolidLine, Qt::RoundCap));
  QPainterPath trunk;
  trunk.moveTo(x, base);
  // The control point lies further right than both ends, which gives the trunk its slight bow.
  trunk.quadTo(x + 10, base - h / 2, x + 4, base - h);
  p.setBrush(Qt::NoBrush);
  p.drawPath(trunk);
  p.setPen(Qt::NoPen);
  p.setBrush(leaf);
  // Five blades fan out at -150, -120, -90, -60 and -30 degrees. The y axis points down, so
  // negative angles point upwards.
  for (int a = -150; a <= -30; a += 30) {
    QPainterPath blade;
    const double r = a * M_PI / 180;
    blade.moveTo(x + 4, base - h);
    // The tip lies 38 out along the angle and then 12 lower, so the blade droops: at -90 degrees
    // it ends 26 above the crown, not 38. The next curve returns to the crown and closes the
    // blade.
    blade.quadTo(x + 4 + 30 * std::cos(r - 0.3), base - h + 30 * std::sin(r - 0.3) - 5,
                 x + 4 + 38 * std::cos(r), base - h + 38 * std::sin(r) + 12);
    blade.quadTo(x + 4 + 20 * std::cos(r), base - h + 20 * std::sin(r), x + 4, base - h);
    p.drawPath(blade);
  }
}

// The crown reaches exactly h above base and overlaps the trunk. With h = 60 the trunk is 20 tall
// and the crown runs from 12 to 60 above the base.
void Tree(QPainter& p, double x, double base, double h, const QColor& c) {
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(100, 70, 40));
  p.drawRect(QRectF(x - 3, base - h / 3, 6, h / 3));
  p.setBrush(c);
  p.drawEllipse(QPointF(x, base - h * 0.6), h * 0.3, h * 0.4);
}

// x is the middle and w the full width at the base. The function leaves its last brush set, snow
// or body, and a caller that draws straight on gets that colour.
void Mountain(QPainter& p, double x, double w, double base, double h, const QColor& body, bool snow) {
  p.setPen(Qt::NoPen);
  p.setBrush(body);
  p.drawPath(Polygon({{x - w / 2, base}, {x, base - h}, {x + w / 2, base}}));
  if (snow) {
    p.setBrush(QColor(250, 250, 255));
    // At 0.76 of the height the slopes are 0.12 * w from the middle, so the outer corners of the
    // cap lie exactly on the mountain's edges. The two lower points make its ragged rim. With w =
    // 200 the corners are 24 to each side.
    p.drawPath(Polygon({{x - w * 0.12, base - h * 0.76},
                        {x, base - h},
                        {x + w * 0.12, base - h * 0.76},
                        {x + w * 0.05, base - h * 0.7},
                        {x - w * 0.03, base - h * 0.78}}));
  }
}

// Draws a cliff band, three curtains of water in front of it and a row of foam over their feet.
// The enum is scoped, so this function and Landmark::Waterfall can share a name.
void Waterfall(QPainter& p, const Place& pl) {
  p.setPen(Qt::NoPen);
  p.setBrush(pl.ground.darker(130));
  p.drawRect(QRectF(0, 70, 400, 60));
  // The gradient is laid in picture coordinates, so all three curtains change from the accent to
  // white at the same heights.
  QLinearGradient g(QPointF(0, 70), QPointF(0, 190));
  g.setColorAt(0, pl.accent);
  g.setColorAt(1, QColor(255, 255, 255));
  p.setBrush(g);
  for (int i = 0; i < 3; ++i) p.drawRect(QRectF(70 + i * 100, 72, 60, 120));
  p.setBrush(QColor(255, 255, 255, 180));
  // Fourteen flat ellipses, 22 apart and 32 wide, overlap into one band. i % 3 shifts them by 0, 4
  // or 8 so that the rim is uneven.
  for (int i = 0; i < 14; ++i) p.drawEllipse(QPointF(60 + i * 22, 186 + (i % 3) * 4), 16, 10);
}

// Coordinates are fixed for the 400 by 225 picture of PlacePicture, with y pointing down and the
// ground starting at 185. Later shapes cover earlier ones, so the order of calls is part of the
// drawing. index serves only to tell apart places that share a mark.
void DrawLandmark(QPainter& p, const Place& pl, int index) {
  const QColor a = pl.accent;
  const QColor dark = pl.ground.darker(170);
  p.setRenderHint(QPainter::Antialiasing);
  // The shapes are plain fills. A case that needs lines sets a pen itself, and has to take it off
  // again before its next filled shape or that shape gets an outline.
  p.setPen(Qt::NoPen);
  switch (pl.mark) {
    case Landmark::Tower:  // a red and white lattice tower with Mount Fuji
      Mountain(p, 90, 200, 175, 90, QColor(90, 110, 170), true);
      p.setBrush(a);
      // The inner point at (200, 80) cuts a notch between the legs, so the sky shows through the
      // lower part of the tower.
      p.drawPath(Polygon({{170, 180}, {200, 30}, {230, 180}, {215, 180}, {200, 80}, {185, 180}}));
      p.setBrush(Qt::white);
      p.drawRect(QRectF(186, 110, 28, 8));
      p.drawRect(QRectF(193, 60, 14, 6));
      break;
    case Landmark::Palace:
    // Both share the walls and the arched doors. Palace puts the accent on a sloping roof, while
    // Alhambra puts it on the walls and adds five darker battlements.
    case Landmark::Alhambra:
      p.setBrush(pl.mark == Landmark::Palace ? QColor(130, 40, 40) : a);
      p.drawRect(QRectF(110, 120, 180, 60));
      p.setBrush(pl.mark == Landmark::Palace ? a : a.darker(140));
      if (pl.mark == Landmark::Palace)
        p.drawPath(Polygon({{90, 125}, {120, 95}, {280, 95}, {310, 125}}));
      else
        for (int i = 0; i < 5; ++i) p.drawRect(QRectF(115 + i * 38, 105, 20, 20));
      p.setBrush(QColor(60, 40, 30));
      // A corner radius of 10 on a width of 20 makes the top a half circle.
      for (int i = 0; i < 4; ++i) p.drawRoundedRect(QRectF(130 + i * 40, 140, 20, 40), 10, 10);
      break;
    case Landmark::Wall:
      p.setBrush(QColor(70, 110, 60));
      p.drawPath(Polygon({{0, 180}, {80, 110}, {160, 150}, {260, 90}, {400, 160}, {400, 180}}));
      p.setBrush(a);
      for (int x = 0; x < 400; x += 4) {
        // The wall climbs and falls with a sine and rises slowly to the right: y is 150 at x = 0
        // and about 91 at x = 110. The divisors are written as 70.0 and 12.0 because whole-number
        // division would turn the curve into steps.
        const double y = 150 - 50 * std::sin(x / 70.0) - x / 12.0;
        // Pieces 5 wide every 4 overlap by one, so the wall has no gaps. Every sixth piece also
        // carries a battlement.
        p.drawRect(QRectF(x, y, 5, 12));
        if (x % 24 == 0) p.drawRect(QRectF(x, y - 5, 4, 5));
      }
      // The watchtower stands on the highest point of the hill, at (260, 90).
      p.drawRect(QRectF(240, 60, 26, 30));
      break;
    case Landmark::Warriors:
      for (int row = 0; row < 2; ++row)
        for (int i = 0; i < 7; ++i) {
          // The second row is shifted by 25, half the spacing, and placed 30 lower. Being drawn
          // later, it stands in front and its heads fall between the figures behind.
          const double x = 40 + i * 50 + row * 25, y = 110 + row * 30;
          p.setBrush(a);
          p.drawEllipse(QPointF(x, y), 8, 9);
          p.drawRoundedRect(QRectF(x - 11, y + 8, 22, 38), 5, 5);
          p.setBrush(a.darker(130));
          p.drawRect(QRectF(x - 9, y + 46, 7, 12));
          p.drawRect(QRectF(x + 2, y + 46, 7, 12));
        }
      break;
    case Landmark::Karst:
      for (int i = 0; i < 6; ++i) {
        p.setBrush(i % 2 ? a : a.lighter(130));
        const double x = 30 + i * 70;
        // The tops cycle through 60, 80 and 100, and the large corner radii round them into steep
        // hills.
        p.drawRoundedRect(QRectF(x - 28, 60 + (i % 3) * 20, 56, 130), 28, 40);
      }
      p.setBrush(QColor(120, 190, 200));
      // The river comes after the hills so that it runs across their feet, and the boat comes last
      // to lie on it.
      p.drawRect(QRectF(0, 170, 400, 20));
      p.setBrush(QColor(80, 50, 30));
      p.drawPath(Polygon({{170, 172}, {230, 172}, {220, 180}, {180, 180}}));
      break;
    case Landmark::Lanterns:
      p.setPen(QPen(QColor(80, 60, 40), 1.5));
      // The string drops 20 over 400, which is 2.5 for each 50. The lanterns below are 50 apart
      // and sink by the same 2.5, so they hang at a constant distance from it.
      p.drawLine(QPointF(0, 40), QPointF(400, 60));
      p.setPen(Qt::NoPen);
      for (int i = 0; i < 8; ++i) {
        p.setBrush(i % 2 ? a : QColor(250, 200, 40));
        p.drawEllipse(QPointF(25 + i * 50, 62 + i * 2.5), 13, 17);
      }
      for (int i = 0; i < 4; ++i) {  // motorbikes
        // One motorbike is two wheels 36 apart, a body across them and a round head above. All of
        // it is placed from x and y, so moving those moves the whole bike.
        const double x = 40 + i * 90, y = 170;
        p.setBrush(QColor(40, 40, 50));
        p.drawEllipse(QPointF(x, y), 9, 9);
        p.drawEllipse(QPointF(x + 36, y), 9, 9);
        p.setBrush(i % 2 ? QColor(60, 120, 220) : QColor(230, 80, 60));
        p.drawRoundedRect(QRectF(x - 2, y - 18, 40, 12), 5, 5);
        p.setBrush(QColor(250, 220, 160));
        p.drawEllipse(QPointF(x + 18, y - 28), 6, 6);
      }
      break;
    case Landmark::Temple:
      p.setBrush(QColor(90, 140, 170));
      p.drawRect(QRectF(0, 175, 400, 15));
      p.setBrush(a);
      p.drawRect(QRectF(90, 130, 220, 45));
      for (int i = 0; i < 5; ++i) {
        // The middle tower is 110 high and the other four are 75, so their tips are at y 20 and y
        // 55.
        const double x = 110 + i * 45, h = i == 2 ? 110 : 75;
        // The sides bend at 0.7 of the height, which gives the towers a bulging outline instead of
        // a plain triangle.
        p.drawPath(Polygon(
            {{x - 14, 130}, {x - 8, 130 - h * 0.7}, {x, 130 - h}, {x + 8, 130 - h * 0.7}, {x + 14, 130}}));
      }
      break;
    case Landmark::Stupa:
    case Landmark::Pagoda:
      p.setBrush(a);
      p.drawRect(QRectF(130, 160, 140, 20));
      p.drawEllipse(QRectF(150, 110, 100, 60));
      // The two marks differ only in the tip of the spire, at y 15 for Pagoda and 40 for Stupa.
      // Apart from that they share the whole drawing.
      p.drawPath(Polygon({{180, 120}, {200, pl.mark == Landmark::Pagoda ? 15.0 : 40.0}, {220, 120}}));
      p.setBrush(a.lighter(130));
      // x is an int, and braces do not allow an int variable to become a floating-point
      // coordinate. Hence 20.0 and double(x).
      for (int x : {70, 330}) p.drawPath(Polygon({{x - 20.0, 180}, {double(x), 100}, {x + 20.0, 180}}));
      break;
    case Landmark::Twin:
      p.setBrush(a);
      // The towers cover 150 to 180 and 230 to 260, and the bridge drawn after the loop fills
      // exactly the 50 between them.
      for (int x : {150, 230}) {
        p.drawRect(QRectF(x, 60, 30, 125));
        p.drawRect(QRectF(x + 5, 40, 20, 20));
        p.drawPath(Polygon({{x + 10.0, 40}, {x + 15.0, 10}, {x + 20.0, 40}}));
      }
      p.drawRect(QRectF(180, 100, 50, 6));
      p.setBrush(QColor(255, 240, 150));
      // Ten rows of windows, from y 70 to 178, with one column 6 inside the left edge of each
      // tower.
      for (int y = 70; y < 180; y += 12) {
        p.drawRect(QRectF(156, y, 4, 5));
        p.drawRect(QRectF(236, y, 4, 5));
      }
      break;
    case Landmark::Merlion:
      p.setBrush(a);
      p.drawRoundedRect(QRectF(160, 90, 60, 90), 20, 20);
      p.drawEllipse(QPointF(190, 85), 28, 26);
      p.setBrush(QColor(200, 200, 210));
      p.drawPath(Polygon({{170, 180}, {150, 200}, {230, 200}, {210, 180}}));
      // The water jet is a thick line, so a pen is set just for it and removed before the
      // buildings on the right.
      p.setPen(QPen(QColor(170, 220, 255), 4));
      p.drawLine(QPointF(212, 90), QPointF(280, 150));
      p.setPen(Qt::NoPen);
      p.setBrush(QColor(90, 90, 110));
      p.drawRect(QRectF(300, 40, 90, 12));
      // Three towers of equal size carry the long slab drawn above them, whose lower edge is at y
      // 52 where they begin.
      for (int x : {305, 335, 365}) p.drawRect(QRectF(x, 52, 20, 130));
      break;
    case Landmark::Himalaya:
      Mountain(p, 120, 260, 185, 140, QColor(110, 120, 150), true);
      Mountain(p, 280, 280, 185, 160, QColor(90, 100, 140), true);
      p.setBrush(QColor(230, 60, 60));
      for (int i = 0; i < 6; ++i) {
        // The sixth flag takes the first colour again, as i % 5 wraps around. The flags sink by 3
        // each, like a hanging string.
        p.setBrush(std::array<QColor, 5>{QColor(40, 90, 220), QColor(250, 250, 250), QColor(220, 40, 40),
                                         QColor(40, 160, 70), QColor(250, 210, 40)}[i % 5]);
        p.drawRect(QRectF(40 + i * 22, 150 + i * 3, 16, 11));
      }
      break;
    case Landmark::TajMahal:
      p.setBrush(QColor(120, 170, 220));
      // The pool comes first, so the building drawn next covers its upper edge.
      p.drawRect(QRectF(160, 170, 80, 20));
      p.setBrush(a);
      p.drawRect(QRectF(130, 110, 140, 65));
      // The lower part of the dome has the same colour as the walls and melts into them, leaving
      // only the upper curve as a silhouette.
      p.drawEllipse(QRectF(165, 55, 70, 70));
      p.drawPath(Polygon({{195, 58}, {200, 30}, {205, 58}}));
      for (int x : {100, 300}) {
        p.drawRect(QRectF(x - 5, 80, 10, 95));
        p.drawEllipse(QPointF(x, 78), 8, 8);
      }
      p.setBrush(QColor(200, 200, 190));
      p.drawRoundedRect(QRectF(185, 130, 30, 45), 15, 15);
      break;
    case Landmark::Gate:
    case Landmark::Obelisk:
      p.setBrush(a);
      // The two marks share only the accent brush. Gate is a block with a round arch and two small
      // domes; Obelisk is a pointed pillar beside a row of houses.
      if (pl.mark == Landmark::Gate) {
        p.drawRect(QRectF(120, 70, 160, 110));
        p.setBrush(QColor(60, 60, 70));
        p.drawRoundedRect(QRectF(175, 110, 50, 70), 25, 25);
        p.setBrush(a.darker(120));
        for (int x : {130, 250}) p.drawEllipse(QRectF(x, 45, 22, 30));
      } else {
        p.drawPath(Polygon({{185, 185}, {190, 40}, {200, 20}, {210, 40}, {215, 185}}));
        p.setBrush(QColor(60, 60, 70));
        // The houses alternate between 50 and 70 in height. The start moves up by the same 20, so
        // they all end at y 190.
        for (int i = 0; i < 5; ++i)
          p.drawRect(QRectF(20 + i * 30, 140 - (i % 2) * 20, 24, 50 + (i % 2) * 20));
      }
      break;
    case Landmark::BlueDome:
    case Landmark::MudMosque:
    case Landmark::Minaret: {
      const bool blue = pl.mark == Landmark::BlueDome;
      // The body is the plain accent for Minaret and MudMosque, because lighter(100) leaves a
      // colour as it is. BlueDome gets it much lighter, so that the dome in the full accent stands
      // out.
      p.setBrush(pl.mark == Landmark::Minaret ? a : a.lighter(pl.mark == Landmark::MudMosque ? 100 : 160));
      p.drawRect(QRectF(100, 110, 200, 70));
      p.setBrush(blue ? a : a.darker(120));
      // Drawn after the body, so the whole dome stays visible in front of the wall.
      if (pl.mark != Landmark::Minaret) p.drawEllipse(QRectF(160, 60, 80, 80));
      p.setBrush(pl.mark == Landmark::Minaret ? a : blue ? QColor(220, 200, 150) : a.darker(110));
      // Minaret has its tower in the middle, from 185 to 215. The other two have it at the left
      // edge, and BlueDome adds a second one on the right further down.
      p.drawRect(QRectF(pl.mark == Landmark::Minaret ? 185 : 90, 40, 30, 140));
      if (pl.mark == Landmark::MudMosque) {
        p.setPen(QPen(a.darker(150), 3));
        // Six beams run from 84 to 126 across a tower from 90 to 120, so their ends stick out by 6
        // on both sides.
        for (int y = 60; y < 170; y += 20) p.drawLine(QPointF(84, y), QPointF(126, y));
        p.setPen(Qt::NoPen);
      }
      if (blue) p.drawRect(QRectF(280, 40, 30, 140));
      break;
    }
    case Landmark::Needle:
      p.setBrush(a);
      p.drawPath(Polygon({{170, 185}, {185, 60}, {195, 25}, {200, 5}, {205, 25}, {215, 60}, {230, 185}}));
      p.setBrush(a.darker(130));
      // The houses end at x 162 on the left and start again at 260 on the right, so the foot of
      // the tower, 170 to 230, stays free.
      for (int i = 0; i < 5; ++i) p.drawRect(QRectF(20 + i * 30, 130 - (i % 3) * 15, 22, 60));
      for (int i = 0; i < 4; ++i) p.drawRect(QRectF(260 + i * 34, 120 - (i % 2) * 20, 26, 70));
      break;
    case Landmark::RockFacade:
      p.setBrush(a.darker(120));
      // The rock covers nearly the whole picture, and only the top 20 of the sky remains. The
      // lighter façade and the dark door are laid on it afterwards.
      p.drawRect(QRectF(0, 20, 400, 170));
      p.setBrush(a.lighter(120));
      p.drawRect(QRectF(120, 60, 160, 125));
      p.drawPath(Polygon({{110, 62}, {200, 30}, {290, 62}}));
      p.setBrush(QColor(60, 30, 20));
      p.drawRect(QRectF(185, 130, 30, 55));
      p.setBrush(a);
      // Five columns, from x 130 to 250. They end at y 125, just above the door.
      for (int x = 130; x < 280; x += 30) p.drawRect(QRectF(x, 70, 8, 55));
      break;
    case Landmark::Pyramids:
      // Each entry is the middle, the width and the height. The later pyramids cover parts of the
      // earlier ones, so their order sets which stands in front.
      for (const auto& [x, w, h] :
           std::array<std::array<double, 3>, 3>{{{110, 180, 110}, {260, 200, 125}, {350, 90, 55}}}) {
        p.setBrush(a);
        p.drawPath(Polygon({{x - w / 2, 185}, {x, 185 - h}, {x + w / 2, 185}}));
        p.setBrush(a.darker(120));
        // The shaded side runs from the tip to the right corner and to a point w / 6 right of the
        // middle. For the first pyramid that is x 140 on a base from 20 to 200.
        p.drawPath(Polygon({{x, 185 - h}, {x + w / 2, 185}, {x + w / 6, 185}}));
      }
      p.setBrush(QColor(240, 240, 220));
      p.drawEllipse(QPointF(60, 40), 20, 20);
      break;
    case Landmark::Highlands:
      p.setBrush(pl.ground.lighter(120));
      // The hills are large ellipses that reach past the sides or the bottom of the picture, so
      // only their upper curves show.
      p.drawEllipse(QRectF(-60, 110, 300, 140));
      p.drawEllipse(QRectF(180, 100, 300, 150));
      for (int i = 0; i < 4; ++i) {  // coffee bushes
        p.setBrush(QColor(40, 110, 50));
        p.drawEllipse(QPointF(60 + i * 90, 165), 26, 20);
        p.setBrush(QColor(210, 40, 40));
        // Four berries on each bush, with k % 2 moving every second one 8 lower.
        for (int k = 0; k < 4; ++k) p.drawEllipse(QPointF(50 + i * 90 + k * 7, 160 + (k % 2) * 8), 3, 3);
      }
      p.setBrush(a);
      p.drawPath(Polygon({{290, 120}, {320, 90}, {350, 120}}));
      p.drawRect(QRectF(295, 120, 50, 40));
      break;
    case Landmark::Savanna:
    case Landmark::Baobab:
      if (pl.mark == Landmark::Savanna) {
        p.setBrush(QColor(250, 220, 120));
        p.drawEllipse(QPointF(300, 70), 40, 40);
        p.setBrush(a);
        // The tree, the giraffe and its legs all use the accent, which is nearly black in the
        // table, so they stand as silhouettes before the sun.
        p.drawRect(QRectF(115, 90, 8, 95));
        p.drawEllipse(QRectF(60, 70, 120, 30));
        // A giraffe.
        p.drawRect(QRectF(250, 130, 50, 22));
        p.drawPath(Polygon({{290, 132}, {305, 80}, {313, 80}, {300, 135}}));
        p.drawEllipse(QRectF(302, 74, 18, 10));
        for (int x : {252, 266, 284, 294}) p.drawRect(QRectF(x, 150, 5, 35));
      } else {
        for (int i = 0; i < 4; ++i) {
          const double x = 60 + i * 95;
          p.setBrush(a);
          // Every second trunk starts 10 lower and is 10 shorter, so all four end at y 185 where
          // the ground begins. The crown moves down with it.
          p.drawRoundedRect(QRectF(x - 12, 70 + (i % 2) * 10, 24, 115 - (i % 2) * 10), 10, 10);
          p.setBrush(QColor(70, 110, 50));
          p.drawEllipse(QPointF(x, 68 + (i % 2) * 10), 30, 12);
        }
      }
      break;
    case Landmark::SnowPeak:
    case Landmark::Matterhorn:
      if (pl.mark == Landmark::SnowPeak) {
        p.setBrush(a);
        p.drawPath(Polygon({{0, 185}, {150, 60}, {250, 60}, {400, 185}}));
        p.setBrush(Qt::white);
        // The cap covers the whole flat top, and the points with different y values below form its
        // ragged rim.
        p.drawPath(Polygon({{150, 60}, {250, 60}, {270, 80}, {230, 74}, {200, 84}, {170, 74}, {132, 76}}));
        p.setBrush(QColor(60, 40, 20));
        p.drawPath(Polygon({{40, 185}, {60, 160}, {80, 185}}));
      } else {
        p.setBrush(QColor(80, 80, 100));
        p.drawPath(Polygon({{60, 185}, {190, 30}, {215, 20}, {240, 60}, {360, 185}}));
        p.setBrush(a);
        // The cap uses the same three ridge points as the mountain itself, so its upper edge
        // matches the outline. A change to the peak has to be made in both polygons.
        p.drawPath(Polygon({{160, 70}, {190, 30}, {215, 20}, {240, 60}, {225, 75}, {200, 55}, {180, 80}}));
        // Small trees across the whole width, drawn last so that they stand in front of the
        // mountain's foot.
        for (int i = 0; i < 6; ++i) Tree(p, 30 + i * 70, 190, 45, QColor(30, 90, 40));
      }
      break;
    case Landmark::Waterfall:
      Waterfall(p, pl);
      // Three places share the falls. Index 41 is Niagara in kPlaces, and it alone gets the boat,
      // so the number has to follow if the table is reordered.
      if (index == 41) {  // a little boat below the falls
        p.setBrush(QColor(40, 80, 170));
        p.drawPath(Polygon({{140, 196}, {260, 196}, {245, 210}, {155, 210}}));
      }
      break;
    case Landmark::TableMountain:
      p.setBrush(a);
      p.drawPath(Polygon({{20, 170}, {90, 70}, {310, 70}, {380, 170}}));
      p.setBrush(QColor(250, 250, 255, 200));
      // A translucent strip of cloud from y 60 to 76 lies over the flat top at 70, which shows
      // through it.
      p.drawRoundedRect(QRectF(95, 60, 210, 16), 8, 8);
      p.setBrush(QColor(240, 240, 240));
      // The houses end at y 185, the upper edge of the ground.
      for (int i = 0; i < 8; ++i) p.drawRect(QRectF(30 + i * 45, 165, 30, 20));
      break;
    case Landmark::Dunes:
      for (int i = 0; i < 3; ++i) {
        p.setBrush(i % 2 ? a : a.lighter(120));
        // Each dune starts 140 further right and its top is 10 lower. They are 240 wide, so they
        // overlap, and the last one runs out of the picture on the right.
        p.drawPath(Polygon({{-40.0 + i * 140, 190}, {60.0 + i * 140, 90 + i * 10}, {200.0 + i * 140, 190}}));
      }
      p.setBrush(QColor(60, 40, 30));
      p.drawRect(QRectF(330, 150, 3, 35));
      p.drawRect(QRectF(322, 160, 20, 3));
      break;
    case Landmark::PalmCoast:
    case Landmark::Lagoon:
    case Landmark::Reef:
      // The ground colour of PalmCoast is sand, so its sea needs a blue of its own. The ground
      // colours of the other two are already those of water.
      p.setBrush(pl.mark == Landmark::PalmCoast ? QColor(60, 150, 210) : pl.ground);
      p.drawRect(QRectF(0, 150, 400, 40));
      p.setBrush(QColor(240, 220, 160));
      // The beach lies on the right for Lagoon and on the left otherwise. The palms below use the
      // same choice so that they stand on it.
      p.drawEllipse(QRectF(pl.mark == Landmark::Lagoon ? 180 : -60, 160, 300, 60));
      if (pl.mark == Landmark::Reef) {
        for (int i = 0; i < 8; ++i) {
          p.setBrush(i % 2 ? a : QColor(250, 200, 60));
          p.drawEllipse(QPointF(20 + i * 30, 180 + (i % 3) * 4), 10, 6);
        }
        p.setBrush(QColor(250, 140, 40));
        // Lies to the right of the beach, which ends at x 240, and so shows against the water.
        p.drawPath(Polygon({{300, 175}, {325, 165}, {340, 175}, {325, 185}}));
      }
      Palm(p, pl.mark == Landmark::Lagoon ? 260 : 70, 175, 90, a);
      Palm(p, pl.mark == Landmark::Lagoon ? 320 : 130, 178, 70, a.lighter(120));
      if (pl.mark == Landmark::Lagoon) {
        p.setBrush(QColor(120, 80, 50));
        // Three huts stand in the left half, which Lagoon keeps free of beach and palms.
        for (int i = 0; i < 3; ++i) {
          p.drawRect(QRectF(40 + i * 50, 140, 30, 16));
          p.drawPath(Polygon({{36.0 + i * 50, 140}, {55.0 + i * 50, 122}, {74.0 + i * 50, 140}}));
        }
      }
      break;
    case Landmark::Ship:
      p.setBrush(QColor(60, 140, 200));
      p.drawRect(QRectF(0, 140, 400, 50));
      p.setBrush(a);
      p.drawPath(Polygon({{80, 145}, {320, 145}, {300, 170}, {100, 170}}));
      p.setBrush(QColor(240, 240, 240));
      p.drawRect(QRectF(130, 110, 120, 35));
      p.setBrush(QColor(60, 60, 70));
      p.drawRect(QRectF(220, 90, 16, 22));
      for (int i = 0; i < 5; ++i) {
        // Four colours for five boxes, so the fifth repeats the first.
        p.setBrush(std::array<QColor, 4>{QColor(230, 80, 60), QColor(60, 160, 90), QColor(240, 200, 40),
                                         QColor(70, 120, 220)}[i % 4]);
        p.drawRect(QRectF(138 + i * 22, 125, 18, 18));
      }
      break;
    case Landmark::Spires:
      p.setBrush(a);
      for (int i = 0; i < 4; ++i) {
        // The heights alternate between 130 and 160, which puts the tips at y 55 and 25. The lower
        // ends all stay at 185.
        const double x = 130 + i * 45, h = 130 + (i % 2) * 30;
        p.drawRoundedRect(QRectF(x - 12, 185 - h, 24, h), 12, 20);
        p.setBrush(i % 2 ? QColor(230, 90, 60) : QColor(60, 160, 90));
        p.drawEllipse(QPointF(x, 185 - h - 4), 7, 7);
        // The coloured ball changed the brush, so the accent is set again for the next spire and
        // for the block after the loop.
        p.setBrush(a);
      }
      p.drawRect(QRectF(110, 140, 180, 45));
      break;
    case Landmark::Colosseum:
      p.setBrush(a);
      // The upper edge rises from y 70 to 50 and falls again, so the wall looks higher on one side
      // than a plain box would.
      p.drawPath(Polygon({{70, 185}, {70, 70}, {230, 50}, {330, 70}, {330, 185}}));
      p.setBrush(a.darker(150));
      for (int row = 0; row < 3; ++row)
        for (int i = 0; i < 8; ++i) p.drawRoundedRect(QRectF(80 + i * 31, 80 + row * 35, 18, 26), 9, 9);
      break;
    case Landmark::Parthenon:
      p.setBrush(pl.ground.darker(120));
      p.drawPath(Polygon({{0, 190}, {60, 150}, {340, 150}, {400, 190}}));
      p.setBrush(a);
      // Built from the top down: the gable to y 80, the beam to 90, the columns, and the step they
      // stand on at 142.
      p.drawPath(Polygon({{90, 80}, {200, 50}, {310, 80}}));
      p.drawRect(QRectF(90, 80, 220, 10));
      for (int i = 0; i < 8; ++i) p.drawRect(QRectF(95 + i * 29, 92, 14, 50));
      p.drawRect(QRectF(85, 142, 230, 10));
      break;
    case Landmark::Gondola:
      p.setBrush(QColor(220, 170, 120));
      // The houses leave the middle from x 90 to 310 open for the canal and the boat.
      p.drawRect(QRectF(0, 40, 90, 130));
      p.drawRect(QRectF(310, 30, 90, 140));
      p.setBrush(QColor(200, 120, 90));
      p.drawRect(QRectF(20, 70, 20, 30));
      p.drawRect(QRectF(340, 60, 20, 30));
      p.setBrush(a);
      p.drawPath(Polygon({{110, 178}, {300, 178}, {330, 160}, {290, 186}, {120, 186}, {90, 165}}));
      p.setPen(QPen(a, 3));
      // The pole is a line and needs the pen, which goes off again before the figure is filled.
      p.drawLine(QPointF(250, 150), QPointF(290, 200));
      p.setPen(Qt::NoPen);
      p.setBrush(QColor(240, 240, 240));
      p.drawRect(QRectF(240, 150, 12, 26));
      p.setBrush(QColor(220, 40, 40));
      // The red stripe lies over the white shirt, so it has to be drawn after it.
      p.drawRect(QRectF(240, 156, 12, 4));
      break;
    case Landmark::Eiffel:
      p.setBrush(QColor(255, 250, 220));
      p.drawEllipse(QPointF(320, 45), 18, 18);
      p.setBrush(a);
      // The point at (200, 140) lies between the feet and forms the arch. The sides narrow quickly
      // up to y 100 and then slowly, which gives the curve of the tower.
      p.drawPath(Polygon({{140, 190},
                          {190, 100},
                          {196, 40},
                          {200, 10},
                          {204, 40},
                          {210, 100},
                          {260, 190},
                          {240, 190},
                          {200, 140},
                          {160, 190}}));
      p.drawRect(QRectF(170, 120, 60, 6));
      p.drawRect(QRectF(185, 80, 30, 4));
      break;
    case Landmark::Windmill:
      for (int i = 0; i < 7; ++i) {
        p.setBrush(std::array<QColor, 4>{QColor(230, 60, 80), QColor(250, 200, 40), QColor(240, 130, 40),
                                         QColor(200, 80, 200)}[i % 4]);
        // The beds are 60 apart and 50 wide, so the ground shows as paths between them. The
        // seventh is cut off at the right edge.
        p.drawRect(QRectF(i * 60, 170, 50, 20));
      }
      p.setBrush(QColor(130, 90, 60));
      p.drawPath(Polygon({{170, 170}, {180, 80}, {220, 80}, {230, 170}}));
      p.drawPath(Polygon({{175, 82}, {200, 60}, {225, 82}}));
      p.setPen(QPen(QColor(240, 240, 240), 8));
      // The two lines cross at (200, 90), on the mill just below its cap. A wide pen makes them
      // look like sails.
      p.drawLine(QPointF(140, 40), QPointF(260, 140));
      p.drawLine(QPointF(260, 40), QPointF(140, 140));
      p.setPen(Qt::NoPen);
      break;
    case Landmark::BigBen:
      p.setBrush(a);
      p.drawRect(QRectF(175, 50, 50, 135));
      p.drawPath(Polygon({{172, 50}, {200, 5}, {228, 50}}));
      p.setBrush(QColor(250, 245, 220));
      p.drawEllipse(QPointF(200, 75), 16, 16);
      p.setPen(QPen(Qt::black, 2));
      // The longer hand points straight up and the shorter one to the right, so the clock reads
      // three.
      p.drawLine(QPointF(200, 75), QPointF(200, 64));
      p.drawLine(QPointF(200, 75), QPointF(208, 75));
      p.setPen(Qt::NoPen);
      p.setBrush(QColor(200, 40, 40));  // a red bus
      p.drawRoundedRect(QRectF(250, 140, 100, 40), 6, 6);
      p.setBrush(QColor(200, 230, 250));
      for (int i = 0; i < 5; ++i) p.drawRect(QRectF(256 + i * 18, 146, 12, 10));
      break;
    case Landmark::Fjord:
      p.setBrush(QColor(70, 110, 90));
      // The edge of this cliff follows y = 40 + x, so the white stream drawn below starts exactly
      // on it at (40, 80) and falls over the rock.
      p.drawPath(Polygon({{0, 190}, {0, 40}, {150, 190}}));
      p.drawPath(Polygon({{400, 190}, {400, 30}, {230, 190}}));
      p.setPen(QPen(QColor(240, 250, 255), 4));
      p.drawLine(QPointF(40, 80), QPointF(60, 150));
      p.setPen(Qt::NoPen);
      p.setBrush(QColor(240, 240, 240));
      // The ship lies in the gap between the cliffs and is drawn over them, as it is a little
      // wider than the water at that height.
      p.drawPath(Polygon({{160, 170}, {240, 170}, {230, 182}, {170, 182}}));
      p.drawRect(QRectF(180, 158, 40, 12));
      break;
    case Landmark::Aurora: {
      for (int band = 0; band < 3; ++band) {
        QPainterPath path;
        path.moveTo(0, 40 + band * 20);
        for (int x = 0; x <= 400; x += 40)
          path.quadTo(x + 20, 20 + band * 20 + (x / 40 % 2) * 40, x + 40, 40 + band * 20);
        // The bands fade from an alpha of 140 to 110 and 80, the lower ones being fainter.
        p.setPen(QPen(QColor(a.red(), a.green(), a.blue(), 140 - band * 30), 14));
        // Without this the open path would be filled as an area and not just drawn as a line.
        p.setBrush(Qt::NoBrush);
        p.drawPath(path);
      }
      p.setPen(Qt::NoPen);
      p.setBrush(QColor(250, 250, 255));
      // The remainders scatter twenty stars in a fixed pattern, so the picture comes out the same
      // each time. Star 6, for instance, lies at (38, 67).
      for (int i = 0; i < 20; ++i) p.drawEllipse(QPointF((i * 73) % 400, (i * 37) % 80 + 5), 1.5, 1.5);
      p.setBrush(QColor(60, 60, 70));
      p.drawRect(QRectF(180, 110, 40, 75));
      p.drawPath(Polygon({{170, 112}, {200, 40}, {230, 112}}));
      break;
    }
    case Landmark::Liberty:
      p.setBrush(QColor(90, 100, 120));
      // The buildings are 90, 110 or 130 high and start higher by the same amount, so all of them
      // end at y 180.
      for (int i = 0; i < 7; ++i) p.drawRect(QRectF(240 + i * 22, 90 - (i % 3) * 20, 18, 90 + (i % 3) * 20));
      p.setBrush(a);
      p.drawRect(QRectF(90, 150, 60, 35));
      p.drawRoundedRect(QRectF(105, 70, 30, 80), 10, 10);
      p.drawEllipse(QPointF(120, 62), 10, 11);
      // The raised arm comes before the flame, which gets its own colour, and the accent has to be
      // set again for the crown.
      p.drawRect(QRectF(128, 25, 7, 40));
      p.setBrush(QColor(250, 200, 60));
      p.drawEllipse(QPointF(131, 20), 7, 9);
      p.setBrush(a);
      p.drawPath(Polygon({{110, 54}, {120, 44}, {130, 54}}));
      break;
    case Landmark::OldCar:
      for (int i = 0; i < 5; ++i) {
        // The array is indexed without a remainder, so the number of colours must not fall below
        // the number of houses in the loop.
        p.setBrush(std::array<QColor, 5>{QColor(250, 180, 180), QColor(180, 230, 250), QColor(250, 240, 160),
                                         QColor(190, 240, 190), QColor(240, 200, 250)}[i]);
        // Fronts 78 wide every 80 leave a narrow strip between neighbours.
        p.drawRect(QRectF(i * 80, 60, 78, 100));
        p.setBrush(QColor(255, 255, 255));
        p.drawRect(QRectF(i * 80 + 20, 80, 16, 26));
        p.drawRect(QRectF(i * 80 + 46, 80, 16, 26));
      }
      p.setBrush(a);
      p.drawRoundedRect(QRectF(120, 150, 170, 30), 12, 12);
      // The cabin overlaps the body by 6 and has the same colour, so both read as one car. The
      // wheels come last, in front of it.
      p.drawRoundedRect(QRectF(160, 132, 90, 24), 10, 10);
      p.setBrush(QColor(40, 40, 40));
      p.drawEllipse(QPointF(155, 182), 12, 12);
      p.drawEllipse(QPointF(255, 182), 12, 12);
      break;
    case Landmark::StepPyramid:
      for (int i = 0; i < 6; ++i) {
        p.setBrush(i % 2 ? a : a.darker(110));
        // Each step is 36 narrower and starts 18 further right, so all stay centred on x 200. The
        // lowest is 220 wide at y 160, and the sixth is 40 wide at y 60.
        p.drawRect(QRectF(90 + i * 18, 180 - (i + 1) * 20, 220 - i * 36, 20));
      }
      p.setBrush(a.darker(140));
      // The stairway runs over the full height of the steps, so it must follow the loop.
      p.drawRect(QRectF(188, 60, 24, 120));
      p.drawRect(QRectF(182, 40, 36, 22));
      break;
    case Landmark::Jungle:
      p.setBrush(QColor(140, 110, 60));
      p.drawRect(QRectF(0, 150, 400, 40));
      // The trees are 48 apart and their crowns at least 66 wide, so they close into one canopy.
      // Three heights and two greens keep it from looking flat.
      for (int i = 0; i < 9; ++i) Tree(p, 10 + i * 48, 155, 110 + (i % 3) * 20, i % 2 ? a : a.lighter(140));
      p.setBrush(QColor(240, 60, 40));  // a parrot
      // The bird is drawn after the trees, otherwise the crowns would hide it.
      p.drawEllipse(QRectF(300, 70, 16, 24));
      p.setBrush(QColor(40, 120, 230));
      p.drawPath(Polygon({{304, 90}, {296, 110}, {312, 92}}));
      break;
    case Landmark::Sugarloaf:
      p.setBrush(a);
      // Both hills are ellipses that reach below the picture, so only their round tops show above
      // the bottom edge.
      p.drawEllipse(QRectF(220, 60, 110, 190));
      p.drawEllipse(QRectF(30, 80, 140, 160));
      p.setBrush(QColor(250, 250, 250));
      // The figure stands on the middle of the left hill, x 100, and reaches 5 below its top so
      // that no gap appears.
      p.drawRect(QRectF(97, 40, 6, 45));
      p.drawRect(QRectF(80, 50, 40, 6));
      p.setPen(QPen(QColor(60, 60, 60), 1));
      p.drawLine(QPointF(170, 110), QPointF(262, 64));
      break;
    case Landmark::Glacier:
      Mountain(p, 300, 200, 150, 120, QColor(60, 70, 90), true);
      // This peak takes the brush that Mountain leaves behind, which is its snow colour.
      p.drawPath(Polygon({{250, 150}, {270, 40}, {290, 150}}));
      p.setBrush(a);
      p.drawPath(Polygon({{0, 190}, {0, 120}, {60, 100}, {140, 115}, {200, 105}, {220, 190}}));
      p.setBrush(a.lighter(120));
      // Narrow lighter strips over the ice front, every second one 10 higher, suggest cracks in
      // it.
      for (int i = 0; i < 5; ++i) p.drawRect(QRectF(10 + i * 40, 120 - (i % 2) * 10, 6, 70));
      break;
    case Landmark::SaltMirror: {
      // The water shows the sky upside down: the colour of the horizon at y 120 and that of the
      // zenith at the bottom. The rectangle covers the ground PlacePicture has already filled.
      QLinearGradient g(QPointF(0, 120), QPointF(0, 225));
      g.setColorAt(0, pl.skyBottom);
      g.setColorAt(1, pl.skyTop);
      p.setBrush(g);
      p.drawRect(QRectF(0, 120, 400, 105));
      p.setBrush(QColor(250, 250, 255));
      for (int i = 0; i < 3; ++i) {
        p.drawEllipse(QPointF(80 + i * 120, 50), 30, 12);
        // The reflection mirrors the cloud at the horizon, y 120: a height of 50 becomes 2 * 120 -
        // 50 = 190. A change to one of the two lines needs the other changed too.
        p.drawEllipse(QPointF(80 + i * 120, 190), 30, 12);
      }
      p.setBrush(QColor(230, 80, 60));
      p.drawEllipse(QPointF(200, 100), 6, 6);
      p.drawRect(QRectF(196, 106, 8, 14));
      p.setBrush(QColor(230, 80, 60, 120));
      // The reflection of the figure begins where its body ends, at the horizon, in the same red
      // but translucent.
      p.drawRect(QRectF(196, 120, 8, 14));
      break;
    }
    case Landmark::Ruins:
      Mountain(p, 280, 220, 185, 160, QColor(60, 120, 70), false);
      p.setBrush(a);
      for (int row = 0; row < 3; ++row)
        for (int i = 0; i < 4 - row; ++i) p.drawRect(QRectF(40 + i * 40 + row * 20, 160 - row * 22, 34, 18));
      p.setBrush(QColor(240, 240, 230));
      p.drawEllipse(QPointF(330, 150), 14, 9);
      p.drawRect(QRectF(323, 158, 4, 10));
      p.drawRect(QRectF(335, 158, 4, 10));
      break;
    case Landmark::Tortoise:
      p.setBrush(QColor(80, 90, 70));
      // The island comes first so that the animal in front covers part of it.
      p.drawEllipse(QRectF(230, 120, 180, 100));
      p.setBrush(a);
      p.drawEllipse(QRectF(90, 120, 130, 70));
      p.drawEllipse(QRectF(200, 135, 40, 26));
      p.setBrush(a.darker(140));
      // The legs overlap the lower edge of the shell and are darker, so they stay visible against
      // it.
      for (int x : {100, 130, 170, 200}) p.drawRect(QRectF(x, 178, 12, 16));
      p.setBrush(a.lighter(130));
      p.drawEllipse(QRectF(120, 130, 30, 20));
      p.drawEllipse(QRectF(160, 130, 30, 20));
      break;
    case Landmark::Moai:
      for (int i = 0; i < 4; ++i) {
        const double x = 70 + i * 85;
        p.setBrush(a);
        // Every second statue stands 8 lower. All the parts below add the same offset, which keeps
        // the face and the hat in place on the head.
        p.drawRoundedRect(QRectF(x - 20, 70 + (i % 2) * 8, 40, 110), 8, 8);
        p.setBrush(a.darker(140));
        p.drawRect(QRectF(x - 14, 95 + (i % 2) * 8, 28, 6));
        p.drawRect(QRectF(x - 4, 100 + (i % 2) * 8, 8, 24));
        p.setBrush(QColor(170, 80, 50));
        // The hat covers the top 2 of the head, so the two parts touch without a gap.
        p.drawRect(QRectF(x - 16, 62 + (i % 2) * 8, 32, 10));
      }
      break;
    case Landmark::Canyon:
      p.setBrush(a);
      p.drawPath(Polygon({{0, 70}, {120, 70}, {150, 190}, {0, 190}}));
      p.drawPath(Polygon({{400, 60}, {270, 60}, {240, 190}, {400, 190}}));
      p.setBrush(a.lighter(130));
      for (int y = 90; y < 190; y += 25) {
        // The wall's edge moves 30 to the right over 120 in height, a quarter for each step down.
        // The layer grows by the same quarter and so stands out by 8 at any height.
        p.drawRect(QRectF(0, y, 128 + (y - 70) / 4.0, 6));
        p.drawRect(QRectF(262 - (y - 60) / 4.0, y, 140, 6));
      }
      p.setBrush(QColor(70, 140, 200));
      // The river fills the floor between the feet of the two walls, x 150 to 240.
      p.drawRect(QRectF(150, 180, 90, 10));
      break;
    case Landmark::Bridge: {
      p.setBrush(QColor(230, 235, 240, 200));
      // The strip of mist is drawn first, so the towers and the roadway stand in front of it.
      p.drawRect(QRectF(0, 120, 400, 30));
      p.setBrush(a);
      for (int x : {110, 290}) {
        p.drawRect(QRectF(x - 8, 40, 16, 150));
        p.drawRect(QRectF(x - 12, 70, 24, 6));
      }
      p.drawRect(QRectF(0, 130, 400, 8));
      p.setPen(QPen(a, 3));
      // The cable is an open curve. With a brush set, the area under it would be filled.
      p.setBrush(Qt::NoBrush);
      QPainterPath cable;
      cable.moveTo(0, 80);
      cable.quadTo(55, 130, 110, 42);
      // The cable passes near the tower tops at y 42, and the control point at 140 pulls the
      // middle of the span down to 91, still above the roadway at 130.
      cable.quadTo(200, 140, 290, 42);
      cable.quadTo(345, 130, 400, 80);
      p.drawPath(cable);
      p.setPen(Qt::NoPen);
      break;
    }
    case Landmark::Volcano:
      p.setBrush(a);
      p.drawPath(Polygon({{40, 180}, {170, 70}, {230, 70}, {360, 180}}));
      p.setBrush(QColor(250, 90, 30));
      // The lava starts at the crater rim, and its points of different length run down the slope
      // as separate tongues.
      p.drawPath(Polygon({{175, 72}, {190, 110}, {200, 80}, {212, 120}, {225, 72}}));
      p.setBrush(QColor(200, 200, 210, 200));
      p.drawEllipse(QPointF(200, 50), 30, 16);
      p.drawEllipse(QPointF(230, 30), 24, 12);
      // Palm changes both pen and brush, which does no harm here as it is the last thing drawn.
      Palm(p, 360, 190, 80, QColor(40, 140, 60));
      break;
    case Landmark::Geyser:
      p.setBrush(QColor(120, 200, 210));
      p.drawEllipse(QRectF(120, 170, 160, 26));
      p.setBrush(a);
      p.drawPath(Polygon({{185, 175}, {175, 60}, {200, 20}, {225, 60}, {215, 175}}));
      p.drawEllipse(QPointF(180, 40), 25, 18);
      p.drawEllipse(QPointF(222, 34), 22, 16);
      // The first three trees stand at x 20, 40 and 60. The last two get 270 added and stand at
      // 350 and 370, so the column of water in the middle stays free.
      for (int i = 0; i < 5; ++i) Tree(p, 20 + i * 20 + (i > 2 ? 270 : 0), 185, 60, QColor(50, 110, 60));
      break;
    case Landmark::Opera:
      p.setBrush(QColor(40, 110, 170));
      p.drawRect(QRectF(0, 160, 400, 30));
      p.setBrush(a);
      p.drawRect(QRectF(90, 150, 230, 16));
      for (int i = 0; i < 4; ++i) {
        // The shells get lower from 90 to 54. They are 60 wide but 50 apart, so each overlaps the
        // one before, and the last ends at x 320 together with the platform.
        const double x = 110 + i * 50, h = 90 - i * 12;
        p.drawPath(Polygon({{x, 150}, {x + 10, 150 - h}, {x + 60, 150}}));
      }
      p.setBrush(QColor(90, 90, 100));  // the harbour bridge
      p.drawRect(QRectF(330, 120, 70, 6));
      break;
    case Landmark::BigRock:
      p.setBrush(a);
      p.drawRoundedRect(QRectF(70, 95, 260, 90), 40, 60);
      p.setBrush(a.darker(120));
      // Six darker furrows, from x 100 to 300, keep inside the rounded ends of the rock.
      for (int x = 100; x < 320; x += 40) p.drawRect(QRectF(x, 110, 6, 70));
      p.setBrush(QColor(90, 120, 60));
      for (int i = 0; i < 6; ++i) p.drawEllipse(QPointF(20 + i * 72, 186), 14, 7);
      break;
  }
  (void)dark;
}

}  // namespace

// Paints from back to front: sky, clouds, ground, landmark, name. place indexes kPlaces and is
// also passed to ReadMapPlaceLines, so table and map must keep the same order. A number outside 0
// to 61 gives a null image.
QImage PlacePicture(int place) {
  if (place < 0 || place >= 62) return QImage();
  const Place& pl = kPlaces[place];
  QImage img(400, 225, QImage::Format_RGB32);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  // The blend ends at y 190, slightly below the upper edge of the ground, so no seam can show
  // between them.
  QLinearGradient sky(QPointF(0, 0), QPointF(0, 190));
  sky.setColorAt(0, pl.skyTop);
  sky.setColorAt(1, pl.skyBottom);
  // A new QImage has undefined pixels; filling the whole area here gives each one a colour before
  // anything else is drawn.
  p.fillRect(img.rect(), sky);
  // Two soft clouds, placed by the place so that neighbours differ.
  p.setPen(Qt::NoPen);
  // Over a dark sky the clouds are almost invisible. The top colour {40, 50, 110} has a lightness
  // of 75 and gets an alpha of 30, while {90, 160, 240} has 165 and gets 150.
  p.setBrush(QColor(255, 255, 255, pl.skyTop.lightness() > 90 ? 150 : 30));
  // Places 0, 1, 2 and 3 give 40, 137, 234 and 331. The result stays between 40 and 339, so the
  // first cloud is never cut off at the sides.
  const int cx = 40 + (place * 97) % 300;
  p.drawEllipse(QPointF(cx, 28), 34, 11);
  // The second cloud follows the first at a distance of 170 and wraps around at the right: cx = 40
  // gives 220, and cx = 331 gives 131.
  p.drawEllipse(QPointF((cx + 170) % 380 + 10, 44), 26, 9);
  p.setBrush(pl.ground);
  p.drawRect(QRectF(0, 185, 400, 40));
  DrawLandmark(p, pl, place);
  // The name of the place on a ribbon.
  static const std::vector<std::string> lines = BuiltinMapLines();
  // A temporary map, filled for this one place just to get its title.
  MapData map;
  ReadMapPlaceLines(map, lines, place);
  const QString title = QString::fromStdString(map.title);
  QFont f;
  f.setPixelSize(18);
  f.setBold(true);
  p.setFont(f);
  // Measured with the font set just above, so setFont has to come first. The extra 24 leaves 12 on
  // each side, the size of the rounded corners.
  const int w = p.fontMetrics().horizontalAdvance(title) + 24;
  p.setBrush(QColor(255, 255, 255, 210));
  // The ribbon is tied to the right edge with a margin of 8 and grows to the left: a width of 124
  // runs from x 268 to 392.
  p.drawRoundedRect(QRectF(400 - w - 8, 194, w, 26), 12, 12);
  p.setPen(QColor(40, 40, 90));
  p.drawText(QRect(400 - w - 8, 194, w, 26), Qt::AlignCenter, title);
  return img;
}

// Draws one 70 by 70 cell on white. A number without a case leaves the cell blank.
QImage PlaceCharacterCell(int n) {
  QImage img(70, 70, QImage::Format_RGB32);
  img.fill(Qt::white);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(60, 50, 40), 1.2));
  // Draws a head with two eyes and a smile, all placed from the centre and sized by r except for
  // the eyes. It leaves no brush set, so a shape drawn right after it is outline only.
  auto face = [&](double x, double y, double r, const QColor& skin) {
    p.setBrush(skin);
    p.drawEllipse(QPointF(x, y), r, r);
    p.setBrush(QColor(30, 30, 30));
    p.drawEllipse(QPointF(x - r / 3, y - 1), 1.8, 2.2);
    p.drawEllipse(QPointF(x + r / 3, y - 1), 1.8, 2.2);
    p.setBrush(Qt::NoBrush);
    // Qt counts arcs in sixteenths of a degree, counter-clockwise from the right. From 200 over
    // 140 degrees is the lower part of the circle, which makes the smile.
    p.drawArc(QRectF(x - r / 3, y + 1, r * 2 / 3, r / 2), 200 * 16, 140 * 16);
  };
  const QColor skin(255, 222, 190), brown(200, 150, 100);
  switch (n) {
    case 0: {  // the dig-chance ticket
      p.setBrush(QColor(255, 210, 60));
      p.drawRoundedRect(QRectF(4, 18, 62, 34), 4, 4);
      p.setBrush(QColor(230, 80, 60));
      // The two circles sit on the left and right edges like the punched notches of a ticket.
      p.drawEllipse(QPointF(4, 35), 5, 5);
      p.drawEllipse(QPointF(66, 35), 5, 5);
      QFont f;
      f.setPixelSize(10);
      f.setBold(true);
      p.setFont(f);
      p.setPen(QColor(150, 40, 20));
      p.drawText(QRectF(4, 18, 62, 34), Qt::AlignCenter, QStringLiteral("発掘\nチャンス"));
      break;
    }
    case 1:  // bonus coins
      for (int i = 0; i < 4; ++i) {
        p.setBrush(QColor(255, 200, 40));
        // The coins alternate between two columns and rise by 8 each, so a later coin lies on top
        // of the earlier ones.
        p.drawEllipse(QRectF(10 + (i % 2) * 22, 40 - i * 8, 28, 14));
      }
      p.setPen(QColor(150, 90, 0));
      p.drawText(QRectF(0, 50, 70, 20), Qt::AlignCenter, QStringLiteral("BONUS"));
      break;
    case 2:  // a grandfather with a white beard
      p.setBrush(QColor(120, 80, 160));
      p.drawRoundedRect(QRectF(18, 38, 34, 30), 8, 8);
      face(35, 26, 14, skin);
      p.setBrush(Qt::white);
      // The chord from 180 over 180 degrees is the lower half of the ellipse. It begins at y 37,
      // below the smile, so the mouth stays visible.
      p.drawChord(QRectF(23, 24, 24, 26), 180 * 16, 180 * 16);
      p.setPen(QPen(QColor(120, 80, 40), 3));
      p.drawLine(QPointF(58, 20), QPointF(58, 68));
      break;
    case 3:  // a girl with a flower in her hair
      p.setBrush(QColor(240, 100, 150));
      p.drawPath(Polygon({{20, 68}, {35, 38}, {50, 68}}));
      p.setBrush(QColor(90, 50, 30));
      // The hair is a larger circle behind the head. The face is smaller and 3 lower, which leaves
      // most of the hair above it.
      p.drawEllipse(QPointF(35, 24), 16, 16);
      face(35, 27, 12, skin);
      p.setBrush(QColor(250, 230, 40));
      p.drawEllipse(QPointF(47, 14), 5, 5);
      break;
    case 4:  // a fisherman with a straw hat
      p.setBrush(QColor(60, 130, 200));
      p.drawRoundedRect(QRectF(18, 40, 34, 28), 6, 6);
      face(35, 29, 12, brown);
      p.setBrush(QColor(230, 200, 110));
      // The hat comes after the face so that its brim covers the forehead.
      p.drawPath(Polygon({{15, 22}, {35, 6}, {55, 22}}));
      p.setBrush(QColor(170, 200, 230));
      p.drawEllipse(QRectF(52, 44, 16, 8));
      break;
    case 5:  // a chef in a tall hat
      p.setBrush(Qt::white);
      p.drawRoundedRect(QRectF(18, 40, 34, 28), 6, 6);
      face(35, 30, 12, skin);
      p.drawEllipse(QRectF(22, 4, 26, 16));
      p.drawRect(QRectF(25, 14, 20, 6));
      p.setBrush(QColor(230, 60, 60));
      p.drawRect(QRectF(30, 42, 10, 6));
      break;
    case 6:  // a little wizard
      p.setBrush(QColor(40, 60, 150));
      p.drawPath(Polygon({{16, 68}, {35, 36}, {54, 68}}));
      face(35, 32, 12, skin);
      p.drawPath(Polygon({{20, 24}, {40, 0}, {50, 24}}));
      p.setBrush(QColor(250, 230, 60));
      p.drawEllipse(QPointF(38, 14), 3, 3);
      break;
    case 7:  // a cat of the town
      p.setBrush(QColor(240, 170, 80));
      p.drawEllipse(QRectF(16, 38, 38, 30));
      p.drawEllipse(QPointF(35, 30), 15, 13);
      // The ears are drawn over the head in the same fur colour and overlap it, so they look
      // attached.
      p.drawPath(Polygon({{22, 22}, {24, 8}, {32, 19}}));
      p.drawPath(Polygon({{48, 22}, {46, 8}, {38, 19}}));
      p.setBrush(QColor(30, 30, 30));
      p.drawEllipse(QPointF(30, 29), 2, 3);
      p.drawEllipse(QPointF(40, 29), 2, 3);
      p.drawLine(QPointF(20, 34), QPointF(28, 34));
      p.drawLine(QPointF(42, 34), QPointF(50, 34));
      break;
    case 8:  // vu, the snowman mascot (snow a shade off white, which is transparent)
      p.setPen(QPen(QColor(120, 140, 170), 1.5));
      p.setBrush(QColor(248, 251, 255));
      p.drawEllipse(QRectF(15, 34, 40, 34));
      p.drawEllipse(QRectF(21, 10, 28, 26));
      p.setBrush(QColor(220, 40, 50));
      // From 0 over 180 degrees gives the upper half of the ellipse, a cap with a straight edge at
      // y 15.
      p.drawChord(QRectF(20, 4, 30, 22), 0, 180 * 16);
      p.setBrush(QColor(30, 30, 30));
      p.drawEllipse(QPointF(30, 21), 2, 2);
      p.drawEllipse(QPointF(40, 21), 2, 2);
      p.setBrush(QColor(255, 140, 20));
      p.drawPath(Polygon({{35, 24}, {35, 28}, {43, 26}}));
      break;
    case 9: {  // a radar
      // Takes only the top left 66 by 44 of the body sheet and 32 by 30 of the head sheet, one
      // picture of each.
      const QImage body = RadarBodySheet().copy(0, 0, 66, 44);
      const QImage head = RadarHeadSheet().copy(0, 0, 32, 30);
      p.drawImage(2, 26, body);
      // Both parts are centred on x 35. The head reaches 4 into the body and is drawn last, so it
      // sits in front.
      p.drawImage(19, 0, head);
      break;
    }
    case 10:  // the treasure chest
      // The target rectangle scales the picture to 70 by 56, whatever its own size.
      p.drawImage(QRectF(0, 8, 70, 56), TreasurePicture("BMP_T01"));
      break;
    case 11:  // a recipe book
      p.setBrush(QColor(200, 60, 60));
      p.drawRoundedRect(QRectF(12, 10, 46, 54), 4, 4);
      p.setBrush(QColor(250, 245, 230));
      // The page leaves a rim of the cover visible all round, so it must come after the cover.
      p.drawRect(QRectF(16, 14, 38, 46));
      p.setBrush(QColor(250, 200, 60));
      p.drawEllipse(QPointF(35, 32), 10, 8);
      p.setPen(QColor(120, 60, 30));
      p.drawText(QRectF(14, 42, 42, 16), Qt::AlignCenter, QStringLiteral("レシピ"));
      break;
    default:
      break;
  }
  return img;
}

// Twelve cells of 70 make the width of 840. Cell n starts at x 70 * n, so a new character needs
// both the loop and the width enlarged.
QImage PlaceCharacterSheet() {
  QImage sheet(840, 70, QImage::Format_RGB32);
  sheet.fill(Qt::white);
  QPainter p(&sheet);
  for (int n = 0; n < 12; ++n) p.drawImage(70 * n, 0, PlaceCharacterCell(n));
  return sheet;
}

// Paints the finish from back to front: sky with rays, globe, ribbon, garland, chequered line,
// grass and the word on the ribbon.
QImage GoalPicture() {
  QImage img(400, 225, QImage::Format_RGB32);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  // Rays of a festive sky.
  QRadialGradient sky(QPointF(200, 90), 260);
  sky.setColorAt(0, QColor(255, 250, 200));
  sky.setColorAt(1, QColor(255, 170, 80));
  p.fillRect(img.rect(), sky);
  p.setPen(Qt::NoPen);
  for (int i = 0; i < 24; ++i) {
    // Twenty-four rays are 15 degrees apart. Each is 0.2 radians wide, about 11.5 degrees, so a
    // strip of sky stays between them.
    const double a = i * M_PI / 12;
    p.setBrush(i % 2 ? QColor(255, 220, 120, 120) : QColor(255, 255, 255, 90));
    // The length of 400 passes the farthest corner, about 241 from the centre, so the ends of the
    // rays are never seen.
    p.drawPath(Polygon({{200, 90},
                        {200 + 400 * std::cos(a - 0.1), 90 + 400 * std::sin(a - 0.1)},
                        {200 + 400 * std::cos(a + 0.1), 90 + 400 * std::sin(a + 0.1)}}));
  }
  // The globe with its lands.
  QRadialGradient sea(QPointF(185, 75), 70);
  // The light centre of the sea lies up and to the left of the globe's own centre, which makes the
  // ball look round.
  sea.setColorAt(0, QColor(120, 190, 255));
  sea.setColorAt(1, QColor(30, 90, 200));
  p.setBrush(sea);
  p.setPen(QPen(QColor(20, 60, 140), 2));
  p.drawEllipse(QPointF(200, 90), 62, 62);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(90, 180, 80));
  // The three lands lie inside the circle of radius 62, as nothing clips them to the globe.
  p.drawEllipse(QRectF(160, 50, 40, 30));
  p.drawEllipse(QRectF(205, 80, 30, 45));
  p.drawEllipse(QRectF(150, 100, 26, 20));
  // A ribbon of the finish and the flags of a garland.
  p.setBrush(QColor(220, 40, 60));
  p.drawRect(QRectF(0, 160, 400, 18));
  p.setPen(QPen(QColor(90, 60, 40), 1.5));
  p.drawLine(QPointF(0, 12), QPointF(400, 12));
  p.setPen(Qt::NoPen);
  const QColor flags[5] = {{230, 50, 50}, {250, 200, 40}, {60, 170, 80}, {60, 120, 230}, {200, 80, 200}};
  for (int i = 0; i < 16; ++i) {
    p.setBrush(flags[i % 5]);
    // Sixteen flags, 25 apart, fill the width of 400 and hang from the line at y 12. The colours
    // repeat after five.
    p.drawPath(Polygon({{5.0 + i * 25, 12}, {27.0 + i * 25, 12}, {16.0 + i * 25, 34}}));
  }
  p.setBrush(QColor(250, 250, 250));
  for (int x = 0; x < 400; x += 20) p.drawRect(QRectF(x, 178, 10, 10));
  p.setBrush(QColor(30, 30, 30));
  // The black squares start 10 further right and fill the gaps between the white ones. This single
  // row sits between the ribbon, which ends at y 178, and the grass from 188.
  for (int x = 10; x < 400; x += 20) p.drawRect(QRectF(x, 178, 10, 10));
  p.setBrush(QColor(120, 200, 90));
  p.drawRect(QRectF(0, 188, 400, 37));
  QFont f;
  f.setPixelSize(26);
  f.setBold(true);
  p.setFont(f);
  p.setPen(QColor(255, 255, 255));
  // The text box is 2 higher and 2 lower than the ribbon, so the word is centred on it.
  p.drawText(QRect(0, 158, 400, 22), Qt::AlignCenter, QStringLiteral("GOAL"));
  return img;
}

// Maps a resource name to a drawing and gives a null image for any name it does not know. Nothing
// is stored, so each call paints the picture again.
QImage CityPictureResource(const std::string& name) {
  if (name == "MAP_CHARA") return PlaceCharacterSheet();
  if (name == "MAP_GOAL") return GoalPicture();
  // Six characters mean the prefix and two more, which are read as the place: "JPG_07" gives place
  // 7, "JPG_61" the last one, and "JPG_62" falls through to the null image.
  if (name.size() == 6 && name.rfind("JPG_", 0) == 0) {
    const int n = std::atoi(name.c_str() + 4);
    if (n >= 0 && n < 62) return PlacePicture(n);
  }
  return QImage();
}

}  // namespace pm
