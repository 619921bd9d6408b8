/*
 * Draws the contest scene as a 590 by 214 image. MakeContestArt prepares the reusable pictures:
 * background, two frames per child, board, basket, ball and marks, with drawn replacements for a
 * background or children not passed in. DrawContestPicture paints one frame from them, choosing a
 * layout by mode, caught flag and result, and lays board, ball and basket over the text at the
 * end. Line steps come from TextHeight, so they follow the point size and not the line spacing of
 * the installed font. A draw can also advance the scene's blink counter, so calls are not free of
 * side effects.
 */
#include "contest/ContestPicture.h"

#include <QFontMetrics>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>

namespace pm {
namespace {

// The fixed positions below are counted for this size: the board at x 455 is 115 wide and ends at
// 570, 20 pixels short of the right edge.
constexpr int kWidth = 590;
constexpr int kHeight = 214;

// Corners alternate between outer and inner radius, pi / points apart, which is 36 degrees for
// five points. The first tip points straight up unless turn, in radians, rotates it.
QPainterPath StarPath(QPointF c, double outer, double inner, int points = 5, double turn = 0) {
  QPainterPath path;
  for (int i = 0; i < points * 2; ++i) {
    const double a = -M_PI / 2 + turn + i * M_PI / points;
    const double r = i % 2 ? inner : outer;
    const QPointF p(c.x() + r * std::cos(a), c.y() + r * std::sin(a));
    i ? path.lineTo(p) : path.moveTo(p);
  }
  path.closeSubpath();
  return path;
}

QImage NewImage(int w, int h) {
  QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
  // A new QImage holds undefined pixels, so it has to be cleared before anything is drawn on it.
  image.fill(Qt::transparent);
  return image;
}

QImage DrawBoard() {
  // A wooden board on two legs with the judges' table: "判定" in chalk and
  // three little judges' flags.
  QImage image = NewImage(115, 129);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(90, 55, 20), 2));
  p.setBrush(QColor(150, 95, 45));
  // The legs go first and start at y 80, so the board, which reaches down to 87, covers their
  // tops.
  p.drawRect(QRectF(16, 80, 7, 46));
  p.drawRect(QRectF(92, 80, 7, 46));
  p.setBrush(QColor(170, 110, 50));
  p.drawRoundedRect(QRectF(3, 5, 109, 82), 6, 6);
  QLinearGradient green(0, 12, 0, 80);
  green.setColorAt(0, QColor(40, 120, 80));
  green.setColorAt(1, QColor(20, 85, 55));
  p.setBrush(green);
  p.setPen(Qt::NoPen);
  p.drawRoundedRect(QRectF(11, 13, 93, 66), 3, 3);
  QFont font;
  font.setPixelSize(22);
  font.setBold(true);
  p.setFont(font);
  p.setPen(QColor(250, 250, 235));
  p.drawText(QRectF(11, 14, 93, 34), Qt::AlignCenter, QStringLiteral("判定"));
  const QColor flags[3] = {QColor(235, 60, 60), QColor(255, 210, 40), QColor(70, 140, 240)};
  for (int i = 0; i < 3; ++i) {
    // The poles stand at x 26, 57 and 88. Each pennant reaches 14 pixels further, so the last ends
    // at 102, inside the green area that ends at 104.
    const double x = 26 + i * 31;
    p.setPen(QPen(QColor(250, 250, 235), 1.5));
    p.drawLine(QPointF(x, 72), QPointF(x, 50));
    p.setPen(Qt::NoPen);
    p.setBrush(flags[i]);
    QPainterPath flag;
    flag.moveTo(x, 50);
    flag.lineTo(x + 14, 54);
    flag.lineTo(x, 59);
    flag.closeSubpath();
    p.drawPath(flag);
  }
  // A star on the frame.
  p.setPen(QPen(QColor(170, 110, 0), 1));
  p.setBrush(QColor(255, 215, 50));
  p.drawPath(StarPath({57.5, 6}, 8, 3.5));
  return image;
}

