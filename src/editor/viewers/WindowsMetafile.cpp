/*
 * Reads a Windows metafile and replays its drawing records through QPainter into an image.
 * ReadLayout checks the headers, walks the record list and settles the pixel size; both public
 * functions start with it and give an empty result when it refuses the data. Player then steps
 * through the records in file order. Order matters, because drawing records use the pen, brush,
 * font, window and position that earlier records left in the device state, and objects are known
 * only by their slot number in a table.
 */
#include "editor/viewers/WindowsMetafile.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QTransform>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "foundation/text/Cp932.h"

namespace pm {

namespace {

// A file that starts with this number has a 22-byte placeable header in front of the standard one.
constexpr quint32 kPlaceableKey = 0x9AC6CDD7u;
constexpr int kPlaceableSize = 22;
constexpr int kHeaderWords = 9;
constexpr int kDotsPerInch = 96;
// More objects than any drawing needs: a damaged count never makes a huge
// table.
constexpr int kMaxObjects = 4096;
// At this depth further saves are ignored, so a damaged file cannot grow the stack without end.
constexpr int kMaxSavedStates = 256;

// Record functions the player draws or keeps state for.
enum Function : quint16 {
  kEof = 0x0000,
  kSaveDC = 0x001E,
  kCreatePalette = 0x00F7,
  kSetBkMode = 0x0102,
  kSetPolyFillMode = 0x0106,
  kSetTextAlign = 0x012E,
  kRestoreDC = 0x0127,
  kSelectObject = 0x012D,
  kDibCreatePatternBrush = 0x0142,
  kDeleteObject = 0x01F0,
  kCreatePatternBrush = 0x01F9,
  kSetBkColor = 0x0201,
  kSetTextColor = 0x0209,
  kSetWindowOrg = 0x020B,
  kSetWindowExt = 0x020C,
  kOffsetWindowOrg = 0x020F,
  kLineTo = 0x0213,
  kMoveTo = 0x0214,
  kCreatePenIndirect = 0x02FA,
  kCreateFontIndirect = 0x02FB,
  kCreateBrushIndirect = 0x02FC,
  kPolygon = 0x0324,
  kPolyline = 0x0325,
  kScaleWindowExt = 0x0410,
  kExcludeClipRect = 0x0415,
  kIntersectClipRect = 0x0416,
  kEllipse = 0x0418,
  kRectangle = 0x041B,
  kSetPixel = 0x041F,
  kTextOut = 0x0521,
  kPolyPolygon = 0x0538,
  kRoundRect = 0x061C,
  kPatBlt = 0x061D,
  kCreateRegion = 0x06FF,
  kArc = 0x0817,
  kPie = 0x081A,
  kChord = 0x0830,
  kDibBitBlt = 0x0940,
  kExtTextOut = 0x0A32,
  kDibStretchBlt = 0x0B41,
  kSetDibToDev = 0x0D33,
  kStretchDib = 0x0F43,
};

// Little-endian reads that never pass the end; a read outside gives 0 and
// marks the reader as failed.
class Bytes {
 public:
  // Keeps a reference, so the byte array must outlive the reader. Positions passed to the methods
  // count from begin, not from the start of the array.
  Bytes(const QByteArray& data, qsizetype begin, qsizetype end) : data_(data), begin_(begin), end_(end) {}
  qsizetype Size() const { return end_ - begin_; }
  bool Has(qsizetype at, qsizetype length) const { return at >= 0 && length >= 0 && at + length <= Size(); }
  quint8 U8(qsizetype at) const {
    if (!Has(at, 1)) return Fail();
    return static_cast<quint8>(data_[begin_ + at]);
  }
  quint16 U16(qsizetype at) const {
    // Both bytes are checked first, so a value cut off by the end reads as 0 and not as half a
    // number.
    if (!Has(at, 2)) return Fail();
    return static_cast<quint16>(U8(at) | (U8(at + 1) << 8));
  }
  qint16 S16(qsizetype at) const { return static_cast<qint16>(U16(at)); }
  quint32 U32(qsizetype at) const {
    if (!Has(at, 4)) return Fail();
    return static_cast<quint32>(U16(at)) | (static_cast<quint32>(U16(at + 2)) << 16);
  }
  QByteArray Slice(qsizetype at, qsizetype length) const {
    if (!Has(at, length)) {
      Fail();
      return {};
    }
    return data_.mid(begin_ + at, length);
  }
  bool failed() const { return failed_; }

