#include "foundation/platform/Regions.h"

#include <algorithm>
#include <cmath>

namespace pm {

namespace {

struct RowSpan {
  int left;
  int right;
};

// The pixel span of row y of an ellipse (empty when right <= left).
RowSpan EllipseRow(const PixelRect& bounds, int y) {
  double cx = (bounds.left + bounds.right) / 2.0;
  double cy = (bounds.top + bounds.bottom) / 2.0;
  double a = bounds.Width() / 2.0;
  double b = bounds.Height() / 2.0;
  double dy = (y + 0.5 - cy) / b;
  double rest = 1.0 - dy * dy;
  if (rest < 0) return {0, 0};
  double half = a * std::sqrt(rest);
  // Pixel centres x + 0.5 within [cx - half, cx + half].
  int left = static_cast<int>(std::ceil(cx - half - 0.5));
  int right = static_cast<int>(std::floor(cx + half - 0.5)) + 1;
  return {std::max(left, bounds.left), std::min(right, bounds.right)};
}

struct Crossing {
  double x;
  int winding;
};

// The pixel spans of row y of a polygon by the winding rule, sorted and
// apart, appended to `row`.
template <typename Out>
void PolygonRow(std::span<const PixelPoint> points, int y, std::vector<Crossing>& crossings, Out&& out) {
  double yc = y + 0.5;
  crossings.clear();
  const std::size_t n = points.size();
  for (std::size_t i = 0; i < n; ++i) {
    const PixelPoint& p0 = points[i];
    const PixelPoint& p1 = points[(i + 1) % n];
    if (p0.y == p1.y) continue;
    double lo = std::min(p0.y, p1.y), hi = std::max(p0.y, p1.y);
    if (yc < lo || yc >= hi) continue;
    double x = p0.x + (yc - p0.y) * (p1.x - p0.x) / static_cast<double>(p1.y - p0.y);
    crossings.push_back({x, p1.y > p0.y ? 1 : -1});
  }
  std::sort(crossings.begin(), crossings.end(),
            [](const Crossing& a, const Crossing& b) { return a.x < b.x; });
  int winding = 0;
  double start = 0;
  for (const Crossing& c : crossings) {
    int before = winding;
    winding += c.winding;
    if (before == 0 && winding != 0) {
      start = c.x;
    } else if (before != 0 && winding == 0) {
      // Pixel centres in [start, c.x).
      int left = static_cast<int>(std::ceil(start - 0.5));
      int right = static_cast<int>(std::ceil(c.x - 0.5));
      if (right > left) out(left, right);
    }
  }
}

}  // namespace

bool PixelRect::Intersects(const PixelRect& other) const {
  if (IsEmpty() || other.IsEmpty()) return false;
  return left < other.right && other.left < right && top < other.bottom && other.top < bottom;
}

void Region::AddRow(const std::vector<Span>& row) {
  if (rowStart_.empty()) rowStart_.push_back(0);
  spans_.insert(spans_.end(), row.begin(), row.end());
  rowStart_.push_back(static_cast<int>(spans_.size()));
}

// Drops empty rows at both ends, so that the rows held are those of the
// bounding rectangle.
void Region::Trim() {
  if (spans_.empty()) {
    rowStart_.clear();
    top_ = 0;
    return;
  }
  std::size_t rows = rowStart_.size() - 1;
  std::size_t first = 0;
  while (first < rows && rowStart_[first] == rowStart_[first + 1]) ++first;
  std::size_t last = rows;
  while (last > first && rowStart_[last - 1] == rowStart_[last]) --last;
  std::vector<int> kept(rowStart_.begin() + static_cast<long>(first),
                        rowStart_.begin() + static_cast<long>(last) + 1);
  int base = kept.front();
  for (int& k : kept) k -= base;
  spans_.erase(spans_.begin(), spans_.begin() + base);
  spans_.resize(static_cast<std::size_t>(kept.back()));
  rowStart_ = std::move(kept);
  top_ += static_cast<int>(first);
}

Region Region::Rectangle(const PixelRect& rect) {
  Region r;
  if (rect.IsEmpty()) return r;
  r.top_ = rect.top;
  std::vector<Span> row{{rect.left, rect.right}};
  for (int y = rect.top; y < rect.bottom; ++y) r.AddRow(row);
  return r;
}

Region Region::Ellipse(const PixelRect& bounds) {
  Region r;
  if (bounds.IsEmpty()) return r;
  r.top_ = bounds.top;
  std::vector<Span> row;
  for (int y = bounds.top; y < bounds.bottom; ++y) {
    row.clear();
    RowSpan s = EllipseRow(bounds, y);
    if (s.right > s.left) row.push_back({s.left, s.right});
    r.AddRow(row);
  }
  r.Trim();
  return r;
}

Region Region::Polygon(std::span<const PixelPoint> points) {
  Region r;
  if (points.size() < 3) return r;
  int top = points[0].y, bottom = points[0].y;
  for (const PixelPoint& p : points) {
    top = std::min(top, p.y);
    bottom = std::max(bottom, p.y);
  }
  r.top_ = top;
  std::vector<Crossing> crossings;
  std::vector<Span> row;
  for (int y = top; y < bottom; ++y) {
    row.clear();
    PolygonRow(points, y, crossings, [&](int left, int right) {
      if (!row.empty() && row.back().right >= left)
        row.back().right = std::max(row.back().right, right);
      else
        row.push_back({left, right});
    });
    r.AddRow(row);
  }
  r.Trim();
  return r;
}

namespace {

// True when some edge line of the polygon has every corner of the polygon
// on or inside it and every pixel centre of the rectangle strictly outside
// it: then the polygon (within the hull of its corners) holds no pixel
// centre of the rectangle, whatever its winding. Exact: the doubled
// coordinates of the centres are whole numbers.
bool EdgeSeparates(std::span<const PixelPoint> points, const PixelRect& rect) {
  const std::size_t n = points.size();
  // Doubled pixel centres of the rectangle's corner pixels.
  const long long cx[2] = {2LL * rect.left + 1, 2LL * rect.right - 1};
  const long long cy[2] = {2LL * rect.top + 1, 2LL * rect.bottom - 1};
  for (std::size_t i = 0; i < n; ++i) {
    const PixelPoint& a = points[i];
    const PixelPoint& b = points[i + 1 == n ? 0 : i + 1];
    const long long ex = b.x - a.x, ey = b.y - a.y;
    if (ex == 0 && ey == 0) continue;
    // Side of a doubled point: the cross product of the edge and the point.
    auto side2 = [&](long long x2, long long y2) { return ex * (y2 - 2LL * a.y) - ey * (x2 - 2LL * a.x); };
    bool cornersBelow = true, cornersAbove = true;
    for (const PixelPoint& p : points) {
      const long long s = side2(2LL * p.x, 2LL * p.y);
      cornersBelow = cornersBelow && s <= 0;
      cornersAbove = cornersAbove && s >= 0;
    }
    if (!cornersBelow && !cornersAbove) continue;
    bool rectOutside = true;
    for (long long x2 : cx)
      for (long long y2 : cy) {
        const long long s = side2(x2, y2);
        rectOutside = rectOutside && (cornersBelow ? s > 0 : s < 0);
      }
    if (rectOutside) return true;
  }
  return false;
}

// True when the pixel (x, y) belongs to the polygon and its centre lies on
// none of its edges, told exactly (the doubled centre is a whole point): the
// winding number of the centre by the crossings left of it, each edge taken
// on the rows from its lower end up to before its upper end, as the rows of
// the region take them.
bool CentreSurelyInside(std::span<const PixelPoint> points, int x, int y) {
  const long long px = 2LL * x + 1, py = 2LL * y + 1;
  const std::size_t n = points.size();
  int winding = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const PixelPoint& p0 = points[i];
    const PixelPoint& p1 = points[i + 1 == n ? 0 : i + 1];
    if (p0.y == p1.y) continue;
    const long long lo = 2LL * std::min(p0.y, p1.y), hi = 2LL * std::max(p0.y, p1.y);
    if (py < lo || py >= hi) continue;
    // The side of the centre from the edge taken upwards: > 0 right of it.
    const PixelPoint& a = p0.y < p1.y ? p0 : p1;
    const PixelPoint& b = p0.y < p1.y ? p1 : p0;
    const long long side = (px - 2LL * a.x) * (b.y - a.y) - (py - 2LL * a.y) * (b.x - a.x);
    if (side == 0) return false;  // on the edge: left to the rows
    if (side > 0) winding += p1.y > p0.y ? 1 : -1;
  }
  return winding != 0;
}

}  // namespace