QImage DrawBasket() {
  // A hoop with its net, seen from the front.
  QImage image = NewImage(56, 51);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  QPainterPath net;
  net.moveTo(5, 10);
  net.lineTo(51, 10);
  net.lineTo(42, 48);
  net.lineTo(14, 48);
  net.closeSubpath();
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(255, 255, 255, 120));
  p.drawPath(net);
  p.setPen(QPen(QColor(245, 245, 245), 1.4));
  // Seven points along the rim, 46 wide, are joined to seven along the bottom, 28 wide. Each sends
  // one strand to its own bottom point and one to the next, which makes the crossing mesh; the
  // last point has no next, so its two strands coincide.
  for (int i = 0; i <= 6; ++i) {
    const double top = 5 + i * 46.0 / 6;
    const double bottom = 14 + i * 28.0 / 6;
    p.drawLine(QPointF(top, 10), QPointF(bottom, 48));
    p.drawLine(QPointF(top, 10), QPointF(bottom + (i < 6 ? 28.0 / 6 : 0), 48));
  }
  for (int row = 1; row <= 3; ++row) {
    const double y = 10 + row * 38.0 / 4;
    // The sides lean in 9 pixels over the net's height of 38, so each quarter of the height moves
    // the cross strand in by 9 / 4. Row 2 lies at y 29 and runs from 9.5 to 46.5.
    const double inset = row * 9.0 / 4;
    p.drawLine(QPointF(5 + inset, y), QPointF(51 - inset, y));
  }
  // The hoop is drawn last so that it covers the upper ends of the strands.
  p.setPen(QPen(QColor(200, 40, 30), 3.5));
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(QRectF(3, 5, 50, 10));
  return image;
}

QImage DrawBall(int frame) {
  // A ball with a stripe and two spots, turned a quarter of a right angle
  // further in each frame.
  QImage image = NewImage(37, 37);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  QRadialGradient shade(QPointF(13, 12), 24);
  shade.setColorAt(0, QColor(255, 255, 255));
  shade.setColorAt(1, QColor(205, 215, 230));
  p.setPen(QPen(QColor(60, 60, 80), 1.5));
  p.setBrush(shade);
  p.drawEllipse(QRectF(2, 2, 33, 33));
  p.save();
  QPainterPath clip;
  clip.addEllipse(QRectF(2.5, 2.5, 32, 32));
  // The clip is set before the rotation and keeps the stripe inside the ball: the stripe reaches
  // 18 from the centre, the clip circle only 16.
  p.setClipPath(clip);
  // Moves the origin to the ball's centre, so the pattern turns on the spot. The shading was
  // painted before this and keeps its light side in every frame.
  p.translate(18.5, 18.5);
  p.rotate(frame * 22.5);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(235, 70, 60));
  p.drawRect(QRectF(-18, -4.5, 36, 9));
  p.setBrush(QColor(40, 90, 200));
  p.drawEllipse(QRectF(-4, -14, 8, 7));
  p.drawEllipse(QRectF(-4, 7, 8, 7));
  p.restore();
  return image;
}

// An exclamation mark: a bar that narrows downwards and a dot below it.
QImage DrawCatchMark() {
  QImage image = NewImage(20, 30);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(200, 60, 0), 1.2));
  p.setBrush(QColor(255, 220, 40));
  QPainterPath bang;
  bang.moveTo(5, 2);
  bang.lineTo(15, 2);
  bang.lineTo(12, 19);
  bang.lineTo(8, 19);
  bang.closeSubpath();
  p.drawPath(bang);
  p.drawEllipse(QRectF(6.5, 22, 7, 7));
  return image;
}

QImage DrawCelebrationMark() {
  QImage image = NewImage(20, 30);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(200, 120, 0), 1));
  p.setBrush(QColor(255, 210, 30));
  p.drawPath(StarPath({10, 9}, 9, 4));
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(240, 60, 120));
  p.drawEllipse(QRectF(2, 21, 5, 5));
  p.setBrush(QColor(60, 170, 240));
  p.drawEllipse(QRectF(12, 23, 5, 5));
  return image;
}

