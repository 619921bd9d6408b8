#include <gtest/gtest.h>

#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QWidget>

#include "rewards/ItemRanking.h"
#include "rewards/panel/ItemsPage.h"
#include "trip/DigView.h"
#include "trip/TripNews.h"

namespace pm {
namespace {

// A draw source that always answers the same value.
struct Draws {
  int value = 1;
  std::function<int(int)> Source() {
    return [this](int n) { return std::min(value, n - 1); };
  }
};

QImage Base() {
  QImage base(646, 344, QImage::Format_ARGB32_Premultiplied);
  base.fill(Qt::white);
  return base;
}

// Places every child on the upper lane away from the crossings.
void AllOnUpperLane(TripNews& news) {
  static constexpr int kX[6] = {20, 50, 80, 150, 180, 300};
  for (int i = 0; i < 6; ++i) {
    ItemPageWalker& w = news.Walkers[static_cast<std::size_t>(i)];
    w.X = kX[i];
    w.Y = kUpperLaneY;
    w.Lane = 0;
    w.DX = 1;
    w.Climb = 0;
    w.HitBox = QRect(QPoint(w.X - 3, w.Y - 3), QPoint(w.X + 3, w.Y + 3));
  }
}

int CountColour(const QImage& image, QRgb colour) {
  int n = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if ((image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF)) ++n;
  return n;
}

TEST(TripNews, TheChildrenStartAsTheWindowSetsThem) {
  Draws d{2};
  TripNews news(d.Source());
  const int x[6] = {7, 106, 236, 371, 507, 613};
  for (int i = 0; i < 6; ++i) {
    const ItemPageWalker& w = news.Walkers[static_cast<std::size_t>(i)];
    EXPECT_EQ(w.X, x[i]);
    EXPECT_EQ(w.Lane, i % 2);
    EXPECT_EQ(w.Y, i % 2 == 0 ? kUpperLaneY : kLowerLaneY);
    EXPECT_EQ(w.DX, i <= 2 ? 6 : -6);
    EXPECT_EQ(w.Frame, 2 * i + 1);
  }
}

// The walker frames are made at the page's first frame, not with the news
// (the window makes the news at its start): that frame draws every child
// whole, as the frames show them.
TEST(TripNews, TheFirstFrameDrawsTheChildrenFromFramesMadeThen) {
  Draws d{2};
  TripNews news(d.Source());
  TripNewsView view;
  const QImage frame = news.ShowTripNews(view, 1);  // an odd tick: nobody moves
  const std::vector<QImage>& frames = news.WalkerFrames();
  ASSERT_EQ(frames.size(), 12u);
  EXPECT_EQ(frames[0], ItemPageWalkerFrames()[0]);
  for (int i = 0; i < 6; ++i) {
    const ItemPageWalker& w = news.Walkers[static_cast<std::size_t>(i)];
    QImage shown = frames[static_cast<std::size_t>(w.Frame)];
    if (w.DX < 0) shown = shown.mirrored(true, false);
    // Every opaque dot of the child's frame is on the page.
    int opaque = 0, matching = 0;
    for (int y = 0; y < shown.height(); ++y)
      for (int x = 0; x < shown.width(); ++x) {
        if (qAlpha(shown.pixel(x, y)) != 255) continue;
        ++opaque;
        if ((frame.pixel(w.X + x, w.Y + y) & 0xFFFFFF) == (shown.pixel(x, y) & 0xFFFFFF)) ++matching;
      }
    EXPECT_GT(opaque, 100) << i;
    EXPECT_EQ(matching, opaque) << i;
  }
}

TEST(TripNews, AWalkerTurnsAtTheEndAndChangesLanesAtACrossing) {
  Draws d{1};
  TripNews news(d.Source());
  TripNewsView view;
  view.base = Base();
  ItemPageWalker& w = news.Walkers[0];  // moves on even ticks
  w.X = 610;
  w.DX = 6;
  news.ShowTripNews(view, 0);
  EXPECT_EQ(w.X, 613);
  EXPECT_EQ(w.DX, -6);
  news.ShowTripNews(view, 1);  // an odd tick: walker 0 stands
  EXPECT_EQ(w.X, 613);
  news.ShowTripNews(view, 2);
  EXPECT_EQ(w.X, 607);

  // On the crossing at 236 of the upper lane a draw of 0 sends it down, 5
  // pixels a move, until it stands on the lower lane.
  w.X = 236 - 5;
  w.DX = 5;
  d.value = 0;
  news.ShowTripNews(view, 4);
  EXPECT_EQ(w.X, 236);
  EXPECT_EQ(w.Climb, 1);
  EXPECT_EQ(w.Lane, 1);
  int moves = 0;
  for (int tick = 6; w.Climb == 1 && moves < 40; tick += 2, ++moves) news.ShowTripNews(view, tick);
  EXPECT_EQ(moves, 27);  // 130 pixels, and the move that passes the lane
  EXPECT_EQ(w.Y, kLowerLaneY);
  EXPECT_EQ(w.X, 236);
  EXPECT_EQ(w.Climb, 2);
  d.value = 1;
  news.ShowTripNews(view, 100);
  EXPECT_EQ(w.X, 241);
  EXPECT_EQ(w.Climb, 0);
}

TEST(TripNews, OneTalkPerLane) {
  Draws d{0};
  TripNews news(d.Source());
  news.SetMascotRemarks({"レーダーが", "ありませ～ん", "次の旅行地に", "行けま～す"});
  AllOnUpperLane(news);
  TripNewsView view;
  view.base = Base();
  QImage frame = news.ShowTripNews(view, 1);
  // Walker 5 is taken first; every other child of the lane must wait.
  EXPECT_EQ(news.Talk[0].walker, 5);
  EXPECT_EQ(news.Talk[0].pair, 0);
  EXPECT_EQ(news.Talk[1].walker, -1);
  EXPECT_EQ(news.RemarkNext, 2);
  EXPECT_GT(CountColour(frame, qRgb(255, 255, 0)), 200);  // the yellow balloon
  for (int tick = 2; tick < 20; ++tick) {
    news.ShowTripNews(view, tick);
    EXPECT_EQ(news.Talk[0].walker, 5);
    EXPECT_EQ(news.Talk[1].walker, -1);
  }
  // A child on the other lane may talk meanwhile.
  ItemPageWalker& two = news.Walkers[2];
  two.Lane = 1;
  two.Y = kLowerLaneY;
  two.HitBox = QRect(QPoint(two.X - 3, two.Y - 3), QPoint(two.X + 3, two.Y + 3));
  news.ShowTripNews(view, 20);
  EXPECT_EQ(news.Talk[0].walker, 5);
  EXPECT_EQ(news.Talk[1].walker, 2);
  EXPECT_EQ(news.Talk[1].pair, 2);
  EXPECT_EQ(news.RemarkNext, 0);
  // A balloon stays 99 frames.
  d.value = 1;
  for (int tick = 21; tick < 100; ++tick) news.ShowTripNews(view, tick);
  EXPECT_EQ(news.Talk[0].walker, -1);
  EXPECT_EQ(news.Talk[1].walker, 2);
}

TEST(TripNews, AShorterRemarkListTakesTheIndicesBackToItsStart) {
  TripNews news;
  news.RemarkNext = 40;
  news.Talk[0] = TalkSlot{3, 38, 12};
  news.Talk[1] = TalkSlot{4, 2, 5};
  news.SetMascotRemarks({"a", "b", "c", "d", "e", "f"});
  EXPECT_EQ(news.RemarkNext, 0);
  EXPECT_EQ(news.Talk[0].pair, 0);
  EXPECT_EQ(news.Talk[0].walker, 3);  // the talk goes on
  EXPECT_EQ(news.Talk[1].pair, 2);
}

TEST(TripNews, TheFlashNewsNamesTheArrivingPlayers) {
  MarkerWalk walk;
  walk.Names = "ゼウス,アテナ,ヘラ,ノブナガ,ヒデヨシ";
  walk.Days = "120,98,77,65,61";
  walk.ToPlace = 0;
  EXPECT_EQ(TripNews::FlashNewsText(walk),
            "ゼウス,アテナ,ヘラ,ノブナガ,ヒデヨシさんが 120,98,77,65,61日ぶりに帰国");
  walk.ToPlace = 8;
  EXPECT_EQ(TripNews::FlashNewsText(walk), "ゼウス,アテナ,ヘラ,ノブナガ,ヒデヨシさんが 8番目の旅行地に到着");

  Draws d{1};
  TripNews news(d.Source());
  TripNewsView view;
  view.base = Base();
  view.arrival = &walk;
  QImage quiet = news.ShowTripNews(view, 0);
  EXPECT_EQ(quiet.pixel(320, 148) & 0xFFFFFF, 0xFFFFFFu);
  walk.Active = 1;
  QImage band = news.ShowTripNews(view, 1);
  EXPECT_EQ(band.pixel(320, 148) & 0xFFFFFF, 0xFF0000u);  // the red border
  EXPECT_GT(CountColour(band, qRgb(255, 255, 0)), 646 * 40);
  EXPECT_GT(CountColour(band, qRgb(0, 0, 255)), 100);  // the message
  EXPECT_EQ(news.TripNewsScroll, 6);
  news.ShowTripNews(view, 2);
  EXPECT_EQ(news.TripNewsScroll, 12);
  // The next arrival walk starts the band again from its beginning.
  walk.Active = 0;
  news.ShowTripNews(view, 3);
  walk.Active = 1;
  news.ShowTripNews(view, 4);
  EXPECT_EQ(news.TripNewsScroll, 6);
}

// The flash news band painted over a frame step by step, as a frame of the
// band draws it when nothing is kept.
void PaintBandAfresh(QImage& frame, const TripNewsView& view, int scroll) {
  QPainter p(&frame);
  p.setRenderHint(QPainter::TextAntialiasing);
  const int width = frame.width();
  p.setBrush(QColor(255, 255, 0));
  p.setPen(QPen(QColor(255, 0, 0), 5));
  p.drawRect(QRect(QPoint(-3, 147), QPoint(width + 3, 233)));
  QFont font(QString::fromStdString(view.fontName));
  font.setPointSize(18);
  p.setFont(font);
  p.setClipRect(QRect(QPoint(0, 150), QPoint(width, 230)));
  const QString unit = QStringLiteral(" ～ 世界一周・速報");
  p.setPen(QColor(255, 0, 255));
  const int period = std::max(1, p.fontMetrics().horizontalAdvance(unit));
  p.drawText(-(scroll % period), 158 + p.fontMetrics().ascent(), unit.repeated(6));
  p.setPen(QColor(0, 0, 255));
  const QString message = QString::fromStdString(TripNews::FlashNewsText(*view.arrival));
  const int left = std::clamp(view.visibleLeft, 0, width / 2);
  const int room = width - left - 8;
  for (int size = 17; size >= 10 && p.fontMetrics().horizontalAdvance(message) > room; --size) {
    font.setPointSize(size);
    p.setFont(font);
  }
  const int textWidth = p.fontMetrics().horizontalAdvance(message);
  p.drawText(textWidth > room ? left + 4 : left + (width - left - textWidth) / 2,
             195 + p.fontMetrics().ascent(), message);
}

// Frames of an arrival walk (the band kept from frame to frame) are those
// with the band drawn afresh over the same frame without it: through more
// than one repeat of the scrolling title, over both kinds of background,
// for a short message, one that gets smaller and one that no longer fits,
// and with the ranking's edge moved.
TEST(TripNews, TheBandsFramesAreThoseDrawnAfresh) {
  const std::vector<std::string> remarks = {"レーダーの準備は", "バッチリで～す！", "次の旅行地に",
                                            "行けま～す"};
  QImage opaque(646, 344, QImage::Format_RGB32);
  opaque.fill(QColor(0xFF, 0xFB, 0xEA));
  for (const QImage& base : {Base(), opaque}) {
    Draws d{1};
    TripNews news(d.Source()), quiet(d.Source());
    news.SetMascotRemarks(remarks);
    quiet.SetMascotRemarks(remarks);
    MarkerWalk walk, none;
    walk.Names = "ゼウス,アテナ";
    walk.Days = "72,65";
    walk.ToPlace = 4;
    walk.Active = 1;
    TripNewsView view;
    view.base = base;
    view.arrival = &walk;
    view.visibleLeft = 180;
    TripNewsView without = view;
    without.arrival = &none;
    for (int tick = 1; tick <= 90; ++tick) {
      if (tick == 50) walk.Names = "ゼウス,アテナ,ヘラ,ノブナガ,ヒデヨシ,イエヤス,ムサシ";
      if (tick == 60) view.visibleLeft = 40;
      if (tick == 70) {
        std::string many;
        for (int k = 0; k < 30; ++k) many += (k ? "," : "") + std::string("プレイヤー") + std::to_string(k);
        walk.Names = many;
      }
      const int scroll = news.TripNewsScroll;
      const QImage frame = news.ShowTripNews(view, tick);
      QImage want = quiet.ShowTripNews(without, tick);
      PaintBandAfresh(want, view, scroll);
      ASSERT_EQ(frame, want) << "tick " << tick << " format " << base.format();
    }
  }
}

// A speech balloon drawn step by step, nothing kept from a balloon before.
QPoint BalloonAfresh(QImage& picture, int x, int y, const std::string& line1, const std::string& line2,
                     const std::string& line3, int mode, int size, std::int64_t fontColour,
                     std::int64_t brushColour, std::int64_t penColour) {
  const auto bgr = [](std::int64_t v) { return QColor(v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF); };
  const auto q = [](const std::string& t) { return QString::fromStdString(t); };
  QPainter p(&picture);
  p.setRenderHint(QPainter::Antialiasing);
  QFont font = p.font();
  font.setPointSize(std::max(size, 1));
  p.setFont(font);
  const QFontMetrics fm(font);
  const int h = fm.height();
  const int m = size / 2;
  const int w = std::max({fm.horizontalAdvance(q(line1)), line2.empty() ? 0 : fm.horizontalAdvance(q(line2)),
                          line3.empty() ? 0 : fm.horizontalAdvance(q(line3))});
  int x0 = x - (w / 2 + m);
  if (mode == 10) {
    if (x0 < 0) x0 = 0;
    if (x + w / 2 + 2 * m > picture.width()) x0 = picture.width() - (w + 2 * m);
  }
  int y0 = 0;
  QRect balloon;
  if (!line2.empty()) {
    y0 = y - m < 0                                ? 0
         : picture.height() < y + 2 * (h + m) + m ? picture.height() - 2 * (h + m) - m
                                                  : y - (h + m);
    balloon = QRect(QPoint(x0, y0), QPoint(x0 + w + 2 * m, y0 + 2 * (h + m) + m));
  } else {
    y0 = y - m < 0 ? 0 : picture.height() < y + h + m ? picture.height() - (h + m) - m : y - m;
    balloon = QRect(QPoint(x0, y0), QPoint(x0 + w + 2 * m, y0 + h + 2 * m));
  }
  p.setBrush(brushColour == -1 ? QBrush(Qt::NoBrush) : QBrush(bgr(brushColour)));
  p.setPen(penColour == -1 ? QPen(Qt::NoPen) : QPen(bgr(penColour), 2));
  p.drawRoundedRect(balloon, size, size, Qt::AbsoluteSize);
  p.setPen(bgr(fontColour));
  p.drawText(x0 + m, y0 + m + fm.ascent(), q(line1));
  if (!line2.empty()) p.drawText(x0 + m, y0 + m + h + m + fm.ascent(), q(line2));
  return QPoint(x0 + m, y0 + m);
}

// Balloons (whose lines and, standing still over the same pixels, whose
// whole picture are kept) are those drawn afresh: one and two lines, with
// and without a brush, in both modes, moving, standing still, standing
// still while something passes beneath, cut by the picture's edges, on
// pictures with and without alpha.
TEST(TripNews, SpeechBalloonsAreThoseDrawnAfresh) {
  struct Balloon {
    std::string line1, line2;
    int mode, size;
    std::int64_t font, brush, pen;
  };
  const Balloon kinds[] = {
      {"レーダーの準備は", "バッチリで～す！", 10, 10, 0, 0x00FFFF, 0x00FF00},
      {" いいんですかっ！ ", "", 10, 14, 0x000000, 0xFFFFFF, 0x0000FF},
      {"ごめんね～！", "今，忙しくて～", 0, 11, 0x000000, -1, 0x0000FF},
      {" もう１回！ ", "", 10, 26, 0xFFFFFF, 0x0000FF, -1},
  };
  const QPoint places[] = {{200, 150}, {200, 150}, {203, 150}, {203, 150}, {-30, -20},
                           {630, 330}, {320, 10},  {5, 340},   {320, 172}, {320, 172}};
  for (const QImage::Format format : {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied}) {
    QImage base(646, 344, format);
    for (int y = 0; y < base.height(); ++y)
      for (int x = 0; x < base.width(); ++x)
        base.setPixel(x, y, qRgb(x * 7 % 256, y * 5 % 256, (x ^ y) % 256));
    int n = 0;
    for (const Balloon& b : kinds) {
      for (const QPoint at : places) {
        // Each place twice, as two frames of a balloon standing still; now
        // and then something passes beneath it in the second.
        for (int frame = 0; frame < 2; ++frame) {
          QImage mine = base.copy();
          if (frame == 1 && ++n % 3 == 0)
            QPainter(&mine).fillRect(QRect(at - QPoint(10, 10), QSize(25, 25)), QColor(n * 13 % 256, 40, 90));
          QImage want = mine.copy();
          EXPECT_EQ(DrawSpeechBalloon(mine, at.x(), at.y(), b.line1, b.line2, "", b.mode, b.size, b.font,
                                      b.brush, b.pen),
                    BalloonAfresh(want, at.x(), at.y(), b.line1, b.line2, "", b.mode, b.size, b.font, b.brush,
                                  b.pen));
          ASSERT_EQ(mine, want) << b.line1 << " at " << at.x() << "," << at.y() << " format " << format;
        }
      }
    }
  }
}

// A child talking at the left edge of the items page: the balloon stays
// right of the list that covers the picture's left part.
TEST(TripNews, ABalloonStaysRightOfTheCoveredPart) {
  const auto leftmostInk = [](int visibleLeft) {
    QImage picture(646, 344, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::white);
    DrawSpeechBalloon(picture, 20, 120, "レーダーが", "ありませ～ん", "", 10, 10, 0, 0x00FFFF, 0x00FF00,
                      visibleLeft);
    for (int x = 0; x < picture.width(); ++x)
      for (int y = 0; y < picture.height(); ++y)
        if (picture.pixel(x, y) != qRgb(255, 255, 255)) return x;
    return -1;
  };
  EXPECT_LT(leftmostInk(0), 240);
  const int left = leftmostInk(240);
  EXPECT_GE(left, 240 - 2);  // the pen's smoothed edge
  EXPECT_LT(left, 260);
}

TEST(TripNews, TheItemsPageBlinksSixFramesAndTheRankingTurnsYellowWhilePlayersArrive) {
  QWidget tab;
  auto* memo = new QPlainTextEdit(&tab);
  RestTimeState state;
  ItemRankingState ranking;
  ItemTables tables;
  ItemsPageHost host;
  host.state = [&]() -> RestTimeState& { return state; };
  host.ranking = [&]() -> ItemRankingState& { return ranking; };
  host.tables = [&]() -> const ItemTables& { return tables; };
  ItemsPage page(&tab, memo, host);
  page.UpdateItemPointsLabel();
  ranking.shownKind = 3;
  page.ItemHighlight = 1;
  TripNews news;
  MarkerWalk arrival;
  ItemsPageNewsFacts facts;
  facts.arrival = &arrival;
  facts.recordsColour = QColor(250, 240, 230);
  for (int tick = 0; tick < 6; ++tick) {
    EXPECT_GT(page.ItemHighlight, 0) << tick;
    ShowTripNews(page, news, tick, facts);
  }
  EXPECT_EQ(page.ItemHighlight, 0);
  ASSERT_FALSE(page.imFruitBack->pixmap().isNull());
  EXPECT_EQ(page.imFruitBack->pixmap().size(), QSize(646, 344));

  arrival.Active = 1;
  ShowTripNews(page, news, 7, facts);
  EXPECT_EQ(memo->palette().color(QPalette::Base), QColor(255, 255, 0));
  arrival.Active = 0;
  ShowTripNews(page, news, 8, facts);
  EXPECT_EQ(memo->palette().color(QPalette::Base), QColor(250, 240, 230));
}

// Frames of the items page one after another, on which the page keeps its
// cells painted, are the frames drawn afresh from the background and every
// cell: the items' two pictures in turn, a cell changed, the blinking
// frame, an arrival's band and the god level.
TEST(TripNews, ItemsPageFramesAreThoseDrawnAfresh) {
  QWidget tab;
  auto* memo = new QPlainTextEdit(&tab);
  RestTimeState state;
  for (int k = 0; k < 17; ++k) state.fruits[static_cast<std::size_t>(k)].Total = 10 * k;
  ItemRankingState ranking;
  ItemTables tables;
  ItemsPageHost host;
  host.state = [&]() -> RestTimeState& { return state; };
  host.ranking = [&]() -> ItemRankingState& { return ranking; };
  host.tables = [&]() -> const ItemTables& { return tables; };
  ItemsPage page(&tab, memo, host);
  for (int k = 0; k < 16; ++k) page.DrawItemCell(k);
  page.UpdateItemPointsLabel();
  ranking.shownKind = 5;
  Draws d{1};
  TripNews news(d.Source()), afresh(d.Source());
  const std::vector<std::string> remarks = {"レーダーの準備は", "バッチリで～す！", "次の旅行地に",
                                            "行けま～す"};
  news.SetMascotRemarks(remarks);
  afresh.SetMascotRemarks(remarks);
  MarkerWalk arrival;
  arrival.Names = "ゼウス";
  arrival.Days = "3";
  arrival.ToPlace = 4;
  ItemsPageNewsFacts facts;
  facts.restTimeFeatureOn = false;
  facts.arrival = &arrival;
  for (int tick = 1; tick <= 40; ++tick) {
    if (tick == 5) page.ItemHighlight = 1;
    if (tick == 12) {
      state.fruits[3].Total = 77;
      page.DrawItemCell(3);
    }
    if (tick == 20) arrival.Active = 1;
    if (tick == 30) ranking.limit = true;
    TripNewsView view;
    view.base = page.BasePicture;
    view.paintCells = [&page](QPainter& p, int t) { page.PaintCells(p, t, false); };
    view.arrival = facts.arrival;
    view.fontName = facts.fontName;
    view.visibleLeft = page.memoFruit->geometry().right() - page.imFruitBack->geometry().left() + 1;
    const QImage want = afresh.ShowTripNews(view, tick);
    ShowTripNews(page, news, tick, facts);
    EXPECT_EQ(page.imFruitBack->pixmap().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied),
              want.convertToFormat(QImage::Format_ARGB32_Premultiplied))
        << tick;
  }
  EXPECT_EQ(page.ItemHighlight, 0);  // six frames of blinking, then none
}

}  // namespace
}  // namespace pm
