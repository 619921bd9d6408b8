/*
 * Paints the tournament's pictures: the rules page, the bracket with its winners' paths, the
 * result title and the closing animation, with the flag, crown and medals placed on them. The
 * bracket routines share the corner table of BracketPoints, where seat s has its line at y = 26 +
 * 30 * s. DrawEmptyBracket has to come first, then DrawBracketWinners for the decided rounds in
 * rising order; TournamentAnimationStep finally adds broad paths and ornaments to the same bitmap
 * and copies it into the visible picture.
 */
#include "league/tournament/TournamentPicture.h"

#include <QFontMetrics>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>

#include "testrun/RunPictures.h"

namespace pm {

namespace {

QFont Font(const BracketStyle& style, int size) {
  QFont f(QString::fromStdString(style.fontName));
  f.setPointSize(size);
  return f;
}

// DrawBracketPath: a line from the first point through the others.
void DrawBracketPath(QPainter& p, std::initializer_list<QPoint> points) {
  const QPoint* prev = nullptr;
  for (const QPoint& q : points) {
    if (prev) p.drawLine(*prev, q);
    prev = &q;
  }
}

// Every seat's name (and a blank) at its place, on the background.
void DrawSeatNames(QPainter& p, const TournamentState& t, const BracketStyle& style) {
  const QFont f = Font(style, 13);
  p.setFont(f);
  const QFontMetrics m(f);
  // The name box covers the start of the seat's line, which begins at x 40, so names must be
  // painted after lines. Seat 3 gets its box at y 108, around its line at y 116; the added blank
  // leaves a gap before the line goes on.
  for (int s = 0; s < 8; ++s) {
    const QString name = QString::fromStdString(t.Seats[static_cast<std::size_t>(s)].Name) + QLatin1Char(' ');
    const QRect box(32, 18 + 30 * s, m.horizontalAdvance(name), m.height());
    p.fillRect(box, style.background);
    p.setPen(Qt::black);
    p.drawText(box.left(), box.top() + m.ascent(), name);
  }
}

// The note "[ゲーム対決]ボタンで / トーナメント継続！！" and its area.
QRect NoteArea(const BracketStyle& style, int width, QFont& f) {
  // Sets f as well as returning the area, so writing and wiping the note use the same font and
  // size. The area ends at the picture's right edge.
  f = Font(style, 10);
  const QFontMetrics m(f);
  const int w = std::max(m.horizontalAdvance(QStringLiteral("[ゲーム対決]ボタンで")),
                         m.horizontalAdvance(QStringLiteral("トーナメント継続！！")));
  // A few pixels more above and below: glyphs may reach past their lines.
  return QRect(width - 5 - w - 5, 0, w + 10, 2 * m.height() + 20);
}

}  // namespace

// Corners by index: 0-15 four first-round brackets of four points, 16-23 the two semi-finals,
// 24-27 the final, 28 and 29 the champion's line. Each bracket opens at the middle of the one
// before: rows 26 and 56 meet at 41, 41 and 101 at 71, 71 and 191 at 131. Other routines address
// the points by these numbers, so their order must stay.
const std::array<QPoint, 30>& BracketPoints() {
  static const std::array<QPoint, 30> points = [] {
    std::array<QPoint, 30> p{};
    for (int g = 0; g < 4; ++g) {
      p[static_cast<std::size_t>(4 * g)] = QPoint(40, 26 + 60 * g);
      p[static_cast<std::size_t>(4 * g + 1)] = QPoint(250, 26 + 60 * g);
      p[static_cast<std::size_t>(4 * g + 2)] = QPoint(250, 56 + 60 * g);
      p[static_cast<std::size_t>(4 * g + 3)] = QPoint(40, 56 + 60 * g);
    }
    const QPoint rest[] = {{250, 41},  {298, 41}, {298, 101}, {250, 101}, {250, 161}, {298, 161}, {298, 221},
                           {250, 221}, {298, 71}, {346, 71},  {346, 191}, {298, 191}, {346, 131}, {384, 131}};
    for (int i = 0; i < 14; ++i) p[static_cast<std::size_t>(16 + i)] = rest[i];
    return p;
  }();
  return points;
}

QImage TournamentFlag(int index) {
  QImage img(60, 44, QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::transparent);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  // The pole with a golden knob.
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0x8B, 0x5A, 0x2B));
  p.drawRect(2, 3, 4, 41);
  p.setBrush(QColor(0xFF, 0xC8, 0x00));
  p.drawEllipse(QPointF(4, 3), 3.5, 3.5);
  // The cloth waves; after the final it is the winner's red and white
  // checks, before it a plain white flag with a red star.
  QPainterPath cloth;
  const double wave = index == 0 ? 2.0 : 4.0;
  cloth.moveTo(6, 5);
  // The lower edge runs back from right to left with the same offsets at x 38 and 22, so both
  // edges wave in parallel and the cloth keeps its height of 24.
  cloth.cubicTo(22, 5 - wave, 38, 5 + wave, 58, 5);
  cloth.lineTo(58, 29);
  cloth.cubicTo(38, 29 + wave, 22, 29 - wave, 6, 29);
  cloth.closeSubpath();
  p.setPen(QPen(QColor(0x60, 0x60, 0x60), 1));
  if (index == 0) {
    p.setBrush(Qt::white);
    p.drawPath(cloth);
    QPolygonF star;
    // Ten corners 36 degrees apart, alternately 9 and 4 from the centre. y grows downwards, so
    // starting at -90 degrees puts the first tip on top, at (32, 8).
    for (int i = 0; i < 10; ++i) {
      const double a = -M_PI / 2 + i * M_PI / 5;
      const double r = i % 2 == 0 ? 9 : 4;
      star << QPointF(32 + r * std::cos(a), 17 + r * std::sin(a));
    }
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xE0, 0x20, 0x20));
    p.drawPolygon(star);
  } else {
    QLinearGradient g(6, 0, 58, 0);
    g.setColorAt(0, QColor(0xFF, 0x30, 0x30));
    g.setColorAt(1, QColor(0xC0, 0x00, 0x00));
    p.setBrush(g);
    p.drawPath(cloth);
    p.setClipPath(cloth);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    for (int x = 0; x < 7; ++x)
      for (int y = 0; y < 3; ++y)
        if ((x + y) % 2 == 0) p.drawRect(6 + x * 8, 5 + y * 8, 8, 8);
  }
  return img;
}