QImage DrawWelcomeMark() {
  // The operation guide's mark: a small green guide with a flag.
  QImage image = NewImage(14, 18);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(40, 160, 80));
  p.drawEllipse(QRectF(3, 1, 8, 8));
  p.drawRoundedRect(QRectF(2, 8, 10, 9), 3, 3);
  p.setBrush(Qt::white);
  p.drawEllipse(QRectF(5, 3, 1.8, 1.8));
  p.drawEllipse(QRectF(7.5, 3, 1.8, 1.8));
  p.setBrush(QColor(240, 60, 60));
  QPainterPath flag;
  flag.moveTo(11, 5);
  flag.lineTo(14, 7);
  flag.lineTo(11, 9);
  flag.closeSubpath();
  p.drawPath(flag);
  return image;
}

QImage DrawChild(int i, bool kick) {
  // A stand-in child for when the main window has no character frames.
  static const QColor shirts[6] = {QColor(240, 90, 80),  QColor(250, 170, 40),  QColor(90, 190, 90),
                                   QColor(70, 150, 240), QColor(170, 110, 220), QColor(240, 120, 180)};
  QImage image = NewImage(70, 70);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(60, 40, 30), 1.2));
  // The remainder lets a larger index reuse the six colours; a negative one would fall outside the
  // table.
  p.setBrush(shirts[i % 6]);
  p.drawRoundedRect(QRectF(24, 30, 22, 22), 6, 6);
  p.setBrush(QColor(60, 60, 110));
  p.drawRect(QRectF(26, 50, 7, 16));
  if (kick) {
    p.save();
    // The origin moves to the hip, so the leg swings around its upper end. A negative angle turns
    // it anticlockwise on screen, which lifts the foot to the right; restore keeps the turn away
    // from the rest of the body.
    p.translate(40, 52);
    p.rotate(-50);
    p.drawRect(QRectF(-3, 0, 7, 16));
    p.restore();
  } else {
    p.drawRect(QRectF(37, 50, 7, 16));
  }
  p.setBrush(QColor(255, 220, 185));
  p.drawEllipse(QRectF(22, 6, 26, 26));
  p.setBrush(QColor(60, 40, 30));
  // Qt counts these angles in sixteenths of a degree, anticlockwise from three o'clock. 0 to 180
  // is the upper half, here the hair; the arc from 200 over 140 degrees below is the smile.
  p.drawChord(QRectF(21, 4, 28, 20), 0, 180 * 16);
  p.drawEllipse(QRectF(29, 17, 3, 3));
  p.drawEllipse(QRectF(38, 17, 3, 3));
  p.setBrush(Qt::NoBrush);
  p.drawArc(QRectF(30, 20, 10, 7), 200 * 16, 140 * 16);
  return image;
}

// The height of a line of text: the font's size in pixels at 96 dpi (the
// picture's line steps are counted in it, whatever the line spacing of the
// installed font).
int TextHeight(const QFont& font) { return static_cast<int>(font.pointSizeF() * 96.0 / 72.0); }
// Distance from the top of a line to its baseline, seven eighths of the height: 21 pixels give 18.
// drawText with a point expects the baseline, while the callers count from the top.
int Baseline(const QFont& font) { return TextHeight(font) * 7 / 8; }

// y is the top of the line. Text wider than the picture gets a negative x and is cut at both ends;
// textOffset then shifts the result sideways.
void DrawCentred(QPainter& p, const ContestScene& s, const std::string& text, int y) {
  const QString t = QString::fromStdString(text);
  const int w = QFontMetrics(p.font()).horizontalAdvance(t);
  p.drawText((kWidth - w) / 2 + s.textOffset, y + Baseline(p.font()), t);
}

QFont Font(const QString& family, int points, bool bold = false) {
  QFont f(family);
  f.setPointSize(points);
  f.setBold(bold);
  return f;
}

