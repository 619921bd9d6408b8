// Pixel regions: which pixels a rectangle, an ellipse and a polygon hold, and
// the point and rectangle tests on them.
#include <gtest/gtest.h>

#include "foundation/platform/Regions.h"

using namespace pm;

namespace {

// Counts the pixels of a region inside a search box, by the point test.
int PixelCount(const Region& r, const PixelRect& box) {
  int n = 0;
  for (int y = box.top; y < box.bottom; ++y)
    for (int x = box.left; x < box.right; ++x) n += r.Contains(x, y) ? 1 : 0;
  return n;
}

TEST(Regions, RectanglesAreHalfOpen) {
  struct Case {
    int x, y;
    bool inside;
  };
  Region r = Region::Rectangle({10, 20, 14, 23});
  for (Case c : {Case{10, 20, true}, Case{13, 22, true}, Case{14, 22, false}, Case{13, 23, false},
                 Case{9, 20, false}, Case{10, 19, false}}) {
    EXPECT_EQ(r.Contains(c.x, c.y), c.inside) << c.x << "," << c.y;
    EXPECT_EQ(PixelRect({10, 20, 14, 23}).Contains(c.x, c.y), c.inside) << c.x << "," << c.y;
  }
  EXPECT_EQ(PixelCount(r, {0, 0, 40, 40}), 12);
  EXPECT_EQ(r.Bounds(), (PixelRect{10, 20, 14, 23}));
  EXPECT_TRUE(Region::Rectangle({5, 5, 5, 9}).IsEmpty());
  EXPECT_TRUE(Region::Rectangle({5, 9, 8, 2}).IsEmpty());
}

TEST(Regions, RectangleIntersectionNeedsASharedPixel) {
  struct Case {
    PixelRect a, b;
    bool meet;
  };
  for (Case c : {Case{{0, 0, 10, 10}, {9, 9, 20, 20}, true}, Case{{0, 0, 10, 10}, {10, 0, 20, 10}, false},
                 Case{{0, 0, 10, 10}, {0, 10, 10, 20}, false}, Case{{0, 0, 10, 10}, {3, 3, 3, 8}, false},
                 Case{{0, 0, 10, 10}, {-5, -5, 30, 30}, true}}) {
    EXPECT_EQ(c.a.Intersects(c.b), c.meet);
    EXPECT_EQ(c.b.Intersects(c.a), c.meet);
    EXPECT_EQ(Region::Rectangle(c.a).Intersects(c.b), c.meet);
  }
}

TEST(Regions, EllipseHoldsThePixelsWhoseCentreLiesInside) {
  // A circle of diameter 10: the centre rows are 10 wide, the corners out.
  Region c = Region::Ellipse({0, 0, 10, 10});
  EXPECT_TRUE(c.Contains(0, 5));
  EXPECT_TRUE(c.Contains(9, 4));
  EXPECT_FALSE(c.Contains(10, 5));
  EXPECT_FALSE(c.Contains(0, 0));
  EXPECT_FALSE(c.Contains(9, 9));
  EXPECT_TRUE(c.Contains(5, 0));
  EXPECT_TRUE(c.Contains(4, 9));
  EXPECT_FALSE(c.Contains(5, 10));
  // Symmetric under both mirrors.
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x) {
      EXPECT_EQ(c.Contains(x, y), c.Contains(9 - x, y));
      EXPECT_EQ(c.Contains(x, y), c.Contains(x, 9 - y));
    }
  // Roughly pi r^2 pixels.
  Region big = Region::Ellipse({-50, -50, 50, 50});
  int n = PixelCount(big, {-60, -60, 60, 60});
  EXPECT_NEAR(n, 7854, 60);
  EXPECT_TRUE(big.Intersects({45, -3, 60, 3}));
  EXPECT_FALSE(big.Intersects({40, 40, 60, 60}));
}

TEST(Regions, PolygonFillsByTheWindingRule) {
  // An axis-parallel polygon gives the same pixels as the rectangle.
  Region box = Region::Polygon({{10, 20}, {14, 20}, {14, 23}, {10, 23}});
  EXPECT_EQ(PixelCount(box, {0, 0, 40, 40}), 12);
  EXPECT_EQ(box.Bounds(), (PixelRect{10, 20, 14, 23}));
  // The same outline the other way round.
  Region back = Region::Polygon({{10, 23}, {14, 23}, {14, 20}, {10, 20}});
  EXPECT_EQ(PixelCount(back, {0, 0, 40, 40}), 12);
  // A five-pointed star drawn in one stroke winds twice round its centre:
  // the centre is inside (the alternate rule would leave a hole).
  Region star = Region::Polygon({{50, 0}, {79, 90}, {2, 34}, {98, 34}, {21, 90}});
  EXPECT_TRUE(star.Contains(50, 50));
  EXPECT_TRUE(star.Contains(50, 10));
  EXPECT_FALSE(star.Contains(5, 80));
  // A triangle whose diagonal runs through pixel centres: a centre on a
  // right-hand edge is outside, as the right edge of a rectangle is.
  Region tri = Region::Polygon({{0, 0}, {10, 10}, {0, 10}});
  EXPECT_FALSE(tri.Contains(0, 0));  // centre (0.5, 0.5) on the edge
  EXPECT_TRUE(tri.Contains(0, 1));
  EXPECT_TRUE(tri.Contains(4, 5));
  EXPECT_FALSE(tri.Contains(5, 5));
  EXPECT_EQ(PixelCount(tri, {0, 0, 10, 10}), 45);
  // Fewer than three points or a flat outline hold nothing.
  EXPECT_TRUE(Region::Polygon({{0, 0}, {10, 10}}).IsEmpty());
  EXPECT_TRUE(Region::Polygon({{0, 5}, {10, 5}, {20, 5}}).IsEmpty());
}