 private:
  quint8 Fail() const {
    failed_ = true;
    return 0;
  }
  const QByteArray& data_;
  qsizetype begin_, end_;
  // Mutable because the reads are const. It is never cleared, so one check after a run of reads
  // covers them all.
  mutable bool failed_ = false;
};

// unitsPerInch stays 0 for a plain metafile, and ReadLayout uses that to tell the two kinds apart.
// The window may have a negative width or height, which mirrors the drawing.
struct Layout {
  qsizetype headerAt = 0;   // the standard header
  qsizetype recordsAt = 0;  // the first record
  QRect bounds;             // placeable: the drawing's box in its own units
  int unitsPerInch = 0;     // placeable only
  QSize size;               // shown size in pixels
  QRect window;             // the first window (origin and extent)
};

// Red is in the lowest byte: 0x000080FF gives red 255, green 128, blue 0. The top byte is ignored.
QColor ColourRef(quint32 value) { return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF); }

// The records are walked once before drawing: each must lie inside the
// file, and the list must end in the end record or at the file's end.
bool RecordsAreWhole(const Bytes& b, qsizetype at) {
  while (at < b.Size()) {
    if (!b.Has(at, 6)) return false;
    const quint32 words = b.U32(at);
    const quint16 function = b.U16(at + 4);
    if (function == kEof) return true;
    // A record's size counts 16-bit words and includes its own 6-byte head, so 5 words are 10
    // bytes with 4 of parameters. Fewer than 3 words is impossible, and a size of 0 would keep
    // this loop in place for ever.
    if (words < 3 || !b.Has(at, static_cast<qsizetype>(words) * 2)) return false;
    at += static_cast<qsizetype>(words) * 2;
  }
  return at == b.Size();
}

// Gives nothing when a header is wrong, a record is cut off or no usable size is found. The header
// reads are not checked one by one; the failed() test below catches data that is too short.
std::optional<Layout> ReadLayout(const QByteArray& data) {
  const Bytes all(data, 0, data.size());
  Layout l;
  if (all.U32(0) == kPlaceableKey) {
    l.headerAt = kPlaceableSize;
    const int left = all.S16(6), top = all.S16(8), right = all.S16(10), bottom = all.S16(12);
    l.unitsPerInch = all.U16(14);
    // Zero would divide by zero below and would also mark the file as a plain one.
    if (l.unitsPerInch == 0) l.unitsPerInch = 1440;
    l.bounds = QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
    // A box 2880 units wide at 1440 units per inch is 2 inches, so 192 pixels.
    const double w = std::abs(right - left) * double(kDotsPerInch) / l.unitsPerInch;
    const double h = std::abs(bottom - top) * double(kDotsPerInch) / l.unitsPerInch;
    l.size = QSize(static_cast<int>(std::lround(w)), static_cast<int>(std::lround(h)));
    // Unlike the size, the window keeps the sign of its extents, so a box with swapped edges is
    // still mapped the right way round.
    l.window = QRect(left, top, right - left, bottom - top);
  }
  // The standard header: type 1 (memory) or 2 (disk), 9 words, version 1 or 3.
  const quint16 type = all.U16(l.headerAt);
  const quint16 headerWords = all.U16(l.headerAt + 2);
  const quint16 version = all.U16(l.headerAt + 4);
  if (all.failed() || (type != 1 && type != 2) || headerWords != kHeaderWords ||
      (version != 0x0100 && version != 0x0300))
    return std::nullopt;
  l.recordsAt = l.headerAt + kHeaderWords * 2;
  const Bytes records(data, 0, data.size());
  if (!RecordsAreWhole(records, l.recordsAt)) return std::nullopt;
  if (l.unitsPerInch == 0) {
    // A plain metafile: sized by the first window extent it sets.
    QPoint origin(0, 0);
    // Looks only as far as the first extent record. An origin counts when it comes before that
    // record; later window changes are left to Player.
    for (qsizetype at = l.recordsAt; records.Has(at, 6);) {
      const quint32 words = records.U32(at);
      const quint16 function = records.U16(at + 4);
      if (function == kEof || words < 3) break;
      // Parameters are stored last to first, so y is at 6 and x at 8, after the 6-byte head.
      if (function == kSetWindowOrg && words >= 5) origin = QPoint(records.S16(at + 8), records.S16(at + 6));
      if (function == kSetWindowExt && words >= 5) {
        const int h = records.S16(at + 6), w = records.S16(at + 8);
        l.window = QRect(origin.x(), origin.y(), w, h);
        l.size = QSize(std::abs(w), std::abs(h));
        break;
      }
      at += static_cast<qsizetype>(words) * 2;
    }
  }
  // A default QSize is -1 by -1, so a plain file that never sets an extent is refused here, along
  // with boxes of no width or height.
  if (l.size.width() <= 0 || l.size.height() <= 0) return std::nullopt;
  // Limits the image's memory. Very long, thin drawings could round to 0 on the short side, which
  // expandedTo raises to 1.
  if (l.size.width() > kMetafileMaxSide || l.size.height() > kMetafileMaxSide)
    l.size = l.size.scaled(kMetafileMaxSide, kMetafileMaxSide, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
  return l;
}

// A device-independent bitmap of a record as a picture (the bitmap file's
// own reader does the checking).
QImage DibImage(const Bytes& b, qsizetype at, qsizetype length) {
  // Records hold the bitmap without its 14-byte file header. This builds that header, for which it
  // must work out where the pixels start: 14 + header size + colour table. It gives a null image
  // when the sizes do not fit in the record.
  if (!b.Has(at, 12) || length < 12) return {};
  const quint32 headerSize = b.U32(at);
  qsizetype table = 0;
  // The old 12-byte header has 3-byte colours and no count of them, so 8 bits per pixel means 256
  // × 3 = 768 bytes.
  if (headerSize == 12) {
    const int bits = b.U16(at + 10);
    if (bits <= 8) table = (qsizetype(1) << bits) * 3;
  } else if (headerSize >= 40 && headerSize <= 124) {
    const int bits = b.U16(at + 14);
    const quint32 compression = b.U32(at + 16);
    const quint32 used = b.U32(at + 32);
    if (used > 256 && bits <= 8) return {};
    // Colours take 4 bytes here, and a count of 0 means the full table: 4 bits per pixel gives 16
    // × 4 = 64 bytes. Above 8 bits there is no table unless a count is given.
    table = (used ? qsizetype(used) : bits <= 8 ? (qsizetype(1) << bits) : 0) * 4;
    // With the 40-byte header the three or four channel masks follow the header and push the
    // pixels back; longer headers contain the masks.
    if (headerSize == 40 && (compression == 3 || compression == 6)) table += compression == 3 ? 12 : 16;
  } else {
    return {};
  }
  if (b.failed() || 14 + headerSize + table > 14 + length) return {};
  QByteArray file("BM");
  const quint32 fileSize = static_cast<quint32>(14 + length);
  const quint32 offset = static_cast<quint32>(14 + headerSize + table);
  // File size, a reserved zero and the pixel offset, each written lowest byte first.
  for (quint32 v : {fileSize, 0u, offset})
    for (int i = 0; i < 4; ++i) file.append(static_cast<char>((v >> (8 * i)) & 0xFF));
  file.append(b.Slice(at, length));
  QImage image;
  if (!image.loadFromData(file, "BMP")) return {};
  return image;
}

QString DecodeText(const QByteArray& bytes, int charset) {
  // ANSI and symbol fonts hold Latin text; the others (Shift-JIS, default)
  // the Japanese code page.
  if (charset == 0 || charset == 2) return QString::fromLatin1(bytes);
  return QString::fromStdString(Cp932ToUtf8(std::string_view(bytes.constData(), bytes.size())));
}

struct Font {
  QFont font;
  // Neither 0 nor 2, so until a font is selected DecodeText reads text in the Japanese code page.
  int charset = 1;
  double escapement = 0;  // degrees, counter-clockwise
};

// Only the member named by kind is meaningful. Other stands for palettes and regions, which fill a
// slot but change nothing when selected.
struct Object {
  enum class Kind { Pen, Brush, Font, Other } kind = Kind::Other;
  QPen pen;
  QBrush brush;
  Font font;
};

// The initial values apply until a record changes them. Clipping is not held here but in the
// painter, which is why saving and restoring must treat this state and the painter together.
struct DeviceState {
  QPen pen{QColor(Qt::black), 0};
  QBrush brush{Qt::white};
  Font font;
  QColor textColour = Qt::black;
  QColor backColour = Qt::white;
  bool opaque = true;
  Qt::FillRule fillRule = Qt::OddEvenFill;
  int textAlign = 0;
  QPointF current;
  QRectF window;
};

// Keeps references to the data and the layout and paints on the image, so all three must outlive
// it.
class Player {
 public:
  Player(const QByteArray& data, const Layout& layout, QImage& image)
      : data_(data), bytes_(data, 0, data.size()), layout_(layout), painter_(&image), target_(image.size()) {
    painter_.setRenderHint(QPainter::Antialiasing);
    painter_.setRenderHint(QPainter::TextAntialiasing);
    state_.window = layout.window;
    // Sizes and positions given to the painter are in window units; the world transform turns them
    // into pixels.
    state_.font.font.setPixelSize(12);
    ApplyWindow();
  }

  void Play() {
    for (qsizetype at = layout_.recordsAt; bytes_.Has(at, 6);) {
      const quint32 words = bytes_.U32(at);
      const quint16 function = bytes_.U16(at + 4);
      if (function == kEof || words < 3) break;
      const qsizetype length = static_cast<qsizetype>(words) * 2;
      // The reader covers just this record's parameters, with offset 0 right after the head. A
      // damaged record therefore reads zeros and not its neighbour's bytes, and its failure mark
      // does not carry over to the next one.
      Record(function, Bytes(data_, at + 6, at + length));
      at += length;
    }
    // States saved and never restored are dropped with the painter.
    for (; !saved_.empty(); saved_.pop_back()) painter_.restore();
  }

 private:
  // Maps the window onto the whole image: pixel = (x − left) × image width / window width. With
  // left 100, extent 1000 and 500 pixels, x = 600 lands on 250. The transform replaces the
  // previous one, so repeated calls do not add up. An empty window is skipped, as it would divide
  // by zero.
  void ApplyWindow() {
    const QRectF w = state_.window;
    if (w.width() == 0 || w.height() == 0) return;
    QTransform t;
    t.scale(target_.width() / w.width(), target_.height() / w.height());
    t.translate(-w.left(), -w.top());
    painter_.setWorldTransform(t);
  }

  // One record: the device state, the objects, then what it draws. Records
  // of no group (palettes, escapes, view-port calls and the like) change
  // nothing drawn here.
  void Record(quint16 function, const Bytes& p) {
    // Each group returns true once it has taken the record, which ends the chain.
    if (StateRecord(function, p) || ObjectRecord(function, p) || ShapeRecord(function, p)) return;
    TextAndImageRecord(function, p);
  }

  // The saved states, the modes, the colours and the window; false for a
  // record of another group.
  bool StateRecord(quint16 function, const Bytes& p) {
    switch (function) {
      case kSaveDC:
        if (saved_.size() < kMaxSavedStates) {
          // Pushed together with the painter's own save, so both stacks stay equally deep.
          saved_.push_back(state_);
          painter_.save();
        }
        break;
      case kRestoreDC: {
        int n = p.S16(0);
        // A negative number counts back from the newest state: -1 undoes one save. A positive one
        // names a level: with 3 saved, 2 gives 3 − 2 + 1 = 2 pops and leaves one. Zero does
        // nothing, and the loop stops at an empty stack.
        int pops = n < 0 ? -n : static_cast<int>(saved_.size()) - n + 1;
        if (n == 0) pops = 0;
        while (pops-- > 0 && !saved_.empty()) {
          state_ = saved_.back();
          saved_.pop_back();
          painter_.restore();
        }
        ApplyWindow();
        break;
      }
      case kSetBkMode:
        state_.opaque = p.U16(0) == 2;
        break;
      case kSetPolyFillMode:
        state_.fillRule = p.U16(0) == 2 ? Qt::WindingFill : Qt::OddEvenFill;
        break;
      case kSetTextAlign:
        state_.textAlign = p.U16(0);
        break;
      case kSetBkColor:
        state_.backColour = ColourRef(p.U32(0));
        break;
      case kSetTextColor:
        state_.textColour = ColourRef(p.U32(0));
        break;
      case kSetWindowOrg:
        state_.window.moveTopLeft(QPointF(p.S16(2), p.S16(0)));
        ApplyWindow();
        break;
      case kSetWindowExt:
        // A zero extent is ignored and the old window stays in force.
        if (p.S16(0) != 0 && p.S16(2) != 0) {
          state_.window.setSize(QSizeF(p.S16(2), p.S16(0)));
          ApplyWindow();
        }
        break;
      case kOffsetWindowOrg:
        state_.window.translate(p.S16(2), p.S16(0));
        ApplyWindow();
        break;
      case kScaleWindowExt: {
        const int yDenom = p.S16(0), yNum = p.S16(2), xDenom = p.S16(4), xNum = p.S16(6);
        // Denominators of 0 would divide by zero, and numerators of 0 would leave an empty window.
        // A width of 1000 with 1 over 2 becomes 500.
        if (xDenom && yDenom && xNum && yNum) {
          state_.window.setWidth(state_.window.width() * xNum / xDenom);
          state_.window.setHeight(state_.window.height() * yNum / yDenom);
          ApplyWindow();
        }
        break;
      }
      default:
        return false;
    }
    return true;
  }

  // The object table: made, selected and deleted.
  bool ObjectRecord(quint16 function, const Bytes& p) {
    // Later records name objects by slot number, so each create record must fill a slot even when
    // its content cannot be drawn; otherwise the following objects would get wrong numbers.
    switch (function) {
      case kCreatePenIndirect: {
        Object o;
        o.kind = Object::Kind::Pen;
        const quint16 style = p.U16(0);
        const int width = p.S16(2);
        o.pen = QPen(ColourRef(p.U32(6)));
        // Width 0 makes a Qt pen that is one pixel wide whatever the window's scale.
        o.pen.setWidthF(std::abs(width));
        static const Qt::PenStyle kStyles[] = {Qt::SolidLine,   Qt::DashLine,       Qt::DotLine,
                                               Qt::DashDotLine, Qt::DashDotDotLine, Qt::NoPen,
                                               Qt::SolidLine};
        // The low four bits choose the line style: 5 draws no line, 6 and unknown values are
        // solid.
        o.pen.setStyle((style & 0x0F) < 7 ? kStyles[style & 0x0F] : Qt::SolidLine);
        const int cap = style & 0x0F00, join = style & 0xF000;
        o.pen.setCapStyle(cap == 0x0100 ? Qt::SquareCap : cap == 0x0200 ? Qt::FlatCap : Qt::RoundCap);
        o.pen.setJoinStyle(join == 0x1000 ? Qt::BevelJoin : join == 0x2000 ? Qt::MiterJoin : Qt::RoundJoin);
        Add(o);
        break;
      }
      case kCreateBrushIndirect: {
        Object o;
        o.kind = Object::Kind::Brush;
        const quint16 style = p.U16(0);
        const QColor colour = ColourRef(p.U32(2));
        if (style == 1) {
          o.brush = Qt::NoBrush;
        } else if (style == 2) {
          static const Qt::BrushStyle kHatches[] = {Qt::HorPattern,   Qt::VerPattern,   Qt::FDiagPattern,
                                                    Qt::BDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern};
          const quint16 hatch = p.U16(6);
          // The hatch number is checked before it indexes the table; unknown hatches fill with the
          // plain colour.
          o.brush = QBrush(colour, hatch < 6 ? kHatches[hatch] : Qt::SolidPattern);
        } else {
          o.brush = QBrush(colour);
        }
        Add(o);
        break;
      }
      case kCreateFontIndirect: {
        Object o;
        o.kind = Object::Kind::Font;
        const int height = p.S16(0);
        const int escapement = p.S16(4);
        const int weight = p.S16(8);
        const quint8 italic = p.U8(10), underline = p.U8(11), strike = p.U8(12), charset = p.U8(13);
        // The face name takes at most 32 bytes and may be shorter in a short record. It ends at
        // the first zero byte.
        QByteArray face = p.Has(18, 1) ? p.Slice(18, qMin<qsizetype>(32, p.Size() - 18)) : QByteArray();
        if (const qsizetype end = face.indexOf('\0'); end >= 0) face.truncate(end);
        QFont& f = o.font.font;
        // A negative height is the characters' own height, a positive one
        // the cell's (with the leading above the characters).
        const int pixels = height < 0   ? -height
                           : height > 0 ? std::max(1, int(std::lround(height * 0.85)))
                                        : 12;
        // Heights of -20, 20 and 0 give 20, 17 and 12 pixels. Qt does not accept a pixel size
        // below 1.
        f.setPixelSize(std::max(1, pixels));
        if (!face.isEmpty()) f.setFamily(DecodeText(face, charset));
        // Weight 0 leaves the choice open and becomes the normal 400.
        f.setWeight(static_cast<QFont::Weight>(weight > 0 ? qBound(1, weight, 1000) : 400));
        f.setItalic(italic);
        f.setUnderline(underline);
        f.setStrikeOut(strike);
        o.font.charset = charset;
        // Stored in tenths of a degree: 900 is a quarter turn.
        o.font.escapement = escapement / 10.0;
        Add(o);
        break;
      }
      case kDibCreatePatternBrush: {
        Object o;
        o.kind = Object::Kind::Brush;
        // The bitmap starts after two 16-bit values. If it cannot be read, grey takes its place
        // and the slot is still filled.
        const QImage pattern = DibImage(p, 4, p.Size() - 4);
        o.brush = pattern.isNull() ? QBrush(Qt::gray) : QBrush(pattern);
        Add(o);
        break;
      }
      case kCreatePatternBrush: {
        Object o;
        o.kind = Object::Kind::Brush;
        o.brush = QBrush(Qt::gray);
        Add(o);
        break;
      }
      case kCreatePalette:
      case kCreateRegion:
        Add(Object{});
        break;
      case kSelectObject: {
        const quint16 index = p.U16(0);
        // A number outside the table or a deleted slot leaves the current selection as it is.
        if (index >= objects_.size() || !objects_[index]) break;
        const Object& o = *objects_[index];
        // The state takes a copy, so deleting the object afterwards does not disturb what is
        // selected.
        if (o.kind == Object::Kind::Pen) state_.pen = o.pen;
        if (o.kind == Object::Kind::Brush) state_.brush = o.brush;
        if (o.kind == Object::Kind::Font) state_.font = o.font;
        break;
      }
      case kDeleteObject: {
        const quint16 index = p.U16(0);
        // The slot is emptied and not erased, so the other objects keep their numbers. Add fills
        // the gap later.
        if (index < objects_.size()) objects_[index].reset();
        break;
      }
      default:
        return false;
    }
    return true;
  }

  // Lines, outlines and filled shapes.
  bool ShapeRecord(quint16 function, const Bytes& p) {
    switch (function) {
      case kMoveTo:
        state_.current = QPointF(p.S16(2), p.S16(0));
        break;
      case kLineTo: {
        const QPointF to(p.S16(2), p.S16(0));
        painter_.setPen(state_.pen);
        painter_.drawLine(state_.current, to);
        // The end becomes the next line's start, so a run of these records draws a connected line.
        state_.current = to;
        break;
      }
      case kRectangle:
      case kEllipse: {
        const QRectF r = Box(p, 0);
        Outline();
        if (function == kRectangle)
          painter_.drawRect(r);
        else
          painter_.drawEllipse(r);
        break;
      }
      case kRoundRect: {
        const double h = p.S16(0), w = p.S16(2);
        const QRectF r = Box(p, 4);
        Outline();
        // The record gives the corner ellipse's full width and height; Qt wants the radii, hence
        // the halves.
        painter_.drawRoundedRect(r, std::abs(w) / 2, std::abs(h) / 2, Qt::AbsoluteSize);
        break;
      }
      case kArc:
      case kPie:
      case kChord:
        ArcRecord(function, p);
        break;
      case kPolygon:
      case kPolyline: {
        const int n = p.S16(0);
        // Checked before the loop, so a false count draws nothing instead of a row of zero points.
        // Here x comes before y, unlike the single-point records.
        if (n <= 0 || !p.Has(2, qsizetype(n) * 4)) break;
        QPolygonF points;
        for (int i = 0; i < n; ++i) points << QPointF(p.S16(2 + i * 4), p.S16(4 + i * 4));
        if (function == kPolyline) {
          painter_.setPen(state_.pen);
          painter_.drawPolyline(points);
        } else {
          Outline();
          painter_.drawPolygon(points, state_.fillRule);
        }
        break;
      }
      case kPolyPolygon: {
        const int polygons = p.U16(0);
        if (!p.Has(2, qsizetype(polygons) * 2)) break;
        // The point counts come first, then the points of all polygons in one run: with 2 polygons
        // the counts are at 2 and 4 and the points start at 6.
        qsizetype at = 2 + qsizetype(polygons) * 2;
        QPainterPath path;
        path.setFillRule(state_.fillRule);
        for (int k = 0; k < polygons; ++k) {
          const int n = p.U16(2 + k * 2);
          // Points cut short drop the whole record. True still marks it as taken.
          if (!p.Has(at, qsizetype(n) * 4)) return true;
          QPolygonF points;
          for (int i = 0; i < n; ++i) points << QPointF(p.S16(at + i * 4), p.S16(at + 2 + i * 4));
          at += qsizetype(n) * 4;
          // All polygons share one path, so the fill rule can leave holes where they overlap.
          path.addPolygon(points);
          path.closeSubpath();
        }
        Outline();
        painter_.drawPath(path);
        break;
      }
      case kSetPixel: {
        const QColor c = ColourRef(p.U32(0));
        const QPointF at(p.S16(6), p.S16(4));
        painter_.setPen(QPen(c, 0));
        painter_.drawPoint(at);
        break;
      }
      default:
        return false;
    }
    return true;
  }

  // Pattern fills, clipping, text and bitmaps.
  bool TextAndImageRecord(quint16 function, const Bytes& p) {
    switch (function) {
      case kPatBlt: {
        const quint32 rop = p.U32(0);
        const QRectF r(p.S16(10), p.S16(8), p.S16(6), p.S16(4));
        Fill(rop, r);
        break;
      }
      case kIntersectClipRect:
        painter_.setClipRect(Box(p, 0), painter_.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
        break;
      case kExcludeClipRect: {
        QPainterPath keep;
        if (painter_.hasClipping()) {
          keep = painter_.clipPath();
        } else {
          // With no clip yet, the area to cut from is the whole image, mapped back to window units
          // because clip paths are given in those.
          keep.addRect(painter_.worldTransform().inverted().mapRect(QRectF(QPointF(0, 0), QSizeF(target_))));
        }
        QPainterPath cut;
        cut.addRect(Box(p, 0));
        painter_.setClipPath(keep.subtracted(cut));
        break;
      }
      case kTextOut: {
        const int count = p.S16(0);
        if (count <= 0 || !p.Has(2, count)) break;
        const QByteArray text = p.Slice(2, count);
        // Text is padded to an even length: 5 characters take 6 bytes, so y is at 8 and x at 10.
        const qsizetype after = 2 + ((count + 1) & ~1);
        DrawText(QPointF(p.S16(after + 2), p.S16(after)), text, 0, QRectF());
        break;
      }
      case kExtTextOut: {
        const QPointF at(p.S16(2), p.S16(0));
        const int count = p.S16(4);
        const quint16 options = p.U16(6);
        qsizetype textAt = 8;
        QRectF clip;
        // Either flag, 2 for a filled background or 4 for clipping, means an 8-byte rectangle
        // stands before the text.
        if (options & 0x0006) {
          clip = QRectF(QPointF(p.S16(8), p.S16(10)), QPointF(p.S16(12), p.S16(14))).normalized();
          textAt += 8;
        }
        // A count of 0 is allowed, since the record may serve only to fill its rectangle.
        if (count < 0 || !p.Has(textAt, count)) break;
        DrawText(at, p.Slice(textAt, count), options, clip);
        break;
      }
      case kStretchDib: {
        const quint32 rop = p.U32(0);
        const QRect source(p.S16(12), p.S16(10), p.S16(8), p.S16(6));
        const QRectF target(p.S16(20), p.S16(18), p.S16(16), p.S16(14));
        DrawDib(p, 22, source, target, rop);
        break;
      }
      case kDibStretchBlt: {
        const quint32 rop = p.U32(0);
        const QRect source(p.S16(10), p.S16(8), p.S16(6), p.S16(4));
        const QRectF target(p.S16(18), p.S16(16), p.S16(14), p.S16(12));
        // A record with nothing after its parameters has no bitmap and is a plain fill.
        if (p.Size() <= 20)
          Fill(rop, target);
        else
          DrawDib(p, 20, source, target, rop);
        break;
      }
      case kDibBitBlt: {
        const quint32 rop = p.U32(0);
        const int ySrc = p.S16(4), xSrc = p.S16(6), h = p.S16(8), w = p.S16(10);
        const QRectF target(p.S16(14), p.S16(12), w, h);
        if (p.Size() <= 16)
          Fill(rop, target);
        else
          DrawDib(p, 16, QRect(xSrc, ySrc, w, h), target, rop);
        break;
      }
      case kSetDibToDev: {
        const int h = p.S16(10), w = p.S16(12);
        const QRectF target(p.S16(16), p.S16(14), w, h);
        // This record has no raster operation of its own. The plain copy code passed here matches
        // none of Fill's cases, so an unreadable bitmap draws nothing.
        DrawDib(p, 18, QRect(p.S16(8), p.S16(6), w, h), target, 0x00CC0020);
        break;
      }
      default:
        return false;
    }
    return true;
  }

  // A box given as bottom, right, top, left from `at`.
  static QRectF Box(const Bytes& p, qsizetype at) {
    const int bottom = p.S16(at), right = p.S16(at + 2), top = p.S16(at + 4), left = p.S16(at + 6);
    return QRectF(QPointF(left, top), QPointF(right, bottom)).normalized();
  }

  // Hands the state's pen, brush and background to the painter just before a shape is drawn,
  // because select and colour records change only state_.
  void Outline() {
    painter_.setPen(state_.pen);
    QBrush brush = state_.brush;
    painter_.setBackgroundMode(state_.opaque ? Qt::OpaqueMode : Qt::TransparentMode);
    painter_.setBackground(state_.backColour);
    painter_.setBrush(brush);
  }

  // Knows three raster operations: all white, all black and fill with the current brush. Others
  // draw nothing.
  void Fill(quint32 rop, const QRectF& r) {
    if (rop == 0x00FF0062)
      painter_.fillRect(r, Qt::white);
    else if (rop == 0x00000042)
      painter_.fillRect(r, Qt::black);
    else if (rop == 0x00F00021 && state_.brush.style() != Qt::NoBrush)
      painter_.fillRect(r, state_.brush);
  }

  void ArcRecord(quint16 function, const Bytes& p) {
    const QPointF end(p.S16(2), p.S16(0));
    const QPointF start(p.S16(6), p.S16(4));
    const QRectF r = Box(p, 8);
    if (r.width() <= 0 || r.height() <= 0) return;
    const QPointF c = r.center();
    auto angle = [&](QPointF q) {
      // Dividing by the box's height and width gives the angle on the ellipse that arcTo expects,
      // not the visual one. y is negated because Qt's arc angles run counter-clockwise while y
      // grows downward.
      return std::atan2(-(q.y() - c.y()) / r.height(), (q.x() - c.x()) / r.width()) * 180.0 / M_PI;
    };
    const double a0 = angle(start);
    double span = angle(end) - a0;
    // The arc runs counter-clockwise from start to end. Start at 0° and end at -90° gives -90 +
    // 360 = 270°; equal points give the full ellipse.
    if (span <= 0) span += 360;
    QPainterPath path;
    if (function == kPie) path.moveTo(c);
    path.arcMoveTo(r, a0);
    if (function == kPie) path.lineTo(path.currentPosition());
    path.arcTo(r, a0, span);
    if (function == kArc) {
      painter_.setPen(state_.pen);
      // An arc is only a line, so the fill is switched off.
      painter_.setBrush(Qt::NoBrush);
      QPainterPath open;
      open.arcMoveTo(r, a0);
      open.arcTo(r, a0, span);
      painter_.drawPath(open);
      return;
    }
    path.closeSubpath();
    Outline();
    painter_.drawPath(path);
  }

  // Draws in a coordinate system moved to the text's reference point and turned by the font's
  // angle, so x and baseline are offsets from that point. The save and restore pair keeps the
  // move, turn, clip and pen away from later records.
  void DrawText(QPointF at, const QByteArray& bytes, quint16 options, const QRectF& rect) {
    const QString text = DecodeText(bytes, state_.font.charset);
    painter_.save();
    if ((options & 0x0002) && !rect.isEmpty()) painter_.fillRect(rect, state_.backColour);
    if ((options & 0x0004) && !rect.isEmpty()) painter_.setClipRect(rect, Qt::IntersectClip);
    // Bit 1 of the alignment ignores the record's position and uses the current one, which moves
    // on by the text's width at the end.
    if (state_.textAlign & 0x0001) at = state_.current;
    painter_.setFont(state_.font.font);
    const QFontMetricsF metrics(state_.font.font, painter_.device());
    const double width = metrics.horizontalAdvance(text);
    painter_.translate(at);
    // Negated because Qt turns clockwise for positive angles.
    painter_.rotate(-state_.font.escapement);
    // By default the point is the text's top left corner, so the baseline lies one ascent below
    // it.
    double x = 0, baseline = metrics.ascent();
    // Text 80 units wide starts at -80 when right-aligned (2) and at -40 when centred (6).
    switch (state_.textAlign & 0x0006) {
      case 0x0002:
        x = -width;
        break;
      case 0x0006:
        x = -width / 2;
        break;
      default:
        break;
    }
    // 8 puts the text's bottom on the point, 0x18 its baseline.
    switch (state_.textAlign & 0x0018) {
      case 0x0008:
        baseline = -metrics.descent();
        break;
      case 0x0018:
        baseline = 0;
        break;
      default:
        break;
    }
    if (state_.opaque && !(options & 0x0002))
      painter_.fillRect(QRectF(x, baseline - metrics.ascent(), width, metrics.height()), state_.backColour);
    // The background behind the text is filled above, as the mode says.
    painter_.setBackgroundMode(Qt::TransparentMode);
    painter_.setPen(state_.textColour);
    painter_.drawText(QPointF(x, baseline), text);
    painter_.restore();
    if (state_.textAlign & 0x0001) state_.current = at + QPointF(width, 0);
  }

  // Copies part of a bitmap into the target box, scaled to fit. The raster operation matters only
  // when the bitmap cannot be read and Fill takes over.
  void DrawDib(const Bytes& p, qsizetype at, QRect source, const QRectF& target, quint32 rop) {
    const QImage image = DibImage(p, at, p.Size() - at);
    if (image.isNull()) {
      Fill(rop, target);
      return;
    }
    // Source rows count from the bottom of a bottom-up bitmap.
    if (source.width() <= 0 || source.height() <= 0) source = image.rect();
    // A 12-byte header has no sign for its height and is always bottom-up; in the longer ones a
    // negative height means top-down.
    const bool bottomUp = p.U32(at) == 12 || static_cast<qint32>(p.U32(at + 8)) > 0;
    // QImage rows count from the top: in a picture 100 high, a source at 10 with height 20 moves
    // to 100 − 10 − 20 = 70.
    if (bottomUp) source.moveTop(image.height() - source.top() - source.height());
    source = source.intersected(image.rect());
    if (source.isEmpty()) return;
    painter_.drawImage(target.normalized(), image, source);
  }

  // Takes the lowest empty slot, as Windows numbers its objects, and extends the table only if
  // there is none. At the limit the object is dropped.
  void Add(const Object& o) {
    for (auto& slot : objects_) {
      if (!slot) {
        slot = o;
        return;
      }
    }
    if (objects_.size() < kMaxObjects) objects_.push_back(o);
  }

  const QByteArray& data_;
  Bytes bytes_;
  const Layout& layout_;
  QPainter painter_;
  QSize target_;
  DeviceState state_;
  std::vector<DeviceState> saved_;
  // An empty entry is a deleted object's slot, free for the next one.
  std::vector<std::optional<Object>> objects_;
};

}  // namespace

// Uses the same layout as the rendering, so this is the size of the image RenderWindowsMetafile
// makes. Refused data gives an invalid QSize.
QSize WindowsMetafileSize(const QByteArray& bytes) {
  const auto layout = ReadLayout(bytes);
  return layout ? layout->size : QSize();
}

QImage RenderWindowsMetafile(const QByteArray& bytes, QColor background) {
  const auto layout = ReadLayout(bytes);
  if (!layout) return {};
  QImage image(layout->size, QImage::Format_RGB32);
  // Null when the image's memory cannot be had; painting on it would fail.
  if (image.isNull()) return {};
  image.fill(background);
  {
    // The inner block destroys the player, and with it the painter, before the image is returned.
    Player player(bytes, *layout, image);
    player.Play();
  }
  return image;
}

}  // namespace pm
