/*
 * Paints two fixed scenes, a main screen and a question area, with QPainter calls and marks parts
 * of them with fuchsia frames. SampleFrameFor turns a control name and three check states into a
 * SampleFrame; DrawSampleWithFrame has DrawSamplePicture render the scene named there and draws
 * the rectangles on top. PaintSamplePicture chooses between DrawMain and DrawQuestion. The frame
 * rectangles are plain numbers matched by hand to the coordinates in the drawing functions, so
 * moving an item in a scene means moving its frames too. The helpers leave pen, brush and font set
 * on the painter, so the order of calls matters.
 */
#include "settings/window/SamplePictures.h"

#include <QFont>
#include <QFontMetrics>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <map>

namespace pm {
namespace {

// The size is in pixels, not points, so the text keeps its place in the fixed layout whatever the
// resolution of the device.
QFont Font(int pixels, bool bold = false) {
  QFont f(QStringLiteral("ＭＳ ゴシック"));
  f.setPixelSize(pixels);
  f.setBold(bold);
  return f;
}

// Changes the painter's font and pen and does not restore them. Code that draws a shape after a
// call must set its own pen, unless it wants the text colour.
void Text(QPainter& p, const QRect& r, const QString& s, const QColor& c, int px,
          int flags = Qt::AlignLeft | Qt::AlignVCenter, bool bold = false) {
  p.setFont(Font(px, bold));
  p.setPen(c);
  p.drawText(r, flags, s);
}

// The tail starts 12 pixels in from the chosen side and its tip lies 8 pixels further out and 10
// below. For the rectangle (56, 124, 130, 28) with the tail at the left, tx is 68 and the tip is
// at (60, 161), so leave that room under the rectangle.
void Balloon(QPainter& p, const QRect& r, const QString& s, const QColor& fill, bool tailLeft) {
  QPainterPath path;
  path.addRoundedRect(r, 8, 8);
  const int tx = tailLeft ? r.left() + 12 : r.right() - 12;
  QPolygon tail;
  tail << QPoint(tx - 5, r.bottom()) << QPoint(tx + 5, r.bottom())
       << QPoint(tx + (tailLeft ? -8 : 8), r.bottom() + 10);
  path.addPolygon(tail);
  p.setPen(QPen(QColor(90, 90, 90), 1));
  p.setBrush(fill);
  // The tail overlaps the rounded body slightly. simplified() joins the two into one outline, so
  // no border line runs across the root of the tail and the overlap is filled like the rest.
  p.drawPath(path.simplified());
  Text(p, r.adjusted(6, 0, -4, 0), s, Qt::black, 11);
}

// The little mascot of the main screen: a round face with a cap.
void Mascot(QPainter& p, QPoint c, int r, const QColor& cap) {
  p.setPen(QPen(QColor(80, 50, 20), 1));
  p.setBrush(QColor(255, 222, 180));
  p.drawEllipse(c, r, r);
  p.setBrush(cap);
  // Angles are in sixteenths of a degree. The chord from 0 to 180 degrees is the upper half, and
  // lifting its box by 2 pixels sets the cap above the middle of the face.
  p.drawChord(QRect(c.x() - r, c.y() - r - 2, 2 * r, 2 * r), 0, 180 * 16);
  p.setBrush(Qt::black);
  // The distance of the eyes follows the radius by integer division, 6 pixels for r = 18 and 3 for
  // r = 10, while the size of the eyes stays fixed.
  p.drawEllipse(QPoint(c.x() - r / 3, c.y() + 1), 2, 3);
  p.drawEllipse(QPoint(c.x() + r / 3, c.y() + 1), 2, 3);
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(QColor(200, 60, 60), 2));
  // The arc runs counter-clockwise from 200 to 340 degrees, through the lowest point at 270, which
  // gives a smile.
  p.drawArc(QRect(c.x() - r / 2, c.y() + 1, r, r / 2 + 2), 200 * 16, 140 * 16);
}

// The whole main screen is drawn first for each variant. A banner or the map is then painted over
// it, so those blocks must stay at the end.
void DrawMain(QPainter& p, SamplePicture variant) {
  // Window and clock strip.
  QLinearGradient g(0, 0, 0, kSampleHeight);
  g.setColorAt(0, QColor(214, 236, 255));
  g.setColorAt(1, QColor(238, 248, 232));
  p.fillRect(0, 0, kSampleWidth, kSampleHeight, g);
  p.fillRect(0, 0, kSampleWidth, 24, QColor(40, 80, 150));
  Text(p, QRect(6, 2, 80, 20), QStringLiteral("10:25 AM"), QColor(255, 240, 120), 14,
       Qt::AlignLeft | Qt::AlignVCenter, true);
  p.fillRect(QRect(96, 4, 54, 16), Qt::white);
  Text(p, QRect(98, 4, 52, 16), QStringLiteral("20問"), Qt::black, 11);
  Text(p, QRect(160, 2, 134, 20), QStringLiteral("かけ算 九九"), Qt::white, 12,
       Qt::AlignRight | Qt::AlignVCenter, true);
  // Question area.
  p.fillRect(QRect(6, 30, 186, 84), Qt::white);
  p.setPen(QColor(150, 170, 200));
  p.drawRect(QRect(6, 30, 186, 84));
  Text(p, QRect(14, 36, 170, 30), QStringLiteral("７ × ８ ＝ ？"), QColor(20, 20, 20), 20,
       Qt::AlignLeft | Qt::AlignVCenter, true);
  // Answer box.
  p.fillRect(QRect(14, 78, 110, 26), QColor(255, 255, 128));
  p.setPen(QColor(120, 120, 60));
  p.drawRect(QRect(14, 78, 110, 26));
  Text(p, QRect(20, 78, 100, 26), QStringLiteral("５６"), Qt::black, 16);
  // Records.
  p.fillRect(QRect(198, 30, 96, 84), QColor(255, 250, 240));
  p.setPen(QColor(200, 170, 120));
  p.drawRect(QRect(198, 30, 96, 84));
  Text(p, QRect(202, 32, 90, 16), QStringLiteral("上位記録"), QColor(160, 80, 0), 11,
       Qt::AlignLeft | Qt::AlignVCenter, true);
  // The rows start at y = 50, 70 and 90, below the heading, and the last ends at 107, inside the
  // records box. The frame of cob1_5 starts at 48 to take in these rows without the heading.
  const char* rows[] = {"1 はなこ 100", "2 たろう  95", "3 けんた  90"};
  for (int i = 0; i < 3; ++i)
    Text(p, QRect(202, 50 + i * 20, 90, 18), QString::fromUtf8(rows[i]), Qt::black, 11);
  // Mascot and its line.
  Mascot(p, QPoint(30, 146), 18, QColor(230, 60, 60));
  Balloon(p, QRect(56, 124, 130, 28), QStringLiteral("がんばって！"), QColor(255, 255, 230), true);
  // Buttons.
  const QColor buttons[] = {QColor(120, 190, 90), QColor(250, 170, 60), QColor(110, 150, 230)};
  const char* captions[] = {"確認", "練習", "テスト"};
  for (int i = 0; i < 3; ++i) {
    // Buttons are 30 wide at a step of 33, so they start at 198, 231 and 264 and the last one ends
    // at 293, within the width of 300.
    QRect r(198 + i * 33, 124, 30, 22);
    p.setPen(Qt::NoPen);
    p.setBrush(buttons[i]);
    p.drawRoundedRect(r, 4, 4);
    Text(p, r, QString::fromUtf8(captions[i]), Qt::white, 10, Qt::AlignCenter, true);
  }
  // The three banners share place and shape and differ in colour and text. The frames of ed2_20 to
  // ed2_25 rely on this: one rectangle 2 pixels outside the banner and one inside it round the
  // text serve all three.
  if (variant == SamplePicture::T1 || variant == SamplePicture::T2 || variant == SamplePicture::T3) {
    const QRect banner(20, 44, 260, 60);
    QLinearGradient bg(banner.topLeft(), banner.bottomLeft());
    const QColor top = variant == SamplePicture::T1   ? QColor(90, 160, 255)
                       : variant == SamplePicture::T2 ? QColor(90, 200, 120)
                                                      : QColor(255, 150, 60);
    bg.setColorAt(0, top.lighter(140));
    bg.setColorAt(1, top);
    p.setPen(QPen(Qt::white, 2));
    p.setBrush(bg);
    p.drawRoundedRect(banner, 10, 10);
    const QString text = variant == SamplePicture::T1   ? QStringLiteral("Finish")
                         : variant == SamplePicture::T2 ? QStringLiteral("自己ベスト更新")
                                                        : QStringLiteral("新記録達成");
    Text(p, banner, text, Qt::white, 24, Qt::AlignCenter, true);
    for (int i = 0; i < 6; ++i) {  // a few stars around the banner
      p.setPen(Qt::NoPen);
      p.setBrush(QColor(255, 230, 80));
      // The x positions run from 26 to 276 in steps of 50. Even dots sit at y = 40 and odd ones at
      // 108, so they alternate above and below the banner, which spans 44 to 103.
      p.drawEllipse(QPoint(26 + i * 50, 40 + (i % 2) * 68), 3, 3);
    }
  }
  if (variant == SamplePicture::T4) {
    // Covers the question area and the records, but leaves the clock strip, the lower mascot and
    // the buttons of the base scene in view.
    p.fillRect(QRect(6, 30, 288, 90), QColor(190, 225, 250));
    // A small map with a route and two travellers talking.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(120, 190, 110));
    p.drawEllipse(QRect(20, 50, 90, 50));
    p.drawEllipse(QRect(170, 40, 110, 60));
    p.setPen(QPen(QColor(200, 60, 60), 2, Qt::DashLine));
    p.drawLine(70, 76, 220, 70);
    Balloon(p, QRect(20, 34, 120, 24), QStringLiteral("宝はどこかな～"), QColor(255, 255, 230), true);
    Balloon(p, QRect(160, 96, 124, 22), QStringLiteral("あっちだよ！"), QColor(230, 255, 230), false);
    // The travellers come after the route and the balloons, so they lie on top where they meet.
    Mascot(p, QPoint(64, 88), 10, QColor(60, 120, 230));
    Mascot(p, QPoint(226, 78), 10, QColor(250, 170, 30));
  }
}

// The reading gets a band 12 pixels high. With y = 40 and the reading above, it fills 28 to 39,
// just over the base text; below, it would start at 64.
void Ruby(QPainter& p, int x, int y, const QString& base, const QString& ruby, bool below) {
  Text(p, QRect(x, y, 80, 26), base, QColor(20, 20, 20), 20);
  Text(p, QRect(x, below ? y + 24 : y - 12, 60, 12), ruby, QColor(200, 40, 40), 9);
}

void DrawQuestion(QPainter& p, SamplePicture variant) {
  p.fillRect(0, 0, kSampleWidth, kSampleHeight, Qt::white);
  p.setPen(QColor(180, 180, 180));
  // An outline drawn with a one pixel pen reaches one pixel past the given width and height.
  // Without the -1 the right and bottom edges would fall outside the picture.
  p.drawRect(0, 0, kSampleWidth - 1, kSampleHeight - 1);
  switch (variant) {
    case SamplePicture::HaikeiS: {
      Text(p, QRect(16, 20, 270, 50), QStringLiteral("3x + 5 = 20"), QColor(20, 20, 20), 30);
      // A fraction in an answer frame.
      p.setPen(QPen(QColor(255, 0, 0), 2));
      p.drawRect(QRect(60, 92, 40, 60));
      Text(p, QRect(20, 106, 40, 30), QStringLiteral("x ="), QColor(20, 20, 20), 22);
      Text(p, QRect(60, 92, 40, 28), QStringLiteral("15"), QColor(255, 0, 0), 20, Qt::AlignCenter);
      // No pen is set here: the fraction bar takes the red, one pixel wide pen that the Text call
      // before it left behind. A call put between them could change its colour.
      p.drawLine(66, 122, 94, 122);
      Text(p, QRect(60, 124, 40, 28), QStringLiteral("3"), QColor(255, 0, 0), 20, Qt::AlignCenter);
      break;
    }
    case SamplePicture::HaikeiF:
    case SamplePicture::HaikeiFH:
      Ruby(p, 16, 40, QStringLiteral("富士山"), QStringLiteral("ふじさん"), false);
      Text(p, QRect(84, 40, 200, 26), QStringLiteral("は日本一高い"), QColor(20, 20, 20), 20);
      Ruby(p, 16, 100, QStringLiteral("山"), QStringLiteral("やま"), false);
      Text(p, QRect(40, 100, 240, 26), QStringLiteral("です。"), QColor(20, 20, 20), 20);
      if (variant == SamplePicture::HaikeiFH) {
        // These lower readings lie 24 pixels under the tops of their words, at 64 for the word at
        // 40 and at 124 for the one at 100. The second pair of frames for cb2_16 encloses these
        // bands.
        Text(p, QRect(16, 64, 60, 12), QStringLiteral("Mt. Fuji"), QColor(40, 40, 200), 9);
        Text(p, QRect(16, 124, 60, 12), QStringLiteral("mountain"), QColor(40, 40, 200), 9);
      }
      break;
    case SamplePicture::HaikeiU:
      Text(p, QRect(16, 30, 60, 40), QStringLiteral("x"), QColor(20, 20, 20), 30);
      // The raised and lowered figures are separate small texts placed by hand. The frames of
      // ed1_15 enclose these two boxes, (36, 22) and (120, 52), with a small margin.
      Text(p, QRect(36, 22, 20, 20), QStringLiteral("2"), QColor(20, 20, 20), 15);
      Text(p, QRect(66, 30, 90, 40), QStringLiteral("+ H"), QColor(20, 20, 20), 30);
      Text(p, QRect(120, 52, 20, 20), QStringLiteral("2"), QColor(20, 20, 20), 15);
      Text(p, QRect(140, 30, 40, 40), QStringLiteral("O"), QColor(20, 20, 20), 30);
      Ruby(p, 16, 112, QStringLiteral("漢字"), QStringLiteral("かんじ"), false);
      break;
    case SamplePicture::HaikeiM: {
      Text(p, QRect(16, 60, 80, 40), QStringLiteral("りんご"), QColor(20, 20, 20), 22);
      p.setPen(Qt::NoPen);
      p.setBrush(QColor(220, 40, 40));
      p.drawEllipse(QRect(100, 58, 40, 40));
      p.setBrush(QColor(60, 160, 60));
      p.drawEllipse(QRect(120, 50, 14, 10));
      Text(p, QRect(146, 60, 140, 40), QStringLiteral("が３こ"), QColor(20, 20, 20), 22);
      // The dotted lines mark the top, middle and bottom of the picture's square, 58, 78 and 98.
      // They come last so that they stay visible across it.
      p.setPen(QPen(QColor(160, 160, 160), 1, Qt::DotLine));
      p.drawLine(10, 58, 290, 58);
      p.drawLine(10, 78, 290, 78);
      p.drawLine(10, 98, 290, 98);
      break;
    }
    case SamplePicture::HaikeiWEB: {
      Text(p, QRect(16, 40, 270, 30), QStringLiteral("地球の"), QColor(20, 20, 20), 20);
      // The pieces are set side by side by fixed positions that count on full-width characters as
      // wide as the 20 pixel font: three of them fill 80 to 140, which is also the length of the
      // underline.
      Text(p, QRect(80, 40, 120, 30), QStringLiteral("温暖化"), QColor(0, 0, 220), 20);
      p.setPen(QPen(QColor(0, 0, 220), 1));
      p.drawLine(80, 66, 140, 66);
      Text(p, QRect(146, 40, 140, 30), QStringLiteral("について"), QColor(20, 20, 20), 20);
      Text(p, QRect(16, 96, 270, 30), QStringLiteral("→ https://…"), QColor(0, 120, 0), 13);
      break;
    }
    default: {  // HaikeiB: five lines of a text question with a picture
      const char* lines[] = {"【解説】次の文を読んで，", "「　　」に入る言葉を", "書きなさい。",
                             "春になると，", "さくらの花が「　　」。"};
      for (int i = 0; i < 5; ++i) {
        const QColor c = i == 0 ? QColor(0, 0, 255) : QColor(20, 20, 20);
        // Lines start at y = 8, 40, 72, 104 and 136 and are 22 high. That leaves 10 free pixels
        // after each, which lineGaps in MakeFrames repeats as 30, 62, 94, 126 and 158.
        Text(p, QRect(12, 8 + i * 32, 200, 22), QString::fromUtf8(lines[i]), c, 15);
      }
      // The answer frame round the brackets' blank of the second line, and
      // the answer in red in the blank of the last one.
      const QFontMetrics m(Font(15));
      p.setPen(QPen(QColor(255, 0, 0), 1));
      p.drawRect(QRect(12 + m.horizontalAdvance(QStringLiteral("「")), 42,
                       m.horizontalAdvance(QStringLiteral("　　")), 20));
      // Seven full-width characters stand before this blank. At 15 pixels each they take 105, so
      // the blank starts at 117 and is 30 wide.
      const int blank = 12 + m.horizontalAdvance(QStringLiteral("さくらの花が「"));
      Text(p, QRect(blank, 136, m.horizontalAdvance(QStringLiteral("　　")), 22), QStringLiteral("さく"),
           QColor(255, 0, 0), 15, Qt::AlignCenter);
      // A picture of a cherry tree at the right.
      p.setPen(Qt::NoPen);
      p.setBrush(QColor(140, 90, 50));
      // The trunk is drawn before the crown, which covers its upper end.
      p.drawRect(QRect(246, 96, 10, 40));
      p.setBrush(QColor(255, 180, 200));
      p.drawEllipse(QRect(218, 52, 66, 54));
      break;
    }
  }
}

// Builds the table from control names to frames. The furigana boxes cb1_18, cb2_15 and cb2_16 have
// no entry, as their frames depend on check states and are made in SampleFrameFor.
std::map<std::string, SampleFrame> MakeFrames() {
  using P = SamplePicture;
  // M fills in page 0 and Q page 1. The members are set by position, so a new order in SampleFrame
  // must be followed here and in SampleFrameFor.
  auto M = [](P pic, std::vector<QRect> r, SampleBrush b = SampleBrush::Clear) {
    return SampleFrame{0, pic, std::move(r), b};
  };
  auto Q = [](P pic, std::vector<QRect> r, SampleBrush b = SampleBrush::Clear) {
    return SampleFrame{1, pic, std::move(r), b};
  };
  const QRect lineGaps[5] = {QRect(12, 30, 200, 10), QRect(12, 62, 200, 10), QRect(12, 94, 200, 10),
                             QRect(12, 126, 200, 10), QRect(12, 158, 200, 10)};
  // Many rectangles are a few pixels larger than the item they mark, so that the thick pen does
  // not hide it: the clock text at (6, 2, 80, 20) gets (2, 1, 88, 22). Several controls may share
  // one rectangle.
  std::map<std::string, SampleFrame> f = {
      {"ed1_3", M(P::Haikei, {QRect(198, 30, 96, 84), QRect(56, 124, 130, 28)})},
      {"ed1_4", M(P::Haikei, {QRect(2, 1, 88, 22)})},
      {"ed1_6", M(P::Haikei, {QRect(12, 76, 114, 30)})},
      {"cob1_5", M(P::Haikei, {QRect(198, 48, 96, 64)})},
      {"ed1_1", M(P::Haikei, {QRect(94, 2, 58, 20)})},
      {"ed1_2", M(P::Haikei, {QRect(94, 2, 58, 20)})},
      {"ed1_12", M(P::Haikei, {QRect(94, 2, 58, 20)})},
      {"ed2_20", M(P::T1, {QRect(18, 42, 264, 64)})},
      {"ed2_21", M(P::T1, {QRect(40, 54, 220, 40)})},
      {"ed2_22", M(P::T2, {QRect(18, 42, 264, 64)})},
      {"ed2_23", M(P::T2, {QRect(40, 54, 220, 40)})},
      {"ed2_24", M(P::T3, {QRect(18, 42, 264, 64)})},
      {"ed2_25", M(P::T3, {QRect(40, 54, 220, 40)})},
      {"ed1_30", M(P::T4, {QRect(6, 30, 288, 90)})},
      {"ed1_31", M(P::T4, {QRect(18, 32, 124, 28)})},
      {"cb1_31", M(P::T4, {QRect(18, 32, 124, 28)})},
      {"ed1_32", M(P::T4, {QRect(158, 94, 128, 26)})},
      {"cb1_32", M(P::T4, {QRect(158, 94, 128, 26)})},
      {"ed2_3", Q(P::HaikeiB, {QRect(8, 4, 210, 168)})},
      {"ed2_4", Q(P::HaikeiB, {QRect(8, 4, 210, 168)})},
      {"ed2_1", Q(P::HaikeiS, {QRect(10, 16, 280, 56)})},
      {"ed2_2", Q(P::HaikeiS, {QRect(10, 16, 280, 56)})},
      {"ed1_8", Q(P::HaikeiB, {QRect(2, 2, kSampleWidth - 4, kSampleHeight - 4)})},
      {"ed1_20", Q(P::HaikeiB, {QRect(8, 36, 210, 64)})},
      {"ed1_19", Q(P::HaikeiB, {QRect(22, 38, 38, 28), QRect(124, 134, 68, 26)})},
      {"ed1_18", Q(P::HaikeiB, {QRect(8, 4, 210, 30)})},
      {"ed1_17", Q(P::HaikeiB, {lineGaps[0], lineGaps[1], lineGaps[2], lineGaps[3], lineGaps[4]},
                   SampleBrush::DiagonalCross)},
      {"ed2_5", Q(P::HaikeiB, {QRect(214, 48, 76, 92)}, SampleBrush::Arrow)},
      {"ed1_13", Q(P::HaikeiB, {QRect(8, 4, 66, 30)})},
      {"ed1_14", Q(P::HaikeiB, {QRect(8, 4, 66, 30)})},
      {"ed1_15", Q(P::HaikeiU, {QRect(32, 18, 26, 26), QRect(116, 50, 26, 24)})},
      {"ed1_16", Q(P::HaikeiU, {QRect(12, 96, 70, 18)})},
      {"rb1_1", Q(P::HaikeiM, {QRect(96, 46, 48, 56)})},
      {"rb1_2", Q(P::HaikeiM, {QRect(96, 46, 48, 56)})},
      {"rb1_3", Q(P::HaikeiM, {QRect(96, 46, 48, 56)})},
      {"ed2_9", Q(P::HaikeiB, {QRect(8, 132, 210, 32)})},
      {"ed2_10", Q(P::HaikeiB, {QRect(8, 36, 22, 30), QRect(8, 132, 22, 30)}, SampleBrush::DiagonalCross)},
      {"ed2_11", Q(P::HaikeiB, {QRect(186, 4, 30, 30), QRect(96, 68, 30, 30)}, SampleBrush::DiagonalCross)},
      {"ed2_12", Q(P::HaikeiWEB, {QRect(76, 36, 68, 36), QRect(12, 92, 200, 36)})},
      {"cb2_13", Q(P::HaikeiWEB, {QRect(76, 36, 68, 36)})},
  };
  return f;
}

}  // namespace