TEST(Regions, RectangleTestOnATriangle) {
  // A thin lane from (0, 50) to the segment x = 200, y 40..60.
  Region lane = Region::Polygon({{0, 50}, {200, 40}, {200, 60}});
  EXPECT_TRUE(lane.Intersects({95, 45, 105, 55}));
  EXPECT_FALSE(lane.Intersects({95, 20, 105, 44}));
  EXPECT_TRUE(lane.Intersects({190, 59, 199, 80}));
  EXPECT_FALSE(lane.Intersects({200, 40, 220, 60}));  // right of the lane's end
  EXPECT_FALSE(lane.Intersects({95, 45, 105, 45}));   // empty rectangle
}

TEST(Regions, OffsetMovesEveryPixel) {
  Region c = Region::Ellipse({0, 0, 20, 10});
  Region moved = c;
  moved.Offset(33, -7);
  for (int y = -2; y < 12; ++y)
    for (int x = -2; x < 22; ++x) EXPECT_EQ(c.Contains(x, y), moved.Contains(x + 33, y - 7));
  EXPECT_EQ(moved.Bounds(), c.Bounds().Offset(33, -7));
}

}  // namespace

namespace {

// The one-off rectangle tests answer as the built regions do, for many
// shapes and rectangles.
TEST(Regions, OneOffTestsAgreeWithBuiltRegions) {
  unsigned state = 12345;
  auto next = [&](int n) {
    state = state * 1103515245u + 12345u;
    return static_cast<int>((state >> 8) % static_cast<unsigned>(n));
  };
  for (int i = 0; i < 300; ++i) {
    std::vector<PixelPoint> pts;
    int n = 3 + next(3);
    for (int k = 0; k < n; ++k) pts.push_back({next(80), next(80)});
    PixelRect bounds{next(40), next(40), 0, 0};
    bounds.right = bounds.left + next(50);
    bounds.bottom = bounds.top + next(50);
    Region poly = Region::Polygon(pts);
    Region ell = Region::Ellipse(bounds);
    for (int j = 0; j < 20; ++j) {
      PixelRect r{next(90) - 5, next(90) - 5, 0, 0};
      r.right = r.left + next(15);
      r.bottom = r.top + next(15);
      EXPECT_EQ(PolygonIntersectsRect(pts, r), poly.Intersects(r));
      EXPECT_EQ(EllipseIntersectsRect(bounds, r), ell.Intersects(r));
    }
  }
}

// Long thin lanes from a point to a short stretch far off (as shots and
// passes make them) against rectangles beside, across and on their edges:
// the answers told without rows agree with the rows of the built region.
TEST(Regions, ThinLanesAgreeWithBuiltRegions) {
  unsigned state = 777;
  auto next = [&](int n) {
    state = state * 1103515245u + 12345u;
    return static_cast<int>((state >> 8) % static_cast<unsigned>(n));
  };
  for (int i = 0; i < 200; ++i) {
    const PixelPoint from{next(600), next(400)};
    const int gx = next(600), gy = next(400), d = 1 + next(40);
    const bool across = next(2) == 0;
    const PixelPoint near = across ? PixelPoint{gx, gy} : PixelPoint{gx, gy - d};
    const PixelPoint far = across ? PixelPoint{gx + d, gy} : PixelPoint{gx, gy + d};
    const std::vector<PixelPoint> pts = {from, near, far};
    Region lane = Region::Polygon(pts);
    for (int j = 0; j < 40; ++j) {
      // Rectangles near the lane's middle, of a player's reach and smaller.
      const int mx = (from.x + gx) / 2 + next(60) - 30, my = (from.y + gy) / 2 + next(60) - 30;
      PixelRect r{mx, my, mx + next(40), my + next(40)};
      EXPECT_EQ(PolygonIntersectsRect(pts, r), lane.Intersects(r)) << i << " " << j;
    }
  }
}

}  // namespace
