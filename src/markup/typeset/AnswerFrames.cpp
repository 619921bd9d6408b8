// Answer frames and web-link underlines: their records computed from the
// laid-out tokens, and their drawing on the question bitmap.
#include <algorithm>
#include <cmath>

#include "markup/typeset/QuestionTypesetter.h"
#include "markup/typeset/TokenTests.h"

namespace pm {

using namespace typeset;

void QuestionTypesetter::ComputeAnswerFrames() { ComputeSpans(false); }

void QuestionTypesetter::ComputeWebLinkSpans() { ComputeSpans(true); }

// Walks the tokens once and fills one record for each span from its opening to its closing token.
// The left part of a record describes the first line, the right part the last line; lines between
// them become extra records behind those the caller made. The caller must have set the coordinates
// to -1, since that value means "not yet set" here, and heights needs a place for each record.
void QuestionTypesetter::ComputeSpans(bool webLinks) {
  std::vector<AnswerFrame>& records = webLinks ? WebLinkSpans : AnswerFrames;
  std::vector<int>& heights = webLinks ? WebLinkHeights : AnswerFrameHeights;
  const int count = webLinks ? WebLinkCount : AnswerFrameCount;
  const int inset = webLinks ? -2 : FrameInset;  // web-link lines stand 2 pixels outside
  const int right = QuestionBitmap.width() - RoundEven(SideMargin * 1.2);
  // Web-link spans are numbered on from the previous call, while answer frames start at 0 each
  // time.
  int index = webLinks ? WebLinkSpanIndex : 0;

  const auto n = static_cast<int>(Tokens.size());
  bool inSpan = false;
  int top = 0, bottom = 0, segmentLeft = 0, breaks = 0;
  for (int i = 0; i < n; ++i) {
    const CalcToken& m = Tokens[i];
    const bool opens = webLinks ? IsWebLinkOpen(m) : IsChar(m, '\x01');
    const bool closes = webLinks ? IsWebLinkClose(m) : IsChar(m, '\x02');
    // A span beyond the records the caller made (a shown frame that is no
    // answer) is walked but not written.
    AnswerFrame* record =
        index < count && index < static_cast<int>(records.size()) ? &records[index] : nullptr;
    if (!inSpan) {
      if (!opens) continue;
      inSpan = true;
      breaks = 0;
      top = m.Top;
      bottom = m.Top + m.Height;
      if (record) {
        heights[index] = m.Height;
        record->LeftX = m.Left + m.Width / 4;
        segmentLeft = record->LeftX;
      } else {
        segmentLeft = m.Left + m.Width / 4;
      }
      continue;
    }
    if (closes) {
      if (record) {
        if (record->LeftTop == -1) record->LeftTop = top + inset;
        record->RightStartX = segmentLeft;
        record->RightTop = top + inset;
        // The division comes first: a closing token 10 wide puts the edge at Left + 6, not Left +
        // 7.
        record->RightX = m.Left + (m.Width / 4) * 3;
        record->RightBottom = bottom - inset;
        // No line break was met, so the left part takes the same right edge and bottom, and the
        // two parts together outline one box.
        if (record->LeftEndX == -1) {
          record->LeftEndX = record->RightX;
          record->LeftBottom = record->RightBottom;
        }
      }
      ++index;
      inSpan = false;
      continue;
    }
    if (IsLineBreak(m)) {
      top = std::min(top, m.Top);
      bottom = std::max(bottom, m.Top + m.Height);
      if (record) {
        // The first break completes the left part, which runs to the right margin. Each later
        // break ends a line lying wholly inside the span.
        if (breaks == 0) {
          record->LeftTop = top + inset;
          record->LeftEndX = right;
          record->LeftBottom = bottom - inset;
        } else {
          AnswerFrame extra;
          extra.LeftX = segmentLeft;
          extra.LeftTop = top + inset;
          extra.LeftEndX = right;
          extra.LeftBottom = bottom - inset;
          // An extra record has no right part, so this field carries the number of its frame, by
          // which DrawAnswerFrames finds the pen.
          extra.RightStartX = index;
          records.push_back(extra);
        }
      }
      ++breaks;
      if (webLinks) segmentLeft = LineStartX;
      // The height of the next line is measured from its own first token, not from the line just
      // ended.
      if (i + 1 < n) {
        top = Tokens[i + 1].Top;
        bottom = top + Tokens[i + 1].Height;
      }
      continue;
    }
    if (m.Kind == 0 || m.Kind == 1 || m.Kind == -1 || m.Kind == 25) {
      top = std::min(top, m.Top);
      bottom = std::max(bottom, m.Top + m.Height);
    }
    // In answer frames a 0x12 token marks where the frame goes on, while web links go on from
    // LineStartX.
    if (!webLinks && IsChar(m, '\x12')) segmentLeft = m.Left;
  }
  if (webLinks) WebLinkSpanIndex = index;
}

void QuestionTypesetter::DrawAnswerFrames() {
  if (QuestionBitmap.isNull()) return;
  QPainter painter(&QuestionBitmap);
  DrawAnswerFrames(painter);
}

void QuestionTypesetter::DrawAnswerFrames(QPainter& painter) {
  // Records from this index on are the extra lines of broken frames.
  const int frames = std::min<int>(AnswerFrameCount, static_cast<int>(AnswerFrames.size()));
  auto penFor = [&](int frame) {
    const int height = frame < static_cast<int>(AnswerFrameHeights.size()) ? AnswerFrameHeights[frame] : 3;
    // The line grows with the height of the frame but stays within 1 to 5 pixels: a height of 100
    // gives 8, cut to 5.
    int width = RoundEven(height * 0.08);
    if (width <= 0) width = 1;
    if (width > 5) width = 5;
    bool current = false;
    if (frame < static_cast<int>(AnswerFrameParts.size())) {
      const auto [first, last] = AnswerFrameParts[frame];
      // Both ends of the range count, so a frame holding several parts is highlighted for each of
      // them.
      current = CurrentAnswerPart >= first && CurrentAnswerPart <= last;
    }
    const QColor color = current ? settings.answerColor : PaleColor(settings.answerColor);
    return QPen(color, width, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
  };
  painter.setRenderHint(QPainter::Antialiasing, false);
  for (int i = 0; i < frames; ++i) {
    const AnswerFrame& f = AnswerFrames[i];
    if (f.LeftX == -1 && f.RightX == -1) continue;  // never laid out
    const QPen pen = penFor(i);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // Left open on the right side; the right part below is its mirror image. In a frame broken
    // over lines, this leaves the break without a vertical edge.
    const QPoint first[4] = {
        {f.LeftEndX, f.LeftTop}, {f.LeftX, f.LeftTop}, {f.LeftX, f.LeftBottom}, {f.LeftEndX, f.LeftBottom}};
    painter.drawPolyline(first, 4);
    const QPoint last[4] = {{f.RightStartX, f.RightTop},
                            {f.RightX, f.RightTop},
                            {f.RightX, f.RightBottom},
                            {f.RightStartX, f.RightBottom}};
    painter.drawPolyline(last, 4);
    if (i < static_cast<int>(AnswerFrameParts.size()) &&
        AnswerFrameParts[i].second > AnswerFrameParts[i].first) {
      // Three dots: the frame holds several answer parts.
      const int m = (f.LeftX + f.LeftEndX) / 2;
      // The dots scale their spacing with the pen but are always 3 pixels wide: with p = 2 they
      // cover m - 6 to m - 4, m - 1 to m + 1 and m + 4 to m + 6.
      const int p = pen.width();
      const int y = f.LeftBottom - 3 * p;
      painter.setBrush(pen.color());
      painter.setPen(QPen(pen.color(), 1));
      painter.drawEllipse(QRect(QPoint(m - 1, y), QPoint(m + 1, y + 2)));
      painter.drawEllipse(QRect(QPoint(m - 3 * p, y), QPoint(m - 3 * p + 2, y + 2)));
      painter.drawEllipse(QRect(QPoint(m + 3 * p - 2, y), QPoint(m + 3 * p, y + 2)));
      painter.setBrush(Qt::NoBrush);
    }
  }
  // Middle lines get only a top and a bottom line, since the frame goes on at both sides.
  for (std::size_t k = frames; k < AnswerFrames.size(); ++k) {
    const AnswerFrame& e = AnswerFrames[k];
    painter.setPen(penFor(e.RightStartX));
    painter.drawLine(e.LeftX, e.LeftTop, e.LeftEndX, e.LeftTop);
    painter.drawLine(e.LeftX, e.LeftBottom, e.LeftEndX, e.LeftBottom);
  }
}

void QuestionTypesetter::DrawWebLinkUnderlines() {
  if (QuestionBitmap.isNull()) return;
  QPainter painter(&QuestionBitmap);
  DrawWebLinkUnderlines(painter);
}

void QuestionTypesetter::DrawWebLinkUnderlines(QPainter& painter) {
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setPen(QPen(settings.explanationColor, 1, Qt::DotLine));
  const int spans = std::min<int>(WebLinkCount, static_cast<int>(WebLinkSpans.size()));
  for (int i = 0; i < spans; ++i) {
    const AnswerFrame& s = WebLinkSpans[i];
    // Both edges still at -1 mean that the span was not laid out.
    if (s.LeftX == -1 && s.RightX == -1) continue;
    painter.drawLine(s.LeftX, s.LeftBottom, s.LeftEndX, s.LeftBottom);
    painter.drawLine(s.RightX, s.RightBottom, s.RightStartX, s.RightBottom);
  }
  // The lines between the first and the last of a broken link are underlined over their full
  // recorded width.
  for (std::size_t k = spans; k < WebLinkSpans.size(); ++k) {
    const AnswerFrame& e = WebLinkSpans[k];
    painter.drawLine(e.LeftX, e.LeftBottom, e.LeftEndX, e.LeftBottom);
  }
}

}  // namespace pm
