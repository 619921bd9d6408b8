#pragma once
// The items page's picture " アイテム談話室 " one map tick at a time: the
// item cells with the blinking frame of the chosen kind, six children
// walking along two lanes who change lanes at the crossings and now and
// then say one of the mascot's remarks in a balloon, and, while other
// players are shown arriving on the world map, the flash news band
// "世界一周・速報" naming them.
//
// TripNews keeps the children, the two lanes' talk slots, the remarks and
// the band's scroll for as long as the main window lives; the cells are
// painted by the items page (ItemsPage::PaintCells).
#include <QImage>
#include <QPainter>
#include <QRect>
#include <array>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "trip/TripRecord.h"

namespace pm {

class ItemsPage;

inline constexpr int kUpperLaneY = 141;
inline constexpr int kLowerLaneY = 271;
// The points where the children may change lanes: these x on both lanes.
inline constexpr std::array<int, 4> kCrossingX{106, 236, 371, 507};

struct ItemPageWalker {
  int X = 0, Y = 0;
  int DX = 0;     // pixels per move, signed
  int Frame = 0;  // image of the walker frames: 2i and 2i + 1 for child i
  int MaxX = 613, MinX = 7;
  QRect HitBox;   // X - 3, Y - 3 to X + 3, Y + 3 (right and bottom excluded)
  int Lane = 0;   // 0 upper, 1 lower
  int Climb = 0;  // 0 walking, 1 changing lanes, 2 arrived and still on the crossing
};

// The talk of one lane: the talking walker (-1 none), its remark pair's
// index and the balloon's tick (1-99).
struct TalkSlot {
  int walker = -1;
  int pair = 0;
  int tick = 0;
};

// The eight crossing points.
std::array<QPoint, 8> LaneCrossings();

// The children's twelve frames (two per child), drawn in code; each child
// faces right.
std::vector<QImage> ItemPageWalkerFrames();

// What one frame shows besides the children.
struct TripNewsView {
  QImage base;  // the page's background
  // Paints the cells, the points and the blinking frame for a map tick.
  std::function<void(QPainter&, int mapTick)> paintCells;
  const MarkerWalk* arrival = nullptr;  // the other players' arrival walk
  std::string fontName;
  int visibleLeft = 0;  // the band's message is centred right of this (the ranking stands left of it)
  std::vector<QRect> keepClear;  // what the children's balloons leave uncovered (the counts)
};

class TripNews {
 public:
  // The children as the main window's creation sets them.
  explicit TripNews(std::function<int(int)> random = {});

  // One frame of the picture for map tick `mapTick`.
  QImage ShowTripNews(const TripNewsView& view, int mapTick);
  // Where the balloon of walker `walker` with the remark pair `pair` is
  // drawn on a picture of that size: above the child, moved up or down as
  // little as it takes to cover nothing of `keepClear`; an empty rectangle
  // when no place near the child is clear (the balloon waits).
  QRect TalkBalloonRect(const ItemPageWalker& walker, int pair, QSize picture, int visibleLeft,
                        const std::vector<QRect>& keepClear) const;
  // A rebuilt remark list; RemarkNext and the pairs of running talks that
  // fall beyond a shorter list start again at its beginning.
  void SetMascotRemarks(std::vector<std::string> remarks);
  // The band's message for the arrival walk.
  static std::string FlashNewsText(const MarkerWalk& walk);

  std::array<ItemPageWalker, 6> Walkers;
  std::array<TalkSlot, 2> Talk;
  std::vector<std::string> MascotRemarks;
  int RemarkNext = 0;
  int TripNewsScroll = 0;
  std::function<int(int)> random;
  // The walker frames, made at the first use (the first frame of the page
  // comes after the window's first paint).
  const std::vector<QImage>& WalkerFrames();

 private:
  // The flash news band, drawn again only when what it shows changes: its
  // rows with the message, and the title's rows drawn once over one
  // repeat more than the width, from which each frame takes the rows at
  // its scroll.
  struct NewsBand {
    bool made = false;
    bool usable = false;  // false: each frame draws the band itself
    std::string message, fontName;
    int visibleLeft = 0;
    QSize size;
    QImage::Format format = QImage::Format_Invalid;
    int dpmX = 0, dpmY = 0;
    int period = 1;
    int top = 0, split = 0, bottom = 0;  // the title's rows [top, split), the message's [split, bottom)
    QImage title;                        // the band and the title from x = 0, one period wider
    QImage rest;                         // the band and the message
  };
  void DrawNewsBand(QImage& work, const TripNewsView& view, int scroll);
  std::optional<int> TalkBalloonY(const ItemPageWalker& walker, int pair, QSize picture, int visibleLeft,
                                  const std::vector<QRect>& keepClear) const;
  void MakeNewsBand(const QImage& work, const TripNewsView& view, const std::string& message);
  NewsBand band_;
  int Draw(int n);
  void MoveWalker(int i, int mapTick);
  bool arrivalWasActive_ = false;
  std::vector<QImage> imlAnime_;            // the walker frames, once made
  std::map<qint64, QImage> mirroredAnime_;  // frames of imlAnime_ facing left, by the frame's key
};

// What the items page's frame needs of the rest of the window.
struct ItemsPageNewsFacts {
  bool restTimeFeatureOn = true;  // roulette, treasure hunt or bonus games on
  const MarkerWalk* arrival = nullptr;
  QColor recordsColour = Qt::white;  // reKojinKiroku's colour
  std::string fontName;
};

// ShowTripNews on the items page: the ranking redrawn at tick 20, the
// ranking memo yellow while other players arrive, and the frame shown in
// imFruitBack (the blinking frame's counter advanced).
void ShowTripNews(ItemsPage& page, TripNews& news, int mapTick, const ItemsPageNewsFacts& facts);

}  // namespace pm
