#pragma once
// Pixel regions of the game pictures: rectangles, ellipses and polygons on
// the whole-pixel grid of an off-screen picture, with the point and
// rectangle tests the ball games ask of them (goal mouths, posts, shooting
// lanes, probes, field bands).
//
// Rules, the same for every shape:
// - A rectangle (left, top, right, bottom) is half-open: the pixels x with
//   left <= x < right and y with top <= y < bottom; right and bottom are
//   outside. A rectangle with right <= left or bottom <= top is empty.
// - A pixel (x, y) lies inside an ellipse or a polygon when its centre
//   (x + 0.5, y + 0.5) does. The ellipse is the one inscribed in its
//   half-open bounding rectangle; polygons are filled by the winding rule
//   (a point is inside when the outline winds round it at least once).
// A region is kept as sorted pixel spans per row, so the tests cost a few
// comparisons whatever the shape.
#include <span>
#include <vector>

namespace pm {

struct PixelPoint {
  int x = 0;
  int y = 0;
  friend bool operator==(const PixelPoint&, const PixelPoint&) = default;
};

struct PixelRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;

  bool IsEmpty() const { return right <= left || bottom <= top; }
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
  bool Contains(PixelPoint p) const { return Contains(p.x, p.y); }
  // True when the two rectangles share at least one pixel.
  bool Intersects(const PixelRect& other) const;
  PixelRect Offset(int dx, int dy) const { return {left + dx, top + dy, right + dx, bottom + dy}; }
  friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

class Region {
 public:
  Region() = default;  // the empty region

  static Region Rectangle(const PixelRect& rect);
  static Region Ellipse(const PixelRect& bounds);
  static Region Polygon(std::span<const PixelPoint> points);
  static Region Polygon(std::initializer_list<PixelPoint> points) {
    return Polygon(std::span<const PixelPoint>(points.begin(), points.size()));
  }

  bool IsEmpty() const { return spans_.empty(); }
  // The smallest rectangle holding every pixel of the region (empty when the
  // region is).
  PixelRect Bounds() const;
  // The point test: the pixel (x, y) belongs to the region.
  bool Contains(int x, int y) const;
  bool Contains(PixelPoint p) const { return Contains(p.x, p.y); }
  // The rectangle test: some pixel of the half-open rectangle belongs to the
  // region.
  bool Intersects(const PixelRect& rect) const;
  // Moves the region by (dx, dy).
  void Offset(int dx, int dy);

 private:
  struct Span {
    int left;   // first pixel inside
    int right;  // first pixel outside
  };
  // Row r of the region is y = top_ + r; its spans are
  // spans_[rowStart_[r] .. rowStart_[r + 1]), sorted and apart.
  int top_ = 0;
  std::vector<int> rowStart_;
  std::vector<Span> spans_;

  void AddRow(const std::vector<Span>& row);
  void Trim();
};

// The rectangle test against a shape without building its region (the same
// answer as Region::Polygon(points).Intersects(rect) and
// Region::Ellipse(bounds).Intersects(rect), looking only at the rows of the
// rectangle): for shapes made and tested once, such as shooting lanes.
bool PolygonIntersectsRect(std::span<const PixelPoint> points, const PixelRect& rect);
bool EllipseIntersectsRect(const PixelRect& bounds, const PixelRect& rect);

}  // namespace pm
