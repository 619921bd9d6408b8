/*
 * Paints the clock view's instruction screen into an image, from the top down: background, title,
 * key line, alarm lines, and the figures last so that they pass over the text. The key line hands
 * back the height at which the alarm lines may begin. The figure state is shared with the caller:
 * its pattern decides where the text stands, and drawing itself advances it while the clock runs.
 * One more repaint therefore means one more step of the animation.
 */
#include "clock/ClockScreen.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

#include "foundation/text/QtText.h"

namespace pm {

namespace {

// Sizes are given in points at 96 dots an inch.
QFont FontAt(const std::string& name, int points, bool bold = false) {
  QFont f(Q(name.empty() ? std::string("ＭＳ Ｐゴシック") : name));
  // Integer division drops the fraction: 16 points become 21 pixels, 14 become 18 and 12 become
  // 16.
  f.setPixelSize(points * 96 / 72);
  f.setBold(bold);
  return f;
}

void DrawCentred(QPainter& p, int width, int y, const QString& text) {
  const QFontMetrics m(p.font());
  // drawText expects the baseline, so the ascent is added to make y the top edge of the line. The
  // caller must have set the font before, because the width is measured with it.
  p.drawText((width - m.horizontalAdvance(text)) / 2, y + m.ascent(), text);
}

// The title and the range of the mode, in green.
void DrawTitle(QPainter& p, int width, const ClockScreenView& view, const ClockScreenTexts& texts) {
  const QColor green(0x00, 0x80, 0x00);
  p.setPen(green);
  p.setFont(FontAt(view.fontName, 16, true));
  DrawCentred(p, width, 20, Q(texts.title));
  // Measured while the bold title font is still set. The title starts at y 20, so the range line
  // at titleHeight + 32 leaves 12 dots between the two.
  const int titleHeight = QFontMetrics(p.font()).height();
  p.setFont(FontAt(view.fontName, 12));
  DrawCentred(p, width, titleHeight + 32, Q(texts.range));
}

// The key lines: the two keys in yellow boxes and what they do; returns
// where the next line may start.
int DrawKeyLine(QPainter& p, int width, const ClockScreenView& view, const ClockFigureState& figures) {
  // The loop patterns use a row at y 70, so the text starts below it at 148. Patterns 2 and 3 stay
  // at y 210, and the text fits above them at 88.
  const int keyY = (figures.pattern == 2 || figures.pattern == 3) ? 88 : 148;
  p.setFont(FontAt(view.fontName, 14));
  const QFontMetrics km(p.font());
  const QString parts[] = {QStringLiteral("<スペース>キー"), QStringLiteral(" または "),
                           QStringLiteral("<Enter>キー"), QStringLiteral(" を押すごとに，")};
  const int pad = 6;
  int total = 0;
  // Counts the same padding for the two boxed keys (parts 0 and 2) as the drawing loop below. If
  // the two sums differ, the line is no longer centred.
  for (int i = 0; i < 4; ++i) total += km.horizontalAdvance(parts[i]) + ((i == 0 || i == 2) ? 2 * pad : 0);
  int x = (width - total) / 2;
  for (int i = 0; i < 4; ++i) {
    const bool key = i == 0 || i == 2;
    const int w = km.horizontalAdvance(parts[i]) + (key ? 2 * pad : 0);
    if (key) {
      const QRectF box(x, keyY - 3, w, km.height() + 6);
      p.setPen(QPen(QColor(0xC8, 0x96, 0x00), 1.5));
      p.setBrush(QColor(0xFF, 0xF0, 0x40));
      p.drawRoundedRect(box, 6, 6);
    }
    p.setPen(Qt::black);
    p.drawText(x + (key ? pad : 0), keyY + km.ascent(), parts[i]);
    x += w;
  }
  const int line2 = keyY + km.height() + 12;
  DrawCentred(p, width, line2, QStringLiteral("スタート → ストップ → リセット になります。"));
  // The top of the second line plus its height and a gap of 16. DrawAlarmLines takes this as its
  // earliest start.
  return line2 + km.height() + 16;
}

// The alarm or how to set it, and the other keys.
void DrawAlarmLines(QPainter& p, int width, int top, const ClockScreenView& view,
                    const ClockFigureState& figures, const std::string& alarm,
                    const ClockScreenTexts& texts) {
  p.setFont(FontAt(view.fontName, 12));
  p.setPen(QColor(0x00, 0x00, 0xFF));
  // Can only move down from here: with figure images 60 dots high, a loop pattern needs at least
  // 215 + 60 + 2 = 277.
  int line3 = top;
  // The figures of the loop patterns run back along a lower row at y = 215:
  // the alarm lines stand below it, where the figures do not cover them.
  if (view.showFigures && view.figureImages && !view.figureImages->empty() &&
      (figures.pattern == 0 || figures.pattern == 1))
    line3 = std::max(line3, kClockFigureLowerRow + view.figureImages->front().height() + 2);
  DrawCentred(p, width, line3, alarm.empty() ? Q(texts.instruction) : Q(texts.label + " " + alarm));
  const int line4 = line3 + QFontMetrics(p.font()).height() + 6;
  DrawCentred(p, width, line4,
              QStringLiteral("●アラーム解除：<BackSpace>キー　●ｽﾄｯﾌﾟｳｫｯﾁ⇔時計の切替：<Alt>キー"));
}

// The figures, stepped while the clock runs.
void DrawFigures(QPainter& p, const ClockScreenView& view, ClockFigureState& figures) {
  // Hidden figures do not step either, so they go on from the same place when they are shown
  // again.
  if (!view.showFigures) return;
  // Stepping comes before the test for images, so the positions advance even when there is nothing
  // to draw.
  if (view.running) StepClockFigures(figures);
  if (!view.figureImages) return;
  for (int i = 0; i < 6; ++i) {
    // Two frames per figure, alternating with the counter: counter 7 and figure 3 give 1 + 6 = 7,
    // the second frame of that figure.
    const std::size_t index = static_cast<std::size_t>(view.animationCounter % 2 + 2 * i);
    // A list with fewer than twelve images leaves out the figures whose frame is absent.
    if (index >= view.figureImages->size()) continue;
    const ClockFigure& f = figures.figures[static_cast<std::size_t>(i)];
    p.drawImage(f.x + view.offset, f.y, (*view.figureImages)[index]);
  }
}

}  // namespace

ClockScreenTexts ClockTexts(bool stopwatchMode) {
  if (stopwatchMode)
    return {"□■□■□■□■□■□■□■ ストップウォッチ ■□■□■□■□■□■□■□", "経過時間を 00分00秒～59分59秒 の範囲で表示",
            "●アラーム設定：経過時間を４桁の数字で入力（例…1分30秒なら\"0130\"）", "《アラーム時間》"};
  return {"■□■□■□■□■□■□■□■□■ 時計 ■□■□■□■□■□■□■□■□■", "現在の時刻を 12時00分～11時59分 の範囲で表示",
          "●アラーム設定：アラーム時刻を４桁の数字で入力（例…8時45分なら\"0845\"）", "《アラーム時刻》"};
}

QColor ClockScreenBackground(int alarmRings) {
  // 0xE0E0FF in blue-green-red order.
  return alarmRings >= 1 ? QColor(0xFF, 0xE0, 0xE0) : QColor(Qt::white);
}

void DrawClockScreen(QImage& picture, const ClockScreenView& view, ClockFigureState& figures) {
  const ClockScreenTexts texts = ClockTexts(view.stopwatchMode);
  // The stopwatch and the clock keep separate alarms; the one of the mode shown is used, and an
  // empty one brings up the instruction instead.
  const std::string& alarm = view.stopwatchMode ? view.stopwatchAlarm : view.clockAlarm;
  const int width = picture.width();
  picture.fill(ClockScreenBackground(view.alarmRings));
  QPainter p(&picture);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);
  DrawTitle(p, width, view, texts);
  const int below = DrawKeyLine(p, width, view, figures);
  DrawAlarmLines(p, width, below, view, figures, alarm, texts);
  DrawFigures(p, view, figures);
}

}  // namespace pm