// The new image has undefined pixels. That does no harm because both drawing functions start by
// filling the full 300 x 176 area.
QImage DrawSamplePicture(SamplePicture picture) {
  QImage image(kSampleWidth, kSampleHeight, QImage::Format_RGB32);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);
  PaintSamplePicture(p, picture);
  return image;
}

// Draws from the painter's origin and leaves the render hints to the caller. The painter's state
// is not saved, so a caller that goes on drawing must set pen, brush and font again.
void PaintSamplePicture(QPainter& p, SamplePicture picture) {
  switch (picture) {
    case SamplePicture::Haikei:
    case SamplePicture::T1:
    case SamplePicture::T2:
    case SamplePicture::T3:
    case SamplePicture::T4:
      DrawMain(p, picture);
      break;
    default:
      DrawQuestion(p, picture);
  }
}

// Pairs a control with its frame. An unknown name gives a default SampleFrame with page -1; its
// picture is still Haikei, so the page is what tells that there is no sample.
SampleFrame SampleFrameFor(const std::string& control, bool cb1_18, bool cb2_15, bool cb2_16) {
  // Built once, at the first call, and shared by later ones.
  static const std::map<std::string, SampleFrame> frames = MakeFrames();
  // Both boxes get the same answer, which depends on the two states and not on which box was
  // named. One state alone gives two rectangles, both together four, and neither gives frames
  // round the words themselves.
  if (control == "cb2_15" || control == "cb2_16") {
    // The two boxes show the furigana that would be drawn.
    SampleFrame f{1, cb2_16 ? SamplePicture::HaikeiFH : SamplePicture::HaikeiF, {}, SampleBrush::Clear};
    if (cb2_15) f.rects = {QRect(14, 26, 70, 16), QRect(14, 86, 40, 16)};
    if (cb2_16) f.rects.insert(f.rects.end(), {QRect(14, 62, 70, 16), QRect(14, 122, 70, 16)});
    if (f.rects.empty()) f.rects = {QRect(14, 36, 70, 32), QRect(14, 96, 40, 32)};
    return f;
  }
  if (control == "cb1_18") {
    // Kept clear: the reading over its own word only; else it may reach on.
    SampleFrame f{1, SamplePicture::HaikeiF, {}, SampleBrush::Clear};
    // The word is 60 pixels wide from x = 16, so a width of 62 from 14 ends with it at 75. The
    // width of 96 ends at 109 and reaches over the text that begins at 84.
    f.rects = cb1_18 ? std::vector<QRect>{QRect(14, 26, 62, 16)} : std::vector<QRect>{QRect(14, 26, 96, 16)};
    return f;
  }
  auto it = frames.find(control);
  return it == frames.end() ? SampleFrame{} : it->second;
}