QImage TournamentCrown() {
  QImage img(44, 30, QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::transparent);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  QPolygonF crown;
  crown << QPointF(3, 27) << QPointF(3, 8) << QPointF(12, 17) << QPointF(22, 3) << QPointF(32, 17)
        << QPointF(41, 8) << QPointF(41, 27);
  QLinearGradient g(0, 0, 0, 30);
  g.setColorAt(0, QColor(0xFF, 0xF0, 0x80));
  g.setColorAt(1, QColor(0xE0, 0xA0, 0x00));
  p.setPen(QPen(QColor(0xA0, 0x60, 0x00), 1.5));
  p.setBrush(g);
  p.drawPolygon(crown);
  // Jewels: red in the middle, blue at the sides.
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0xE0, 0x10, 0x30));
  p.drawEllipse(QPointF(22, 20), 3.5, 3.5);
  p.setBrush(QColor(0x20, 0x60, 0xE0));
  p.drawEllipse(QPointF(11, 22), 2.5, 2.5);
  p.drawEllipse(QPointF(33, 22), 2.5, 2.5);
  for (QPointF tip : {QPointF(3, 8), QPointF(22, 3), QPointF(41, 8)}) {
    p.setBrush(QColor(0xFF, 0xFF, 0xFF));
    p.drawEllipse(tip, 2.2, 2.2);
  }
  return img;
}

QImage TournamentMedal(int index) {
  static const QColor kLight[] = {QColor(0xFF, 0xE8, 0x60), QColor(0xF0, 0xF0, 0xF4),
                                  QColor(0xF0, 0xB0, 0x70)};
  static const QColor kDark[] = {QColor(0xC8, 0x90, 0x00), QColor(0x90, 0x90, 0xA0),
                                 QColor(0x9A, 0x58, 0x20)};
  // An index outside 0-2 is pulled to the nearer end; the number on the medal is one higher than
  // the index.
  const int i = std::clamp(index, 0, 2);
  QImage img(22, 22, QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::transparent);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  // A ribbon behind the medal.
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0x30, 0x60, 0xD0));
  p.drawPolygon(QPolygonF({QPointF(6, 0), QPointF(11, 8), QPointF(16, 0)}));
  QRadialGradient g(QPointF(9, 11), 10);
  g.setColorAt(0, kLight[i]);
  g.setColorAt(1, kDark[i]);
  p.setPen(QPen(kDark[i].darker(130), 1));
  p.setBrush(g);
  p.drawEllipse(QPointF(11, 13), 8, 8);
  QFont f;
  f.setPixelSize(10);
  f.setBold(true);
  p.setFont(f);
  p.setPen(kDark[i].darker(160));
  p.drawText(QRectF(3, 5, 16, 16), Qt::AlignCenter, QString::number(i + 1));
  return img;
}

void DrawEmptyBracket(QImage& bitmap, const TournamentState& t, const BracketStyle& style) {
  bitmap.fill(style.background);
  QPainter p(&bitmap);
  p.setPen(QPen(Qt::black, 3));
  const auto& P = BracketPoints();
  for (int i = 0; i < 7; ++i) {
    const auto b = static_cast<std::size_t>(4 * i);
    DrawBracketPath(p, {P[b], P[b + 1], P[b + 2], P[b + 3]});
  }
  DrawBracketPath(p, {P[28], P[29]});
  DrawSeatNames(p, t, style);
  p.drawImage(400, 95, TournamentFlag(0));
}