// Polygons of at most this many corners are tested without the heap.
constexpr std::size_t kSmallPolygon = 8;

bool PolygonIntersectsRect(std::span<const PixelPoint> points, const PixelRect& rect) {
  if (points.size() < 3 || rect.IsEmpty()) return false;
  int top = points[0].y, bottom = points[0].y, left = points[0].x, right = points[0].x;
  for (const PixelPoint& p : points) {
    top = std::min(top, p.y);
    bottom = std::max(bottom, p.y);
    left = std::min(left, p.x);
    right = std::max(right, p.x);
  }
  if (rect.right <= left - 1 || rect.left > right || rect.bottom <= top || rect.top >= bottom) return false;
  // Most shapes tested (shooting lanes against players' reach) miss the
  // rectangle beside one of their edges, and most that meet it hold one of
  // its corner pixels or its middle one: both are told without a row (in
  // whole numbers that cannot overflow for any picture's coordinates).
  constexpr int kExact = 1 << 28;
  const auto small = [](int v) { return v > -kExact && v < kExact; };
  if (small(left) && small(right) && small(top) && small(bottom) && small(rect.left) && small(rect.right) &&
      small(rect.top) && small(rect.bottom)) {
    if (EdgeSeparates(points, rect)) return false;
    const int midX = rect.left + (rect.right - rect.left) / 2, midY = rect.top + (rect.bottom - rect.top) / 2;
    const int pixels[5][2] = {{rect.left, rect.top},
                              {rect.right - 1, rect.top},
                              {rect.left, rect.bottom - 1},
                              {rect.right - 1, rect.bottom - 1},
                              {midX, midY}};
    for (const auto& c : pixels)
      if (CentreSurelyInside(points, c[0], c[1])) return true;
  }
  const int firstRow = std::max(rect.top, top), endRow = std::min(rect.bottom, bottom);
  if (points.size() > kSmallPolygon) {
    std::vector<Crossing> crossings;
    crossings.reserve(points.size());
    bool met = false;
    for (int y = firstRow; y < endRow && !met; ++y)
      PolygonRow(points, y, crossings, [&](int l, int r) { met = met || (l < rect.right && r > rect.left); });
    return met;
  }
  // The rows of a small polygon, as PolygonRow makes them (the same
  // arithmetic, so the same spans), with its edges looked at once.
  struct Edge {
    int y0, dxi;
    double x0, dy;
    double lo, hi;
    int winding;
  };
  Edge edges[kSmallPolygon];
  std::size_t edgeCount = 0;
  const std::size_t n = points.size();
  for (std::size_t i = 0; i < n; ++i) {
    const PixelPoint& p0 = points[i];
    const PixelPoint& p1 = points[i + 1 == n ? 0 : i + 1];
    if (p0.y == p1.y) continue;
    edges[edgeCount++] = {p0.y,
                          p1.x - p0.x,
                          static_cast<double>(p0.x),
                          static_cast<double>(p1.y - p0.y),
                          static_cast<double>(std::min(p0.y, p1.y)),
                          static_cast<double>(std::max(p0.y, p1.y)),
                          p1.y > p0.y ? 1 : -1};
  }
  Crossing crossings[kSmallPolygon];
  for (int y = firstRow; y < endRow; ++y) {
    const double yc = y + 0.5;
    std::size_t count = 0;
    for (std::size_t e = 0; e < edgeCount; ++e) {
      const Edge& edge = edges[e];
      if (yc < edge.lo || yc >= edge.hi) continue;
      const Crossing c{edge.x0 + (yc - edge.y0) * edge.dxi / edge.dy, edge.winding};
      // Sorted as they come (stable: equal places keep their order).
      std::size_t at = count++;
      while (at > 0 && c.x < crossings[at - 1].x) {
        crossings[at] = crossings[at - 1];
        --at;
      }
      crossings[at] = c;
    }
    int winding = 0;
    double start = 0;
    for (std::size_t k = 0; k < count; ++k) {
      const int before = winding;
      winding += crossings[k].winding;
      if (before == 0 && winding != 0) {
        start = crossings[k].x;
      } else if (before != 0 && winding == 0) {
        const int l = static_cast<int>(std::ceil(start - 0.5));
        const int r = static_cast<int>(std::ceil(crossings[k].x - 0.5));
        if (r > l && l < rect.right && r > rect.left) return true;
      }
    }
  }
  return false;
}