// Draws lines from index `first` downwards from y; returns the y after them.
int DrawBody(QPainter& p, const ContestScene& s, std::size_t first, int y, bool centred) {
  for (std::size_t i = first; i < s.lines.size(); ++i) {
    if (centred)
      DrawCentred(p, s, s.lines[i], y);
    else
      p.drawText(16, y + Baseline(p.font()), QString::fromStdString(s.lines[i]));
    // Each line moves down by its text height plus the scene's gap, 16 + lineGap for a 12 point
    // font.
    y += TextHeight(p.font()) + s.lineGap;
  }
  return y;
}

// art.chara holds two frames per child, the standing one at 2 * i and the moving one after it, so
// child 3 uses 6 and 7. When cheering or in mode 1 the whole row follows idleFrame; otherwise only
// the current child changes, and only during a kick.
void DrawRow(QPainter& p, const ContestScene& s, const ContestArt& art, bool cheering) {
  for (int i = 0; i < 6; ++i) {
    int frame = 2 * i;
    if (cheering)
      frame += s.idleFrame;
    else if (s.mode == 1)
      frame += s.idleFrame;
    else if (i == s.current && s.kick)
      frame += 1;
    // A frame number past the end of the list draws nothing for that child.
    if (frame < static_cast<int>(art.chara.size())) p.drawImage(80 * i + s.rowX, s.rowY, art.chara[frame]);
  }
}

// The guide's mark sits in the gap of two spaces the line keeps for it. The
// text is drawn on both sides of the mark, measured from the text itself, so
// that no font's letters run under it.
void DrawLineWithMark(QPainter& p, int y, int base, const QString& line, const QImage& mark) {
  // Without the two spaces the mark goes 4 pixels behind the text.
  const qsizetype gap = line.indexOf(QStringLiteral("  "));
  if (gap < 0) {
    p.drawText(16, y + base, line);
    p.drawImage(16 + p.fontMetrics().horizontalAdvance(line) + 4, y, mark);
    return;
  }
  const QString before = line.left(gap);
  p.drawText(16, y + base, before);
  // If the first part is 100 pixels wide, the mark sits at 16 + 100 + 3 = 119. With its 14 pixels
  // and 3 more, the rest begins at 136; gap + 2 leaves out the two spaces.
  const int markX = 16 + p.fontMetrics().horizontalAdvance(before) + 3;
  p.drawImage(markX, y, mark);
  p.drawText(markX + mark.width() + 3, y + base, line.mid(gap + 2));
}

}  // namespace

ContestArt MakeContestArt(const QImage& background, const std::vector<QImage>& chara) {
  ContestArt art;
  if (!background.isNull()) {
    // The given picture is stretched to fill the whole area, even if its proportions change.
    art.background = background.scaled(kWidth, kHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  } else {
    // A sunny field: sky, clouds and grass.
    art.background = QImage(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&art.background);
    QLinearGradient sky(0, 0, 0, kHeight);
    sky.setColorAt(0, QColor(150, 210, 255));
    sky.setColorAt(0.65, QColor(220, 240, 255));
    // Two stops only 0.01 apart make a sharp horizon, about 140 pixels down, where a wider
    // distance would blend sky into grass.
    sky.setColorAt(0.66, QColor(120, 200, 100));
    sky.setColorAt(1, QColor(80, 170, 70));
    p.fillRect(art.background.rect(), sky);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 220));
    for (const QPointF c : {QPointF(80, 40), QPointF(300, 25), QPointF(420, 60)}) {
      p.drawEllipse(c, 30, 14);
      p.drawEllipse(c + QPointF(22, -6), 22, 14);
      p.drawEllipse(c + QPointF(-22, 2), 18, 11);
    }
  }
  art.chara = chara;
  // DrawRow needs two frames for each of six children. A shorter list is dropped whole and not
  // topped up, and the replacements are pushed in the same order, standing then kicking.
  if (art.chara.size() < 12) {
    art.chara.clear();
    for (int i = 0; i < 6; ++i) {
      art.chara.push_back(DrawChild(i, false));
      art.chara.push_back(DrawChild(i, true));
    }
  }
  art.board = DrawBoard();
  art.basket = DrawBasket();
  for (int i = 0; i < 4; ++i) art.ball[i] = DrawBall(i);
  art.effect[0] = DrawCatchMark();
  art.effect[1] = DrawCelebrationMark();
  art.welcome = DrawWelcomeMark();
  return art;
}