// Paints the paths of the seats first to last that won the given round; seats without a win there
// are skipped. The page passes 0 to 7, the animation a single seat.
void DrawBracketWinners(QImage& bitmap, const TournamentState& t, int round, int first, const QColor& colour,
                        int width, int last, const BracketStyle& style) {
  QPainter p(&bitmap);
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setPen(QPen(colour, width));
  const auto& P = BracketPoints();
  // By first-round pair: where its winner's path meets the semi-final bracket, and that bracket's
  // corner. Pair 1 has 19 and 18, from (250, 101) to (298, 101).
  static const int kJoin[] = {16, 19, 20, 23};
  static const int kOut[] = {17, 18, 21, 22};
  auto won = [&t](int seat, int r) {
    return t.Seats[static_cast<std::size_t>(seat)].Won[static_cast<std::size_t>(r - 1)];
  };
  if (round == 1) {
    for (int s = first; s <= last; ++s) {
      if (!won(s, 1)) continue;
      const int g = s / 2;
      const auto b = static_cast<std::size_t>(4 * g);
      const QPoint join = P[static_cast<std::size_t>(kJoin[g])];
      const QPoint out = P[static_cast<std::size_t>(kOut[g])];
      // The even seat comes from the top line, the odd one from the bottom. Seat 5 is in pair 2,
      // with b = 8: (40, 176), (250, 176), (250, 161), (298, 161).
      if (s % 2 == 0)
        DrawBracketPath(p, {P[b], P[b + 1], join, out});
      else
        DrawBracketPath(p, {P[b + 3], P[b + 2], join, out});
    }
    DrawSeatNames(p, t, style);
    QFont f;
    const QRect area = NoteArea(style, bitmap.width(), f);
    p.setFont(f);
    p.setPen(Qt::blue);
    const QFontMetrics m(f);
    const QString a = QStringLiteral("[ゲーム対決]ボタンで");
    const QString b = QStringLiteral("トーナメント継続！！");
    p.drawText(bitmap.width() - 5 - m.horizontalAdvance(a), 5 + m.ascent(), a);
    p.drawText(bitmap.width() - 5 - m.horizontalAdvance(b), 5 + m.height() + 10 + m.ascent(), b);
    (void)area;
  } else if (round == 2) {
    for (int g = 0; g < 4; ++g) {
      // Widens the seat range to whole pairs: a range of seat 5 alone passes for g = 2 only.
      if (!(2 * (first / 2) <= 2 * g && 2 * (last / 2) + 1 >= 2 * g + 1)) continue;
      // If the even seat did not win round 1, the odd one counts as the winner, so round 1 must be
      // decided before round 2 is drawn.
      const int winner = won(2 * g, 1) ? 2 * g : 2 * g + 1;
      if (!won(winner, 2)) continue;
      const QPoint out = P[static_cast<std::size_t>(kOut[g])];
      if (g < 2)
        DrawBracketPath(p, {out, P[24], P[25]});
      else
        DrawBracketPath(p, {out, P[27], P[26]});
    }
  } else if (round == 3) {
    bool top = false;
    bool any = false;
    for (int s = first; s <= last; ++s)
      if (won(s, 3)) {
        any = true;
        top = s <= 3;
      }
    if (any) DrawBracketPath(p, {top ? P[25] : P[26], P[28], P[29]});
    QFont f;
    // Runs even when no seat in the range won the final. It clears the note that a round 1 call
    // writes anew each time, so a series of calls has to end with round 3.
    p.fillRect(NoteArea(style, bitmap.width(), f), style.background);
  }
}

void DrawTournamentRules(QImage& picture, const BracketStyle& style) {
  int y = DrawFramedTitle(picture, style.fontName, 18, "トーナメント戦の始め方",
                          style.background.rgb() & 0xFFFFFF, 0xFFFF00, 0x000080, 30);
  QPainter p(&picture);
  p.setRenderHint(QPainter::TextAntialiasing);
  auto centred = [&](const char* text, int top) {
    const QFont f = Font(style, 18);
    p.setFont(f);
    p.setPen(Qt::black);
    const QFontMetrics m(f);
    const QString t = QString::fromUtf8(text);
    p.drawText((picture.width() - m.horizontalAdvance(t)) / 2, top + m.ascent(), t);
    return top + m.height();
  };
  y = centred("① [出場ポイント]を決める。", y + 10);
  y = centred("② [開始する]ボタンを押す。", y + 8);
  y = centred("③ [ゲーム対決]を実行する。", y + 8);
  const QFont small = Font(style, 12);
  p.setFont(small);
  const QFontMetrics m(small);
  y += 16;
  for (const char* line : {"●出場ポイントが多いほど，ボーナスも多くなります。",
                           "●3位の決定は自動抽選です。1回戦敗退は5位となります。",
                           "●順位が確定するまでは，他の操作を行っても継続します。"}) {
    p.drawText(15, y + m.ascent(), QString::fromUtf8(line));
    y += m.height() + 8;
  }
  // The medals of the places beside the title.
  p.drawImage(12, 24, TournamentMedal(0));
  p.drawImage(picture.width() - 34, 24, TournamentMedal(0));
}