// DrawSamplePicture has ended its own painter when it returns, which matters because an image can
// have one active painter at a time. Smoothing is then switched off so that the frame lines keep
// pure fuchsia edges.
QImage DrawSampleWithFrame(const SampleFrame& frame) {
  QImage work = DrawSamplePicture(frame.picture);
  QPainter p(&work);
  p.setRenderHint(QPainter::Antialiasing, false);
  const QColor fuchsia(255, 0, 255);
  for (const QRect& r : frame.rects) {
    if (frame.brush == SampleBrush::DiagonalCross) {
      p.setPen(Qt::NoPen);
      // The pattern leaves the space between its lines transparent, so the scene shows through.
      // The outline follows for this brush too, over the hatching.
      p.setBrush(QBrush(fuchsia, Qt::DiagCrossPattern));
      p.drawRect(r);
    }
    // The pen is centred on the rectangle's edge, so about one pixel falls inside and one outside.
    p.setPen(QPen(fuchsia, 3));
    p.setBrush(Qt::NoBrush);
    p.drawRect(r);
    if (frame.brush == SampleBrush::Arrow) {
      // A filled double-headed arrow across the framed width.
      const int y = r.center().y();
      // The tips keep 4 pixels from the frame. For ed2_5 with (214, 48, 76, 92) they lie at x =
      // 218 and 285 on y = 93. The two heads take 10 pixels each, so a rectangle needs a width of
      // about 30 or more for a shaft to remain.
      const int l = r.left() + 4, rr = r.right() - 4;
      QPolygon arrow;
      arrow << QPoint(l, y) << QPoint(l + 10, y - 8) << QPoint(l + 10, y - 3) << QPoint(rr - 10, y - 3)
            << QPoint(rr - 10, y - 8) << QPoint(rr, y) << QPoint(rr - 10, y + 8) << QPoint(rr - 10, y + 3)
            << QPoint(l + 10, y + 3) << QPoint(l + 10, y + 8);
      p.setPen(Qt::NoPen);
      p.setBrush(fuchsia);
      p.drawPolygon(arrow);
    }
  }
  return work;
}

}  // namespace pm