// The modes 0 and 1 show text pages; in other modes a caught ball comes before a result of -1, and
// what remains is the celebration. s is not const because blink moves on. random is called only in
// the celebration, where it must not be empty.
QImage DrawContestPicture(ContestScene& s, const SceneAnswer& a, const ContestArt& art,
                          const PictureFacts& facts, const std::function<int(int)>& random) {
  QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);
  // The plain yellow ground depends on the result alone, whatever the mode.
  if (s.result == -1)
    image.fill(QColor(255, 255, 0));
  else
    p.drawImage(0, 0, art.background);
  p.setPen(Qt::black);
  const QString gothic = QStringLiteral("ＭＳ ゴシック");

  if (s.mode == 0 || s.mode == 1) {
    if (s.mode == 1) DrawRow(p, s, art, false);
    p.setFont(Font(facts.fontName, 16));
    p.setPen(Qt::blue);
    if (!s.lines.empty()) {
      // Mode 0 sets its text flush left at x 16, mode 1 centres it.
      if (s.mode == 0)
        p.drawText(16, 16 + Baseline(p.font()), QString::fromStdString(s.lines[0]));
      else
        DrawCentred(p, s, s.lines[0], 16);
    }
    int y = 16 + TextHeight(p.font()) + s.lineGap;
    bool drawBody = true;
    p.setFont(Font(a.sendFailed ? gothic : facts.fontName, 11));
    // While blink is above 0, a draw leaves out the body and counts on: 1 becomes 2, then 0.
    // Starting from 1, two draws lack the body and the third shows it. After a failed send the
    // body stays visible and the counter stands still.
    if (!a.sendFailed && s.mode == 1 && s.blink > 0) {
      drawBody = false;
      s.blink = (s.blink + 1) % 3;
    }
    if (drawBody) {
      const int h = TextHeight(p.font());
      const int base = Baseline(p.font());
      y = std::max(y, 24);
      for (std::size_t i = 1; i < s.lines.size(); ++i) {
        std::string line = s.lines[i];
        if (s.mode == 0) {
          // One leading marker colours the line purple, a second one also asks for the guide's
          // mark. Both are noted before the loop below strips all leading markers from the text.
          bool marked = !line.empty() && line[0] == kGuideMarker;
          bool twice = marked && line.size() > 1 && line[1] == kGuideMarker;
          while (!line.empty() && line[0] == kGuideMarker) line.erase(0, 1);
          p.setPen(marked ? QColor(128, 0, 128) : QColor(Qt::black));
          const QString text = QString::fromStdString(line);
          if (twice)
            DrawLineWithMark(p, y, base, text, art.welcome);
          else
            p.drawText(16, y + base, text);
          if (facts.online && (i == 1 || i == 5)) {
            p.setPen(Qt::black);
            p.drawLine(16, y + base + 2, 440, y + base + 2);
          }
        } else {
          p.setPen(Qt::black);
          DrawCentred(p, s, line, y);
        }
        y += h + s.lineGap;
      }
    }
  } else if (s.caught) {
    DrawRow(p, s, art, false);
    // The mark belongs to the child at index target, so 2 puts it at x 225. A negative target
    // draws none.
    if (s.target >= 0) p.drawImage(80 * s.target + 65, 140, art.effect[0]);
    p.setPen(Qt::black);
    p.setFont(Font(facts.fontName, 20, true));
    if (!s.lines.empty()) DrawCentred(p, s, s.lines[0], 18);
    // The 20 point title is 26 high, so the body starts at 18 + 26 + 5 = 49.
    const int y = 18 + TextHeight(p.font()) + 5;
    p.setFont(Font(facts.fontName, 12));
    DrawBody(p, s, 1, std::max(y, 20), true);
  } else if (s.result == -1) {
    DrawRow(p, s, art, false);
    p.setPen(Qt::black);
    p.setFont(Font(facts.fontName, 16, true));
    if (!s.lines.empty()) DrawCentred(p, s, s.lines[0], 18);
    const int titleHeight = TextHeight(p.font());
    if (a.sendFailed) {
      p.setFont(Font(gothic, 11));
      // After a failed send the three answer messages replace the scene's lines. With a title
      // height of 21 they start at 46 and step by 14 + 5, giving 46, 65 and 84.
      int y = titleHeight + 5 + 20;
      for (const std::string& line : {a.message1, a.message2, a.message3}) {
        DrawCentred(p, s, line, y);
        y += TextHeight(p.font()) + 5;
      }
    } else {
      p.setFont(Font(facts.fontName, 12));
      DrawBody(p, s, 1, std::max(18 + titleHeight + 5, 20), true);
    }
    // Index 6 is one past the last child. Once the ball is beyond x 519 all six children get the
    // mark; until then a shout may still appear.
    if (s.target == 6 && s.ballX > 519) {
      for (int i = 0; i < 6; ++i) p.drawImage(80 * i + 65, 140, art.effect[0]);
    } else if (s.shout >= 0 && s.shout < 6 && s.current >= 0) {
      QFont shout = Font(facts.fontName, 9, true);
      p.setFont(shout);
      const QString text = QString::fromUtf8(kShouts[s.shout]);
      // boundingRect is relative to the baseline start of the text, so moving the box by the same
      // point that drawText uses keeps the bubble around the words. The padding is 5 pixels
      // sideways and 3 up and down.
      const QRect box = QFontMetrics(shout).boundingRect(text).adjusted(-5, -3, 5, 3);
      const QPoint at(80 * s.current + 38, 118);
      p.setPen(QPen(QColor(90, 90, 90), 1));
      p.setBrush(Qt::white);
      p.drawRoundedRect(box.translated(at), 6, 6);
      p.setPen(Qt::black);
      p.drawText(at, text);
    }
  } else {
    DrawRow(p, s, art, true);
    // Each mark asks random anew on every draw, so the marks can jump between frames. A returned 1
    // moves the first mark from x 75 to 72.
    for (int i = 0; i < 6; ++i) p.drawImage(80 * i + 75 - 3 * random(2), 120 - 3 * random(2), art.effect[1]);
    p.setFont(Font(facts.fontName, 24, true));
    if (!s.lines.empty()) {
      p.setPen(Qt::black);
      // A copy of the scene carries the shifted offset, so the caller's textOffset stays as it
      // was. The black title lies 2 pixels right of and below the red one and acts as its shadow.
      ContestScene shifted = s;
      shifted.textOffset += 2;
      DrawCentred(p, shifted, s.lines[0], 20);
      p.setPen(Qt::red);
      DrawCentred(p, s, s.lines[0], 18);
    }
    const int y = 18 + TextHeight(p.font()) + 5;
    p.setPen(Qt::black);
    p.setFont(Font(facts.fontName, 12));
    DrawBody(p, s, 1, std::max(y, 20), true);
  }

  // Board, ball and basket come last and in this order: the ball passes in front of the board but
  // behind the half-transparent net, so it can be seen inside the basket.
  p.drawImage(455, 10, art.board);
  if (s.mode == 2) p.drawImage(s.ballX, s.ballY, art.ball[s.ballFrame % 4]);
  // Target 6 leaves the basket out; any other target, including a negative one, draws it.
  if (s.target != 6) p.drawImage(485, 87, art.basket);
  return image;
}

}  // namespace pm