bool EllipseIntersectsRect(const PixelRect& bounds, const PixelRect& rect) {
  if (bounds.IsEmpty() || !bounds.Intersects(rect)) return false;
  for (int y = std::max(rect.top, bounds.top); y < std::min(rect.bottom, bounds.bottom); ++y) {
    RowSpan s = EllipseRow(bounds, y);
    if (s.right > s.left && s.left < rect.right && s.right > rect.left) return true;
  }
  return false;
}

PixelRect Region::Bounds() const {
  if (spans_.empty()) return {};
  int left = spans_.front().left, right = spans_.front().right;
  for (const Span& s : spans_) {
    left = std::min(left, s.left);
    right = std::max(right, s.right);
  }
  return {left, top_, right, top_ + static_cast<int>(rowStart_.size()) - 1};
}

bool Region::Contains(int x, int y) const {
  int r = y - top_;
  if (spans_.empty() || r < 0 || r >= static_cast<int>(rowStart_.size()) - 1) return false;
  for (int i = rowStart_[r]; i < rowStart_[r + 1]; ++i) {
    const Span& s = spans_[static_cast<std::size_t>(i)];
    if (x < s.left) return false;
    if (x < s.right) return true;
  }
  return false;
}

bool Region::Intersects(const PixelRect& rect) const {
  if (spans_.empty() || rect.IsEmpty()) return false;
  int rows = static_cast<int>(rowStart_.size()) - 1;
  int first = std::max(rect.top - top_, 0);
  int last = std::min(rect.bottom - top_, rows);
  for (int r = first; r < last; ++r) {
    for (int i = rowStart_[r]; i < rowStart_[r + 1]; ++i) {
      const Span& s = spans_[static_cast<std::size_t>(i)];
      if (s.left >= rect.right) break;
      if (s.right > rect.left) return true;
    }
  }
  return false;
}

void Region::Offset(int dx, int dy) {
  top_ += dy;
  if (dx == 0) return;
  for (Span& s : spans_) {
    s.left += dx;
    s.right += dx;
  }
}

}  // namespace pm