void DrawResultTitle(QImage& picture, const BracketStyle& style) {
  DrawFramedTitle(picture, style.fontName, 18, "今回のトーナメント結果", style.background.rgb() & 0xFFFFFF,
                  0xFFFF00, 0x000080, 40);
}

// Steps 0-2 write one place each into shown, step 3 only holds the result for one more tick, and
// later steps paint into bitmap, copy it to shown and return true. On that true the caller stops
// its timer.
bool TournamentAnimationStep(QImage& shown, QImage& bitmap, const TournamentState& t, int step,
                             const BracketStyle& style, const std::function<int(int)>& draw) {
  // Without a generator each draw is 0: the sparkles then fall on the corner (385, 90), outside
  // the oval, and none appears; the rays turn black.
  auto below = [&draw](int n) { return draw && n > 0 ? draw(n) : 0; };
  if (step <= 2) {
    QPainter p(&shown);
    const QFont f = Font(style, 22);
    p.setFont(f);
    const QFontMetrics m(f);
    const int seat = t.PlacedSeats[static_cast<std::size_t>(step)];
    const QString text =
        QString::number(step + 1) + QStringLiteral("位 ") +
        (seat >= 0 ? QString::fromStdString(t.Seats[static_cast<std::size_t>(seat)].Name) : QString());
    const int x = (shown.width() - m.horizontalAdvance(text)) / 2;
    const int y = step * 44 + 95;
    p.fillRect(QRect(x, y, m.horizontalAdvance(text), m.height()), style.background);
    // The result title's navy.
    p.setPen(QColor(0x00, 0x00, 0x80));
    p.drawText(x, y + m.ascent(), text);
    return false;
  }
  if (step == 3) return false;
  // The winners' paths once more, broad and red.
  for (int place = 0; place < 3; ++place) {
    const int seat = t.PlacedSeats[static_cast<std::size_t>(place)];
    if (seat < 0) continue;
    for (int round = 1; round <= 3; ++round)
      DrawBracketWinners(bitmap, t, round, seat, QColor(0xE0, 0, 0), 7, seat, style);
  }
  QPainter p(&bitmap);
  const QImage flag = TournamentFlag(1);
  // Sparkles inside the ellipse round the flag.
  QPainterPath oval;
  oval.addEllipse(QRectF(QPointF(385, 90), QPointF(flag.width() + 411, flag.height() + 80)));
  for (int i = 0; i < 201; ++i) {
    const QRgb colour = static_cast<QRgb>(below(0x1000000)) | 0x7F007F;
    // The spans of 86 and 34 match the oval's box from (385, 90) to (471, 124); points in its
    // corners are dropped.
    const int x = 385 + below(flag.width() + 26);
    const int y = 90 + below(flag.height() - 10);
    if (oval.contains(QPointF(x, y))) bitmap.setPixel(x, y, 0xFF000000 | colour);
  }
  // Rays round the flag.
  const QPointF centre(flag.width() / 2.0 + 395, flag.height() / 2.0 + 85);
  // Eleven rays fan out upwards from (425, 107), between 30 and 40 pixels away. The y part is
  // subtracted because y grows downwards: at 90 degrees the ray goes from (425, 77) to (425, 67).
  for (int a = 40; a <= 140; a += 10) {
    p.setPen(QPen(QColor::fromRgb(static_cast<QRgb>(below(0x1000000))), 1));
    const double r = a * M_PI / 180.0;
    const QPointF from(centre.x() + std::round(30 * std::cos(r)), centre.y() - std::round(30 * std::sin(r)));
    const QPointF to(centre.x() + std::round(40 * std::cos(r)), centre.y() - std::round(40 * std::sin(r)));
    p.drawLine(from, to);
  }
  p.drawImage(400, 95, flag);
  p.drawImage(410, 132, TournamentCrown());
  for (int place = 0; place < 3; ++place) {
    const int seat = t.PlacedSeats[static_cast<std::size_t>(place)];
    // Stands left of the name box at x 32; seat 5 has its medal at y 164.
    if (seat >= 0) p.drawImage(7, 14 + 30 * seat, TournamentMedal(place));
  }
  p.end();
  shown = bitmap.copy();
  return true;
}

}  // namespace pm
